// The speaker of a message (op '%'): name plate from the "NAMES" bank or "【name】" text,
// the face picture, and the speaker line of the backlog.
#include "graphics/archive/arcload.h"
#include "graphics/bank/mbf.h"
#include "graphics/engine/dibbox.h"
#include "graphics/text/txtlayout.h"
#include "platform/game_strings.h"
#include "scenario/core/scnplay.h"
#include "scenario/text/text_markup.h"

using scn_text::Bracketed;
using scn_text::CopyField;
using scn_text::FieldText;

TScnFlow TScnPlay::OpSpeaker(const TScnRecord& record) {
  ExecSpeaker(record);
  return TScnFlow::Continue;
}

// The background is restored before the surface is deleted, because the face supplies the
// position. face refers to the layout's own slot, so setting it to null empties that slot.
void TScnPlay::ReleaseFace(tagTXTLAYOUT* layout, bool erase) {
  TDIBUnit*& face = layout->PlayerUnits[0];
  if (!face) return;
  if (erase && face->Pixels) RestoreFromBg(face, face->HotX, face->HotY);
  box.DeleteSurface(face);
  face = nullptr;
}

// An empty name clears the speaker. In the windowless mode the name is drawn at once as a line of
// the page; otherwise plate, name and face are stored in the layout, and DrawWindowOverlay draws
// them after the text.
void TScnPlay::ExecSpeaker(const TScnRecord& record) {
  tagWINDOWREC* window = currentWindow;
  tagTXTLAYOUT* layout = LayoutOf(window);
  if (!window || !layout) return;
  const std::string_view name = record.String(0);
  // The face name follows the NUL of the speaker's name: a name of 4 bytes puts it at offset 5.
  const std::string_view face = record.String(name.size() + 1);

  if (name.empty()) {
    const bool erase = !noWindowMode && windowShown;
    ReleaseFace(layout, erase);
    layout->NamePlate = nullptr;
    namePlateHeld.erase(layout);
    layout->Speaker.clear();
    window->speakerName[0] = '\0';
    window->faceName[0] = '\0';
    speakerName.clear();
    return;
  }
  speakerName = std::string(name);
  // The backlog gets the full name, before CopyField cuts it to the window's field.
  AddBacklogSpeaker(name);

  if (noWindowMode) {
    // The speaker line is part of the page: a page that begins with it starts here, as it
    // would at its first text.
    if (window->textCount == 0) ShowWindowForText(window);
    CopyField(window->speakerName, Bracketed(name));
    // The page keeps the record so that a re-render shows the speaker line again.
    KeepInPage(*window, record);
    box.BeginText(layout, layout->Line, window->speakerName);
    layout->TextColor = 9;
    LayoutTextInstant(layout, window->speakerName);
    box.NewLine(layout);
    // TypingTurnCome counts up from here, so at a speed above 0 the next text waits its full rest.
    typedChars = 0;
    return;
  }

  if (TMBF* plates = NamePlateBank()) {
    CopyField(window->speakerName, name);
    auto plate = plates->FindUnit(name);
    // The layout holds a plain pointer while namePlateHeld owns the plate and keeps it alive for
    // as long as the layout uses it.
    layout->NamePlate = plate.get();
    namePlateHeld[layout] = std::move(plate);
  } else {
    CopyField(window->speakerName, Bracketed(name));
    layout->Speaker = std::string(FieldText(window->speakerName));
  }

  if (!face.empty()) {
    // The old face must be erased while its own position is still known; LoadFace then starts with
    // a new surface.
    ReleaseFace(layout, true);
    CopyField(window->faceName, face);
    LoadFace(layout, FieldText(window->faceName));
  } else {
    window->faceName[0] = '\0';
    ReleaseFace(layout, true);
  }
}

void TScnPlay::LoadFace(tagTXTLAYOUT* layout, std::string_view name) {
  if (noWindowMode || !layout) return;
  TDIBUnit*& face = layout->PlayerUnits[0];
  // The surface starts empty. If no picture gets loaded it may have no Pixels, which is why
  // ReleaseFace and DrawWindowOverlay test for them before drawing.
  if (!face) face = box.NewSurface(0, 0, "Face");
  layout->FaceName = std::string(name);
  if (!graphicsArchive) return;
  std::string entry = "FACE\\";
  entry += name;
  entry += ".bmp";
  // A missing face is reported and leaves the picture as it was.
  if (!graphicsArchive->Open(entry)) return;
  face->LoadAndClose(graphicsArchive->Handle);
  graphicsArchive->Detach();
}

// Shows a name immediately, without a backlog entry or a face. It tries the plate bank, then the
// separate name layout, and last a bracketed line in the message itself. If the bank exists but
// lacks the name, nothing is drawn.
void TScnPlay::ShowSpeakerName(std::string_view name) {
  tagWINDOWREC* window = currentWindow;
  if (!window) return;
  if (!noWindowMode && !windowShown) ShowWindowForText(window);
  CopyField(window->speakerName, name);
  speakerName = std::string(name);
  if (noWindowMode || !windowShown) return;
  const std::string_view shown = FieldText(window->speakerName);
  if (TMBF* plates = NamePlateBank()) {
    if (auto plate = plates->FindUnit(shown))
      box.Blit(nullptr, plate.get(), plate->HotX, plate->HotY);
    return;
  }
  if (tagTXTLAYOUT* names = box.FindLayout(platform::texts::LayoutEventName())) {
    // Redrawing the frame over the background removes the name shown before.
    if (names->Frame) CompositeOverBg(names->Frame, names->FrameX, names->FrameY);
    box.BeginText(names, 0, window->speakerName);
    names->TextColor = 9;
    LayoutTextInstant(names, window->speakerName);
    return;
  }
  tagTXTLAYOUT* layout = LayoutOf(window);
  if (!layout || shown.empty()) return;
  // Kept in a member because the layout goes on pointing at the text after this call.
  relayoutText = Bracketed(shown);
  box.BeginText(layout, layout->Line, relayoutText.c_str());
  layout->TextColor = 9;
  LayoutTextInstant(layout, relayoutText.c_str());
  box.NewLine(layout);
  typedChars = 0;
}
