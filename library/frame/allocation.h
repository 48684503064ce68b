// The library's allocation and release functions: every heap block of the
// library comes from the host allocator and goes back to it.
#pragma once

#include <cstddef>
#include <type_traits>

namespace brindle {
void* AllocateObject(std::size_t bytes);
void* AllocateArray(std::size_t bytes);
void FreeObject(void* block);
void FreeArray(void* block);

// A new T from the class's allocation operators, built now: with the
// construct-now flag set where T takes one, else with its default
// constructor. Null when memory is short (nothing is built).
template <class T>
T* NewInstance() {
  if constexpr (std::is_constructible_v<T, bool>)
    return new T(true);
  else
    return new T();
}
}  // namespace brindle

// Class-scope allocation operators of a library class, so that objects the
// library makes (and the host later deletes through their virtual
// destructors) use the host allocator without replacing the process's
// global operator new. A null block makes the new-expression yield null
// without constructing; a constructor that throws gives the block back.
#define BRINDLE_ALLOCATION_OPERATORS                                                               \
  static void* operator new(std::size_t bytes) noexcept { return brindle::AllocateObject(bytes); } \
  static void* operator new[](std::size_t bytes) noexcept { return brindle::AllocateArray(bytes); } \
  static void* operator new(std::size_t, void* place) noexcept { return place; }                  \
  static void operator delete(void* block) noexcept { brindle::FreeObject(block); }                \
  static void operator delete[](void* block) noexcept { brindle::FreeArray(block); }               \
  static void operator delete(void*, void*) noexcept {}
