// The script's host commands, and the automatic save slot chosen by the files' DOS stamps.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <array>
#include <fstream>
#include <optional>

#include "platform/file_io.h"
#include "tests/app/shell/game_modes_fixture.h"

namespace shelltest {
namespace {

// Every row plays a fresh game, sends one command and checks the mode, the movie, the system menu
// and the pause. The match is case-sensitive: "Score" opens the score screen, "score" leaves the
// game running, and both answer 0.
TEST_F(GameModesTest, HostCommandsAreMatchedExactlyAndAnswerZero) {
  struct Case {
    const char* command;
    int mode;          // after it, from the game
    bool movie;        // the movie plays
    bool system_menu;  // the system menu is open
  };
  const Case cases[] = {
      {"Score", TMainForm::kModeScore, false, false},
      {"Movie", TMainForm::kModeMovie, true, false},
      {"OpenMenu", TMainForm::kModeGame, false, true},
      {"score", TMainForm::kModeGame, false, false},
      {"MOVIE", TMainForm::kModeGame, false, false},
      {"Openmenu", TMainForm::kModeGame, false, false},
      {"MenuFocus", TMainForm::kModeGame, false, false},
      {"SetDate", TMainForm::kModeGame, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Play();
    P().SetSkip(true);
    EXPECT_EQ(F().RunSystemCommand(c.command), 0);
    EXPECT_EQ(F().Mode, c.mode);
    EXPECT_EQ(movie_.playing(), c.movie);
    EXPECT_EQ(F().SysMenu.get()->Enabled != 0, c.system_menu);
    // A new screen or the open system menu pauses the player, so Score, Movie and OpenMenu do and
    // the other five rows do not.
    EXPECT_EQ(P().paused, c.mode != TMainForm::kModeGame || c.system_menu);
    if (c.movie) {
      EXPECT_FALSE(P().skipMode);
      EXPECT_EQ(F().PanelReturnMode, TMainForm::kModeGame);
      // movie_ outlives the form dropped below; stopped here, it cannot be found still playing by
      // the next row.
      movie_.StopMovie();
    }
    form_.reset();
  }
}

// The form asks for the movie once, and only a successful start may change the mode and pause the
// player.
TEST_F(GameModesTest, AMovieThatCannotStartChangesNothing) {
  Play();
  movie_.set_refusing(true);
  EXPECT_EQ(F().RunSystemCommand("Movie"), 0);
  EXPECT_EQ(F().Mode, TMainForm::kModeGame);
  EXPECT_FALSE(P().paused);
  EXPECT_EQ(movie_.requests().size(), 1u);
}

// Sets a file's last write to seconds after the epoch.
void SetWriteTime(const std::filesystem::path& path, time_t seconds) {
  const timeval times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(utimes(path.c_str(), times), 0);
}

TEST_F(GameModesTest, AutoSaveTakesAMissingSlotElseTheOldestWithTiesToTheLowerSlot) {
  // An even second, so that t and t + 1 share one two-second DOS stamp.
  constexpr time_t t = 1'700'000'000;
  struct Case {
    const char* name;
    std::array<std::optional<time_t>, 4> ages;  // slots 37..40; nullopt: no file
    int expected;
  };
  // In the second row 38 is taken though 40 is 200 seconds older than 37, since a missing slot
  // goes before any age. In the fourth, t - 10 and t - 9 share a stamp, so 38 and 40 tie and the
  // lower wins.
  const Case cases[] = {
      {"none yet", {std::nullopt, std::nullopt, std::nullopt, std::nullopt}, 37},
      {"38 missing", {t, std::nullopt, t - 100, t - 200}, 38},
      {"all there, 39 oldest", {t, t, t - 10, t}, 39},
      {"38 and 40 in one stamp", {t + 10, t - 10, t + 10, t - 9}, 38},
      {"all equal", {t, t, t, t}, 37},
      {"40 oldest by a whole stamp", {t, t, t, t - 2}, 40},
  };
  Play();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 4; ++i) {
      const auto path = F().SaveFilePath(37 + i);
      // One game serves all rows, so the file the last row left, saved or not, must go before this
      // slot is set up.
      std::filesystem::remove(path);
      if (!c.ages[i]) continue;
      // The temporary stream closes at the end of its statement, so the write cannot disturb the
      // stamp set after it.
      std::ofstream(path, std::ios::binary) << "old";
      SetWriteTime(path, *c.ages[i]);
    }
    EXPECT_EQ(F().RunSystemCommand("AutoSave"), 0);
    for (int i = 0; i < 4; ++i) {
      const auto bytes = platform::ReadWholeFile(F().SaveFilePath(37 + i));
      const bool written = bytes && *bytes != "old";
      EXPECT_EQ(written, 37 + i == c.expected) << "slot " << 37 + i;
    }
  }

  // With all four there, each save replaces the oldest one left.
  for (int i = 0; i < 4; ++i) {
    const auto path = F().SaveFilePath(37 + i);
    std::ofstream(path, std::ios::binary) << "old";
    // The offsets come to 0, -110, -20 and -130 seconds for slots 37 to 40.
    SetWriteTime(path, t - 100L * (i % 2) - 10L * i);  // oldest first: 40, 38, 39, 37
  }
  for (int expected : {40, 38, 39, 37}) {
    F().RunSystemCommand("AutoSave");
    const auto bytes = platform::ReadWholeFile(F().SaveFilePath(expected));
    EXPECT_TRUE(bytes && *bytes != "old") << "slot " << expected;
    // Made newer than every slot still waiting, whatever the machine's clock says, so the next
    // save goes on to the next oldest.
    SetWriteTime(F().SaveFilePath(expected), t + 1000 + expected);
  }
}

TEST_F(GameModesTest, AFailedSaveLeavesTheOldSlotAndSaysSo) {
  Play();
  const auto quick = F().SaveFilePath(36);
  std::ofstream(quick, std::ios::binary) << "old";
  // The temporary file cannot be made: a folder has its name.
  std::filesystem::create_directory(quick.string() + ".tmp");
  F().WinMenuClick(F().WinMenu.get(), TMainForm::kWinQuickSave);
  EXPECT_EQ(platform::ReadWholeFile(quick).value_or(""), "old");
  EXPECT_EQ(Messages(), std::vector<std::string>{"セーブデータを書き込めませんでした。"});

  // All four are blocked, so the save fails whichever slot is chosen.
  for (int slot = 37; slot <= 40; ++slot) {
    std::ofstream(F().SaveFilePath(slot), std::ios::binary) << "old";
    std::filesystem::create_directory(F().SaveFilePath(slot).string() + ".tmp");
  }
  F().RunSystemCommand("AutoSave");
  EXPECT_EQ(platform::ReadWholeFile(F().SaveFilePath(37)).value_or(""), "old");
  EXPECT_EQ(Messages().size(), 2u);
}

}  // namespace
}  // namespace shelltest
