#include "app/screens/save_panel.h"

#include <utility>

#include "app/shell/main_form.h"

TSavePanel::TSavePanel(TMainForm& form, std::filesystem::path save_folder)
    : form_(form), save_folder_(std::move(save_folder)) {}
TSavePanel::~TSavePanel() = default;

void TSavePanel::Open(bool) {}
void TSavePanel::Close() {}

bool TSavePanel::KeyDown(void*, int&, platform::ShiftState) {
  return false;
}
bool TSavePanel::MouseMove(void*, platform::ShiftState, int, int) {
  return false;
}
bool TSavePanel::MouseDown(void*, platform::MouseButton, platform::ShiftState, int, int) {
  return false;
}
void TSavePanel::DblClick() {}
