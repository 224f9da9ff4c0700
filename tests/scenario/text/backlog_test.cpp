// The backlog ring and the History screen: the ring's wrap and its cuts, the speaker lines
// with their voice records, paging with the scroller and the wheel, and the voice buttons.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/menu/menuman.h"
#include "graphics/text/txtlayout.h"
#include "platform/le_bytes.h"
#include "tests/scenario/text/text_window_fixture.h"
#include "tests/support/voice_pack_writer.h"

namespace {

using namespace texttest;
using testkit::ScnAssembler;

std::string Line(const TScnPlay& p, int n) {
  const uint8_t* line = p.GetBacklogLine(n);
  return line ? std::string(reinterpret_cast<const char*>(line), TScnPlay::kBacklogLineBytes)
              : std::string();
}

// Sets a pack voice as the current one, as a '#' record does.
void SetVoice(TScnPlay& p, uint32_t offset) {
  p.currentVoice.fill(0);
  const std::string record = testkit::PackVoiceRecord(3, {offset, 40});
  std::memcpy(p.currentVoice.data(), record.data(), record.size());
}

class BacklogTest : public TextWindowTest {};

TEST_F(BacklogTest, TheRingKeepsTheLast256LinesEachCutAt63Bytes) {
  for (int i = 0; i < 300; ++i) P().AddBacklogLine(("line " + std::to_string(i)).c_str());
  EXPECT_EQ(P().backlogCount, 256);
  EXPECT_EQ(Line(P(), 0).c_str(), std::string("line 44"));
  EXPECT_EQ(Line(P(), 255).c_str(), std::string("line 299"));
  EXPECT_EQ(Line(P(), 1000).c_str(), std::string("line 299")) << "past the count: the newest";

  const std::string long_text(70, 'x');
  P().AddBacklogLine(long_text.c_str());
  const std::string line = Line(P(), 255);
  EXPECT_EQ(line.substr(0, 63), long_text.substr(0, 63));
  EXPECT_EQ(line[63], '\0');

  P().ClearBacklog();
  EXPECT_EQ(P().GetBacklogLine(0), nullptr);
}

TEST_F(BacklogTest, SpeakerLinesCarryTheVoiceRecordWhole) {
  const std::string open = platform::texts::SpeakerOpen(), close = platform::texts::SpeakerClose();
  const std::string name(30, 'n');
  SetVoice(P(), 1234);
  P().AddBacklogSpeaker(name);
  std::string line = Line(P(), 0);
  EXPECT_EQ(line.substr(0, 36), "%" + open + name + close + '\0');
  EXPECT_EQ(line[36], '#');
  EXPECT_EQ(line.substr(37, 20),
            std::string(reinterpret_cast<const char*>(P().currentVoice.data()), 20));

  P().ForgetVoice();
  P().AddBacklogSpeaker(name);
  line = Line(P(), 1);
  EXPECT_EQ(line[35], '\0');
  EXPECT_EQ(line[36], '\0') << "no voice: a second NUL";

  // A name too long for the line gives way to the voice record, between characters.
  std::string kana;
  for (int i = 0; i < 25; ++i) kana += Sjis({kA});
  SetVoice(P(), 99);
  P().AddBacklogSpeaker(kana);
  line = Line(P(), 2);
  const std::size_t end = std::strlen(line.c_str());
  EXPECT_EQ(end, 1 + 2 + 36 + 2u) << "18 characters, the most that leave room";
  EXPECT_EQ(line[end + 1], '#');
  EXPECT_EQ(LeU32(reinterpret_cast<const uint8_t*>(line.data()) + end + 2 + 16), 99u);

  struct Hook {
    void Return(int) {}
  } hook;
  P().OnCallReturn = TScnHook<void(int)>::Bind<&Hook::Return>(&hook);
  P().AddBacklogLine("ignored");
  P().AddBacklogSpeaker("ignored");
  EXPECT_EQ(P().backlogCount, 3) << "nothing is kept while a call's return is awaited";
}

class HistoryTest : public TextWindowTest {
 protected:
  void SetUp() override {
    TextWindowTest::SetUp();
    MakeLayouts();
    // The scroller: next line, previous line, the slider from y 40 to 400, close.
    graphics_.Add("Data\\VscrBar.mbf",
                  testkit::WriteMenuBank({
                      {"N_NEXT", testkit::SolidPicture(10, 10, 24, 760, 580, 0xFFFFFF)},
                      {"N_PREV", testkit::SolidPicture(10, 10, 24, 760, 20, 0xFFFFFF)},
                      {"SV_BAR", testkit::SolidPicture(10, 10, 24, 760, 40, 0xFFFFFF)},
                      {"NV_BAR", testkit::SolidPicture(10, 10, 24, 760, 400, 0xFFFFFF)},
                      {"N_CLOSE", testkit::SolidPicture(10, 10, 24, 760, 5, 0xFFFFFF)},
                  }));
    pack_path_ = dir_.Write("voice.vpk", std::string(4096, 'v'));
    Start(ScnAssembler().Wait(0));
    P().SetVoicePack(pack_path_.string());
    P().LoadBacklogScroller("Data\\VscrBar.mbf");
    ASSERT_NE(P().backlogScroller, nullptr);
    history_ = Layout("History");
  }

  int Slider() { return P().backlogScroller->GetSliderValue(2); }

  // A message: the speaker (with a voice at offset voice, 0 for none), lines, the end.
  void Message(const std::string& speaker, uint32_t voice, int lines) {
    if (voice)
      SetVoice(P(), voice);
    else
      P().ForgetVoice();
    P().AddBacklogSpeaker(speaker);
    for (int i = 0; i < lines; ++i) P().AddBacklogLine(Sjis({kA, kI}).c_str());
    P().AddBacklogLine("/");
  }

  std::filesystem::path pack_path_;
  tagTXTLAYOUT* history_ = nullptr;
};

TEST_F(HistoryTest, OpensOnTheNewestPageAndPagesWithTheWheelAndTheScroller) {
  for (int i = 0; i < 10; ++i) Message("Taro", 0, 2);  // 40 lines; a page holds 20
  P().ToggleBacklog();
  ASSERT_TRUE(P().backlogMode);
  EXPECT_TRUE(P().paused);
  EXPECT_FALSE(P().windowShown);
  EXPECT_EQ(P().backlogScroller->GetSliderMax(2), 20);
  EXPECT_EQ(Slider(), 20);
  EXPECT_EQ(history_->Bounds.Top, 8);

  P().WheelDown();
  EXPECT_EQ(Slider(), 20) << "the slider stops at the newest page";
  P().dirty = false;
  P().WheelUp();
  P().WheelUp();
  EXPECT_EQ(Slider(), 18);
  EXPECT_TRUE(P().dirty) << "the page and the moved knob reach the window";
  P().BacklogScrollerClick(nullptr, 0);
  EXPECT_EQ(Slider(), 19);
  P().BacklogScrollerClick(nullptr, 1);
  EXPECT_EQ(Slider(), 18);
  for (int i = 0; i < 30; ++i) P().WheelUp();
  EXPECT_EQ(Slider(), 0);

  P().BacklogScrollerClick(nullptr, 3);
  EXPECT_FALSE(P().backlogMode);
  EXPECT_FALSE(P().paused);
  EXPECT_TRUE(P().windowShown);
  EXPECT_FALSE(P().backlogScroller->Visible);
}

// The line arrows repeat at every Step while the button is held; a quick click, released
// before the Step, moves one line and leaves no slider dragging.
TEST_F(HistoryTest, TheLineArrowRepeatsOnlyWhileHeldAndAQuickClickCounts) {
  for (int i = 0; i < 10; ++i) Message("Taro", 0, 2);
  P().ToggleBacklog();
  ASSERT_EQ(Slider(), 20);
  P().MouseMove(0, 765, 25);  // the previous-line arrow
  P().Step(true);
  P().MouseDown(0, 0, 765, 25);
  P().MouseUp(0, 0, 765, 25);
  P().Step(true);
  P().Step(true);
  EXPECT_EQ(Slider(), 19);

  P().MouseDown(0, 0, 765, 25);
  for (int i = 0; i < 3; ++i) P().Step(true);
  EXPECT_EQ(Slider(), 16);
  P().MouseUp(0, 0, 765, 25);
  P().Step(true);
  EXPECT_EQ(Slider(), 16);

  const tagMENUITEM& knob = *P().backlogScroller->Items[2];
  P().MouseMove(0, knob.LastX + 5, knob.LastY + 5);
  P().Step(true);
  ASSERT_EQ(P().backlogScroller->Focus, 2);
  P().MouseDown(0, 0, knob.LastX + 5, knob.LastY + 5);
  P().MouseUp(0, 0, knob.LastX + 5, knob.LastY + 5);
  P().Step(true);
  EXPECT_EQ(P().backlogScroller->Dragged, nullptr);
}

TEST_F(HistoryTest, AShortBacklogShowsEveryLineFromTheOldest) {
  Message("Taro", 0, 1);
  history_->Cache.reset();
  fonts_.ClearLog();
  P().ToggleBacklog();
  EXPECT_EQ(P().backlogScroller->GetSliderMax(2), 0);
  // The speaker line without its '%' (the ASCII name is drawn too), then the text line.
  EXPECT_EQ(RenderedCodes(), (std::vector<uint16_t>{0x8179, 'T', 'a', 'r', 'o', 0x817A, kA, kI}));
  P().ToggleBacklog();
  EXPECT_FALSE(P().backlogMode);

  P().ClearBacklog();
  P().ToggleBacklog();
  EXPECT_FALSE(P().backlogMode) << "an empty backlog does not open";
}

TEST_F(HistoryTest, VoiceButtonsOutlineAMessageAndReplayItsVoice) {
  Message("Taro", 0, 1);        // lines 0-2: no voice
  Message("Jiro", 1000, 2);     // lines 3-6: a voice
  Message("Saburo", 2000, 16);  // lines 7-24: its end lies on the next page
  P().ToggleBacklog();
  for (int i = 0; i < 5; ++i) P().WheelUp();
  ASSERT_EQ(Slider(), 0);
  ASSERT_EQ(P().voiceButtonCount, 2);
  const auto& jiro = P().voiceButtons[0];
  EXPECT_EQ(jiro.state, 1);
  EXPECT_EQ(jiro.left, history_->X + 8);
  EXPECT_EQ(jiro.right, 668);
  const int pitch = 24 + 1, descent = 6;  // History: 24-pixel characters, line spacing 1
  EXPECT_EQ(jiro.top, 30 + 3 * pitch - descent + 2);
  EXPECT_EQ(jiro.bottom, 30 + 7 * pitch - descent - 8);
  EXPECT_EQ(P().voiceButtons[1].state, 0) << "its message ends on the next page";

  // Hovering outlines the button and a click on the History screen plays its voice.
  P().MouseMove(0, 100, jiro.top + 5);
  P().Step(true);
  EXPECT_EQ(P().backlogFocus, 0);
  EXPECT_EQ(P().voiceButtons[0].state, 2);
  sound_.calls.clear();
  P().MouseDown(0, 0, 100, jiro.top + 5);
  P().Step(true);
  ASSERT_EQ(sound_.calls.size(), 1u);
  EXPECT_EQ(sound_.calls[0], "PlayVoice(" + pack_path_.string() + ",1000,40,100)");

  // The open button of the cut message takes no hover.
  EXPECT_TRUE(P().HitTestVoiceButtons(100, P().voiceButtons[1].top + 5)) << "the old one redrawn";
  EXPECT_EQ(P().backlogFocus, -1);
}

TEST_F(HistoryTest, DamagedRingLinesFromASaveAreDrawnWithinTheirBytes) {
  Message("Taro", 1000, 1);
  std::memset(P().backlog.data(), 0x82, P().backlog.size());  // lead bytes, no NUL anywhere
  P().backlogCount = 256;
  P().backlogHead = -7;
  P().ToggleBacklog();
  EXPECT_TRUE(P().backlogMode);
  std::memset(P().backlog.data(), '%', P().backlog.size());
  P().DrawBacklogPage();
  SUCCEED();
}

}  // namespace
