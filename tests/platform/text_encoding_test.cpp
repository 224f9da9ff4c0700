#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include "platform/game_strings.h"

namespace {

std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

TEST(TextEncoding, KnownShiftJisSequences) {
  EXPECT_EQ(platform::texts::Skip(), Bytes({0x83, 0x58, 0x83, 0x4C, 0x83, 0x62, 0x83, 0x76}));
  EXPECT_EQ(platform::texts::FileNotFound().substr(0, 4), Bytes({0x83, 0x74, 0x83, 0x40}));
  // Characters only in the Windows code page: NEC special (①) and IBM extension (纊).
  EXPECT_EQ(platform::Utf8ToSjis("①"), Bytes({0x87, 0x40}));
  EXPECT_EQ(platform::SjisToUtf8(Bytes({0xED, 0x40})), "纊");
  EXPECT_EQ(platform::SjisToUtf8(Bytes({0x82, 0xA0, 'A', 0xB1})), "あAｱ");
}

TEST(TextEncoding, DamagedInputIsReplacedNotDropped) {
  // A lead byte at the end and an invalid pair.
  EXPECT_EQ(platform::SjisToUtf8(Bytes({'a', 0x82})), "a\xEF\xBF\xBD");
  EXPECT_EQ(platform::SjisToUtf8(Bytes({0x85, 0x40, 'b'})).back(), 'b');
}

}  // namespace
