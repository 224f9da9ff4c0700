// The demo game played headless for 60 seconds of game time: the main window over a headless
// window with the real fonts, a silent sound library and a fake clock (so that the frames'
// waits cost nothing), a new game started from the title in auto mode (the first choice taken
// with the keys), and the CPU time of every frame (the thread's own clock). Reports the mean and
// the worst frame; the goal for a whole frame is under 1 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/movie/fake_movie_player.h"
#include "app/shell/main_form.h"
#include "platform/clock.h"
#include "platform/message_sink.h"
#include "platform/optical_drives.h"
#include "platform/window/headless_window.h"
#include "scenario/audio/sound_library.h"
#include "scenario/core/scnplay.h"
#include "tests/support/temp_dir.h"
#include "tools/demo_game/demo_game.h"

namespace {

constexpr int kFrames = 60 * 1000 / static_cast<int>(TMainForm::kFrameMs);

double ThreadCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void BM_DemoAutoPlay60s(benchmark::State& state) {
  testkit::TempDir dir;
  demo::WriteDemoGame(dir / "game", dir / "saves");
  testkit::TempDir config;
  {
    std::filesystem::create_directories(config / "Quellmarin");
    FILE* ini = fopen((config / "Quellmarin" / "Install.ini").c_str(), "w");
    fprintf(ini, "[VX3.exe]\nFOLDER=%s\nSAVE_FOLDER=%s\n", (dir / "game").c_str(),
            (dir / "saves").c_str());
    fclose(ini);
  }
  setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  platform::FakeClock clock(1000);
  platform::SetClock(&clock);

  std::vector<double> frames;
  for (auto _ : state) {
    platform::HeadlessWindow window;
    platform::SetMessageSink(&window.MessageBox());
    TSilentSound sound;
    movie::FakeMoviePlayer movie;
    platform::FixedOpticalDrives drives;
    auto form = std::make_unique<TMainForm>(TMainFormHost{window, sound, movie, drives});
    if (!form->Initialize()) {
      state.SkipWithError("start-up failed");
      break;
    }
    form->Show();
    form->OnIdle();  // start-up's end: the title screen
    form->NewGame();
    form->Player().SetAutoMode(true);
    frames.clear();
    for (int i = 0; i < kFrames; ++i) {
      clock.Advance(TMainForm::kFrameMs);
      const double start = ThreadCpuUs();
      // Auto mode waits at a choice: the reader takes the first one with the keys.
      if (form->Player().playState == psChoiceWait) {
        form->OnKeyDown(platform::vk::kDown, 0);
        form->OnKeyDown(platform::vk::kEnter, 0);
      }
      form->OnIdle();
      frames.push_back(ThreadCpuUs() - start);
    }
    form.reset();
    platform::SetMessageSink(nullptr);
  }
  platform::SetClock(nullptr);
  if (frames.empty()) return;
  double sum = 0;
  for (double f : frames) sum += f;
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["mean_us"] = sum / static_cast<double>(frames.size());
  state.counters["worst_us"] = *std::max_element(frames.begin(), frames.end());
  std::sort(frames.begin(), frames.end());
  state.counters["p99_us"] = frames[frames.size() * 99 / 100];
}
BENCHMARK(BM_DemoAutoPlay60s)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
