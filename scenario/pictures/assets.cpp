// Menus and image banks read from the graphics archive for the script and the screens.
#include <memory>

#include "graphics/archive/arcload.h"
#include "graphics/bank/mbf.h"
#include "graphics/menu/menuman.h"
#include "scenario/core/archive_entry.h"
#include "scenario/core/scnplay.h"

Owned<TMenuMan> TScnPlay::LoadMenu(std::string_view name) {
  if (!graphicsArchive || graphicsArchive->IndexOf(name) < 0) return nullptr;
  Owned<TMenuMan> menu = TMenuMan::Make();
  menu->Load(graphicsArchive->Path, graphicsArchive->Handle,
             scn::ReadableEntryBytes(*graphicsArchive));
  graphicsArchive->Detach();  // the menu closed the handle
  return menu;
}

std::unique_ptr<TMBF> TScnPlay::LoadMbf(std::string_view name) {
  if (!graphicsArchive || graphicsArchive->IndexOf(name) < 0) return nullptr;
  auto bank = std::make_unique<TMBF>();
  bank->Load(graphicsArchive->Path, graphicsArchive->Handle,
             scn::ReadableEntryBytes(*graphicsArchive));
  graphicsArchive->Detach();  // the bank closed the handle
  return bank;
}
