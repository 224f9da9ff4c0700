// Image banks and script menus driven by the script, and the pointer reaching the menus
// through the frame step.
#include <gtest/gtest.h>

#include "graphics/bank/mbf.h"
#include "graphics/menu/menuman.h"
#include "tests/scenario/scnplay_fixture.h"
#include "tests/support/menu_bank.h"

namespace {

using testkit::Cstr;
using testkit::MenuLayer;
using testkit::ScnAssembler;
using testkit::ScnPlayTest;
using testkit::SolidPicture;

// Three items side by side: "EV1" at x 0, "EV2" at x 10, "SYS" at x 20, each 10 x 10.
std::vector<MenuLayer> ThreeItems() {
  // The order here gives the item indexes the tests use: 0 for "EV1", 1 for "EV2", 2 for "SYS".
  // The point (15, 5) therefore hits item 1.
  return {{"N_EV1", SolidPicture(10, 10, 24, 0, 0, 0x101010)},
          {"N_EV2", SolidPicture(10, 10, 24, 10, 0, 0x202020)},
          {"N_SYS", SolidPicture(10, 10, 24, 20, 0, 0x303030)}};
}

// Commands and clicks share one log, so their order can be checked as well as their text.
struct MenuHost {
  std::vector<std::string> log;
  int Command(const std::string& text) {
    log.push_back(text);
    return 1;
  }
  void Click(TMenuMan*, int item) { log.push_back("click " + std::to_string(item)); }
};

class ScriptMenuTest : public ScnPlayTest {
 protected:
  // The graphics archive is written to disk here, so a test must add its entries to graphics_
  // before calling Start.
  void Start(const ScnAssembler& code) {
    AddScript("A", code);
    OpenScenarios();
    auto archive = std::make_unique<TArcLoad>();
    ASSERT_TRUE(archive->OpenArchive(dir_.Write("VX3.ARC", graphics_.Build()).string()));
    P().graphicsArchive = std::move(archive);
    P().StartScenario("A");
    P().OnHostCommand = TScnHook<int(const std::string&)>::Bind<&MenuHost::Command>(&host_);
  }
  // Script menu 1 as '.20' binds it, read from a bank file.
  void OpenMenu1(const std::vector<MenuLayer>& layers) {
    // Call this after Start: the menu is stored in the current player and its events are bound to
    // that player, so a test that makes a new player has to open the menu again.
    const std::string path = dir_.Write("menu1.mbf", testkit::WriteMenuBank(layers)).string();
    P().scriptMenu = TMenuMan::Make();
    TMenuMan& menu = *P().scriptMenu;
    menu.Load(path, platform::FileOpenRead(path));
    menu.OnFocus = TMenuValueEvent::Bind<&TScnPlay::ForwardMenuFocus>(&P());
    menu.OnUnFocus = TMenuValueEvent::Bind<&TScnPlay::ForwardMenuUnFocus>(&P());
    menu.OnDestroy = TMenuNotifyEvent::Bind<&TScnPlay::ForwardMenuClose>(&P());
    menu.OnSound = TMenuValueEvent::Bind<&TScnPlay::MenuSoundEvent>(&P());
    // Clicks go to the test's host instead of the player, so a click is logged and does not move
    // the script on.
    menu.OnClick = TMenuValueEvent::Bind<&MenuHost::Click>(&host_);
  }
  // Returns the pixel as 0xRRGGBB. The rows hold three bytes a pixel in the order blue, green,
  // red, so the bytes C0 80 40 give 0x4080C0.
  static uint32_t ColourAt(const TDIBUnit* unit, int x, int y) {
    const uint8_t* p = unit->RowAt(y) + static_cast<std::ptrdiff_t>(x) * 3;
    return static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
  }

  testkit::ArcgWriter graphics_;
  MenuHost host_;
};

TEST_F(ScriptMenuTest, TheScriptLoadsAndFreesItsImageBanks) {
  graphics_.Add("Data\\Cards.mbf", testkit::WriteMenuBank(ThreeItems()));
  ScnAssembler a;
  // The first three loads cover a new bank, the same bank again and a missing file. The frees then
  // name a bank the script does not own before the one it does.
  a.System(18, Cstr("Data\\Cards.mbf"))
      .System(18, Cstr("Data\\Cards.mbf"))
      .System(18, Cstr("Data\\Missing.mbf"))
      .Mark("loaded")
      .System(19, Cstr("NAMES.mbf"))
      .System(19, Cstr("Data\\Cards.mbf"))
      .End();
  Start(a);
  // A bank of the player's own, which the script did not load.
  const std::string names_path = dir_.Write("names.mbf", testkit::WriteMenuBank({})).string();
  box_.LoadMBF(names_path, platform::FileOpenRead(names_path), "NAMES");
  while (P().pc != a.Offset("loaded")) P().RunScript();
  // The bank is known by its file name without folder and extension: "Data\\Cards.mbf" becomes
  // "Cards".
  ASSERT_NE(box_.FindMBF("Cards"), nullptr);
  EXPECT_EQ(box_.FindMBF("Cards")->Count(), 3);
  // The two banks are NAMES and Cards; a second copy of Cards would make three.
  EXPECT_EQ(box_.Banks.size(), 2u);  // loaded once
  EXPECT_EQ(P().mbfNames, (std::vector<std::string>{"Cards"}));
  EXPECT_TRUE(messages_.Messages().empty());

  P().RunScript();
  P().RunScript();
  EXPECT_EQ(box_.FindMBF("Cards"), nullptr);
  // '.19' for NAMES has run by now without effect, because the name was not among those in
  // mbfNames.
  EXPECT_NE(box_.FindMBF("NAMES"), nullptr);
  EXPECT_TRUE(P().mbfNames.empty());
}

// A bank cut inside its name table, whose missing bytes lie in the next entry: read no
// further than its own entry, it has no pictures, whether '.18' or '.22' reads it.
TEST_F(ScriptMenuTest, BanksAndMenuTwoAreReadNoFurtherThanTheirEntry) {
  const std::string bank = testkit::WriteMenuBank(ThreeItems());
  // "Rest" is added right after the cut bank so that a read past the end of the entry would find
  // the missing bytes and wrongly come up with three pictures.
  graphics_.Add("Data\\Cut.mbf", bank.substr(0, 40));
  graphics_.Add("Data\\Rest", bank.substr(40));
  ScnAssembler a;
  a.System(18, Cstr("Data\\Cut.mbf")).System(22, Cstr("Data\\Cut.mbf")).End();
  Start(a);
  P().RunScript();
  ASSERT_NE(box_.FindMBF("Cut"), nullptr);
  EXPECT_EQ(box_.FindMBF("Cut")->Count(), 0);
  P().RunScript();
  ASSERT_NE(P().scriptMenu2, nullptr);
  EXPECT_EQ(P().scriptMenu2->GetItemCount(), 0);
}

TEST_F(ScriptMenuTest, SwitchingItemsOnOffAndDisabled) {
  struct Case {
    const char* name;
    uint8_t sub;
    std::string item;
    std::vector<bool> on;  // EV1, EV2, SYS after the sub-command, all on before
  };
  // A leading '*' makes the rest a prefix, so "*EV" takes EV1 and EV2 and leaves SYS. Without it
  // the whole name must match, which is why "EV" changes nothing. An empty prefix fits all three
  // items.
  const std::vector<Case> cases = {
      {"all off", 28, "ALL", {false, false, false}},
      {"by prefix", 28, "*EV", {false, false, true}},
      {"by name", 28, "EV2", {true, false, true}},
      {"'*' alone: every item", 28, "*", {false, false, false}},
      {"unknown name", 28, "EV", {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player_ = std::make_unique<TScnPlay>(box_, &sound_);
    scenarios_ = testkit::ArcgWriter();
    ScnAssembler a;
    a.System(c.sub, Cstr(c.item)).Flag('+', 1).End();
    Start(a);
    OpenMenu1(ThreeItems());
    // The items of a newly loaded menu are off, so they are switched on first; otherwise '.28'
    // would have nothing to change.
    for (int i = 0; i < 3; ++i) P().scriptMenu->SetItemOn(i, true);
    P().RunScript();
    EXPECT_EQ(P().sysData.flagBytes[1], 1);  // runs on
    for (int i = 0; i < 3; ++i) EXPECT_EQ(P().scriptMenu->GetItemOn(i), c.on[i]) << i;
  }

  player_ = std::make_unique<TScnPlay>(box_, &sound_);
  scenarios_ = testkit::ArcgWriter();
  ScnAssembler a;
  // '.27' switches one item on and '.33' disables one. The two states are separate: EV2 is on and
  // still enabled, while EV1 was never touched and stays off.
  a.System(27, Cstr("EV2")).System(33, Cstr("SYS")).End();
  Start(a);
  OpenMenu1(ThreeItems());
  P().RunScript();
  EXPECT_FALSE(P().scriptMenu->GetItemOn(0));
  EXPECT_TRUE(P().scriptMenu->GetItemOn(1));
  EXPECT_TRUE(P().scriptMenu->GetItemEnabled(1));
  EXPECT_FALSE(P().scriptMenu->GetItemEnabled(2));
}

TEST_F(ScriptMenuTest, ClosingMenuOneTellsTheHostAndResetsTheValue) {
  ScnAssembler a;
  // The length is given because the literal holds a NUL, which would otherwise end the string
  // after one byte. The two bytes are the 16-bit value 5, low byte first.
  a.System(29, std::string("\x05\x00", 2)).System(21).System(21).End();
  Start(a);
  OpenMenu1(ThreeItems());
  Counter<int32_t> values;
  P().OnMenuValue = TScnHook<void(int32_t)>::Bind<&Counter<int32_t>::Hit>(&values);
  P().RunScript();
  EXPECT_EQ(P().scriptMenu, nullptr);
  EXPECT_EQ(host_.log, (std::vector<std::string>{"MenuClose"}));
  EXPECT_EQ(P().menuValue, 0);
  EXPECT_EQ(values.last, 0);
  P().RunScript();  // with no menu open only the value is reset again
  // The three calls are 5 from '.29', then 0 from each '.21'. The second '.21' finds no menu, so
  // the host gets no further MenuClose.
  EXPECT_EQ(values.count, 3);
  EXPECT_EQ(host_.log.size(), 1u);
}

TEST_F(ScriptMenuTest, MenuTwoComesFromTheArchiveAndItsPictureBecomesTheScene) {
  graphics_.Add("Bar.mbf", testkit::WriteMenuBank(ThreeItems()));
  graphics_.Add("Scene.mbf",
                testkit::WriteMenuBank(ThreeItems(), SolidPicture(64, 48, 24, 0, 0, 0x4080C0)));
  ScnAssembler a;
  a.System(22, Cstr("Bar.mbf"))
      .System(22, Cstr("Missing.mbf"))
      .System(22, Cstr("Scene.mbf"))
      .System(23)
      .End();
  Start(a);
  // The screen is given the same size as the picture in Scene.mbf, so that the picture covers it
  // and counts as a new scene. It must exist before InitScreen.
  box_.CreateScreen(64, 48);
  P().InitScreen();
  Counter<TScnPlay*> presents;
  P().OnPresent = TScnHook<void(TScnPlay*)>::Bind<&Counter<TScnPlay*>::Hit>(&presents);
  P().scnState.layerCount = 3;

  P().RunScript();
  ASSERT_NE(P().scriptMenu2, nullptr);
  EXPECT_EQ(P().scriptMenu2->GetItemCount(), 3);
  EXPECT_EQ(P().scnState.layerCount, 3);  // no picture: the scene stays
  EXPECT_EQ(presents.count, 1);
  P().RunScript();
  EXPECT_EQ(P().scriptMenu2, nullptr);  // the old one went, no new one came
  EXPECT_TRUE(messages_.Messages().empty());
  P().RunScript();
  ASSERT_NE(P().scriptMenu2, nullptr);
  EXPECT_EQ(P().scnState.layerCount, 0);
  // (5, 5) lies under EV1, whose own colour is 0x101010, so this also shows that the background
  // takes the picture without the items.
  EXPECT_EQ(ColourAt(P().bgSurface, 5, 5), 0x4080C0u);
  EXPECT_EQ(ColourAt(box_.BackBuffer.get(), 40, 40), 0x4080C0u);
  P().RunScript();
  EXPECT_EQ(P().scriptMenu2, nullptr);
}

TEST_F(ScriptMenuTest, ThePointerReachesMenuOneThroughTheStep) {
  ScnAssembler a;
  a.System(5).End();  // the choice wait
  Start(a);
  box_.CreateScreen(64, 48);
  P().InitScreen();
  // The script has to reach the choice wait before the menu is opened, so that the later Steps
  // handle the pointer instead of running script code.
  P().Step(true);
  ASSERT_EQ(P().playState, psChoiceWait);
  OpenMenu1(ThreeItems());

  P().MouseMove(0, 15, 5);
  EXPECT_TRUE(host_.log.empty());  // only stored
  P().Step(true);
  EXPECT_EQ(host_.log, (std::vector<std::string>{"MenuFocus"}));
  EXPECT_EQ(sound_.calls.back(), "PlayStaticWav(focus,50)");

  P().MouseDown(0, 0, 15, 5);
  P().Step(true);
  EXPECT_EQ(host_.log.back(), "click 1");
  EXPECT_EQ(P().playState, psChoiceWait);

  // A right click with menu 1 open does nothing.
  P().MouseDown(1, 0, 15, 5);
  P().Step(true);
  EXPECT_EQ(P().playState, psChoiceWait);
}

}  // namespace
