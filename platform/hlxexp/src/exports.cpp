#include "hlxexp/exports.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <utility>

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
// ELF file open in libelf.
std::vector<std::string> ElfSymbols(Elf* elf, std::string* error) {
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

// What a walk over a relocation table found.
enum class Places { kInside, kOutside, kUnreadable };

// Whether each of the count relocations of entry bytes each at offset in
// the file writes its width bytes (the class's word) inside a segment. The
// place is each entry's first word, in the file's byte order. The table is
// read a piece at a time into one buffer: a library has tens of thousands
// of relocations, and reading them whole into new memory cost more than
// walking them.
Places RelocationsInMemory(const Source& file, GElf_Off offset, std::uint64_t count, std::size_t entry, int width,
                           bool msb, const std::vector<Segment>& loads) {
  constexpr std::uint64_t kPiece = 4096;  // entries read at a time
  std::vector<unsigned char> buffer(static_cast<std::size_t>(std::min(count, kPiece)) * entry);
  const std::uint64_t length = static_cast<std::uint64_t>(width);
  // The places a word may start at in the segment found last (relocations
  // come mostly in address order): [first, first + span].
  bool found = false;
  std::uint64_t first = 0, span = 0;
  for (std::uint64_t done = 0; done < count;) {
    const std::uint64_t n = std::min(count - done, kPiece);
    if (!file.Get(offset + done * entry, static_cast<std::size_t>(n * entry), buffer.data())) return Places::kUnreadable;
    for (std::uint64_t i = 0; i < n; ++i) {
      const unsigned char* word = buffer.data() + i * entry;
      std::uint64_t address = 0;
      if (!msb && width == 8 && std::endian::native == std::endian::little) {
        std::memcpy(&address, word, 8);
      } else {
        for (int b = 0; b < width; ++b) {
          const int at = msb ? b : width - 1 - b;
          address = address << 8 | word[at];
        }
      }
      if (found && address >= first && address - first <= span) continue;
      found = false;
      for (const Segment& s : loads)
        if (InMemory(s, address, length)) {
          found = true;
          first = s.address;
          span = s.memorySize - length;
          break;
        }
      if (!found) return Places::kOutside;
    }
    done += n;
  }
  return Places::kInside;
}

// The n words (in the file's byte order) at a file offset.
bool Words(Elf* elf, GElf_Off offset, std::size_t n, std::uint32_t* out) {
  Elf_Data* data = elf_getdata_rawchunk(elf, static_cast<int64_t>(offset), n * 4, ELF_T_WORD);
  if (data == nullptr || data->d_size < n * 4) return false;
  std::memcpy(out, data->d_buf, n * 4);
  return true;
}

std::string ElfImageDamage(Elf* elf, const Source& source) {
  const std::uint64_t size = source.Size();
  GElf_Ehdr file;
  if (elf_kind(elf) != ELF_K_ELF || gelf_getehdr(elf, &file) == nullptr) return "bad ELF header";
  if (file.e_type != ET_DYN) return "not a shared library";
  std::size_t count = 0;
  if (elf_getphdrnum(elf, &count) != 0 || count == 0 || file.e_phentsize != gelf_fsize(elf, ELF_T_PHDR, 1, EV_CURRENT) ||
      file.e_phoff > size || count * std::uint64_t{file.e_phentsize} > size - file.e_phoff)
    return "bad program header table";
  std::vector<Segment> loads;
  GElf_Phdr dynamic{};
  for (std::size_t i = 0; i < count; ++i) {
    GElf_Phdr ph;
    if (gelf_getphdr(elf, static_cast<int>(i), &ph) == nullptr) return "bad program header table";
    if (ph.p_type != PT_LOAD && ph.p_type != PT_DYNAMIC) continue;
    if (ph.p_offset > size || ph.p_filesz > size - ph.p_offset)
      return "segment " + std::to_string(i) + " lies past the end of the file (" + std::to_string(size) + " bytes)";
    if (ph.p_filesz > ph.p_memsz) return "segment " + std::to_string(i) + " has more file data than memory";
    if (ph.p_type == PT_LOAD)
      loads.push_back(Segment{ph.p_vaddr, ph.p_filesz, ph.p_memsz, ph.p_offset});
    else
      dynamic = ph;
  }
  if (loads.empty()) return "no loadable segment";
  if (dynamic.p_type != PT_DYNAMIC) return "no dynamic section";
  if (!InFile(loads, dynamic.p_vaddr, dynamic.p_filesz)) return "the dynamic section lies outside the segments";

  // The dynamic entries, up to DT_NULL.
  Elf_Data* entries = elf_getdata_rawchunk(elf, static_cast<int64_t>(dynamic.p_offset), dynamic.p_filesz, ELF_T_DYN);
  const std::size_t entry = gelf_fsize(elf, ELF_T_DYN, 1, EV_CURRENT);
  if (entries == nullptr || entry == 0) return "bad dynamic section";
  std::map<GElf_Sxword, GElf_Xword> tags;
  std::vector<GElf_Xword> names;  // string table offsets
  bool ended = false;
  for (std::size_t i = 0; i < entries->d_size / entry && !ended; ++i) {
    GElf_Dyn d;
    if (gelf_getdyn(entries, static_cast<int>(i), &d) == nullptr) return "bad dynamic section";
    ended = d.d_tag == DT_NULL;
    if (d.d_tag == DT_NEEDED || d.d_tag == DT_SONAME || d.d_tag == DT_RPATH || d.d_tag == DT_RUNPATH)
      names.push_back(d.d_un.d_val);
    else
      tags[d.d_tag] = d.d_un.d_val;
  }
  if (!ended) return "the dynamic section has no end";
  auto has = [&](GElf_Sxword tag) { return tags.count(tag) != 0; };
  auto value = [&](GElf_Sxword tag) { return has(tag) ? tags[tag] : GElf_Xword{0}; };
  if (!has(DT_STRTAB) || !has(DT_SYMTAB)) return "no dynamic string or symbol table";
  // Tables and their sizes.
  struct Table {
    GElf_Sxword at, size;
    const char* name;
  };
  static const Table tables[] = {
      {DT_STRTAB, DT_STRSZ, "string table"},     {DT_RELA, DT_RELASZ, "relocation table"},
      {DT_REL, DT_RELSZ, "relocation table"},    {DT_JMPREL, DT_PLTRELSZ, "procedure relocation table"},
      {DT_INIT_ARRAY, DT_INIT_ARRAYSZ, "initialiser array"}, {DT_FINI_ARRAY, DT_FINI_ARRAYSZ, "finaliser array"},
  };
  for (const Table& t : tables)
    if (has(t.at) && !InFile(loads, value(t.at), value(t.size)))
      return std::string("the dynamic ") + t.name + " lies outside the segments";
  static const std::pair<GElf_Sxword, std::uint64_t> places[] = {
      {DT_SYMTAB, 1}, {DT_HASH, 8}, {DT_GNU_HASH, 16}, {DT_VERSYM, 2}, {DT_VERNEED, 16},
      {DT_VERDEF, 20}, {DT_INIT, 1},  {DT_FINI, 1},
  };
  for (const auto& [tag, length] : places)
    if (has(tag) && !InFile(loads, value(tag), length)) return "a dynamic entry points outside the segments";
  for (GElf_Xword name : names)
    if (name >= value(DT_STRSZ)) return "a needed library's name lies outside the string table";

  // The hash tables' extents, from their headers.
  GElf_Off at = 0;
  std::uint32_t head[4] = {};
  if (has(DT_HASH) && (!InFile(loads, value(DT_HASH), 8, &at) || !Words(elf, at, 2, head) ||
                       !InFile(loads, value(DT_HASH), 8 + 4 * (std::uint64_t{head[0]} + head[1]))))
    return "bad hash table";
  if (has(DT_GNU_HASH) &&
      (!InFile(loads, value(DT_GNU_HASH), 16, &at) || !Words(elf, at, 4, head) ||
       !InFile(loads, value(DT_GNU_HASH),
               16 + std::uint64_t{head[2]} * (file.e_ident[EI_CLASS] == ELFCLASS64 ? 8 : 4) + 4 * std::uint64_t{head[0]})))
    return "bad hash table";

  // Every relocation writes inside a segment.
  const bool wide = file.e_ident[EI_CLASS] == ELFCLASS64;
  const bool msb = file.e_ident[EI_DATA] == ELFDATA2MSB;
  for (const Table& t : {tables[1], tables[2], tables[3]}) {
    if (!has(t.at) || !InFile(loads, value(t.at), value(t.size), &at)) continue;
    const bool rela = t.at == DT_RELA || (t.at == DT_JMPREL && value(DT_PLTREL) == DT_RELA);
    const std::size_t one = gelf_fsize(elf, rela ? ELF_T_RELA : ELF_T_REL, 1, EV_CURRENT);
    if (one == 0) return std::string("bad ") + t.name;
    switch (RelocationsInMemory(source, at, value(t.size) / one, one, wide ? 8 : 4, msb, loads)) {
      case Places::kInside:
        break;
      case Places::kOutside:
        return std::string("a relocation in the ") + t.name + " writes outside the segments";
      case Places::kUnreadable:
        return std::string("bad ") + t.name;
    }
  }
  return "";
}

// An image in memory opened with libelf. libelf reads an image in place
// and may convert parts of it: it gets a copy of its own.
class ElfImage {
 public:
  explicit ElfImage(std::span<const unsigned char> image) {
    if (elf_version(EV_CURRENT) == EV_NONE) {
      m_why = "libelf is out of date";
    } else if (image.size() < EI_NIDENT || std::memcmp(image.data(), ELFMAG, SELFMAG) != 0) {
      m_why = "not an ELF file";
    } else {
      const char* bytes = reinterpret_cast<const char*>(image.data());
      m_copy.assign(bytes, bytes + image.size());
      m_elf = elf_memory(m_copy.data(), m_copy.size());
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
  std::vector<char> m_copy;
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
  if (elf.Get() == nullptr) return elf.Why();
  const DescriptorSource source(elf.Descriptor(), elf.Size());
  return ElfImageDamage(elf.Get(), source);
#endif
}

std::vector<std::string> ExportedSymbols(const std::string& path, std::string* error) {
#if defined(_WIN32)
  return PeFileExports(path, error);
#else
  const ElfFile elf(path);
  if (!elf.Readable()) return Fail(error, path + ": cannot be read");
  std::string why = elf.Why();
  std::vector<std::string> names;
  if (elf.Get() != nullptr) names = ElfSymbols(elf.Get(), &why);
  if (!why.empty()) return Fail(error, path + ": " + why);
  return names;
#endif
}

}  // namespace hlx
