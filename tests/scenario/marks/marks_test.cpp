// Seen marks of event pictures, read marks of scenarios, and the menu items they disable.
#include <gtest/gtest.h>

#include "graphics/menu/menuman.h"
#include "scenario/marks/seen_mark.h"
#include "tests/scenario/scnplay_fixture.h"
#include "tests/support/menu_bank.h"

namespace {

using testkit::ScnAssembler;
using testkit::ScnPlayTest;

TEST(SeenMark, IsTheLowByteOfIndexPlusSignedBytesOrElseTheSecondByte) {
  EXPECT_EQ(scn::SeenMark("abc", 0), 0x26);
  EXPECT_EQ(scn::SeenMark("abc", 218), 0x02);  // 512: low byte 0
  EXPECT_EQ(scn::SeenMark("\x82", 0), 0x82);   // -126: the low byte of 0xFFFFFF82
  EXPECT_EQ(scn::SeenMark("\x01\xFF", 0), 0x00);
  EXPECT_EQ(scn::SeenMark("", 0x10203), 0x03);
}

class MarksTest : public ScnPlayTest {
 protected:
  // A CG archive: "EV\" with pictures A..C and "EV2\" with enough pictures to pass slot 1023.
  void OpenCgs(int ev2_count = 4) {
    testkit::ArcgWriter cgs;
    for (const char* name : {"EV\\A", "EV\\B", "EV\\C"}) cgs.Add(name, "jpg");
    for (int i = 0; i < ev2_count; ++i) cgs.Add("EV2\\P" + std::to_string(i), "jpg");
    cgs.Add("OTHER\\A", "jpg");
    auto reader = std::make_unique<TArcLoad>();
    ASSERT_TRUE(reader->OpenArchive(dir_.Write("VX3.BMX", cgs.Build()).string()));
    P().cgArchive = std::move(reader);
  }
};

TEST_F(MarksTest, CgMarksGoToTheSlotOfTheirFolderWithTheUpperCasedName) {
  P().MarkCGSeen("EV2\\name", 3);
  EXPECT_EQ(P().sysData.cgSeen[259], scn::SeenMark("EV2\\NAME", 3));
  P().MarkCGSeen("EV\\name", 3);
  EXPECT_EQ(P().sysData.cgSeen[3], scn::SeenMark("EV\\NAME", 3));
  P().MarkCGSeen("EV2\\far", 300);  // slot 556 is never written
  P().MarkCGSeen("ev\\low", 5);     // the folder compares exactly
  P().MarkCGSeen("OTHER\\x", 6);
  int written = 0;
  for (uint8_t mark : P().sysData.cgSeen) written += mark != 0;
  EXPECT_EQ(written, 2);
}

TEST_F(MarksTest, CgsAreLookedUpInTheArchiveForTheirIndex) {
  OpenCgs();
  EXPECT_FALSE(P().IsCGSeen("EV\\B"));
  P().MarkCGSeen("EV\\b", -1);  // the archive folds letters: index 1
  EXPECT_EQ(P().sysData.cgSeen[1], scn::SeenMark("EV\\B", 1));
  EXPECT_TRUE(P().IsCGSeen("EV\\B"));
  EXPECT_TRUE(P().IsCGSeen("EV\\b"));  // the same upper-cased mark
  EXPECT_FALSE(P().IsCGSeen("ev\\B"));
  EXPECT_FALSE(P().IsCGSeen("EV\\C"));
  P().MarkCGSeen("EV2\\P2", -1);
  EXPECT_TRUE(P().IsCGSeen("EV2\\P2"));
  EXPECT_EQ(P().sysData.cgSeen[258], scn::SeenMark("EV2\\P2", 2));
  P().MarkCGSeen("EV\\MISSING", -1);
  EXPECT_FALSE(P().IsCGSeen("EV\\MISSING"));
  EXPECT_FALSE(P().IsCGSeen("OTHER\\A"));
  EXPECT_TRUE(messages_.Messages().empty());
  EXPECT_EQ(P().cgArchive->Handle, platform::kNoFile);  // every lookup let its entry go
}

TEST_F(MarksTest, SeenTestsNeverReadPastTheTable) {
  OpenCgs(800);
  // "EV2\P799" sits at slot 256 + 799 = 1055, past the 1024 bytes of the table.
  EXPECT_FALSE(P().IsCGSeen("EV2\\P799"));
  P().MarkCGSeen("EV2\\P799", -1);
  EXPECT_FALSE(P().IsCGSeen("EV2\\P799"));
}

TEST_F(MarksTest, ScenariosAreMarkedReadWhenLoaded) {
  AddEntry(std::string("\x01\xFF", 2), "");  // index 0
  AddScript("first", ScnAssembler().Jump("@abc"));
  AddScript("abc", ScnAssembler().End());
  OpenScenarios();
  EXPECT_FALSE(P().IsScenarioRead("abc"));
  // A name whose mark comes out 0 counts as read from the start.
  EXPECT_TRUE(P().IsScenarioRead(std::string("\x01\xFF", 2)));
  P().StartScenario("first");
  EXPECT_TRUE(P().IsScenarioRead("first"));
  P().RunScript();
  EXPECT_TRUE(P().IsScenarioRead("abc"));
  EXPECT_EQ(P().sysData.scenarioRead[2], scn::SeenMark("abc", 2));
  EXPECT_FALSE(P().IsScenarioRead("ABC"));  // the archive finds it, the mark differs
  EXPECT_FALSE(P().IsScenarioRead("nothere"));
  EXPECT_EQ(P().FindScenarioIndex("ABC"), 2);
  P().MarkScenarioRead("x", 1024);  // outside the table: not written
  P().MarkScenarioRead("x", -1);
  P().scenarioArchive.reset();
  EXPECT_EQ(P().FindScenarioIndex("abc"), -1);
  EXPECT_FALSE(P().IsScenarioRead("abc"));
}

TEST_F(MarksTest, ScriptMenuItemsOfUnseenCgsAndUnreadScenariosAreDisabled) {
  OpenCgs();
  AddScript("s1", ScnAssembler().End());
  AddScript("s2", ScnAssembler().End());
  OpenScenarios();
  P().MarkCGSeen("EV\\A", -1);
  P().MarkScenarioRead("s2", 1);
  auto button = testkit::SolidPicture(4, 4, 24, 0, 0, 0xFF0000);
  const std::string path =
      dir_.Write(
              "menu.mbf",
              testkit::WriteMenuBank(
                  {{"N_EV\\A", button}, {"N_EV\\B", button}, {"N_s1", button}, {"N_s2", button}}))
          .string();
  P().DisableUnseenCGItems();  // no menu: nothing
  P().scriptMenu = TMenuMan::Make();
  P().scriptMenu->Load(path, platform::FileOpenRead(path));
  ASSERT_EQ(P().scriptMenu->GetItemCount(), 4);
  P().DisableUnseenCGItems();
  EXPECT_TRUE(P().scriptMenu->GetItemEnabled(0));
  EXPECT_FALSE(P().scriptMenu->GetItemEnabled(1));
  EXPECT_FALSE(P().scriptMenu->GetItemEnabled(2));  // not a CG name at all
  EXPECT_FALSE(P().scriptMenu->GetItemEnabled(3));

  P().scriptMenu->Load(path, platform::FileOpenRead(path));
  P().DisableUnreadItems();
  EXPECT_FALSE(P().scriptMenu->GetItemEnabled(0));
  EXPECT_FALSE(P().scriptMenu->GetItemEnabled(2));
  EXPECT_TRUE(P().scriptMenu->GetItemEnabled(3));
}

}  // namespace
