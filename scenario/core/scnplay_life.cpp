// Construction and destruction of the player, its work surfaces and the one instance.
#include "graphics/anim/soanm.h"
#include "graphics/archive/arcload.h"
#include "graphics/engine/dibbox.h"
#include "graphics/menu/menuman.h"
#include "graphics/text/txtlayout.h"
#include "scenario/core/scnplay.h"

TScnPlay* gScnPlay = nullptr;

TScnPlay& GetScnPlay() {
  if (!gScnPlay) gScnPlay = new TScnPlay(GetDIBBox());
  return *gScnPlay;
}

void DestroyScnPlay() {
  delete gScnPlay;
  gScnPlay = nullptr;
}

TScnPlay::TScnPlay(TDIBBox& engine, TSoundLibrary* sound_library) : box(engine), sound(nullptr) {
  BindSound(sound_library);
  scriptBuffer.resize(static_cast<std::size_t>(scriptCapacity));
  backlog.assign(static_cast<std::size_t>(kBacklogLines) * kBacklogLineBytes, 0);
  ClearVariables();
}

TScnPlay::~TScnPlay() {
  FreeButtons();  // their image banks are listed in the engine, which outlives the player
  for (TDIBUnit** unit : {&bgSurface, &msgSurface, &winUnit, &workSurface, &fadeSurface}) {
    box.DeleteSurface(*unit);
    *unit = nullptr;
  }
  for (TDIBUnit*& unit : layerUnits) {
    box.DeleteSurface(unit);
    unit = nullptr;
  }
  box.DeleteSurface(effUnit);
  // Menus fire their destroy events into the player: free them while it is whole.
  scriptMenu.reset();
  scriptMenu2.reset();
  backlogScroller.reset();
  for (auto* archive : {scenarioArchive.get(), graphicsArchive.get(), cgArchive.get()})
    if (archive) archive->Close();
  if (tx0Handle != platform::kNoFile) platform::FileClose(tx0Handle);
}

void TScnPlay::InitScreen() {
  screenWidth = box.ScreenWidth;
  screenHeight = box.ScreenHeight;
  thumbWidth = 160;
  thumbHeight = 120;
  thumbBytes = thumbWidth * thumbHeight * 3;
  CreateSurfaces();
}

void TScnPlay::CreateSurfaces() {
  // A second call replaces the surfaces instead of leaving the first ones listed.
  for (TDIBUnit** unit : {&bgSurface, &msgSurface, &winUnit, &workSurface, &fadeSurface}) {
    box.DeleteSurface(*unit);
    *unit = nullptr;
  }
  bgSurface = box.NewDCSurface(screenWidth, screenHeight, "Bg");
  msgSurface = box.NewSurface(screenWidth, screenHeight, "Msg");
  workSurface = box.NewSurface(screenWidth, screenHeight, "Work");
  fadeSurface = box.NewSurface(screenWidth, screenHeight, "Fade");
  FreeLayers();
  box.EraseSource = bgSurface;
  currentLayout = box.DefaultLayout.get();
}
