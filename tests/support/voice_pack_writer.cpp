/*
 * Collects voices back to back and encodes the records that refer to them; the span Add returns is
 * what PackVoiceRecord stores.
 */
#include "tests/support/voice_pack_writer.h"

#include "tests/support/le_write.h"

namespace testkit {

VoiceSpan VoicePackWriter::Add(std::string_view data) {
  VoiceSpan span{static_cast<uint32_t>(bytes_.size()), static_cast<uint32_t>(data.size())};
  bytes_ += data;
  return span;
}

std::string PackVoiceRecord(uint8_t character, VoiceSpan span, bool second_pack) {
  // Size lands at byte 12 and offset at 16, which makes 20 bytes in all.
  std::string r(12, '\0');
  r[8] = static_cast<char>(character);
  AppendLe32(r, span.size | (second_pack ? 0x80000000u : 0u));
  AppendLe32(r, span.offset);
  return r;
}

std::string PathVoiceRecord(uint8_t character, std::string_view path) {
  std::string r(16, '\0');
  r[8] = static_cast<char>(character);
  r[10] = static_cast<char>(0xFF);
  r += path;
  r += '\0';
  return r;
}

}  // namespace testkit
