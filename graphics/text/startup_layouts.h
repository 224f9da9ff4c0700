// The engine's own font and the twelve text layouts that start-up makes: the message window
// in its three colours with their name plates, the choice panel in its normal and focused
// look, the backlog, the font sample of the configuration screen, and the title and summary
// lines of a save slot.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TDIBBox;
class TDIBUnit;

struct TStartupLayout {
  std::string Name;  // Shift-JIS
  int Size = 0;      // character height in pixels
  int X = 0;         // from the frame's position when there is a frame, else on screen
  int Y = 0;
  int Columns = 0;
  int Lines = 0;
  int CharSpacing = 0;
  int LineSpacing = 0;
  int Align = 0;  // 0 left, 2 centre
  int ShadowColor = 0;
  int EdgeColor = 0;
  std::string Frame;  // name of the frame image, empty for none
  int FrameX = 0;
  int FrameY = 0;
};

// The layouts in the order they are made.
const std::vector<TStartupLayout>& StartupLayoutTable();

inline constexpr int kBoxFontSize = 28;
inline constexpr int kGlyphCacheCapacity = 1024;
inline constexpr int kSettingsCacheCapacity = 32;  // the font sample shows a face name only

// The engine's own font in face (Shift-JIS) at kBoxFontSize, and its glyph cache.
void SetUpBoxFont(TDIBBox& box, std::string_view face);

// Finds or loads the frame image of a name; null when there is none.
using FrameImageSource = std::function<TDIBUnit*(std::string_view name)>;

// Makes the layouts of the table, all in face, with their frames, rectangles and glyph
// caches. The box font's cache must exist (SetUpBoxFont), so that layouts can share it.
void MakeStartupLayouts(TDIBBox& box, std::string_view face, const FrameImageSource& frame_for);
