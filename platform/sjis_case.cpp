#include "platform/sjis_case.h"

#include "platform/text_encoding.h"

namespace platform {
namespace {

// The capital of a double-byte small letter, as its trail byte; 0 when there is none.
unsigned char UpperTrail(unsigned char lead, unsigned char trail) {
  switch (lead) {
    case 0x82:  // full-width a-z at 0x8281-0x829A, A-Z at 0x8260-0x8279
      return (trail >= 0x81 && trail <= 0x9A) ? trail - 0x21 : 0;
    case 0x83:  // Greek: small 0x83BF-0x83D6, capital 0x839F-0x83B6
      return (trail >= 0xBF && trail <= 0xD6) ? trail - 0x20 : 0;
    case 0x84:  // Cyrillic: small 0x8470-0x8491 without 0x847F, capital 0x8440-0x8460
      if (trail >= 0x70 && trail <= 0x7E) return trail - 0x30;
      if (trail >= 0x80 && trail <= 0x91) return trail - 0x31;
      return 0;
    default:
      return 0;
  }
}

}  // namespace

std::string SjisUpperCase(std::string_view sjis) {
  std::string out(sjis);
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto c = static_cast<unsigned char>(out[i]);
    if (IsSjisLead(c) && i + 1 < out.size()) {
      if (unsigned char t = UpperTrail(c, static_cast<unsigned char>(out[i + 1])))
        out[i + 1] = static_cast<char>(t);
      ++i;
    } else if (c >= 'a' && c <= 'z') {
      out[i] = static_cast<char>(c - 32);
    }
  }
  return out;
}

}  // namespace platform
