// The scenario player's fixed byte layouts: the variables and marks block (tagSCNSYSDATA)
// and the state block that a save image carries whole (tagSCNSTATE) with its records. They
// are plain structs without pointers; the bytes of a file are read into them and written
// from them field by field (little-endian), never by copying memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The variables and the marks kept across games.
struct tagSCNSYSDATA {
  static constexpr int kRegisterCount = 1024;
  static constexpr int kFlagCount = 1024;
  static constexpr int kCgSlots = 1024;
  static constexpr int kScenarioSlots = 1024;
  static constexpr int kReadTextBytes = 8192;  // one bit per text id 0..65535

  uint8_t voiceOff[32];  // bit n (byte n / 8, bit n % 8): character n's voice is off
  int16_t registers[kRegisterCount];
  uint8_t flagBytes[kFlagCount];  // 0 clear, else set
  uint8_t cgSeen[kCgSlots];       // mark bytes; slots 0..511 are written
  uint8_t scenarioRead[kScenarioSlots];
  uint8_t readText[kReadTextBytes];
};
static_assert(sizeof(tagSCNSYSDATA) == 13344);
static_assert(offsetof(tagSCNSYSDATA, voiceOff) == 0);
static_assert(offsetof(tagSCNSYSDATA, registers) == 32);
static_assert(offsetof(tagSCNSYSDATA, flagBytes) == 2080);
static_assert(offsetof(tagSCNSYSDATA, cgSeen) == 3104);
static_assert(offsetof(tagSCNSYSDATA, scenarioRead) == 4128);
static_assert(offsetof(tagSCNSYSDATA, readText) == 5152);

// A picture layer: slots 0-7, then the "EFF" overlay.
struct tagLAYERREC {
  char name[80];  // CG entry name, NUL-terminated
  int16_t kind;   // 0 empty, 1 picture from the CG archive
  int16_t x;
  int16_t y;
};
static_assert(sizeof(tagLAYERREC) == 86);
static_assert(offsetof(tagLAYERREC, kind) == 80);
static_assert(offsetof(tagLAYERREC, y) == 84);

// A text window and the page of records typed into it.
struct tagWINDOWREC {
  static constexpr std::size_t kTextSize = 2051;
  // Bits of flags; the save image keeps them.
  static constexpr uint32_t kShownForPage = 1u;
  static constexpr uint32_t kPageEndReached = 2u;

  int16_t layoutId;  // -1: no layout existed when the record was made
  int16_t index;
  char faceName[64];
  uint32_t flags;  // kShownForPage, kPageEndReached
  int32_t textCount;
  uint8_t noWait;
  char speakerName[64];
  uint8_t text[kTextSize];  // the page's records in byte-code form, one after another
  // Offset of the next free byte of text. The save image keeps the field's bytes, which a
  // load sets back to 0 before it lays the page out again.
  uint32_t writePos;
};
static_assert(sizeof(tagWINDOWREC) == 2196);
static_assert(offsetof(tagWINDOWREC, faceName) == 4);
static_assert(offsetof(tagWINDOWREC, flags) == 68);
static_assert(offsetof(tagWINDOWREC, textCount) == 72);
static_assert(offsetof(tagWINDOWREC, noWait) == 76);
static_assert(offsetof(tagWINDOWREC, speakerName) == 77);
static_assert(offsetof(tagWINDOWREC, text) == 141);
static_assert(offsetof(tagWINDOWREC, writePos) == 2192);

// A picture object drawn by the object record, redrawn by a load.
struct tagOBJECTREC {
  char name[64];
  char part[64];
  int16_t x;
  int16_t y;
  int16_t kind;  // 0 part-set group, 1 image-bank image, 2 part animation
};
static_assert(sizeof(tagOBJECTREC) == 134);
static_assert(offsetof(tagOBJECTREC, x) == 128);
static_assert(offsetof(tagOBJECTREC, kind) == 132);

// A button as a load rebuilds it.
struct tagBUTTONREC {
  char name[48];
  char caption[64];
  char target[64];
  uint8_t reserved[64];
  int16_t x;
  int16_t y;
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
  int16_t kind;
};
static_assert(sizeof(tagBUTTONREC) == 254);
static_assert(offsetof(tagBUTTONREC, caption) == 48);
static_assert(offsetof(tagBUTTONREC, target) == 112);
static_assert(offsetof(tagBUTTONREC, reserved) == 176);
static_assert(offsetof(tagBUTTONREC, x) == 240);
static_assert(offsetof(tagBUTTONREC, kind) == 252);

// The state block: counts and the arrays of layer, window, object and button records.
struct tagSCNSTATE {
  static constexpr int kLayers = 9;
  static constexpr int kPictureLayers = 8;  // slots 0-7; the last layer record is "EFF"
  static constexpr int kWindows = 8;
  static constexpr int kObjects = 21;
  static constexpr int kButtons = 64;
  static constexpr std::size_t kBytes = 37452;

  int32_t curWindow;
  int32_t playStateCopy;
  int32_t layerCount;
  int32_t windowCount;
  int32_t objectCount;
  int32_t animCount;
  int32_t buttonCount;
  int32_t callDepth;
  int32_t menuValueCopy;
  tagLAYERREC layers[kLayers];
  uint8_t reserved1[2];
  tagWINDOWREC windows[kWindows];
  tagOBJECTREC objects[kObjects];
  uint8_t reserved2[2];
  tagBUTTONREC buttons[kButtons];
};
static_assert(sizeof(tagSCNSTATE) == tagSCNSTATE::kBytes);
static_assert(offsetof(tagSCNSTATE, menuValueCopy) == 32);
static_assert(offsetof(tagSCNSTATE, layers) == 36);
static_assert(offsetof(tagSCNSTATE, reserved1) == 810);
static_assert(offsetof(tagSCNSTATE, windows) == 812);
static_assert(offsetof(tagSCNSTATE, objects) == 18380);
static_assert(offsetof(tagSCNSTATE, reserved2) == 21194);
static_assert(offsetof(tagSCNSTATE, buttons) == 21196);

namespace scn {

// The state block as the save image holds it. out and in are exactly kBytes long.
void WriteState(const tagSCNSTATE& state, std::span<uint8_t, tagSCNSTATE::kBytes> out);
void ReadState(std::span<const uint8_t, tagSCNSTATE::kBytes> in, tagSCNSTATE& state);

// The registers as 1024 little-endian i16 (2048 bytes), the form of the save image.
void WriteRegisters(const tagSCNSYSDATA& data, std::span<uint8_t, 2048> out);
void ReadRegisters(std::span<const uint8_t, 2048> in, tagSCNSYSDATA& data);

}  // namespace scn
