// The dispatcher: runs records from pc until one ends the frame's script work, or the
// frame's record budget is spent.
#include "scenario/core/scnplay.h"

bool TScnPlay::RunScript() {
  for (;;) {
    TScnFlow flow;
    if (walk != TScnWalk::None) {
      // A walk that an earlier frame's budget cut short ends before any record runs.
      flow = ContinueWalk();
    } else {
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
      flow = (this->*handler)(record_);
    }
    switch (flow) {
      case TScnFlow::Continue:
        break;
      case TScnFlow::EndFrame:
        return false;
      case TScnFlow::RunAgain:
        return true;
    }
  }
}
