// Hand-made RIFF bytes for the tests of broken and unusual WAVE files.
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/le_write.h"

namespace soundtest {

// A chunk: id, size, body, and the pad byte of an odd size. size_field replaces the size.
inline std::string Chunk(const std::string& id, const std::string& body, int64_t size_field = -1) {
  std::string out = id;
  testkit::AppendLe32(
      out, static_cast<uint32_t>(size_field >= 0 ? size_field : static_cast<int64_t>(body.size())));
  out += body;
  if (body.size() % 2 != 0) out += '\0';
  return out;
}

inline std::string Riff(const std::string& form, const std::string& chunks) {
  return Chunk("RIFF", form + chunks);
}

// The 16-byte body of a format chunk.
inline std::string FormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  std::string out;
  const uint16_t align = static_cast<uint16_t>(channels * (bits / 8));
  testkit::AppendLe16(out, tag);
  testkit::AppendLe16(out, channels);
  testkit::AppendLe32(out, rate);
  testkit::AppendLe32(out, rate * align);
  testkit::AppendLe16(out, align);
  testkit::AppendLe16(out, bits);
  return out;
}

}  // namespace soundtest
