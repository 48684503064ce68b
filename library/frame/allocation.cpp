#include "frame/allocation.h"

#include "frame/guard.h"
#include "frame/print.h"
#include "hlxexp/memory.h"

namespace brindle {
void* AllocateObject(std::size_t bytes) { return MyAllocate(bytes); }
void* AllocateArray(std::size_t bytes) { return MyAllocate(bytes); }
void FreeObject(void* block) { MyFree(block); }
void FreeArray(void* block) { MyFree(block); }

void ReportMissingElement(const char* array) noexcept {
  try {
    XjPrint(-1, "Out of memory: an element of array '%s' could not be made\n",
            array != nullptr && *array != '\0' ? array : "(unnamed)");
  } catch (...) {
    // The print handler failed too; the host still learns of the gap from
    // the array (SetDim and the set assignment answer it).
  }
}

void ReportFailedStep(const char* operation, const char* container) noexcept {
  try {
    XjPrint(-1, "%s of %s failed\n", operation, container);
  } catch (...) {
  }
}
}  // namespace brindle
