// Text drawing through a layout: starting a text, the pen, lines and columns, drawing a
// character with shadow and edge, and a whole text with its markup.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "graphics/engine/dibbox.h"
#include "graphics/text/fontcash.h"
#include "graphics/text/sjis_text.h"
#include "graphics/text/text_target.h"
#include "graphics/text/txtlayout.h"

using text_target::Contains;
using text_target::PaletteSlot;

namespace {

// A ruby cell is 10 by 11 pixels on the sheet, and cells are drawn 11 apart, which leaves one
// column free between them. A list holds at most 31 cells, with one more place for the closing
// zero.
constexpr int kRubyCellWidth = 10;
constexpr int kRubyCellHeight = 11;
constexpr int kRubyCellStep = 11;
constexpr int kMaxRubyCells = 31;

// Zero does not count: a ruby mark with a 0 for its flag or count ends the text in DrawLayoutText.
bool IsRubyDigit(unsigned char c) {
  return c >= '1' && c <= '9';
}

// Byte i of the text, 0 past its end.
unsigned char ByteAt(std::string_view text, std::size_t i) {
  // The 0 past the end lets callers look one or two bytes ahead without a bounds test. The cast
  // keeps bytes from 0x80 up positive where char is signed.
  return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

// A ruby list's cells of the ruby sheet, one a kana, ending in zeros.
using RubyCells = std::array<uint8_t, kMaxRubyCells + 1>;

// The kana codes of a ruby list from i on, up to its ">" and at most kMaxRubyCells; i moves
// past what was read. The text's end or a code that is no kana ends the list early.
RubyCells ReadRubyCells(std::string_view text, std::size_t& i) {
  // Starts as all zeros and takes at most 31 codes, so the last entry stays zero.
  RubyCells cells{};
  int n = 0;
  while (n < kMaxRubyCells) {
    const unsigned char first = ByteAt(text, i);
    if (first == '>') {
      ++i;
      break;
    }
    if (first == 0) break;  // the text ends inside the list
    const unsigned char second = ByteAt(text, i + 1);
    if (second == 0) {
      ++i;
      break;
    }
    // The code is stepped over before it is tested, so a code that is no kana is consumed as it
    // ends the list.
    i += 2;
    const int code = first << 8 | second;
    // The sums keep only their low byte. Hiragana 0x82A0 gives 0xA0 + 0xA0 = 0x40, and katakana
    // 0x8341 gives 0x41 + 0x60 = 0xA1.
    if (code >= 0x8260 && code <= 0x82FF)
      cells[static_cast<std::size_t>(n++)] = static_cast<uint8_t>(second + 0xA0);
    else if (code >= 0x8340 && code <= 0x839F)
      cells[static_cast<std::size_t>(n++)] = static_cast<uint8_t>(second + 0x60);
    else
      break;
  }
  return cells;
}

}  // namespace

// Counts two-byte characters only; single bytes, among them the markup's own signs, are passed
// over. BeginText uses the count to align the text. Null counts as 0.
int TDIBBox::CountChars(const char* text) const {
  if (!text) return 0;
  const std::string_view t(text);
  int count = 0;
  for (std::size_t i = 0;;) {
    const SjisChar c = ReadSjisChar(t, i);
    if (c.length == 0) return count;
    if (c.length == 2) ++count;
    i += static_cast<std::size_t>(c.length);
  }
}

// Sets the pen and line state that BeginDraw, DrawChar and NewLine then move on from. Only the
// pointer to text is kept, so the text must stay alive until DrawLayoutText is done with it.
void TDIBBox::BeginText(tagTXTLAYOUT* layout, int line, const char* text) {
  if (!layout) return;
  int x = layout->X, y = layout->Y;
  // The frame's offset is added only for a layout without a Surface of its own.
  if (!layout->Surface && layout->Frame) {
    x += layout->FrameX;
    y += layout->FrameY;
  }
  layout->LineStartX = x;
  // A layout without lines starts at line 0 too.
  line = std::clamp(line, 0, std::max(layout->Lines - 1, 0));
  layout->Line = line;
  const int k = layout->Font.CharHeight();
  y += line * (layout->LineSpacing + k);
  layout->TextTop = layout->PenY = y;
  layout->Column = 0;
  layout->CharCount = CountChars(text);
  layout->Text = text;
  layout->TextColor = 15;
  const int step = layout->CharSpacing + k;
  // Align 1 sets the text to the right, 2 centres it. With 20 columns, 8 characters and a step of
  // 24, the pen moves 288 pixels for 1 and 144 for 2. A text longer than Columns gives a negative
  // shift and starts left of x.
  switch (layout->Align) {
    case 1:
      layout->PenX = x + (layout->Columns - layout->CharCount) * step;
      break;
    case 2:
      layout->PenX = x + (step * layout->Columns - layout->CharCount * step) / 2;
      break;
    default:
      layout->PenX = x;
  }
}

// Opens the layout for DrawChar; a null dst means the back buffer. The shift by dx and dy stays in
// the pen even when the answer is false.
bool TDIBBox::BeginDraw(TDIBUnit* dst, tagTXTLAYOUT* layout, int dx, int dy) {
  if (!BackBuffer || !layout) return false;
  if (!dst) dst = BackBuffer.get();
  layout->PenX += dx;
  layout->PenY += dy;
  if (!Contains(dst, layout->PenX, layout->PenY)) return false;
  // Worked out only after Contains has accepted the pen, as the address needs a point on the
  // surface.
  layout->PenAddress = text_target::PixelAddress(*dst, layout->PenX, layout->PenY);
  layout->Target = dst;
  layout->Font.Realise();
  // A set SavedFont marks the drawing as open: DrawChar does nothing without it, and EndDraw
  // clears it.
  layout->SavedFont = &layout->Font;
  return true;
}

void TDIBBox::EndDraw(tagTXTLAYOUT* layout) {
  if (layout) layout->SavedFont = nullptr;
}

// Draws one character at the pen and moves the pen by the advance it returns. An answer of 0 means
// that nothing was drawn and the pen stayed.
int TDIBBox::DrawChar(tagTXTLAYOUT* layout, uint16_t code) {
  if (!layout || !layout->SavedFont || !layout->Target) return 0;
  TDIBUnit* target = layout->Target;
  const int x = layout->PenX;
  const int y = layout->PenY - layout->Descent;
  int advance = layout->CharPitch + layout->CharSpacing;
  TextColour = layout->TextColor;
  if (code <= 0xFF) {
    // Single-byte codes take half a step: pitch 24 and spacing 2 give 26 for a full-width
    // character and 13 for these.
    advance /= 2;
    if (code == 0x20) {
      layout->PenX += advance;
      return advance;
    }
  } else if (code == kFullWidthSpace) {
    layout->PenX += advance;
    return advance;
  }

  if (GlyphMode) {
    platform::GlyphMetrics gm;
    if (layout->Cache) {
      GlyphBits = layout->Cache->GetGlyph(code, &gm);
    } else if (BoxFontCache) {
      // A layout without a cache draws the box font's glyph, rendered for this character only.
      BoxFontCache->RenderGlyph(code, &gm, GlyphBuffer);
      GlyphBits = GlyphBuffer;
    } else {
      // Drops the bits left by the character before, so they are not drawn again.
      GlyphBits = {};
    }
    TextColour = layout->TextColor;
    // BlendGlyphShadowed reads the ink and edge colours from the box, not from the layout, so they
    // have to be set before the call.
    if (Edge) EdgeColour = layout->EdgeColor;
    const int placed = BlendGlyphShadowed(&gm, target, x, y, layout->LinePitch, Shadow != 0,
                                          layout->ShadowColor, Edge != 0);
    if (placed < 0) return 0;
  } else {
    // The plain text output of the font service, into the target's own pixels.
    const int k = layout->Font.CharHeight();
    if (target == BackBuffer.get()) target->AddDirtyRect(x, y, k + 1, k + 1);
    std::string text;
    // The lead byte goes first, as the text is a Shift-JIS byte string.
    if (code > 0xFF) text.push_back(static_cast<char>(code >> 8));
    text.push_back(static_cast<char>(code & 0xFF));
    platform::Font& font = layout->Font.Realise();
    const platform::PixelView view = text_target::ViewOf(*target);
    auto colour = [this](int index) {
      // The lowest byte of ref is red and the third is blue: 0x00FF8000 becomes blue 0xFF, green
      // 0x80, red 0.
      const uint32_t ref = ColourRefs[static_cast<std::size_t>(PaletteSlot(index))];
      return platform::BgrColour{static_cast<uint8_t>(ref >> 16), static_cast<uint8_t>(ref >> 8),
                                 static_cast<uint8_t>(ref)};
    };
    if (Shadow) {
      const platform::BgrColour shadow = colour(layout->ShadowColor);
      // In this mode the shadow is two copies, below and below right, drawn first so that the text
      // covers them.
      font.DrawText(view, x + 1, y + 1, text, shadow);
      font.DrawText(view, x, y + 1, text, shadow);
    }
    font.DrawText(view, x, y, text, colour(layout->TextColor));
  }
  layout->PenX += advance;
  return advance;
}

// Walks the text set by BeginText: characters go to DrawChar, ruby lists to DrawRuby, and the
// other markup signs are stepped over undrawn.
void TDIBBox::DrawLayoutText(TDIBUnit* dst, tagTXTLAYOUT* layout) {
  if (!layout || !layout->Text) return;
  BeginDraw(dst, layout, 0, 0);
  const std::string_view text(layout->Text);
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = ByteAt(text, i);
    // Tested before the markup, because a trail byte can look like a sign: the long vowel mark
    // 0x815B ends in the code of "[". Taking both bytes at once keeps it whole.
    if (platform::IsSjisLead(c)) {
      const SjisChar ch = ReadSjisChar(text, i);
      if (ch.length == 0) break;  // a lead byte without its trail ends the text
      ++layout->Column;
      DrawChar(layout, ch.code);
      i += 2;
    } else if ((c == '/' && (ByteAt(text, i + 1) == 'c' || ByteAt(text, i + 1) == 'p')) ||
               (c == '[' && ByteAt(text, i + 1) == 'L')) {
      i += 2;
    } else if (c == ']') {
      ++i;
    } else if (c == '<') {
      // Ruby: two digits, then up to 31 kana codes to ">".
      const unsigned char flag = ByteAt(text, i + 1), count = ByteAt(text, i + 2);
      if (!IsRubyDigit(flag) || !IsRubyDigit(count)) break;
      i += 3;
      const RubyCells cells = ReadRubyCells(text, i);
      // The count is one digit, so at most 9 of the 32 cells are read; where the list was shorter,
      // the rest are zeros.
      DrawRuby(layout, cells.data(), count - '0', flag - '0');
    } else {
      DrawChar(layout, c);
      ++i;
    }
  }
  EndDraw(layout);
}

// Draws count cells just above the pen's line without moving the pen, so the characters that
// follow land beneath them. cells must hold at least count entries. The answer is -1 when there is
// nothing to draw with or the start lies off the target, otherwise 0.
int TDIBBox::DrawRuby(tagTXTLAYOUT* layout, const uint8_t* cells, int count, int flag) {
  if (!layout || flag == 0 || !layout->RubyFont) return -1;
  TDIBUnit* target = layout->Target;
  const TDIBUnit* sheet = layout->RubyFont;
  int x = layout->PenX;
  const int y = layout->PenY - kRubyCellHeight;
  if (!Contains(target, x, y)) return -1;
  if (target == BackBuffer.get())
    target->AddDirtyRect(x, y, std::min(count * kRubyCellWidth, target->Width - x) + 1,
                         std::min(kRubyCellHeight, target->Height - y) + 1);
  if (!cells || !text_target::TakesText(*target) || sheet->BytesPerPixel != 1 || !sheet->Pixels)
    return 0;
  const auto& colours = sheet->Info.Colours;
  const int bpp = target->BytesPerPixel;
  for (int i = 0; i < count; ++i) {
    const int c = cells[i];
    // The sheet has 16 cells to a row: cell 0x41 is column 1 of row 4, at sx 10 and sy 44.
    const int sx = kRubyCellWidth * (c & 15), sy = kRubyCellHeight * (c >> 4);
    for (int r = 0; r < kRubyCellHeight && y + r < target->Height; ++r) {
      if (sy + r >= sheet->Height) break;
      const uint8_t* src = sheet->RowAt(sy + r);
      uint8_t* dst = text_target::PixelAddress(*target, x, y + r);
      for (int q = 0; q < kRubyCellWidth && x + q < target->Width && sx + q < sheet->Width; ++q) {
        const uint8_t v = src[sx + q];
        // Index 0 is the sheet's transparent colour.
        if (v == 0) continue;
        uint8_t* p = dst + static_cast<std::size_t>(q) * static_cast<std::size_t>(bpp);
        p[0] = colours[v].Blue;
        p[1] = colours[v].Green;
        p[2] = colours[v].Red;
      }
    }
    x += kRubyCellStep;
    if (!Contains(target, x, y)) break;
  }
  return 0;
}

// Goes back to LineStartX, the left edge before alignment, so a centred first line does not indent
// the next. Line is not held to Lines here.
void TDIBBox::NewLine(tagTXTLAYOUT* layout) {
  if (!layout) return;
  ++layout->Line;
  layout->Column = 0;
  layout->PenX = layout->LineStartX;
  layout->PenY += layout->LineSpacing + layout->Font.CharHeight();
}

// The x of column n without touching the pen. With X 16, FrameX 100, pitch 24 and spacing 2,
// column 3 is at 116 + 78 = 194. CharPitch comes from UpdateLayoutRect, which must have run
// before.
int TDIBBox::ColumnX(tagTXTLAYOUT* layout, int n) const {
  if (!layout) return 0;
  const int origin = layout->X + (layout->Frame ? layout->FrameX : 0);
  return origin + n * (layout->CharPitch + layout->CharSpacing);
}

int TDIBBox::LineY(tagTXTLAYOUT* layout, int n) const {
  if (!layout) return 0;
  const int origin = layout->Y + (layout->Frame ? layout->FrameY : 0);
  return origin + n * (layout->LinePitch + layout->LineSpacing);
}
