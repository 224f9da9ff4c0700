// Picture layers: CGs loaded into slots 0-7 and the "EFF" rule picture, freeing them,
// clearing the screen and the whole-screen pictures of the menu screens.
#include <algorithm>
#include <cstring>
#include <string>

#include "graphics/archive/arcload.h"
#include "graphics/engine/dibbox.h"
#include "graphics/menu/menuman.h"
#include "platform/game_strings.h"
#include "platform/message_sink.h"
#include "scenario/core/archive_entry.h"
#include "scenario/core/scnplay.h"

namespace {

constexpr int kLayerSlots = tagSCNSTATE::kPictureLayers;
constexpr int kEffSlot = 10;
constexpr int kEffRecord = tagSCNSTATE::kPictureLayers;  // the record after the pictures'

bool IsLayerSlot(int slot) {
  return (slot >= 0 && slot < kLayerSlots) || slot == kEffSlot;
}

void FillRecord(tagLAYERREC& record, std::string_view name, int x, int y) {
  // One byte is kept back for the terminating zero, so a longer name is cut. The whole field is
  // cleared first, leaving no tail of an earlier name.
  const std::size_t n = std::min(name.size(), sizeof record.name - 1);
  std::memset(record.name, 0, sizeof record.name);
  std::memcpy(record.name, name.data(), n);
  record.kind = 1;
  record.x = static_cast<int16_t>(x);
  record.y = static_cast<int16_t>(y);
}

}  // namespace

TScnFlow TScnPlay::OpCG(const TScnRecord& record) {
  ExecCG(record);
  return TScnFlow::Continue;
}

// An empty name is the request to free the slot; otherwise the picture is loaded at the x and y of
// the record.
void TScnPlay::ExecCG(const TScnRecord& record) {
  const int slot = record.I16(0);
  if (!IsLayerSlot(slot)) return;
  const std::string_view name = record.String(6);
  if (name.empty())
    FreeLayerCG(slot);
  else
    LoadLayerCG(name, record.I16(2), slot, record.I16(4));
}

// Returns the loaded unit, or null when the picture is missing, the slot is invalid or the load
// fails. The old unit of a slot is deleted before the new one is read, so a failed load leaves the
// slot empty, with its record's kind at 0.
TDIBUnit* TScnPlay::LoadLayerCG(std::string_view name, int x, int slot, int y) {
  TArcLoad* archive = cgArchive.get();
  const bool found = archive && (archive->ArchiveMode ? archive->Open(name)
                                                      : archive->Open(std::string(name) + ".bmp"));
  if (!found) {
    platform::ShowMessage(platform::texts::MissingCg() + std::string(name));
    return nullptr;
  }
  // The entry is already open at this point, so a bad slot has to close it before leaving.
  if (!IsLayerSlot(slot)) {
    archive->Close();
    return nullptr;
  }
  // Only slot 0 pictures from a real archive count as seen; loose .bmp files and the other slots
  // leave no mark.
  if (archive->ArchiveMode && slot == 0) MarkCGSeen(name, archive->FileIndex);

  if (slot == kEffSlot) {
    box.DeleteSurface(effUnit);
    effUnit = nullptr;
    TDIBUnit* unit =
        box.LoadSurfaceSized(archive->Handle, scn::ReadableEntryBytes(*archive), "EFF");
    // The unit has its pixels by now, so the archive is closed before the checks and no exit below
    // has to do it.
    archive->Close();
    // The transitions read the rule picture a byte a pixel over the whole screen.
    if (!unit->Loaded || unit->BytesPerPixel != 1 || unit->Width < screenWidth ||
        unit->Height < screenHeight) {
      box.DeleteSurface(unit);
      scnState.layers[kEffRecord].kind = 0;
      return nullptr;
    }
    // The tag and record are filled only after the picture has passed the checks, so a record of
    // kind 1 has a unit behind it.
    unit->Tag = std::string(name);
    effUnit = unit;
    FillRecord(scnState.layers[kEffRecord], name, x, y);
    return effUnit;
  }

  // This runs before the new picture is read, so the old scene is gone even if the load then
  // fails.
  if (slot == 0) {
    // A new background starts a new scene.
    scriptMenu.reset();
    scriptMenu2.reset();
    ClearLinks();
    ClearButtons();
    FreeAnimations();
    scnState.objectCount = 0;
    scnState.animCount = 0;
    scnState.buttonCount = 0;
    // Slot 0 is skipped because the shared code below replaces it.
    for (int s = 1; s < kLayerSlots; ++s) {
      box.DeleteSurface(layerUnits[s]);
      layerUnits[s] = nullptr;
      scnState.layers[s].kind = 0;
    }
  }

  box.DeleteSurface(layerUnits[slot]);
  // The unit was just deleted, so the pointer must not survive a failed load.
  layerUnits[slot] = nullptr;
  TDIBUnit* unit = box.LoadSurfaceSized(archive->Handle, scn::ReadableEntryBytes(*archive),
                                        "PIC" + std::to_string(slot));
  archive->Close();
  if (!unit->Loaded) {
    box.DeleteSurface(unit);
    scnState.layers[slot].kind = 0;
    return nullptr;
  }
  unit->Tag = std::string(name);
  layerUnits[slot] = unit;
  FillRecord(scnState.layers[slot], name, x, y);

  UnmarkWindowsShown(/*forget_faces=*/true);
  return unit;
}

// Pointer and record are cleared together, and other slot numbers are ignored. The screen is not
// redrawn here.
void TScnPlay::FreeLayerCG(int slot) {
  if (slot == kEffSlot) {
    box.DeleteSurface(effUnit);
    effUnit = nullptr;
    scnState.layers[kEffRecord].kind = 0;
  } else if (slot >= 0 && slot < kLayerSlots) {
    box.DeleteSurface(layerUnits[slot]);
    layerUnits[slot] = nullptr;
    scnState.layers[slot].kind = 0;
  }
}

// The "EFF" picture and its record are left alone; only the numbered slots are emptied.
// CreateSurfaces relies on this to drop old layers.
void TScnPlay::FreeLayers() {
  for (int slot = 0; slot < kLayerSlots; ++slot) {
    box.DeleteSurface(layerUnits[slot]);
    layerUnits[slot] = nullptr;
    scnState.layers[slot].kind = 0;
  }
  scnState.layerCount = 0;
}

void TScnPlay::ClearScreen() {
  // The background is blackened before the copy, so the clean picture and the displayed one agree.
  if (bgSurface) box.Fill(bgSurface, 0, 0, 0);
  box.Blit(nullptr, bgSurface, 0, 0);
  ClearDisplay();
  // A reveal must not outlive the scene it belonged to (a load or a new game clears it).
  stripeUnit.reset();
  dirty = true;
}

// Shows a picture without touching the layers, their records or the seen marks. The name is opened
// as given, with no ".bmp" added.
void TScnPlay::ShowCG(std::string_view name) {
  if (!cgArchive || !cgArchive->Open(name)) {
    platform::ShowMessage(platform::texts::MissingCg() + std::string(name));
    return;
  }
  TDIBUnit* unit =
      box.LoadSurfaceSized(cgArchive->Handle, scn::ReadableEntryBytes(*cgArchive), "PIC");
  unit->Tag = std::string(name);
  cgArchive->Close();
  box.Blit(nullptr, unit, 0, 0);
  // The unit is needed only for the copy above; no member keeps it, so it must be deleted here.
  box.DeleteSurface(unit);
  dirty = true;
}

// Nothing counts layerCount up, so there is never a pair of layers to exchange.
void TScnPlay::SwapLayers() {}

void TScnPlay::ResumeSavedState() {
  playState = savedState;
}
