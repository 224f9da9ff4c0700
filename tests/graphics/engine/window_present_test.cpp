// The SDL window under a virtual X server (the test runs under xvfb-run): the engine
// presents a known picture, and the window's pixels are read back from the X server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "graphics/engine/dibbox.h"
#include "platform/window/sdl_window.h"
// Last: it brings in Xlib.
#include "tests/support/x_window_probe.h"

namespace {

constexpr int kAttempts = testkit::XWindowProbe::kAttempts;
constexpr int kAttemptDelayMs = testkit::XWindowProbe::kAttemptDelayMs;

class WindowPresentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display: run under xvfb-run";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    window_ = platform::SdlWindow::Create("vx3 window test");
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    window_->Show();
    ASSERT_TRUE(probe_.Attach(window_->sdl_window())) << SDL_GetError();
    ASSERT_TRUE(probe_.WaitUntilViewable());
    box_.CreateScreen(800, 600);
  }

  void TearDown() override {
    window_.reset();
    SDL_Quit();  // also ends SDL's D-Bus connection
  }

  struct Probe {
    int x, y;
    uint32_t rgb;
  };

  // Presents with present() until every probe reads as expected, a few times at most.
  template <class Present>
  void ExpectShown(const std::vector<Probe>& probes, Present present) {
    std::string last;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      present();
      SDL_PumpEvents();
      last.clear();
      for (const Probe& p : probes) {
        std::optional<uint32_t> got = probe_.ReadPixel(p.x, p.y);
        if (!got || *got != p.rgb) {
          char line[96];
          std::snprintf(line, sizeof line, "(%d, %d): want %06X, got %06X%s\n", p.x, p.y, p.rgb,
                        got.value_or(0), got ? "" : " (unreadable)");
          last += line;
        }
      }
      if (last.empty()) return;
      SDL_Delay(kAttemptDelayMs);
    }
    ADD_FAILURE() << "the window did not show the picture:\n" << last;
  }

  void Fill(int x0, int y0, int w, int h, uint32_t rgb) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        uint8_t* p = box_.BackBuffer->RowAt(y) + static_cast<std::ptrdiff_t>(x) * 3;
        p[0] = static_cast<uint8_t>(rgb);
        p[1] = static_cast<uint8_t>(rgb >> 8);
        p[2] = static_cast<uint8_t>(rgb >> 16);
      }
  }

  std::unique_ptr<platform::SdlWindow> window_;
  testkit::XWindowProbe probe_;
  TDIBBox box_;
};

TEST_F(WindowPresentTest, ShowsTheWholePictureThenOnlyTheDirtyArea) {
  Fill(0, 0, 400, 300, 0xFF0000);
  Fill(400, 0, 400, 300, 0x00FF00);
  Fill(0, 300, 400, 300, 0x0000FF);
  Fill(400, 300, 400, 300, 0xFFFFFF);
  Fill(100, 50, 10, 10, 0x123456);
  ExpectShown({{0, 0, 0xFF0000},
               {799, 0, 0x00FF00},
               {0, 599, 0x0000FF},
               {799, 599, 0xFFFFFF},
               {105, 55, 0x123456},
               {110, 55, 0xFF0000}},
              [&] { box_.PresentAll(*window_, nullptr); });

  // Only the dirty rectangle goes to the window: the change at (600, 500) stays unseen.
  Fill(200, 100, 10, 10, 0xABCDEF);
  Fill(600, 500, 10, 10, 0x000000);
  ExpectShown({{200, 100, 0xABCDEF}, {209, 109, 0xABCDEF}, {605, 505, 0xFFFFFF}}, [&] {
    box_.BackBuffer->AddDirtyBounds({200, 100, 210, 110});
    box_.PresentDirty(*window_);
  });
  EXPECT_TRUE(box_.BackBuffer->DirtyRect.IsEmpty());
}

}  // namespace
