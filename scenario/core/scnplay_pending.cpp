// Operations whose concerns are not built yet. Each does nothing (or answers the value that
// means "nothing happened") here; the work on each concern moves its operations into that
// concern's own files and deletes them from this one.
#include "scenario/core/scnplay.h"

// --- transitions and screen effects ---
void TScnPlay::StepTransition() {}
void TScnPlay::StepScreenEffect() {}
void TScnPlay::WholeScreenTransition() {}
