// A player on a screen of the test's size with "Bg", "Work" and the back buffer painted by
// the test, layers put straight into their slots, and the frames of a transition counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/compose/pixel_kernels.h"
#include "graphics/engine/dibbox.h"
#include "tests/scenario/scnplay_fixture.h"
#include "tests/support/picture32.h"

namespace testkit {

class TransitionsTest : public ScnPlayTest {
 protected:
  void MakeScreen(int width, int height) {
    box_.CreateScreen(width, height);
    P().InitScreen();
  }
  int W() const { return player_->screenWidth; }
  int H() const { return player_->screenHeight; }

  static TScnRecord Rec(uint8_t op, int16_t value) {
    TScnRecord r;
    r.Bytes[0] = 4;
    r.Bytes[1] = op;
    r.Bytes[2] = static_cast<uint8_t>(value);
    r.Bytes[3] = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
    return r;
  }
  void Update(int effect) { P().ExecUpdate(Rec('~', static_cast<int16_t>(effect))); }
  void Effect(int effect) { P().ExecScreenEffect(Rec('*', static_cast<int16_t>(effect))); }

  // Steps the running transition or screen effect to its end; the frames it took.
  int Finish(TScnPlayState state = psTransition) {
    int frames = 0;
    while (P().playState == state && frames < 5000) {
      if (state == psTransition)
        P().StepTransition();
      else
        P().StepScreenEffect();
      ++frames;
    }
    return frames;
  }

  TDIBUnit* Screen() { return box_.BackBuffer.get(); }
  uint32_t Rgb(TDIBUnit* unit, int x, int y) {
    const uint8_t* p = box_.PixelAt(unit, x, y);
    return p ? (uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]) : 0xFFFFFFFFu;
  }
  void Paint(TDIBUnit* unit, uint32_t rgb) {
    box_.Fill(unit, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
  // Old picture in "Bg" and on the screen, the new one already in "Work".
  void OldAndNew(uint32_t old_rgb, uint32_t new_rgb) {
    Paint(P().bgSurface, old_rgb);
    Paint(Screen(), old_rgb);
    Paint(P().workSurface, new_rgb);
  }
  // Each channel of new over old at constant alpha, as the table blend gives it.
  static uint32_t Blend(uint32_t now, uint32_t old, int alpha) {
    uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
      const int a = (now >> shift) & 0xFF, b = (old >> shift) & 0xFF;
      out |= static_cast<uint32_t>(MulDiv255(alpha, a) + MulDiv255(255 - alpha, b)) << shift;
    }
    return out;
  }
  // Pixel x of every row has blue x and green y (mod 256): shifts and moves show.
  static void Gradient(TDIBUnit* unit) {
    for (int y = 0; y < unit->Height; ++y) {
      uint8_t* row = unit->RowAt(y);
      for (int x = 0; x < unit->Width; ++x) {
        uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * unit->BytesPerPixel;
        p[0] = static_cast<uint8_t>(x);
        p[1] = static_cast<uint8_t>(y);
        p[2] = static_cast<uint8_t>(x * 7 + y * 3);
      }
    }
  }
  static bool SamePixels(const TDIBUnit* a, const TDIBUnit* b) {
    if (a->Width != b->Width || a->Height != b->Height || a->BytesPerPixel != b->BytesPerPixel)
      return false;
    for (int y = 0; y < a->Height; ++y)
      for (int x = 0; x < a->Width * a->BytesPerPixel; ++x)
        if ((x % a->BytesPerPixel) < 3 && a->RowAt(y)[x] != b->RowAt(y)[x]) return false;
    return true;
  }

  // A 24-bit layer listed in the engine, in slot at record position (x, y).
  TDIBUnit* Layer(int slot, int width, int height, int x, int y, uint32_t rgb) {
    TDIBUnit* unit = box_.NewSurface(width, height, "PIC" + std::to_string(slot));
    Paint(unit, rgb);
    Put(slot, unit, x, y);
    return unit;
  }
  void Put(int slot, TDIBUnit* unit, int x, int y) {
    P().layerUnits[static_cast<std::size_t>(slot)] = unit;
    tagLAYERREC& record = P().scnState.layers[slot];
    record.kind = 1;
    record.x = static_cast<int16_t>(x);
    record.y = static_cast<int16_t>(y);
  }
  // A 32-bit picture with coverage, as read from a file (owned by the test), its pixels and
  // coverage varying over it.
  static std::unique_ptr<TDIBUnit> Picture32(int width, int height) {
    auto u = testkit::Picture32(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        uint8_t* p = u->RowAt(y) + 4 * static_cast<std::ptrdiff_t>(x);
        p[0] = static_cast<uint8_t>(x * 5);
        p[1] = static_cast<uint8_t>(y * 9);
        p[2] = static_cast<uint8_t>(x + y);
        p[3] = static_cast<uint8_t>((x * 37 + y * 11) % 3 == 0 ? 0 : x * 20 + y);
      }
    return u;
  }
  // An 8-bit rule picture of the screen's size whose byte at (x, y) is (x * 4 + y) mod 256.
  std::unique_ptr<TDIBUnit> Rule() {
    auto u = std::make_unique<TDIBUnit>();
    u->Width = W();
    u->Height = H();
    u->BytesPerPixel = 1;
    u->Stride = (W() + 3) & ~3;
    u->Loaded = true;
    u->Info.Header.BitCount = 8;
    u->Memory.assign(u->PixelBytes() + TDIBUnit::kReadSlack, 0);
    u->Pixels = u->Memory.data();
    for (int y = 0; y < H(); ++y)
      for (int x = 0; x < W(); ++x) u->RowAt(y)[x] = static_cast<uint8_t>(x * 4 + y);
    return u;
  }
};

}  // namespace testkit
