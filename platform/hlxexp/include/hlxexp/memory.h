// The host allocator. Every object that crosses between the host and a model
// library comes from here and goes back here.
//
// Host rules (stand-in engine):
// - MyAllocate(0) hands out a valid, distinct block (one byte is reserved).
// - MyFree(nullptr) does nothing.
// - For tests, the n-th next allocation can be made to fail: after
//   FailAllocationAfter(n), the first n-1 calls succeed and the n-th returns
//   null; later calls succeed again. FailAllocationAfter(0) disarms it.
// - The engine counts live blocks, so a test can see that everything handed
//   out came back, and every call of MyAllocate (failed ones included), so a
//   test can tell how many allocations a run makes and fail each in turn.
#pragma once

#include <cstddef>

#include "hlxexp/api.h"

HLXEXP_API void* MyAllocate(std::size_t bytes);
HLXEXP_API void MyFree(void* block);

// The class-level allocation operators of the host's root bases (IUnknown,
// QV_ProcedureType): every object of a class derived from one comes from
// the host allocator and goes back to it, whichever module makes it and
// whichever deletes it. Inline, so that each module compiles them itself
// and none needs another's. A null block makes the new-expression yield
// null without constructing.
#define HLX_HOST_ALLOCATION_OPERATORS                                               \
  static void* operator new(std::size_t bytes) noexcept { return MyAllocate(bytes); }   \
  static void* operator new[](std::size_t bytes) noexcept { return MyAllocate(bytes); } \
  static void* operator new(std::size_t, void* place) noexcept { return place; }       \
  static void operator delete(void* block) noexcept { MyFree(block); }                 \
  static void operator delete[](void* block) noexcept { MyFree(block); }               \
  static void operator delete(void*, void*) noexcept {}

namespace hlx {
HLXEXP_API void FailAllocationAfter(long n);
HLXEXP_API long LiveAllocations();
HLXEXP_API long AllocationCalls();
}  // namespace hlx
