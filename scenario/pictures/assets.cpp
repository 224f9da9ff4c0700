// Menus and image banks read from the graphics archive for the script and the screens.
#include "graphics/archive/arcload.h"
#include "graphics/bank/mbf.h"
#include "graphics/menu/menuman.h"
#include "scenario/core/scnplay.h"

Owned<TMenuMan> TScnPlay::LoadMenu(std::string_view name) {
  if (!graphicsArchive || graphicsArchive->IndexOf(name) < 0) return nullptr;
  Owned<TMenuMan> menu = TMenuMan::Make();
  menu->Load(graphicsArchive->Path, graphicsArchive->Handle);
  graphicsArchive->Detach();  // the menu closed the handle
  return menu;
}

Owned<TMBF> TScnPlay::LoadMbf(std::string_view name) {
  if (!graphicsArchive || graphicsArchive->IndexOf(name) < 0) return nullptr;
  Owned<TMBF> bank = MakeOwned<TMBF>();
  bank->Load(graphicsArchive->Path, graphicsArchive->Handle);
  graphicsArchive->Detach();  // the bank closed the handle
  return bank;
}
