// The receiver of the window's events: the main window of the game implements it. Every event
// has a default that does nothing, so a receiver overrides only what it uses. All calls come
// from GameWindow::Run on the main thread, one at a time, between idle calls.
#pragma once

#include "platform/window/window_input.h"

namespace platform {

class WindowHandler {
 public:
  virtual ~WindowHandler() = default;

  // The event queue is empty. Answer true to be called again at once (when no event came in
  // meanwhile), false to let the window wait for the next event.
  virtual bool OnIdle() { return false; }

  // The game gained or lost the keyboard focus. After each switch of the display mode that the
  // program asked for, exactly one OnDeactivate arrives (and any focus change the switch itself
  // caused does not); a message box of the game causes neither.
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}

  // A part of the window was uncovered. The window has already shown its last picture there
  // again; the receiver may present the whole back buffer.
  virtual void OnPaint() {}

  // The player or the program asks to close the window. Answer false to keep it open. On true,
  // OnClose follows and then GameWindow::Run returns.
  virtual bool OnCloseQuery() { return true; }
  virtual void OnClose() {}

  // A key went down (auto-repeat comes as further key-downs) or up. key is a Windows
  // virtual-key code (platform::vk); keys without one are not reported.
  virtual void OnKeyDown(int /*key*/, ShiftState /*shift*/) {}
  virtual void OnKeyUp(int /*key*/, ShiftState /*shift*/) {}

  // Mouse events with positions in the game's 800x600 pixels, whatever the window's size.
  // The second press of a double click comes as OnDoubleClick (left button only) and then
  // OnMouseDown with shift::kDouble.
  virtual void OnMouseDown(MouseButton /*button*/, ShiftState /*shift*/, int /*x*/, int /*y*/) {}
  virtual void OnMouseUp(MouseButton /*button*/, ShiftState /*shift*/, int /*x*/, int /*y*/) {}
  virtual void OnMouseMove(ShiftState /*shift*/, int /*x*/, int /*y*/) {}
  virtual void OnDoubleClick() {}
  // One call per notch of the wheel, at the last mouse position.
  virtual void OnWheelUp(ShiftState /*shift*/, int /*x*/, int /*y*/) {}
  virtual void OnWheelDown(ShiftState /*shift*/, int /*x*/, int /*y*/) {}
};

}  // namespace platform
