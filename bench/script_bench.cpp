// The longest frame a script that never waits can make: one step of the player, which ends
// once the frame's record budget is spent, over three loops: records run, a jump back that
// searches its label from the top of a long entry, and an if whose long branch is skipped.
// Beside it, memcpy of the bytes of one 800 x 600 24-bit screen.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "graphics/archive/arcload.h"
#include "graphics/engine/dibbox.h"
#include "scenario/core/scnplay.h"
#include "tests/support/arcg_writer.h"
#include "tests/support/scenario_assembler.h"
#include "tests/support/temp_dir.h"

namespace {

using testkit::ScnAssembler;

constexpr int kLongEntry = 20000;  // records before the label or inside the branch
constexpr uint8_t kIf = 1, kEndIf = 4;

ScnAssembler RunLoop() {
  ScnAssembler a;
  a.Label("a");
  for (int i = 0; i < 100; ++i) a.Register('+', 1, 'V', 1);
  a.Jump("a");
  return a;
}

ScnAssembler SearchLoop() {
  ScnAssembler a;
  for (int i = 0; i < kLongEntry; ++i) a.Nop();
  a.Label("a").Register('+', 1, 'V', 1).Jump("a");
  return a;
}

ScnAssembler SkipLoop() {
  ScnAssembler a;
  a.Label("a").IfFlag(kIf, '+', 9);
  for (int i = 0; i < kLongEntry; ++i) a.Nop();
  a.System(kEndIf).Jump("a");
  return a;
}

void Frame(benchmark::State& state, ScnAssembler (*script)()) {
  testkit::TempDir dir;
  testkit::ArcgWriter scenarios;
  scenarios.Add("A", script().Code());
  TDIBBox box;
  TScnPlay player(box);
  player.scenarioArchive = std::make_unique<TArcLoad>();
  if (!player.scenarioArchive->OpenArchive(dir.Write("VX3.SCB", scenarios.Build()).string())) {
    state.SkipWithError("the archive does not open");
    return;
  }
  player.StartScenario("A");
  for (auto _ : state) {
    player.Step(false);
    benchmark::DoNotOptimize(player.pc);
  }
  if (player.playState != psRunScript) state.SkipWithError("the loop ended");
}

void BM_FrameOfRecordsRun(benchmark::State& state) {
  Frame(state, RunLoop);
}
void BM_FrameOfLabelSearches(benchmark::State& state) {
  Frame(state, SearchLoop);
}
void BM_FrameOfBranchSkips(benchmark::State& state) {
  Frame(state, SkipLoop);
}

void BM_MemcpyScreen(benchmark::State& state) {
  constexpr std::size_t kScreenBytes = std::size_t{800} * 600 * 3;
  std::vector<uint8_t> from(kScreenBytes, 1), to(kScreenBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kScreenBytes);
    benchmark::DoNotOptimize(to.data());
  }
}

BENCHMARK(BM_FrameOfRecordsRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOfLabelSearches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOfBranchSkips)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyScreen)->Unit(benchmark::kMillisecond);

}  // namespace
