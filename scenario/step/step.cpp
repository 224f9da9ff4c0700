// The frame step: input stored since the last step first, then the handler of the play
// state, pass after pass while a handler asks for another one.
#include "graphics/engine/dibbox.h"
#include "platform/clock.h"
#include "scenario/core/scnplay.h"

bool TScnPlay::Step(bool draw) {
  redrawNotify = false;
  recordBudget = kRecordsPerFrame;
  bool again = false;
  do {
    stepDraws = draw;
    ProcessHover();
    ProcessClick();
    // Hooks and click handlers may have paused the player, ended the script or hidden the
    // window: every pass looks again.
    if (playState == psHostWait) {
      if (!box.MoviePlaying) playState = psRunScript;
      return true;
    }
    if (!running || paused) {
      PresentChanges();
      return false;
    }
    if (windowHidden) {
      PresentChanges();
      return true;
    }
    skipThisFrame = skipMode || (readSkipStyle == 0 && readOnlySkip && textRead);
    if (skipThisFrame) currentSpeed = 0;
    if (countdown < 0)
      ++countdown;
    else if (countdown > 0)
      --countdown;
    again = RunStateHandler();
  } while (again);
  if (draw) StepAnimations();
  PresentChanges();
  return false;
}

const std::array<TScnPlay::StateHandler, TScnPlay::kStateCount>& TScnPlay::StateTable() {
  static const std::array<StateHandler, kStateCount> table = [] {
    std::array<StateHandler, kStateCount> t{};  // states without a handler stay null
    t[psIdle] = [](TScnPlay& p) {
      p.IdleStep();
      return false;
    };
    t[psRunScript] = [](TScnPlay& p) { return p.RunScript(); };
    t[psTyping] = [](TScnPlay& p) {
      p.TypeText();
      // At the fastest speed setting the records after the text run in the same frame.
      const bool again = p.textSpeed == 0;
      p.DrawWindowOverlay();
      return again;
    };
    t[psTransition] = [](TScnPlay& p) {
      p.StepTransition();
      return false;
    };
    t[psLayerScroll] = [](TScnPlay& p) {
      p.StepLayerScroll();
      return false;
    };
    t[psCountdown] = [](TScnPlay& p) {
      p.CountdownStep();
      return false;
    };
    t[psAnimationWait] = [](TScnPlay& p) {
      p.AnimationWait();
      return false;
    };
    t[psChoiceWait] = [](TScnPlay&) { return false; };  // clicks and keys choose
    t[psClickWait] = [](TScnPlay& p) {
      p.ClickWait();
      return false;
    };
    t[psPageWait] = [](TScnPlay& p) {
      p.PageWait();
      return false;
    };
    t[psTimerWait] = [](TScnPlay& p) {
      p.TimerWaitStep();
      return false;
    };
    t[psStripeScroll] = [](TScnPlay& p) {
      p.StepStripeScroll();
      return false;
    };
    t[psFrameAnimation] = [](TScnPlay& p) {
      p.StepTx0();
      return false;
    };
    t[psScreenEffect] = [](TScnPlay& p) {
      p.StepScreenEffect();
      return false;
    };
    t[psCornerCursorWait] = [](TScnPlay& p) {
      p.CornerCursorWait();
      return false;
    };
    t[psEnded] = [](TScnPlay& p) {
      p.EndedStep();
      return false;
    };
    return t;
  }();
  return table;
}

bool TScnPlay::RunStateHandler() {
  // The state may come from a save image: any value outside the table has no handler.
  const int32_t state = playState;
  if (state < 0 || state >= kStateCount) return false;
  const StateHandler handler = StateTable()[static_cast<std::size_t>(state)];
  return handler ? handler(*this) : false;
}

void TScnPlay::IdleStep() {
  if (skipThisFrame) ContinueAfterWait();
  if (IsVoicePlaying()) return;
  // Auto mode goes on by itself a few passes after the voice has ended.
  if (autoMode) {
    countdown = 4;
    playState = psCountdown;
  }
}

void TScnPlay::CountdownStep() {
  if (countdown == 0) ContinueAfterWait();
}

void TScnPlay::TimerWaitStep() {
  // Compared by the signed difference, so that the wait also ends across the wrap of the
  // millisecond counter.
  if (static_cast<int32_t>(platform::NowMs() - timerEnd) >= 0) playState = psRunScript;
}

void TScnPlay::EndedStep() {
  paused = true;
  OnScriptEnd.Fire(0);
}
