// The chunk walk of a RIFF WAVE file: find the "WAVE" form, read its format chunk, and find
// the "data" chunk that follows it. Chunk sizes come from the file and are checked against
// the file's end before anything is read or allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sound/device/audio_format.h"

namespace rk {

// A format chunk is the 18-byte wave format record followed by up to 256 extra bytes; the
// bytes of a longer chunk beyond that are skipped.
inline constexpr std::size_t kFormatRecordBytes = 18;
inline constexpr std::size_t kMaxFormatChunkBytes = kFormatRecordBytes + 256;
inline constexpr std::size_t kMinFormatChunkBytes = 16;

// Byte offsets inside the format chunk.
inline constexpr std::size_t kFmtTag = 0;
inline constexpr std::size_t kFmtChannels = 2;
inline constexpr std::size_t kFmtRate = 4;
inline constexpr std::size_t kFmtAvgBytes = 8;
inline constexpr std::size_t kFmtBlockAlign = 12;
inline constexpr std::size_t kFmtBits = 14;
inline constexpr std::size_t kFmtExtraSize = 16;

struct WaveChunks {
  std::vector<uint8_t> format;  // the format chunk as read (16..kMaxFormatChunkBytes bytes)
  int64_t data_offset = 0;      // file position of the first byte of the "data" contents
  int32_t data_size = 0;        // bytes of "data", held to what the file really holds
};

// Reads the WAVE file that starts at offset in the file at path. 0, or kOpenFailed when the
// file cannot be opened, kBadStructure when the "WAVE" form, the format chunk (or 16 bytes
// of it) or a "data" chunk after the format chunk is missing.
int32_t ReadWaveChunks(const std::string& path, int64_t offset, WaveChunks& out);

// The format chunk's fields. Missing trailing bytes read as 0.
uint16_t FormatTag(std::span<const uint8_t> format);
// The PCM format the first 16 bytes describe (the tag included, unchanged).
audio::PcmFormat FormatRecord(std::span<const uint8_t> format);
// The extra bytes after the 18-byte record: as many as the record's size field says, held to
// the bytes present.
std::span<const uint8_t> FormatExtra(std::span<const uint8_t> format);

}  // namespace rk
