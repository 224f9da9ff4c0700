/*
 * Checks how the game's data files are found at start-up and how a failed search is reported. The
 * fixture builds an install folder and disc folders inside one temporary directory and gives the
 * locator a drive list that a test can change, even in the middle of a search. A missing picture
 * or voice file sends the search to the discs and then to a prompt, while the other files have to
 * be installed. The message sink and the clock are global, so the fixture registers its own before
 * each test and clears them afterwards. The last test covers the game and save folders and needs
 * none of these fakes.
 */
#include "app/shell/data_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "app/shell/game_folders.h"
#include "platform/clock.h"
#include "platform/message_sink.h"
#include "platform/text_encoding.h"
#include "tests/support/temp_dir.h"

namespace {

using shell::DataFileLocator;
using shell::DataFiles;
using shell::StartupFailure;
using Paths = std::vector<std::filesystem::path>;

// Counts how often the drives were asked.
class CountingDrives final : public platform::OpticalDrives {
 public:
  Paths MountPoints() const override {
    ++asked;
    return list;
  }
  Paths list;
  // Mutable so that the const MountPoints can count its own calls.
  mutable int asked = 0;
};

// Answers the disc prompt by running a step (inserting a disc, say), then as told.
class PromptSink final : public platform::MessageSink {
 public:
  void ShowMessage(std::string_view) override {}
  bool AskOkCancel(std::string_view text, std::string_view caption) override {
    // Converted from Shift-JIS, so the tests can compare the prompts with UTF-8 literals.
    prompts.push_back(platform::SjisToUtf8(text));
    captions.push_back(platform::SjisToUtf8(caption));
    // Runs before the answer goes back, so a disc this step adds to the drive list is already
    // there when the locator looks again after an OK.
    if (on_prompt) on_prompt();
    return answer;
  }
  std::vector<std::string> prompts, captions;
  std::function<void()> on_prompt;
  bool answer = true;
};

class DataFilesTest : public testing::Test {
 protected:
  DataFilesTest() {
    platform::SetMessageSink(&sink);
    platform::SetClock(&clock);
  }
  // The body runs before the members are destroyed, so the global pointers are cleared while the
  // sink and the clock still exist.
  ~DataFilesTest() override {
    platform::SetMessageSink(nullptr);
    platform::SetClock(nullptr);
  }

  // The install folder with every data file, in the letter case a copy from a disc may have.
  void InstallAll() {
    // Tests expect paths in exactly this spelling. A test that removes a file has to use it too:
    // on a case-sensitive file system, remove with another spelling just returns false and leaves
    // the file in place.
    for (const char* name :
         {"vx3.scb", "VX3.arc", "mov_vrl_op_150.MPG", "vx3.bmx", "VX3.vpk", "vx3.WSM"})
      dir.Write(std::string("game/") + name, "x");
  }
  // Creates the disc's files and returns its root, but the drives do not report the disc until the
  // caller puts that root in drives.list.
  std::filesystem::path Disc(const char* name, std::initializer_list<const char*> files) {
    for (const char* f : files) dir.Write(std::string(name) + "/" + f, "x");
    return dir / name;
  }

  testkit::TempDir dir;
  PromptSink sink;
  platform::FakeClock clock;
  CountingDrives drives;
};

TEST_F(DataFilesTest, EverythingInstalledTouchesNoDrive) {
  InstallAll();
  auto found = DataFileLocator(dir / "game", drives).LocateDataFiles();
  ASSERT_TRUE(std::holds_alternative<DataFiles>(found));
  const DataFiles& f = std::get<DataFiles>(found);
  EXPECT_EQ(f.scenario_archive, dir / "game/vx3.scb");
  EXPECT_EQ(f.graphics_archive, dir / "game/VX3.arc");
  EXPECT_EQ(f.picture_archive, dir / "game/vx3.bmx");
  EXPECT_EQ(f.voice_pack, dir / "game/VX3.vpk");
  EXPECT_EQ(f.music, dir / "game/vx3.WSM");
  EXPECT_EQ(f.movie, dir / "game/mov_vrl_op_150.MPG");
  EXPECT_EQ(drives.asked, 0);
  EXPECT_TRUE(sink.prompts.empty());
}

TEST_F(DataFilesTest, AMissingRequiredFileStopsTheSearchAndIsNamed) {
  // The picture and voice files are left out, because their absence leads to the discs and the
  // prompt instead of an immediate failure.
  for (const char* missing : {"vx3.scb", "VX3.arc", "mov_vrl_op_150.MPG", "vx3.WSM"}) {
    SCOPED_TRACE(missing);
    // Puts back the file removed in the previous round, so exactly one is missing each time.
    InstallAll();
    std::filesystem::remove(dir / "game" / missing);
    auto found = DataFileLocator(dir / "game", drives).LocateDataFiles();
    ASSERT_TRUE(std::holds_alternative<StartupFailure>(found));
    const auto& failure = std::get<StartupFailure>(found);
    EXPECT_EQ(failure.kind, StartupFailure::Kind::kDataFileMissing);
    EXPECT_EQ(failure.looked_for.parent_path(), dir / "game");
    // Compared without regard to letter case, because a missing file has no spelling on disk for
    // the locator to report.
    EXPECT_TRUE(platform::EqualsAsciiFolded(failure.looked_for.filename().string(), missing));
  }
  EXPECT_TRUE(sink.prompts.empty());
}

TEST_F(DataFilesTest, PicturesAndVoicesComeFromTheFirstDiscThatHoldsThem) {
  // The arrange step starts from a full install and takes files away; pictures and voices are the
  // paths expected afterwards.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::filesystem::path pictures, voices;
  };
  const std::vector<Case> cases = {
      {"pictures on the disc, voices installed",
       [&] {
         std::filesystem::remove(dir / "game/vx3.bmx");
         // The disc holds a voice pack as well, yet the installed one must win: each file is
         // searched for in the install folder first.
         drives.list = {Disc("cd1", {"VX3.BMX", "VX3.VPK"})};
       },
       dir / "cd1/VX3.BMX", dir / "game/VX3.vpk"},
      {"pictures on the disc, voices nowhere: taken from the disc untested",
       [&] {
         std::filesystem::remove(dir / "game/vx3.bmx");
         std::filesystem::remove(dir / "game/VX3.vpk");
         // Only the picture file is on this disc, so the voice path expected below names a file
         // that does not exist.
         drives.list = {Disc("cd2", {"vx3.bmx"})};
       },
       dir / "cd2/vx3.bmx", dir / "cd2/VX3.VPK"},
      {"two discs, the files on the second",
       [&] {
         std::filesystem::remove(dir / "game/vx3.bmx");
         std::filesystem::remove(dir / "game/VX3.vpk");
         // The first disc lacks the picture file and must be passed over, not taken merely because
         // it is listed first.
         drives.list = {Disc("dvd-other", {"README.TXT"}),
                        Disc("dvd-game", {"VX3.BMX", "VX3.VPK"})};
       },
       dir / "dvd-game/VX3.BMX", dir / "dvd-game/VX3.VPK"},
      {"voices only on the disc",
       [&] {
         std::filesystem::remove(dir / "game/VX3.vpk");
         drives.list = {Disc("cd3", {"VX3.VPK"})};
       },
       dir / "game/vx3.bmx", dir / "cd3/VX3.VPK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the removals of the previous case. Disc folders stay behind in the temporary
    // directory, so each case names its own and replaces the whole drive list.
    InstallAll();
    c.arrange();
    auto found = DataFileLocator(dir / "game", drives).LocateDataFiles();
    ASSERT_TRUE(std::holds_alternative<DataFiles>(found));
    EXPECT_EQ(std::get<DataFiles>(found).picture_archive, c.pictures);
    EXPECT_EQ(std::get<DataFiles>(found).voice_pack, c.voices);
  }
  EXPECT_TRUE(sink.prompts.empty());
}

TEST_F(DataFilesTest, WithoutTheDiscThePlayerIsAskedUntilItIsInserted) {
  InstallAll();
  std::filesystem::remove(dir / "game/vx3.bmx");
  std::filesystem::remove(dir / "game/VX3.vpk");
  // The files exist from the start, but the disc counts as absent until it enters the drive list.
  const auto disc = Disc("later", {"VX3.BMX", "VX3.VPK"});
  int prompts = 0;
  sink.on_prompt = [&] {
    // The first OK finds the drives still empty and leads to a second prompt; the disc appears
    // during that one, so the next search succeeds.
    if (++prompts == 2) drives.list = {disc};
  };
  const uint32_t start = clock.NowMs();
  auto found = DataFileLocator(dir / "game", drives).LocateDataFiles();
  ASSERT_TRUE(std::holds_alternative<DataFiles>(found));
  EXPECT_EQ(std::get<DataFiles>(found).picture_archive, disc / "VX3.BMX");
  EXPECT_EQ(std::get<DataFiles>(found).voice_pack, disc / "VX3.VPK");
  ASSERT_EQ(sink.prompts.size(), 2u) << "the voice pack comes from the same disc, unasked";
  EXPECT_EQ(sink.prompts[0],
            "画像データがありません。『ザンテリオ』 Ver1.10のDVD-ROMを挿入してください");
  EXPECT_EQ(sink.captions[0], "『ザンテリオ』 Ver1.10");
  // Two prompts were answered with OK, so the fake clock must have moved by 2 x 500 = 1000 ms, the
  // wait after the successful one included.
  EXPECT_EQ(clock.NowMs() - start, 1000u) << "500 ms after each OK";
}

TEST_F(DataFilesTest, CancelAtThePromptFailsNamingTheFile) {
  struct Case {
    std::vector<const char*> removed;  // the first is the one named
    const char* prompt;
  };
  for (const Case& c :
       {Case{{"vx3.bmx", "VX3.vpk"},  // the voice pack is not looked for after the cancel
             "画像データがありません。『ザンテリオ』 Ver1.10のDVD-ROMを挿入してください"},
        Case{{"VX3.vpk"},
             "音声データがありません。『ザンテリオ』 Ver1.10のDVD-ROMを挿入してください"}}) {
    SCOPED_TRACE(c.removed[0]);
    InstallAll();
    for (const char* name : c.removed) std::filesystem::remove(dir / "game" / name);
    // The sink is shared by both rounds, and the comparison below expects this round's prompt
    // alone.
    sink.prompts.clear();
    sink.answer = false;
    auto found = DataFileLocator(dir / "game", drives).LocateDataFiles();
    ASSERT_TRUE(std::holds_alternative<StartupFailure>(found));
    EXPECT_EQ(std::get<StartupFailure>(found).looked_for.parent_path(), dir / "game");
    EXPECT_TRUE(platform::EqualsAsciiFolded(
        std::get<StartupFailure>(found).looked_for.filename().string(), c.removed[0]));
    EXPECT_EQ(sink.prompts, std::vector<std::string>{c.prompt}) << "one prompt, nothing after";
  }
}

TEST_F(DataFilesTest, LocateFileLooksInTheInstallFolderThenOnDiscs) {
  InstallAll();
  // The disc has its own vx3.scb, so the first lookup also shows that the install folder takes
  // precedence.
  drives.list = {Disc("cd", {"EXTRA.MPG", "vx3.scb"})};
  DataFileLocator locator(dir / "game", drives);
  EXPECT_EQ(locator.LocateFile("VX3.SCB"), dir / "game/vx3.scb");
  EXPECT_EQ(locator.LocateFile("extra.mpg"), dir / "cd/EXTRA.MPG");
  EXPECT_EQ(locator.LocateFile("nowhere.mpg"), std::nullopt);
  // Yields the root of the disc holding the file, where LocateFile yields the path of the file
  // itself.
  EXPECT_EQ(locator.FindDiscRoot("Extra.Mpg"), dir / "cd");
}

TEST_F(DataFilesTest, TheFailureMessageNamesTheFileInTheBoxAndOnStandardError) {
  // Replaces the fixture's sink for this test, because PromptSink discards what ShowMessage is
  // given.
  platform::RecordingMessageSink box;
  platform::SetMessageSink(&box);
  struct Case {
    StartupFailure failure;
    const char* text;
  };
  for (const Case& c :
       {Case{{StartupFailure::Kind::kDataFileMissing, "/games/ザンテリオ/VX3.SCB"},
             "ゲームの実行に必要なファイルが不足しています。\n『ザンテリオ』 "
             "Ver1.10のインストールをやりなおしてください。\n/games/ザンテリオ/VX3.SCB"},
        Case{{StartupFailure::Kind::kNotConfigured, "/home/u/.config/Quellmarin/Install.ini"},
             "『ザンテリオ』 "
             "Ver1.10は正しくインストールされていません。\n製品ディスクからインストール"
             "してからプレイしてください\n/home/u/.config/Quellmarin/Install.ini"}}) {
    // Without this the second round would also see the first message and fail the exact
    // comparison.
    box.Clear();
    std::ostringstream err;
    shell::ReportStartupFailure(c.failure, err);
    EXPECT_EQ(box.MessagesUtf8(), std::vector<std::string>{c.text});
    // The box text is compared whole, but the stream only has to contain the path, so its other
    // wording may change freely.
    EXPECT_NE(err.str().find(c.failure.looked_for.string()), std::string::npos) << err.str();
  }
}

TEST(GameFolders, ComeFromTheSettingsAndWithoutAGameTheSettingsFileIsNamed) {
  testkit::TempDir dir;
  // Never created on disk: the path is only handed over so that the failure can name it.
  const auto ini = dir / "Install.ini";
  auto none = shell::GameFoldersFromSettings({}, ini);
  ASSERT_TRUE(std::holds_alternative<StartupFailure>(none));
  EXPECT_EQ(std::get<StartupFailure>(none).kind, StartupFailure::Kind::kNotConfigured);
  EXPECT_EQ(std::get<StartupFailure>(none).looked_for, ini);

  // Made in upper case beforehand, so the save folder returned must carry the spelling found on
  // disk.
  std::filesystem::create_directories(dir / "game/SAVES");
  auto installed = shell::GameFoldersFromSettings({(dir / "game").string(), ""}, ini);
  ASSERT_TRUE(std::holds_alternative<shell::GameFolders>(installed));
  EXPECT_EQ(std::get<shell::GameFolders>(installed).install, dir / "game");
  EXPECT_EQ(std::get<shell::GameFolders>(installed).save, dir / "game/SAVES")
      << "an existing save folder in another letter case";

  // The SAVES folder still exists and "mine" was never created, yet the configured save folder
  // must be returned as given.
  auto own_saves =
      shell::GameFoldersFromSettings({(dir / "game").string(), (dir / "mine").string()}, ini);
  EXPECT_EQ(std::get<shell::GameFolders>(own_saves).save, dir / "mine");
}

}  // namespace
