// TScnHook: a slot through which the scenario player reaches its host. It holds a function
// and the context object it is called with; an empty slot is skipped, and a slot with a
// result then answers the default its caller gives.
#pragma once

#include <type_traits>
#include <utility>

template <class Signature>
struct TScnHook;

template <class R, class... Args>
struct TScnHook<R(Args...)> {
  R (*Fn)(void* context, Args... args) = nullptr;
  void* Context = nullptr;

  // The slot for Method called on owner.
  template <auto Method, class Owner>
  static TScnHook Bind(Owner* owner) {
    return {[](void* context, Args... args) -> R {
              return (static_cast<Owner*>(context)->*Method)(std::forward<Args>(args)...);
            },
            owner};
  }

  bool Bound() const { return Fn != nullptr; }
  void Clear() { *this = TScnHook(); }

  // Calls the handler; an empty slot does nothing (and answers fallback).
  void Fire(Args... args) const requires std::is_void_v<R> {
    if (Fn) Fn(Context, std::forward<Args>(args)...);
  }
  template <class Result = R>
  requires(!std::is_void_v<Result>) Result Ask(std::type_identity_t<Result> fallback, Args... args)
  const { return Fn ? Fn(Context, std::forward<Args>(args)...) : fallback; }
};
