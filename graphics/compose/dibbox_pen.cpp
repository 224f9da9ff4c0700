// The engine's pen and brush, and the rounded-rectangle outline drawn with them onto the
// back buffer.
#include "graphics/compose/device_context.h"
#include "graphics/engine/dibbox.h"

void TDIBBox::SetPen(int style, int width, uint32_t colour) {
  Pen = TPenStyle{style, width, colour};
}

// The only brush the engine makes is hollow, so rounded rectangles are outlines only.
void TDIBBox::SetHollowBrush() {
  Brush = true;
}

void TDIBBox::DrawRoundRect(const TRect& rect, int ellipse_width, int ellipse_height) {
  if (!BackBuffer || !Brush || !Pen) return;
  dc::RoundRectOutline(*BackBuffer, rect, ellipse_width, ellipse_height, *Pen);
  BackBuffer->AddDirtyRect(rect.Left - 2, rect.Top - 2, rect.Right - rect.Left + 4,
                           rect.Bottom - rect.Top + 4);
}
