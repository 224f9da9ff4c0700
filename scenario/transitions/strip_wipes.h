// The strip wipes of the transitions: the new picture revealed strip by strip from "Work",
// from wipePos on. They share one preparation, which starts wipePos at 0.
#pragma once

#include "scenario/transitions/transition_effect.h"

namespace transitions {

void PrepareStripWipe(TScnPlay& p, TTransitionPace pace);

void RowWipe(TScnPlay& p);     // every other row, from the top and from the bottom
void ColumnWipe(TScnPlay& p);  // columns, from the left and from the right
void BlindsWipe(TScnPlay& p);  // each column of a blind widens from its left edge
void BandWipe(TScnPlay& p);    // bands that thicken downwards
void WipeDown(TScnPlay& p);
void WipeUp(TScnPlay& p);
void WipeRight(TScnPlay& p);
void WipeLeft(TScnPlay& p);

}  // namespace transitions
