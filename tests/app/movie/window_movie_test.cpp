// The movie on a real window under a virtual X server (the test runs under xvfb-run): a movie
// picture reaches the X server over the game's picture, and the game's picture is back once the
// movie has been stopped. The overlay here is a small one of the test's own, drawn with the
// window's renderer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

#include "app/movie/ffmpeg_movie_player.h"
#include "platform/sdl_window.h"
#include "platform/video_overlay.h"
#include "tests/app/movie/movie_test_support.h"
// Last: it brings in Xlib.
#include "tests/support/x_window_probe.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kAttempts = testkit::XWindowProbe::kAttempts;
constexpr int kAttemptDelayMs = testkit::XWindowProbe::kAttemptDelayMs;
constexpr uint32_t kGameColour = 0xC03010;

// Shows the movie's pictures stretched over the whole window; hiding shows the game's picture
// again.
class WindowOverlay final : public platform::VideoOverlay {
 public:
  WindowOverlay(platform::SdlWindow& window, const platform::BottomUpPicture& game)
      : window_(window), game_(game) {}
  ~WindowOverlay() override {
    if (texture_) SDL_DestroyTexture(texture_);
  }

  void ShowOverlayFrame(const uint8_t* bgrx, int width, int height, int stride) override {
    SDL_Renderer* renderer = SDL_GetRenderer(window_.window());
    if (!texture_ || width != width_ || height != height_) {
      if (texture_) SDL_DestroyTexture(texture_);
      // 32-bit words 0xXXRRGGBB: bytes B, G, R, X on this little-endian machine.
      texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                   width, height);
      width_ = width;
      height_ = height;
    }
    SDL_UpdateTexture(texture_, nullptr, bgrx, stride);
    SDL_RenderCopy(renderer, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
  void HideOverlay() override { window_.CopyArea(game_, 0, 0, kWidth, kHeight); }

 private:
  platform::SdlWindow& window_;
  const platform::BottomUpPicture& game_;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

class WindowMovieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs an X display: run under xvfb-run";
    movie_test::UseAudioDriver("dummy");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    window_ = platform::SdlWindow::Open("vx3 movie test", kWidth, kHeight);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    ASSERT_TRUE(probe_.Attach(window_->window())) << SDL_GetError();
    ASSERT_TRUE(probe_.WaitUntilViewable());
    for (int i = 0; i < kWidth * kHeight; ++i) {
      game_pixels_[i * 3] = kGameColour & 0xFF;
      game_pixels_[i * 3 + 1] = (kGameColour >> 8) & 0xFF;
      game_pixels_[i * 3 + 2] = kGameColour >> 16;
    }
  }

  void TearDown() override {
    player_.reset();
    overlay_.reset();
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
  std::vector<uint8_t> game_pixels_ = std::vector<uint8_t>(kWidth * kHeight * 3);
  platform::BottomUpPicture game_{game_pixels_.data(), kWidth, kHeight, kWidth * 3, 3};
  std::unique_ptr<WindowOverlay> overlay_;
  std::unique_ptr<movie::MoviePlayer> player_;
};

TEST_F(WindowMovieTest, AMoviePictureCoversTheGameUntilTheMovieIsStopped) {
  window_->CopyArea(game_, 0, 0, kWidth, kHeight);
  auto is_game = [](uint32_t rgb) { return rgb == kGameColour; };
  ASSERT_EQ(WaitForPixel(400, 300, is_game), kGameColour);

  overlay_ = std::make_unique<WindowOverlay>(*window_, game_);
  player_ = movie::MakeFfmpegMoviePlayer(*overlay_);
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
