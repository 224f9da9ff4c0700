// The window without a display, for tests and runs without one: tests queue events with
// Inject, the picture goes to a HeadlessPresenter, and everything else the game asks of the
// window (caption, cursor, full screen, overlay frames, repaints) is recorded.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/headless_presenter.h"
#include "platform/window/game_window.h"

namespace platform {

class HeadlessWindow final : public GameWindow {
 public:
  explicit HeadlessWindow(PixelSize desktop = {1920, 1080});

  // --- GameWindow
  void SetCaption(const std::string& utf8) override { caption_ = utf8; }
  void SetMessageTitle(const std::string& utf8) override { message_title_ = utf8; }
  void Show() override { shown_ = true; }
  bool IsShown() const override { return shown_; }
  PixelSize DesktopSize() const override { return desktop_; }
  void SetCursorShape(CursorShape shape) override { cursor_shape_ = shape; }
  void SetCursorVisible(bool visible) override { cursor_visible_ = visible; }
  void CopyArea(const BottomUpPicture& picture, int x, int y, int width, int height) override;
  void ShowOverlayFrame(const uint8_t* bgrx, int width, int height, int stride) override;
  void HideOverlay() override { overlay_visible_ = false; }

  // --- Test side
  // Sends an event as the display would: the loop fetches it with the display's next
  // events. Positions are window pixels (the desktop's size while in full screen).
  void Inject(const WindowEvent& event) { arriving_.push_back(event); }
  // Makes the next switches of the display mode fail (or succeed again).
  void SetFullScreenFails(bool fails) { full_screen_fails_ = fails; }
  // Lets the display switch at most count more times; later switches fail, so that a test
  // of a loop of switches ends.
  void LimitSwitches(int count) { switches_left_ = count; }
  // The switches of the display mode made so far.
  int switches() const { return switches_; }
  // The message box that MessageBox() shows; a recording one unless replaced. The caller
  // keeps it alive.
  void SetNativeMessageBox(MessageSink* sink) { box_ = sink ? sink : &recorded_messages_; }
  RecordingMessageSink& recorded_messages() { return recorded_messages_; }

  // When Run would wait for an event and none has arrived, it waits no longer: a wait with a
  // time-out sleeps it away on the current clock (a fake clock moves on), and a wait without
  // one returns from Run, since no event can come any more; the test may then queue more
  // and run again.
  bool ran_dry() const { return ran_dry_; }

  const HeadlessPresenter& screen() const { return screen_; }
  const std::string& caption() const { return caption_; }
  const std::string& message_title() const { return message_title_; }
  CursorShape cursor_shape() const { return cursor_shape_; }
  bool cursor_visible() const { return cursor_visible_; }
  int repaints() const { return repaints_; }
  bool overlay_visible() const { return overlay_visible_; }
  int overlay_frames() const { return overlay_frames_; }
  PixelSize overlay_size() const { return overlay_size_; }
  // The last overlay frame's pixel (x, y) as 0xRRGGBB; 0 outside it.
  uint32_t OverlayPixelAt(int x, int y) const;

 protected:
  void FetchEvents(int wait_ms) override;
  bool ApplyFullScreen(bool on) override;
  PixelSize WindowSize() const override { return IsFullScreen() ? desktop_ : kGameSize; }
  void Repaint() override { ++repaints_; }
  MessageSink& NativeMessageBox() override { return *box_; }

 private:
  PixelSize desktop_;
  std::deque<WindowEvent> arriving_;  // sent, not yet fetched
  HeadlessPresenter screen_{kGameSize.width, kGameSize.height};
  RecordingMessageSink recorded_messages_;
  MessageSink* box_ = &recorded_messages_;
  std::string caption_;
  std::string message_title_;
  CursorShape cursor_shape_ = CursorShape::kArrow;
  bool cursor_visible_ = true;
  bool shown_ = false;
  bool full_screen_fails_ = false;
  int switches_ = 0;
  int switches_left_ = -1;  // no limit
  bool ran_dry_ = false;
  int repaints_ = 0;
  bool overlay_visible_ = false;
  int overlay_frames_ = 0;
  PixelSize overlay_size_;
  std::vector<uint32_t> overlay_;  // the last frame, top-down 0xRRGGBB
};

}  // namespace platform
