/*
 * Checks the readers of animation tables (TAnm), of image libraries (TDBL) and of the set that
 * joins the two (TBal). Test data is built in memory by the testkit writers, written to a
 * temporary file and read back through an open handle. The damage tests change or cut a good file
 * and pin down what survives. Handle ownership differs between the readers: tables and libraries
 * leave the handle open whether or not they load, while a set closes it once its own header has
 * been accepted.
 */
#include "graphics/anim/bal.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/file_io.h"
#include "platform/game_strings.h"
#include "platform/text_encoding.h"
#include "tests/support/bal_writer.h"
#include "tests/support/le_write.h"
#include "tests/support/temp_dir.h"

namespace {

using testkit::AnmTables;
using testkit::DblLibrary;

// GoogleTest makes a new fixture for every test, so the directory and the file counter start
// afresh each time.
class BalTest : public ::testing::Test {
 protected:
  // An open handle at the start of a file holding bytes.
  platform::File Open(const std::string& bytes) {
    // The counter gives every file its own name, set0.bin, then set1.bin, so a test that opens
    // files in a loop does not write over an earlier one.
    const auto path = dir_.Write("set" + std::to_string(files_++) + ".bin", bytes);
    platform::File file = platform::File::OpenRead(path);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so cannot
    // stand in a function that returns one.
    EXPECT_TRUE(file.is_open());
    return file;
  }

  testkit::TempDir dir_;
  int files_ = 0;
};

// Tables whose values fit every version's fields: parts and op codes of one byte where the
// old layouts keep only a byte.
AnmTables SampleTables(int version) {
  // From version 2 on the low byte is zero: a reader that still took a single byte would get 0,
  // and one that swapped the bytes would get 5.
  const uint16_t part = version <= 1 ? 5 : 0x0500;
  AnmTables t;
  t.version = version;
  // The group without items makes the reader step over a zero count and still find the animations
  // behind it.
  t.groups = {{"Walk", {{part, -3, 7}, {2, 100, -100}}}, {"Empty", {}}};
  // Operand 200 and 65535 ticks lie above the signed ranges of one and two bytes, so reading them
  // with a sign would give -56 and -1.
  t.anims = {{"Idle", {{1, 7, 3, {11, -12, 13, 14, 15}}, {3, 0, 0, {}}}},
             {"Blink", {{6, 200, 65535, {}}}}};
  return t;
}

TEST_F(BalTest, AnmTablesReadInEveryVersion) {
  for (int version = 0; version <= 5; ++version) {
    SCOPED_TRACE(version);
    const AnmTables t = SampleTables(version);
    platform::File file = Open(testkit::WriteAnm(t));
    TAnm anm;
    ASSERT_TRUE(anm.Load(file.get()));
    EXPECT_TRUE(platform::FileIsOpen(file.get()));
    EXPECT_EQ(anm.Version, version);

    ASSERT_EQ(anm.GroupCount(), 2);
    EXPECT_EQ(anm.Group(0)->Name, "Walk");
    EXPECT_EQ(anm.Group(1)->Name, "Empty");
    // Fatal, because the item pointers are dereferenced below and would be null if the items were
    // missing.
    ASSERT_EQ(anm.ItemCount(0), 2);
    EXPECT_EQ(anm.ItemCount(1), 0);
    EXPECT_EQ(anm.GroupItem(0, 0)->Part, version <= 1 ? 5 : 0x0500);  // 00 05 on file
    EXPECT_EQ(anm.GroupItem(0, 0)->X, -3);
    EXPECT_EQ(anm.GroupItem(0, 0)->Y, 7);
    EXPECT_EQ(anm.GroupItem(0, 1)->Part, 2);
    EXPECT_EQ(anm.GroupItem(0, 1)->Y, -100);

    ASSERT_EQ(anm.AnimCount(), 2);
    EXPECT_EQ(anm.Anim(0)->Name, "Idle");
    EXPECT_EQ(anm.Anim(1)->Name, "Blink");
    ASSERT_EQ(anm.FrameCount(0), 2);
    const tagANMFRAME& f = *anm.Frame(0, 0);  // 01 07 03 00 in versions 0-2
    EXPECT_EQ(f.Op, 1);
    EXPECT_EQ(f.Operand, 7);
    EXPECT_EQ(f.Ticks, 3);
    // Versions below 3 yield only the first three extra values; the last two must then read as 0,
    // not as bytes of the next record.
    const std::array<int16_t, 5> extra = version >= 3 ? std::array<int16_t, 5>{11, -12, 13, 14, 15}
                                                      : std::array<int16_t, 5>{11, -12, 13, 0, 0};
    EXPECT_EQ(f.Extra, extra);
    EXPECT_EQ(anm.Frame(0, 1)->Op, 3);
    EXPECT_EQ(anm.Frame(1, 0)->Operand, 200);
    EXPECT_EQ(anm.Frame(1, 0)->Ticks, 65535);
  }
}

// A name that fills its field has no terminating NUL, so the reader must stop at the field's
// width. Version 3 group names end at 12 characters and version 4 ones at 27, while animation
// names keep 28 in both.
TEST_F(BalTest, NamesNeverReadPastTheirFields) {
  struct Case {
    int version;
    std::string group_name;  // as written: cut to the field by the writer
    std::string expected;
  };
  const std::string long_name(40, 'N');
  for (const Case& c :
       {Case{3, "TwelveLetter", "TwelveLetter"},  // 12 bytes, no NUL
        Case{3, long_name, std::string(12, 'N')}, Case{4, long_name, std::string(27, 'N')}}) {
    SCOPED_TRACE(c.version);
    AnmTables t;
    t.version = c.version;
    t.groups = {{c.group_name, {{1, 0, 0}}}};
    t.anims = {{long_name, {}}};
    platform::File file = Open(testkit::WriteAnm(t));
    TAnm anm;
    ASSERT_TRUE(anm.Load(file.get()));
    EXPECT_EQ(anm.Group(0)->Name, c.expected);
    EXPECT_EQ(anm.GroupItem(0, 0)->Part, 1);  // the items follow the whole header
    EXPECT_EQ(anm.Anim(0)->Name, std::string(28, 'N'));
  }
}

// A new object is usable before any load: one animation with one frame, and one group without
// items. Default names carry the index of the record, so the second animation becomes "Untitled1"
// and the second group "1".
TEST_F(BalTest, NewTablesHoldTheDefaultsAndAccessorsStayInRange) {
  TAnm anm;
  ASSERT_EQ(anm.AnimCount(), 1);
  EXPECT_EQ(anm.Anim(0)->Name, "Untitled0");
  ASSERT_EQ(anm.FrameCount(0), 1);
  const tagANMFRAME& f = *anm.Frame(0, 0);
  EXPECT_EQ(f.Op, 0);
  EXPECT_EQ(f.Ticks, 1);
  EXPECT_EQ(f.Extra, (std::array<int16_t, 5>{4096, 4096, 0, 0, 0}));
  ASSERT_EQ(anm.GroupCount(), 1);
  EXPECT_EQ(anm.Group(0)->Name, "0");
  EXPECT_EQ(anm.AddEmptyAnim(), 1);
  EXPECT_EQ(anm.Anim(1)->Name, "Untitled1");
  anm.AddEmptyGroup();
  EXPECT_EQ(anm.Group(1)->Name, "1");

  // An index out of range, below zero or equal to the count, yields a null pointer from the record
  // accessors and 0 from the counting ones.
  EXPECT_EQ(anm.Anim(2), nullptr);
  EXPECT_EQ(anm.Anim(-1), nullptr);
  EXPECT_EQ(anm.Group(-1), nullptr);
  EXPECT_EQ(anm.FrameCount(-1), 0);
  EXPECT_EQ(anm.ItemCount(5), 0);
  EXPECT_EQ(anm.Frame(0, 1), nullptr);
  EXPECT_EQ(anm.Frame(0, -1), nullptr);
  // Even index 0 is out of range here, since the default group holds no items.
  EXPECT_EQ(anm.GroupItem(0, 0), nullptr);
}

TEST_F(BalTest, DamagedAnmKeepsTheRecordsReadWhole) {
  const std::string whole = testkit::WriteAnm(SampleTables(4));
  // 12 bytes of head, group "Walk" (32 + 16 bytes), group "Empty" (32), then "Idle".
  const std::size_t idle = 12 + 48 + 32;
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    int groups;
    int anims;
    uint32_t block_size = platform::kToEndOfFile;  // what is left of the set's entry
  };
  // A wrong magic is refused before the defaults are dropped; after a good one they are gone, even
  // when nothing follows. A group or animation counts only when all its items or frames are there:
  // the cut at 12 + 40 leaves one of Walk's two 8-byte items whole, yet no group is kept. The last
  // case has plenty of bytes in the file, but the block size ends at 92 + 40 = 132, so it must
  // give the same result as the file cut there.
  const Case cases[] = {
      {"wrong magic", "ANX4" + whole.substr(4), false, 1, 1},  // the defaults stay
      {"head only", whole.substr(0, 8), false, 0, 0},
      {"cut inside the items", whole.substr(0, 12 + 40), false, 0, 0},
      {"cut inside the first animation's frames", whole.substr(0, idle + 40), false, 2, 0},
      {"cut inside the last animation", whole.substr(0, whole.size() - 1), false, 2, 1},
      {"whole", whole, true, 2, 2},
      {"entry ends inside the first animation's frames", whole + std::string(64, '\x7F'), false, 2,
       0, static_cast<uint32_t>(idle + 40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::File file = Open(c.bytes);
    TAnm anm;
    EXPECT_EQ(anm.Load(file.get(), c.block_size), c.ok);
    EXPECT_TRUE(platform::FileIsOpen(file.get()));
    EXPECT_EQ(anm.GroupCount(), c.groups);
    EXPECT_EQ(anm.AnimCount(), c.anims);
  }
}

testkit::BmpPicture Part8(int w, int h) {
  return testkit::PatternPicture(w, h, 8);
}
testkit::BmpPicture Part32(int w, int h) {
  return testkit::PatternPicture(w, h, 32);
}

// A paletted image, an entry without one and a 32-bit image. With the gap in the middle, the entry
// after it shows that a missing image does not shift the ones that follow.
DblLibrary SampleLibrary(int version) {
  DblLibrary lib;
  lib.version = version;
  lib.images = {{-4, 9, 1, 0x30, Part8(5, 3), 16},  // the colour count does not shorten the table
                {0, 0, 0, 0, {}, 0},                // no image
                {2, 3, 1, 0, Part32(4, 2), 0}};
  return lib;
}

// Copies n bytes from p, so that a block in memory can be compared with a vector. The caller must
// know that n bytes are readable there.
std::vector<uint8_t> Bytes(const uint8_t* p, std::size_t n) {
  return {p, p + n};
}

TEST_F(BalTest, ImageLibraryReadsInEveryVersion) {
  // Version 7 stands for a number above the others: it must load and be reported unchanged.
  for (int version : {0, 1, 2, 7}) {
    SCOPED_TRACE(version);
    const DblLibrary lib = SampleLibrary(version);
    platform::File file = Open(testkit::WriteDbl(lib));
    TDBL dbl;
    ASSERT_TRUE(dbl.Load(file.get()));
    EXPECT_TRUE(platform::FileIsOpen(file.get()));
    EXPECT_FALSE(dbl.Empty);
    EXPECT_EQ(dbl.Version, version);
    ASSERT_EQ(dbl.Count, 3);

    const tagDBLENTRY& e0 = *dbl.Entry(0);
    EXPECT_EQ(e0.X, -4);
    EXPECT_EQ(e0.Y, 9);
    EXPECT_EQ(e0.Flags, 0x30);
    EXPECT_EQ(e0.Offset, 0u);  // the first image starts the data area
    const BitmapInfoHeader& h0 = *dbl.InfoHeader(0);
    EXPECT_EQ(h0.Width, 5);
    EXPECT_EQ(h0.BitCount, 8);
    const testkit::BmpPicture p8 = Part8(5, 3);
    // A colour takes four bytes in the order blue, green, red, reserved, so byte 4 * 200 + 2 = 802
    // is the red of colour 200. That lies far beyond the 16 colours the entry states, so it is
    // there only if the whole table was kept.
    EXPECT_EQ(dbl.ColorTable(0)[4 * 200 + 2], (p8.palette[200] >> 16) & 0xFF);
    EXPECT_EQ(Bytes(dbl.Bits(0), p8.StoredRows().size()), p8.StoredRows());

    ASSERT_NE(dbl.Entry(1), nullptr);  // an entry without an image
    EXPECT_EQ(dbl.Entry(1)->Present, 0);
    EXPECT_EQ(dbl.Bits(1), nullptr);
    EXPECT_EQ(dbl.ColorTable(1), nullptr);
    ASSERT_NE(dbl.InfoHeader(1), nullptr);  // the header at its offset: image 2's
    EXPECT_EQ(dbl.InfoHeader(1)->Width, 4);

    const testkit::BmpPicture p32 = Part32(4, 2);
    EXPECT_EQ(dbl.InfoHeader(2)->BitCount, 32);
    EXPECT_EQ(Bytes(dbl.Bits(2), p32.StoredRows().size()), p32.StoredRows());

    EXPECT_EQ(dbl.Entry(3), nullptr);  // the sentinel is no image
    EXPECT_EQ(dbl.Entry(-1), nullptr);
    EXPECT_EQ(dbl.Bits(3), nullptr);
  }
}

TEST_F(BalTest, VersionZeroIndexHoldsSixteenByteEntries) {
  DblLibrary lib;
  lib.version = 0;
  lib.images = {{0, 0, 1, 0, Part8(2, 2), 0}, {0, 0, 1, 0, Part8(3, 1), 0}};
  const std::string bytes = testkit::WriteDbl(lib);
  // A 16-byte header and three 16-byte entries, two images and the sentinel, make 16 + 3 * 16 =
  // 64.
  ASSERT_EQ(testkit::DblEntryAt(0, 3), 64u);  // 2 images: 3 entries after the header
  EXPECT_EQ(bytes[64], 'B');                  // the first image at file offset 64...
  platform::File file = Open(bytes);
  TDBL dbl;
  ASSERT_TRUE(dbl.Load(file.get()));
  EXPECT_EQ(dbl.Entry(0)->Offset, 0u);  // ...is at 0 in memory
  EXPECT_EQ(dbl.InfoHeader(1)->Width, 3);
}

// Before any load the accessors must return null instead of reaching into an index that does not
// exist.
TEST_F(BalTest, EmptyLibraryAnswersNothing) {
  TDBL dbl;
  EXPECT_TRUE(dbl.Empty);
  EXPECT_EQ(dbl.Version, 2);
  EXPECT_EQ(dbl.Entry(0), nullptr);
  EXPECT_EQ(dbl.InfoHeader(0), nullptr);
  EXPECT_EQ(dbl.Bits(0), nullptr);
}

// Damaged libraries: a count outside 0..4095 is refused; any other fault makes only the
// entries it touches absent.
TEST_F(BalTest, DamagedImageLibraries) {
  const int v = 1;
  // Three images and the sentinel make four entries, so the position of a fifth is where the data
  // begins.
  const std::size_t data_start = testkit::DblEntryAt(v, 4);
  // Each image starts with the 14-byte bitmap file header. The edits below count from the info
  // header after it: its size at 0, the height at 8 and the bit count at 14.
  const std::size_t image0_info = data_start + 14;
  struct Case {
    const char* what;
    // A null edit leaves the library as written.
    std::function<void(std::string&)> edit;
    bool loads;
    std::array<bool, 3> present;
  };
  auto put32 = [](std::size_t at, uint32_t value) {
    // Captured by value, since the returned edit runs after put32's parameters are gone.
    return [=](std::string& b) { testkit::PutLe32(b, at, value); };
  };
  auto entry_offset = [&](int i, uint32_t value) {
    return put32(testkit::DblEntryAt(v, i) + testkit::kDblEntryOffsetAt, value);
  };
  // Entry 1 never has an image, so its flag is false throughout. The 32-bit write of 24 covers the
  // 16-bit depth and clears the low half of the compression field behind it. 0xFFFFFFFD is a
  // height of -3. The sentinel bounds the data area, so setting it to zero takes away every image,
  // while cutting one byte off the file costs only the last.
  const Case cases[] = {
      {"sound", nullptr, true, {true, false, true}},
      {"count 4096", put32(testkit::kDblCountAt, 4096), false, {}},
      {"negative count", put32(testkit::kDblCountAt, 0xFFFFFFFF), false, {}},
      {"count beyond the index on file",
       put32(testkit::kDblCountAt, 4095),
       true,
       {false, false, false}},
      {"wrong magic", [](std::string& b) { b[0] = 'X'; }, false, {}},
      {"offset past the data", entry_offset(0, 1u << 24), true, {false, false, true}},
      {"offset inside the index", entry_offset(2, 8), true, {true, false, false}},
      {"24-bit image", put32(image0_info + 14, 24), true, {false, false, true}},
      {"info header below 40 bytes", put32(image0_info, 12), true, {false, false, true}},
      {"rows past the data", put32(image0_info + 8, 1000), true, {false, false, true}},
      {"negative height", put32(image0_info + 8, 0xFFFFFFFD), true, {false, false, true}},
      {"file cut inside the last image",
       [](std::string& b) { b.resize(b.size() - 1); },
       true,
       {true, false, false}},
      {"sentinel of zero", entry_offset(3, 0), true, {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = testkit::WriteDbl(SampleLibrary(v));
    if (c.edit) c.edit(bytes);
    platform::File file = Open(bytes);
    TDBL dbl;
    EXPECT_EQ(dbl.Load(file.get()), c.loads);
    EXPECT_TRUE(platform::FileIsOpen(file.get()));
    // A refused library must be as empty as one never loaded, so there are no entries left to look
    // at.
    if (!c.loads) {
      EXPECT_TRUE(dbl.Empty);
      EXPECT_EQ(dbl.Entry(0), nullptr);
      continue;
    }
    // An entry whose image was rejected still exists. Present and Bits must agree on the absence,
    // whereas a header pointer alone does not prove that there is an image.
    for (int i = 0; i < 3; ++i) {
      ASSERT_NE(dbl.Entry(i), nullptr) << i;
      EXPECT_EQ(dbl.Entry(i)->Present != 0, c.present[static_cast<std::size_t>(i)]) << i;
      EXPECT_EQ(dbl.Bits(i) != nullptr, c.present[static_cast<std::size_t>(i)]) << i;
      EXPECT_NE(dbl.InfoHeader(i), nullptr) << i;  // also for an entry without an image
    }
  }
}

std::string SampleSet() {
  return testkit::WriteBal(testkit::WriteAnm(SampleTables(4)), testkit::WriteDbl(SampleLibrary(1)));
}

TEST_F(BalTest, SetReadsTablesAndLibraryAndClosesTheHandleOnce) {
  platform::File file = Open(SampleSet());
  const platform::FileHandle handle = file.get();
  TBalRef set(new TBal());
  // The reference takes over the count of 1 a new set starts with and adds none of its own.
  EXPECT_EQ(set->RefCount, 1);
  ASSERT_TRUE(set->Load(handle));
  EXPECT_FALSE(platform::FileIsOpen(handle));
  // The set has already closed this handle, so the File must give it up or its destructor would
  // close it a second time.
  file.Release();

  EXPECT_EQ(set->GroupCount, 2);
  EXPECT_EQ(set->AnimCount, 2);
  EXPECT_EQ(set->GroupNames, (std::vector<std::string>{"Walk", "Empty"}));
  EXPECT_EQ(set->AnimNames, (std::vector<std::string>{"Idle", "Blink"}));
  EXPECT_EQ(set->Images.Count, 3);
  EXPECT_EQ(set->Images.InfoHeader(2)->Width, 4);

  // Lookup ignores the case of letters and returns -1 for an unknown name. Groups and animations
  // are searched apart: "Walk" is a group, so it is not found as an animation.
  EXPECT_EQ(set->GroupIndex("walk"), 0);
  EXPECT_EQ(set->GroupIndex("EMPTY"), 1);
  EXPECT_EQ(set->GroupIndex("Run"), -1);
  EXPECT_EQ(set->AnimIndex("bLiNk"), 1);
  EXPECT_EQ(set->AnimIndex("Walk"), -1);
}

TEST_F(BalTest, LibraryIsReadNoFurtherThanTheSetsEntry) {
  // The set is an archive entry with more entries after it; its sentinel claims a huge data
  // area, which only the file's end bounded.
  const std::string anm = testkit::WriteAnm(SampleTables(4));
  const std::string dbl = testkit::WriteDbl(SampleLibrary(1));
  std::string entry = testkit::WriteBal(anm, dbl);
  // The library is the last part of the set, so the difference in size is its start.
  const std::size_t dbl_at = entry.size() - dbl.size();
  // Entry 3 is the sentinel after the three images; its offset now claims data up to 1 GiB.
  testkit::PutLe32(entry, dbl_at + testkit::DblEntryAt(1, 3) + testkit::kDblEntryOffsetAt,
                   1u << 30);
  platform::File file = Open(entry + std::string(4096, 'x'));
  TBalRef set(new TBal());
  ASSERT_TRUE(set->Load(file.get(), static_cast<uint32_t>(entry.size())));
  file.Release();
  // The data must be what lies between the index and the end of the entry. Had the read gone on to
  // the end of the file, the 4096 filler bytes would be counted too.
  EXPECT_EQ(set->Images.Data.size(), dbl.size() - testkit::DblEntryAt(1, 4));
  EXPECT_NE(set->Images.Bits(0), nullptr);
  EXPECT_NE(set->Images.Bits(2), nullptr);
}

// In Shift-JIS the second byte of a character can equal an ASCII letter. Folding byte by byte
// would turn 83 61 into 83 41 and match a different character, so the lookup has to step over
// whole characters.
TEST_F(BalTest, NameLookupFoldsLettersButNotTrailBytes) {
  // Two katakana whose trail bytes differ only as 'a' and 'A' do.
  const std::string a = platform::Utf8ToSjis("ア");  // 83 41
  const std::string e = platform::Utf8ToSjis("ヂ");  // 83 61
  // Pins the encoded bytes: with any other pair the lookups below would prove nothing about trail
  // bytes.
  ASSERT_EQ(a, "\x83\x41");
  ASSERT_EQ(e, "\x83\x61");
  AnmTables t;
  t.groups = {{e + "x", {}}};
  platform::File file = Open(testkit::WriteBal(testkit::WriteAnm(t), testkit::WriteDbl({})));
  TBalRef set(new TBal());
  ASSERT_TRUE(set->Load(file.get()));
  file.Release();
  // Only the trailing letter differs in case, 78 against 58, so this one must match.
  EXPECT_EQ(set->GroupIndex(e + "X"), 0);
  EXPECT_EQ(set->GroupIndex(a + "x"), -1);
}

TEST_F(BalTest, DamagedSets) {
  const std::string anm = testkit::WriteAnm(SampleTables(4));
  const std::string dbl = testkit::WriteDbl(SampleLibrary(1));
  struct Case {
    const char* what;
    std::string bytes;
    bool loads;
    bool closed;
    int anims;        // the set's count
    int table_anims;  // the tables'
    bool library;
  };
  std::string bad_anm = anm;
  bad_anm[0] = 'X';
  std::string bad_dbl = dbl;
  bad_dbl[0] = 'X';
  std::string far_offsets = testkit::WriteBal(anm, dbl);
  // The header field at byte 8 says where the tables start; the library has a field of its own and
  // is still found.
  testkit::PutLe32(far_offsets, 8, 0x7FFFFFF0);
  // Only a bad header makes the load fail, and then the handle stays open for the caller. Past the
  // header the set loads and closes the handle even if one part is unreadable: damaged tables fall
  // back to their single default animation, a damaged library stays empty, and the other part is
  // kept. After a failed load the set's own count is 0 although its tables still hold the default.
  const Case cases[] = {
      {"wrong magic", "BAL1" + testkit::WriteBal(anm, dbl).substr(4), false, false, 0, 1, false},
      {"header cut short", "BAL0", false, false, 0, 1, false},
      {"tables with a wrong magic", testkit::WriteBal(bad_anm, dbl), true, true, 1, 1, true},
      {"library with a wrong magic", testkit::WriteBal(anm, bad_dbl), true, true, 2, 2, false},
      {"tables past the file", far_offsets, true, true, 1, 1, true},  // the defaults stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::File file = Open(c.bytes);
    TBalRef set(new TBal());
    EXPECT_EQ(set->Load(file.get()), c.loads);
    EXPECT_EQ(platform::FileIsOpen(file.get()), !c.closed);
    EXPECT_EQ(set->AnimCount, c.anims);
    EXPECT_EQ(set->Tables.AnimCount(), c.table_anims);
    EXPECT_EQ(set->Images.Empty, !c.library);
  }
}

TEST_F(BalTest, ReleaseDestroysTheSetWithItsLastReference) {
  // Under the sanitizers a missing delete leaks and a second one fails.
  TBal* set = new TBal();
  // The count goes from 1 to 2 and back to 1 and must be read here, because the last Release
  // deletes the set.
  set->AddRef();
  set->Release();
  EXPECT_EQ(set->RefCount, 1);
  set->Release();
}

}  // namespace
