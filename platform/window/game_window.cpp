#include "platform/window/game_window.h"

#include <algorithm>

#include "platform/clock.h"

namespace platform {
namespace {

WindowHandler& NoHandler() {
  static WindowHandler handler;
  return handler;
}

}  // namespace

GameWindow::GameWindow() : handler_(&NoHandler()) {}

GameWindow::~GameWindow() = default;

void GameWindow::SetHandler(WindowHandler* handler) {
  handler_ = handler ? handler : &NoHandler();
}

void GameWindow::Run() {
  leave_run_ = false;
  while (!terminated_ && !leave_run_) {
    // What the display sent joins the queue every round, not only once the queue is empty:
    // a queue that refills itself (events the handler's own calls queue) must not hold back
    // the player's input or a close request.
    FetchEvents(0);
    if (!queue_.empty()) {
      const WindowEvent event = queue_.front();
      queue_.pop_front();
      Dispatch(event);
      continue;
    }
    SettleFocus();
    if (terminated_ || leave_run_ || !queue_.empty()) continue;
    if (handler_->OnIdle() || terminated_ || leave_run_ || !queue_.empty()) continue;
    FetchEvents(SettleWaitMs());
  }
}

bool GameWindow::Close() {
  if (closed_) return true;
  if (!handler_->OnCloseQuery()) return false;
  Quit();
  return true;
}

void GameWindow::Quit() {
  if (!closed_) {
    closed_ = true;
    handler_->OnClose();
  }
  terminated_ = true;
}

bool GameWindow::SetFullScreen(bool on) {
  if (on == full_screen_) return true;
  if (!ApplyFullScreen(on)) return false;
  full_screen_ = on;
  Queue(WindowEvent::Of(WindowEvent::Type::kDisplaySwitched));
  StartSettling();
  quiet_activation_ = true;
  return true;
}

PixelSize GameWindow::ScreenSize() const {
  return full_screen_ ? kGameSize : DesktopSize();
}

void GameWindow::StartSettling() {
  settle_until_ = NowMs() + kFocusSettleMs;
}

int GameWindow::SettleWaitMs() const {
  if (!settle_until_) return -1;
  const auto left = static_cast<int32_t>(*settle_until_ - NowMs());
  return std::max(left, 0);
}

void GameWindow::SettleFocus() {
  if (!settle_until_ || SettleWaitMs() > 0) return;
  settle_until_.reset();
  // After a display switch the game was told of a deactivation; a window that simply kept
  // (or got back) the focus is active again without a word, as after the original's switch.
  if (quiet_activation_ && focused_) delivered_active_ = true;
  quiet_activation_ = false;
  DeliverActive(focused_);
}

void GameWindow::ModalMessages::ShowMessage(std::string_view sjis_text) {
  window_.BeginModal();
  window_.NativeMessageBox().ShowMessage(sjis_text);
  window_.EndModal();
}

bool GameWindow::ModalMessages::AskOkCancel(std::string_view sjis_text,
                                            std::string_view sjis_caption) {
  window_.BeginModal();
  const bool ok = window_.NativeMessageBox().AskOkCancel(sjis_text, sjis_caption);
  window_.EndModal();
  return ok;
}

void GameWindow::BeginModal() {
  ++modal_depth_;
}

void GameWindow::EndModal() {
  // What arrived while the box was open: the player's input went to the box, not the game,
  // and the focus moves are the box's own.
  FetchEvents(0);
  std::erase_if(queue_, [this](const WindowEvent& event) {
    using Type = WindowEvent::Type;
    switch (event.type) {
      case Type::kKeyDown:
      case Type::kKeyUp:
      case Type::kMouseDown:
      case Type::kMouseUp:
      case Type::kMouseMove:
      case Type::kWheel:
        return true;
      case Type::kFocusGained:
      case Type::kFocusLost:
        focused_ = event.type == Type::kFocusGained;
        return true;
      default:
        return false;
    }
  });
  buttons_ = 0;
  if (--modal_depth_ == 0) StartSettling();
}

}  // namespace platform
