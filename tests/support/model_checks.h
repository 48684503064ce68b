// Checks every model type with equations goes through: counts agree
// between the passes, one group evaluates like the same group of a full
// evaluation, the analytic Jacobian matches central finite differences of
// the residuals, and each recorded prefix expression evaluates to its
// residual. And the check every offered type goes through: host
// allocations failed one at a time.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "hlxexp/session.h"
#include "hlxexp/value.h"

namespace brindle::testing {

struct CheckOptions {
  int points = 3;             // evaluation points besides the current values
  double spread = 0.2;        // relative spread of the points around the values
  double step = 1e-6;         // relative finite-difference step
  // Tolerance of the comparisons: a prefix expression against its residual
  // relative to the larger (at least 1), an analytic derivative against its
  // central difference ten times this relative to the largest analytic
  // derivative of its row.
  double tolerance = 1e-6;
  unsigned seed = 12345;
  // Variables (paths from the top model) that the check leaves at their
  // values, neither spread nor perturbed, and whose columns it does not
  // compare: values that are no points of a smooth function, such as the
  // handles of parameter blocks.
  std::vector<std::string> held = {};
};

// Builds the problem if needed and runs every check on all its models,
// reporting failures through the test framework. The variable values are
// restored afterwards.
void CheckEquations(hlx::Problem& problem, const CheckOptions& options = {});

// The per-class counts of a generated type's own level agree with what the
// host recorded for the instance (for a type directly on a generic base).
template <class T>
void CheckLocalCounts(T& model, hlx::Problem& problem);

// What a host gives an offered type it drives: the component list of every
// model and port in the instance (none: no list is given), and, for a type
// whose state belongs to the model that encloses it, the offered type whose
// instance encloses it: the host makes both from the same library and
// registers the driven instance as a property of the enclosing one, under
// the driven type's name, where its links find their targets.
// settings are values a user gives before the build (path, value), for a
// type that has no default for a switch it needs.
// script: the type serves an "Initialize" script, which the host asks for
// after the evaluation.
// A type whose links reach what no offered type owns (a sub-model of a
// stream) is driven inside an enclosure of the test program instead:
// makeEnclosure makes one (null when memory is short).
struct Hosting {
  std::vector<std::string> components;
  std::string enclosure;
  std::vector<std::pair<std::string, std::string>> settings = {};
  bool script = false;
  std::function<QV_ModelType*()> makeEnclosure = {};
};

// Drives the offered type as a host does on a freshly loaded library: its
// factory, then dimensioning, assignments, set-up and pattern (a problem's
// Build), residuals and Jacobian; once for each host allocation that a
// clean run makes, with that allocation failed (in the sanitizer build for
// a fixed sample of them). Each time no exception may
// leave the library, some step must answer null or a negative result, a
// retry on the same library must succeed, afterwards no more blocks may be
// live than a clean run leaves (the static defaults, kept until unload), and
// once the library is unloaded none of them. Each run is made in a copy of
// the test process forked right after the one load (POSIX only; skipped on
// Windows).
void CheckAllocationFailures(const std::string& type, const Hosting& hosting = {});

// Gives object and every model, stream, port and structure below it the
// component list, as a host gives an instance's; false when some list could
// not take it (memory short).
bool GiveComponents(QV_Containable* object, const QV_StrSetValue& components);

// Values of the real variables below the top object, in column order.
std::vector<double> VariableValues(hlx::Problem& problem);
void SetVariableValues(hlx::Problem& problem, const std::vector<double>& values);

// Counts the local equations and entries of model as the host recorded them.
void ExpectLocalCounts(const QV_ModelType& model, int localEquations, int localEntries);

template <class T>
void CheckLocalCounts(T& model, hlx::Problem& problem) {
  if (problem.NeedsBuild()) problem.Build();
  ExpectLocalCounts(model, model.m_LocalEqnCount, model.m_LocalNZCount);
}

}  // namespace brindle::testing
