/*
 * Collects streams and tracks, then lays them out as one container string: header, track records,
 * stream entries, stream bytes. Build works out each stream's offset before writing anything,
 * since the track records that come first already hold them. Those offsets stay behind for
 * StreamOffset, which throws until a Build has covered the index.
 */
#include "tests/support/wsm_writer.h"

#include "tests/support/le_write.h"

namespace testkit {
namespace {

// Exactly width bytes are added, whether text is cut or padded, so the fields after it keep their
// place.
void AppendText(std::string& out, const std::string& text, std::size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, '\0');
  out += field;
}

}  // namespace

int WsmWriter::AddStream(std::string bytes, std::optional<int32_t> entry_size) {
  streams_.push_back({std::move(bytes), entry_size});
  return static_cast<int>(streams_.size()) - 1;
}

void WsmWriter::AddTrack(Track track) {
  tracks_.push_back(std::move(track));
}

std::string WsmWriter::Build() const {
  stream_offsets_.clear();
  // With one track and two streams the first stream starts at 64 + 424 + 2 * 36 = 560.
  uint32_t at = static_cast<uint32_t>(kHeaderSize + tracks_.size() * kTrackSize +
                                      streams_.size() * kEntrySize);
  for (const Stream& s : streams_) {
    stream_offsets_.push_back(at);
    at += static_cast<uint32_t>(s.bytes.size());
  }

  std::string out;
  out.append(12, '\x5A');  // bytes the player gives no meaning
  AppendLe32(out, static_cast<uint32_t>(tracks_.size()));
  AppendLe32(out, 0);
  AppendLe32(out, static_cast<uint32_t>(streams_.size()));
  out.resize(kHeaderSize, '\0');

  for (const Track& t : tracks_) {
    AppendLe32(out, 0);
    AppendText(out, t.label, 64);
    AppendText(out, t.name, 64);
    out.append(64, '\0');
    AppendLe32(out,
               static_cast<uint32_t>(t.part_count.value_or(static_cast<int32_t>(t.parts.size()))));
    // Eight slots are written whatever part_count says, which keeps the record at 4 + 3 * 64 + 4 +
    // 8 * 28 = 424 bytes.
    for (std::size_t i = 0; i < 8; ++i) {
      if (i < t.parts.size()) {
        const Part& p = t.parts[i];
        AppendLe32(out, 0);
        AppendLe32(out, static_cast<uint32_t>(p.loops));
        AppendLe32(out, static_cast<uint32_t>(p.stream));
        // An index without a stream, such as -1, is still written as given, but with offset and
        // size 0.
        const bool known = p.stream >= 0 && static_cast<std::size_t>(p.stream) < streams_.size();
        AppendLe32(out, known ? stream_offsets_[static_cast<std::size_t>(p.stream)] : 0);
        AppendLe32(out, known ? static_cast<uint32_t>(
                                    streams_[static_cast<std::size_t>(p.stream)].bytes.size())
                              : 0);
        out.append(8, '\0');
      } else {
        out.append(kPartSize, '\0');
      }
    }
  }

  for (std::size_t i = 0; i < streams_.size(); ++i) {
    AppendLe32(out, stream_offsets_[i]);
    const int32_t size =
        streams_[i].entry_size.value_or(static_cast<int32_t>(streams_[i].bytes.size()));
    AppendLe32(out, static_cast<uint32_t>(size));
    out.append(kEntrySize - 8, '\0');
  }
  for (const Stream& s : streams_) out += s.bytes;
  return out;
}

}  // namespace testkit
