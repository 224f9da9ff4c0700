// The transitions of the update op '~', by the effect number its record gives: one table row
// each, with the preparation that sets the counters for the pace and the routine that runs one
// frame of it.
#pragma once

#include <cstdint>

class TScnPlay;

// The effect numbers scripts give; any other number runs the plain cross-fade.
enum class TTransitionEffect : int32_t {
  Slide = 5,
  RowWipe = 7,
  BandWipe = 11,
  BlindsWipe = 13,
  ColumnWipe = 16,
  WipeDown = 17,
  WipeUp = 18,
  WipeRight = 19,
  WipeLeft = 20,
  GrowFade = 22,
  ZoomToScreenCentre = 23,
  ZoomAboutOwnCentre = 24,
  CrossFadeSlow = 25,
  CrossFadeMedium = 26,
  CrossFadeQuick = 27,
  DropFade = 29,
  Wave = 38,
  MosaicIn = 40,
  MosaicOut = 41,
  MosaicCross = 42,
  Jitter = 43,
  RuleWipe = 60,
  RuleWipeReverse = 61,
  RuleBlendTwin = 62,
  RuleBlend = 63,
};

// How fast a transition runs: the normal mode, the faster one, or skipping (which wins).
enum class TTransitionPace { Normal, Faster, Skip };

struct TTransitionRoutine {
  // Sets the counters after the update op has set its defaults.
  void (*prepare)(TScnPlay& player, TTransitionPace pace);
  // One frame: advances the counters, ends the transition when its end holds, or draws.
  void (*step)(TScnPlay& player);
};

// The routine of an effect number; numbers without one of their own get the cross-fade.
const TTransitionRoutine& TransitionRoutineOf(int32_t effect_number);
