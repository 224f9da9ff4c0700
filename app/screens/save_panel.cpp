/*
 * Opens and closes the save and load panel and finds the slot files behind it. Open loads the
 * menu, looks for the newest save, prepares the two pictures, and then shows the page holding that
 * save with its slot selected. Close releases the menus and pictures, so the next Open builds them
 * afresh.
 */
#include "app/screens/save_panel.h"

#include <string>
#include <utility>

#include "app/screens/save_panel_texts.h"
#include "app/screens/screen_host.h"
#include "graphics/engine/dibbox.h"
#include "graphics/menu/menuman.h"
#include "platform/game_path.h"
#include "scenario/core/scnplay.h"
#include "scenario/save/save_image.h"

TSavePanel::TSavePanel(ScreenHost& host, std::filesystem::path save_folder)
    : host_(host), save_folder_(std::move(save_folder)) {}

TSavePanel::~TSavePanel() = default;

void TSavePanel::Open(bool save) {
  save_mode_ = save;
  if (!panel_menu_) {
    panel_menu_ = host_.Player().LoadMenu(save_panel_texts::PanelBank());
    if (TMenuMan* menu = panel_menu_.get()) {
      menu->OnClick = TMenuValueEvent::Bind<&TSavePanel::PanelClick>(this);
      menu->OnSound = TMenuValueEvent::Bind<&ScreenHost::PlayMenuSound>(&host_);
    }
  }
  latest_slot_ = FindLatestSlot();
  if (TMenuMan* menu = panel_menu_.get()) {
    const int mode_item = menu->FindItem(save ? "SAVE" : "LOAD");
    menu->SetItemEnabled(menu->FindItem(save ? "LOAD" : "SAVE"), false);
    menu->SetItemToggle(mode_item, true);
    menu->SetItemOn(mode_item, true);
    menu->SetItemEnabled(menu->FindItem("EXEC"), false);
    // Bound after the item changes above, so on a freshly loaded menu they cannot reach PanelPaint
    // before the pictures below exist.
    menu->OnPaint = TMenuNotifyEvent::Bind<&TSavePanel::PanelPaint>(this);
  }

  TDIBBox& box = host_.Box();
  thumbnail_ = std::make_unique<TDIBUnit>();
  thumbnail_->Create(scn_save::kThumbWidth, scn_save::kThumbHeight, 24);
  snapshot_ = std::make_unique<TDIBUnit>();
  snapshot_->Create(box.ScreenWidth, box.ScreenHeight, 24);
  box.BlitDark(snapshot_.get(), nullptr, 0, 0);

  selected_ = -1;
  shown_ = {};
  if (latest_slot_ > 0) {
    // Slots count from 1, pages and positions from 0: slot 1 is page 0, position 0, and slot
    // kSlotsPerPage + 1 is page 1, position 0.
    page_ = (latest_slot_ - 1) / kSlotsPerPage;
    ShowPage();
    SelectSlot((latest_slot_ - 1) % kSlotsPerPage);
  } else {
    page_ = 0;
    ShowPage();
  }
  open_ = true;
  busy_ = false;
}

void TSavePanel::Close() {
  // A second call does nothing. After the first, busy_ stays true until the end of the next Open.
  if (!open_) return;
  open_ = false;
  busy_ = true;
  selected_ = -1;
  // A menu whose click closed the panel is freed once that click has returned.
  panel_menu_.reset();
  page_menu_.reset();
  thumbnail_.reset();
  snapshot_.reset();
}

void TSavePanel::CloseAndReturn() {
  Close();
  host_.CloseSaveLoad();
}

// Numbers are not padded: slot 7 is "VX3_7.Sav". When the lookup yields nothing, the plain joined
// path is returned, so callers get a path either way.
std::filesystem::path TSavePanel::SlotPath(int slot) const {
  const std::string name = "VX3_" + std::to_string(slot) + ".Sav";
  return platform::ResolveGamePath(save_folder_, name).value_or(save_folder_ / name);
}

int TSavePanel::FindLatestSlot() const {
  // The quick save and the automatic saves are never the newest: the panel does not write them.
  int latest = 0;
  uint32_t newest = 0;
  for (int slot = 1; slot < kFirstReservedSlot; ++slot) {
    const save_slot::TSlotFile file = save_slot::ReadSlotFile(SlotPath(slot));
    // The strict comparison lets the lower slot win a tie: stamps 5, 9, 9 in slots 1 to 3 give
    // slot 2. A stamp of 0 is never chosen, and a result of 0 means no save was found.
    if (file.kind == save_slot::Kind::kSave && file.stamp > newest) {
      latest = slot;
      newest = file.stamp;
    }
  }
  return latest;
}

const TSavePanel::TShownSlot& TSavePanel::Shown(int position) const {
  // Static, so the reference returned for a position off the page, such as -1 for no selection,
  // stays valid after the call.
  static const TShownSlot none;
  if (position < 0 || position >= kSlotsPerPage) return none;
  return shown_[static_cast<std::size_t>(position)];
}
