// Text windows: selecting and closing them by layout name, the window drawn for a page with
// its name plate, the reader's hide and show, speakers with plates and faces, the windowless
// mode with its kept speaker lines, and pages from damaged save data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/bank/mbf.h"
#include "graphics/text/txtlayout.h"
#include "tests/scenario/text/text_window_fixture.h"
#include "tests/support/mbf_writer.h"

namespace {

using namespace texttest;
using testkit::ScnAssembler;
using testkit::SolidPicture;
using testkit::WriteBmp;

constexpr uint8_t kBg = 0x10;

std::string scn_bracket(const std::string& name) {
  return platform::texts::SpeakerOpen() + name + platform::texts::SpeakerClose();
}

class WindowTest : public TextWindowTest {
 protected:
  void SetUp() override {
    TextWindowTest::SetUp();
    MakeLayouts();
    graphics_.Add("FACE\\taro.bmp", WriteBmp(SolidPicture(20, 20, 24, 600, 300, 0x00FF00)));
    graphics_.Add("FACE\\jiro.bmp", WriteBmp(SolidPicture(20, 20, 24, 650, 300, 0x0000FF)));
  }

  void Begin(const ScnAssembler& code) {
    Start(code);
    std::memset(P().bgSurface->Pixels, kBg, P().bgSurface->PixelBytes());
  }

  // The "NAMES" bank: the empty plate and one name's plate, both at (10, 400).
  void LoadNamePlates() {
    testkit::MbfBank bank;
    bank.images = {{platform::texts::NamePlateClear(),
                    WriteBmp(SolidPicture(40, 10, 32, 10, 400, 0x808080)),
                    {}},
                   {"Taro", WriteBmp(SolidPicture(40, 10, 24, 10, 400, 0xFF0000)), {}}};
    const auto path = dir_.Write("names.mbf", testkit::WriteMbf(bank));
    box_.LoadMBF(path.string(), platform::FileOpenRead(path.string()), "NAMES");
    P().LoadCursors();
  }

  tagTXTLAYOUT* Window() { return box_.GetLayout(0); }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) P().Step(true);
  }
};

TEST_F(WindowTest, LayoutRecordsReplaceTheCurrentWindowAndCloseByName) {
  tagTXTLAYOUT* select1 = box_.NewTextLayout();  // choices need layouts start-up never makes
  select1->Name = "SELECT1";
  select1->Frame = frame_;
  Begin(ScnAssembler().Wait(0));
  struct Case {
    std::string name;
    int layout;  // the current record's layout afterwards, -1 for none
    int count;
  };
  const Case cases[] = {
      {"", 0, 1},
      {platform::texts::LayoutEventBlue(), 1, 1},
      {"no such layout", 0, 1},
      {"SELECT1", select1->Index, 1},
      {"SELECT2", 0, 1},
      {"-" + platform::texts::LayoutEvent(), -1, 0},
      {"-" + platform::texts::LayoutEvent(), -1, 0},  // no record left: only hidden
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    P().SelectWindow(c.name);
    EXPECT_EQ(P().scnState.windowCount, c.count);
    if (c.layout < 0) {
      EXPECT_EQ(P().currentWindow, nullptr);
    } else {
      ASSERT_EQ(P().currentWindow, &P().scnState.windows[0]);
      EXPECT_EQ(P().currentWindow->layoutId, c.layout);
      EXPECT_EQ(P().currentLayout, box_.GetLayout(c.layout));
    }
  }
  EXPECT_EQ(Window()->Visible, 0);
}

TEST_F(WindowTest, ClosingARecordKeepsTheCurrentOneOnItsRecord) {
  Begin(ScnAssembler().Wait(0));
  P().SelectWindow("");
  tagWINDOWREC* second = P().NewWindowRecord(box_.GetLayout(6));
  std::strcpy(second->speakerName, "second");
  P().currentWindow = second;
  P().SelectWindow("-" + platform::texts::LayoutEvent());
  EXPECT_EQ(P().scnState.windowCount, 1);
  ASSERT_EQ(P().currentWindow, &P().scnState.windows[0]);
  EXPECT_STREQ(P().currentWindow->speakerName, "second");
}

TEST_F(WindowTest, TheSubWindowClosesAfterATransitionAndLeavesTheCurrentRecord) {
  tagTXTLAYOUT* sub = box_.NewTextLayout();
  sub->Name = platform::texts::LayoutSub();
  sub->Frame = frame_;
  sub->FrameY = 419;
  Begin(ScnAssembler().Wait(0));
  P().SelectWindow("");
  P().NewWindowRecord(sub);
  ASSERT_EQ(P().scnState.windowCount, 2);
  EXPECT_EQ(P().GetWindowLayoutName(), platform::texts::LayoutEvent());
  P().CloseSubWindow();
  EXPECT_EQ(P().scnState.windowCount, 1);
  EXPECT_EQ(P().currentWindow, &P().scnState.windows[0]);
  EXPECT_EQ(sub->Visible, 0);
  EXPECT_EQ(ScreenPixel(5, 500), (std::array<uint8_t, 3>{kBg, kBg, kBg})) << "restored from Bg";
  P().CloseSubWindow();  // no record uses it any more
  EXPECT_EQ(P().scnState.windowCount, 1);
}

TEST_F(WindowTest, TheFirstTextDrawsTheWindowOverBgAndKeepsTheAreasUnderIt) {
  LoadNamePlates();
  Begin(ScnAssembler().TextId(1).Text(Sjis({kA})).Wait(0));
  RunFrames(2);
  // The frame is opaque: its colour lies over the picture.
  EXPECT_EQ(ScreenPixel(5, 500), (std::array<uint8_t, 3>{0x60, 0x40, 0x20}));
  // The empty name plate (grey) was composited over "Bg" at its hot spot.
  EXPECT_EQ(ScreenPixel(12, 402), (std::array<uint8_t, 3>{0x80, 0x80, 0x80}));
  ASSERT_NE(P().winUnit, nullptr);
  EXPECT_EQ(P().winUnit->Width, kFrameWidth);
  EXPECT_EQ(P().winUnit->HotY, 419);
  // The window rectangle: 26 columns and 3 lines of 20 pixels from (266, 465).
  EXPECT_EQ(Window()->Bounds, (TRect{266, 465, 266 + 26 * 20, 465 + 6 + 3 * 26 + 5 + 4}));
  TDIBUnit* win = Window()->PlayerUnits[1];
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->Width, 26 * 20);
  EXPECT_EQ(win->Height, 6 + 3 * 26 + 5 + 4);
  EXPECT_TRUE(P().windowShown);
  EXPECT_TRUE(P().windowImageShown);
  EXPECT_EQ(P().currentWindow->flags & 1u, 1u);
  EXPECT_EQ(P().currentWindow->textCount, 1);
}

TEST_F(WindowTest, HidingAndShowingRestoresTheScreenExactly) {
  Begin(ScnAssembler().TextId(1).Text(Sjis({kA, kI})).EndMessage().Wait(0));
  P().SetTextSpeed(0);
  RunFrames(3);
  ASSERT_EQ(P().playState, psPageWait);
  const std::vector<uint8_t> shown(box_.BackBuffer->Pixels,
                                   box_.BackBuffer->Pixels + box_.BackBuffer->PixelBytes());
  P().MouseDown(1, 0, 10, 10);
  P().Step(true);
  EXPECT_TRUE(P().windowHidden);
  EXPECT_FALSE(P().windowShown);
  EXPECT_EQ(ScreenPixel(5, 500), (std::array<uint8_t, 3>{kBg, kBg, kBg}));
  RunFrames(3);
  EXPECT_EQ(P().playState, psPageWait) << "the hidden window holds the script";
  P().MouseDown(0, 0, 10, 10);
  P().Step(true);
  EXPECT_FALSE(P().windowHidden);
  EXPECT_EQ(std::vector<uint8_t>(box_.BackBuffer->Pixels,
                                 box_.BackBuffer->Pixels + box_.BackBuffer->PixelBytes()),
            shown);
}

TEST_F(WindowTest, SpeakersShowPlatesAndFacesAndAnEmptyNameClearsThem) {
  LoadNamePlates();
  Begin(ScnAssembler()
            .TextId(1)
            .Speaker("Taro", "taro")
            .Text(Sjis({kA}))
            .Wait(0)
            .Speaker("Taro", "jiro")
            .Wait(0)
            .Speaker("")
            .Wait(0));
  P().SetTextSpeed(0);
  RunFrames(2);
  EXPECT_STREQ(P().currentWindow->speakerName, "Taro");
  EXPECT_STREQ(P().currentWindow->faceName, "taro");
  EXPECT_EQ(Window()->NamePlate, P().namePlates->FindUnit("Taro").get());
  EXPECT_EQ(ScreenPixel(12, 402), (std::array<uint8_t, 3>{0x00, 0x00, 0xFF}));   // the plate
  EXPECT_EQ(ScreenPixel(605, 305), (std::array<uint8_t, 3>{0x00, 0xFF, 0x00}));  // the face

  P().Advance();  // the second speaker: the old face is erased before the new one loads
  RunFrames(1);
  EXPECT_STREQ(P().currentWindow->faceName, "jiro");
  EXPECT_EQ(ScreenPixel(605, 305), (std::array<uint8_t, 3>{kBg, kBg, kBg}));
  ASSERT_NE(Window()->PlayerUnits[0], nullptr);
  EXPECT_EQ(Window()->PlayerUnits[0]->HotX, 650);

  P().Advance();
  RunFrames(1);
  EXPECT_EQ(Window()->NamePlate, nullptr);
  EXPECT_EQ(Window()->PlayerUnits[0], nullptr);
  EXPECT_STREQ(P().currentWindow->speakerName, "");
  EXPECT_STREQ(P().currentWindow->faceName, "");
  EXPECT_TRUE(P().speakerName.empty());
}

TEST_F(WindowTest, AMissingFaceIsReported) {
  Begin(ScnAssembler().TextId(1).Speaker("Taro", "nobody").Text(Sjis({kA})).Wait(0));
  P().SetTextSpeed(0);
  RunFrames(2);
  EXPECT_STREQ(P().currentWindow->faceName, "nobody");
  EXPECT_EQ(messages_.Messages(),
            (std::vector<std::string>{platform::texts::FileNotFound() + "FACE\\nobody.bmp"}));
}

TEST_F(WindowTest, WithoutNamePlatesTheSpeakerIsBracketedAndLongNamesAreCut) {
  std::string long_name;
  for (int i = 0; i < 40; ++i) long_name += Sjis({kA});  // 80 bytes
  Begin(ScnAssembler().TextId(1).Speaker("Taro").Wait(0).Speaker(long_name, long_name).Wait(0));
  RunFrames(1);
  const std::string taro = scn_bracket("Taro");
  EXPECT_EQ(std::string(P().currentWindow->speakerName), taro);
  EXPECT_EQ(Window()->Speaker, taro);
  P().Advance();
  RunFrames(1);
  // "【" + 30 characters + "】" fill 64 bytes: 31 whole characters fit within 63.
  EXPECT_EQ(std::strlen(P().currentWindow->speakerName), 62u);
  EXPECT_EQ(std::strlen(P().currentWindow->faceName), 62u);
}

TEST_F(WindowTest, TheWindowlessModeKeepsSpeakerLinesAndRendersThePageAgain) {
  const std::string file_t = "FileT";  // a layout without window image
  Begin(ScnAssembler()
            .Layout(file_t)
            .TextId(1)
            .Text(Sjis({kA}))
            .Speaker("Taro")
            .Text(Sjis({kI}))
            .Wait(0));
  P().SetTextSpeed(0);
  RunFrames(3);
  ASSERT_TRUE(P().noWindowMode);
  tagWINDOWREC& window = *P().currentWindow;
  EXPECT_EQ(window.textCount, 3);
  const std::size_t speaker_at = window.text[0];
  EXPECT_EQ(window.text[speaker_at + 1], '%') << "the speaker record is kept with the page";
  EXPECT_EQ(window.text[speaker_at + window.text[speaker_at] + 1], 0x09);
  // The screen is the picture halved.
  EXPECT_EQ(ScreenPixel(5, 5), (std::array<uint8_t, 3>{kBg / 2, kBg / 2, kBg / 2}));

  Layout(file_t)->Cache.reset();  // every character drawn is rendered
  fonts_.ClearLog();
  P().RenderWindowText();
  // The brackets of the speaker line ("Taro" is single bytes, which the instant layout
  // leaves out), then the text of the next line.
  const std::vector<uint16_t> expected = {kA, 0x8179, 0x817A, kI};
  EXPECT_EQ(RenderedCodes(), expected);
}

// A windowless page that begins with its speaker starts afresh like one that begins with
// text: the screen is darkened again and the page keeps its own records only.
TEST_F(WindowTest, AWindowlessPageBeginningWithASpeakerIsAFreshPage) {
  const std::string file_t = "FileT";  // a layout without window image
  Begin(ScnAssembler()
            .Layout(file_t)
            .TextId(1)
            .Speaker("Taro")
            .Text(Sjis({kA, '/', 'p'}))
            .TextId(2)
            .Speaker("Jiro")
            .Text(Sjis({kI}))
            .Wait(0));
  P().SetTextSpeed(0);
  const std::array<uint8_t, 3> darkened{kBg / 2, kBg / 2, kBg / 2};
  for (int page = 1; page <= 2; ++page) {
    SCOPED_TRACE(page);
    // The first page ends in a page wait, the second in the wait after it.
    StepUntil([this] { return P().playState == psPageWait || P().playState == psIdle; });
    ASSERT_TRUE(P().noWindowMode);
    EXPECT_EQ(ScreenPixel(5, 5), darkened);
    const tagWINDOWREC& window = *P().currentWindow;
    EXPECT_EQ(window.textCount, 2);
    EXPECT_EQ(window.text[1], '%');
    EXPECT_STREQ(reinterpret_cast<const char*>(window.text + 2), page == 1 ? "Taro" : "Jiro");
    if (page == 2) break;
    box_.Fill(box_.BackBuffer.get(), 0xFF, 0xFF, 0xFF);  // what the page left on the screen
    P().Advance();
    EXPECT_EQ(window.textCount, 0);  // the page is emptied when its wait ends
    EXPECT_EQ(window.writePos, 0u);
  }
  Layout(file_t)->Cache.reset();
  fonts_.ClearLog();
  P().RenderWindowText();
  EXPECT_EQ(RenderedCodes(), (std::vector<uint16_t>{0x8179, 0x817A, kI}));
}

TEST_F(WindowTest, DamagedPagesFromASaveAreNeverReadOrWrittenPastTheirField) {
  Begin(ScnAssembler().TextId(1).Text(Sjis({kA})).Text(Sjis({kI})).Wait(0));
  RunFrames(1);
  tagWINDOWREC& window = *P().currentWindow;
  window.writePos = 60000;
  window.textCount = 500;
  P().Advance();
  RunFrames(2);  // the second text record is not kept, nothing is written
  EXPECT_EQ(window.writePos, 60000u);
  // A relayout walks only whole records inside the field.
  window.text[0] = 200;
  window.text[200] = 255;
  P().RenderWindowText();
  P().RedrawMessageWindow();
  window.writePos = 2051;
  std::memset(window.text, 0xFF, sizeof window.text);
  P().RenderWindowText();
  SUCCEED();
}

TEST_F(WindowTest, RedrawingTheWindowLaysThePageOutAgainAndWaitsForTheReader) {
  Begin(ScnAssembler().TextId(1).Text(Sjis({kA, kI, '/', 'c', kU})).Wait(0));
  P().SetTextSpeed(0);
  RunFrames(2);
  ASSERT_EQ(P().playState, psClickWait);
  P().windowHidden = true;
  P().RedrawMessageWindow();
  EXPECT_EQ(P().playState, psClickWait) << "nothing while hidden";
  P().windowHidden = false;
  Window()->Cache.reset();
  fonts_.ClearLog();
  P().RedrawMessageWindow();
  EXPECT_EQ(RenderedCodes(), (std::vector<uint16_t>{kA, kI}));
  EXPECT_EQ(P().playState, psPageWait);
}

}  // namespace
