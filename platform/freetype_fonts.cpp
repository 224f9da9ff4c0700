#include "platform/freetype_fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstring>

#include "platform/sjis_code_point.h"

namespace platform {

struct FreeTypeFontService::Library {
  FT_Library ft = nullptr;
  Library() {
    if (FT_Init_FreeType(&ft) != 0) ft = nullptr;
  }
  ~Library() {
    if (ft != nullptr) FT_Done_FreeType(ft);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
};

namespace {

int RoundDiv(long num, long den) {
  return static_cast<int>((num + den / 2) / den);
}

// Top row r of a FreeType bitmap, whichever way its rows run.
const uint8_t* BitmapRow(const FT_Bitmap& b, unsigned r) {
  if (b.pitch >= 0) return b.buffer + static_cast<size_t>(r) * static_cast<size_t>(b.pitch);
  return b.buffer + static_cast<size_t>(b.rows - 1 - r) * static_cast<size_t>(-b.pitch);
}

class FreeTypeFont final : public Font {
 public:
  FreeTypeFont(std::shared_ptr<FreeTypeFontService::Library> library, FT_Face face,
               const FontRequest& request)
      : library_(std::move(library)), face_(face) {
    const int k = std::max(1, request.char_height);
    metrics_ = {k, k, 0, (k + 1) / 2, k};
    if (face_ == nullptr) return;
    // The game's layouts step lines and characters by the text height and expect it to equal
    // the character height K asked for. The face's ascent and descent are taken from its
    // horizontal header (for the IPA faces they add up to exactly one em, while the Windows
    // ascent and descent of the OS/2 table would make the cell about 8% taller) and scaled to
    // fill a K-pixel cell; the em shrinks with them when a face's cell is taller than its em.
    // So the glyphs keep the size the game expects and stay within the cell's rows.
    const long em = face_->units_per_EM > 0 ? face_->units_per_EM : 2048;
    long ascender = face_->ascender;
    long descender = -static_cast<long>(face_->descender);
    if (ascender + descender <= 0) {
      ascender = face_->bbox.yMax;
      descender = -face_->bbox.yMin;
    }
    const long cell = std::max(ascender + descender, em);
    const FT_F26Dot6 em_size = std::max<FT_F26Dot6>(1, RoundDiv(64L * k * em, cell));
    if (FT_Set_Char_Size(face_, 0, em_size, 72, 72) != 0) {
      FT_Done_Face(face_);
      face_ = nullptr;
      return;
    }
    metrics_.ascent = std::clamp(RoundDiv(static_cast<long>(k) * ascender, cell), 0, k);
    metrics_.descent = k - metrics_.ascent;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    if (os2 != nullptr && os2->xAvgCharWidth > 0)
      metrics_.average_width = RoundDiv(static_cast<long>(k) * os2->xAvgCharWidth, cell);
    metrics_.max_width = RoundDiv(static_cast<long>(k) * face_->max_advance_width, cell);
    embolden_ = request.weight >= 600 && (face_->style_flags & FT_STYLE_FLAG_BOLD) == 0;
  }

  ~FreeTypeFont() override {
    if (face_ != nullptr) FT_Done_Face(face_);
  }
  FreeTypeFont(const FreeTypeFont&) = delete;
  FreeTypeFont& operator=(const FreeTypeFont&) = delete;

  TextMetrics Metrics() const override { return metrics_; }

  bool RenderGrey(uint16_t code, GlyphBitmap& out) override {
    const FT_Bitmap* b = Render(code, FT_LOAD_TARGET_LIGHT, FT_RENDER_MODE_NORMAL);
    if (b == nullptr || (b->rows > 0 && b->pixel_mode != FT_PIXEL_MODE_GRAY)) return false;
    TakeMetrics(*b, out);
    out.stride = (out.metrics.box_width + 3) & ~3;
    out.pixels.assign(static_cast<size_t>(out.stride) * out.metrics.box_height, 0);
    const int grays = std::max<int>(b->num_grays, 2) - 1;
    for (unsigned r = 0; r < b->rows; ++r) {
      const uint8_t* src = BitmapRow(*b, r);
      uint8_t* dst = out.pixels.data() + static_cast<size_t>(r) * out.stride;
      for (unsigned c = 0; c < b->width; ++c)
        dst[c] = static_cast<uint8_t>(RoundDiv(src[c] * 64L, grays));
    }
    return true;
  }

  bool RenderMono(uint16_t code, GlyphBitmap& out) override {
    const FT_Bitmap* b = Render(code, FT_LOAD_TARGET_MONO, FT_RENDER_MODE_MONO);
    if (b == nullptr || (b->rows > 0 && b->pixel_mode != FT_PIXEL_MODE_MONO)) return false;
    TakeMetrics(*b, out);
    out.stride = (out.metrics.box_width + 31) / 32 * 4;
    out.pixels.assign(static_cast<size_t>(out.stride) * out.metrics.box_height, 0);
    const size_t row_bytes = (b->width + 7) / 8;
    for (unsigned r = 0; r < b->rows; ++r)
      std::memcpy(out.pixels.data() + static_cast<size_t>(r) * out.stride, BitmapRow(*b, r),
                  row_bytes);
    return true;
  }

 private:
  // Loads and renders code into the face's glyph slot; null on failure.
  const FT_Bitmap* Render(uint16_t code, FT_Int32 target, FT_Render_Mode mode) {
    if (face_ == nullptr) return nullptr;
    const std::optional<char32_t> cp = SjisCodeToUnicode(code);
    if (!cp) return nullptr;
    // Glyph 0 (a character the face lacks) is the face's missing-character glyph.
    const FT_UInt index = FT_Get_Char_Index(face_, *cp);
    // Outlines only: embedded bitmaps carry no grey levels.
    if (FT_Load_Glyph(face_, index, FT_LOAD_NO_BITMAP | target) != 0) return nullptr;
    if (embolden_) FT_GlyphSlot_Embolden(face_->glyph);
    if (FT_Render_Glyph(face_->glyph, mode) != 0) return nullptr;
    return &face_->glyph->bitmap;
  }

  void TakeMetrics(const FT_Bitmap& b, GlyphBitmap& out) const {
    const FT_GlyphSlot slot = face_->glyph;
    out.metrics.box_width = static_cast<int>(b.width);
    out.metrics.box_height = static_cast<int>(b.rows);
    out.metrics.origin_x = slot->bitmap_left;
    out.metrics.origin_y = slot->bitmap_top;
    out.metrics.advance_x = static_cast<int>((slot->advance.x + 32) >> 6);
    out.metrics.advance_y = 0;
  }

  std::shared_ptr<FreeTypeFontService::Library> library_;  // outlives face_
  FT_Face face_;
  TextMetrics metrics_;
  bool embolden_ = false;
};

}  // namespace

FreeTypeFontService::FreeTypeFontService() : library_(std::make_shared<Library>()) {}

FreeTypeFontService::~FreeTypeFontService() = default;

std::unique_ptr<Font> FreeTypeFontService::OpenFont(const FontRequest& request) {
  FT_Face face = nullptr;
  const FontFile file = MatchFontFile(request.face, std::clamp(request.weight, 100, 900));
  if (library_->ft != nullptr && !file.path.empty() &&
      FT_New_Face(library_->ft, file.path.c_str(), file.index, &face) != 0) {
    face = nullptr;
  }
  if (face != nullptr && !FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    face = nullptr;
  }
  return std::make_unique<FreeTypeFont>(library_, face, request);
}

}  // namespace platform
