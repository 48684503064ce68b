/*
 * Reads the built library's exported symbols and answers questions about them by readable C++
 * name. Type names from typeid go through the same demangler as the symbols, so the two compare as
 * plain strings. The symbol and surface lists are each built at first use and kept.
 */
#include "support/exports.h"

#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "hlxexp/session.h"

namespace brindle::testing {

namespace {
std::string Demangle(const char* symbol) {
  int status = 0;
  // The demangler allocates its text with malloc, hence free as the deleter.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(symbol, nullptr, nullptr, &status), std::free);
  return status == 0 ? std::string(name.get()) : std::string();
}
}  // namespace

std::string ClassName(const std::type_info& type) { return Demangle(type.name()); }

const std::set<std::string>& ExportedNames() {
  static const std::set<std::string> names = [] {
    std::set<std::string> out;
    for (const std::string& symbol : hlx::ExportedSymbols(BRINDLE_LIBRARY_PATH, nullptr)) {
      std::string name = Demangle(symbol.c_str());
      // A symbol that does not demangle, such as a plain C function's, stays under its raw name.
      out.insert(name.empty() ? symbol : name);
    }
    return out;
  }();
  return names;
}

const std::vector<std::string>& ExportedClasses() {
  static const std::vector<std::string> classes = [] {
    static const std::string prefix = "vtable for ";
    std::vector<std::string> out;
    for (const std::string& symbol : hlx::ExportedSymbols(BRINDLE_LIBRARY_PATH, nullptr)) {
      std::string name = Demangle(symbol.c_str());
      // "vtable for QV_POWER" gives "QV_POWER".
      if (name.starts_with(prefix)) out.push_back(name.substr(prefix.size()));
    }
    return out;
  }();
  return classes;
}

std::vector<unsigned char> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  // Opened at its end, so the position is the file's size.
  std::vector<unsigned char> bytes(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return {};
  return bytes;
}

bool InSurface(const std::string& className) {
  // The classes of the library's objects that the surface names, as the
  // build chose them with the export choice (cmake/surface-classes.sh).
  static const std::set<std::string> classes = [] {
    std::set<std::string> out;
    std::ifstream in(BRINDLE_SURFACE_CLASSES);
    // If the list can't be opened the set stays empty, and every class answers false.
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) out.insert(line);
    return out;
  }();
  return classes.contains(className);
}

}  // namespace brindle::testing
