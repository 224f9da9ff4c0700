// The engine's image list: pictures kept under upper-cased names (the text windows' frame
// images among them).
#include <algorithm>

#include "graphics/engine/dibbox.h"
#include "platform/game_path.h"
#include "platform/sjis_case.h"
#include "platform/text_encoding.h"

void TDIBBox::ClearImages() {
  Images.clear();
}

// The unit joins the list even when reading fails, so the result is never null but may have Width
// 0. The hot spot read from the file is dropped. Upper-casing the name here is what lets FindImage
// ignore case.
TDIBUnit* TDIBBox::LoadImageFromHandle(platform::FileHandle handle, std::string_view name) {
  auto unit = std::make_unique<TDIBUnit>();
  unit->LoadAndClose(handle);
  unit->HotX = unit->HotY = 0;
  unit->Name = platform::SjisUpperCase(name);
  Images.push_back(std::move(unit));
  return Images.back().get();
}

// Null means the path did not resolve or open; a picture that opens but cannot be read still
// yields an empty unit.
TDIBUnit* TDIBBox::LoadImageFile(std::string_view path) {
  auto resolved = platform::ResolveGamePath(".", path);
  if (!resolved) return nullptr;
  platform::FileHandle handle = platform::FileOpenRead(*resolved);
  if (handle == platform::kNoFile) return nullptr;
  return LoadImageFromHandle(handle, path.substr(platform::AfterLastDelimiter(path, "\\/")));
}

// When a name was loaded twice, the older picture is found.
TDIBUnit* TDIBBox::FindImage(std::string_view name) const {
  const std::string key = platform::SjisUpperCase(name);
  auto it = std::find_if(Images.begin(), Images.end(),
                         [&](const std::unique_ptr<TDIBUnit>& u) { return u->Name == key; });
  return it == Images.end() ? nullptr : it->get();
}
