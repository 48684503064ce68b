// The salt chemistry of the electrolyte flashes' cases, over WATER, NACL,
// NA+ and CL-: reaction 1, of type "Salt", NACL <-> NA+ + CL-, every
// coefficient of magnitude 1; NACL a salt whose salt reaction is 1, the
// ions of type "Ion", WATER of the type's default "VLE". The settings of
// the chemistry's members, by their paths in the structure: the flashes'
// cases give them to a global structure of their own, and the chemistry's
// table pins what the structure then holds.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace brindle::testing {

inline const char* const kSaltChemistryComponents = "WATER,NACL,NA+,CL-";

inline const std::vector<std::pair<std::string, std::string>>& SaltChemistry() {
  static const std::vector<std::pair<std::string, std::string>> settings = {
      {"NRXN", "1"},           {"NSRXN", "1"},           {"RXN_TYPE(1)", "Salt"},
      {"REAC(1)", "{NACL}"},   {"PROD(1)", "{NA+, CL-}"}, {"STOIC(1,NACL)", "-1"},
      {"STOIC(1,NA+)", "1"},   {"STOIC(1,CL-)", "1"},    {"CTYPE(NACL)", "Salt"},
      {"CTYPE(NA+)", "Ion"},   {"CTYPE(CL-)", "Ion"},    {"CSALT(NACL)", "1"},
  };
  return settings;
}

}  // namespace brindle::testing
