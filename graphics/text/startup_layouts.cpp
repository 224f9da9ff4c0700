/*
 * Turns a fixed table of rows into text layouts that the drawing engine owns. Each row is copied
 * into a fresh layout, its frame image is looked up through the caller's callback, and the
 * rectangle and glyph cache are asked for last, once the fields are filled in. The box font has to
 * be set up before the layouts are made.
 */
#include "graphics/text/startup_layouts.h"

#include "graphics/engine/dibbox.h"
#include "graphics/text/txtlayout.h"
#include "platform/game_strings.h"

namespace texts = platform::texts;

const std::vector<TStartupLayout>& StartupLayoutTable() {
  // Values follow the member order of TStartupLayout, so moving a member there shifts each row.
  // With a frame the text origin counts from the frame: the first row starts at y 419 + 46 = 465,
  // below its name line at 437.
  static const std::vector<TStartupLayout> table = {
      {texts::LayoutEvent(), 20, 266, 46, 26, 3, 0, 6, 0, 14, 8, texts::FrameMainWinRed(), 0, 419},
      {texts::LayoutEventBlue(), 20, 266, 46, 26, 3, 0, 6, 0, 14, 8, texts::FrameMainWinBlue(), 0,
       419},
      {texts::LayoutEventGreen(), 20, 266, 46, 26, 3, 0, 6, 0, 14, 8, texts::FrameMainWinGreen(), 0,
       419},
      {texts::LayoutEventName(), 20, 266, 437, 12, 1, 0, 6, 0, 14, 8, "", 0, 0},
      {texts::LayoutEventBlueName(), 20, 266, 437, 12, 1, 0, 6, 0, 14, 8, "", 0, 0},
      {texts::LayoutEventGreenName(), 20, 266, 437, 12, 1, 0, 6, 0, 14, 8, "", 0, 0},
      {texts::LayoutChoice(), 22, 40, 9, 20, 1, 0, 0, 2, 14, 8, "N_SEL.BMP", 0, 0},
      {texts::LayoutChoiceFocused(), 22, 40, 9, 20, 1, 0, 0, 2, 14, 8, "F_SEL.BMP", 0, 0},
      {"History", 24, 20, 30, 25, 20, 0, 1, 0, 0, 8, "", 0, 0},
      {texts::LayoutSettings(), 20, 92, 380, 12, 1, 1, 3, 0, 14, 8, "", 0, 0},
      {"FileT", 22, 244, 15, 18, 2, 0, 2, 0, 14, 8, "", 0, 0},
      {"FileM", 18, 234, 72, 26, 3, -1, 2, 0, 14, 8, "", 0, 0},
  };
  return table;
}

void SetUpBoxFont(TDIBBox& box, std::string_view face) {
  box.BoxFont->Name = std::string(face);
  box.BoxFont->Height = -kBoxFontSize;
  box.SetFontCache(kGlyphCacheCapacity);
}

void MakeStartupLayouts(TDIBBox& box, std::string_view face, const FrameImageSource& frame_for) {
  for (const TStartupLayout& row : StartupLayoutTable()) {
    tagTXTLAYOUT* layout = box.NewTextLayout();
    layout->Name = row.Name;
    layout->Font.Name = std::string(face);
    // Height holds the negated character height, so a row of size 20 stores -20.
    layout->Font.Height = -row.Size;
    if (row.Size < 24) layout->SmallSize = 2;
    layout->X = row.X;
    layout->Y = row.Y;
    layout->Columns = row.Columns;
    layout->Lines = row.Lines;
    layout->CharSpacing = row.CharSpacing;
    layout->LineSpacing = row.LineSpacing;
    layout->Align = row.Align;
    layout->ShadowColor = static_cast<int16_t>(row.ShadowColor);
    layout->EdgeColor = static_cast<int16_t>(row.EdgeColor);
    if (!row.Frame.empty()) {
      // An empty callback would throw if called, so it counts as no image; the frame position is
      // still stored.
      layout->Frame = frame_for ? frame_for(row.Frame) : nullptr;
      layout->FrameX = row.FrameX;
      layout->FrameY = row.FrameY;
    }
    box.UpdateLayoutRect(layout);
    box.AttachFontCache(
        layout, row.Name == texts::LayoutSettings() ? kSettingsCacheCapacity : kGlyphCacheCapacity);
  }
}
