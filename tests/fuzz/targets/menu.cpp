// Menus built from a bank's layer names, then drawn and driven by the pointer the way a
// screen does: hover over every item, a click, a drag along each slider, and the parts.
#include <cstring>

#include "graphics/engine/dibbox.h"
#include "graphics/menu/menuman.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/menu_bank.h"

namespace {

void Run(fuzz::Input data) {
  // The screen is made by the first input only; the static's initialiser does not run again for
  // later ones.
  static const bool screen = [] {
    GetDIBBox().CreateScreen(800, 600);
    return true;
  }();
  (void)screen;
  const std::string& path = fuzz::InputFile(data);
  Owned<TMenuMan> menu = TMenuMan::Make();
  menu->Load(path, platform::FileOpenRead(path));
  menu->SetVisible(true);
  menu->SetEnabled(true);
  menu->Draw();
  for (int i = 0; i < menu->GetItemCount() && i < 16; ++i) {
    const tagMENUITEM& item = *menu->Items[static_cast<std::size_t>(i)];
    // An item may lack its normal picture, so the selected one stands in; with neither, the
    // pointer goes to 0,0.
    const TDIBUnit* picture = item.Normal ? item.Normal : item.Selected;
    // One pixel in from the picture's hot spot on both axes: a HotX of 100 gives x = 101, and the
    // drag below ends at 141.
    const int x = picture ? picture->HotX + 1 : 0;
    const int y = picture ? picture->HotY + 1 : 0;
    menu->MouseMove(nullptr, 0, x, y);
    menu->MouseDown(nullptr, menu::kLeftButton, 0, x, y);
    // The button is still down here, which makes this move a drag. Both axes change, so it has a
    // part along a slider of either direction.
    menu->MouseMove(nullptr, 0, x + 40, y + 40);
    menu->MouseUp(nullptr, menu::kLeftButton, 0, x + 40, y + 40);
    // The maximum goes first, so that the value 5 falls inside a range that already reaches 10.
    // These four calls are made on every visited item, slider or not.
    menu->SetSliderMax(i, 10);
    menu->SetSliderValue(i, 5);
    menu->SetItemOn(i, true);
    menu->CheckRadioItem(i, true);
  }
  // Drawn again because the items have since been clicked, dragged and switched on.
  menu->Draw();
  for (const auto& part : menu->Parts) {
    menu->DrawPart(part->Name);
    menu->DrawPartToBase(part->Name);
  }
  menu->MouseDown(nullptr, menu::kRightButton, 0, 0, 0);
}

std::vector<std::string> Seeds() {
  using testkit::SolidPicture;
  const std::vector<testkit::MenuLayer> buttons = {
      {"N_OK", SolidPicture(20, 10, 24, 100, 100, 0x102030)},
      {"F_OK", SolidPicture(20, 10, 24, 100, 100, 0x405060)},
      {"S_OK", SolidPicture(20, 10, 32, 100, 100, 0x708090, 128)},
      {"D_OK", SolidPicture(20, 10, 8, 100, 100, 0x000000)},
      {"O_OK", SolidPicture(4, 4, 32, 104, 102, 0xFFFFFF, 64)},
      {"N_CANCEL", SolidPicture(20, 10, 24, 140, 100, 0x203040)},
      {"P_TITLE", SolidPicture(30, 8, 24, 10, 10, 0x556677)}};
  // Within a pair one coordinate differs by 100: the fifth argument for BAR (20 and 120), the
  // fourth for VOL (200 and 300).
  const std::vector<testkit::MenuLayer> sliders = {
      {"NV_BAR", SolidPicture(8, 8, 24, 50, 20, 0x111111)},
      {"SV_BAR", SolidPicture(8, 8, 24, 50, 120, 0x222222)},
      {"FV_BAR", SolidPicture(8, 8, 24, 50, 20, 0x333333)},
      {"NH_VOL", SolidPicture(8, 8, 32, 200, 300, 0x444444)},
      {"SH_VOL", SolidPicture(8, 8, 32, 300, 300, 0x555555)}};
  return {testkit::WriteMenuBank(buttons, SolidPicture(200, 150, 24, 0, 0, 0x777777)),
          testkit::WriteMenuBank(sliders), testkit::WriteMenuBank({})};
}

}  // namespace

VX3_FUZZ_TARGET(Run, Seeds);
