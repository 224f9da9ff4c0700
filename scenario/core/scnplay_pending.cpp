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
void TScnPlay::ResetButtons() {}
void TScnPlay::RemoveButton(std::string_view) {}
void TScnPlay::ScriptMenuClick(TMenuMan*, int) {}
void TScnPlay::ScriptMenu2Click(TMenuMan*, int) {}

// --- picture layers, objects and frame animations ---
void TScnPlay::FreeLayers() {}
void TScnPlay::ClearScreen() {}
void TScnPlay::ShowCG(std::string_view) {}
void TScnPlay::SwapLayers() {}
void TScnPlay::StepLayerScroll() {}
void TScnPlay::StepStripeScroll() {}
void TScnPlay::ResumeSavedState() {}
TMenuMan* TScnPlay::LoadMenu(std::string_view) {
  return nullptr;
}
TMBF* TScnPlay::LoadMbf(std::string_view) {
  return nullptr;
}
void TScnPlay::StepAnimations() {}
void TScnPlay::AnimationWait() {}
void TScnPlay::FreeAnimations() {}
void TScnPlay::StartTx0(std::string_view, uint8_t) {}
void TScnPlay::StepTx0() {}
void TScnPlay::StopTx0() {}

// --- transitions and screen effects ---
void TScnPlay::StepTransition() {}
void TScnPlay::StepScreenEffect() {}
void TScnPlay::WholeScreenTransition() {}
