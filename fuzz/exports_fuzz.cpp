// Feeds arbitrary files to the host's export-table readers, the ELF reader
// (libelf) and the PE reader. A reader answers names or an error; any read
// outside the file is caught by AddressSanitizer. Start it from the small
// library files in tests/platform/data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "hlxexp/exports.h"

namespace {

void Check(const std::vector<std::string>& names, const std::string& error) {
  if (!error.empty() && !names.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the input's size, so that a read past its end is seen.
  const std::vector<unsigned char> image(data, data + size);
  std::string error;
  std::vector<std::string> names = hlx::ElfExports(image, &error);
  Check(names, error);
  error.clear();
  names = hlx::PeExports(image, &error);
  Check(names, error);
  return 0;
}
