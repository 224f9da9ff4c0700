// Image banks whose layers are 2x2 squares, each of a colour of its own at its hot spot, and
// reading back from the back buffer which layer was drawn where. A screen that draws layers
// by index or in the rows of anchor layers is then checked by the names it left on screen.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "graphics/engine/dibbox.h"
#include "tests/support/menu_bank.h"

namespace screentest {

struct PlacedLayer {
  std::string name;
  int x = 0;
  int y = 0;
};

class LayerCanvas {
 public:
  static constexpr int kSize = 2;

  // The bank with the layers in order; prefix + ":" + name is what At answers for a layer.
  std::string Bank(const std::string& prefix, const std::vector<PlacedLayer>& layers) {
    std::vector<testkit::MenuLayer> out;
    for (const PlacedLayer& layer : layers) {
      const uint32_t colour = 0x400000 + ++serial_;
      names_[colour] = prefix + ":" + layer.name;
      out.push_back(
          {layer.name, testkit::SolidPicture(kSize, kSize, 24, layer.x, layer.y, colour)});
    }
    return testkit::WriteMenuBank(out);
  }

  static void Clear(TDIBBox& box) { box.Fill(box.BackBuffer.get(), 0, 0, 0); }

  // The layer drawn at (x, y) of the back buffer; empty where nothing was drawn.
  std::string At(TDIBBox& box, int x, int y) const {
    const uint8_t* p = box.PixelAt(box.BackBuffer.get(), x, y);
    if (!p) return {};
    const uint32_t colour = uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
    const auto it = names_.find(colour);
    return it == names_.end() ? std::string() : it->second;
  }

  // The layers drawn along the row y, left to right, each once.
  std::vector<std::string> Row(TDIBBox& box, int y) const {
    std::vector<std::string> row;
    for (int x = 0; x < box.ScreenWidth; ++x) {
      const std::string name = At(box, x, y);
      if (!name.empty() && (row.empty() || row.back() != name)) row.push_back(name);
    }
    return row;
  }

 private:
  uint32_t serial_ = 0;
  std::map<uint32_t, std::string> names_;
};

}  // namespace screentest
