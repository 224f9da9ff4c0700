// tagTXTLAYOUT: a text window of the drawing engine: its font, origin, lines and columns,
// spacings, alignment, colours and frame image, and the pen and text of the drawing in
// progress. The engine makes and owns the layouts (TDIBBox::NewTextLayout).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/image/dibunit.h"
#include "graphics/image/geometry.h"
#include "graphics/text/font.h"

class TFontCash;

struct tagTXTLAYOUT {
  std::string Name;   // the key of FindLayout
  TFont Font;         // Height is minus the character height K
  int SmallSize = 0;  // 2 when K is below 24 (nothing in the drawing reads it)
  int X = 0;          // origin of the text area: on screen, or from the frame when one is set
  int Y = 0;
  int Lines = 0;
  int Columns = 0;      // full-width characters a line
  int LineSpacing = 0;  // added to each line step
  int CharSpacing = 0;  // added to each character step
  int Column = 0;       // double-byte characters drawn on the line (and the typing position)
  int Line = 0;         // current line, from 0
  int CharCount = 0;    // double-byte characters of the attached text
  int LineStartX = 0;   // pen x at the start of a line
  int TextTop = 0;      // pen y of the line the text started on
  int PenX = 0;         // left edge of the next character
  int PenY = 0;         // top of the current line
  int CharPitch = 0;    // both the font's text height
  int LinePitch = 0;
  int Align = 0;          // 0 left, 1 right, 2 centre
  int16_t Index = 0;      // position in the engine's list when made
  int16_t TextColor = 0;  // indexes into the engine's text palette
  int16_t ShadowColor = 0;
  int16_t EdgeColor = 0;
  uint8_t Visible = 1;
  TRect Bounds;         // the window rectangle, right and bottom exclusive
  std::string Speaker;  // the scenario player's
  std::string FaceName;
  TDIBUnit* Frame = nullptr;  // the window's frame image, an engine image (not owned)
  int FrameX = 0;             // screen position of the frame image
  int FrameY = 0;
  std::unique_ptr<TDIBUnit> Surface;       // the window's own text surface, if it has one
  std::array<TDIBUnit*, 3> PlayerUnits{};  // the scenario player's; never read or freed here
  TDIBUnit* NamePlate = nullptr;           // an image of the name bank (not owned)
  const char* Text = nullptr;              // the attached NUL-terminated Shift-JIS text (not owned)
  // The font a drawing uses, set by BeginDraw and cleared by EndDraw: non-null marks a
  // drawing in progress.
  TFont* SavedFont = nullptr;
  int Descent = 0;                // the font's descent
  uint8_t* PenAddress = nullptr;  // pixel under the pen in Target, taken by BeginDraw
  TDIBUnit* Target = nullptr;     // the unit drawn into between BeginDraw and EndDraw
  TDIBUnit* RubyFont = nullptr;   // 8-bit sheet of 10x11 ruby cells; no layout has one
  // The glyph cache DrawChar uses. Caches are shared between layouts of the same face and
  // height (and with the engine's own font); the last holder frees it.
  std::shared_ptr<TFontCash> Cache;
  uint8_t OwnsCache = 0;  // 1 when this layout made its cache
};
