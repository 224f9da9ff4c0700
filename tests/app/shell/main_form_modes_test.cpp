// The game-mode switches: from each mode, what each switch leaves behind (mode, pause, menu
// locks, return mode, the script-end hook), and the loads that clear the recollection.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "app/screens/dialog_banks.h"
#include "app/screens/task.h"
#include "tests/app/shell/game_modes_fixture.h"

namespace shelltest {
namespace {

using F_ = TMainForm;
// Works in the paused and locked columns, the two that the loop tests against it. The mode and
// return_after columns are compared in every row, so they need a real value.
constexpr int kAny = -1;

// One switch under test: the state forced before it, the call, and the state expected afterwards.
// Rows are filled by position, so moving a field here shifts the values of the whole table.
struct Row {
  const char* name;
  // Before: the mode, the panel's return mode, the player's pause, both menus locked.
  TMainForm::FormMode from;
  TMainForm::FormMode return_before;
  bool paused_before;
  bool locked_before;
  std::function<void(TMainForm&)> op;
  // After (kAny: not looked at).
  int mode;
  int paused;
  int locked;
  int return_after;
  const char* end_hook;  // nullptr: not looked at
};

// Runs the rows one after another on the same form and player. The loop forces the listed state
// before each call, so "score closed to the game" does not need an earlier row to have opened the
// score.
TEST_F(GameModesTest, EachSwitchLeavesItsModePauseLocksAndReturnMode) {
  Play();
  const auto good = F().SaveFilePath(3);
  ASSERT_TRUE(P().SaveToFile(good));
  const auto bad = F().SaveFilePath(4);
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // a row tries to load them.
  std::ofstream(bad, std::ios::binary) << "not a save";
  // A movie that was playing ends; the next frame notices.
  const auto movie_ends_now = [&](TMainForm& f) {
    movie_.EndMovie();
    f.RunFrame();
  };
  const auto movie_ends = [&](TMainForm& f) {
    // ASSERT_TRUE returns from this lambda alone, not from the test: after a failed start the loop
    // still makes its checks and goes on to the next row.
    ASSERT_TRUE(f.StartMovie(install() / "MOV_VRL_OP_150.mpg"));
    movie_ends_now(f);
  };

  // In "score over the title", for example, the form starts unpaused with locked menus, and
  // OpenScore(true) must give kModeScore, pause 1, locks 1 and the title as the mode to return to.
  const Row rows[] = {
      {"title from the game", F_::kModeGame, F_::kModeNone, false, false,
       [](TMainForm& f) { f.GoToTitle(); }, F_::kModeTitle, kAny, 1, 0, "none"},
      {"new game from the title", F_::kModeTitle, F_::kModeNone, false, true,
       [](TMainForm& f) { f.NewGame(); }, F_::kModeGame, kAny, 1, 0, "game"},
      {"load from the title", F_::kModeTitle, F_::kModeNone, true, true,
       [&](TMainForm& f) { EXPECT_TRUE(f.LoadGame(good)); }, F_::kModeGame, 0, 0, 0, "game"},
      {"load in a recollection", F_::kModeRecollection, F_::kModeNone, false, false,
       [&](TMainForm& f) { EXPECT_TRUE(f.LoadGame(good)); }, F_::kModeGame, 0, 0, 0, "game"},
      {"refused load in the game", F_::kModeGame, F_::kModeNone, false, false,
       [&](TMainForm& f) { EXPECT_FALSE(f.LoadGame(bad)); }, F_::kModeGame, 0, 0, 0, "game"},
      {"refused load after the panel closed", F_::kModeSaveLoad, F_::kModeGame, true, true,
       [&](TMainForm& f) { EXPECT_FALSE(f.LoadGame(bad)); }, F_::kModeGame, 0, 0, F_::kModeGame,
       "game"},
      {"extras from the title", F_::kModeTitle, F_::kModeNone, false, true,
       [](TMainForm& f) { f.OpenExtra(); }, F_::kModeExtras, kAny, 1, 0, nullptr},
      {"recollection from the extras", F_::kModeExtras, F_::kModeNone, false, true,
       [](TMainForm& f) { f.PlayRecollection("NewGame"); }, F_::kModeRecollection, kAny, 0, 0,
       "recollection"},
      {"end of a recollection", F_::kModeRecollection, F_::kModeNone, false, false,
       [](TMainForm& f) { f.EndRecollection(0); }, F_::kModeExtras, kAny, 1, 0, "none"},
      {"system menu's title in a recollection", F_::kModeRecollection, F_::kModeNone, false, false,
       [](TMainForm& f) {
         // The loop forces the mode but starts no script, so a recollection is begun here for the
         // menu click to end.
         f.PlayRecollection("NewGame");
         f.SysMenuClick(nullptr, 1);
       },
       F_::kModeExtras, kAny, 1, 0, "none"},
      {"score over the game", F_::kModeGame, F_::kModeNone, false, false,
       [](TMainForm& f) { f.OpenScore(false); }, F_::kModeScore, 1, 1, F_::kModeGame, nullptr},
      {"score closed to the game", F_::kModeScore, F_::kModeGame, true, true,
       [](TMainForm& f) { f.CloseScore(); }, F_::kModeGame, 0, 0, F_::kModeGame, nullptr},
      {"score closed to a recollection", F_::kModeScore, F_::kModeRecollection, true, true,
       [](TMainForm& f) { f.CloseScore(); }, F_::kModeRecollection, 0, 0, F_::kModeRecollection,
       nullptr},
      {"score over the title", F_::kModeTitle, F_::kModeNone, false, true,
       [](TMainForm& f) { f.OpenScore(true); }, F_::kModeScore, 1, 1, F_::kModeTitle, nullptr},
      {"score closed to the title", F_::kModeScore, F_::kModeTitle, true, true,
       [](TMainForm& f) { f.CloseScore(); }, F_::kModeTitle, 1, 1, F_::kModeTitle, nullptr},
      {"save/load panel over the game", F_::kModeGame, F_::kModeNone, false, false,
       [](TMainForm& f) { f.OpenSaveLoad(true); }, F_::kModeSaveLoad, 1, 1, F_::kModeGame, nullptr},
      {"panel closed to the game", F_::kModeSaveLoad, F_::kModeGame, true, true,
       [](TMainForm& f) { f.CloseSaveLoad(); }, F_::kModeGame, 0, 0, F_::kModeGame, nullptr},
      {"panel closed to a recollection paused before", F_::kModeSaveLoad, F_::kModeRecollection,
       true, true,
       [](TMainForm& f) {
         // The loop has just cleared SavedPauseState, so the row sets it itself. The player then
         // stays paused after the close while both menus are unlocked. The rows that close to the
         // game and to the title run with it false, and expect pause 0 and pause 1.
         f.SavedPauseState = true;
         f.CloseSaveLoad();
       },
       F_::kModeRecollection, 1, 0, F_::kModeRecollection, nullptr},
      {"panel closed to the title", F_::kModeSaveLoad, F_::kModeTitle, true, true,
       [](TMainForm& f) { f.CloseSaveLoad(); }, F_::kModeTitle, 1, 1, F_::kModeTitle, nullptr},
      {"opening movie from the extras", F_::kModeExtras, F_::kModeNone, false, true,
       [](TMainForm& f) { f.PlayOpeningMovie(false); }, F_::kModeMovie, 1, 1, F_::kModeExtras,
       nullptr},
      {"script's movie in the game", F_::kModeGame, F_::kModeExtras, false, false,
       [](TMainForm& f) { EXPECT_EQ(f.RunSystemCommand("Movie"), 0); }, F_::kModeMovie, 1, 0,
       F_::kModeGame, nullptr},
      {"movie's end back to a recollection", F_::kModeMovie, F_::kModeRecollection, true, false,
       movie_ends, F_::kModeRecollection, 0, 0, F_::kModeRecollection, nullptr},
      {"movie's end back to the extras, running before", F_::kModeExtras, F_::kModeNone, false,
       true,
       [&](TMainForm& f) {
         // Starting the movie through the form lets it note the pause from before: this row begins
         // unpaused and must end so, although the movie itself pauses the player. The next row
         // begins paused and must stay paused.
         ASSERT_TRUE(f.PlayOpeningMovie(false));
         movie_ends_now(f);
       },
       F_::kModeExtras, 0, 1, F_::kModeExtras, nullptr},
      {"movie's end back to the extras, paused before", F_::kModeExtras, F_::kModeNone, true, true,
       [&](TMainForm& f) {
         ASSERT_TRUE(f.PlayOpeningMovie(false));
         movie_ends_now(f);
       },
       F_::kModeExtras, 1, 1, F_::kModeExtras, nullptr},
      {"movie's end back to the game", F_::kModeMovie, F_::kModeGame, true, false, movie_ends,
       F_::kModeGame, 0, 0, F_::kModeGame, nullptr},
      {"quit dialog over the game", F_::kModeGame, F_::kModeNone, false, false,
       [](TMainForm& f) {
         f.OpenDialog(dialog_banks::QuitDialogBank(), dialog_banks::kQuitKind, true);
       },
       F_::kModeDialog, 1, 1, 0, nullptr},
      {"a dialog whose bank is missing", F_::kModeGame, F_::kModeNone, false, false,
       [](TMainForm& f) { f.OpenDialog("none.mbf", dialog_banks::kQuitKind, true); }, F_::kModeGame,
       0, 0, 0, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A dialog menu left by an earlier row would still be there for the next one; the quit dialog
    // row, for example, ends with its dialog open.
    F().DialogMenu.reset();
    // The rows that start a movie without ending it leave it playing, and a later row must begin
    // without one.
    if (movie_.playing()) movie_.StopMovie();
    // Mode is written directly, without the other effects of a real switch. The script-end hook is
    // not reset here and carries over: the refused-load rows expect "game" straight after a row
    // that ended with "game", so reordering the table can change their result.
    F().Mode = row.from;
    F().PanelReturnMode = row.return_before;
    F().SavedPauseState = false;
    P().SetPaused(row.paused_before);
    Lock(row.locked_before);

    row.op(F());

    EXPECT_EQ(F().Mode, row.mode);
    if (row.paused != kAny) {
      EXPECT_EQ(P().paused, row.paused == 1);
    }
    if (row.locked != kAny) {
      // One column covers both menus: a switch that locks or frees just one of them fails here.
      EXPECT_EQ(WinLocked(), row.locked == 1);
      EXPECT_EQ(SysLocked(), row.locked == 1);
    }
    EXPECT_EQ(F().PanelReturnMode, row.return_after);
    if (row.end_hook) {
      EXPECT_EQ(EndHook(), row.end_hook);
    }
  }
}

TEST_F(GameModesTest, ARefusedLoadLeavesTheRunningGameAndSaysSo) {
  Play();
  const auto bad = F().SaveFilePath(4);
  std::ofstream(bad, std::ios::binary) << "VX3 but no more";
  const auto state = P().playState;
  const auto calls = sound_.calls.size();
  // Set beforehand so that a clear would show: a load that succeeds puts the flag back to 0.
  RecollectionFlag() = 1;

  EXPECT_FALSE(F().LoadGame(bad));
  EXPECT_FALSE(F().LoadGame(F().SaveFilePath(9)));  // no such file
  EXPECT_TRUE(P().running);
  EXPECT_EQ(P().playState, state);
  EXPECT_EQ(RecollectionFlag(), 1);
  EXPECT_EQ(sound_.calls.size(), calls);  // not even the music stopped
  // One message for each of the two refused loads, the damaged file and the absent one.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"セーブデータを読み込めませんでした。",
                                                  "セーブデータを読み込めませんでした。"}));
}

TEST_F(GameModesTest, GamesAndLoadsClearTheRecollectionAndFollowTheQuickSave) {
  Play();
  const auto save = F().SaveFilePath(3);
  ASSERT_TRUE(P().SaveToFile(save));

  // A recollection takes the game's items away.
  F().PlayRecollection("NewGame");
  EXPECT_FALSE(WinItem(TMainForm::kWinQuickSave));
  EXPECT_FALSE(WinItem(TMainForm::kWinScore));
  EXPECT_FALSE(WinItem(TMainForm::kWinQuickLoad));
  EXPECT_FALSE(SysItem(TMainForm::kSysSave));

  // A load ends it: the game's hook, the flag cleared, the items back; quick load follows
  // the quick-save file.
  RecollectionFlag() = 1;
  ASSERT_TRUE(F().LoadGame(save));
  EXPECT_EQ(EndHook(), "game");
  EXPECT_EQ(RecollectionFlag(), 0);
  EXPECT_TRUE(WinItem(TMainForm::kWinQuickSave));
  EXPECT_TRUE(WinItem(TMainForm::kWinScore));
  EXPECT_TRUE(SysItem(TMainForm::kSysSave));
  // No quick save has been made yet: the save above went to slot 3, while quick load follows slot
  // 36, written next.
  EXPECT_FALSE(WinItem(TMainForm::kWinQuickLoad));

  ASSERT_TRUE(P().SaveToFile(F().SaveFilePath(36)));
  // The load above cleared the flag, so it is raised again to show that going through the title
  // into a new game clears it too.
  RecollectionFlag() = 1;
  F().GoToTitle();
  F().NewGame();
  EXPECT_EQ(RecollectionFlag(), 0);
  EXPECT_TRUE(WinItem(TMainForm::kWinQuickLoad));
  EXPECT_FALSE(F().HasScreenObject());
}

}  // namespace
}  // namespace shelltest
