/*
 * Collects the targets that static Registration objects add at start-up, and backs the helpers
 * their entries and seeds call. A helper that fails goes through Check, which prints the reason
 * and aborts, so the fuzzer sees a crash. Path-based readers get the input through one in-memory
 * file that each call refills.
 */
#include "tests/fuzz/fuzz_target.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/file_io.h"

namespace fuzz {

std::vector<Target>& Targets() {
  // Built on first use, so registrations in other source files can run in any order.
  static std::vector<Target> targets;
  return targets;
}

Registration::Registration(std::string_view source_file, void (*run)(Input),
                           std::vector<std::string> (*seeds)()) {
  Targets().push_back({std::filesystem::path(source_file).stem().string(), run, seeds});
}

const std::string& InputFile(Input data) {
  static const int fd = memfd_create("vx3-fuzz-input", MFD_CLOEXEC);
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);
  Check(fd >= 0, "no in-memory file");
  // Emptied first, or a shorter input would keep the tail of a longer one before it.
  Check(ftruncate(fd, 0) == 0, "input file not emptied");
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = pwrite(fd, data.data() + done, data.size() - done, static_cast<off_t>(done));
    Check(n > 0, "input file not written");
    done += static_cast<std::size_t>(n);
  }
  return path;
}

std::string DataFile(std::string_view name) {
  const auto bytes = platform::ReadWholeFile(std::filesystem::path(VX3_TEST_DATA_DIR) / name);
  Check(bytes.has_value(), "test data file missing");
  return bytes.value_or("");
}

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace fuzz
