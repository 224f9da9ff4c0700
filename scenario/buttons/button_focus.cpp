// Which button has the focus: the pointer's hit test by kind, keyboard focus in the choice
// wait, and the focused and normal looks of each kind.
#include <algorithm>

#include "graphics/anim/bal.h"
#include "graphics/bank/mbf.h"
#include "graphics/engine/dibbox.h"
#include "scenario/audio/sound_library.h"
#include "scenario/buttons/button.h"
#include "scenario/core/scnplay.h"
#include "scenario/text/link_words.h"

namespace {

// All four comparisons are strict, so a point on an edge misses: with left 10 and right 20, x hits
// from 11 to 19. A rectangle of no width or height is never hit.
bool StrictlyInside(int x, int y, int left, int top, int right, int bottom) {
  return left < x && x < right && top < y && y < bottom;
}

}  // namespace

// The first button in list order that is hit takes the focus and ends the search, so link words
// are looked at only when the pointer is over no button. The early return leaves focus and link
// highlight as they are.
void TScnPlay::HitTest(int x, int y) {
  if (paused || playState == psTransition || playState == psScreenEffect ||
      playState == psAnimationWait)
    return;
  for (const Owned<tagSBUTTON>& owned : buttonList) {
    tagSBUTTON* b = owned.get();
    bool hit = false;
    switch (b->kind) {
      case tagSBUTTON::kText:
        hit = StrictlyInside(x, y, b->left, b->top, b->right, b->bottom);
        // A nonzero answer from the hook ends the whole test before any focus changes.
        if (hit && OnButtonHover.Ask(0, b) != 0) return;
        break;
      case tagSBUTTON::kSetImage:
        hit = b->bal && box.HitTestGroup(b->bal, 0, b->x, b->y, x, y);
        break;
      case tagSBUTTON::kAnimation:
        // While a button is pressed no animation button can be hit; otherwise FocusButton would
        // replace the press, animation 2, with animation 1.
        hit = !pressedButton && b->anim && box.HitTestAnim(b->anim.get(), x, y);
        break;
      case tagSBUTTON::kSetGroup:
        // The item is written on a miss too, as -1. FocusButton reads it afterwards to fill the
        // register.
        b->hitItem = b->bal ? box.PartAt(b->bal, b->group, x, y) : -1;
        hit = b->hitItem >= 0;
        break;
      case tagSBUTTON::kBankImage:
        hit = StrictlyInside(x, y, b->left, b->top, b->right, b->bottom);
        break;
      default:
        break;
    }
    if (hit) {
      FocusButton(b);
      return;
    }
  }
  if (!buttonList.empty()) UnfocusButton();
  if (windowHidden) return;
  LINKWORDS* under = nullptr;
  for (const Owned<LINKWORDS>& link : linkList) {
    if (StrictlyInside(x, y, link->left, link->top, link->right, link->bottom)) {
      under = link.get();
      break;
    }
  }
  // Staying on the same word must not highlight it again, or the saved screen part would be taken
  // with the underline already in it.
  if (under == hoveredLink) return;
  // This restores the screen through the old hoveredLink and then clears it, so it has to run
  // before the new word is stored.
  UnhighlightLink();
  hoveredLink = under;
  HighlightLink();
}

// Two pointers are kept: focusedButton is the one ClickButton acts on, and drawnFocusButton is the
// one whose focused look was drawn last. They can differ after RemoveButton.
void TScnPlay::FocusButton(tagSBUTTON* button) {
  if (!button) return;
  if (drawnFocusButton == button) {
    // A removal by caption forgets the clickable button only; the one still drawn focused
    // takes the click again.
    focusedButton = button;
    // Items of one group button answer separately: another item takes the register.
    if (button->kind == tagSBUTTON::kSetGroup && button->hitItem != button->focusedItem) {
      // The id comes from the script record, so its range is checked before it indexes the
      // registers.
      if (button->id >= 0 && button->id < tagSCNSYSDATA::kRegisterCount)
        sysData.registers[button->id] = static_cast<int16_t>(button->hitItem);
      button->focusedItem = button->hitItem;
    }
    return;
  }
  // The old button returns to its normal look before the new one is drawn, and since this clears
  // both pointers it must come before they are set.
  if (drawnFocusButton) UnfocusButton();
  sound->PlayStaticWav("focus", 50);
  focusedButton = drawnFocusButton = button;
  tagSBUTTON& b = *button;
  switch (b.kind) {
    case tagSBUTTON::kText:
      if (b.focused) {
        CompositeOver(workSurface, b.focused.get(), b.x, b.y);
        dirty = true;
      }
      break;
    case tagSBUTTON::kSetImage:
      if (b.bal) {
        box.DrawGroup(nullptr, b.bal, 1, b.x, b.y);
        dirty = true;
      }
      break;
    case tagSBUTTON::kAnimation:
      // Animation 1 plays while focused and leaving plays animation 0 again: a stopped
      // instance would show nothing the hit test could find, and the button would be dead.
      RestartButtonAnim(b, 1);
      break;
    case tagSBUTTON::kSetGroup:
      if (b.id >= 0 && b.id < tagSCNSYSDATA::kRegisterCount)
        sysData.registers[b.id] = static_cast<int16_t>(b.hitItem);
      b.focusedItem = b.hitItem;
      break;
    case tagSBUTTON::kBankImage:
      // Bank images count the other way round from sets: image 0 is the focused look and 1 the
      // normal one, while a set's group 1 is focused and 0 normal.
      DrawBankImage(b, 0);
      break;
    default:
      break;
  }
}

void TScnPlay::UnfocusButton() {
  if (!drawnFocusButton) return;
  DrawButtonNormal(drawnFocusButton);
  drawnFocusButton = focusedButton = nullptr;
}

void TScnPlay::DrawButtonNormal(tagSBUTTON* button) {
  if (!button) return;
  tagSBUTTON& b = *button;
  switch (b.kind) {
    case tagSBUTTON::kText:
      if (b.normal) {
        CompositeOver(workSurface, b.normal.get(), b.x, b.y);
        dirty = true;
      }
      break;
    case tagSBUTTON::kSetImage:
      if (b.bal) {
        box.DrawGroup(nullptr, b.bal, 0, b.x, b.y);
        dirty = true;
      }
      break;
    case tagSBUTTON::kAnimation:
      // An instance already on animation 0 runs on instead of starting over.
      if (b.anim && b.anim->Anim != 0) RestartButtonAnim(b, 0);
      break;
    case tagSBUTTON::kBankImage:
      DrawBankImage(b, 1);
      break;
    default:
      break;
  }
}

void TScnPlay::FocusNextButton() {
  if (buttonList.empty()) return;
  auto it = std::find_if(buttonList.begin(), buttonList.end(),
                         [this](const Owned<tagSBUTTON>& b) { return b.get() == focusedButton; });
  // The step forward is taken only when a button was found. With three buttons and the third
  // focused it reaches the end and wraps to the first, which is also the choice when none is
  // focused.
  if (it == buttonList.end() || ++it == buttonList.end()) it = buttonList.begin();
  FocusButton(it->get());
}

void TScnPlay::FocusPrevButton() {
  if (buttonList.empty()) return;
  auto it = std::find_if(buttonList.begin(), buttonList.end(),
                         [this](const Owned<tagSBUTTON>& b) { return b.get() == focusedButton; });
  // Both the first button and no focus at all lead to the end, so the step back below lands on the
  // last button. The empty list was ruled out above, which makes that step valid.
  if (it == buttonList.end() || it == buttonList.begin()) it = buttonList.end();
  FocusButton(std::prev(it)->get());
}

// Only a picture of four bytes per pixel is blended with bg; other pictures, or a null bg, take
// the plain blit.
void TScnPlay::CompositeOver(TDIBUnit* bg, TDIBUnit* picture, int x, int y) {
  if (!picture) return;
  if (picture->BytesPerPixel == 4 && bg)
    box.BlitAlphaOver(nullptr, bg, picture, x, y);
  else
    box.Blit(nullptr, picture, x, y);
}

void TScnPlay::DrawBankImage(tagSBUTTON& b, int index) {
  if (!b.mbf) return;
  const std::shared_ptr<TDIBUnit> image = b.mbf->GetUnit(index);
  if (!image || image->Width == 0) return;
  // ShowBankButton adds the same hot spot to the button's position for the hit rectangle.
  const int x = b.x + image->HotX, y = b.y + image->HotY;
  if (box.EraseSource) box.CopyMasked(box.BackBuffer.get(), box.EraseSource, image.get(), x, y);
  box.Blit(nullptr, image.get(), x, y);
  dirty = true;
}

void TScnPlay::RestartButtonAnim(tagSBUTTON& b, int index) {
  if (!b.anim) return;
  box.ResetAnim(b.anim.get());  // the picture shown so far is erased
  b.anim->Anim = index;
}
