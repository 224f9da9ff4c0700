// Decodes the data of a compressed RIFF WAVE file (MS ADPCM, IMA ADPCM, A-law, mu-law and
// whatever else libavcodec knows by its wave format tag) and converts it with libswresample
// to the PCM format of a sound buffer. The channel feeds it the "data" chunk in pieces of
// whole blocks and gets the converted bytes back.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "sound/device/audio_format.h"

struct AVCodecContext;
struct AVCodecParserContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace rk {

class CompressedWaveDecoder {
 public:
  // Source bytes per piece: 32000, or the smallest whole number of blocks above that.
  static uint32_t PieceSizeFor(uint16_t block_align);

  CompressedWaveDecoder() = default;
  ~CompressedWaveDecoder();
  CompressedWaveDecoder(const CompressedWaveDecoder&) = delete;
  CompressedWaveDecoder& operator=(const CompressedWaveDecoder&) = delete;

  // Sets up decoding of the data that format_chunk describes into target (8- or 16-bit PCM,
  // mono or stereo, any playable rate). 0, or kBadFormat when the source rate lies outside
  // the device's range (checked before anything is opened), no decoder exists for the
  // format or the conversion cannot be set up. Closes what was open before.
  int32_t Open(std::span<const uint8_t> format_chunk, const audio::PcmFormat& target);
  void Close();
  bool IsOpen() const { return codec_ != nullptr; }
  uint32_t PieceSize() const { return piece_size_; }

  // Decodes a piece of source bytes; the decoded audio waits inside until Take converts it.
  // 0, or kConversion when the data cannot be decoded.
  int32_t Feed(std::span<const uint8_t> source);
  // At the end of the data: the decoder gives up what it still holds, and once that is
  // taken the resampler's tail follows. Nothing may be fed after it.
  int32_t Finish();
  // Converts waiting audio and appends it to out: whole frames, about max_bytes at most
  // (a conversion step may pass it by the resampler's few frames of delay), so that a
  // source of a low rate never makes one huge conversion. The bytes appended (0 when
  // everything fed is converted), or kConversion.
  int32_t Take(std::vector<uint8_t>& out, std::size_t max_bytes);

 private:
  int32_t Decode(const uint8_t* data, int size);
  int32_t ReceiveFrames();
  int32_t SetUpResampler(const AVFrame* frame);
  int32_t Resample(const uint8_t* const* in, int in_samples, std::vector<uint8_t>& out);

  AVCodecContext* codec_ = nullptr;
  AVCodecParserContext* parser_ = nullptr;  // for codecs whose packets are not whole blocks
  SwrContext* swr_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  audio::PcmFormat target_;
  int in_format_ = -1;  // what the resampler was set up for
  int in_rate_ = 0;
  int in_channels_ = 0;
  // Decoded frames not yet converted; the first has front_used_ samples converted.
  std::deque<AVFrame*> frames_;
  int front_used_ = 0;
  bool finished_ = false;
  uint32_t piece_size_ = 0;
  uint16_t block_align_ = 0;
  bool pcm_family_ = false;  // sample-by-sample codes: a piece may be decoded in one go
};

}  // namespace rk
