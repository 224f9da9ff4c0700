/*
 * Keeps an animation instance's reference on its part set and splits its name at the first dot.
 */
#include "graphics/anim/soanm.h"

#include "graphics/anim/bal.h"

SOANM::~SOANM() {
  if (Bal) Bal->Release();
}

void SOANM::SetBal(TBal* set) {
  Bal = set;
  if (set) set->AddRef();
}

void SOANM::SetName(std::string_view name) {
  Name = std::string(name);
  const auto dot = name.find('.');
  if (dot == std::string_view::npos) {
    Prefix.clear();
    Suffix = Name;
  } else {
    // "a.b.c" gives prefix "a" and suffix "b.c".
    Prefix = std::string(name.substr(0, dot));
    Suffix = std::string(name.substr(dot + 1));
  }
}
