#include "sound/channel/compressed_wave_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_io.h"
#include "sound/channel/riff_wave.h"
#include "sound/result_codes.h"
#include "tests/sound/channel/riff_builder.h"
#include "tests/sound/sound_test_helpers.h"

namespace {

using rk::CompressedWaveDecoder;

// Each fixture with the largest difference from sox's decoding of it.
constexpr std::pair<const char*, int> kSoxDecodings[] = {
    {"ms_adpcm", 64}, {"ima_adpcm", 16}, {"alaw", 1}, {"mulaw", 1}};

TEST(CompressedWaveDecoderTest, PiecesAreWholeBlocksJustAbove32000Bytes) {
  const std::pair<uint16_t, uint32_t> cases[] = {
      {0, 32000}, {1, 32000}, {2, 32000}, {4, 32004}, {256, 32256}, {1024, 32768}, {2048, 32768},
  };
  for (const auto& [align, piece] : cases)
    EXPECT_EQ(CompressedWaveDecoder::PieceSizeFor(align), piece) << "block align " << align;
}

// Decoded in pieces to the file's own rate and layout, each file matches sox's decoding of
// it: A-law and mu-law within one unit. The ADPCM decoders of libavcodec and sox round
// differently (IMA: libavcodec multiplies where sox shifts and adds; MS: libavcodec truncates
// the prediction toward zero as Microsoft's reference does, sox floors it), and the
// difference is carried from sample to sample within a block; a fault in the block framing,
// the coefficients or the channel layout is off by thousands.
TEST(CompressedWaveDecoderTest, DecodesAsSoxDoes) {
  for (const auto& [name, tolerance] : kSoxDecodings) {
    SCOPED_TRACE(name);
    rk::WaveChunks chunks;
    ASSERT_EQ(rk::ReadWaveChunks(soundtest::FixturePath(std::string(name) + ".wav"), 0, chunks),
              rk::kOk);
    CompressedWaveDecoder decoder;
    ASSERT_EQ(decoder.Open(chunks.format, audio::MakePcmFormat(1, 8000, 16)), rk::kOk);

    const std::string file = soundtest::Fixture(std::string(name) + ".wav");
    const auto* data = reinterpret_cast<const uint8_t*>(file.data()) + chunks.data_offset;
    std::vector<uint8_t> out;
    // Small pieces of whole blocks, as a half-buffer's worth would come.
    const std::size_t block = std::max<std::size_t>(rk::FormatRecord(chunks.format).block_align, 1);
    for (std::size_t at = 0; at < static_cast<std::size_t>(chunks.data_size); at += 2 * block) {
      const std::size_t n = std::min(2 * block, static_cast<std::size_t>(chunks.data_size) - at);
      ASSERT_EQ(decoder.Convert(std::span(data + at, n), out), rk::kOk);
    }
    ASSERT_EQ(decoder.Drain(out), rk::kOk);

    const std::vector<int16_t> got = soundtest::Samples16(out);
    const std::vector<int16_t> want =
        soundtest::Samples16(soundtest::Fixture(std::string(name) + ".s16"));
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
      ASSERT_NEAR(got[i], want[i], tolerance) << "sample " << i;
  }
}

TEST(CompressedWaveDecoderTest, RefusesUnknownFormatsAndUnplayableTargets) {
  const std::string unknown = soundtest::FormatBody(0x7A7A, 1, 8000, 4);
  const std::string alaw = soundtest::FormatBody(6, 1, 8000, 8);
  CompressedWaveDecoder decoder;
  EXPECT_EQ(
      decoder.Open(std::span(reinterpret_cast<const uint8_t*>(unknown.data()), unknown.size()),
                   audio::MakePcmFormat(2, 44100, 16)),
      rk::kBadFormat);
  const std::span bytes(reinterpret_cast<const uint8_t*>(alaw.data()), alaw.size());
  EXPECT_EQ(decoder.Open(bytes, audio::MakePcmFormat(2, 44100, 24)), rk::kBadFormat);
  EXPECT_EQ(decoder.Open(bytes, audio::MakePcmFormat(2, 44100, 16)), rk::kOk);
  std::vector<uint8_t> out;
  EXPECT_EQ(decoder.Convert({}, out), rk::kOk);

  // Source rates no buffer plays either: the resampler took most of a minute to set itself
  // up for 218 MHz (a damaged file found by fuzzing).
  for (const uint32_t rate : {0u, audio::kMinRate - 1, audio::kMaxRate + 1, 0x0D001F40u}) {
    const std::string body = soundtest::FormatBody(6, 1, rate, 8);
    EXPECT_EQ(decoder.Open(std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()),
                           audio::MakePcmFormat(2, 44100, 16)),
              rk::kBadFormat)
        << rate;
  }
  for (const uint32_t rate : {audio::kMinRate, audio::kMaxRate}) {
    const std::string body = soundtest::FormatBody(6, 1, rate, 8);
    EXPECT_EQ(decoder.Open(std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()),
                           audio::MakePcmFormat(2, 44100, 16)),
              rk::kOk)
        << rate;
  }
}

}  // namespace
