// The script's host commands: "Score" opens the score screen, "Movie" plays the opening
// movie over the game, "OpenMenu" opens the system menu and "AutoSave" saves into the
// automatic slot that is free or holds the oldest save. Every command answers 0, so the
// player runs on at once.
#include "app/shell/main_form.h"
#include "scenario/core/scnplay.h"

int TMainForm::RunSystemCommand(const std::string& command) {
  // Exact words: "score" or "MOVIE" are no commands (nor the player's own notices).
  if (command == "Score") {
    OpenScore(false);
  } else if (command == "Movie") {
    // The game is the mode the movie returns to, whatever played before.
    PlayOpeningMovie(/*tell_player=*/false);
  } else if (command == "OpenMenu") {
    OpenSysMenu();
  } else if (command == "AutoSave") {
    const int slot = AutoSaveSlot();
    player_->CaptureScreen();
    SaveToSlot(slot);
  }
  return 0;
}
