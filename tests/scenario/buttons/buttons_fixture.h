// Buttons over the start-up layouts: the choice panel and its focused partner get plain
// frames of two colours, and the tests add "SELECT" layouts, banks and part sets of their own.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/text/txtlayout.h"
#include "scenario/buttons/button.h"
#include "tests/scenario/text/text_window_fixture.h"

namespace buttontest {

using testkit::ScnAssembler;
using testkit::SolidPicture;

inline constexpr uint32_t kNormalFrame = 0x102030;
inline constexpr uint32_t kFocusFrame = 0x405060;
inline constexpr int kPanelWidth = 200;
inline constexpr int kPanelHeight = 40;

inline std::array<uint8_t, 3> Bgr(uint32_t colour) {
  return {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
          static_cast<uint8_t>(colour >> 16)};
}

class ButtonsTest : public texttest::TextWindowTest {
 protected:
  void SetUp() override {
    TextWindowTest::SetUp();
    normal_ = LoadPicture("N_SEL", SolidPicture(kPanelWidth, kPanelHeight, 24, 0, 0, kNormalFrame));
    focus_ = LoadPicture("F_SEL", SolidPicture(kPanelWidth, kPanelHeight, 24, 0, 0, kFocusFrame));
    frame_ = LoadPicture("FRAME", SolidPicture(kFrameWidth, kFrameHeight, 32, 0, 0, kFrameColour));
    MakeStartupLayouts(box_, "face", [this](std::string_view name) {
      if (name == "N_SEL.BMP") return normal_;
      if (name == "F_SEL.BMP") return focus_;
      return frame_;
    });
  }

  // A one-line layout named name whose window image is the normal panel placed at (x, y).
  tagTXTLAYOUT* AddSelectLayout(const std::string& name, int x, int y) {
    tagTXTLAYOUT* layout = box_.NewTextLayout();
    layout->Name = name;
    layout->Font.Name = "face";
    layout->Font.Height = -20;
    layout->X = 4;
    layout->Y = 4;
    layout->Columns = 8;
    layout->Lines = 1;
    layout->Frame = normal_;
    layout->FrameX = x;
    layout->FrameY = y;
    box_.UpdateLayoutRect(layout);
    box_.AttachFontCache(layout, 64);
    return layout;
  }

  // Runs frames until the choice wait (or the end of the script).
  void RunToChoice() {
    StepUntil([this] { return P().playState == psChoiceWait || P().playState == psEnded; });
  }

  void Hover(int x, int y) {
    P().MouseMove(0, x, y);
    P().Step(true);
  }
  void LeftClick(int x, int y) {
    P().MouseMove(0, x, y);
    P().MouseDown(0, 0, x, y);
    P().Step(true);
  }
  void Key(int key) {
    P().KeyDown(key, 0);
    P().Step(true);
  }

  int Sounds(const std::string& name) const {
    const std::string call = "PlayStaticWav(" + name + ",50)";
    return static_cast<int>(std::count(sound_.calls.begin(), sound_.calls.end(), call));
  }

  std::vector<tagSBUTTON*> Buttons() {
    std::vector<tagSBUTTON*> out;
    for (const auto& b : P().buttonList) out.push_back(b.get());
    return out;
  }

  const std::string& Panel() const { return platform::texts::LayoutChoice(); }

  TDIBUnit* normal_ = nullptr;
  TDIBUnit* focus_ = nullptr;
};

}  // namespace buttontest
