// TDIBBox: the drawing engine. One object owns the 24-bit back buffer of the 800x600
// screen, the named work surfaces, the image list, the text layouts, the part-animation
// sets and image banks, and the tables that blending and text share. Everything that draws
// goes through it.
//
// The class is split by concern over several files: dibbox_core.cpp (construction, tables,
// the packed-byte switch, the glyph probe), dibbox_surfaces.cpp, dibbox_images.cpp,
// dibbox_present.cpp; compositing, image banks, text and part animations add their own.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/engine/owned.h"
#include "graphics/image/bitmap_header.h"
#include "graphics/image/dibunit.h"
#include "graphics/image/geometry.h"
#include "platform/file_io.h"
#include "platform/presenter.h"
#include "platform/slot.h"

struct tagTXTLAYOUT;  // a text window (txtlayout.h)
class TFontCash;      // glyph cache of one font (fontcash.h)
class TFont;          // a font by face and height (font.h)
namespace platform {
struct GlyphMetrics;  // a glyph's black box, origin and advance
}
class TMBF;   // image bank
class TBal;   // part-animation set
class SOANM;  // running part animation

// The identity glyph transform, 16.16 fixed point.
struct TGlyphTransform {
  int32_t M11 = 0x10000;
  int32_t M12 = 0;
  int32_t M21 = 0;
  int32_t M22 = 0x10000;
};

// The pen of the rounded-rectangle outline: style, width and colour (red in the low byte).
struct TPenStyle {
  int Style = 0;
  int Width = 0;
  uint32_t Colour = 0;
};

class TDIBBox;

// Asks the font service whether it can render a grey glyph of code in the engine's box
// font. The engine binds its own at construction (a test may bind another); context comes first.
using TGlyphProbeHook = TSlot<bool(TDIBBox& box, uint16_t code)>;

// Reports whether the processor has the packed-byte (MMX) unit: 0x800000 when it has,
// else 0.
int CpuHasMmx();

class TDIBBox {
 public:
  static constexpr int kPaletteSize = 16;
  static constexpr std::size_t kRampBytes = 1024;  // one colour ramp's share of ColourRamps
  static constexpr std::size_t kGlyphBufferSize = 4096;
  static constexpr uint16_t kFullWidthSpace = 0x8140;

  int ScreenWidth = 0;  // 0 until CreateScreen
  int ScreenHeight = 0;
  std::vector<std::unique_ptr<TDIBUnit>> Surfaces;  // the named work surfaces
  TGlyphTransform GlyphMatrix;                      // for glyph-outline requests
  std::vector<uint8_t> GlyphBuffer;                 // 4096 zeroed bytes for one glyph bitmap
  // The glyph bitmap the glyph blits read: a cache cell or GlyphBuffer.
  std::span<const uint8_t> GlyphBits;
  std::vector<Owned<tagTXTLAYOUT>> Layouts;
  std::optional<TPenStyle> Pen;  // SetPen; none from construction
  bool Brush = false;            // SetHollowBrush put a hollow brush in place
  int CurrentLayoutIndex = -1;   // position of CurrentLayout in Layouts, -1 when not listed
  tagTXTLAYOUT* CurrentLayout = nullptr;  // DefaultLayout once the text code built it
  // The built-in layout "Default", not in Layouts; built together with BoxFont by the text
  // code's part of construction.
  Owned<tagTXTLAYOUT> DefaultLayout;
  TRect PartRect;  // the last 32-bit animation part drawn, corners inclusive
  // 16 ramps, one per palette colour, each at the start of its own kRampBytes: 64 entries
  // of B, G, R, 0 from near white (entry 2) to the colour (entry 63); entry 0 black, 1 white.
  std::vector<uint8_t> ColourRamps;
  std::array<uint8_t, 65> GammaTable{};             // i -> trunc((i / 64)^0.3 x 255 + 0.5)
  std::array<uint32_t, kPaletteSize> ColourRefs{};  // the palette at construction, red low
  std::vector<std::unique_ptr<TDIBUnit>> Images;    // named by upper-cased names
  uint8_t GlyphMode = 0;  // 1: blend cached grey glyphs; 0: the fallback text output
  uint8_t Shadow = 1;
  uint8_t Edge = 0;
  bool MoviePlaying = false;  // nothing sets it; the scenario player's movie wait reads it
  bool UseMmx = false;        // the constant-alpha blend takes the packed-byte kernel
  std::unique_ptr<TDIBUnit> BackBuffer;  // from CreateScreen on
  TDIBUnit* EraseSource = nullptr;       // part animations are erased from it (not owned)
  TDIBUnit* PlayerUnit = nullptr;        // the scenario player's slot (not owned)
  Owned<TFont> BoxFont;                  // the engine's own font
  // Each element holds one reference to its set.
  std::vector<Owned<TBal>> Bals;
  std::vector<Owned<TMBF>> Banks;
  // MulTable[a][v] = (a x v + 127) / 255: row a scales by the weight a / 255.
  std::vector<std::array<uint8_t, 256>> MulTable;
  std::array<RgbQuad, kPaletteSize> Palette{};  // the text colours; saved with a game
  int TextColour = 15;                          // palette index the glyph blits paint with
  int EdgeColour = 0;
  // The glyph cache of BoxFont; layouts of the same face and height share it.
  std::shared_ptr<TFontCash> BoxFontCache;
  TGlyphProbeHook GlyphProbe;

  TDIBBox();
  // Frees, in order: pen and brush, images, back buffer, surfaces, layouts, glyph buffer
  // and ramps, part sets, banks, the box glyph cache, the built-in layout.
  ~TDIBBox();
  TDIBBox(const TDIBBox&) = delete;
  TDIBBox& operator=(const TDIBBox&) = delete;

  // --- core (dibbox_core.cpp) ---
  // Stores the screen size and makes the back buffer: a 24-bit surface with its own DC.
  void CreateScreen(int width, int height);
  // UseMmx := on, and only when the processor has the packed-byte unit.
  void SetMMX(bool on);
  // False without a back buffer. Else asks GlyphProbe for the full-width space of the box
  // font; when it cannot render it (or nothing is bound) GlyphMode goes to 0 and the answer
  // is false.
  bool ProbeGlyphOutline();

  // --- presentation (dibbox_present.cpp) ---
  // Shows the back buffer's dirty rectangle, clipped to the buffer, at the same place of
  // the screen, and empties the rectangle. An empty rectangle shows nothing.
  void PresentDirty(platform::Presenter& screen);
  // Shows a whole unit (null: the back buffer) at (0, 0); the dirty rectangle stays.
  void PresentAll(platform::Presenter& screen, TDIBUnit* unit);

  // --- work surfaces (dibbox_surfaces.cpp) ---
  TDIBUnit* NewSurface(int width, int height, std::string_view name);
  TDIBUnit* NewDCSurface(int width, int height, std::string_view name);
  // A picture read at the handle's position, left open (LoadSized reads JPEG too).
  TDIBUnit* LoadSurface(platform::FileHandle handle, std::string_view name);
  TDIBUnit* LoadSurfaceSized(platform::FileHandle handle, uint32_t size, std::string_view name);
  // Destroys the unit when it is one of Surfaces; any other unit is left alone.
  void DeleteSurface(TDIBUnit* unit);
  // Copies the pixels of src (null: the back buffer) into dst when they differ and match in
  // width, height and bit count. The dirty rectangle is not grown.
  void CopyUnit(TDIBUnit* dst, TDIBUnit* src);

  // --- image list (dibbox_images.cpp) ---
  void ClearImages();
  // Reads a picture and closes the handle; listed under the upper-cased name, hot spot 0.
  TDIBUnit* LoadImageFromHandle(platform::FileHandle handle, std::string_view name);
  // Reads a loose file (a game path below the working folder); null when it cannot be
  // opened. Listed under its file name upper-cased.
  TDIBUnit* LoadImageFile(std::string_view path);
  TDIBUnit* FindImage(std::string_view name) const;

  // --- compositing (dibbox_clip.cpp, dibbox_blit.cpp, dibbox_copy.cpp, dibbox_blend.cpp,
  // dibbox_rule.cpp, dibbox_effects.cpp, dibbox_fill.cpp, dibbox_pen.cpp) ---
  // Units are B, G, R pixels of 3 or 4 bytes; an operation handed a unit of another depth,
  // a unit without pixels, or the same unit as destination and (clipped) source does
  // nothing. Where noted, a null unit is the back buffer. Only the colour bytes of a
  // destination pixel are written, except by the whole-pixel copies. A clipped draw into
  // the back buffer grows its dirty rectangle by the drawn area, right and bottom exclusive.
  //
  // src placed at (x, y): the alpha blit for a picture with coverage, else the opaque one.
  // Nulls: both.
  void Blit(TDIBUnit* dst, TDIBUnit* src, int x, int y);
  void BlitOpaque(TDIBUnit* dst, TDIBUnit* src, int x, int y);
  // A 4-byte source blended by its coverage.
  void BlitAlpha(TDIBUnit* dst, TDIBUnit* src, int x, int y);
  // Every colour byte halved. Nulls: both.
  void BlitDark(TDIBUnit* dst, TDIBUnit* src, int x, int y);
  // The area rect (corners inclusive) of src, halved, to the same place in dst; nothing
  // when it passes the right or bottom edge of either unit. Nulls: both.
  void BlitDarkRect(TDIBUnit* dst, TDIBUnit* src, const TRect& rect);
  // rect: Left, Top of the source area, then its width and height; to (dx, dy). The
  // dirty rectangle grows by the pixels copied. Nulls: both.
  void CopyUnitRect(TDIBUnit* dst, int dx, int dy, TDIBUnit* src, const TRect& rect);
  // A 4-byte source placed at (x, y) blended into the back buffer inside PartRect (corners
  // inclusive). No dirty area.
  void BlitAlphaInPartRect(TDIBUnit* src, int x, int y);
  // count pixels from (x, y) rightwards in colour (red in bits 16-23), cut at the row's
  // end; nothing when (x, y) lies outside. Grows the dirty rectangle only for a null dst.
  void HLine(TDIBUnit* dst, int x, int y, int count, uint32_t colour);
  // Row y of dst := row y of src rotated left by shift pixels (units of equal shape).
  void ScrollRowWrap(TDIBUnit* dst, TDIBUnit* src, int y, int shift);
  // dst := src in blocks of n (units of equal shape, n >= 2).
  void Mosaic(TDIBUnit* dst, TDIBUnit* src, int n);
  void Negate(TDIBUnit* unit);
  // A 3-byte unit gets B, G, R; a 4-byte one 0x00RRGGBB.
  void Fill(TDIBUnit* unit, int r, int g, int b);
  // Inside mask placed at (x, y), src to the same place of dst where the mask's coverage
  // is not 0 (everywhere for a mask without coverage). dst and src of equal size.
  void CopyMasked(TDIBUnit* dst, TDIBUnit* src, TDIBUnit* mask, int x, int y);
  // dst := src placed at (x, y) over bg at alpha (0..255); modes 1 and 2 draw every other
  // pixel. bg is read at dst's places and must hold the area. Null dst: the back buffer.
  void BlendConst(TDIBUnit* dst, TDIBUnit* src, TDIBUnit* bg, int x, int y, int alpha, int mode);
  // a placed at (0, 0) of dst against b by the 8-bit rule picture, which like b must hold
  // the area: a where the rule byte < level (Reverse: > level), else b; the blends take a
  // over b at weight clamp(rule byte + level, 0, 255). Null dst: the back buffer.
  void RuleWipe(TDIBUnit* dst, TDIBUnit* a, TDIBUnit* b, TDIBUnit* rule, int level);
  void RuleWipeReverse(TDIBUnit* dst, TDIBUnit* a, TDIBUnit* b, TDIBUnit* rule, int level);
  void RuleBlend(TDIBUnit* dst, TDIBUnit* a, TDIBUnit* b, TDIBUnit* rule, int level);
  void RuleBlendTwin(TDIBUnit* dst, TDIBUnit* a, TDIBUnit* b, TDIBUnit* rule, int level);
  // dst := 4-byte src placed at (x, y) over bg, at bg's places; dst as wide as bg and
  // holding the area. Dirty: bg's area when bg or dst is the back buffer. Nulls: all.
  void BlitAlphaOver(TDIBUnit* dst, TDIBUnit* bg, TDIBUnit* src, int x, int y);
  // dst := the area of src at (rect.Left, rect.Top) of dst's size, clipped; reading from
  // the back buffer grows its dirty rectangle by the area read. Nulls: both.
  void GrabRect(TDIBUnit* dst, TDIBUnit* src, const TRect& rect);
  // The whole pixel block, between units of equal size and depth.
  void CopyUnitRaw(TDIBUnit* dst, TDIBUnit* src);
  // The clipping step: records where src placed at (x, y) lands (src: SrcClip, DestX,
  // DestY; dst: DestClip) and grows the dirty rectangle; false when nothing lands.
  bool ClipBlit(TDIBUnit* dst, TDIBUnit* src, int x, int y);
  // The same for the area rect (corners inclusive) of src drawn at (x, y); false when it
  // is empty or passes the right or bottom edge of either unit; cut at the left and top.
  bool ClipBlitRect(TDIBUnit* dst, TDIBUnit* src, const TRect& rect, int x, int y);
  // Address of pixel (x, y), null outside the unit.
  uint8_t* PixelAt(TDIBUnit* unit, int x, int y) const;
  void SetPen(int style, int width, uint32_t colour);
  void SetHollowBrush();
  // The outline of rect with corners rounded by ellipses, drawn with the pen onto the back
  // buffer; nothing without back buffer, pen or brush. Dirty: (left - 2, top - 2) to
  // (right + 1, bottom + 1).
  void DrawRoundRect(const TRect& rect, int ellipse_width, int ellipse_height);

  // --- image banks (dibbox_banks.cpp) ---
  // A bank read at the handle (closed by the reader; path is reopened for lazy fetches),
  // listed under the file-name part of file_name. entry_size bounds the bank in its file
  // (the archive entry's size).
  TMBF* LoadMBF(const std::string& path, platform::FileHandle handle, std::string_view file_name,
                uint32_t entry_size = platform::kToEndOfFile);
  // The first listed bank of that exact name, null when none.
  TMBF* FindMBF(std::string_view name) const;
  // Destroys the bank when it is listed; any other bank is left alone.
  void DeleteMBF(TMBF* bank);

  // --- text layouts (dibbox_text_layouts.cpp) ---
  // A new layout (empty name, own font, visible) appended to Layouts, its rectangle computed.
  tagTXTLAYOUT* NewTextLayout();
  int LayoutCount() const;                   // "Default" is not counted
  tagTXTLAYOUT* GetLayout(int index) const;  // null outside 0 .. count - 1
  // The first listed layout of that exact name, or null ("Default" is not listed).
  tagTXTLAYOUT* FindLayout(std::string_view name) const;
  // Makes layout current; CurrentLayoutIndex is -1 for a layout not in the list.
  void SelectLayout(tagTXTLAYOUT* layout);
  void ClearLayouts();
  // A new cache of capacity glyphs for BoxFont; listed layouts of its face and height take it.
  void SetFontCache(int capacity);
  // Gives layout the box cache, else the cache of the first other layout of its face and
  // height, else a cache of its own of capacity glyphs.
  void AttachFontCache(tagTXTLAYOUT* layout, int capacity);
  // Sets the layout's face and re-fonts its cache.
  void SetLayoutFontName(tagTXTLAYOUT* layout, std::string_view face);
  // Drops the box cache's glyphs, re-fonting it when BoxFont changed since.
  void FlushFontCache();
  // Takes the font's metrics into the layout and computes Bounds.
  void UpdateLayoutRect(tagTXTLAYOUT* layout);

  // --- text drawing (dibbox_text.cpp, dibbox_string.cpp, dibbox_glyph.cpp) ---
  // Double-byte characters of a NUL-terminated Shift-JIS text.
  int CountChars(const char* text) const;
  // Attaches text (not copied) and places the pen at the start of line (clamped), aligned.
  void BeginText(tagTXTLAYOUT* layout, int line, const char* text);
  // Draws the attached text with its markup into dst (null: the back buffer).
  void DrawLayoutText(TDIBUnit* dst, tagTXTLAYOUT* layout);
  // Moves the pen by (dx, dy) and starts drawing into dst (null: the back buffer); false
  // without a back buffer or with the pen outside dst.
  bool BeginDraw(TDIBUnit* dst, tagTXTLAYOUT* layout, int dx, int dy);
  void EndDraw(tagTXTLAYOUT* layout);
  // Draws one character at the pen with shadow and edge as switched; the pen advance, or 0
  // outside a drawing or when the glyph fell outside the target.
  int DrawChar(tagTXTLAYOUT* layout, uint16_t code);
  // Ruby cells from the layout's ruby sheet above the pen; -1 when not drawn.
  int DrawRuby(tagTXTLAYOUT* layout, const uint8_t* cells, int count, int flag);
  void NewLine(tagTXTLAYOUT* layout);
  int ColumnX(tagTXTLAYOUT* layout, int n) const;  // x of column n of the layout
  int LineY(tagTXTLAYOUT* layout, int n) const;    // y of line n
  // A caption straight from the font, without cache, markup, shadow, edge or dirty rectangle.
  void DrawString(TDIBUnit* dst, tagTXTLAYOUT* layout, std::string_view text);
  // Blend the glyph at GlyphBits (a cache cell) with its box placed by gm at (x, y + pitch);
  // the edged form paints edge pixels in EdgeColour. The grey form blends a raw glyph
  // (levels 0..64) through GammaTable, the mono form paints a 1-bit glyph. Each returns the
  // box's left edge, or -1 when its top-left corner lies outside dst.
  int BlendGlyph(const platform::GlyphMetrics* gm, TDIBUnit* dst, int x, int y, int pitch);
  int BlendGlyphEdged(const platform::GlyphMetrics* gm, TDIBUnit* dst, int x, int y, int pitch);
  // A character's glyph with its shadow in one pass over the box and its one-pixel ring:
  // every pixel ends as the shadow blends at (x + 1, y), (x, y + 1), (x - 1, y) and (x, y - 1)
  // in palette colour shadow_colour (when shadow is set) followed by BlendGlyph or
  // BlendGlyphEdged at (x, y) would leave it, dirty rectangle included. Returns what the
  // glyph's own blend returns.
  int BlendGlyphShadowed(const platform::GlyphMetrics* gm, TDIBUnit* dst, int x, int y, int pitch,
                         bool shadow, int shadow_colour, bool edged);
  int BlendGrayGlyph(const platform::GlyphMetrics* gm, TDIBUnit* dst, int x, int y);
  int PaintMonoGlyph(const platform::GlyphMetrics* gm, TDIBUnit* dst, int x, int y);

  // --- part sets and animation instances (dibbox_anim.cpp) ---
  // A set read at the handle (a failed read leaves it empty), listed under name; the list
  // holds one reference. entry_size bounds the set in its file (the archive entry's size).
  TBal* LoadBAL(platform::FileHandle handle, std::string_view name,
                uint32_t entry_size = platform::kToEndOfFile);
  TBal* FindBAL(std::string_view name) const;  // exact name
  // One step of the instance: true while it is alive and was stepped.
  bool StepAnim(SOANM* anim);
  // Restores what the instance shows from EraseSource.
  void EraseAnim(SOANM* anim);
  // Erases it and starts it again at frame 0 without waiting.
  void ResetAnim(SOANM* anim);
  bool HitTestAnim(SOANM* anim, int px, int py);
  // --- parts and groups (dibbox_parts.cpp); dst null means the back buffer ---
  void DrawPart(TDIBUnit* dst, TBal* set, int part, int x, int y);
  // bits: info's rows, bottom-up, 4 bytes a pixel.
  void DrawPart32(TDIBUnit* dst, const BitmapInfoHeader* info, const uint8_t* bits, int x, int y);
  void RestorePart(TDIBUnit* dst, TDIBUnit* bg, TBal* set, int part, int x, int y);
  void DrawGroup(TDIBUnit* dst, TBal* set, int group, int x, int y);
  // Only into a surface with its own DC.
  void DrawGroupByName(TDIBUnit* dst, TBal* set, std::string_view name, int x, int y);
  void RestoreGroupByName(TDIBUnit* dst, TDIBUnit* bg, TBal* set, std::string_view name, int x,
                          int y);
  // The rectangles count, not the pixels.
  bool HitTestPart(TBal* set, int part, int x, int y, int px, int py);
  bool HitTestGroup(TBal* set, int group, int x, int y, int px, int py);
  // Index of the first (top) item of the group, placed at 0, 0, under the point; -1 none.
  int PartAt(TBal* set, int group, int px, int py);

 private:
  void BuildTables();
  // BoxFont, the built-in layout and the glyph probe of the text code (dibbox_text_layouts.cpp).
  void BuildTextState();
};

// The one engine: null until the first user, who creates it; the main window destroys it.
extern TDIBBox* gDIBBox;
// The engine, created on first use.
TDIBBox& GetDIBBox();
void DestroyDIBBox();
