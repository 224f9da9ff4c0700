/*
 * Feeds hand-written TX04 streams to DecodeTx04 and compares the output bytes and the return
 * value, then runs data through the test encoder and back. A stream is an 8-byte head, two raw
 * output bytes, and operations that either copy raw bytes or repeat output already written. The
 * decoder returns W x H on success, kTx04Damaged for a stream it can't follow, and other values
 * for a foreign magic or version.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/image/dibunit.h"
#include "tests/support/tx04_encoder.h"

namespace {

using testkit::Tx04Op;

// A stream head for W x H output and the two first bytes, followed by ops.
std::vector<uint8_t> Stream(int w, int h, std::vector<uint8_t> first_and_ops) {
  // Width and height are 16-bit little-endian: 100 becomes 64 00 in hex. A height of -1 becomes FF
  // FF, which the decoder has to read as a signed number.
  std::vector<uint8_t> s = {'T',
                            'X',
                            '0',
                            '4',
                            static_cast<uint8_t>(w),
                            static_cast<uint8_t>(w >> 8),
                            static_cast<uint8_t>(h),
                            static_cast<uint8_t>(h >> 8)};
  for (const uint8_t b : first_and_ops) s.push_back(b);  // (GCC 12 -O3 misreads an insert here)
  return s;
}

struct OpCase {
  const char* what;
  int w;
  int h;
  std::vector<uint8_t> stream_tail;  // the two first bytes, then the operations
  std::vector<uint8_t> expected;     // the first bytes of the output
};

TEST(Tx04Decoder, EachOperation) {
  // Worked example: 0x0A is 00 001 010, so the distance is 1 + 1 = 2 and the count 2 + 2 = 4. The
  // source overlaps the output, so bytes must be copied one at a time: 1 2 gives 1 2 1 2. In the
  // row forms, 0x50 is 01 0100 00, so o is 4 and the count 0 + 2. A raw run 0xE2 copies 2 + 1
  // bytes.
  const std::vector<OpCase> cases = {
      {"raw run of 3", 5, 1, {1, 2, 0xE2, 7, 8, 9}, {1, 2, 7, 8, 9}},
      {"0x00 repeats the last byte twice", 4, 1, {1, 2, 0x00}, {1, 2, 2, 2}},
      {"00dddccc: 4 bytes from distance 2", 6, 1, {1, 2, 0x0A}, {1, 2, 1, 2, 1, 2}},
      {"00ddd111 with a count byte", 7, 1, {1, 2, 0x07, 5}, {1, 2, 2, 2, 2, 2, 2}},
      {"00ddd111 count 0 copies nothing", 4, 1, {1, 2, 0x07, 0, 0xE1, 5, 6}, {1, 2, 5, 6}},
      {"0xC5 x=0x7F c=3 copies from distance 6",
       9,
       1,
       {1, 2, 0xE3, 3, 4, 5, 6, 0xC5, 0x7F, 3},
       {1, 2, 3, 4, 5, 6, 1, 2, 3}},
      // One row up: distance W + 8 - o. W = 2, o = 4 -> distance 6.
      {"01oooocc from around one row up",
       2,
       4,
       {1, 2, 0xE3, 3, 4, 5, 6, 0x50},
       {1, 2, 3, 4, 5, 6, 1, 2}},
      {"01oooo11 with a count byte",
       2,
       5,
       {1, 2, 0xE3, 3, 4, 5, 6, 0x53, 4},
       {1, 2, 3, 4, 5, 6, 1, 2, 3, 4}},
      // Two rows up: distance 2W + 8 - o. W = 1, o = 4 -> distance 6.
      {"10oooocc from around two rows up",
       1,
       9,
       {1, 2, 0xE3, 3, 4, 5, 6, 0x91},
       {1, 2, 3, 4, 5, 6, 1, 2, 3}},
      {"10oooo11 with a count byte",
       1,
       8,
       {1, 2, 0xE3, 3, 4, 5, 6, 0x93, 2},
       {1, 2, 3, 4, 5, 6, 1, 2}},
  };
  for (const OpCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The filler 0xEE differs from the expected bytes, so output that was skipped shows up in the
    // comparison.
    std::vector<uint8_t> out(64, 0xEE);
    std::vector<uint8_t> stream = Stream(c.w, c.h, c.stream_tail);
    EXPECT_EQ(DecodeTx04(stream, out), c.w * c.h);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + static_cast<long>(c.expected.size())),
              c.expected);
  }
}

TEST(Tx04Decoder, WrongMagicOrVersionWritesNothing) {
  std::vector<uint8_t> out(16, 0xEE);
  std::vector<uint8_t> v3 = Stream(4, 1, {1, 2, 0x00});
  v3[3] = '3';
  EXPECT_EQ(DecodeTx04(v3, out), 0);
  std::vector<uint8_t> bad = Stream(4, 1, {1, 2, 0x00});
  bad[2] = '1';
  EXPECT_EQ(DecodeTx04(bad, out), -1);
  // Both refusals leave the destination as it was, which the picture reader relies on to show a
  // black picture.
  EXPECT_EQ(out, std::vector<uint8_t>(16, 0xEE));
}

TEST(Tx04Decoder, LastOperationMayRunIntoTheSlack) {
  // W x H = 3, but the raw run writes 5 bytes: valid while the destination has room.
  std::vector<uint8_t> stream = Stream(3, 1, {1, 2, 0xE2, 3, 4, 5});
  std::vector<uint8_t> out(8, 0);
  // The result is W x H and not the 5 bytes written.
  EXPECT_EQ(DecodeTx04(stream, out), 3);
  EXPECT_EQ(out[4], 5);
  // Four bytes hold the 3 declared ones but not the 5 the run writes, so the check must cover the
  // whole operation.
  std::vector<uint8_t> tight(4, 0);
  EXPECT_EQ(DecodeTx04(stream, tight), kTx04Damaged);
}

TEST(Tx04Decoder, RefusesDamagedStreams) {
  // Some of these by numbers: 0xE5 asks for 6 raw bytes where 2 are left; 0x10 means distance 3
  // with only 2 bytes written; 0x7C has o = 15, so with W = 2 the distance is 2 + 8 - 15 = -5; a
  // count of 200 does not fit the 64-byte destination.
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"head cut short", {'T', 'X', '0', '4', 8, 0, 1}},
      {"no operations", Stream(8, 1, {1, 2})},
      {"raw run past the source", Stream(8, 1, {1, 2, 0xE5, 3, 4})},
      {"count byte missing", Stream(8, 1, {1, 2, 0x07})},
      {"far copy cut short", Stream(8, 1, {1, 2, 0xC0, 0x7F})},
      {"reference before the start", Stream(8, 1, {1, 2, 0x10})},
      {"far reference before the start", Stream(8, 1, {1, 2, 0xDF, 0, 4})},
      {"row reference ahead of the output", Stream(2, 8, {1, 2, 0x7C})},
      {"copy past the destination", Stream(8, 1, {1, 2, 0x07, 200})},
      {"zero width", Stream(0, 8, {1, 2, 0x00})},
      {"negative height", Stream(8, -1, {1, 2, 0x00})},
      {"output larger than the destination", Stream(100, 100, {1, 2, 0x07, 255})},
  };
  for (const auto& [what, stream] : cases) {
    SCOPED_TRACE(what);
    std::vector<uint8_t> out(64, 0);
    EXPECT_EQ(DecodeTx04(stream, out), kTx04Damaged);
  }
}

TEST(Tx04Encoder, UsesEveryOperationAndRoundTrips) {
  constexpr int kW = 64;
  std::vector<uint8_t> data;
  uint32_t seed = 12345;
  auto random_bytes = [&](int n) {
    for (int i = 0; i < n; ++i) {
      // A fixed seed makes the same data on every run, with few repeats other than the planned
      // ones.
      seed = seed * 1103515245 + 12345;
      data.push_back(static_cast<uint8_t>(seed >> 16));
    }
  };
  auto repeat = [&](int distance, int n) {
    // The index is taken again for each byte, so a distance shorter than n repeats its own output.
    for (int i = 0; i < n; ++i) data.push_back(data[data.size() - distance]);
  };
  // 168 bytes come first so that the longest distance used, 2 * 64 + 7 = 135, stays inside the
  // data.
  random_bytes(2 * kW + 40);
  repeat(3, 5);  // near
  random_bytes(9);
  repeat(5, 40);  // near, counted
  random_bytes(9);
  repeat(kW + 8 - 3, 3);  // one row up
  random_bytes(9);
  repeat(kW + 8 - 10, 20);  // one row up, counted
  random_bytes(9);
  repeat(2 * kW + 8 - 1, 4);  // two rows up
  random_bytes(9);
  repeat(2 * kW + 5, 100);  // two rows up, counted
  random_bytes(9);
  // Distance 20 is beyond the near form's 8 and short of the row form's smallest, 64 + 8 - 15 =
  // 57, so only the far form can reach it.
  repeat(20, 10);  // far
  // Fills up the last row, since the encoder is given whole rows: 404 bytes grow by 44 to 448,
  // which is 7 rows.
  random_bytes(kW - static_cast<int>(data.size() % kW));
  const int rows = static_cast<int>(data.size()) / kW;

  testkit::Tx04Stats stats;
  std::string stream = testkit::EncodeTx04(data, kW, rows, &stats);
  for (std::size_t op = 0; op < testkit::kTx04OpKinds; ++op)
    EXPECT_GT(stats.uses[op], 0) << "operation kind " << op << " never used";

  // The spare bytes are room for a last operation that runs past the declared output.
  std::vector<uint8_t> out(data.size() + 256, 0);
  std::vector<uint8_t> bytes(stream.begin(), stream.end());
  ASSERT_EQ(DecodeTx04(bytes, out), static_cast<int>(data.size()));
  out.resize(data.size());
  EXPECT_EQ(out, data);
}

}  // namespace
