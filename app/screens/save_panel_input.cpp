// Keys and the pointer while the panel is open. Keys the panel leaves go back to the form.
#include "app/screens/save_panel.h"
#include "graphics/menu/menuman.h"

namespace vk = platform::vk;

bool TSavePanel::KeyDown(void*, int& key, platform::ShiftState) {
  if (!open_ || busy_) return false;
  switch (key) {
    case vk::kUp:
    case vk::kNumpad8:
      // With nothing selected, selected_ is -1, as ShowPage leaves it: Up then goes to the last
      // slot, 3, and Down to 0. The same tests wrap the selection at both ends.
      SelectSlot(selected_ <= 0 ? kSlotsPerPage - 1 : selected_ - 1);
      return true;
    case vk::kDown:
    case vk::kNumpad2:
      SelectSlot(selected_ < 0 || selected_ >= kSlotsPerPage - 1 ? 0 : selected_ + 1);
      return true;
    case vk::kRight:
    case vk::kNumpad6:
      page_ = (page_ + 1) % kPages;
      ShowPage();
      return true;
    case vk::kLeft:
    case vk::kNumpad4:
      // Adding kPages - 1 steps back without a negative remainder: page 0 gives 9 % 10 = 9.
      page_ = (page_ + kPages - 1) % kPages;
      ShowPage();
      return true;
    case vk::kEscape:
    case vk::kNumpad9:
      CloseAndReturn();
      return true;
    case vk::kEnter:
    case vk::kNumpad0:
      // ShowPage switches EXEC off and SelectSlot decides it anew, so Enter straight after a page
      // turn is left to the caller.
      if (!ExecEnabled()) return false;
      Execute();
      return true;
    default:
      return false;
  }
}

bool TSavePanel::MouseMove(void* sender, platform::ShiftState shift, int x, int y) {
  if (!open_ || busy_ || !panel_menu_) return false;
  if (panel_menu_->MouseMove(sender, shift, x, y)) return true;
  return page_menu_ && page_menu_->MouseMove(sender, shift, x, y);
}

bool TSavePanel::MouseDown(void* sender, platform::MouseButton button, platform::ShiftState shift,
                           int x, int y) {
  if (!open_ || busy_) return false;
  if (button == platform::MouseButton::kRight) {
    CloseAndReturn();
    return true;
  }
  // The right button is handled before this test, so it closes the panel even when the panel menu
  // is missing.
  if (!panel_menu_) return false;
  const int b = static_cast<int>(button);
  // A click may close the panel: the menus are then gone when the handler returns.
  if (panel_menu_->MouseDown(sender, b, shift, x, y)) return true;
  return page_menu_ && page_menu_->MouseDown(sender, b, shift, x, y);
}

// A double click brings no position, so it acts on the slot already selected.
void TSavePanel::DblClick() {
  if (open_ && !busy_ && ExecEnabled()) Execute();
}
