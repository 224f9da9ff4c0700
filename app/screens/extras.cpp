#include "app/screens/extras.h"

#include "app/shell/main_form.h"
#include "graphics/menu/menuman.h"

TExtra::TExtra(TMainForm& form) : form_(form) {}
TExtra::~TExtra() = default;

void TExtra::Start() {}
void TExtra::Paint() {}

bool TExtra::MouseMove(void*, platform::ShiftState, int, int) {
  return false;
}

bool TExtra::MouseDown(void*, platform::MouseButton, platform::ShiftState, int, int) {
  return false;
}
