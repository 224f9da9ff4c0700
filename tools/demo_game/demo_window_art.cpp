// The message window in its three colours, the choice panel in its two looks, and the click
// and page cursors.
#include <string>
#include <vector>

#include "platform/text_encoding.h"
#include "tests/support/bal_writer.h"
#include "tests/support/bmp_writer.h"
#include "tools/demo_game/demo_parts.h"

namespace demo {
namespace {

// 800 x 181 from y 419: a translucent-looking plate with a name plate at the top left.
std::string WindowFrame(uint32_t face, uint32_t edge) {
  Canvas frame(800, 181, 0);
  frame.VerticalGradient(0, 0, 800, 181, Mix(face, 0, 40), face);
  frame.Frame(8, 8, 784, 165, 2, edge);
  frame.Fill(250, 14, 200, 2, edge);  // under the speaker's name
  return testkit::WriteBmp(frame.Picture());
}

std::string ChoicePanelPicture(uint32_t face) {
  const Rect r = demo::ChoicePanel(0);
  Canvas panel(r.w, r.h, face);
  panel.VerticalGradient(3, 3, r.w - 6, r.h - 6, Mix(face, 0xFFFFFF, 40), face);
  panel.Frame(0, 0, r.w, r.h, 3, Mix(face, 0xFFFFFF, 120));
  return testkit::WriteBmp(panel.Picture());
}

// A small triangle pointing down (the click cursor) or a bar (the page cursor), with
// coverage so that the text shows around it.
testkit::BmpPicture CursorPicture(bool page) {
  Canvas cursor(16, 16, 0xF0E080, 32);
  cursor.Coverage(0, 0, 16, 16, 0);
  for (int row = 2; row < 14; ++row) {
    const int half = page ? 7 : (14 - row) * 7 / 12;
    cursor.Coverage(8 - half, row, half * 2, 1, 255);
  }
  return cursor.Picture();
}

std::string CursorSet() {
  testkit::DblLibrary library;
  testkit::AnmTables tables;
  const std::string names[2] = {platform::Utf8ToSjis("クリック"), platform::Utf8ToSjis("ページ")};
  for (uint16_t i = 0; i < 2; ++i) {
    library.images.push_back({0, 0, 1, 0, CursorPicture(i == 1), 0});
    tables.groups.push_back({names[i], {{i, 0, 0}}});
    // Draw the picture and leave it standing.
    tables.anims.push_back({names[i], {{1, i, 0, {}}, {0, 0, 0, {}}}});
  }
  return testkit::WriteBal(testkit::WriteAnm(tables), testkit::WriteDbl(library));
}

}  // namespace

void AddWindowArt(DemoArchive& graphics) {
  graphics.Add("data", "MainWin赤.bmp", WindowFrame(kWindowFace, 0xC04040));
  graphics.Add("data", "MainWin青.bmp", WindowFrame(0x102858, 0x4070D0));
  graphics.Add("data", "MainWin緑.bmp", WindowFrame(0x104020, 0x40B060));
  graphics.Add("data", "N_SEL.BMP", ChoicePanelPicture(kChoiceNormal));
  graphics.Add("data", "F_SEL.BMP", ChoicePanelPicture(kChoiceFocused));
  graphics.Add("data", "クリック.bal", CursorSet());
}

}  // namespace demo
