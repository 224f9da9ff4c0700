/*
 * Checks how a packed script is cut into records: a length byte that counts itself, an op byte,
 * then the payload. TScnRecordReader is given the data and moves the caller's position one record
 * at a time, copying each into a TScnRecord whose getters take offsets from the start of the
 * payload. The walk has to end cleanly on damaged or cut-off data, and reads beyond a short record
 * have to give zeros.
 */
#include "scenario/core/scn_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

// Walks the data and lists the ops met, then where the walk stopped.
std::string Walk(const std::vector<uint8_t>& data, uint32_t& pos) {
  // The position belongs to the caller, so after the last failed Next it still tells where the
  // walk gave up.
  TScnRecordReader reader(data);
  TScnRecord record;
  std::string ops;
  while (reader.Next(pos, record)) ops += static_cast<char>(record.Op());
  return ops;
}

TEST(ScnRecordReader, StopsAtTheEndOfTheDataWhateverFormItTakes) {
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    std::string ops;
    uint32_t stop;
  };
  // In the second case the walk passes the single bytes at 0, 1 and 4, yields A from 2 and B from
  // 5, and stops on the 0 at 7.
  const Case cases[] = {
      {"length byte 0", Bytes({3, 'A', 1, 0, 3, 'B', 1}), "A", 3},
      {"length-1 records are stepped over", Bytes({1, 1, 2, 'A', 1, 2, 'B', 0}), "AB", 7},
      {"record reaching past the data", Bytes({2, 'A', 9, 'B', 1, 2}), "A", 2},
      {"length byte as the last byte", Bytes({2, 'A', 200}), "A", 2},
      {"only length-1 records", Bytes({1, 1, 1}), "", 3},
      {"empty data", {}, "", 0},
      {"a record filling the data exactly", Bytes({4, 'A', 1, 2}), "A", 4},
      {"the closing 0xFF as an op", Bytes({2, 0xFF, 0}), "\xFF", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t pos = 0;
    EXPECT_EQ(Walk(c.data, pos), c.ops);
    EXPECT_EQ(pos, c.stop);
    // PeekOp agrees with Next: in the third case a 'B' does follow the bad length, yet it peeks 0.
    EXPECT_EQ(TScnRecordReader(c.data).PeekOp(pos), 0);
  }
}

TEST(ScnRecordReader, CopiesTheRecordOverZerosSoMissingFieldsReadZero) {
  const auto data = Bytes({6, 'W', 0x34, 0x12, 0xFF, 'x', 3, 'R', 'y', 0});
  TScnRecordReader reader(data);
  TScnRecord record;
  // Filled with a non-zero byte so that zeros read later can only come from Next.
  record.Bytes.fill(0xEE);
  uint32_t pos = 0;
  ASSERT_TRUE(reader.Next(pos, record));
  EXPECT_EQ(record.Length(), 6);
  EXPECT_EQ(record.I16(0), 0x1234);
  EXPECT_EQ(static_cast<int8_t>(record.U8(2)), -1);
  // The 'x' is the record's last byte with no terminator of its own; the zeros behind the copy end
  // the string.
  EXPECT_EQ(record.String(3), "x");
  EXPECT_EQ(record.Payload().size(), 4u);
  // The next record is shorter than the fields read from it: they read 0, the string ends.
  ASSERT_TRUE(reader.Next(pos, record));
  EXPECT_EQ(record.Op(), 'R');
  EXPECT_EQ(record.String(0), "y");
  EXPECT_EQ(record.I16(1), 0);
  EXPECT_EQ(record.U32(4), 0u);
  // Fields far outside any record read 0 and strings there are empty.
  EXPECT_EQ(record.I16(300), 0);
  EXPECT_EQ(record.String(300), "");
}

TEST(ScnRecordReader, AStringRunningToTheEndOfA255ByteRecordEndsInsideTheCopy) {
  std::vector<uint8_t> data(255, 'z');
  data[0] = 255;
  data[1] = ':';
  TScnRecordReader reader(data);
  TScnRecord record;
  uint32_t pos = 0;
  ASSERT_TRUE(reader.Next(pos, record));
  // 255 bytes less the length and op leave 253.
  EXPECT_EQ(record.String(0).size(), 253u);
}

}  // namespace
