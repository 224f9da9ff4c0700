// Decodes the data of a compressed RIFF WAVE file (MS ADPCM, IMA ADPCM, A-law, mu-law and
// whatever else libavcodec knows by its wave format tag) and converts it with libswresample
// to the PCM format of a sound buffer. The channel feeds it the "data" chunk in pieces of
// whole blocks and gets the converted bytes back.
#pragma once

#include <cstdint>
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
  // mono or stereo, any playable rate). 0, or kBadFormat when no decoder exists for the
  // format, its rate lies outside the rates a buffer plays, or the conversion cannot be set
  // up. Closes what was open before.
  int32_t Open(std::span<const uint8_t> format_chunk, const audio::PcmFormat& target);
  void Close();
  bool IsOpen() const { return codec_ != nullptr; }
  uint32_t PieceSize() const { return piece_size_; }

  // Decodes a piece of source bytes and appends the converted PCM to out. 0, or kConversion
  // when the data cannot be decoded or converted.
  int32_t Convert(std::span<const uint8_t> source, std::vector<uint8_t>& out);
  // At the end of the data: appends what the decoder and the resampler still hold.
  int32_t Drain(std::vector<uint8_t>& out);

 private:
  int32_t Decode(const uint8_t* data, int size, std::vector<uint8_t>& out);
  int32_t ReceiveFrames(std::vector<uint8_t>& out);
  int32_t Resample(const AVFrame* frame, std::vector<uint8_t>& out);

  AVCodecContext* codec_ = nullptr;
  AVCodecParserContext* parser_ = nullptr;  // for codecs whose packets are not whole blocks
  SwrContext* swr_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  audio::PcmFormat target_;
  int in_format_ = -1;  // what the resampler was set up for
  int in_rate_ = 0;
  int in_channels_ = 0;
  uint32_t piece_size_ = 0;
  uint16_t block_align_ = 0;
  bool pcm_family_ = false;  // sample-by-sample codes: a piece may be decoded in one go
};

}  // namespace rk
