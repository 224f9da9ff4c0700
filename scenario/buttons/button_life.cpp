// The life of the buttons: a click that jumps to a button's target, removal by caption,
// clearing with the screen restored, freeing without drawing, the animation buttons' step,
// and the clicks of the two script menus.
#include <algorithm>

#include "graphics/anim/soanm.h"
#include "graphics/engine/dibbox.h"
#include "graphics/menu/menuman.h"
#include "scenario/audio/sound_library.h"
#include "scenario/buttons/button.h"
#include "scenario/core/scnplay.h"

void tagSBUTTON::StartAnimation(TBal* set) {
  anim = std::make_unique<SOANM>();
  anim->SetBal(set);
  anim->SetName(name);
  anim->X = x;
  anim->Y = y;
  anim->Wait = -1;
}

void TScnPlay::ClickButton() {
  if (!focusedButton) return;
  sound->PlayStaticWav("click", 50);
  tagSBUTTON* clicked = focusedButton;
  const std::string target = clicked->target;
  focusedButton = drawnFocusButton = nullptr;
  FinishTyping();
  const bool alive =
      std::any_of(buttonList.begin(), buttonList.end(),
                  [clicked](const Owned<tagSBUTTON>& b) { return b.get() == clicked; });
  if (alive && clicked->kind == tagSBUTTON::kAnimation && clicked->anim) {
    RestartButtonAnim(*clicked, 2);
    pressedButton = clicked;
  }
  // A target starting with '.' only plays the press; one without a first character has
  // nowhere to go either.
  if (target.empty() || target[0] == '.') return;
  ClearButtons();
  Jump(target);
  playState = psIdle;
  Advance();
}

void TScnPlay::ReleaseButton(tagSBUTTON& b) {
  b.normal.reset();
  b.focused.reset();
  b.anim.reset();
  if (b.mbf) box.DeleteMBF(b.mbf);
  b.mbf = nullptr;
}

void TScnPlay::ClearButtons() {
  lastLines.clear();
  for (const Owned<tagSBUTTON>& owned : buttonList) {
    tagSBUTTON& b = *owned;
    if (b.kind == tagSBUTTON::kText && b.normal && workSurface) {
      box.CopyMasked(box.BackBuffer.get(), workSurface, b.normal.get(), b.x, b.y);
      dirty = true;
    } else if (b.kind == tagSBUTTON::kAnimation && b.anim) {
      box.EraseSource = bgSurface;
      box.EraseAnim(b.anim.get());
      dirty = true;
    }
    ReleaseButton(b);
  }
  buttonList.clear();
  focusedButton = drawnFocusButton = pressedButton = nullptr;
  scnState.buttonCount = 0;
}

void TScnPlay::FreeButtons() {
  for (const Owned<tagSBUTTON>& owned : buttonList) ReleaseButton(*owned);
  buttonList.clear();
  focusedButton = drawnFocusButton = pressedButton = nullptr;
  scnState.buttonCount = 0;
}

void TScnPlay::ResetButtons() {
  buttonArea = {};
  noTransition = false;
  redrawAfterTransition = false;
  FreeButtons();
}

void TScnPlay::DropButton(tagSBUTTON* button) {
  auto it = std::find_if(buttonList.begin(), buttonList.end(),
                         [button](const Owned<tagSBUTTON>& b) { return b.get() == button; });
  if (it == buttonList.end()) return;
  if (focusedButton == button) focusedButton = nullptr;
  if (drawnFocusButton == button) drawnFocusButton = nullptr;
  if (pressedButton == button) pressedButton = nullptr;
  ReleaseButton(*button);
  buttonList.erase(it);
}

void TScnPlay::RemoveButton(std::string_view caption) {
  auto it = std::find_if(buttonList.begin(), buttonList.end(),
                         [caption](const Owned<tagSBUTTON>& b) { return b->caption == caption; });
  if (it != buttonList.end()) {
    tagSBUTTON& b = **it;
    if (b.kind == tagSBUTTON::kText && b.normal && workSurface) {
      // Where the button lies on screen: its image's own hot spot is the frame's.
      box.CopyMasked(box.BackBuffer.get(), workSurface, b.normal.get(), b.x, b.y);
      dirty = true;
    }
    DropButton(&b);
  }
  focusedButton = nullptr;
  if (buttonList.empty()) drawnFocusButton = nullptr;
  // The records follow the live list, so a save holds the buttons still shown.
  StoreButtonRecords();
}

void TScnPlay::StepButtonAnimations() {
  for (const Owned<tagSBUTTON>& b : buttonList)
    if (b->kind == tagSBUTTON::kAnimation && b->anim && box.StepAnim(b->anim.get())) {
      RedrawTextSurface();  // the window's text stays over the parts
      dirty = true;         // the button's new frame reaches the window this frame
    }
}

void TScnPlay::ScriptMenuClick(TMenuMan* /*sender*/, int /*item*/) {
  if (!scriptMenu) return;
  const std::string label = scriptMenu->LastName;
  Jump(label);
  playState = psIdle;
  Advance();
}

void TScnPlay::ScriptMenu2Click(TMenuMan* /*sender*/, int /*item*/) {
  if (!scriptMenu2) return;
  // The menu stays in the picture that later redraws start from.
  if (bgSurface) box.Blit(bgSurface, nullptr, 0, 0);
  const std::string label = scriptMenu2->LastName;
  Jump(label);
  playState = psIdle;
  Advance();
}
