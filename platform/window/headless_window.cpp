/*
 * Stands in for a display by keeping in memory what the window is asked to show and by feeding
 * injected events to the loop. FetchEvents hands over arrived events first, and only with none
 * left does it sleep or leave Run.
 */
#include "platform/window/headless_window.h"

#include "platform/clock.h"

namespace platform {

HeadlessWindow::HeadlessWindow(PixelSize desktop) : desktop_(desktop) {}

void HeadlessWindow::CopyArea(const BottomUpPicture& picture, int x, int y, int width, int height) {
  screen_.CopyArea(picture, x, y, width, height);
}

void HeadlessWindow::ShowOverlayFrame(const uint8_t* bgrx, int width, int height, int stride) {
  overlay_visible_ = true;
  ++overlay_frames_;
  // A rejected frame still counts as shown but leaves a 0x0 overlay, for which OverlayPixelAt
  // returns 0.
  if (!bgrx || width <= 0 || height <= 0 || stride < width * 4) {
    overlay_size_ = {};
    overlay_.clear();
    return;
  }
  overlay_size_ = {width, height};
  overlay_.assign(static_cast<std::size_t>(width) * height, 0);
  for (int row = 0; row < height; ++row) {
    const uint8_t* p = bgrx + static_cast<std::ptrdiff_t>(row) * stride;
    // Bytes 10 20 30 xx (hex) become 0x302010; the fourth is ignored.
    for (int col = 0; col < width; ++col, p += 4)
      overlay_[static_cast<std::size_t>(row) * width + col] =
          uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
  }
}

uint32_t HeadlessWindow::OverlayPixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= overlay_size_.width || y >= overlay_size_.height) return 0;
  return overlay_[static_cast<std::size_t>(y) * overlay_size_.width + x];
}

bool HeadlessWindow::ApplyFullScreen(bool) {
  if (full_screen_fails_ || switches_left_ == 0) return false;
  // A negative count means no limit and is never decremented.
  if (switches_left_ > 0) --switches_left_;
  ++switches_;
  return true;
}

void HeadlessWindow::FetchEvents(int wait_ms) {
  if (!arriving_.empty()) {
    for (const WindowEvent& event : arriving_) Queue(event);
    arriving_.clear();
    return;
  }
  if (wait_ms == 0) return;
  if (wait_ms > 0) {
    SleepMs(static_cast<uint32_t>(wait_ms));
    return;
  }
  ran_dry_ = true;
  LeaveRun();
}

}  // namespace platform
