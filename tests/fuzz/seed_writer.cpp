// Writes the seed corpus of every target linked in: OUT/<target>/seed-<n>, after removing the
// seeds written before. With --list, prints the targets' names instead.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/file_io.h"
#include "tests/fuzz/fuzz_target.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_FOLDER | --list\n", argv[0]);
    return 2;
  }
  const std::string arg = argv[1];
  for (const fuzz::Target& target : fuzz::Targets()) {
    if (arg == "--list") {
      std::printf("%s\n", target.name.c_str());
      continue;
    }
    const std::filesystem::path folder = std::filesystem::path(arg) / target.name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    int n = 0;
    for (const std::string& seed : target.seeds()) {
      const auto path = folder / ("seed-" + std::to_string(n++));
      if (!platform::WriteFileAtomic(path, seed)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
      }
    }
    std::printf("%s: %d seeds\n", target.name.c_str(), n);
  }
  return 0;
}
