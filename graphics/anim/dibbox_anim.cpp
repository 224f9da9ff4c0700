// The engine's part sets and the running of animation instances: one step a frame runs the
// instance's frames until one of them ends the step, drawing into the back buffer and
// erasing the previous picture from the erase source.
#include <algorithm>

#include "graphics/anim/bal.h"
#include "graphics/anim/soanm.h"
#include "graphics/engine/dibbox.h"
#include "platform/random.h"

namespace {

enum FrameOp : uint16_t {
  kOpStop = 0,
  kOpPart = 1,
  kOpGroup = 2,
  kOpGoTo = 3,
  kOpHold = 4,
  kOpEraseWait = 5,
  kOpRandomWait = 6,
  kOpErase = 7,
};

}  // namespace

TBal* TDIBBox::LoadBAL(platform::FileHandle handle, std::string_view name, uint32_t entry_size) {
  // The list holds the set's first reference; instances that still hold theirs when the
  // engine goes keep the set alive.
  Owned<TBal> set(new TBal(), LateDeleter<TBal>{[](TBal* s) { s->Release(); }});
  set->Load(handle, entry_size);
  set->Name = std::string(name);
  Bals.push_back(std::move(set));
  return Bals.back().get();
}

TBal* TDIBBox::FindBAL(std::string_view name) const {
  auto it = std::find_if(Bals.begin(), Bals.end(),
                         [&](const Owned<TBal>& set) { return set->Name == name; });
  return it == Bals.end() ? nullptr : it->get();
}

void TDIBBox::EraseAnim(SOANM* anim) {
  if (!anim || !anim->Drawn) return;
  TBal* set = anim->Bal;
  const tagANMFRAME& drawn = *anim->Drawn;
  if (set && drawn.Op == kOpPart) {
    RestorePart(BackBuffer.get(), EraseSource, set, drawn.Operand, anim->X, anim->Y);
  } else if (set && drawn.Op == kOpGroup) {
    if (const tagANMGROUP* g = set->Tables.Group(drawn.Operand))
      for (auto it = g->Items.rbegin(); it != g->Items.rend(); ++it)
        RestorePart(BackBuffer.get(), EraseSource, set, (*it)->Part, anim->X + (*it)->X,
                    anim->Y + (*it)->Y);
  }
  anim->Drawn = nullptr;
}

void TDIBBox::ResetAnim(SOANM* anim) {
  if (!anim) return;
  EraseAnim(anim);
  anim->FrameIndex = 0;
  anim->Wait = 0;
}

bool TDIBBox::HitTestAnim(SOANM* anim, int px, int py) {
  if (!anim || !anim->Bal || !anim->Drawn || anim->FrameIndex < 0) return false;
  const tagANMFRAME& drawn = *anim->Drawn;
  if (drawn.Op == kOpPart) return HitTestPart(anim->Bal, drawn.Operand, anim->X, anim->Y, px, py);
  if (drawn.Op != kOpGroup) return false;
  const tagANMGROUP* g = anim->Bal->Tables.Group(drawn.Operand);
  if (!g) return false;
  return std::any_of(g->Items.rbegin(), g->Items.rend(), [&](const auto& item) {
    return HitTestPart(anim->Bal, item->Part, anim->X + item->X, anim->Y + item->Y, px, py);
  });
}

bool TDIBBox::StepAnim(SOANM* anim) {
  if (!anim || !anim->Bal) return false;
  TBal& set = *anim->Bal;
  if (anim->Anim < 0 || anim->Anim >= set.AnimCount || anim->FrameIndex < 0) return false;
  const int frame_count = set.Tables.FrameCount(anim->Anim);
  const tagANMFRAME* first = set.Tables.Frame(anim->Anim, anim->FrameIndex);
  // Resting on a hold frame answers false: the step that moved onto it answered true.
  if (!first || first->Op == kOpHold) return false;

  if (anim->Wait > 0) {
    --anim->Wait;
    return true;
  }

  // Only go-tos and unknown ops of zero ticks run on within a step; a step that runs more
  // frames than the animation has is going round such a loop for ever, and stops it.
  for (int run = 0; run < frame_count; ++run) {
    const tagANMFRAME* q = set.Tables.Frame(anim->Anim, anim->FrameIndex);
    if (!q) break;
    anim->Current = q;
    anim->Wait = q->Ticks;
    switch (q->Op) {
      case kOpStop:
        anim->FrameIndex = -1;
        return false;
      case kOpPart:
        if (anim->Drawn != q) EraseAnim(anim);
        anim->Drawn = q;
        DrawPart(BackBuffer.get(), &set, q->Operand, anim->X, anim->Y);
        break;
      case kOpGroup:
        if (anim->Drawn != q) EraseAnim(anim);
        anim->Drawn = q;
        if (const tagANMGROUP* g = set.Tables.Group(q->Operand))
          for (auto it = g->Items.rbegin(); it != g->Items.rend(); ++it)
            DrawPart(BackBuffer.get(), &set, (*it)->Part, anim->X + (*it)->X, anim->Y + (*it)->Y);
        break;
      case kOpGoTo:
        if (q->Operand == anim->FrameIndex || q->Operand >= frame_count) {
          anim->FrameIndex = -1;
          return false;
        }
        anim->FrameIndex = q->Operand;
        if (anim->Wait == 0) continue;
        --anim->Wait;
        return true;
      case kOpHold:
        return true;
      case kOpEraseWait:
        EraseAnim(anim);
        anim->Wait = q->Ticks;
        break;
      case kOpRandomWait:
        anim->Wait = (q->Operand == 0 ? 0 : platform::Random31() % q->Operand) + 1;
        break;
      case kOpErase:
        EraseAnim(anim);
        break;
      default:
        if (++anim->FrameIndex >= frame_count) {
          anim->FrameIndex = -1;
          return false;
        }
        if (anim->Wait == 0) continue;
        --anim->Wait;
        return true;
    }
    // Part, group, erase and the waits end the step on the next frame.
    ++anim->FrameIndex;
    --anim->Wait;
    return true;
  }
  anim->FrameIndex = -1;
  return false;
}
