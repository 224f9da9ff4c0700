// TMenuMan: every menu, dialog, panel and button bar. A menu is built from the layers of one
// image bank; each layer's name says what it is:
//
//   S, D, N, F, O + separator + item name     selected, disabled, normal, focused picture of
//                                             an item, or an overlay drawn while it is focused
//   S, D, N, F, O + V or H + separator + name the same for a vertical or horizontal slider
//   P + separator + part name                 a picture the owner draws on request
//
// (upper-case letters only; names shorter than 3 characters and other first letters are
// ignored; item and part names are cut after 128 characters). Layers with the same item name
// make one item; item numbers are the order in which items first appear in the bank.
//
// The menu draws its items into the back buffer, follows the pointer to find the focused
// item and reports clicks, focus changes and slider moves through seven event slots. It plays
// no sound itself: it asks its owner through OnSound.
//
// Menus are freed through Destroy (the deleter of Owned<TMenuMan>), never with delete: an
// owner may free its menu from inside one of the menu's own events (a dialog's click closes
// the dialog), so the menu fires OnDestroy and unbinds every slot at once, but frees itself
// only when its last method on the stack returns.
//
// The split: menuman_build.cpp (lifetime and building from the bank), menuman_state.cpp
// (items, parts and sliders), menuman_draw.cpp, menuman_mouse.cpp (hover, clicks, drags).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/bank/mbf.h"
#include "graphics/engine/owned.h"
#include "graphics/image/dibunit.h"
#include "platform/file_io.h"
#include "platform/slot.h"

class TMenuMan;

// Events that carry a number: a null sender and the number.
using TMenuValueEvent = TSlot<void(TMenuMan*, int)>;
// Paint and destroy: the menu itself.
using TMenuNotifyEvent = TSlot<void(TMenuMan*)>;

namespace menu {

// tagMENUITEM::Flags: which pictures the bank gave, and the slider kind.
inline constexpr uint32_t kSelectedGiven = 0x1;
inline constexpr uint32_t kDisabledGiven = 0x2;
inline constexpr uint32_t kNormalGiven = 0x4;
inline constexpr uint32_t kFocusGiven = 0x8;
inline constexpr uint32_t kOverlayGiven = 0x10;
inline constexpr uint32_t kVerticalSlider = 0x20;
inline constexpr uint32_t kHorizontalSlider = 0x40;

inline constexpr std::size_t kMaxNameLength = 128;

// Item numbers of OnClick that are no item.
inline constexpr int kRightCancel = 99;
inline constexpr int kClickWithoutItems = 100;

// Codes of OnSound.
inline constexpr int kSoundClick = 0;
inline constexpr int kSoundFocus = 1;
inline constexpr int kSoundUnfocus = 2;
inline constexpr int kSoundCancel = 3;

// Mouse buttons as the window reports them.
inline constexpr int kLeftButton = 0;
inline constexpr int kRightButton = 1;
inline constexpr int kMiddleButton = 2;

}  // namespace menu

// One item of a menu. Its pictures belong to the menu's bank.
struct tagMENUITEM {
  uint8_t Visible = 1;
  uint8_t Enabled = 1;
  uint8_t Focused = 0;
  uint8_t Pressed = 0;
  uint8_t Marked = 0;  // the radio mark
  uint8_t On = 0;
  uint8_t Toggle = 0;  // a click flips On
  uint8_t Dirty = 0;   // changed since the item was last drawn
  TDIBUnit* Selected = nullptr;
  TDIBUnit* Disabled = nullptr;
  TDIBUnit* Normal = nullptr;
  TDIBUnit* FocusImage = nullptr;
  TDIBUnit* Overlay = nullptr;
  uint32_t Flags = 0;  // menu::k...Given, k...Slider
  int Min = 0;
  int Max = 0;
  int Value = 0;
  int PixelMin = 0;  // the knob's travel on screen: y of vertical, x of horizontal sliders
  int PixelMax = 0;
  int Knob = 0;   // the knob's offset from PixelMin
  int LastX = 0;  // where the item's picture was drawn last
  int LastY = 0;
  double Ratio = 0;  // pixels per unit of value
  int GrabX = 0;     // pointer x minus LastX when a drag began
  std::string Name;
  int Index = 0;  // the item's number

  bool IsVertical() const { return (Flags & menu::kVerticalSlider) != 0; }
  // A slider with both letters counts as vertical.
  bool IsHorizontal() const { return !IsVertical() && (Flags & menu::kHorizontalSlider) != 0; }
  bool IsSlider() const { return IsVertical() || IsHorizontal(); }
};

// A named picture of the bank that the owner draws on request.
struct tagPARTSITEM {
  TDIBUnit* Image = nullptr;
  std::string Name;
  int Index = 0;  // creation order among parts
};

class TMenuMan {
 public:
  std::unique_ptr<TMBF> Bank;                        // read eagerly, so its pictures stay
  std::vector<std::unique_ptr<tagMENUITEM>> Items;   // in item-number order
  std::vector<std::unique_ptr<tagPARTSITEM>> Parts;  // in creation order
  TDIBUnit* Base = nullptr;                          // drawn first; not owned
  tagMENUITEM* Dragged = nullptr;                    // the slider being dragged
  uint8_t Visible = 0;                               // drawing and input need both
  uint8_t Enabled = 0;
  uint8_t Locked = 0;            // input refused
  uint8_t RightCancel = 0;       // a right click cancels the menu (item number 99)
  uint8_t HoverHighlight = 1;    // the focused item shows its F picture; focus changes redraw
  uint8_t ClickSound = 1;        // a click on an item asks for sound 0
  TMenuValueEvent OnClick;       // item number, 99 or 100
  TMenuValueEvent OnFocus;       // the newly focused item number
  TMenuValueEvent OnUnFocus;     // -1
  TMenuValueEvent OnChange;      // the slider's item number
  TMenuNotifyEvent OnPaint;      // at the end of Draw
  TMenuNotifyEvent OnDestroy;    // when the menu is being freed
  TMenuValueEvent OnSound;       // menu::kSound...
  TDIBUnit* Backdrop = nullptr;  // pictures are blended over it when set; not owned
  std::string Source;            // the path given to Load
  int Focus = -1;                // the focused item number, -1 none
  int HoverX = 0;                // the last point given to UpdateHover
  int HoverY = 0;
  // "CANCEL", "all" or the clicked item's name after MouseDown; after UpdateHover the newly
  // focused item's name, else empty.
  std::string LastName;
  std::unique_ptr<TDIBUnit> Extra;  // a picture the owner keeps with the menu

  TMenuMan() = default;
  TMenuMan(const TMenuMan&) = delete;
  TMenuMan& operator=(const TMenuMan&) = delete;

  // --- lifetime and building (menuman_build.cpp) ---
  // A new empty menu, freed through Destroy.
  static Owned<TMenuMan> Make();
  // Fires OnDestroy (when bound), unbinds every slot and frees the menu, or, when one of the
  // menu's methods is running, marks it so that it is freed as that method returns. Null and
  // a second call do nothing.
  static void Destroy(TMenuMan* menu);
  // Builds the menu from the bank at the handle's position (path is kept as Source). The
  // handle is closed; entry_size bounds the bank in its file (the archive entry's size). A
  // bank that cannot be read leaves a menu without items.
  void Load(const std::string& path, platform::FileHandle handle,
            uint32_t entry_size = platform::kToEndOfFile);
  void Clear();  // ends a drag; ClearItems; ClearParts
  // Frees the bank and every item; the parts and the bank's base picture go with the bank.
  void ClearItems();
  void ClearParts();

  // --- state (menuman_state.cpp). An index outside 0..count-1 makes a setter do nothing and
  // a getter answer 0, null or "". ---
  void SetVisible(bool visible);  // hiding ends a drag
  void SetEnabled(bool enabled);  // disabling ends a drag
  void SetLocked(bool locked);    // forgets the focus and ends a drag
  TDIBUnit* GetBaseImage() const { return Base; }
  void SetBaseImage(TDIBUnit* unit) { Base = unit; }
  void SetBackdrop(TDIBUnit* unit) { Backdrop = unit; }
  int GetItemCount() const { return static_cast<int>(Items.size()); }
  // The first item whose name equals name exactly; -1 when none.
  int FindItem(std::string_view name) const;
  std::string GetItemName(int index) const;
  void SetItemEnabled(int index, bool enabled);
  bool GetItemEnabled(int index) const;
  void SetItemOn(int index, bool on);
  bool GetItemOn(int index) const;
  void SetItemToggle(int index, bool toggle);  // also switches the item off
  // Clears the radio mark (and focus flag) of every item, then marks item index when value
  // is set. An index outside the list only clears: the group is left without a mark.
  void CheckRadioItem(int index, bool value);
  void SetItemPressed(int index, bool pressed);
  void SetItemPressedByName(std::string_view name, bool pressed);
  bool IsItemDirty(int index) const;
  TDIBUnit* GetItemNormalImage(int index) const;
  TDIBUnit* GetItemFocusImage(int index) const;
  TDIBUnit* GetItemSelectedImage(int index) const;
  TDIBUnit* GetPartImage(int index) const;
  void SetSliderMin(int index, int value);    // at most Max; recomputes the travel
  void SetSliderMax(int index, int value);    // at least Min; recomputes the travel
  void SetSliderValue(int index, int value);  // clamped to Min..Max; places the knob
  int GetSliderMax(int index) const;
  int GetSliderValue(int index) const;
  // The knob's travel from the hot spots of the S, N and F pictures, then UpdateSliderKnob.
  // An item with none of them has no travel.
  void ComputeSliderRange(tagMENUITEM* item);
  // Places the knob for the value; a move marks the item dirty and fires OnChange.
  void UpdateSliderKnob(tagMENUITEM* item);

  // --- drawing into the back buffer (menuman_draw.cpp) ---
  void DrawBase();
  void DrawPart(std::string_view name);
  // Draws the first part of that name into the base picture, at the part's hot spot.
  void DrawPartToBase(std::string_view name);
  // Base picture, then every visible item in its state, then OnPaint. Nothing unless the
  // menu is visible and enabled.
  void Draw();

  // --- pointer (menuman_mouse.cpp). True when the menu took the event. A hidden, disabled
  // or locked menu takes nothing. ---
  // Moves the focus to the item under (x, y); true when the focus changed.
  bool UpdateHover(int x, int y);
  bool MouseMove(void* sender, uint32_t shift, int x, int y);
  bool MouseDown(void* sender, int button, uint32_t shift, int x, int y);
  bool MouseUp(void* sender, int button, uint32_t shift, int x, int y);  // ends a drag

 private:
  // Held by every method that may run an owner's handler: the menu is freed when the last
  // one ends after Destroy was asked for.
  class Busy {
   public:
    explicit Busy(TMenuMan& menu) : menu_(menu) { ++menu_.busy_; }
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    TMenuMan& menu_;
  };

  ~TMenuMan();

  tagMENUITEM* ItemAt(int index) const;
  // UpdateSliderKnob; with always_report the knob is set and OnChange fired even when the
  // knob stays where it was.
  void PlaceKnob(tagMENUITEM* item, bool always_report);
  // The position of the item's picture: its hot spot, with the knob on the slider's axis.
  void PicturePosition(const tagMENUITEM& item, const TDIBUnit& picture, int& x, int& y) const;
  void DrawPicture(TDIBUnit* picture, int x, int y);
  void FireValue(const TMenuValueEvent& event, int value);
  bool Accepting() const { return Visible && Enabled && !Locked && !doomed_; }

  int busy_ = 0;
  bool doomed_ = false;  // Destroy was asked for; the menu does nothing more
};
