// The interpreter over assembled scripts: flow of a frame, jumps, calls and returns across
// entries, the end of the data, and the small ops.
#include <gtest/gtest.h>

#include "graphics/text/txtlayout.h"
#include "platform/text_encoding.h"
#include "tests/scenario/scnplay_fixture.h"

namespace {

using testkit::ScnAssembler;
using testkit::ScnPlayTest;

// Assembles small scripts, starts them in a player and checks the state left after each frame.
// Start writes the archive, hands it to the player and loads the first entry, so the entries must
// be added before it is called. A test then calls RunScript, which runs records until one of them
// ends the frame, or Step where the limit on records per frame matters. Hooks bound to small logs
// and counters show what the host is told. One player serves a whole test unless the test replaces
// it, so flags, registers and the call stack carry over from one StartScenario to the next.
class InterpreterTest : public ScnPlayTest {
 protected:
  void Start(const std::string& file) {
    OpenScenarios();
    P().StartScenario(file);
    // A failed ASSERT here leaves only this helper; the test body still goes on after it.
    ASSERT_TRUE(P().running);
  }
  std::vector<std::string> ShownMessages() { return messages_.Messages(); }
};

// The wait is the first record that ends the frame. The flag, the register, the label and the
// title before it all take effect in one RunScript, and pc is left on the record after the wait,
// so flag 9 stays 0 until the second call.
TEST_F(InterpreterTest, RecordsRunOnWithinAFrameUntilOneEndsIt) {
  ScnAssembler a;
  a.Flag('+', 1)
      .Register('=', 2, 'V', 7)
      .Label("x")
      .Chapter("Title")
      .Wait(3)
      .Mark("after")
      .Flag('+', 9)
      .End();
  AddScript("A", a);
  Start("A");
  EXPECT_EQ(P().playState, psRunScript);
  EXPECT_FALSE(P().paused);
  EXPECT_EQ(P().currentFile, "A");

  EXPECT_FALSE(P().RunScript());
  EXPECT_EQ(P().sysData.flagBytes[1], 1);
  EXPECT_EQ(P().sysData.registers[2], 7);
  EXPECT_EQ(P().chapterTitle, "Title");
  EXPECT_EQ(P().countdown, 3);
  EXPECT_EQ(P().playState, psCountdown);
  EXPECT_EQ(P().pc, a.Offset("after"));
  EXPECT_EQ(P().sysData.flagBytes[9], 0);

  EXPECT_FALSE(P().RunScript());  // the flag, then the end record
  EXPECT_EQ(P().sysData.flagBytes[9], 1);
  EXPECT_EQ(P().playState, psEnded);
}

// RunScript is called directly, without the countdown running in between. A count of 0 gives
// psIdle, while -4 is stored as it is and gives psCountdown.
TEST_F(InterpreterTest, AWaitOfZeroFramesIdlesAndANegativeOneCounts) {
  ScnAssembler a;
  a.Wait(0).Wait(-4).End();
  AddScript("A", a);
  Start("A");
  EXPECT_FALSE(P().RunScript());
  EXPECT_EQ(P().playState, psIdle);
  EXPECT_EQ(P().countdown, 0);
  EXPECT_FALSE(P().RunScript());
  EXPECT_EQ(P().playState, psCountdown);
  EXPECT_EQ(P().countdown, -4);
}

// Keeps the skip state as it was at the moment the hook fired, which the player's state after
// RunScript could not show. skipping_at_end starts as true, so a false can only come from a call
// of End.
struct EndLog {
  int ended = 0;
  bool skipping_at_end = true;
  TScnPlay* player = nullptr;
  void End(int) {
    ++ended;
    skipping_at_end = player->skipMode;
  }
};

TEST_F(InterpreterTest, TheEndOfTheDataStopsRunningEndsSkippingAndFiresScriptEnd) {
  ScnAssembler a;
  a.Flag('+', 3);  // no end record: the data just ends
  AddScript("A", a);
  Start("A");
  EndLog log{0, true, &P()};
  P().OnScriptEnd = TScnHook<void(int)>::Bind<&EndLog::End>(&log);
  P().SetSkip(true);
  ASSERT_TRUE(P().skipMode);
  EXPECT_FALSE(P().RunScript());
  EXPECT_EQ(log.ended, 1);
  // The order matters: skipping is already off when the hook fires, so a host that reads skipMode
  // there sees the final state.
  EXPECT_FALSE(log.skipping_at_end);
  EXPECT_FALSE(P().skipMode);
  EXPECT_FALSE(P().running);
  EXPECT_EQ(P().playState, psEnded);
}

// Unlike data that just runs out, the end record sets psEnded but keeps running true and fires no
// hook from RunScript. Flag 3 lies behind the end record and would show a script that ran on.
TEST_F(InterpreterTest, TheEndRecordWithoutACallEndsTheStateButLeavesTheHookToStep) {
  ScnAssembler a;
  a.End().Flag('+', 3);
  AddScript("A", a);
  Start("A");
  EndLog log{0, true, &P()};
  P().OnScriptEnd = TScnHook<void(int)>::Bind<&EndLog::End>(&log);
  EXPECT_FALSE(P().RunScript());
  EXPECT_EQ(P().playState, psEnded);
  EXPECT_EQ(log.ended, 0);
  EXPECT_TRUE(P().running);
  EXPECT_EQ(P().sysData.flagBytes[3], 0);
}

// Plays the host: every command is logged and gets the same answer. Nonzero lets the script run on
// within the frame, 0 makes RunScript return true.
struct HostLog {
  int answer = 0;
  std::vector<std::string> commands;
  int Command(const std::string& text) {
    commands.push_back(text);
    return answer;
  }
};

TEST_F(InterpreterTest, HostCommandsContinueUnlessTheHostAnswersZero) {
  ScnAssembler a;
  // The bare '>' record has no command text. The log below holds just the two named commands, so
  // an empty command does not reach the hook.
  a.Record('>').HostCommand("Score").Flag('+', 1).HostCommand("AutoSave").Flag('+', 2).End();
  AddScript("A", a);
  Start("A");
  HostLog log{1, {}};
  P().OnHostCommand = TScnHook<int(const std::string&)>::Bind<&HostLog::Command>(&log);
  log.answer = 1;
  EXPECT_FALSE(P().RunScript());
  EXPECT_EQ(log.commands, (std::vector<std::string>{"Score", "AutoSave"}));
  EXPECT_EQ(P().sysData.flagBytes[2], 1);

  // Starting the entry again keeps the flags. Flag 1 is therefore still 1 from the first run when
  // the script stops at "Score", ahead of the record that sets it.
  P().StartScenario("A");
  log.commands.clear();
  log.answer = 0;
  EXPECT_TRUE(P().RunScript());  // "Score" answered 0: Step must look again at once
  EXPECT_EQ(log.commands, (std::vector<std::string>{"Score"}));
  EXPECT_EQ(P().sysData.flagBytes[1], 1);

  P().OnHostCommand.Clear();
  EXPECT_FALSE(P().RunScript());  // unbound: "AutoSave" continues to the end record
  EXPECT_EQ(P().playState, psEnded);
}

// -300 needs more than one byte and a sign, so the check fails if the value is cut to a byte or
// read as unsigned.
TEST_F(InterpreterTest, NotifyPassesItsValueToTheHook) {
  ScnAssembler a;
  a.Notify(-300).End();
  AddScript("A", a);
  Start("A");
  Counter<int16_t> notes;
  P().OnScriptNotify = TScnHook<void(int16_t)>::Bind<&Counter<int16_t>::Hit>(&notes);
  P().RunScript();
  EXPECT_EQ(notes.count, 1);
  EXPECT_EQ(notes.last, -300);
}

// The path is A, over L1 to L2, then B at its first "M". Flags 2, 4 and 5 are set on the way; flag
// 1 (behind L1) and flag 3 (ahead of "M") are jumped over.
TEST_F(InterpreterTest, JumpsToLabelsFilesAndLabelsInFiles) {
  ScnAssembler a;
  a.Jump("L2").Label("L1").Flag('+', 1).End().Label("L2").Flag('+', 2).Jump("@B:M").End();
  ScnAssembler b;
  b.Label("N").Flag('+', 3).Label("M").Flag('+', 4).Label("M").Flag('+', 5).End();
  AddScript("A", a);
  AddScript("B", b);
  Start("A");
  struct Loaded {
    std::vector<std::string> files, labels;
    int File(const std::string& f) {
      files.push_back(f);
      return 0;
    }
    int Label(const std::string& l) {
      labels.push_back(l);
      return 0;
    }
  } loaded;
  // The hooks are bound after Start, so the load of A is not logged and B is the single file in
  // the list.
  P().OnScenarioLoaded = TScnHook<int(const std::string&)>::Bind<&Loaded::File>(&loaded);
  P().OnLabelJump = TScnHook<int(const std::string&)>::Bind<&Loaded::Label>(&loaded);
  // RunScript runs even though paused is set, and the jump into another entry clears the pause.
  P().SetPaused(true);
  EXPECT_FALSE(P().RunScript());
  EXPECT_EQ(P().sysData.flagBytes[1], 0);
  EXPECT_EQ(P().sysData.flagBytes[2], 1);
  EXPECT_EQ(P().sysData.flagBytes[3], 0);
  EXPECT_EQ(P().sysData.flagBytes[4], 1);  // after the first label "M"
  EXPECT_EQ(P().sysData.flagBytes[5], 1);
  EXPECT_EQ(P().currentFile, "B");
  EXPECT_EQ(P().chapterTitle, "B");  // an empty title takes the file name
  EXPECT_FALSE(P().paused);
  EXPECT_EQ(loaded.files, (std::vector<std::string>{"B"}));
  EXPECT_EQ(loaded.labels, (std::vector<std::string>{"L2", "M"}));
  EXPECT_TRUE(P().IsScenarioRead("B"));
}

TEST_F(InterpreterTest, AFileWithoutLabelStartsAtItsTopAndAMissingLabelStaysPut) {
  ScnAssembler a;
  a.Jump("@B").End();
  ScnAssembler b;
  // A label search that finds nothing leaves the script at the record after the jump, so flag 1 is
  // still set.
  b.Mark("top").Jump("nowhere").Mark("after").Flag('+', 1).End();
  AddScript("A", a);
  AddScript("B", b);
  Start("A");
  EXPECT_FALSE(P().RunScript());
  EXPECT_EQ(P().sysData.flagBytes[1], 1);  // ran on from the top of B past the missing label
}

TEST_F(InterpreterTest, AJumpToAMissingEntryKeepsTheScriptTheFileAndTheTitle) {
  ScnAssembler a;
  a.Jump("@Missing:L").Flag('+', 1).End();
  AddScript("A", a);
  Start("A");
  // Cleared after the start, so that a title filled in by the failed jump would be seen. A jump
  // that succeeds would put the file name into an empty title.
  P().chapterTitle.clear();
  EXPECT_FALSE(P().RunScript());
  EXPECT_EQ(P().sysData.flagBytes[1], 1);
  EXPECT_EQ(P().currentFile, "A");
  EXPECT_EQ(P().chapterTitle, "");
  ASSERT_EQ(ShownMessages().size(), 1u);
  // Messages are kept in Shift-JIS and are converted here to compare with the UTF-8 literal.
  EXPECT_EQ(platform::SjisToUtf8(ShownMessages()[0]), "ファイルが見つかりません:Missing");
}

TEST_F(InterpreterTest, ACallReturnsToTheRecordAfterItEvenWhenTheBufferWasReplaced) {
  ScnAssembler a;
  a.Flag('+', 1).Call("@Big:Sub").Mark("return").Flag('+', 2).End();
  // An entry larger than the first buffer, so that loading it replaces the buffer.
  ScnAssembler big;
  while (big.Size() < 0x40000 + 100) big.Record(0x00, std::string(200, 'x'));
  // The label lies behind more than 0x40000 bytes of filler, so the call has to load the large
  // entry and then search through all of it.
  big.Label("Sub").Register('+', 5, 'V', 1).End();
  AddScript("A", a);
  AddScript("Big", big);
  Start("A");
  EXPECT_FALSE(P().RunScript());  // runs into Big and ends at its end record: a return
  EXPECT_EQ(P().sysData.registers[5], 1);
  // The capacity covers the entry and the two closing bytes put after it.
  EXPECT_EQ(P().scriptCapacity, static_cast<int32_t>(big.Size() + 2));
  EXPECT_EQ(P().currentFile, "A");
  // The return loads A again and restores pc as an offset, which stays valid although the buffer
  // was replaced. It also ends the frame: flag 2 is set by the next RunScript.
  EXPECT_EQ(P().pc, a.Offset("return"));
  EXPECT_TRUE(P().callStack.empty());
  EXPECT_FALSE(P().RunScript());
  EXPECT_EQ(P().sysData.flagBytes[2], 1);
  EXPECT_EQ(P().playState, psEnded);
}

// Each return ends a frame. The first RunScript goes from A through B into C, adds 1 and returns
// to B; the second adds 10 and returns to A; the third adds 100 and ends the script, which gives
// 111.
TEST_F(InterpreterTest, NestedCallsUnwindFrameByFrame) {
  ScnAssembler a, b, c;
  a.Call("@B").Register('+', 1, 'V', 100).End();
  b.Call("@C").Register('+', 1, 'V', 10).End();
  c.Register('+', 1, 'V', 1).End();
  AddScript("A", a);
  AddScript("B", b);
  AddScript("C", c);
  Start("A");
  P().RunScript();
  ASSERT_EQ(P().callStack.size(), 1u);
  EXPECT_EQ(P().callStack[0].file, "A");
  EXPECT_EQ(P().currentFile, "B");
  P().RunScript();
  P().RunScript();
  EXPECT_EQ(P().sysData.registers[1], 111);
  EXPECT_EQ(P().playState, psEnded);
}

TEST_F(InterpreterTest, AReturnThroughAMarkerFrameStaysPausedAndFiresTheOneShotHook) {
  ScnAssembler a, b;
  a.Flag('+', 1).Mark("back").Flag('+', 2).End();
  b.End();
  AddScript("A", a);
  AddScript("B", b);
  Start("A");
  // The frames are pushed by hand, and StartScenario leaves them on the stack. B's end record then
  // pops the marker and the frame below it in a single return.
  P().callStack.push_back({"A", a.Offset("back")});
  P().callStack.push_back({"", 0});  // a marker
  P().StartScenario("B");
  Counter<int> returns;
  P().OnCallReturn = TScnHook<void(int)>::Bind<&Counter<int>::Hit>(&returns);
  P().RunScript();
  EXPECT_TRUE(P().callStack.empty());
  EXPECT_TRUE(P().paused);
  EXPECT_EQ(P().currentFile, "A");
  EXPECT_EQ(P().pc, a.Offset("back"));
  EXPECT_EQ(returns.count, 1);
  // The hook is unbound once it has fired, so a host has to bind it again for each return it wants
  // to hear of.
  EXPECT_FALSE(P().OnCallReturn.Bound());

  // A marker alone: the script ends.
  P().callStack.push_back({"", 0});
  P().ReturnFromCall();
  EXPECT_EQ(P().playState, psEnded);
  EXPECT_TRUE(P().callStack.empty());
}

// The frame is gone even though its entry could not be loaded, so the same return cannot be tried
// again. The loaded script and its position stay as they were.
TEST_F(InterpreterTest, AReturnToAMissingEntryDropsTheFrameAndNothingElse) {
  ScnAssembler a;
  a.End();
  AddScript("A", a);
  Start("A");
  P().callStack.push_back({"Gone", 5});
  const uint32_t pc = P().pc;
  P().ReturnFromCall();
  EXPECT_TRUE(P().callStack.empty());
  EXPECT_EQ(P().currentFile, "A");
  EXPECT_EQ(P().pc, pc);
}

TEST_F(InterpreterTest, TheBufferGrowsToTheEntryAndTwoBytesAndNeverShrinks) {
  const uint32_t n = 1000;
  ScnAssembler a;
  // 997 filler bytes with their length and op bytes make 999; the end record's two bytes bring the
  // entry to 1001. The entry is only loaded here, not run.
  a.Record(0x00, std::string(n - 3, 'x')).End();
  ASSERT_EQ(a.Size(), n + 1);
  AddScript("A", a);
  OpenScenarios();
  // One byte short of what is needed: 1002 where the entry and its closing bytes take 1003. This
  // checks that both closing bytes are counted when deciding whether to grow.
  P().scriptCapacity = static_cast<int32_t>(a.Size() + 1);
  P().StartScenario("A");
  EXPECT_EQ(P().scriptCapacity, static_cast<int32_t>(a.Size() + 2));
  EXPECT_EQ(P().scriptBuffer.size(), a.Size() + 2);
  EXPECT_EQ(P().scriptBuffer[a.Size()], 0xFF);
  EXPECT_EQ(P().scriptBuffer[a.Size() + 1], 0x00);

  ScnAssembler small;
  small.End();
  AddScript("S", small);
  // Writes the archive again, now with both entries, and gives the player a new reader.
  OpenScenarios();
  P().StartScenario("S");
  // The two-byte entry would need a capacity of 4, but the 1003 from the larger one is kept.
  EXPECT_EQ(P().scriptCapacity, static_cast<int32_t>(a.Size() + 2));
}

TEST_F(InterpreterTest, StartingAMissingScenarioLeavesTheNewGamePaused) {
  AddScript("A", ScnAssembler().End());
  OpenScenarios();
  Counter<bool> menu_shows;
  P().OnWindowMenuShow = TScnHook<void(bool)>::Bind<&Counter<bool>::Hit>(&menu_shows);
  // Set through Fn directly, just so that the hook counts as bound and its clearing can be seen
  // below.
  P().OnButtonClick.Fn = [](void*, tagSBUTTON*) { return 1; };
  P().sysData.flagBytes[4] = 1;
  P().ResetAndStart("Nope");
  EXPECT_TRUE(P().paused);
  EXPECT_FALSE(P().running);
  // The requested name is kept although nothing was loaded, unlike a jump to a missing entry,
  // which keeps the old name.
  EXPECT_EQ(P().currentFile, "Nope");
  EXPECT_EQ(menu_shows.count, 1);
  EXPECT_FALSE(menu_shows.last);
  EXPECT_FALSE(P().OnButtonClick.Bound());
  EXPECT_TRUE(P().hostOption);
  EXPECT_EQ(P().sysData.flagBytes[4], 1);  // a new game keeps the variables
  EXPECT_EQ(ShownMessages().size(), 1u);
}

TEST_F(InterpreterTest, TextIdsMarkReadTextAndUnreadTextStopsReadOnlySkip) {
  ScnAssembler a;
  a.TextId(9).TextId(9).TextId(0x10000).TextId(10).End();
  AddScript("A", a);
  Start("A");
  P().readSkipStyle = 1;
  P().readOnlySkip = true;
  // Skipping is now allowed over read text only. textRead is set by hand so that SetSkip is
  // accepted, and the first id 9, still unread, then ends the skipping.
  P().textRead = true;
  P().SetSkip(true);
  ASSERT_TRUE(P().skipMode);
  P().sysData.readText[1] = 0;
  // Run one record at a time by looking at the state after each.
  P().RunScript();
  // Each id has one bit: byte id / 8, bit id % 8. Id 9 is byte 1, bit 1 (0x02) and id 10 is byte
  // 1, bit 2 (0x04).
  EXPECT_EQ(P().sysData.readText[1], 0x02 | 0x04);  // ids 9 and 10
  EXPECT_FALSE(P().skipMode);
  EXPECT_EQ(P().textColour, 15);
  // Id 0x10000 left textRead from the second 9 (read), and id 10 was unread.
  EXPECT_FALSE(P().textRead);
  // 8192 bytes hold the ids 0 to 65535. 0x10000 is the first one past them and must not touch the
  // last byte.
  EXPECT_EQ(P().sysData.readText[8192 - 1], 0);
  // The text id took a window record for the page.
  EXPECT_EQ(P().scnState.windowCount, 1);
  EXPECT_EQ(P().currentWindow, &P().scnState.windows[0]);
  EXPECT_EQ(P().scnState.windows[0].layoutId, -1);  // the engine has no layout yet
}

TEST_F(InterpreterTest, TextIsKeptInTheWindowRecordOnlyWhileItFits) {
  ScnAssembler a;
  a.TextId(1);
  const std::string line(250, 'a');
  for (int i = 0; i < 9; ++i) a.Text(line);
  a.End();
  AddScript("A", a);
  Start("A");
  // Every text ends the frame in psTyping, including the ninth, which is no longer kept in the
  // window record.
  for (int i = 0; i < 9; ++i) {
    P().RunScript();
    EXPECT_EQ(P().playState, psTyping);
  }
  const tagWINDOWREC& w = P().scnState.windows[0];
  // Records of 253 bytes: eight fit into the 2051 bytes of the field, the ninth does not.
  EXPECT_EQ(w.textCount, 8);
  // 8 * 253 = 2024 bytes are used. A ninth record would need 2277, so it is left out whole and the
  // write position stays.
  EXPECT_EQ(w.writePos, 8u * 253u);
  EXPECT_EQ(P().textRecord.String(0), line);
}

TEST_F(InterpreterTest, EndOfMessageWaitsForThePageUnlessTheWindowSaysNoWait) {
  ScnAssembler a;
  a.TextId(1).EndMessage().EndMessage().End();
  AddScript("A", a);
  Start("A");
  EXPECT_TRUE(P().RunScript());
  // The first end of message waits for the page and sets bit 2 in the window's flags.
  EXPECT_EQ(P().playState, psPageWait);
  EXPECT_EQ(P().scnState.windows[0].flags & 2u, 2u);
  P().scnState.windows[0].noWait = 1;
  // Takes the place of the reader turning the page, so that the second end of message runs.
  P().playState = psRunScript;
  EXPECT_TRUE(P().RunScript());
  EXPECT_EQ(P().playState, psRunScript);
  // noWait is used up by one end of message; the next one waits again unless it is set anew.
  EXPECT_EQ(P().scnState.windows[0].noWait, 0);
}

// The look-ahead passes over records such as flags until a layout or a text decides the answer:
// the layout's index, the current window for a text, or -1 for an unknown layout name or the end
// of the data.
TEST_F(InterpreterTest, PeekAndLookAheadForTheNextWindowLayout) {
  box_.NewTextLayout()->Name = "first";
  tagTXTLAYOUT* second = box_.NewTextLayout();
  second->Name = "second";
  ScnAssembler a;
  a.Flag('+', 1).Mark("L").Layout("second").Layout("none").End();
  ScnAssembler b;
  b.Mark("T").Flag('+', 1).Text("t").Layout("second").Mark("Z").Flag('+', 1);
  AddScript("A", a);
  AddScript("B", b);
  Start("A");
  EXPECT_EQ(P().PeekOp(), 'F');
  EXPECT_EQ(P().NextWindowLayoutId(), second->Index);
  // "second" takes 9 bytes: length, op, six letters and the NUL.
  P().pc = a.Offset("L") + 9;  // the record "none"
  EXPECT_EQ(P().PeekOp(), 'L');
  EXPECT_EQ(P().NextWindowLayoutId(), -1);
  P().StartScenario("B");
  P().scnState.curWindow = 3;
  // The text comes before the layout record, so the current window is the answer and "second" is
  // not reached.
  EXPECT_EQ(P().NextWindowLayoutId(), 3);
  P().pc = b.Offset("Z");
  EXPECT_EQ(P().NextWindowLayoutId(), -1);
  P().pc = b.Size();
  EXPECT_EQ(P().PeekOp(), 0);
}

TEST_F(InterpreterTest, StopEndsEverythingAndTellsTheHost) {
  AddScript("A", ScnAssembler().End());
  Start("A");
  P().bgmTrack = 4;
  EndLog log{0, true, &P()};
  P().OnScriptEnd = TScnHook<void(int)>::Bind<&EndLog::End>(&log);
  Counter<int32_t> menu;
  // A value the hook does not pass, so the 0 checked below must come from a call.
  menu.last = 5;
  P().OnMenuValue = TScnHook<void(int32_t)>::Bind<&Counter<int32_t>::Hit>(&menu);
  P().menuValue = 3;
  // Drops the calls made up to here, so that the list compared below holds just those of Stop, in
  // their order.
  sound_.calls.clear();
  P().Stop();
  EXPECT_EQ(P().playState, psEnded);
  EXPECT_FALSE(P().running);
  EXPECT_EQ(log.ended, 1);
  EXPECT_EQ(P().menuValue, 0);
  EXPECT_EQ(menu.count, 1);
  EXPECT_EQ(menu.last, 0);
  EXPECT_EQ(P().bgmTrack, 0);
  EXPECT_EQ(sound_.calls, (std::vector<std::string>{"StopWSM()", "StopWavAll()", "StopVoice()"}));
}

// The jump back never waits, so only the limit on records ends each Step. The script stays in
// psRunScript and goes on in the next frame.
TEST_F(InterpreterTest, AScriptLoopingWithoutWaitingGivesEveryFrameBack) {
  ScnAssembler a;
  a.Label("a").Jump("a").End();
  AddScript("A", a);
  Start("A");
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_FALSE(P().Step(false));
    EXPECT_TRUE(P().running);
    EXPECT_EQ(P().playState, psRunScript);
  }
}

TEST_F(InterpreterTest, ALoopThroughACallAndItsReturnReadsItsEntryABoundedNumberOfTimesAFrame) {
  ScnAssembler a;
  // The called label is in the same entry, yet its return (System 6) reads the entry again. That
  // costs far more than running a record and is charged to the frame's budget.
  a.Label("a").Register('+', 1, 'V', 1).Call("b").Jump("a").Label("b").System(6);
  AddScript("A", a);
  Start("A");
  // If each round costs at least kRecordsPerEntryLoad, the budget allows this many rounds at most;
  // the 1 covers a round begun before the budget ran out.
  constexpr int kMostRounds = TScnPlay::kRecordsPerFrame / TScnPlay::kRecordsPerEntryLoad + 1;
  for (int frame = 1; frame <= 2; ++frame) {
    EXPECT_FALSE(P().Step(false));
    EXPECT_EQ(P().playState, psRunScript);
    // The second frame has to get past the most the first one could reach, so this also fails if
    // the loop stops moving on.
    EXPECT_GT(P().sysData.registers[1], (frame - 1) * kMostRounds);
    EXPECT_LE(P().sysData.registers[1], frame * kMostRounds);
  }
}

// A loop whose jump searches its label from far down the entry: the records the search walks
// count against the frame's budget as the records run do.
TEST_F(InterpreterTest, ALabelSearchSpendsTheFramesRecordBudget) {
  constexpr int kAhead = 2000;  // records before the label
  ScnAssembler a;
  for (int i = 0; i < kAhead; ++i) a.Nop();
  a.Label("a").Register('+', 1, 'V', 1).Jump("a");
  AddScript("A", a);
  // Round cost is 2003: the register and the jump, then 2000 fillers and the label walked by the
  // search.
  Start("A");
  // A round runs two records and walks the label's records from the entry's start.
  constexpr int kRoundCost = 2 + kAhead + 1;
  for (int frame = 1; frame <= 2; ++frame) {
    EXPECT_FALSE(P().Step(false));
    EXPECT_EQ(P().playState, psRunScript);
    // The range of one round either way per frame allows for a round cut by the budget and
    // finished in the next frame.
    EXPECT_LE(P().sysData.registers[1], frame * (TScnPlay::kRecordsPerFrame / kRoundCost + 1));
    EXPECT_GE(P().sysData.registers[1], frame * (TScnPlay::kRecordsPerFrame / kRoundCost - 1));
  }
}

// A search or a skip longer than a frame's budget ends in the next frame, where it stopped:
// flag 1 is set by the record it leads to, flag 2 lies where it must never lead.
TEST_F(InterpreterTest, AWalkLongerThanAFramesBudgetGoesOnInTheNextFrame) {
  constexpr uint8_t kIf = 1, kElse = 3, kEndIf = 4;
  // Takes the script by value, so each case extends its own copy. Ten records more than the budget
  // make sure the walk cannot end in the first frame.
  auto far = [](ScnAssembler a) {
    for (uint32_t i = 0; i < TScnPlay::kRecordsPerFrame + 10; ++i) a.Nop();
    return a;
  };
  struct Case {
    const char* name;
    ScnAssembler code;
  };
  // Flag 9 is 0 in a new player, so the '+' test fails and skips to the end of the if, while the
  // '-' test holds and runs into the else, which skips as well.
  const Case cases[] = {
      {"a label far ahead",
       far(ScnAssembler().Jump("far").Flag('+', 2)).Label("far").Flag('+', 1).End()},
      {"no such label", far(ScnAssembler().Jump("none").Flag('+', 1)).End()},
      {"an if not taken",
       far(ScnAssembler().IfFlag(kIf, '+', 9).Flag('+', 2)).System(kEndIf).Flag('+', 1).End()},
      {"the else of an if taken", far(ScnAssembler().IfFlag(kIf, '-', 9).System(kElse).Flag('+', 2))
                                      .System(kEndIf)
                                      .Flag('+', 1)
                                      .End()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new player and a new writer for each case: the flags start at 0 and the archive holds a
    // single entry "A".
    player_ = std::make_unique<TScnPlay>(box_, &sound_);
    scenarios_ = testkit::ArcgWriter();
    AddScript("A", c.code);
    Start("A");
    EXPECT_FALSE(P().Step(false));
    // The first frame is used up by the walk. psRunScript shows that the script is held, not
    // ended, and the second Step picks the walk up again.
    EXPECT_EQ(P().sysData.flagBytes[1], 0);
    EXPECT_EQ(P().playState, psRunScript);
    EXPECT_FALSE(P().Step(false));
    EXPECT_EQ(P().sysData.flagBytes[1], 1);
    EXPECT_EQ(P().sysData.flagBytes[2], 0);
  }
}

// A save between the two frames of a cut search holds the place the search leads to.
TEST_F(InterpreterTest, ASaveEndsASearchTheBudgetCutShort) {
  ScnAssembler a;
  a.Jump("far");
  for (uint32_t i = 0; i < TScnPlay::kRecordsPerFrame + 10; ++i) a.Nop();
  a.Label("far").Flag('+', 1).End();
  AddScript("A", a);
  Start("A");
  P().Step(false);
  // Makes sure the search is really cut short; otherwise the checks after the save would prove
  // nothing.
  ASSERT_NE(P().walk, TScnPlay::TScnWalk::None);
  ASSERT_TRUE(P().SaveToFile(dir_ / "walk.Sav"));
  EXPECT_EQ(P().walk, TScnPlay::TScnWalk::None);
  // Saving finishes the search and moves pc to its target, but runs nothing there: flag 1 is still
  // 0.
  EXPECT_EQ(P().pc, a.Offset("far"));
  EXPECT_EQ(P().sysData.flagBytes[1], 0);
}

TEST_F(InterpreterTest, ALongScriptRunsToItsEndAcrossFrames) {
  // Four records a round; more rounds than one frame's budget allows.
  constexpr int16_t kRounds = 30000;
  static_assert(4u * kRounds > TScnPlay::kRecordsPerFrame);
  constexpr uint8_t kIf = 1, kEndIf = 4;
  ScnAssembler a;
  // The if holds while register 1 is below 30000 and jumps back. At 30000 it fails, the skip leads
  // to the end of the if, and flag 2 is set. The count stays within a signed 16-bit register.
  a.Label("a")
      .Register('+', 1, 'V', 1)
      .Nop()
      .IfRegister(kIf, 'V', '<', 0, 1, kRounds)
      .Jump("a")
      .System(kEndIf)
      .Flag('+', 2)
      .End();
  AddScript("A", a);
  Start("A");
  int frames = 0;
  // The limit of 100 frames keeps a script that never ends from hanging the test.
  while (P().playState != psEnded && frames < 100) {
    P().Step(false);
    ++frames;
  }
  EXPECT_EQ(P().playState, psEnded);
  EXPECT_GE(frames, 2);
  // The exact count shows that no round is lost or run twice where a frame cuts the loop.
  EXPECT_EQ(P().sysData.registers[1], kRounds);
  EXPECT_EQ(P().sysData.flagBytes[2], 1);
}

}  // namespace
