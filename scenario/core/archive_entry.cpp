/*
 * Computes how many bytes can be read from the archive's current file position, capped to stay
 * within a signed 32-bit count.
 */
#include "scenario/core/archive_entry.h"

#include <algorithm>
#include <cstdint>

#include "graphics/archive/arcload.h"

namespace scn {

uint32_t ReadableEntryBytes(const TArcLoad& archive) {
  const int64_t size = platform::FileSize(archive.Handle);
  const int64_t at = platform::FileTell(archive.Handle);
  // A failed size or position query gives 0.
  int64_t left = size >= 0 && at >= 0 && size > at ? size - at : 0;
  if (archive.ArchiveMode) left = std::min<int64_t>(archive.EntrySize, left);
  return static_cast<uint32_t>(std::min<int64_t>(left, INT32_MAX - 2));
}

}  // namespace scn
