// The underline of the link word under the pointer, with the screen under it kept so that
// leaving the word puts it back.
#include "graphics/engine/dibbox.h"
#include "graphics/image/dibunit.h"
#include "scenario/core/scnplay.h"
#include "scenario/text/link_words.h"

namespace {

constexpr uint32_t kUnderlineColour = 0xFFFF00;  // red and green full: yellow

}  // namespace

void TScnPlay::HighlightLink() {
  if (!hoveredLink) return;
  linkHighlight.reset();
  const LINKWORDS& link = *hoveredLink;
  const int width = link.right - link.left + 1;
  const int height = link.bottom - link.top + 1;
  if (width <= 0 || height <= 0 || !box.BackBuffer) return;
  auto saved = std::make_unique<TDIBUnit>();
  saved->Create(width, height, 24);
  box.GrabRect(saved.get(), box.BackBuffer.get(), TRect{link.left, link.top, 0, 0});
  saved->HotX = link.left;  // where it goes back
  saved->HotY = link.top;
  linkHighlight = std::move(saved);
  box.HLine(nullptr, link.left, link.bottom - 2, width, kUnderlineColour);
  dirty = true;
}

void TScnPlay::UnhighlightLink() {
  if (hoveredLink && linkHighlight) {
    box.BlitOpaque(box.BackBuffer.get(), linkHighlight.get(), linkHighlight->HotX,
                   linkHighlight->HotY);
    linkHighlight.reset();
    dirty = true;
  }
  hoveredLink = nullptr;
}
