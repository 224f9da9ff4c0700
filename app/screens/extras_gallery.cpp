// The gallery: six pages of picture items. An item is unlocked by the pictures the reader has
// seen (one picture, or the variants a..z of a set whose item name ends in 'a'); a locked
// item is disabled and covered. A click shows the item's seen pictures one after another.
#include "app/screens/extras.h"
#include "app/screens/extras_names.h"
#include "app/screens/screen_host.h"
#include "graphics/engine/dibbox.h"
#include "graphics/menu/menuman.h"
#include "platform/text_encoding.h"
#include "scenario/core/scnplay.h"

namespace {

// Whether the name's last character is the single-byte 'a' (not the trail byte of a
// double-byte character).
bool EndsWithVariantA(const std::string& name) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    last = i;
    if (platform::IsSjisLead(static_cast<unsigned char>(name[i])) && i + 1 < name.size()) ++i;
  }
  return !name.empty() && last == name.size() - 1 && name[last] == 'a';
}

}  // namespace

void TExtra::ShowCgPage() {
  ResetMenus();
  TScnPlay& player = host_.Player();
  player.ShowCG(extras_names::kCgPicture);
  tab_menu_ = player.LoadMenu(extras_names::kCgTabBank);
  if (tab_menu_) tab_menu_->OnClick = TMenuValueEvent::Bind<&TExtra::TabClick>(this);
  content_menu_ = player.LoadMenu(extras_names::CgPageBank(memory_.page));
  if (content_menu_) content_menu_->OnClick = TMenuValueEvent::Bind<&TExtra::ContentClick>(this);
  if (tab_menu_) tab_menu_->SetItemPressedByName(extras_names::CgPageTab(memory_.page), true);
  CoverLockedItems();
  DrawMenus();
}

void TExtra::CoverLockedItems() {
  if (!content_menu_) return;
  // A tab bank without parts has no cover: the locked items are only disabled.
  TDIBUnit* cover = tab_menu_ ? tab_menu_->GetPartImage(0) : nullptr;
  for (int item = 0; item < content_menu_->GetItemCount(); ++item) {
    CollectCg(item);
    if (!cg_list_.empty()) continue;
    content_menu_->SetItemEnabled(item, false);
    const TDIBUnit* normal = content_menu_->GetItemNormalImage(item);
    if (cover && normal) host_.Box().Blit(nullptr, cover, normal->HotX, normal->HotY);
  }
}

void TExtra::CollectCg(int item) {
  cg_list_.clear();
  if (!content_menu_) return;
  const std::string name = content_menu_->GetItemName(item);
  if (name.empty()) return;  // no such item
  TScnPlay& player = host_.Player();
  if (EndsWithVariantA(name)) {
    const std::string stem = extras_names::kGalleryFolder + name.substr(0, name.size() - 1);
    for (char variant = 'a'; variant <= 'z'; ++variant)
      if (player.IsCGSeen(stem + variant)) cg_list_.push_back(stem + variant);
  } else {
    const std::string picture = extras_names::kGalleryFolder + name;
    if (player.IsCGSeen(picture)) cg_list_.push_back(picture);
  }
}

void TExtra::GalleryClick(int item) {
  CollectCg(item);
  viewing_ = 1;
  position_ = 0;
  ShowCurrentCg();
}

void TExtra::ShowCurrentCg() {
  if (position_ >= 0 && position_ < static_cast<int>(cg_list_.size()))
    host_.Player().ShowCG(cg_list_[static_cast<std::size_t>(position_)]);
}

void TExtra::ViewerMouseDown(platform::MouseButton button) {
  if (button == platform::MouseButton::kRight) {
    LeaveViewer();
  } else if (button == platform::MouseButton::kLeft) {
    ++position_;
    if (position_ < static_cast<int>(cg_list_.size()))
      ShowCurrentCg();
    else
      LeaveViewer();
  }
}

void TExtra::LeaveViewer() {
  viewing_ = 0;
  ShowCgPage();
}
