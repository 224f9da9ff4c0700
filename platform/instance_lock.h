// Keeps a second copy of the game from starting: an exclusive lock on a file in the user's
// runtime folder, held for the life of the process.
#pragma once

#include <filesystem>

namespace platform {

class InstanceLock {
 public:
  // Locks path; default: $XDG_RUNTIME_DIR/VX3-EXE-Quellmarin.lock, or
  // /tmp/VX3-EXE-Quellmarin-<uid>.lock without a runtime folder.
  explicit InstanceLock(std::filesystem::path path = DefaultPath());
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when this process holds the lock; false when another instance does.
  bool Held() const { return fd_ >= 0; }

  static std::filesystem::path DefaultPath();

 private:
  int fd_ = -1;
};

}  // namespace platform
