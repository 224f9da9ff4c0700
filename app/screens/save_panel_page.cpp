// The page of four slots: each slot's file drawn into its button, the selection, and what the
// panel's and the page's menus report.
#include <algorithm>
#include <cstring>

#include "app/screens/save_panel.h"
#include "app/screens/save_panel_texts.h"
#include "app/screens/screen_host.h"
#include "graphics/engine/dibbox.h"
#include "graphics/menu/menuman.h"
#include "graphics/text/txtlayout.h"
#include "platform/message_sink.h"
#include "scenario/core/scnplay.h"

namespace {

namespace texts = save_panel_texts;

constexpr int kThumbnailX = 75;
constexpr int kThumbnailY = 13;
constexpr int kTitleColour = 6;
constexpr int kSummaryColour = 15;
constexpr const char* kTitleLayout = "FileT";
constexpr const char* kSummaryLayout = "FileM";

// The page of a page button "P01".."P10", -1 for any other name.
int PageOfButton(const std::string& name) {
  if (name.size() != 3 || name[0] != 'P') return -1;
  if (name[1] < '0' || name[1] > '9' || name[2] < '0' || name[2] > '9') return -1;
  const int number = (name[1] - '0') * 10 + (name[2] - '0');
  return number >= 1 && number <= TSavePanel::kPages ? number - 1 : -1;
}

}  // namespace

void TSavePanel::ShowPage() {
  page_menu_.reset();
  page_menu_ = host_.Player().LoadMenu(texts::PageBank(page_));
  if (TMenuMan* page = page_menu_.get()) {
    // A slot shows its normal picture, and its selected one while it is chosen.
    page->HoverHighlight = 0;
    page->OnClick = TMenuValueEvent::Bind<&TSavePanel::PageClick>(this);
  }
  TDIBBox& box = host_.Box();
  box.Blit(nullptr, snapshot_.get(), 0, 0);
  TMenuMan* panel = panel_menu_.get();
  if (panel) {
    panel->CheckRadioItem(page_, true);
    if (save_mode_) panel->SetItemEnabled(panel->FindItem("SAVE"), page_ < kPages - 1);
  }
  for (int position = 0; position < kSlotsPerPage; ++position)
    DrawSlot(position, page_ * kSlotsPerPage + position + 1);
  selected_ = -1;
  if (panel) {
    panel->SetItemEnabled(panel->FindItem("EXEC"), false);
    panel->Draw();
  }
  if (page_menu_) page_menu_->Draw();
  host_.Player().dirty = true;
}

void TSavePanel::DrawSlot(int position, int slot) {
  TShownSlot& shown = shown_[static_cast<std::size_t>(position)];
  shown = {};
  // Without the page's bank there is nothing to draw into, and nothing can be chosen.
  if (!page_menu_) return;
  const std::filesystem::path path = SlotPath(slot);
  shown.file = save_slot::ReadSlotFile(path);
  // A whole file may still name a place the game's scenario does not have: the load's own
  // check decides, so that the panel never offers what the load refuses.
  if (shown.file.kind == save_slot::Kind::kSave && !host_.Player().CanLoadFile(path))
    shown.file.kind = save_slot::Kind::kDamaged;
  switch (shown.file.kind) {
    case save_slot::Kind::kNone:
      shown.texts = {texts::NoSave()};
      break;
    case save_slot::Kind::kDamaged:
      shown.texts = {texts::DamagedSave()};
      break;
    case save_slot::Kind::kSave: {
      TDIBBox& box = host_.Box();
      const std::vector<uint8_t>& pixels = shown.file.thumbnail;
      std::memcpy(thumbnail_->Pixels, pixels.data(),
                  std::min(pixels.size(), thumbnail_->PixelBytes()));
      for (TDIBUnit* image : SlotImages(position))
        box.Blit(image, thumbnail_.get(), kThumbnailX, kThumbnailY);
      shown.texts = {save_slot::FormatStamp(shown.file.stamp), "    " + shown.file.text.title};
      for (const std::string& line : shown.file.text.lines) shown.texts.push_back(" " + line);
      break;
    }
  }
  for (std::size_t i = 0; i < shown.texts.size(); ++i) {
    if (i < 2)
      DrawSlotText(position, kTitleLayout, static_cast<int>(i), shown.texts[i], kTitleColour);
    else
      DrawSlotText(position, kSummaryLayout, static_cast<int>(i - 2), shown.texts[i],
                   kSummaryColour);
  }
}

std::vector<TDIBUnit*> TSavePanel::SlotImages(int position) const {
  // A bank may give one picture for two states (a missing focus picture is the selected
  // one): each is painted once.
  std::vector<TDIBUnit*> images;
  for (TDIBUnit* image :
       {page_menu_->GetItemNormalImage(position), page_menu_->GetItemFocusImage(position),
        page_menu_->GetItemSelectedImage(position)})
    if (image && std::find(images.begin(), images.end(), image) == images.end())
      images.push_back(image);
  return images;
}

void TSavePanel::DrawSlotText(int position, const std::string& layout_name, int line,
                              const std::string& text, int colour) {
  TDIBBox& box = host_.Box();
  tagTXTLAYOUT* layout = box.FindLayout(layout_name);
  if (!layout) return;
  for (TDIBUnit* image : SlotImages(position)) {
    box.BeginText(layout, line, text.c_str());
    layout->TextColor = static_cast<int16_t>(colour);
    box.DrawLayoutText(image, layout);
  }
  // The layout does not keep a text that goes away with this slot.
  layout->Text = nullptr;
}

void TSavePanel::SelectSlot(int position) {
  TMenuMan* page = page_menu_.get();
  if (!page || position < 0 || position >= kSlotsPerPage) return;
  if (selected_ >= 0) page->SetItemOn(selected_, false);
  page->SetItemOn(position, true);
  selected_ = position;
  const int slot = page_ * kSlotsPerPage + position + 1;
  TMenuMan* panel = panel_menu_.get();
  if (panel) {
    // EXEC is offered only where it acts: a slot the panel may write, or a save to load.
    const bool acts = save_mode_ ? slot < kFirstReservedSlot : Loadable(position);
    panel->SetItemEnabled(panel->FindItem("EXEC"), acts);
    panel->Draw();
  }
  page->Draw();
  host_.Player().dirty = true;
}

bool TSavePanel::Loadable(int position) const {
  return Shown(position).file.kind == save_slot::Kind::kSave;
}

bool TSavePanel::ExecEnabled() const {
  const TMenuMan* panel = panel_menu_.get();
  return panel && panel->GetItemEnabled(panel->FindItem("EXEC"));
}

void TSavePanel::PageClick(TMenuMan*, int index) {
  // 99 and 100 (a cancel, a bank without items) and items past the slots are no slot.
  TMenuMan* page = page_menu_.get();
  if (!page || index < 0 || index >= kSlotsPerPage) return;
  for (int i = 0; i < kSlotsPerPage; ++i)
    if (i != index) page->SetItemOn(i, false);
  page->SetItemOn(index, true);
  SelectSlot(index);
}

void TSavePanel::PanelClick(TMenuMan*, int index) {
  TMenuMan* panel = panel_menu_.get();
  if (!panel) return;
  const std::string name = panel->GetItemName(index);
  if (name == "EXEC") {
    Execute();
  } else if (name == "BACK") {
    CloseAndReturn();
  } else if (const int page = PageOfButton(name); page >= 0) {
    page_ = page;
    ShowPage();
  }
}

void TSavePanel::PanelPaint(TMenuMan*) {
  if (TMenuMan* panel = panel_menu_.get()) panel->DrawPart(save_mode_ ? "SAVE" : "LOAD");
}

void TSavePanel::Execute() {
  if (selected_ < 0) return;
  const int slot = page_ * kSlotsPerPage + selected_ + 1;
  const std::filesystem::path path = SlotPath(slot);
  if (save_mode_) {
    if (slot >= kFirstReservedSlot) return;
    const bool saved = host_.Player().SaveToFile(path);
    const bool marks_kept = host_.SaveSystemData();
    if (!saved)
      platform::ShowMessage(texts::SaveFailed());
    else if (!marks_kept)
      platform::ShowMessage(platform::texts::SystemDataNotSaved());
    // The page shows what is on disk now, whether or not the save was written.
    ShowPage();
    return;
  }
  if (!Loadable(selected_)) return;
  Close();
  host_.LoadGame(path);
}
