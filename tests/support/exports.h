// What the library file exports, as the host's loader sees it.
#pragma once

#include <set>
#include <string>
#include <typeinfo>
#include <utility>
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

// A name the library file exports, in the form the exported surface
// (cmake/exported-surface.tsv) names it: its class (empty for a free name),
// its member ("f::Default" for a function-local static, "guard:f::Default"
// for its guard, "vtable", "typeinfo") and its parameter list, without
// blanks, the procedure-call template's instance named by its declaration
// alone ("QV_ProcedureTemplate<QVProc_PBUBT>"), so that the ABIs (size_t
// and long on Linux, 32- and 64-bit Windows) do not show; what kind of
// name it is besides ("thunk", "deleting" destructor, or empty).
struct SurfaceName {
  std::string scope, member, params, tag;
  bool operator==(const SurfaceName&) const = default;
};
SurfaceName ParseExportedName(const std::string& mangled, const std::string& demangled);

// One row of the exported surface.
struct SurfaceRow {
  std::string family, scope, member, params, kind;
  bool exported = false;
};
std::vector<SurfaceRow> ReadSurface(const std::string& path);

// Whether the exported surface names the class (by its readable name).
bool InSurface(std::string className);

// Every name the library file exports: mangled, demangled.
const std::vector<std::pair<std::string, std::string>>& ExportedSymbolNames();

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
