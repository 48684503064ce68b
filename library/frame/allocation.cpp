#include "frame/allocation.h"

#include "hlxexp/memory.h"

namespace brindle {
void* AllocateObject(std::size_t bytes) { return MyAllocate(bytes); }
void* AllocateArray(std::size_t bytes) { return MyAllocate(bytes); }
void FreeObject(void* block) { MyFree(block); }
void FreeArray(void* block) { MyFree(block); }
}  // namespace brindle
