// tagSBUTTON: a button of the scenario player, made by the records '$', '?' and 'B' and kept
// in the player's button list until a click, a clear or a removal.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/anim/soanm.h"
#include "graphics/image/dibunit.h"

class TBal;
class TMBF;
struct tagTXTLAYOUT;

struct tagSBUTTON {
  // The kinds, as the hit test and the drawing tell them apart.
  enum Kind : int32_t {
    kText = 0,       // a caption in a copy of a layout's window image ('$' text and '?')
    kSetImage = 1,   // group 0 of a part set, group 1 when focused
    kAnimation = 2,  // a running part animation: 0 normal, 1 focused, 2 pressed
    kSetGroup = 3,   // one group of a part set whose items answer separately ('B')
    kBankImage = 4,  // an image bank: image 1 normal, image 0 focused
  };

  std::string name;     // layout, "SELECT" + n, bank file, set, or set.group
  std::string caption;  // the record's first string; "-caption" removes by it
  std::string target;   // the label or scenario a click jumps to
  int32_t x = 0;
  int32_t y = 0;
  // Hit rectangle of kinds 0 and 4, tested strictly inside.
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t kind = kText;
  // Kind 3: the register that receives the item under the pointer, the group of the set,
  // the item the last hit test found and the item last written to the register (-1 none).
  int32_t id = 0;
  int32_t group = -1;
  int32_t hitItem = -1;
  int32_t focusedItem = -1;
  // Made by '$' or '?': the button has a record in the state block and so in a save.
  bool saved = false;

  tagTXTLAYOUT* layout = nullptr;     // kind 0: the layout it was made from
  std::unique_ptr<TDIBUnit> normal;   // kind 0
  std::unique_ptr<TDIBUnit> focused;  // kind 0
  TBal* bal = nullptr;                // kinds 1 and 3: listed in the engine, not owned
  std::unique_ptr<SOANM> anim;        // kind 2
  TMBF* mbf = nullptr;                // kind 4: listed in the engine, deleted with the button

  // Kind 2: a new animation of set at the button's place, stepped by the player from its
  // first frame without waiting.
  void StartAnimation(TBal* set);
};
