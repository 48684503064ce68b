// The library file leaves the process when its host closes it: its static
// defaults, built on first use, are destroyed then, and a library opened
// again starts from its state at load.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

#include <cstdlib>
#include <string>

#include "hlxexp/memory.h"
#include "hlxexp/session.h"

namespace {

#if !defined(_WIN32)
// A real default (QV_POWER's value) and a text default (its physical
// quantity, whose text is a block of the host allocator), each with the
// first-use guard that the library exports beside it.
const char* const kGuards[] = {"_ZGVZNK8QV_POWER15QV_DefaultVALUEEvE7Default",
                               "_ZGVZNK8QV_POWER26QV_DefaultPHYSICALQUANTITYEvE7Default"};

// Whether the loader still holds the library file: asks without loading it.
bool StillLoaded(const char* path) {
  void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

// Opens the library, checks that no default is built yet, builds them by
// creating a type that holds a power (as a host does) and releases it.
void OpenUseAndClose() {
  hlx::Library library;
  ASSERT_TRUE(library.Open(BRINDLE_LIBRARY_PATH)) << library.Error();
  for (const char* name : kGuards) {
    const auto* guard = static_cast<const unsigned char*>(library.Symbol(name));
    ASSERT_NE(guard, nullptr) << name << " is not exported";
    EXPECT_EQ(*guard, 0) << name << ": the default is built before its first use (left from an earlier load?)";
  }
  QV_ModelType* stream = library.Create("WORKSTREAM");
  ASSERT_NE(stream, nullptr);
  for (const char* name : kGuards)
    EXPECT_NE(*static_cast<const unsigned char*>(library.Symbol(name)), 0) << name << ": not built by the first use";
  stream->Release();
}
#endif

#if !defined(_WIN32)
// The check, in a process that has not loaded the library before.
void UnloadsAndBuildsAfresh() {
  ASSERT_FALSE(StillLoaded(BRINDLE_LIBRARY_PATH)) << "the test program must not load the library itself";
  const long live = hlx::LiveAllocations();
  OpenUseAndClose();
  EXPECT_FALSE(StillLoaded(BRINDLE_LIBRARY_PATH)) << "the library stays loaded after its host closed it";
  // Its text defaults were destroyed with it: every block back.
  EXPECT_EQ(hlx::LiveAllocations(), live);
  // Opened again, it builds its defaults anew.
  OpenUseAndClose();
  EXPECT_FALSE(StillLoaded(BRINDLE_LIBRARY_PATH));
  EXPECT_EQ(hlx::LiveAllocations(), live);
}
#endif

// In a process of its own (the test program run again for this test
// alone): other tests of the program keep the library loaded, or a library
// of their own that links it.
TEST(LibraryFile, UnloadsWhenClosedAndBuildsItsDefaultsAfresh) {
#if defined(_WIN32)
  GTEST_SKIP() << "the loader's hold on a library closed by its host is checked on the ELF library";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        UnloadsAndBuildsAfresh();
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
