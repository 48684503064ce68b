#include "hlxexp/memory.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "internal.h"

namespace {
long g_failAt = 0;  // calls left until the failing one; 0: never fail
long g_live = 0;
long g_calls = 0;
}  // namespace

void* MyAllocate(std::size_t bytes) {
  ++g_calls;
  if (g_failAt > 0 && --g_failAt == 0) return nullptr;
  // The C++ allocator's, so that a program's handler of refusals hears of
  // this one too.
  void* block = ::operator new(bytes == 0 ? 1 : bytes, std::nothrow);
  if (block != nullptr) ++g_live;
  return block;
}

void MyFree(void* block) {
  if (block == nullptr) return;
  --g_live;
  ::operator delete(block);
}

namespace hlx {
void FailAllocationAfter(long n) { g_failAt = n < 0 ? 0 : n; }
long LiveAllocations() { return g_live; }
long AllocationCalls() { return g_calls; }
void TryMemoryOfFile(const std::string& file) {
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(file, error);
  if (error) return;
  void* volatile block = ::operator new(static_cast<std::size_t>(bytes), std::nothrow);
  ::operator delete(block);
}
}  // namespace hlx
