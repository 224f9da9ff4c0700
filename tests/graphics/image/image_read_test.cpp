/*
 * Writes pictures built in memory to a temporary file, reads them back through TDIBUnit and
 * compares the pixels, the header fields and the state of the file handle. BM records hold plain
 * rows, BC records hold a TX04 stream after the same headers, and JPEG data needs its byte count
 * from the caller. Failures fall into two groups: headers that are not recognised leave the unit
 * as it was, while a recognised picture with bad contents leaves it empty. Several records can
 * follow each other in one file, so the position after a read matters as much as the pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "graphics/image/dibunit.h"
#include "platform/file_io.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/le_write.h"
#include "tests/support/temp_dir.h"

namespace {

using testkit::BmpPicture;

// Every picture is written under the same file name in the test's own folder, so the tests finish
// with one picture before they open the next.
class ImageReadTest : public ::testing::Test {
 protected:
  platform::FileHandle Open(const std::string& bytes) {
    return platform::FileOpenRead(dir_.Write("picture.bin", bytes));
  }
  // Reads bytes into unit and closes the file.
  bool ReadInto(TDIBUnit& unit, const std::string& bytes) {
    platform::FileHandle h = Open(bytes);
    EXPECT_NE(h, platform::kNoFile);
    // The handle has to be closed whether or not the read succeeds, so that is checked before the
    // result goes back to the caller.
    bool ok = unit.LoadAndClose(h);
    EXPECT_FALSE(platform::FileIsOpen(h));
    return ok;
  }

  testkit::TempDir dir_;
};

// An empty unit has no pixels at all, which differs from a loaded unit holding a black picture.
void ExpectEmpty(const TDIBUnit& u) {
  EXPECT_FALSE(u.Loaded);
  EXPECT_EQ(u.Width, 0);
  EXPECT_EQ(u.Pixels, nullptr);
}

TEST_F(ImageReadTest, EveryDepthOfBothRecordsReadsExactPixelsTopDown) {
  for (int bits : {8, 16, 24, 32}) {
    for (bool compressed : {false, true}) {
      SCOPED_TRACE(testing::Message() << bits << " bits, " << (compressed ? "BC" : "BM"));
      // A width of 5 makes the row padding matter: rows of 5, 10 and 15 bytes are padded to 8, 12
      // and 16, while the 20 bytes of a 32-bit row need none.
      BmpPicture p = testkit::PatternPicture(5, 3, bits);
      p.hot_x = 7;
      p.hot_y = -3;
      TDIBUnit u;
      ASSERT_TRUE(ReadInto(u, compressed ? testkit::WriteBc(p) : testkit::WriteBmp(p)));
      EXPECT_TRUE(u.Loaded);
      EXPECT_EQ(u.Width, 5);
      EXPECT_EQ(u.Height, 3);
      EXPECT_EQ(u.BytesPerPixel, bits / 8);
      EXPECT_EQ(u.Stride, p.Stride());
      EXPECT_EQ(u.BitCount(), bits);
      EXPECT_GE(u.Memory.size(), u.PixelBytes() + TDIBUnit::kReadSlack);
      const int bpp = bits / 8;
      // The picture's pixels are packed with the top row first, so row y starts at y * 5 * bpp.
      // Only the 5 * bpp pixel bytes are compared, which leaves the padding out.
      for (int y = 0; y < 3; ++y)
        EXPECT_EQ(std::memcmp(u.RowAt(y), &p.pixels[static_cast<std::size_t>(y) * 5 * bpp],
                              std::size_t{5} * bpp),
                  0)
            << "row " << y;
      // The 8-bit and 16-bit records are written with the same hot spot, but reading them gives 0,
      // 0.
      const bool has_hot_spot = bits >= 24;
      EXPECT_EQ(u.HotX, has_hot_spot ? 7 : 0);
      EXPECT_EQ(u.HotY, has_hot_spot ? -3 : 0);
      EXPECT_EQ(u.AlphaExtra, bits == 32 ? 1 : 0);
      EXPECT_EQ(u.HasAlpha, bits == 32);
      // The first three colour entries of a 32-bit picture hold the red, green and blue masks
      // instead of a palette.
      if (bits == 32) {
        EXPECT_EQ(u.Info.Colours[0].Word(), 0xFF0000u);
        EXPECT_EQ(u.Info.Colours[1].Word(), 0x00FF00u);
        EXPECT_EQ(u.Info.Colours[2].Word(), 0x0000FFu);
      }
      if (bits == 8) {
        EXPECT_EQ(u.Palette()[1].Word(), p.palette[1]);
        EXPECT_EQ(u.Palette()[255].Word(), p.palette[255]);
      }
    }
  }
}

TEST_F(ImageReadTest, ShortColourTableFillsOnlyItsEntries) {
  BmpPicture p;
  p.width = 2;
  p.height = 2;
  p.bits = 8;
  // Pixels are listed top row first: 0 and 1 are the top row, 2 and 3 the bottom one.
  p.pixels = {0, 1, 2, 3};
  p.palette = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
  TDIBUnit u;
  ASSERT_TRUE(ReadInto(u, testkit::WriteBmp(p)));
  EXPECT_EQ(u.Palette()[3].Word(), 0xA0B0C0u);
  // Entry 4 is the first one past the stored table and must read as zero, not as bytes of the
  // pixel data that follows.
  EXPECT_EQ(u.Palette()[4].Word(), 0u);
  EXPECT_EQ(u.RowAt(0)[1], 1);
  EXPECT_EQ(u.RowAt(1)[0], 2);
}

TEST_F(ImageReadTest, CompressedRowOfEqualPixelsHoldsZeroDeltas) {
  BmpPicture p;
  p.width = 4;
  p.height = 1;
  p.bits = 24;
  for (int i = 0; i < 4; ++i)
    for (const uint8_t c : {10, 20, 30}) p.pixels.push_back(c);
  std::string bc = testkit::WriteBc(p);
  // The stream after the head: 10 20 (raw head bytes), then 30 and nine zeros.
  TDIBUnit u;
  ASSERT_TRUE(ReadInto(u, bc));
  // A zero delta means the same value as the byte one pixel back, so every pixel must come out as
  // the first one.
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(u.RowAt(0)[x * 3 + 0], 10);
    EXPECT_EQ(u.RowAt(0)[x * 3 + 2], 30);
  }
}

TEST_F(ImageReadTest, CompressedStreamMayBeFarLongerThanItsPicture) {
  // Operations with a count of 0 copy nothing: 700 of them after the head make a valid
  // stream a hundred times the picture's 12 bytes.
  const BmpPicture p = testkit::PatternPicture(4, 1, 24);
  const std::string bc = testkit::WriteBc(p);
  // The stream follows the 14-byte file header and the 40-byte info header. Its own head takes 10
  // more bytes: magic and version, width, height and the first two output bytes. Operations can be
  // inserted only after those.
  const std::size_t stream_at = 54;
  std::string bytes = bc.substr(0, stream_at + 10);
  for (int i = 0; i < 700; ++i) bytes += std::string("\x07\x00", 2);
  bytes += bc.substr(stream_at + 10);
  // The record's size field has to grow with the inserted bytes, because a BC record whose size is
  // shorter than its data is refused.
  testkit::PutLe32(bytes, testkit::kBmpSizeAt, static_cast<uint32_t>(bytes.size()));
  TDIBUnit u;
  ASSERT_TRUE(ReadInto(u, bytes));
  // Memory order is compared here, bottom row first, which is why the expected bytes come from
  // StoredRows.
  EXPECT_EQ(std::vector<uint8_t>(u.Pixels, u.Pixels + u.PixelBytes()), p.StoredRows());

  // The read stops at the byte count it is given: a record cut there is refused.
  platform::File file(Open(bytes));
  TDIBUnit cut;
  EXPECT_FALSE(cut.LoadSized(file.get(), static_cast<uint32_t>(bytes.size() - 3)));
}

TEST_F(ImageReadTest, LoadLeavesTheHandleAfterEachRecord) {
  BmpPicture a = testkit::PatternPicture(6, 4, 24);
  BmpPicture b = testkit::PatternPicture(3, 2, 32);
  BmpPicture c = testkit::PatternPicture(2, 2, 8);
  std::string first = testkit::WriteBc(a), second = testkit::WriteBc(b),
              third = testkit::WriteBmp(c);
  // Three records and some trailing bytes share one handle. A read that buffered too far or
  // stopped short would make the next record start at the wrong place.
  platform::File file(Open(first + second + third + "tail"));

  TDIBUnit ua, ub, uc;
  ASSERT_TRUE(ua.Load(file.get()));
  EXPECT_EQ(platform::FileTell(file.get()), static_cast<int64_t>(first.size()));
  ASSERT_TRUE(ub.Load(file.get()));
  EXPECT_EQ(platform::FileTell(file.get()), static_cast<int64_t>(first.size() + second.size()));
  ASSERT_TRUE(uc.LoadSized(file.get(), static_cast<uint32_t>(third.size())));
  EXPECT_EQ(platform::FileTell(file.get()),
            static_cast<int64_t>(first.size() + second.size() + third.size()));
  EXPECT_TRUE(platform::FileIsOpen(file.get()));
  EXPECT_EQ(ub.Width, 3);
  // In a picture 2 pixels wide, row 1 and column 1 is index 1 * 2 + 1 = 3.
  EXPECT_EQ(uc.RowAt(1)[1], c.pixels[3]);
}

TEST_F(ImageReadTest, ReadingAgainReplacesThePixels) {
  TDIBUnit u;
  ASSERT_TRUE(ReadInto(u, testkit::WriteBmp(testkit::PatternPicture(6, 4, 24))));
  // The second picture differs in size, depth and record type, so anything kept from the first
  // would show in the fields below.
  ASSERT_TRUE(ReadInto(u, testkit::WriteBc(testkit::PatternPicture(2, 3, 8))));
  EXPECT_EQ(u.Width, 2);
  EXPECT_EQ(u.BytesPerPixel, 1);
  EXPECT_EQ(u.HotX, 0);
}

TEST_F(ImageReadTest, JpegReadWithItsByteCountIsA24BitUnitTopRowFirst) {
  auto jpeg = platform::ReadWholeFile(std::string(VX3_TEST_DATA_DIR) + "/quadrants.jpg");
  ASSERT_TRUE(jpeg.has_value());
  platform::File file(Open("junk!" + *jpeg + "after"));
  // Five bytes of junk come first, so the decoder has to start at the handle's position and not at
  // the start of the file.
  platform::FileSeek(file.get(), 5);
  TDIBUnit u;
  u.HotX = 3;  // JPEG pictures keep the hot spot the unit had
  ASSERT_TRUE(u.LoadSized(file.get(), static_cast<uint32_t>(jpeg->size())));
  EXPECT_TRUE(platform::FileIsOpen(file.get()));
  EXPECT_EQ(u.Width, 13);
  EXPECT_EQ(u.Height, 10);
  EXPECT_EQ(u.BytesPerPixel, 3);
  // 13 pixels of 3 bytes are 39, padded to 40.
  EXPECT_EQ(u.Stride, 40);
  EXPECT_EQ(u.BitCount(), 24);
  EXPECT_EQ(u.HotX, 3);
  EXPECT_FALSE(u.HasAlpha);
  // Expected colours are in stored byte order: blue, green, red. The first four probes are the
  // corners, and (7, 7) is still inside the red quadrant.
  struct Probe {
    int x, y;
    uint8_t b, g, r;
  };
  for (const Probe& p : {Probe{0, 0, 0, 0, 255}, Probe{12, 0, 0, 255, 0}, Probe{0, 9, 255, 0, 0},
                         Probe{12, 9, 255, 255, 255}, Probe{7, 7, 0, 0, 255}}) {
    const uint8_t* px = u.RowAt(p.y) + static_cast<std::ptrdiff_t>(p.x) * 3;
    // JPEG is lossy, so each channel may differ from the pure colour by up to 4.
    EXPECT_NEAR(px[0], p.b, 4) << p.x << "," << p.y;
    EXPECT_NEAR(px[1], p.g, 4) << p.x << "," << p.y;
    EXPECT_NEAR(px[2], p.r, 4) << p.x << "," << p.y;
  }
}

TEST_F(ImageReadTest, BadJpegLeavesTheUnitUnchanged) {
  auto jpeg = platform::ReadWholeFile(std::string(VX3_TEST_DATA_DIR) + "/quadrants.jpg");
  ASSERT_TRUE(jpeg.has_value());
  std::string no_soi = *jpeg;
  no_soi[1] = 0;  // keeps "JFIF" at 6, loses the start marker
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"no start marker", no_soi},
      {"cut inside the headers", jpeg->substr(0, 40)},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    TDIBUnit u;
    u.Create(2, 2, 24);
    platform::FileHandle h = Open(bytes);
    // With true as the last argument the handle is closed even though the read fails.
    EXPECT_FALSE(u.ReadImage(h, static_cast<uint32_t>(bytes.size()), true));
    EXPECT_FALSE(platform::FileIsOpen(h));
    // The pixels made by Create are given up only after the JPEG has decoded, so a failure keeps
    // the old picture.
    EXPECT_EQ(u.Width, 2);
  }
  TDIBUnit fresh;  // JPEG needs a byte count: Load reads none
  platform::File file(Open(*jpeg));
  EXPECT_FALSE(fresh.Load(file.get()));
  ExpectEmpty(fresh);
}

TEST_F(ImageReadTest, ShortOrForeignHeadersLeaveTheUnitUnchanged) {
  std::string bm = testkit::WriteBmp(testkit::PatternPicture(4, 4, 24));
  // The cuts end inside the 14-byte file header and inside the info header after it; the third
  // case has a foreign signature on an otherwise whole file.
  for (const std::string& bytes :
       {bm.substr(0, 10), bm.substr(0, 30), std::string("XX") + bm.substr(2)}) {
    TDIBUnit u;
    u.Create(3, 3, 24);
    EXPECT_FALSE(ReadInto(u, bytes));
    EXPECT_EQ(u.Width, 3);
    EXPECT_TRUE(u.Loaded);
  }
}

TEST_F(ImageReadTest, CompressedRecordOfAnotherStreamIsABlackPicture) {
  const std::string bc = testkit::WriteBc(testkit::PatternPicture(4, 3, 24));
  const std::size_t stream_at = 54;  // after both headers of a 24-bit record
  for (const std::size_t at : {stream_at, stream_at + 3}) {  // magic "TX0", version '4'
    SCOPED_TRACE(at);
    std::string bytes = bc;
    bytes[at] = 'Q';
    TDIBUnit u;
    // DecodeTx04 answers a wrong magic with -1 and a wrong version with 0, and writes nothing. The
    // load accepts both and keeps the zeroed pixels, unlike a stream reported as damaged.
    ASSERT_TRUE(ReadInto(u, bytes));
    EXPECT_TRUE(u.Loaded);
    EXPECT_EQ(u.Width, 4);
    EXPECT_EQ(u.Height, 3);
    EXPECT_EQ(std::count(u.Pixels, u.Pixels + u.PixelBytes(), 0),
              static_cast<std::ptrdiff_t>(u.PixelBytes()));
  }
}

TEST_F(ImageReadTest, DamagedPicturesLeaveTheUnitEmpty) {
  const std::string bm = testkit::WriteBmp(testkit::PatternPicture(4, 4, 24));
  const std::string bc = testkit::WriteBc(testkit::PatternPicture(4, 4, 24));
  const std::size_t stream_at = 54;  // after both headers of a 24-bit record
  using Damage = std::function<void(std::string&)>;
  // Builds a damage step that overwrites one 32-bit field at a fixed offset and leaves the rest of
  // the record valid, so that field alone is the cause of the refusal.
  auto put32 = [](std::size_t at, uint32_t v) -> Damage {
    return [=](std::string& s) { testkit::PutLe32(s, at, v); };
  };
  struct Case {
    const char* what;
    const std::string* base;
    Damage damage;
  };
  // Each entry names the valid record it starts from and the change made to it. The stream case at
  // stream_at + 4 alters the stream's own width, so it claims more output than the picture's
  // headers allow.
  const std::vector<Case> cases = {
      {"width 0", &bm, put32(testkit::kBmpWidthAt, 0)},
      {"negative width", &bm, put32(testkit::kBmpWidthAt, static_cast<uint32_t>(-3))},
      {"height 0", &bm, put32(testkit::kBmpHeightAt, 0)},
      {"top-down rows", &bm, put32(testkit::kBmpHeightAt, static_cast<uint32_t>(-4))},
      {"stride x height overflows", &bm,
       [](std::string& s) {
         // Multiplying these sizes does not fit in 32 bits: the row alone would need about 6.4
         // billion bytes. The check must not rely on a wrapped product.
         testkit::PutLe32(s, testkit::kBmpWidthAt, 0x7FFFFFFF);
         testkit::PutLe32(s, testkit::kBmpHeightAt, 0x7FFFFFFF);
       }},
      {"beyond the size limit", &bm,
       [](std::string& s) {
         // 20000 x 20000 x 3 is 1.2 billion bytes, which still fits in a signed 32-bit number, so
         // the size limit has to refuse it and not the overflow check.
         testkit::PutLe32(s, testkit::kBmpWidthAt, 20000);
         testkit::PutLe32(s, testkit::kBmpHeightAt, 20000);
       }},
      {"1 bit", &bm, [](std::string& s) { testkit::PutLe16(s, testkit::kBmpBitCountAt, 1); }},
      {"15 bits", &bm, [](std::string& s) { testkit::PutLe16(s, testkit::kBmpBitCountAt, 15); }},
      {"pixel offset 0", &bm, put32(testkit::kBmpOffBitsAt, 0)},
      {"pixel offset inside the headers", &bm, put32(testkit::kBmpOffBitsAt, 30)},
      {"pixel offset past the file", &bm, put32(testkit::kBmpOffBitsAt, 100000)},
      {"header size past the file", &bm, put32(testkit::kBmpInfoSizeAt, 0xFFFFFFF0)},
      {"BC pixel offset past the file", &bc, put32(testkit::kBmpOffBitsAt, 0xFFFFFF00)},
      {"BC stream cut", &bc, [](std::string& s) { s.resize(s.size() - 6); }},
      {"BC record size shorter than its data", &bc, put32(testkit::kBmpSizeAt, 20)},
      {"BC stream wider than the picture", &bc,
       [=](std::string& s) { testkit::PutLe16(s, stream_at + 4, 0x7FFF); }},
      {"BC stream reaching before its start", &bc,
       [=](std::string& s) {
         // Keeps the head and the two first bytes only. The output then stands at byte 2, and a
         // distance of 8 points 6 bytes before its start.
         s.resize(stream_at + 10);
         s += '\x3F';  // 00111111 with count 200: distance 8 from output byte 2
         s += '\xC8';
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case damages its own copy, so the shared base records stay valid for the cases after it.
    std::string bytes = *c.base;
    c.damage(bytes);
    TDIBUnit u;
    platform::FileHandle h = Open(bytes);
    EXPECT_FALSE(u.LoadAndClose(h));
    EXPECT_FALSE(platform::FileIsOpen(h));
    ExpectEmpty(u);
  }
}

}  // namespace
