#include "platform/sjis_code_point.h"

#include <array>
#include <mutex>
#include <string>

#include "platform/text_encoding.h"

namespace platform {
namespace {

constexpr uint32_t kUnknown = 0xFFFFFFFF;  // not converted yet
constexpr uint32_t kInvalid = 0xFFFFFFFE;  // no character of the code page

// Decodes s when it holds exactly one UTF-8 character.
std::optional<char32_t> SingleCodePoint(const std::string& s) {
  if (s.empty()) return std::nullopt;
  const auto b0 = static_cast<unsigned char>(s[0]);
  size_t len = b0 < 0x80 ? 1 : b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : 2;
  if (s.size() != len) return std::nullopt;
  char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (size_t i = 1; i < len; ++i) cp = cp << 6 | (static_cast<unsigned char>(s[i]) & 0x3F);
  return cp;
}

uint32_t Convert(uint16_t code) {
  std::string bytes;
  if (code > 0xFF) {
    if (!IsSjisLead(static_cast<unsigned char>(code >> 8))) return kInvalid;
    bytes += static_cast<char>(code >> 8);
  } else if (IsSjisLead(static_cast<unsigned char>(code))) {
    return kInvalid;
  }
  bytes += static_cast<char>(code & 0xFF);
  const std::optional<char32_t> cp = SingleCodePoint(SjisToUtf8(bytes));
  // The converter marks what it could not convert with U+FFFD, which code page 932 lacks.
  if (!cp || *cp == 0xFFFD) return kInvalid;
  return *cp;
}

}  // namespace

std::optional<char32_t> SjisCodeToUnicode(uint16_t code) {
  // Glyphs are asked for again and again; each code goes through the converter once.
  static std::mutex lock;
  static std::array<uint32_t, 0x10000> table = [] {
    std::array<uint32_t, 0x10000> t;
    t.fill(kUnknown);
    return t;
  }();
  std::lock_guard guard(lock);
  uint32_t& entry = table[code];
  if (entry == kUnknown) entry = Convert(code);
  if (entry == kInvalid) return std::nullopt;
  return static_cast<char32_t>(entry);
}

}  // namespace platform
