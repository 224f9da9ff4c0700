/*
 * Walks the chunks of a RIFF file by absolute file position and turns a format chunk's raw bytes
 * into fields. ReadWaveChunks narrows the search step by step: a "WAVE" form, "fmt " inside it,
 * then "data" behind that, each step starting from the position the one before found. The format
 * accessors touch no file and work on the bytes it stored, in any order.
 */
#include "sound/channel/riff_wave.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/file_io.h"
#include "platform/le_bytes.h"
#include "sound/result_codes.h"

namespace rk {
namespace {

// A field only partly present reads as 0 as a whole: a 17-byte chunk has no extra size.
uint16_t U16At(std::span<const uint8_t> bytes, std::size_t at) {
  if (at + 2 > bytes.size()) return 0;
  return LeU16(bytes.data() + at);
}

uint32_t U32At(std::span<const uint8_t> bytes, std::size_t at) {
  if (at + 4 > bytes.size()) return 0;
  return LeU32(bytes.data() + at);
}

struct ChunkHeader {
  std::array<char, 4> id{};
  uint32_t size = 0;
  int64_t body = 0;  // file position of the contents
};

bool IdIs(const std::array<char, 4>& id, const char* want) {
  return std::memcmp(id.data(), want, 4) == 0;
}

// Chunks are padded to an even size.
int64_t ChunkEnd(const ChunkHeader& chunk) {
  // Size 5 at body 100 ends at 106. The sum is 64-bit, so a size near 4 GB cannot wrap back.
  return chunk.body + int64_t{chunk.size} + (chunk.size & 1);
}

// On success the file stands at the first byte of the contents.
bool ReadHeader(const platform::File& file, int64_t at, int64_t limit, ChunkHeader& out) {
  if (at < 0 || limit - at < 8) return false;
  uint8_t raw[8];
  if (platform::FileSeek(file.get(), at) != at) return false;
  if (platform::FileRead(file.get(), raw, sizeof raw) != static_cast<long>(sizeof raw))
    return false;
  std::memcpy(out.id.data(), raw, 4);
  out.size = LeU32(raw + 4);
  out.body = at + 8;
  return true;
}

// Looks for a chunk with id among the chunks from `at` up to `limit`, as a descent into a
// chunk of that kind would.
bool FindChunk(const platform::File& file, int64_t at, int64_t limit, const char* id,
               ChunkHeader& out) {
  // Each step moves on by at least the 8 header bytes, so the walk ends even on zero-sized chunks.
  while (ReadHeader(file, at, limit, out)) {
    if (IdIs(out.id, id)) return true;
    at = ChunkEnd(out);
  }
  return false;
}

}  // namespace

int32_t ReadWaveChunks(const std::string& path, int64_t offset, WaveChunks& out) {
  platform::File file = platform::File::OpenRead(path);
  if (!file) return kOpenFailed;
  const int64_t file_end = platform::FileSize(file.get());
  if (file_end < 0) return kOpenFailed;

  // The "RIFF" chunk whose form type is "WAVE", among the chunks from the offset on.
  ChunkHeader riff;
  int64_t at = offset;
  for (;;) {
    if (!FindChunk(file, at, file_end, "RIFF", riff)) return kBadStructure;
    char form[4];
    // No seek is needed, as the header read left the file at the form type.
    if (riff.size >= 4 && file_end - riff.body >= 4 &&
        platform::FileRead(file.get(), form, 4) == 4 && std::memcmp(form, "WAVE", 4) == 0)
      break;
    at = ChunkEnd(riff);
  }
  const int64_t form_end = std::min(riff.body + int64_t{riff.size}, file_end);

  ChunkHeader fmt;
  if (!FindChunk(file, riff.body + 4, form_end, "fmt ", fmt)) return kBadStructure;
  if (fmt.size < kMinFormatChunkBytes) return kBadStructure;
  const std::size_t keep = std::min<std::size_t>(fmt.size, kMaxFormatChunkBytes);
  // The whole declared size must be present, even where only the first part is kept.
  if (file_end - fmt.body < static_cast<int64_t>(fmt.size)) return kBadStructure;
  out.format.assign(keep, 0);
  if (platform::FileSeek(file.get(), fmt.body) != fmt.body ||
      platform::FileRead(file.get(), out.format.data(), keep) != static_cast<long>(keep))
    return kBadStructure;

  ChunkHeader data;
  if (!FindChunk(file, ChunkEnd(fmt), form_end, "data", data)) return kBadStructure;
  out.data_offset = data.body;
  const int64_t present = std::max<int64_t>(file_end - data.body, 0);
  // Held to the file's end, not the form's: 1000 bytes declared with 600 present give 600.
  out.data_size =
      static_cast<int32_t>(std::min<int64_t>({int64_t{data.size}, present, int64_t{INT32_MAX}}));
  return kOk;
}

uint16_t FormatTag(std::span<const uint8_t> format) {
  return U16At(format, kFmtTag);
}

audio::PcmFormat FormatRecord(std::span<const uint8_t> format) {
  audio::PcmFormat f;
  f.format_tag = U16At(format, kFmtTag);
  f.channels = U16At(format, kFmtChannels);
  f.samples_per_sec = U32At(format, kFmtRate);
  f.avg_bytes_per_sec = U32At(format, kFmtAvgBytes);
  f.block_align = U16At(format, kFmtBlockAlign);
  f.bits_per_sample = U16At(format, kFmtBits);
  return f;
}

std::span<const uint8_t> FormatExtra(std::span<const uint8_t> format) {
  if (format.size() <= kFormatRecordBytes) return {};
  const std::size_t declared = U16At(format, kFmtExtraSize);
  // With 50 bytes, 32 follow the record, so a declared 100 gives 32.
  return format.subspan(kFormatRecordBytes, std::min(declared, format.size() - kFormatRecordBytes));
}

}  // namespace rk
