/*
 * Exercises the engine object: the tables its constructor builds, the back buffer, the glyph hook,
 * and the surfaces and images it owns. BackBuffer stays null until CreateScreen, so tests that
 * write or copy its pixels call that first. Surfaces are handed out as plain pointers owned by a
 * list, while images are stored under upper-cased names and found in any case. The last test
 * covers the global instance.
 */
#include "graphics/engine/dibbox.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/file_io.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(DIBBox, ConstructionBuildsTheTables) {
  TDIBBox box;
  EXPECT_EQ(box.ScreenWidth, 0);
  EXPECT_EQ(box.BackBuffer, nullptr);
  EXPECT_EQ(box.Shadow, 1);
  EXPECT_EQ(box.Edge, 0);
  EXPECT_EQ(box.GlyphMode, 0);
  EXPECT_EQ(box.TextColour, 15);
  EXPECT_EQ(box.CurrentLayoutIndex, -1);
  EXPECT_FALSE(box.UseMmx);
  EXPECT_EQ(box.GlyphBuffer, std::vector<uint8_t>(4096, 0));
  EXPECT_EQ(box.GlyphMatrix.M11, 0x10000);
  EXPECT_EQ(box.GlyphMatrix.M12, 0);

  // Entries are a * v / 255 rounded to nearest, which the pair around one half pins down: 1 * 128
  // / 255 is 0.502 and gives 1, while 1 * 127 / 255 is 0.498 and gives 0.
  for (auto [a, v, product] : {std::tuple{0, 200, 0},
                               {255, 200, 200},
                               {128, 255, 128},
                               {1, 128, 1},
                               {1, 127, 0},
                               {200, 100, 78}})
    EXPECT_EQ(box.MulTable[a][v], product) << a << " x " << v;
  // These levels agree with 255 * (i / 64) ^ 0.3, rounded: for i = 8 that is 136.65, hence 137.
  for (auto [i, level] : {std::pair{0, 0}, {1, 73}, {8, 137}, {32, 207}, {64, 255}})
    EXPECT_EQ(box.GammaTable[i], level) << i;

  EXPECT_EQ(box.Palette[1], (RgbQuad{255, 0, 0, 0}));  // red 0, green 0, blue 255
  EXPECT_EQ(box.Palette[13], (RgbQuad{175, 255, 255, 0}));
  EXPECT_EQ(box.ColourRefs[11], 63u | 63u << 8 | 255u << 16);

  // Ramp of colour 1 (blue): black, white, then from near white to the colour itself.
  const uint8_t* ramp = &box.ColourRamps[1 * TDIBBox::kRampBytes];
  EXPECT_EQ(std::vector<uint8_t>(ramp, ramp + 8),
            (std::vector<uint8_t>{0, 0, 0, 0, 255, 255, 255, 0}));
  // Entry 2 is 61/63 white plus 2/63 of the colour, each division truncated on its own: blue gets
  // 246 + 8 = 254, while red has only the white share, 246.
  const int c2 = 61 * 255 / 63;
  EXPECT_EQ(ramp[2 * 4 + 0], 2 * 255 / 63 + c2);
  EXPECT_EQ(ramp[2 * 4 + 2], c2);
  EXPECT_EQ(std::vector<uint8_t>(ramp + std::ptrdiff_t{63} * 4, ramp + std::ptrdiff_t{64} * 4),
            (std::vector<uint8_t>{255, 0, 0, 0}));
}

TEST(DIBBox, CreateScreenMakesTheBackBufferWithItsOwnDC) {
  TDIBBox box;
  box.CreateScreen(800, 600);
  ASSERT_NE(box.BackBuffer, nullptr);
  EXPECT_EQ(box.ScreenWidth, 800);
  EXPECT_EQ(box.BackBuffer->Width, 800);
  EXPECT_EQ(box.BackBuffer->BitCount(), 24);
  EXPECT_TRUE(box.BackBuffer->DC);
  EXPECT_TRUE(box.BackBuffer->DirtyRect.IsEmpty());
}

TEST(DIBBox, PackedByteSwitch) {
  TDIBBox box;
  box.SetMMX(true);
#if defined(__x86_64__)
  EXPECT_TRUE(box.UseMmx);  // every x86-64 processor has the unit
  // The function returns the feature flag in its own bit position, 1 << 23, rather than a plain 1.
  EXPECT_EQ(CpuHasMmx(), 0x800000);
#endif
  box.SetMMX(false);
  EXPECT_FALSE(box.UseMmx);
}

TEST(DIBBox, GlyphProbeAsksTheBoundHook) {
  TDIBBox box;
  box.GlyphMode = 1;
  EXPECT_FALSE(box.ProbeGlyphOutline());  // no back buffer: nothing changes
  EXPECT_EQ(box.GlyphMode, 1);

  box.CreateScreen(16, 16);
  struct Probe {
    bool answer;
    uint16_t asked = 0;
  } probe{true};
  // The hook is a function without captures plus a context pointer, so both the answer and the
  // recorded code travel through probe.
  box.GlyphProbe = {[](void* context, TDIBBox&, uint16_t code) {
                      auto* p = static_cast<Probe*>(context);
                      p->asked = code;
                      return p->answer;
                    },
                    &probe};
  EXPECT_TRUE(box.ProbeGlyphOutline());
  EXPECT_EQ(probe.asked, 0x8140);
  EXPECT_EQ(box.GlyphMode, 1);

  probe.answer = false;
  EXPECT_FALSE(box.ProbeGlyphOutline());
  EXPECT_EQ(box.GlyphMode, 0);

  box.GlyphMode = 1;
  box.GlyphProbe = {};
  EXPECT_FALSE(box.ProbeGlyphOutline());  // no font service bound: no grey glyphs
  EXPECT_EQ(box.GlyphMode, 0);
}

TEST(DIBBox, SurfacesAreOwnedByTheListOnly) {
  TDIBBox box;
  TDIBUnit* bg = box.NewSurface(8, 4, "Bg");
  TDIBUnit* work = box.NewDCSurface(8, 4, "Work");
  EXPECT_EQ(bg->Name, "Bg");
  EXPECT_FALSE(bg->DC);
  EXPECT_TRUE(work->DC);
  ASSERT_EQ(box.Surfaces.size(), 2u);

  // Deletion goes by membership in the list; foreign lives on the stack, so it must be neither
  // freed nor altered.
  TDIBUnit foreign;
  foreign.Create(2, 2, 24);
  box.DeleteSurface(&foreign);
  EXPECT_EQ(box.Surfaces.size(), 2u);
  EXPECT_EQ(foreign.Width, 2);
  box.DeleteSurface(bg);
  ASSERT_EQ(box.Surfaces.size(), 1u);
  EXPECT_EQ(box.Surfaces[0].get(), work);
}

TEST(DIBBox, CopyUnitNeedsTheSameShape) {
  TDIBBox box;
  box.CreateScreen(4, 3);
  TDIBUnit* a = box.NewSurface(4, 3, "A");
  TDIBUnit* small = box.NewSurface(3, 3, "S");
  std::memset(box.BackBuffer->Pixels, 0x5A, box.BackBuffer->PixelBytes());
  box.CopyUnit(a, nullptr);  // from the back buffer
  EXPECT_EQ(a->Pixels[5], 0x5A);
  EXPECT_TRUE(box.BackBuffer->DirtyRect.IsEmpty());
  box.CopyUnit(small, nullptr);
  EXPECT_EQ(small->Pixels[0], 0);
  std::memset(a->Pixels, 0x11, a->PixelBytes());
  box.CopyUnit(box.BackBuffer.get(), a);
  EXPECT_EQ(box.BackBuffer->Pixels[0], 0x11);
  EXPECT_TRUE(box.BackBuffer->DirtyRect.IsEmpty());  // copies grow no dirty rectangle
}

class ImageListTest : public ::testing::Test {
 protected:
  platform::FileHandle Open(std::string_view name, const std::string& bytes) {
    return platform::FileOpenRead(dir_.Write(name, bytes));
  }
  testkit::TempDir dir_;
  TDIBBox box_;
};

TEST_F(ImageListTest, NamesAreUpperCasedAndFoundInAnyCase) {
  testkit::BmpPicture p = testkit::PatternPicture(3, 2, 24);
  p.hot_x = 40;
  platform::FileHandle h = Open("a.bmp", testkit::WriteBmp(p));
  TDIBUnit* u = box_.LoadImageFromHandle(h, "MainWin.bmp");
  EXPECT_FALSE(platform::FileIsOpen(h));
  EXPECT_EQ(u->Name, "MAINWIN.BMP");
  EXPECT_EQ(u->HotX, 0);  // the list clears the hot spot
  EXPECT_EQ(box_.FindImage("mainwin.bmp"), u);
  EXPECT_EQ(box_.FindImage("MAINWIN.BMP"), u);
  EXPECT_EQ(box_.FindImage("mainwin"), nullptr);

  // A second picture under the same name: the first one stays the one found.
  TDIBUnit* again = box_.LoadImageFromHandle(Open("b.bmp", testkit::WriteBmp(p)), "mainwin.BMP");
  EXPECT_NE(again, u);
  EXPECT_EQ(box_.FindImage("MainWin.bmp"), u);

  // Clearing must drop the names too, or an old entry would hide the new picture loaded under the
  // same name.
  box_.ClearImages();
  EXPECT_EQ(box_.FindImage("MainWin.bmp"), nullptr);
  TDIBUnit* fresh = box_.LoadImageFromHandle(Open("c.bmp", testkit::WriteBmp(p)), "MainWin.bmp");
  EXPECT_EQ(box_.FindImage("MAINWIN.bmp"), fresh);
}

// Undecodable bytes still give a non-null entry that can be found, so callers have to check
// Loaded; a missing file, as in the next test, gives null and adds no entry.
TEST_F(ImageListTest, UnreadablePictureStillTakesItsPlace) {
  TDIBUnit* u = box_.LoadImageFromHandle(Open("junk.bmp", "not a picture at all"), "junk.bmp");
  EXPECT_FALSE(u->Loaded);
  EXPECT_EQ(box_.FindImage("JUNK.BMP"), u);
}

TEST_F(ImageListTest, LoadImageFileNamesByTheFileName) {
  dir_.Write("DATA/MainWin.bmp", testkit::WriteBmp(testkit::PatternPicture(3, 2, 24)));
  // The path is relative and differs from the disk in case and separator. The working directory is
  // restored before the first ASSERT, because a failure there leaves the test and would strand
  // later ones in the temporary directory.
  std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  TDIBUnit* u = box_.LoadImageFile("data\\mainwin.bmp");
  TDIBUnit* missing = box_.LoadImageFile("DATA\\none.bmp");
  std::filesystem::current_path(old);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->Name, "MAINWIN.BMP");
  EXPECT_TRUE(u->Loaded);
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(box_.Images.size(), 1u);
}

// Needs a process in which nothing has created the global box yet, and leaves the pointer null
// again for a repeated run.
TEST(DIBBoxGlobal, CreatedOnFirstUse) {
  ASSERT_EQ(gDIBBox, nullptr);
  TDIBBox& box = GetDIBBox();
  EXPECT_EQ(&GetDIBBox(), &box);
  EXPECT_EQ(gDIBBox, &box);
  DestroyDIBBox();
  EXPECT_EQ(gDIBBox, nullptr);
}

}  // namespace
