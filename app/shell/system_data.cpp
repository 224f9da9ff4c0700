/*
 * Turns the system data record into its fixed-size file image and back, and carries the marks and
 * the skip setting between the record and the scenario player. Parsing and serializing both walk
 * ForEachField, so the layout is written down once and checked at compile time. A short input
 * fills the fields it reaches and leaves the rest at their defaults; a wrong magic leaves all of
 * them so.
 */
#include "app/shell/system_data.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "platform/le_bytes.h"
#include "platform/text_encoding.h"

// The view points into this record and ends at the first NUL, or at the field's end when there is
// none.
std::string_view tagSYSTEMDATA::FontFace() const {
  auto end = std::find(FontName.begin(), FontName.end(), '\0');
  return std::string_view(FontName.data(), static_cast<std::size_t>(end - FontName.begin()));
}

// face must not be a view of this record's own FontName, which is wiped before the copy.
void tagSYSTEMDATA::SetFontFace(std::string_view face) {
  face = face.substr(0, face.find('\0'));
  std::size_t keep = 0;
  while (keep < face.size()) {
    std::size_t len =
        platform::IsSjisLead(static_cast<unsigned char>(face[keep])) && keep + 1 < face.size() ? 2
                                                                                               : 1;
    // One byte is kept back for the NUL. A two-byte character that would not fit whole is dropped,
    // so with one byte of room left a lead byte ends the copy instead of being stored alone.
    if (keep + len > kFontNameSize - 1) break;
    keep += len;
  }
  FontName.fill('\0');
  std::memcpy(FontName.data(), face.data(), keep);
}

namespace shell {
namespace {

// Every field with its offset, in file order: the one list that reading and writing share.
template <typename Record, typename Visit>
constexpr void ForEachField(Record& r, Visit&& visit) {
  visit(offsetof(tagSYSTEMDATA, Magic), r.Magic);
  visit(offsetof(tagSYSTEMDATA, Reserved4), r.Reserved4);
  visit(offsetof(tagSYSTEMDATA, TextSpeed), r.TextSpeed);
  visit(offsetof(tagSYSTEMDATA, TextShadow), r.TextShadow);
  visit(offsetof(tagSYSTEMDATA, FullScreen), r.FullScreen);
  visit(offsetof(tagSYSTEMDATA, SkipReadOnly), r.SkipReadOnly);
  visit(offsetof(tagSYSTEMDATA, TransitionMode), r.TransitionMode);
  visit(offsetof(tagSYSTEMDATA, Reserved13), r.Reserved13);
  visit(offsetof(tagSYSTEMDATA, FontName), r.FontName);
  visit(offsetof(tagSYSTEMDATA, TextEdge), r.TextEdge);
  visit(offsetof(tagSYSTEMDATA, SoundOff), r.SoundOff);
  visit(offsetof(tagSYSTEMDATA, MusicVolume), r.MusicVolume);
  visit(offsetof(tagSYSTEMDATA, EffectVolume), r.EffectVolume);
  visit(offsetof(tagSYSTEMDATA, VoiceVolume), r.VoiceVolume);
  visit(offsetof(tagSYSTEMDATA, AutoWait), r.AutoWait);
  visit(offsetof(tagSYSTEMDATA, SpareWait), r.SpareWait);
  visit(offsetof(tagSYSTEMDATA, Reserved90), r.Reserved90);
  visit(offsetof(tagSYSTEMDATA, NoGlyphOutline), r.NoGlyphOutline);
  visit(offsetof(tagSYSTEMDATA, StandardCursor), r.StandardCursor);
  visit(offsetof(tagSYSTEMDATA, Reserved94), r.Reserved94);
  visit(offsetof(tagSYSTEMDATA, Reserved95), r.Reserved95);
  visit(offsetof(tagSYSTEMDATA, Reserved96), r.Reserved96);
  visit(offsetof(tagSYSTEMDATA, Reserved98), r.Reserved98);
  visit(offsetof(tagSYSTEMDATA, VoiceOff), r.VoiceOff);
  visit(offsetof(tagSYSTEMDATA, Reserved132), r.Reserved132);
  visit(offsetof(tagSYSTEMDATA, CgSeen), r.CgSeen);
  visit(offsetof(tagSYSTEMDATA, ScenarioRead), r.ScenarioRead);
  visit(offsetof(tagSYSTEMDATA, ReadText), r.ReadText);
}

// The list covers the record field after field, without a gap or an overlap.
constexpr bool FieldsCoverTheRecord() {
  tagSYSTEMDATA r;
  std::size_t next = 0;
  bool in_order = true;
  // next is where the following field has to begin: a two-byte field at 90 demands the next one at
  // 92, so a missing or swapped line in the list stops the build.
  ForEachField(r, [&](std::size_t at, const auto& field) {
    in_order = in_order && at == next;
    next = at + sizeof(field);
  });
  return in_order && next == tagSYSTEMDATA::kSize;
}
static_assert(FieldsCoverTheRecord());

template <typename T>
inline constexpr bool kIsText = false;
// Matches char arrays only; arrays of another element type stay false and may be read in part.
template <std::size_t N>
inline constexpr bool kIsText<std::array<char, N>> = true;

}  // namespace

SystemDataParse ParseSystemData(std::span<const uint8_t> bytes) {
  SystemDataParse out;
  // Bytes past the record are ignored, so a longer input still counts as whole.
  bytes = bytes.first(std::min(bytes.size(), tagSYSTEMDATA::kSize));
  if (bytes.size() < tagSYSTEMDATA::kMagic.size() ||
      !std::equal(tagSYSTEMDATA::kMagic.begin(), tagSYSTEMDATA::kMagic.end(), bytes.begin(),
                  [](char m, uint8_t b) { return static_cast<uint8_t>(m) == b; }))
    return out;

  const std::size_t have = bytes.size();
  ForEachField(out.data, [&](std::size_t at, auto& field) {
    using Field = std::remove_reference_t<decltype(field)>;
    if (at >= have) return;
    if constexpr (std::is_same_v<Field, uint8_t>) {
      field = bytes[at];
    } else if constexpr (std::is_same_v<Field, uint16_t>) {
      if (at + 2 <= have) field = LeU16(bytes.data() + at);
    } else if constexpr (kIsText<Field>) {
      // A cut-off name is no name: the field is taken whole or not at all.
      if (at + field.size() <= have) std::memcpy(field.data(), bytes.data() + at, field.size());
    } else {
      // at is below have here, so have - at cannot wrap. With at 100 and have 104, a ten-byte
      // array gets its first 4 bytes and keeps its defaults in the other 6.
      std::memcpy(field.data(), bytes.data() + at, std::min(field.size(), have - at));
    }
  });
  out.source = have == tagSYSTEMDATA::kSize ? SystemDataSource::kWhole : SystemDataSource::kPartial;
  return out;
}

std::array<uint8_t, tagSYSTEMDATA::kSize> SerializeSystemData(const tagSYSTEMDATA& data) {
  std::array<uint8_t, tagSYSTEMDATA::kSize> out{};
  ForEachField(data, [&](std::size_t at, const auto& field) {
    using Field = std::remove_cvref_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, uint8_t>) {
      out[at] = field;
    } else if constexpr (std::is_same_v<Field, uint16_t>) {
      PutLeU16(out.data() + at, field);
    } else {
      // field.size() counts elements, so it is the byte count only as long as the arrays have
      // one-byte elements.
      std::memcpy(out.data() + at, field.data(), field.size());
    }
  });
  return out;
}

// The copies write through begin() with no bounds check, so each player span must be at least as
// long as the record's array.
void CopyMarksToPlayer(const tagSYSTEMDATA& data, const PlayerMarks& player) {
  std::ranges::copy(data.VoiceOff, player.voiceOff.begin());
  std::ranges::copy(data.CgSeen, player.cgSeen.begin());
  std::ranges::copy(data.ScenarioRead, player.scenarioRead.begin());
  std::ranges::copy(data.ReadText, player.readText.begin());
}

// Here the lengths bind the other way: no player span may be longer than its array. Settings other
// than SkipReadOnly are left as they stand.
void TakeFromPlayer(tagSYSTEMDATA& data, const ConstPlayerMarks& player, bool read_only_skip) {
  data.SkipReadOnly = read_only_skip ? 1 : 0;
  std::ranges::copy(player.voiceOff, data.VoiceOff.begin());
  std::ranges::copy(player.cgSeen, data.CgSeen.begin());
  std::ranges::copy(player.scenarioRead, data.ScenarioRead.begin());
  std::ranges::copy(player.readText, data.ReadText.begin());
}

}  // namespace shell
