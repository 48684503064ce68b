// The library's allocation and release functions: every heap block of the
// library comes from the host allocator and goes back to it.
#pragma once

#include <cstddef>
#include <type_traits>

#include "frame/api.h"
#include "hlxexp/memory.h"

class QV_Type;

// Thin functions over the host allocator, internal to the library and
// exported by none: defined here, so that the allocation operators of the
// library's classes, which clients compile from these headers too, reach
// the host allocator directly.
namespace brindle {
inline void* AllocateObject(std::size_t bytes) { return MyAllocate(bytes); }
inline void* AllocateArray(std::size_t bytes) { return MyAllocate(bytes); }
inline void FreeObject(void* block) { MyFree(block); }
inline void FreeArray(void* block) { MyFree(block); }
}  // namespace brindle

// Class-scope allocation operators of a library class over the host
// allocator, the same as those of the host's root bases (IUnknown,
// QV_ProcedureType, hlxexp/memory.h) that every class of the library
// derives from: objects the library makes (and the host later deletes
// through their virtual destructors) use the host allocator without
// replacing the process's global operator new. A null block makes the
// new-expression yield null without constructing; a constructor that
// throws gives the block back. They are inline, so a client compiles its
// own copy and none is exported; a class template declares none, its
// instances use those of the root base.
//
// BRINDLE_LIBRARY_CLASS marks a class (or class template) as the library's
// own, BRINDLE_ALLOCATION_OPERATORS declares the operators with the mark.
// Derived classes inherit both.
#define BRINDLE_LIBRARY_CLASS using BrindleAllocated = void;
#define BRINDLE_ALLOCATION_OPERATORS                                                               \
  BRINDLE_LIBRARY_CLASS                                                                            \
  static void* operator new(std::size_t bytes) noexcept { return brindle::AllocateObject(bytes); } \
  static void* operator new[](std::size_t bytes) noexcept { return brindle::AllocateArray(bytes); } \
  static void* operator new(std::size_t, void* place) noexcept { return place; }                  \
  static void operator delete(void* block) noexcept { brindle::FreeObject(block); }                \
  static void operator delete[](void* block) noexcept { brindle::FreeArray(block); }               \
  static void operator delete(void*, void*) noexcept {}

namespace brindle {

// Whether T carries the mark of the library's own classes
// (BRINDLE_LIBRARY_CLASS): a class the library defines or one derived from
// it, not a class of the host.
template <class T>
concept LibraryAllocated = requires { typename T::BrindleAllocated; };

// An object of a host class (QV_REALVARIABLE, QV_STRINGSET, ...) that the
// library makes: the host class itself, with the library's mark and its
// allocation operators (which allocate as the host's root base does), so
// that a block the library makes for a host object comes from
// AllocateObject and goes back through FreeObject when the host deletes it.
template <class T>
class HostObject final : public T {
 public:
  using T::T;
  BRINDLE_ALLOCATION_OPERATORS
};

// A new T from the host allocator, built now: with the construct-now flag
// set where T takes one, else with its default constructor. Null when the
// block can't be had (nothing is built) or the construction fails (the
// block goes back): nothing the host calls lets an exception out.
template <class T>
T* NewInstance() noexcept {
  using Made = std::conditional_t<LibraryAllocated<T>, T, HostObject<T>>;
  try {
    if constexpr (std::is_constructible_v<T, bool>)
      return new Made(true);
    else
      return new Made();
  } catch (...) {
    return nullptr;
  }
}

// Tells the host, through the print handler, that an element of the array
// named could not be made.
BRINDLE_API void ReportMissingElement(const char* array) noexcept;

// A new element of class T for array (an array's NewElement), or null with
// a message through the host when it can't be made.
template <class T, class Array>
QV_Type* NewElement(const Array& array) noexcept {
  T* made = NewInstance<T>();
  if (made == nullptr) ReportMissingElement(array.Name());
  return made;
}

}  // namespace brindle
