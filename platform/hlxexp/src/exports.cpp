#include "hlxexp/exports.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>
#include <utility>

#include "internal.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace hlx {

namespace {

std::vector<std::string> Fail(std::string* error, const std::string& why) {
  if (error != nullptr) *error = why;
  return {};
}

// Where a reader's bytes come from: an image in memory, or a file read a
// range at a time, so that a check costs what it reads and not the file's
// size.
class Source {
 public:
  virtual ~Source() = default;
  virtual std::uint64_t Size() const = 0;
  // The length bytes at offset, false unless they lie in the source and
  // could be read (a file may be cut short while it is read).
  virtual bool Get(std::uint64_t offset, std::size_t length, unsigned char* out) const = 0;
};

class MemorySource final : public Source {
 public:
  explicit MemorySource(std::span<const unsigned char> data) : m_data(data) {}
  std::uint64_t Size() const override { return m_data.size(); }
  bool Get(std::uint64_t offset, std::size_t length, unsigned char* out) const override {
    if (offset > m_data.size() || length > m_data.size() - offset) return false;
    if (length != 0) std::memcpy(out, m_data.data() + offset, length);
    return true;
  }

 private:
  std::span<const unsigned char> m_data;
};

// A file read with bounded reads; its size is taken when it is opened.
class FileSource final : public Source {
 public:
  explicit FileSource(const std::string& path) : m_in(path, std::ios::binary) {
    if (!m_in) return;
    m_in.seekg(0, std::ios::end);
    const std::streamoff size = m_in.tellg();
    m_open = static_cast<bool>(m_in) && size >= 0;
    m_size = m_open ? static_cast<std::uint64_t>(size) : 0;
  }
  bool Open() const { return m_open; }
  std::uint64_t Size() const override { return m_size; }
  bool Get(std::uint64_t offset, std::size_t length, unsigned char* out) const override {
    if (!m_open || offset > m_size || length > m_size - offset) return false;
    if (length == 0) return true;
    m_in.clear();
    m_in.seekg(static_cast<std::streamoff>(offset));
    m_in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(length));
    return static_cast<bool>(m_in) && m_in.gcount() == static_cast<std::streamsize>(length);
  }

 private:
  mutable std::ifstream m_in;
  bool m_open = false;
  std::uint64_t m_size = 0;
};

// A source's bytes with checked little-endian reads. Offsets and lengths
// are 64-bit and compared as "offset <= size && length <= size - offset",
// which cannot overflow for any values the file holds.
class Bytes {
 public:
  explicit Bytes(const Source& source) : m_source(source) {}

  std::uint64_t Size() const { return m_source.Size(); }
  bool Has(std::uint64_t offset, std::uint64_t length) const {
    return offset <= Size() && length <= Size() - offset;
  }
  bool Read(std::uint64_t offset, int bytes, std::uint32_t* out) const {
    unsigned char b[4] = {};
    if (!m_source.Get(offset, static_cast<std::size_t>(bytes), b)) return false;
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[i];
    *out = v;
    return true;
  }
  bool U16(std::uint64_t offset, std::uint32_t* out) const { return Read(offset, 2, out); }
  bool U32(std::uint64_t offset, std::uint32_t* out) const { return Read(offset, 4, out); }
  // The NUL-terminated text at offset that ends before end, read a piece at
  // a time.
  bool Text(std::uint64_t offset, std::uint64_t end, std::string* out) const {
    if (end > Size() || offset >= end) return false;
    out->clear();
    unsigned char piece[256];
    while (offset < end) {
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof piece, end - offset));
      if (!m_source.Get(offset, n, piece)) return false;
      const void* nul = std::memchr(piece, 0, n);
      const std::size_t length = nul != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - piece) : n;
      out->append(reinterpret_cast<const char*>(piece), length);
      if (nul != nullptr) return true;
      offset += n;
    }
    return false;
  }

 private:
  const Source& m_source;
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

// The PE signature's offset, false unless the image starts with the DOS
// header and its pointer leads to the signature.
bool PeSignature(const Bytes& bytes, std::uint32_t* header) {
  std::uint32_t mz = 0, signature = 0;
  return bytes.Has(0, 64) && bytes.U16(0, &mz) && mz == 0x5a4d && bytes.U32(0x3c, header) &&
         bytes.U32(*header, &signature) && signature == 0x00004550;
}

std::vector<std::string> PeExportsOf(const Bytes& bytes, std::string* error) {
  std::uint32_t header = 0;
  if (!PeSignature(bytes, &header)) return Fail(error, "not a PE file");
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
    if (!bytes.U32(at + 8, &virtualSize) || !bytes.U32(at + 12, &address) || !bytes.U32(at + 16, &rawSize) ||
        !bytes.U32(at + 20, &offset))
      return Fail(error, "bad section table");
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


std::string PeDamageOf(const Bytes& bytes) {
  std::uint32_t header = 0;
  if (!PeSignature(bytes, &header)) return "not a PE file";
  const std::uint64_t coff = std::uint64_t{header} + 4;
  std::uint32_t sectionCount = 0, optionalSize = 0, magic = 0;
  if (!bytes.U16(coff + 2, &sectionCount) || !bytes.U16(coff + 16, &optionalSize) || !bytes.U16(coff + 20, &magic) ||
      (magic != 0x10b && magic != 0x20b) || !bytes.Has(coff + 20, optionalSize))
    return "bad PE header";
  const std::uint64_t table = coff + 20 + optionalSize;
  if (sectionCount == 0 || !bytes.Has(table, std::uint64_t{sectionCount} * 40)) return "bad section table";
  for (std::uint64_t i = 0; i < sectionCount; ++i) {
    std::uint32_t rawSize = 0, offset = 0;
    if (!bytes.U32(table + i * 40 + 16, &rawSize) || !bytes.U32(table + i * 40 + 20, &offset))
      return "bad section table";
    if (rawSize != 0 && !bytes.Has(offset, rawSize))
      return "section " + std::to_string(i) + " lies past the end of the file (" + std::to_string(bytes.Size()) +
             " bytes)";
  }
  return "";
}

}  // namespace

std::vector<std::string> PeExports(std::span<const unsigned char> image, std::string* error) {
  const MemorySource source(image);
  return PeExportsOf(Bytes(source), error);
}

std::string PeDamage(std::span<const unsigned char> image) {
  const MemorySource source(image);
  return PeDamageOf(Bytes(source));
}

std::vector<std::string> PeFileExports(const std::string& path, std::string* error) {
  const FileSource source(path);
  if (!source.Open()) return Fail(error, path + ": cannot be read");
  std::string why;
  std::vector<std::string> names = PeExportsOf(Bytes(source), &why);
  if (!why.empty()) return Fail(error, path + ": " + why);
  return names;
}

std::string PeFileDamage(const std::string& path) {
  const FileSource source(path);
  return source.Open() ? PeDamageOf(Bytes(source)) : "";
}

#if !defined(_WIN32)
namespace {
// The defined global and weak symbols of the dynamic symbol tables of an
// ELF file open in libelf whose names end in suffix. Every name is checked
// where it lies, and only those kept are copied (a library exports tens of
// thousands, and a caller may want a few hundred).
std::vector<std::string> ElfSymbols(Elf* elf, std::string* error, std::string_view suffix = {}) {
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
      // A static of an inline function is exported with unique binding,
      // which the dynamic loader resolves as it does a global one.
      int bind = GELF_ST_BIND(symbol.st_info);
      if (symbol.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK && bind != STB_GNU_UNIQUE)) continue;
      const char* name = elf_strptr(elf, header.sh_link, symbol.st_name);
      if (name == nullptr) {
        why = "bad symbol name";
        break;
      }
      if (std::string_view(name).ends_with(suffix)) out.emplace_back(name);
    }
  }
  if (why.empty() && !symbols) why = "no dynamic symbol table";
  if (!why.empty()) return Fail(error, why);
  return out;
}

// An open file read with pread, of the size it had when it was opened. A
// read that falls short (the file was cut meanwhile) fails.
class DescriptorSource final : public Source {
 public:
  DescriptorSource(int fd, std::uint64_t size) : m_fd(fd), m_size(size) {}
  std::uint64_t Size() const override { return m_size; }
  bool Get(std::uint64_t offset, std::size_t length, unsigned char* out) const override {
    if (offset > m_size || length > m_size - offset) return false;
    while (length != 0) {
      const ssize_t n = pread(m_fd, out, length, static_cast<off_t>(offset));
      if (n <= 0) return false;
      out += n;
      offset += static_cast<std::uint64_t>(n);
      length -= static_cast<std::size_t>(n);
    }
    return true;
  }

 private:
  int m_fd;
  std::uint64_t m_size;
};

// A segment's addresses and where its data lies in the file.
struct Segment {
  GElf_Addr address;
  GElf_Xword fileSize, memorySize;
  GElf_Off offset;
  bool executable;
};

// The file offset of [address, address + length) when it lies in one
// segment's file data.
bool InFile(const std::vector<Segment>& loads, GElf_Addr address, std::uint64_t length, GElf_Off* offset = nullptr) {
  for (const Segment& s : loads) {
    if (address < s.address || address - s.address > s.fileSize || length > s.fileSize - (address - s.address))
      continue;
    if (offset != nullptr) *offset = s.offset + (address - s.address);
    return true;
  }
  return false;
}
// Whether [address, address + length) lies in the segment's memory.
bool InMemory(const Segment& s, GElf_Addr address, std::uint64_t length) {
  return address >= s.address && address - s.address <= s.memorySize && length <= s.memorySize - (address - s.address);
}

// The machine this host runs on, whose libraries alone the system's loader
// maps, and the relocation types its loader applies (none known: any).
#if defined(__x86_64__)
constexpr GElf_Half kHostMachine = EM_X86_64;
constexpr const char* kHostMachineName = "x86-64";
constexpr std::uint32_t kRelative = R_X86_64_RELATIVE, kIndirect = R_X86_64_IRELATIVE;
// In the dynamic relocation tables, and in the procedure table.
constexpr std::uint32_t kDynamicTypes[] = {
    R_X86_64_NONE,     R_X86_64_64,       R_X86_64_PC32,    R_X86_64_COPY,    R_X86_64_GLOB_DAT,
    R_X86_64_JUMP_SLOT, R_X86_64_RELATIVE, R_X86_64_DTPMOD64, R_X86_64_DTPOFF64, R_X86_64_TPOFF64,
    R_X86_64_SIZE32,   R_X86_64_SIZE64,   R_X86_64_TLSDESC, R_X86_64_IRELATIVE};
constexpr std::uint32_t kProcedureTypes[] = {R_X86_64_JUMP_SLOT, R_X86_64_TLSDESC, R_X86_64_IRELATIVE};
constexpr bool kRelaOnly = true;  // its loader takes no table of implicit addends
#elif defined(__i386__)
constexpr GElf_Half kHostMachine = EM_386;
constexpr const char* kHostMachineName = "x86";
constexpr std::uint32_t kRelative = R_386_RELATIVE, kIndirect = R_386_IRELATIVE;
constexpr std::uint32_t kDynamicTypes[] = {
    R_386_NONE,      R_386_32,        R_386_PC32,        R_386_COPY,     R_386_GLOB_DAT,   R_386_JMP_SLOT,
    R_386_RELATIVE,  R_386_TLS_DTPMOD32, R_386_TLS_DTPOFF32, R_386_TLS_TPOFF, R_386_TLS_TPOFF32,
    R_386_TLS_DESC,  R_386_IRELATIVE};
constexpr std::uint32_t kProcedureTypes[] = {R_386_JMP_SLOT, R_386_TLS_DESC, R_386_IRELATIVE};
constexpr bool kRelaOnly = false;
#else
constexpr GElf_Half kHostMachine = EM_NONE;
constexpr const char* kHostMachineName = "";
constexpr std::uint32_t kRelative = ~0u, kIndirect = ~0u;
constexpr std::uint32_t kDynamicTypes[] = {~0u};
constexpr std::uint32_t kProcedureTypes[] = {~0u};
constexpr bool kRelaOnly = false;
#endif
constexpr unsigned char kHostClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kHostData = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;

// The types of a list as bits of a word (every type known to this host is
// below 64), read once for each of the tens of thousands of relocations.
constexpr std::uint64_t TypeBits(std::span<const std::uint32_t> types) {
  std::uint64_t bits = 0;
  for (const std::uint32_t type : types)
    if (type < 64) bits |= std::uint64_t{1} << type;
  return bits;
}
constexpr std::uint64_t kDynamicBits = TypeBits(kDynamicTypes), kProcedureBits = TypeBits(kProcedureTypes);

bool KnownRelocation(std::uint32_t type, bool procedure) {
  if (kHostMachine == EM_NONE) return true;
  return type < 64 && ((procedure ? kProcedureBits : kDynamicBits) >> type & 1) != 0;
}

// The entries of a symbol or relocation table read at a time, into one
// buffer: a few pages, which the start of a program pays for as it first
// touches each (a read a piece is far cheaper).
constexpr std::uint64_t kTablePiece = 1024;

// The word of width bytes at p, in the file's byte order.
inline std::uint64_t WordAt(const unsigned char* p, int width, bool msb) {
  if (!msb && std::endian::native == std::endian::little) {
    // The file's order is this machine's: one load (the walks over the
    // symbol and relocation tables read several words an entry).
    if (width == 8) {
      std::uint64_t v = 0;
      std::memcpy(&v, p, 8);
      return v;
    }
    if (width == 4) {
      std::uint32_t v = 0;
      std::memcpy(&v, p, 4);
      return v;
    }
    if (width == 2) {
      std::uint16_t v = 0;
      std::memcpy(&v, p, 2);
      return v;
    }
  }
  std::uint64_t v = 0;
  for (int b = 0; b < width; ++b) v = v << 8 | p[msb ? b : width - 1 - b];
  return v;
}

// The segment whose memory holds [address, address + length), or null.
const Segment* SegmentOf(const std::vector<Segment>& loads, GElf_Addr address, std::uint64_t length) {
  for (const Segment& s : loads)
    if (InMemory(s, address, length)) return &s;
  return nullptr;
}

// SegmentOf for a walk over a table, whose entries lie mostly in one of
// the two segments found last (a symbol's or a relocated word's place is
// mostly code or data, in turns): it tries those first. The segments rise
// without overlapping, so a place past a segment's start that the segment
// holds lies in no segment before it, and the answer is SegmentOf's.
class SegmentFinder {
 public:
  explicit SegmentFinder(const std::vector<Segment>& loads) : m_loads(loads) {}
  const Segment* operator()(GElf_Addr address, std::uint64_t length) {
    if (Past(*m_last[0], address, length)) return m_last[0];
    if (Past(*m_last[1], address, length)) return m_last[1];
    const Segment* s = SegmentOf(m_loads, address, length);
    if (s != nullptr && s != m_last[0]) m_last = {s, m_last[0]};
    return s;
  }

 private:
  // Whether the segment holds [address, address + length) past its start.
  static bool Past(const Segment& s, GElf_Addr address, std::uint64_t length) {
    return address > s.address && address - s.address <= s.memorySize && length <= s.memorySize - (address - s.address);
  }
  // Before a segment is found: none past its start.
  static constexpr Segment kNone{~GElf_Addr{0}, 0, 0, 0, false};
  const std::vector<Segment>& m_loads;
  std::array<const Segment*, 2> m_last{&kNone, &kNone};
};

// A section of the file's section table.
struct Section {
  GElf_Word type;
  GElf_Xword flags;
  GElf_Addr address;
  GElf_Xword size;
  std::string name;
};

// The sections after the first (the empty one), in table order; none when
// the table cannot be read (the loader reads none).
std::vector<Section> Sections(Elf* elf) {
  std::vector<Section> sections;
  std::size_t names = 0;
  const bool named = elf_getshdrstrndx(elf, &names) == 0;
  for (Elf_Scn* scn = nullptr; (scn = elf_nextscn(elf, scn)) != nullptr;) {
    GElf_Shdr h;
    if (gelf_getshdr(scn, &h) == nullptr) {
      sections.clear();
      break;
    }
    const char* name = named ? elf_strptr(elf, names, h.sh_name) : nullptr;
    sections.push_back(Section{h.sh_type, h.sh_flags, h.sh_addr, h.sh_size, name != nullptr ? name : ""});
  }
  elf_errno();  // a failed look-up above is no error of the check
  return sections;
}

// A file's layout as the checks of its tables read it.
struct Layout {
  const Source& file;
  std::vector<Segment> loads;
  int width;  // bytes of a word (the class's address)
  bool msb;
  std::uint64_t symbols = 0;  // dynamic symbols, counted from the hash table
  bool counted = true;        // false when the hash table holds none of them
  // Whether the file's layout is this machine's, of 64-bit words: an
  // entry of a table is then read as this machine's own.
  bool Native() const { return width == 8 && !msb && std::endian::native == std::endian::little; }
  // Whether [address, address + length) lies in one segment's file data.
  bool InFile(GElf_Addr address, std::uint64_t length, GElf_Off* offset = nullptr) const {
    return hlx::InFile(loads, address, length, offset);
  }
  // count words of 4 bytes at address (in the segments' file data).
  // (Read straight into out: a table of buckets can be hundreds of
  // kilobytes, each new one fresh pages to fault in.)
  bool Words(GElf_Addr address, std::uint64_t count, std::vector<std::uint32_t>* out) const {
    GElf_Off at = 0;
    if (count > file.Size() / 4 || !InFile(address, 4 * count, &at)) return false;
    out->resize(static_cast<std::size_t>(count));
    auto* bytes = reinterpret_cast<unsigned char*>(out->data());
    if (!file.Get(at, 4 * out->size(), bytes)) return false;
    if (msb != (std::endian::native == std::endian::big))
      for (std::uint32_t& w : *out) w = (w >> 24) | (w >> 8 & 0xff00u) | (w << 8 & 0xff0000u) | w << 24;
    return true;
  }
};

// A symbol table's entry, as the file holds it at p.
struct SymbolEntry {
  std::uint64_t name, value, size, section;
  unsigned info;
};
inline SymbolEntry SymbolAt(const unsigned char* p, const Layout& layout, bool native) {
  if (native) {
    Elf64_Sym s;  // the file's layout is this machine's: one copy
    std::memcpy(&s, p, sizeof s);
    return {s.st_name, s.st_value, s.st_size, s.st_shndx, s.st_info};
  }
  const bool wide = layout.width == 8;
  return {WordAt(p, 4, layout.msb), WordAt(p + (wide ? 8 : 4), layout.width, layout.msb),
          WordAt(p + (wide ? 16 : 8), layout.width, layout.msb), WordAt(p + (wide ? 6 : 14), 2, layout.msb),
          p[wide ? 4 : 12]};
}

// The hash tables: their headers and extents, every bucket and chain
// within the symbols. Counts the dynamic symbols (the loader knows them
// only from here).
std::string HashDamage(Layout& layout, bool gnu, GElf_Addr gnuAt, bool sysv, GElf_Addr sysvAt) {
  if (!gnu && !sysv) return "no symbol hash table";
  std::vector<std::uint32_t> head, buckets, chains;
  if (sysv) {
    if (!layout.Words(sysvAt, 2, &head) || head[0] == 0 ||
        !layout.Words(sysvAt + 8, std::uint64_t{head[0]} + head[1], &buckets))
      return "bad hash table header";
    for (std::uint32_t b : buckets)
      if (b >= head[1]) return "a chain of the hash table leads past its symbols";
    layout.symbols = head[1];
  }
  if (!gnu) return "";
  if (!layout.Words(gnuAt, 4, &head)) return "bad GNU hash table header";
  const std::uint32_t count = head[0], offset = head[1], bloom = head[2], shift = head[3];
  if (count == 0 || bloom == 0 || (bloom & (bloom - 1)) != 0 || shift >= 8u * static_cast<unsigned>(layout.width))
    return "bad GNU hash table header (" + std::to_string(count) + " buckets, a filter of " + std::to_string(bloom) +
           " words shifted by " + std::to_string(shift) + ")";
  const GElf_Addr bucketsAt = gnuAt + 16 + std::uint64_t{bloom} * static_cast<std::uint64_t>(layout.width);
  if (!layout.Words(bucketsAt, count, &buckets)) return "the GNU hash table lies outside the segments";
  std::uint32_t last = 0;
  for (std::uint32_t b : buckets) {
    if (b != 0 && b < offset) return "a bucket of the GNU hash table leads before its symbols";
    last = std::max(last, b);
  }
  std::uint64_t symbols = offset;
  // Without a symbol in it, the table does not say how many there are.
  layout.counted = last != 0 || sysv;
  if (last != 0) {
    // The last chain runs to the entry whose low bit is set.
    const GElf_Addr chainsAt = bucketsAt + 4 * std::uint64_t{count};
    std::vector<std::uint32_t> words;
    for (std::uint64_t i = last; symbols == offset;) {
      std::uint64_t n = 1024;
      while (n > 1 && !layout.Words(chainsAt + 4 * (i - offset), n, &words)) n /= 2;
      if (!layout.Words(chainsAt + 4 * (i - offset), n, &words)) return "a chain of the GNU hash table has no end";
      for (std::uint64_t k = 0; k < n && symbols == offset; ++k)
        if ((words[static_cast<std::size_t>(k)] & 1) != 0) symbols = i + k + 1;
      i += n;
    }
  }
  if (sysv && symbols > layout.symbols) return "the hash tables count different symbols";
  if (!sysv) layout.symbols = symbols;
  return "";
}

// Where each defined dynamic symbol must lie: a function's in a segment
// that holds code (and, where the section table is known, in the section
// of code it names), a thread-local one's in the thread-local data, any
// other's in a segment. A symbol inside its section lies in the segment
// that holds the section past its start, when one does: the segment is
// looked for once a section, else for each symbol (by finders of their
// own for functions and data, which a table mixes).
class SymbolPlaces {
 public:
  SymbolPlaces(const Layout& layout, const std::vector<Section>& sections, std::uint64_t threadLocal)
      : m_sections(sections), m_threadLocal(threadLocal), m_code(layout.loads), m_data(layout.loads) {
    for (const Section& section : sections) {
      const Segment* s = SegmentOf(layout.loads, section.address, section.size);
      m_holding.push_back(s != nullptr && section.address > s->address ? s : nullptr);
    }
  }
  // What the symbol lies outside of, null for nothing.
  const char* Outside(const SymbolEntry& s) {
    const unsigned type = GELF_ST_TYPE(s.info);
    if (type == STT_TLS)
      return s.value > m_threadLocal || s.size > m_threadLocal - s.value ? "thread-local data" : nullptr;
    const std::size_t own = s.section >= 1 && s.section <= m_sections.size() ? s.section - 1 : kNoSection;
    const Section* section = own != kNoSection ? &m_sections[own] : nullptr;
    const bool inside = section != nullptr && s.value >= section->address && s.value - section->address <= section->size &&
                        s.size <= section->size - (s.value - section->address);
    const Segment* known = inside ? m_holding[own] : nullptr;
    if (type != STT_FUNC && type != STT_GNU_IFUNC)
      return known == nullptr && m_data(s.value, s.size) == nullptr ? "segments" : nullptr;
    if (section != nullptr && (!inside || (section->flags & SHF_EXECINSTR) == 0)) return "code";
    const Segment* segment = known != nullptr ? known : m_code(s.value, s.size);
    return segment == nullptr || !segment->executable ? "code" : nullptr;
  }

 private:
  static constexpr std::size_t kNoSection = ~std::size_t{0};
  const std::vector<Section>& m_sections;
  const std::uint64_t m_threadLocal;
  SegmentFinder m_code, m_data;
  std::vector<const Segment*> m_holding;  // of each section, past its start
};

// Every dynamic symbol: the first the empty one, each name in the string
// table, each defined symbol where it must lie (SymbolPlaces).
std::string SymbolDamage(const Layout& layout, const std::vector<Section>& sections, GElf_Off at, std::size_t entry,
                         GElf_Xword strings, GElf_Off stringsAt, std::uint64_t threadLocal) {
  std::vector<unsigned char> buffer(static_cast<std::size_t>(std::min(layout.symbols, kTablePiece)) * entry);
  const bool native = layout.Native();
  SymbolPlaces places(layout, sections, threadLocal);
  for (std::uint64_t done = 0; done < layout.symbols;) {
    const std::uint64_t n = std::min(layout.symbols - done, kTablePiece);
    if (!layout.file.Get(at + done * entry, static_cast<std::size_t>(n * entry), buffer.data()))
      return "bad dynamic symbol table";
    if (done == 0 && std::any_of(buffer.data(), buffer.data() + entry, [](unsigned char c) { return c != 0; }))
      return "the first dynamic symbol is not the empty one";
    for (std::uint64_t i = done == 0 ? 1 : 0; i < n; ++i) {
      const std::uint64_t index = done + i;
      const SymbolEntry symbol = SymbolAt(buffer.data() + i * entry, layout, native);
      if (symbol.name >= strings)
        return "the dynamic symbol " + std::to_string(index) + "'s name lies outside the string table";
      if (symbol.section == SHN_UNDEF || symbol.section == SHN_ABS || symbol.section == SHN_COMMON) continue;
      if (const char* outside = places.Outside(symbol)) {
        std::string text;
        Bytes(layout.file).Text(stringsAt + symbol.name, stringsAt + strings, &text);
        return "the dynamic symbol " + text + " (" + std::to_string(index) + ") lies outside the " + outside;
      }
    }
    done += n;
  }
  return "";
}

// The words of an initialiser array and what the relocations put there.
struct Initialisers {
  GElf_Addr address = 0;
  GElf_Off offset = 0;
  std::uint64_t count = 0;
  std::vector<std::uint64_t> targets;  // the relative relocations' addends
  std::vector<unsigned char> relocated;  // 0 none, 1 relative, 2 by a symbol
  const char* name;
};

// A relocation as a table holds it (an implicit addend is 0 here).
struct Relocation {
  std::uint64_t address = 0, info = 0, addend = 0;
};

// The checks of one relocation table's entries: each writes its word
// inside a segment, is of a type the loader applies, names a symbol of the
// table, and a relative one's addend lies in the segments.
class RelocationRules {
 public:
  RelocationRules(const Layout& layout, bool rela, bool procedure, std::uint64_t relativeFirst,
                  std::vector<Initialisers>& arrays, const std::string& name)
      : m_layout(layout), m_length(static_cast<std::uint64_t>(layout.width)), m_rela(rela), m_procedure(procedure),
        m_relativeFirst(relativeFirst), m_arrays(arrays), m_name(name), m_addendOf(layout.loads) {
    for (const Initialisers& a : arrays) {
      m_low = std::min(m_low, a.address);
      m_high = std::max(m_high, a.address + a.count * m_length);
    }
    m_symbolShift = layout.width == 8 ? 32 : 8;
    m_typeMask = layout.width == 8 ? 0xffffffffu : 0xffu;
    m_symbols = layout.counted ? layout.symbols : ~std::uint64_t{0};
    // The known types that name a symbol, whose addend tells nothing.
    if (kHostMachine != EM_NONE)
      m_plainTypes = (procedure ? kProcedureBits : kDynamicBits) & ~(TypeBits(std::array{kRelative, kIndirect}));
  }
  // Whether the index-th relocation passes by what nearly every one is: a
  // known type that names a symbol of the table, past the relative ones,
  // writing in the segment of the one before and to no initialiser (then
  // Damage says "").
  bool Plain(std::uint64_t index, const Relocation& r) const {
    const std::uint64_t type = r.info & m_typeMask;
    return m_found && r.address >= m_first && r.address - m_first <= m_span && type < 64 &&
           (m_plainTypes >> type & 1) != 0 && r.info >> m_symbolShift < m_symbols && index >= m_relativeFirst &&
           (r.address < m_low || r.address >= m_high);
  }
  // What is wrong with the index-th relocation, "" for nothing; marks what
  // an initialiser is made to point to.
  std::string Damage(std::uint64_t index, const Relocation& r);

 private:
  const Layout& m_layout;
  const std::uint64_t m_length;
  const bool m_rela, m_procedure;
  const std::uint64_t m_relativeFirst;
  std::vector<Initialisers>& m_arrays;
  const std::string& m_name;
  // The places a word may start at in the segment found last (relocations
  // come mostly in address order): [first, first + span].
  bool m_found = false;
  std::uint64_t m_first = 0, m_span = 0;
  SegmentFinder m_addendOf;
  // The words the initialiser arrays span, [low, high): most relocations
  // write elsewhere.
  std::uint64_t m_low = ~std::uint64_t{0}, m_high = 0;
  unsigned m_symbolShift;
  std::uint64_t m_typeMask, m_symbols, m_plainTypes = 0;
};

std::string RelocationRules::Damage(std::uint64_t index, const Relocation& r) {
  const auto [address, info, addend] = r;
  if (!m_found || address < m_first || address - m_first > m_span) {
    const Segment* s = SegmentOf(m_layout.loads, address, m_length);
    m_found = s != nullptr;
    if (!m_found) return "a relocation in the " + m_name + " writes outside the segments";
    m_first = s->address;
    m_span = s->memorySize - m_length;
  }
  const std::uint64_t symbol = info >> m_symbolShift;
  const auto type = static_cast<std::uint32_t>(info & m_typeMask);
  const auto which = [&] { return "relocation " + std::to_string(index) + " of the " + m_name; };
  if ((m_procedure || type != kRelative) && !KnownRelocation(type, m_procedure))
    return which() + " is of a type the loader does not know (" + std::to_string(type) + ")";
  if (index < m_relativeFirst && type != kRelative) return which() + " is counted as relative but is not";
  if (symbol != 0 && m_layout.counted && symbol >= m_layout.symbols)
    return which() + " names no symbol of the table (" + std::to_string(symbol) + ")";
  if (m_rela && (type == kRelative || type == kIndirect)) {
    const Segment* to = m_addendOf(addend, 0);
    if (to == nullptr || (type == kIndirect && !to->executable))
      return which() + " points outside the " + (type == kIndirect ? "code" : "segments");
  }
  if (address < m_low || address >= m_high) return "";
  for (Initialisers& a : m_arrays)
    if (address >= a.address && address - a.address < a.count * m_length && (address - a.address) % m_length == 0) {
      const std::size_t slot = static_cast<std::size_t>((address - a.address) / m_length);
      a.relocated[slot] = type == kRelative && m_rela ? 1 : 2;
      a.targets[slot] = addend;
    }
  return "";
}

// What a walk over a relocation table found wrong, "" for nothing: each of
// the count relocations of entry bytes at offset in the file is held to
// the rules. The table is read a piece at a time into one buffer: a
// library has tens of thousands of relocations, and reading them whole
// into new memory cost more than walking them.
std::string RelocationDamage(const Layout& layout, GElf_Off offset, std::uint64_t count, std::size_t entry, bool rela,
                             bool procedure, std::uint64_t relativeFirst, std::vector<Initialisers>& arrays,
                             const std::string& name) {
  std::vector<unsigned char> buffer(static_cast<std::size_t>(std::min(count, kTablePiece)) * entry);
  const int width = layout.width;
  const bool native = layout.Native();  // each word one copy
  RelocationRules rules(layout, rela, procedure, relativeFirst, arrays, name);
  for (std::uint64_t done = 0; done < count;) {
    const std::uint64_t n = std::min(count - done, kTablePiece);
    if (!layout.file.Get(offset + done * entry, static_cast<std::size_t>(n * entry), buffer.data()))
      return "bad " + name;
    for (std::uint64_t i = 0; i < n; ++i) {
      const unsigned char* p = buffer.data() + i * entry;
      Relocation r;
      if (native) {
        std::memcpy(&r.address, p, 8);
        std::memcpy(&r.info, p + 8, 8);
        if (rela) std::memcpy(&r.addend, p + 16, 8);
      } else {
        r.address = WordAt(p, width, layout.msb);
        r.info = WordAt(p + width, width, layout.msb);
        if (rela) r.addend = WordAt(p + 2 * width, width, layout.msb);
      }
      if (rules.Plain(done + i, r)) continue;
      if (std::string why = rules.Damage(done + i, r); !why.empty()) return why;
    }
    done += n;
  }
  return "";
}

// The bytes of a file at the places asked for, read a window at a time:
// the places a walk asks for mostly rise, and each window is read once.
class WordReader {
 public:
  explicit WordReader(const Layout& layout) : m_layout(layout), m_size(layout.file.Size()) {}
  // The length bytes at the file offset at, null where they cannot be read
  // (or are more than a window).
  const unsigned char* Run(GElf_Off at, std::uint64_t length) {
    if (at < m_start || at - m_start > m_window.size() || length > m_window.size() - (at - m_start)) {
      if (at > m_size || length > m_size - at || length > kWindow) return nullptr;
      m_window.resize(static_cast<std::size_t>(std::min(kWindow, m_size - at)));
      m_start = at;
      if (!m_layout.file.Get(at, m_window.size(), m_window.data())) {
        m_window.clear();
        return nullptr;
      }
    }
    return m_window.data() + (at - m_start);
  }
  // The word at the file offset at, false where it cannot be read.
  bool Get(GElf_Off at, std::uint64_t* word) {
    const unsigned char* bytes = Run(at, static_cast<std::uint64_t>(m_layout.width));
    if (bytes != nullptr) *word = WordAt(bytes, m_layout.width, m_layout.msb);
    return bytes != nullptr;
  }

 private:
  static constexpr std::uint64_t kWindow = 64 * 1024;
  const Layout& m_layout;
  const std::uint64_t m_size;
  std::vector<unsigned char> m_window;
  GElf_Off m_start = 0;
};

// The words that packed relative relocations relocate: each lies inside a
// segment, and holds in the file what a relative relocation's addend is,
// to which the loader adds the load address: a place in the segments. What
// is wrong with a word is said as the end of a sentence, "" when the file
// cannot be read; named only when it is wrong (a walk makes no text for
// the tens of thousands that are sound).
class PackedWords {
 public:
  explicit PackedWords(const Layout& layout)
      : m_layout(layout), m_width(static_cast<std::uint64_t>(layout.width)), m_placeOf(layout.loads),
        m_targetOf(layout.loads), m_words(layout) {}
  // The word at place; null when it is sound.
  const char* At(std::uint64_t place) {
    const Segment* s = m_placeOf(place, m_width);
    if (s == nullptr) return " relocates a word outside the segments";
    // A word past the segment's file data is 0 in memory.
    std::uint64_t word = 0;
    if (place - s->address < s->fileSize && m_width <= s->fileSize - (place - s->address) &&
        !m_words.Get(s->offset + (place - s->address), &word))
      return "";
    return Target(word);
  }
  // The words of a bitmap's set bits, the word i after next for bit i (set
  // holds the bitmap's bits past its flag, not 0), in order; the first that
  // is wrong is told. Where they lie in one segment's file data (as nearly
  // all do) they are read as one run, and each checked by what it holds.
  const char* Bitmap(std::uint64_t next, std::uint64_t set) {
    const std::uint64_t first = next + static_cast<std::uint64_t>(std::countr_zero(set)) * m_width;
    const std::uint64_t last = next + static_cast<std::uint64_t>(63 - std::countl_zero(set)) * m_width;
    const Segment* s = last >= first ? m_placeOf(first, last - first + m_width) : nullptr;
    const unsigned char* run = nullptr;
    if (s != nullptr && last - s->address < s->fileSize && m_width <= s->fileSize - (last - s->address))
      run = m_words.Run(s->offset + (first - s->address), last - first + m_width);
    for (; set != 0; set &= set - 1) {
      const std::uint64_t into = static_cast<std::uint64_t>(std::countr_zero(set)) * m_width;
      if (run == nullptr) {
        if (const char* why = At(next + into)) return why;
      } else if (const char* why = Target(WordAt(run + (next + into - first), m_layout.width, m_layout.msb))) {
        return why;
      }
    }
    return nullptr;
  }

 private:
  // What is wrong with a relocated word that holds word: null where it is
  // a place in the segments.
  const char* Target(std::uint64_t word) {
    return m_targetOf(word, 0) == nullptr ? " relocates a word that points outside the segments" : nullptr;
  }

  const Layout& m_layout;
  const std::uint64_t m_width;
  SegmentFinder m_placeOf, m_targetOf;
  WordReader m_words;
};

// What a walk over the packed relative relocations (DT_RELR) found wrong,
// "" for nothing. An even entry is the address of a word to relocate, an
// odd one a bitmap of the words after the last one relocated (its bit i,
// from 1, the word i - 1 after it), each bitmap moving on by as many words
// as it has bits but one. A bitmap with no address before it would have
// the loader write at the load address on.
std::string PackedRelocationDamage(const Layout& layout, GElf_Off offset, std::uint64_t count) {
  const std::uint64_t width = static_cast<std::uint64_t>(layout.width), bits = 8 * width - 1;
  std::vector<unsigned char> buffer(static_cast<std::size_t>(std::min(count, kTablePiece) * width));
  PackedWords words(layout);
  bool started = false;
  std::uint64_t next = 0;  // the word after the last one relocated
  std::uint64_t entry = 0;
  const auto damage = [&](const char* why) -> std::string {
    if (*why == '\0') return "bad relative relocation table";
    return "entry " + std::to_string(entry) + " of the relative relocation table" + why;
  };
  for (std::uint64_t done = 0; done < count;) {
    const std::uint64_t n = std::min(count - done, kTablePiece);
    if (!layout.file.Get(offset + done * width, static_cast<std::size_t>(n * width), buffer.data()))
      return "bad relative relocation table";
    for (std::uint64_t i = 0; i < n; ++i) {
      entry = done + i;
      const std::uint64_t e = WordAt(buffer.data() + i * width, layout.width, layout.msb);
      if ((e & 1) == 0) {
        if (const char* why = words.At(e)) return damage(why);
        started = true;
        next = e + width;
        continue;
      }
      if (!started) return damage(" is a bitmap with no address before it");
      if (e >> 1 != 0)
        if (const char* why = words.Bitmap(next, e >> 1)) return damage(why);
      next += bits * width;
    }
    done += n;
  }
  return "";
}

// Where the file keeps a section table, the tables the dynamic entries
// point to are its sections: each such entry starts a section of the
// table's kind, and its size ends one; an initialisation or finalisation
// function in the section of its name starts it.
std::string SectionDamage(const std::vector<Section>& sections, const std::map<GElf_Sxword, GElf_Xword>& tags) {
  const auto value = [&](GElf_Sxword tag) { return tags.find(tag)->second; };
  struct Rule {
    GElf_Sxword at, size;
    GElf_Word type;
    const char* what;
  };
  const GElf_Word procedure = tags.count(DT_PLTREL) != 0 && value(DT_PLTREL) == DT_REL ? SHT_REL : SHT_RELA;
  const Rule rules[] = {
      {DT_SYMTAB, DT_NULL, SHT_DYNSYM, "symbol table"},
      {DT_STRTAB, DT_STRSZ, SHT_STRTAB, "string table"},
      {DT_GNU_HASH, DT_NULL, SHT_GNU_HASH, "GNU hash table"},
      {DT_HASH, DT_NULL, SHT_HASH, "hash table"},
      {DT_RELA, DT_RELASZ, SHT_RELA, "relocation table"},
      {DT_REL, DT_RELSZ, SHT_REL, "relocation table"},
      {DT_JMPREL, DT_PLTRELSZ, procedure, "procedure relocation table"},
      {DT_RELR, DT_RELRSZ, SHT_RELR, "relative relocation table"},
      {DT_INIT_ARRAY, DT_INIT_ARRAYSZ, SHT_INIT_ARRAY, "initialiser array"},
      {DT_FINI_ARRAY, DT_FINI_ARRAYSZ, SHT_FINI_ARRAY, "finaliser array"},
      {DT_PREINIT_ARRAY, DT_PREINIT_ARRAYSZ, SHT_PREINIT_ARRAY, "pre-initialiser array"},
      {DT_VERSYM, DT_NULL, SHT_GNU_versym, "symbol version table"},
      {DT_VERNEED, DT_NULL, SHT_GNU_verneed, "version needs"},
      {DT_VERDEF, DT_NULL, SHT_GNU_verdef, "version definitions"},
  };
  for (const Rule& r : rules) {
    if (tags.count(r.at) == 0) continue;
    bool any = false, starts = false, ends = r.size == DT_NULL;
    const GElf_Addr start = value(r.at);
    const GElf_Addr end = ends ? 0 : start + (tags.count(r.size) != 0 ? value(r.size) : 0);
    for (const Section& s : sections) {
      if (s.type != r.type || (s.flags & SHF_ALLOC) == 0) continue;
      any = true;
      starts = starts || s.address == start;
      ends = ends || s.address + s.size == end;
    }
    if (any && !(starts && ends))
      return std::string("the dynamic ") + r.what + " is not where the section table has it";
  }
  for (const auto& [tag, name] : {std::pair<GElf_Sxword, const char*>{DT_INIT, ".init"}, {DT_FINI, ".fini"}}) {
    if (tags.count(tag) == 0) continue;
    for (const Section& s : sections)
      if ((s.flags & SHF_ALLOC) != 0 && s.name == name && value(tag) > s.address && value(tag) - s.address < s.size)
        return std::string("the dynamic ") + (tag == DT_INIT ? "initialisation" : "finalisation") +
               " function lies inside the section " + name + " instead of at its start";
  }
  return "";
}

// The symbol tables of the section table that lie inside the file, in its
// order (one outside it tells nothing: the loader reads no section table).
std::vector<GElf_Shdr> SymbolTables(Elf* elf, const Layout& layout) {
  std::vector<GElf_Shdr> tables;
  for (Elf_Scn* section = nullptr; (section = elf_nextscn(elf, section)) != nullptr;) {
    GElf_Shdr header;
    if (gelf_getshdr(section, &header) == nullptr) break;
    if ((header.sh_type == SHT_SYMTAB || header.sh_type == SHT_DYNSYM) &&
        Bytes(layout.file).Has(header.sh_offset, header.sh_size))
      tables.push_back(header);
  }
  elf_errno();  // a table that cannot be read tells nothing
  return tables;
}

// Each defined function of a symbol table given to visit, until visit
// returns false or the rest of the table can no longer be read. The table
// is read a piece at a time into one buffer, as the dynamic one is checked
// (the full table of a library that keeps it is larger).
template <class Visit>
void EachFunction(const Layout& layout, const GElf_Shdr& table, Visit&& visit) {
  const std::size_t entry = layout.width == 8 ? 24 : 16;
  const std::uint64_t count = table.sh_size / entry;
  const bool native = layout.Native();
  std::vector<unsigned char> buffer(static_cast<std::size_t>(std::min(count, kTablePiece)) * entry);
  for (std::uint64_t done = 0; done < count;) {
    const std::uint64_t n = std::min(count - done, kTablePiece);
    if (!layout.file.Get(table.sh_offset + done * entry, static_cast<std::size_t>(n * entry), buffer.data())) return;
    done += n;
    for (std::uint64_t i = 0; i < n; ++i) {
      const SymbolEntry symbol = SymbolAt(buffer.data() + i * entry, layout, native);
      if (GELF_ST_TYPE(symbol.info) == STT_FUNC && symbol.section != SHN_UNDEF && !visit(symbol)) return;
    }
  }
}

// The addresses called, in rising order, each with its place in the list:
// a function symbol finds those at and inside it by a binary search, so a
// walk costs the symbols and not the symbols times the addresses.
using CalledInOrder = std::vector<std::pair<std::uint64_t, std::size_t>>;
CalledInOrder::const_iterator FirstCalledFrom(const CalledInOrder& order, std::uint64_t address) {
  return std::lower_bound(order.begin(), order.end(), std::pair<std::uint64_t, std::size_t>{address, 0});
}

// Whether every address called starts a function. A library's own
// initialisers and finalisers are local functions, which only the full
// symbol table (after the dynamic one) holds, near its start: the tables
// are searched last first, and only until each address is found.
bool EveryCalledAStart(const Layout& layout, const std::vector<GElf_Shdr>& tables, const CalledInOrder& order) {
  std::vector<bool> found(order.size(), false);
  std::size_t left = order.size();
  for (auto table = tables.rbegin(); table != tables.rend() && left != 0; ++table)
    EachFunction(layout, *table, [&](const SymbolEntry& symbol) {
      if (symbol.value < order.front().first || symbol.value > order.back().first) return true;
      for (auto at = FirstCalledFrom(order, symbol.value); at != order.end() && at->first == symbol.value; ++at) {
        const auto k = static_cast<std::size_t>(at - order.begin());
        left -= found[k] ? 0 : 1;
        found[k] = true;
      }
      return left != 0;
    });
  return left == 0;
}

// Why one of the code addresses called is no function's start, as the
// symbol tables tell ("" when each is one, or the tables cannot tell).
// Each called (address, what calls it) is held against every defined
// function symbol: an address inside a function's extent, past its start,
// is refused; so is one that starts no function when the full symbol table
// keeps the local functions (the startup code's among them, which have
// neither a size nor an entry in the unwind table), and so names them all.
// A stripped library tells only of its exported functions.
std::string NotAtAStart(Elf* elf, const Layout& layout, const std::vector<std::pair<std::uint64_t, std::string>>& called) {
  if (called.empty()) return "";
  CalledInOrder order;
  order.reserve(called.size());
  for (std::size_t c = 0; c < called.size(); ++c) order.emplace_back(called[c].first, c);
  std::sort(order.begin(), order.end());
  const std::vector<GElf_Shdr> tables = SymbolTables(elf, layout);
  if (EveryCalledAStart(layout, tables, order)) return "";
  // Some address starts no function: every function is held against them,
  // in the tables' order, to name the first that holds one.
  std::vector<bool> starts(called.size(), false);
  std::vector<std::string> inside(called.size());
  const std::uint64_t lowest = order.front().first, highest = order.back().first;
  bool everyFunction = false;
  for (const GElf_Shdr& header : tables) {
    bool locals = false;
    EachFunction(layout, header, [&](const SymbolEntry& symbol) {
      const auto [name, value, size, section, info] = symbol;
      locals = locals || GELF_ST_BIND(info) == STB_LOCAL;
      // Most functions hold none of the addresses: [value, value + size)
      // ends before the lowest or starts past the highest.
      if (value > highest || (value < lowest && lowest - value >= size)) return true;
      auto at = FirstCalledFrom(order, value);
      for (; at != order.end() && at->first == value; ++at) starts[at->second] = true;
      for (; at != order.end() && at->first - value < size; ++at) {
        if (!inside[at->second].empty()) continue;
        const char* text = elf_strptr(elf, header.sh_link, static_cast<std::size_t>(name));
        inside[at->second] = text != nullptr && *text != '\0' ? text : "at " + std::to_string(value);
      }
      return true;
    });
    everyFunction = everyFunction || (header.sh_type == SHT_SYMTAB && locals);
  }
  elf_errno();  // a name that cannot be read tells nothing
  for (std::size_t c = 0; c < called.size(); ++c) {
    if (starts[c]) continue;
    if (!inside[c].empty())
      return called[c].second + " points inside the function " + inside[c] + ", not at its start";
    if (everyFunction)
      return called[c].second + " points into the code at " + std::to_string(called[c].first) +
             ", which starts no function";
  }
  return "";
}

// The file header: a shared library for this machine.
std::string HeaderDamage(Elf* elf, GElf_Ehdr* file) {
  if (elf_kind(elf) != ELF_K_ELF || gelf_getehdr(elf, file) == nullptr) return "bad ELF header";
  if (file->e_type != ET_DYN) return "not a shared library";
  if (kHostMachine != EM_NONE && (file->e_machine != kHostMachine || file->e_ident[EI_CLASS] != kHostClass ||
                                  file->e_ident[EI_DATA] != kHostData))
    return "a library for another machine (machine type " + std::to_string(file->e_machine) + ", " +
           (file->e_ident[EI_CLASS] == ELFCLASS64 ? "64" : "32") + "-bit, " +
           (file->e_ident[EI_DATA] == ELFDATA2MSB ? "big" : "little") + "-endian), not for this " +
           kHostMachineName + " machine (type " + std::to_string(kHostMachine) + ")";
  return "";
}

// The program headers the checks after them read: the dynamic section's,
// the read-only part's after relocation, the thread-local data's size.
struct ProgramHeaders {
  GElf_Phdr dynamic{}, relro{};
  std::uint64_t threadLocal = 0;
};

// The program header table and the segments it lists: each loadable one
// above the one before and with its file data inside the file, and the
// dynamic section's too. Fills the layout's segments.
std::string SegmentDamage(Elf* elf, const GElf_Ehdr& file, Layout& layout, ProgramHeaders* headers) {
  const std::uint64_t size = layout.file.Size();
  std::size_t count = 0;
  if (elf_getphdrnum(elf, &count) != 0 || count == 0 || file.e_phentsize != gelf_fsize(elf, ELF_T_PHDR, 1, EV_CURRENT) ||
      file.e_phoff > size || count * std::uint64_t{file.e_phentsize} > size - file.e_phoff)
    return "bad program header table";
  std::vector<Segment>& loads = layout.loads;
  for (std::size_t i = 0; i < count; ++i) {
    GElf_Phdr ph;
    if (gelf_getphdr(elf, static_cast<int>(i), &ph) == nullptr) return "bad program header table";
    if (ph.p_type == PT_TLS) headers->threadLocal = ph.p_memsz;
    if (ph.p_type == PT_GNU_RELRO) headers->relro = ph;
    // The loader maps the segments in order, each above the one before.
    if (ph.p_type == PT_LOAD && !loads.empty() &&
        (ph.p_vaddr < loads.back().address || ph.p_vaddr - loads.back().address < loads.back().memorySize))
      return "segment " + std::to_string(i) + " overlaps the segment before it or lies below it";
    if (ph.p_type != PT_LOAD && ph.p_type != PT_DYNAMIC) continue;
    if (ph.p_offset > size || ph.p_filesz > size - ph.p_offset)
      return "segment " + std::to_string(i) + " lies past the end of the file (" + std::to_string(size) + " bytes)";
    if (ph.p_filesz > ph.p_memsz) return "segment " + std::to_string(i) + " has more file data than memory";
    if (ph.p_type == PT_LOAD)
      loads.push_back(Segment{ph.p_vaddr, ph.p_filesz, ph.p_memsz, ph.p_offset, (ph.p_flags & PF_X) != 0});
    else
      headers->dynamic = ph;
  }
  if (loads.empty()) return "no loadable segment";
  return "";
}

// The dynamic section where its segment puts it, and the read-only part
// after relocation inside a segment.
std::string PlacementDamage(const Layout& layout, const ProgramHeaders& headers) {
  const GElf_Phdr& dynamic = headers.dynamic;
  const GElf_Phdr& relro = headers.relro;
  if (dynamic.p_type != PT_DYNAMIC) return "no dynamic section";
  GElf_Off dynamicAt = 0;
  if (!layout.InFile(dynamic.p_vaddr, dynamic.p_filesz, &dynamicAt) || dynamicAt != dynamic.p_offset ||
      dynamic.p_vaddr % static_cast<GElf_Addr>(layout.width) != 0)
    return "the dynamic section lies outside the segments, or where its segment does not put it";
  // The loader makes the relocated data read-only where this says: in a
  // segment, up to the end of its last page (the part may end on that
  // page's last byte). The segment is the one its first byte lies in: a
  // segment before it may end just where it starts.
  if (relro.p_type == PT_GNU_RELRO && relro.p_memsz != 0) {
    const Segment* in = SegmentOf(layout.loads, relro.p_vaddr, 1);
    constexpr std::uint64_t kPage = 65536;  // the largest page the loader rounds to
    const std::uint64_t end = in == nullptr ? 0 : in->address + in->memorySize;
    if (in == nullptr || relro.p_memsz > (end | (kPage - 1)) + 1 - relro.p_vaddr)
      return "the read-only part after relocation lies outside the segments";
  }
  return "";
}

// The dynamic entries: each tag's value, and the string table offsets of
// the names (needed libraries, the library's own, its search paths).
struct DynamicEntries {
  std::map<GElf_Sxword, GElf_Xword> tags;
  std::vector<GElf_Xword> names;
  bool Has(GElf_Sxword tag) const { return tags.count(tag) != 0; }
  GElf_Xword Value(GElf_Sxword tag) const {
    const auto at = tags.find(tag);
    return at != tags.end() ? at->second : GElf_Xword{0};
  }
};

// The dynamic entries up to DT_NULL, which must be there.
std::string DynamicDamage(Elf* elf, const GElf_Phdr& dynamic, DynamicEntries* out) {
  Elf_Data* entries = elf_getdata_rawchunk(elf, static_cast<int64_t>(dynamic.p_offset), dynamic.p_filesz, ELF_T_DYN);
  const std::size_t entry = gelf_fsize(elf, ELF_T_DYN, 1, EV_CURRENT);
  if (entries == nullptr || entry == 0) return "bad dynamic section";
  bool ended = false;
  for (std::size_t i = 0; i < entries->d_size / entry && !ended; ++i) {
    GElf_Dyn d;
    if (gelf_getdyn(entries, static_cast<int>(i), &d) == nullptr) return "bad dynamic section";
    ended = d.d_tag == DT_NULL;
    if (d.d_tag == DT_NEEDED || d.d_tag == DT_SONAME || d.d_tag == DT_RPATH || d.d_tag == DT_RUNPATH)
      out->names.push_back(d.d_un.d_val);
    else
      out->tags[d.d_tag] = d.d_un.d_val;
  }
  if (!ended) return "the dynamic section has no end";
  if (!out->Has(DT_STRTAB) || !out->Has(DT_SYMTAB)) return "no dynamic string or symbol table";
  return "";
}

// The bytes of an entry of each table, as the loader reads them.
struct EntrySizes {
  std::size_t symbol, rela, rel, word, procedure;
};

// The entry sizes the dynamic entries give are those the loader takes for
// granted (a table needs its own, the symbols' may be left out), and the
// procedure relocation table is of a kind this machine's loader takes.
std::string EntrySizeDamage(Elf* elf, const Layout& layout, const DynamicEntries& d, EntrySizes* sizes) {
  const std::size_t symbolSize = gelf_fsize(elf, ELF_T_SYM, 1, EV_CURRENT);
  const std::size_t relaSize = gelf_fsize(elf, ELF_T_RELA, 1, EV_CURRENT);
  const std::size_t relSize = gelf_fsize(elf, ELF_T_REL, 1, EV_CURRENT);
  const std::size_t word = static_cast<std::size_t>(layout.width);
  if (symbolSize == 0 || relaSize == 0 || relSize == 0) return "bad ELF header";
  for (const auto& [table, tag, one] :
       {std::tuple<GElf_Sxword, GElf_Sxword, std::size_t>{DT_NULL, DT_SYMENT, symbolSize}, {DT_RELA, DT_RELAENT, relaSize},
        {DT_REL, DT_RELENT, relSize}, {DT_RELR, DT_RELRENT, word}}) {
    if (d.Has(table) && !d.Has(tag)) return "a dynamic relocation table without its entry size";
    if (d.Has(tag) && d.Value(tag) != one)
      return "a dynamic entry size of " + std::to_string(d.Value(tag)) + " bytes where the loader reads " +
             std::to_string(one);
  }
  if ((d.Has(DT_JMPREL) || d.Has(DT_PLTREL)) && d.Value(DT_PLTREL) != DT_RELA && d.Value(DT_PLTREL) != DT_REL)
    return "the procedure relocation table is of no known kind";
  if (kRelaOnly && (d.Has(DT_REL) || d.Value(DT_PLTREL) == DT_REL))
    return "a relocation table of implicit addends, which this machine's loader does not take";
  *sizes = EntrySizes{symbolSize, relaSize, relSize, word, d.Value(DT_PLTREL) == DT_REL ? relSize : relaSize};
  return "";
}

// A table the dynamic entries locate, with its size's entry and its entry
// size.
struct Table {
  GElf_Sxword at, size;
  const char* name;
  std::size_t entry;
};
// The tables with a size: the relocation tables (1 to 3), the packed one
// (4) and the arrays of functions called at load and unload (5 to 7).
std::array<Table, 8> SizedTables(const EntrySizes& sizes) {
  return {{
      {DT_STRTAB, DT_STRSZ, "string table", 1},
      {DT_RELA, DT_RELASZ, "relocation table", sizes.rela},
      {DT_REL, DT_RELSZ, "relocation table", sizes.rel},
      {DT_JMPREL, DT_PLTRELSZ, "procedure relocation table", sizes.procedure},
      {DT_RELR, DT_RELRSZ, "relative relocation table", sizes.word},
      {DT_INIT_ARRAY, DT_INIT_ARRAYSZ, "initialiser array", sizes.word},
      {DT_FINI_ARRAY, DT_FINI_ARRAYSZ, "finaliser array", sizes.word},
      {DT_PREINIT_ARRAY, DT_PREINIT_ARRAYSZ, "pre-initialiser array", sizes.word},
  }};
}

// Every table and place the dynamic entries give lies in the segments'
// file data, a table as whole entries; the initialisation and
// finalisation functions lie in code; the names in the string table.
std::string DynamicTableDamage(const Layout& layout, const DynamicEntries& d, const std::array<Table, 8>& tables) {
  for (const Table& t : tables) {
    // The loader reads a table from its address alone, which is then 0.
    if (!d.Has(t.at) && d.Value(t.size) != 0)
      return std::string("the dynamic ") + t.name + "'s size (" + std::to_string(d.Value(t.size)) +
             " bytes) is given without the table";
    if (!d.Has(t.at)) continue;
    if (!layout.InFile(d.Value(t.at), d.Value(t.size)))
      return std::string("the dynamic ") + t.name + " lies outside the segments";
    if (d.Value(t.size) % t.entry != 0)
      return std::string("the dynamic ") + t.name + "'s size (" + std::to_string(d.Value(t.size)) +
             " bytes) is no whole number of entries of " + std::to_string(t.entry);
  }
  static const std::pair<GElf_Sxword, std::uint64_t> places[] = {
      {DT_SYMTAB, 1}, {DT_HASH, 8}, {DT_GNU_HASH, 16}, {DT_VERSYM, 2}, {DT_VERNEED, 16},
      {DT_VERDEF, 20}, {DT_INIT, 1},  {DT_FINI, 1},
  };
  for (const auto& [tag, length] : places)
    if (d.Has(tag) && !layout.InFile(d.Value(tag), length)) return "a dynamic entry points outside the segments";
  for (const GElf_Sxword tag : {DT_INIT, DT_FINI}) {
    const Segment* code = d.Has(tag) ? SegmentOf(layout.loads, d.Value(tag), 1) : nullptr;
    if (code != nullptr && !code->executable)
      return std::string("the dynamic ") + (tag == DT_INIT ? "initialisation" : "finalisation") +
             " function lies outside the code";
  }
  for (GElf_Xword name : d.names)
    if (name >= d.Value(DT_STRSZ)) return "a needed library's name lies outside the string table";
  return "";
}

// The hash tables, then the symbols they count.
std::string HashAndSymbolDamage(Layout& layout, const std::vector<Section>& sections, const DynamicEntries& d,
                                std::size_t symbolSize, std::uint64_t threadLocal) {
  if (std::string why =
          HashDamage(layout, d.Has(DT_GNU_HASH), d.Value(DT_GNU_HASH), d.Has(DT_HASH), d.Value(DT_HASH));
      !why.empty())
    return why;
  GElf_Off at = 0, stringsAt = 0;
  if (layout.symbols > layout.file.Size() / symbolSize || !layout.InFile(d.Value(DT_SYMTAB), layout.symbols * symbolSize, &at))
    return "the dynamic symbol table lies outside the segments";
  layout.InFile(d.Value(DT_STRTAB), d.Value(DT_STRSZ), &stringsAt);
  return SymbolDamage(layout, sections, at, symbolSize, d.Value(DT_STRSZ), stringsAt, threadLocal);
}

// The arrays of functions called at load and unload, each word not yet
// relocated.
std::vector<Initialisers> InitialiserArrays(const Layout& layout, const DynamicEntries& d,
                                            const std::array<Table, 8>& tables) {
  std::vector<Initialisers> arrays;
  for (const Table& t : {tables[5], tables[6], tables[7]}) {
    if (!d.Has(t.at)) continue;
    Initialisers a;
    a.address = d.Value(t.at);
    a.count = d.Value(t.size) / t.entry;
    a.name = t.name;
    layout.InFile(a.address, d.Value(t.size), &a.offset);
    a.targets.assign(static_cast<std::size_t>(a.count), 0);
    a.relocated.assign(static_cast<std::size_t>(a.count), 0);
    arrays.push_back(std::move(a));
  }
  return arrays;
}

// Every relocation of the tables, packed ones last, within what the loader
// applies; marks what each initialiser is made to point to.
std::string RelocationTablesDamage(const Layout& layout, const DynamicEntries& d, const std::array<Table, 8>& tables,
                                   std::size_t relaSize, std::vector<Initialisers>& arrays) {
  GElf_Off at = 0;
  for (const Table& t : {tables[1], tables[2], tables[3]}) {
    if (!d.Has(t.at) || !layout.InFile(d.Value(t.at), d.Value(t.size), &at)) continue;
    const bool rela = t.entry == relaSize && t.at != DT_REL;
    const bool procedure = t.at == DT_JMPREL;
    const GElf_Xword entries = d.Value(t.size) / t.entry;
    const GElf_Xword relative = procedure ? 0 : d.Value(rela ? DT_RELACOUNT : DT_RELCOUNT);
    if (relative > entries)
      return std::string("the dynamic ") + t.name + " counts " + std::to_string(relative) + " relative relocations of " +
             std::to_string(entries);
    if (std::string why = RelocationDamage(layout, at, entries, t.entry, rela, procedure, relative, arrays, t.name);
        !why.empty())
      return why;
  }
  if (d.Has(DT_RELR) && layout.InFile(d.Value(DT_RELR), d.Value(DT_RELRSZ), &at))
    return PackedRelocationDamage(layout, at, d.Value(DT_RELRSZ) / tables[4].entry);
  return "";
}

// An initialiser relocated by relative relocations (or left as it is in
// the file, to which packed ones add the load address) calls code: the
// addresses called, each with what calls it.
std::string CalledDamage(const Layout& layout, const std::vector<Initialisers>& arrays,
                         std::vector<std::pair<std::uint64_t, std::string>>* called) {
  const std::size_t word = static_cast<std::size_t>(layout.width);
  for (const Initialisers& a : arrays)
    for (std::size_t i = 0; i < a.count; ++i) {
      if (a.relocated[i] == 2) continue;
      std::uint64_t target = a.targets[i];
      if (a.relocated[i] == 0) {
        unsigned char bytes[8] = {};
        if (!layout.file.Get(a.offset + i * word, word, bytes)) return std::string("bad ") + a.name;
        target = WordAt(bytes, layout.width, layout.msb);
      }
      const Segment* code = SegmentOf(layout.loads, target, 1);
      if (code == nullptr || !code->executable)
        return std::string("entry ") + std::to_string(i) + " of the " + a.name + " points outside the code";
      called->push_back({target, "entry " + std::to_string(i) + " of the " + a.name});
    }
  return "";
}

// Why the loader would fail or crash on the file, "" for nothing: each
// step checks what the steps before it found sound.
std::string ElfImageDamage(Elf* elf, const Source& source) {
  GElf_Ehdr file;
  if (std::string why = HeaderDamage(elf, &file); !why.empty()) return why;
  Layout layout{source, {}, file.e_ident[EI_CLASS] == ELFCLASS64 ? 8 : 4, file.e_ident[EI_DATA] == ELFDATA2MSB};
  ProgramHeaders headers;
  if (std::string why = SegmentDamage(elf, file, layout, &headers); !why.empty()) return why;
  if (std::string why = PlacementDamage(layout, headers); !why.empty()) return why;
  DynamicEntries dynamic;
  if (std::string why = DynamicDamage(elf, headers.dynamic, &dynamic); !why.empty()) return why;
  EntrySizes sizes{};
  if (std::string why = EntrySizeDamage(elf, layout, dynamic, &sizes); !why.empty()) return why;
  const std::array<Table, 8> tables = SizedTables(sizes);
  if (std::string why = DynamicTableDamage(layout, dynamic, tables); !why.empty()) return why;
  const std::vector<Section> sections = Sections(elf);
  if (std::string why = SectionDamage(sections, dynamic.tags); !why.empty()) return why;
  if (std::string why = HashAndSymbolDamage(layout, sections, dynamic, sizes.symbol, headers.threadLocal);
      !why.empty())
    return why;
  std::vector<Initialisers> arrays = InitialiserArrays(layout, dynamic, tables);
  if (std::string why = RelocationTablesDamage(layout, dynamic, tables, sizes.rela, arrays); !why.empty()) return why;
  std::vector<std::pair<std::uint64_t, std::string>> called;
  if (std::string why = CalledDamage(layout, arrays, &called); !why.empty()) return why;
  return NotAtAStart(elf, layout, called);
}

// An image in memory opened with libelf. libelf reads an image in place
// and may convert parts of it: it gets a copy of its own, copied into
// storage not filled first (an unoptimised library's image is hundreds of
// megabytes).
class ElfImage {
 public:
  explicit ElfImage(std::span<const unsigned char> image) {
    if (elf_version(EV_CURRENT) == EV_NONE) {
      m_why = "libelf is out of date";
    } else if (image.size() < EI_NIDENT || std::memcmp(image.data(), ELFMAG, SELFMAG) != 0) {
      m_why = "not an ELF file";
    } else {
      m_copy = std::make_unique_for_overwrite<char[]>(image.size());
      std::memcpy(m_copy.get(), image.data(), image.size());
      m_elf = elf_memory(m_copy.get(), image.size());
      if (m_elf == nullptr) m_why = std::string("not an ELF file: ") + elf_errmsg(-1);
    }
  }
  ~ElfImage() {
    if (m_elf != nullptr) elf_end(m_elf);
  }
  ElfImage(const ElfImage&) = delete;
  ElfImage& operator=(const ElfImage&) = delete;

  Elf* Get() const { return m_elf; }
  const std::string& Why() const { return m_why; }

 private:
  std::unique_ptr<char[]> m_copy;
  Elf* m_elf = nullptr;
  std::string m_why;
};

// A library file opened with libelf over its descriptor. libelf then reads
// each header and table when it is asked for, with bounded reads (pread)
// checked against the file's size: a check costs what it reads, however
// large the file. Nothing is mapped, so a file cut short while it is read
// gives a read error, never a signal.
class ElfFile {
 public:
  explicit ElfFile(const std::string& path) {
    // Not blocking: a named pipe is no library, and is not waited on.
    m_fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat status {};
    if (m_fd < 0 || fstat(m_fd, &status) != 0) return;
    m_readable = true;
    if (!S_ISREG(status.st_mode)) {
      m_why = "not a regular file";
      return;
    }
    m_size = static_cast<std::uint64_t>(status.st_size);
    unsigned char magic[SELFMAG] = {};
    if (elf_version(EV_CURRENT) == EV_NONE) {
      m_why = "libelf is out of date";
    } else if (m_size < EI_NIDENT || pread(m_fd, magic, SELFMAG, 0) != SELFMAG ||
               std::memcmp(magic, ELFMAG, SELFMAG) != 0) {
      m_why = "not an ELF file";
    } else {
      m_elf = elf_begin(m_fd, ELF_C_READ, nullptr);
      if (m_elf == nullptr) m_why = std::string("not an ELF file: ") + elf_errmsg(-1);
    }
  }
  ~ElfFile() {
    if (m_elf != nullptr) elf_end(m_elf);
    if (m_fd >= 0) close(m_fd);
  }
  ElfFile(const ElfFile&) = delete;
  ElfFile& operator=(const ElfFile&) = delete;

  // False when the file cannot be opened.
  bool Readable() const { return m_readable; }
  std::uint64_t Size() const { return m_size; }
  Elf* Get() const { return m_elf; }
  int Descriptor() const { return m_fd; }
  const std::string& Why() const { return m_why; }

 private:
  int m_fd = -1;
  bool m_readable = false;
  std::uint64_t m_size = 0;
  Elf* m_elf = nullptr;
  std::string m_why;
};
}  // namespace

std::vector<std::string> ElfExports(std::span<const unsigned char> image, std::string* error) {
  const ElfImage elf(image);
  if (elf.Get() == nullptr) return Fail(error, elf.Why());
  return ElfSymbols(elf.Get(), error);
}

std::string ElfDamage(std::span<const unsigned char> image) {
  const ElfImage elf(image);
  if (elf.Get() == nullptr) return elf.Why();
  const MemorySource source(image);
  return ElfImageDamage(elf.Get(), source);
}
#endif

std::string LibraryFileDamage(const std::string& path) {
#if defined(_WIN32)
  return PeFileDamage(path);
#else
  const ElfFile elf(path);
  if (!elf.Readable()) return "";  // the loader names what is missing
  const DescriptorSource source(elf.Descriptor(), elf.Size());
  std::string why = elf.Get() == nullptr ? elf.Why() : ElfImageDamage(elf.Get(), source);
  if (!why.empty()) TryMemoryOfFile(path);
  return why;
#endif
}

std::vector<std::string> ExportedSymbols(const std::string& path, std::string* error) {
  return ExportedSymbolsEndingIn(path, "", error);
}

std::vector<std::string> ExportedSymbolsEndingIn(const std::string& path, std::string_view suffix, std::string* error) {
#if defined(_WIN32)
  std::vector<std::string> names = PeFileExports(path, error);
  std::erase_if(names, [&](const std::string& name) { return !name.ends_with(suffix); });
  return names;
#else
  const ElfFile elf(path);
  if (!elf.Readable()) return Fail(error, path + ": cannot be read");
  std::string why = elf.Why();
  std::vector<std::string> names;
  if (elf.Get() != nullptr) names = ElfSymbols(elf.Get(), &why, suffix);
  if (!why.empty()) {
    TryMemoryOfFile(path);
    return Fail(error, path + ": " + why);
  }
  return names;
#endif
}

}  // namespace hlx
