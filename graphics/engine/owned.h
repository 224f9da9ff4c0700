// Owned<T>: an owning pointer whose deleter is bound where the object is made. A class can
// then own objects of types it only declares (image banks, part sets, text layouts, glyph
// caches live in their own files) and free them without seeing their definitions.
#pragma once

#include <memory>
#include <utility>

template <class T>
struct LateDeleter {
  void (*destroy)(T*) = nullptr;
  void operator()(T* p) const {
    if (destroy) destroy(p);
  }
};

template <class T>
using Owned = std::unique_ptr<T, LateDeleter<T>>;

// Makes a T, to be called where T is complete.
template <class T, class... Args>
Owned<T> MakeOwned(Args&&... args) {
  return Owned<T>(new T(std::forward<Args>(args)...), LateDeleter<T>{[](T* p) { delete p; }});
}
