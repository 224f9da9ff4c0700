// Fetching pictures from a bank. In lazy mode four slots remember which pictures are held:
// a picture fetched again moves to slot 0, a newly read one takes the first free slot or
// slot 3, and slot 3 is always the next to be evicted.
#include <algorithm>

#include "graphics/bank/mbf.h"

std::shared_ptr<TDIBUnit> TMBF::GetUnit(int index) {
  if (index < 0 || index >= Count()) return nullptr;
  return FetchEntry(index, Entries[static_cast<std::size_t>(index)]);
}

std::shared_ptr<TDIBUnit> TMBF::FindUnit(std::string_view name) {
  auto it = std::find_if(Entries.begin(), Entries.end(),
                         [&](const tagUNITCASH& e) { return e.Name == name; });
  if (it == Entries.end()) return nullptr;
  return FetchEntry(static_cast<int>(it - Entries.begin()), *it);
}

std::shared_ptr<TDIBUnit> TMBF::FetchEntry(int index, tagUNITCASH& entry) {
  if (!Lazy) return entry.Unit;

  if (entry.Unit) {
    ++entry.Hits;
    auto slot = std::find(Slots.begin(), Slots.end(), index);
    if (slot != Slots.end()) std::swap(*slot, Slots[0]);
    return entry.Unit;
  }

  // A file that cannot be reopened gives an empty picture, held and counted like any other.
  auto unit = std::make_shared<TDIBUnit>();
  platform::FileHandle handle = platform::FileOpenRead(Path);
  if (handle != platform::kNoFile) {
    platform::FileSeek(handle, entry.Offset);
    ReadPicture(*unit, handle, true);
  }
  unit->Name = entry.Name;
  entry.Unit = unit;
  entry.Hits = 1;

  if (LoadedCount == kSlotCount) {
    const int victim = Slots[kSlotCount - 1];
    if (victim >= 0 && victim < Count()) {
      tagUNITCASH& old = Entries[static_cast<std::size_t>(victim)];
      old.Unit.reset();  // a caller that still holds the picture keeps it alive
      old.Hits = 0;
    }
    Slots[kSlotCount - 1] = index;
  } else {
    Slots[static_cast<std::size_t>(LoadedCount)] = index;
    ++LoadedCount;
  }
  return unit;
}
