// TSlot: a function together with the context object it is called with, through which a
// part reaches its owner without knowing the owner's type. Owners bind their own member
// functions; an empty slot is skipped by Fire, and Ask then answers the fallback its caller
// gives.
#pragma once

#include <type_traits>
#include <utility>

template <class Signature>
struct TSlot;

template <class R, class... Args>
struct TSlot<R(Args...)> {
  R (*Fn)(void* context, Args... args) = nullptr;
  void* Context = nullptr;

  // The slot for Method called on owner.
  template <auto Method, class Owner>
  static TSlot Bind(Owner* owner) {
    return {[](void* context, Args... args) -> R {
              return (static_cast<Owner*>(context)->*Method)(std::forward<Args>(args)...);
            },
            owner};
  }

  bool Bound() const { return Fn != nullptr; }
  explicit operator bool() const { return Bound(); }
  void Clear() { *this = TSlot(); }

  // Calls the bound function; the slot must be bound.
  R operator()(Args... args) const { return Fn(Context, std::forward<Args>(args)...); }

  // Calls the bound function; an empty slot does nothing.
  void Fire(Args... args) const requires std::is_void_v<R> {
    if (Fn) Fn(Context, std::forward<Args>(args)...);
  }
  // The bound function's answer, or fallback from an empty slot.
  template <class Result = R>
  requires(!std::is_void_v<Result>) Result Ask(std::type_identity_t<Result> fallback, Args... args)
  const { return Fn ? Fn(Context, std::forward<Args>(args)...) : fallback; }
};
