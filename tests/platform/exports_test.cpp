// The host's readers of library files' export tables, on small library
// files with a known export table, whole and damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "hlxexp/exports.h"
#include "support/exports.h"

#if !defined(_WIN32)
#include <elf.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using Reader = std::function<std::vector<std::string>(std::span<const unsigned char>, std::string*)>;

struct Fixture {
  const char* file;
  Reader read;
  std::vector<std::string> names;  // in table order
};

std::vector<Fixture> Fixtures() {
  // PE export names are sorted; ELF symbols are in the linker's order.
  const std::vector<std::string> pe = {"ALPHAFactory", "BETAFactory", "KHInitialize", "keep"};
  return {
#if !defined(_WIN32)
      {"exports.so", hlx::ElfExports, {"KHInitialize", "keep", "ALPHAFactory", "BETAFactory"}},
#endif
      {"exports-i686.dll", hlx::PeExports, pe},
      {"exports-x86_64.dll", hlx::PeExports, pe},
  };
}

using brindle::testing::FileBytes;

// Runs check on every image of whole with one 4-byte word overwritten (by
// extreme and zero values), at every offset or every step-th, and on every
// truncation of it.
template <class Check>
void EachDamagedImage(const std::vector<unsigned char>& whole, Check&& check, std::size_t step = 1) {
  for (std::size_t at = 0; at + 4 <= whole.size(); at += step) {
    for (std::uint32_t value : {0xffffffffu, 0x80000000u, 0x7ffffff0u, 0u}) {
      std::vector<unsigned char> image = whole;
      for (int i = 0; i < 4; ++i) image[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
      check(image);
    }
  }
  for (std::size_t size = 0; size < whole.size(); ++size)
    check(std::vector<unsigned char>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
}

TEST(ExportTables, ReadsTheExportTablesOfSmallLibraries) {
  for (const Fixture& f : Fixtures()) {
    SCOPED_TRACE(f.file);
    std::vector<unsigned char> image = FileBytes(std::string(BRINDLE_TEST_DATA) + "/" + f.file);
    ASSERT_FALSE(image.empty());
    std::string error;
    EXPECT_EQ(f.read(image, &error), f.names);
    EXPECT_EQ(error, "");
  }
}

// Every word of each file overwritten in turn with values that break
// offsets, sizes and counts, and every truncation: each read either gives
// names or an error, and never reads outside the image (the sanitizer
// build sees every such read).
TEST(ExportTables, DamagedFilesGiveAnErrorNotAReadOutsideTheFile) {
  for (const Fixture& f : Fixtures()) {
    SCOPED_TRACE(f.file);
    const std::vector<unsigned char> whole = FileBytes(std::string(BRINDLE_TEST_DATA) + "/" + f.file);
    ASSERT_FALSE(whole.empty());
    int errors = 0;
    auto check = [&](const std::vector<unsigned char>& image) {
      std::string error;
      std::vector<std::string> names = f.read(image, &error);
      EXPECT_TRUE(error.empty() || names.empty()) << error;
      errors += !error.empty();
    };
    EachDamagedImage(whole, check);
    EXPECT_GT(errors, 0);
  }
}

// The structure check before loading: the small libraries and the model
// library are sound; every overwritten word and every truncation is judged
// without a read outside the image, and a file cut short of its segments
// is damaged.
TEST(LibraryFiles, TheStructureCheckPassesSoundFilesAndReadsNothingOutside) {
  using Check = std::function<std::string(std::span<const unsigned char>)>;
  const std::pair<std::string, Check> files[] = {
#if !defined(_WIN32)
      {std::string(BRINDLE_TEST_DATA) + "/exports.so", hlx::ElfDamage},
#endif
      {std::string(BRINDLE_TEST_DATA) + "/exports-i686.dll", hlx::PeDamage},
      {std::string(BRINDLE_TEST_DATA) + "/exports-x86_64.dll", hlx::PeDamage},
  };
  for (const auto& [path, check] : files) {
    SCOPED_TRACE(path);
    const std::vector<unsigned char> whole = FileBytes(path);
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(check(whole), "");
    EachDamagedImage(whole, check);
    EXPECT_NE(check(std::vector<unsigned char>(whole.begin(), whole.begin() + 1024)), "");
  }
  EXPECT_EQ(hlx::LibraryFileDamage(BRINDLE_LIBRARY_PATH), "");
  EXPECT_EQ(hlx::LibraryFileDamage(std::string(BRINDLE_TEST_DATA) + "/no-such-file"), "") << "the loader says why";
  EXPECT_NE(hlx::LibraryFileDamage(std::string(BRINDLE_TEST_DATA) + "/exports.c"), "");
}

// A linker may start the part made read-only after relocation at the very
// end of the code segment (the code ends on a page boundary, and the data
// segment follows it at once). The part is judged against the segment it
// lies in, not the one that ends where it starts: here the code segment
// of the small library is stretched to end at the part's start, and the
// part to longer than the room left in the code segment's last page.
TEST(LibraryFiles, AReadOnlyPartStartingWhereTheCodeEndsIsSound) {
#if defined(_WIN32)
  GTEST_SKIP() << "the small ELF library";
#else
  std::vector<unsigned char> image = FileBytes(std::string(BRINDLE_TEST_DATA) + "/exports.so");
  ASSERT_GT(image.size(), sizeof(Elf64_Ehdr));
  Elf64_Ehdr file;
  std::memcpy(&file, image.data(), sizeof file);
  const auto header = [&](std::size_t i) { return file.e_phoff + i * file.e_phentsize; };
  std::vector<std::size_t> loads;
  std::size_t relro = 0;
  for (std::size_t i = 0; i < file.e_phnum; ++i) {
    Elf64_Phdr ph;
    std::memcpy(&ph, image.data() + header(i), sizeof ph);
    if (ph.p_type == PT_LOAD) loads.push_back(header(i));
    if (ph.p_type == PT_GNU_RELRO) relro = header(i);
  }
  ASSERT_EQ(loads.size(), 2u);
  ASSERT_NE(relro, 0u);
  Elf64_Phdr code, data, part;
  std::memcpy(&code, image.data() + loads[0], sizeof code);
  std::memcpy(&data, image.data() + loads[1], sizeof data);
  std::memcpy(&part, image.data() + relro, sizeof part);
  ASSERT_EQ(part.p_vaddr, data.p_vaddr);
  ASSERT_LT(code.p_vaddr + code.p_memsz, part.p_vaddr);
  code.p_memsz = part.p_vaddr - code.p_vaddr;  // the code ends where the part starts
  data.p_memsz = 0x30000;                       // the data segment is long (as its zeroed data may be)
  part.p_memsz = 0x20000;                       // and so is the part, past the code's last 64 KiB page
  std::memcpy(image.data() + loads[0], &code, sizeof code);
  std::memcpy(image.data() + loads[1], &data, sizeof data);
  std::memcpy(image.data() + relro, &part, sizeof part);
  EXPECT_EQ(hlx::ElfDamage(image), "");
  // Past the data segment's last page, it is damaged.
  part.p_memsz = 0x40000;
  std::memcpy(image.data() + relro, &part, sizeof part);
  EXPECT_EQ(hlx::ElfDamage(image), "the read-only part after relocation lies outside the segments");
#endif
}

// The file readers read only where they look, but judge as the readers of
// the whole image do: on each small library, every truncation and every
// aligned word overwritten gives the same names, and an error or damage
// exactly where the image's reader finds one (libelf's words for it may
// differ).
// The files are memory files, which Windows lacks; the PE file reader is
// the same code on both.
TEST(LibraryFiles, FileReadersAgreeWithTheImageReaders) {
#if defined(_WIN32)
  GTEST_SKIP() << "needs memory files (memfd_create)";
#else
  using Names = std::function<std::vector<std::string>(const std::string&, std::string*)>;
  using Damage = std::function<std::string(const std::string&)>;
  using ImageDamage = std::function<std::string(std::span<const unsigned char>)>;
  struct Readers {
    const char* file;
    Reader names;
    Names fileNames;
    ImageDamage damage;
    Damage fileDamage;
    Names factories;  // the file's names that end in "Factory", where the system reads such files
  };
  const Names factories = [](const std::string& path, std::string* error) {
    return hlx::ExportedSymbolsEndingIn(path, "Factory", error);
  };
  const Readers readers[] = {
      {"exports.so", hlx::ElfExports, hlx::ExportedSymbols, hlx::ElfDamage, hlx::LibraryFileDamage, factories},
      {"exports-i686.dll", hlx::PeExports, hlx::PeFileExports, hlx::PeDamage, hlx::PeFileDamage, {}},
      {"exports-x86_64.dll", hlx::PeExports, hlx::PeFileExports, hlx::PeDamage, hlx::PeFileDamage, {}},
  };
  const int fd = memfd_create("file-readers-agree", MFD_CLOEXEC);
  ASSERT_GE(fd, 0);
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  for (const Readers& r : readers) {
    SCOPED_TRACE(r.file);
    const std::vector<unsigned char> whole = FileBytes(std::string(BRINDLE_TEST_DATA) + "/" + r.file);
    ASSERT_FALSE(whole.empty());
    int differences = 0;
    auto check = [&](const std::vector<unsigned char>& image) {
      ASSERT_EQ(ftruncate(fd, 0), 0);
      ASSERT_EQ(pwrite(fd, image.data(), image.size(), 0), static_cast<ssize_t>(image.size()));
      std::string error, fileError;
      const std::vector<std::string> names = r.names(image, &error);
      const std::vector<std::string> fileNames = r.fileNames(path, &fileError);
      const std::string damage = r.damage(image), fileDamage = r.fileDamage(path);
      if ((names != fileNames || error.empty() != fileError.empty() || damage.empty() != fileDamage.empty()) &&
          ++differences <= 3)
        ADD_FAILURE() << "size " << image.size() << ": " << error << " / " << fileError << "; " << damage << " / "
                      << fileDamage;
      // The names kept by their ending are those of the whole list, and
      // fail alike.
      if (!r.factories) return;
      std::vector<std::string> kept = fileNames;
      std::erase_if(kept, [](const std::string& name) { return !name.ends_with("Factory"); });
      std::string factoryError;
      if ((r.factories(path, &factoryError) != kept || factoryError != fileError) && ++differences <= 3)
        ADD_FAILURE() << "size " << image.size() << ": the names ending in Factory differ (" << factoryError << ")";
    };
    check(whole);
    EachDamagedImage(whole, check, 4);
    EXPECT_EQ(differences, 0);
  }
  close(fd);
#endif
}

#if !defined(_WIN32)
// The model library's file, read whole: a 64-bit little-endian ELF file.
struct ModelLibrary {
  std::vector<unsigned char> whole;
  Elf64_Ehdr file{};
  void Read() {
    whole = FileBytes(BRINDLE_LIBRARY_PATH);
    ASSERT_GT(whole.size(), sizeof(Elf64_Ehdr));
    std::memcpy(&file, whole.data(), sizeof file);
    ASSERT_EQ(file.e_ident[EI_CLASS], ELFCLASS64);
    ASSERT_EQ(file.e_ident[EI_DATA], ELFDATA2LSB);
  }
  Elf64_Shdr Section(std::size_t i) const {
    Elf64_Shdr s;
    std::memcpy(&s, whole.data() + file.e_shoff + i * file.e_shentsize, sizeof s);
    return s;
  }
  // A copy of the file in memory, which the checks of a file read.
  int fd = -1;
  std::string path;
  ModelLibrary() = default;
  ModelLibrary(const ModelLibrary&) = delete;
  ModelLibrary& operator=(const ModelLibrary&) = delete;
  ~ModelLibrary() {
    if (fd >= 0) close(fd);
  }
  void Copy(const char* name) {
    fd = memfd_create(name, MFD_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, whole.data(), whole.size(), 0), static_cast<ssize_t>(whole.size()));
    path = "/proc/self/fd/" + std::to_string(fd);
  }
  // The word planted at the file offset at, in the image and the copy
  // alike: the checks of both give the damage; the own word is put back.
  void ExpectPlanted(std::size_t at, std::uint64_t word, const std::string& damage) {
    std::uint64_t own = 0;
    ASSERT_NO_FATAL_FAILURE(Put(at, word, &own));
    EXPECT_EQ(hlx::ElfDamage(whole), damage);
    EXPECT_EQ(hlx::LibraryFileDamage(path), damage);
    ASSERT_NO_FATAL_FAILURE(Put(at, own));
  }
  // The word put at the file offset at, in the image and the copy alike;
  // the word it replaces kept in *own.
  void Put(std::size_t at, std::uint64_t word, std::uint64_t* own = nullptr) {
    if (own != nullptr) std::memcpy(own, whole.data() + at, sizeof *own);
    std::memcpy(whole.data() + at, &word, sizeof word);
    ASSERT_EQ(pwrite(fd, &word, sizeof word, static_cast<off_t>(at)), 8);
  }
  // The section of the given type, empty where there is none.
  Elf64_Shdr SectionOf(std::uint32_t type) const {
    for (std::size_t i = 0; i < file.e_shnum; ++i)
      if (const Elf64_Shdr s = Section(i); s.sh_type == type && (s.sh_flags & SHF_INFO_LINK) == 0) return s;
    return Elf64_Shdr{};
  }
  // The places its packed relative relocations (.relr.dyn) relocate, in
  // their order: an even entry is a place, an odd one a bitmap of the 63
  // words after the last place (bit 1 the first of them).
  std::vector<std::uint64_t> PackedPlaces() const {
    const Elf64_Shdr packed = SectionOf(SHT_RELR);
    std::vector<std::uint64_t> places;
    std::uint64_t next = 0;
    for (std::size_t r = 0; r < packed.sh_size / 8; ++r) {
      std::uint64_t e;
      std::memcpy(&e, whole.data() + packed.sh_offset + 8 * r, 8);
      if (e % 2 == 0) {
        places.push_back(e);
        next = e + 8;
        continue;
      }
      for (int bit = 1; bit < 64; ++bit)
        if ((e >> bit & 1) != 0) places.push_back(next + 8 * (bit - 1));
      next += 63 * 8;
    }
    return places;
  }
  // The file offset of the word at an address of the segments' file data.
  std::size_t OffsetOf(std::uint64_t address) const {
    for (std::size_t i = 0; i < file.e_phnum; ++i) {
      Elf64_Phdr ph;
      std::memcpy(&ph, whole.data() + file.e_phoff + i * file.e_phentsize, sizeof ph);
      if (ph.p_type == PT_LOAD && address >= ph.p_vaddr && address + 8 <= ph.p_vaddr + ph.p_filesz)
        return static_cast<std::size_t>(ph.p_offset + (address - ph.p_vaddr));
    }
    ADD_FAILURE() << "no file data at " << address;
    return 0;
  }
  // A word of one of the arrays (initialiser, pre-initialiser or finaliser
  // arrays) as a relative relocation fills it: the array (its place among
  // arrays), the word's entry in it, where the relocation's addend lies in
  // the file (a packed relocation's is the word itself), and the address the
  // word is given.
  struct ArrayWord {
    std::size_t array, entry, addend;
    std::uint64_t target;
  };
  // Every such word, in the order of the relocation table, then of the
  // packed one.
  std::vector<ArrayWord> RelativeWordsOf(const std::vector<Elf64_Shdr>& arrays) const {
    const Elf64_Shdr relocations = SectionOf(SHT_RELA);
    std::vector<ArrayWord> words;
    const auto add = [&](std::uint64_t place, std::size_t addend, std::uint64_t target) {
      for (std::size_t a = 0; a < arrays.size(); ++a)
        if (place >= arrays[a].sh_addr && place < arrays[a].sh_addr + arrays[a].sh_size)
          words.push_back({a, static_cast<std::size_t>((place - arrays[a].sh_addr) / 8), addend, target});
    };
    for (std::size_t r = 0; r < relocations.sh_size / sizeof(Elf64_Rela); ++r) {
      Elf64_Rela rela;
      std::memcpy(&rela, whole.data() + relocations.sh_offset + r * sizeof rela, sizeof rela);
      if (ELF64_R_TYPE(rela.r_info) != R_X86_64_RELATIVE) continue;
      add(rela.r_offset, relocations.sh_offset + r * sizeof rela + offsetof(Elf64_Rela, r_addend),
          static_cast<std::uint64_t>(rela.r_addend));
    }
    for (std::uint64_t place : PackedPlaces()) {
      const std::size_t at = OffsetOf(place);
      std::uint64_t target;
      std::memcpy(&target, whole.data() + at, 8);
      add(place, at, target);
    }
    return words;
  }
};
#endif

// The model library's relocation table is long (about 80,000 entries):
// one relocation whose place lies outside the segments is found wherever
// it stands, by the check of the file and of the image alike, and so is
// one whose word runs past the end of the last segment by a few bytes,
// one of a type the loader does not know and one that names no symbol of
// the table. A relocation that binds an initialiser to a symbol decides
// what it calls: the word the file holds there is not judged.
TEST(LibraryFiles, ADamagedRelocationIsFoundAnywhereInALongRelocationTable) {
#if defined(_WIN32)
  GTEST_SKIP() << "the model library is an ELF file here";
#else
  // Where .rela.dyn lies, and where the last segment ends in memory.
  ModelLibrary library;
  ASSERT_NO_FATAL_FAILURE(library.Read());
  std::vector<unsigned char>& whole = library.whole;
  const Elf64_Ehdr& file = library.file;
  const auto section = [&](std::size_t i) { return library.Section(i); };
  const Elf64_Shdr names = section(file.e_shstrndx);
  Elf64_Shdr table{};
  for (std::size_t i = 0; i < file.e_shnum; ++i)
    if (std::string(reinterpret_cast<const char*>(whole.data() + names.sh_offset + section(i).sh_name)) == ".rela.dyn")
      table = section(i);
  std::uint64_t end = 0;
  for (std::size_t i = 0; i < file.e_phnum; ++i) {
    Elf64_Phdr ph;
    std::memcpy(&ph, whole.data() + file.e_phoff + i * file.e_phentsize, sizeof ph);
    if (ph.p_type == PT_LOAD) end = std::max<std::uint64_t>(end, ph.p_vaddr + ph.p_memsz);
  }
  const std::size_t count = table.sh_size / sizeof(Elf64_Rela);
  ASSERT_GT(count, 10000u);
  const std::uint64_t symbols = library.SectionOf(SHT_DYNSYM).sh_size / sizeof(Elf64_Sym);
  ASSERT_GT(symbols, 1u);

  // A relocation that binds a symbol, past the middle where there is one:
  // the relative ones come first, as many as the count the file gives,
  // packed apart or in this table as the link made them.
  const auto typeOf = [&](std::size_t entry) {
    Elf64_Rela r;
    std::memcpy(&r, whole.data() + table.sh_offset + entry * sizeof r, sizeof r);
    return ELF64_R_TYPE(r.r_info);
  };
  std::size_t symbolic = count;
  for (std::size_t k = 0; k < count && symbolic == count; ++k)
    if (const std::size_t entry = (count / 2 + k) % count; typeOf(entry) == R_X86_64_64) symbolic = entry;
  ASSERT_LT(symbolic, count);

  ASSERT_NO_FATAL_FAILURE(library.Copy("long-relocation-table"));
  const std::string outside = "a relocation in the relocation table writes outside the segments";
  const auto relocation = [](std::size_t entry) {
    return "relocation " + std::to_string(entry) + " of the relocation table";
  };
  // The word planted: the place (0) or the symbol and type (8).
  struct Case {
    std::size_t entry, field;
    std::uint64_t word;
    std::string damage;
  } cases[] = {
      {0, 0, 0x7ffffffffff00000, outside},
      {1023, 0, 0x7ffffffffff00000, outside},
      {1024, 0, 0x7ffffffffff00000, outside},
      {4095, 0, 0x7ffffffffff00000, outside},
      {4096, 0, 0x7ffffffffff00000, outside},
      {count / 2, 0, 0x7ffffffffff00000, outside},
      {count - 1, 0, 0x7ffffffffff00000, outside},
      {count - 1, 0, end - 4, outside},  // its eight bytes cross the end
      {count - 1, 0, end - 8, ""},
      {symbolic, 8, symbols << 32 | R_X86_64_64,
       relocation(symbolic) + " names no symbol of the table (" + std::to_string(symbols) + ")"},
      {count - 1, 8, std::uint64_t{1} << 32 | R_X86_64_GOT32,
       relocation(count - 1) + " is of a type the loader does not know (" + std::to_string(R_X86_64_GOT32) + ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("entry " + std::to_string(c.entry) + " of " + std::to_string(count) + ", word " +
                 std::to_string(c.field) + " " + std::to_string(c.word));
    ASSERT_NO_FATAL_FAILURE(
        library.ExpectPlanted(table.sh_offset + c.entry * sizeof(Elf64_Rela) + c.field, c.word, c.damage));
  }

  // The first initialiser made to call data (the array itself), then bound
  // to a symbol by a relocation of the table moved to write it.
  const std::uint64_t initialiser = library.SectionOf(SHT_INIT_ARRAY).sh_addr;
  std::uint64_t own = 0;
  // Where a relocation of the table writes the entry, the word the file
  // holds there is its addend's place, not what it calls: judged only
  // where the relative relocations are packed and the word is the address.
  bool written = false;
  for (std::size_t entry = 0; entry < count && !written; ++entry) {
    Elf64_Rela r;
    std::memcpy(&r, whole.data() + table.sh_offset + entry * sizeof r, sizeof r);
    written = r.r_offset == initialiser;
  }
  ASSERT_NO_FATAL_FAILURE(library.Put(library.OffsetOf(initialiser), initialiser, &own));
  if (!written) {
    EXPECT_EQ(hlx::LibraryFileDamage(library.path), "entry 0 of the initialiser array points outside the code");
  }
  ASSERT_NO_FATAL_FAILURE(library.ExpectPlanted(table.sh_offset + symbolic * sizeof(Elf64_Rela), initialiser, ""));
  ASSERT_NO_FATAL_FAILURE(library.Put(library.OffsetOf(initialiser), own));
#endif
}

// The library's relative relocations packed (.relr.dyn, where the linker
// packs them): a place outside the segments, a bitmap before any place,
// and a word at a place that points outside the segments are each found,
// by the check of the file and of the image alike, naming the entry; the
// table as built passes.
TEST(LibraryFiles, APackedRelocationIsCheckedAsAnyRelativeOne) {
#if defined(_WIN32)
  GTEST_SKIP() << "the model library is an ELF file here";
#else
  ModelLibrary library;
  ASSERT_NO_FATAL_FAILURE(library.Read());
  const Elf64_Shdr packed = library.SectionOf(SHT_RELR);
  if (packed.sh_size == 0) GTEST_SKIP() << "this build's linker does not pack relative relocations";
  const std::size_t count = packed.sh_size / 8;
  const std::vector<std::uint64_t> places = library.PackedPlaces();
  ASSERT_GT(places.size(), 10000u);
  ASSERT_GT(count, 2u);
  std::uint64_t last;
  std::memcpy(&last, library.whole.data() + packed.sh_offset + 8 * (count - 1), 8);
  ASSERT_EQ(last % 2, 1u) << "the table ends in a bitmap";

  ASSERT_NO_FATAL_FAILURE(library.Copy("packed-relocations"));
  EXPECT_EQ(hlx::LibraryFileDamage(library.path), "");
  const auto entry = [](std::size_t i) { return "entry " + std::to_string(i) + " of the relative relocation table"; };
  const std::uint64_t far = 0x7ffffffffff00000;
  struct Case {
    std::string what;
    std::size_t at;  // where the word planted lies in the file
    std::uint64_t word;
    std::string damage;
  } cases[] = {
      {"the first place outside", packed.sh_offset, far, entry(0) + " relocates a word outside the segments"},
      {"the last entry a place outside", packed.sh_offset + 8 * (count - 1), far,
       entry(count - 1) + " relocates a word outside the segments"},
      {"a bitmap first", packed.sh_offset, 3, entry(0) + " is a bitmap with no address before it"},
      {"the first word pointing outside", library.OffsetOf(places.front()), far,
       entry(0) + " relocates a word that points outside the segments"},
      {"a word of the last bitmap pointing outside", library.OffsetOf(places.back()), far,
       entry(count - 1) + " relocates a word that points outside the segments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(library.ExpectPlanted(c.at, c.word, c.damage));
  }
#endif
}

// An initialiser moved into the function it called (its relative
// relocation's addend one byte on) is refused naming that function, found
// in the library's full symbol table wherever it stands in it; the
// initialisers as built pass.
TEST(LibraryFiles, AnInitialiserInsideAFunctionIsRefusedNamingIt) {
#if defined(_WIN32)
  GTEST_SKIP() << "the model library is an ELF file here";
#else
  ModelLibrary library;
  ASSERT_NO_FATAL_FAILURE(library.Read());
  std::vector<unsigned char>& whole = library.whole;
  const Elf64_Ehdr& file = library.file;
  const auto section = [&](std::size_t i) { return library.Section(i); };
  Elf64_Shdr symbols{}, initialisers{};
  for (std::size_t i = 0; i < file.e_shnum; ++i) {
    const Elf64_Shdr s = section(i);
    if (s.sh_type == SHT_SYMTAB) symbols = s;
    if (s.sh_type == SHT_INIT_ARRAY) initialisers = s;
  }
  ASSERT_NE(symbols.sh_type, 0u) << "the library keeps its full symbol table";
  const Elf64_Shdr strings = section(symbols.sh_link);
  // Each initialiser's relocation, and the sized function it calls.
  struct Moved {
    std::size_t entry, at;  // the initialiser, its relocation's addend in the file
    std::string function;
    std::size_t index;  // the function's in the symbol table
  };
  std::vector<Moved> moved;
  for (const ModelLibrary::ArrayWord& w : library.RelativeWordsOf({initialisers})) {
    for (std::size_t i = 0; i < symbols.sh_size / sizeof(Elf64_Sym); ++i) {
      Elf64_Sym symbol;
      std::memcpy(&symbol, whole.data() + symbols.sh_offset + i * sizeof symbol, sizeof symbol);
      if (ELF64_ST_TYPE(symbol.st_info) == STT_FUNC && symbol.st_value == w.target && symbol.st_size > 1)
        moved.push_back(
            {w.entry, w.addend, reinterpret_cast<const char*>(whole.data() + strings.sh_offset + symbol.st_name), i});
    }
  }
  ASSERT_FALSE(moved.empty()) << "an initialiser of the library calls a function of known size";
  const int fd = memfd_create("moved-initialiser", MFD_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, whole.data(), whole.size(), 0), static_cast<ssize_t>(whole.size()));
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  EXPECT_EQ(hlx::LibraryFileDamage(path), "");
  // The first, a middle and the last of them: each check reads the whole
  // file, which the sanitizer build makes large.
  std::vector<Moved> sample{moved.front(), moved[moved.size() / 2], moved.back()};
  for (const Moved& m : sample) {
    SCOPED_TRACE(m.function + ", symbol " + std::to_string(m.index));
    const std::string damage = "entry " + std::to_string(m.entry) + " of the initialiser array points inside the function " +
                               m.function + ", not at its start";
    ++whole[m.at];
    EXPECT_EQ(hlx::ElfDamage(whole), damage);
    ASSERT_EQ(pwrite(fd, &whole[m.at], 1, static_cast<off_t>(m.at)), 1);
    EXPECT_EQ(hlx::LibraryFileDamage(path), damage);
    --whole[m.at];
    ASSERT_EQ(pwrite(fd, &whole[m.at], 1, static_cast<off_t>(m.at)), 1);
  }
  close(fd);
#endif
}

// Where an initialiser may call, against the functions: at a function's
// start it passes, wherever that function lies against the other
// initialisers and finalisers (below the lowest, between them, above the
// highest); inside a function it is refused naming the function, whether
// the function starts below the lowest of them (one byte in, or its last
// byte), between them or above the highest, and whether or not another
// initialiser calls the same function's start; between functions it is
// refused as calling no function. The words' relative relocations are
// moved, the image and the file checked alike.
TEST(LibraryFiles, AnInitialiserIsJudgedWhereverItStandsAgainstTheFunctions) {
#if defined(_WIN32)
  GTEST_SKIP() << "the model library is an ELF file here";
#else
  ModelLibrary library;
  ASSERT_NO_FATAL_FAILURE(library.Read());
  std::vector<unsigned char>& whole = library.whole;
  const Elf64_Ehdr& file = library.file;
  Elf64_Shdr symbols{};
  std::vector<Elf64_Shdr> calling;  // the initialiser, pre-initialiser and finaliser arrays
  std::size_t initialisers = 0;     // among them
  for (std::size_t i = 0; i < file.e_shnum; ++i) {
    const Elf64_Shdr s = library.Section(i);
    if (s.sh_type == SHT_SYMTAB) symbols = s;
    if (s.sh_type == SHT_INIT_ARRAY) initialisers = calling.size();
    if (s.sh_type == SHT_INIT_ARRAY || s.sh_type == SHT_FINI_ARRAY || s.sh_type == SHT_PREINIT_ARRAY) calling.push_back(s);
  }
  ASSERT_NE(symbols.sh_type, 0u) << "the library keeps its full symbol table";
  ASSERT_FALSE(calling.empty());
  const Elf64_Shdr strings = library.Section(symbols.sh_link);

  // The functions: every start, and those of known size by address.
  struct Function {
    std::uint64_t start, size;
    std::string name;
  };
  std::vector<Function> sized;
  std::vector<std::uint64_t> starts;
  for (std::size_t i = 0; i < symbols.sh_size / sizeof(Elf64_Sym); ++i) {
    Elf64_Sym symbol;
    std::memcpy(&symbol, whole.data() + symbols.sh_offset + i * sizeof symbol, sizeof symbol);
    if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_shndx == SHN_UNDEF) continue;
    starts.push_back(symbol.st_value);
    if (symbol.st_size > 2)
      sized.push_back({symbol.st_value, symbol.st_size,
                       reinterpret_cast<const char*>(whole.data() + strings.sh_offset + symbol.st_name)});
  }
  std::sort(sized.begin(), sized.end(), [](const Function& a, const Function& b) { return a.start < b.start; });
  std::sort(starts.begin(), starts.end());
  const auto isStart = [&](std::uint64_t a) { return std::binary_search(starts.begin(), starts.end(), a); };
  const auto isInside = [&](std::uint64_t a) {
    return std::any_of(sized.begin(), sized.end(), [&](const Function& f) { return a > f.start && a - f.start < f.size; });
  };

  // What the relative relocations make each word of the arrays call.
  using Call = ModelLibrary::ArrayWord;
  const std::vector<Call> calls = library.RelativeWordsOf(calling);
  // Two initialisers are moved; the other words call the start of a
  // function low in the code, the second initialiser the start of one
  // high in it, unless a case moves it too. Functions for the first: one
  // below them all, one between, one above them all, and the end of one
  // that starts no other and lies in none.
  std::vector<Call> moved;
  for (const Call& c : calls)
    if (c.array == initialisers && moved.size() < 2) moved.push_back(c);
  ASSERT_EQ(moved.size(), 2u) << "the library has two initialisers";
  ASSERT_GT(sized.size(), 100u);
  // From the i-th on, the first that no other symbol names (the check
  // names the first that holds the address).
  const auto alone = [&](std::size_t i) {
    while (i + 1 < sized.size() && std::count(starts.begin(), starts.end(), sized[i].start) != 1) ++i;
    return &sized[i];
  };
  const std::size_t fifth = sized.size() / 5;
  const Function* below = alone(0);
  const Function* low = alone(fifth);
  const Function* between = alone(2 * fifth);
  const Function* high = alone(3 * fifth);
  const Function* above = alone(4 * fifth);
  ASSERT_TRUE(below->start + below->size <= low->start && low->start < between->start &&
              between->start + between->size <= high->start && high->start < above->start);
  const Function* gap = nullptr;
  for (const Function& f : sized) {
    const std::uint64_t end = f.start + f.size;
    if (gap == nullptr && end > low->start && end < high->start && !isStart(end) && !isInside(end)) gap = &f;
  }
  ASSERT_NE(gap, nullptr) << "a function's end lies between functions";

  const int fd = memfd_create("initialiser-places", MFD_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, whole.data(), whole.size(), 0), static_cast<ssize_t>(whole.size()));
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  const auto entry = [](const Call& c) { return "entry " + std::to_string(c.entry) + " of the initialiser array"; };
  const auto insideOf = [&](const Call& c, const Function* f) {
    return entry(c) + " points inside the function " + f->name + ", not at its start";
  };
  struct Case {
    std::string what;
    std::uint64_t first, second;  // the moved initialisers' new targets
    std::string damage;
  } cases[] = {
      {"a start below the lowest", below->start, high->start, ""},
      {"a start between", between->start, high->start, ""},
      {"a start above the highest", above->start, high->start, ""},
      {"one in, below the lowest", below->start + 1, high->start, insideOf(moved[0], below)},
      {"the last byte, below the lowest", below->start + below->size - 1, high->start, insideOf(moved[0], below)},
      {"one in, between", between->start + 1, high->start, insideOf(moved[0], between)},
      {"one in, above the highest", above->start + 1, high->start, insideOf(moved[0], above)},
      {"the last byte, above the highest", above->start + above->size - 1, high->start, insideOf(moved[0], above)},
      {"another at its start, below the lowest", below->start, below->start + 1, insideOf(moved[1], below)},
      {"another at its start, above the highest", above->start + 1, above->start, insideOf(moved[0], above)},
      {"between functions", gap->start + gap->size, high->start,
       entry(moved[0]) + " points into the code at " + std::to_string(gap->start + gap->size) + ", which starts no function"},
  };
  const auto put = [&](const Call& c, std::uint64_t target) {
    std::memcpy(whole.data() + c.addend, &target, sizeof target);
    ASSERT_EQ(pwrite(fd, &target, sizeof target, static_cast<off_t>(c.addend)), 8);
  };
  for (const Call& c : calls) {
    if (c.addend != moved[0].addend && c.addend != moved[1].addend) {
      ASSERT_NO_FATAL_FAILURE(put(c, low->start));
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(put(moved[0], c.first));
    ASSERT_NO_FATAL_FAILURE(put(moved[1], c.second));
    EXPECT_EQ(hlx::ElfDamage(whole), c.damage);
    EXPECT_EQ(hlx::LibraryFileDamage(path), c.damage);
  }
  for (const Call& c : calls) put(c, c.target);
  EXPECT_EQ(hlx::LibraryFileDamage(path), "");
  close(fd);
#endif
}

// What is no regular file is refused without reading it, and a named
// pipe without waiting for a writer (the loader would wait for ever).
TEST(LibraryFiles, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
#if defined(_WIN32)
  GTEST_SKIP() << "named pipes and folders are Linux files here";
#else
  const std::string pipe = testing::TempDir() + "library-pipe.so";
  std::remove(pipe.c_str());
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& path : {pipe, std::string(BRINDLE_TEST_DATA)}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(hlx::LibraryFileDamage(path), "not a regular file");
    std::string error;
    EXPECT_TRUE(hlx::ExportedSymbols(path, &error).empty());
    EXPECT_EQ(error, path + ": not a regular file");
  }
  std::remove(pipe.c_str());
#endif
}

TEST(ExportTables, FilesThatAreNoLibraryAreErrors) {
  const std::string data = BRINDLE_TEST_DATA;
  struct Case {
    std::string path;
    const char* message;
  } cases[] = {
      {data + "/no-such-file", "no-such-file: cannot be read"},
#if defined(_WIN32)
      {data + "/exports.so", "exports.so: not a PE file"},
#else
      {data + "/exports-x86_64.dll", "exports-x86_64.dll: not an ELF file"},
#endif
      {data + "/exports.c", "exports.c: not a"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_TRUE(hlx::ExportedSymbols(c.path, &error).empty()) << c.path;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
