// Reading a whole archive entry that outside data describes.
#pragma once

#include <cstdint>

class TArcLoad;

namespace scn {

// The bytes the entry at the archive's open handle really holds: its recorded size, cut
// at the end of a truncated or damaged archive file (a loose file: the rest of the file).
uint32_t ReadableEntryBytes(const TArcLoad& archive);

}  // namespace scn
