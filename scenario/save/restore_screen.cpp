// The screen a load builds again from the names the image holds: layer pictures, script
// menu 1, the text windows with their kept pages, and the picture objects.
#include <algorithm>
#include <string>

#include "graphics/anim/bal.h"
#include "graphics/anim/soanm.h"
#include "graphics/archive/arcload.h"
#include "graphics/bank/mbf.h"
#include "graphics/engine/dibbox.h"
#include "graphics/menu/menuman.h"
#include "graphics/text/txtlayout.h"
#include "scenario/core/archive_entry.h"
#include "scenario/core/scnplay.h"
#include "scenario/save/save_image.h"
#include "scenario/text/text_markup.h"

using scn_text::FieldText;

void TScnPlay::RestoreLayers() {
  TArcLoad* archive = cgArchive.get();
  if (!archive) return;
  for (int slot = 0; slot < static_cast<int>(layerUnits.size()); ++slot) {
    const tagLAYERREC& record = scnState.layers[slot];
    if (record.kind != 1) continue;
    const std::string name(FieldText(record.name));
    // Looked up as the layer loader looks it up, so that loose files come back too.
    if (!(archive->ArchiveMode ? archive->Open(name) : archive->Open(name + ".bmp"))) continue;
    TDIBUnit* unit = box.LoadSurfaceSized(archive->Handle, scn::ReadableEntryBytes(*archive),
                                          "PIC" + std::to_string(slot));
    archive->Close();
    if (!unit->Loaded) {
      box.DeleteSurface(unit);
      continue;
    }
    unit->Tag = name;
    layerUnits[slot] = unit;
    if (bgSurface) box.Blit(bgSurface, unit, record.x + unit->HotX, record.y + unit->HotY);
  }
}

void TScnPlay::RestoreScriptMenu(const scn_save::TSaveImage& image) {
  const scn_save::TSaveMenu& saved = image.menu;
  if (saved.name.empty()) return;
  scriptMenu = LoadMenu("data\\" + saved.name);
  if (!scriptMenu) return;
  TMenuMan& menu = *scriptMenu;
  menu.Source = saved.name;
  // A hidden menu stays hidden: it is not drawn into the picture either.
  if (!saved.visible) menu.SetVisible(false);
  menu.UpdateHover(saved.x, saved.y);
  menu.HoverX = saved.x;  // a hidden menu takes no hover, yet the next save keeps the place
  menu.HoverY = saved.y;
  menu.Draw();
  if (!saved.visible) return;
  if (TDIBUnit* base = menu.GetBaseImage(); base && bgSurface) box.Blit(bgSurface, base, 0, 0);
  // The same events as the menu had when the script opened it.
  menu.OnFocus = TMenuValueEvent::Bind<&TScnPlay::ForwardMenuFocus>(this);
  menu.OnUnFocus = TMenuValueEvent::Bind<&TScnPlay::ForwardMenuUnFocus>(this);
  menu.OnDestroy = TMenuNotifyEvent::Bind<&TScnPlay::ForwardMenuClose>(this);
  menu.OnSound = TMenuValueEvent::Bind<&TScnPlay::MenuSoundEvent>(this);
  menu.OnClick = TMenuValueEvent::Bind<&TScnPlay::ScriptMenuClick>(this);
}

void TScnPlay::RestoreWindows() {
  for (int i = 0; i < scnState.windowCount; ++i) {
    tagWINDOWREC& window = scnState.windows[i];
    tagTXTLAYOUT* layout = LayoutOf(&window);
    if (!layout) continue;  // a record of a save made with other layouts
    box.TextColour = 15;
    if (layout->Frame) {
      CompositeOverBg(layout->Frame, layout->FrameX, layout->FrameY);
      windowImageShown = true;
      // A text surface starts from the bare window image, as a newly shown window does.
      if (layout->Surface) box.CopyUnitRaw(layout->Surface.get(), layout->Frame);
    } else {
      box.BlitDark(nullptr, bgSurface, 0, 0);
    }
    box.GrabRect(SizeWinSurface(layout), nullptr, layout->Bounds);
    layout->Line = 0;
    layout->Column = 0;
    textColour = 15;
    // Each kept record is laid out at once on its own line, as it was typed; the page keeps
    // its records, and the next one is written after them.
    int line = 0;
    scn_save::WalkKeptRecords(window, window.textCount, [&](std::size_t at, std::size_t length) {
      relayoutRecord.Bytes.fill(0);
      std::copy_n(window.text + at, length, relayoutRecord.Bytes.begin());
      const bool speaker = relayoutRecord.Op() == opSpeaker;
      relayoutText = speaker ? scn_text::Bracketed(relayoutRecord.String(0))
                             : std::string(relayoutRecord.String(0));
      box.BeginText(layout, line, relayoutText.c_str());
      layout->TextColor = speaker ? 9 : 15;
      LayoutTextInstant(layout, relayoutText.c_str());
      ++line;
    });
    layout->Line = line;
    layout->Text = nullptr;  // the text was a copy
    layout->Column = 0;
  }
}

void TScnPlay::RestoreCurrentWindow() {
  const tagSCNSTATE& s = scnState;
  // The current record may have been closed; then none is current, as before the save.
  if (s.windowCount == 0 || s.curWindow >= s.windowCount) return;
  currentWindow = &scnState.windows[s.curWindow];
  tagTXTLAYOUT* layout = LayoutOf(currentWindow);
  if (!layout) return;
  currentLayout = layout;
  box.SelectLayout(layout);
  if (!layout->Frame) {
    noWindowMode = true;
    windowShown = false;
    return;
  }
  noWindowMode = false;
  windowShown = true;
  // Shown now: a page wait draws no window overlay until the next page.
  DrawPlateAndFace(layout, currentWindow);
  OnWindowDrawn.Fire(this);
  NotifySkipChanged();
}

void TScnPlay::RestoreObjects() {
  for (int i = 0; i < scnState.objectCount; ++i) {
    const tagOBJECTREC& record = scnState.objects[i];
    const std::string name(FieldText(record.name));
    const std::string part(FieldText(record.part));
    switch (record.kind) {
      case 0:
        if (TBal* set = box.FindBAL(name)) box.DrawGroupByName(nullptr, set, part, 0, 0);
        break;
      case 1:
        if (TMBF* bank = box.FindMBF(name))
          if (auto image = bank->FindUnitTwin(part))
            box.Blit(nullptr, image.get(), image->HotX, image->HotY);
        break;
      case 2: {
        TBal* set = box.FindBAL(name);
        TBalRef read_here;  // held by the instance made on it
        if (!set) {
          if (!graphicsArchive) break;
          TArcLoad& archive = *graphicsArchive;
          if (archive.IndexOf("Panm\\" + name + ".bal") < 0) break;
          read_here.reset(new TBal());
          if (!read_here->Load(archive.Handle, scn::ReadableEntryBytes(archive))) {
            archive.Close();
            break;
          }
          archive.Detach();
          set = read_here.get();
        }
        const int index = set->AnimIndex(part);
        if (index == -1) break;
        auto anim = std::make_unique<SOANM>();
        anim->SetBal(set);
        anim->SetName(name + "." + part);
        anim->Anim = index;
        anim->Wait = -1;
        animations.push_back(std::move(anim));
        break;
      }
      default:
        break;
    }
  }
  dirty = true;
}
