// Buttons made by the records '$', '?' and 'B': placement, records, focus by pointer and by
// keys, clicks that jump to labels, removal and the records that follow the live list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/anim/soanm.h"
#include "graphics/menu/menuman.h"
#include "scenario/text/link_words.h"
#include "tests/scenario/buttons/buttons_fixture.h"
#include "tests/support/bal_writer.h"
#include "tests/support/mbf_writer.h"
#include "tests/support/menu_bank.h"

namespace {

using buttontest::Bgr;
using buttontest::ButtonsTest;
using buttontest::kFocusFrame;
using buttontest::kNormalFrame;
using testkit::ScnAssembler;
using testkit::SolidPicture;

constexpr int kEnter = 13, kUp = 38, kDown = 40, kPad0 = 96, kPad2 = 98, kPad8 = 104;

// Ends the script at a label after setting register reg to value.
ScnAssembler& Outcome(ScnAssembler& a, const std::string& label, int16_t reg, int16_t value) {
  return a.Label(label).Register('=', reg, 'V', value).End();
}

TEST_F(ButtonsTest, TextButtonsStepThroughTheAreaAndKeepTheirRecords) {
  ScnAssembler a;
  a.ButtonArea(100, 50, 10, 10)
      .Button(0, 0, "Yes", "yes", Panel())
      .Button(0, 0, "No", "no", Panel())
      .System(5);
  Outcome(a, "yes", 3, 1);
  Outcome(a, "no", 3, 2);
  Start(a);
  RunToChoice();

  const auto b = Buttons();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0]->x, 100);
  EXPECT_EQ(b[0]->y, 50);
  EXPECT_EQ(b[1]->x, 110);
  EXPECT_EQ(b[1]->y, 60);
  EXPECT_EQ(P().lastLines, (std::vector<std::string>{"Yes", "No"}));
  EXPECT_EQ(ScreenPixel(102, 52), Bgr(kNormalFrame));
  EXPECT_EQ(Layout(Panel())->Text, nullptr);  // the caption is not left attached

  ASSERT_EQ(P().scnState.buttonCount, 2);
  const tagBUTTONREC& rec = P().scnState.buttons[1];
  EXPECT_EQ(std::string(rec.name), Panel());
  EXPECT_STREQ(rec.caption, "No");
  EXPECT_STREQ(rec.target, "no");
  EXPECT_EQ((std::array<int, 7>{rec.x, rec.y, rec.left, rec.top, rec.right, rec.bottom, rec.kind}),
            (std::array<int, 7>{110, 60, 110, 60, 310, 100, 0}));

  // The two overlap; the earlier one in the list wins.
  Hover(200, 80);
  EXPECT_EQ(P().focusedButton, b[0]);
  EXPECT_EQ(P().drawnFocusButton, b[0]);
  EXPECT_EQ(ScreenPixel(102, 52), Bgr(kFocusFrame));
  Hover(201, 81);
  EXPECT_EQ(Sounds("focus"), 1);  // staying on a button plays nothing
  Hover(305, 95);
  EXPECT_EQ(P().focusedButton, b[1]);
  EXPECT_EQ(ScreenPixel(102, 52), Bgr(kNormalFrame));
  EXPECT_EQ(Sounds("focus"), 2);
  // Rectangle edges are outside.
  for (auto [x, y] : {std::pair{110, 95}, {310, 95}, {200, 50}, {200, 100}, {100, 70}}) {
    Hover(x, y);
    EXPECT_EQ(P().focusedButton, nullptr) << x << "," << y;
  }
  EXPECT_EQ(Sounds("focus"), 2);

  const uint8_t* under_at = P().workSurface->RowAt(52) + std::ptrdiff_t{102} * 3;
  const std::array<uint8_t, 3> under = {under_at[0], under_at[1], under_at[2]};
  LeftClick(305, 95);
  StepUntil([this] { return P().playState == psEnded; });
  EXPECT_EQ(Sounds("click"), 1);
  EXPECT_EQ(P().sysData.registers[3], 2);
  EXPECT_TRUE(P().buttonList.empty());
  EXPECT_EQ(P().scnState.buttonCount, 0);
  EXPECT_TRUE(P().lastLines.empty());
  EXPECT_EQ(ScreenPixel(102, 52), under);  // the screen under the buttons is back
}

TEST_F(ButtonsTest, ChoicesTakeNumberedLayoutsAndAnswerToKeys) {
  AddSelectLayout("SELECT1", 10, 100);
  AddSelectLayout("SELECT2", 10, 200);
  ScnAssembler a;
  a.ButtonArea(70, 70, 5, 5).Select("A", "a").Select("B", "b").Select("C", "c").System(5);
  Outcome(a, "a", 4, 1);
  Outcome(a, "b", 4, 2);
  Start(a);
  RunToChoice();

  const auto b = Buttons();
  ASSERT_EQ(b.size(), 2u);  // no "SELECT3": the third answer is dropped
  EXPECT_EQ(b[0]->name, "SELECT1");
  EXPECT_EQ(b[1]->name, "SELECT2");
  EXPECT_EQ(b[1]->x, 10);
  EXPECT_EQ(b[1]->y, 200);
  EXPECT_EQ(P().buttonArea[0], 0);
  EXPECT_EQ(P().buttonArea[1], 0);
  EXPECT_EQ(P().scnState.buttonCount, 2);
  EXPECT_STREQ(P().scnState.buttons[1].name, "SELECT2");
  EXPECT_EQ(P().scnState.buttons[1].bottom, 240);
  EXPECT_EQ(ScreenPixel(12, 202), Bgr(kNormalFrame));

  // Next with nothing focused takes the first, and both directions wrap.
  const std::vector<std::pair<int, tagSBUTTON*>> keys = {
      {kDown, b[0]}, {kPad2, b[1]}, {kDown, b[0]}, {kUp, b[1]}, {kPad8, b[0]}};
  for (auto [key, expected] : keys) {
    Key(key);
    EXPECT_EQ(P().focusedButton, expected) << key;
  }
  P().UnfocusButton();
  P().FocusPrevButton();  // previous with nothing focused takes the last
  EXPECT_EQ(P().focusedButton, b[1]);
  Key(kEnter);
  StepUntil([this] { return P().playState == psEnded; });
  EXPECT_EQ(P().sysData.registers[4], 2);
}

TEST_F(ButtonsTest, AChoiceWhoseLayoutIsMissingIsDroppedAndTheNextTakesItsNumber) {
  AddSelectLayout("SELECT1", 10, 100);
  AddSelectLayout("SELECT3", 10, 300);
  ScnAssembler a;
  a.Select("A", "a").Select("B", "b").Select("C", "c").System(5);
  Outcome(a, "a", 4, 1);
  Start(a);
  RunToChoice();
  // Both later answers asked for "SELECT2".
  EXPECT_EQ(Buttons().size(), 1u);
  EXPECT_EQ(P().scnState.buttonCount, 1);
  Key(kDown);
  Key(kPad0);
  StepUntil([this] { return P().playState == psEnded; });
  EXPECT_EQ(P().sysData.registers[4], 1);
}

TEST_F(ButtonsTest, PictureButtonsShowImageOneAndImageZeroWhenFocused) {
  constexpr uint32_t kOn = 0xC00000, kOff = 0x00C000;
  testkit::MbfBank bank;
  bank.images = {{"on", testkit::WriteBmp(SolidPicture(20, 10, 24, 5, 5, kOn)), {}},
                 {"off", testkit::WriteBmp(SolidPicture(20, 10, 24, 5, 5, kOff)), {}}};
  graphics_.Add("Data\\Btn.mbf", testkit::WriteMbf(bank));
  ScnAssembler a;
  a.Button(100, 200, "pic", "p", "MData\\Btn.mbf")
      .Button(0, 0, "gone", "p", "MData\\None.mbf")
      .System(5);
  Outcome(a, "p", 5, 9);
  Start(a);
  RunToChoice();

  const auto b = Buttons();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(P().scnState.buttonCount, 2);  // the dropped button still took its record
  EXPECT_EQ((std::array{b[0]->left, b[0]->top, b[0]->right, b[0]->bottom}),
            (std::array{105, 205, 125, 215}));
  EXPECT_EQ(ScreenPixel(110, 210), Bgr(kOff));
  Hover(110, 210);
  EXPECT_EQ(ScreenPixel(110, 210), Bgr(kOn));
  Hover(300, 300);
  EXPECT_EQ(ScreenPixel(110, 210), Bgr(kOff));
  LeftClick(124, 214);
  StepUntil([this] { return P().playState == psEnded; });
  EXPECT_EQ(P().sysData.registers[5], 9);
  EXPECT_EQ(box_.FindMBF("Data\\Btn.mbf"), nullptr);  // the button's bank went with it
}

// A set "Btns": part 0 (grey 40) and part 1 (grey 80), 8 x 8 each; groups "normal" (part 0),
// "focus" (part 1) and "row" (part 0 at 300, 300 and part 1 at 320, 300); animations 0, 1
// and 2 each show one part and hold: part 0, part 1, part 0.
class PartSetButtonsTest : public ButtonsTest {
 protected:
  static constexpr uint32_t kPart0 = 0x282828, kPart1 = 0x505050;

  void SetUp() override {
    ButtonsTest::SetUp();
    for (uint8_t grey : {40, 80}) {
      testkit::BmpPicture square{8, 8, 8, 0, 0, std::vector<uint8_t>(64, grey), {}};
      for (uint32_t i = 0; i < 256; ++i) square.palette.push_back(i * 0x010101u);
      library_.images.push_back({0, 0, 1, 0x30, square, 0});
    }
    testkit::AnmTables tables;
    tables.groups = {
        {"normal", {{0, 0, 0}}}, {"focus", {{1, 0, 0}}}, {"row", {{0, 300, 300}, {1, 320, 300}}}};
    auto shows = [](uint16_t part) {
      return std::vector<testkit::AnmFrame>{{1, part, 1, {}}, {4, 0, 0, {}}};
    };
    tables.anims = {{"idle", shows(0)}, {"focus", shows(1)}, {"press", shows(0)}};
    set_ = testkit::WriteBal(testkit::WriteAnm(tables), testkit::WriteDbl(library_));
    LoadSet("Btns", set_);
  }

  void LoadSet(const std::string& name, const std::string& set) {
    const auto path = dir_.Write(name + ".bal", set);
    box_.LoadBAL(platform::FileOpenRead(path.string()), name);
  }

  testkit::DblLibrary library_;
  std::string set_;
};

TEST_F(PartSetButtonsTest, PartSetImageButtonsDrawGroupOneWhenFocused) {
  ScnAssembler a;
  a.Button(50, 60, "img", "t", "OBtns").Button(0, 0, "none", "t", "OMissing").System(5);
  Start(a);
  RunToChoice();
  ASSERT_EQ(Buttons().size(), 1u);
  EXPECT_EQ(ScreenPixel(52, 62), Bgr(kPart0));
  Hover(52, 62);
  EXPECT_EQ(ScreenPixel(52, 62), Bgr(kPart1));
  EXPECT_EQ(Sounds("focus"), 1);
  Hover(500, 500);
  EXPECT_EQ(ScreenPixel(52, 62), Bgr(kPart0));
}

TEST_F(PartSetButtonsTest, AnimationButtonsPlayAnimationOneFocusedAndTwoPressed) {
  ScnAssembler a;
  // A set not loaded yet comes from the archive's "DATA" folder.
  graphics_.Add("DATA\\Arc", set_);
  a.Button(400, 100, "anim", ".stay", "ABtns")
      .Button(0, 0, "more", ".stay", "AArc")
      .Button(0, 0, "none", ".stay", "AMissing")
      .System(5);
  Start(a);
  RunToChoice();
  ASSERT_EQ(Buttons().size(), 2u);
  EXPECT_NE(box_.FindBAL("Arc"), nullptr);
  EXPECT_EQ(P().scnState.buttonCount, 3);
  tagSBUTTON* b = Buttons()[0];
  P().Step(true);
  EXPECT_EQ(ScreenPixel(402, 102), Bgr(kPart0));

  Hover(402, 102);
  EXPECT_EQ(b->anim->Anim, 1);
  EXPECT_EQ(ScreenPixel(402, 102), Bgr(kPart1));
  Hover(600, 500);
  EXPECT_EQ(b->anim->Anim, 0);
  EXPECT_EQ(ScreenPixel(402, 102), Bgr(kPart0));
  Hover(402, 102);
  // A target starting with '.' plays the press and keeps the buttons.
  LeftClick(402, 102);
  EXPECT_EQ(b->anim->Anim, 2);
  EXPECT_EQ(P().pressedButton, b);
  EXPECT_EQ(Buttons().size(), 2u);
  EXPECT_EQ(Sounds("click"), 1);
  // Once pressed, animation buttons take no hover.
  Hover(600, 500);
  Hover(402, 102);
  Hover(2, 2);
  EXPECT_EQ(P().focusedButton, nullptr);
  EXPECT_EQ(Sounds("focus"), 2);
}

TEST_F(PartSetButtonsTest, EveryFrameAnAnimationButtonDrawsIsPresented) {
  // "Blink": animation 0 shows part 0 and part 1 a frame each, round and round.
  testkit::AnmTables tables;
  tables.anims = {{"blink", {{1, 0, 1, {}}, {1, 1, 1, {}}, {3, 0, 0, {}}}}};
  LoadSet("Blink", testkit::WriteBal(testkit::WriteAnm(tables), testkit::WriteDbl(library_)));
  ScnAssembler a;
  a.Button(400, 100, "blink", ".stay", "ABlink").System(5);
  Start(a);
  RunToChoice();
  PresentLikeTheHost();
  for (int frame = 1; frame <= 8; ++frame) {
    const auto before = ScreenPixel(402, 102);
    P().Step(true);
    EXPECT_NE(ScreenPixel(402, 102), before) << frame;  // the other part
    EXPECT_EQ(windowPresents_, frame);
  }
}

TEST_F(PartSetButtonsTest, GroupButtonsWriteTheItemUnderThePointerToTheirRegister) {
  ScnAssembler a;
  a.BalButton(12, "Btns.row", "t")
      .BalButton(13, "Btns.nothing", "t")  // a group the set lacks
      .BalButton(2000, "Btns.row", "t")    // past the registers
      .BalButton(-1, "Btns.row", "t")
      .BalButton(14, "Missing.row", "t")
      .System(5);
  Start(a);
  RunToChoice();
  const auto b = Buttons();
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0]->group, 2);
  EXPECT_EQ(P().scnState.buttonCount, 0);  // group buttons have no records
  EXPECT_EQ(ScreenPixel(322, 302), Bgr(kPart1));

  P().sysData.registers[12] = 77;
  Hover(301, 301);
  EXPECT_EQ(P().focusedButton, b[0]);
  EXPECT_EQ(P().sysData.registers[12], 0);
  Hover(321, 301);  // another item of the same button
  EXPECT_EQ(P().sysData.registers[12], 1);
  EXPECT_EQ(b[0]->group, 2);  // the group stays for the next hit test
  EXPECT_EQ(Sounds("focus"), 1);
  Hover(500, 500);
  EXPECT_EQ(P().focusedButton, nullptr);
  EXPECT_EQ(P().sysData.registers[12], 1);

  // Keys reach the buttons whose registers lie outside; nothing is written for them.
  Key(kDown);
  Key(kDown);
  Key(kDown);
  EXPECT_EQ(P().focusedButton, b[2]);
  EXPECT_EQ(P().sysData.registers[13], 0);
}

TEST_F(ButtonsTest, RemovalFollowsTheLiveListAndForgetsTheFocus) {
  ScnAssembler a;
  a.ButtonArea(100, 50, 0, 60)
      .Button(0, 0, "Yes", "yes", Panel())
      .Button(0, 0, "No", "no", Panel())
      .Button(0, 0, "Maybe", "maybe", Panel())
      .RemoveButton("No")
      .RemoveButton("Never")
      .System(5);
  Start(a);
  RunToChoice();
  auto b = Buttons();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(P().scnState.buttonCount, 2);
  EXPECT_STREQ(P().scnState.buttons[0].caption, "Yes");
  EXPECT_STREQ(P().scnState.buttons[1].caption, "Maybe");
  EXPECT_EQ(P().scnState.buttons[1].y, 170);
  EXPECT_EQ(P().scnState.buttons[2].caption[0], 0);
  EXPECT_NE(ScreenPixel(102, 112), Bgr(kNormalFrame));  // where "No" was

  Hover(150, 190);
  ASSERT_EQ(P().drawnFocusButton, b[1]);
  // Removing another button forgets the clickable one; the pointer on it takes it back.
  P().RemoveButton("Never");
  EXPECT_EQ(P().focusedButton, nullptr);
  Hover(151, 191);
  EXPECT_EQ(P().focusedButton, b[1]);
  EXPECT_EQ(Sounds("focus"), 1);
  P().RemoveButton("Maybe");
  EXPECT_EQ(P().focusedButton, nullptr);
  EXPECT_EQ(P().drawnFocusButton, nullptr);
  // The pointer moves on and keys go on with the button gone.
  Hover(150, 70);
  Hover(150, 190);
  Key(kDown);
  EXPECT_EQ(P().focusedButton, b[0]);
  EXPECT_EQ(P().scnState.buttonCount, 1);
  EXPECT_STREQ(P().scnState.buttons[0].caption, "Yes");
  EXPECT_EQ(P().scnState.buttons[1].caption[0], 0);
}

TEST_F(ButtonsTest, RecordsStopAtTheArrayAndCutLongStrings) {
  ScnAssembler a;
  a.ButtonArea(0, 0, 0, 0);
  for (int i = 0; i < 70; ++i)
    a.Button(0, 0, std::string("c").append(std::to_string(i)).append(100, 'x'),
             std::string(80, 't'), Panel());
  a.System(5);
  Start(a);
  RunToChoice();
  EXPECT_EQ(P().buttonList.size(), 70u);
  EXPECT_EQ(P().scnState.buttonCount, tagSCNSTATE::kButtons);
  const tagBUTTONREC& last = P().scnState.buttons[tagSCNSTATE::kButtons - 1];
  EXPECT_EQ(std::strlen(last.caption), sizeof last.caption - 1);
  EXPECT_EQ(std::string(last.caption, 3), "c63");
  EXPECT_EQ(std::strlen(last.target), sizeof last.target - 1);
  P().StoreButtonRecords();
  EXPECT_EQ(P().scnState.buttonCount, tagSCNSTATE::kButtons);
  P().ClearButtons();
  EXPECT_EQ(P().scnState.buttonCount, 0);
}

TEST_F(ButtonsTest, ClickWithoutAFocusedButtonDoesNothing) {
  ScnAssembler a;
  a.Button(0, 0, "Yes", "yes", Panel()).System(5);
  Outcome(a, "yes", 3, 1);
  Start(a);
  RunToChoice();
  Key(kEnter);
  EXPECT_EQ(Sounds("click"), 0);
  EXPECT_EQ(P().playState, psChoiceWait);
  EXPECT_EQ(Buttons().size(), 1u);
}

struct HoverHost {
  int answer = 1;
  std::vector<std::string> seen;
  int Hover(tagSBUTTON* b) {
    seen.push_back(b->caption);
    return answer;
  }
};

TEST_F(ButtonsTest, TheHoverHookMayKeepATextButtonFromTakingTheFocus) {
  ScnAssembler a;
  a.ButtonArea(100, 50, 0, 0).Button(0, 0, "Yes", "yes", Panel()).System(5);
  Start(a);
  RunToChoice();
  HoverHost host;
  P().OnButtonHover = TScnHook<int(tagSBUTTON*)>::Bind<&HoverHost::Hover>(&host);
  Hover(150, 70);
  EXPECT_EQ(P().focusedButton, nullptr);
  EXPECT_EQ(host.seen, std::vector<std::string>{"Yes"});
  host.answer = 0;
  Hover(151, 71);
  EXPECT_EQ(P().focusedButton, Buttons()[0]);
}

TEST_F(ButtonsTest, TheLinkWordUnderThePointerIsUnderlinedAndPutBack) {
  ScnAssembler a;
  a.System(5);
  Start(a);
  RunToChoice();
  auto link = MakeOwned<LINKWORDS>();
  link->left = 100;
  link->top = 300;
  link->right = 140;
  link->bottom = 320;
  LINKWORDS* word = link.get();
  P().linkList.push_back(std::move(link));
  const auto before = ScreenPixel(120, 318);

  Hover(120, 310);
  EXPECT_EQ(P().hoveredLink, word);
  const std::array<uint8_t, 3> yellow = {0x00, 0xFF, 0xFF};
  EXPECT_EQ(ScreenPixel(100, 318), yellow);
  EXPECT_EQ(ScreenPixel(140, 318), yellow);
  EXPECT_EQ(ScreenPixel(141, 318), before);
  EXPECT_EQ(ScreenPixel(120, 317), before);
  Hover(100, 310);  // on the edge: outside
  EXPECT_EQ(P().hoveredLink, nullptr);
  EXPECT_EQ(ScreenPixel(120, 318), before);

  P().windowHidden = true;
  Hover(120, 310);
  EXPECT_EQ(P().hoveredLink, nullptr);
}

// Script menus 1 and 2: a click on an item jumps to the label of its name.
TEST_F(ButtonsTest, ScriptMenuClicksJumpToTheItemsLabel) {
  for (int which : {1, 2}) {
    SCOPED_TRACE(which);
    TearDown();
    SetUp();
    ScnAssembler a;
    a.System(5);
    Outcome(a, "EV1", 6, 5);  // where a click beside the menu would go on to
    Outcome(a, "EV2", 6, 1);
    Start(a);
    RunToChoice();
    const std::string path =
        dir_.Write("menu.mbf",
                   testkit::WriteMenuBank({{"N_EV1", SolidPicture(10, 10, 24, 0, 0, 0x101010)},
                                           {"N_EV2", SolidPicture(10, 10, 24, 10, 0, 0x202020)}}))
            .string();
    Owned<TMenuMan>& slot = which == 1 ? P().scriptMenu : P().scriptMenu2;
    slot = TMenuMan::Make();
    slot->Load(path, platform::FileOpenRead(path));
    slot->OnClick = which == 1 ? TMenuValueEvent::Bind<&TScnPlay::ScriptMenuClick>(&P())
                               : TMenuValueEvent::Bind<&TScnPlay::ScriptMenu2Click>(&P());
    slot->SetVisible(true);
    slot->Draw();
    box_.BackBuffer->RowAt(5)[std::ptrdiff_t{15} * 3] = 0x77;  // what the menu shows on screen
    LeftClick(15, 5);
    StepUntil([this] { return P().playState == psEnded; });
    EXPECT_EQ(P().sysData.registers[6], 1);
    // Menu 2 stays in the clean picture.
    EXPECT_EQ(P().bgSurface->RowAt(5)[std::ptrdiff_t{15} * 3] == 0x77, which == 2);
  }
}

}  // namespace
