// Flags and registers set by the script, and read by name through the name tables.
#include <gtest/gtest.h>

#include "tests/scenario/scnplay_fixture.h"
#include "tests/support/name_table_writer.h"

namespace {

using testkit::NameTableWriter;
using testkit::ScnAssembler;
using testkit::ScnPlayTest;

// Checks how script records change flags and registers, and how names are turned into pointers to
// them. RunRecord takes assembled code through the archive, the start and one frame; hooks must be
// bound before it to see the changes. Other tests skip that path: they call ExecRegister on a
// record built in place, or put bytes straight into registerTable to try tables that are damaged.
class VariablesTest : public ScnPlayTest {
 protected:
  // Runs one record of the given code.
  void RunRecord(const ScnAssembler& code) {
    // The end record goes onto a copy. One RunScript then runs every record of the code, as flag
    // and register records do not end the frame.
    AddScript("T", ScnAssembler(code).End());
    OpenScenarios();
    P().StartScenario("T");
    P().RunScript();
  }
};

TEST_F(VariablesTest, RegisterOperationsWrapAtSixteenBitsAndAlwaysNotify) {
  struct Case {
    char op;
    int16_t start;
    char kind;
    int16_t value;
    int16_t result;
  };
  // Kind 'V' takes the value itself, 'R' the content of the register it names: 0 - register 6 (-3)
  // gives 3. The unknown sign '*' changes nothing, yet the hook still fires.
  const Case cases[] = {
      {'+', 32767, 'V', 1, -32768}, {'-', -32768, 'V', 1, 32767}, {'=', 9, 'V', -4, -4},
      {'=', 9, 'R', 5, 55},         {'+', 1, 'R', 5, 56},         {'-', 0, 'R', 6, 3},
      {'*', 9, 'V', 2, 9},          {'+', 0, 'R', 5, 55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.op) + c.kind + std::to_string(c.value));
    // Set anew for each case, as the player is shared by all of them.
    P().sysData.registers[5] = 55;
    P().sysData.registers[6] = -3;
    P().sysData.registers[2] = c.start;
    Counter<int32_t> set;
    P().OnRegisterSet = TScnHook<void(int32_t)>::Bind<&Counter<int32_t>::Hit>(&set);
    TScnRecord record;
    record.Bytes = {};
    ScnAssembler a;
    a.Register(c.op, 2, c.kind, c.value);
    std::copy(a.Code().begin(), a.Code().end(), record.Bytes.begin());
    P().ExecRegister(record);
    EXPECT_EQ(P().sysData.registers[2], c.result);
    EXPECT_EQ(set.count, 1);
    EXPECT_EQ(set.last, 2);
  }
}

TEST_F(VariablesTest, FlagsAreSetByAnySignButMinus) {
  Counter<int32_t> set;
  P().OnFlagSet = TScnHook<void(int32_t)>::Bind<&Counter<int32_t>::Hit>(&set);
  // Flag 9 is set and then cleared. Both count as a notice, which makes five, and 1023 is the
  // highest valid index.
  RunRecord(ScnAssembler().Flag('+', 7).Flag('x', 8).Flag('+', 9).Flag('-', 9).Flag('+', 1023));
  EXPECT_EQ(P().sysData.flagBytes[7], 1);
  EXPECT_EQ(P().sysData.flagBytes[8], 1);
  EXPECT_EQ(P().sysData.flagBytes[9], 0);
  EXPECT_EQ(P().sysData.flagBytes[1023], 1);
  EXPECT_EQ(set.count, 5);
  EXPECT_EQ(set.last, 1023);
}

TEST_F(VariablesTest, IndexesOutsideTheVariablesAreSkippedWithoutNotice) {
  Counter<int32_t> flags, registers;
  P().OnFlagSet = TScnHook<void(int32_t)>::Bind<&Counter<int32_t>::Hit>(&flags);
  P().OnRegisterSet = TScnHook<void(int32_t)>::Bind<&Counter<int32_t>::Hit>(&registers);
  // Valid indexes run from 0 to 1023. The last two records have a valid target but a source
  // register outside the range, so register 3 is neither written nor reported.
  RunRecord(ScnAssembler()
                .Flag('+', 1024)
                .Flag('+', -1)
                .Register('=', 1024, 'V', 1)
                .Register('=', -2, 'V', 1)
                .Register('=', 3, 'R', 1024)
                .Register('=', 3, 'R', -1));
  EXPECT_EQ(flags.count, 0);
  EXPECT_EQ(registers.count, 0);
  EXPECT_EQ(P().sysData.registers[3], 0);
}

TEST_F(VariablesTest, NamesFindTheirVariablesThroughTheTables) {
  // An index of -1 marks a name without a variable, and names must match whole and in case: "SEEN"
  // and "see" find nothing.
  AddEntry("FlgTbl", NameTableWriter::Flags()
                         .Add("seen", 3)
                         .Add("none", -1)
                         .Add("seen", 4)
                         .Add("high", 127)
                         .Build());
  AddEntry("RegTbl", NameTableWriter::Registers()
                         .Add("score", 1000)
                         .Add("gone", -1)
                         .Add("Score", 2)
                         .Add("far", 1024)
                         .Build());
  OpenScenarios();
  P().LoadNameTables();
  P().sysData.registers[1000] = 42;
  EXPECT_EQ(P().FindFlag("seen"), &P().sysData.flagBytes[3]);  // the first match wins
  EXPECT_EQ(P().FindFlag("high"), &P().sysData.flagBytes[127]);
  EXPECT_EQ(P().FindFlag("none"), nullptr);
  EXPECT_EQ(P().FindFlag("SEEN"), nullptr);
  EXPECT_EQ(P().FindFlag("see"), nullptr);
  EXPECT_EQ(P().FindRegister("score"), &P().sysData.registers[1000]);
  EXPECT_EQ(P().GetRegister("score"), 42);
  EXPECT_EQ(P().FindRegister("Score"), &P().sysData.registers[2]);
  EXPECT_EQ(P().FindRegister("gone"), nullptr);
  // -1 stands for a name that finds no register, so a caller cannot tell it from a register that
  // holds -1.
  EXPECT_EQ(P().GetRegister("gone"), -1);
  // The name is in the table, but 1024 is one past the last register.
  EXPECT_EQ(P().FindRegister("far"), nullptr);
  EXPECT_EQ(P().GetRegister("missing"), -1);

  // Loaded once: the tables stay as they were read.
  P().scenarioArchive.reset();
  // With no archive left, a second read could not bring the tables back; that the name is still
  // found shows they were kept.
  P().LoadNameTables();
  EXPECT_NE(P().FindFlag("seen"), nullptr);
}

TEST_F(VariablesTest, MissingTablesNameNothing) {
  AddEntry("Other", "x");
  OpenScenarios();
  P().LoadNameTables();
  EXPECT_FALSE(P().flagTable.has_value());
  EXPECT_FALSE(P().registerTable.has_value());
  EXPECT_EQ(P().FindFlag("a"), nullptr);
  EXPECT_EQ(P().GetRegister("a"), -1);
  // A missing table is no error, unlike a missing scenario, which shows a message.
  EXPECT_TRUE(messages_.Messages().empty());  // looked up silently
}

TEST_F(VariablesTest, DamagedTablesEndTheWalkWithoutReadingPastThem) {
  struct Case {
    const char* what;
    std::string table;
    bool found;
  };
  // A sound table with "b", put behind a bad record to show whether the walk gets past it. It does
  // after a record too short for its index, which is skipped, but not after a negative length.
  const std::string tail = NameTableWriter::Registers().Add("b", 1).Build();
  const Case cases[] = {
      {"a negative length ends the table",
       NameTableWriter::Registers().AddRaw(-3, "xx").Build(false) + tail, false},
      {"a record longer than the table",
       NameTableWriter::Registers().AddRaw(100, "\x01").Build(false), false},
      {"a name without its NUL at the end of the table",
       NameTableWriter::Registers().AddRaw(4, std::string("\x01\x00", 2) + "b").Build(false), true},
      {"no closing zero", NameTableWriter::Registers().Add("b", 1).Build(false), true},
      {"a record too short for its index",
       NameTableWriter::Registers().AddRaw(2, "\x01").Build(false) + tail, true},
      {"an empty table", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Replaces the table directly, without the archive, so the walk sees exactly these bytes.
    P().registerTable = std::vector<uint8_t>(c.table.begin(), c.table.end());
    EXPECT_EQ(P().FindRegister("b") != nullptr, c.found);
  }
}

}  // namespace
