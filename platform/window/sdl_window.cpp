#include "platform/window/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/window/quit_signals.h"
#include "platform/window/x11_window_manager.h"

namespace platform {

std::unique_ptr<SdlWindow> SdlWindow::Create(const std::string& caption_utf8) {
  // Closing the window is a request the game may refuse, not the end of the program; a
  // full-screen game that loses the focus stays a window instead of an icon.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // The X server holds the pointer for the window while a button is down. SDL's own capture
  // would be dropped when a message box opens: a release let go over the box would never
  // reach SDL, which would then take the button for held and ignore its next press.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  // One 800x600 picture changed in rectangles needs no 3D stack: the software renderer over
  // the X server's shared-memory framebuffer draws it (under 1 ms a present in a window,
  // about 6 ms scaled to a 1920x1080 full screen) without loading a GL driver, which alone
  // takes 50-90 MB (the software GL drags in a whole compiler). The environment's
  // SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION still choose otherwise.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  w->window_ =
      SDL_CreateWindow(caption_utf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       kGameSize.width, kGameSize.height, SDL_WINDOW_HIDDEN);
  if (!w->window_) return nullptr;
  // The hinted renderer, else any; never vsync.
  w->renderer_ = SDL_CreateRenderer(w->window_, -1, 0);
  if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer_) return nullptr;
  w->picture_ = SDL_CreateTexture(w->renderer_, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STREAMING,
                                  kGameSize.width, kGameSize.height);
  if (!w->picture_) return nullptr;
  SDL_SetTextureScaleMode(w->picture_, SDL_ScaleModeLinear);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(w->picture_, nullptr, &pixels, &pitch) == 0) {
    std::memset(pixels, 0, static_cast<std::size_t>(pitch) * kGameSize.height);
    SDL_UnlockTexture(w->picture_);
  }
  // Keys only, no composed text: the game reads no text, and an input method's window
  // would pop up over it.
  SDL_StopTextInput();
  w->arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  w->busy_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
  // A quit signal wakes the loop with a quit request and ends a message box that holds it.
  SdlMessageSink* box = &w->box_;
  SetQuitSignalAction([box] {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    box->TakeDown();
  });
  return w;
}

SdlWindow::~SdlWindow() {
  SetQuitSignalAction(nullptr);
  if (arrow_) SDL_FreeCursor(arrow_);
  if (busy_) SDL_FreeCursor(busy_);
  if (overlay_) SDL_DestroyTexture(overlay_);
  if (picture_) SDL_DestroyTexture(picture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::SetCaption(const std::string& utf8) {
  SDL_SetWindowTitle(window_, utf8.c_str());
}

void SdlWindow::Show() {
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  shown_ = true;
  box_.SetParent(window_);
  Render();
}

PixelSize SdlWindow::DesktopSize() const {
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0) display = 0;
  if (SDL_GetDesktopDisplayMode(display, &mode) != 0) return {};
  return {mode.w, mode.h};
}

PixelSize SdlWindow::WindowSize() const {
  PixelSize size;
  SDL_GetWindowSize(window_, &size.width, &size.height);
  return size;
}

bool SdlWindow::ApplyFullScreen(bool on) {
  if (on && !WindowManagerDoesFullScreen(window_)) {
    // Nothing would act on SDL's request: the window covers the display itself, frameless.
    SDL_Rect display{};
    const int index = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    if (SDL_GetDisplayBounds(index, &display) != 0) return false;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    SDL_RaiseWindow(window_);
    covers_display_ = true;
  } else if (on || !covers_display_) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  }
  if (!on) {
    if (covers_display_) SDL_SetWindowBordered(window_, SDL_TRUE);
    covers_display_ = false;
    SDL_SetWindowSize(window_, kGameSize.width, kGameSize.height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  Render();
  return true;
}

void SdlWindow::SetCursorShape(CursorShape shape) {
  SDL_Cursor* cursor = shape == CursorShape::kBusy ? busy_ : arrow_;
  if (cursor) SDL_SetCursor(cursor);
}

void SdlWindow::SetCursorVisible(bool visible) {
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace platform
