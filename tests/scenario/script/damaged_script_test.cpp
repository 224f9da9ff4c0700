// Damaged scenario entries: the interpreter reads nothing outside the loaded entry and
// reaches the end of the data cleanly.
#include <gtest/gtest.h>

#include "tests/scenario/scnplay_fixture.h"
#include "tests/support/le_write.h"

namespace {

using testkit::ScnAssembler;
using testkit::ScnPlayTest;

class DamagedScriptTest : public ScnPlayTest {
 protected:
  // Runs frames until the script is over (or a generous limit); true when it ended.
  bool RunToEnd() {
    for (int frame = 0; frame < 100; ++frame) {
      P().playState = psRunScript;
      P().RunScript();
      if (!P().running || P().playState == psEnded) return true;
    }
    return false;
  }
};

TEST_F(DamagedScriptTest, EveryDamagedEntryEndsCleanly) {
  struct Case {
    const char* what;
    std::string code;
  };
  const std::string long_text(253, 'z');  // no NUL inside the record
  const Case cases[] = {
      {"empty entry", ""},
      {"a record cut short", ScnAssembler().Flag('+', 1).Code().substr(0, 3)},
      {"a length reaching past the entry", ScnAssembler().Flag('+', 1).RawRecord(200, 'F').Code()},
      {"only length-1 bytes", std::string(40, '\x01')},
      {"a final [2][0xFF] end record", std::string("\x02\xFF", 2)},
      {"fields missing from short records", ScnAssembler()
                                                .RawRecord(2, 'R')
                                                .RawRecord(3, 'F', "+")
                                                .RawRecord(2, 'W')
                                                .RawRecord(2, 'M')
                                                .RawRecord(2, '#')
                                                .RawRecord(2, 'C')
                                                .RawRecord(2, '!')
                                                .RawRecord(3, 0x07, "\x01")
                                                .Code()},
      {"strings without their NUL",
       ScnAssembler()
           .Record('!', std::string("@").append(long_text, 1))
           .Record(':', long_text)
           .Record('&', long_text)
           .Record('W', std::string("\x05\x00\x01", 3).append(long_text, 3))
           .Code()},
      {"a jump to a label that is not there", ScnAssembler().Jump("nowhere").Code()},
      {"a text record on a full window array", ScnAssembler().TextId(1).Text("a").Code()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player_ = std::make_unique<TScnPlay>(box_, &sound_);
    scenarios_ = testkit::ArcgWriter();
    AddEntry("D", c.code);
    OpenScenarios();
    P().scnState.windowCount = 8;  // no room for another window record
    P().scnState.curWindow = 12;   // and a current index outside the array
    P().StartScenario("D");
    ASSERT_TRUE(P().running);
    EXPECT_TRUE(RunToEnd());
    // Nothing was read from the closing bytes after the entry (a cut 'F' would set 255).
    EXPECT_EQ(P().sysData.flagBytes[255], 0);
  }
}

TEST_F(DamagedScriptTest, AReturnPositionPastTheEntryIsTheEndOfTheData) {
  AddScript("A", ScnAssembler().End());
  OpenScenarios();
  P().StartScenario("A");
  P().callStack.push_back({"A", 5000});
  P().ReturnFromCall();
  EXPECT_EQ(P().pc, 5000u);
  EXPECT_EQ(P().PeekOp(), 0);
  EXPECT_FALSE(P().RunScript());
  EXPECT_FALSE(P().running);
}

TEST_F(DamagedScriptTest, AnEntrySizeBeyondTheArchiveIsCutAtTheFilesEnd) {
  AddScript("A", ScnAssembler().Flag('+', 1).End());
  const std::string archive = scenarios_.Build();
  std::string damaged = archive;
  // The entry's size field in the directory: after its name record's length, then the offset.
  const uint32_t table = scenarios_.layout().file_table_offsets.at(0);
  const uint8_t name_length = static_cast<uint8_t>(damaged[table]);
  testkit::PutLe32(damaged, table + name_length + 4, 0x7FFFFFF0u);
  auto reader = std::make_unique<TArcLoad>();
  ASSERT_TRUE(reader->OpenArchive(dir_.Write("VX3.SCB", damaged).string()));
  P().scenarioArchive = std::move(reader);
  P().StartScenario("A");
  ASSERT_TRUE(P().running);
  EXPECT_LE(P().scriptEnd, damaged.size() + 2);
  EXPECT_EQ(P().scriptCapacity, 0x40000);
  P().RunScript();
  EXPECT_EQ(P().sysData.flagBytes[1], 1);
}

}  // namespace
