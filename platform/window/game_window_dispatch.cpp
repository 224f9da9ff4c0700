// Events from the backend to the handler.
#include <cstdlib>

#include "platform/window/game_window.h"

namespace platform {

// Routes each event by type: focus changes go to DispatchFocus, which reports activation through
// DeliverActive, and types without a case of their own go to DispatchInput. Activation state, held
// buttons and the last pointer position persist between events, so what the handler receives
// depends on earlier events too.
void GameWindow::Dispatch(const WindowEvent& event) {
  using Type = WindowEvent::Type;
  switch (event.type) {
    case Type::kFocusGained:
    case Type::kFocusLost:
      DispatchFocus(event.type == Type::kFocusGained);
      return;
    case Type::kDisplaySwitched:
      // OnDeactivate goes out whatever was delivered before; clearing the flag first lets the next
      // DeliverActive(true) through instead of dropping it as a repeat.
      delivered_active_ = false;
      handler_->OnDeactivate();
      return;
    case Type::kExpose:
      Repaint();
      handler_->OnPaint();
      return;
    case Type::kCloseRequest:
      Close();
      return;
    case Type::kQuitRequest:
      Quit();
      return;
    default:
      DispatchInput(event);
      return;
  }
}

void GameWindow::DispatchFocus(bool gained) {
  focused_ = gained;
  if (!gained) buttons_ = 0;  // releases outside the window may never be seen
  // While settle_until_ is set or a modal level is open, only focused_ records the change and the
  // handler hears nothing here.
  if (!settle_until_ && modal_depth_ == 0) DeliverActive(gained);
}

void GameWindow::DeliverActive(bool active) {
  if (active == delivered_active_) return;
  // Set before the handler runs, so a nested call with the same value returns early.
  delivered_active_ = active;
  if (active) {
    handler_->OnActivate();
  } else {
    handler_->OnDeactivate();
  }
}

void GameWindow::DispatchInput(const WindowEvent& event) {
  if (modal_depth_ > 0) return;
  using Type = WindowEvent::Type;
  if (event.type == Type::kMouseDown || event.type == Type::kMouseUp ||
      event.type == Type::kMouseMove)
    mouse_ = WindowToGame(event.x, event.y, WindowSize());
  // Button bits come from buttons_, not from the event.
  const ShiftState mods = event.mods & (shift::kShift | shift::kAlt | shift::kCtrl);
  switch (event.type) {
    case Type::kKeyDown:
      if (event.key != 0) handler_->OnKeyDown(event.key, mods | buttons_);
      return;
    case Type::kKeyUp:
      if (event.key != 0) handler_->OnKeyUp(event.key, mods | buttons_);
      return;
    case Type::kMouseDown: {
      // A press reports its own button as held; a release clears the bit first and does not.
      buttons_ |= ButtonFlag(event.button);
      ShiftState state = mods | buttons_;
      // Presses in a row pair up: the second, fourth ... complete a double click.
      if (event.clicks >= 2 && event.clicks % 2 == 0) {
        state |= shift::kDouble;
        if (event.button == MouseButton::kLeft) handler_->OnDoubleClick();
      }
      handler_->OnMouseDown(event.button, state, mouse_.x, mouse_.y);
      return;
    }
    case Type::kMouseUp:
      buttons_ &= static_cast<ShiftState>(~ButtonFlag(event.button));
      handler_->OnMouseUp(event.button, mods | buttons_, mouse_.x, mouse_.y);
      return;
    case Type::kMouseMove:
      handler_->OnMouseMove(mods | buttons_, mouse_.x, mouse_.y);
      return;
    case Type::kWheel:
      // One call per notch: wheel = -3 gives three OnWheelDown calls at the last known pointer
      // position, and 0 gives none.
      for (int notch = 0; notch < std::abs(event.wheel); ++notch) {
        if (event.wheel > 0) {
          handler_->OnWheelUp(mods | buttons_, mouse_.x, mouse_.y);
        } else {
          handler_->OnWheelDown(mods | buttons_, mouse_.x, mouse_.y);
        }
      }
      return;
    default:
      return;
  }
}

}  // namespace platform
