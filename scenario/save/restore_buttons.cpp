// The buttons of a load, made again from their records by kind; the records then follow the
// buttons that came back.
#include "graphics/anim/bal.h"
#include "graphics/archive/arcload.h"
#include "graphics/bank/mbf.h"
#include "graphics/engine/dibbox.h"
#include "graphics/text/txtlayout.h"
#include "scenario/buttons/button.h"
#include "scenario/core/archive_entry.h"
#include "scenario/core/scnplay.h"
#include "scenario/text/text_markup.h"

using scn_text::FieldText;

// Expects buttonCount to lie within the record array already; DecodeSaveImage refuses an image
// where it does not. Position and texts are copied before RebuildButton runs, because that call
// finds the set or layout by b.name.
void TScnPlay::RestoreButtons(const tagSCNSTATE& state) {
  for (int i = 0; i < state.buttonCount; ++i) {
    const tagBUTTONREC& record = state.buttons[i];
    auto button = MakeOwned<tagSBUTTON>();
    tagSBUTTON& b = *button;
    b.saved = true;
    b.x = record.x;
    b.y = record.y;
    b.name = std::string(FieldText(record.name));
    b.caption = std::string(FieldText(record.caption));
    b.target = std::string(FieldText(record.target));
    // A button that cannot be rebuilt is left out and the load goes on with the next record.
    if (RebuildButton(b, record)) buttonList.push_back(std::move(button));
  }
  // Runs after the loop, since dropped buttons shift the later ones: if the second of three
  // records fails, two buttons remain and the third moves up a place.
  StoreButtonRecords();
}

// False means the button has nothing to show, for example because its set or layout is not there
// under the saved name.
bool TScnPlay::RebuildButton(tagSBUTTON& b, const tagBUTTONREC& record) {
  switch (record.kind) {
    case tagSBUTTON::kAnimation: {
      TBal* set = box.FindBAL(b.name);
      if (!set) return false;
      b.kind = tagSBUTTON::kAnimation;
      b.StartAnimation(set);
      return true;
    }
    case tagSBUTTON::kSetImage:
      b.kind = tagSBUTTON::kSetImage;
      return ShowSetImageButton(b);
    case tagSBUTTON::kBankImage: {
      b.kind = tagSBUTTON::kBankImage;
      return ShowBankButton(b, 0);
    }
    default: {
      // Text buttons and choices alike, from the layout the record names.
      b.kind = tagSBUTTON::kText;
      tagTXTLAYOUT* layout = box.FindLayout(b.name);
      if (!layout) return false;
      // The focused look is a layout of the same name with "F" added; without one, the normal
      // layout serves for both looks.
      tagTXTLAYOUT* focused_layout = box.FindLayout(b.name + "F");
      if (!MakeTextButton(b, layout, focused_layout ? focused_layout : layout)) return false;
      // Set after MakeTextButton, so that the saved rectangle is the one that stands.
      b.left = record.left;
      b.top = record.top;
      b.right = record.right;
      b.bottom = record.bottom;
      lastLines.push_back(b.caption);
      CompositeOver(workSurface, b.normal.get(), b.x, b.y);
      dirty = true;
      return true;
    }
  }
}
