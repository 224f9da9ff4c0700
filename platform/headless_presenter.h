// A screen in memory: keeps the shown picture and a log of the areas asked to be shown.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/presenter.h"

namespace platform {

class HeadlessPresenter final : public Presenter {
 public:
  struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Area&, const Area&) = default;
  };

  HeadlessPresenter(int width, int height);

  void CopyArea(const BottomUpPicture& picture, int x, int y, int width, int height) override;

  // Every area asked for, as asked, in order.
  const std::vector<Area>& areas() const { return areas_; }
  void ClearAreas() { areas_.clear(); }
  // The screen's pixel at (x, y) as 0xRRGGBB; black until something is shown there.
  uint32_t PixelAt(int x, int y) const;

 private:
  int width_;
  int height_;
  std::vector<uint32_t> screen_;  // top-down
  std::vector<Area> areas_;
};

}  // namespace platform
