// The movie on a real window under a virtual X server (the test runs under xvfb-run): a movie
// picture reaches the X server over the game's picture, and the game's picture is back once the
// movie has been stopped. The window itself is the movie's overlay.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "app/movie/ffmpeg_movie_player.h"
#include "platform/window/sdl_window.h"
#include "tests/app/movie/movie_test_support.h"
// Last: it brings in Xlib.
#include "tests/support/x_window_probe.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kAttempts = testkit::XWindowProbe::kAttempts;
constexpr int kAttemptDelayMs = testkit::XWindowProbe::kAttemptDelayMs;
constexpr uint32_t kGameColour = 0xC03010;

class WindowMovieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display: run under xvfb-run";
    movie_test::UseAudioDriver("dummy");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    window_ = platform::SdlWindow::Create("vx3 movie test");
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    window_->Show();
    ASSERT_TRUE(probe_.Attach(window_->sdl_window())) << SDL_GetError();
    ASSERT_TRUE(probe_.WaitUntilViewable());
    for (std::size_t at = 0; at < game_pixels_.size(); at += 3) {
      game_pixels_[at] = kGameColour & 0xFF;
      game_pixels_[at + 1] = (kGameColour >> 8) & 0xFF;
      game_pixels_[at + 2] = kGameColour >> 16;
    }
  }

  void TearDown() override {
    player_.reset();
    window_.reset();
    SDL_Quit();
  }

  // Reads the pixel until it passes the check, a few times at most; the last value read.
  std::optional<uint32_t> WaitForPixel(int x, int y, const std::function<bool(uint32_t)>& check) {
    std::optional<uint32_t> got;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      SDL_PumpEvents();
      got = probe_.ReadPixel(x, y);
      if (got && check(*got)) break;
      SDL_Delay(kAttemptDelayMs);
    }
    return got;
  }

  static bool IsGrey(uint32_t rgb) {
    const int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    return std::abs(r - g) <= 6 && std::abs(g - b) <= 6;
  }

  std::unique_ptr<platform::SdlWindow> window_;
  testkit::XWindowProbe probe_;
  std::vector<uint8_t> game_pixels_ = std::vector<uint8_t>(std::size_t{kWidth} * kHeight * 3);
  platform::BottomUpPicture game_{game_pixels_.data(), kWidth, kHeight, kWidth * 3, 3};
  std::unique_ptr<movie::MoviePlayer> player_;
};

TEST_F(WindowMovieTest, AMoviePictureCoversTheGameUntilTheMovieIsStopped) {
  window_->CopyArea(game_, 0, 0, kWidth, kHeight);
  auto is_game = [](uint32_t rgb) { return rgb == kGameColour; };
  ASSERT_EQ(WaitForPixel(400, 300, is_game), kGameColour);

  player_ = movie::MakeFfmpegMoviePlayer(*window_);
  ASSERT_TRUE(player_->PlayMovie(movie_test::TestMovie("opening.mpg")));
  // Wait for a picture well into the movie (picture 3 and later are clearly lighter than black).
  std::optional<uint32_t> seen;
  ASSERT_TRUE(movie_test::PollUntil(*player_, [&] {
    std::optional<uint32_t> rgb = probe_.ReadPixel(400, 300);
    if (rgb && IsGrey(*rgb) && (*rgb & 0xFF) >= 20) seen = rgb;
    return seen.has_value();
  })) << "no movie picture reached the X server";
  // The picture covers the corners too: it is stretched over the whole window.
  for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {0, 599}, {799, 599}}) {
    std::optional<uint32_t> corner = WaitForPixel(x, y, IsGrey);
    ASSERT_TRUE(corner);
    EXPECT_TRUE(IsGrey(*corner)) << x << "," << y << ": " << std::hex << *corner;
  }

  ASSERT_TRUE(movie_test::PollToTheEnd(*player_));
  // The last picture stays until the stop.
  std::optional<uint32_t> last = WaitForPixel(400, 300, IsGrey);
  ASSERT_TRUE(last);
  EXPECT_TRUE(IsGrey(*last));
  EXPECT_GE(*last & 0xFF, 200u);
  player_->StopMovie();
  EXPECT_EQ(WaitForPixel(400, 300, is_game), kGameColour);
  EXPECT_EQ(WaitForPixel(799, 599, is_game), kGameColour);
}

}  // namespace
