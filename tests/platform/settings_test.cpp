/*
 * Checks the INI parser on text in memory, then the install record read from a file below the
 * config folder. The second test points XDG_CONFIG_HOME at a temporary folder, so the user's own
 * settings are not touched.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "tests/support/temp_dir.h"

namespace {

TEST(Settings, IniParsingIgnoresCaseCommentsAndSpaces) {
  // The FOLDER under Other must not leak into the wanted section, and the quotes are not part of
  // the value.
  auto ini = platform::IniFile::Parse(
      "\xEF\xBB\xBF; comment\n[Other]\nFOLDER=/wrong\n[vx3.EXE]\r\n folder = /games/vx3 \r\n"
      "SAVE_FOLDER=\"/home/p/saves\"\n# end\nnot a pair\n");
  EXPECT_EQ(ini.Get("VX3.exe", "FOLDER").value(), "/games/vx3");
  EXPECT_EQ(ini.Get("VX3.exe", "save_folder").value(), "/home/p/saves");
  EXPECT_FALSE(ini.Get("VX3.exe", "missing").has_value());
}

TEST(Settings, InstallRecordComesFromTheConfigFolderWhichIsCreated) {
  testkit::TempDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  auto empty = platform::ReadInstallSettings();
  EXPECT_TRUE(empty.folder.empty());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Quellmarin"));

  // Written after a first read, so the second read must go to the file again.
  dir.Write("Quellmarin/Install.ini", "[VX3.exe]\nFOLDER=/opt/ゲーム\nSAVE_FOLDER=/s\n");
  auto s = platform::ReadInstallSettings();
  EXPECT_EQ(s.folder, "/opt/ゲーム");
  EXPECT_EQ(s.save_folder, "/s");
  ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
