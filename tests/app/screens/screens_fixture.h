// The title and extras screens on a started headless form, over a game whose archives hold
// the screens' banks and pictures. Every picture is a small patch of one colour placed at the
// top left, so what was drawn last shows at kPictureProbe; menu items are plain rectangles in
// rows, one row per menu.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/task.h"
#include "graphics/engine/dibbox.h"
#include "graphics/menu/menuman.h"
#include "platform/game_strings.h"
#include "tests/app/shell/main_form_fixture.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/menu_bank.h"

namespace screentest {

using platform::texts::Sjis;

constexpr int kItemWidth = 80;
constexpr int kItemHeight = 40;
constexpr int kItemPitch = 100;
// Where each menu's row of items lies.
constexpr int kExtrasRow = 10;
constexpr int kTabRow = 70;
constexpr int kContentRow = 150;
constexpr int kTitleRow = 520;
// Inside every picture, outside every item.
constexpr int kPictureProbe = 5;

constexpr uint32_t kItemColour = 0x20A0A0;
constexpr uint32_t kDisabledColour = 0x505050;
constexpr uint32_t kCoverColour = 0x808000;

struct Item {
  std::string name;
  bool with_disabled_picture = false;
};

inline int ItemX(int index) {
  return 20 + kItemPitch * index;
}

// A bank of items in a row (each an N picture, and a D picture when asked), then its parts.
inline std::string RowBank(const std::vector<Item>& items, int row,
                           const std::vector<std::string>& parts = {}) {
  std::vector<testkit::MenuLayer> layers;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int x = ItemX(static_cast<int>(i));
    layers.push_back({"N_" + items[i].name,
                      testkit::SolidPicture(kItemWidth, kItemHeight, 24, x, row, kItemColour)});
    if (items[i].with_disabled_picture)
      layers.push_back({"D_" + items[i].name, testkit::SolidPicture(kItemWidth, kItemHeight, 24, x,
                                                                    row, kDisabledColour)});
  }
  for (const std::string& part : parts)
    layers.push_back(
        {"P_" + part, testkit::SolidPicture(kItemWidth, kItemHeight, 24, 0, 0, kCoverColour)});
  return testkit::WriteMenuBank(layers);
}

inline std::vector<Item> Items(const std::vector<std::string>& names) {
  std::vector<Item> items;
  for (const std::string& name : names) items.push_back({name});
  return items;
}

inline std::string Picture(uint32_t colour) {
  return testkit::WriteBmp(testkit::SolidPicture(16, 16, 24, 0, 0, colour));
}

class ScreensTest : public shelltest::MainFormTest {
 protected:
  void AddBank(const std::string& sjis_name, std::string bytes) {
    data_.graphics.push_back({"data", sjis_name, std::move(bytes)});
  }
  // folder\name of the picture archive.
  void AddPicture(const std::string& folder, const std::string& sjis_name, uint32_t colour) {
    data_.pictures.push_back({folder, sjis_name, Picture(colour)});
  }

  // Makes the screen the form's screen object and starts it.
  template <class Screen, class... Args>
  Screen& Open(Args&&... args) {
    F().ReplaceScreenObject(std::make_unique<Screen>(F(), std::forward<Args>(args)...));
    F().FreeRetired();
    F().ScreenObject->Start();
    return static_cast<Screen&>(*F().ScreenObject);
  }

  // The pointer onto item index of the row, through the form (from elsewhere, so that every
  // move counts).
  void MoveTo(int index, int row) {
    F().OnMouseMove(0, 799, 599);
    F().OnMouseMove(0, ItemX(index) + 5, row + 5);
  }
  // A left click on the item, through the form; the form frees what the click retired.
  void Click(int index, int row) {
    MoveTo(index, row);
    F().OnMouseDown(platform::MouseButton::kLeft, platform::shift::kLeft, ItemX(index) + 5,
                    row + 5);
    F().FreeRetired();
  }
  void ClickAway(platform::MouseButton button) {
    F().OnMouseDown(button, 0, 700, 590);
    F().FreeRetired();
  }

  // The colour of a pixel of the back buffer, as 0xRRGGBB.
  uint32_t Rgb(int x, int y) {
    const uint8_t* p = Box().PixelAt(Box().BackBuffer.get(), x, y);
    return p ? (uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]) : 0xFFFFFFFFu;
  }
  uint32_t ShownPicture() { return Rgb(kPictureProbe, kPictureProbe); }
  uint32_t ItemPixel(int index, int row) { return Rgb(ItemX(index) + 5, row + 5); }

  bool SoundWas(const std::string& call) const {
    for (const std::string& c : sound_.calls)
      if (c == call) return true;
    return false;
  }

  std::vector<bool> Enabled(const TMenuMan* menu) const {
    std::vector<bool> enabled;
    for (int i = 0; i < menu->GetItemCount(); ++i) enabled.push_back(menu->GetItemEnabled(i));
    return enabled;
  }
};

}  // namespace screentest
