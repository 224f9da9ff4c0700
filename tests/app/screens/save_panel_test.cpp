#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/screens/save_panel_fixture.h"

namespace savepaneltest {
namespace {

using save_slot::Kind;
namespace vk = platform::vk;

const std::string kNoSave = Sjis("［セーブされていません］");
const std::string kDamaged = Sjis("［セーブデータが壊れています］");

TEST_F(SavePanelTest, OpensOnTheNewestUserSaveAndListsItsPage) {
  StartPanel();
  WriteSlot(3, SaveFile("Old", {"a"}).Build(), {2025, 12, 31, 23, 59});
  WriteSlot(7, SaveFile("Chapter 2", {"first", "\x82\xA0\x82\xA2"}).Build(), {2026, 3, 5, 14, 7});
  // Newer still, but the quick save and the automatic saves are not the panel's own.
  WriteSlot(36, SaveFile("Quick", {}).Build(), {2026, 4, 1, 9, 0});
  WriteSlot(40, SaveFile("Auto", {}).Build(), {2026, 4, 2, 9, 0});

  Panel().Open(false);
  ASSERT_TRUE(Panel().IsOpen());
  EXPECT_EQ(Panel().LatestSlot(), 7);
  EXPECT_EQ(Panel().Page(), 1);
  EXPECT_EQ(Panel().SelectedPosition(), 2);
  EXPECT_TRUE(ExecEnabled()) << "a save is offered for loading";

  const TSavePanel::TShownSlot& seven = Panel().Shown(2);
  EXPECT_EQ(seven.file.kind, Kind::kSave);
  EXPECT_EQ(seven.texts, (std::vector<std::string>{"2026/03/05 14:07", "    Chapter 2", " first",
                                                   " \x82\xA0\x82\xA2"}));
  // The thumbnail lies in the slot's pictures of every state at (75, 13); outside it the
  // bank's artwork. The texts went into them too: "FileT" from (244, 15), "FileM" from
  // (234, 72) (read from x = 240, right of the thumbnail).
  TMenuMan* page = Panel().PageMenu();
  for (const auto& state : {std::pair{page->GetItemNormalImage(2), Layout::kSlotColour},
                            std::pair{page->GetItemFocusImage(2), Layout::kFocusColour},
                            std::pair{page->GetItemSelectedImage(2), Layout::kSelectedColour}}) {
    const auto image = state.first;
    const auto artwork = state.second;
    SCOPED_TRACE(artwork);
    EXPECT_EQ(PixelOf(image, 75, 13), Layout::kThumbnailColour);
    EXPECT_EQ(PixelOf(image, 75 + 159, 13 + 119), Layout::kThumbnailColour);
    EXPECT_EQ(PixelOf(image, 74, 13), artwork);
    auto written = [&](int x0, int y0) {
      int changed = 0;
      for (int y = y0; y < y0 + 20; ++y)
        for (int x = x0; x < x0 + 60; ++x) changed += PixelOf(image, x, y) != artwork;
      return changed;
    };
    EXPECT_GT(written(244, 15), 0);
    EXPECT_GT(written(240, 72), 0);
    EXPECT_EQ(written(240, 113), 0) << "no third summary line";
  }

  // The chosen slot shows its selected picture on the screen, with the save in it.
  const int chosen_y = Layout::kSlotY + 2 * Layout::kSlotStep;
  EXPECT_EQ(PixelOf(nullptr, Layout::kSlotX + 2, chosen_y + 2), Layout::kSelectedColour);
  EXPECT_EQ(PixelOf(nullptr, Layout::kSlotX + 75, chosen_y + 13), Layout::kThumbnailColour);
  EXPECT_EQ(Panel().Shown(0).texts, std::vector<std::string>{kNoSave});
  EXPECT_EQ(Panel().Shown(0).file.kind, Kind::kNone);
  EXPECT_EQ(Panel().PanelMenu()->Items[1]->Marked, 1) << "the radio mark is on P02";
}

TEST_F(SavePanelTest, WithOnlyQuickAndAutomaticSavesItOpensOnTheFirstPageWithNothingChosen) {
  StartPanel();
  WriteSlot(36, SaveFile("Quick", {}).Build());
  WriteSlot(38, SaveFile("Auto", {}).Build());
  Panel().Open(false);
  EXPECT_EQ(Panel().LatestSlot(), 0);
  EXPECT_EQ(Panel().Page(), 0);
  EXPECT_EQ(Panel().SelectedPosition(), -1);
  EXPECT_FALSE(ExecEnabled());

  // They are shown and loaded from the last page.
  ASSERT_TRUE(Key(vk::kLeft));
  EXPECT_EQ(Panel().Page(), 9);
  EXPECT_EQ(Panel().Shown(1).file.kind, Kind::kSave);
  EXPECT_EQ(Panel().Shown(1).texts[1], "    Auto");
}

TEST_F(SavePanelTest, KeysMoveTheChoiceWrapPagesAndCloseThePanel) {
  StartPanel();
  Panel().Open(false);
  struct Step {
    int key;
    bool consumed;
    int page;
    int selected;
  };
  const Step steps[] = {
      {vk::kEnter, false, 0, -1},       // EXEC is off: the form gets the key
      {vk::kUp, true, 0, 3},            // from none to the last position
      {vk::kNumpad0 + 8, true, 0, 2},   // the keypad's up
      {vk::kDown, true, 0, 3},          //
      {vk::kNumpad0 + 2, true, 0, 0},   // down from the last wraps to the first
      {vk::kUp, true, 0, 3},            // up from the first wraps to the last
      {vk::kLeft, true, 9, -1},         // page 0 to page 9, the choice cleared
      {vk::kNumpad0 + 6, true, 0, -1},  // page 9 to page 0
      {vk::kRight, true, 1, -1},        //
      {vk::kNumpad0 + 4, true, 0, -1},  //
      {vk::kDown, true, 0, 0},          // from none to the first position
      {vk::kNumpad0, false, 0, 0},      // an empty slot does not load
      {vk::kSpace, false, 0, 0},        // not the panel's
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    EXPECT_EQ(Key(s.key), s.consumed);
    EXPECT_EQ(Panel().Page(), s.page);
    EXPECT_EQ(Panel().SelectedPosition(), s.selected);
  }
  for (int close : {vk::kEscape, vk::kNumpad0 + 9}) {
    Panel().Open(false);
    EXPECT_TRUE(Key(close));
    EXPECT_FALSE(Panel().IsOpen());
    EXPECT_EQ(Panel().PanelMenu(), nullptr);
    EXPECT_FALSE(Key(vk::kUp)) << "a closed panel takes nothing";
  }
}

TEST_F(SavePanelTest, KeysThePanelLeavesDoNotReachTheGameBehindIt) {
  StartPanel();
  F().OnIdle();
  const int countdown = P().countdown;
  const auto state = P().playState;
  Panel().Open(false);
  F().OnKeyDown(vk::kEnter, 0);
  F().OnKeyDown(vk::kCtrl, 0);
  EXPECT_EQ(P().countdown, countdown);
  EXPECT_EQ(P().playState, state);
  EXPECT_FALSE(P().skipMode);
  EXPECT_TRUE(Panel().IsOpen());
}

TEST_F(SavePanelTest, ClicksChooseSlotsTurnPagesAndADoubleClickLoads) {
  StartPanel();
  WriteSlot(6, SaveFile("Six", {}).Build());
  Panel().Open(false);
  ASSERT_EQ(Panel().Page(), 1);
  ASSERT_EQ(Panel().SelectedPosition(), 1);

  // A click on page button P01 turns the page.
  const int p01x = Layout::kPageButtonX + 5, p01y = Layout::kPageButtonY + 5;
  EXPECT_TRUE(Panel().MouseMove(&F(), 0, p01x, p01y));
  EXPECT_TRUE(Panel().MouseDown(&F(), platform::MouseButton::kLeft, 0, p01x, p01y));
  EXPECT_EQ(Panel().Page(), 0);
  EXPECT_EQ(Panel().SelectedPosition(), -1);

  // Back to page 1, by the item's name; a click on slot 6 chooses it.
  Panel().PanelClick(nullptr, Panel().PanelMenu()->FindItem("P02"));
  const int x = Layout::kSlotX + 10, y = Layout::kSlotY + Layout::kSlotStep + 10;
  // The first move leaves the page button (the panel menu takes it), the next one reaches
  // the page's menu.
  Panel().MouseMove(&F(), 0, x, y);
  Panel().MouseMove(&F(), 0, x + 1, y);
  EXPECT_TRUE(Panel().MouseDown(&F(), platform::MouseButton::kLeft, 0, x + 1, y));
  EXPECT_EQ(Panel().SelectedPosition(), 1);
  EXPECT_TRUE(Panel().PageMenu()->GetItemOn(1));

  // Numbers that are no slot change nothing: a cancel, a bank without items, no item.
  for (int index : {99, 100, 4, -1}) {
    Panel().PageClick(nullptr, index);
    if (index != 4) Panel().PanelClick(nullptr, index);  // item 4 is the page button P05
    EXPECT_EQ(Panel().SelectedPosition(), 1);
    EXPECT_EQ(Panel().Page(), 1);
  }

  F().OnDoubleClick();
  EXPECT_FALSE(Panel().IsOpen()) << "the panel closed itself for the load";
}

// The file changes after the panel listed it: now it names a scenario this game lacks, and
// the load's check refuses it after the panel has closed itself.
TEST_F(SavePanelTest, ALoadTheGameRefusesGivesBackTheCoveredGameWithAMessage) {
  StartPanel();
  F().OnIdle();
  WriteSlot(6, SaveFile("Six", {}).Build());
  testkit::SaveImageFile elsewhere = SaveFile("Six", {});
  elsewhere.frames = {{"main", 0}};
  const int x = testkit::GameDataSet::kSceneX + 10, y = testkit::GameDataSet::kSceneY + 10;
  const uint32_t scene = PixelOf(nullptr, x, y);
  const int countdown = P().countdown;
  F().WinMenu.SetLocked(false);
  F().SysMenu.SetLocked(false);

  F().OpenSaveLoad(false);
  ASSERT_TRUE(Panel().IsOpen());
  ASSERT_TRUE(ExecEnabled());
  ASSERT_NE(PixelOf(nullptr, x, y), scene);
  WriteSlot(6, elsewhere.Build());
  F().OnKeyDown(vk::kEnter, 0);

  EXPECT_FALSE(Panel().IsOpen());
  EXPECT_EQ(F().Mode, TMainForm::kModeGame);
  EXPECT_FALSE(P().paused);
  EXPECT_FALSE(F().WinMenu.get()->Locked);
  EXPECT_FALSE(F().SysMenu.get()->Locked);
  EXPECT_TRUE(P().running);
  EXPECT_EQ(P().countdown, countdown);
  EXPECT_EQ(PixelOf(nullptr, x, y), scene);
  EXPECT_EQ(W().recorded_messages().MessagesUtf8(),
            std::vector<std::string>{"セーブデータを読み込めませんでした。"});
}

TEST_F(SavePanelTest, BackAndARightClickClose) {
  StartPanel();
  Panel().Open(true);
  const int x = Layout::kBackX + 5, y = Layout::kButtonY + 5;
  Panel().MouseMove(&F(), 0, x, y);
  EXPECT_TRUE(Panel().MouseDown(&F(), platform::MouseButton::kLeft, 0, x, y));
  EXPECT_FALSE(Panel().IsOpen());
  Panel().Open(true);
  EXPECT_TRUE(Panel().MouseDown(&F(), platform::MouseButton::kRight, 0, 400, 300));
  EXPECT_FALSE(Panel().IsOpen());
  EXPECT_FALSE(Panel().MouseDown(&F(), platform::MouseButton::kRight, 0, 400, 300));
}

TEST_F(SavePanelTest, SavingWritesTheSlotAndShowsItAtOnce) {
  StartPanel();
  WriteSlot(2, SaveFile("Before", {}).Build(), {2020, 1, 1, 0, 0});
  Panel().Open(true);
  TMenuMan* panel = Panel().PanelMenu();
  EXPECT_TRUE(panel->GetItemOn(panel->FindItem("SAVE")));
  EXPECT_FALSE(panel->GetItemEnabled(panel->FindItem("LOAD")));
  EXPECT_EQ(PixelOf(nullptr, 610, 55), 0xFF0000u) << "the part SAVE is drawn over the menu";
  ASSERT_EQ(Panel().SelectedPosition(), 1);

  // An existing save is overwritten without a question; the panel stays open.
  EXPECT_TRUE(Key(vk::kEnter));
  EXPECT_TRUE(Panel().IsOpen());
  EXPECT_EQ(Panel().SelectedPosition(), -1);
  EXPECT_EQ(Panel().Shown(1).file.kind, Kind::kSave);
  EXPECT_NE(Panel().Shown(1).texts[0], "2020/01/01 00:00");
  EXPECT_NE(Panel().Shown(1).texts[1], "    Before");
  EXPECT_TRUE(std::filesystem::exists(F().SaveFolder / "VX3_X.SAV")) << "the marks were kept";
  EXPECT_TRUE(W().recorded_messages().Messages().empty());

  // A double click saves the chosen slot too.
  Panel().PageClick(nullptr, 3);
  F().OnDoubleClick();
  EXPECT_TRUE(std::filesystem::exists(SlotFile(4)));
  EXPECT_EQ(Panel().Shown(3).file.kind, Kind::kSave);
}

TEST_F(SavePanelTest, TheAutomaticSlotsAreNeverWritten) {
  StartPanel();
  Panel().Open(true);
  Key(vk::kLeft);
  ASSERT_EQ(Panel().Page(), 9);
  TMenuMan* panel = Panel().PanelMenu();
  EXPECT_FALSE(panel->GetItemEnabled(panel->FindItem("SAVE")));
  Panel().PageClick(nullptr, 0);
  EXPECT_FALSE(ExecEnabled());
  EXPECT_FALSE(Key(vk::kEnter));
  Panel().PanelClick(nullptr, panel->FindItem("EXEC"));
  F().OnDoubleClick();
  EXPECT_FALSE(std::filesystem::exists(SlotFile(37)));
  Key(vk::kRight);
  EXPECT_TRUE(panel->GetItemEnabled(panel->FindItem("SAVE")));
}

TEST_F(SavePanelTest, ASaveThatCannotBeWrittenIsReportedAndThePageShowsTheDisk) {
  StartPanel();
  WriteSlot(1, SaveFile("Kept", {}).Build());
  const std::filesystem::path folder = F().SaveFolder;
  // Permission bits do not bind root: the temporary file's name is taken there instead.
  if (::geteuid() != 0)
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  else
    for (int slot : {1, 2}) std::filesystem::create_directory(SlotFile(slot).string() + ".tmp");
  Panel().Open(true);
  for (int position : {0, 1}) {
    SCOPED_TRACE(position);
    W().recorded_messages().Clear();
    Panel().PageClick(nullptr, position);
    EXPECT_TRUE(Key(vk::kEnter));
    const auto messages = W().recorded_messages().MessagesUtf8();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("セーブできませんでした"), std::string::npos);
  }
  EXPECT_EQ(Panel().Shown(0).texts[1], "    Kept");
  EXPECT_EQ(Panel().Shown(1).texts, std::vector<std::string>{kNoSave});
  ::chmod(folder.c_str(), 0755);
}

// Damaged and hostile files in slot 1, shown on the panel; the sanitizers watch every read.
TEST_F(SavePanelTest, DamagedFilesShowAsDamagedAndHeaderTextsStayInTheirFields) {
  StartPanel();
  const std::string lead = "\x82";
  struct Case {
    const char* name;
    std::string bytes;
    Kind kind;
    std::vector<std::string> texts;  // after the date; for kNone and kDamaged the whole list
  };
  auto with = [](std::string title, std::string summary) {
    testkit::SaveImageFile f = SavePanelTest::SaveFile("", {});
    f.title = std::move(title);
    f.summary = std::move(summary);
    return f.Build();
  };
  using testkit::PageTextRecord;
  const std::string whole = SaveFile("T", {}).Build();
  // A whole file whose place in the scenario the load refuses.
  auto at = [](std::vector<testkit::SaveFrame> frames) {
    testkit::SaveImageFile f = SavePanelTest::SaveFile("T", {});
    f.frames = std::move(frames);
    return f.Build();
  };
  std::string long_line(120, 'x');
  // Two records of 123 bytes and one of 9 fill the field up to its last byte.
  const std::string filled = std::string(1, '\x03') + PageTextRecord(long_line) +
                             PageTextRecord(long_line) + PageTextRecord("abcdef");
  std::string leaves = std::string(1, '\x03') + PageTextRecord(long_line) +
                       PageTextRecord(long_line) + std::string(1, '\x0A') +
                       "\x09"
                       "abc";
  std::string unterminated = std::string(1, '\x01') +
                             "\x06\x09"
                             "abcdefghij";
  const Case cases[] = {
      {"count 5 shows 3",
       with("T", std::string(1, '\x05') + PageTextRecord("a") + PageTextRecord("b") +
                     PageTextRecord("c") + PageTextRecord("d")),
       Kind::kSave,
       {"    T", " a", " b", " c"}},
      {"count 0", with("T", std::string(1, '\x00') + PageTextRecord("a")), Kind::kSave, {"    T"}},
      {"negative count", with("T", "\xFF" + PageTextRecord("a")), Kind::kSave, {"    T"}},
      {"length below 3 stops",
       with("T", "\x03" + PageTextRecord("a") + "\x02\x09"),
       Kind::kSave,
       {"    T", " a"}},
      {"length 0 stops", with("T", std::string("\x03\x00", 2)), Kind::kSave, {"    T"}},
      {"negative length stops",
       with("T",
            "\x02\x90\x09"
            "abc"),
       Kind::kSave,
       {"    T"}},
      {"records fill the field",
       with("T", filled),
       Kind::kSave,
       {"    T", " " + long_line, " " + long_line, " abcdef"}},
      {"a record leaving the field stops",
       with("T", leaves),
       Kind::kSave,
       {"    T", " " + long_line, " " + long_line}},
      {"text without NUL ends with its record",
       with("T", unterminated),
       Kind::kSave,
       {"    T", " abcd"}},
      {"title without its NUL", with(std::string(64, 'A'), ""), Kind::kDamaged, {kDamaged}},
      {"lone lead bytes dropped",
       with("ab" + lead, "\x01" + PageTextRecord("cd" + lead)),
       Kind::kSave,
       {"    ab", " cd"}},
      {"empty file", "", Kind::kDamaged, {kDamaged}},
      {"magic cut short", "VX", Kind::kDamaged, {kDamaged}},
      {"header only", whole.substr(0, 392), Kind::kDamaged, {kDamaged}},
      {"thumbnail cut", whole.substr(0, 392 + 1000), Kind::kDamaged, {kDamaged}},
      {"tail cut", whole.substr(0, whole.size() - 1), Kind::kDamaged, {kDamaged}},
      {"foreign file", "XXXX" + whole.substr(4), Kind::kNone, {kNoSave}},
      {"a position naming no entry", at({{"Missing", 0}}), Kind::kDamaged, {kDamaged}},
      {"a position far past the entry", at({{"NewGame", 1u << 20}}), Kind::kDamaged, {kDamaged}},
      {"a return far past its entry",
       at({{"NewGame", 0}, {"NewGame", 1u << 20}}),
       Kind::kDamaged,
       {kDamaged}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSlot(1, c.bytes);
    Panel().Open(false);
    const TSavePanel::TShownSlot& shown = Panel().Shown(0);
    EXPECT_EQ(shown.file.kind, c.kind);
    std::vector<std::string> texts = shown.texts;
    if (c.kind == Kind::kSave && !texts.empty()) texts.erase(texts.begin());
    EXPECT_EQ(texts, c.texts);
    Panel().PageClick(nullptr, 0);
    EXPECT_EQ(ExecEnabled(), c.kind == Kind::kSave) << "only a whole save is offered";
    Panel().Close();
  }
  // A folder in the slot's place is no save.
  std::filesystem::remove(SlotFile(1));
  std::filesystem::create_directory(SlotFile(1));
  Panel().Open(false);
  EXPECT_EQ(Panel().Shown(0).file.kind, Kind::kNone);
}

// A load refuses a title without its NUL, so such a header never reaches the panel's
// drawing; its reading is bounded all the same.
TEST(SaveSlotHeader, TextsAreCutInsideTheirFields) {
  auto header = [](std::string title, std::string summary, std::size_t size) {
    std::string h(392, '\0');
    h.replace(0, 4, "VX30");
    h.replace(8, std::min<std::size_t>(title.size(), 64), title.substr(0, 64));
    h.replace(72, summary.size(), summary);
    h.resize(size);
    return std::vector<uint8_t>(h.begin(), h.end());
  };
  using save_slot::ReadHeaderText;
  EXPECT_EQ(ReadHeaderText(header(std::string(64, 'A'), "", 392)).title, std::string(63, 'A'));
  EXPECT_EQ(ReadHeaderText(header(std::string(62, 'A') + "\x82\xA0", "", 392)).title,
            std::string(62, 'A'));
  // A header that ends early: the walk stops with the bytes there are.
  const std::string two = "\x02" + testkit::PageTextRecord("abc") + testkit::PageTextRecord("de");
  EXPECT_EQ(ReadHeaderText(header("T", two, 72 + 1 + 6 + 4)).lines,
            std::vector<std::string>{"abc"});
  EXPECT_EQ(ReadHeaderText(header("Title", "", 11)).title, "Tit");
  EXPECT_TRUE(ReadHeaderText({}).lines.empty());
}

TEST_F(SavePanelTest, WithoutItsBanksThePanelDrawsNothingAndStillCloses) {
  with_panel_bank = false;
  page_banks = {0};
  StartPanel();
  WriteSlot(9, SaveFile("Nine", {}).Build());
  Panel().Open(false);
  ASSERT_TRUE(Panel().IsOpen());
  EXPECT_EQ(Panel().PanelMenu(), nullptr);
  EXPECT_EQ(Panel().Page(), 2);
  EXPECT_EQ(Panel().PageMenu(), nullptr);
  EXPECT_EQ(Panel().SelectedPosition(), -1) << "nothing can be chosen on a page not drawn";
  EXPECT_TRUE(Key(vk::kDown));
  EXPECT_EQ(Panel().SelectedPosition(), -1);
  EXPECT_FALSE(Key(vk::kEnter));
  EXPECT_FALSE(Panel().MouseMove(&F(), 0, 100, 100));
  EXPECT_FALSE(Panel().MouseDown(&F(), platform::MouseButton::kLeft, 0, 100, 100));
  F().OnDoubleClick();
  EXPECT_TRUE(Panel().IsOpen());
  Panel().PanelClick(nullptr, 0);
  Panel().PageClick(nullptr, 0);
  EXPECT_TRUE(Key(vk::kEscape));
  EXPECT_FALSE(Panel().IsOpen());

  Panel().Open(false);
  EXPECT_TRUE(Panel().MouseDown(&F(), platform::MouseButton::kRight, 0, 10, 10));
  EXPECT_FALSE(Panel().IsOpen());
}

TEST_F(SavePanelTest, ClosingFreesEverythingAndOpeningAgainStartsAfresh) {
  StartPanel();
  Panel().Open(true);
  Panel().Close();
  Panel().Close();
  EXPECT_EQ(Panel().PageMenu(), nullptr);
  Panel().Open(false);
  TMenuMan* panel = Panel().PanelMenu();
  EXPECT_TRUE(panel->GetItemOn(panel->FindItem("LOAD")));
  EXPECT_FALSE(panel->GetItemEnabled(panel->FindItem("SAVE")));
  // The panel is destroyed open, as at the end of the program.
  F().SavePanel.reset();
}

}  // namespace
}  // namespace savepaneltest
