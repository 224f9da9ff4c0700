// Builds system data files ("VX3_X.SAV"): 10752 bytes, every field at its file offset, written
// here on their own so that they check the runtime's reader rather than mirror it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace testkit {

struct SystemDataWriter {
  static constexpr std::size_t kSize = 10752;
  // Offsets of the fields tests look at or damage.
  static constexpr std::size_t kTextSpeedAt = 8;
  static constexpr std::size_t kFullScreenAt = 10;
  static constexpr std::size_t kSkipReadOnlyAt = 11;
  static constexpr std::size_t kFontNameAt = 14;
  static constexpr std::size_t kSoundOffAt = 79;
  static constexpr std::size_t kMusicVolumeAt = 80;
  static constexpr std::size_t kAutoWaitAt = 86;
  static constexpr std::size_t kReserved95At = 95;
  static constexpr std::size_t kReserved96At = 96;
  static constexpr std::size_t kVoiceOffAt = 100;
  static constexpr std::size_t kCgSeenAt = 512;
  static constexpr std::size_t kScenarioReadAt = 1536;
  static constexpr std::size_t kReadTextAt = 2560;

  // The values of a fresh record.
  std::string magic = "VX30";  // written as given, up to 4 bytes
  uint8_t text_speed = 1;
  uint8_t text_shadow = 1;
  uint8_t full_screen = 0;
  uint8_t skip_read_only = 0;
  uint8_t transition_mode = 0;
  uint8_t reserved13 = 2;
  std::string font_name;  // written as given, NUL-padded; 64 bytes fill the field without a NUL
  uint8_t text_edge = 0;
  uint8_t sound_off = 0;
  uint16_t music_volume = 70;
  uint16_t effect_volume = 70;
  uint16_t voice_volume = 70;
  uint16_t auto_wait = 30;
  uint16_t spare_wait = 30;
  uint8_t no_glyph_outline = 0;
  uint8_t standard_cursor = 0;
  uint8_t reserved95 = 0;
  uint16_t reserved96 = 200;
  // The mark tables, written from the start of their field as far as given (32, 1024, 1024
  // and 8192 bytes at most).
  std::string voice_off;
  std::string cg_seen;
  std::string scenario_read;
  std::string read_text;

  std::string Build() const;
};

}  // namespace testkit
