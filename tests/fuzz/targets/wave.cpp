// RIFF WAVE sources, plain PCM and compressed, opened and played by a sound channel.
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/sound_play.h"
#include "tests/support/wave_writer.h"

namespace {

void Run(fuzz::Input data) {
  fuzz::PlaySource(fuzz::InputFile(data));
}

// Three sources are built here, the second with a LIST chunk ahead of the format, so a reader must
// walk the chunks to find it.
std::vector<std::string> Seeds() {
  std::vector<int16_t> ramp(600);
  // The last sample is 599 * 50 = 29950, still inside int16_t.
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i * 50);
  // 8-bit WAVE samples are unsigned with silence at 128, so these touch both extremes and the
  // middle.
  const std::vector<uint8_t> bytes = {0, 64, 128, 192, 255, 128};
  return {
      testkit::WaveWriter(1, 22050, 16).Samples16(ramp).Build(),
      testkit::WaveWriter(2, 44100, 16).Samples16(ramp).ChunkBeforeFormat("LIST", "info").Build(),
      testkit::WaveWriter(1, 8000, 8).Samples8(bytes).Build(),
      fuzz::DataFile("sound/ms_adpcm.wav"),
      fuzz::DataFile("sound/ima_adpcm.wav"),
      fuzz::DataFile("sound/alaw.wav"),
      fuzz::DataFile("sound/mulaw.wav"),
      fuzz::DataFile("sound/source8k.wav")};
}

}  // namespace

VX3_FUZZ_TARGET(Run, Seeds);
