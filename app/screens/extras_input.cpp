// The mouse on the extras screen: the room menu first, then the tabs, then the room's items;
// while a gallery picture fills the screen, clicks step through the pictures.
#include "app/screens/extras.h"
#include "graphics/menu/menuman.h"

bool TExtra::MouseMove(void* sender, platform::ShiftState shift, int x, int y) {
  if (Inactive() || viewing_) return false;
  if (extras_menu_ && extras_menu_->MouseMove(sender, shift, x, y)) return true;
  if (tab_menu_ && tab_menu_->MouseMove(sender, shift, x, y)) return true;
  return content_menu_ && content_menu_->MouseMove(sender, shift, x, y);
}

// A click handler may drop the menus or replace this screen object: the routing ends with the
// first menu that took the click.
bool TExtra::MouseDown(void* sender, platform::MouseButton button, platform::ShiftState shift,
                       int x, int y) {
  if (Inactive()) return false;
  if (viewing_) {
    ViewerMouseDown(button);
    return false;
  }
  const int b = static_cast<int>(button);
  if (extras_menu_ && extras_menu_->MouseDown(sender, b, shift, x, y)) return true;
  if (tab_menu_ && tab_menu_->MouseDown(sender, b, shift, x, y)) return true;
  return content_menu_ && content_menu_->MouseDown(sender, b, shift, x, y);
}
