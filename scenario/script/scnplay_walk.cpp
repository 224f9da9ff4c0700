// Walks through the script that look for a place instead of running records: the search for
// a jump's label, and the skip past the branch an if does not take (no nesting: a skip ends
// at the first marker it meets). Each record walked costs a record of the frame's budget,
// as a record run does, so that a script jumping back over a long entry still gives every
// frame back; a walk the budget cuts short goes on in the next frame where it stopped.
#include <limits>

#include "scenario/core/scnplay.h"

namespace {

// The sub-command bytes of the markers.
constexpr uint8_t kElse = 3;
constexpr uint8_t kEndIf = 4;

}  // namespace

void TScnPlay::SearchLabel(std::string_view label) {
  walk = TScnWalk::Label;
  walkPos = scriptStart;
  walkLabel = std::string(label);
  ContinueWalk();
}

TScnFlow TScnPlay::ContinueWalk() {
  const TScnRecordReader script = Script();
  TScnRecord record;
  for (;;) {
    if (recordBudget == 0) return TScnFlow::EndFrame;
    --recordBudget;
    if (!script.Next(walkPos, record)) {
      const bool searching = walk == TScnWalk::Label;
      walk = TScnWalk::None;
      if (searching) return TScnFlow::Continue;  // no such label: pc stays where it was
      pc = walkPos;
      Stop();
      return TScnFlow::RunAgain;
    }
    if (walk == TScnWalk::Label) {
      if (record.Op() != opLabel || record.String(0) != walkLabel) continue;
      pc = walkPos;
      walk = TScnWalk::None;
      const std::string label = std::move(walkLabel);
      OnLabelJump.Ask(0, label);
      return TScnFlow::Continue;
    }
    // The record just walked was skipped unseen (a then-branch may start with a marker);
    // the one after it may end the skip.
    if (script.PeekOp(walkPos) != opSystem) continue;
    uint32_t next = walkPos;
    script.Next(next, record);
    const uint8_t sub = record.U8(0);
    if (sub == kEndIf || (walk == TScnWalk::ToElse && sub == kElse)) {
      pc = next;
      walk = TScnWalk::None;
      return TScnFlow::Continue;
    }
  }
}

void TScnPlay::FinishWalk() {
  if (walk == TScnWalk::None) return;
  const uint32_t budget = recordBudget;
  recordBudget = std::numeric_limits<uint32_t>::max();
  ContinueWalk();
  recordBudget = budget;
}
