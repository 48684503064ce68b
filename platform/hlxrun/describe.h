// What a type offers a user, read from one instance of it: its switches and
// integer parameters with their defaults (and the bounds a run enforces), its
// ports, its structure references, the sub-models its build makes with the
// defaults and those each other value of a switch makes in their place.
#pragma once

#include <string>
#include <vector>

#include "catalogue.h"
#include "hlxexp/session.h"

namespace hlxrun {

struct Described {
  struct Switch {
    std::string name, value;
    std::vector<std::string> values;
  };
  struct Integer {
    std::string name;
    int value = 0, lower = 0, upper = 0;
  };
  struct Member {
    std::string path, type;
  };
  // The sub-models that a switch's value makes, beside or in place of the
  // defaults' (drops).
  struct Choice {
    std::string name, value;
    std::vector<Member> makes, drops;
  };
  std::string identity;
  TypeKind kind = TypeKind::own;
  std::vector<Switch> switches;
  std::vector<Integer> integers;
  std::vector<Member> ports, structures, submodels;
  std::vector<Choice> choices;
  std::string notBuilt;  // why the build with the defaults failed ("": built)
};

// The description of an instance just made; the description takes it over
// (its problem holds it, and releases it).
Described Describe(QV_ModelType* instance);

}  // namespace hlxrun
