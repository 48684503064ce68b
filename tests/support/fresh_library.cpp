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
    fs::remove_all(path, ignored);
  }
};
}  // namespace

std::unique_ptr<hlx::Library> LoadFreshLibrary() {
  static CopyFolder folder;
  static int copies = 0;
  fs::path copy = folder.path / ("libBrindle220_1-" + std::to_string(++copies) + ".so");
  fs::copy_file(BRINDLE_LIBRARY_PATH, copy, fs::copy_options::overwrite_existing);
  auto library = std::make_unique<hlx::Library>();
  bool opened = library->Open(copy.string());
  EXPECT_TRUE(opened) << library->Error();
  return opened ? std::move(library) : nullptr;
}

}  // namespace brindle::testing
