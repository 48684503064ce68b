// What a type offers a user, from one instance: its switches and integer
// parameters with defaults (and enforced bounds), ports, structure
// references, and the sub-models each value of a switch makes.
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
  // The sub-models a switch's value makes, beside or instead of (drops) the defaults'.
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

// The description of an instance just made, which it takes over (and releases).
Described Describe(QV_ModelType* instance);

}  // namespace hlxrun
