// Events of the script menus passed on to the host, and the menus' sounds.
#include "scenario/audio/sound_library.h"
#include "scenario/core/scnplay.h"

void TScnPlay::ForwardMenuFocus(TMenuMan*, int) {
  OnHostCommand.Ask(0, "MenuFocus");
}

void TScnPlay::ForwardMenuUnFocus(TMenuMan*, int) {
  OnHostCommand.Ask(0, "MenuUnFocus");
}

void TScnPlay::ForwardMenuClose(TMenuMan*) {
  OnHostCommand.Ask(0, "MenuClose");
}

void TScnPlay::PlayMenuSound(int code) {
  if (code == 0) sound->PlayStaticWav("click", 50);
  if (code == 1) sound->PlayStaticWav("focus", 50);
}

void TScnPlay::MenuSoundEvent(TMenuMan*, int code) {
  PlayMenuSound(code);
}
