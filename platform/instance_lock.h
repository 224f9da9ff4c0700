// Keeps a second copy of the game from starting: an exclusive lock on a file in the user's
// runtime folder, held for the life of the process. Where that file cannot be made (no
// runtime folder, or one that is missing or read-only), a file of the user's own in the
// temporary folder serves instead.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class InstanceLock {
 public:
  // Tries the files in order: the first that can be opened decides whether this process
  // holds the lock or another instance does; one that cannot be made passes to the next.
  explicit InstanceLock(std::vector<std::filesystem::path> files = DefaultFiles());
  explicit InstanceLock(const std::filesystem::path& file)
      : InstanceLock(std::vector<std::filesystem::path>{file}) {}
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when this process holds the lock.
  bool Held() const { return fd_ >= 0; }
  // True when another instance holds it.
  bool HeldElsewhere() const { return held_elsewhere_; }
  // The file that decided; empty when none could be made.
  const std::filesystem::path& file() const { return file_; }
  // Each file that could not be made, with the reason: "path: reason" lines.
  const std::string& failures() const { return failures_; }

  // $XDG_RUNTIME_DIR/VX3-EXE-Quellmarin.lock (when it names an absolute folder), then
  // VX3-EXE-Quellmarin-<uid>.lock in $TMPDIR (when absolute) or /tmp.
  static std::vector<std::filesystem::path> DefaultFiles();

 private:
  int fd_ = -1;
  bool held_elsewhere_ = false;
  std::filesystem::path file_;
  std::string failures_;
};

}  // namespace platform
