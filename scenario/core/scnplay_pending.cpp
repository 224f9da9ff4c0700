// Operations whose concerns are not built yet. Each does nothing (or answers the value that
// means "nothing happened") here; the work on each concern moves its operations into that
// concern's own files and deletes them from this one.
#include "scenario/core/scnplay.h"

// --- buttons, focus and links ---
void TScnPlay::HitTest(int, int) {}
void TScnPlay::FocusButton(tagSBUTTON*) {}
void TScnPlay::UnfocusButton() {}
void TScnPlay::DrawButtonNormal(tagSBUTTON*) {}
void TScnPlay::FocusNextButton() {}
void TScnPlay::FocusPrevButton() {}
void TScnPlay::HighlightLink() {}
void TScnPlay::UnhighlightLink() {}
void TScnPlay::ClickButton() {}
void TScnPlay::ClearButtons() {}
void TScnPlay::FreeButtons() {}
void TScnPlay::StepButtonAnimations() {}
void TScnPlay::ResetButtons() {}
void TScnPlay::RemoveButton(std::string_view) {}
void TScnPlay::ScriptMenuClick(TMenuMan*, int) {}
void TScnPlay::ScriptMenu2Click(TMenuMan*, int) {}
