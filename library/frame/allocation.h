// The library's allocation and release functions: every heap block of the
// library comes from the host allocator and goes back to it.
#pragma once

#include <cstddef>
#include <type_traits>

#include "frame/api.h"

namespace brindle {
// Exported: the allocation operators of the library's classes call them from
// a client library too.
BRINDLE_API void* AllocateObject(std::size_t bytes);
BRINDLE_API void* AllocateArray(std::size_t bytes);
BRINDLE_API void FreeObject(void* block);
BRINDLE_API void FreeArray(void* block);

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

namespace brindle {
// An object of one of the host's own classes (a plain parameter, variable
// or set) that the library makes: built by the host class's constructor
// (with the construct-now flag set where it takes one), in memory from the
// library's allocation; deleting it, whoever releases it, runs the host
// class's destructor and gives the memory back through the library. It adds
// nothing else to the host class.
template <class T>
class HostObject final : public T {
 public:
  HostObject()
    requires std::is_constructible_v<T, bool>
      : T(true) {}
  HostObject()
    requires(!std::is_constructible_v<T, bool>)
      : T() {}
  BRINDLE_ALLOCATION_OPERATORS
};

// A new T, built now: with the construct-now flag set where T takes one,
// else with its default constructor. A class of the library comes from its
// own allocation operators, a host class as a HostObject. Null when memory
// is short (nothing is built).
template <class T>
T* NewInstance() {
  if constexpr (!requires { T::operator new(sizeof(T)); })
    return new HostObject<T>();
  else if constexpr (std::is_constructible_v<T, bool>)
    return new T(true);
  else
    return new T();
}
}  // namespace brindle
