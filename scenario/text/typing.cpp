// Typing a text record into its window at the reader's speed (play state 2), with the
// markup of the message text, and the name plate, text surface and face drawn after it.
#include <string_view>

#include "graphics/bank/mbf.h"
#include "graphics/engine/dibbox.h"
#include "graphics/text/txtlayout.h"
#include "platform/game_strings.h"
#include "platform/text_encoding.h"
#include "scenario/core/scnplay.h"
#include "scenario/text/text_markup.h"

using scn_text::At;

namespace {

constexpr int kFastStep = 256;  // characters one step types at speed 0 or while skipping

}  // namespace

void TScnPlay::TypeText() {
  if (!TypingTurnCome()) return;
  tagWINDOWREC* window = currentWindow;
  tagTXTLAYOUT* layout = LayoutOf(window);
  if (!layout) {
    playState = psRunScript;
    return;
  }
  currentLayout = layout;
  const int limit = (currentSpeed == 0 || skipThisFrame) ? kFastStep : 1;
  box.BeginDraw(layout->Surface.get(), layout, 0, 0);
  if (layout->TextColor != 5)
    layout->TextColor = static_cast<int16_t>(noWindowMode ? 15 : textColour);

  const std::string_view text = layout->Text ? std::string_view(layout->Text) : std::string_view();
  std::size_t pos = static_cast<std::size_t>(std::max(layout->Column, 0));
  TypeCharacters(window, layout, text, pos, limit);
  EndTextDraw(layout, pos);
}

bool TScnPlay::TypingTurnCome() {
  // At a speed n above 0 the typing rests n steps between its steps.
  if (currentSpeed <= 0) return true;
  if (typedChars < currentSpeed) {
    ++typedChars;
    return false;
  }
  typedChars = 0;
  return true;
}

void TScnPlay::TypeCharacters(tagWINDOWREC* window, tagTXTLAYOUT* layout, std::string_view text,
                              std::size_t& pos, int limit) {
  int drawn = 0;
  bool ended = false;
  auto end_of_text = [&] {
    ++layout->Line;
    playState = psRunScript;
    ended = true;
  };
  while (!ended && drawn < limit) {
    const unsigned char c = At(text, pos);
    if (c == 0) {
      end_of_text();
      break;
    }
    if (c == '/') {
      const unsigned char mark = At(text, pos + 1);
      if (mark == 0) {  // a '/' at the very end: only the end of the text follows
        ++pos;
        continue;
      }
      pos += 2;
      ended = TypeWaitMark(window, layout, mark);
      continue;
    }
    if (c == '[' || c == '<') {
      ++pos;
      const bool valid = c == '[' ? DrawLinkWord(layout, text, pos, drawn, ended)
                                  : DrawRubyMarkup(layout, text, pos);
      // Without two valid digits the step ends; what follows is typed as text next time.
      if (!valid) break;
      continue;
    }
    if (platform::IsSjisLead(c)) {
      const unsigned char trail = At(text, pos + 1);
      if (trail == 0) {  // a lead byte without its trail ends the text
        ++pos;
        end_of_text();
        break;
      }
      box.DrawChar(layout, static_cast<uint16_t>(c << 8 | trail));
      pos += 2;
      ++drawn;
      continue;
    }
    box.DrawChar(layout, c);
    ++pos;
  }
}

bool TScnPlay::TypeWaitMark(tagWINDOWREC* window, tagTXTLAYOUT* layout, unsigned char mark) {
  switch (mark) {
    case 'c':
      if (skipThisFrame) {
        playState = psRunScript;
      } else {
        playState = psClickWait;
        OnWaitStart.Fire(this);
      }
      ++layout->Line;
      return true;
    case 'p':
      if (skipThisFrame) {
        playState = psRunScript;
        window->textCount = 0;
      } else {
        window->flags |= tagWINDOWREC::kPageEndReached;
        playState = psPageWait;
        window->noWait = 0;
        OnWaitStart.Fire(this);
      }
      return true;
    case 'n':
      window->flags |= tagWINDOWREC::kPageEndReached;
      window->noWait = 1;
      playState = psRunScript;
      return true;
    case 'r':
      playState = psPageWait;
      layout->Speaker.clear();
      return true;
    default:
      return false;  // any other mark is skipped with its '/'
  }
}

void TScnPlay::EndTextDraw(tagTXTLAYOUT* layout, std::size_t pos) {
  layout->Column = static_cast<int>(pos);
  box.EndDraw(layout);
  dirty = true;
}

void TScnPlay::DrawWindowOverlay() {
  tagTXTLAYOUT* layout = currentLayout;
  if (!layout) return;
  TMBF* plates = NamePlateBank();
  if (layout->NamePlate && plates) {
    if (auto first = plates->GetUnit(0)) RestoreFromBg(first.get(), first->HotX, first->HotY);
  }
  if (layout->Surface && layout->Frame)
    box.BlitAlphaOver(nullptr, bgSurface, layout->Surface.get(), layout->FrameX, layout->FrameY);
  if (layout->NamePlate) {
    box.Blit(nullptr, layout->NamePlate, layout->NamePlate->HotX, layout->NamePlate->HotY);
  } else if (!layout->Speaker.empty()) {
    tagTXTLAYOUT* names = box.FindLayout(layout->Name + platform::texts::NameLayoutSuffix());
    if (names && !names->Frame) {
      box.BeginText(names, 0, layout->Speaker.c_str());
      names->TextColor = 6;
      box.DrawLayoutText(nullptr, names);
      names->Text = nullptr;  // the speaker string may change before the next drawing
    }
  }
  if (TDIBUnit* face = layout->PlayerUnits[0]; face && face->Pixels)
    box.Blit(nullptr, face, face->HotX, face->HotY);
  dirty = true;
}
