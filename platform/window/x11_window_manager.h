// Whether a window manager makes the game's window full screen on an X display. SDL asks the
// window manager for full screen; where none runs (a bare X server, a kiosk), nothing would
// act on the request, and the window makes itself desktop-sized instead.
#pragma once

struct SDL_Window;

namespace platform {

// True when the window's display is not X11, or when a window manager that follows the
// desktop conventions (EWMH) runs on it and names the full-screen state among what it does.
bool WindowManagerDoesFullScreen(SDL_Window* window);

}  // namespace platform
