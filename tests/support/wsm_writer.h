// Builds music containers (".wsm") in memory: header, track records, data entries, then the
// streams. Every part record gets its stream's entry index, offset and size, so part 0 and
// later parts both find their stream.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testkit {

class WsmWriter {
 public:
  static constexpr std::size_t kHeaderSize = 64;
  static constexpr std::size_t kTrackSize = 424;
  static constexpr std::size_t kPartSize = 28;
  static constexpr std::size_t kEntrySize = 36;

  struct Part {
    int32_t loops = 1;
    int stream = 0;  // index from AddStream
  };
  struct Track {
    std::string label;  // written as given, NUL-padded; 64 bytes fill the field without a NUL
    std::string name;
    std::vector<Part> parts;
    std::optional<int32_t> part_count;  // written instead of parts.size() when set
  };

  // Appends a stream (RIFF or Ogg bytes) with an entry for it; returns the entry index. The
  // entry's size field holds the stream's size, or entry_size when given (0 = to the end).
  int AddStream(std::string bytes, std::optional<int32_t> entry_size = std::nullopt);
  // Appends a track; tracks are numbered from 1 in the order added.
  void AddTrack(Track track);

  std::string Build() const;

  // File offsets of a track record (from 1) and an entry record (from 0), for tests that
  // damage a container.
  static std::size_t TrackOffset(int number) { return kHeaderSize + (number - 1) * kTrackSize; }
  std::size_t EntryOffset(int index) const {
    return kHeaderSize + tracks_.size() * kTrackSize + index * kEntrySize;
  }
  // Absolute offset of stream index in the last Build().
  uint32_t StreamOffset(int index) const { return stream_offsets_.at(index); }

 private:
  struct Stream {
    std::string bytes;
    std::optional<int32_t> entry_size;
  };
  std::vector<Stream> streams_;
  std::vector<Track> tracks_;
  mutable std::vector<uint32_t> stream_offsets_;
};

}  // namespace testkit
