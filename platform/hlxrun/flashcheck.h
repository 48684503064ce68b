// The runner's check of a converged flash: whether some phase would form
// from the phases its state holds (a test of the tangent-plane distance of
// trial phases against them, with the property system's chemical
// potentials), what it says where one would, and which flashes it does not
// judge and why.
#pragma once

#include <string>
#include <vector>

#include "hlxexp/session.h"
#include "hlxexp/value.h"

namespace hlxrun {

// What the check says of one flash model of the instance.
struct FlashVerdict {
  std::string path;     // the model's path below the top ("" for the top)
  std::string kind;     // its kind: "two-phase", "three-phase", "free-water", "liquid-liquid", ...
  std::string basis;    // its FLASHBASIS ("" for a model without one)
  std::string verdict;  // "stable", "warned" or "not compared"
  std::string said;     // the warning, or why it was not compared ("" when stable)
};

// How a start or a basis is tried before it is advised: the runner's own
// command line (the arguments after the program) and the program, run
// again with sets in place of the command line's values of the same
// properties. Empty arguments: nothing is tried and nothing advised.
struct FlashRerun {
  std::string program;
  std::vector<std::string> arguments;
};

// After a converged solve: the verdict on each flash of the instance, in
// the order of its models (deepest first).
std::vector<FlashVerdict> JudgeFlashes(const hlx::Problem& problem, const QV_StrSetValue& components,
                                       const FlashRerun& rerun);

// The command line with sets (PATH=VALUE) in place of the --set values it
// gives the same paths (names compared ignoring case), --solve asked for.
// A trial runs it with --json, the environment variable HLXRUN_FLASH_TRIAL
// telling it not to try its own advice again.
std::vector<std::string> ReplacedSets(const std::vector<std::string>& arguments, const std::vector<std::string>& sets);

// The arguments as one shell command line, each quoted where it needs to be.
std::string ShellLine(const std::vector<std::string>& arguments);

}  // namespace hlxrun
