#include "platform/sjis_case.h"

#include <gtest/gtest.h>

#include "platform/text_encoding.h"

namespace {

using platform::SjisToUtf8;
using platform::SjisUpperCase;
using platform::Utf8ToSjis;

TEST(SjisUpperCase, LettersOfEveryAlphabetBecomeCapitals) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"mainwin赤.bmp", "MAINWIN赤.BMP"}, {"ａｂｚ", "ＡＢＺ"}, {"αβω", "ΑΒΩ"}, {"абояё", "АБОЯЁ"},
      {"漢ＡΩЯ09_", "漢ＡΩЯ09_"},  // what is not a small letter stays
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(SjisToUtf8(SjisUpperCase(Utf8ToSjis(in))), out);
  }
}

TEST(SjisUpperCase, TrailBytesAreNotLetters) {
  // Trail bytes 0x61 and 0x7A: "ヂ" 83 61, "ホ" 83 7A, "Ｂ" 82 61.
  const std::string kana = Utf8ToSjis("ヂホＢ");
  ASSERT_EQ(kana, "\x83\x61\x83\x7A\x82\x61");
  EXPECT_EQ(SjisUpperCase(kana), kana);
  EXPECT_EQ(SjisUpperCase("a\x83"), "A\x83");  // a lone lead byte at the end
}

}  // namespace
