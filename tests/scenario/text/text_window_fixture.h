// A player on an 800x600 screen with the fake glyph source, the start-up layouts (the three
// message windows with a test frame image), and a graphics archive written by the test.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/archive/arcload.h"
#include "graphics/engine/dibbox.h"
#include "graphics/text/startup_layouts.h"
#include "graphics/text/txtlayout.h"
#include "platform/fake_fonts.h"
#include "platform/file_io.h"
#include "platform/font_service.h"
#include "platform/game_strings.h"
#include "tests/scenario/scnplay_fixture.h"
#include "tests/support/bal_writer.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/menu_bank.h"

namespace texttest {

// Shift-JIS codes used by the text tests.
inline constexpr uint16_t kA = 0x82A0;   // あ
inline constexpr uint16_t kI = 0x82A2;   // い
inline constexpr uint16_t kU = 0x82A4;   // う
inline constexpr uint16_t kFu = 0x82D3;  // ふ
inline constexpr uint16_t kRi = 0x82E8;  // り

// The Shift-JIS bytes of codes (a code above 0xFF as two bytes).
inline std::string Sjis(std::initializer_list<uint16_t> codes) {
  std::string out;
  for (uint16_t c : codes) {
    if (c > 0xFF) out.push_back(static_cast<char>(c >> 8));
    out.push_back(static_cast<char>(c & 0xFF));
  }
  return out;
}

class TextWindowTest : public testkit::ScnPlayTest {
 protected:
  static constexpr int kFrameWidth = 800;
  static constexpr int kFrameHeight = 181;  // the message window at y 419
  static constexpr uint32_t kFrameColour = 0x204060;

  TextWindowTest() { platform::SetFontService(&fonts_); }
  ~TextWindowTest() override { platform::SetFontService(nullptr); }

  void SetUp() override {
    ScnPlayTest::SetUp();
    box_.CreateScreen(800, 600);
    box_.GlyphMode = 1;
    box_.Shadow = 0;
    SetUpBoxFont(box_, "face");
    P().InitScreen();
  }

  // A picture read into the engine's image list under name.
  TDIBUnit* LoadPicture(const std::string& name, const testkit::BmpPicture& picture) {
    const auto path = dir_.Write("picture.bmp", testkit::WriteBmp(picture));
    return box_.LoadImageFromHandle(platform::FileOpenRead(path.string()), name);
  }

  // The layouts of start-up; the message windows get an opaque 32-bit frame of one colour.
  void MakeLayouts() {
    frame_ = LoadPicture("FRAME",
                         testkit::SolidPicture(kFrameWidth, kFrameHeight, 32, 0, 0, kFrameColour));
    MakeStartupLayouts(box_, "face", [this](std::string_view) { return frame_; });
  }

  tagTXTLAYOUT* Layout(const std::string& name) { return box_.FindLayout(name); }

  // "DATA\Cursor.bal": the animations of the click and page cursors, each a 4x4 picture
  // shown and held.
  // Both cursors on one white 4x4 picture; by default the animation draws it and loops.
  void AddCursorSet(const std::vector<testkit::AnmFrame>& frames = {{1, 0, 1, {}}, {4, 0, 0, {}}}) {
    testkit::AnmTables tables;
    tables.anims = {{platform::texts::ClickCursorAnim(), frames},
                    {platform::texts::PageCursorAnim(), frames}};
    testkit::DblLibrary library;
    library.images = {{0, 0, 1, 0, testkit::SolidPicture(4, 4, 32, 0, 0, 0xFFFFFF), 0}};
    graphics_.Add("DATA\\Cursor.bal",
                  testkit::WriteBal(testkit::WriteAnm(tables), testkit::WriteDbl(library)));
  }

  // Starts the scenario "main" over the start-up layouts and the graphics archive.
  void Start(const testkit::ScnAssembler& code) {
    AddScript("main", code);
    OpenScenarios();
    OpenGraphics();
    P().ResetAndStart("main");
  }

  // Runs frames until done answers true (at most limit); answers the frames run.
  template <class Done>
  int StepUntil(Done done, int limit = 200) {
    for (int frame = 1; frame <= limit; ++frame) {
      P().Step(true);
      if (done()) return frame;
    }
    return -1;
  }

  // Writes the graphics archive and hands its reader to the player.
  void OpenGraphics() {
    auto archive = std::make_unique<TArcLoad>();
    ASSERT_TRUE(archive->OpenArchive(dir_.Write("VX3.ARC", graphics_.Build()).string()));
    P().graphicsArchive = std::move(archive);
  }

  std::array<uint8_t, 3> ScreenPixel(int x, int y) const {
    const TDIBUnit& unit = *box_.BackBuffer;
    const uint8_t* p = unit.RowAt(y) + static_cast<std::size_t>(x) * 3;
    return {p[0], p[1], p[2]};
  }

  std::vector<uint16_t> RenderedCodes() const {
    std::vector<uint16_t> codes;
    for (const auto& call : fonts_.Renders()) codes.push_back(call.code);
    return codes;
  }

  platform::FakeFontService fonts_;
  testkit::ArcgWriter graphics_;
  TDIBUnit* frame_ = nullptr;
};

}  // namespace texttest
