// A font service whose glyphs have fixed shapes and metrics, for exact tests of the text
// drawing and for runs without the real fonts. It logs every font opened and every glyph
// rendered, so that tests can see what was asked and when.
//
// A fake font of character height K (at least 1) has the text metrics
//   height K, descent K / 4, ascent K - K / 4, average width K / 2, max width K,
// and, unless a test set a glyph of its own, these glyphs:
//   0x20, 0x8140 (spaces)  empty box; advance K / 2 and K
//   other single bytes     box max(1, K / 4) wide, max(1, K / 2) high; advance K / 2
//   double-byte codes      box max(1, K / 2) wide and high; advance K
//   (a lead byte 0x81-0x9F or 0xE0-0xFC as high byte)
//   any other code         fails, as a code outside code page 932 does
// A box stands on the baseline (origin_y = its height), origin_x is K / 8 for single bytes
// and K / 4 for double bytes. Its grey levels are 64 except the top row, which is 32, so that
// a glyph drawn upside down shows. A monochrome glyph has the same box with a bit set where
// the grey level is above 32.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/font_service.h"

namespace platform {

struct FakeGlyph {
  GlyphMetrics metrics;
  std::vector<uint8_t> levels;  // box_width x box_height levels 0..64, rows top-down, unpadded
};

class FakeFontService final : public FontService {
 public:
  struct RenderCall {
    uint16_t code = 0;
    int char_height = 0;
    bool mono = false;
    bool operator==(const RenderCall&) const = default;
  };

  FakeFontService();

  std::unique_ptr<Font> OpenFont(const FontRequest& request) override;

  // The glyph every fake font of this service draws for code, whatever its size. Throws
  // std::invalid_argument when levels does not hold box_width x box_height bytes.
  void SetGlyph(uint16_t code, FakeGlyph glyph);
  // Rendering code fails from now on.
  void SetFailing(uint16_t code);

  // The built-in glyph and metrics described above.
  static FakeGlyph DefaultGlyph(uint16_t code, int char_height);
  static TextMetrics DefaultMetrics(int char_height);

  // Every font opened and every glyph rendered (failed renders included), in order.
  const std::vector<FontRequest>& Opened() const;
  const std::vector<RenderCall>& Renders() const;
  void ClearLog();

  struct State;

 private:
  std::shared_ptr<State> state_;  // shared with the fonts, which may outlive the service
};

}  // namespace platform
