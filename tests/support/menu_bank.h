// Image banks laid out as menus: named layers (item pictures "N_OK", slider knobs "SV_BAR",
// parts "P_TITLE") of plain-coloured pictures placed at their hot spots, written as "MBF0".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/bmp_writer.h"

namespace testkit {

// A width x height picture of one colour (0xRRGGBB) with its hot spot. 32-bit pictures carry
// the coverage alpha in every pixel.
BmpPicture SolidPicture(int width, int height, int bits, int hot_x, int hot_y, uint32_t colour,
                        uint8_t alpha = 255);

// The coverage of one pixel of a 32-bit picture (x, y counted from the top left).
void SetAlpha(BmpPicture& picture, int x, int y, uint8_t alpha);

struct MenuLayer {
  std::string name;
  BmpPicture picture;
};

// The bank with the layers in order (each a "BM" record), after an optional base picture.
std::string WriteMenuBank(const std::vector<MenuLayer>& layers,
                          const std::optional<BmpPicture>& base = std::nullopt);

}  // namespace testkit
