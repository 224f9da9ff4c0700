// The game's one window, as the main window of the program sees it: an 800x600 picture
// (Presenter) with the movie's overlay on top (VideoOverlay), an idle-driven event loop that
// feeds a WindowHandler, the emulated full screen, the mouse cursor and modal message boxes.
//
// This base holds every rule that does not depend on the backend, so the headless window used
// by tests follows them too: positions mapped from the window to the game's pixels, focus
// changes turned into activation and deactivation (one deactivation after each display switch
// the program makes, none for its own message boxes), input that arrived while a message box
// was open dropped, the shift state's mouse buttons, double clicks and wheel notches.
// Backends (SdlWindow, HeadlessWindow) fetch and translate their events and draw.
//
// Main thread only. Start-up creates the window hidden, sets its caption and titles, may show
// message boxes, then calls Show and Run.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/message_sink.h"
#include "platform/presenter.h"
#include "platform/video_overlay.h"
#include "platform/window/game_area.h"
#include "platform/window/window_event.h"
#include "platform/window/window_handler.h"

namespace platform {

enum class CursorShape : uint8_t {
  kArrow,  // the standard pointer
  kBusy,   // the hourglass of long operations
};

class GameWindow : public Presenter, public VideoOverlay {
 public:
  ~GameWindow() override;
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // The receiver of the events; null (the default) drops them. The caller keeps it alive.
  void SetHandler(WindowHandler* handler);

  // The window's caption, and the title of plain message boxes (MessageBox().ShowMessage; an
  // OK/Cancel question brings its own caption). UTF-8: convert the game's Shift-JIS first.
  virtual void SetCaption(const std::string& utf8) = 0;
  virtual void SetMessageTitle(const std::string& utf8) = 0;

  // Makes the hidden window visible, centred on the desktop.
  virtual void Show() = 0;
  virtual bool IsShown() const = 0;

  // Runs the event loop until Terminate or an accepted close: events are handed to the
  // handler in order, the backend's new ones fetched before each; when none is queued, the
  // handler's OnIdle runs. Returns at once when Terminate was called before.
  void Run();
  // Ends Run after the current event or idle call, without asking the handler.
  void Terminate() { terminated_ = true; }
  bool terminated() const { return terminated_; }
  // Asks to close, as the window's close button does: OnCloseQuery, and when it agrees
  // OnClose and the end of Run. True when the window closes.
  bool Close();

  // Switches between the 800x600 window and full screen (a desktop-sized window showing the
  // picture scaled with its aspect kept). False when the backend cannot switch; then nothing
  // changes. A real switch is followed by exactly one OnDeactivate; asking for the mode that
  // is already on does nothing.
  bool SetFullScreen(bool on);
  bool IsFullScreen() const { return full_screen_; }
  // The screen's size as the game reads it: 800x600 while in full screen, the desktop's size
  // otherwise.
  PixelSize ScreenSize() const;
  // The desktop's size, whatever the window's mode.
  virtual PixelSize DesktopSize() const = 0;

  virtual void SetCursorShape(CursorShape shape) = 0;
  virtual void SetCursorVisible(bool visible) = 0;

  // Modal message boxes over the window. While one is open the game gets no input (what the
  // player did meanwhile is dropped) and the focus it takes is no deactivation. Install it
  // with SetMessageSink so that every message of the game goes through it.
  MessageSink& MessageBox() { return modal_messages_; }

 protected:
  GameWindow();

  // Adds the events that are waiting to the queue (Queue). wait_ms 0: only those already
  // there; -1: waits until at least one came; otherwise waits up to wait_ms for one.
  virtual void FetchEvents(int wait_ms) = 0;
  // Switches the backend's display mode; false when it cannot.
  virtual bool ApplyFullScreen(bool on) = 0;
  // The window's size in the units of event positions.
  virtual PixelSize WindowSize() const = 0;
  // Shows the last picture (and overlay) again, after an expose.
  virtual void Repaint() = 0;
  // The backend's message box, shown by MessageBox() between the modal rules.
  virtual MessageSink& NativeMessageBox() = 0;

  void Queue(const WindowEvent& event) { queue_.push_back(event); }
  // Ends the current Run only; a later Run goes on with the queue.
  void LeaveRun() { leave_run_ = true; }

 private:
  class ModalMessages final : public MessageSink {
   public:
    explicit ModalMessages(GameWindow& window) : window_(window) {}
    void ShowMessage(std::string_view sjis_text) override;
    bool AskOkCancel(std::string_view sjis_text, std::string_view sjis_caption) override;

   private:
    GameWindow& window_;
  };

  // How long focus changes are taken for effects of a display switch or a message box.
  static constexpr uint32_t kFocusSettleMs = 500;

  void Dispatch(const WindowEvent& event);
  void DispatchInput(const WindowEvent& event);
  void DispatchFocus(bool gained);
  void DeliverActive(bool active);
  void StartSettling();
  // Ends a settling period that is over and tells the handler the focus as it is then.
  void SettleFocus();
  // How long the loop may wait for events: until the settling period ends, else -1.
  int SettleWaitMs() const;
  void BeginModal();
  void EndModal();
  void Quit();

  WindowHandler* handler_;
  std::deque<WindowEvent> queue_;
  bool terminated_ = false;
  bool leave_run_ = false;
  bool full_screen_ = false;
  bool focused_ = false;           // the window has the focus, as the backend last said
  bool delivered_active_ = false;  // what the handler was last told
  std::optional<uint32_t> settle_until_;
  bool quiet_activation_ = false;  // the settling after a switch regains the focus silently
  bool closed_ = false;
  int modal_depth_ = 0;
  ShiftState buttons_ = 0;
  PixelPoint mouse_;
  ModalMessages modal_messages_{*this};
};

}  // namespace platform
