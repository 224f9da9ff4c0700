// The frame step over text: the fastest speed runs on in the frame that types, skipping runs
// through pages and stops at unread text, a click on a link word, and input on the History
// screen.
#include <gtest/gtest.h>

#include "scenario/text/link_words.h"
#include "tests/scenario/text/text_window_fixture.h"

namespace {

using namespace texttest;
using testkit::ScnAssembler;

class StepTextTest : public TextWindowTest {
 protected:
  void SetUp() override {
    TextWindowTest::SetUp();
    MakeLayouts();
    AddCursorSet();
  }
  bool Flag(int i) { return P().sysData.flagBytes[i] != 0; }
};

TEST_F(StepTextTest, AtTheFastestSpeedTheRecordsAfterATextRunInTheFrameThatTypesIt) {
  for (int speed : {0, 1}) {
    SCOPED_TRACE(speed);
    player_ = std::make_unique<TScnPlay>(box_, &sound_);
    P().InitScreen();
    scenarios_ = testkit::ArcgWriter();
    Start(ScnAssembler().TextId(1).Text(Sjis({kA})).Flag('+', 1).Wait(0));
    P().SetTextSpeed(speed);
    P().Step(true);  // the text record ends its frame
    ASSERT_EQ(P().playState, psTyping);
    EXPECT_FALSE(Flag(1));
    P().Step(true);
    EXPECT_EQ(Flag(1), speed == 0);
  }
}

TEST_F(StepTextTest, SkippingRunsThroughReadPagesAndStopsAtUnreadText) {
  ScnAssembler code;
  code.TextId(1).Text(Sjis({kA, kI})).EndMessage().TextId(2).Text(Sjis({kU})).EndMessage();
  code.Flag('+', 1).Wait(0);
  Start(code);
  P().sysData.readText[0] = 0x02;  // text 1 was read before, text 2 was not
  P().readSkipStyle = 1;
  P().SetSkipReadOnly(true);
  P().SetTextSpeed(3);
  P().textRead = true;
  P().SetSkip(true);
  ASSERT_TRUE(P().skipMode);
  // The text record, its typing, the end of the message: text 1 goes by without a wait.
  EXPECT_EQ(StepUntil([&] { return !P().skipMode; }, 20), 4);
  EXPECT_GT(StepUntil([&] { return P().pageCursorShown; }, 40), 0);
  EXPECT_EQ(P().playState, psPageWait);
  EXPECT_EQ(P().currentWindow->textCount, 1);  // the page of text 2
  EXPECT_FALSE(Flag(1));
}

struct LinkLog {
  std::vector<std::string> words;
  void Click(const std::string& word) { words.push_back(word); }
};

TEST_F(StepTextTest, ALeftClickOnAHoveredLinkWordGoesToTheHostOnly) {
  ScnAssembler code;
  code.TextId(1).Text("[10]" + Sjis({kA, '/', 'c'})).Flag('+', 1).Wait(0);
  Start(code);
  P().SetTextSpeed(0);
  StepUntil([&] { return P().playState == psClickWait; }, 10);
  ASSERT_EQ(P().linkList.size(), 1u);
  P().hoveredLink = P().linkList.front().get();

  // Without a handler the click does nothing at all.
  P().MouseDown(0, 0, 1, 1);
  P().Step(true);
  EXPECT_EQ(P().playState, psClickWait);

  LinkLog log;
  P().OnLinkClick = TScnHook<void(const std::string&)>::Bind<&LinkLog::Click>(&log);
  const int line = P().currentLayout->Line;
  P().MouseDown(0, 0, 1, 1);
  P().Step(true);
  EXPECT_EQ(log.words, (std::vector<std::string>{Sjis({kA})}));
  EXPECT_EQ(P().currentLayout->Line, line + 1);
  EXPECT_FALSE(Flag(1));  // the wait is the host's to end
}

TEST_F(StepTextTest, OnTheHistoryScreenKeysAreIgnoredAndARightClickClosesIt) {
  Start(ScnAssembler().TextId(1).Text(Sjis({kA, '/', 'c'})).Flag('+', 1).Wait(0));
  P().SetTextSpeed(0);
  StepUntil([&] { return P().playState == psClickWait; }, 10);
  P().ToggleBacklog();
  ASSERT_TRUE(P().backlogMode);
  Counter<TScnPlay*> closed;
  P().OnBacklogClosed = TScnHook<void(TScnPlay*)>::Bind<&Counter<TScnPlay*>::Hit>(&closed);

  P().KeyDown(13, 0);
  P().KeyDown(17, 0);
  P().MouseDown(0, 0, 5, 5);  // no scroller, no voice button under the pointer
  P().Step(true);
  EXPECT_TRUE(P().backlogMode);
  EXPECT_FALSE(P().skipMode);
  EXPECT_EQ(P().playState, psClickWait);

  P().MouseDown(1, 0, 5, 5);
  P().Step(true);
  EXPECT_FALSE(P().backlogMode);
  EXPECT_EQ(closed.count, 1);
  EXPECT_EQ(P().playState, psClickWait);  // the close does not advance the text
  EXPECT_FALSE(Flag(1));
}

}  // namespace
