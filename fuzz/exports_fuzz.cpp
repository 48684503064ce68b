// Feeds arbitrary files to the host's export-table readers, the ELF reader
// (libelf) and the PE reader, and to the structure check before loading,
// both as an image in memory and as a file read where the reader looks. A
// reader answers names or an error; any read outside the image is caught
// by AddressSanitizer, and a file reader must not signal. Start it from the
// small library files in tests/platform/data.
#include <sys/mman.h>
#include <unistd.h>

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

// The input as a file: a memory file of its own, reached by path.
const std::string& InputFile(const std::uint8_t* data, std::size_t size) {
  static const int fd = memfd_create("exports_fuzz", MFD_CLOEXEC);
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (fd < 0 || ftruncate(fd, 0) != 0) std::abort();
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  return path;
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
  hlx::ElfDamage(image);
  hlx::PeDamage(image);

  const std::string& path = InputFile(data, size);
  error.clear();
  names = hlx::ExportedSymbols(path, &error);
  Check(names, error);
  error.clear();
  names = hlx::PeFileExports(path, &error);
  Check(names, error);
  hlx::LibraryFileDamage(path);
  hlx::PeFileDamage(path);
  return 0;
}
