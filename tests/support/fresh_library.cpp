/*
 * Gives each load its own copy of the built library, because the loader would answer a second load
 * of one file with the library already in memory, used static state included. The pointer's
 * deleter unloads a copy, then removes its file.
 */
#include "support/fresh_library.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace brindle::testing {

namespace {
namespace fs = std::filesystem;
// The copies live in one folder of the test process, removed at exit.
struct CopyFolder {
  fs::path path = fs::temp_directory_path() / ("brindle-test-" + std::to_string(getpid()));
  CopyFolder() { fs::create_directories(path); }
  ~CopyFolder() {
    std::error_code ignored;
    // The error code keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path, ignored);
  }
};
}  // namespace

void CloseFreshCopy::operator()(hlx::Library* library) const {
  // Taken before the delete, which ends the object that knows it.
  const fs::path copy = library->Path();
  delete library;
  std::error_code ignored;
  fs::remove(copy, ignored);
}

FreshLibraryPtr LoadFreshLibrary() {
  static CopyFolder folder;
  static int copies = 0;
  fs::path copy = folder.path / ("libBrindle220_1-" + std::to_string(++copies) + ".so");
  fs::copy_file(BRINDLE_LIBRARY_PATH, copy, fs::copy_options::overwrite_existing);
  FreshLibraryPtr library(new hlx::Library);
  bool opened = library->Open(copy.string());
  EXPECT_TRUE(opened) << library->Error();
  if (!opened) {
    library.reset();
    std::error_code ignored;
    fs::remove(copy, ignored);
  }
  return library;
}

}  // namespace brindle::testing
