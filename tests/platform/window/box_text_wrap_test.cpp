// Line breaks that keep a message box within the desktop, on an em of 10 pixels: wide
// characters take 10, others 5.
#include "platform/window/box_text_wrap.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// Each row gives a text, a width limit in pixels and the text expected with its breaks added.
TEST(BoxTextWrapTest, BreaksLinesThatWouldNotFit) {
  struct Row {
    const char* what;
    std::string text;
    int max_width;
    std::string wrapped;
  };
  // The limit itself still fits: 11 narrow characters make 55. In the full stop row three wide
  // characters fill 30, but the stop may not start a line, so it takes the character before it
  // along. In the word row 20 + 35 = 55 passes 50, so the word moves down, where one more wide
  // character makes 45.
  const Row rows[] = {
      {"a line that fits stays", "Not loaded.", 55, "Not loaded."},
      {"wide characters take an em", "あいうえお", 30, "あいう\nえお"},
      {"narrow ones half of one", "ｱｲｳｴｵ", 20, "ｱｲｳｴ\nｵ"},
      {"the text's own breaks stay", "あいうえ\nか", 20, "あい\nうえ\nか"},
      {"closing punctuation keeps the character before it", "あいう。え", 30, "あい\nう。え"},
      {"so does a closing bracket before a full stop", "あい」。え", 30, "あ\nい」。\nえ"},
      {"a word moves to the next line whole", "画面800x600です", 50, "画面\n800x600で\nす"},
      {"a word longer than a line is cut", "abcdefghij", 20, "abcd\nefgh\nij"},
      {"a line narrower than one character takes one", "あい", 5, "あ\nい"},
      {"a malformed byte is a narrow character", "あ\xff", 10, "あ\n\xff"},
      {"an empty text stays empty", "", 10, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(WrapBoxText(row.text, row.max_width, 10), row.wrapped);
  }
}

}  // namespace
}  // namespace platform
