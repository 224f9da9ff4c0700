// Script menu 1 opened by the script from the "Data" folder: the scene it replaces, the
// events it passes on, items of unread scenarios disabled.
#include <gtest/gtest.h>

#include "graphics/menu/menuman.h"
#include "tests/scenario/pictures/pictures_fixture.h"
#include "tests/support/menu_bank.h"

namespace {

using testkit::Cstr;
using testkit::MenuLayer;
using testkit::ScnAssembler;
using testkit::SolidPicture;

// Items named like scenarios: "A" (read once it runs) and "Unread".
std::vector<MenuLayer> Items() {
  // The items sit side by side in the top left corner, item 0 over x 0 to 9 and item 1 over x 10
  // to 19, both 10 pixels high; the tests rely on these indexes and places.
  return {{"N_A", SolidPicture(10, 10, 24, 0, 0, 0x101010)},
          {"N_Unread", SolidPicture(10, 10, 24, 10, 0, 0x202020)}};
}

// Both hooks write to one list, so a test can check the order of commands and window changes, not
// just that they came.
struct Host {
  std::vector<std::string> log;
  int Command(const std::string& text) {
    log.push_back(text);
    return 1;
  }
  void Shown(bool on) { log.push_back(on ? "shown" : "hidden"); }
};

class ScriptMenuOneTest : public testkit::PicturesTest {
 protected:
  // Sets up a scene that an opening menu can visibly change: a shown window, one window record in
  // use and two layers. Running the script is left to the test's own RunScript.
  void Start(const ScnAssembler& code) {
    testkit::ArcgWriter graphics;
    graphics.Add("Data\\Plain.mbf", testkit::WriteMenuBank(Items()));
    graphics.Add(
        "Data\\Whole.mbf",
        testkit::WriteMenuBank(Items(), SolidPicture(kWidth, kHeight, 24, 0, 0, 0x00C000)));
    graphics.Add("Data\\Small.mbf",
                 testkit::WriteMenuBank(Items(), SolidPicture(8, 8, 24, 0, 0, 0xC00000)));
    OpenGraphics(graphics);
    AddScript("A", code);
    AddScript("Unread", ScnAssembler().End());
    OpenScenarios();
    P().StartScenario("A");
    P().OnHostCommand = TScnHook<int(const std::string&)>::Bind<&Host::Command>(&host_);
    P().OnWindowShown = TScnHook<void(bool)>::Bind<&Host::Shown>(&host_);
    P().OnPresent = TScnHook<void(TScnPlay*)>::Bind<&Counter<TScnPlay*>::Hit>(&presents_);
    P().windowShown = true;
    P().scnState.windowCount = 1;
    P().scnState.windows[0].flags = 1;
    P().scnState.layerCount = 2;
    P().MouseMove(0, 40, 40);  // away from the items
    // The surfaces get different colours, so 0x404040 found on workSurface after the menu opens
    // must have come from bgSurface.
    Paint(P().bgSurface, 0x404040);
    Paint(P().workSurface, 0x000000);
  }

  Host host_;
  Counter<TScnPlay*> presents_;
};

TEST_F(ScriptMenuOneTest, AMenuWithoutAPictureIsDrawnOverTheSceneAsItIs) {
  ScnAssembler a;
  a.System(20, Cstr("Plain.mbf")).End();
  Start(a);
  P().RunScript();
  ASSERT_NE(P().scriptMenu, nullptr);
  TMenuMan& menu = *P().scriptMenu;
  EXPECT_EQ(menu.GetBaseImage(), P().bgSurface);
  EXPECT_EQ(Rgb(P().workSurface, 30, 30), 0x404040u);
  EXPECT_FALSE(P().windowShown);
  EXPECT_EQ(P().scnState.windows[0].flags, 0u);
  EXPECT_EQ(P().scnState.layerCount, 0);
  EXPECT_EQ(host_.log, (std::vector<std::string>{"hidden"}));
  EXPECT_EQ(presents_.count, 1);
  EXPECT_TRUE(menu.OnClick.Bound());

  // Its focus changes and its end go to the host.
  P().MouseMove(0, 15, 5);
  // The pointer at (15, 5) is over item 1; the menu hears of the move in Step, not in MouseMove.
  P().Step(true);
  EXPECT_EQ(host_.log.back(), "MenuFocus");
  EXPECT_EQ(sound_.calls.back(), "PlayStaticWav(focus,50)");
  P().MouseMove(0, 40, 40);
  P().Step(true);
  EXPECT_EQ(host_.log.back(), "MenuUnFocus");
  P().Stop();
  EXPECT_EQ(host_.log.back(), "MenuClose");
}

TEST_F(ScriptMenuOneTest, APictureThatCoversTheScreenIsTheNewSceneASmallerOneLiesOverIt) {
  for (const char* name : {"Whole.mbf", "Small.mbf"}) {
    SCOPED_TRACE(name);
    const bool whole = std::string(name) == "Whole.mbf";
    // Start adds "A" and "Unread" again on each pass, so the script archive has to be emptied
    // along with the player. InitScreen comes before Start because Start paints the player's
    // surfaces.
    player_ = std::make_unique<TScnPlay>(box_, &sound_);
    P().InitScreen();
    scenarios_ = testkit::ArcgWriter();
    host_ = Host();
    ScnAssembler a;
    a.System(20, Cstr(name)).End();
    Start(a);
    P().RunScript();
    ASSERT_NE(P().scriptMenu, nullptr);
    // (30, 30) lies outside the 8 x 8 picture of Small.mbf, so the old background must still show
    // there, while the screen-sized picture covers it.
    EXPECT_EQ(Rgb(P().workSurface, 30, 30), whole ? 0x00C000u : 0x404040u);
    EXPECT_EQ(P().scnState.windows[0].flags, whole ? 0u : 1u);
    EXPECT_EQ(P().scnState.layerCount, whole ? 0 : 2);
    EXPECT_FALSE(P().windowShown);  // the text windows go in every case
  }
}

TEST_F(ScriptMenuOneTest, ItemsOfUnreadScenariosCanBeDisabled) {
  ScnAssembler a;
  // '.30' runs on into '.20' in the same pass. "A" counts as read because it is running; "Unread"
  // is never started, so item 1 comes up disabled.
  a.System(30, "\x01").System(20, Cstr("Plain.mbf")).End();
  Start(a);
  P().RunScript();
  ASSERT_NE(P().scriptMenu, nullptr);
  EXPECT_TRUE(P().scriptMenu->GetItemEnabled(0));
  EXPECT_FALSE(P().scriptMenu->GetItemEnabled(1));
}

TEST_F(ScriptMenuOneTest, OpeningAnotherOrAMissingMenuEndsTheOpenOne) {
  ScnAssembler a;
  // Each '.20' ends its pass, so the three RunScript calls open Plain, replace it with Small, then
  // look for Gone in vain.
  a.System(20, Cstr("Plain.mbf")).System(20, Cstr("Small.mbf")).System(20, Cstr("Gone.mbf"));
  a.End();
  Start(a);
  P().RunScript();
  host_.log.clear();
  P().RunScript();
  EXPECT_EQ(host_.log.front(), "MenuClose");
  ASSERT_NE(P().scriptMenu, nullptr);
  host_.log.clear();
  P().RunScript();
  // A missing file still closes the open menu, but nothing takes its place and no message is
  // raised.
  EXPECT_EQ(host_.log, (std::vector<std::string>{"MenuClose"}));
  EXPECT_EQ(P().scriptMenu, nullptr);
  EXPECT_TRUE(messages_.Messages().empty());
}

}  // namespace
