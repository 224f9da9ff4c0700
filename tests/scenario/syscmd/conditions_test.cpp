// Conditions of the if records and the scans that skip a branch: a then-branch, '.3', an
// else-branch, '.4'; no nesting; the end of the data stops the script once.
#include <gtest/gtest.h>

#include <functional>

#include "tests/scenario/scnplay_fixture.h"

namespace {

using testkit::ScnAssembler;
using testkit::ScnPlayTest;

// Builds short scripts around one if record and reads flags afterwards to see which records ran,
// since each branch sets a flag of its own. Load prepares a player at the start of such a script,
// and Run adds the single Step that has to carry it through the branch. Tests that need a hook of
// their own call Load, bind the hook and then Step. Later tests drop or misplace markers to pin
// down where a skipping scan stops.
constexpr uint8_t kIf = 1, kIfNot = 2, kElse = 3, kEndIf = 4;

class ConditionTest : public ScnPlayTest {
 protected:
  // A fresh player at the start of code, with flag 10 set and registers 5 = 5, 6 = 9.
  void Load(const ScnAssembler& code) {
    // The archive is replaced along with the player, so a table loop can add "A" again without the
    // scripts of the previous case.
    player_ = std::make_unique<TScnPlay>(box_, &sound_);
    scenarios_ = testkit::ArcgWriter();
    AddScript("A", code);
    AddScript("Unread", ScnAssembler().End());
    OpenScenarios();
    P().OnScriptEnd = TScnHook<void(int)>::Bind<&Counter<int>::Hit>(&ends_);
    // Reset in place: the hook holds the address of ends_, so the counter must stay the same
    // object while its count returns to 0.
    ends_ = {};
    P().StartScenario("A");  // marks "A" read
    P().sysData.flagBytes[10] = 1;
    P().sysData.registers[5] = 5;
    P().sysData.registers[6] = 9;
  }
  void Run(const ScnAssembler& code) {
    Load(code);
    P().Step(true);
  }
  bool Flag(int i) { return P().sysData.flagBytes[i] != 0; }

  Counter<int> ends_;
};

// condition; then: flag 1; '.3'; else: flag 2; '.4'; flag 3.
TEST_F(ConditionTest, ConditionsPickTheBranch) {
  // The condition appends one record to the script. With then true only flag 1 may be set, with
  // false only flag 2.
  struct Case {
    const char* name;
    std::function<void(ScnAssembler&)> condition;
    bool then;
  };
  // Out-of-range flags act as set: '+' 1024 holds, while '-' -1 fails and if-not turns that into
  // the then-branch. Conditions that cannot be evaluated count as false, and are mostly tested
  // with if-not so that the then-branch proves it. Register 2000 is compared with 0, so a bad
  // index that merely read as 0 would make '=' hold and fail the case.
  const std::vector<Case> cases = {
      {"set flag is set", [](ScnAssembler& a) { a.IfFlag(kIf, '+', 10); }, true},
      {"clear flag is set", [](ScnAssembler& a) { a.IfFlag(kIf, '+', 11); }, false},
      {"clear flag is clear", [](ScnAssembler& a) { a.IfFlag(kIf, '-', 11); }, true},
      {"any other sign means clear", [](ScnAssembler& a) { a.IfFlag(kIf, 'x', 10); }, false},
      {"if-not on a set flag", [](ScnAssembler& a) { a.IfFlag(kIfNot, '+', 10); }, false},
      {"flag index 1024", [](ScnAssembler& a) { a.IfFlag(kIf, '+', 1024); }, true},
      {"flag index -1", [](ScnAssembler& a) { a.IfFlag(kIfNot, '-', -1); }, true},
      {"5 = 5", [](ScnAssembler& a) { a.IfRegister(kIf, 'V', '=', 0, 5, 5); }, true},
      {"5 < 5", [](ScnAssembler& a) { a.IfRegister(kIf, 'V', '<', 0, 5, 5); }, false},
      {"5 <= 5", [](ScnAssembler& a) { a.IfRegister(kIf, 'V', '<', '=', 5, 5); }, true},
      {"5 > 4", [](ScnAssembler& a) { a.IfRegister(kIf, 'V', '>', 0, 5, 4); }, true},
      {"5 >= 6", [](ScnAssembler& a) { a.IfRegister(kIf, 'V', '>', '=', 5, 6); }, false},
      {"5 != 5", [](ScnAssembler& a) { a.IfRegister(kIf, 'V', '!', '=', 5, 5); }, false},
      {"if-not 5 <= 4", [](ScnAssembler& a) { a.IfRegister(kIfNot, 'V', '<', '=', 5, 4); }, true},
      {"register 5 < register 6", [](ScnAssembler& a) { a.IfRegister(kIf, 'R', '<', 0, 5, 6); },
       true},
      {"'!' without '='", [](ScnAssembler& a) { a.IfRegister(kIfNot, 'V', '!', 0, 5, 5); }, true},
      {"unknown operator", [](ScnAssembler& a) { a.IfRegister(kIfNot, 'V', '?', 0, 5, 5); }, true},
      {"register 2000", [](ScnAssembler& a) { a.IfRegister(kIfNot, 'V', '=', 0, 2000, 0); }, true},
      {"compared with register -3",
       [](ScnAssembler& a) { a.IfRegister(kIfNot, 'R', '=', 0, 5, -3); }, true},
      {"scenario read", [](ScnAssembler& a) { a.IfRead(kIf, "A"); }, true},
      {"scenario unread", [](ScnAssembler& a) { a.IfRead(kIf, "Unread"); }, false},
      {"unknown kind", [](ScnAssembler& a) { a.System(kIfNot, "Z"); }, true},
      {"'.31' on a read scenario", [](ScnAssembler& a) { a.System(31, testkit::Cstr("A")); }, true},
      {"'.31' on an unread one", [](ScnAssembler& a) { a.System(31, testkit::Cstr("Unread")); },
       false},
      {"'.32' on a read scenario", [](ScnAssembler& a) { a.System(32, testkit::Cstr("A")); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScnAssembler a;
    c.condition(a);
    // When the condition holds, flag 1 is set and '.3' skips to '.4'; when it fails, the scan
    // stops behind '.3' and flag 2 is set. Both ways meet at flag 3.
    a.Flag('+', 1).System(kElse).Flag('+', 2).System(kEndIf).Flag('+', 3).End();
    Run(a);
    EXPECT_EQ(Flag(1), c.then);
    EXPECT_EQ(Flag(2), !c.then);
    EXPECT_TRUE(Flag(3));  // the end-if asks for another pass at once
  }
}

// Stands in for a host that keeps flags itself. It hands out a pointer to its own byte, so it must
// outlive the Step, and null means it has no answer. The -1 in asked shows that no call has come
// yet.
struct FlagSource {
  uint8_t byte = 1;
  bool answer = true;
  int asked = -1;
  uint8_t* Get(int32_t index) {
    asked = index;
    return answer ? &byte : nullptr;
  }
};

TEST_F(ConditionTest, TheHostMayHoldTheFlags) {
  for (bool answers : {true, false}) {
    SCOPED_TRACE(answers);
    ScnAssembler a;
    a.IfFlag(kIf, '+', 11).Flag('+', 1).System(kEndIf).End();
    Load(a);
    FlagSource source;
    source.answer = answers;
    // Bound after Load, because Load creates a new player and a hook set earlier would go with the
    // old one.
    P().OnGetFlag = TScnHook<uint8_t*(int32_t)>::Bind<&FlagSource::Get>(&source);
    P().Step(true);
    EXPECT_EQ(source.asked, 11);
    // Without an answer the player's own flag 11, which is clear, decides.
    EXPECT_EQ(Flag(1), answers);
  }
}

// The scan steps over the record right behind the if before it looks for markers. Here that record
// is the '.4', so flag 1 is skipped as well and the scan ends at '.3', where flag 2 is set.
TEST_F(ConditionTest, AnEmptyThenBranchSkipsItsEndIfUnseen) {
  ScnAssembler a;
  a.IfFlag(kIf, '+', 11).System(kEndIf).Flag('+', 1).System(kElse).Flag('+', 2).System(kEndIf);
  a.Flag('+', 3).End();
  Run(a);
  EXPECT_FALSE(Flag(1));
  EXPECT_TRUE(Flag(2));
  EXPECT_TRUE(Flag(3));
}

// The inner if is skipped unevaluated, although its flag 10 is set. The first '.4' ends the scan,
// so flag 2 runs, and the second '.4' is passed like any record on the way to flag 3.
TEST_F(ConditionTest, ThereIsNoNestingTheFirstMarkerEndsAScan) {
  ScnAssembler a;
  a.IfFlag(kIf, '+', 11)
      .IfFlag(kIf, '+', 10)
      .Flag('+', 1)
      .System(kEndIf)
      .Flag('+', 2)
      .System(kEndIf)
      .Flag('+', 3)
      .End();
  Run(a);
  EXPECT_FALSE(Flag(1));
  EXPECT_TRUE(Flag(2));
  EXPECT_TRUE(Flag(3));
}

TEST_F(ConditionTest, AScanIntoTheEndOfTheDataStopsTheScriptOnce) {
  ScnAssembler skip_to_else, skip_to_end_if;
  // Neither script has the marker its scan needs: the first fails its condition and looks for a
  // marker, the second runs flag 1 and then looks from '.3' for '.4'. Flag 1 therefore differs
  // between them, and only flag 2 is checked for both.
  skip_to_else.IfFlag(kIf, '+', 11).Flag('+', 1).Flag('+', 2);
  skip_to_end_if.IfFlag(kIf, '+', 10).Flag('+', 1).System(kElse).Flag('+', 2);
  for (const ScnAssembler* code : {&skip_to_else, &skip_to_end_if}) {
    Run(*code);
    EXPECT_FALSE(Flag(2));
    EXPECT_FALSE(P().running);
    EXPECT_EQ(P().playState, psEnded);
    EXPECT_EQ(ends_.count, 1);
    // The ended state would report the end to the host at a Step, but running is already false, so
    // the count stays at 1.
    P().Step(true);
    EXPECT_EQ(ends_.count, 1);
  }
}

}  // namespace
