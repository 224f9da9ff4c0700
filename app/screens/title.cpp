#include "app/screens/title.h"

#include "app/shell/main_form.h"
#include "graphics/menu/menuman.h"

TTitle::TTitle(TMainForm& form) : form_(form) {}
TTitle::~TTitle() = default;

void TTitle::Start() {}

bool TTitle::MouseMove(void*, platform::ShiftState, int, int) {
  return false;
}

bool TTitle::MouseDown(void*, platform::MouseButton, platform::ShiftState, int, int) {
  return false;
}

void TTitle::MenuClick(TMenuMan*, int) {}
