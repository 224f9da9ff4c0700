// The engine's compositing on the 800 x 600 screen, each case beside pixman doing the same
// class of work on the same pixel count (its 24-bit path, and its fast 32-bit path) and
// beside memcpy of the bytes of one 24-bit screen. After the runs a table gives the times
// (medians when --benchmark_repetitions is set) and the ratios.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/summary_reporter.h"
#include "graphics/engine/dibbox.h"
#include "graphics/image/dibunit.h"
#include "tests/support/picture32.h"

namespace {

constexpr int kW = 800, kH = 600;
constexpr std::size_t kScreenBytes = std::size_t{kW} * kH * 3;

void FillRandom(std::vector<uint8_t>& bytes, uint32_t seed) {
  std::mt19937 rng(seed);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
}

// A 32-bit picture with coverage, as read from a file.
std::unique_ptr<TDIBUnit> Picture32(int width = kW, int height = kH) {
  return testkit::Picture32(width, height);
}

// The pictures every case works on: the engine's screen, two 24-bit work surfaces, a
// 32-bit picture whose coverage runs through every level, and an 8-bit rule picture; pixman
// images over copies of the same bytes in 24- and 32-bit formats.
struct Scene {
  TDIBBox box;
  TDIBUnit* screen = nullptr;
  TDIBUnit* work = nullptr;
  TDIBUnit* bg = nullptr;
  std::unique_ptr<TDIBUnit> picture;   // coverage at every level: no pixel can be skipped
  std::unique_ptr<TDIBUnit> sprite;    // an opaque ellipse with a soft edge, transparent around
  std::unique_ptr<TDIBUnit> rule;      // random bytes
  std::unique_ptr<TDIBUnit> gradient;  // a smooth sweep, as rule pictures are
  std::map<int, std::unique_ptr<TDIBUnit>> narrow_pictures;  // by width
  std::map<int, TDIBUnit*> narrow_work;                      // by width
  std::map<int, std::unique_ptr<TDIBUnit>> sprites;          // by width x 10000 + height
  std::vector<uint8_t> copy_from, copy_to;

  std::vector<uint8_t> src24, dst24, src32, dst32, argb32, sprite32, rule8;
  pixman_image_t *p_src24, *p_dst24, *p_src32, *p_dst32, *p_argb32, *p_sprite32, *p_rule8, *p_fade;

  Scene() {
    MakeSurfaces();
    MakePicture();
    MakeSprite();
    MakeNarrowPictures();
    MakeSprites();
    MakeGradient();
    MakeRule();
    MakePixmanImages();
  }
  ~Scene() {
    for (pixman_image_t* i :
         {p_src24, p_dst24, p_src32, p_dst32, p_argb32, p_sprite32, p_rule8, p_fade})
      pixman_image_unref(i);
  }
  static pixman_image_t* Bits(pixman_format_code_t format, std::vector<uint8_t>& bytes,
                              int stride) {
    return pixman_image_create_bits(format, kW, kH, reinterpret_cast<uint32_t*>(bytes.data()),
                                    stride);
  }
  static void Composite(pixman_op_t op, pixman_image_t* src, pixman_image_t* mask,
                        pixman_image_t* dst) {
    pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, 0, 0, kW, kH);
  }

  static constexpr int kAlpha = 100;

 private:
  void MakeSurfaces() {
    box.CreateScreen(kW, kH);
    screen = box.BackBuffer.get();
    work = box.NewSurface(kW, kH, "Work");
    bg = box.NewSurface(kW, kH, "Bg");
    std::vector<uint8_t> bytes(kScreenBytes);
    FillRandom(bytes, 1);
    std::memcpy(work->Pixels, bytes.data(), kScreenBytes);
    FillRandom(bytes, 2);
    std::memcpy(bg->Pixels, bytes.data(), kScreenBytes);
  }

  // Premultiplied (colour at most the coverage) so that pixman gets sound data too.
  void MakePicture() {
    picture = Picture32();
    std::mt19937 rng(3);
    for (std::size_t i = 0; i < std::size_t{kW} * kH; ++i) {
      uint8_t* p = picture->Pixels + 4 * i;
      p[3] = static_cast<uint8_t>(i * 7 + i / kW);
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[3] ? rng() % (p[3] + 1u) : 0);
    }
  }

  void MakeSprite() {
    sprite = Picture32();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const double ex = (x - 400) / 300.0, ey = (y - 300) / 250.0;
        const double inside = (1.0 - std::sqrt(ex * ex + ey * ey)) * 100;  // ~1 per pixel
        const int a = inside <= 0 ? 0 : inside >= 3 ? 255 : static_cast<int>(inside * 85);
        uint8_t* p = sprite->Pixels + 4 * (std::size_t{kW} * y + x);
        p[3] = static_cast<uint8_t>(a);
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(a * (c + 1) / 4);
      }
  }

  // The left w columns of a full-screen 32-bit picture.
  static std::unique_ptr<TDIBUnit> CutTo(const TDIBUnit& from, int w) {
    auto cut = Picture32(w, kH);
    for (int y = 0; y < kH; ++y)
      std::memcpy(cut->Pixels + std::size_t{4} * w * y, from.Pixels + std::size_t{4} * kW * y,
                  std::size_t{4} * w);
    return cut;
  }

  // The same pictures at widths that are not a multiple of the vector blocks (their rows end
  // in a partial block).
  void MakeNarrowPictures() {
    for (const int w : {797, 203}) {
      narrow_pictures[w] = CutTo(*picture, w);
      narrow_work[w] = box.NewSurface(w, kH, "Work" + std::to_string(w));
      for (int y = 0; y < kH; ++y)
        std::memcpy(narrow_work[w]->RowAt(y), work->RowAt(y), std::size_t{3} * w);
    }
  }

  // Sprites of the sizes games use.
  void MakeSprites() {
    for (const auto& [w, h] : {std::pair{320, 560}, {120, 160}}) {
      auto sp = Picture32(w, h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const double ex = (x - w / 2.0) / (w / 2.0 - 2), ey = (y - h / 2.0) / (h / 2.0 - 2);
          const double inside = (1.0 - std::sqrt(ex * ex + ey * ey)) * (w / 3.0);
          const int a = inside <= 0 ? 0 : inside >= 3 ? 255 : static_cast<int>(inside * 85);
          uint8_t* p = sp->Pixels + 4 * (std::size_t{static_cast<std::size_t>(w)} * y + x);
          p[3] = static_cast<uint8_t>(a);
          for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(a * (c + 1) / 4);
        }
      sprites[w * 10000 + h] = std::move(sp);
    }
    // The full-screen sprite cut to a width that ends in a partial block, so that it differs
    // from alpha_sprite by its width alone.
    sprites[797 * 10000 + kH] = CutTo(*sprite, 797);
  }

  // A screen-sized 8-bit picture, its bytes not yet set.
  static std::unique_ptr<TDIBUnit> EightBitPicture() {
    auto unit = std::make_unique<TDIBUnit>();
    unit->Width = kW;
    unit->Height = kH;
    unit->BytesPerPixel = 1;
    unit->Stride = kW;
    unit->Info.Header.BitCount = 8;
    unit->Memory.resize(std::size_t{kW} * kH + TDIBUnit::kReadSlack);
    unit->Pixels = unit->Memory.data();
    return unit;
  }

  // A smooth diagonal sweep, as rule pictures are drawn.
  void MakeGradient() {
    gradient = EightBitPicture();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        gradient->Pixels[std::size_t{kW} * y + x] =
            static_cast<uint8_t>((x + y) * 255 / (kW + kH - 2));
  }

  void MakeRule() {
    rule = EightBitPicture();
    FillRandom(rule->Memory, 4);
  }

  // Copies of the same bytes for pixman, in 24- and 32-bit formats.
  void MakePixmanImages() {
    copy_from.assign(kScreenBytes, 1);
    copy_to.assign(kScreenBytes, 2);

    src24.assign(work->Pixels, work->Pixels + kScreenBytes);
    dst24.assign(bg->Pixels, bg->Pixels + kScreenBytes);
    src32.assign(std::size_t{kW} * kH * 4, 0);
    dst32.assign(std::size_t{kW} * kH * 4, 0);
    for (std::size_t i = 0; i < std::size_t{kW} * kH; ++i) {
      std::memcpy(&src32[4 * i], &src24[3 * i], 3);
      std::memcpy(&dst32[4 * i], &dst24[3 * i], 3);
    }
    argb32.assign(picture->Pixels, picture->Pixels + picture->PixelBytes());
    sprite32.assign(sprite->Pixels, sprite->Pixels + sprite->PixelBytes());
    rule8.assign(rule->Pixels, rule->Pixels + rule->PixelBytes());
    p_src24 = Bits(PIXMAN_r8g8b8, src24, kW * 3);
    p_dst24 = Bits(PIXMAN_r8g8b8, dst24, kW * 3);
    p_src32 = Bits(PIXMAN_x8r8g8b8, src32, kW * 4);
    p_dst32 = Bits(PIXMAN_x8r8g8b8, dst32, kW * 4);
    p_argb32 = Bits(PIXMAN_a8r8g8b8, argb32, kW * 4);
    p_sprite32 = Bits(PIXMAN_a8r8g8b8, sprite32, kW * 4);
    p_rule8 = Bits(PIXMAN_a8, rule8, kW);
    const pixman_color_t fade = {0, 0, 0, static_cast<uint16_t>(kAlpha * 257)};
    p_fade = pixman_image_create_solid_fill(&fade);
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

// Pixels each case works on, for the time per pixel against memcpy's.
std::map<std::string, double>& PixelCounts() {
  static std::map<std::string, double> counts;
  return counts;
}

void Register(const std::string& name, void (*step)(Scene&), double pixels = double{kW} * kH) {
  PixelCounts()[name] = pixels;
  benchmark::RegisterBenchmark(name.c_str(), [step](benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
      step(s);
      benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kScreenBytes));
  })->Unit(benchmark::kMicrosecond);
}

void RegisterAll() {
  Register("memcpy",
           [](Scene& s) { std::memcpy(s.copy_to.data(), s.copy_from.data(), kScreenBytes); });

  // (a) The transition cross-fade: back buffer := "Work" over "Bg" at constant alpha.
  Register("crossfade/ours_packed", [](Scene& s) {
    s.box.UseMmx = true;
    s.box.BlendConst(nullptr, s.work, s.bg, 0, 0, Scene::kAlpha, 0);
  });
  Register("crossfade/ours_table", [](Scene& s) {
    s.box.UseMmx = false;
    s.box.BlendConst(nullptr, s.work, s.bg, 0, 0, Scene::kAlpha, 0);
  });
  Register("crossfade/ours_packed_dithered", [](Scene& s) {
    s.box.UseMmx = true;
    s.box.BlendConst(nullptr, s.work, s.bg, 0, 0, Scene::kAlpha, 1);
  });
  Register("crossfade/pixman24",
           [](Scene& s) { Scene::Composite(PIXMAN_OP_OVER, s.p_src24, s.p_fade, s.p_dst24); });
  Register("crossfade/pixman32",
           [](Scene& s) { Scene::Composite(PIXMAN_OP_OVER, s.p_src32, s.p_fade, s.p_dst32); });

  // (b) A 32-bit picture with coverage over the 24-bit back buffer.
  Register("alpha_blit/ours", [](Scene& s) { s.box.BlitAlpha(s.screen, s.picture.get(), 0, 0); });
  Register("alpha_blit/pixman24",
           [](Scene& s) { Scene::Composite(PIXMAN_OP_OVER, s.p_argb32, nullptr, s.p_dst24); });
  Register("alpha_blit/pixman32",
           [](Scene& s) { Scene::Composite(PIXMAN_OP_OVER, s.p_argb32, nullptr, s.p_dst32); });

  // The same with a picture as pictures mostly are: opaque inside, transparent around.
  Register("alpha_sprite/ours", [](Scene& s) { s.box.BlitAlpha(s.screen, s.sprite.get(), 0, 0); });
  Register("alpha_sprite/pixman24",
           [](Scene& s) { Scene::Composite(PIXMAN_OP_OVER, s.p_sprite32, nullptr, s.p_dst24); });
  Register("alpha_sprite/pixman32",
           [](Scene& s) { Scene::Composite(PIXMAN_OP_OVER, s.p_sprite32, nullptr, s.p_dst32); });

  // (c) One step of a rule transition: the blend (effects 62, 63) and the wipe (60, 61).
  Register("rule_step/ours_blend",
           [](Scene& s) { s.box.RuleBlend(nullptr, s.work, s.bg, s.rule.get(), -64); });
  Register("rule_step/ours_wipe",
           [](Scene& s) { s.box.RuleWipe(nullptr, s.work, s.bg, s.rule.get(), 128); });
  Register("rule_step/pixman24",
           [](Scene& s) { Scene::Composite(PIXMAN_OP_OVER, s.p_src24, s.p_rule8, s.p_dst24); });
  Register("rule_step/pixman32",
           [](Scene& s) { Scene::Composite(PIXMAN_OP_OVER, s.p_src32, s.p_rule8, s.p_dst32); });

  // Widths that end rows in a partial vector block, beside the 800 cases above (compare the
  // per-pixel column).
  Register(
      "alpha_blit_797/ours",
      [](Scene& s) { s.box.BlitAlpha(s.screen, s.narrow_pictures[797].get(), 0, 0); }, 797.0 * kH);
  Register(
      "alpha_blit_203/ours",
      [](Scene& s) { s.box.BlitAlpha(s.screen, s.narrow_pictures[203].get(), 0, 0); }, 203.0 * kH);
  Register(
      "alpha_sprite_797/ours",
      [](Scene& s) { s.box.BlitAlpha(s.screen, s.sprites[797 * 10000 + 600].get(), 0, 0); },
      797.0 * kH);
  Register(
      "rule_step_797/ours_blend",
      [](Scene& s) { s.box.RuleBlend(nullptr, s.narrow_work[797], s.bg, s.rule.get(), -64); },
      797.0 * kH);
  Register(
      "rule_step_203/ours_blend",
      [](Scene& s) { s.box.RuleBlend(nullptr, s.narrow_work[203], s.bg, s.rule.get(), -64); },
      203.0 * kH);
  Register(
      "rule_step_797/ours_wipe",
      [](Scene& s) { s.box.RuleWipe(nullptr, s.narrow_work[797], s.bg, s.rule.get(), 128); },
      797.0 * kH);
  // Sprites of the sizes games draw: a standing figure and a small icon (their own pixels).
  Register(
      "sprite_320x560/ours",
      [](Scene& s) { s.box.BlitAlpha(s.screen, s.sprites[320 * 10000 + 560].get(), 240, 20); },
      320.0 * 560);
  Register(
      "sprite_120x160/ours",
      [](Scene& s) { s.box.BlitAlpha(s.screen, s.sprites[120 * 10000 + 160].get(), 41, 17); },
      120.0 * 160);
  // The rule picture of a real transition: a smooth sweep rather than random bytes.
  Register("rule_step/ours_blend_gradient",
           [](Scene& s) { s.box.RuleBlend(nullptr, s.work, s.bg, s.gradient.get(), -64); });
  Register("rule_step/ours_wipe_gradient",
           [](Scene& s) { s.box.RuleWipe(nullptr, s.work, s.bg, s.gradient.get(), 128); });

  // (d) An opaque 24-bit blit of the whole screen.
  Register("opaque_blit/ours", [](Scene& s) { s.box.BlitOpaque(s.screen, s.work, 0, 0); });
  Register("opaque_blit/pixman24",
           [](Scene& s) { Scene::Composite(PIXMAN_OP_SRC, s.p_src24, nullptr, s.p_dst24); });
  Register("opaque_blit/pixman32",
           [](Scene& s) { Scene::Composite(PIXMAN_OP_SRC, s.p_src32, nullptr, s.p_dst32); });
}

double Ratio(double a, double b) {
  return b > 0 ? a / b : 0;
}

// A table of each case against memcpy and pixman.
void PrintSummary(const SummaryReporter& reporter) {
  const double memcpy_us = reporter.Micros("memcpy");
  std::printf("\nSummary (real time, %s; memcpy of %zu bytes = %.1f us)\n",
              reporter.HaveMedians() ? "medians of the repetitions" : "single runs", kScreenBytes,
              memcpy_us);
  std::printf("%-34s %10s %10s %12s %12s %12s\n", "case", "time us", "x memcpy", "x pixman24",
              "x pixman32", "per pixel");
  for (const auto& [name, entry] : reporter.Times()) {
    const auto slash = name.find('/');
    if (slash == std::string::npos) continue;
    const std::string group = name.substr(0, slash);
    const double p24 = reporter.Micros(group + "/pixman24");
    const double p32 = reporter.Micros(group + "/pixman32");
    // Time per pixel against memcpy's per pixel of the screen.
    const auto pixels = PixelCounts().find(name);
    const double share = pixels == PixelCounts().end() ? 1.0 : pixels->second / (double{kW} * kH);
    std::printf("%-34s %10.1f %10.2f %12.3f %12.3f %12.2f\n", name.c_str(), entry.micros,
                Ratio(entry.micros, memcpy_us), Ratio(entry.micros, p24), Ratio(entry.micros, p32),
                Ratio(entry.micros, memcpy_us * share));
  }
}

}  // namespace

int main(int argc, char** argv) {
  return RunWithSummary(argc, argv, SummaryReporter::Clock::kReal, RegisterAll, PrintSummary);
}
