// One frame of each class of screen transition on the 800 x 600 screen, run through the
// player's own frame step with the counters set so that the frame draws, beside memcpy of
// the bytes of one 24-bit screen. Each case also reports the heap allocations of a frame.
// After the runs a table gives the times (medians when --benchmark_repetitions is set), the
// ratio to memcpy and the allocations.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "bench/summary_reporter.h"
#include "graphics/engine/dibbox.h"
#include "scenario/core/scnplay.h"

namespace {

std::atomic<long> gAllocations{0};

}  // namespace

// Every allocation of the program is counted.
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// GCC sees the library's own operator new inlined beside this free and takes them for a
// mismatched pair; both sides here are malloc and free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

constexpr int kW = 800, kH = 600;
constexpr std::size_t kScreenBytes = std::size_t{kW} * kH * 3;

void FillRandom(uint8_t* bytes, std::size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(rng());
}

// A picture as read from a file: 8-bit (the rule) or 32-bit with coverage.
std::unique_ptr<TDIBUnit> Picture(int width, int height, int bpp) {
  auto u = std::make_unique<TDIBUnit>();
  u->Width = width;
  u->Height = height;
  u->BytesPerPixel = bpp;
  u->Stride = (width * bpp + 3) & ~3;
  u->Info.Header.Width = width;
  u->Info.Header.Height = height;
  u->Info.Header.BitCount = static_cast<uint16_t>(bpp * 8);
  u->HasAlpha = bpp == 4;
  u->AlphaExtra = bpp == 4;
  u->Loaded = true;
  u->Memory.assign(u->PixelBytes() + TDIBUnit::kReadSlack, 0);
  u->Pixels = u->Memory.data();
  FillRandom(u->Pixels, u->PixelBytes(), 7);
  return u;
}

// A player on the screen with different old and new pictures, a screen-sized opaque layer in
// slot 1, a 400 x 300 layer with coverage (an ellipse, transparent around) in slot 2 and a
// rule picture.
struct Scene {
  TDIBBox box;
  std::unique_ptr<TScnPlay> player;
  std::unique_ptr<TDIBUnit> sprite, rule;
  std::vector<uint8_t> copy_from, copy_to;

  Scene() {
    box.CreateScreen(kW, kH);
    player = std::make_unique<TScnPlay>(box);
    TScnPlay& p = *player;
    p.InitScreen();
    FillRandom(p.bgSurface->Pixels, kScreenBytes, 1);
    FillRandom(p.workSurface->Pixels, kScreenBytes, 2);
    TDIBUnit* layer = box.NewSurface(kW, kH, "PIC1");
    FillRandom(layer->Pixels, kScreenBytes, 3);
    p.layerUnits[1] = layer;
    sprite = Picture(400, 300, 4);
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) {
        const double ex = (x - 200) / 200.0, ey = (y - 150) / 150.0;
        sprite->RowAt(y)[4 * x + 3] = ex * ex + ey * ey < 1 ? 255 : 0;
      }
    sprite->HotX = 200;
    sprite->HotY = 150;
    p.layerUnits[2] = sprite.get();
    rule = Picture(kW, kH, 1);
    p.effUnit = rule.get();
    copy_from.assign(kScreenBytes, 1);
    copy_to.assign(kScreenBytes, 2);
  }
  ~Scene() {
    player->layerUnits[2] = nullptr;  // owned here
    player->effUnit = nullptr;
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

// Sets the player up so that its next step draws a frame of the effect; the step then runs.
using Setup = void (*)(TScnPlay&);

void Register(const std::string& name, Setup setup, bool screen_effect = false) {
  benchmark::RegisterBenchmark(name.c_str(), [setup, screen_effect](benchmark::State& state) {
    TScnPlay& p = *TheScene().player;
    setup(p);
    if (screen_effect)
      p.StepScreenEffect();
    else
      p.StepTransition();  // the first frame may size the reused buffers
    long allocations = 0;
    for (auto _ : state) {
      setup(p);
      const long before = gAllocations.load(std::memory_order_relaxed);
      if (screen_effect)
        p.StepScreenEffect();
      else
        p.StepTransition();
      allocations += gAllocations.load(std::memory_order_relaxed) - before;
      benchmark::ClobberMemory();
    }
    if (p.playState != (screen_effect ? psScreenEffect : psTransition))
      state.SkipWithError("the frame ended the effect instead of drawing");
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  })->Unit(benchmark::kMicrosecond);
}

void Transition(TScnPlay& p, int effect, int level, int step) {
  p.playState = psTransition;
  p.skipMode = false;
  p.effectNumber = effect;
  p.fadeLevel = level - step;
  p.fadeStep = step;
  p.fadeTo = 255;
  p.fadeMode = 3;
}

void RegisterAll() {
  benchmark::RegisterBenchmark("memcpy", [](benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
      std::memcpy(s.copy_to.data(), s.copy_from.data(), kScreenBytes);
      benchmark::ClobberMemory();
    }
  })->Unit(benchmark::kMicrosecond);

  // Cross-fade at level 128, every pixel (25-27 and the default) and dithered ('.25').
  Register("crossfade/every_pixel", [](TScnPlay& p) { Transition(p, 25, 128, 16); });
  Register("crossfade/dithered", [](TScnPlay& p) {
    Transition(p, 0, 128, 8);
    p.fadeMode = 1;
  });
  // Strip wipes: the widening columns (the most pixels a frame) and a band.
  Register("strip_wipe/columns", [](TScnPlay& p) {
    Transition(p, 13, 0, 0);
    p.wipePos = 384;
  });
  Register("strip_wipe/band", [](TScnPlay& p) {
    Transition(p, 17, 0, 0);
    p.wipePos = 300;
  });
  // Rule transitions: the wipe and the blend.
  Register("rule/wipe", [](TScnPlay& p) { Transition(p, 60, 128, 16); });
  Register("rule/blend", [](TScnPlay& p) {
    Transition(p, 62, 0, -16);
    p.fadeTo = -256;
  });
  // Zooms at twice the size: a screen-sized opaque layer, and a layer with coverage.
  Register("zoom/opaque", [](TScnPlay& p) {
    Transition(p, 23, 512, -48);
    p.fadeTo = 256;
    p.topLayer = 1;
  });
  Register("zoom/coverage", [](TScnPlay& p) {
    Transition(p, 24, 512, -48);
    p.fadeTo = 256;
    p.topLayer = 2;
  });
  // Mosaics: the new picture in blocks of 16 (40), and both pictures in blocks (42).
  Register("mosaic/one", [](TScnPlay& p) {
    Transition(p, 40, 128, 8);
    p.fadeMode = 3;
    p.fxCounter = 16;
    p.fxCounterStep = -1;
  });
  Register("mosaic/two", [](TScnPlay& p) {
    Transition(p, 42, 128, 8);
    p.fadeMode = 3;
    p.fxCounter = 16;
    p.fxCounterStep = 1;
  });
  // Wrapped rows: the sine wobble (38) and the random rows (43).
  Register("row_wrap/wobble", [](TScnPlay& p) {
    Transition(p, 38, 128, 8);
    p.fxCounter = 500;
    p.fxCounterStep = 0;
  });
  Register("row_wrap/random", [](TScnPlay& p) { Transition(p, 43, 128, 16); });
  // The quake of the screen effects, at its third position.
  Register(
      "quake/frame",
      [](TScnPlay& p) {
        p.playState = psScreenEffect;
        p.effectNumber = 0;
        p.fadeLevel = 2;
        p.fadeTo = 6;
      },
      true);
}

// A table of each case against memcpy, with its allocations a frame.
void PrintSummary(const SummaryReporter& reporter) {
  const double memcpy_us = reporter.Micros("memcpy");
  std::printf("\nSummary (CPU time a frame; memcpy of %zu bytes = %.1f us)\n", kScreenBytes,
              memcpy_us);
  std::printf("%-24s %10s %10s %12s\n", "case", "time us", "x memcpy", "allocs/frame");
  for (const auto& [name, e] : reporter.Times()) {
    if (name == "memcpy") continue;
    std::printf("%-24s %10.1f %10.2f %12.2f\n", name.c_str(), e.micros,
                memcpy_us > 0 ? e.micros / memcpy_us : 0, e.allocs);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return RunWithSummary(argc, argv, SummaryReporter::Clock::kCpu, RegisterAll, PrintSummary);
}
