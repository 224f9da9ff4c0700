// Builds and reads save files ("VX3_n.Sav") at their file offsets, written here on their own
// so that they check the player's writer and reader rather than mirror them. Counts are
// written as given, so that tests can make damaged files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testkit {

struct SaveImageLayout {
  static constexpr std::size_t kTitleAt = 8;
  static constexpr std::size_t kSummaryAt = 72;
  static constexpr std::size_t kPaletteAt = 328;
  static constexpr std::size_t kThumbnailAt = 392;
  static constexpr std::size_t kRegistersAt = 57992;
  static constexpr std::size_t kFlagsAt = 60040;
  static constexpr std::size_t kBacklogHeadAt = 61064;
  static constexpr std::size_t kBacklogCountAt = 61068;
  static constexpr std::size_t kBacklogAt = 61072;
  static constexpr std::size_t kStateAt = 77456;
  static constexpr std::size_t kFramesAt = 114908;
  static constexpr std::size_t kFixedSize = 114984;  // without the frames
  // Inside the state block.
  static constexpr std::size_t kCurWindowAt = kStateAt + 0;
  static constexpr std::size_t kPlayStateAt = kStateAt + 4;
  static constexpr std::size_t kWindowCountAt = kStateAt + 12;
  static constexpr std::size_t kObjectCountAt = kStateAt + 16;
  static constexpr std::size_t kButtonCountAt = kStateAt + 24;
  static constexpr std::size_t kCallDepthAt = kStateAt + 28;
  static constexpr std::size_t kMenuValueAt = kStateAt + 32;
  static constexpr std::size_t kLayersAt = kStateAt + 36;
  static constexpr std::size_t kWindowsAt = kStateAt + 812;
  static constexpr std::size_t kObjectsAt = kStateAt + 18380;
  static constexpr std::size_t kButtonsAt = kStateAt + 21196;
  static constexpr std::size_t kLayerBytes = 86;
  static constexpr std::size_t kWindowBytes = 2196;
  static constexpr std::size_t kObjectBytes = 134;
  static constexpr std::size_t kButtonBytes = 254;
  static constexpr std::size_t kFrameBytes = 132;
};

struct SaveLayer {
  std::string name;
  int16_t kind = 1;
  int16_t x = 0;
  int16_t y = 0;
};

struct SaveWindow {
  int16_t layout_id = 0;
  int16_t index = 0;
  std::string face;
  uint32_t flags = 0;
  int32_t text_count = 0;
  uint8_t no_wait = 0;
  std::string speaker;
  std::string text;  // the page's records as bytes
  uint32_t write_pos = 0;
};

struct SaveObject {
  std::string name;
  std::string part;
  int16_t kind = 0;
};

struct SaveButton {
  std::string name;
  std::string caption;
  std::string target;
  int16_t x = 0;
  int16_t y = 0;
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
  int16_t kind = 0;
};

struct SaveFrame {
  std::string file;
  uint32_t position = 0;
};

struct SaveImageFile {
  std::string magic = "VX30";
  uint32_t date = 0;
  std::string title;
  std::string summary;    // the field's bytes from its start
  std::string palette;    // 64 bytes from the start of the field
  std::string thumbnail;  // from the start of the field
  std::map<int, int16_t> registers;
  std::map<int, uint8_t> flags;
  uint32_t backlog_head = 0;
  uint32_t backlog_count = 0;
  std::string backlog;  // from the start of the ring
  int32_t cur_window = 0;
  int32_t play_state = 1;
  int32_t layer_count = 0;
  int32_t window_count = 0;
  int32_t object_count = 0;
  int32_t anim_count = 0;
  int32_t button_count = 0;
  int32_t call_depth = 0;  // 0: the number of frames
  int32_t menu_value = 0;
  std::map<int, SaveLayer> layers;  // by record index 0..8
  std::vector<SaveWindow> windows;
  std::vector<SaveObject> objects;
  std::vector<SaveButton> buttons;
  std::vector<SaveFrame> frames = {SaveFrame{}};
  std::string menu_name;
  uint8_t menu_visible = 0;
  uint32_t menu_x = 0;
  uint32_t menu_y = 0;

  // Fields are cut to their size; strings that fill a field leave no NUL.
  std::string Build() const;
};

// A text record of the byte code as a page keeps it: length, 0x09, the text, a NUL.
std::string PageTextRecord(const std::string& sjis);

// A valid file of a game at a page wait of scenario "main" (called from its start, then at
// position 3), with one window whose write position is an address as older saves hold it,
// picture "BG" in layer 0, one choice of layout "SELECT1" and menu value 4.
SaveImageFile GoldenSaveImageFile();

// Reads a file at the same offsets; counts and depth as stored, records up to their counts
// (at most the array's room), frames up to the depth the size holds.
SaveImageFile ReadSaveImageFile(const std::string& bytes);

}  // namespace testkit
