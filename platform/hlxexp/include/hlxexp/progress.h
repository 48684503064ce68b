// How far the host is in long work: a build's elements made and its
// models set up, a point's evaluation, a solve's iterations. The host
// reports each step to the handler a program gave it and prints nothing of
// it; the program shows what it likes (the runner a line on a terminal).
//
// Host rules (stand-in engine):
// - Reports come on the thread doing the work, from inside it: a handler
//   must return quickly and must not call back into the host.
// - An array that makes its elements reports every kElementsReported of
//   them and once when it has made them all; a build reports the start of
//   each round of assignments and of the set-up, then every
//   kModelsReported models it sets up; an evaluation its start; a solve
//   each iteration, with its largest scaled residual.
// - No handler (the default): nothing is reported.
#pragma once

#include <functional>
#include <string>

#include "hlxexp/api.h"

namespace hlx {

struct Progress {
  enum class Stage {
    making,      // elements of an array: `done` of `total`, `what` the array's path below its model
    assigning,   // a round of assignments and dimensioning: `done` is the round
    settingUp,   // the equations: `done` models of `total` set up
    evaluating,  // the residuals or the Jacobian at a point: `what` says which
    solving,     // an iteration: `done` is its number, `scaled` its largest scaled residual
  };
  Stage stage = Stage::making;
  long done = 0;
  long total = 0;  // 0: not known
  double scaled = 0.0;
  std::string what;
};

inline constexpr long kElementsReported = 4096;
inline constexpr long kModelsReported = 256;

using ProgressHandler = std::function<void(const Progress&)>;

// Gives the host the handler of its reports (an empty one: none).
HLXEXP_API void SetProgressHandler(ProgressHandler handler);
// Reports to the handler, if there is one (the host's own).
HLXEXP_API void ReportProgress(const Progress& progress);
// Whether there is a handler: work that reports may skip making a report.
HLXEXP_API bool ProgressWanted();

}  // namespace hlx
