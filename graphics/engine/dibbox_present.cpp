// Showing the back buffer: its dirty rectangle once a frame, or a whole unit when the
// window must be painted again.
#include <algorithm>

#include "graphics/engine/dibbox.h"

namespace {

platform::BottomUpPicture View(const TDIBUnit& unit) {
  return {unit.Pixels, unit.Width, unit.Height, unit.Stride, unit.BytesPerPixel};
}

}  // namespace

void TDIBBox::PresentDirty(platform::Presenter& screen) {
  if (!BackBuffer) return;
  TDIBUnit& buffer = *BackBuffer;
  const TDirtyRect dirty = buffer.DirtyRect;
  if (dirty.IsEmpty()) return;
  if (buffer.DC) {
    const int x = std::max(dirty.MinX, 0);
    const int y = std::max(dirty.MinY, 0);
    int w = std::min(ScreenWidth, dirty.MaxX - dirty.MinX + 1);
    int h = std::min(ScreenHeight, dirty.MaxY - dirty.MinY + 1);
    // Clipped draws record their right and bottom edges exclusive, so the corners can lie
    // one past the buffer: cut the area to it.
    w = std::min(w, buffer.Width - x);
    h = std::min(h, buffer.Height - y);
    if (w > 0 && h > 0) screen.CopyArea(View(buffer), x, y, w, h);
  } else {
    screen.CopyArea(View(buffer), 0, 0, buffer.Width, buffer.Height);
  }
  buffer.ResetDirtyRect();
}

void TDIBBox::PresentAll(platform::Presenter& screen, TDIBUnit* unit) {
  if (ScreenHeight == 0) return;
  if (!unit) unit = BackBuffer.get();
  if (!unit || !unit->Pixels) return;
  if (unit->DC)
    screen.CopyArea(View(*unit), 0, 0, std::min(ScreenWidth, unit->Width),
                    std::min(ScreenHeight, unit->Height));
  else
    screen.CopyArea(View(*unit), 0, 0, unit->Width, unit->Height);
}
