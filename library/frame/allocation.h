// The library's allocation and release functions: every heap block of the
// library comes from the host allocator and goes back to it.
#pragma once

#include <cstddef>
#include <type_traits>

#include "frame/api.h"

// Exported: the allocation operators of the library's classes, which
// clients compile from these headers, call them.
namespace brindle {
BRINDLE_API void* AllocateObject(std::size_t bytes);
BRINDLE_API void* AllocateArray(std::size_t bytes);
BRINDLE_API void FreeObject(void* block);
BRINDLE_API void FreeArray(void* block);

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
//
// A class template declares them (BRINDLE_ALLOCATION_OPERATOR_DECLARATIONS)
// and defines them out of line (BRINDLE_ALLOCATION_OPERATOR_DEFINITIONS,
// given the template head and the class, each in parentheses), so that
// they are exported with each instance the library makes, like its other
// members: a client imports an instance whole.
#define BRINDLE_ALLOCATION_OPERATORS                                                               \
  static void* operator new(std::size_t bytes) noexcept { return brindle::AllocateObject(bytes); } \
  static void* operator new[](std::size_t bytes) noexcept { return brindle::AllocateArray(bytes); } \
  static void* operator new(std::size_t, void* place) noexcept { return place; }                  \
  static void operator delete(void* block) noexcept { brindle::FreeObject(block); }                \
  static void operator delete[](void* block) noexcept { brindle::FreeArray(block); }               \
  static void operator delete(void*, void*) noexcept {}

#define BRINDLE_ALLOCATION_OPERATOR_DECLARATIONS                \
  static void* operator new(std::size_t bytes) noexcept;       \
  static void* operator new[](std::size_t bytes) noexcept;     \
  static void* operator new(std::size_t, void* place) noexcept; \
  static void operator delete(void* block) noexcept;           \
  static void operator delete[](void* block) noexcept;         \
  static void operator delete(void*, void*) noexcept;
#define BRINDLE_UNPARENTHESISE(...) __VA_ARGS__
#define BRINDLE_ALLOCATION_OPERATOR_DEFINITIONS(HEAD, CLASS) \
  BRINDLE_ALLOCATION_OPERATOR_DEFINITIONS_(BRINDLE_UNPARENTHESISE HEAD, BRINDLE_UNPARENTHESISE CLASS)
#define BRINDLE_ALLOCATION_OPERATOR_DEFINITIONS_(HEAD, CLASS)                                               \
  HEAD void* CLASS::operator new(std::size_t bytes) noexcept { return brindle::AllocateObject(bytes); }   \
  HEAD void* CLASS::operator new[](std::size_t bytes) noexcept { return brindle::AllocateArray(bytes); } \
  HEAD void* CLASS::operator new(std::size_t, void* place) noexcept { return place; }                    \
  HEAD void CLASS::operator delete(void* block) noexcept { brindle::FreeObject(block); }                  \
  HEAD void CLASS::operator delete[](void* block) noexcept { brindle::FreeArray(block); }                 \
  HEAD void CLASS::operator delete(void*, void*) noexcept {}
