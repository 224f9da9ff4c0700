/*
 * Checks how the lasting settings record is parsed, written back, exchanged with the player and
 * kept on disk. The in-memory tests build a file image with SystemDataWriter, cut or alter it,
 * pass it to ParseSystemData, and compare single fields or the whole record serialized again. The
 * writer describes the layout separately from the code under test, so a change of layout has to be
 * made in both, and in the offsets written out here. The file tests go through LoadSystemData and
 * SaveSystemData in a temporary folder, where the start-up adjustments and the handling of file
 * names also apply.
 */
#include "app/shell/system_data.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/text_encoding.h"
#include "tests/support/le_write.h"
#include "tests/support/system_data_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using shell::SystemDataSource;
using testkit::SystemDataWriter;
using namespace std::string_literals;

// A view, not a copy: the string must live as long as the span is read. Passing a temporary is
// fine within a single call, as with Bytes(UnusualFile()) below, because the temporary lasts until
// the full expression ends.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Gives the record as the bytes that go to disk, so one comparison covers the reserved bytes as
// well as the settings.
std::string Stored(const tagSYSTEMDATA& data) {
  auto bytes = shell::SerializeSystemData(data);
  return std::string(bytes.begin(), bytes.end());
}

// A record unlike the fresh one in every setting, with marks and reserved bytes.
std::string UnusualFile() {
  SystemDataWriter w;
  w.text_speed = 3;
  w.text_shadow = 0;
  w.full_screen = 1;
  w.skip_read_only = 1;
  w.transition_mode = 1;
  w.font_name = platform::Utf8ToSjis("ＭＳ 明朝");
  w.text_edge = 1;
  // 5 is 1 + 4, the music and effects bits; the voice bit, 2, stays clear. The reading test
  // therefore expects music and effects off but voices on.
  w.sound_off = 5;
  w.music_volume = 99;
  w.effect_volume = 11;
  w.voice_volume = 0;
  w.auto_wait = 90;
  w.spare_wait = 40;
  w.no_glyph_outline = 1;
  w.standard_cursor = 1;
  w.voice_off = "\x81";
  w.cg_seen = std::string(1024, '\x01');
  // The s suffix keeps the leading zero byte. A plain literal would be taken as a C string, end at
  // once and leave the table without its 2.
  w.scenario_read = "\x00\x02"s;
  w.read_text = std::string(8192, '\xA5');
  std::string file = w.Build();
  // Stamped after Build, over bytes that the assignments above do not cover. If parsing or writing
  // dropped or reset one of them, the byte-for-byte comparison would fail.
  for (std::size_t at : {4, 5, 6, 7, 13, 90, 91, 94, 98, 99, 132, 300, 511}) file[at] = '\x5A';
  return file;
}

// Ties the defaults of the record to those of the test writer. The literal offsets that follow
// catch a mistake made in both alike.
TEST(SystemData, FreshRecordIsTheWritersFreshFile) {
  const std::string fresh = Stored(tagSYSTEMDATA{});
  EXPECT_EQ(fresh, SystemDataWriter{}.Build());
  // A few bytes at their offsets, independent of both.
  EXPECT_EQ(fresh.substr(0, 4), "VX30");
  EXPECT_EQ(fresh[8], 1);
  EXPECT_EQ(fresh[9], 1);
  EXPECT_EQ(fresh[13], 2);
  // Five little-endian 16-bit values: 0x46 is 70 for the three volumes, and 0x1E is 30 for the two
  // waits. The explicit length of 10 is needed because the literal contains zero bytes.
  EXPECT_EQ(fresh.substr(80, 10), std::string("\x46\x00\x46\x00\x46\x00\x1E\x00\x1E\x00", 10));
  EXPECT_EQ(fresh.substr(96, 2), std::string("\xC8\x00", 2));
}

TEST(SystemData, ReadsEveryFieldAtItsOffsetAndWritesTheFileBackByteForByte) {
  const std::string file = UnusualFile();
  const auto parsed = shell::ParseSystemData(Bytes(file));
  ASSERT_EQ(parsed.source, SystemDataSource::kWhole);
  const tagSYSTEMDATA& d = parsed.data;
  EXPECT_EQ(d.TextSpeed, 3);
  EXPECT_EQ(d.TextShadow, 0);
  EXPECT_EQ(d.FullScreen, 1);
  EXPECT_EQ(d.SkipReadOnly, 1);
  EXPECT_EQ(d.TransitionMode, 1);
  EXPECT_EQ(d.FontFace(), platform::Utf8ToSjis("ＭＳ 明朝"));
  EXPECT_EQ(d.TextEdge, 1);
  EXPECT_FALSE(d.MusicOn());
  EXPECT_TRUE(d.VoicesOn());
  EXPECT_FALSE(d.EffectsOn());
  EXPECT_EQ(d.MusicVolume, 99);
  EXPECT_EQ(d.EffectVolume, 11);
  EXPECT_EQ(d.VoiceVolume, 0);
  EXPECT_EQ(d.AutoWait, 90);
  EXPECT_EQ(d.SpareWait, 40);
  EXPECT_EQ(d.NoGlyphOutline, 1);
  EXPECT_EQ(d.StandardCursor, 1);
  EXPECT_EQ(d.VoiceOff[0], 0x81);
  // The last entry of the table, so a block that is read too short or from a shifted offset shows
  // up; ReadText is checked at its end for the same reason.
  EXPECT_EQ(d.CgSeen[1023], 1);
  EXPECT_EQ(d.ScenarioRead[1], 2);
  EXPECT_EQ(d.ReadText[8191], 0xA5);
  EXPECT_EQ(Stored(d), file) << "reserved bytes must go back as they came";
}

TEST(SystemData, DamagedFilesAreReadAsFarAsTheyAreValid) {
  const std::string full = UnusualFile();
  struct Case {
    const char* name;
    std::string bytes;
    SystemDataSource source;
    std::function<void(const tagSYSTEMDATA&)> check;
  };
  const std::string fresh = Stored(tagSYSTEMDATA{});
  std::string foreign = full;
  // Turns the leading "VX30" into "VX31" and leaves the rest intact, so a refusal can come from
  // the magic alone.
  foreign[3] = '1';
  std::string long_name = full;
  // Fills all 64 bytes of the field, so no terminator is left inside it and reading must stop at
  // the field's end.
  long_name.replace(SystemDataWriter::kFontNameAt, 64, std::string(64, 'A'));
  const std::vector<Case> cases = {
      {"empty", "", SystemDataSource::kDefaults,
       [&](const tagSYSTEMDATA& d) { EXPECT_EQ(Stored(d), fresh); }},
      {"shorter than the magic", "VX3", SystemDataSource::kDefaults,
       [&](const tagSYSTEMDATA& d) { EXPECT_EQ(Stored(d), fresh); }},
      {"foreign magic: marks are dropped too", foreign, SystemDataSource::kDefaults,
       [&](const tagSYSTEMDATA& d) { EXPECT_EQ(Stored(d), fresh); }},
      {"100 bytes: settings from the file, no marks", full.substr(0, 100),
       SystemDataSource::kPartial,
       [&](const tagSYSTEMDATA& d) {
         EXPECT_EQ(d.TextSpeed, 3);
         EXPECT_EQ(d.SpareWait, 40);
         EXPECT_EQ(d.StandardCursor, 1);
         EXPECT_EQ(d.Reserved98[1], 0x5A) << "whole in the file";
         EXPECT_EQ(d.VoiceOff[0], 0);
         EXPECT_EQ(d.CgSeen[0], 0);
       }},
      {"cut inside a volume: that volume keeps its default", full.substr(0, 81),
       SystemDataSource::kPartial,
       [&](const tagSYSTEMDATA& d) {
         EXPECT_EQ(d.SoundOff, 5);
         // 81 bytes end after offset 80, the low byte of the music volume. That byte holds 99, but
         // half a value is not used, so the default of 70 stays.
         EXPECT_EQ(d.MusicVolume, 70);
         EXPECT_EQ(d.AutoWait, 30);
         EXPECT_EQ(d.Reserved96, 200);
       }},
      {"cut inside the font name: no name", full.substr(0, 40), SystemDataSource::kPartial,
       [&](const tagSYSTEMDATA& d) {
         EXPECT_EQ(d.TextSpeed, 3);
         // A name that is cut off is dropped whole rather than shortened, while the text speed
         // before it is still taken from the file.
         EXPECT_EQ(d.FontFace(), "");
         EXPECT_EQ(d.TextEdge, 0);
       }},
      {"cut inside the read-text table: read as far as it goes",
       full.substr(0, SystemDataWriter::kReadTextAt + 100), SystemDataSource::kPartial,
       [&](const tagSYSTEMDATA& d) {
         EXPECT_EQ(d.CgSeen[1023], 1);
         // The cut leaves 100 bytes of the table, entries 0 to 99. Unlike the volumes and the font
         // name, a table keeps the part that is there, and the rest stays zero.
         EXPECT_EQ(d.ReadText[99], 0xA5);
         EXPECT_EQ(d.ReadText[100], 0);
       }},
      {"longer than the record: the rest is ignored", full + std::string(500, '\x7F'),
       SystemDataSource::kWhole, [&](const tagSYSTEMDATA& d) { EXPECT_EQ(Stored(d), full); }},
      {"font name without a NUL: bounded by its field", long_name, SystemDataSource::kWhole,
       [&](const tagSYSTEMDATA& d) { EXPECT_EQ(d.FontFace(), std::string(64, 'A')); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = shell::ParseSystemData(Bytes(c.bytes));
    EXPECT_EQ(parsed.source, c.source);
    c.check(parsed.data);
  }
}

TEST(SystemData, FontFaceIsStoredWithItsTerminatorAndNeverSplitsACharacter) {
  tagSYSTEMDATA d;
  d.SetFontFace(std::string(70, 'B'));
  EXPECT_EQ(d.FontFace(), std::string(63, 'B'));
  EXPECT_EQ(d.FontName[63], '\0');

  // 62 single bytes, then a double-byte character that would take the terminator's place.
  const std::string kanji = platform::Utf8ToSjis("明");
  // 62 + 2 bytes would fill all 64 and leave no room for the terminator. Cutting at 63 would keep
  // half of the character, so the whole character goes and 62 bytes remain.
  d.SetFontFace(std::string(62, 'C') + kanji);
  EXPECT_EQ(d.FontFace(), std::string(62, 'C'));
  // 61 + 2 is 63, the longest name that fits with its terminator, so the character is kept.
  d.SetFontFace(std::string(61, 'C') + kanji);
  EXPECT_EQ(d.FontFace(), std::string(61, 'C') + kanji);

  d.SetFontFace("short");
  EXPECT_EQ(d.FontFace(), "short");
  EXPECT_EQ(d.FontName[6], '\0') << "the rest of an older, longer name is cleared";
}

TEST(SystemData, MarksGoIntoThePlayerAndComeBackWithItsSkipSwitch) {
  // The player's four lasting blocks, as the scenario player holds them.
  struct Marks {
    std::array<uint8_t, 32> voiceOff{};
    std::array<uint8_t, 1024> cgSeen{};
    std::array<uint8_t, 1024> scenarioRead{};
    std::array<uint8_t, 8192> readText{};
  } player;
  const auto parsed = shell::ParseSystemData(Bytes(UnusualFile()));
  // The four blocks are passed by position. CgSeen and ScenarioRead have the same size, so
  // swapping them would still compile; their different contents in UnusualFile make a swap show in
  // the comparisons below.
  shell::CopyMarksToPlayer(parsed.data,
                           {player.voiceOff, player.cgSeen, player.scenarioRead, player.readText});
  EXPECT_EQ(player.voiceOff, parsed.data.VoiceOff);
  EXPECT_EQ(player.cgSeen, parsed.data.CgSeen);
  EXPECT_EQ(player.scenarioRead, parsed.data.ScenarioRead);
  EXPECT_EQ(player.readText, parsed.data.ReadText);

  player.cgSeen[7] = 1;
  player.readText[0] = 0x80;
  // Works on a copy, so the parsed record stays as the reference for the voice marks that must
  // come back unchanged.
  tagSYSTEMDATA back = parsed.data;
  shell::TakeFromPlayer(
      back, {player.voiceOff, player.cgSeen, player.scenarioRead, player.readText}, false);
  // The stored record had this switch on, so 0 shows that the player's value replaces it.
  EXPECT_EQ(back.SkipReadOnly, 0);
  EXPECT_EQ(back.CgSeen[7], 1);
  EXPECT_EQ(back.ReadText[0], 0x80);
  EXPECT_EQ(back.VoiceOff, parsed.data.VoiceOff);
  shell::TakeFromPlayer(
      back, {player.voiceOff, player.cgSeen, player.scenarioRead, player.readText}, true);
  EXPECT_EQ(back.SkipReadOnly, 1);
}

TEST(SystemDataFile, FirstStartMakesTheSaveFolderAndClosingWritesTheWholeRecord) {
  testkit::TempDir dir;
  // Two missing levels, so the parent folder has to be created as well.
  const auto saves = dir / "deep/Saves";
  auto loaded = shell::LoadSystemData(saves, 1920, 1080);
  EXPECT_EQ(loaded.source, SystemDataSource::kDefaults);
  EXPECT_TRUE(std::filesystem::is_directory(saves));
  EXPECT_EQ(Stored(loaded.data), Stored(tagSYSTEMDATA{}));

  loaded.data.TextSpeed = 2;
  ASSERT_TRUE(shell::SaveSystemData(loaded.data, saves));
  auto file = platform::ReadWholeFile(saves / "VX3_X.SAV");
  ASSERT_TRUE(file);
  // The tables of 1024, 1024 and 8192 bytes make 10240; the other 512 hold the magic, the
  // settings, the voice marks and reserved bytes.
  EXPECT_EQ(file->size(), 10752u);
  EXPECT_EQ((*file)[8], 2);
  EXPECT_EQ(shell::LoadSystemData(saves, 1920, 1080).source, SystemDataSource::kWhole);
}

TEST(SystemDataFile, StartUpClearsByte95AndForcesFullScreenOnSmallDesktops) {
  testkit::TempDir dir;
  SystemDataWriter w;
  w.reserved95 = 7;
  dir.Write("vx3_x.sav", w.Build());  // found whatever its letter case
  struct Case {
    int width, height;
    uint8_t full_screen;
  };
  // Either side at 800 or 600 is enough to force full screen: 800x1200 fails on width and 1600x600
  // on height. 801x601 exceeds both and keeps the stored 0.
  for (Case c : {Case{800, 600, 1}, Case{800, 1200, 1}, Case{1600, 600, 1}, Case{801, 601, 0}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    auto loaded = shell::LoadSystemData(dir.path(), c.width, c.height);
    EXPECT_EQ(loaded.source, SystemDataSource::kWhole);
    EXPECT_EQ(loaded.data.Reserved95, 0);
    EXPECT_EQ(loaded.data.FullScreen, c.full_screen);
  }
  ASSERT_TRUE(shell::SaveSystemData(tagSYSTEMDATA{}, dir.path()));
  EXPECT_FALSE(std::filesystem::exists(dir / "VX3_X.SAV")) << "the existing spelling is kept";
}

TEST(SystemDataFile, AFailedWriteIsReportedAndLeavesTheOldFileWhole) {
  testkit::TempDir dir;
  const std::string old = UnusualFile();
  struct Case {
    const char* name;
    std::function<bool(const std::filesystem::path&)> block;  // false: cannot be set up here
  };
  const std::vector<Case> cases = {
      {"read-only folder",
       [](const std::filesystem::path& folder) {
         if (::geteuid() == 0) return false;  // permission bits do not bind root
         return ::chmod(folder.c_str(), 0555) == 0;
       }},
      {"temporary name taken by a folder",
       [](const std::filesystem::path& folder) {
         // A folder under this name keeps the save from creating its temporary file. The name has
         // to match the one the writing code uses, or nothing is blocked and the save succeeds.
         return std::filesystem::create_directory(folder / "VX3_X.SAV.tmp");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto folder = dir / c.name;
    std::filesystem::create_directory(folder);
    const auto file = folder / "VX3_X.SAV";
    // The old file must be in place before the block is set up, since the block would stop this
    // write too.
    ASSERT_TRUE(platform::WriteFileAtomic(file, old));
    if (!c.block(folder)) {
      std::cout << "not run here: " << c.name << " (cannot be set up for this user)\n";
      // Skips the checks for this case without failing the test; the printed line is the sign that
      // it did not run.
      continue;
    }
    EXPECT_FALSE(shell::SaveSystemData(tagSYSTEMDATA{}, folder));
    EXPECT_EQ(platform::ReadWholeFile(file).value_or(""), old);
    ::chmod(folder.c_str(), 0755);
  }
}

}  // namespace
