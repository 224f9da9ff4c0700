// The frame every fuzz target is written in. A file of targets/ holds one target: its entry,
// which hands the input to a reader the way the program does and frees everything, and its
// seeds, made with the test kit's writers. The target takes the file's name; nothing else
// needs to list it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

using Input = std::span<const uint8_t>;

struct Target {
  std::string name;
  void (*run)(Input data);
  std::vector<std::string> (*seeds)();
};

// Every target linked into the program, in start-up order.
std::vector<Target>& Targets();

struct Registration {
  Registration(std::string_view source_file, void (*run)(Input),
               std::vector<std::string> (*seeds)());
};

// A host path whose file holds exactly data until the next call, for readers that take a
// path or a handle. The file lives in memory; one per process.
const std::string& InputFile(Input data);

// A file of tests/data, for seeds made by real tools.
std::string DataFile(std::string_view name);

// Stops the run with a report when a reader broke a promise of its interface.
void Check(bool holds, const char* what);

}  // namespace fuzz

#define VX3_FUZZ_TARGET(run, seeds) \
  static const ::fuzz::Registration vx3_fuzz_registration(__FILE__, run, seeds)
