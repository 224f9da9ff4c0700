// The script menus: menu 1 replaces the text windows with a menu screen built from an image
// bank of the "Data" folder; menu 2 is a bar of items over the scene. Their item switches
// are sub-commands too.
#include "graphics/engine/dibbox.h"
#include "graphics/menu/menuman.h"
#include "scenario/core/scnplay.h"

void TScnPlay::OpenScriptMenu(std::string_view name) {
  scriptMenu.reset();
  scriptMenu = LoadMenu("Data\\" + std::string(name));
  if (!scriptMenu) return;
  TMenuMan& menu = *scriptMenu;
  menu.Source = std::string(name);  // a save keeps the menu by this name

  ClearButtons();
  scnState.objectCount = 0;
  scnState.animCount = 0;
  scnState.buttonCount = 0;
  currentLayout = box.GetLayout(0);
  windowShown = false;
  windowImageShown = false;
  OnWindowShown.Fire(false);
  NotifySkipChanged();
  dirty = true;

  menu.OnFocus = TMenuValueEvent::Bind<&TScnPlay::ForwardMenuFocus>(this);
  menu.OnUnFocus = TMenuValueEvent::Bind<&TScnPlay::ForwardMenuUnFocus>(this);
  menu.OnDestroy = TMenuNotifyEvent::Bind<&TScnPlay::ForwardMenuClose>(this);
  menu.OnSound = TMenuValueEvent::Bind<&TScnPlay::MenuSoundEvent>(this);
  if (disableUnseenItems) DisableUnseenCGItems();
  if (disableUnreadItems) DisableUnreadItems();

  // A base image that covers the screen is the new scene; a smaller one lies over it; with
  // none the menu draws over the scene as it is.
  TDIBUnit* base = menu.GetBaseImage();
  const bool covers =
      base && bgSurface && base->Width >= bgSurface->Width && base->Height >= bgSurface->Height;
  auto clear_scene = [this] {
    HideWindowRecords();
    windowShown = false;
    scnState.layerCount = 0;
  };
  if (covers) {
    clear_scene();
    if (workSurface) box.Blit(workSurface, base, 0, 0);
  } else if (base) {
    if (workSurface) box.Blit(workSurface, bgSurface, 0, 0);
  } else {
    if (workSurface) box.Blit(workSurface, bgSurface, 0, 0);
    clear_scene();
    menu.SetBaseImage(bgSurface);
  }

  menu.OnClick = TMenuValueEvent::Bind<&TScnPlay::ScriptMenuClick>(this);
  menu.UpdateHover(mouseX, mouseY);
  menu.Draw();
  Present();
}

void TScnPlay::CloseScriptMenu() {
  if (scriptMenu) {
    if (bgSurface) box.Blit(bgSurface, workSurface, 0, 0);
    box.Blit(nullptr, bgSurface, 0, 0);
    scriptMenu.reset();
  }
  menuValue = 0;
  OnMenuValue.Fire(0);
}

void TScnPlay::OpenScriptMenu2(std::string_view name) {
  scriptMenu2.reset();
  if (Owned<TMenuMan> menu = LoadMenu(name)) {
    dirty = true;
    menu->OnClick = TMenuValueEvent::Bind<&TScnPlay::ScriptMenu2Click>(this);
    menu->OnSound = TMenuValueEvent::Bind<&TScnPlay::MenuSoundEvent>(this);
    if (TDIBUnit* base = menu->GetBaseImage()) {
      // The menu's picture becomes the scene.
      scnState.layerCount = 0;
      if (bgSurface) box.Blit(bgSurface, base, 0, 0);
      box.Blit(nullptr, bgSurface, 0, 0);
      FreeLayers();
    }
    scriptMenu2 = std::move(menu);
  }
  if (scriptMenu2) scriptMenu2->UpdateHover(mouseX, mouseY);
  Present();
}

void TScnPlay::SwitchMenuItemsOff(std::string_view name) {
  if (!scriptMenu) return;
  TMenuMan& menu = *scriptMenu;
  const int count = menu.GetItemCount();
  if (name == "ALL") {
    for (int i = 0; i < count; ++i) menu.SetItemOn(i, false);
  } else if (name.front() == '*') {
    const std::string_view prefix = name.substr(1);
    for (int i = 0; i < count; ++i)
      if (menu.GetItemName(i).starts_with(prefix)) menu.SetItemOn(i, false);
  } else {
    menu.SetItemOn(menu.FindItem(name), false);
  }
}
