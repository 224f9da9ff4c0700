/*
 * Uses flock on a file to tell whether another copy is running. The constructor walks the
 * candidates, noting in failures_ those it cannot use, and the first that opens and belongs to
 * this user settles the matter. The descriptor kept in fd_ then carries the lock until the
 * destructor closes it.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

std::filesystem::path AbsoluteFolder(const char* variable, const char* otherwise) {
  const char* value = std::getenv(variable);
  return value && *value == '/' ? value : otherwise;
}

}  // namespace

std::vector<std::filesystem::path> InstanceLock::DefaultFiles() {
  std::vector<std::filesystem::path> files;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run == '/')
    files.push_back(std::filesystem::path(run) / "VX3-EXE-Quellmarin.lock");
  files.push_back(AbsoluteFolder("TMPDIR", "/tmp") /
                  ("VX3-EXE-Quellmarin-" + std::to_string(::getuid()) + ".lock"));
  return files;
}

InstanceLock::InstanceLock(std::vector<std::filesystem::path> files) {
  for (const std::filesystem::path& file : files) {
    // O_NOFOLLOW refuses a symbolic link as the file itself; O_CLOEXEC keeps a program started
    // through exec from inheriting the descriptor, and the lock with it.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      failures_ += file.string() + ": " + std::strerror(errno) + "\n";
      continue;
    }
    // A file in a shared folder that another user made is not ours to lock.
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_uid != ::geteuid()) {
      failures_ += file.string() + ": belongs to another user\n";
      ::close(fd);
      continue;
    }
    file_ = file;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      held_elsewhere_ = true;
      ::close(fd);
      // Going on to the next file could find its lock free and let a second copy start.
      return;
    }
    fd_ = fd;
    return;
  }
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

}  // namespace platform
