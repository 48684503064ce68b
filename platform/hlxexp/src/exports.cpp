#include "hlxexp/exports.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#if !defined(_WIN32)
#include <gelf.h>
#include <libelf.h>
#endif

namespace hlx {

namespace {

std::vector<std::string> Fail(std::string* error, const std::string& why) {
  if (error != nullptr) *error = why;
  return {};
}

// A file's bytes with checked little-endian reads. Offsets and lengths are
// 64-bit and compared as "offset <= size && length <= size - offset", which
// cannot overflow for any values the file holds.
class Bytes {
 public:
  explicit Bytes(std::span<const unsigned char> data) : m_data(data) {}

  std::uint64_t Size() const { return m_data.size(); }
  bool Has(std::uint64_t offset, std::uint64_t length) const {
    return offset <= m_data.size() && length <= m_data.size() - offset;
  }
  bool Read(std::uint64_t offset, int bytes, std::uint32_t* out) const {
    if (!Has(offset, static_cast<std::uint64_t>(bytes))) return false;
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
      v = v << 8 | m_data[static_cast<std::size_t>(offset) + static_cast<std::size_t>(i)];
    *out = v;
    return true;
  }
  bool U16(std::uint64_t offset, std::uint32_t* out) const { return Read(offset, 2, out); }
  bool U32(std::uint64_t offset, std::uint32_t* out) const { return Read(offset, 4, out); }
  // The NUL-terminated text at offset that ends before end.
  bool Text(std::uint64_t offset, std::uint64_t end, std::string* out) const {
    if (end > m_data.size() || offset >= end) return false;
    const char* start = reinterpret_cast<const char*>(m_data.data() + offset);
    std::size_t length = strnlen(start, static_cast<std::size_t>(end - offset));
    if (length == end - offset) return false;
    out->assign(start, length);
    return true;
  }

 private:
  std::span<const unsigned char> m_data;
};

// Where a range of a PE image's virtual addresses lies in the file.
struct PeSection {
  std::uint32_t address, size, offset;
};

// The file offset of [rva, rva + length) and the end of its section's data
// in the file; false unless the range lies in one section's data.
bool MapRva(const Bytes& bytes, const std::vector<PeSection>& sections, std::uint64_t rva, std::uint64_t length,
            std::uint64_t* offset, std::uint64_t* end) {
  for (const PeSection& s : sections) {
    if (rva < s.address || rva - s.address >= s.size) continue;
    std::uint64_t into = rva - s.address;
    if (length > s.size - into || !bytes.Has(s.offset + into, length)) return false;
    *offset = s.offset + into;
    *end = std::min<std::uint64_t>(std::uint64_t{s.offset} + s.size, bytes.Size());
    return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> PeExports(std::span<const unsigned char> image, std::string* error) {
  const Bytes bytes(image);
  std::uint32_t header = 0, signature = 0;
  if (!bytes.Has(0, 64) || image[0] != 'M' || image[1] != 'Z' || !bytes.U32(0x3c, &header) ||
      !bytes.U32(header, &signature) || signature != 0x00004550)
    return Fail(error, "not a PE file");

  // COFF header, then the optional header with its data directories.
  std::uint64_t coff = std::uint64_t{header} + 4;
  std::uint32_t sectionCount = 0, optionalSize = 0, magic = 0;
  if (!bytes.U16(coff + 2, &sectionCount) || !bytes.U16(coff + 16, &optionalSize) || !bytes.U16(coff + 20, &magic))
    return Fail(error, "bad PE header");
  std::uint64_t optional = coff + 20;
  std::uint64_t directories = magic == 0x10b ? 96 : magic == 0x20b ? 112 : 0;
  std::uint32_t directoryCount = 0;
  if (directories == 0 || !bytes.U32(optional + directories - 4, &directoryCount))
    return Fail(error, "bad PE optional header");
  if (directoryCount == 0) return {};
  std::uint32_t exportRva = 0;
  if (directories + 8 > optionalSize || !bytes.U32(optional + directories, &exportRva))
    return Fail(error, "bad PE optional header");
  if (exportRva == 0) return {};

  std::uint64_t table = optional + optionalSize;
  if (!bytes.Has(table, std::uint64_t{sectionCount} * 40)) return Fail(error, "bad section table");
  std::vector<PeSection> sections;
  for (std::uint64_t i = 0; i < sectionCount; ++i) {
    std::uint32_t virtualSize = 0, address = 0, rawSize = 0, offset = 0;
    std::uint64_t at = table + i * 40;
    bytes.U32(at + 8, &virtualSize);
    bytes.U32(at + 12, &address);
    bytes.U32(at + 16, &rawSize);
    bytes.U32(at + 20, &offset);
    // The tail of the file data past the section's size is padding.
    sections.push_back(PeSection{address, virtualSize != 0 ? std::min(virtualSize, rawSize) : rawSize, offset});
  }

  std::uint64_t directory = 0, end = 0;
  std::uint32_t nameCount = 0, namesRva = 0;
  if (!MapRva(bytes, sections, exportRva, 40, &directory, &end) || !bytes.U32(directory + 24, &nameCount) ||
      !bytes.U32(directory + 32, &namesRva))
    return Fail(error, "bad export directory");
  if (nameCount == 0) return {};
  std::uint64_t names = 0;
  if (!MapRva(bytes, sections, namesRva, std::uint64_t{nameCount} * 4, &names, &end))
    return Fail(error, "bad export name table");

  std::vector<std::string> out;
  for (std::uint64_t i = 0; i < nameCount; ++i) {
    std::uint32_t nameRva = 0;
    std::uint64_t name = 0;
    std::string text;
    if (!bytes.U32(names + 4 * i, &nameRva) || !MapRva(bytes, sections, nameRva, 1, &name, &end) ||
        !bytes.Text(name, end, &text))
      return Fail(error, "bad export name");
    out.push_back(std::move(text));
  }
  return out;
}

#if !defined(_WIN32)
std::vector<std::string> ElfExports(std::span<const unsigned char> image, std::string* error) {
  if (elf_version(EV_CURRENT) == EV_NONE) return Fail(error, "libelf is out of date");
  if (image.size() < EI_NIDENT || std::memcmp(image.data(), ELFMAG, SELFMAG) != 0)
    return Fail(error, "not an ELF file");
  // libelf reads the image in place and may convert parts of it: it gets
  // a copy of its own.
  std::vector<char> copy(image.begin(), image.end());
  Elf* elf = elf_memory(copy.data(), copy.size());
  if (elf == nullptr) return Fail(error, std::string("not an ELF file: ") + elf_errmsg(-1));

  std::vector<std::string> out;
  std::string why;
  // libelf takes a section table that lies outside the image for none.
  GElf_Ehdr file;
  std::size_t sections = 0;
  if (elf_kind(elf) != ELF_K_ELF || gelf_getehdr(elf, &file) == nullptr || elf_getshdrnum(elf, &sections) != 0 ||
      (file.e_shoff != 0) != (sections != 0))
    why = "bad section table";
  bool symbols = false;
  for (Elf_Scn* section = nullptr; why.empty() && (section = elf_nextscn(elf, section)) != nullptr;) {
    GElf_Shdr header;
    if (gelf_getshdr(section, &header) == nullptr) {
      why = "bad section table";
      break;
    }
    if (header.sh_type != SHT_DYNSYM) continue;
    symbols = true;
    Elf_Data* data = elf_getdata(section, nullptr);
    if (data == nullptr || data->d_type != ELF_T_SYM) {
      why = "bad symbol table";
      break;
    }
    std::size_t entry = gelf_fsize(elf, ELF_T_SYM, 1, EV_CURRENT);
    std::size_t count = entry != 0 ? data->d_size / entry : 0;
    for (std::size_t i = 0; i < count; ++i) {
      GElf_Sym symbol;
      if (gelf_getsym(data, static_cast<int>(i), &symbol) == nullptr) {
        why = "bad symbol table";
        break;
      }
      int bind = GELF_ST_BIND(symbol.st_info);
      if (symbol.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK)) continue;
      const char* name = elf_strptr(elf, header.sh_link, symbol.st_name);
      if (name == nullptr) {
        why = "bad symbol name";
        break;
      }
      out.emplace_back(name);
    }
  }
  elf_end(elf);
  if (why.empty() && !symbols) why = "no dynamic symbol table";
  if (!why.empty()) return Fail(error, why);
  return out;
}
#endif

std::vector<std::string> ExportedSymbols(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, path + ": cannot be read");
  std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string why;
#if defined(_WIN32)
  std::vector<std::string> names = PeExports(file, &why);
#else
  std::vector<std::string> names = ElfExports(file, &why);
#endif
  if (!why.empty()) return Fail(error, path + ": " + why);
  return names;
}

}  // namespace hlx
