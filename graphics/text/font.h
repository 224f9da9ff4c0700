// TFont: a font as the engine describes it (face name and height), realised through the
// platform's font service when its metrics or glyphs are first needed.
#pragma once

#include <memory>
#include <string>

#include "platform/font_service.h"

class TFont {
 public:
  // The height of a new font object: 12-pixel characters.
  static constexpr int kDefaultHeight = -12;

  std::string Name;             // face name, Shift-JIS; empty: the best Japanese face
  int Height = kDefaultHeight;  // minus the character height in pixels

  TFont() = default;
  // A copy describes the same font and shares the platform font while both stay unchanged.
  TFont(const TFont&) = default;
  TFont& operator=(const TFont&) = default;

  // K: the character height in pixels (a positive Height counts the same), at least 1.
  int CharHeight() const;
  // Same face name and Height.
  bool SameAs(const TFont& other) const { return Name == other.Name && Height == other.Height; }

  // The platform font for the current Name and Height: opened on first use and again after
  // either changed.
  platform::Font& Realise();
  // Its text metrics; height is K.
  platform::TextMetrics Metrics() { return Realise().Metrics(); }

 private:
  std::shared_ptr<platform::Font> font_;
  std::string opened_name_;
  int opened_height_ = 0;
};
