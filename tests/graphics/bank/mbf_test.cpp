/*
 * Writes picture banks to temporary files and checks how they are read, cached and looked up. A
 * bank is read either at once, with all its pictures in memory, or lazily, when GetUnit reads a
 * picture on demand and keeps up to four in slots. The total size in the header and the read mode
 * decide which. A lazy bank goes back to its file through Path and StartOffset, so the file must
 * stay in place while the bank is used. Pixels are compared with the rows the writers were given,
 * which shows that the right picture was read and not just some picture.
 */
#include "graphics/bank/mbf.h"

#include <gtest/gtest.h>

#include <functional>

#include "graphics/archive/arcload.h"
#include "graphics/engine/dibbox.h"
#include "tests/support/arcg_writer.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/le_write.h"
#include "tests/support/mbf_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using testkit::MbfBank;
using testkit::MbfImage;

// Copies the bytes, so two pictures are compared by content and not by address.
std::vector<uint8_t> PixelsOf(const TDIBUnit& unit) {
  return {unit.Pixels, unit.Pixels + unit.PixelBytes()};
}

// Pictures that tell each other apart by size; even ones "BM", odd ones "BC".
testkit::BmpPicture Picture(int i) {
  // Picture 0 is 3 by 2 with 24 bits and picture 4 is 7 by 6 with 16. The depth repeats after five
  // pictures, but the size keeps growing, so pictures stay distinct.
  static const int kBits[] = {24, 8, 32, 24, 16};
  return testkit::PatternPicture(3 + i, 2 + i, kBits[i % 5]);
}

MbfBank Bank(int images, std::optional<uint32_t> total_size = std::nullopt) {
  MbfBank bank;
  for (int i = 0; i < images; ++i) {
    const testkit::BmpPicture p = Picture(i);
    bank.images.push_back({"img" + std::to_string(i),
                           i % 2 == 0 ? testkit::WriteBmp(p) : testkit::WriteBc(p), std::nullopt});
  }
  // The value goes into the header whatever the real size is, which lets a bank of a few tiny
  // pictures pass for a huge one and be read lazily.
  bank.total_size = total_size;
  return bank;
}

class MbfTest : public ::testing::Test {
 protected:
  // Writes the bank and reads it from the start of its file.
  std::string Write(const std::string& bytes, const std::string& name = "bank.mbf") {
    return dir_.Write(name, bytes).string();
  }
  platform::FileHandle Open(const std::string& path) {
    platform::FileHandle h = platform::FileOpenRead(path);
    EXPECT_NE(h, platform::kNoFile);
    return h;
  }
  // Load takes over the handle and closes it, so the helper does not. It also keeps the path,
  // which a lazy bank needs for later fetches.
  void Load(TMBF& bank, const MbfBank& content, TMBFRead mode = TMBFRead::BySize) {
    const std::string path = Write(testkit::WriteMbf(content));
    bank.Load(path, Open(path), mode);
  }

  testkit::TempDir dir_;
};

TEST_F(MbfTest, EagerBankReadsBaseAndEveryPictureAndClosesTheHandle) {
  MbfBank content = Bank(5);
  content.base = testkit::WriteBc(testkit::PatternPicture(8, 6, 24));
  const std::string path = Write(testkit::WriteMbf(content));
  const platform::FileHandle handle = Open(path);

  TMBF bank;
  bank.Load(path, handle);
  // The bank is done with the file once everything is in memory.
  EXPECT_FALSE(platform::FileIsOpen(handle));
  EXPECT_FALSE(bank.Lazy);
  EXPECT_EQ(bank.Path, path);
  ASSERT_EQ(bank.Count(), 5);  // the base picture is not counted
  ASSERT_NE(bank.Base, nullptr);
  EXPECT_EQ(bank.Base->Width, 8);
  EXPECT_EQ(PixelsOf(*bank.Base), testkit::PatternPicture(8, 6, 24).StoredRows());
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const tagUNITCASH& e = bank.Entries[static_cast<std::size_t>(i)];
    EXPECT_EQ(e.Index, i);
    EXPECT_EQ(e.Name, "img" + std::to_string(i));
    EXPECT_EQ(e.Hits, 0);
    std::shared_ptr<TDIBUnit> unit = bank.GetUnit(i);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->Name, e.Name);
    EXPECT_EQ(unit->BitCount(), Picture(i).bits);
    EXPECT_EQ(PixelsOf(*unit), Picture(i).StoredRows());
  }
  EXPECT_EQ(bank.GetUnit(0), bank.GetUnit(0));  // eager pictures are not read again
  // LoadedCount counts filled slots of the lazy cache, so it stays 0 here in spite of the fetches.
  EXPECT_EQ(bank.LoadedCount, 0);
}

TEST_F(MbfTest, TotalSizeDecidesLazyReadingUnlessEagerIsAsked) {
  struct Case {
    uint32_t total_size;
    TMBFRead mode;
    bool lazy;
  };
  // The limit itself already means lazy: 0x47FFFF is read at once and 0x480000 is not. 0xFFFFFFFF
  // must count as a large size, not as -1. The last case shows that Eager overrides the size.
  for (const Case& c :
       {Case{0x47FFFF, TMBFRead::BySize, false}, Case{0x480000, TMBFRead::BySize, true},
        Case{0xFFFFFFFF, TMBFRead::BySize, true}, Case{0x480000, TMBFRead::Eager, false}}) {
    SCOPED_TRACE(c.total_size);
    TMBF bank;
    Load(bank, Bank(3, c.total_size), c.mode);
    EXPECT_EQ(bank.Lazy, c.lazy);
    ASSERT_EQ(bank.Count(), 3);
    for (const tagUNITCASH& e : bank.Entries) EXPECT_EQ(e.Unit == nullptr, c.lazy) << e.Name;
  }
}

TEST_F(MbfTest, LazyFetchesFillAndRotateTheFourSlots) {
  struct Case {
    std::vector<int> fetches;
    std::array<int, 4> slots;
    int loaded;
  };
  // -1 marks an empty slot. With 0 to 3 in the slots, fetching 4 replaces the last one, giving 0,
  // 1, 2, 4. Fetching 1 after that finds it in slot 1 and exchanges it with 0 in slot 0. A picture
  // already in slot 0 stays there.
  const Case cases[] = {
      {{0, 1, 2, 3}, {0, 1, 2, 3}, 4},
      {{0, 1, 2, 3, 4}, {0, 1, 2, 4}, 4},
      {{0, 1, 2, 3, 4, 1}, {1, 0, 2, 4}, 4},
      {{0, 1, 2, 3, 4, 3}, {0, 1, 2, 3}, 4},  // 3 read again, evicting 4 from slot 3
      {{2, 0, 2}, {2, 0, -1, -1}, 2},
      {{1, 1, 1}, {1, -1, -1, -1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.fetches));
    TMBF bank;
    Load(bank, Bank(5, TMBF::kLazyThreshold));
    ASSERT_TRUE(bank.Lazy);
    std::vector<int> hits(5, 0);
    for (int i : c.fetches) {
      std::shared_ptr<TDIBUnit> unit = bank.GetUnit(i);
      ASSERT_NE(unit, nullptr);
      EXPECT_EQ(unit->Name, "img" + std::to_string(i));
      EXPECT_EQ(PixelsOf(*unit), Picture(i).StoredRows());
    }
    EXPECT_EQ(bank.Slots, c.slots);
    EXPECT_EQ(bank.LoadedCount, c.loaded);
    // Exactly the pictures in the slots are held by the cache.
    for (const tagUNITCASH& e : bank.Entries) {
      const bool slotted = std::count(c.slots.begin(), c.slots.end(), e.Index) == 1;
      EXPECT_EQ(e.Unit != nullptr, slotted) << e.Index;
      // Hits falls back to 0 when a picture leaves its slot, so a positive count and a held
      // picture go together.
      EXPECT_EQ(e.Hits > 0, slotted) << e.Index;
    }
  }
}

TEST_F(MbfTest, HitsCountFetchesSinceTheLastRead) {
  TMBF bank;
  Load(bank, Bank(5, TMBF::kLazyThreshold));
  // The fetch that reads the picture counts as the first hit, so three fetches of 0 give 3.
  for (int i : {0, 0, 0, 1}) bank.GetUnit(i);
  EXPECT_EQ(bank.Entries[0].Hits, 3);
  EXPECT_EQ(bank.Entries[1].Hits, 1);
}

TEST_F(MbfTest, PictureHeldByACallerOutlivesItsEviction) {
  TMBF bank;
  Load(bank, Bank(5, TMBF::kLazyThreshold));
  for (int i : {0, 1, 2}) bank.GetUnit(i);
  // Picture 3 takes the last free slot, the one that the next new picture replaces. The caller's
  // shared pointer then becomes its only owner.
  std::shared_ptr<TDIBUnit> held = bank.GetUnit(3);
  bank.GetUnit(4);  // evicts 3 from slot 3
  EXPECT_EQ(bank.Entries[3].Unit, nullptr);
  EXPECT_EQ(bank.Entries[3].Hits, 0);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(PixelsOf(*held), Picture(3).StoredRows());  // still whole under the sanitizers
  // held is still alive, so the new picture cannot share its address and the comparison proves a
  // second read.
  EXPECT_NE(bank.GetUnit(3), held);                     // a new read
}

TEST_F(MbfTest, LazyBankInsideAnArchiveReopensTheArchive) {
  const std::string bank_bytes = testkit::WriteMbf(Bank(3, TMBF::kLazyThreshold));
  testkit::ArcgWriter w;
  // Comes before the bank, so the bank does not start near the front of the archive and ignoring
  // StartOffset would read the wrong bytes.
  w.Add("DATA\\OTHER.BIN", std::string(77, 'x'));
  w.Add("DATA\\BANK.MBF", bank_bytes);
  TArcLoad archive;
  ASSERT_TRUE(archive.OpenArchive(Write(w.Build(), "VX3.arc")));
  ASSERT_TRUE(archive.Open("DATA\\BANK.MBF"));

  const uint32_t entry_offset = archive.EntryOffset;
  TMBF bank;
  bank.Load(archive.Path, archive.Handle);
  // The bank has taken over the handle and closes it. The reader has to give it up without closing
  // it a second time.
  archive.Detach();
  EXPECT_EQ(bank.StartOffset, entry_offset);
  EXPECT_GT(entry_offset, 77u);
  ASSERT_EQ(bank.Count(), 3);
  // The order differs from the stored one, so each fetch must find its own place in the reopened
  // archive.
  for (int i : {2, 0, 1}) EXPECT_EQ(PixelsOf(*bank.GetUnit(i)), Picture(i).StoredRows()) << i;
}

TEST_F(MbfTest, LazyBankWhoseFileIsGoneGivesEmptyPicturesThatStillCount) {
  TMBF bank;
  Load(bank, Bank(2, TMBF::kLazyThreshold));
  // Makes the later reopening fail while the names and count read earlier stay valid.
  bank.Path = (dir_ / "missing.mbf").string();
  std::shared_ptr<TDIBUnit> unit = bank.GetUnit(1);
  // A failed read gives an empty picture, not null, so callers have to look at Loaded. It takes a
  // slot like any other picture.
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->Width, 0);
  EXPECT_FALSE(unit->Loaded);
  EXPECT_EQ(bank.LoadedCount, 1);
  EXPECT_EQ(bank.Slots[0], 1);
}

TEST_F(MbfTest, LookupsOutsideTheBankOrByName) {
  MbfBank content = Bank(4, TMBF::kLazyThreshold);
  content.images[1].name = "Same";
  content.images[3].name = "Same";
  TMBF bank;
  Load(bank, content);

  EXPECT_EQ(bank.GetUnit(-1), nullptr);
  // Valid numbers run from 0 to 3. Both neighbours give null without touching the cache.
  EXPECT_EQ(bank.GetUnit(4), nullptr);
  EXPECT_EQ(bank.LoadedCount, 0);  // nothing was read

  std::shared_ptr<TDIBUnit> same = bank.FindUnit("Same");
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->Width, Picture(1).width);  // the first of two equal names
  EXPECT_EQ(bank.FindUnitTwin("Same"), same);
  EXPECT_EQ(bank.FindUnit("same"), nullptr);  // exact comparison
  // "img" is the beginning of "img0" and "img2", and a partial match is not enough.
  EXPECT_EQ(bank.FindUnit("img"), nullptr);
}

// Each case damages a three-image bank. A refused bank keeps what it held before (here a
// lazy two-image bank with its cache in use); otherwise the images up to the first bad
// name record are kept.
TEST_F(MbfTest, DamagedBanks) {
  struct Case {
    const char* what;
    std::function<void(MbfBank&)> edit_content;
    std::function<void(std::string&)> edit_bytes;
    int count;                                     // -1: refused
    uint32_t entry_size = platform::kToEndOfFile;  // the bank's archive entry
  };
  auto put32 = [](std::size_t at, uint32_t v) {
    return [=](std::string& b) { testkit::PutLe32(b, at, v); };
  };
  // Captures by value, because the returned function runs long after this call has ended.
  auto name_length = [](int image, int length) {
    return [=](MbfBank& b) { b.images[static_cast<std::size_t>(image)].name_length = length; };
  };
  // Faults in the header or in the place of the name table refuse the bank. A bad name record ends
  // the list instead, so a fault in record 1 leaves one picture. The table may start at 32 + 3 *
  // 127 = 413 at most for three pictures, so 414 is refused. A count of 1000 is cut down to the
  // three records present.
  const Case cases[] = {
      {"wrong magic", nullptr, [](std::string& b) { b[3] = '1'; }, -1},
      {"header cut short", nullptr, [](std::string& b) { b.resize(20); }, -1},
      {"name table before the header's end", nullptr, put32(testkit::kMbfRecordsAt, 16), -1},
      {"name table past the file", nullptr, put32(testkit::kMbfRecordsAt, 1u << 30), -1},
      {"name table past the entry", nullptr, nullptr, -1, 40},
      {"name table longer than three records can be", nullptr,
       put32(testkit::kMbfRecordsAt, 32 + 3 * 127 + 1), -1},
      {"negative count", nullptr, put32(testkit::kMbfCountAt, 0xFFFFFFFF), -1},
      {"count beyond the records", nullptr, put32(testkit::kMbfCountAt, 1000), 3},
      {"count below the records", nullptr, put32(testkit::kMbfCountAt, 2), 2},
      {"record length 0", name_length(1, 0), nullptr, 1},
      {"negative record length", name_length(1, -3), nullptr, 1},
      {"record without room for the NUL", name_length(0, 2), nullptr, 0},
      {"NUL outside its record", name_length(2, 4), nullptr, 2},
      {"record past the table", nullptr,
       [](std::string& b) { b[testkit::kMbfNameTableAt + 14] = 100; }, 2},
      {"longer record", name_length(1, 40), nullptr, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMBF bank;
    Load(bank, Bank(2, TMBF::kLazyThreshold));
    // Puts picture 1 in slot 0, so a refused bank has a cache entry that must survive.
    bank.GetUnit(1);
    const std::array<int, 4> slots_before = bank.Slots;

    MbfBank content = Bank(3);
    if (c.edit_content) c.edit_content(content);
    std::string bytes = testkit::WriteMbf(content);
    if (c.edit_bytes) c.edit_bytes(bytes);
    const std::string path = Write(bytes, "damaged.mbf");
    const platform::FileHandle handle = Open(path);
    bank.Path = path;  // the bank stays lazy: later fetches read the new file
    const bool read = bank.ReadBank(handle, c.entry_size);
    // ReadBank closes the handle whether it accepts the bank or refuses it.
    EXPECT_FALSE(platform::FileIsOpen(handle));

    if (c.count < 0) {
      EXPECT_FALSE(read);
      EXPECT_EQ(bank.Count(), 2);
      EXPECT_TRUE(bank.Lazy);
      EXPECT_EQ(bank.Slots, slots_before);
      EXPECT_EQ(bank.LoadedCount, 1);
      EXPECT_NE(bank.Entries[1].Unit, nullptr);
      continue;
    }
    EXPECT_TRUE(read);
    ASSERT_EQ(bank.Count(), c.count);
    // An accepted bank starts with an empty cache. Old slots would point at pictures of the bank
    // it replaced.
    EXPECT_EQ(bank.LoadedCount, 0);
    EXPECT_EQ(bank.Slots, (std::array<int, 4>{-1, -1, -1, -1}));
    for (int i = 0; i < c.count; ++i) {
      ASSERT_NE(bank.GetUnit(i), nullptr);
      EXPECT_EQ(bank.Entries[static_cast<std::size_t>(i)].Name, "img" + std::to_string(i));
      EXPECT_EQ(PixelsOf(*bank.GetUnit(i)), Picture(i).StoredRows()) << i;
    }
  }
}

TEST_F(MbfTest, UnreadablePictureRecordLeavesAnEmptyPicture) {
  MbfBank content = Bank(2);
  // A depth of 12 bits makes the picture unreadable. The bank keeps the entry and its name, so the
  // numbers of the pictures do not shift.
  testkit::PutLe16(content.images[1].record, testkit::kBmpBitCountAt, 12);
  TMBF bank;
  Load(bank, content);
  ASSERT_EQ(bank.Count(), 2);
  EXPECT_EQ(PixelsOf(*bank.GetUnit(0)), Picture(0).StoredRows());
  EXPECT_FALSE(bank.GetUnit(1)->Loaded);
  EXPECT_EQ(bank.GetUnit(1)->Name, "img1");
}

// Sixty names over one short record would each make the record's picture again.
TEST_F(MbfTest, CompressedRecordTooShortForItsHeadersIsRefusedNotReadAgain) {
  MbfBank content = Bank(3);
  // Picture 1 is odd and so a compressed record, whose size field now says 0. A reader that moved
  // on by that size would stand at the same record again for the next name.
  testkit::PutLe32(content.images[1].record, testkit::kBmpSizeAt, 0);
  TMBF bank;
  Load(bank, content);
  ASSERT_EQ(bank.Count(), 3);
  EXPECT_EQ(PixelsOf(*bank.GetUnit(0)), Picture(0).StoredRows());
  EXPECT_FALSE(bank.GetUnit(1)->Loaded);
  // Picture 2 is intact in the file but comes out empty too, while its name still counts.
  EXPECT_FALSE(bank.GetUnit(2)->Loaded);
}

TEST_F(MbfTest, BankReadAtOnceEndsBeforeThePictureThatPassesItsPixelBudget) {
  MbfBank content = Bank(4);
  content.base = testkit::WriteBmp(Picture(5));
  TMBF whole;
  Load(whole, content);
  ASSERT_EQ(whole.Count(), 4);
  // The budget is compared with the memory the loaded pictures take, so the sizes are measured on
  // a bank loaded in full and not taken from the file.
  const uint64_t base = whole.Base->Memory.size();
  const uint64_t first_two =
      base + whole.GetUnit(0)->Memory.size() + whole.GetUnit(1)->Memory.size();
  // A total equal to the budget still fits: base plus two pictures gives 2, and one byte less
  // gives 1. The base picture uses up budget as well, so a budget of its size alone leaves no
  // pictures.
  for (auto [budget, count] : {std::pair<uint64_t, int>{first_two, 2},
                               {first_two - 1, 1},
                               {base, 0},
                               {TMBF::kPixelBudget, 4}}) {
    SCOPED_TRACE(budget);
    TMBF bank;
    // Has to be set before Load, which is where an eager bank spends it.
    bank.PixelBudget = budget;
    Load(bank, content, TMBFRead::Eager);
    EXPECT_EQ(bank.Count(), count);
    for (int i = 0; i < bank.Count(); ++i)
      EXPECT_EQ(PixelsOf(*bank.GetUnit(i)), Picture(i).StoredRows()) << i;
  }
}

TEST_F(MbfTest, EngineKeepsBanksByFileName) {
  TDIBBox box;
  const std::string path = Write(testkit::WriteMbf(Bank(2)));
  TMBF* bank = box.LoadMBF(path, Open(path), "Data\\VscrBar.mbf");
  ASSERT_NE(bank, nullptr);
  // The bank is listed under the part after the last '\', and FindMBF compares that name exactly.
  EXPECT_EQ(bank->Name, "VscrBar.mbf");
  EXPECT_EQ(bank->Count(), 2);
  EXPECT_EQ(box.FindMBF("VscrBar.mbf"), bank);
  EXPECT_EQ(box.FindMBF("VSCRBAR.MBF"), nullptr);

  TMBF other;
  box.DeleteMBF(&other);  // not listed: nothing happens
  EXPECT_EQ(box.Banks.size(), 1u);
  // Takes the bank off the engine's list. The pointer is not used again after this, and the lookup
  // below goes by name.
  box.DeleteMBF(bank);
  EXPECT_TRUE(box.Banks.empty());
  EXPECT_EQ(box.FindMBF("VscrBar.mbf"), nullptr);
}

}  // namespace
