// One whole frame of a scene as a game shows it, on the 800 x 600 screen: the background,
// three 32-bit figures, the half-transparent message window, three lines of text through a
// warm glyph cache, and a cross-fade from the previous screen; with its CPU time beside memcpy
// of one screen in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "graphics/engine/dibbox.h"
#include "graphics/image/dibunit.h"
#include "graphics/text/fontcash.h"
#include "graphics/text/startup_layouts.h"
#include "graphics/text/txtlayout.h"
#include "platform/game_strings.h"
#include "platform/text_encoding.h"
#include "tests/support/picture32.h"

namespace {

namespace texts = platform::texts;

// Builds one scene up front and then times redrawing it, next to a plain copy of the same number
// of bytes. The scene's constructor prepares the pictures, the text layout and the encoded lines,
// so the timed loop only composes. Each frame is assembled in a work surface, blended with the
// previous picture into the nullptr destination, and then written over with text. One untimed
// frame has to run first, or the first measured one would also pay for filling the glyph cache.
constexpr int kW = 800, kH = 600;
constexpr std::size_t kScreenBytes = std::size_t{kW} * kH * 3;

// A standing figure: opaque inside an ellipse with a soft edge, transparent around.
std::unique_ptr<TDIBUnit> Figure(int w, int h, int tint) {
  auto u = testkit::Picture32(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The radii stop 2 pixels short of the half size, so for w = 320 the ellipse runs from x = 2
      // to x = 318.
      const double ex = (x - w / 2.0) / (w / 2.0 - 2), ey = (y - h / 2.0) / (h / 2.0 - 2);
      const double inside = (1.0 - std::sqrt(ex * ex + ey * ey)) * (w / 3.0);
      // Coverage climbs by 85 per unit of depth and is full from 3 on: a depth of 1.5 gives 127.
      const int a = inside <= 0 ? 0 : inside >= 3 ? 255 : static_cast<int>(inside * 85);
      uint8_t* p = u->Pixels + 4 * (static_cast<std::size_t>(w) * y + x);
      p[3] = static_cast<uint8_t>(a);
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((x * (c + 1) + y * tint) & 0xFF);
    }
  return u;
}

struct Scene {
  Scene() {
    box.CreateScreen(kW, kH);
    background = box.NewSurface(kW, kH, "Back");
    work = box.NewSurface(kW, kH, "Work");
    previous = box.NewSurface(kW, kH, "Bg");
    window.Create(kW, 181, 24);
    // A fixed seed gives the same noise, and so the same picture, on each run.
    std::mt19937 rng(5);
    for (int y = 0; y < kH; ++y) {
      uint8_t* row = background->RowAt(y);
      // x / 3 gives the three bytes of a pixel the same gradient value; the largest sum is 1398 /
      // 6 + 7 = 240, so the byte never wraps.
      for (int x = 0; x < 3 * kW; ++x) row[x] = static_cast<uint8_t>((x / 3 + y) / 6 + rng() % 8);
    }
    // One copy for the whole picture relies on rows without padding: 2400 bytes is already a
    // multiple of 4.
    std::memcpy(previous->Pixels, background->Pixels, kScreenBytes);
    for (int y = 0; y < window.Height; ++y)
      std::memset(window.RowAt(y), 0x30 + y / 8, std::size_t{3} * kW);
    figures.push_back(Figure(320, 560, 1));
    figures.push_back(Figure(300, 540, 2));
    figures.push_back(Figure(280, 520, 3));
    frame.Create(kW, 181, 24);
    SetUpBoxFont(box, texts::FaceGothic());
    MakeStartupLayouts(box, texts::FaceGothic(), [this](std::string_view) { return &frame; });
    box.GlyphMode = 1;
    layout = box.FindLayout(texts::LayoutEvent());
    // Converted here so that the encoding work stays out of the timed frames.
    lines = {platform::Utf8ToSjis("今日は朝から雨が降っていて、窓の外はとても静かだった"),
             platform::Utf8ToSjis("「おはよう。傘は持ってきた？」と彼女は小さな声で言った"),
             platform::Utf8ToSjis("僕は首を振り、玄関に置いたままの青い傘を思い出していた")};
  }

  void DrawFrame(int fade) {
    box.BlitOpaque(work, background, 0, 0);
    // Offset plus height is 600 for all three figures (40 + 560, 60 + 540, 80 + 520), so they
    // stand on the bottom edge.
    box.BlitAlpha(work, figures[0].get(), 20, 40);
    box.BlitAlpha(work, figures[1].get(), 250, 60);
    box.BlitAlpha(work, figures[2].get(), 500, 80);
    box.BlendConst(work, &window, work, 0, kH - window.Height, 128, 0);
    // The text comes after this blend, so the fade level does not affect it.
    box.BlendConst(nullptr, work, previous, 0, 0, fade, 0);
    for (int i = 0; i < 3; ++i) {
      // The three lines share one layout, so each is drawn before the next one begins.
      box.BeginText(layout, i, lines[static_cast<std::size_t>(i)].c_str());
      box.DrawLayoutText(nullptr, layout);
    }
  }

  TDIBBox box;
  TDIBUnit* background = nullptr;
  TDIBUnit* work = nullptr;
  TDIBUnit* previous = nullptr;
  TDIBUnit window;
  TDIBUnit frame;
  std::vector<std::unique_ptr<TDIBUnit>> figures;
  tagTXTLAYOUT* layout = nullptr;
  std::vector<std::string> lines;
};

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint8_t> from(kScreenBytes, 1), to(kScreenBytes, 2);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kScreenBytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

void BM_WholeFrame(benchmark::State& state) {
  Scene scene;
  scene.DrawFrame(128);  // glyphs cached
  int fade = 0;
  for (auto _ : state) {
    scene.DrawFrame(fade);
    // 17 and 256 share no factor, so the level passes through all 256 values (0, 17, ... 255, 16,
    // ...) before repeating, and the time averages over them.
    fade = (fade + 17) % 256;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
