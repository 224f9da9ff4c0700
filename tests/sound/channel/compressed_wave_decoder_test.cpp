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
      ASSERT_EQ(decoder.Feed(std::span(data + at, n)), rk::kOk);
      ASSERT_GE(decoder.Take(out, 1 << 20), 0);
    }
    ASSERT_EQ(decoder.Finish(), rk::kOk);
    ASSERT_GE(decoder.Take(out, 1 << 20), 0);

    const std::vector<int16_t> got = soundtest::Samples16(out);
    const std::vector<int16_t> want =
        soundtest::Samples16(soundtest::Fixture(std::string(name) + ".s16"));
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
      ASSERT_NEAR(got[i], want[i], tolerance) << "sample " << i;
  }
}

std::span<const uint8_t> Bytes(const std::string& s) {
  return std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// Source rates outside the device's range are refused before any decoder is opened.
TEST(CompressedWaveDecoderTest, RefusesUnknownFormatsRatesAndUnplayableTargets) {
  const audio::PcmFormat stereo44k = audio::MakePcmFormat(2, 44100, 16);
  struct Case {
    const char* what;
    std::string format;
    audio::PcmFormat target;
    int32_t expected;
  };
  const Case cases[] = {
      {"an unknown tag", soundtest::FormatBody(0x7A7A, 1, 8000, 4), stereo44k, rk::kBadFormat},
      {"a 24-bit target", soundtest::FormatBody(6, 1, 8000, 8), audio::MakePcmFormat(2, 44100, 24),
       rk::kBadFormat},
      {"A-law at 8000 Hz", soundtest::FormatBody(6, 1, 8000, 8), stereo44k, rk::kOk},
      {"mu-law at 1 Hz", soundtest::FormatBody(7, 1, 1, 8), stereo44k, rk::kBadFormat},
      {"mu-law at 99 Hz", soundtest::FormatBody(7, 1, 99, 8), stereo44k, rk::kBadFormat},
      {"mu-law at 100 Hz", soundtest::FormatBody(7, 1, 100, 8), stereo44k, rk::kOk},
      {"mu-law at 200000 Hz", soundtest::FormatBody(7, 1, 200000, 8), stereo44k, rk::kOk},
      {"mu-law at 200001 Hz", soundtest::FormatBody(7, 1, 200001, 8), stereo44k, rk::kBadFormat},
      {"mu-law at 268 MHz", soundtest::FormatBody(7, 1, 268435456, 8), stereo44k, rk::kBadFormat},
      {"MS ADPCM at 536 MHz", soundtest::FormatBody(2, 1, 536870912, 4), stereo44k, rk::kBadFormat},
  };
  for (const Case& c : cases) {
    CompressedWaveDecoder decoder;
    EXPECT_EQ(decoder.Open(Bytes(c.format), c.target), c.expected) << c.what;
    EXPECT_EQ(decoder.IsOpen(), c.expected == rk::kOk) << c.what;
  }
  CompressedWaveDecoder decoder;
  ASSERT_EQ(decoder.Open(Bytes(soundtest::FormatBody(6, 1, 8000, 8)), stereo44k), rk::kOk);
  EXPECT_EQ(decoder.Feed({}), rk::kOk);
  std::vector<uint8_t> out;
  EXPECT_EQ(decoder.Take(out, 1000), 0);
}

// At 100 Hz one 32000-byte piece of mu-law is 320 s of sound, 56 MB at 44100 Hz stereo: it
// comes out in pieces of about the size asked for, and whole.
TEST(CompressedWaveDecoderTest, ALowRateConvertsInBoundedPieces) {
  CompressedWaveDecoder decoder;
  ASSERT_EQ(
      decoder.Open(Bytes(soundtest::FormatBody(7, 1, 100, 8)), audio::MakePcmFormat(2, 44100, 16)),
      rk::kOk);
  const std::vector<uint8_t> piece(decoder.PieceSize(), 0x80);  // full scale, negative
  ASSERT_EQ(decoder.Feed(piece), rk::kOk);
  constexpr std::size_t kAsked = 176400;
  std::vector<uint8_t> out;
  std::size_t total = 0;
  for (int32_t took; (took = decoder.Take(out, kAsked)) > 0;) {
    ASSERT_LE(out.size(), kAsked + 65536u) << "after " << total << " bytes";
    total += out.size();
    out.clear();
  }
  ASSERT_EQ(decoder.Finish(), rk::kOk);
  while (decoder.Take(out, kAsked) > 0) ASSERT_LE(out.size(), kAsked + 65536u);
  total += out.size();
  EXPECT_NEAR(static_cast<double>(total), 32000.0 * 441 * 4, 4 * 441 * 2);
}

}  // namespace
