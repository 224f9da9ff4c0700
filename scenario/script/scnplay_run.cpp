// The dispatcher: runs records from pc until one ends the frame's script work.
#include "scenario/core/scnplay.h"

bool TScnPlay::RunScript() {
  for (;;) {
    if (recordBudget == 0) return false;  // the next frame goes on from pc
    --recordBudget;
    const TScnRecordReader script = Script();
    if (!script.Next(pc, record_)) {
      // End of the data. Skipping ends while the player still counts as running, so that
      // the switch takes effect and its notice goes out.
      SetSkip(false);
      running = false;
      playState = psEnded;
      OnScriptEnd.Fire(0);
      return false;
    }
    const OpHandler handler = DispatchTable()[record_.Op()];
    switch ((this->*handler)(record_)) {
      case TScnFlow::Continue:
        break;
      case TScnFlow::EndFrame:
        return false;
      case TScnFlow::RunAgain:
        return true;
    }
  }
}
