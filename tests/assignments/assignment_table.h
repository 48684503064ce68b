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
// A table file adds its cases at static initialisation:
//
//   BRINDLE_ASSIGNMENT_CASES(work_and_heat) {
//     return {
//         {"WORKSTREAM", "", {}, {{"SPEED", "3600"}, {"SPEED.SPEC", "Fixed"}}},
//     };
//   }
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace brindle::testing {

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

inline std::vector<AssignmentCase>& AssignmentCases() {
  static std::vector<AssignmentCase> cases;
  return cases;
}

struct AddAssignmentCases {
  explicit AddAssignmentCases(std::vector<AssignmentCase> (*make)()) {
    for (auto& c : make()) AssignmentCases().push_back(std::move(c));
  }
};

}  // namespace brindle::testing

#define BRINDLE_ASSIGNMENT_CASES(NAME)                                                           \
  static std::vector<::brindle::testing::AssignmentCase> AssignmentCases_##NAME();               \
  static const ::brindle::testing::AddAssignmentCases kAddAssignmentCases_##NAME{                \
      &AssignmentCases_##NAME};                                                                  \
  static std::vector<::brindle::testing::AssignmentCase> AssignmentCases_##NAME()
