#include "platform/sjis_code_point.h"

#include <gtest/gtest.h>

namespace {

TEST(SjisCodePoint, ConvertsThroughCodePage932) {
  struct Case {
    uint16_t code;
    std::optional<char32_t> expected;
  };
  const Case cases[] = {
      {0x41, U'A'},            // ASCII
      {0xB1, U'ｱ'},            // half-width katakana
      {0x82A0, U'あ'},         // hiragana
      {0x8ABF, U'漢'},         // kanji
      {0x8140, U'　'},         // full-width space
      {0x8740, U'①'},          // NEC special character, only in the Windows code page
      {0xED40, U'纊'},         // IBM extension
      {0x82, std::nullopt},    // a lead byte alone
      {0x4142, std::nullopt},  // two single bytes
      {0x8220, std::nullopt},  // bad trail byte
      {0x82FF, std::nullopt},  // bad trail byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::SjisCodeToUnicode(c.code), c.expected) << std::hex << c.code;
    // The answer is kept; asking again must give the same.
    EXPECT_EQ(platform::SjisCodeToUnicode(c.code), c.expected) << std::hex << c.code;
  }
}

}  // namespace
