// The configuration screen: one menu over the picture "SYS\コンフィグ" whose clicks change the
// settings at once.
#include "app/shell/main_form.h"

void TMainForm::OpenConfig() {}
void TMainForm::ConfigClick(TMenuMan*, int) {}
void TMainForm::ConfigPaint(TMenuMan*) {}
void TMainForm::DrawFontSample() {}
void TMainForm::CloseConfig() {}
