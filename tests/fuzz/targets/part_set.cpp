// Part sets ("BAL0" with its "ANM" tables and "DB0" library) loaded into the engine's list,
// then every part and group drawn, restored and hit-tested, and every animation stepped
// until it stops or has run a while.
#include <algorithm>

#include "graphics/anim/bal.h"
#include "graphics/anim/soanm.h"
#include "graphics/engine/dibbox.h"
#include "platform/file_io.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/bal_writer.h"
#include "tests/support/bmp_writer.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
// Image, group and animation counts come from the input, so this bounds the loops over them;
// kMaxSteps does the same for one animation's steps.
constexpr int kMaxEach = 16;
constexpr int kMaxSteps = 32;

// Lives as long as the process. The background is both the engine's erase source and the picture
// that Run passes to the restore calls.
struct Screen {
  TDIBBox box;
  TDIBUnit* background = nullptr;
  TDIBUnit* dc_surface = nullptr;
  Screen() {
    box.CreateScreen(kWidth, kHeight);
    background = box.NewSurface(kWidth, kHeight, "Bg");
    dc_surface = box.NewDCSurface(kWidth, kHeight, "Dc");
    box.EraseSource = background;
  }
};

void Run(fuzz::Input data) {
  static Screen screen;
  TDIBBox& box = screen.box;
  const platform::FileHandle handle = platform::FileOpenRead(fuzz::InputFile(data));
  TBal* set = box.LoadBAL(handle, "set");
  // A set that is not one leaves the handle open for its owner, as an archive's is.
  platform::FileClose(handle);
  // Goes one below the first index and, for counts up to 16, one past the last, so both
  // out-of-range sides are tried: 5 images give -1 to 5.
  for (int i = -1; i <= std::min(set->Images.Count, kMaxEach); ++i) {
    // The second place is 61,46, where a 3 by 2 part ends exactly at the edge of the 64 by 48
    // screen and a larger one is cut; the third starts off the top left.
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 3, kHeight - 2}, {-5, -7}}) {
      box.DrawPart(nullptr, set, i, x, y);
      box.RestorePart(nullptr, screen.background, set, i, x, y);
      box.HitTestPart(set, i, x, y, x + 1, y + 1);
    }
  }
  for (int g = -1; g <= std::min(set->Tables.GroupCount(), kMaxEach); ++g) {
    box.DrawGroup(nullptr, set, g, 3, 4);
    box.HitTestGroup(set, g, 3, 4, 5, 6);
    box.PartAt(set, g, 1, 1);
    // The out-of-range numbers tried above may have no group, and the calls by name need one to
    // take the name from. They draw on the DC surface, where the calls by number pass null.
    if (const tagANMGROUP* group = set->Tables.Group(g)) {
      box.DrawGroupByName(screen.dc_surface, set, group->Name, 2, 2);
      box.RestoreGroupByName(screen.dc_surface, screen.background, set, group->Name, 2, 2);
    }
  }
  for (int a = 0; a < std::min(set->Tables.AnimCount(), kMaxEach); ++a) {
    SOANM anim;
    anim.SetBal(set);
    anim.Anim = a;
    anim.X = 5;
    anim.Y = 5;
    // StepAnim returning false ends the loop; the limit of 32 ends an animation that would repeat
    // for ever.
    for (int s = 0; s < kMaxSteps && box.StepAnim(&anim); ++s) box.HitTestAnim(&anim, 6, 6);
    box.EraseAnim(&anim);
  }
  // The engine outlives the input, so its list would otherwise grow by a set per run. This comes
  // last because set is used up to here.
  box.Bals.clear();
}

// An 8-bit part whose colour i is grey level i.
testkit::BmpPicture Indexed(int w, int h, std::vector<uint8_t> indexes) {
  testkit::BmpPicture p{w, h, 8, 0, 0, std::move(indexes), {}};
  // Multiplying repeats the byte in all three channels: index 5 gives 0x050505.
  for (uint32_t i = 0; i < 256; ++i) p.palette.push_back(i * 0x010101u);
  return p;
}

std::vector<std::string> Seeds() {
  testkit::DblLibrary library;
  testkit::BmpPicture alpha = testkit::PatternPicture(2, 2, 32);
  // The second picture repeats the first with only its fourth field changed, and the last has no
  // size and no pixels.
  library.images = {{0, 0, 1, 0, Indexed(3, 2, {1, 0, 2, 0, 3, 4}), 0},
                    {0, 0, 1, 0x30, Indexed(3, 2, {1, 0, 2, 0, 3, 4}), 0},
                    {0, 0, 1, 0, alpha, 0},
                    {5, 1, 1, 0, Indexed(2, 2, {5, 5, 5, 5}), 0},
                    {0, 0, 0, 0, {}, 0}};
  std::vector<std::string> seeds;
  // One seed per table version; version 0 is paired with a version 0 library, the other three with
  // version 1.
  for (int version : {0, 2, 3, 4}) {
    testkit::AnmTables tables;
    tables.version = version;
    tables.groups = {{"Stack", {{0, 0, 0}, {3, 0, 2}}}, {"Pair", {{1, 0, 0}, {2, 10, 0}}}};
    // Between them the two animations use every value from 0 to 7 in the first field of a step.
    tables.anims = {{"walk",
                     {{1, 0, 2, {}},
                      {2, 1, 1, {}},
                      {5, 0, 1, {}},
                      {6, 3, 0, {}},
                      {7, 0, 0, {}},
                      {4, 0, 1, {}},
                      {3, 0, 0, {}}}},
                    {"still", {{1, 2, 1, {}}, {0, 0, 0, {}}}}};
    testkit::DblLibrary lib = library;
    lib.version = version == 0 ? 0 : 1;
    seeds.push_back(testkit::WriteBal(testkit::WriteAnm(tables), testkit::WriteDbl(lib)));
  }
  return seeds;
}

}  // namespace

VX3_FUZZ_TARGET(Run, Seeds);
