/*
 * Converts a saved game between TSaveImage and one flat block of bytes. Most parts lie at fixed
 * offsets, but the call frames have a variable number and the menu block follows the last of them,
 * so the menu's place depends on the call depth. Decoding checks size, magic, counts and string
 * ends before the records are used, and returns no image at the first check that fails. The
 * summary builders make the field that the encoder copies unchanged into the block.
 */
#include "scenario/save/save_image.h"

#include <algorithm>
#include <cstring>

#include "platform/le_bytes.h"
#include "scenario/text/text_markup.h"

namespace scn_save {
namespace {

constexpr uint8_t kSummaryOp = 0x09;  // a summary entry has the form of a text record
constexpr int kSummaryLines = 3;
// The last byte an entry may use: byte 255 stays 0, so a reader always finds an end.
constexpr std::size_t kSummaryEnd = 255;

// Writes the low byte first, so 0x12345678 becomes 78 56 34 12. The caller must have sized out to
// hold all four bytes.
void PutU32(std::vector<uint8_t>& out, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

// A NUL-terminated text into a zeroed field of size bytes, cut to size - 1.
void PutText(std::vector<uint8_t>& out, std::size_t at, std::size_t size, std::string_view text) {
  // Only the text is copied; the terminator is the zero that the encoder's fresh buffer already
  // holds there.
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(out.data() + at, text.data(), n);
}

// The text of a field that must end inside it; none when it has no NUL.
std::optional<std::string> GetText(std::span<const uint8_t> in, std::size_t at, std::size_t size) {
  const auto* begin = in.data() + at;
  const auto* nul = static_cast<const uint8_t*>(std::memchr(begin, 0, size));
  if (!nul) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(nul - begin));
}

// The same test as in GetText, for fields whose text is not needed yet. The field must lie wholly
// inside the input.
bool Terminated(std::span<const uint8_t> in, std::size_t at, std::size_t size) {
  return std::memchr(in.data() + at, 0, size) != nullptr;
}

// Appends one summary entry at pos when at least its frame fits; the text is cut between
// characters to the room left. False when nothing more fits.
bool AppendEntry(std::array<uint8_t, kSummaryBytes>& field, std::size_t& pos, uint8_t op,
                 std::string_view text) {
  // An entry needs three bytes besides its text: length, op and NUL. At pos 252 an entry with
  // empty text still fits and ends at 255; at pos 253 nothing does.
  if (pos + 3 > kSummaryEnd) return false;
  // The limit of 252 keeps the length, n + 3, within one byte. The builders here start at pos 1,
  // where the room is 251 at most.
  const std::size_t room = std::min<std::size_t>(kSummaryEnd - pos - 3, 252);
  const std::size_t n = scn_text::WholeCharsPrefix(text, room);
  // The length counts itself, the op, the text and the NUL: "abc" is stored with length 6, and pos
  // moves on by 6 to the next entry.
  field[pos] = static_cast<uint8_t>(n + 3);
  field[pos + 1] = op;
  std::memcpy(field.data() + pos + 2, text.data(), n);
  field[pos + 2 + n] = 0;
  pos += n + 3;
  return true;
}

// Offsets of the state block's records, as the block lies in the image.
constexpr std::size_t WindowAt(int i) {
  // Adds offsets of the struct in memory to a place in the file, so it holds only while
  // tagSCNSTATE is laid out as the stored block is. The same goes for the three functions below.
  return kStateAt + offsetof(tagSCNSTATE, windows) + sizeof(tagWINDOWREC) * std::size_t(i);
}
constexpr std::size_t ObjectAt(int i) {
  return kStateAt + offsetof(tagSCNSTATE, objects) + sizeof(tagOBJECTREC) * std::size_t(i);
}
constexpr std::size_t ButtonAt(int i) {
  return kStateAt + offsetof(tagSCNSTATE, buttons) + sizeof(tagBUTTONREC) * std::size_t(i);
}
// RecordStringsEnd looks for the name right at this offset, so name has to stay the first field of
// tagLAYERREC.
constexpr std::size_t LayerAt(int i) {
  return kStateAt + offsetof(tagSCNSTATE, layers) + sizeof(tagLAYERREC) * std::size_t(i);
}

// The strings of the records in use end inside their fields.
bool RecordStringsEnd(std::span<const uint8_t> in, const tagSCNSTATE& s) {
  // Layers have no count: each slot is visited, and a kind of 0 marks one whose name need not end.
  for (int i = 0; i < tagSCNSTATE::kLayers; ++i)
    if (s.layers[i].kind != 0 && !Terminated(in, LayerAt(i), sizeof(tagLAYERREC::name)))
      return false;
  // The window, object and button counts steer reads of both the input and the arrays, so the
  // caller must have checked their ranges before this call.
  for (int i = 0; i < s.windowCount; ++i) {
    const std::size_t at = WindowAt(i);
    if (!Terminated(in, at + offsetof(tagWINDOWREC, faceName), sizeof(tagWINDOWREC::faceName)) ||
        !Terminated(in, at + offsetof(tagWINDOWREC, speakerName),
                    sizeof(tagWINDOWREC::speakerName)))
      return false;
  }
  for (int i = 0; i < s.objectCount; ++i) {
    const std::size_t at = ObjectAt(i);
    if (!Terminated(in, at + offsetof(tagOBJECTREC, name), sizeof(tagOBJECTREC::name)) ||
        !Terminated(in, at + offsetof(tagOBJECTREC, part), sizeof(tagOBJECTREC::part)))
      return false;
  }
  for (int i = 0; i < s.buttonCount; ++i) {
    const std::size_t at = ButtonAt(i);
    if (!Terminated(in, at + offsetof(tagBUTTONREC, name), sizeof(tagBUTTONREC::name)) ||
        !Terminated(in, at + offsetof(tagBUTTONREC, caption), sizeof(tagBUTTONREC::caption)) ||
        !Terminated(in, at + offsetof(tagBUTTONREC, target), sizeof(tagBUTTONREC::target)))
      return false;
  }
  return true;
}

}  // namespace

// The caller should supply at least one frame, as DecodeSaveImage refuses a depth below 1. The
// buffer starts as zeros, so whatever is not written reads back as zero or as empty text.
std::vector<uint8_t> EncodeSaveImage(const TSaveImage& image) {
  const std::size_t depth = image.frames.size();
  std::vector<uint8_t> out(kFixedBytes + kFrameBytes * depth, 0);
  std::memcpy(out.data() + kMagicAt, kMagic.data(), kMagic.size());
  PutU32(out, kDateAt, image.date);
  PutText(out, kTitleAt, kTitleBytes, image.title);
  std::copy(image.summary.begin(), image.summary.end(), out.begin() + kSummaryAt);
  std::copy(image.palette.begin(), image.palette.end(), out.begin() + kPaletteAt);
  // A shorter thumbnail leaves zeros behind it and a longer one is cut, so the fields after it
  // keep their places. The backlog below is handled the same way.
  std::copy_n(image.thumbnail.begin(), std::min(image.thumbnail.size(), kThumbnailBytes),
              out.begin() + kThumbnailAt);
  for (std::size_t i = 0; i < kRegisterCount; ++i)
    PutLeU16(out.data() + kRegistersAt + 2 * i, static_cast<uint16_t>(image.registers[i]));
  std::copy(image.flags.begin(), image.flags.end(), out.begin() + kFlagsAt);
  PutU32(out, kBacklogHeadAt, image.backlogHead);
  PutU32(out, kBacklogCountAt, image.backlogCount);
  std::copy_n(image.backlog.begin(), std::min(image.backlog.size(), kBacklogBytes),
              out.begin() + kBacklogAt);

  // A copy takes the depth, leaving the caller's state untouched. The stored depth has to equal
  // the number of frames written, because the decoder finds the menu block by it.
  tagSCNSTATE state = image.state;
  state.callDepth = static_cast<int32_t>(depth);
  scn::WriteState(
      state, std::span<uint8_t, tagSCNSTATE::kBytes>(out.data() + kStateAt, tagSCNSTATE::kBytes));
  for (std::size_t i = 0; i < depth; ++i) {
    const std::size_t at = kFramesAt + kFrameBytes * i;
    PutText(out, at, kFrameFileBytes, image.frames[i].file);
    PutU32(out, at + kFrameFileBytes, image.frames[i].position);
  }
  const std::size_t menu = kFramesAt + kFrameBytes * depth;
  // Without a menu the block stays zero, which decodes to an empty name; RestoreScriptMenu then
  // does nothing.
  if (!image.menu.name.empty()) {
    PutText(out, menu, kMenuNameBytes, image.menu.name);
    out[menu + kMenuVisibleAt] = image.menu.visible ? 1 : 0;
    // The cast keeps the bits of a negative coordinate: -1 is stored as FF FF FF FF and comes back
    // as -1 through LeI32.
    PutU32(out, menu + kMenuXAt, static_cast<uint32_t>(image.menu.x));
    PutU32(out, menu + kMenuYAt, static_cast<uint32_t>(image.menu.y));
  }
  return out;
}

std::optional<TSaveImage> DecodeSaveImage(std::span<const uint8_t> in) {
  // The lower limit covers all fixed parts and one frame. It must come first, as the reads below
  // do not check the size again.
  if (in.size() < kFixedBytes + kFrameBytes || in.size() > kMaxFileBytes) return std::nullopt;
  if (std::memcmp(in.data() + kMagicAt, kMagic.data(), kMagic.size()) != 0) return std::nullopt;

  TSaveImage image;
  tagSCNSTATE& s = image.state;
  scn::ReadState(
      std::span<const uint8_t, tagSCNSTATE::kBytes>(in.data() + kStateAt, tagSCNSTATE::kBytes), s);
  // The depth the size holds, in 64 bits so that no count wraps.
  const uint64_t room = (uint64_t{in.size()} - kFixedBytes) / kFrameBytes;
  // An input with room for two frames may state a depth of 1 or 2, while 3 is refused. Bytes
  // beyond the stated frames and the menu are ignored.
  if (s.callDepth < 1 || uint64_t(s.callDepth) > room) return std::nullopt;
  if (s.windowCount < 0 || s.windowCount > tagSCNSTATE::kWindows) return std::nullopt;
  // This is an index, so kWindows itself is refused, though it is valid as a count. It may still
  // point past the windows in use; RestoreCurrentWindow then selects none.
  if (s.curWindow < 0 || s.curWindow >= tagSCNSTATE::kWindows) return std::nullopt;
  if (s.objectCount < 0 || s.objectCount > tagSCNSTATE::kObjects) return std::nullopt;
  if (s.buttonCount < 0 || s.buttonCount > tagSCNSTATE::kButtons) return std::nullopt;
  if (!RecordStringsEnd(in, s)) return std::nullopt;
  for (int i = 0; i < s.windowCount; ++i) {
    tagWINDOWREC& window = s.windows[i];
    if (window.textCount < 0) return std::nullopt;
    // The empty callback makes this walk a pure check that the kept records can be followed to
    // their end, which RestoreWindows relies on when it copies them.
    const auto end = WalkKeptRecords(window, window.textCount, [](std::size_t, std::size_t) {});
    if (!end) return std::nullopt;
    // Stored as an offset by this program and as an address by older ones: the page's own
    // records say where the next one goes.
    window.writePos = static_cast<uint32_t>(*end);
  }

  auto title = GetText(in, kTitleAt, kTitleBytes);
  if (!title) return std::nullopt;
  image.title = std::move(*title);
  image.date = LeU32(in.data() + kDateAt);
  std::copy_n(in.begin() + kSummaryAt, kSummaryBytes, image.summary.begin());
  std::copy_n(in.begin() + kPaletteAt, kPaletteBytes, image.palette.begin());
  std::copy_n(in.begin() + kThumbnailAt, kThumbnailBytes, image.thumbnail.begin());
  for (std::size_t i = 0; i < kRegisterCount; ++i)
    image.registers[i] = LeI16(in.data() + kRegistersAt + 2 * i);
  std::copy_n(in.begin() + kFlagsAt, kFlagCount, image.flags.begin());
  image.backlogHead = LeU32(in.data() + kBacklogHeadAt);
  image.backlogCount = LeU32(in.data() + kBacklogCountAt);
  // A count of 256 is accepted and 257 is not.
  if (image.backlogHead > kMaxBacklogHead || image.backlogCount > 256) return std::nullopt;
  std::copy_n(in.begin() + kBacklogAt, kBacklogBytes, image.backlog.begin());

  // The depth was checked against the input size above, so a false count cannot cause a huge
  // allocation here.
  image.frames.assign(static_cast<std::size_t>(s.callDepth), TSaveFrame{});
  for (std::size_t i = 0; i < image.frames.size(); ++i) {
    const std::size_t at = kFramesAt + kFrameBytes * i;
    auto file = GetText(in, at, kFrameFileBytes);
    if (!file) return std::nullopt;
    image.frames[i].file = std::move(*file);
    image.frames[i].position = LeU32(in.data() + at + kFrameFileBytes);
  }
  // Must match the place EncodeSaveImage computes, with the same number of frames.
  const std::size_t menu = kFramesAt + kFrameBytes * image.frames.size();
  auto name = GetText(in, menu, kMenuNameBytes);
  if (!name) return std::nullopt;
  image.menu.name = std::move(*name);
  image.menu.visible = in[menu + kMenuVisibleAt] != 0;
  image.menu.x = LeI32(in.data() + menu + kMenuXAt);
  image.menu.y = LeI32(in.data() + menu + kMenuYAt);
  return image;
}

// Byte 0 holds the number of entries and the entries start at byte 1. The lines "ab" and "c" give
// 2, then 5, 9, 'a', 'b', 0, then 4, 9, 'c', 0.
std::array<uint8_t, kSummaryBytes> SummaryOfLines(const std::vector<std::string>& lines) {
  std::array<uint8_t, kSummaryBytes> field{};
  std::size_t pos = 1;
  int n = 0;
  for (const std::string& line : lines) {
    if (n == kSummaryLines) break;
    const std::string_view text(line.c_str());  // up to a NUL inside, as the panel reads it
    // A long line can use up the field: a first line of 300 single-byte characters is cut to 251
    // and ends at 255, so the second finds no room and the count is 1.
    if (!AppendEntry(field, pos, kSummaryOp, text)) break;
    ++n;
  }
  field[0] = static_cast<uint8_t>(n);
  return field;
}

// Builds the same form as SummaryOfLines from the first kept records of a window. Each entry takes
// over the op of its record, so a speaker's name remains distinct from spoken text.
std::array<uint8_t, kSummaryBytes> SummaryOfWindow(const tagWINDOWREC& window) {
  std::array<uint8_t, kSummaryBytes> field{};
  std::size_t pos = 1;
  int n = 0;
  bool full = false;
  WalkKeptRecords(window, std::min(window.textCount, kSummaryLines),
                  [&](std::size_t at, std::size_t length) {
                    // The callback returns nothing and so cannot end the walk; once an entry did
                    // not fit, it passes over the remaining records.
                    if (full) return;
                    const auto* text = reinterpret_cast<const char*>(window.text + at + 2);
                    // The text begins after the record's length and op bytes, hence length - 2,
                    // and the search for its NUL stays within the record.
                    const std::string_view line(text, strnlen(text, length - 2));
                    if (AppendEntry(field, pos, window.text[at + 1], line))
                      ++n;
                    else
                      full = true;
                  });
  field[0] = static_cast<uint8_t>(n);
  return field;
}

// Stores bare text from byte 0, with no count and no entry headers, unlike the two builders above.
// At most 254 bytes are kept, so a zero always follows them.
std::array<uint8_t, kSummaryBytes> SummaryOfText(std::string_view text) {
  std::array<uint8_t, kSummaryBytes> field{};
  const std::size_t n = std::min(strnlen(text.data(), text.size()), kSummaryEnd - 1);
  std::memcpy(field.data(), text.data(), n);
  return field;
}

}  // namespace scn_save
