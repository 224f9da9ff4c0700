// The engine's named work surfaces.
#include <algorithm>
#include <cstring>

#include "graphics/engine/dibbox.h"

namespace {

// The list owns the unit. Each unit has its own allocation, so the returned pointer stays valid
// while the list grows, until the unit is deleted or the list cleared. The name is kept as given,
// not upper-cased as for images.
TDIBUnit* Append(std::vector<std::unique_ptr<TDIBUnit>>& list, std::unique_ptr<TDIBUnit> unit,
                 std::string_view name) {
  unit->Name = std::string(name);
  list.push_back(std::move(unit));
  return list.back().get();
}

}  // namespace

// With a width or height of 0 or less, Create does nothing and an empty unit is still listed.
TDIBUnit* TDIBBox::NewSurface(int width, int height, std::string_view name) {
  auto unit = std::make_unique<TDIBUnit>();
  unit->Create(width, height, 24);
  return Append(Surfaces, std::move(unit), name);
}

TDIBUnit* TDIBBox::NewDCSurface(int width, int height, std::string_view name) {
  auto unit = std::make_unique<TDIBUnit>();
  // Has to come before Create, which turns the mark into DC and gives the unit a width, after
  // which the mark can no longer change.
  unit->SetUseDC(true);
  unit->Create(width, height, 24);
  return Append(Surfaces, std::move(unit), name);
}

TDIBUnit* TDIBBox::LoadSurface(platform::FileHandle handle, std::string_view name) {
  auto unit = std::make_unique<TDIBUnit>();
  unit->Load(handle);
  return Append(Surfaces, std::move(unit), name);
}

TDIBUnit* TDIBBox::LoadSurfaceSized(platform::FileHandle handle, uint32_t size,
                                    std::string_view name) {
  auto unit = std::make_unique<TDIBUnit>();
  unit->LoadSized(handle, size);
  return Append(Surfaces, std::move(unit), name);
}

// Matches by address, not by name; a pointer that is not in the list, null included, changes
// nothing.
void TDIBBox::DeleteSurface(TDIBUnit* unit) {
  auto it = std::find_if(Surfaces.begin(), Surfaces.end(),
                         [unit](const std::unique_ptr<TDIBUnit>& s) { return s.get() == unit; });
  if (it != Surfaces.end()) Surfaces.erase(it);
}

void TDIBBox::CopyUnit(TDIBUnit* dst, TDIBUnit* src) {
  if (!src) src = BackBuffer.get();
  if (!dst || !src || dst == src || !dst->Pixels || !src->Pixels) return;
  if (dst->Width != src->Width || dst->Height != src->Height || dst->BitCount() != src->BitCount())
    return;
  // Equal width and depth mean equal strides, so one block copy replaces a loop over rows. Only
  // pixels move: the colour table and the dirty rectangle of dst stay as they were.
  std::memcpy(dst->Pixels, src->Pixels, std::min(dst->PixelBytes(), src->PixelBytes()));
}
