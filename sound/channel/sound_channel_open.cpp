// Opening a source: format detection, the RIFF chunk walk and the Ogg Vorbis stream, read
// through callbacks that see only the stream's window of the file.
#include <algorithm>
#include <cstring>
#include <limits>

#include "sound/channel/riff_wave.h"
#include "sound/channel/sound_channel.h"
#include "sound/result_codes.h"

namespace {

constexpr uint16_t kWaveFormatPcm = 1;

}  // namespace

int32_t TSoundChannel::Open(const std::string& path, int32_t offset, int32_t size) {
  std::lock_guard lock(op_mutex_);
  JoinThreadsLocked(false);
  ReleaseSource();
  ready_ = false;
  path_ = path;
  start_offset_ = offset;
  file_ = platform::File::OpenRead(path_);
  if (!file_) return rk::kOpenFailed;
  // Size 0 reaches to the end of the file.
  const int64_t file_size = platform::FileSize(file_.get());
  section_size_ = size != 0 ? int64_t{size} : std::max<int64_t>(file_size - offset, 0);
  if (platform::FileSeek(file_.get(), offset) < 0) return rk::kReadFailed;
  return DetectFormat();
}

void TSoundChannel::ReleaseSource() {
  if (ogg_open_) {
    ov_clear(&ogg_);  // closes the file through SectionClose
    ogg_open_ = false;
  }
  file_.Reset();
  decoder_.Close();
  pending_.clear();
  pending_pos_ = 0;
}

bool TSoundChannel::ReopenFile() {
  if (!file_) file_ = platform::File::OpenRead(path_);
  return static_cast<bool>(file_);
}

int32_t TSoundChannel::DetectFormat() {
  ready_ = false;
  char magic[4];
  const long got = platform::FileRead(file_.get(), magic, sizeof magic);
  if (got < 0) return rk::kReadFailed;
  if (got < static_cast<long>(sizeof magic)) return rk::kBadStructure;

  if (std::memcmp(magic, "RIFF", 4) == 0) {
    file_.Reset();
    if (const int32_t r = ParseWave(); r != rk::kOk) return r;
    if (rk::FormatTag(format_chunk_) == kWaveFormatPcm) {
      kind_ = SourceKind::kPcm;
      buffer_format_ = rk::FormatRecord(format_chunk_);
    } else {
      kind_ = SourceKind::kCompressed;
    }
    ready_ = true;
    return rk::kOk;
  }
  if (std::memcmp(magic, "OggS", 4) == 0) {
    section_base_ = platform::FileSeek(file_.get(), -4, platform::SeekOrigin::Current);
    section_pos_ = 0;
    const int32_t r = OpenOgg();
    if (r == rk::kOk) {
      ov_clear(&ogg_);
      ogg_open_ = false;
    }
    kind_ = SourceKind::kOgg;
    file_.Reset();
    ready_ = true;
    return r;
  }
  return rk::kBadFormat;
}

// Reads the chunks of the WAVE file at the start offset. A compressed one gets a decoder to
// the channel's present buffer format: 44100 Hz 16-bit stereo on a new channel, otherwise
// the format of the source opened last.
int32_t TSoundChannel::ParseWave() {
  rk::WaveChunks chunks;
  if (const int32_t r = rk::ReadWaveChunks(path_, start_offset_, chunks); r != rk::kOk) return r;
  format_chunk_ = std::move(chunks.format);
  data_offset_ = chunks.data_offset;
  pcm_length_ = chunks.data_size;
  static_pcm_length_ = 0;
  if (rk::FormatTag(format_chunk_) == kWaveFormatPcm) {
    // Whole frames only: a torn last frame would shift every later pass and part.
    const uint16_t align = rk::FormatRecord(format_chunk_).block_align;
    if (align > 1) pcm_length_ -= pcm_length_ % align;
    static_pcm_length_ = pcm_length_;
    return rk::kOk;
  }
  if (decoder_.Open(format_chunk_, buffer_format_) != rk::kOk) return rk::kBadFormat;
  if (read_buffer_.size() != decoder_.PieceSize()) read_buffer_.resize(decoder_.PieceSize());
  return rk::kOk;
}

int32_t TSoundChannel::OpenOgg() {
  const ov_callbacks callbacks{&SectionRead, &SectionSeek, &SectionClose, &SectionTell};
  const int r = ov_open_callbacks(this, &ogg_, nullptr, 0, callbacks);
  if (r < 0) return r;  // vorbisfile leaves the file to us
  ogg_open_ = true;
  const vorbis_info* info = ov_info(&ogg_, -1);
  const ogg_int64_t samples = std::max<ogg_int64_t>(ov_pcm_total(&ogg_, -1), 0);
  const int channels = info ? info->channels : 0;
  pcm_length_ = static_cast<int32_t>(
      std::min<int64_t>(samples * channels * 2, std::numeric_limits<int32_t>::max()));
  static_pcm_length_ = 0;
  buffer_format_ = audio::MakePcmFormat(static_cast<uint16_t>(std::clamp(channels, 0, 0xFFFF)),
                                        info ? static_cast<uint32_t>(info->rate) : 0, 16);
  return rk::kOk;
}

size_t TSoundChannel::SectionRead(void* dst, size_t size, size_t count, void* self) {
  auto* c = static_cast<TSoundChannel*>(self);
  const int64_t room = c->section_size_ - c->section_pos_;
  if (room <= 0 || size == 0) return 0;
  const std::size_t want = std::min<std::size_t>(size * count, static_cast<std::size_t>(room));
  const long got = platform::FileRead(c->file_.get(), dst, want);
  if (got <= 0) return 0;
  c->section_pos_ += got;
  return static_cast<std::size_t>(got);
}

int TSoundChannel::SectionSeek(void* self, ogg_int64_t offset, int origin) {
  auto* c = static_cast<TSoundChannel*>(self);
  int64_t target = 0;
  switch (origin) {
    case SEEK_SET:
      target = c->section_base_ + offset;
      break;
    case SEEK_CUR:
      target = platform::FileTell(c->file_.get()) + offset;
      break;
    case SEEK_END:
      target = c->section_base_ + c->section_size_ + offset;
      break;
    default:
      return -1;
  }
  if (target < c->section_base_) return -1;  // nothing of the stream lies before its start
  const int64_t at = platform::FileSeek(c->file_.get(), target);
  if (at < 0) return -1;
  c->section_pos_ = at - c->section_base_;
  return 0;
}

int TSoundChannel::SectionClose(void* self) {
  static_cast<TSoundChannel*>(self)->file_.Reset();
  return 0;
}

long TSoundChannel::SectionTell(void* self) {
  auto* c = static_cast<TSoundChannel*>(self);
  c->section_pos_ = platform::FileTell(c->file_.get()) - c->section_base_;
  return static_cast<long>(c->section_pos_);
}
