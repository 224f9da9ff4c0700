// Byte buffers whose new bytes are left unset: for large blocks that are always written before
// they are read, where zeroing them first only costs time (and touches every page).
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace platform {

template <typename T>
class UnsetAllocator : public std::allocator<T> {
 public:
  template <typename U>
  struct rebind {
    using other = UnsetAllocator<U>;
  };
  UnsetAllocator() = default;
  template <typename U>
  UnsetAllocator(const UnsetAllocator<U>&) noexcept {}

  // A value-initialised element (resize, the size constructor) is default-initialised
  // instead: for bytes, left as they are.
  template <typename U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

using UnsetBytes = std::vector<uint8_t, UnsetAllocator<uint8_t>>;

}  // namespace platform
