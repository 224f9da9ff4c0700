// What the game modes rely on, held by the FFmpeg player and by the fake the mode tests use.
#include <gtest/gtest.h>

#include <memory>

#include "app/movie/fake_movie_player.h"
#include "app/movie/ffmpeg_movie_player.h"
#include "tests/app/movie/movie_test_support.h"
#include "tests/app/movie/recording_overlay.h"

namespace {

using movie::MoviePlayer;
using movie_test::TestMovie;

// The real player, drawing on an overlay that records what it is shown. Both sides offer the same
// names (player, Playable, Unplayable, RunToTheEnd), and the typed tests reach a side through
// these alone. The overlay is declared before the player, so it exists when the player is made and
// is destroyed after it.
struct FfmpegSide {
  movie_test::RecordingOverlay overlay;
  std::unique_ptr<MoviePlayer> player = movie::MakeFfmpegMoviePlayer(overlay);

  std::filesystem::path Playable() { return TestMovie("opening.mpg"); }
  std::filesystem::path Unplayable() { return TestMovie("undecodable.mkv"); }
  bool RunToTheEnd() { return movie_test::PollToTheEnd(*player); }
};

// player is a plain pointer to the object that fake owns. Its initializer reads fake, so fake has
// to stay declared first.
struct FakeSide {
  std::unique_ptr<movie::FakeMoviePlayer> fake = std::make_unique<movie::FakeMoviePlayer>();
  MoviePlayer* player = fake.get();

  // Sets the fake to accept before handing out the path, so a start after Unplayable() succeeds,
  // as ARefusedStartLeavesThePlayerIdle needs.
  std::filesystem::path Playable() {
    fake->set_refusing(false);
    return "opening.mpg";
  }
  std::filesystem::path Unplayable() {
    fake->set_refusing(true);
    return "broken.mpg";
  }
  bool RunToTheEnd() {
    // The fake's movie ends on command, not with time, so a single poll is enough to see the end.
    fake->EndMovie();
    return !player->PollMovie();
  }
};

template <class Side>
class MoviePlayerContractTest : public ::testing::Test {
 protected:
  void SetUp() override { movie_test::UseAudioDriver("dummy"); }
  Side side_;
  // The dereference works for FfmpegSide's unique_ptr and FakeSide's raw pointer alike.
  MoviePlayer& player() { return *side_.player; }
};

using Sides = ::testing::Types<FfmpegSide, FakeSide>;
TYPED_TEST_SUITE(MoviePlayerContractTest, Sides);

TYPED_TEST(MoviePlayerContractTest, ASecondStartIsRefusedAndTheFirstMovieGoesOn) {
  MoviePlayer& player = this->player();
  ASSERT_TRUE(player.PlayMovie(this->side_.Playable()));
  EXPECT_FALSE(player.PlayMovie(this->side_.Playable()));
  // Still true after the refused call: the refusal must not have ended the first movie.
  EXPECT_TRUE(player.PollMovie());
  player.StopMovie();
}

TYPED_TEST(MoviePlayerContractTest, TheEndIsReportedUntilTheNextStart) {
  MoviePlayer& player = this->player();
  ASSERT_TRUE(player.PlayMovie(this->side_.Playable()));
  ASSERT_TRUE(this->side_.RunToTheEnd());
  EXPECT_FALSE(player.PollMovie());
  EXPECT_FALSE(player.PollMovie());
  // An ended movie does not block the next one, stopped or not.
  ASSERT_TRUE(player.PlayMovie(this->side_.Playable()));
  EXPECT_TRUE(player.PollMovie());
  player.StopMovie();
  EXPECT_FALSE(player.PollMovie());
}

TYPED_TEST(MoviePlayerContractTest, StopIsHarmlessWhenIdleAndWhenRepeated) {
  MoviePlayer& player = this->player();
  player.StopMovie();
  player.StopMovie();
  EXPECT_FALSE(player.PollMovie());
  ASSERT_TRUE(player.PlayMovie(this->side_.Playable()));
  player.StopMovie();
  player.StopMovie();
  EXPECT_FALSE(player.PollMovie());
}

TYPED_TEST(MoviePlayerContractTest, ARefusedStartLeavesThePlayerIdle) {
  MoviePlayer& player = this->player();
  EXPECT_FALSE(player.PlayMovie(this->side_.Unplayable()));
  EXPECT_FALSE(player.PollMovie());
  ASSERT_TRUE(player.PlayMovie(this->side_.Playable()));
  EXPECT_TRUE(player.PollMovie());
  player.StopMovie();
}

}  // namespace
