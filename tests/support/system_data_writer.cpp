/*
 * Lays out a system data image in memory: Build starts from a zeroed buffer of the full size and
 * overwrites the fields in place, byte strings through PutBytes, so a long value cannot shift the
 * fields behind it.
 */
#include "tests/support/system_data_writer.h"

#include <algorithm>

#include "tests/support/le_write.h"

namespace testkit {
namespace {

// Replaces as many bytes as it inserts, so out keeps its size. A value longer than width is cut; a
// shorter one leaves the rest as it was: magic "VX" leaves bytes 2 and 3 zero.
void PutBytes(std::string& out, std::size_t at, const std::string& bytes, std::size_t width) {
  out.replace(at, std::min(bytes.size(), width), bytes, 0, std::min(bytes.size(), width));
}

}  // namespace

std::string SystemDataWriter::Build() const {
  // Offsets that no field covers, such as 90 and 94, stay 0.
  std::string out(kSize, '\0');
  PutBytes(out, 0, magic, 4);
  out[kTextSpeedAt] = static_cast<char>(text_speed);
  out[9] = static_cast<char>(text_shadow);
  out[kFullScreenAt] = static_cast<char>(full_screen);
  out[kSkipReadOnlyAt] = static_cast<char>(skip_read_only);
  out[12] = static_cast<char>(transition_mode);
  out[13] = static_cast<char>(reserved13);
  PutBytes(out, kFontNameAt, font_name, 64);
  out[78] = static_cast<char>(text_edge);
  out[kSoundOffAt] = static_cast<char>(sound_off);
  PutLe16(out, kMusicVolumeAt, music_volume);
  PutLe16(out, 82, effect_volume);
  PutLe16(out, 84, voice_volume);
  PutLe16(out, kAutoWaitAt, auto_wait);
  PutLe16(out, 88, spare_wait);
  out[92] = static_cast<char>(no_glyph_outline);
  out[93] = static_cast<char>(standard_cursor);
  out[kReserved95At] = static_cast<char>(reserved95);
  PutLe16(out, kReserved96At, reserved96);
  PutBytes(out, kVoiceOffAt, voice_off, 32);
  PutBytes(out, kCgSeenAt, cg_seen, 1024);
  PutBytes(out, kScenarioReadAt, scenario_read, 1024);
  PutBytes(out, kReadTextAt, read_text, 8192);
  return out;
}

}  // namespace testkit
