// Filling the buffer: whole sounds once, streams half by half, from plain PCM, from
// compressed WAVE data through the decoder, or from Ogg Vorbis; loops restart the data
// without a gap and the parts of a music track follow each other inside one fill.
#include <algorithm>
#include <cstring>
#include <new>

#include "sound/channel/sound_channel.h"
#include "sound/result_codes.h"

namespace {

constexpr std::size_t kReadPiece = 32000;
// The decoder's tail at the end of a part is a few frames; a hostile stream gets no more.
constexpr std::size_t kPartTailLimit = 1 << 20;

}  // namespace

void TSoundChannel::Silence(std::span<uint8_t> bytes) const {
  const audio::PcmFormat& format = buffer_ ? buffer_->Format() : buffer_format_;
  std::memset(bytes.data(), audio::SilenceByte(format), bytes.size());
}

int32_t TSoundChannel::ClearBuffer() {
  if (!buffer_) return rk::kNoBuffer;
  audio::BufferLock lock = buffer_->Lock(0, buffer_size_);
  if (!lock) return rk::kLockFailed;
  Silence(lock.bytes());
  return rk::kOk;
}

int32_t TSoundChannel::Prepare() {
  half_index_ = 0;
  pending_.clear();
  pending_pos_ = 0;
  part_index_ = 0;
  pass_bytes_ = 0;
  if (ogg_open_) {
    ov_clear(&ogg_);
    ogg_open_ = false;
  }
  if (!ReopenFile()) return kind_ == SourceKind::kOgg ? rk::kOggReopen : rk::kOpenFailed;
  if (kind_ == SourceKind::kOgg) {
    platform::FileSeek(file_.get(), section_base_);
    section_pos_ = 0;
    const ov_callbacks callbacks{&SectionRead, &SectionSeek, &SectionClose, &SectionTell};
    if (ov_open_callbacks(this, &ogg_, nullptr, 0, callbacks) < 0) return rk::kOggReopen;
    ogg_open_ = true;
  } else {
    platform::FileSeek(file_.get(), data_offset_);
    // A decoder starts afresh with every play.
    if (kind_ == SourceKind::kCompressed && decoder_.Open(format_chunk_, buffer_format_) != rk::kOk)
      return rk::kBadFormat;
  }

  if (!track_ && kind_ == SourceKind::kPcm && pcm_length_ >= 0 &&
      static_cast<uint32_t>(pcm_length_) <= buffer_size_) {
    // Fits the buffer: written once, played once whatever the loop count.
    streaming_ = false;
    ClearBuffer();
    const int32_t r = Fill(0, static_cast<uint32_t>(pcm_length_));
    file_.Reset();
    return r;
  }
  streaming_ = true;
  const int32_t r = Fill(0, buffer_size_ / 2);
  half_index_ = 1;
  return r;
}

int32_t TSoundChannel::RefillHalf() {
  const uint32_t half = buffer_size_ / 2;
  const int32_t r = Fill(half_index_ == 1 ? half : 0, half);
  half_index_ = 1 - half_index_;
  return r;
}

int32_t TSoundChannel::Fill(uint32_t offset, uint32_t length) {
  if (loops_left_ < 0) return -1;  // the stream has ended
  if (!buffer_) return rk::kNoBuffer;
  if (length == 0) return 0;
  audio::BufferLock lock = buffer_->Lock(offset, length);
  if (!lock) {
    buffer_->Stop();
    return rk::kLockFailed;
  }
  const std::span<uint8_t> dst = lock.bytes();
  if (loops_left_ == 0) {
    Silence(dst);
    loops_left_ = -1;
    return 0;
  }
  // Runs on the notification thread too, where an exception would end the process.
  try {
    switch (kind_) {
      case SourceKind::kPcm:
        return ReadPcm(dst);
      case SourceKind::kCompressed:
        return ReadConverted(dst);
      case SourceKind::kOgg:
        return ReadOgg(dst);
      default:
        return rk::kBadFormat;
    }
  } catch (const std::bad_alloc&) {
    return kind_ == SourceKind::kCompressed ? rk::kConversion : rk::kReadFailed;
  }
}

int32_t TSoundChannel::ReadPcm(std::span<uint8_t> dst) {
  const std::size_t piece_limit = read_buffer_.empty() ? kReadPiece : read_buffer_.size();
  std::size_t pos = 0;
  while (pos < dst.size()) {
    const std::size_t piece = std::min(piece_limit, dst.size() - pos);
    const std::size_t want =
        static_cast<std::size_t>(std::clamp<int64_t>(bytes_left_, 0, static_cast<int64_t>(piece)));
    const long got = want == 0 ? 0 : ReadSource(dst.data() + pos, want);
    if (got < 0) return rk::kReadFailed;
    pos += static_cast<std::size_t>(got);
    bytes_left_ -= got;
    pass_bytes_ += got;
    // A file that ends before its data chunk does ends the pass there.
    if (got == 0 || bytes_left_ <= 0) {
      if (!EndOfPass(dst, pos)) break;
    }
  }
  return static_cast<int32_t>(dst.size());
}

int32_t TSoundChannel::ReadOgg(std::span<uint8_t> dst) {
  const std::size_t piece_limit = read_buffer_.empty() ? kReadPiece : read_buffer_.size();
  const std::size_t frame = std::max<std::size_t>(buffer_format_.block_align, 1);
  std::size_t pos = 0;
  while (pos < dst.size()) {
    std::size_t want = std::min(piece_limit, dst.size() - pos);
    want -= want % frame;
    if (want == 0 || !ogg_open_) {
      Silence(dst.subspan(pos));
      break;
    }
    int section = 0;
    const long got = ov_read(&ogg_, reinterpret_cast<char*>(dst.data() + pos),
                             static_cast<int>(want), 0, 2, 1, &section);
    if (got < 0) return rk::kReadFailed;
    if (got == 0) {
      if (!EndOfPass(dst, pos)) break;
      continue;
    }
    pos += static_cast<std::size_t>(got);
    pass_bytes_ += got;
  }
  return static_cast<int32_t>(dst.size());
}

int32_t TSoundChannel::ReadConverted(std::span<uint8_t> dst) {
  std::size_t pos = 0;
  while (pos < dst.size()) {
    if (pending_pos_ < pending_.size()) {
      const std::size_t n = std::min(pending_.size() - pending_pos_, dst.size() - pos);
      std::memcpy(dst.data() + pos, pending_.data() + pending_pos_, n);
      pending_pos_ += n;
      pos += n;
      if (pending_pos_ == pending_.size()) {
        pending_.clear();
        pending_pos_ = 0;
      }
      continue;
    }
    // What was read is converted in pieces no larger than the space left.
    const int32_t took = decoder_.Take(pending_, dst.size() - pos);
    if (took < 0) return rk::kConversion;
    if (took > 0) {
      pass_bytes_ += took;
      continue;
    }
    // The pass ends once its converted bytes are all written.
    if (bytes_left_ <= 0) {
      if (!EndOfPass(dst, pos)) break;
      continue;
    }
    const std::size_t piece = decoder_.PieceSize();
    if (read_buffer_.size() < piece) read_buffer_.resize(piece);
    const std::size_t want =
        static_cast<std::size_t>(std::min<int64_t>(bytes_left_, static_cast<int64_t>(piece)));
    const long got = ReadSource(read_buffer_.data(), want);
    if (got < 0) return rk::kReadFailed;
    if (got == 0) {  // the file ends before its data chunk does
      bytes_left_ = 0;
      continue;
    }
    bytes_left_ -= got;
    if (decoder_.Feed(std::span(read_buffer_.data(), static_cast<std::size_t>(got))) != rk::kOk)
      return rk::kConversion;
  }
  return static_cast<int32_t>(dst.size());
}

long TSoundChannel::ReadSource(void* dst, std::size_t count) {
  const int64_t budget = read_budget_.load();
  if (budget == 0) return -1;
  if (budget > 0) count = static_cast<std::size_t>(std::min<int64_t>(budget, count));
  const long got = platform::FileRead(file_.get(), dst, count);
  if (budget > 0 && got > 0) read_budget_ = budget - got;
  return got;
}

bool TSoundChannel::EndOfPass(std::span<uint8_t> dst, std::size_t pos) {
  if (loops_left_ < kEndlessLoops) --loops_left_;
  if (loops_left_ > 0) {
    // A pass that delivered nothing would repeat forever inside this fill: the stream ends.
    if (pass_bytes_ > 0) {
      pass_bytes_ = 0;
      if (kind_ == SourceKind::kOgg) {
        if (ov_pcm_seek(&ogg_, 0) == 0) return true;
      } else if (platform::FileSeek(file_.get(), data_offset_) == data_offset_) {
        bytes_left_ = pcm_length_;
        return true;
      }
    }
  } else if (NextPart()) {
    pass_bytes_ = 0;
    return true;
  }
  // The end: what the decoder still holds, as far as it fits, then silence.
  if (kind_ == SourceKind::kCompressed && decoder_.IsOpen() && decoder_.Finish() == rk::kOk &&
      decoder_.Take(pending_, dst.size() - pos) > 0 && pending_pos_ < pending_.size()) {
    const std::size_t n = std::min(pending_.size() - pending_pos_, dst.size() - pos);
    std::memcpy(dst.data() + pos, pending_.data() + pending_pos_, n);
    pos += n;
  }
  pending_.clear();
  pending_pos_ = 0;
  decoder_.Close();
  Silence(dst.subspan(pos));
  loops_left_ = 0;
  return false;
}

bool TSoundChannel::NextPart() {
  if (!track_) return false;
  ++part_index_;
  if (part_index_ >= UsedPartCount(*track_)) return false;
  const tagWSMPART& part = track_->Parts[static_cast<std::size_t>(part_index_)];
  // A later part with a loop count of 0 or less plays once.
  loops_left_ = part.LoopCount > 0 ? part.LoopCount : 1;
  const WsmStream stream = WsmContainer::LaterPartStream(*track_, part_index_);
  if (kind_ == SourceKind::kOgg) {
    if (ogg_open_) {
      ov_clear(&ogg_);
      ogg_open_ = false;
    }
    if (!ReopenFile()) return false;
    section_base_ = stream.offset;
    section_size_ = stream.size;
    section_pos_ = 0;
    platform::FileSeek(file_.get(), section_base_);
    const ov_callbacks callbacks{&SectionRead, &SectionSeek, &SectionClose, &SectionTell};
    if (ov_open_callbacks(this, &ogg_, nullptr, 0, callbacks) < 0) return false;
    ogg_open_ = true;
    return true;
  }
  // RIFF: the part's own chunks give its data; converted bytes of the part before stay
  // pending and are written first.
  if (kind_ == SourceKind::kCompressed && decoder_.IsOpen() && decoder_.Finish() == rk::kOk)
    decoder_.Take(pending_, kPartTailLimit);
  file_.Reset();
  start_offset_ = stream.offset;
  if (ParseWave() != rk::kOk) return false;
  if (!ReopenFile() || platform::FileSeek(file_.get(), data_offset_) != data_offset_) return false;
  bytes_left_ = pcm_length_;
  return true;
}

int32_t TSoundChannel::FillStatic() {
  std::lock_guard lock(op_mutex_);
  half_index_ = 0;
  if (!ReopenFile()) return rk::kOpenFailed;
  if (kind_ != SourceKind::kPcm) return rk::kBadFormat;
  platform::FileSeek(file_.get(), data_offset_);
  streaming_ = false;
  read_buffer_.assign(kReadPiece, 0);
  bytes_left_ = static_pcm_length_;
  pass_bytes_ = 0;
  loops_left_ = 1;
  const int32_t r = Fill(0, static_cast<uint32_t>(std::max(pcm_length_, 0)));
  file_.Reset();
  read_buffer_ = {};
  return r;
}
