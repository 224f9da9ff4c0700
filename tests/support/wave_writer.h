// Builds RIFF WAVE files of plain PCM in memory: 8-bit unsigned or 16-bit signed samples,
// mono or stereo (interleaved left, right), any rate.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace testkit {

class WaveWriter {
 public:
  WaveWriter(uint16_t channels, uint32_t rate, uint16_t bits)
      : channels_(channels), rate_(rate), bits_(bits) {}

  // Sample data, as many as given (interleaved for stereo). Use the one that fits bits.
  WaveWriter& Samples8(std::span<const uint8_t> samples);
  WaveWriter& Samples16(std::span<const int16_t> samples);
  // A chunk of another kind placed inside the "WAVE" form before the format chunk.
  WaveWriter& ChunkBeforeFormat(std::string id, std::string body);

  // "RIFF" size "WAVE", then the extra chunk if any, "fmt " (16 bytes), "data".
  std::string Build() const;
  // Bytes before the first sample in the built file.
  std::size_t DataOffset() const;

 private:
  uint16_t channels_;
  uint32_t rate_;
  uint16_t bits_;
  std::string data_;
  std::string extra_id_;
  std::string extra_body_;
};

}  // namespace testkit
