// One 26-character line of the message window drawn per frame with the IPA Gothic face,
// through a warm glyph cache (every glyph cached, as while text is redrawn) and a cold one
// (every glyph rasterised at twice the size and halved, as for a new page of text).
#include <benchmark/benchmark.h>

#include <string>

#include "graphics/engine/dibbox.h"
#include "graphics/text/fontcash.h"
#include "graphics/text/startup_layouts.h"
#include "graphics/text/txtlayout.h"
#include "platform/game_strings.h"
#include "platform/text_encoding.h"

namespace {

namespace texts = platform::texts;

struct MessageWindow {
  MessageWindow() {
    box.CreateScreen(800, 600);
    frame.Create(800, 181, 24);
    SetUpBoxFont(box, texts::FaceGothic());
    MakeStartupLayouts(box, texts::FaceGothic(), [this](std::string_view) { return &frame; });
    box.GlyphMode = 1;
    window = box.FindLayout(texts::LayoutEvent());
  }
  void DrawLine() {
    box.BeginText(window, 0, line.c_str());
    box.DrawLayoutText(nullptr, window);
  }

  TDIBUnit frame;
  TDIBBox box;
  tagTXTLAYOUT* window = nullptr;
  const std::string line =
      platform::Utf8ToSjis("今日は朝から雨が降っていて、窓の外はとても静かだった");
};

void BM_DrawLineWarmCache(benchmark::State& state) {
  MessageWindow w;
  w.DrawLine();
  for (auto _ : state) {
    w.DrawLine();
    benchmark::DoNotOptimize(w.box.BackBuffer->Pixels);
  }
  state.SetItemsProcessed(state.iterations() * 26);
}
BENCHMARK(BM_DrawLineWarmCache);

void BM_DrawLineColdCache(benchmark::State& state) {
  MessageWindow w;
  for (auto _ : state) {
    w.window->Cache->ClearSlots();
    w.DrawLine();
    benchmark::DoNotOptimize(w.box.BackBuffer->Pixels);
  }
  state.SetItemsProcessed(state.iterations() * 26);
}
BENCHMARK(BM_DrawLineColdCache);

}  // namespace
