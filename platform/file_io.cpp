/*
 * Wraps POSIX descriptors in a table of handle numbers that threads share under one lock. Opening
 * enters a descriptor in the table, later calls look it up there, and closing takes it out, so a
 * stale number turns into an error result. The whole-file reader sits on top of the handles, while
 * the atomic writer works on its own descriptor and never enters the table.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

// Handle numbers map to descriptors. Numbers only grow, so a number is never given out
// twice; the sound library's threads and the game thread may use the table at once.
struct HandleTable {
  // Held for the table work only, never across a read or seek, so a slow disk does not hold up
  // other handles.
  std::mutex lock;
  std::unordered_map<FileHandle, int> fds;
  FileHandle next = 3;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

int Descriptor(FileHandle handle) {
  if (handle == kNoFile) return -1;
  HandleTable& t = Table();
  std::lock_guard guard(t.lock);
  auto it = t.fds.find(handle);
  return it == t.fds.end() ? -1 : it->second;
}

}  // namespace

FileHandle FileOpenRead(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return kNoFile;
  struct stat st {};
  // Opening a directory for reading can succeed, so the type is checked on the open descriptor and
  // anything but a regular file is refused.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return kNoFile;
  }
  HandleTable& t = Table();
  std::lock_guard guard(t.lock);
  if (t.next == INT32_MAX) {  // out of numbers: refuse rather than wrap onto old ones
    ::close(fd);
    return kNoFile;
  }
  FileHandle h = t.next++;
  t.fds.emplace(h, fd);
  return h;
}

long FileRead(FileHandle handle, void* buffer, std::size_t count) {
  int fd = Descriptor(handle);
  if (fd < 0) return -1;
  auto* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  // read may return fewer bytes than asked, so this goes on until count is met or the file ends.
  // An error after some bytes returns the number read so far; -1 means nothing was read.
  while (done < count) {
    ssize_t n = ::read(fd, out + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return done > 0 ? static_cast<long>(done) : -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<long>(done);
}

long FileRead(FileHandle handle, std::span<std::byte> buffer) {
  return FileRead(handle, buffer.data(), buffer.size());
}

int64_t FileSeek(FileHandle handle, int64_t offset, SeekOrigin origin) {
  int fd = Descriptor(handle);
  if (fd < 0) return -1;
  int whence = origin == SeekOrigin::Begin     ? SEEK_SET
               : origin == SeekOrigin::Current ? SEEK_CUR
                                               : SEEK_END;
  off_t r = ::lseek(fd, static_cast<off_t>(offset), whence);
  return r < 0 ? -1 : static_cast<int64_t>(r);
}

int64_t FileTell(FileHandle handle) {
  return FileSeek(handle, 0, SeekOrigin::Current);
}

int64_t FileSize(FileHandle handle) {
  int fd = Descriptor(handle);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

void FileClose(FileHandle handle) {
  if (handle == kNoFile) return;
  int fd = -1;
  {
    HandleTable& t = Table();
    std::lock_guard guard(t.lock);
    auto it = t.fds.find(handle);
    if (it == t.fds.end()) return;
    fd = it->second;
    // Removed from the table before the descriptor is closed: the system may reuse the descriptor
    // number at once, and a later lookup must not find it under the old handle.
    t.fds.erase(it);
  }
  ::close(fd);
}

bool FileIsOpen(FileHandle handle) {
  return Descriptor(handle) >= 0;
}

uint32_t PackDosStamp(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1980) return (1u << 5 | 1u) << 16;
  if (year > 2107) year = 2107;
  // The year takes the top 7 bits, the month 4 and the day 5. Year 2000, month 1, day 2 gives 20
  // << 9 | 1 << 5 | 2 = 0x2822; a time of 3:04:05 gives 0x1882, with the odd second dropped.
  uint32_t date = static_cast<uint32_t>((year - 1980) << 9 | month << 5 | day);
  uint32_t time = static_cast<uint32_t>(hour << 11 | minute << 5 | second / 2);
  return date << 16 | time;
}

uint32_t FileDosStamp(FileHandle handle) {
  int fd = Descriptor(handle);
  if (fd < 0) return 0;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return 0;
  std::tm local{};
  time_t t = st.st_mtime;
  if (!::localtime_r(&t, &local)) return 0;
  return PackDosStamp(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min, local.tm_sec);
}

bool FileExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  File f = File::OpenRead(path);
  if (!f) return std::nullopt;
  int64_t size = FileSize(f.get());
  if (size < 0) return std::nullopt;
  std::string data(static_cast<std::size_t>(size), '\0');
  long n = FileRead(f.get(), data.data(), data.size());
  if (n < 0) return std::nullopt;
  // A file that shrank after its size was taken yields fewer bytes; without this the string would
  // end in zeros.
  data.resize(static_cast<std::size_t>(n));
  return data;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::span<const std::byte> data) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const auto* p = reinterpret_cast<const char*>(data.data());
  std::size_t left = data.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the final name on
  // incomplete contents.
  ok = ok && ::fsync(fd) == 0;
  // The close stands first in the expression so that it runs even after a failed write.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  int dir = ::open(path.has_parent_path() ? path.parent_path().c_str() : ".",
                   O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view data) {
  return WriteFileAtomic(path, std::as_bytes(std::span(data.data(), data.size())));
}

}  // namespace platform
