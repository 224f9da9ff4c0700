/*
 * Turns wave data, plain or compressed, into PCM of a target format with libavcodec and
 * libswresample. Open chooses the decoder from the wave's format chunk, Convert takes the data
 * piece by piece, and Drain fetches what is still held back at the end. Data runs through Decode,
 * ReceiveFrames and Resample, which appends to the caller's vector and never clears it. After
 * Drain the decoder has been told that the stream is over, so further data needs a new Open.
 */
#include "sound/channel/compressed_wave_decoder.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include "sound/channel/riff_wave.h"
#include "sound/result_codes.h"

namespace rk {
namespace {

constexpr uint32_t kPieceBytes = 32000;
constexpr uint16_t kTagPcm = 0x0001;
constexpr uint16_t kTagFloat = 0x0003;
constexpr uint16_t kTagExtensible = 0xFFFE;
// In the extensible record's extra bytes, the sub-format GUID begins with the plain tag.
constexpr std::size_t kExtensibleSubFormat = 6;

// Wave PCM is unsigned at 8 bits and signed little-endian above that. A width not listed gives
// AV_CODEC_ID_NONE, which Open turns into kBadFormat.
AVCodecID PcmCodec(uint16_t tag, uint16_t bits) {
  if (tag == kTagFloat) {
    return bits == 64   ? AV_CODEC_ID_PCM_F64LE
           : bits == 32 ? AV_CODEC_ID_PCM_F32LE
                        : AV_CODEC_ID_NONE;
  }
  switch (bits) {
    case 8:
      return AV_CODEC_ID_PCM_U8;
    case 16:
      return AV_CODEC_ID_PCM_S16LE;
    case 24:
      return AV_CODEC_ID_PCM_S24LE;
    case 32:
      return AV_CODEC_ID_PCM_S32LE;
    default:
      return AV_CODEC_ID_NONE;
  }
}

// The decoder for a wave format tag, by the table of RIFF audio tags that libavformat keeps.
AVCodecID CodecFor(std::span<const uint8_t> format) {
  uint16_t tag = FormatTag(format);
  const uint16_t bits = FormatRecord(format).bits_per_sample;
  if (tag == kTagExtensible) {
    const std::span<const uint8_t> extra = FormatExtra(format);
    // Both bytes of the tag must be present, so at least 8 extra bytes are needed. They are stored
    // low byte first: 0x03, 0x00 gives 0x0003, float.
    if (extra.size() < kExtensibleSubFormat + 2) return AV_CODEC_ID_NONE;
    tag = static_cast<uint16_t>(extra[kExtensibleSubFormat] | extra[kExtensibleSubFormat + 1] << 8);
  }
  // The tag of PCM or float does not tell the sample width, so these two go by the bits instead of
  // the tag table.
  if (tag == kTagPcm || tag == kTagFloat) return PcmCodec(tag, bits);
  // av_codec_get_id expects a list of tables closed by a null pointer.
  const AVCodecTag* const tables[] = {avformat_get_riff_audio_tags(), nullptr};
  return av_codec_get_id(tables, tag);
}

// Relies on the order of libavcodec's enum, where the PCM codecs stand from the first audio id up
// to the first ADPCM one.
bool IsPcmFamily(AVCodecID id) {
  return id >= AV_CODEC_ID_FIRST_AUDIO && id < AV_CODEC_ID_ADPCM_IMA_QT;
}

}  // namespace

// Gives a piece of whole blocks. An alignment of 0, 1 or 2 takes 32000 as it is, which also keeps
// 0 out of the division. Larger ones round up past it: 1024 gives (31 + 1) * 1024 = 32768, and 4
// gives 32004, a block more than needed.
uint32_t CompressedWaveDecoder::PieceSizeFor(uint16_t block_align) {
  if (block_align <= 2) return kPieceBytes;
  return (kPieceBytes / block_align + 1) * block_align;
}

CompressedWaveDecoder::~CompressedWaveDecoder() {
  Close();
}

// Works on a half-opened or already closed decoder, since the libav free functions accept null and
// reset the pointers; parser_ is reset by hand. Open's failure paths depend on this. Freeing the
// context also frees its extradata.
void CompressedWaveDecoder::Close() {
  if (parser_) av_parser_close(parser_);
  parser_ = nullptr;
  avcodec_free_context(&codec_);
  swr_free(&swr_);
  av_packet_free(&packet_);
  av_frame_free(&frame_);
}

int32_t CompressedWaveDecoder::Open(std::span<const uint8_t> format_chunk,
                                    const audio::PcmFormat& target) {
  // Drops the old resampler too, so the next first frame sets up a new one for the new target.
  Close();
  const audio::PcmFormat source = FormatRecord(format_chunk);
  const AVCodecID id = CodecFor(format_chunk);
  const AVCodec* codec = id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_decoder(id);
  // Source rates are held to what a buffer plays: the resampler spends minutes setting
  // itself up for the hundreds of megahertz a damaged header can name.
  if (!codec || !audio::IsPlayableFormat(target) || source.channels == 0 || source.channels > 8 ||
      source.samples_per_sec < audio::kMinRate || source.samples_per_sec > audio::kMaxRate)
    return kBadFormat;

  codec_ = avcodec_alloc_context3(codec);
  packet_ = av_packet_alloc();
  frame_ = av_frame_alloc();
  if (!codec_ || !packet_ || !frame_) {
    Close();
    return kBadFormat;
  }
  // These fields must be filled before avcodec_open2: bare wave data has no other header from
  // which the decoder could learn them.
  codec_->sample_rate = static_cast<int>(source.samples_per_sec);
  av_channel_layout_default(&codec_->ch_layout, source.channels);
  codec_->block_align = source.block_align;
  codec_->bit_rate = int64_t{source.avg_bytes_per_sec} * 8;
  codec_->bits_per_coded_sample = source.bits_per_sample;
  const std::span<const uint8_t> extra = FormatExtra(format_chunk);
  if (!extra.empty()) {
    // libavcodec may read past the end of extradata, so it needs zeroed padding, and it must come
    // from av_malloc's family because the context frees it.
    codec_->extradata =
        static_cast<uint8_t*>(av_mallocz(extra.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!codec_->extradata) {
      Close();
      return kBadFormat;
    }
    std::memcpy(codec_->extradata, extra.data(), extra.size());
    codec_->extradata_size = static_cast<int>(extra.size());
  }
  if (avcodec_open2(codec_, codec, nullptr) < 0) {
    Close();
    return kBadFormat;
  }
  pcm_family_ = IsPcmFamily(id);
  // Null when libavcodec has no parser for the codec; Convert then cuts the data by block_align_.
  if (!pcm_family_) parser_ = av_parser_init(id);
  target_ = target;
  block_align_ = source.block_align;
  piece_size_ = PieceSizeFor(source.block_align);
  return kOk;
}

// Feeds one piece by one of three routes: PCM as a single packet, parsed codecs as the parser
// splits them, other codecs block by block. Just the parser carries a fragment over to the next
// call, so on the other routes a piece must start on a block boundary, which pieces of
// PieceSizeFor bytes keep. On failure, out may already hold output from earlier packets.
int32_t CompressedWaveDecoder::Convert(std::span<const uint8_t> source, std::vector<uint8_t>& out) {
  if (!codec_) return kConversion;
  if (pcm_family_ || (!parser_ && block_align_ <= 1)) {
    // Whole sample frames in one packet; a torn frame at the very end is dropped.
    std::size_t size = source.size();
    // With an alignment of 4, a piece of 1003 bytes is cut to 1000. If nothing remains, no packet
    // is sent and the call succeeds.
    if (block_align_ > 1) size -= size % block_align_;
    return size == 0 ? kOk : Decode(source.data(), static_cast<int>(size), out);
  }
  if (parser_) {
    const uint8_t* data = source.data();
    int left = static_cast<int>(source.size());
    while (left > 0) {
      uint8_t* packet = nullptr;
      int packet_size = 0;
      // The parser may take bytes without giving a packet, as it keeps an unfinished one until
      // more data arrives. Hence the position moves by what was used, not by the packet size.
      const int used = av_parser_parse2(parser_, codec_, &packet, &packet_size, data, left,
                                        AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
      if (used < 0) return kConversion;
      data += used;
      left -= used;
      if (packet_size > 0) {
        if (const int32_t r = Decode(packet, packet_size, out); r != kOk) return r;
      }
    }
    return kOk;
  }
  // Block codes: one block a packet; the last block of the data may be short.
  for (std::size_t at = 0; at < source.size(); at += block_align_) {
    // With blocks of 1024, 2500 bytes go out as 1024, 1024 and 452. The alignment is at least 2
    // here, since smaller ones were handled above, so the loop always advances.
    const std::size_t size = std::min<std::size_t>(block_align_, source.size() - at);
    if (const int32_t r = Decode(source.data() + at, static_cast<int>(size), out); r != kOk)
      return r;
  }
  return kOk;
}

// Flushes the stages in the order the data passes them, as each may still feed the next: the
// parser's last packet, the decoder's delayed frames, then the resampler's tail.
int32_t CompressedWaveDecoder::Drain(std::vector<uint8_t>& out) {
  if (!codec_) return kOk;
  if (parser_) {
    uint8_t* packet = nullptr;
    int packet_size = 0;
    // Empty input tells the parser that the data is over, so it gives out the packet it was
    // holding.
    av_parser_parse2(parser_, codec_, &packet, &packet_size, nullptr, 0, AV_NOPTS_VALUE,
                     AV_NOPTS_VALUE, 0);
    if (packet_size > 0) {
      if (const int32_t r = Decode(packet, packet_size, out); r != kOk) return r;
    }
  }
  // A null packet switches the decoder to draining, and ReceiveFrames then runs until AVERROR_EOF.
  if (avcodec_send_packet(codec_, nullptr) == 0) {
    if (const int32_t r = ReceiveFrames(out); r != kOk) return r;
  }
  // Without a decoded frame no resampler was made, so there is no tail to fetch.
  if (!swr_) return kOk;
  return Resample(nullptr, out);
}

// av_packet data must be padded; the piece is copied into the packet's own buffer.
int32_t CompressedWaveDecoder::Decode(const uint8_t* data, int size, std::vector<uint8_t>& out) {
  if (av_new_packet(packet_, size) < 0) return kConversion;
  std::memcpy(packet_->data, data, static_cast<std::size_t>(size));
  for (;;) {
    const int sent = avcodec_send_packet(codec_, packet_);
    // The decoder takes no more input until its frames are collected. The packet was not consumed,
    // so it is kept and sent again.
    if (sent == AVERROR(EAGAIN)) {
      if (const int32_t r = ReceiveFrames(out); r != kOk) {
        av_packet_unref(packet_);
        return r;
      }
      continue;
    }
    av_packet_unref(packet_);
    if (sent < 0) return kConversion;
    return ReceiveFrames(out);
  }
}

int32_t CompressedWaveDecoder::ReceiveFrames(std::vector<uint8_t>& out) {
  for (;;) {
    const int got = avcodec_receive_frame(codec_, frame_);
    // Neither code is a failure: the decoder wants another packet, or has been drained. One packet
    // may yield several frames or none.
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return kOk;
    if (got < 0) return kConversion;
    const int32_t r = Resample(frame_, out);
    // Released before the result is checked, so a failed conversion does not leave the frame
    // referenced.
    av_frame_unref(frame_);
    if (r != kOk) return r;
  }
}

// A null frame flushes the resampler. The resampler is set up from the first frame, whose
// sample format and layout the decoder chose; a stream that changes them midway is refused.
int32_t CompressedWaveDecoder::Resample(const AVFrame* frame, std::vector<uint8_t>& out) {
  if (frame && swr_ &&
      (frame->format != in_format_ || frame->sample_rate != in_rate_ ||
       frame->ch_layout.nb_channels != in_channels_))
    return kConversion;
  if (frame && !swr_) {
    in_format_ = frame->format;
    in_rate_ = frame->sample_rate;
    in_channels_ = frame->ch_layout.nb_channels;
    AVChannelLayout in_layout;
    av_channel_layout_default(&in_layout, frame->ch_layout.nb_channels);
    AVChannelLayout out_layout;
    av_channel_layout_default(&out_layout, target_.channels);
    const AVSampleFormat out_format =
        target_.bits_per_sample == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16;
    const int made = swr_alloc_set_opts2(
        &swr_, &out_layout, out_format, static_cast<int>(target_.samples_per_sec), &in_layout,
        static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in_layout);
    av_channel_layout_uninit(&out_layout);
    if (made < 0 || swr_init(swr_) < 0) {
      // Resample and Drain take a non-null swr_ as ready for use, so one that failed to initialise
      // must not stay.
      swr_free(&swr_);
      return kConversion;
    }
  }
  const int in_samples = frame ? frame->nb_samples : 0;
  // This is an upper bound that includes samples the resampler still holds. The output grows by
  // that much and is then cut to what was made: with 4-byte sample frames, room for 1100 and 1024
  // made, it grows by 4400 bytes and keeps 4096.
  const int room = swr_get_out_samples(swr_, in_samples);
  if (room < 0) return kConversion;
  if (room == 0) return kOk;
  const std::size_t old = out.size();
  out.resize(old + static_cast<std::size_t>(room) * target_.block_align);
  // Taken after the resize, which may move the vector's storage.
  uint8_t* dst = out.data() + old;
  const int made =
      swr_convert(swr_, &dst, room,
                  frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr, in_samples);
  if (made < 0) {
    out.resize(old);
    return kConversion;
  }
  out.resize(old + static_cast<std::size_t>(made) * target_.block_align);
  return kOk;
}

}  // namespace rk
