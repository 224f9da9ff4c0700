// The FFmpeg movie player on the test movies, with SDL's dummy audio driver (it plays in real
// time like a device) or without any audio device (the platform clock, faked, paces it).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>

#include "app/movie/ffmpeg_movie_player.h"
#include "platform/clock.h"
#include "tests/app/movie/movie_test_support.h"
#include "tests/app/movie/recording_overlay.h"
#include "tests/support/temp_dir.h"

namespace {

using movie_test::kOpeningPictures;
using movie_test::PollToTheEnd;
using movie_test::PollUntil;
using movie_test::TestMovie;
using movie_test::ThreadCount;

class FfmpegMoviePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    movie_test::UseAudioDriver("dummy");
    movie_test::WarmUpThreads();
    threads_before_ = ThreadCount();
  }

  movie_test::RecordingOverlay overlay_;
  std::unique_ptr<movie::MoviePlayer> player_ = movie::MakeFfmpegMoviePlayer(overlay_);
  int threads_before_ = 0;
};

TEST_F(FfmpegMoviePlayerTest, RefusesFilesThatCannotBePlayedWholeBeforeShowingAnything) {
  testkit::TempDir dir;
  const std::filesystem::path text = dir.Write("notes.mpg", "not a movie at all\n");
  const std::filesystem::path empty = dir.Write("empty.mpg", "");
  const struct {
    const char* what;
    std::filesystem::path path;
  } cases[] = {
      {"missing file", dir.path() / "absent.mpg"},
      {"empty file", empty},
      {"not a movie", text},
      {"no video stream", TestMovie("audio_only.mpg")},
      {"sound stream without a decoder", TestMovie("undecodable.mkv")},
      {"a folder", dir.path()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(player_->PlayMovie(c.path));
    EXPECT_FALSE(player_->PollMovie());
    EXPECT_EQ(ThreadCount(), threads_before_);
  }
  player_->StopMovie();
  EXPECT_TRUE(overlay_.shown().empty());
  EXPECT_EQ(overlay_.hides(), 0);
}

TEST_F(FfmpegMoviePlayerTest, PlaysInOrderInStepWithTheSoundAndReportsTheEnd) {
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(player_->PlayMovie(TestMovie("opening.mpg")));
  EXPECT_GT(ThreadCount(), threads_before_);
  ASSERT_TRUE(PollToTheEnd(*player_));
  const auto played = std::chrono::steady_clock::now() - start;
  // The sound lasts 1.2 s: the end waits for it, so the pictures were not run through faster.
  EXPECT_GE(played, std::chrono::milliseconds(1150));

  const std::vector<int> pictures = overlay_.pictures();
  ASSERT_FALSE(pictures.empty());
  EXPECT_TRUE(std::is_sorted(pictures.begin(), pictures.end()));
  EXPECT_EQ(std::adjacent_find(pictures.begin(), pictures.end()), pictures.end())
      << "a picture was shown twice";
  // It began at the beginning (a loaded machine may let the first polls come late).
  EXPECT_LE(pictures.front(), 7);
  EXPECT_EQ(pictures.back(), kOpeningPictures - 1);
  const auto& first = overlay_.shown().front();
  EXPECT_EQ(first.width, 160);
  EXPECT_EQ(first.height, 120);
  EXPECT_GE(first.stride, 160 * 4);
  EXPECT_NEAR(first.blue, first.red, 3);

  // The last picture stays until the caller stops the movie.
  EXPECT_FALSE(player_->PollMovie());
  EXPECT_EQ(overlay_.hides(), 0);
  player_->StopMovie();
  EXPECT_EQ(overlay_.hides(), 1);
  EXPECT_EQ(ThreadCount(), threads_before_);
  EXPECT_TRUE(overlay_.OnOneThread());
}

TEST_F(FfmpegMoviePlayerTest, StopsEarlyJoinsItsThreadsAndRemovesThePicture) {
  ASSERT_TRUE(player_->PlayMovie(TestMovie("opening.mpg")));
  ASSERT_TRUE(PollUntil(*player_, [&] { return !overlay_.shown().empty(); }));
  player_->StopMovie();
  EXPECT_EQ(ThreadCount(), threads_before_);
  EXPECT_EQ(overlay_.hides(), 1);
  const std::size_t shown = overlay_.shown().size();
  EXPECT_LT(overlay_.pictures().back(), kOpeningPictures - 1);
  EXPECT_FALSE(player_->PollMovie());
  EXPECT_EQ(overlay_.shown().size(), shown);

  // Stopped before its first picture: nothing to remove.
  ASSERT_TRUE(player_->PlayMovie(TestMovie("opening.mpg")));
  player_->StopMovie();
  EXPECT_EQ(ThreadCount(), threads_before_);
  EXPECT_EQ(overlay_.hides(), 1);
  EXPECT_TRUE(overlay_.OnOneThread());
}

struct ClockCase {
  const char* what;
  const char* file;
  const char* audio_driver;
  int first_picture_ms;  // where the first picture lies on the movie's timeline
};

class PlatformClockTest : public FfmpegMoviePlayerTest,
                          public ::testing::WithParamInterface<ClockCase> {};

// A clock that moves only when the test sets it, and counts how often it was read: the movie
// reads it first when its pictures and sound are ready and it begins.
class ReadCountingClock final : public platform::Clock {
 public:
  explicit ReadCountingClock(uint32_t now) : now_(now) {}
  uint32_t NowMs() override {
    ++reads_;
    return now_;
  }
  void SleepMs(uint32_t ms) override { now_ += ms; }
  void Set(uint32_t now) { now_ = now; }
  int reads() const { return reads_; }

 private:
  std::atomic<uint32_t> now_;
  std::atomic<int> reads_ = 0;
};

// Pictures of the test movies are 40 ms apart; picture 29 is the last.
TEST_P(PlatformClockTest, PicturesFollowTheClockAndLateOnesArePassedOver) {
  const ClockCase& c = GetParam();
  movie_test::UseAudioDriver(c.audio_driver);
  ReadCountingClock clock(5000);
  platform::SetClock(&clock);
  struct Uninstall {
    ~Uninstall() { platform::SetClock(nullptr); }
  } uninstall;
  const uint32_t start = 5000 + c.first_picture_ms;
  ASSERT_TRUE(player_->PlayMovie(TestMovie(c.file)));
  ASSERT_TRUE(PollUntil(*player_, [&] { return clock.reads() > 0; })) << "the movie never began";

  // The first picture waits for its time.
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(player_->PollMovie());
  EXPECT_EQ(overlay_.shown().empty(), c.first_picture_ms > 0);
  clock.Set(start + 5);
  ASSERT_TRUE(PollUntil(*player_, [&] { return !overlay_.shown().empty(); }));
  EXPECT_EQ(overlay_.pictures(), std::vector<int>{0});
  // While the clock stands still, the movie waits.
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(player_->PollMovie());
  EXPECT_EQ(overlay_.shown().size(), 1u);

  // Picture 9 is due; the late ones before it, decoded meanwhile (half a second is ample for
  // the dozen pictures the queue takes), are passed over.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  clock.Set(start + 9 * 40 + 5);
  ASSERT_TRUE(PollUntil(*player_, [&] { return overlay_.pictures().back() == 9; }));
  EXPECT_LT(overlay_.shown().size(), 10u)
      << "late pictures were shown: " << ::testing::PrintToString(overlay_.pictures());

  // The last picture is shown for its 40 ms, then the movie has ended.
  clock.Set(start + 29 * 40 + 30);
  ASSERT_TRUE(PollUntil(*player_, [&] { return overlay_.pictures().back() == 29; }));
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(player_->PollMovie());
  clock.Set(start + 30 * 40);
  EXPECT_TRUE(PollToTheEnd(*player_));
  const std::vector<int> pictures = overlay_.pictures();
  EXPECT_TRUE(std::is_sorted(pictures.begin(), pictures.end()));
  player_->StopMovie();
  EXPECT_EQ(ThreadCount(), threads_before_);
}

// opening.mpg's timeline starts with its sound at 0.529 s, 11 ms before the first picture.
INSTANTIATE_TEST_SUITE_P(
    WithoutSound, PlatformClockTest,
    ::testing::Values(ClockCase{"no audio device", "opening.mpg", "vx3-no-such-driver", 11},
                      ClockCase{"no sound stream", "video_only.mpg", "dummy", 0}),
    [](const ::testing::TestParamInfo<ClockCase>& param) {
      return param.param.first_picture_ms ? "NoAudioDevice" : "NoSoundStream";
    });

// Outside input damaged past the part read at the start: the damage shows during playback,
// and the movie ends as at its last picture, without a crash or a hang.
TEST_F(FfmpegMoviePlayerTest, DamageFoundDuringPlaybackEndsTheMovie) {
  testkit::TempDir dir;
  const std::filesystem::path copy = dir.path() / "movie.mpg";
  const struct {
    const char* what;
    void (*damage)(const std::filesystem::path&);
  } cases[] = {
      {"cut short", [](const std::filesystem::path& p) { std::filesystem::resize_file(p, 9000); }},
      {"noise in the middle",
       [](const std::filesystem::path& p) {
         std::fstream file(p, std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(8000);
         uint32_t noise = 0x9E3779B9;
         for (int i = 0; i < 6000; ++i) {
           noise = noise * 1664525 + 1013904223;
           file.put(static_cast<char>(noise >> 24));
         }
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::copy_file(TestMovie("opening.mpg"), copy,
                               std::filesystem::copy_options::overwrite_existing);
    c.damage(copy);
    ASSERT_TRUE(player_->PlayMovie(copy));
    EXPECT_TRUE(PollToTheEnd(*player_));
    EXPECT_FALSE(player_->PollMovie());
    player_->StopMovie();
    EXPECT_EQ(ThreadCount(), threads_before_);
  }
}

}  // namespace
