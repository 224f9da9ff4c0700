// Music records and the music operations.
#include "scenario/audio/sound_library.h"
#include "scenario/core/scnplay.h"

// Track 0 is tested first and stops the music whatever the mode, so a fade-out with '>' needs a
// non-zero track, although its number is not used.
TScnFlow TScnPlay::OpBgm(const TScnRecord& record) {
  const uint8_t mode = record.U8(0);
  const int16_t track = record.I16(1);
  if (track == 0)
    StopBgm();
  else if (mode == '>')
    FadeOutBgm();
  else if (mode == '<')
    FadeInBgm(track, 2);
  else
    PlayBgm(track);
  return TScnFlow::EndFrame;
}

void TScnPlay::StopBgm() {
  sound->StopWSM();
  bgmTrack = 0;
}

void TScnPlay::PlayBgm(int16_t track) {
  sound->PlayWSM(track);
  bgmTrack = track;
}

void TScnPlay::FadeInBgm(int16_t track, int16_t step) {
  sound->FadeInWSM(track, step);
  bgmTrack = track;
}

void TScnPlay::FadeOutBgm() {
  // From 100 down to 0 by 5 is twenty steps; bgmTrack is cleared at once, without waiting for
  // them.
  sound->FadeWSM(100, 0, -5);
  bgmTrack = 0;
}
