#include "graphics/compose/device_context.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/compose/compose_area.h"

namespace dc {
namespace {

// Stored row i of a unit: row i counted upwards from the picture's bottom.
uint8_t* StoredRow(const TDIBUnit& unit, int64_t i) {
  return unit.Pixels + static_cast<std::ptrdiff_t>(i) * unit.Stride;
}

// The source span [first, end) that destination cell k of n covers out of size source
// cells starting at origin: at least one cell.
struct Span {
  int64_t first, end;
};
Span Cover(int64_t origin, int64_t k, int64_t size, int64_t n) {
  const int64_t first = origin + k * size / n;
  return {first, std::max(origin + (k + 1) * size / n, first + 1)};
}

// A destination pixel from the first source pixel of its cell, when that lies inside src.
void NearestCell(uint8_t* d, const TDIBUnit& src, const Span& rows, const Span& columns) {
  if (rows.first < 0 || rows.first >= src.Height || columns.first < 0 || columns.first >= src.Width)
    return;
  // Byte moves: instrumented builds make a 3-byte memcpy a call for every pixel.
  const uint8_t* s = StoredRow(src, rows.first) + columns.first * src.BytesPerPixel;
  d[0] = s[0];
  d[1] = s[1];
  d[2] = s[2];
}

// A destination pixel as the rounded mean of the source pixels its cell covers, as far as
// they lie inside src; none inside leaves it.
void AverageCell(uint8_t* d, const TDIBUnit& src, const Span& rows, const Span& columns) {
  const int sbpp = src.BytesPerPixel;
  const int64_t r0 = std::max<int64_t>(rows.first, 0), r1 = std::min<int64_t>(rows.end, src.Height);
  const int64_t c0 = std::max<int64_t>(columns.first, 0),
                c1 = std::min<int64_t>(columns.end, src.Width);
  if (r0 >= r1 || c0 >= c1) return;
  uint32_t sum[3] = {0, 0, 0};
  for (int64_t r = r0; r < r1; ++r) {
    const uint8_t* s = StoredRow(src, r) + c0 * sbpp;
    for (int64_t i = c0; i < c1; ++i, s += sbpp)
      for (int ch = 0; ch < 3; ++ch) sum[ch] += s[ch];
  }
  const auto n = static_cast<uint32_t>((r1 - r0) * (c1 - c0));
  for (int ch = 0; ch < 3; ++ch) d[ch] = static_cast<uint8_t>((sum[ch] + n / 2) / n);
}

}  // namespace

void StretchCopy(TDIBUnit& dst, int dx, int dy, int dw, int dh, const TDIBUnit& src, int sx, int sy,
                 int sw, int sh, StretchMode mode) {
  if (&dst == &src || !compose::Colour(&dst) || !compose::Colour(&src)) return;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const int dbpp = dst.BytesPerPixel;
  // Destination columns that lie inside dst, with their source spans.
  const int x0 = std::max(dx, 0);
  const int x1 = static_cast<int>(std::min<int64_t>(int64_t{dx} + dw, dst.Width));
  if (x1 <= x0) return;
  std::vector<Span> columns;
  columns.reserve(static_cast<std::size_t>(x1 - x0));
  for (int x = x0; x < x1; ++x) columns.push_back(Cover(sx, x - dx, sw, dw));
  const bool average = mode == StretchMode::Halftone;

  for (int64_t k = 0; k < dh; ++k) {
    // Row k from the bottom of the destination area, top-down position y.
    const int64_t y = int64_t{dy} + dh - 1 - k;
    if (y < 0 || y >= dst.Height) continue;
    const Span rows = Cover(sy, k, sh, dh);
    uint8_t* d = compose::At(dst, x0, static_cast<int>(y));
    for (const Span& c : columns) {
      if (average)
        AverageCell(d, src, rows, c);
      else
        NearestCell(d, src, rows, c);
      d += dbpp;
    }
  }
}

namespace {

// True when (px, py) lies in the box [x0, x1] x [y0, y1] with corners rounded by ellipses
// of radii (a, b); edges included.
bool InRoundedBox(double px, double py, double x0, double y0, double x1, double y1, double a,
                  double b) {
  if (px < x0 || px > x1 || py < y0 || py > y1) return false;
  a = std::min(a, (x1 - x0) / 2);
  b = std::min(b, (y1 - y0) / 2);
  if (a <= 0 || b <= 0) return true;
  const double ex = (px - std::clamp(px, x0 + a, x1 - a)) / a;
  const double ey = (py - std::clamp(py, y0 + b, y1 - b)) / b;
  return ex * ex + ey * ey <= 1.0 + 1e-9;
}

}  // namespace

void RoundRectOutline(TDIBUnit& dst, const TRect& box, int ellipse_w, int ellipse_h,
                      const TPenStyle& pen) {
  if (!compose::Colour(&dst) || pen.Style == kPenNull) return;
  if (box.Right <= box.Left || box.Bottom <= box.Top) return;
  const double half = std::max(pen.Width, 1) / 2.0;
  const double rx = std::max(ellipse_w, 0) / 2.0, ry = std::max(ellipse_h, 0) / 2.0;
  // The outline runs through the centres of the box's edge pixels.
  const double x0 = box.Left + 0.5, y0 = box.Top + 0.5, x1 = box.Right - 0.5, y1 = box.Bottom - 0.5;
  const uint8_t colour[3] = {static_cast<uint8_t>(pen.Colour >> 16),
                             static_cast<uint8_t>(pen.Colour >> 8),
                             static_cast<uint8_t>(pen.Colour)};
  const int reach = static_cast<int>(std::ceil(half)) + 1;
  const auto cut = [](int64_t v, int64_t limit) {
    return static_cast<int>(std::clamp<int64_t>(v, 0, limit));
  };
  const int left = cut(int64_t{box.Left} - reach, dst.Width),
            right = cut(int64_t{box.Right} + reach, dst.Width);
  const int top = cut(int64_t{box.Top} - reach, dst.Height),
            bottom = cut(int64_t{box.Bottom} + reach, dst.Height);
  for (int y = top; y < bottom; ++y) {
    uint8_t* d = compose::At(dst, left, y);
    for (int x = left; x < right; ++x, d += dst.BytesPerPixel) {
      const double px = x + 0.5, py = y + 0.5;
      const bool outer =
          InRoundedBox(px, py, x0 - half, y0 - half, x1 + half, y1 + half, rx + half, ry + half);
      if (!outer) continue;
      const bool inner =
          InRoundedBox(px, py, x0 + half, y0 + half, x1 - half, y1 - half, rx - half, ry - half);
      if (!inner) std::memcpy(d, colour, 3);
    }
  }
}

}  // namespace dc
