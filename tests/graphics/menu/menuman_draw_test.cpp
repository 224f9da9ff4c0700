// Drawing menus into the back buffer: the picture of each item state, the base picture, the
// backdrop that pictures are blended over, overlays and parts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/engine/dibbox.h"
#include "graphics/menu/menuman.h"
#include "tests/graphics/menu/menu_test_kit.h"

namespace {

using menutest::Button;
using testkit::SolidPicture;
using Events = std::vector<std::string>;

// 0xRRGGBB of a pixel of a 24- or 32-bit unit.
uint32_t At(const TDIBUnit& unit, int x, int y) {
  // The bytes lie blue, green, red. The fourth byte of a 32-bit pixel is left out, so alpha never
  // enters a comparison.
  const uint8_t* p = unit.RowAt(y) + static_cast<std::size_t>(x) * unit.BytesPerPixel;
  return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

// Sets the three colour bytes of every pixel and leaves the fourth byte of a 32-bit unit as it
// was. Tests paint a known colour first, so a different one found later must come from the drawing
// under test.
void Paint(TDIBUnit& unit, uint32_t colour) {
  for (int y = 0; y < unit.Height; ++y)
    for (int x = 0; x < unit.Width; ++x) {
      uint8_t* p = unit.RowAt(y) + static_cast<std::size_t>(x) * unit.BytesPerPixel;
      p[0] = static_cast<uint8_t>(colour);
      p[1] = static_cast<uint8_t>(colour >> 8);
      p[2] = static_cast<uint8_t>(colour >> 16);
    }
}

// Gives each test its own 800 x 600 screen. The menus are locals of the test bodies, so they are
// gone before TearDown destroys the box they draw into.
class MenuDrawTest : public menutest::MenuTest {
 protected:
  void SetUp() override {
    GetDIBBox().CreateScreen(800, 600);
    screen_ = GetDIBBox().BackBuffer.get();
  }
  void TearDown() override { DestroyDIBBox(); }

  // Borrowed from the box, which owns the buffer; use it only between SetUp and TearDown.
  TDIBUnit* screen_ = nullptr;
};

// Each row gets a fresh menu, and one pixel inside each button tells which picture was chosen. The
// expected colours give the precedence: D when disabled, then S when on, pressed or radio-marked,
// then F when focused with HoverHighlight set, then N. Without an F picture a focused item falls
// back to N, but a disabled item without a D picture is not drawn at all.
TEST_F(MenuDrawTest, EachItemStateShowsItsPicture) {
  // Item 0 has all four pictures; item 1 only a normal one.
  const std::vector<testkit::MenuLayer> layers = {{"N_OK", Button(100, 100, 10, 10, 0x10)},
                                                  {"F_OK", Button(100, 100, 10, 10, 0x20)},
                                                  {"S_OK", Button(100, 100, 10, 10, 0x30)},
                                                  {"D_OK", Button(100, 100, 10, 10, 0x40)},
                                                  {"N_Z", Button(200, 100, 10, 10, 0x50)}};
  // Differs from every button colour, so a pixel that still holds it was not drawn on.
  constexpr uint32_t kNothing = 0x01;
  const struct {
    const char* what;
    std::function<void(TMenuMan&)> state;
    uint32_t ok, z;
  } cases[] = {
      {"normal", [](TMenuMan&) {}, 0x10, 0x50},
      {"focused", [](TMenuMan& m) { m.Focus = 0; }, 0x20, 0x50},
      {"focused and on",
       [](TMenuMan& m) {
         m.Focus = 0;
         m.SetItemOn(0, true);
       },
       0x30, 0x50},
      {"focused without highlight",
       [](TMenuMan& m) {
         m.Focus = 0;
         m.HoverHighlight = 0;
       },
       0x10, 0x50},
      {"focused without a focus picture", [](TMenuMan& m) { m.Focus = 1; }, 0x10, 0x50},
      {"radio mark", [](TMenuMan& m) { m.CheckRadioItem(0, true); }, 0x30, 0x50},
      {"on", [](TMenuMan& m) { m.SetItemOn(0, true); }, 0x30, 0x50},
      {"pressed",
       [](TMenuMan& m) {
         m.Focus = 0;
         m.SetItemPressed(0, true);
       },
       0x30, 0x50},
      {"disabled",
       [](TMenuMan& m) {
         // Pressed as well as disabled, so the row shows D (0x40) winning over S (0x30).
         m.SetItemPressed(0, true);
         m.SetItemEnabled(0, false);
       },
       0x40, 0x50},
      {"disabled without a picture", [](TMenuMan& m) { m.SetItemEnabled(1, false); }, 0x10,
       kNothing},
      {"hidden item", [](TMenuMan& m) { m.Items[1]->Visible = 0; }, 0x10, kNothing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Owned<TMenuMan> m = Build(layers);
    Paint(*screen_, kNothing);
    c.state(*m);
    // Drains what was logged before the draw, including the end of the previous row's menu, so the
    // last check sees the events of Draw alone.
    log_.Take();
    m->Draw();
    EXPECT_EQ(At(*screen_, 105, 105), c.ok);
    EXPECT_EQ(At(*screen_, 205, 105), c.z);
    EXPECT_EQ(log_.Take(), Events{"paint"});
  }
}

TEST_F(MenuDrawTest, DrawingRecordsWhereAndCleansTheItems) {
  Owned<TMenuMan> m = Build({{"N_A", Button(30, 40)}, {"N_B", Button(60, 40)}});
  m->SetItemOn(0, true);
  m->SetItemEnabled(1, false);  // no D picture: not drawn, stays dirty
  // A stale flag: Draw must set Focused again from the menu's Focus, even on an item it does not
  // paint.
  m->Items[1]->Focused = 1;
  m->Focus = 0;
  m->Draw();
  const tagMENUITEM& a = *m->Items[0];
  EXPECT_EQ(a.LastX, 30);
  EXPECT_EQ(a.LastY, 40);
  EXPECT_FALSE(a.Dirty);
  EXPECT_TRUE(a.Focused);
  EXPECT_TRUE(m->Items[1]->Dirty);
  EXPECT_FALSE(m->Items[1]->Focused);
}

TEST_F(MenuDrawTest, AHiddenOrDisabledMenuDrawsNothing) {
  for (bool hide : {true, false}) {
    Owned<TMenuMan> m = Build({{"N_A", Button(0, 0, 10, 10, 0x123456)}});
    // The first pass hides the menu, the second disables it; either one alone must stop both the
    // pixels and the paint event.
    hide ? m->SetVisible(false) : m->SetEnabled(false);
    Paint(*screen_, 0x01);
    log_.Take();
    m->Draw();
    EXPECT_EQ(At(*screen_, 5, 5), 0x01u);
    EXPECT_TRUE(log_.Take().empty());
  }
}

TEST_F(MenuDrawTest, BasePictureFirstThenItemsAndTheFocusedOverlay) {
  // The base covers x 10 to 109 and y 10 to 89, the item 20 to 29 and the overlay 25 to 34 both
  // ways. So 22 lies in the item alone, 27 in both and 32 in the overlay alone.
  Owned<TMenuMan> m =
      Build({{"N_A", Button(20, 20, 10, 10, 0x0000AA)}, {"O_A", Button(25, 25, 10, 10, 0x00AA00)}},
            SolidPicture(100, 80, 24, 10, 10, 0x777777));
  Paint(*screen_, 0x01);
  m->Draw();
  EXPECT_EQ(At(*screen_, 5, 5), 0x01u);  // outside the base
  EXPECT_EQ(At(*screen_, 12, 12), 0x777777u);
  EXPECT_EQ(At(*screen_, 27, 27), 0x0000AAu);
  EXPECT_EQ(At(*screen_, 32, 32), 0x777777u);  // no overlay without the focus
  m->Focus = 0;
  m->Draw();
  EXPECT_EQ(At(*screen_, 22, 22), 0x0000AAu);
  EXPECT_EQ(At(*screen_, 27, 27), 0x00AA00u);
  EXPECT_EQ(At(*screen_, 32, 32), 0x00AA00u);
}

TEST_F(MenuDrawTest, PicturesAreBlendedOverTheBackdropWhenThereIsNoBase) {
  // Green picture: left half transparent, right half opaque.
  testkit::BmpPicture picture = SolidPicture(10, 10, 32, 50, 50, 0x00FF00);
  // Clears columns 50 to 54 on the screen: x = 52 samples the transparent half and x = 57 the
  // opaque one.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 5; ++x) testkit::SetAlpha(picture, x, y, 0);
  TDIBUnit backdrop;
  backdrop.Create(800, 600, 24);
  Paint(backdrop, 0x0000FF);

  for (bool with_backdrop : {false, true}) {
    SCOPED_TRACE(with_backdrop);
    Owned<TMenuMan> m = Build({{"N_A", picture}});
    if (with_backdrop) m->SetBackdrop(&backdrop);
    // Red screen against blue backdrop: the transparent half shows which of the two the picture
    // was blended over.
    Paint(*screen_, 0xFF0000);
    m->Draw();
    EXPECT_EQ(At(*screen_, 52, 55), with_backdrop ? 0x0000FFu : 0xFF0000u);
    EXPECT_EQ(At(*screen_, 57, 55), 0x00FF00u);
    EXPECT_EQ(At(*screen_, 40, 40), 0xFF0000u);  // only the picture's area is touched
  }
}

TEST_F(MenuDrawTest, WithABaseTheBaseIsBlendedOverTheBackdropAndItemsGoOverTheBase) {
  testkit::BmpPicture base = SolidPicture(100, 100, 32, 0, 0, 0x777777);
  for (int x = 0; x < 100; ++x) testkit::SetAlpha(base, x, 0, 0);  // top row transparent
  // The last argument is the alpha: 0 makes the whole item transparent.
  testkit::BmpPicture item = SolidPicture(10, 10, 32, 50, 50, 0x00FF00, 0);
  TDIBUnit backdrop;
  backdrop.Create(800, 600, 24);
  Paint(backdrop, 0x0000FF);
  Owned<TMenuMan> m = Build({{"N_A", item}}, base);
  m->SetBackdrop(&backdrop);
  Paint(*screen_, 0xFF0000);
  m->Draw();
  EXPECT_EQ(At(*screen_, 5, 0), 0x0000FFu);
  EXPECT_EQ(At(*screen_, 5, 5), 0x777777u);
  EXPECT_EQ(At(*screen_, 55, 55), 0x777777u);  // a transparent item leaves the base
}

// The N and S pictures of a slider mark the two ends of its travel, and the knob starts from the
// lower coordinate whichever of them lies there. BAR travels 200 - 100 = 100 pixels, so 3 of 10
// puts it at 30; VOL travels 500 - 300 = 200, so 50 of 100 puts it at 100.
TEST_F(MenuDrawTest, SliderPicturesSitOnTheKnob) {
  Owned<TMenuMan> m = Build({{"SV_BAR", Button(30, 100, 10, 10, 0x00FF00)},
                             {"NV_BAR", Button(30, 200, 10, 10, 0x0000FF)},
                             {"NH_VOL", Button(300, 50, 10, 10, 0xFF0000)},
                             {"SH_VOL", Button(500, 50, 10, 10, 0xFF0000)}});
  m->SetSliderMax(0, 10);
  m->SetSliderValue(0, 3);
  m->SetSliderMax(1, 100);
  m->SetSliderValue(1, 50);
  Paint(*screen_, 0x01);
  m->Draw();
  EXPECT_EQ(At(*screen_, 35, 135), 0x0000FFu);  // N picture at y = 100 + 30
  // The N picture's own place in the bank stays empty, because the picture moved with the knob.
  EXPECT_EQ(At(*screen_, 35, 205), 0x01u);
  EXPECT_EQ(At(*screen_, 405, 55), 0xFF0000u);  // at x = 300 + 100
  EXPECT_EQ(m->Items[0]->LastY, 130);
  EXPECT_EQ(m->Items[1]->LastX, 400);
}

TEST_F(MenuDrawTest, PartsAreDrawnOnRequest) {
  Owned<TMenuMan> m = Build(
      {{"P_LOGO", Button(10, 10, 10, 10, 0xAA0000)}, {"P_LOGO", Button(40, 10, 10, 10, 0x00AA00)}},
      SolidPicture(100, 100, 24, 0, 0, 0x777777));
  Paint(*screen_, 0x01);
  m->DrawPart("LOGO");  // the first of that name
  m->DrawPart("logo");
  EXPECT_EQ(At(*screen_, 15, 15), 0xAA0000u);
  EXPECT_EQ(At(*screen_, 45, 15), 0x01u);

  // The base sits at (0, 0), so its coordinates equal those of the screen.
  m->DrawPartToBase("LOGO");  // into the base picture at the part's hot spot
  EXPECT_EQ(At(*m->GetBaseImage(), 15, 15), 0xAA0000u);
  // Wipes the part drawn directly above, so the red found next can only have come out of the base
  // picture.
  Paint(*screen_, 0x01);
  m->DrawBase();
  EXPECT_EQ(At(*screen_, 5, 5), 0x777777u);
  EXPECT_EQ(At(*screen_, 15, 15), 0xAA0000u);

  // The two calls after this have no expectation of their own; they only have to return with no
  // base to work on.
  m->SetBaseImage(nullptr);
  m->DrawPartToBase("LOGO");  // nothing without a base
  m->DrawBase();
}

}  // namespace
