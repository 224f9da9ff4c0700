// Owned<T>: an owning pointer whose way of freeing is bound where the object is made. A class
// can then own objects of types it only declares (image banks, part sets, text layouts, glyph
// caches live in their own files) and free them without seeing their definitions. An object
// is handed over only together with its way of freeing, so none can be dropped unfreed.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>

// How an Owned object is freed: a function bound where T is complete. There is no deleter
// without one.
template <class T>
class LateDeleter {
 public:
  using Destroy = void (*)(T*);
  // Takes a function or a lambda without captures.
  constexpr LateDeleter(Destroy fn) noexcept : destroy_(fn) {}
  LateDeleter(std::nullptr_t) = delete;

  Destroy function() const noexcept { return destroy_; }

 private:
  Destroy destroy_;
};

template <class T>
class Owned {
 public:
  constexpr Owned() noexcept = default;
  constexpr Owned(std::nullptr_t) noexcept {}
  Owned(T* object, LateDeleter<T> deleter) noexcept : ptr_(object, Free{deleter.function()}) {}

  T* get() const noexcept { return ptr_.get(); }
  T& operator*() const noexcept { return *ptr_; }
  T* operator->() const noexcept { return ptr_.get(); }
  explicit operator bool() const noexcept { return ptr_ != nullptr; }
  // Frees the object now.
  void reset() noexcept { ptr_.reset(); }
  friend bool operator==(const Owned& owned, std::nullptr_t) noexcept { return !owned; }

 private:
  // Only ever holds an object together with the function given for it.
  struct Free {
    void (*destroy)(T*) = nullptr;
    void operator()(T* p) const { destroy(p); }
  };
  std::unique_ptr<T, Free> ptr_;
};

// Makes a T, to be called where T is complete.
template <class T, class... Args>
Owned<T> MakeOwned(Args&&... args) {
  return Owned<T>(new T(std::forward<Args>(args)...), LateDeleter<T>([](T* p) { delete p; }));
}
