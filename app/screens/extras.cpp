/*
 * Opens the extras screen in the remembered room and changes rooms on clicks in the room menu. The
 * room lives in the static memory_, which outlasts each screen object. It must be set before a
 * room's Show method runs, because that method calls ResetMenus, which presses the menu item
 * matching memory_.room.
 */
#include "app/screens/extras.h"

#include "app/screens/extras_names.h"
#include "app/screens/score.h"
#include "app/screens/screen_host.h"
#include "graphics/menu/menuman.h"
#include "scenario/core/scnplay.h"

namespace {

void DrawIfThere(const Owned<TMenuMan>& menu) {
  if (menu) menu->Draw();
}

}  // namespace

TExtra::Memory TExtra::memory_;

TExtra::TExtra(ScreenHost& host, CompletionSource completion)
    : host_(host), completion_(std::move(completion)) {}

TExtra::~TExtra() = default;

// Can run again on the same object: the room menu is loaded and bound once, while the tabs and
// items are rebuilt by the room.
void TExtra::Start() {
  content_menu_.reset();
  tab_menu_.reset();
  if (!extras_menu_) {
    extras_menu_ = host_.Player().LoadMenu(extras_names::ExtrasMenuBank());
    if (extras_menu_) extras_menu_->OnClick = TMenuValueEvent::Bind<&TExtra::MenuClick>(this);
  }
  // Comes before the room is built, since the gallery locks items by which pictures count as seen.
  MarkBonusPictures();
  viewing_ = 0;
  switch (memory_.room) {
    case kCgRoom:
      ShowCgPage();
      break;
    case kEventRoom:
      ShowEventPage();
      break;
    case kBgmRoom:
      ShowBgmRoom();
      break;
    case kMovieRoom:
      ShowMovieRoom();
      break;
  }
  DrawMenus();
}

void TExtra::Paint() {
  DrawMenus();
}

void TExtra::DrawMenus() {
  DrawIfThere(extras_menu_);
  DrawIfThere(tab_menu_);
  DrawIfThere(content_menu_);
}

void TExtra::MarkBonusPictures() {
  Completions completion{};
  if (completion_)
    completion = completion_();
  else
    host_.ScoreScreen().GetCompletion(completion);
  // Both arrays share one order: completion[2] at exactly 100 marks kBonusPictures[2], "EV\ev45".
  for (std::size_t i = 0; i < completion.size(); ++i)
    if (completion[i] == extras_names::kCompletePercent)
      host_.Player().MarkCGSeen(extras_names::kBonusPictures[i], -1);
}

void TExtra::ResetMenus() {
  content_menu_.reset();
  tab_menu_.reset();
  // The music room switches music on whatever the player chose; every room change puts the
  // player's choice back.
  host_.ApplyBgmSetting();
  if (!extras_menu_) return;
  const int room = memory_.room;
  // All four items are set each time, so the former room's item is released as the new one is
  // pressed.
  extras_menu_->SetItemPressedByName(extras_names::kEventItem, room == kEventRoom);
  extras_menu_->SetItemPressedByName(extras_names::kCgItem, room == kCgRoom);
  extras_menu_->SetItemPressedByName(extras_names::kMovieItem, room == kMovieRoom);
  extras_menu_->SetItemPressedByName(extras_names::kBgmItem, room == kBgmRoom);
}

void TExtra::MenuClick(TMenuMan*, int item) {
  if (!extras_menu_) return;
  // A copy, so the comparisons do not depend on the menu. A name that matches no item does
  // nothing.
  const std::string name = extras_menu_->GetItemName(item);
  if (name == extras_names::kTitleItem) {
    // Replaces this screen object: nothing of it may be touched afterwards.
    host_.ReturnToTitle();
  } else if (name == extras_names::kBgmItem) {
    memory_.room = kBgmRoom;
    ShowBgmRoom();
  } else if (name == extras_names::kCgItem) {
    memory_.room = kCgRoom;
    ShowCgPage();
  } else if (name == extras_names::kEventItem) {
    memory_.room = kEventRoom;
    ShowEventPage();
  } else if (name == extras_names::kMovieItem) {
    memory_.room = kMovieRoom;
    ShowMovieRoom();
  }
}
