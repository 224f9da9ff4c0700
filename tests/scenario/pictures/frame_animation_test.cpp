// The frame-animation player: frames shown at the times of their table on the fake clock,
// once or in a loop, the transparent colour, the screen's edges, and damaged entries.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/game_strings.h"
#include "tests/scenario/pictures/pictures_fixture.h"
#include "tests/support/le_write.h"
#include "tests/support/tx04_encoder.h"
#include "tests/support/tx0_anim_writer.h"

namespace {

using testkit::ArcgWriter;
using testkit::Tx0Animation;

// Both surfaces get this colour before a test. It is none of the palette colours below, so a pixel
// that still shows it was not written by a frame.
constexpr uint32_t kBefore = 0x445566;
// Frame k is filled with colour index k + 1, whose palette colour is kColours[k + 1].
constexpr uint32_t kColours[] = {0x000000, 0x110000, 0x002200, 0x000033, 0x440044};

// Builds frames of one flat colour, so a single pixel tells which frame is on show: frame 0 is
// 0x110000, frame 2 is 0x000033. The five colours allow a count of up to 4, because frame k uses
// index k + 1.
Tx0Animation Frames(int count, uint32_t delay, int width = 8, int height = 6) {
  Tx0Animation a;
  a.width = width;
  a.height = height;
  a.palette.assign(std::begin(kColours), std::end(kColours));
  for (int k = 0; k < count; ++k)
    a.frames.push_back({std::vector<uint8_t>(static_cast<std::size_t>(width) * height,
                                             static_cast<uint8_t>(k + 1)),
                        delay});
  return a;
}

class FrameAnimationTest : public testkit::PicturesTest {
 protected:
  // The base set-up comes first because the lines after it use the player and its surfaces.
  // Starting from psRunScript lets a test tell a refused start, which leaves that state, from one
  // that went on to psFrameAnimation.
  void SetUp() override {
    PicturesTest::SetUp();
    platform::SetClock(&clock_);
    Paint(P().bgSurface, kBefore);
    Paint(Screen(), kBefore);
    P().playState = psRunScript;
  }
  // The clock is a member of the fixture, so the platform must let go of it before the fixture is
  // destroyed.
  void TearDown() override {
    platform::SetClock(nullptr);
    PicturesTest::TearDown();
  }

  void Open(const std::string& entry) {
    ArcgWriter graphics;
    graphics.Add("ANM\\OP", entry);
    OpenGraphics(graphics);
  }
  void Start(const Tx0Animation& a, uint8_t mode = 0) {
    Open(testkit::WriteTx0Animation(a));
    P().StartTx0("ANM\\OP", mode);
  }
  // The colour both "Bg" and the screen show at (x, y); 0xFFFFFFFF when they differ.
  uint32_t Shown(int x = 0, int y = 0) {
    const uint32_t bg = Rgb(P().bgSurface, x, y);
    return bg == Rgb(Screen(), x, y) ? bg : 0xFFFFFFFFu;
  }
  // Steps at each of the times (ms after the start) and notes the colour after each.
  std::vector<uint32_t> StepAt(std::initializer_list<uint32_t> times) {
    std::vector<uint32_t> seen;
    for (uint32_t t : times) {
      // Times count from kStart, not from the previous step: 98 and then 99 moves the clock by 1
      // ms. Once the play has ended no more steps are made, and the picture left behind is noted.
      clock_.Set(kStart + t);
      if (P().playState == psFrameAnimation) P().StepTx0();
      seen.push_back(Shown());
    }
    return seen;
  }

  static constexpr uint32_t kStart = 50000;
  platform::FakeClock clock_{kStart};
};

// Delays count in units of 33 ms, so with delay 3 frame 1 is due at 99 ms and frame 2 at 198. In
// mode 0 the last frame just marks the end of the play.
TEST_F(FrameAnimationTest, PlayedOnceItShowsAllButTheLastFrameAtTheirTimes) {
  Start(Frames(3, 3));
  EXPECT_EQ(P().playState, psFrameAnimation);
  EXPECT_EQ(Shown(), kColours[1]);
  EXPECT_EQ(Shown(7, 5), kColours[1]);
  // The archive's file is already closed although more frames are to come, so the later steps need
  // no open entry.
  EXPECT_EQ(P().graphicsArchive->Handle, platform::kNoFile);
  // Delay 3 waits 99 ms.
  EXPECT_EQ(StepAt({98, 99, 197}), (std::vector<uint32_t>{kColours[1], kColours[2], kColours[2]}));
  EXPECT_EQ(P().playState, psFrameAnimation);
  StepAt({198});  // frame 2 is due: the end, without showing it
  EXPECT_EQ(P().playState, psRunScript);
  EXPECT_EQ(Shown(), kColours[2]);
  EXPECT_TRUE(P().tx0Pixels.empty());
}

// With delay 1, frame 1 is due 33 ms after 0xFFFFFFD0, at 0xFFFFFFF1. The clock then reads 5, a
// smaller number, so the step has to judge by the unsigned difference, 0x35 = 53, and not by
// comparing the two readings.
TEST_F(FrameAnimationTest, FramesFallDueAcrossTheWrapOfTheClock) {
  clock_.Set(0xFFFFFFD0u);
  Start(Frames(3, 1));
  clock_.Set(0xFFFFFFF0u);  // 32 ms later
  P().StepTx0();
  EXPECT_EQ(Shown(), kColours[1]);
  clock_.Set(0x5);  // 53 ms later
  P().StepTx0();
  EXPECT_EQ(Shown(), kColours[2]);
}

// With delay 0 a frame is due at every step, even while the clock stands still. The frames run 1,
// 2, 1, 2; frame 0 is seen just once, at the start.
TEST_F(FrameAnimationTest, ALoopGoesBackToTheSecondFrameUntilStopped) {
  Start(Frames(3, 0), 'L');
  EXPECT_EQ(StepAt({0, 0, 0, 0, 0, 1}),
            (std::vector<uint32_t>{kColours[2], kColours[3], kColours[2], kColours[3], kColours[2],
                                   kColours[3]}));
  P().StopTx0();
  EXPECT_EQ(P().playState, psRunScript);
  EXPECT_TRUE(P().tx0Packed.empty());
}

TEST_F(FrameAnimationTest, TheFrameStepShowsFramesOnTimeUntilARightClick) {
  // The animation hands control back to a script, so one must be loaded. Its wait is what leaves
  // the player in psIdle at the end of the test.
  AddScript("scene", testkit::ScnAssembler().Wait(0).End());
  OpenScenarios();
  P().StartScenario("scene");
  Start(Frames(3, 1), 'L');
  auto frame_at = [&](uint32_t t) {
    clock_.Set(kStart + t);
    P().Step(true);
    return Shown();
  };
  // With delay 1 the changes fall at 33, 66, 99 and 132 ms; the calls at 20 and 70 lie between
  // them and must keep the picture.
  EXPECT_EQ(frame_at(20), kColours[1]);
  EXPECT_EQ(frame_at(33), kColours[2]);
  EXPECT_EQ(frame_at(66), kColours[3]);
  EXPECT_EQ(frame_at(70), kColours[3]);
  EXPECT_EQ(frame_at(99), kColours[2]);
  P().MouseDown(0, 0, 1, 1);  // a left click does not stop it
  EXPECT_EQ(frame_at(132), kColours[3]);
  // The next frame would be due at 165, so at 133 the picture stays and the new state comes from
  // the right click.
  P().MouseDown(1, 0, 1, 1);
  frame_at(133);
  EXPECT_EQ(P().playState, psIdle);  // back in the script, which ran on to its wait
  EXPECT_TRUE(P().tx0Pixels.empty());
  EXPECT_EQ(Shown(), kColours[3]);  // the last frame stays as the clean picture
}

// There is no second frame to go back to, so the loop has to show frame 0 again instead of reading
// past the frame table.
TEST_F(FrameAnimationTest, ASingleFrameLoopsOnItself) {
  Start(Frames(1, 0), 'L');
  EXPECT_EQ(StepAt({0, 0, 0}), (std::vector<uint32_t>(3, kColours[1])));
  EXPECT_EQ(P().playState, psFrameAnimation);
}

TEST_F(FrameAnimationTest, IndexTwoFiftyFiveLetsTheCleanPictureShowThrough) {
  Tx0Animation a = Frames(2, 0);
  a.frames[0].indexes[0] = 255;
  a.frames[0].indexes[9] = 255;  // row 1, column 1
  Start(a);
  EXPECT_EQ(Shown(0, 0), kBefore);
  EXPECT_EQ(Shown(1, 1), kBefore);
  EXPECT_EQ(Shown(1, 0), kColours[1]);
}

TEST_F(FrameAnimationTest, AFrameSmallerThanTheScreenLiesAtTheTopLeft) {
  Tx0Animation a = Frames(2, 0, 5, 3);
  a.frames[0].indexes[4] = 4;   // top right
  // With five columns, index 10 is 2 * 5 + 0, which is column 0 of row 2.
  a.frames[0].indexes[10] = 3;  // bottom left
  Start(a);
  EXPECT_EQ(Shown(4, 0), kColours[4]);
  EXPECT_EQ(Shown(0, 2), kColours[3]);
  EXPECT_EQ(Shown(5, 0), kBefore);
  EXPECT_EQ(Shown(0, 3), kBefore);
}

TEST_F(FrameAnimationTest, AFrameLargerThanTheScreenIsCutAtItsEdges) {
  Tx0Animation a = Frames(3, 0, kWidth + 5, kHeight + 3);
  // On a screen 64 wide a frame row has 69 pixels, so this is index 3 * 69 + 63 = 270: row 3, last
  // visible column. Stepping through the frame by the screen's width would put the mark elsewhere.
  a.frames[0].indexes[static_cast<std::size_t>(3 * (kWidth + 5) + kWidth - 1)] = 4;
  Start(a);
  EXPECT_EQ(P().playState, psFrameAnimation);
  EXPECT_EQ(Shown(kWidth - 1, kHeight - 1), kColours[1]);
  EXPECT_EQ(Shown(kWidth - 1, 3), kColours[4]);  // rows count from the top of the frame
  StepAt({0});
  EXPECT_EQ(Shown(kWidth - 1, kHeight - 1), kColours[2]);
}

TEST_F(FrameAnimationTest, ExpansionIsCutAtTheEdgesOfASmallerUnit) {
  Start(Frames(2, 0, kWidth, kHeight));
  TDIBUnit small;
  small.Create(5, 4, 24);
  // StartTx0 shows frame 0 and then decodes the next one ahead of time, which is why a direct call
  // writes the colour of frame 1.
  P().ExpandTx0Frame(&small);  // the buffer holds frame 1 by now
  EXPECT_EQ(Rgb(&small, 4, 3), kColours[2]);
  EXPECT_EQ(Rgb(&small, 0, 0), kColours[2]);
  TDIBUnit grey;  // no colour bytes to write: left alone
  grey.Create(2, 2, 24);
  // The unit is created with 24 bits and then claims one byte per pixel, so BytesPerPixel alone
  // decides. This call and the null one have no expectation; they must simply return.
  grey.BytesPerPixel = 1;
  P().ExpandTx0Frame(&grey);
  P().ExpandTx0Frame(nullptr);
}

TEST_F(FrameAnimationTest, AMissingEntryStartsNothingAndIsReported) {
  Open("");
  P().StartTx0("ANM\\NONE", 'L');
  EXPECT_EQ(P().playState, psRunScript);
  EXPECT_EQ(Shown(), kBefore);
  EXPECT_EQ(messages_.Messages(),
            (std::vector<std::string>{platform::texts::FileNotFound() + "ANM\\NONE"}));
}

// A bad header or first frame must be found before anything is drawn or the state changes, and the
// buffers and the archive entry must be released again.
TEST_F(FrameAnimationTest, DamagedHeadersAndFramesAreRefused) {
  const std::string good = testkit::WriteTx0Animation(Frames(3, 0));
  auto with_le32 = [&](std::size_t at, uint32_t v) {
    std::string e = good;
    testkit::PutLe32(e, at, v);
    return e;
  };
  // As the cases use it, a table entry holds the stream's offset at +0 and its size at +4.
  const std::size_t frame0 = testkit::kTx0TableAt;
  // Some limits are passed by just one: 257 frames, or a stream of 8 * 6 + 1024 + 1 = 1073 bytes
  // where 1072 fit. The offset 0xFFFFFFF0 wraps when a size is added, so a check of the 32-bit sum
  // alone would see a small number.
  const struct {
    const char* what;
    std::string entry;
  } cases[] = {
      {"short of the header", good.substr(0, testkit::kTx0HeaderBytes - 1)},
      {"no frames", with_le32(testkit::kTx0FrameCountAt, 0)},
      {"257 frames", with_le32(testkit::kTx0FrameCountAt, 257)},
      {"width 0", with_le32(testkit::kTx0WidthAt, 0)},
      {"negative height", with_le32(testkit::kTx0HeightAt, 0xFFFFFFFFu)},
      {"a width without a stride", with_le32(testkit::kTx0WidthAt, 0x7FFFFFFFu)},
      {"more pixels than a picture may have", with_le32(testkit::kTx0HeightAt, 0x2000000u)},
      {"a stream larger than the buffer", with_le32(frame0 + 4, 8 * 6 + 1024 + 1)},
      {"a stream past the entry", with_le32(frame0, static_cast<uint32_t>(good.size()))},
      {"an offset that wraps", with_le32(frame0, 0xFFFFFFF0u)},
      {"an entry cut in the first stream", good.substr(0, testkit::kTx0HeaderBytes + 4)},
      {"not a stream", with_le32(frame0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.entry);
    P().playState = psRunScript;
    P().StartTx0("ANM\\OP", 'L');
    EXPECT_EQ(P().playState, psRunScript);
    EXPECT_EQ(Shown(), kBefore);
    EXPECT_TRUE(P().tx0Pixels.empty());
    EXPECT_EQ(P().graphicsArchive->Handle, platform::kNoFile);
  }
}

TEST_F(FrameAnimationTest, ADamagedLaterFrameEndsThePlay) {
  std::string entry = testkit::WriteTx0Animation(Frames(4, 0));
  // Sets the stream size of frame 2. Frames 0 and 1 are decoded by the start, so the damage comes
  // to light during the first step.
  testkit::PutLe32(entry, testkit::kTx0TableAt + 2 * testkit::kTx0EntryBytes + 4, 0xFFFFu);
  Open(entry);
  P().StartTx0("ANM\\OP", 'L');
  EXPECT_EQ(P().playState, psFrameAnimation);
  P().StepTx0();  // shows frame 1, then frame 2 cannot be read
  EXPECT_EQ(Shown(), kColours[2]);
  EXPECT_EQ(P().playState, psRunScript);
  EXPECT_TRUE(P().tx0Pixels.empty());
}

TEST_F(FrameAnimationTest, TheStateWithoutAnAnimationReturnsToTheScript) {
  P().playState = psFrameAnimation;  // as a load restores it
  P().StepTx0();
  EXPECT_EQ(P().playState, psRunScript);
}

// Success returns the number of decoded bytes, 4 * 3 = 12. Failure has two values, 0 and -1, so a
// caller that tests for 0 alone would miss the second.
TEST(FrameDecoder, IsThePictureDecoder) {
  std::vector<uint8_t> rows(12);
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i * 5);
  const std::string stream = testkit::EncodeTx04(rows, 4, 3);
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
  std::vector<uint8_t> out(12 + 1024);
  EXPECT_EQ(TScnPlay::DecodeTx0Frame(bytes, out), 12);
  EXPECT_TRUE(std::equal(rows.begin(), rows.end(), out.begin()));
  std::string other = stream;
  other[3] = '3';
  EXPECT_EQ(
      TScnPlay::DecodeTx0Frame({reinterpret_cast<const uint8_t*>(other.data()), other.size()}, out),
      0);
  const uint8_t none[] = {'T', 'X', '1', '4'};
  EXPECT_EQ(TScnPlay::DecodeTx0Frame(none, out), -1);
}

}  // namespace
