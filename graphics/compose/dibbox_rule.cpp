// The rule-picture operations of the screen transitions: a wipe that takes one picture or
// the other by comparing each pixel's rule byte with a level, and a blend whose weight is
// the rule byte moved by the level.
#include "graphics/compose/compose_area.h"
#include "graphics/compose/pixel_kernels.h"
#include "graphics/engine/dibbox.h"

using compose::At;

namespace {

enum class RuleOp { Wipe, WipeReverse, Blend };

// a is drawn at (0, 0) of dst; b and the rule picture (one byte a pixel) are read at the
// same places and must hold the whole area.
void RunRule(TDIBBox& box, TDIBUnit* dst, TDIBUnit* a, TDIBUnit* b, TDIBUnit* rule, int level,
             RuleOp op) {
  if (!dst) dst = box.BackBuffer.get();
  if (!compose::Colour(dst) || !compose::Colour(a) || !compose::Colour(b) || dst == a) return;
  if (!compose::Usable(rule) || rule->BytesPerPixel != 1) return;
  const auto area = compose::Place(dst->Width, dst->Height, a->Width, a->Height, 0, 0);
  if (!area || !compose::Covers(*b, area->w, area->h) || !compose::Covers(*rule, area->w, area->h))
    return;
  if (!box.ClipBlit(dst, a, 0, 0)) return;
  compose::ForEachClippedRow(*a, [&](int dx, int dy, int sx, int sy, int w) {
    uint8_t* d = At(*dst, dx, dy);
    const uint8_t* pa = At(*a, sx, sy);
    const uint8_t* pb = At(*b, dx, dy);
    const uint8_t* r = At(*rule, dx, dy);
    if (op == RuleOp::Blend)
      RuleBlendRow(d, pa, pb, r, w, dst->BytesPerPixel, a->BytesPerPixel, b->BytesPerPixel, level);
    else
      RuleWipeRow(d, pa, pb, r, w, dst->BytesPerPixel, a->BytesPerPixel, b->BytesPerPixel, level,
                  op == RuleOp::WipeReverse);
  });
}

}  // namespace

void TDIBBox::RuleWipe(TDIBUnit* dst, TDIBUnit* a, TDIBUnit* b, TDIBUnit* rule, int level) {
  RunRule(*this, dst, a, b, rule, level, RuleOp::Wipe);
}

void TDIBBox::RuleWipeReverse(TDIBUnit* dst, TDIBUnit* a, TDIBUnit* b, TDIBUnit* rule, int level) {
  RunRule(*this, dst, a, b, rule, level, RuleOp::WipeReverse);
}

void TDIBBox::RuleBlend(TDIBUnit* dst, TDIBUnit* a, TDIBUnit* b, TDIBUnit* rule, int level) {
  RunRule(*this, dst, a, b, rule, level, RuleOp::Blend);
}

// The same operation; the scenario player calls it for the other direction with a and b
// exchanged.
void TDIBBox::RuleBlendTwin(TDIBUnit* dst, TDIBUnit* a, TDIBUnit* b, TDIBUnit* rule, int level) {
  RunRule(*this, dst, a, b, rule, level, RuleOp::Blend);
}
