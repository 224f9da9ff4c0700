// The real program on the demo game, driven through the X server (XTest) of a virtual display
// and read back from it: one demo game written per test program, and for each test fresh
// settings and save folders, with the steps a player takes. Include it last: it brings in
// Xlib, whose macros (None, Bool, Status) clash with names in other headers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/game_strings.h"
#include "platform/text_encoding.h"
#include "tests/support/temp_dir.h"
#include "tools/demo_game/canvas.h"
#include "tools/demo_game/demo_game.h"
#include "tools/demo_game/demo_layout.h"

#include "tests/support/x_program.h"

namespace demotest {

using demo::Rect;
using testkit::XProgram;

// One demo game for the whole program: writing it takes a while.
inline const std::filesystem::path& DemoInstall() {
  static testkit::TempDir dir;
  static const std::filesystem::path install = [] {
    demo::WriteDemoGame(dir / "game", dir / "seed-saves");
    return dir / "game";
  }();
  return install;
}

class DemoGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x_.Connect()) << "needs an X display with XTest: run under xvfb-run";
    const std::filesystem::path install = DemoInstall();
    std::filesystem::create_directories(Saves());
    std::filesystem::copy_file(install.parent_path() / "seed-saves" / "VX3_X.SAV",
                               Saves() / "VX3_X.SAV");
    std::filesystem::create_directories(dir_ / "config" / "Quellmarin");
    std::ofstream(dir_ / "config" / "Quellmarin" / "Install.ini")
        << "[VX3.exe]\nFOLDER=" << InstallFolder().string() << "\nSAVE_FOLDER=" << Saves().string()
        << "\n";
  }

  // With VX3_FAILED_SCREEN set, a failed test leaves the screen it ended on in that file
  // (a PPM picture), to see what the program showed instead.
  void TearDown() override {
    const char* shot = std::getenv("VX3_FAILED_SCREEN");
    if (!shot || !HasFailure()) return;
    const std::vector<uint32_t> screen = x_.Pixels(0, 0, 800, 600);
    if (screen.empty()) return;
    std::ofstream out(shot, std::ios::binary);
    out << "P6\n800 600\n255\n";
    for (uint32_t p : screen)
      out << static_cast<char>(p >> 16) << static_cast<char>(p >> 8) << static_cast<char>(p);
  }

  // The folder the program is installed in: the shared demo game unless a test makes its
  // own copy.
  virtual std::filesystem::path InstallFolder() const { return DemoInstall(); }
  std::filesystem::path Saves() const { return dir_ / "saves"; }

  void Start() {
    ASSERT_TRUE(x_.Start(VX3_PROGRAM, dir_ / "config", dir_.path()));
    ASSERT_TRUE(x_.FindWindow(caption_)) << "the game's window did not appear";
    ASSERT_TRUE(WaitForBand(demo::kTitleBand)) << "no title screen";
  }

  // Closes the window as its close button does and answers the quit question with OK.
  void Quit() {
    EXPECT_EQ(x_.CloseAndConfirm(caption_), 0) << "no quit question, or the program did not end";
  }

  bool WaitForBand(uint32_t band) {
    return XProgram::WaitFor([&] { return x_.Shows(demo::kBandProbeX, demo::kBandProbeY, band); });
  }
  // A button shows the state whose border colour is border.
  bool Shows(Rect button, uint32_t border) { return x_.Shows(button.x + 1, button.y + 1, border); }
  bool WaitFor(Rect button, uint32_t border) {
    return XProgram::WaitFor([&] { return Shows(button, border); });
  }
  void Click(Rect r) { x_.Click(r.CentreX(), r.CentreY()); }
  // Clicks where no button lies: the message moves on.
  void ClickAway() { x_.Click(120, 360); }
  // Clicks away, a little apart, until check passes; false when it never did.
  bool ClickAwayUntil(const std::function<bool()>& check,
                      std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    return XProgram::WaitFor(
        [&] {
          if (check()) return true;
          ClickAway();
          std::this_thread::sleep_for(std::chrono::milliseconds(400));
          return false;
        },
        timeout);
  }

  // Bright pixels of the message text in the line (0-2) of the window: the typed text.
  int Ink(int line) {
    const Rect text = demo::MessageText();
    const std::vector<uint32_t> pixels = x_.Pixels(text.x, text.y + line * 26, text.w, 22);
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) {
      return ((p >> 16) & 0xFF) > 0xB0 && ((p >> 8) & 0xFF) > 0xB0 && (p & 0xFF) > 0xB0;
    }));
  }
  // Waits until the text of line stops changing for a while, and answers its ink.
  int SettledInk(int line) {
    int last = -1, same = 0;
    XProgram::WaitFor([&] {
      const int now = Ink(line);
      same = now == last ? same + 1 : 0;
      last = now;
      return same >= 8;
    });
    return last;
  }
  // The pixels of r once they have stopped changing for a while.
  std::vector<uint32_t> Settled(Rect r) {
    std::vector<uint32_t> last;
    int same = 0;
    XProgram::WaitFor([&] {
      std::vector<uint32_t> now = x_.Pixels(r.x, r.y, r.w, r.h);
      same = now == last ? same + 1 : 0;
      last = std::move(now);
      return same >= 8;
    });
    return last;
  }
  // The message text's pixels once the page has stopped changing for a while.
  std::vector<uint32_t> SettledPage() { return Settled(demo::MessageText()); }
  // Most of row y shows the sky's colour there (stars and hills may hide a little of it).
  bool SkyShows(demo::Sky sky, int y) {
    const uint32_t expected = demo::Mix(sky.top, sky.bottom, y * 255 / 599);
    const std::vector<uint32_t> row = x_.Pixels(0, y, 800, 1);
    return std::count(row.begin(), row.end(), expected) > 600;
  }
  bool WaitForSky(demo::Sky sky) {
    return XProgram::WaitFor([&] { return SkyShows(sky, 60); });
  }
  // The first choice panel shows its normal edge.
  bool ChoiceShows() {
    const Rect choice = demo::ChoicePanel(0);
    return x_.Shows(choice.x + 1, choice.y + 1, demo::Mix(demo::kChoiceNormal, 0xFFFFFF, 120));
  }

  testkit::TempDir dir_;
  XProgram x_;
  const std::string caption_ = platform::SjisToUtf8(platform::texts::GameCaption());
};

}  // namespace demotest
