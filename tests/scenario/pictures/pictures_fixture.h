// A player on a small screen with a CG archive and a graphics archive written by the test.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/archive/arcload.h"
#include "graphics/engine/dibbox.h"
#include "tests/scenario/scnplay_fixture.h"
#include "tests/support/arcg_writer.h"

namespace testkit {

class PicturesTest : public ScnPlayTest {
 protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;

  void SetUp() override {
    ScnPlayTest::SetUp();
    box_.CreateScreen(kWidth, kHeight);
    P().InitScreen();
  }

  void OpenCgs(const ArcgWriter& cgs) {
    auto reader = std::make_unique<TArcLoad>();
    ASSERT_TRUE(reader->OpenArchive(dir_.Write("VX3.BMX", cgs.Build()).string()));
    P().cgArchive = std::move(reader);
  }
  void OpenGraphics(const ArcgWriter& graphics) {
    auto reader = std::make_unique<TArcLoad>();
    ASSERT_TRUE(reader->OpenArchive(dir_.Write("VX3.ARC", graphics.Build()).string()));
    P().graphicsArchive = std::move(reader);
  }

  // Runs a script of picture records to its end.
  void Run(const ScnAssembler& code) {
    AddScript("pictures", ScnAssembler(code).End());
    OpenScenarios();
    P().StartScenario("pictures");
    while (P().playState == psRunScript && P().RunScript()) {
    }
  }

  TDIBUnit* Screen() { return box_.BackBuffer.get(); }
  // The colour of a pixel as 0xRRGGBB (x, y from the top left).
  uint32_t Rgb(TDIBUnit* unit, int x, int y) {
    const uint8_t* p = box_.PixelAt(unit, x, y);
    return p ? (uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]) : 0xFFFFFFFFu;
  }
  void Paint(TDIBUnit* unit, uint32_t rgb) {
    box_.Fill(unit, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
  int SurfacesNamed(std::string_view name) const {
    int n = 0;
    for (const auto& s : box_.Surfaces) n += s->Name == name;
    return n;
  }
};

}  // namespace testkit
