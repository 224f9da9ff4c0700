// Voice packs (sound files back to back in one file) and the 20-byte voice records
// (tagVOICEREC) of the '#' record that point into them, or name a voice file by path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace testkit {

struct VoiceSpan {
  uint32_t offset = 0;
  uint32_t size = 0;
};

class VoicePackWriter {
 public:
  // Appends one voice's bytes and answers where they lie.
  VoiceSpan Add(std::string_view data);
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// A pack-form voice record of character; second_pack sets bit 31 of the size.
std::string PackVoiceRecord(uint8_t character, VoiceSpan span, bool second_pack = false);
// A path-form voice record: byte 10 is 0xFF and the path runs from byte 16, NUL-terminated.
std::string PathVoiceRecord(uint8_t character, std::string_view path);

}  // namespace testkit
