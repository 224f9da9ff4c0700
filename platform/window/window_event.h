// An event as a window backend reports it, before GameWindow applies its rules (full-screen
// mapping, swallowed focus changes, input blocked by message boxes) and hands it on to the
// WindowHandler. The headless window takes these from tests.
#pragma once

#include "platform/window/window_input.h"

namespace platform {

struct WindowEvent {
  enum class Type : uint8_t {
    kKeyDown,
    kKeyUp,
    kMouseDown,
    kMouseUp,
    kMouseMove,
    kWheel,
    kFocusGained,
    kFocusLost,
    kExpose,
    kCloseRequest,     // the window's close button or the window manager's close
    kQuitRequest,      // the session or a signal ends the program: closes without asking
    kDisplaySwitched,  // queued by GameWindow itself after a switch of the display mode
  };

  Type type = Type::kExpose;
  int key = 0;                              // virtual-key code
  MouseButton button = MouseButton::kLeft;  // for presses and releases
  int clicks = 1;                           // presses in a row: 2, 4 ... complete a double click
  int x = 0;                                // mouse position in window pixels
  int y = 0;
  int wheel = 0;        // notches, positive away from the player
  ShiftState mods = 0;  // shift::kShift, kAlt, kCtrl; the window adds the buttons itself

  static WindowEvent KeyDown(int key, ShiftState mods = 0) {
    return {.type = Type::kKeyDown, .key = key, .mods = mods};
  }
  static WindowEvent KeyUp(int key, ShiftState mods = 0) {
    return {.type = Type::kKeyUp, .key = key, .mods = mods};
  }
  static WindowEvent MouseDown(MouseButton button, int x, int y, int clicks = 1) {
    return {.type = Type::kMouseDown, .button = button, .clicks = clicks, .x = x, .y = y};
  }
  static WindowEvent MouseUp(MouseButton button, int x, int y) {
    return {.type = Type::kMouseUp, .button = button, .x = x, .y = y};
  }
  static WindowEvent MouseMove(int x, int y) { return {.type = Type::kMouseMove, .x = x, .y = y}; }
  static WindowEvent Wheel(int notches) { return {.type = Type::kWheel, .wheel = notches}; }
  static WindowEvent Of(Type type) { return {.type = type}; }
};

}  // namespace platform
