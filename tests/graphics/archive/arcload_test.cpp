/*
 * Checks the archive reader against archives built in memory and written to a temporary folder. A
 * test opens an archive, which reads its directory, then opens an entry by name and reads from the
 * handle, which stands at the entry's first byte. Failed lookups are checked for the messages they
 * report and for the reader state they must leave alone. Further tests damage the header or
 * directory, reopen the reader on another archive, and use the mode that looks for loose files in
 * folders.
 */
#include "graphics/archive/arcload.h"

#include <gtest/gtest.h>

#include "platform/message_sink.h"
#include "platform/text_encoding.h"
#include "tests/support/arcg_writer.h"
#include "tests/support/le_write.h"
#include "tests/support/temp_dir.h"

namespace {

using testkit::ArcgWriter;
using testkit::PutLe32;

// Routes messages into messages_ for the length of a test.
class ArcLoadTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetMessageSink(&messages_); }
  void TearDown() override {
    // The reader lets go of its file before the temporary folder is removed, and the sink is unset
    // because messages_ dies with the fixture.
    reader_.Close();
    platform::SetMessageSink(nullptr);
  }

  // The file name is the same on each call, so a second archive in one test replaces the first on
  // disk.
  std::string WriteArchive(const ArcgWriter& w) {
    return dir_.Write("VX3.arc", w.Build()).string();
  }

  // Relies on EntrySize from the last successful Open and reads from the current position, so it
  // must be the first read after that Open.
  std::string ReadEntry() {
    std::string data(reader_.EntrySize, '\0');
    EXPECT_EQ(reader_.Read(data.data(), data.size()), static_cast<int>(data.size()));
    return data;
  }

  testkit::TempDir dir_;
  platform::RecordingMessageSink messages_;
  TArcLoad reader_;
};

TEST_F(ArcLoadTest, FindsEntriesIgnoringAsciiCaseAndCountsIndexWithinFolder) {
  // The numbers of a record sit at its length byte, also where filler follows the name.
  for (const std::size_t padding : {0u, 5u}) {
    SCOPED_TRACE(padding);
    ArcgWriter w;
    w.PadRecords(padding);
    w.Add("TOP.BIN", "top");
    w.Add("DATA\\MAINWIN.BMP", "main");
    w.Add("DATA\\VSCRBAR.MBF", "bar-bytes");
    w.Add("SE\\CLICK.WAV", "click");
    ASSERT_TRUE(reader_.OpenArchive(WriteArchive(w)));

    ASSERT_TRUE(reader_.Open("Data\\VscrBar.mbf"));
    // The file was the third one added but is the second in DATA: FileIndex counts from 0 inside
    // the folder. LastName keeps the caller's spelling, not the archive's.
    EXPECT_EQ(reader_.FileIndex, 1);
    EXPECT_EQ(reader_.LastName, "Data\\VscrBar.mbf");
    EXPECT_EQ(ReadEntry(), "bar-bytes");
    reader_.Close();
    EXPECT_EQ(reader_.Handle, platform::kNoFile);

    ASSERT_TRUE(reader_.Open("se\\click.wav"));
    EXPECT_EQ(reader_.FileIndex, 0);
    EXPECT_EQ(ReadEntry(), "click");
    reader_.Close();

    // No delimiter: the top folder, whose name is empty. ':' also delimits.
    ASSERT_TRUE(reader_.Open("top.bin"));
    EXPECT_EQ(ReadEntry(), "top");
    reader_.Close();
    ASSERT_TRUE(reader_.Open("data:mainwin.bmp"));
    EXPECT_EQ(ReadEntry(), "main");
    reader_.Close();
  }
  EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(ArcLoadTest, HandleStandsAtEntryAndReadsRunOnPastIt) {
  ArcgWriter w;
  w.Add("A", "first");
  w.Add("B", "second");
  ASSERT_TRUE(reader_.OpenArchive(WriteArchive(w)));
  ASSERT_TRUE(reader_.Open("A"));
  // "A" starts at byte 32 with 5 bytes. Read does not stop at the entry's end, so 10 bytes give
  // "first" and the first five letters of "second".
  EXPECT_EQ(reader_.EntryOffset, 32u);
  EXPECT_EQ(reader_.EntrySize, 5u);
  // Eleven zeroed bytes leave a terminator after the ten that are read, which EXPECT_STREQ needs.
  char buf[11] = {};
  EXPECT_EQ(reader_.Read(buf, 10), 10);
  EXPECT_STREQ(buf, "firstsecon");
  reader_.Close();
  EXPECT_EQ(reader_.Read(buf, 1), 0) << "no handle, no read";
}

TEST_F(ArcLoadTest, TrailBytesAreFoldedAndNeverTakenForDelimiters) {
  // "ソ" is 83 5C: its trail byte equals '\'. "ｱ" (B1) and a trail byte 0x61 ('a')
  // fold like any byte: 0x82 0x61 matches 0x82 0x41.
  std::string so = platform::Utf8ToSjis("ソ");
  ArcgWriter w;
  int ev = w.AddFolder("EV");
  w.AddFile(ev, so + "X.BMP", "so");
  w.AddFile(ev, "\x82\x41.BMP", "folded");
  ASSERT_TRUE(reader_.OpenArchive(WriteArchive(w)));
  // Looking for the last '\' byte by byte would find the 5C inside the character and cut the name
  // there. The split has to step over two-byte characters as a whole.
  ASSERT_TRUE(reader_.Open("ev\\" + so + "x.bmp"));
  EXPECT_EQ(ReadEntry(), "so");
  reader_.Close();
  ASSERT_TRUE(reader_.Open(std::string("EV\\\x82\x61.bmp")));
  EXPECT_EQ(ReadEntry(), "folded");
  reader_.Close();
}

TEST_F(ArcLoadTest, OnlyTheFirstFolderOfANameIsSearched) {
  ArcgWriter w;
  int first = w.AddFolder("BG");
  int second = w.AddFolder("BG");
  w.AddFile(first, "ONE.BMP", "1");
  w.AddFile(second, "TWO.BMP", "2");
  ASSERT_TRUE(reader_.OpenArchive(WriteArchive(w)));
  EXPECT_TRUE(reader_.Open("BG\\ONE.BMP"));
  reader_.Close();
  // The search settles on the first "BG" and does not go on to the second, although TWO.BMP is
  // there.
  EXPECT_FALSE(reader_.Open("BG\\TWO.BMP"));
}

TEST_F(ArcLoadTest, FailedLookupsReportAndLeaveStateAlone) {
  ArcgWriter w;
  w.Add("DATA\\X.BMP", "x");
  auto path = WriteArchive(w);
  ASSERT_TRUE(reader_.OpenArchive(path));
  ASSERT_TRUE(reader_.Open("DATA\\X.BMP"));
  reader_.Close();
  // Values of the successful open, kept to show that two failed lookups change neither size,
  // offset nor index. LastName is the exception: it holds the last name asked for.
  const uint32_t size = reader_.EntrySize, offset = reader_.EntryOffset;
  const int index = reader_.FileIndex;

  EXPECT_FALSE(reader_.Open("NOPE\\X.BMP"));
  EXPECT_FALSE(reader_.Open("DATA\\Y.BMP"));
  EXPECT_EQ(reader_.EntrySize, size);
  EXPECT_EQ(reader_.EntryOffset, offset);
  EXPECT_EQ(reader_.FileIndex, index);
  EXPECT_EQ(reader_.Handle, platform::kNoFile);
  EXPECT_EQ(reader_.LastName, "DATA\\Y.BMP");
  EXPECT_EQ(messages_.MessagesUtf8(),
            (std::vector<std::string>{"ファイルが見つかりません:NOPE\\X.BMP",
                                      "ファイルが見つかりません:DATA\\Y.BMP"}));

  messages_.Clear();
  EXPECT_EQ(reader_.IndexOf("DATA\\Y.BMP"), -1);
  EXPECT_EQ(reader_.IndexOf("DATA\\X.BMP"), 0);
  reader_.Close();
  EXPECT_TRUE(messages_.Messages().empty()) << "IndexOf is silent";

  // The archive vanished after its directory was read: the entry is found but cannot be opened.
  std::filesystem::remove(path);
  // The lookup succeeds from the directory in memory and fills EntrySize, 1 for "x". Then opening
  // the file fails, with a message of its own and no handle left behind.
  EXPECT_FALSE(reader_.Open("DATA\\X.BMP"));
  EXPECT_EQ(reader_.Handle, platform::kNoFile);
  EXPECT_EQ(reader_.EntrySize, 1u);
  EXPECT_EQ(messages_.MessagesUtf8(), std::vector<std::string>{"ファイルが開けません:DATA\\X.BMP"});
}

TEST_F(ArcLoadTest, OverlongPartsAndUnopenedReadersAreNotFound) {
  EXPECT_FALSE(reader_.Open("A\\B"));  // never opened
  EXPECT_EQ(reader_.IndexOf("B"), -1);

  // 127 bytes is the longest folder or file name that can be found. A name of 128 is not matched
  // even though the archive holds it.
  std::string long_name(128, 'N');
  ArcgWriter w;
  w.Add(long_name, "x");
  w.Add(std::string(127, 'M'), "y");
  ASSERT_TRUE(reader_.OpenArchive(WriteArchive(w)));
  EXPECT_EQ(reader_.IndexOf(long_name), -1);
  EXPECT_EQ(reader_.IndexOf(std::string(128, 'F') + "\\M"), -1);
  EXPECT_EQ(reader_.IndexOf(std::string(127, 'M')), 1);
}

TEST_F(ArcLoadTest, ArchiveDateIsTheFilesDosStamp) {
  ArcgWriter w;
  w.Add("A", "a");
  auto path = WriteArchive(w);
  ASSERT_TRUE(reader_.OpenArchive(path));
  platform::File f = platform::File::OpenRead(path);
  EXPECT_EQ(reader_.ArchiveDate, platform::FileDosStamp(f.get()));
  EXPECT_NE(reader_.ArchiveDate, 0u);
}

TEST_F(ArcLoadTest, FailedReopenForgetsTheOldDirectory) {
  ArcgWriter first;
  first.Add("DATA\\A.BMP", "first-archive");
  ASSERT_TRUE(reader_.OpenArchive(WriteArchive(first)));

  // A missing file leaves the reader on the archive it had.
  EXPECT_FALSE(reader_.OpenArchive((dir_ / "missing.arc").string()));
  ASSERT_TRUE(reader_.Open("DATA\\A.BMP"));
  EXPECT_EQ(ReadEntry(), "first-archive");
  reader_.Close();

  // An archive whose directory cannot be read: no lookup may serve the old directory's
  // offsets from the new file.
  ArcgWriter second;
  second.Add("DATA\\A.BMP", "other-archive");
  std::string bytes = second.Build();
  // Bytes 12 to 15 of the header hold the directory size. One more than the real size makes the
  // directory run past the end of the file.
  PutLe32(bytes, 12, second.layout().directory_size + 1);
  const std::string other = dir_.Write("other.arc", bytes).string();
  EXPECT_FALSE(reader_.OpenArchive(other));
  // Path already names the new file although opening it failed. Old offsets kept at this point
  // would be applied to the wrong archive.
  EXPECT_EQ(reader_.Path, other);
  EXPECT_EQ(reader_.IndexOf("DATA\\A.BMP"), -1);
  EXPECT_EQ(reader_.Handle, platform::kNoFile);
}

// Damaged archives: each must fail to open or fail the lookup, never read out of bounds.
struct Damage {
  const char* what;
  void (*apply)(std::string& bytes, const ArcgWriter::Layout& layout);
  // What OpenArchive must answer. Header fields are checked on opening, while faults inside the
  // directory come to light during a lookup, so those archives open.
  bool opens;
};

TEST_F(ArcLoadTest, DamagedArchivesFailCleanly) {
  const Damage cases[] = {
      {"wrong magic", [](std::string& b, const auto&) { b[0] = 'X'; }, false},
      {"wrong version", [](std::string& b, const auto&) { PutLe32(b, 4, 0x20000); }, false},
      {"short header", [](std::string& b, const auto&) { b.resize(20); }, false},
      {"directory past the end",
       [](std::string& b, const auto& l) { PutLe32(b, 12, l.directory_size + 1); }, false},
      {"directory offset huge", [](std::string& b, const auto&) { PutLe32(b, 8, 0xFFFFFFF0u); },
       false},
      {"folder count too large", [](std::string& b, const auto&) { b[16] = 0x7F; }, true},
      {"folder length byte runs past directory",
       [](std::string& b, const auto& l) { b[l.directory_offset] = static_cast<char>(0xFF); },
       true},
      {"folder name without terminator",
       [](std::string& b, const auto& l) {
         // Leaves a directory of four bytes, a length of 3 and the letters "DAT", so that a search
         // for the terminator has nothing to find before the data ends.
         b.resize(l.directory_offset + 4);  // keep the archive's header pointing at it
         PutLe32(b, 12, 4);
         b[l.directory_offset] = 3;
         b[l.directory_offset + 1] = 'D';
         b[l.directory_offset + 2] = 'A';
         b[l.directory_offset + 3] = 'T';
       },
       true},
      {"file table before directory",
       [](std::string& b, const auto& l) { PutLe32(b, l.directory_offset + 6, 0); }, true},
      {"file table past directory",
       [](std::string& b, const auto& l) {
         PutLe32(b, l.directory_offset + 6, l.directory_offset + l.directory_size + 100);
       },
       true},
      {"file count too large",
       [](std::string& b, const auto& l) { PutLe32(b, l.directory_offset + 10, 1000000); }, true},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    ArcgWriter w;
    w.Add("DATA\\A.BMP", "a");
    w.Add("DATA\\B.BMP", "b");
    std::string bytes = w.Build();
    d.apply(bytes, w.layout());
    // A new reader for each case, so no directory from the case before can answer the lookups.
    TArcLoad reader;
    EXPECT_EQ(reader.OpenArchive(dir_.Write("bad.arc", bytes).string()), d.opens);
    // This name is in none of the archives, so the lookup has to walk the damaged directory to its
    // end and still fail.
    EXPECT_FALSE(reader.Open("DATA\\MISSING.BMP"));
    if (reader.Open("DATA\\B.BMP")) reader.Close();  // may still be found; must be safe
  }
}

TEST_F(ArcLoadTest, LooseModeOpensFilesInsideItsFoldersOnly) {
  dir_.Write("loose/DATA/Pic.bmp", "pic");
  dir_.Write("secret.txt", "no");
  reader_.ArchiveMode = false;
  // Folders are tried in order. The first one was never created, so the search has to carry on to
  // the second.
  reader_.SearchFolders = {(dir_ / "empty").string(), (dir_ / "loose").string()};
  ASSERT_TRUE(reader_.Open("data\\pic.BMP"));
  // The name matches without regard to case, and Path gets the spelling found on disk.
  EXPECT_EQ(reader_.Path, (dir_ / "loose/DATA/Pic.bmp").string());
  char buf[3];
  EXPECT_EQ(reader_.Read(buf, 3), 3);
  // A second lookup closes the first handle itself.
  EXPECT_FALSE(reader_.Open("..\\secret.txt"));
  EXPECT_EQ(reader_.Handle, platform::kNoFile);
  EXPECT_FALSE(reader_.Open((dir_ / "secret.txt").string()));
  EXPECT_TRUE(messages_.Messages().empty()) << "loose mode never reports";
}

}  // namespace
