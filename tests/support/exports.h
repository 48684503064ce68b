// What the library file exports, as the host's loader sees it.
#pragma once

#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace brindle::testing {

// The readable name of a type ("QV_ARRAY_S<QV_POWER, QV_POWER>").
std::string ClassName(const std::type_info& type);

// The classes whose virtual tables the library file exports, by readable
// name.
const std::vector<std::string>& ExportedClasses();

// The bytes of a file, read in one piece (empty when it can't be read).
std::vector<unsigned char> FileBytes(const std::string& path);

// Every name the library file exports, demangled ("QV_POWER::operator*()").
const std::set<std::string>& ExportedNames();

// Whether the exported surface (cmake/exported-surface.tsv) names the
// class (by its readable name) in a row of what the library exports: one
// of the library's classes, as the export choice (cmake/exported-symbols.awk)
// reads the surface.
bool InSurface(const std::string& className);

// Whether T's virtual table is exported under T's own name.
template <class T>
bool IsExported() {
  const std::vector<std::string>& classes = ExportedClasses();
  std::string name = ClassName(typeid(T));
  for (const std::string& c : classes)
    if (c == name) return true;
  return false;
}

}  // namespace brindle::testing
