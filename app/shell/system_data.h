// The system data record "VX3_X.SAV": the player's settings and the unlocked content that
// outlive one game. It is 10752 bytes, little-endian, the same in the file and in memory; the
// main window keeps one for the whole run, reads it once at start-up and writes it back whole
// at exit and after a save from the save/load panel. Reserved bytes a file brought with it are
// written back unchanged.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

// A default-constructed record is a fresh one: the magic and the default settings, nothing
// unlocked.
struct tagSYSTEMDATA {
  static constexpr std::size_t kSize = 10752;
  static constexpr std::size_t kFontNameSize = 64;
  static constexpr std::array<char, 4> kMagic = {'V', 'X', '3', '0'};

  // Sound-off bits.
  static constexpr uint8_t kMusicOff = 1;
  static constexpr uint8_t kVoicesOff = 2;
  static constexpr uint8_t kEffectsOff = 4;

  std::array<char, 4> Magic = kMagic;
  std::array<uint8_t, 4> Reserved4{};
  uint8_t TextSpeed = 1;       // the scenario player's text speed and automatic-mode speed
  uint8_t TextShadow = 1;      // non-zero: text shadow on
  uint8_t FullScreen = 0;      // 1: the window runs full screen
  uint8_t SkipReadOnly = 0;    // non-zero: skipping stops at unread text
  uint8_t TransitionMode = 0;  // the scenario player's transition setting
  uint8_t Reserved13 = 2;
  std::array<char, kFontNameSize> FontName{};  // Shift-JIS, NUL-terminated when shorter
  uint8_t TextEdge = 0;                        // non-zero: text edge on
  uint8_t SoundOff = 0;                        // kMusicOff | kVoicesOff | kEffectsOff
  uint16_t MusicVolume = 70;                   // 0..99
  uint16_t EffectVolume = 70;                  // 0..99
  uint16_t VoiceVolume = 70;                   // 0..99
  uint16_t AutoWait = 30;                      // automatic-mode page wait, 0..90
  uint16_t SpareWait = 30;                     // handed to the scenario player, never changed
  std::array<uint8_t, 2> Reserved90{};
  uint8_t NoGlyphOutline = 0;  // 1 once the glyph-outline probe failed: draw without outlines
  uint8_t StandardCursor = 0;  // 1: the standard arrow pointer, 0: the game cursor
  uint8_t Reserved94 = 0;
  uint8_t Reserved95 = 0;  // cleared at every start-up
  uint16_t Reserved96 = 200;
  std::array<uint8_t, 2> Reserved98{};
  std::array<uint8_t, 32> VoiceOff{};  // bit n of byte k: the voice of character 8k + n is off
  std::array<uint8_t, 380> Reserved132{};
  std::array<uint8_t, 1024> CgSeen{};
  std::array<uint8_t, 1024> ScenarioRead{};
  std::array<uint8_t, 8192> ReadText{};  // one bit per text id 0..65535

  // The font face: up to the first NUL, at most the whole field.
  std::string_view FontFace() const;
  // Stores face with a terminating NUL: at most 63 bytes, cut before a double-byte character
  // that would not fit whole; the rest of the field is cleared.
  void SetFontFace(std::string_view face);

  bool MusicOn() const { return (SoundOff & kMusicOff) == 0; }
  bool VoicesOn() const { return (SoundOff & kVoicesOff) == 0; }
  bool EffectsOn() const { return (SoundOff & kEffectsOff) == 0; }
};

// The record mirrors the file: every field at its file offset, with no padding.
static_assert(sizeof(tagSYSTEMDATA) == tagSYSTEMDATA::kSize);
static_assert(offsetof(tagSYSTEMDATA, Reserved4) == 4);
static_assert(offsetof(tagSYSTEMDATA, TextSpeed) == 8);
static_assert(offsetof(tagSYSTEMDATA, TextShadow) == 9);
static_assert(offsetof(tagSYSTEMDATA, FullScreen) == 10);
static_assert(offsetof(tagSYSTEMDATA, SkipReadOnly) == 11);
static_assert(offsetof(tagSYSTEMDATA, TransitionMode) == 12);
static_assert(offsetof(tagSYSTEMDATA, Reserved13) == 13);
static_assert(offsetof(tagSYSTEMDATA, FontName) == 14);
static_assert(offsetof(tagSYSTEMDATA, TextEdge) == 78);
static_assert(offsetof(tagSYSTEMDATA, SoundOff) == 79);
static_assert(offsetof(tagSYSTEMDATA, MusicVolume) == 80);
static_assert(offsetof(tagSYSTEMDATA, EffectVolume) == 82);
static_assert(offsetof(tagSYSTEMDATA, VoiceVolume) == 84);
static_assert(offsetof(tagSYSTEMDATA, AutoWait) == 86);
static_assert(offsetof(tagSYSTEMDATA, SpareWait) == 88);
static_assert(offsetof(tagSYSTEMDATA, Reserved90) == 90);
static_assert(offsetof(tagSYSTEMDATA, NoGlyphOutline) == 92);
static_assert(offsetof(tagSYSTEMDATA, StandardCursor) == 93);
static_assert(offsetof(tagSYSTEMDATA, Reserved94) == 94);
static_assert(offsetof(tagSYSTEMDATA, Reserved95) == 95);
static_assert(offsetof(tagSYSTEMDATA, Reserved96) == 96);
static_assert(offsetof(tagSYSTEMDATA, Reserved98) == 98);
static_assert(offsetof(tagSYSTEMDATA, VoiceOff) == 100);
static_assert(offsetof(tagSYSTEMDATA, Reserved132) == 132);
static_assert(offsetof(tagSYSTEMDATA, CgSeen) == 512);
static_assert(offsetof(tagSYSTEMDATA, ScenarioRead) == 1536);
static_assert(offsetof(tagSYSTEMDATA, ReadText) == 2560);

namespace shell {

// How much of the stored bytes a record came from.
enum class SystemDataSource {
  kDefaults,  // no file, an unreadable one, or a foreign one (wrong magic, under 4 bytes)
  kPartial,   // the right magic but short: fields the file did not hold whole keep defaults
  kWhole,     // the whole record came from the file
};

struct SystemDataParse {
  tagSYSTEMDATA data;
  SystemDataSource source = SystemDataSource::kDefaults;
};

// Reads a record from stored bytes (a whole file; bytes past the record are ignored). Without
// the magic the record is fresh. A short file is read as far as it goes: numbers and the font
// name are taken only when the file holds them whole, the byte tables as far as they reach;
// everything else keeps its fresh value. Values are not checked: their consumers clamp.
SystemDataParse ParseSystemData(std::span<const uint8_t> bytes);

// The stored bytes of a record.
std::array<uint8_t, tagSYSTEMDATA::kSize> SerializeSystemData(const tagSYSTEMDATA& data);

// The scenario player's lasting marks: the fields voiceOff, cgSeen, scenarioRead and readText
// of its tagSCNSYSDATA block. Its registers and flags are not part of the system data.
struct PlayerMarks {
  std::span<uint8_t, 32> voiceOff;
  std::span<uint8_t, 1024> cgSeen;
  std::span<uint8_t, 1024> scenarioRead;
  std::span<uint8_t, 8192> readText;
};
struct ConstPlayerMarks {
  std::span<const uint8_t, 32> voiceOff;
  std::span<const uint8_t, 1024> cgSeen;
  std::span<const uint8_t, 1024> scenarioRead;
  std::span<const uint8_t, 8192> readText;
};

// Start-up: the stored marks go into the player.
void CopyMarksToPlayer(const tagSYSTEMDATA& data, const PlayerMarks& player);
// Before writing: the player's marks and its read-only-skip switch come back into the record.
void TakeFromPlayer(tagSYSTEMDATA& data, const ConstPlayerMarks& player, bool read_only_skip);

// The file's name in the save folder.
inline constexpr std::string_view kSystemDataFileName = "VX3_X.SAV";

// The host path of the system data file in save_folder (an existing file's spelling, letter
// case folded, or the name as given).
std::filesystem::path SystemDataPath(const std::filesystem::path& save_folder);

// Start-up's reading: the record from the save folder, or the fresh record when the file is
// missing (the save folder is then created), unreadable or foreign. Then the byte cleared at
// every start-up is cleared, and full screen is forced on a desktop at most 800 wide or at
// most 600 high.
SystemDataParse LoadSystemData(const std::filesystem::path& save_folder, int desktop_width,
                               int desktop_height);

// Writes the whole record to the save folder (created with its parents when missing) through
// a temporary file renamed over the old one. False when it could not be written; the old file
// is then left as it was.
bool SaveSystemData(const tagSYSTEMDATA& data, const std::filesystem::path& save_folder);

}  // namespace shell
