/*
 * Checks how a path in the game's own spelling, with backslashes and Shift-JIS bytes, is matched
 * to names on disk. The tests that expect a match first fill a temporary folder, then compare the
 * answer with the real spelling. ResolveGamePath answers with an optional, empty when the path is
 * refused.
 */
#include "platform/game_path.h"

#include <gtest/gtest.h>

#include "platform/text_encoding.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::ResolveGamePath;

TEST(GamePath, FoldsAsciiCasePerComponentAndPrefersExactMatch) {
  testkit::TempDir dir;
  dir.Write("Saves/VX3_36.Sav", "q");
  dir.Write("DATA/MainWin赤.bmp", "w");
  // These names differ only in case, so the exact-match checks need a file system that tells case
  // apart.
  dir.Write("data2/ab.txt", "lower");
  dir.Write("data2/AB.txt", "upper");

  EXPECT_EQ(ResolveGamePath(dir.path(), "saves\\vx3_36.SAV"), dir / "Saves/VX3_36.Sav");
  EXPECT_EQ(ResolveGamePath(dir.path(), platform::Utf8ToSjis("data/mainwin赤.BMP")),
            dir / "DATA/MainWin赤.bmp");
  EXPECT_EQ(ResolveGamePath(dir.path(), "DATA2\\AB.txt"), dir / "data2/AB.txt");
  EXPECT_EQ(ResolveGamePath(dir.path(), "data2\\ab.txt"), dir / "data2/ab.txt");
  // A missing file keeps the spelling given, below the folder that does exist.
  EXPECT_EQ(ResolveGamePath(dir.path(), "SAVES\\VX3_1.Sav"), dir / "Saves/VX3_1.Sav");
}

TEST(GamePath, TrailByteOf0x5CIsNotASeparator) {
  testkit::TempDir dir;
  // "ソ" is 83 5C in Shift-JIS: the 5C must stay inside the name.
  std::string sjis = platform::Utf8ToSjis("ソフト.txt");
  // Guards the premise: without a 5C second byte the lookup would prove nothing about separators.
  ASSERT_EQ(static_cast<unsigned char>(sjis[1]), 0x5C);
  dir.Write("ソフト.txt", "x");
  EXPECT_EQ(ResolveGamePath(dir.path(), sjis), dir / "ソフト.txt");
}

TEST(GamePath, RefusesPathsThatLeaveTheFolder) {
  testkit::TempDir dir;
  // The second path goes down one folder and up two, ending one above the root.
  for (const char* bad :
       {"..\\x", "a\\..\\..\\x", "\\etc\\passwd", "/etc/passwd", "C:\\x", ".", ""})
    EXPECT_FALSE(ResolveGamePath(dir.path(), bad).has_value()) << bad;
}

}  // namespace
