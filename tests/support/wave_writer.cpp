/*
 * Builds a PCM wave file in memory from stored samples, with an optional extra chunk ahead of the
 * format chunk. DataOffset repeats the layout that Build writes, so the two must change together.
 */
#include "tests/support/wave_writer.h"

#include "tests/support/le_write.h"

namespace testkit {

// Replaces earlier samples and leaves bits_ alone, so the sample width has to be set to match.
WaveWriter& WaveWriter::Samples8(std::span<const uint8_t> samples) {
  data_.assign(reinterpret_cast<const char*>(samples.data()), samples.size());
  return *this;
}

WaveWriter& WaveWriter::Samples16(std::span<const int16_t> samples) {
  data_.clear();
  for (int16_t s : samples) AppendLe16(data_, static_cast<uint16_t>(s));
  return *this;
}

WaveWriter& WaveWriter::ChunkBeforeFormat(std::string id, std::string body) {
  extra_id_ = std::move(id);
  extra_body_ = std::move(body);
  return *this;
}

std::size_t WaveWriter::DataOffset() const {
  // Without an extra chunk the samples start at 12 + 8 + 16 + 8 = 44. A 3-byte body adds 8 + 3 + 1
  // pad byte, giving 56. This counts on a four-character id.
  std::size_t extra = extra_id_.empty() ? 0 : 8 + extra_body_.size() + extra_body_.size() % 2;
  return 12 + extra + 8 + 16 + 8;
}

std::string WaveWriter::Build() const {
  std::string body = "WAVE";
  if (!extra_id_.empty()) {
    body += extra_id_;
    AppendLe32(body, static_cast<uint32_t>(extra_body_.size()));
    body += extra_body_;
    if (extra_body_.size() % 2 != 0) body += '\0';  // chunks are padded to even sizes
  }
  const uint16_t align = static_cast<uint16_t>(channels_ * (bits_ / 8));
  body += "fmt ";
  AppendLe32(body, 16);
  AppendLe16(body, 1);  // PCM
  AppendLe16(body, channels_);
  AppendLe32(body, rate_);
  AppendLe32(body, rate_ * align);
  AppendLe16(body, align);
  AppendLe16(body, bits_);
  body += "data";
  AppendLe32(body, static_cast<uint32_t>(data_.size()));
  body += data_;
  // The pad byte is not part of the chunk size written above, but the RIFF size below includes it.
  if (data_.size() % 2 != 0) body += '\0';

  std::string out = "RIFF";
  AppendLe32(out, static_cast<uint32_t>(body.size()));
  return out + body;
}

}  // namespace testkit
