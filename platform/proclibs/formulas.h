// Element counts of a component's formula ("C2H6O" -> C 2, H 6, O 1; the
// charge signs of ions are passed over), for the routines that balance
// combustion and dissociation.
#pragma once

#include <cctype>
#include <map>
#include <string>

namespace brindle::proclibs {

using Elements = std::map<std::string, int>;

inline Elements FormulaElements(const std::string& formula) {
  Elements e;
  std::size_t i = 0;
  while (i < formula.size()) {
    if (!std::isupper(static_cast<unsigned char>(formula[i]))) {
      ++i;
      continue;
    }
    std::string symbol(1, formula[i++]);
    while (i < formula.size() && std::islower(static_cast<unsigned char>(formula[i]))) symbol += formula[i++];
    int count = 0;
    while (i < formula.size() && std::isdigit(static_cast<unsigned char>(formula[i])))
      count = count * 10 + (formula[i++] - '0');
    e[symbol] += count > 0 ? count : 1;
  }
  return e;
}

}  // namespace brindle::proclibs
