// Operations whose concerns are not built yet. Each does nothing (or answers the value that
// means "nothing happened") here; the work on each concern moves its operations into that
// concern's own files and deletes them from this one.
#include "scenario/core/scnplay.h"

// --- frame step: the parts that need the link words and voice buttons of the text work ---
void TScnPlay::ClickLink() {}
void TScnPlay::ReplayBacklogVoice() {}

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

// --- text windows, typing, waits and the backlog ---
void TScnPlay::SelectWindow(std::string_view) {}
void TScnPlay::OpenWindow(tagTXTLAYOUT*) {}
void TScnPlay::CloseWindow(tagTXTLAYOUT*) {}
void TScnPlay::CloseSubWindow() {}
void TScnPlay::ShowWindowForText(tagWINDOWREC*) {}
void TScnPlay::ToggleMessageWindow() {}
void TScnPlay::RedrawMessageWindow() {}
void TScnPlay::RenderWindowText() {}
void TScnPlay::RedrawTextSurface() {}
void TScnPlay::LoadCursors() {}
void TScnPlay::TypeText() {}
void TScnPlay::DrawWindowOverlay() {}
void TScnPlay::ClickWait() {}
void TScnPlay::PageWait() {}
void TScnPlay::CornerCursorWait() {}
void TScnPlay::ClearLinks() {}
void TScnPlay::AddBacklogLine(const char*) {}
void TScnPlay::ToggleBacklog() {}
void TScnPlay::CloseBacklog() {}
void TScnPlay::DrawBacklogPage() {}
bool TScnPlay::HitTestVoiceButtons(int, int) {
  return false;
}
void TScnPlay::WheelDown() {}
void TScnPlay::WheelUp() {}
void TScnPlay::CaptureScreen() {}

// --- transitions and screen effects ---
void TScnPlay::StepTransition() {}
void TScnPlay::StepScreenEffect() {}
void TScnPlay::WholeScreenTransition() {}
