// SDL's events in the window's terms.
#include <SDL.h>

#include "platform/window/quit_signals.h"
#include "platform/window/sdl_keys.h"
#include "platform/window/sdl_window.h"

namespace platform {
namespace {

// On false the button is left unset, so the caller must not read it.
bool ButtonFromSdl(uint8_t sdl_button, MouseButton& button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      button = MouseButton::kLeft;
      return true;
    case SDL_BUTTON_RIGHT:
      button = MouseButton::kRight;
      return true;
    case SDL_BUTTON_MIDDLE:
      button = MouseButton::kMiddle;
      return true;
    default:
      return false;
  }
}

}  // namespace

// Waits at most once, for the first event, then drains whatever else is pending without waiting,
// so one call can queue several events.
void SdlWindow::FetchEvents(int wait_ms) {
  // A quit signal that came before the window could be woken.
  if (QuitSignalled() && !quit_signal_queued_) {
    // The flag lets the signal queue a single quit request, however many times this is called
    // afterwards. The wait drops to zero so that the request is not held up until some other event
    // arrives.
    quit_signal_queued_ = true;
    Queue(WindowEvent::Of(WindowEvent::Type::kQuitRequest));
    wait_ms = 0;
  }
  SDL_Event event;
  bool got = wait_ms == 0 ? SDL_PollEvent(&event) != 0 : SDL_WaitEventTimeout(&event, wait_ms) != 0;
  while (got) {
    Translate(event);
    got = SDL_PollEvent(&event) != 0;
  }
}

void SdlWindow::Translate(const SDL_Event& event) {
  using Type = WindowEvent::Type;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int key = VirtualKeyFromSdl(event.key.keysym);
      // 0 means the key has no virtual-key code; such keys are dropped here and never reach the
      // queue.
      if (key == 0) return;
      const ShiftState mods = ModifiersFromSdl(event.key.keysym.mod);
      Queue(event.type == SDL_KEYDOWN ? WindowEvent::KeyDown(key, mods)
                                      : WindowEvent::KeyUp(key, mods));
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      MouseButton button;
      if (!ButtonFromSdl(event.button.button, button)) return;
      WindowEvent out =
          event.type == SDL_MOUSEBUTTONDOWN
              ? WindowEvent::MouseDown(button, event.button.x, event.button.y, event.button.clicks)
              : WindowEvent::MouseUp(button, event.button.x, event.button.y);
      // SDL's mouse events carry no modifier keys, unlike its key events, so the state is asked
      // for at the time of translation. The moves and the wheel below do the same.
      out.mods = ModifiersFromSdl(static_cast<uint16_t>(SDL_GetModState()));
      Queue(out);
      return;
    }
    case SDL_MOUSEMOTION: {
      WindowEvent out = WindowEvent::MouseMove(event.motion.x, event.motion.y);
      out.mods = ModifiersFromSdl(static_cast<uint16_t>(SDL_GetModState()));
      Queue(out);
      return;
    }
    case SDL_MOUSEWHEEL: {
      int notches = event.wheel.y;
      // With a flipped direction SDL reports the opposite sign, so a y of -1 becomes 1 notch. A
      // purely sideways scroll has y 0 and queues nothing.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches == 0) return;
      WindowEvent out = WindowEvent::Wheel(notches);
      out.mods = ModifiersFromSdl(static_cast<uint16_t>(SDL_GetModState()));
      Queue(out);
      return;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          Queue(WindowEvent::Of(Type::kFocusGained));
          return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          Queue(WindowEvent::Of(Type::kFocusLost));
          return;
        case SDL_WINDOWEVENT_EXPOSED:
          Queue(WindowEvent::Of(Type::kExpose));
          return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // Drawn at once instead of queued: the textures still hold the picture and the overlay,
          // and only the scaling into the new output size has changed.
          Render();
          return;
        case SDL_WINDOWEVENT_CLOSE:
          Queue(WindowEvent::Of(Type::kCloseRequest));
          return;
        default:
          return;
      }
    case SDL_QUIT:
      Queue(WindowEvent::Of(Type::kQuitRequest));
      return;
    default:
      return;
  }
}

}  // namespace platform
