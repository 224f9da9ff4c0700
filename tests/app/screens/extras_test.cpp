// The extras screen: the gallery unlocked by seen marks, the event room by read marks, the
// music room, the movie room, the room it reopens in, and the bonus pictures.
#include "app/screens/extras.h"

#include <gtest/gtest.h>

#include <map>

#include "app/screens/title.h"
#include "scenario/core/scnplay.h"
#include "tests/app/screens/screens_fixture.h"

namespace screentest {
namespace {

using platform::MouseButton;

// Items of the room menu, in the bank's order.
enum { kTitleItem, kBgmItem, kCgItem, kEventItem, kMovieItem };
// Page 1 of the gallery.
enum { kEv05a, kEv06, kEv07, kEv09a };
// The music room.
enum { kTrack5, kTrack12, kNotANumber, kStop };

// The room, page and character last used are kept outside the screen object and outlive it. They
// are forgotten both before and after each test, so no test opens in a room that an earlier one
// left.
class ExtrasTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    TExtra::ForgetRemembered();
  }
  void TearDown() override {
    TExtra::ForgetRemembered();
    ScreensTest::TearDown();
  }

  // The game with every bank and picture of the extras screen; the gallery's tab bank has
  // its cover part unless told otherwise.
  void Begin(bool tab_cover = true) {
    // The order of the names fixes the item indices that the tests click, so it has to match the
    // enums above.
    AddBank(Sjis("おまけメニュー.mbf"),
            RowBank(Items({"Title", "Bgm", "Cg", "Event", "Movie"}), kExtrasRow));
    std::vector<std::string> tab_parts;
    if (tab_cover) tab_parts.push_back("cover");
    AddBank("CG_page.mbf",
            RowBank(Items({"Page01", "Page02", "Page03", "Page04", "Page05", "Page06"}), kTabRow,
                    tab_parts));
    // One gallery item can stand for several pictures: ev05a covers the variants ev05a, ev05b and
    // ev05c, which have no items of their own.
    AddBank("CG_p1.mbf", RowBank(Items({"ev05a", "ev06", "ev07", "ev09a"}), kContentRow));
    AddBank("CG_p2.mbf", RowBank(Items({"ev08"}), kContentRow));
    AddBank(Sjis("イベント・ページ.mbf"),
            RowBank(Items({Sjis("ペル"), Sjis("トヴィク"), Sjis("タルヴェシュ"), Sjis("ヴェリスト"),
                           Sjis("メナロ"), "Other"}),
                    kTabRow));
    // Only the first two character tabs get a bank of scenes; the tests open no other character's
    // page.
    AddBank(Sjis("イベント・ペル.mbf"), RowBank(Items({"scene1", "scene2"}), kContentRow));
    AddBank(Sjis("イベント・トヴィク.mbf"), RowBank(Items({"scene3"}), kContentRow));
    // Track items are named by their number: "5" leads to PlayWSM(5). "x" is there to exercise a
    // name that is not a number.
    AddBank("BGM.mbf", RowBank(Items({"5", "12", "x", "Stop"}), kContentRow));
    AddBank(Sjis("ムービー.mbf"), RowBank(Items({"op"}), kContentRow));
    // Splits a key at its first backslash: "SYS\CGMODE" gives "SYS" and "CGMODE". Searching from
    // the front matters, since the second byte of a Shift-JIS character can also be 0x5C, while
    // the folder part is plain ASCII.
    for (const auto& [name, colour] : colours_) {
      const std::size_t slash = name.find('\\');
      AddPicture(name.substr(0, slash), name.substr(slash + 1), colour);
    }
    // Scene items carry these names without the two underscores: item "scene1" belongs to scenario
    // "__scene1". Read() looks the scenarios up by name, so they are added before the start.
    for (const char* scene : {"__scene1", "__scene2", "__scene3"})
      data_.scenarios.push_back({"", scene, "x"});
    Start();
  }

  TExtra& OpenExtras(TExtra::CompletionSource completion = {}) {
    return Open<TExtra>(std::move(completion));
  }
  // Looks the screen up anew at each call, so it stays usable after a test has opened another one.
  // The cast is unchecked: call it only while an extras screen is the current one.
  TExtra& Extras() { return static_cast<TExtra&>(*F().ScreenObject); }

  // at() throws for a picture that is not in the table, so a mistyped name fails the test instead
  // of comparing with colour 0.
  uint32_t Colour(const std::string& picture) { return colours_.at(picture); }
  void See(const std::string& picture) { P().MarkCGSeen(picture, -1); }
  void Read(const std::string& scenario) {
    P().MarkScenarioRead(scenario, P().FindScenarioIndex(scenario));
  }
  bool Pressed(TMenuMan* menu, int item) { return menu->Items[item]->Pressed != 0; }

  // Each picture is filled with a colour of its own, so the colour on the screen tells which
  // picture is shown.
  std::map<std::string, uint32_t> colours_ = {
      {"SYS\\CGMODE", 0x101080},
      {"SYS\\BGM", 0x108010},
      {Sjis("SYS\\ムービー"), 0x801010},
      {Sjis("SYS\\イベント・ペル"), 0x808010},
      {Sjis("SYS\\イベント・トヴィク"), 0x108080},
      {"EV\\ev05a", 0xA00001},
      {"EV\\ev05b", 0xA00002},
      {"EV\\ev05c", 0xA00003},
      {"EV\\ev06", 0xA00004},
      {"EV\\ev07", 0xA00005},
      {"EV\\ev08", 0xA00006},
      {"EV\\ev09a", 0xA00007},
      {"EV\\ev45", 0xA00008},
      {"EV\\ev46", 0xA00009},
      {"EV\\ev47", 0xA0000A},
      {"EV\\ev48", 0xA0000B},
  };
};

TEST_F(ExtrasTest, GalleryItemsAreUnlockedBySeenPicturesAndLockedOnesCovered) {
  for (bool cover : {true, false}) {
    SCOPED_TRACE(cover ? "tab bank with a cover part" : "tab bank without parts");
    // Begin() adds all the data again, so the second pass first empties what the first one added.
    // The form goes before the data it was started with.
    if (!cover) {
      form_.reset();
      data_.graphics.clear();
      data_.pictures.clear();
      data_.scenarios.clear();
    }
    Begin(cover);
    // Marks two variants of the first item and the whole third one. With ev06 and ev09a unseen,
    // the enabled flags come out as true, false, true, false.
    See("EV\\ev05a");
    See("EV\\ev05c");
    See("EV\\ev07");
    TExtra& extras = OpenExtras();
    EXPECT_EQ(ShownPicture(), Colour("SYS\\CGMODE"));
    ASSERT_NE(extras.ContentMenu(), nullptr);
    EXPECT_EQ(Enabled(extras.ContentMenu()), (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(Pressed(extras.TabMenu(), 0));
    EXPECT_TRUE(Pressed(extras.ExtrasMenu(), kCgItem));
    EXPECT_EQ(ItemPixel(kEv05a, kContentRow), kItemColour);
    for (int locked : {kEv06, kEv09a}) {
      // A disabled item without its own picture leaves the cover (or what lay there) seen.
      if (cover)
        EXPECT_EQ(ItemPixel(locked, kContentRow), kCoverColour);
      else
        EXPECT_NE(ItemPixel(locked, kContentRow), kCoverColour);
    }
    // A tab bank without a cover part is a valid game: it must not raise a message.
    EXPECT_TRUE(W().recorded_messages().Messages().empty());
  }
}

TEST_F(ExtrasTest, ViewingShowsTheSeenVariantsInLetterOrderThenThePageAgain) {
  Begin();
  // Marked in the order c, a, so the list a, c below can only come from sorting. ev05b is unseen
  // and must be left out.
  See("EV\\ev05c");
  See("EV\\ev05a");
  TExtra& extras = OpenExtras();
  Click(kEv05a, kContentRow);
  EXPECT_TRUE(extras.Viewing());
  EXPECT_EQ(extras.CgList(), (std::vector<std::string>{"EV\\ev05a", "EV\\ev05c"}));
  EXPECT_EQ(ShownPicture(), Colour("EV\\ev05a"));
  // The menus take nothing while a picture is viewed.
  EXPECT_FALSE(extras.MouseMove(nullptr, 0, ItemX(kBgmItem) + 5, kExtrasRow + 5));
  // The middle button neither advances nor leaves.
  ClickAway(MouseButton::kMiddle);
  EXPECT_EQ(ShownPicture(), Colour("EV\\ev05a"));
  ClickAway(MouseButton::kLeft);
  EXPECT_EQ(ShownPicture(), Colour("EV\\ev05c"));
  // Two pictures are listed, so the second left click goes past the last one and ends the viewing.
  ClickAway(MouseButton::kLeft);
  EXPECT_FALSE(extras.Viewing());
  EXPECT_EQ(ShownPicture(), Colour("SYS\\CGMODE"));

  // The right button leaves at once.
  Click(kEv05a, kContentRow);
  ClickAway(MouseButton::kRight);
  EXPECT_FALSE(extras.Viewing());
  EXPECT_EQ(ShownPicture(), Colour("SYS\\CGMODE"));
}

// The completions are read as the screen opens, so the marks can be checked right away. The 99
// tests the edge of the rule: it unlocks nothing, just like the 0, while the two values of 100
// mark ev46 and ev48.
TEST_F(ExtrasTest, BonusPicturesAreUnlockedAtCompletion100Only) {
  Begin();
  // Tarvesh, Menaro, Velisto, Tovik.
  OpenExtras([] { return TExtra::Completions{100, 99, 0, 100}; });
  EXPECT_TRUE(P().IsCGSeen("EV\\ev46"));
  EXPECT_FALSE(P().IsCGSeen("EV\\ev47"));
  EXPECT_FALSE(P().IsCGSeen("EV\\ev45"));
  EXPECT_TRUE(P().IsCGSeen("EV\\ev48"));
}

TEST_F(ExtrasTest, EventRoomOffersTheScenesReadAndReplaysThem) {
  Begin();
  Read("__scene1");
  TExtra& extras = OpenExtras();
  Click(kEventItem, kExtrasRow);
  EXPECT_EQ(ShownPicture(), Colour(Sjis("SYS\\イベント・ペル")));
  EXPECT_EQ(extras.ContentMenu()->GetItemName(0), "scene1");
  EXPECT_EQ(Enabled(extras.ContentMenu()), (std::vector<bool>{true, false}));
  EXPECT_TRUE(Pressed(extras.TabMenu(), 0));
  EXPECT_TRUE(Pressed(extras.ExtrasMenu(), kEventItem));
  EXPECT_FALSE(Pressed(extras.ExtrasMenu(), kCgItem));

  // A tab that names no character keeps the character.
  Click(5, kTabRow);
  EXPECT_EQ(TExtra::Remembered().character, 0);
  EXPECT_EQ(extras.ContentMenu()->GetItemName(0), "scene1");
  // Tab 1 has the single scene3, which was never read, so its page shows one locked item.
  Click(1, kTabRow);
  EXPECT_EQ(TExtra::Remembered().character, 1);
  EXPECT_EQ(ShownPicture(), Colour(Sjis("SYS\\イベント・トヴィク")));
  EXPECT_EQ(Enabled(extras.ContentMenu()), std::vector<bool>{false});

  // The next extras screen (after a scene has been replayed) comes back to this character.
  OpenExtras();
  EXPECT_EQ(ShownPicture(), Colour(Sjis("SYS\\イベント・トヴィク")));

  // A scene read is replayed from the screen's own click: the music stops and the form
  // plays the scene, freeing this screen once the click has been handled.
  Click(0, kTabRow);
  sound_.calls.clear();
  Click(0, kContentRow);
  EXPECT_TRUE(SoundWas("StopWSM()"));
  EXPECT_EQ(F().Mode, TMainForm::kModeRecollection);
  EXPECT_EQ(F().ScreenObject, nullptr);
}

TEST_F(ExtrasTest, TitleItemGivesTheTitleScreenFromTheExtrasOwnClick) {
  Begin();
  OpenExtras();
  // Set by hand, so that the title mode checked below is a change made by the click. The cast then
  // checks that the screen object was replaced too, not just the mode.
  F().Mode = TMainForm::kModeExtras;
  Click(kTitleItem, kExtrasRow);
  EXPECT_EQ(F().Mode, TMainForm::kModeTitle);
  EXPECT_NE(dynamic_cast<TTitle*>(F().ScreenObject.get()), nullptr);
}

TEST_F(ExtrasTest, LeavingTheMusicRoomPutsThePlayersMusicSwitchBack) {
  Begin();
  // The player has music switched off. The music room turns it on regardless, and both ways out,
  // to another room and to the title, have to end with it off again.
  F().SystemData.SoundOff |= tagSYSTEMDATA::kMusicOff;
  for (int leave_by : {kCgItem, kTitleItem}) {
    SCOPED_TRACE(leave_by);
    OpenExtras();
    sound_.calls.clear();
    Click(kBgmItem, kExtrasRow);
    ASSERT_TRUE(SoundWas("SetWSMEnabled(1)"));
    sound_.calls.clear();
    Click(leave_by, kExtrasRow);
    std::vector<std::string> switches;
    for (const std::string& call : sound_.calls)
      if (call.starts_with("SetWSMEnabled")) switches.push_back(call);
    // An assertion rather than an expectation, because back() on an empty vector is undefined.
    ASSERT_FALSE(switches.empty());
    EXPECT_EQ(switches.back(), "SetWSMEnabled(0)");
  }
}

TEST_F(ExtrasTest, MusicRoomKeepsOneTrackPressedAndStops) {
  Begin();
  TExtra& extras = OpenExtras();
  sound_.calls.clear();
  Click(kBgmItem, kExtrasRow);
  // Music plays here whatever the player chose.
  EXPECT_TRUE(SoundWas("SetWSMEnabled(1)"));
  EXPECT_EQ(ShownPicture(), Colour("SYS\\BGM"));
  // The music room has no tabs, so there is no tab menu at all here.
  EXPECT_EQ(extras.TabMenu(), nullptr);
  TMenuMan* tracks = extras.ContentMenu();
  struct Step {
    int item;
    const char* call;
    std::vector<bool> on;
  };
  // Each step starts from the state the previous one left. The repeated kTrack12 shows that a
  // second click plays the track again and keeps it pressed instead of releasing it, and the item
  // named "x" plays track 1.
  const Step steps[] = {
      {kTrack5, "PlayWSM(5)", {true, false, false, false}},
      {kTrack12, "PlayWSM(12)", {false, true, false, false}},
      {kTrack12, "PlayWSM(12)", {false, true, false, false}},
      {kNotANumber, "PlayWSM(1)", {false, false, true, false}},
      {kStop, "StopWSM()", {false, false, false, false}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.item);
    sound_.calls.clear();
    Click(step.item, kContentRow);
    // Compares the whole log, so a step may make exactly one sound call; a stop before each play
    // would fail here.
    EXPECT_EQ(sound_.calls, std::vector<std::string>{step.call});
    std::vector<bool> on;
    for (int i = 0; i < tracks->GetItemCount(); ++i) on.push_back(tracks->GetItemOn(i));
    EXPECT_EQ(on, step.on);
    // The position is the index of the pressed item, not the track number: track 12 gives 1. With
    // nothing playing it is -1.
    EXPECT_EQ(extras.Position(), step.item == kStop ? -1 : step.item);
  }
}

TEST_F(ExtrasTest, MovieRoomCoversTheScreenAndStopsTheMusic) {
  Begin();
  TExtra& extras = OpenExtras();
  Click(kMovieItem, kExtrasRow);
  EXPECT_EQ(ShownPicture(), Colour(Sjis("SYS\\ムービー")));
  sound_.calls.clear();
  Click(0, kContentRow);
  EXPECT_TRUE(SoundWas("StopWSM()"));
  EXPECT_TRUE(extras.Inactive());
  // While the movie covers it, the screen takes no clicks.
  Click(kBgmItem, kExtrasRow);
  // Had the click got through, the remembered room would now be the music room.
  EXPECT_EQ(TExtra::Remembered().room, TExtra::kMovieRoom);
  EXPECT_EQ(ShownPicture(), Colour(Sjis("SYS\\ムービー")));
}

// A movie that cannot be played (damaged: refused by the player; or gone since start-up)
// gives the room back at once, with its music, and tells the player which file it was.
TEST_F(ExtrasTest, AMovieThatDoesNotStartLeavesTheRoomActiveWithItsMusicAndSaysSo) {
  Begin();
  // The order matters: the second case deletes the file that the first one still needs. The player
  // refuses in both cases, so the second message also shows that a missing file is reported as
  // missing and not as one that cannot be opened.
  const struct {
    const char* name;
    bool remove;
    const char* message;
  } cases[] = {
      {"damaged", false, "ファイルが開けません:MOV_VRL_OP_150.mpg"},
      {"missing", true, "ファイルが見つかりません:MOV_VRL_OP_150.mpg"},
  };
  movie_.set_refusing(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.remove) std::filesystem::remove(install() / "MOV_VRL_OP_150.mpg");
    // The first case ends in the music room, and the screen reopens there, so each pass goes to
    // the movie room by a click of its own.
    TExtra& extras = OpenExtras();
    F().Mode = TMainForm::kModeExtras;
    Click(kMovieItem, kExtrasRow);
    sound_.calls.clear();
    W().recorded_messages().Clear();
    Click(0, kContentRow);
    EXPECT_EQ(W().recorded_messages().MessagesUtf8(), std::vector<std::string>{c.message});
    EXPECT_FALSE(extras.Inactive());
    EXPECT_EQ(F().Mode, TMainForm::kModeExtras);
    // The music may be stopped only once the movie has really started; here it has not.
    EXPECT_FALSE(SoundWas("StopWSM()")) << "the room's music stopped";
    // The screen answers again.
    Click(kBgmItem, kExtrasRow);
    EXPECT_EQ(TExtra::Remembered().room, TExtra::kBgmRoom);
    EXPECT_EQ(ShownPicture(), Colour("SYS\\BGM"));
  }
}

TEST_F(ExtrasTest, ClicksOnNoItemSelectNothingInEveryRoom) {
  Begin();
  TExtra& extras = OpenExtras();
  // The title item is left out because it would leave the screen.
  for (int room : {kCgItem, kEventItem, kBgmItem, kMovieItem}) {
    SCOPED_TRACE(room);
    Click(room, kExtrasRow);
    sound_.calls.clear();
    // No item, one past the last of the six tabs, and far outside. The handlers are called
    // directly because a mouse click on a menu cannot produce such indices.
    for (int item : {-1, 6, 100}) {
      extras.ContentClick(nullptr, item);
      extras.TabClick(nullptr, item);
    }
    EXPECT_FALSE(extras.Viewing());
    EXPECT_FALSE(extras.Inactive());
    EXPECT_EQ(extras.Position(), -1);
    // Pages count from 1 and characters from 0, so these are the first of each.
    EXPECT_EQ(TExtra::Remembered().page, 1);
    EXPECT_EQ(TExtra::Remembered().character, 0);
    // Other sound calls, such as SetWSMEnabled, are allowed here; only starting or stopping a
    // track would mean that something was selected.
    for (const std::string& call : sound_.calls)
      EXPECT_TRUE(call.rfind("PlayWSM", 0) != 0 && call != "StopWSM()") << call;
  }
}

TEST_F(ExtrasTest, TheScreenReopensInTheRoomAndPageLeftForTheRestOfTheRun) {
  Begin();
  OpenExtras();
  // Tab index 1 is page 2, whose only item is ev08.
  Click(1, kTabRow);
  EXPECT_EQ(TExtra::Remembered().page, 2);
  EXPECT_EQ(Extras().ContentMenu()->GetItemName(0), "ev08");
  EXPECT_TRUE(Pressed(Extras().TabMenu(), 1));

  OpenExtras();
  EXPECT_EQ(Extras().ContentMenu()->GetItemName(0), "ev08");
  // The room is remembered as well as the page, so the next screen opens among the tracks and not
  // in the gallery.
  Click(kBgmItem, kExtrasRow);
  OpenExtras();
  EXPECT_EQ(ShownPicture(), Colour("SYS\\BGM"));
  EXPECT_TRUE(Pressed(Extras().ExtrasMenu(), kBgmItem));

  // A new run starts in the gallery's first page.
  TExtra::ForgetRemembered();
  OpenExtras();
  EXPECT_EQ(ShownPicture(), Colour("SYS\\CGMODE"));
  EXPECT_EQ(Extras().ContentMenu()->GetItemName(0), "ev05a");
}

TEST_F(ExtrasTest, AGameWithoutTheBanksShowsOnlyThePictures) {
  Begin();
  // Drops the banks but keeps the pictures, then starts a new form on what is left.
  form_.reset();
  data_.graphics.clear();
  Start();
  TExtra& extras = OpenExtras();
  EXPECT_EQ(ShownPicture(), Colour("SYS\\CGMODE"));
  EXPECT_EQ(extras.ExtrasMenu(), nullptr);
  EXPECT_EQ(extras.ContentMenu(), nullptr);
  // With no menus there is nothing to hit, so the press is not taken. The click handlers and
  // Paint() that follow have to cope with the null menus too.
  EXPECT_FALSE(extras.MouseDown(nullptr, MouseButton::kLeft, 0, 30, kContentRow + 5));
  extras.ContentClick(nullptr, 0);
  extras.TabClick(nullptr, 0);
  extras.Paint();
  EXPECT_FALSE(extras.Viewing());
}

}  // namespace
}  // namespace screentest
