// The tables of a part set: groups and animations, with the defaults a new set holds.
#include <string>

#include "graphics/anim/bal.h"

// Fills the two lists of a part set and looks entries up in them by index. A new set gets one
// animation and one group, so index 0 is valid in both lists until they are cleared. Lookups
// outside the lists answer null or a count of 0 and do not fail.
TAnm::TAnm() {
  AddEmptyAnim();
  AddEmptyGroup();
}

int TAnm::AddEmptyAnim() {
  auto anim = std::make_unique<tagANMDATA>();
  // The number is the list size before the push, so it equals the index returned: with three
  // animations present the new one is "Untitled3" at index 3.
  anim->Name = "Untitled" + std::to_string(Anims.size());
  auto frame = std::make_unique<tagANMFRAME>();
  frame->Ticks = 1;
  anim->Frames.push_back(std::move(frame));
  Anims.push_back(std::move(anim));
  return AnimCount() - 1;
}

void TAnm::AddEmptyGroup() {
  auto group = std::make_unique<tagANMGROUP>();
  group->Name = std::to_string(Groups.size());
  Groups.push_back(std::move(group));
}

tagANMDATA* TAnm::Anim(int i) const {
  return i >= 0 && i < AnimCount() ? Anims[static_cast<std::size_t>(i)].get() : nullptr;
}

tagANMGROUP* TAnm::Group(int i) const {
  return i >= 0 && i < GroupCount() ? Groups[static_cast<std::size_t>(i)].get() : nullptr;
}

int TAnm::FrameCount(int anim) const {
  const tagANMDATA* a = Anim(anim);
  return a ? static_cast<int>(a->Frames.size()) : 0;
}

int TAnm::ItemCount(int group) const {
  const tagANMGROUP* g = Group(group);
  return g ? static_cast<int>(g->Items.size()) : 0;
}

tagANMFRAME* TAnm::Frame(int anim, int i) const {
  // FrameCount answers 0 for a bad anim, so this one test guards both of the unchecked index
  // operations below.
  if (i < 0 || i >= FrameCount(anim)) return nullptr;
  return Anims[static_cast<std::size_t>(anim)]->Frames[static_cast<std::size_t>(i)].get();
}

tagANMITEM* TAnm::GroupItem(int group, int i) const {
  if (i < 0 || i >= ItemCount(group)) return nullptr;
  return Groups[static_cast<std::size_t>(group)]->Items[static_cast<std::size_t>(i)].get();
}
