// TBoundMethod: an event slot that holds a method together with the object it is called on.
// Owners bind their own member functions; an unbound slot is skipped by whoever fires it.
#pragma once

template <class... Args>
struct TBoundMethod {
  void* Object = nullptr;
  void (*Call)(void* object, Args... args) = nullptr;

  // The slot for Method called on owner.
  template <auto Method, class Owner>
  static TBoundMethod Bind(Owner* owner) {
    return {owner,
            [](void* object, Args... args) { (static_cast<Owner*>(object)->*Method)(args...); }};
  }

  bool Bound() const { return Call != nullptr; }
  explicit operator bool() const { return Bound(); }
  void operator()(Args... args) const { Call(Object, args...); }
};
