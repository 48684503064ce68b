// Export tables of library files, read from the file's bytes: an image in
// memory, or a file read only where the reader looks (its headers and the
// tables it walks), so that reading a file costs the same however large
// the file is.
//
// Host rules (stand-in engine):
// - A library's exports are the names in its file's export table: on Linux
//   the defined global and weak symbols of the ELF file's dynamic symbol
//   tables (read with libelf), on Windows the names of the PE file's export
//   directory.
// - A damaged file is an error (an empty list with the error set), never a
//   read outside the file: every offset, size and count the file gives is
//   checked against the file's size before it is used.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hlxexp/api.h"

namespace hlx {

#if !defined(_WIN32)
// Defined global and weak symbols of an ELF image's dynamic symbol tables
// (32- or 64-bit, either byte order), in table order. An image without a
// dynamic symbol table, or whose section table lies outside it, is an error.
HLXEXP_API std::vector<std::string> ElfExports(std::span<const unsigned char> image, std::string* error);
#endif

// Names in a PE image's export directory (PE32 or PE32+), in table order.
HLXEXP_API std::vector<std::string> PeExports(std::span<const unsigned char> image, std::string* error);

// Why a library image would fail or crash the system's loader, "" when its
// structure is sound. An ELF image (read with libelf): a shared object for
// this machine whose program headers, loadable segments and dynamic section
// lie inside it; whose dynamic entries point into its loadable segments'
// file data with sizes of whole entries, and agree with its section table
// where it has one; whose hash tables, dynamic symbols, relocations (place,
// type, symbol, relative addends) and initialisers stay within the segments
// (platform/README.md lists each rule). A PE image: its headers and its
// sections' data lie inside it. Code, and addresses that point to the wrong
// place within the segments, are not checked.
#if !defined(_WIN32)
HLXEXP_API std::string ElfDamage(std::span<const unsigned char> image);
#endif
HLXEXP_API std::string PeDamage(std::span<const unsigned char> image);
// The check of the system's kind (ElfDamage, on Windows PeDamage) for a
// library file, read where it is checked; "" for a sound file, or one that
// cannot be opened (the loader then says why). What is no regular file (a
// folder, a device, a named pipe, which the loader would wait on) is refused.
HLXEXP_API std::string LibraryFileDamage(const std::string& path);

// Names a shared library file exports: ElfExports of the file on Linux,
// PeExports on Windows, read where the table lies. Errors name the file.
HLXEXP_API std::vector<std::string> ExportedSymbols(const std::string& path, std::string* error);
// The names of ExportedSymbols that end in suffix, in table order, with the
// same errors: only the names kept are copied.
HLXEXP_API std::vector<std::string> ExportedSymbolsEndingIn(const std::string& path, std::string_view suffix,
                                                            std::string* error);

// PeExports and PeDamage of a file, read where they look (on Windows these
// are ExportedSymbols and LibraryFileDamage).
HLXEXP_API std::vector<std::string> PeFileExports(const std::string& path, std::string* error);
HLXEXP_API std::string PeFileDamage(const std::string& path);

}  // namespace hlx
