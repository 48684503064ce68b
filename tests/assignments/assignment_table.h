// What a type's assignments give. Each case names an offered type, the
// component list and the values a user sets before the build (the switches
// that change the assignments), and lists every property an assignment
// statement sets, with the value it has after ExecuteAssignments: values,
// bounds (W.LOWER, W.UPPER), specifications (W.SPEC), valid lists and sets.
// The tables are written from the model descriptions, not printed from the
// instance; the test reads the instance and compares both ways: an entry the
// instance lacks or holds otherwise fails, and so does a property an
// assignment set that its case does not name.
//
// A table file, tests/assignments/tables_*.cpp, registers the function that
// makes its cases at static initialisation; the cases are made on first use
// (AssignmentCases()), so that a test process that reads no table makes
// none of them:
//
//   BRINDLE_ASSIGNMENT_CASES(work_and_heat) {
//     return {
//         {"WORKSTREAM", "", {}, {{"SPEED", "3600"}, {"SPEED.SPEC", "Fixed"}}},
//     };
//   }
//
// The instance is made and built as the runner makes it (hlxrun TYPE
// --components ... --set PATH=VALUE ...). A type the host drives inside an
// enclosure (support/offered_hosting.h; the rate models and the
// equilibrium-constant calculator inside the tests' reaction enclosure) is
// built inside it, its paths still from its own instance. The settings are
// all that is set (a switch a type has no default for among them), as
// --set gives them; a path the instance lacks names a property of the
// enclosure ({"FLOWBASIS", "StdVol"} of the assay's) or of a global
// structure ("CFG.RXNSET") or a global ("GLOBALRFLOW": the globals that
// the instance links are made before its first build, as a host holds
// them, those of sub-models that a build makes are given after it, and the
// build runs again). Three of the runner's
// options are settings too: {"--option", "Segments=S1,S2"} gives the
// component list an option, {"--connect", "IN_WS"} connects a port,
// {"--structure", "CFG=ZOTRXNCFG"} makes a global structure. Besides the
// instance's properties, what the models assign to the host's globals is
// compared, under the global's name ({"C_TO_K", "273.15"}), its value the
// catalogue's (global_catalogue.h); each case starts from globals made
// afresh. Each property is compared with one source only. A global
// structure's members are its type's: a case of the structure type's own
// table, over the same components and with the settings the case gives the
// structure (StructureSettings: {"RXNSET", "{R1}"} of "CFG.RXNSET"), pins
// them, and a structure that no such case pins fails, printing its
// members. An enclosure's member that a link of the instance reaches is
// the enclosure's: the case does not name it; the link must reach the
// enclosure's member of its name. Two properties of one path fail, naming
// both. A property counts as assigned when an
// assignment statement of the models set its current value (neither a
// user's value nor the host's own, such as a component list or ICFG, which
// the runner gives every reaction model as 1). Numbers compare by value and
// sets member by member in order, so "1e+05" and "100000", "{A,B}" and
// "{A, B}" are one value.
//
// For diagnosing a table, BRINDLE_PRINT_ASSIGNMENTS=1 makes the test print
// each case's assigned set as the instance has it, in this syntax.
#pragma once

#include <charconv>
#include <string>
#include <utility>
#include <vector>

namespace brindle::testing {

// A number as the tables write one: the shortest text that reads back as
// the same number ("0.5", "0.3333333333333333", "1e-12").
inline std::string ExactText(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// One property an assignment sets: its path from the instance as --set
// takes it, and its value in the text the runner prints (the shortest text
// that reads back as the same number, "Fixed", "true", "{A, B}").
struct Assigned {
  std::string path;
  std::string value;
};

struct AssignmentCase {
  std::string type;
  std::string components;                                     // "BENZENE,TOLUENE"; "" gives none
  std::vector<std::pair<std::string, std::string>> settings;  // path, value, before the build
  std::vector<Assigned> assigned;
};

// The settings a case gives the members of its global structure `name`
// ({"CFG.RXNSET", "{R1}"}), by their paths in the structure ({"RXNSET",
// "{R1}"}): the settings of the structure type's own case that pins what
// the structure holds.
inline std::vector<std::pair<std::string, std::string>> StructureSettings(
    const std::string& name, const std::vector<std::pair<std::string, std::string>>& settings) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [path, value] : settings)
    if (path.size() > name.size() + 1 && path.compare(0, name.size(), name) == 0 && path[name.size()] == '.')
      out.emplace_back(path.substr(name.size() + 1), value);
  return out;
}

using MakeAssignmentCases = std::vector<AssignmentCase> (*)();

inline std::vector<MakeAssignmentCases>& AssignmentCaseMakers() {
  static std::vector<MakeAssignmentCases> makers;
  return makers;
}

// Every table's cases, in the order the tables registered, made at the first call.
inline const std::vector<AssignmentCase>& AssignmentCases() {
  static const std::vector<AssignmentCase> cases = [] {
    std::vector<AssignmentCase> all;
    for (MakeAssignmentCases make : AssignmentCaseMakers())
      for (auto& c : make()) all.push_back(std::move(c));
    return all;
  }();
  return cases;
}

struct AddAssignmentCases {
  explicit AddAssignmentCases(MakeAssignmentCases make) { AssignmentCaseMakers().push_back(make); }
};

}  // namespace brindle::testing

#define BRINDLE_ASSIGNMENT_CASES(NAME)                                                           \
  static std::vector<::brindle::testing::AssignmentCase> AssignmentCases_##NAME();               \
  static const ::brindle::testing::AddAssignmentCases kAddAssignmentCases_##NAME{                \
      &AssignmentCases_##NAME};                                                                  \
  static std::vector<::brindle::testing::AssignmentCase> AssignmentCases_##NAME()
