// The sound library the player plays through, silence until the host binds one.
#include "scenario/audio/sound_library.h"
#include "scenario/core/scnplay.h"

namespace {

TSilentSound gSilence;

}  // namespace

void TScnPlay::BindSound(TSoundLibrary* sound_library) {
  sound = sound_library ? sound_library : &gSilence;
}
