// SOANM: one running part animation. It plays animation Anim of a part set at a screen
// position; the engine steps it once a frame (TDIBBox::StepAnim), drawing into the back
// buffer and erasing its previous picture from the engine's erase source.
#pragma once

#include <string>
#include <string_view>

struct tagANMFRAME;
class TBal;

class SOANM {
 public:
  TBal* Bal = nullptr;  // the set played from; the instance holds a reference
  std::string Name;     // as given to SetName
  std::string Suffix;   // after the first '.', or the whole name
  std::string Prefix;   // before the first '.', or empty
  int X = 0;            // where parts and groups are drawn (each adds its own offsets)
  int Y = 0;
  int Anim = 0;                          // index of the animation in the set
  int FrameIndex = 0;                    // the next frame to run; -1 stopped
  int Wait = 0;                          // steps left before the next frame runs
  int RefCount = 1;                      // owners destroy instances directly
  const tagANMFRAME* Drawn = nullptr;    // the part or group frame whose picture is shown
  const tagANMFRAME* Current = nullptr;  // the frame run last

  SOANM() { SetName("0"); }
  // Releases the set.
  ~SOANM();
  SOANM(const SOANM&) = delete;
  SOANM& operator=(const SOANM&) = delete;

  // Takes a reference to set (null allowed). Called once per instance: a set held before
  // is not released, since Drawn and Current may still point into its frames.
  void SetBal(TBal* set);
  void AddRef() { ++RefCount; }
  void SetName(std::string_view name);
};
