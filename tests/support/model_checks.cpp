#include "support/model_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <set>
#include <sstream>
#include <string>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#endif

#include "basalt/generic.h"
#include "hlxexp/array.h"
#include "frame/print.h"
#include "hlxexp/init.h"
#include "hlxexp/memory.h"
#include "hlxexp/messages.h"
#include "support/allocation.h"
#include "support/fresh_library.h"
#include "support/row_scale.h"

namespace brindle::testing {

namespace {

constexpr double kUnwritten = -7.654321e300;
// The start of what a run answers when an exception left the library.
constexpr const char* kEscaped = "an exception left the library";

// Equal, or both NaN: a group's values against the full evaluation's.
bool Same(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b;
}

// Within `tolerance` relative to the larger magnitude, at least 1: a
// residual against its prefix expression.
bool Close(double a, double b, double tolerance) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::fabs(a - b) <= tolerance * std::max({1.0, std::fabs(a), std::fabs(b)});
}

std::string NameOf(hlx::Problem& problem, const QV_ModelType* model) {
  return model == problem.Top() ? std::string("top") : hlx::Problem::PathOf(model, problem.Top());
}

int EntriesOf(const QV_ModelType& model) {
  int entries = 0;
  for (const auto& g : model.Groups()) entries += g.entries;
  return entries;
}

// Evaluates one model for one group into a buffer of sentinels; answers the
// returned position and the positions written.
struct Written {
  int returned;
  std::map<int, double> values;
};
Written Evaluate(QV_ModelType& model, bool jacobian, int group, int size) {
  std::vector<double> buffer(static_cast<std::size_t>(size), kUnwritten);
  model.BeginEvaluation();
  int first = jacobian ? model.FirstEntry() : model.FirstRow();
  Written w;
  w.returned = jacobian ? model.Jacobian(buffer.data(), group, first) : model.Residuals(buffer.data(), group, first);
  for (int i = 0; i < size; ++i)
    if (buffer[static_cast<std::size_t>(i)] != kUnwritten) w.values[i] = buffer[static_cast<std::size_t>(i)];
  return w;
}

void CheckCounts(hlx::Problem& problem, QV_ModelType& model) {
  SCOPED_TRACE("model " + NameOf(problem, &model));
  const int rows = problem.EquationCount();
  const int entries = problem.NonZeroCount();
  const int ownEntries = EntriesOf(model);
  int grouped = 0;
  for (const auto& g : model.Groups()) grouped += g.equations;
  EXPECT_EQ(grouped, model.EquationCount()) << "equations opened in groups";
  EXPECT_EQ(static_cast<int>(model.Equations().size()), model.EquationCount()) << "equations described";
  EXPECT_EQ(model.m_NZTally, ownEntries) << "entries counted in SetUpEquations";

  // Entries of plain equations are each named by AddNonZero; a procedure
  // call counts its own.
  int described = 0, plain = 0;
  for (const auto& e : problem.Pattern()) {
    if (e.row < model.FirstRow() || e.row >= model.FirstRow() + model.EquationCount()) continue;
    ++described;
    if (!model.Equations()[static_cast<std::size_t>(e.row - model.FirstRow())].procedure) ++plain;
  }
  EXPECT_EQ(described, ownEntries) << "pattern entries";
  EXPECT_EQ(static_cast<int>(model.NonZeros().size()), plain) << "AddNonZero calls";

  Written r = Evaluate(model, false, 0, rows);
  EXPECT_EQ(r.returned, model.FirstRow() + model.EquationCount());
  EXPECT_EQ(static_cast<int>(r.values.size()), model.EquationCount()) << "residuals written";
  for (const auto& [pos, v] : r.values) {
    EXPECT_GE(pos, model.FirstRow());
    EXPECT_LT(pos, model.FirstRow() + model.EquationCount());
  }
  Written j = Evaluate(model, true, 0, entries);
  EXPECT_EQ(j.returned, model.FirstEntry() + ownEntries);
  bool alternatives = !model.Branches().empty();
  if (!alternatives) {
    EXPECT_EQ(static_cast<int>(j.values.size()), ownEntries) << "Jacobian values written";
  }

  // One group at a time: the group's own entries, at their places in the
  // full evaluation, and the same position returned.
  for (const auto& g : model.Groups()) {
    SCOPED_TRACE("group " + std::to_string(g.group));
    int groupEntries = 0;
    for (const auto& e : problem.Pattern()) {
      const auto& row = problem.Rows()[static_cast<std::size_t>(e.row)];
      if (row.model == &model && row.group == g.group) ++groupEntries;
    }
    EXPECT_EQ(groupEntries, g.entries) << "pattern entries of the group";
    Written rg = Evaluate(model, false, g.group, rows);
    EXPECT_EQ(rg.returned, r.returned);
    EXPECT_EQ(static_cast<int>(rg.values.size()), g.equations);
    for (const auto& [pos, v] : rg.values) {
      ASSERT_TRUE(r.values.count(pos)) << "row " << pos << " not written by the full evaluation";
      EXPECT_TRUE(Same(v, r.values[pos])) << "row " << pos;
    }
    Written jg = Evaluate(model, true, g.group, entries);
    EXPECT_EQ(jg.returned, j.returned);
    if (!alternatives) {
      EXPECT_EQ(static_cast<int>(jg.values.size()), g.entries);
    }
    for (const auto& [pos, v] : jg.values) {
      ASSERT_TRUE(j.values.count(pos)) << "entry " << pos << " not written by the full evaluation";
      EXPECT_TRUE(Same(v, j.values[pos])) << "entry " << pos;
    }
  }
  // A group of no model: nothing written, the position past the model.
  int foreign = QV_ModelType::m_stLastGroup + 1000;
  Written rf = Evaluate(model, false, foreign, rows);
  EXPECT_TRUE(rf.values.empty());
  EXPECT_EQ(rf.returned, r.returned);
}

// A row written by a procedure call has no expression of its own.
bool IsProcedureRow(const hlx::Problem& problem, int row) {
  const auto& info = problem.Rows()[static_cast<std::size_t>(row)];
  return info.model->Equations()[static_cast<std::size_t>(info.index)].procedure;
}

// The columns of the variables that options.held names.
std::set<const QV_VarParam*> HeldColumns(hlx::Problem& problem, const CheckOptions& options) {
  std::set<const QV_VarParam*> held;
  for (const std::string& path : options.held) {
    auto* v = dynamic_cast<QV_VarParam*>(problem.Find(path));
    EXPECT_NE(v, nullptr) << "no variable " << path;
    held.insert(v);
  }
  return held;
}

void CheckDerivatives(hlx::Problem& problem, const CheckOptions& options, const std::set<const QV_VarParam*>& held) {
  std::vector<double> r, j, up, down;
  ASSERT_TRUE(problem.Residuals(r)) << problem.Error();
  ASSERT_TRUE(problem.Jacobian(j)) << problem.Error();
  const auto& columns = problem.Columns();
  // Analytic: entries of one (row, column) summed over the occurrences.
  std::map<std::pair<int, int>, double> analytic;
  for (std::size_t k = 0; k < problem.Pattern().size(); ++k)
    analytic[{problem.Pattern()[k].row, problem.Pattern()[k].column}] += j[k];
  // Each row's scale: its largest analytic derivative.
  std::vector<double> scale(static_cast<std::size_t>(problem.EquationCount()), kLeastRowScale);
  for (const auto& [at, value] : analytic)
    if (!std::isnan(value)) scale[static_cast<std::size_t>(at.first)] = std::max(scale[static_cast<std::size_t>(at.first)], std::fabs(value));
  for (std::size_t c = 0; c < columns.size(); ++c) {
    auto* v = dynamic_cast<QV_REALVARIABLE*>(columns[c]);
    if (v == nullptr || held.count(v) != 0) continue;
    double x = v->fv();
    double h = options.step * std::max(1.0, std::fabs(x));
    v->SetValue(x + h);
    ASSERT_TRUE(problem.Residuals(up));
    v->SetValue(x - h);
    ASSERT_TRUE(problem.Residuals(down));
    v->SetValue(x);
    for (int row = 0; row < problem.EquationCount(); ++row) {
      double numeric = (up[static_cast<std::size_t>(row)] - down[static_cast<std::size_t>(row)]) / (2 * h);
      auto it = analytic.find({row, static_cast<int>(c)});
      // A procedure call has no entries for inputs that are not solver
      // variables (fixed ones).
      if (it == analytic.end() && !v->IsSolverVariable()) continue;
      double value = it == analytic.end() ? 0.0 : it->second;
      const bool close = std::isnan(value) || std::isnan(numeric)
                             ? std::isnan(value) && std::isnan(numeric)
                             : std::fabs(value - numeric) <= RowTolerance(scale[static_cast<std::size_t>(row)], options.tolerance * 10);
      EXPECT_TRUE(close)
          << "d(row " << row << " " << problem.Rows()[static_cast<std::size_t>(row)].label << ")/d("
          << hlx::Problem::PathOf(v, problem.Top()) << "): analytic " << value << ", numeric " << numeric;
    }
  }
  for (int row = 0; row < problem.EquationCount(); ++row)
    if (!IsProcedureRow(problem, row)) {
      EXPECT_TRUE(Close(problem.EvaluateRow(row), r[static_cast<std::size_t>(row)], options.tolerance))
        << "prefix expression of row " << row << " gives " << problem.EvaluateRow(row) << ", residual "
        << r[static_cast<std::size_t>(row)];
    }
}


// Runs a problem on top through the host's steps; answers the first step
// that failed (with the host's error), or "" when all succeeded.
// Whether an array below object lacks elements it could not make.
bool LacksElements(const QV_Containable* object) {
  for (QV_Type* child : object->ContainedObjects()) {
    if (auto* array = dynamic_cast<QV_Matrix*>(child); array != nullptr && array->MissingElements() > 0) return true;
    if (LacksElements(child)) return true;
  }
  return false;
}

std::string Run(QV_ModelType* top, const Hosting& hosting) {
  hlx::Problem problem(top);
  top->Release();
  QV_StrSetValue members;
  for (const std::string& c : hosting.components) members += c.c_str();
  if (!hosting.components.empty()) GiveComponents(top, members);
  // The host's own setting of a value may run out of memory too.
  for (const auto& [path, value] : hosting.settings) {
    std::string error;
    try {
      if (!problem.SetValue(path, value, &error)) return "setting " + path + ": " + error;
    } catch (const std::bad_alloc&) {
      return "setting " + path + ": out of memory";
    }
  }
  if (problem.Build() != 0) return "build: " + problem.Error();
  if (!hosting.components.empty()) {
    // The sub-models the build made get the list too, as a host gives it; a
    // list that could not take it, or an array that could not make the new
    // elements, fails the step.
    if (!GiveComponents(top, members)) return "component lists: a list could not take them";
    if (LacksElements(top)) return "component lists: an array lacks elements";
    if (problem.Build() != 0) return "build: " + problem.Error();
  }
  std::vector<double> values;
  if (!problem.Residuals(values)) return "residuals: " + problem.Error();
  if (!problem.Jacobian(values)) return "Jacobian: " + problem.Error();
  if (hosting.script && top->Script(u"Initialize", 0) == nullptr) return "script";
  return "";
}

// Runs type, within its enclosure if it has one, through the host's steps.
// (Unused on Windows, where the allocation-failure check is skipped.)
[[maybe_unused]] std::string Drive(const hlx::Library& library, const std::string& type, const Hosting& hosting) {
  try {
    QV_ModelType* model = library.Create(type);
    if (model == nullptr) return "factory";
    if (hosting.enclosure.empty() && !hosting.makeEnclosure) return Run(model, hosting);
    QV_ModelType* enclosure =
        hosting.makeEnclosure ? hosting.makeEnclosure() : library.Create(hosting.enclosure);
    if (enclosure == nullptr) {
      model->Release();
      return "factory of the enclosure";
    }
    model->AddProperty(enclosure, type.c_str(), nullptr, QV_DIRNONE, false);
    std::string failed = Run(enclosure, hosting);
    model->Release();  // after its enclosure, which lists it
    return failed;
  } catch (const std::exception& e) {
    return kEscaped + std::string(": ") + e.what();
  } catch (...) {
    return kEscaped;
  }
}

}  // namespace

namespace {
#if !defined(_WIN32)
// What a run in a child process answers: whether its checks held, and what
// it found.
struct ChildResult {
  bool ok = false;
  std::string text;
};

// Runs f in a copy of this process (fork) and answers its result; the copy
// ends without running destructors or exit handlers. A copy that dies says
// so.
ChildResult InChild(const std::function<ChildResult()>& f) {
  int fds[2];
  if (pipe(fds) != 0) return {false, "no pipe for the run"};
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return {false, "no process for the run"};
  }
  if (pid == 0) {
    close(fds[0]);
    ChildResult result;
    try {
      result = f();
    } catch (...) {
      result = {false, "the check itself threw"};
    }
    const std::string out = (result.ok ? "+" : "-") + result.text;
    for (std::size_t done = 0; done < out.size();) {
      const ssize_t w = write(fds[1], out.data() + done, out.size() - done);
      if (w <= 0 && errno != EINTR) break;
      if (w > 0) done += static_cast<std::size_t>(w);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string out;
  char buffer[4096];
  for (;;) {
    const ssize_t r = read(fds[0], buffer, sizeof buffer);
    if (r > 0) {
      out.append(buffer, static_cast<std::size_t>(r));
    } else if (r == 0 || errno != EINTR) {
      break;
    }
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) return {false, "the run died of signal " + std::to_string(WTERMSIG(status))};
  if (out.empty()) return {false, "the run ended without a result (status " + std::to_string(status) + ")"};
  return {out[0] == '+', out.substr(1)};
}
#endif

// A freshly loaded copy of the library, initialised with a print handler
// that notes whether anything was printed.
struct FreshLibrary : PrintHandler {
  FreshLibraryPtr library = LoadFreshLibrary();
  bool printed = false;
  FreshLibrary() {
    DLLInitializationData record{1, this, nullptr, nullptr};
    if (library != nullptr) {
      EXPECT_EQ(library->Initialize(&record), 1);
    }
  }
  int PrintLine(const char*) override {
    printed = true;
    return 0;
  }
  int EndMessage(int) override { return 0; }
};

// The host allocations of a clean run (numbered from 1) that the check
// fails in turn, spread over the whole run, the first and the last always
// among them, the same ones every time:
// - in a build that gives BRINDLE_ALLOCATION_SAMPLE (the sanitizer build,
//   where each run is slow and the sweep grows with the square of a run's
//   allocations), that many: the rest spread over the run by the golden
//   ratio, so that no regular pattern of allocations is always missed;
// - otherwise every BRINDLE_ALLOCATION_STRIDE-th one (3 unless the build
//   says otherwise; 1 fails every one). A run makes each kind of allocation
//   many times over (per component, per port, per group), so one in three
//   reaches every way a failure is handled. The stride starts at 1 plus
//   the run's size modulo the stride, so that runs of different sizes are
//   swept in different phases.
[[maybe_unused]] std::vector<long> FailedAllocations(long calls) {
#if defined(BRINDLE_ALLOCATION_SAMPLE)
  const long sample = BRINDLE_ALLOCATION_SAMPLE;
#else
  const long sample = 0;
#endif
#if defined(BRINDLE_ALLOCATION_STRIDE)
  const long stride = BRINDLE_ALLOCATION_STRIDE;
#else
  const long stride = 3;
#endif
  std::set<long> failed;
  if (sample >= 2 && calls > sample) {
    failed = {1, calls};
    const double golden = 0.6180339887498949;
    for (long k = 1; static_cast<long>(failed.size()) < sample; ++k) {
      const double position = k * golden - std::floor(k * golden);
      failed.insert(1 + static_cast<long>(position * calls));
    }
  } else {
    const long step = sample >= 2 || stride < 1 ? 1 : stride;
    failed = {1, calls};
    for (long n = 1 + calls % step; n <= calls; n += step) failed.insert(n);
  }
  return {failed.begin(), failed.end()};
}
}  // namespace

void CheckAllocationFailures(const std::string& type, const Hosting& hosting) {
#if defined(_WIN32)
  (void)type;
  (void)hosting;
  GTEST_SKIP() << "each failed allocation runs in a forked copy of the test process";
#else
  SCOPED_TRACE(type);
  // An enclosure of the test program makes its own static defaults at its
  // first run, and the buffer of its own print facility at its first
  // message (of a failed allocation), and keeps them: made now, they are in
  // no run's count nor among the library's blocks ("%&" prints nothing).
  if (hosting.makeEnclosure) {
    brindle::XjPrint(0, "%&");
    QV_ModelType* warm = hosting.makeEnclosure();
    ASSERT_NE(warm, nullptr);
    Hosting alone = hosting;  // the settings name the driven type's members
    alone.settings.clear();
    ASSERT_EQ(Run(warm, alone), "");
  }
  // One fresh library; every run happens in a copy of this process made
  // after it was loaded (fork), so each finds the library as at load, and
  // the check costs one load, not one per failed allocation.
  // The host's messages of the runs are the host's, not the library's.
  hlx::ClearMessages();
  const long unloaded = hlx::LiveAllocations();
  FreshLibrary fresh;
  ASSERT_NE(fresh.library, nullptr);
  const long live = hlx::LiveAllocations();
  long calls = 0;  // host allocations of a clean run
  long kept = 0;   // and the blocks it leaves live
  {
    const ChildResult clean = InChild([&] {
      const long start = hlx::AllocationCalls();
      const std::string failed = Drive(*fresh.library, type, hosting);
      if (!failed.empty()) return ChildResult{false, "the clean run failed: " + failed};
      if (fresh.printed) return ChildResult{false, "the clean run printed"};
      return ChildResult{true, std::to_string(hlx::AllocationCalls() - start) + " " +
                                   std::to_string(hlx::LiveAllocations() - live)};
    });
    ASSERT_TRUE(clean.ok) << clean.text;
    std::istringstream(clean.text) >> calls >> kept;
  }
  ASSERT_GT(calls, 0);
  const std::vector<long> failedAllocations = FailedAllocations(calls);
  // In the test report: what the check costs.
  ::testing::Test::RecordProperty("host_allocations", std::to_string(calls));
  ::testing::Test::RecordProperty("failed_allocations", std::to_string(failedAllocations.size()));
  for (long n : failedAllocations) {
    const ChildResult run = InChild([&] {
      std::string failed;
      {
        FailingAllocation fail(n);
        failed = Drive(*fresh.library, type, hosting);
      }
      if (failed.empty()) return ChildResult{false, "no step reported the failed allocation"};
      if (failed.starts_with(kEscaped)) return ChildResult{false, failed};
      const std::string retry = Drive(*fresh.library, type, hosting);
      if (!retry.empty()) return ChildResult{false, "the retry failed: " + retry};
      // A message about the failure takes the print facility's buffer, which
      // the library keeps like its static defaults.
      const long left = hlx::LiveAllocations() - live;
      const long expected = kept + (fresh.printed ? 1 : 0);
      if (left != expected)
        return ChildResult{false, "blocks left over: " + std::to_string(left) + ", expected " + std::to_string(expected)};
      return ChildResult{true, ""};
    });
    if (!run.ok) {  // one report per fault
      ADD_FAILURE() << "host allocation " << n << " of " << calls << " fails: " << run.text;
      return;
    }
  }
  // Unloaded, a library that has run gives back what it kept. Checked here,
  // on a library of its own that runs once: the copies end without
  // unloading theirs (a forked copy of the sanitizer build cannot), and each
  // failed run has left as many blocks as the clean run (checked above).
  fresh.library.reset();
  {
    FreshLibrary once;
    ASSERT_NE(once.library, nullptr);
    ASSERT_EQ(Drive(*once.library, type, hosting), "");
  }
  hlx::ClearMessages();
  EXPECT_EQ(hlx::LiveAllocations(), unloaded) << "blocks kept after unload";
#endif
}

std::vector<double> VariableValues(hlx::Problem& problem) {
  std::vector<double> values;
  for (QV_VarParam* c : problem.Columns())
    if (auto* v = dynamic_cast<QV_REALVARIABLE*>(c)) values.push_back(v->fv());
  return values;
}

void SetVariableValues(hlx::Problem& problem, const std::vector<double>& values) {
  std::size_t i = 0;
  for (QV_VarParam* c : problem.Columns())
    if (auto* v = dynamic_cast<QV_REALVARIABLE*>(c)) v->SetValue(values.at(i++));
}

void ExpectLocalCounts(const QV_ModelType& model, int localEquations, int localEntries) {
  EXPECT_EQ(localEquations, model.EquationCount()) << "m_LocalEqnCount";
  EXPECT_EQ(localEntries, EntriesOf(model)) << "m_LocalNZCount";
}

void CheckEquations(hlx::Problem& problem, const CheckOptions& options) {
  if (problem.NeedsBuild()) {
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
  }
  for (QV_ModelType* model : problem.Models()) CheckCounts(problem, *model);
  const std::set<const QV_VarParam*> held = HeldColumns(problem, options);
  std::vector<bool> spreads;  // by real variable, in column order
  for (QV_VarParam* c : problem.Columns())
    if (dynamic_cast<QV_REALVARIABLE*>(c) != nullptr) spreads.push_back(held.count(c) == 0);
  const std::vector<double> saved = VariableValues(problem);
  std::mt19937 random(options.seed);
  std::uniform_real_distribution<double> spread(-options.spread, options.spread);
  for (int point = 0; point <= options.points; ++point) {
    SCOPED_TRACE("point " + std::to_string(point));
    if (point > 0) {
      std::vector<double> values = saved;
      for (std::size_t i = 0; i < values.size(); ++i)
        if (spreads[i]) values[i] = values[i] * (1 + spread(random)) + spread(random);
      SetVariableValues(problem, values);
    }
    CheckDerivatives(problem, options, held);
  }
  SetVariableValues(problem, saved);
}

}  // namespace brindle::testing
