// Link words and ruby as the typing and the instant layout read them, and freeing the links
// of a page.
#include <algorithm>

#include "graphics/engine/dibbox.h"
#include "graphics/text/txtlayout.h"
#include "platform/text_encoding.h"
#include "scenario/core/scnplay.h"
#include "scenario/text/link_words.h"
#include "scenario/text/text_markup.h"

using scn_text::At;

// Expects pos just after the '['. The first digit is the number of double-byte characters in the
// word, the second the number of ruby cells: "[23", the ruby, "]" and two characters put three
// cells over a two-character link. Without valid digits it returns false and leaves pos alone.
bool TScnPlay::DrawLinkWord(tagTXTLAYOUT* layout, std::string_view text, std::size_t& pos,
                            int& drawn, bool& ended) {
  const unsigned char d1 = At(text, pos), d2 = At(text, pos + 1);
  if (d1 < '1' || d1 > '9' || d2 < '0' || d2 > '9') return false;
  pos += 2;
  const scn_text::TRubyCells ruby = scn_text::ReadRuby(text, pos, ']');
  rubyCount = ruby.count;
  const int cells = d2 - '0';
  // Drawn before the word, while the pen is still at its start. The smaller count is used, so a
  // ruby text shorter than its digit promises draws only the cells that were read.
  if (cells > 0) box.DrawRuby(layout, ruby.cells.data(), std::min(cells, ruby.count), d1 - '0');

  const int16_t colour = layout->TextColor;
  layout->TextColor = 5;
  auto link = MakeOwned<LINKWORDS>();
  link->left = layout->PenX;
  link->top = layout->PenY;
  for (int n = 0; n < d1 - '0';) {
    const unsigned char c = At(text, pos);
    // The text ended inside the word. The link is still added below, with the characters read so
    // far.
    if (c == 0 || (platform::IsSjisLead(c) && At(text, pos + 1) == 0)) {
      ++layout->Line;
      playState = psRunScript;
      ended = true;
      break;
    }
    if (!platform::IsSjisLead(c)) {
      ++pos;  // single bytes inside a link word are not part of it
      continue;
    }
    const unsigned char trail = At(text, pos + 1);
    box.DrawChar(layout, static_cast<uint16_t>(c << 8 | trail));
    link->word.push_back(static_cast<char>(c));
    link->word.push_back(static_cast<char>(trail));
    pos += 2;
    ++drawn;
    ++n;
  }
  link->right = layout->PenX;
  link->bottom = layout->PenY - layout->Font.Height + layout->Descent + 2;
  linkList.push_back(std::move(link));
  layout->TextColor = colour;
  return true;
}

// Consumes only the digits and the ruby. The characters under it stay in the text, and the caller
// draws them as ordinary ones.
bool TScnPlay::DrawRubyMarkup(tagTXTLAYOUT* layout, std::string_view text, std::size_t& pos) {
  const unsigned char d1 = At(text, pos), d2 = At(text, pos + 1);
  if (d1 < '1' || d1 > '9' || d2 < '1' || d2 > '9') return false;
  pos += 2;
  const scn_text::TRubyCells ruby = scn_text::ReadRuby(text, pos, '>');
  rubyCount = ruby.count;
  box.DrawRuby(layout, ruby.cells.data(), std::min(d2 - '0', ruby.count), d1 - '0');
  return true;
}

void TScnPlay::ClickLink() {
  if (!hoveredLink || !OnLinkClick.Bound()) return;
  if (playState == psClickWait || playState == psCornerCursorWait) {
    LeaveClickWait();
    if (currentLayout) ++currentLayout->Line;
  } else if (playState == psPageWait) {
    if (pageCursor) box.EraseAnim(pageCursor.get());
    pageCursorShown = false;
    if (currentLayout) currentLayout->Line = 0;
  }
  const std::string word = hoveredLink->word;  // the handler may clear the links
  OnLinkClick.Fire(word);
}

// hoveredLink is a plain pointer to a link, so it must be cleared together with the list that owns
// them. A link still being collected by LayoutTextRecord is dropped too.
void TScnPlay::ClearLinks() {
  linkList.clear();
  linkBuilding.reset();
  linkWord.clear();
  linkCollecting = 0;
  hoveredLink = nullptr;
  linkHighlight.reset();
}
