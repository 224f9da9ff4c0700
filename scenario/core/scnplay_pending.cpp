// Operations that the player's core calls and whose concerns (links, buttons, animations,
// picture layers, text windows, backlog, hover, waits) are not built yet. Each does nothing
// here; the work on each concern moves its operation into that concern's own file.
#include "scenario/core/scnplay.h"

void TScnPlay::ClearLinks() {}
void TScnPlay::ClearButtons() {}
void TScnPlay::FreeAnimations() {}
void TScnPlay::FreeLayers() {}
void TScnPlay::ClearScreen() {}
void TScnPlay::LoadCursors() {}
void TScnPlay::OpenWindow(tagTXTLAYOUT*) {}
void TScnPlay::ShowWindowForText(tagWINDOWREC*) {}
void TScnPlay::AddBacklogLine(const char*) {}
void TScnPlay::ResetButtons() {}
void TScnPlay::HitTest(int, int) {}
void TScnPlay::Advance() {}
