/*
 * Builds small part sets in memory, writes them to a temporary folder, loads them through the
 * engine and checks how parts, groups and animations draw, erase, hit-test and step. A set travels
 * from the picture and group tables through the writers to a file, then through LoadBAL into an
 * engine-owned set that the tests draw from. Results are read back as pixels of the back buffer
 * and as its dirty rectangle, so the fixture first fills the screen and the erase source with two
 * different greys. Tests that measure a dirty area reset it after any earlier drawing. The random
 * generator's state is shared with other code and is put back after each test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/anim/bal.h"
#include "graphics/anim/soanm.h"
#include "graphics/engine/dibbox.h"
#include "platform/random.h"
#include "tests/support/bal_writer.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using testkit::AnmFrame;
using Rgb = std::array<uint8_t, 3>;

constexpr int kWidth = 40;
constexpr int kHeight = 30;
constexpr uint8_t kScreen = 0xEE;  // the back buffer before drawing
constexpr uint8_t kErase = 0x40;   // the erase source

// An 8-bit part whose colour i is grey level i.
testkit::BmpPicture Indexed(int w, int h, std::vector<uint8_t> indexes) {
  testkit::BmpPicture p{w, h, 8, 0, 0, std::move(indexes), {}};
  // Entry 5 becomes 0x050505, so a drawn pixel can be compared with Grey(index) directly, whatever
  // the order of the colour bytes.
  for (uint32_t i = 0; i < 256; ++i) p.palette.push_back(i * 0x010101u);
  return p;
}

// These values serve as part numbers, so their order must stay the order of lib.images in
// Library(). Inserting a picture in one place but not the other makes the tests draw the wrong
// part.
enum Part { kMasked, kOpaque, kAlpha, kShifted, kSquare, kAbsent, kWide };

testkit::DblLibrary Library() {
  testkit::DblLibrary lib;
  // Index 0 sits at (1, 0) and the other five differ from one another or from the screen grey, so
  // a pixel tells both where it came from and whether it was painted.
  const std::vector<uint8_t> shape = {1, 0, 2,  //
                                      0, 3, 4};
  // Four bytes a pixel, the fourth being the coverage: 255 and 0 in the upper row, 128 and 64 in
  // the lower one. This gives a full copy, an untouched pixel and two blends.
  testkit::BmpPicture alpha{2,
                            2,
                            32,
                            0,
                            0,
                            {200, 100, 50, 255, 10, 20, 30, 0,  //
                             255, 255, 255, 128, 0, 0, 0, 64},
                            {}};
  lib.images = {
      {0, 0, 1, 0, Indexed(3, 2, shape), 0},         // kMasked: index 0 transparent
      {0, 0, 1, 0x30, Indexed(3, 2, shape), 0},      // kOpaque
      {0, 0, 1, 0, alpha, 0},                        // kAlpha
      {5, 1, 1, 0, Indexed(2, 2, {5, 5, 5, 5}), 0},  // kShifted: drawn 5 right, 1 down
      {0, 0, 1, 0, Indexed(4, 4, std::vector<uint8_t>(16, 7)), 0},  // kSquare
      {0, 0, 0, 0, {}, 0},                                          // kAbsent
      {0, 0, 1, 0x30, Indexed(6, 1, {9, 9, 9, 9, 9, 9}), 0},        // kWide
  };
  return lib;
}

// Group 0 "Stack": kSquare at (0, 0) under kShifted... item 0 is on top.
// Group 1 "Pair": kMasked at (0, 0) and kAlpha at (10, 0).
std::vector<testkit::AnmGroup> Groups() {
  // The two items of "Stack" overlap in row 2: kSquare fills x 0 to 3 and kWide x 0 to 5. A point
  // at x 1 shows which item is on top, and one at x 5 shows that the lower item was drawn at all.
  return {{"Stack", {{kSquare, 0, 0}, {kWide, 0, 2}}},
          {"Pair", {{kMasked, 0, 0}, {kAlpha, 10, 0}}}};
}

// Steps by the surface's own pixel size, so it serves 24-bit and 32-bit surfaces alike, and
// returns the three bytes in stored order without the coverage byte. It checks no bounds: x and y
// must lie inside the surface.
Rgb Px(const TDIBUnit& unit, int x, int y) {
  const uint8_t* p =
      unit.RowAt(y) + static_cast<std::size_t>(x) * static_cast<std::size_t>(unit.BytesPerPixel);
  return {p[0], p[1], p[2]};
}
Rgb Grey(uint8_t v) {
  return {v, v, v};
}

// Gives each test a screen of kScreen, an erase source of kErase and a loader for part sets. box_
// is declared after dir_, so the engine is destroyed before the folder that holds its files.
class PartAnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before a test can set the state itself, so that TearDown puts back what the test
    // found.
    saved_random_ = platform::RandomState();
    box_.CreateScreen(kWidth, kHeight);
    std::memset(box_.BackBuffer->Memory.data(), kScreen, box_.BackBuffer->Memory.size());
    bg_ = box_.NewSurface(kWidth, kHeight, "Bg");
    std::memset(bg_->Memory.data(), kErase, bg_->Memory.size());
    // StepAnim erases former pictures from this surface, which is why erased pixels come out as
    // kErase in the animation tests.
    box_.EraseSource = bg_;
  }
  void TearDown() override { platform::SetRandomState(saved_random_); }

  // Writes the shared groups and pictures with the given animations and loads them under the given
  // name. LoadBAL closes the handle on success, which is checked here for all callers. The engine
  // holds the set, so callers must not delete the returned pointer.
  TBal* LoadSet(const std::vector<testkit::AnmAnim>& anims, const std::string& name = "set") {
    testkit::AnmTables tables;
    tables.groups = Groups();
    tables.anims = anims;
    const auto path = dir_.Write(
        name + ".bal", testkit::WriteBal(testkit::WriteAnm(tables), testkit::WriteDbl(Library())));
    const platform::FileHandle handle = platform::FileOpenRead(path);
    TBal* set = box_.LoadBAL(handle, name);
    EXPECT_FALSE(platform::FileIsOpen(handle));
    return set;
  }
  TDIBUnit& Screen() { return *box_.BackBuffer; }

  testkit::TempDir dir_;
  TDIBBox box_;
  TDIBUnit* bg_ = nullptr;
  uint64_t saved_random_ = 0;
};

TEST_F(PartAnimTest, EightBitPartsThroughTheirColourTable) {
  TBal* set = LoadSet({});
  // A null target stands for the back buffer. The part is 3 by 2, so it covers x 10 to 12 and y 5
  // to 6, and the dirty area ends at 10 + 3 = 13 and 5 + 2 = 7.
  box_.DrawPart(nullptr, set, kMasked, 10, 5);
  EXPECT_EQ(Px(Screen(), 10, 5), Grey(1));
  EXPECT_EQ(Px(Screen(), 11, 5), Grey(kScreen));  // index 0: transparent
  EXPECT_EQ(Px(Screen(), 12, 6), Grey(4));
  EXPECT_EQ(Px(Screen(), 13, 5), Grey(kScreen));
  // The dirty area reaches one pixel past the part on the right and at the bottom.
  EXPECT_EQ(Screen().DirtyRect, (TDirtyRect{10, 5, 13, 7}));

  box_.DrawPart(nullptr, set, kOpaque, 20, 5);
  EXPECT_EQ(Px(Screen(), 21, 5), Grey(0));  // index 0 painted too

  box_.DrawPart(nullptr, set, kShifted, 10, 10);  // the entry's own offset is added
  // The offset (5, 1) moves the first pixel from (10, 10) to (15, 11); its left neighbour must
  // still be screen.
  EXPECT_EQ(Px(Screen(), 15, 11), Grey(5));
  EXPECT_EQ(Px(Screen(), 14, 11), Grey(kScreen));
}

TEST_F(PartAnimTest, PartsAreCutAtTheRightAndBottomAndSkippedOutside) {
  TBal* set = LoadSet({});
  // At x 38 two of the six columns fit on the screen, so the dirty rectangle stops at the screen's
  // edge, 40, and not at 38 + 6 = 44.
  box_.DrawPart(nullptr, set, kWide, kWidth - 2, kHeight - 1);
  EXPECT_EQ(Px(Screen(), kWidth - 1, kHeight - 1), Grey(9));
  EXPECT_EQ(Screen().DirtyRect, (TDirtyRect{kWidth - 2, kHeight - 1, kWidth, kHeight}));

  Screen().ResetDirtyRect();
  // A negative position skips the whole part instead of cutting it: at x -1 five columns of kWide
  // would still be in view, yet nothing may be drawn. The last two pairs lie just past the right
  // and bottom edges.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {kWidth, 0}, {0, kHeight}}) {
    box_.DrawPart(nullptr, set, kWide, x, y);
    box_.DrawPart(nullptr, set, kAlpha, x, y);
  }
  // An entry without a picture, a number past the last part and a negative number are ignored and
  // must not grow the dirty area.
  box_.DrawPart(nullptr, set, kAbsent, 0, 0);
  box_.DrawPart(nullptr, set, 99, 0, 0);
  box_.DrawPart(nullptr, set, -1, 0, 0);
  EXPECT_TRUE(Screen().DirtyRect.IsEmpty());
  EXPECT_EQ(Px(Screen(), 0, 0), Grey(kScreen));
}

TEST_F(PartAnimTest, ThirtyTwoBitPartsBlendByCoverage) {
  TBal* set = LoadSet({});
  box_.DrawPart(nullptr, set, kAlpha, 3, 4);
  EXPECT_EQ(Px(Screen(), 3, 4), (Rgb{200, 100, 50}));  // coverage 255: copied
  EXPECT_EQ(Px(Screen(), 4, 4), Grey(kScreen));        // coverage 0: left
  // Expected values come from the engine's own table, so its rounding is part of the expectation.
  // The two weights add up to 255: coverage 128 leaves 127 for the screen, and 64 leaves 191.
  const auto& m = box_.MulTable;
  EXPECT_EQ(Px(Screen(), 3, 5), Grey(static_cast<uint8_t>(m[128][255] + m[127][kScreen])));
  EXPECT_EQ(Px(Screen(), 4, 5), Grey(static_cast<uint8_t>(m[64][0] + m[191][kScreen])));
  // Here the rectangle ends on the last pixel: 2 by 2 at (3, 4) gives 4 and 5. The dirty area of a
  // 32-bit part has the same bounds, without the extra pixel that 8-bit parts add.
  EXPECT_EQ(box_.PartRect, (TRect{3, 4, 4, 5}));
  EXPECT_EQ(Screen().DirtyRect, (TDirtyRect{3, 4, 4, 5}));

  // Into a 32-bit picture: its coverage bytes stay.
  const auto path = dir_.Write("dst.bmp", testkit::WriteBmp(testkit::PatternPicture(4, 4, 32)));
  platform::File file = platform::File::OpenRead(path);
  TDIBUnit dst;
  ASSERT_TRUE(dst.Load(file.get()));
  // Byte 3 of row 1 is the coverage of pixel (0, 1), which kOpaque is about to paint, so a write
  // of four bytes instead of three would show up.
  const uint8_t alpha_before = dst.RowAt(1)[3];
  box_.DrawPart(&dst, set, kOpaque, 0, 1);
  EXPECT_EQ(Px(dst, 0, 1), Grey(1));
  EXPECT_EQ(dst.RowAt(1)[3], alpha_before);
  EXPECT_TRUE(dst.DirtyRect.IsEmpty());  // only the back buffer records its changes
}

TEST_F(PartAnimTest, RestoreCopiesTheErasedShapeFromTheBackground) {
  TBal* set = LoadSet({});
  // The enum values double as positions: the three parts land at x 0, 10 and 20, far enough apart
  // not to touch.
  for (Part part : {kMasked, kOpaque, kAlpha}) box_.DrawPart(nullptr, set, part, 10 * part, 5);
  Screen().ResetDirtyRect();
  for (Part part : {kMasked, kOpaque, kAlpha})
    box_.RestorePart(nullptr, bg_, set, part, 10 * part, 5);

  // Masked: only where the index is not 0.
  EXPECT_EQ(Px(Screen(), 0, 5), Grey(kErase));
  EXPECT_EQ(Px(Screen(), 1, 5), Grey(kScreen));
  // Opaque and 32-bit parts: the whole rectangle.
  EXPECT_EQ(Px(Screen(), 11, 5), Grey(kErase));
  EXPECT_EQ(Px(Screen(), 21, 5), Grey(kErase));
  EXPECT_EQ(Px(Screen(), 21, 6), Grey(kErase));
  EXPECT_EQ(Px(Screen(), 22, 5), Grey(kScreen));
  // The union of three restores. Its right edge comes from kAlpha: 20 + 2 = 22, so restoring a
  // 32-bit part reaches one past its last pixel, unlike drawing it.
  EXPECT_EQ(Screen().DirtyRect, (TDirtyRect{0, 5, 22, 7}));

  // Without a background only the dirty area grows.
  box_.DrawPart(nullptr, set, kOpaque, 30, 20);
  // Clears what DrawPart recorded, so the rectangle below can come from RestorePart alone.
  Screen().ResetDirtyRect();
  box_.RestorePart(nullptr, nullptr, set, kOpaque, 30, 20);
  EXPECT_EQ(Px(Screen(), 30, 20), Grey(1));
  EXPECT_EQ(Screen().DirtyRect, (TDirtyRect{30, 20, 33, 22}));
}

TEST_F(PartAnimTest, GroupsDrawItemZeroOnTopAndByNameOnlyIntoSurfacesWithTheirOwnDC) {
  TBal* set = LoadSet({});
  box_.DrawGroup(nullptr, set, 0, 2, 2);
  // With the group at (2, 2), row 4 holds kWide from x 2 to 7 and kSquare from x 2 to 5. Both
  // cover (2, 4), while (7, 4) belongs to kWide alone.
  EXPECT_EQ(Px(Screen(), 2, 4), Grey(7));  // kSquare (item 0) over kWide (item 1)
  EXPECT_EQ(Px(Screen(), 7, 4), Grey(9));

  TDIBUnit* memory = box_.NewSurface(kWidth, kHeight, "Mem");
  // Drawing by name needs a target with its own DC, drawing by index does not, so the same group
  // shows up in this surface on the second call. Group names match without regard to case: "stack"
  // finds "Stack".
  box_.DrawGroupByName(memory, set, "stack", 0, 0);
  EXPECT_EQ(Px(*memory, 0, 0), Grey(0));  // no DC of its own: nothing drawn
  box_.DrawGroup(memory, set, 0, 0, 0);
  EXPECT_EQ(Px(*memory, 0, 0), Grey(7));

  box_.DrawGroupByName(nullptr, set, "PAIR", 20, 10);
  EXPECT_EQ(Px(Screen(), 20, 10), Grey(1));
  EXPECT_EQ(Px(Screen(), 30, 10), (Rgb{200, 100, 50}));
  box_.RestoreGroupByName(nullptr, bg_, set, "Pair", 20, 10);
  EXPECT_EQ(Px(Screen(), 20, 10), Grey(kErase));
  EXPECT_EQ(Px(Screen(), 30, 10), Grey(kErase));

  Screen().ResetDirtyRect();
  // There are two groups, so index 2 is one past the last. Like an unknown name, it draws nothing
  // and leaves the dirty area empty.
  box_.DrawGroup(nullptr, set, 2, 0, 0);
  box_.DrawGroupByName(nullptr, set, "None", 0, 0);
  EXPECT_TRUE(Screen().DirtyRect.IsEmpty());
}

TEST_F(PartAnimTest, HitTestsCountTheRectangleOfEightAndThirtyTwoBitParts) {
  TBal* set = LoadSet({});
  struct Case {
    int part, x, y, px, py;
    bool hit;
  };
  // kMasked at (10, 5) covers x 10 to 12 and y 5 to 6, so 13 and 7 miss. kAlpha at (-1, -1) still
  // answers for the one pixel on the screen, although DrawPart skips parts at negative positions.
  const Case cases[] = {
      {kMasked, 10, 5, 10, 5, true}, {kMasked, 10, 5, 11, 5, true},  // transparent pixel
      {kMasked, 10, 5, 12, 6, true}, {kMasked, 10, 5, 13, 5, false}, {kMasked, 10, 5, 10, 7, false},
      {kMasked, 10, 5, 9, 5, false}, {kShifted, 0, 0, 5, 1, true},   {kShifted, 0, 0, 4, 1, false},
      {kShifted, 0, 0, 6, 2, true},  {kAlpha, -1, -1, 0, 0, true},  // coverage 0 there
      {kAlpha, -1, -1, 1, 0, false}, {kAbsent, 0, 0, 0, 0, false},   {99, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(box_.HitTestPart(set, c.part, c.x, c.y, c.px, c.py), c.hit)
        << c.part << " at " << c.x << "," << c.y << " asked " << c.px << "," << c.py;

  // Group "Stack": kSquare (0..3, 0..3) over kWide (0..5, 2).
  struct GroupCase {
    int px, py;
    int part_at;
  };
  // PartAt gives the item's place in the group and not its part number: kWide is part 6 but
  // answers 1. Item 0 wins where both lie under the point, and -1 means none.
  for (const GroupCase& c : {GroupCase{1, 2, 0}, {5, 2, 1}, {5, 3, -1}, {6, 2, -1}}) {
    EXPECT_EQ(box_.PartAt(set, 0, c.px, c.py), c.part_at) << c.px << "," << c.py;
    EXPECT_EQ(box_.HitTestGroup(set, 0, 0, 0, c.px, c.py), c.part_at >= 0);
  }
  EXPECT_TRUE(box_.HitTestGroup(set, 0, 10, 10, 15, 12));
  EXPECT_EQ(box_.PartAt(set, 5, 0, 0), -1);
  EXPECT_FALSE(box_.HitTestGroup(set, 5, 0, 0, 0, 0));
}

// Every case plays one animation from a fresh instance; each step's answer and the frame
// index after it.
struct Step {
  bool alive;
  // -1 once the animation has stopped. When alive is false and the index is 0 or more, the
  // animation is at rest or on hold.
  int frame;
};
struct StepCase {
  const char* what;
  std::vector<AnmFrame> frames;
  std::vector<Step> steps;
};

// The ops used below: 0 stops, 1 draws a part, 2 draws a group, 3 goes to the frame in operand, 4
// holds, 5 erases and waits, 6 waits at random, 7 erases. Others pass on to the next frame.
AnmFrame F(uint16_t op, uint16_t operand, uint16_t ticks) {
  return {op, operand, ticks, {}};
}

TEST_F(PartAnimTest, StepSequences) {
  // In the first case, 2 ticks keep the index at 1 for two steps, the second part moves it to 2,
  // and step 4 follows the zero-tick go-to and draws frame 0 again within the same step. Go-to
  // frames that lead back to each other without ticks must stop with -1, or a step would never
  // return.
  const StepCase cases[] = {
      {"part, part, loop back",
       {F(1, kMasked, 2), F(1, kSquare, 0), F(3, 0, 0)},
       {{true, 1}, {true, 1}, {true, 2}, {true, 1}, {true, 1}, {true, 2}}},
      {"go-to its own index",
       {F(1, kMasked, 0), F(3, 1, 0)},
       {{true, 1}, {false, -1}, {false, -1}}},
      {"go-to the frame count", {F(3, 1, 0)}, {{false, -1}}},
      {"go-to with ticks waits",
       {F(1, kMasked, 0), F(3, 0, 2)},
       {{true, 1}, {true, 0}, {true, 0}, {true, 1}}},
      {"hold after a part", {F(1, kMasked, 0), F(4, 0, 0)}, {{true, 1}, {false, 1}, {false, 1}}},
      {"hold after a part with ticks", {F(1, kMasked, 3), F(4, 0, 0)}, {{true, 1}, {false, 1}}},
      {"hold reached by a go-to",
       {F(1, kMasked, 0), F(3, 2, 0), F(4, 0, 0)},
       {{true, 1}, {true, 2}, {false, 2}}},
      {"rests after its last frame", {F(1, kMasked, 1)}, {{true, 1}, {false, 1}, {false, 1}}},
      {"stop", {F(0, 0, 5)}, {{false, -1}}},
      {"unknown op passes at once", {F(9, 0, 0), F(1, kMasked, 0)}, {{true, 2}, {false, 2}}},
      {"unknown op with ticks", {F(9, 0, 2), F(1, kMasked, 0)}, {{true, 1}, {true, 1}, {true, 2}}},
      {"unknown op last stops", {F(1, kMasked, 0), F(200, 0, 0)}, {{true, 1}, {false, -1}}},
      {"erase and wait",
       {F(1, kMasked, 0), F(5, 0, 2), F(0, 0, 0)},
       {{true, 1}, {true, 2}, {true, 2}, {false, -1}}},
      {"erase", {F(1, kMasked, 0), F(7, 0, 0), F(0, 0, 0)}, {{true, 1}, {true, 2}, {false, -1}}},
      {"random wait of operand 0", {F(6, 0, 9), F(0, 0, 0)}, {{true, 1}, {false, -1}}},
      {"zero-tick go-to cycle", {F(3, 1, 0), F(3, 0, 0)}, {{false, -1}, {false, -1}}},
      {"zero-tick pass and go-to cycle",
       {F(1, kMasked, 0), F(8, 0, 0), F(3, 1, 0)},
       {{true, 1}, {false, -1}}},
  };
  std::vector<testkit::AnmAnim> anims;
  // Each case becomes the animation at its own index, so anim.Anim = i below selects the frames
  // that belong to cases[i].
  for (const StepCase& c : cases) anims.push_back({c.what, c.frames});
  TBal* set = LoadSet(anims);

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const StepCase& c = cases[i];
    SCOPED_TRACE(c.what);
    SOANM anim;
    anim.SetBal(set);
    anim.Anim = static_cast<int>(i);
    for (std::size_t s = 0; s < c.steps.size(); ++s) {
      EXPECT_EQ(box_.StepAnim(&anim), c.steps[s].alive) << "step " << s + 1;
      EXPECT_EQ(anim.FrameIndex, c.steps[s].frame) << "step " << s + 1;
    }
    box_.EraseAnim(&anim);
  }
}

TEST_F(PartAnimTest, RandomWaitsDrawFromTheSharedGenerator) {
  TBal* set = LoadSet({{"r", {F(6, 5, 0), F(6, 5, 0), F(0, 0, 0)}}});
  SOANM anim;
  anim.SetBal(set);
  // A known start makes the two waits predictable. A value n after the modulo keeps the animation
  // in place for n + 1 steps.
  platform::SetRandomState(platform::kRandomStartState);
  // 346 % 5 = 1: two steps; then 13854878 % 5 = 3: four steps.
  std::vector<Step> got;
  // Seven steps: two for the first wait, four for the second, and one that reaches the stop frame.
  for (int s = 0; s < 7; ++s) {
    const bool alive = box_.StepAnim(&anim);
    got.push_back({alive, anim.FrameIndex});
  }
  const std::vector<std::pair<bool, int>> expected = {{true, 1}, {true, 1}, {true, 2},  {true, 2},
                                                      {true, 2}, {true, 2}, {false, -1}};
  for (std::size_t s = 0; s < expected.size(); ++s) {
    EXPECT_EQ(got[s].alive, expected[s].first) << s;
    EXPECT_EQ(got[s].frame, expected[s].second) << s;
  }
  // The state must have moved on, which shows that the waits drew from the shared generator and
  // not from a private one.
  EXPECT_NE(platform::RandomState(), platform::kRandomStartState);
}

TEST_F(PartAnimTest, StepsDrawAtThePositionAndEraseTheFormerPicture) {
  // No frame has ticks, so each step below plays exactly one frame: part, group, part, erase.
  TBal* set = LoadSet({{"walk", {F(1, kMasked, 0), F(2, 1, 0), F(1, kShifted, 0), F(7, 0, 0)}}});
  SOANM anim;
  anim.SetBal(set);
  anim.X = 4;
  anim.Y = 3;
  ASSERT_TRUE(box_.StepAnim(&anim));
  EXPECT_EQ(Px(Screen(), 4, 3), Grey(1));
  // Drawn points at the frame inside the set's tables, not at a copy, and is what hit tests and
  // the next erase go by.
  EXPECT_EQ(anim.Drawn, set->Tables.Frame(0, 0));
  // (5, 3) is the transparent pixel of kMasked and still counts. The part spans x 4 to 6, so 7
  // misses.
  EXPECT_TRUE(box_.HitTestAnim(&anim, 5, 3));  // the part's rectangle
  EXPECT_FALSE(box_.HitTestAnim(&anim, 7, 3));

  ASSERT_TRUE(box_.StepAnim(&anim));  // group "Pair": the part again at (4, 3), kAlpha at (14, 3)
  EXPECT_EQ(Px(Screen(), 14, 3), (Rgb{200, 100, 50}));
  EXPECT_TRUE(box_.HitTestAnim(&anim, 15, 4));
  EXPECT_FALSE(box_.HitTestAnim(&anim, 16, 4));

  ASSERT_TRUE(box_.StepAnim(&anim));  // the group is erased from the background
  EXPECT_EQ(Px(Screen(), 4, 3), Grey(kErase));
  EXPECT_EQ(Px(Screen(), 14, 3), Grey(kErase));
  // kShifted adds its offset (5, 1) to the position (4, 3), which gives (9, 4).
  EXPECT_EQ(Px(Screen(), 9, 4), Grey(5));

  ASSERT_TRUE(box_.StepAnim(&anim));  // op 7
  EXPECT_EQ(Px(Screen(), 9, 4), Grey(kErase));
  EXPECT_EQ(anim.Drawn, nullptr);
  EXPECT_FALSE(box_.HitTestAnim(&anim, 9, 4));

  // Paints over the screen so that the grey 1 checked at the end can only come from the step after
  // the reset.
  std::memset(Screen().Memory.data(), kScreen, Screen().Memory.size());
  box_.ResetAnim(&anim);
  EXPECT_EQ(anim.FrameIndex, 0);
  EXPECT_EQ(anim.Wait, 0);
  ASSERT_TRUE(box_.StepAnim(&anim));
  anim.FrameIndex = -1;  // stopped from outside: the picture stays, hit tests fail
  EXPECT_FALSE(box_.HitTestAnim(&anim, 4, 3));
  EXPECT_EQ(Px(Screen(), 4, 3), Grey(1));
}

TEST_F(PartAnimTest, InstanceWithoutASetOrAnimationAnswersFalseAndDrawsNothing) {
  SOANM none;
  EXPECT_FALSE(box_.StepAnim(&none));
  EXPECT_FALSE(box_.HitTestAnim(&none, 0, 0));
  box_.ResetAnim(&none);
  EXPECT_FALSE(box_.StepAnim(nullptr));

  TBal* set = LoadSet({{"a", {F(1, kMasked, 0)}}});
  SOANM beyond;
  beyond.SetBal(set);
  // The set holds one animation, so 1 is just past the end; -1 is tried next.
  beyond.Anim = 1;
  EXPECT_FALSE(box_.StepAnim(&beyond));
  beyond.Anim = -1;
  EXPECT_FALSE(box_.StepAnim(&beyond));
  EXPECT_TRUE(Screen().DirtyRect.IsEmpty());

  // A set whose file is no set has no animation; one whose tables are damaged keeps only
  // "Untitled0", which stops at once.
  const auto junk = dir_.Write("junk.bal", "not a part set at all, longer than its header...");
  platform::FileHandle handle = platform::FileOpenRead(junk);
  TBal* empty = box_.LoadBAL(handle, "junk");
  platform::FileClose(handle);  // a wrong magic leaves it open
  std::string bad_tables = testkit::WriteAnm({});
  // Spoils the first byte of the tables while the surrounding file stays well formed, so the set
  // still loads, with its fallback animation.
  bad_tables[0] = 'X';
  const auto damaged =
      dir_.Write("damaged.bal", testkit::WriteBal(bad_tables, testkit::WriteDbl(Library())));
  TBal* untitled = box_.LoadBAL(platform::FileOpenRead(damaged), "damaged");
  EXPECT_EQ(untitled->AnimIndex("Untitled0"), 0);
  for (TBal* s : {empty, untitled}) {
    SOANM anim;
    anim.SetBal(s);
    EXPECT_FALSE(box_.StepAnim(&anim));
  }
}

TEST_F(PartAnimTest, EngineKeepsSetsByNameAndInstancesKeepThemAlive) {
  TBal* set = LoadSet({{"a", {F(1, kMasked, 0)}}}, "Cursor");
  EXPECT_EQ(box_.FindBAL("Cursor"), set);
  // Set names are compared exactly, unlike the group names inside a set.
  EXPECT_EQ(box_.FindBAL("cursor"), nullptr);
  EXPECT_EQ(set->RefCount, 1);

  SOANM anim;
  anim.SetBal(set);
  // The instance takes its own reference beside the engine's, so clearing the engine's list brings
  // the count back to 1 and does not destroy the set.
  EXPECT_EQ(set->RefCount, 2);
  box_.Bals.clear();  // the engine lets go; the instance still plays
  EXPECT_EQ(set->RefCount, 1);
  EXPECT_TRUE(box_.StepAnim(&anim));
}  // the instance's release destroys the set (a leak or a double free fails the sanitizers)

TEST(SOANM, NameSplitsAtTheFirstDot) {
  struct Case {
    const char* name;
    const char* prefix;
    const char* suffix;
  };
  SOANM anim;
  EXPECT_EQ(anim.Name, "0");
  EXPECT_EQ(anim.Suffix, "0");
  EXPECT_EQ(anim.RefCount, 1);
  // Without a dot the whole name is the suffix and the prefix is empty. Later dots stay in the
  // suffix: "a.b.c" gives "a" and "b.c".
  for (const Case& c : {Case{"cursor.blink", "cursor", "blink"}, Case{"a.b.c", "a", "b.c"},
                        Case{"plain", "", "plain"}, Case{".x", "", "x"}, Case{"x.", "x", ""}}) {
    anim.SetName(c.name);
    EXPECT_EQ(anim.Name, c.name);
    EXPECT_EQ(anim.Prefix, c.prefix) << c.name;
    EXPECT_EQ(anim.Suffix, c.suffix) << c.name;
  }
}

}  // namespace
