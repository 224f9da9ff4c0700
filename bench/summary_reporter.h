// The console report of a benchmark program that keeps each case's time (the median of the
// repetitions when --benchmark_repetitions is set) and its "allocs" counter, so that the
// program can print its own summary table after the runs.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  enum class Clock { kReal, kCpu };
  struct Entry {
    double micros = 0;  // every case reports in microseconds
    double allocs = 0;
    bool median = false;
  };

  explicit SummaryReporter(Clock clock) : clock_(clock) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      Entry& e = times_[run.run_name.str()];
      if (median || !e.median) {
        e.micros = clock_ == Clock::kReal ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
        e.median = e.median || median;
        auto it = run.counters.find("allocs");
        e.allocs = it == run.counters.end() ? 0 : static_cast<double>(it->second);
      }
    }
  }

  const std::map<std::string, Entry>& Times() const { return times_; }
  // The time of the named case, 0 when it did not run.
  double Micros(const std::string& name) const {
    auto it = times_.find(name);
    return it == times_.end() ? 0.0 : it->second.micros;
  }
  bool HaveMedians() const {
    for (const auto& [name, e] : times_)
      if (e.median) return true;
    return false;
  }

 private:
  Clock clock_;
  std::map<std::string, Entry> times_;
};

// The body of a benchmark program's main: registers the cases, runs them through the
// reporter, then prints the summary from what the reporter kept.
template <class Register, class Print>
int RunWithSummary(int argc, char** argv, SummaryReporter::Clock clock, Register register_all,
                   Print print_summary) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  register_all();
  SummaryReporter reporter(clock);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print_summary(reporter);
  benchmark::Shutdown();
  return 0;
}
