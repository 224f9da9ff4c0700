// Construction of the engine, its tables, the packed-byte switch and the glyph probe.
#include <cmath>

#include "graphics/engine/dibbox.h"

namespace {

// The text colours at construction: red, green, blue.
constexpr std::array<std::array<uint8_t, 3>, TDIBBox::kPaletteSize> kInitialPalette = {{
    {1, 1, 1},
    {0, 0, 255},
    {255, 0, 0},
    {255, 0, 255},
    {0, 255, 0},
    {0, 255, 255},
    {255, 255, 0},
    {255, 255, 255},
    {24, 24, 24},
    {255, 255, 0},
    {255, 255, 0},
    {63, 63, 255},
    {160, 160, 160},
    {255, 255, 175},
    {40, 40, 40},
    {255, 255, 255},
}};

}  // namespace

TDIBBox* gDIBBox = nullptr;

// The engine is built on the first call; after DestroyDIBBox the next call builds a new one with
// every table back at its initial state.
TDIBBox& GetDIBBox() {
  if (!gDIBBox) gDIBBox = new TDIBBox();
  return *gDIBBox;
}

// Clearing the pointer makes a second call harmless and lets GetDIBBox start again. References
// obtained earlier are dead from here on.
void DestroyDIBBox() {
  delete gDIBBox;
  gDIBBox = nullptr;
}

TDIBBox::TDIBBox() {
  for (std::size_t i = 0; i < kInitialPalette.size(); ++i) {
    const auto& [r, g, b] = kInitialPalette[i];
    // RgbQuad lists blue first, so the red entry {255, 0, 0} is stored as 0, 0, 255, 0.
    Palette[i] = {b, g, r, 0};
  }
  GlyphBuffer.assign(kGlyphBufferSize, 0);
  // Must follow the loop above: the colour tables are computed from Palette.
  BuildTables();
  BuildTextState();
}

TDIBBox::~TDIBBox() {
  Pen.reset();
  Brush = false;
  Images.clear();
  BackBuffer.reset();
  Surfaces.clear();
  CurrentLayout = nullptr;
  Layouts.clear();
  GlyphBuffer = {};
  ColourRamps = {};
  Bals.clear();
  Banks.clear();
  BoxFontCache.reset();
  DefaultLayout.reset();
}

void TDIBBox::BuildTables() {
  MulTable.resize(256);
  // a * v / 255 rounded to the nearest whole number: 128 * 128 gives 16511 / 255 = 64, and a = 255
  // returns v unchanged.
  for (int a = 0; a < 256; ++a)
    for (int v = 0; v < 256; ++v) MulTable[a][v] = static_cast<uint8_t>((a * v + 127) / 255);

  GammaTable[0] = 0;
  // The exponent 0.3 lifts the low steps strongly: entry 1 is already 73, entry 32 is 207 and
  // entry 64 is 255.
  for (int i = 1; i <= 64; ++i)
    GammaTable[i] = static_cast<uint8_t>(std::trunc(std::pow(i / 64.0, 0.3) * 255 + 0.5));

  ColourRamps.assign(kPaletteSize * kRampBytes, 0);
  for (int s = 0; s < kPaletteSize; ++s) {
    const RgbQuad& c = Palette[s];
    // Red goes in the low byte here, the reverse of RgbQuad::Word: pure red is 0x0000FF.
    ColourRefs[s] = uint32_t{c.Red} | uint32_t{c.Green} << 8 | uint32_t{c.Blue} << 16;
    uint8_t* ramp = &ColourRamps[s * kRampBytes];
    ramp[4] = ramp[5] = ramp[6] = 255;  // entry 1: white; entry 0 stays black
    // From near white at entry 2 to the pure colour at entry 63. For red, entry 2 has a lift of
    // 246 and becomes blue 246, green 246, red 254. The two parts never add up to more than 255,
    // so the casts cannot wrap.
    for (int i = 2; i < 64; ++i) {
      const int lift = (63 - i) * 255 / 63;
      ramp[i * 4 + 0] = static_cast<uint8_t>(i * c.Blue / 63 + lift);
      ramp[i * 4 + 1] = static_cast<uint8_t>(i * c.Green / 63 + lift);
      ramp[i * 4 + 2] = static_cast<uint8_t>(i * c.Red / 63 + lift);
    }
  }
}

void TDIBBox::CreateScreen(int width, int height) {
  ScreenWidth = width;
  ScreenHeight = height;
  auto unit = std::make_unique<TDIBUnit>();
  unit->SetUseDC(true);
  unit->Create(width, height, 24);
  BackBuffer = std::move(unit);
}

void TDIBBox::SetMMX(bool on) {
  UseMmx = on && CpuHasMmx() != 0;
}

// Without a back buffer GlyphMode is left as it was; only a failed probe sets it to 0.
bool TDIBBox::ProbeGlyphOutline() {
  if (!BackBuffer) return false;
  if (GlyphProbe.Ask(false, *this, kFullWidthSpace)) return true;
  GlyphMode = 0;
  return false;
}
