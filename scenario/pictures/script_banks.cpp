// Image banks that the script loaded: freed together when a game starts or the script stops.
#include "graphics/engine/dibbox.h"
#include "scenario/core/scnplay.h"

void TScnPlay::FreeScriptMbfs() {
  for (const std::string& name : mbfNames)
    if (TMBF* bank = box.FindMBF(name)) box.DeleteMBF(bank);
  mbfNames.clear();
  // The stripe reveal shows a picture of one of those banks.
  stripeUnit.reset();
}
