// A menu of the main window that may be missing. A bank the graphics archive lacks leaves no
// menu, and every use of it goes through here: then items, showing, locking and drawing do
// nothing, and the menu takes no input. One policy for every menu the window keeps.
#pragma once

#include <cstdint>

#include "graphics/engine/owned.h"
#include "graphics/menu/menuman.h"

class FormMenu {
 public:
  FormMenu() = default;
  explicit FormMenu(Owned<TMenuMan> menu) : menu_(std::move(menu)) {}

  explicit operator bool() const { return static_cast<bool>(menu_); }
  TMenuMan* get() const { return menu_.get(); }
  // Frees the menu now (through TMenuMan::Destroy, which defers it while the menu is busy).
  void reset() { menu_.reset(); }

  bool Visible() const { return menu_ && menu_->Visible; }
  void SetVisible(bool on) {
    if (menu_) menu_->SetVisible(on);
  }
  void SetEnabled(bool on) {
    if (menu_) menu_->SetEnabled(on);
  }
  void SetLocked(bool on) {
    if (menu_) menu_->SetLocked(on);
  }
  void SetItemEnabled(int item, bool on) {
    if (menu_) menu_->SetItemEnabled(item, on);
  }
  void SetItemOn(int item, bool on) {
    if (menu_) menu_->SetItemOn(item, on);
  }
  void SetItemToggle(int item, bool on) {
    if (menu_) menu_->SetItemToggle(item, on);
  }
  void Draw() {
    if (menu_) menu_->Draw();
  }
  bool UpdateHover(int x, int y) { return menu_ && menu_->UpdateHover(x, y); }
  bool MouseDown(void* sender, int button, uint32_t shift, int x, int y) {
    return menu_ && menu_->MouseDown(sender, button, shift, x, y);
  }
  bool MouseMove(void* sender, uint32_t shift, int x, int y) {
    return menu_ && menu_->MouseMove(sender, shift, x, y);
  }

 private:
  Owned<TMenuMan> menu_;
};
