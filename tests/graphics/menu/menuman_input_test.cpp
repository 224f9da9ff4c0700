// The pointer on menus: hover by coverage, clicks, the right-click cancel, clicks on menus
// without items, slider drags, the order of events and sounds, and menus freed from inside
// their own events (run under AddressSanitizer, which catches any touch of a freed menu).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/engine/dibbox.h"
#include "graphics/menu/menuman.h"
#include "tests/graphics/menu/menu_test_kit.h"

namespace {

using menutest::Button;
using menutest::Freer;
using testkit::MenuLayer;
using Events = std::vector<std::string>;

class MenuInputTest : public menutest::MenuTest {
 protected:
  void SetUp() override { GetDIBBox().CreateScreen(800, 600); }
  void TearDown() override { DestroyDIBBox(); }

  // Buttons A at (0, 0), B at (20, 0) and C at (40, 0), 10 x 10 each; C is a 32-bit picture
  // whose left half is transparent.
  Owned<TMenuMan> Buttons() {
    testkit::BmpPicture c = testkit::SolidPicture(10, 10, 32, 40, 0, 0x0000FF);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 5; ++x) testkit::SetAlpha(c, x, y, 0);
    return Build({{"N_A", Button(0, 0)},
                  {"F_A", Button(0, 0, 10, 10, 0xFFFFFF)},
                  {"N_B", Button(20, 0)},
                  {"S_B", Button(20, 0, 10, 10, 0x00FF00)},
                  {"N_C", c}});
  }
  // A vertical slider with its travel from y = 100 to y = 200 and the range 0..10.
  Owned<TMenuMan> VerticalSlider() {
    Owned<TMenuMan> m = Build({{"SV_BAR", Button(30, 100)}, {"NV_BAR", Button(30, 200)}});
    m->SetSliderMax(0, 10);
    return m;
  }

  static bool Move(TMenuMan& m, int x, int y) { return m.MouseMove(nullptr, 0, x, y); }
  static bool Down(TMenuMan& m, int button = menu::kLeftButton, int x = 0, int y = 0) {
    return m.MouseDown(nullptr, button, 0, x, y);
  }
  static bool Up(TMenuMan& m) { return m.MouseUp(nullptr, menu::kLeftButton, 0, 0, 0); }
};

TEST_F(MenuInputTest, HoverFocusesTheOpaqueItemUnderThePointer) {
  Owned<TMenuMan> m = Buttons();
  const struct {
    int x, y;
    bool changed;
    int focus;
    const char* name;
    Events events;
  } steps[] = {
      {5, 5, true, 0, "A", {"paint", "sound 1", "focus 0"}},
      {9, 9, false, 0, "", {}},  // the same item: no change
      {25, 5, true, 1, "B", {"paint", "sound 1", "focus 1"}},
      {15, 5, true, -1, "", {"paint", "sound 2", "unfocus -1"}},
      {16, 5, false, -1, "", {}},
      {44, 5, false, -1, "", {}},  // C's transparent half
      {45, 5, true, 2, "C", {"paint", "sound 1", "focus 2"}},
      {50, 5, true, -1, "", {"paint", "sound 2", "unfocus -1"}},  // right edge is outside
      {5, 10, false, -1, "", {}},                                 // bottom edge is outside
      {0, 0, true, 0, "A", {"paint", "sound 1", "focus 0"}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(std::to_string(s.x) + "," + std::to_string(s.y));
    EXPECT_EQ(Move(*m, s.x, s.y), s.changed);
    EXPECT_EQ(m->Focus, s.focus);
    EXPECT_EQ(m->LastName, s.name);
    EXPECT_EQ(m->HoverX, s.x);
    EXPECT_EQ(m->HoverY, s.y);
    EXPECT_EQ(log_.Take(), s.events);
  }
  // Without the highlight a focus change does not draw.
  m->HoverHighlight = 0;
  EXPECT_TRUE(m->UpdateHover(25, 5));
  EXPECT_EQ(log_.Take(), (Events{"sound 1", "focus 1"}));
}

TEST_F(MenuInputTest, OnlyEnabledVisibleUnpressedItemsTakeTheFocusFirstInListOrder) {
  Owned<TMenuMan> m = Build({{"N_A", Button(0, 0)},
                             {"N_B", Button(0, 0, 20, 20)},  // under A, and beyond it
                             {"D_X", Button(30, 0)},         // nothing to point at
                             {"F_Y", Button(50, 0)}});       // hit by its F picture
  m->HoverHighlight = 0;
  const struct {
    const char* what;
    std::function<void()> change;
    int x, y, focus;
  } steps[] = {
      {"first in list order", [] {}, 5, 5, 0},
      {"disabled", [&] { m->SetItemEnabled(0, false); }, 6, 6, 1},
      {"only a D picture", [] {}, 35, 5, -1},
      {"only an F picture", [] {}, 55, 5, 3},
      {"pressed", [&] { m->SetItemPressed(1, true); }, 5, 5, -1},
      {"hidden", [&] { m->Items[3]->Visible = 0; }, 55, 5, -1},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    m->UpdateHover(s.x, s.y);
    EXPECT_EQ(m->Focus, s.focus);
  }
}

TEST_F(MenuInputTest, AnItemThatIsOnGainsAndLosesTheFocusQuietly) {
  Owned<TMenuMan> m = Buttons();
  m->SetItemOn(0, true);
  EXPECT_TRUE(Move(*m, 5, 5));
  EXPECT_EQ(m->LastName, "A");
  EXPECT_EQ(log_.Take(), Events{"paint"});
  EXPECT_TRUE(Move(*m, 15, 5));  // leaving it
  EXPECT_EQ(log_.Take(), Events{"paint"});
  EXPECT_TRUE(Move(*m, 25, 5));
  EXPECT_TRUE(Move(*m, 5, 5));  // from B to A: A's gain is quiet, B's loss is not reported
  EXPECT_EQ(log_.Take(), (Events{"paint", "sound 1", "focus 1", "paint"}));
}

TEST_F(MenuInputTest, AHiddenDisabledOrLockedMenuTakesNothing) {
  const struct {
    const char* what;
    std::function<void(TMenuMan&)> refuse;
  } cases[] = {
      {"hidden", [](TMenuMan& m) { m.SetVisible(false); }},
      {"disabled", [](TMenuMan& m) { m.SetEnabled(false); }},
      {"locked", [](TMenuMan& m) { m.SetLocked(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Owned<TMenuMan> m = Buttons();
    m->RightCancel = 1;
    EXPECT_TRUE(Move(*m, 5, 5));
    c.refuse(*m);
    log_.Take();
    EXPECT_FALSE(Move(*m, 25, 5));
    EXPECT_FALSE(m->UpdateHover(25, 5));
    EXPECT_FALSE(Down(*m));
    EXPECT_FALSE(Down(*m, menu::kRightButton));
    EXPECT_TRUE(log_.Take().empty());
  }
  // Locking forgets the focus.
  Owned<TMenuMan> m = Buttons();
  Move(*m, 5, 5);
  m->SetLocked(true);
  EXPECT_EQ(m->Focus, -1);
  m->SetLocked(false);
  EXPECT_FALSE(Down(*m));
}

// Records whether the clicked item was already switched on when the click arrived.
struct ToggleWatch {
  TMenuMan* menu = nullptr;
  std::vector<bool> on_at_click;
  void Click(TMenuMan*, int n) { on_at_click.push_back(menu->GetItemOn(n)); }
};

TEST_F(MenuInputTest, ClickReportsTheFocusedItemAfterItsSound) {
  Owned<TMenuMan> m = Buttons();
  EXPECT_FALSE(Down(*m));  // nothing focused
  Move(*m, 25, 5);
  log_.Take();
  EXPECT_TRUE(Down(*m));
  EXPECT_EQ(m->LastName, "B");
  EXPECT_EQ(log_.Take(), (Events{"sound 0", "click 1"}));
  EXPECT_FALSE(Down(*m, menu::kMiddleButton));
  EXPECT_FALSE(Down(*m, menu::kRightButton));  // no right-click cancel
  EXPECT_TRUE(log_.Take().empty());
  EXPECT_EQ(m->Focus, 1);

  m->ClickSound = 0;
  EXPECT_TRUE(Down(*m));
  EXPECT_EQ(log_.Take(), Events{"click 1"});

  // A toggle flips before the click is reported; without a click handler nothing happens.
  ToggleWatch watch{m.get(), {}};
  m->OnClick = TMenuValueEvent::Bind<&ToggleWatch::Click>(&watch);
  m->SetItemToggle(1, true);
  Down(*m);
  Down(*m);
  EXPECT_EQ(watch.on_at_click, (std::vector<bool>{true, false}));
  m->OnClick = {};
  m->LastName.clear();
  EXPECT_TRUE(Down(*m));
  EXPECT_FALSE(m->GetItemOn(1));
  EXPECT_EQ(m->LastName, "");
}

TEST_F(MenuInputTest, RightClickCancelsWhenTheMenuAllowsIt) {
  Owned<TMenuMan> m = Buttons();
  m->RightCancel = 1;
  Move(*m, 5, 5);
  log_.Take();
  EXPECT_TRUE(Down(*m, menu::kRightButton));
  EXPECT_EQ(m->Focus, -1);
  EXPECT_EQ(m->LastName, "CANCEL");
  EXPECT_EQ(log_.Take(), (Events{"sound 3", "click 99"}));
}

TEST_F(MenuInputTest, AClickOnAMenuWithoutItemsReports100) {
  std::string unreadable = testkit::WriteMenuBank({{"N_A", Button(0, 0)}});
  unreadable[1] = '?';
  for (const std::string& bytes :
       {unreadable, testkit::WriteMenuBank({}), testkit::WriteMenuBank({{"P_X", Button(0, 0)}})}) {
    Owned<TMenuMan> m = BuildFrom(bytes);
    log_.Take();  // the previous menu's destruction
    EXPECT_FALSE(Move(*m, 5, 5));
    EXPECT_FALSE(Down(*m, menu::kRightButton));
    EXPECT_TRUE(Down(*m));
    EXPECT_EQ(m->LastName, "all");
    EXPECT_EQ(log_.Take(), Events{"click 100"});
  }
}

TEST_F(MenuInputTest, VerticalDragFollowsThePointerWithinTheTravel) {
  Owned<TMenuMan> m = VerticalSlider();
  m->HoverHighlight = 0;
  EXPECT_TRUE(Move(*m, 35, 105));
  EXPECT_TRUE(Down(*m, menu::kLeftButton, 35, 105));
  EXPECT_EQ(m->Dragged, m->Items[0].get());
  EXPECT_EQ(log_.Take(), (Events{"sound 1", "focus 0"}));  // a slider reports no click

  const struct {
    int y, value, knob;
    Events events;
  } steps[] = {
      {157, 5, 50, {"change 0"}},
      {400, 10, 100, {"change 0"}},  // clamped to the travel; the knob stays under it
      {0, 0, 0, {"change 0"}},
      {101, 0, 0, {}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.y);
    EXPECT_TRUE(Move(*m, 35, s.y));
    EXPECT_EQ(m->GetSliderValue(0), s.value);
    EXPECT_EQ(m->Items[0]->Knob, s.knob);
    EXPECT_EQ(m->Focus, 0);
    EXPECT_EQ(log_.Take(), s.events);
  }
  EXPECT_FALSE(Up(*m));
  EXPECT_EQ(m->Dragged, nullptr);
  EXPECT_TRUE(Move(*m, 35, 180));  // only the hover moves now
  EXPECT_EQ(m->GetSliderValue(0), 0);
  EXPECT_EQ(log_.Take(), (Events{"sound 2", "unfocus -1"}));
}

TEST_F(MenuInputTest, HorizontalDragKeepsTheGripAndSnapsTheKnob) {
  Owned<TMenuMan> m = Build({{"SH_VOL", Button(50, 300)}, {"NH_VOL", Button(250, 300)}});
  m->SetSliderMax(0, 100);  // 2 pixels a unit
  m->HoverHighlight = 0;
  m->Draw();  // the knob's last place: x = 50
  Move(*m, 55, 305);
  EXPECT_TRUE(Down(*m, menu::kLeftButton, 55, 305));
  EXPECT_EQ(m->Items[0]->GrabX, 5);
  log_.Take();

  const struct {
    int x, value, knob;
    Events events;
  } steps[] = {
      {122, 34, 68, {"change 0"}},  // knob at 117: 33.5 units, rounded; snapped to 68
      {123, 34, 68, {"change 0"}},  // every step of the drag is reported
      {10, 0, 0, {"change 0", "sound 2", "unfocus -1"}},
      {900, 100, 200, {"change 0"}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.x);
    EXPECT_TRUE(Move(*m, s.x, 305));
    EXPECT_EQ(m->GetSliderValue(0), s.value);
    EXPECT_EQ(m->Items[0]->Knob, s.knob);
    EXPECT_EQ(log_.Take(), s.events);
  }
}

TEST_F(MenuInputTest, LockingHidingOrDisablingEndsADrag) {
  const std::function<void(TMenuMan&, bool)> switches[] = {
      [](TMenuMan& m, bool on) { m.SetLocked(!on); },
      [](TMenuMan& m, bool on) { m.SetVisible(on); },
      [](TMenuMan& m, bool on) { m.SetEnabled(on); },
  };
  for (std::size_t i = 0; i < std::size(switches); ++i) {
    SCOPED_TRACE(i);
    Owned<TMenuMan> m = VerticalSlider();
    Move(*m, 35, 105);
    ASSERT_TRUE(Down(*m, menu::kLeftButton, 35, 105));
    switches[i](*m, false);
    EXPECT_EQ(m->Dragged, nullptr);
    EXPECT_FALSE(Move(*m, 35, 160));  // refused while off
    switches[i](*m, true);
    Move(*m, 35, 170);  // and no drag when it is back
    EXPECT_EQ(m->GetSliderValue(0), 0);
  }
}

TEST_F(MenuInputTest, AMenuFreedFromInsideItsOwnEventIsFreedAfterItReturns) {
  using Bind = std::function<void(TMenuMan&, Freer&)>;
  const Bind on_click = [](TMenuMan& m, Freer& f) {
    m.OnClick = TMenuValueEvent::Bind<&Freer::Free>(&f);
  };
  const struct {
    const char* what;
    std::function<void(TMenuMan&)> before;  // with the menu's events logged
    Bind bind;
    std::function<bool(TMenuMan&)> act;
    Events events;
  } cases[] = {
      {"click",
       [](TMenuMan& m) { Move(m, 5, 5); },
       on_click,
       [](TMenuMan& m) { return Down(m); },
       {"sound 0", "free 0", "destroy"}},
      {"right-click cancel",
       [](TMenuMan& m) { m.RightCancel = 1; },
       on_click,
       [](TMenuMan& m) { return Down(m, menu::kRightButton); },
       {"sound 3", "free 99", "destroy"}},
      {"focus",
       [](TMenuMan&) {},
       [](TMenuMan& m, Freer& f) { m.OnFocus = TMenuValueEvent::Bind<&Freer::Free>(&f); },
       [](TMenuMan& m) { return Move(m, 5, 5); },
       {"paint", "sound 1", "free 0", "destroy"}},
      {"focus sound",
       [](TMenuMan&) {},
       [](TMenuMan& m, Freer& f) { m.OnSound = TMenuValueEvent::Bind<&Freer::Free>(&f); },
       [](TMenuMan& m) { return Move(m, 5, 5); },
       {"paint", "free 1", "destroy"}},
      {"paint of the hover",
       [](TMenuMan&) {},
       [](TMenuMan& m, Freer& f) { m.OnPaint = TMenuNotifyEvent::Bind<&Freer::FreeOnPaint>(&f); },
       [](TMenuMan& m) { return Move(m, 5, 5); },
       {"free paint", "destroy"}},
      {"unfocus",
       [](TMenuMan& m) { Move(m, 5, 5); },
       [](TMenuMan& m, Freer& f) { m.OnUnFocus = TMenuValueEvent::Bind<&Freer::Free>(&f); },
       [](TMenuMan& m) { return Move(m, 15, 5); },
       {"paint", "sound 2", "free -1", "destroy"}},
      {"paint",
       [](TMenuMan&) {},
       [](TMenuMan& m, Freer& f) { m.OnPaint = TMenuNotifyEvent::Bind<&Freer::FreeOnPaint>(&f); },
       [](TMenuMan& m) {
         m.Draw();
         return true;
       },
       {"free paint", "destroy"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Freer owner{nullptr, &log_};
    owner.Own(Buttons());
    c.before(*owner.menu);
    log_.Take();
    c.bind(*owner.menu, owner);
    EXPECT_TRUE(c.act(*owner.menu));
    EXPECT_EQ(owner.menu, nullptr);
    EXPECT_EQ(log_.Take(), c.events);
  }
}

TEST_F(MenuInputTest, AMenuFreedFromItsDragStopsThere) {
  Freer owner{nullptr, &log_};
  owner.Own(VerticalSlider());
  TMenuMan& m = *owner.menu;
  Move(m, 35, 105);
  Down(m, menu::kLeftButton, 35, 105);
  log_.Take();
  m.OnChange = TMenuValueEvent::Bind<&Freer::Free>(&owner);
  EXPECT_TRUE(Move(m, 35, 300));  // the pointer left the knob, but no hover follows
  EXPECT_EQ(log_.Take(), (Events{"free 0", "destroy"}));
}

// A screen that owns a menu and closes itself (and so the menu) when the menu is clicked.
struct Screen {
  Owned<TMenuMan> menu;
  void Click(TMenuMan*, int) { delete this; }
};

TEST_F(MenuInputTest, AnOwnerThatDeletesItselfFromTheClickIsNotCalledAgain) {
  auto* screen = new Screen{Buttons()};
  TMenuMan& m = *screen->menu;
  Move(m, 5, 5);
  log_.Take();
  m.OnClick = TMenuValueEvent::Bind<&Screen::Click>(screen);
  EXPECT_TRUE(Down(m));
  EXPECT_EQ(log_.Take(), (Events{"sound 0", "destroy"}));
}

}  // namespace
