// The records that make buttons: '$' (text, picture, animation and part-set buttons, the
// button area, removal by caption), '?' (choices) and 'B' (part-set group buttons), and the
// button records of the state block that a save carries.
#include <algorithm>
#include <cstring>
#include <string>

#include "graphics/anim/bal.h"
#include "graphics/archive/arcload.h"
#include "graphics/bank/mbf.h"
#include "graphics/engine/dibbox.h"
#include "graphics/text/txtlayout.h"
#include "scenario/buttons/button.h"
#include "scenario/core/archive_entry.h"
#include "scenario/core/scnplay.h"

namespace {

constexpr std::string_view kSelectLayout = "SELECT";

// The kind a '$' record's kind letter gives; any other byte starts a text button's name.
int32_t ButtonKindOf(uint8_t letter) {
  switch (letter) {
    case 'M':
      return tagSBUTTON::kBankImage;
    case 'A':
      return tagSBUTTON::kAnimation;
    case 'O':
      return tagSBUTTON::kSetImage;
    default:
      return tagSBUTTON::kText;
  }
}

// A NUL-terminated, zero-filled copy cut to the field.
template <std::size_t N>
void PutField(char (&field)[N], std::string_view text) {
  std::memset(field, 0, N);
  // At most N - 1 bytes are copied, so the last zero from the fill stays: a field of 8 takes 7
  // characters.
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// The kind is stored along with the rectangle, and all values are narrowed to the record's 16
// bits.
void PutRect(tagBUTTONREC& rec, const tagSBUTTON& b) {
  rec.x = static_cast<int16_t>(b.x);
  rec.y = static_cast<int16_t>(b.y);
  rec.left = static_cast<int16_t>(b.left);
  rec.top = static_cast<int16_t>(b.top);
  rec.right = static_cast<int16_t>(b.right);
  rec.bottom = static_cast<int16_t>(b.bottom);
  rec.kind = static_cast<int16_t>(b.kind);
}

void PutButton(tagBUTTONREC& rec, const tagSBUTTON& b) {
  rec = tagBUTTONREC{};
  PutField(rec.name, b.name);
  PutField(rec.caption, b.caption);
  PutField(rec.target, b.target);
  PutRect(rec, b);
}

// Only text and choice buttons keep their hit rectangle in the record.
tagSBUTTON RecordView(const tagSBUTTON& b) {
  tagSBUTTON view;
  view.x = b.x;
  view.y = b.y;
  view.kind = b.kind;
  // For other kinds the view keeps the default rectangle of a new tagSBUTTON.
  if (b.kind == tagSBUTTON::kText) {
    view.left = b.left;
    view.top = b.top;
    view.right = b.right;
    view.bottom = b.bottom;
  }
  return view;
}

// The pen and attached text of a layout, put back when it goes: the caption must not stay
// attached to the layout after its button is gone, and a window's typing goes on as it was.
class TKeptPen {
 public:
  // The pen is taken as the object is made, so it must be declared before anything moves the
  // layout's pen. Only the pointer to the text is kept, not the characters.
  explicit TKeptPen(tagTXTLAYOUT& layout) : layout_(layout), kept_(Take(layout)) {}
  ~TKeptPen() { Put(layout_, kept_); }
  // A copy would put the same pen back a second time, at a later moment.
  TKeptPen(const TKeptPen&) = delete;
  TKeptPen& operator=(const TKeptPen&) = delete;

 private:
  struct Pen {
    const char* text;
    int charCount, line, column, penX, penY, lineStartX, textTop;
    int16_t textColor;
  };
  static Pen Take(const tagTXTLAYOUT& l) {
    return {l.Text, l.CharCount,  l.Line,    l.Column,   l.PenX,
            l.PenY, l.LineStartX, l.TextTop, l.TextColor};
  }
  static void Put(tagTXTLAYOUT& l, const Pen& p) {
    l.Text = p.text;
    l.CharCount = p.charCount;
    l.Line = p.line;
    l.Column = p.column;
    l.PenX = p.penX;
    l.PenY = p.penY;
    l.LineStartX = p.lineStartX;
    l.TextTop = p.textTop;
    l.TextColor = p.textColor;
  }

  tagTXTLAYOUT& layout_;
  Pen kept_;
};

}  // namespace

TScnFlow TScnPlay::OpButton(const TScnRecord& record) {
  ExecButton(record);
  return TScnFlow::Continue;
}

TScnFlow TScnPlay::OpSelect(const TScnRecord& record) {
  ExecSelect(record);
  return TScnFlow::Continue;
}

TScnFlow TScnPlay::OpBalButton(const TScnRecord& record) {
  ExecBalButton(record);
  return TScnFlow::Continue;
}

// Hands out the next free slot, cleared, but leaves the count alone: the caller raises it, and
// until then another call gives the same slot. Null means the table is full, and callers then make
// the button without a record.
tagBUTTONREC* TScnPlay::TakeButtonRecord() {
  // ReadState takes the count as it was stored, so a negative one is brought to 0 before it is
  // used as an index.
  if (scnState.buttonCount < 0) scnState.buttonCount = 0;
  if (scnState.buttonCount >= tagSCNSTATE::kButtons) return nullptr;
  tagBUTTONREC* rec = &scnState.buttons[scnState.buttonCount];
  *rec = tagBUTTONREC{};
  return rec;
}

// Rebuilds the table from the live list: saved buttons are packed from slot 0 in list order, those
// beyond the table's size are left out, and the remaining slots are cleared so that no removed
// button lingers.
void TScnPlay::StoreButtonRecords() {
  int count = 0;
  for (const Owned<tagSBUTTON>& b : buttonList) {
    if (!b->saved || count == tagSCNSTATE::kButtons) continue;
    tagBUTTONREC& rec = scnState.buttons[count++];
    PutButton(rec, *b);
    // PutButton has just written the button's full rectangle; this second pass overwrites it with
    // the view, which drops the hit rectangle of picture buttons.
    PutRect(rec, RecordView(*b));
  }
  for (int i = count; i < tagSCNSTATE::kButtons; ++i) scnState.buttons[i] = tagBUTTONREC{};
  scnState.buttonCount = count;
}

// The payload holds x, y, then caption, target and kind with name as strings in a row, so each
// offset depends on the string before it. With caption "Go" and target "end", the target starts at
// 4 + 2 + 1 = 7 and the kind at 7 + 3 + 1 = 11.
void TScnPlay::ExecButton(const TScnRecord& record) {
  SetSkip(false);
  NotifySkipChanged();
  // Records that only change the list must be sorted out before a button is made and a slot is
  // used for it.
  if (ExecButtonListChange(record)) return;

  auto button = MakeOwned<tagSBUTTON>();
  tagSBUTTON& b = *button;
  b.saved = true;
  b.x = record.I16(0);
  b.y = record.I16(2);
  b.caption = std::string(record.String(4));
  const std::size_t target_at = 4 + b.caption.size() + 1;
  b.target = std::string(record.String(target_at));
  const std::size_t kind_at = target_at + b.target.size() + 1;
  // The record is taken before the kind is known: a button that fails to load still
  // uses one.
  tagBUTTONREC* rec = TakeButtonRecord();
  if (rec) {
    ++scnState.buttonCount;
    PutField(rec->caption, b.caption);
    PutField(rec->target, b.target);
    PutRect(*rec, RecordView(b));
  }

  // A picture button's name follows its kind letter; a text button has no letter.
  b.kind = ButtonKindOf(record.U8(kind_at));
  // "OPanel" gives a set image button named "Panel", while "Title" gives a text button whose name
  // keeps its first letter.
  b.name = std::string(record.String(b.kind == tagSBUTTON::kText ? kind_at : kind_at + 1));
  if (rec) PutField(rec->name, b.name);
  if (b.kind == tagSBUTTON::kText) {
    AddTextButton(std::move(button), rec);
    return;
  }
  // A button joins the list only when its picture or animation was found; otherwise it is
  // destroyed on return.
  if (ShowPictureButton(b)) buttonList.push_back(std::move(button));
}

// Handles the records that change the list or the button area instead of adding a button, and
// returns true when the record was one of them. The bare record is tested first because it has no
// further fields to look at.
bool TScnPlay::ExecButtonListChange(const TScnRecord& record) {
  // Three bytes are the length, the op and a single payload byte.
  if (record.Length() == 3) {
    ClearButtons();
    return true;
  }
  if (record.U8(0) == '[') {
    // The four values follow the bracket at offsets 1, 3, 5 and 7: the corner's x and y, then the
    // step in x and y that AddTextButton adds after each button.
    for (int i = 0; i < 4; ++i) buttonArea[i] = record.I16(1 + 2 * i);
    lastLines.clear();
    // The present screen becomes the work surface, from which ClearButtons and RemoveButton later
    // restore what lay under a text button.
    if (workSurface) box.Blit(workSurface, nullptr, 0, 0);
    return true;
  }
  const std::string_view caption = record.String(4);
  // The caption "-Go" removes the button whose caption is "Go"; the position fields before it are
  // not used.
  if (!caption.empty() && caption[0] == '-') {
    RemoveButton(caption.substr(1));
    return true;
  }
  return false;
}

bool TScnPlay::ShowPictureButton(tagSBUTTON& b) {
  switch (b.kind) {
    case tagSBUTTON::kBankImage:
      // Image 1 is the normal look, the same index DrawButtonNormal uses.
      return ShowBankButton(b, 1);
    case tagSBUTTON::kAnimation:
      return StartAnimationButton(b);
    default:
      return ShowSetImageButton(b);
  }
}

// A set that box already holds is reused; only a missing one is read from the archive, and a
// second lookup then shows whether the load worked. Nothing is drawn here, as the frames come from
// StepButtonAnimations.
bool TScnPlay::StartAnimationButton(tagSBUTTON& b) {
  TBal* set = box.FindBAL(b.name);
  if (!set) {
    // The archive entry carries the folder prefix, but the set is loaded and looked up under the
    // plain name.
    const std::string entry = "DATA\\" + b.name;
    if (!graphicsArchive || graphicsArchive->IndexOf(entry) < 0) return false;
    box.LoadBAL(graphicsArchive->Handle, b.name, scn::ReadableEntryBytes(*graphicsArchive));
    // The set's reader closes the entry unless its magic was wrong.
    graphicsArchive->Close();
    set = box.FindBAL(b.name);
    if (!set) return false;
  }
  b.StartAnimation(set);
  return true;
}

bool TScnPlay::ShowSetImageButton(tagSBUTTON& b) {
  // The set stays with box: ReleaseButton does not free it. Unlike an animation button, this kind
  // finds only sets that are already loaded.
  b.bal = box.FindBAL(b.name);
  if (!b.bal) return false;
  box.DrawGroup(nullptr, b.bal, 0, b.x, b.y);
  dirty = true;
  return true;
}

void TScnPlay::AddTextButton(Owned<tagSBUTTON> button, tagBUTTONREC* rec) {
  tagSBUTTON& b = *button;
  tagTXTLAYOUT* layout = box.FindLayout(b.name);
  if (!layout) return;
  // The focused look has its own layout when one exists under the name with "F" added, as "ITEMF"
  // for "ITEM"; otherwise one layout serves both looks.
  tagTXTLAYOUT* focused_layout = box.FindLayout(b.name + "F");
  // Text buttons stand one after another from the button area's corner.
  b.x = layout->FrameX + buttonArea[0];
  b.y = layout->FrameY + buttonArea[1];
  // With corner (10, 20) and step (0, 30) the first button is shifted by (10, 20) and the next by
  // (10, 50). The corner moves on even if the images below cannot be made.
  buttonArea[0] = static_cast<int16_t>(buttonArea[0] + buttonArea[2]);
  buttonArea[1] = static_cast<int16_t>(buttonArea[1] + buttonArea[3]);
  if (rec) PutRect(*rec, RecordView(b));
  if (!MakeTextButton(b, layout, focused_layout ? focused_layout : layout)) return;
  // The hit rectangle is known only now, so the record is written again.
  if (rec) PutRect(*rec, RecordView(b));
  lastLines.push_back(b.caption);
  buttonList.push_back(std::move(button));
  // The old focus is cleared before the new button is drawn, so that the new picture ends up on
  // top where the two overlap.
  UnfocusButton();
  CompositeOver(workSurface, b.normal.get(), b.x, b.y);
  dirty = true;
}

// Checks both frames before it touches the button, then draws the caption into clones, so the
// layouts' own frames stay bare for the next button.
bool TScnPlay::MakeTextButton(tagSBUTTON& b, tagTXTLAYOUT* layout, tagTXTLAYOUT* focused_layout) {
  if (!layout->Frame || layout->Frame->Width == 0 || !focused_layout->Frame ||
      focused_layout->Frame->Width == 0)
    return false;
  b.layout = layout;
  b.normal = layout->Frame->Clone();
  b.focused = focused_layout->Frame->Clone();
  auto draw = [this, &b](tagTXTLAYOUT* from, TDIBUnit* into, int colour) {
    const TKeptPen kept(*from);
    box.BeginText(from, 0, b.caption.c_str());
    from->TextColor = static_cast<int16_t>(colour);
    box.DrawLayoutText(into, from);
  };
  // Each image is laid out by the other look's layout, as the game's panels expect.
  draw(layout, b.focused.get(), choiceFocusColour);
  draw(focused_layout, b.normal.get(), choiceColour);
  box.TextColour = 15;
  b.left = b.x;
  b.top = b.y;
  // With x at 100 and a frame 50 wide, right is 150 and the strict hit test accepts 101 to 149.
  // Both looks share the normal layout's size.
  b.right = b.x + layout->Frame->Width;
  b.bottom = b.y + layout->Frame->Height;
  return true;
}

void TScnPlay::ExecSelect(const TScnRecord& record) {
  SetSkip(false);
  NotifySkipChanged();
  if (record.Length() == 3) {
    ClearButtons();
    return;
  }
  auto button = MakeOwned<tagSBUTTON>();
  tagSBUTTON& b = *button;
  b.saved = true;
  // Only the corner returns to zero; the step set by a '$' record stays.
  buttonArea[0] = buttonArea[1] = 0;
  b.caption = std::string(record.String(0));
  b.target = std::string(record.String(b.caption.size() + 1));
  // The layout is chosen by the number of records in use: with two in use the next choice takes
  // "SELECT3".
  b.name = std::string(kSelectLayout) + std::to_string(std::max(scnState.buttonCount, 0) + 1);
  tagBUTTONREC* rec = TakeButtonRecord();
  if (rec) {
    PutField(rec->caption, b.caption);
    PutField(rec->target, b.target);
    PutField(rec->name, b.name);
  }
  tagTXTLAYOUT* layout = box.FindLayout(b.name);
  if (!layout || !layout->Frame || layout->Frame->Width == 0) return;
  // Unlike in ExecButton, a choice without a usable layout does not count: its slot was filled but
  // is cleared and handed out again by the next call.
  if (rec) ++scnState.buttonCount;
  b.x = layout->FrameX;
  b.y = layout->FrameY;
  b.layout = layout;
  b.normal = layout->Frame->Clone();
  // The clone is made before any text is drawn, so both looks start from the same bare frame.
  b.focused = b.normal->Clone();
  box.TextColour = choiceFocusColour;
  box.DrawString(b.focused.get(), layout, b.caption);
  box.TextColour = choiceColour;
  box.DrawString(b.normal.get(), layout, b.caption);
  box.TextColour = 15;
  b.left = b.x;
  b.top = b.y;
  b.right = b.x + b.normal->Width;
  b.bottom = b.y + b.normal->Height;
  // The kind must be set before the record is written, because RecordView keeps the hit rectangle
  // for text buttons only.
  b.kind = tagSBUTTON::kText;
  if (rec) PutRect(*rec, RecordView(b));
  buttonList.push_back(std::move(button));
  UnfocusButton();
  CompositeOver(bgSurface, b.normal.get(), b.x, b.y);
  dirty = true;
}

// Makes a button from one group of a set, whose items HitTest tells apart. It takes no record slot
// and does not set saved.
void TScnPlay::ExecBalButton(const TScnRecord& record) {
  auto button = MakeOwned<tagSBUTTON>();
  tagSBUTTON& b = *button;
  b.kind = tagSBUTTON::kSetGroup;
  b.id = record.I16(0);
  b.name = std::string(record.String(2));
  b.target = std::string(record.String(2 + b.name.size() + 1));
  b.caption = std::string(record.String(2 + b.name.size() + 1 + b.target.size() + 1));
  // "PANEL.DOOR" splits into set "PANEL" and group "DOOR". Without a dot the whole name is the set
  // and the group name is empty.
  const std::size_t dot = b.name.find('.');
  const std::string_view whole = b.name;
  const std::string_view set_name = whole.substr(0, dot);
  const std::string_view group_name =
      dot == std::string_view::npos ? std::string_view{} : whole.substr(dot + 1, 256);
  b.bal = box.FindBAL(set_name);
  if (!b.bal) return;
  b.group = b.bal->GroupIndex(group_name);
  // A group the set lacks would index past its table.
  if (b.group < 0) return;
  buttonList.push_back(std::move(button));
  box.DrawGroup(nullptr, b.bal, b.group, 0, 0);
  dirty = true;
  UnfocusButton();
}

bool TScnPlay::ShowBankButton(tagSBUTTON& b, int image_index) {
  if (!graphicsArchive || graphicsArchive->IndexOf(b.name) < 0) return false;
  TArcLoad& archive = *graphicsArchive;
  b.mbf = box.LoadMBF(archive.Path, archive.Handle, b.name, scn::ReadableEntryBytes(archive));
  archive.Detach();  // the bank's reader closed the handle
  const std::shared_ptr<TDIBUnit> image = b.mbf->GetUnit(image_index);
  if (!image || image->Width == 0) {
    // A button that fails here never enters the list, so ReleaseButton will not see it and the
    // bank has to be deleted now.
    box.DeleteMBF(b.mbf);
    b.mbf = nullptr;
    return false;
  }
  // With x at 100, a hot spot of 8 and a width of 40, the rectangle runs from 108 to 148. Drawing
  // the focused image later does not change it.
  b.left = b.x + image->HotX;
  b.top = b.y + image->HotY;
  b.right = b.left + image->Width;
  b.bottom = b.top + image->Height;
  box.Blit(nullptr, image.get(), b.left, b.top);
  dirty = true;
  return true;
}
