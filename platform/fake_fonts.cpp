/*
 * Builds glyphs by arithmetic from the character height, so rendering needs no font files. The
 * service and the fonts it opens hold the same State, so a glyph set or a failure marked later
 * also affects fonts already open. Both render paths share one lookup and differ in how they pack
 * the levels into rows.
 */
#include "platform/fake_fonts.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/text_encoding.h"

namespace platform {

struct FakeFontService::State {
  std::map<uint16_t, FakeGlyph> glyphs;
  std::set<uint16_t> failing;
  std::vector<FontRequest> opened;
  std::vector<RenderCall> renders;
};

namespace {

bool KnownCode(uint16_t code) {
  // A lead byte alone is half a character, so 0x81 fails while 0x8140 passes; for a two-byte code
  // only the high byte is looked at.
  if (code <= 0xFF) return !IsSjisLead(static_cast<unsigned char>(code));
  return IsSjisLead(static_cast<unsigned char>(code >> 8));
}

class FakeFont final : public Font {
 public:
  FakeFont(std::shared_ptr<FakeFontService::State> state, int char_height)
      : state_(std::move(state)), k_(std::max(1, char_height)) {}

  TextMetrics Metrics() const override { return FakeFontService::DefaultMetrics(k_); }

  bool RenderGrey(uint16_t code, GlyphBitmap& out) override {
    const FakeGlyph* g = Find(code, false);
    if (g == nullptr) return false;
    const GlyphMetrics& m = g->metrics;
    out.metrics = m;
    out.stride = (m.box_width + 3) & ~3;
    out.pixels.assign(static_cast<size_t>(out.stride) * m.box_height, 0);
    for (int y = 0; y < m.box_height; ++y)
      std::copy_n(g->levels.begin() + static_cast<ptrdiff_t>(y) * m.box_width, m.box_width,
                  out.pixels.begin() + static_cast<ptrdiff_t>(y) * out.stride);
    return true;
  }

  bool RenderMono(uint16_t code, GlyphBitmap& out) override {
    const FakeGlyph* g = Find(code, true);
    if (g == nullptr) return false;
    const GlyphMetrics& m = g->metrics;
    out.metrics = m;
    // One bit a pixel, with rows padded to 32 bits: widths 1 to 32 take 4 bytes, 33 takes 8. The
    // leftmost pixel is the top bit, so x = 10 sets 0x20 in byte 1.
    out.stride = (m.box_width + 31) / 32 * 4;
    out.pixels.assign(static_cast<size_t>(out.stride) * m.box_height, 0);
    for (int y = 0; y < m.box_height; ++y)
      for (int x = 0; x < m.box_width; ++x)
        if (g->levels[static_cast<size_t>(y) * m.box_width + x] > 32)
          out.pixels[static_cast<size_t>(y) * out.stride + x / 8] |=
              static_cast<uint8_t>(0x80 >> (x % 8));
    return true;
  }

 private:
  // Logs the call; the glyph to draw, or null when the code fails.
  const FakeGlyph* Find(uint16_t code, bool mono) {
    state_->renders.push_back({code, k_, mono});
    // A failing code wins over a glyph set for it, and a set glyph wins over the code check, so a
    // test can give a shape to an otherwise unknown code.
    if (state_->failing.contains(code)) return nullptr;
    if (auto it = state_->glyphs.find(code); it != state_->glyphs.end()) return &it->second;
    if (!KnownCode(code)) return nullptr;
    // built_ is overwritten by the next lookup that builds a glyph, so the returned pointer is
    // good only until then.
    built_ = FakeFontService::DefaultGlyph(code, k_);
    return &built_;
  }

  std::shared_ptr<FakeFontService::State> state_;
  int k_;
  FakeGlyph built_;
};

}  // namespace

FakeFontService::FakeFontService() : state_(std::make_shared<State>()) {}

std::unique_ptr<Font> FakeFontService::OpenFont(const FontRequest& request) {
  state_->opened.push_back(request);
  return std::make_unique<FakeFont>(state_, request.char_height);
}

void FakeFontService::SetGlyph(uint16_t code, FakeGlyph glyph) {
  const GlyphMetrics& m = glyph.metrics;
  // The renderers read box_width levels a row without checking, so a mismatch is refused here.
  if (m.box_width < 0 || m.box_height < 0 ||
      glyph.levels.size() != static_cast<size_t>(m.box_width) * m.box_height)
    throw std::invalid_argument("fake glyph levels do not match its box");
  state_->glyphs[code] = std::move(glyph);
}

void FakeFontService::SetFailing(uint16_t code) {
  state_->failing.insert(code);
}

TextMetrics FakeFontService::DefaultMetrics(int char_height) {
  const int k = std::max(1, char_height);
  return {k, k - k / 4, k / 4, k / 2, k};
}

FakeGlyph FakeFontService::DefaultGlyph(uint16_t code, int char_height) {
  const int k = std::max(1, char_height);
  FakeGlyph g;
  GlyphMetrics& m = g.metrics;
  const bool single = code <= 0xFF;
  m.advance_x = single ? k / 2 : k;
  if (code == 0x20 || code == 0x8140) return g;
  // For height 20 a double-byte box is 10 by 10 with origin 5, a single-byte one 5 by 10 with
  // origin 2.
  m.box_width = single ? std::max(1, k / 4) : std::max(1, k / 2);
  m.box_height = std::max(1, k / 2);
  m.origin_x = single ? k / 8 : k / 4;
  m.origin_y = m.box_height;
  g.levels.assign(static_cast<size_t>(m.box_width) * m.box_height, 64);
  std::fill_n(g.levels.begin(), m.box_width, 32);
  return g;
}

const std::vector<FontRequest>& FakeFontService::Opened() const {
  return state_->opened;
}

const std::vector<FakeFontService::RenderCall>& FakeFontService::Renders() const {
  return state_->renders;
}

void FakeFontService::ClearLog() {
  state_->opened.clear();
  state_->renders.clear();
}

}  // namespace platform
