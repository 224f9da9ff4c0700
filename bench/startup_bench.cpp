// The main window's start-up over a generated game, up to the first picture the game presents
// (start-up, the first frame that finishes it, the first scenario step), with the real fonts
// and a headless window; and the program's resident memory once started. The frames' sleeps
// run on a fake clock, so only the work is timed. The goal: under 150 ms and under 100 MB.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/movie/fake_movie_player.h"
#include "app/shell/main_form.h"
#include "platform/clock.h"
#include "platform/message_sink.h"
#include "platform/optical_drives.h"
#include "platform/window/headless_window.h"
#include "scenario/audio/sound_library.h"
#include "tests/support/game_data_set.h"
#include "tests/support/temp_dir.h"

namespace {

struct Game {
  Game() {
    testkit::GameDataSet().Write(dir / "game", dir / "saves", dir / "config");
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    platform::SetClock(&clock);
  }
  testkit::TempDir dir;
  platform::FakeClock clock;
};

Game& TheGame() {
  static Game game;
  return game;
}

// A started form whose first picture has been presented.
struct Started {
  Started() {
    platform::SetMessageSink(&window.MessageBox());
    form = std::make_unique<TMainForm>(TMainFormHost{window, sound, movie, drives});
    form->Initialize();
    form->Show();
    form->OnIdle();  // start-up's end
    form->OnIdle();  // the first scenario step presents
  }
  ~Started() {
    form.reset();
    platform::SetMessageSink(nullptr);
  }
  platform::HeadlessWindow window;
  TSilentSound sound;
  movie::FakeMoviePlayer movie;
  platform::FixedOpticalDrives drives;
  std::unique_ptr<TMainForm> form;
};

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long kb = 0;
  while (status >> key)
    if (key == "VmRSS:" && status >> kb) break;
  return kb;
}

void BM_StartupToFirstPicture(benchmark::State& state) {
  TheGame();
  for (auto _ : state) {
    auto started = std::make_unique<Started>();
    benchmark::DoNotOptimize(started->window.screen().areas().size());
    state.PauseTiming();
    started.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToFirstPicture)->Unit(benchmark::kMillisecond);

void BM_ResidentAfterStartup(benchmark::State& state) {
  TheGame();
  std::unique_ptr<Started> started;
  for (auto _ : state) {
    started.reset();
    started = std::make_unique<Started>();
  }
  state.counters["rss_MB"] = static_cast<double>(ResidentKb()) / 1024.0;
}
BENCHMARK(BM_ResidentAfterStartup)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
