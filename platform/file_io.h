// File access by handle number, in the manner the engine's loaders expect: a loader is
// handed an open handle positioned at its data, reads from there, and either leaves the
// handle open or closes it. Handle numbers are never reused for another file, so a stale
// number held by someone after a close fails harmlessly instead of reaching a new file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace platform {

using FileHandle = int;
inline constexpr FileHandle kNoFile = -1;

enum class SeekOrigin { Begin, Current, End };

// The byte count a loader is given when the size of what it reads is not known (a loose
// file): its reads are then bounded by the end of the file alone.
inline constexpr uint32_t kToEndOfFile = 0xFFFFFFFF;

// Opens an existing file for reading (shared: other readers and writers are not locked out).
// Returns kNoFile on failure.
FileHandle FileOpenRead(const std::filesystem::path& path);

// Reads up to buffer.size() bytes at the handle's position. Returns the number read, 0 at
// the end of the file, -1 on an invalid handle or a read error.
long FileRead(FileHandle handle, std::span<std::byte> buffer);
long FileRead(FileHandle handle, void* buffer, std::size_t count);

// Moves the position; returns the new absolute position or -1.
int64_t FileSeek(FileHandle handle, int64_t offset, SeekOrigin origin = SeekOrigin::Begin);

// Current position, or -1 for an invalid handle.
int64_t FileTell(FileHandle handle);

// Size of the open file, or -1.
int64_t FileSize(FileHandle handle);

// Closes the handle. Closing kNoFile, a closed or an unknown handle is harmless.
void FileClose(FileHandle handle);

// True while the handle is open.
bool FileIsOpen(FileHandle handle);

// The last-write time of an open file in local time, packed as a DOS date (high 16 bits)
// and DOS time (low 16 bits). 0 for an invalid handle.
uint32_t FileDosStamp(FileHandle handle);

// True when a regular file (or a link to one) exists at path.
bool FileExists(const std::filesystem::path& path);

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Writes data to a temporary file in the same folder, flushes it to disk and renames it
// over path, so that a crash leaves either the old or the new file, never a torn one.
bool WriteFileAtomic(const std::filesystem::path& path, std::span<const std::byte> data);
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view data);

// Packs a broken-down local time as DOS date << 16 | DOS time (2-second resolution,
// years 1980..2107; earlier dates clamp to 1980-01-01 00:00:00).
uint32_t PackDosStamp(int year, int month, int day, int hour, int minute, int second);

// Owning wrapper: closes its handle when it goes out of scope unless released.
class File {
 public:
  File() = default;
  explicit File(FileHandle handle) : handle_(handle) {}
  static File OpenRead(const std::filesystem::path& path) { return File(FileOpenRead(path)); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& other) noexcept : handle_(other.Release()) {}
  File& operator=(File&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  ~File() { Reset(); }

  FileHandle get() const { return handle_; }
  bool is_open() const { return handle_ != kNoFile; }
  explicit operator bool() const { return is_open(); }
  FileHandle Release() {
    FileHandle h = handle_;
    handle_ = kNoFile;
    return h;
  }
  void Reset(FileHandle handle = kNoFile) {
    if (handle_ != kNoFile) FileClose(handle_);
    handle_ = handle;
  }

 private:
  FileHandle handle_ = kNoFile;
};

}  // namespace platform
