#include "platform/window/box_text_wrap.h"

#include <cstdint>
#include <vector>

namespace platform {
namespace {

struct Glyph {
  std::string_view bytes;  // one code point's UTF-8 bytes
  char32_t code = 0;
};

// The code points of a line; a malformed byte stands for itself.
std::vector<Glyph> Glyphs(std::string_view line) {
  std::vector<Glyph> out;
  std::size_t i = 0;
  while (i < line.size()) {
    const auto lead = static_cast<unsigned char>(line[i]);
    const std::size_t length = lead < 0x80    ? 1
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC0 ? 2
                                              : 1;
    if (i + length > line.size()) {
      out.push_back({line.substr(i, 1), lead});
      ++i;
      continue;
    }
    char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k)
      code = code << 6 | (static_cast<unsigned char>(line[i + k]) & 0x3F);
    out.push_back({line.substr(i, length), code});
    i += length;
  }
  return out;
}

bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
}

// Characters that never start a line: closing brackets and the marks that end a phrase.
bool ClosesPhrase(char32_t c) {
  constexpr std::u32string_view kClosing = U"、。，．」』）］｝〕〉》】！？：；ー…,.!?:;)]}";
  return kClosing.find(c) != std::u32string_view::npos;
}

bool IsWordPart(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

void WrapLine(std::string_view line, int max_width, int em, std::string& out) {
  const std::vector<Glyph> glyphs = Glyphs(line);
  auto width = [em](const Glyph& g) { return IsWide(g.code) ? em : (em + 1) / 2; };
  std::size_t start = 0;
  while (start < glyphs.size()) {
    // The most glyphs from start that fit (at least one).
    std::size_t end = start;
    int used = 0;
    while (end < glyphs.size() && (end == start || used + width(glyphs[end]) <= max_width))
      used += width(glyphs[end++]);
    if (end < glyphs.size()) {
      std::size_t cut = end;
      // Closing punctuation goes with the character before it.
      while (cut > start + 1 && ClosesPhrase(glyphs[cut].code)) --cut;
      // A word that was cut moves to the next line whole, when it is not the whole line.
      if (IsWordPart(glyphs[cut].code) && IsWordPart(glyphs[cut - 1].code)) {
        std::size_t word = cut;
        while (word > start && IsWordPart(glyphs[word - 1].code)) --word;
        if (word > start) cut = word;
      }
      end = cut;
    }
    for (std::size_t i = start; i < end; ++i) out.append(glyphs[i].bytes);
    if (end < glyphs.size()) out.push_back('\n');
    start = end;
  }
}

}  // namespace

std::string WrapBoxText(std::string_view text, int max_width, int em) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    WrapLine(text.substr(start, end - start), max_width, em, out);
    if (end == std::string_view::npos) return out;
    out.push_back('\n');
    start = end + 1;
  }
}

}  // namespace platform
