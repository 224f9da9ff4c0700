// A menu's lifetime, and building its items and parts from the layers of an image bank.
#include <algorithm>

#include "graphics/menu/menuman.h"

namespace {

// What one layer name makes.
struct LayerRole {
  enum Kind { kNone, kItemPicture, kPart } kind = kNone;
  char letter = 0;      // S, D, N, F or O for item pictures
  uint32_t slider = 0;  // menu::kVerticalSlider or kHorizontalSlider
  std::string name;
};

std::string CutName(std::string_view layer, std::size_t from) {
  if (from >= layer.size()) return {};
  return std::string(layer.substr(from, menu::kMaxNameLength));
}

LayerRole ParseLayerName(std::string_view layer) {
  LayerRole role;
  if (layer.size() < 3) return role;
  switch (layer[0]) {
    case 'S':
    case 'D':
    case 'N':
    case 'F':
    case 'O':
      role.kind = LayerRole::kItemPicture;
      role.letter = layer[0];
      // The character after the letter (or after V/H) only separates the name.
      if (layer[1] == 'V') role.slider = menu::kVerticalSlider;
      if (layer[1] == 'H') role.slider = menu::kHorizontalSlider;
      role.name = CutName(layer, role.slider ? 3 : 2);
      break;
    case 'P':
      role.kind = LayerRole::kPart;
      role.name = CutName(layer, 2);
      break;
    default:
      break;
  }
  return role;
}

}  // namespace

Owned<TMenuMan> TMenuMan::Make() {
  return Owned<TMenuMan>(new TMenuMan(), LateDeleter<TMenuMan>{&TMenuMan::Destroy});
}

void TMenuMan::Destroy(TMenuMan* menu) {
  if (!menu || menu->doomed_) return;
  menu->doomed_ = true;
  Busy busy(*menu);  // the handler below may free the menu again: it finds it doomed
  const TMenuNotifyEvent on_destroy = menu->OnDestroy;
  // Nothing reaches the owner after this: it may be gone by the time the menu is freed.
  menu->OnClick = menu->OnFocus = menu->OnUnFocus = menu->OnChange = menu->OnSound = {};
  menu->OnPaint = menu->OnDestroy = {};
  on_destroy.Fire(menu);
}  // busy's end frees the menu unless one of its methods is still running

TMenuMan::Busy::~Busy() {
  if (--menu_.busy_ == 0 && menu_.doomed_) delete &menu_;
}

TMenuMan::~TMenuMan() {
  ClearItems();
}

void TMenuMan::Load(const std::string& path, platform::FileHandle handle, uint32_t entry_size) {
  Clear();
  Bank = std::make_unique<TMBF>();
  // Eagerly: items keep plain pointers to the pictures for the bank's whole life.
  Bank->Load(path, handle, entry_size, TMBFRead::Eager);
  Base = Bank->Base.get();
  Source = path;

  for (const tagUNITCASH& layer : Bank->Entries) {
    const LayerRole role = ParseLayerName(layer.Name);
    if (role.kind == LayerRole::kPart) {
      auto part = std::make_unique<tagPARTSITEM>();
      part->Image = layer.Unit.get();
      part->Name = role.name;
      part->Index = static_cast<int>(Parts.size());
      Parts.push_back(std::move(part));
      continue;
    }
    if (role.kind != LayerRole::kItemPicture) continue;

    const int found = FindItem(role.name);
    tagMENUITEM* item = ItemAt(found);
    if (!item) {
      auto made = std::make_unique<tagMENUITEM>();
      made->Name = role.name;
      made->Index = static_cast<int>(Items.size());
      item = made.get();
      Items.push_back(std::move(made));
    }
    TDIBUnit* picture = layer.Unit.get();
    switch (role.letter) {
      case 'S':
        item->Selected = picture;
        item->Flags |= menu::kSelectedGiven;
        break;
      case 'D':
        item->Disabled = picture;
        item->Flags |= menu::kDisabledGiven;
        break;
      case 'N':
        item->Normal = picture;
        item->Flags |= menu::kNormalGiven;
        break;
      case 'F':
        item->FocusImage = picture;
        item->Flags |= menu::kFocusGiven;
        break;
      default:
        item->Overlay = picture;
        item->Flags |= menu::kOverlayGiven;
        break;
    }
    item->Flags |= role.slider;
  }

  // Selected and focused pictures stand in for each other.
  for (const auto& item : Items) {
    if (!item->FocusImage)
      item->FocusImage = item->Selected;
    else if (!item->Selected)
      item->Selected = item->FocusImage;
  }

  Focus = -1;
  Dragged = nullptr;
  Visible = 1;
  Enabled = 1;
  Locked = 0;
}

void TMenuMan::Clear() {
  Dragged = nullptr;
  ClearItems();
  ClearParts();
}

void TMenuMan::ClearItems() {
  // Items, parts and the base picture point into the bank: none may outlive it.
  Dragged = nullptr;
  Focus = -1;
  if (Bank && Base == Bank->Base.get()) Base = nullptr;
  Items.clear();
  ClearParts();
  Bank.reset();
}

void TMenuMan::ClearParts() {
  Parts.clear();
}
