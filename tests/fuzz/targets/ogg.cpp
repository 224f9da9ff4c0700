// Ogg Vorbis sources opened and played by a sound channel.
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/sound_play.h"

namespace {

void Run(fuzz::Input data) {
  fuzz::PlaySource(fuzz::InputFile(data));
}

std::vector<std::string> Seeds() {
  return {fuzz::DataFile("sound/tone22k.ogg"), fuzz::DataFile("sound/tone44k.ogg"),
          fuzz::DataFile("sound/empty.ogg")};
}

}  // namespace

VX3_FUZZ_TARGET(Run, Seeds);
