// The work stream and the heat stream: the inlet unconnected fixes the
// stream's variables, connected frees them; the work stream's driver speed
// is 3600 either way.
#include "assignments/assignment_table.h"

BRINDLE_ASSIGNMENT_CASES(work_and_heat) {
  return {
      {"WORKSTREAM", "", {}, {{"SPEED", "3600"}, {"W.SPEC", "Fixed"}, {"SPEED.SPEC", "Fixed"}}},
      {"WORKSTREAM", "", {{"--connect", "IN_WS"}}, {{"SPEED", "3600"}, {"W.SPEC", "Free"}, {"SPEED.SPEC", "Free"}}},
      // The outlet plays no part.
      {"WORKSTREAM", "", {{"--connect", "OUT_WS"}}, {{"SPEED", "3600"}, {"W.SPEC", "Fixed"}, {"SPEED.SPEC", "Fixed"}}},
      {"HEATSTREAM", "", {}, {{"Q.SPEC", "Fixed"}}},
      {"HEATSTREAM", "", {{"--connect", "IN_HS"}}, {{"Q.SPEC", "Free"}}},
  };
}
