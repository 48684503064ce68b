#include "system.h"

#include <string>
#include <vector>

#include "hlxexp/procedure.h"

namespace brindle::proclibs {

const propsys::System* CurrentSystem() {
  static std::vector<std::string> names;
  static propsys::System system;
  static bool valid = false;
  const char* const* list = nullptr;
  const int n = HlxProcedureComponents(&list);
  if (n <= 0 || list == nullptr) return nullptr;
  std::vector<std::string> now;
  now.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) now.emplace_back(list[i] != nullptr ? list[i] : "");
  if (now != names || !valid) {
    names = now;
    valid = propsys::System::make(names, system) == propsys::Status::ok;
  }
  return valid ? &system : nullptr;
}

const propsys::System* FittingSystem(const Call& c, int outputsPerComponent, int outputs) {
  const propsys::System* s = CurrentSystem();
  if (s == nullptr) return nullptr;
  const int n = static_cast<int>(s->size());
  if (c.inDims == nullptr || c.inDims[0] != n || c.outputCount != outputsPerComponent * n + outputs ||
      c.inputCount != n + 2)
    return nullptr;
  return s;
}

std::vector<double> Composition(const Call& c, const propsys::System& s) {
  return std::vector<double>(c.InputArray(2), c.InputArray(2) + s.size());
}

}  // namespace brindle::proclibs
