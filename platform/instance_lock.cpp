#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace platform {

std::filesystem::path InstanceLock::DefaultPath() {
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run == '/')
    return std::filesystem::path(run) / "VX3-EXE-Quellmarin.lock";
  return std::filesystem::path("/tmp") /
         ("VX3-EXE-Quellmarin-" + std::to_string(::getuid()) + ".lock");
}

InstanceLock::InstanceLock(std::filesystem::path path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

}  // namespace platform
