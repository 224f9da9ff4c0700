// The screen-effect op '*': a short effect on the clean picture "Bg" (quake, negative,
// colour flash, mosaic pulse), one step a frame in play state 17.
#include <array>
#include <utility>

#include "graphics/engine/dibbox.h"
#include "scenario/core/scnplay.h"
#include "scenario/transitions/scaled_blit.h"

namespace {

// Where the quake takes its picture from, frame by frame.
constexpr std::array<std::pair<int, int>, 6> kQuake = {
    {{-2, -8}, {0, 8}, {2, -4}, {0, 4}, {-2, -2}, {0, 2}}};

// Frames of the mosaic pulse before its closing frame.
constexpr int kPulseFrames = 30;

}  // namespace

TScnFlow TScnPlay::OpScreenEffect(const TScnRecord& record) {
  ExecScreenEffect(record);
  return TScnFlow::EndFrame;
}

void TScnPlay::ExecScreenEffect(const TScnRecord& record) {
  effectNumber = record.I16(0);
  UnmarkWindowsShown(/*forget_faces=*/false);
  fadeLevel = 0;
  fadeTo = 6;
  windowShown = false;
  windowImageShown = false;
  OnWindowShown.Fire(false);
  savedState = psRunScript;
  playState = psScreenEffect;
}

void TScnPlay::StepScreenEffect() {
  TDIBUnit* screen = box.BackBuffer.get();
  const int W = screenWidth, H = screenHeight;
  bool whole_screen = false;
  bool finished = true;
  if (screen && bgSurface) {
    switch (effectNumber) {
      case 0:  // quake
        whole_screen = true;
        // The position comes from the table only while it lies inside it.
        if (fadeLevel >= 0 && fadeLevel < fadeTo && fadeLevel < static_cast<int>(kQuake.size())) {
          const auto [dx, dy] = kQuake[static_cast<std::size_t>(fadeLevel)];
          transitions::StretchOver(*screen, *bgSurface, 8 + dx, 8 + dy, W - 16, H - 16,
                                   {zoomColumns, zoomRow, zoomRuns});
          ++fadeLevel;
          finished = false;
        } else {
          box.Blit(nullptr, bgSurface, 0, 0);
        }
        break;
      case 1:  // negative; "Bg" stays negative
        box.Negate(bgSurface);
        box.Blit(nullptr, bgSurface, 0, 0);
        break;
      case 2:  // the clean picture
        whole_screen = true;
        box.Blit(nullptr, bgSurface, 0, 0);
        break;
      case 3:
        whole_screen = true;
        box.Fill(screen, 255, 255, 255);
        break;
      case 4:
        whole_screen = true;
        box.Fill(screen, 255, 0, 0);
        break;
      case 5:
        whole_screen = true;
        box.Fill(screen, 0, 0, 255);
        break;
      case 6:  // mosaic pulse: blocks of 1, 2 ... 15, 16, 15 ... 2
        if (fadeLevel >= 0 && fadeLevel < kPulseFrames && workSurface) {
          ++fadeLevel;
          const int n = fadeLevel <= 15 ? fadeLevel : 32 - fadeLevel;
          box.Mosaic(workSurface, bgSurface, n);
          box.Blit(nullptr, workSurface, 0, 0);
          finished = false;
        } else {
          box.Blit(nullptr, bgSurface, 0, 0);
        }
        break;
      default:
        break;
    }
  }
  if (whole_screen && screen) screen->AddDirtyBounds({0, 0, W, H});
  dirty = true;
  if (!finished) return;
  windowShown = false;
  playState = savedState;
  OnWindowShown.Fire(false);
  HitTest(mouseX, mouseY);
}
