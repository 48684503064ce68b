// Names near a name that matches none: what a refusal of an unknown name
// (a property, a type, a port, a component, an option, a switch's value)
// offers in its place.
//
// Host rules (stand-in engine):
// - Letters are compared ignoring case. The distance of two names is the
//   fewest insertions, deletions, replacements and swaps of neighbours
//   that turn one into the other.
// - A name is near when at most a third of the name's letters change (one
//   in a name of fewer than six letters). The nearest come first, names at
//   one distance in alphabetical order; at most `most` of them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "hlxexp/api.h"

namespace hlx {

HLXEXP_API std::size_t NameDistance(const std::string& a, const std::string& b);
HLXEXP_API std::vector<std::string> NearestNames(const std::string& name, const std::vector<std::string>& names,
                                                 std::size_t most = 3);
// "the nearest: A, B" of NearestNames, or "" when none is near.
HLXEXP_API std::string NearestText(const std::string& name, const std::vector<std::string>& names);

}  // namespace hlx
