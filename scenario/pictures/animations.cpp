// The animation list of the picture objects: stepped once a frame, awaited by play state 7,
// freed with the scene.
#include "graphics/anim/soanm.h"
#include "graphics/engine/dibbox.h"
#include "scenario/core/scnplay.h"

void TScnPlay::StepAnimations() {
  if (playState == psTransition || playState == psScreenEffect) return;
  for (const std::unique_ptr<SOANM>& anim : animations) {
    if (box.StepAnim(anim.get()))
      RedrawTextSurface();  // the window's text stays over the parts
    else
      anim->FrameIndex = -1;  // finished; it stays in the list
  }
  StepButtonAnimations();
}

void TScnPlay::AnimationWait() {
  if (awaitedAnim) {
    if (awaitedAnim->FrameIndex != -1) return;
    box.Blit(bgSurface, nullptr, 0, 0);  // the last picture becomes the clean one
    awaitedAnim = nullptr;
  }
  playState = psIdle;
  Advance();
}

void TScnPlay::FreeAnimations() {
  awaitedAnim = nullptr;
  animations.clear();
  scnState.animCount = 0;
}
