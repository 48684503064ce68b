#include "hlxexp/solver.h"

#include "factorised.h"
#include "hlxexp/messages.h"
#include "hlxexp/procedure.h"
#include "hlxexp/progress.h"

#include <Eigen/Dense>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace hlx {
namespace {

constexpr double kArmijo = 1e-4;
constexpr int kHalvings = 30;
constexpr double kRegularisation = 1e-6;
// The least-norm step of a singular Jacobian (Newton::LeastNormStep): the
// part of the scaled residuals its rows may leave where they agree, and
// the halvings of the short search that tries it first. An unknown that a
// null vector moves by less than kNullEntry of its own size where it
// moves another by the whole of that one's is no unknown the rows leave
// free (Newton::LeftFree): a liquid's molar density, which its
// composition fixes, beside the fractions of two liquids nearly one,
// which trade along it.
constexpr double kLeastNormAgree = 1e-6;
// The rank of a Jacobian (Newton::Decided): a singular value of the
// matrix with its rows and columns divided by their largest entries
// (factorised.h) at or below this counts as 0. A step from a
// factorisation with a pivot below it is no step.
constexpr double kRank = 1e-12;
constexpr int kLeastNormHalvings = 4;
constexpr double kNullEntry = 1e-4;
// The part of their own sizes the unknowns move along a direction, each
// way, at whose ends the rows must barely have changed for the rows to
// leave it free (Newton::LeftFree). It sets which directions are tried:
// those along
// which a move of that part of the unknowns' equilibrating measures changes
// the rows, measured by their largest entries, by less than the tolerance
// (Newton::FreeThreshold): two liquids of one composition split anyhow,
// whose rows a phase factor's smoothing changes by 3.4e-10 of their size as
// a liquid fraction's whole magnitude passes to the other (the three-phase
// brine at 101 C).
constexpr double kFreeMove = 0.01;
// A row's second order along a null direction, in kFreeMove^2 of its size:
// a product of two unknowns each moved by kFreeMove of its own value
// changes by 1 of it, a trace's balance (a fraction times a trace, beside
// a fraction times a trace held at its bound 0) by 4.1.
constexpr double kSecondOrder = 10.0;
constexpr double kSlowFall = 0.1;  // a full step that leaves more of the merit is extended
constexpr int kExtensions = 30;
constexpr int kCrossings = 8;  // full steps taken across a switch of run-time alternatives
constexpr std::size_t kRecent = 5;  // iterations whose largest merit a Newton step may stay below
constexpr std::size_t kNamedEquations = 5;
constexpr int kSubstitutions = 50;  // iterations of the restart with the calls' input derivatives left out
constexpr int kRefits = 50;  // the local property blocks fitted again at the point a solve reached
constexpr int kRowSteps = 30;  // Newton's steps of a row solved for one unknown (SolveRowFor)
// The part of an unknown's reference magnitude (its value at the start,
// at most its declared scale) that, times the tolerance, its Newton step
// may still move it by at a point converged by its step (Newton::Converged).
constexpr double kReferencePart = 1e-4;
// The part of its last step below which Newton's step from a point
// converged by its step shows it still converging (Newton::Accepts).
constexpr double kLinear = 0.1;
// The rounding a row's residual may carry, as a part of its largest term:
// the Newton step that tests a point is taken for what exceeds it.
constexpr double kRounding = 2.0 * std::numeric_limits<double>::epsilon();
// The iterations past the limit that a solve may take while Newton's full
// steps still fall quadratically (Newton::Run).
constexpr int kOvertime = 10;

// Ends the message of a solve that stopped with unknowns held at a bound.
void SayHeld(SolveReport& report) {
  report.message += std::string("; unknowns are held at a bound: ") + kNoSolutionWithinBounds;
  report.stoppedAtBounds = true;
}

// A residual or bound in the report: to 6 digits.
std::string Number(double v) { return NumberText(v, 6); }

// A fixed value as given: to 15 digits, which tell 0.999999999999 from 1
// and undo the host's round trip of a temperature through kelvin.
std::string Given(double v) { return NumberText(v, 15); }

std::size_t At(int i) { return static_cast<std::size_t>(i); }

// x within a variable's bounds (the lower one first, should they cross).
double Within(double x, const QV_REALVARIABLE* v) { return std::max(v->QV_LOWERValue(), std::min(x, v->QV_UPPERValue())); }

// Whether a row is an equation of a property call (a call given a
// component list); its first pattern entry is the call's output.
bool PropertyCallRow(const Problem& problem, int row) {
  const Problem::RowInfo& info = problem.Rows()[At(row)];
  const auto& equations = info.model->Equations();
  if (info.index < 0 || At(info.index) >= equations.size() || !equations[At(info.index)].procedure) return false;
  for (const ProcCallRecord& call : info.model->ProcCalls())
    if (call.callId == equations[At(info.index)].callId && call.procedure != nullptr &&
        call.procedure->ComponentListName() != nullptr)
      return true;
  return false;
}

// Pairs equations with unknowns they contain (augmenting paths, each
// row's unknowns tried in their order); answers the unknown of each
// equation, -1 where there is none. The search walks its path on a stack
// of its own, so no depth of the rows overflows the machine's. An unknown
// whose search failed with every unknown its rows reach found in the same
// search (the unknowns' holders closed among themselves) can never lie on
// an augmenting path, whatever the rows after it pair: it is passed over
// from then on, as the search would have found it failing, so a chain of
// rows each listing the unknown its predecessor holds first is paired in
// one pass rather than walked back to its start from every row.
std::vector<int> Match(const std::vector<std::vector<int>>& unknownsOf, int unknowns) {
  const int rows = static_cast<int>(unknownsOf.size());
  std::vector<int> equationOf(At(unknowns), -1), unknownOf(At(rows), -1);
  std::vector<int> seen(At(unknowns), -1), found(At(unknowns), 0);
  std::vector<char> dead(At(unknowns), 0);
  // A row on the path: its next unknown to try, the unknown it was reached
  // by (-1: the row being paired), that unknown's place in the order the
  // search found them, and the earliest found before it that its search
  // met (none: it closes).
  constexpr int kNone = std::numeric_limits<int>::max();
  struct Frame {
    int row;
    std::size_t next;
    int via, from, low;
  };
  std::vector<Frame> path;
  std::vector<int> order;
  for (int root = 0; root < rows; ++root) {
    order.clear();
    int discovered = 0;
    path.assign(1, Frame{root, 0, -1, 0, kNone});
    while (!path.empty()) {
      Frame& f = path.back();
      const std::vector<int>& list = unknownsOf[At(f.row)];
      if (f.next == list.size()) {
        // Its row failed: where its search met no unknown found before the
        // one it was reached by, every unknown found since is closed.
        const Frame done = f;
        path.pop_back();
        if (done.low >= done.from) {
          while (!order.empty() && found[At(order.back())] >= done.from) {
            dead[At(order.back())] = 1;
            order.pop_back();
          }
        } else {
          path.back().low = std::min(path.back().low, done.low);
        }
        continue;
      }
      const int u = list[f.next++];
      if (dead[At(u)] != 0) continue;
      if (seen[At(u)] == root) {
        f.low = std::min(f.low, found[At(u)]);
        continue;
      }
      seen[At(u)] = root;
      found[At(u)] = discovered++;
      order.push_back(u);
      if (equationOf[At(u)] >= 0) {
        path.push_back(Frame{equationOf[At(u)], 0, u, found[At(u)], kNone});
        continue;
      }
      // Free: each row on the path takes the unknown it tried.
      for (int take = u; !path.empty(); path.pop_back()) {
        equationOf[At(take)] = path.back().row;
        unknownOf[At(path.back().row)] = take;
        take = path.back().via;
      }
    }
  }
  return unknownOf;
}

// The blocks of a square problem's rows, in an order they can be solved
// in: the strongly connected parts of the graph in which a row leads to
// the row paired with each unknown it contains (unknownOf, each row's, as
// Match pairs them), each block after those it leads to. Empty where a row
// has no unknown paired with it, or an unknown no row.
std::vector<std::vector<int>> Blocks(const std::vector<std::vector<int>>& unknownsOf,
                                     const std::vector<int>& unknownOf, int unknowns) {
  std::vector<int> rowOf(At(unknowns), -1);
  for (std::size_t row = 0; row < unknownOf.size(); ++row) {
    if (unknownOf[row] < 0) return {};
    rowOf[At(unknownOf[row])] = static_cast<int>(row);
  }
  if (std::find(rowOf.begin(), rowOf.end(), -1) != rowOf.end()) return {};
  // Tarjan's strongly connected parts, without recursion: each row's
  // order of discovery, the earliest row on the stack it reaches, and the
  // path of rows being walked with the next unknown of each.
  const int rows = static_cast<int>(unknownsOf.size());
  std::vector<int> found(At(rows), -1), earliest(At(rows), 0), stack;
  std::vector<bool> stacked(At(rows), false);
  std::vector<std::vector<int>> blocks;
  int discovered = 0;
  const auto discover = [&](int row, std::vector<std::pair<int, std::size_t>>& path) {
    found[At(row)] = earliest[At(row)] = discovered++;
    stack.push_back(row);
    stacked[At(row)] = true;
    path.emplace_back(row, 0);
  };
  for (int root = 0; root < rows; ++root) {
    if (found[At(root)] >= 0) continue;
    std::vector<std::pair<int, std::size_t>> path;
    discover(root, path);
    while (!path.empty()) {
      auto& [row, next] = path.back();
      if (next < unknownsOf[At(row)].size()) {
        const int to = rowOf[At(unknownsOf[At(row)][next++])];
        if (found[At(to)] < 0)
          discover(to, path);
        else if (stacked[At(to)])
          earliest[At(row)] = std::min(earliest[At(row)], found[At(to)]);
        continue;
      }
      const int done = row;
      path.pop_back();
      if (!path.empty()) {
        int& parent = earliest[At(path.back().first)];
        parent = std::min(parent, earliest[At(done)]);
      }
      if (earliest[At(done)] != found[At(done)]) continue;
      std::vector<int> block;
      for (int member = -1; member != done;) {
        member = stack.back();
        stack.pop_back();
        stacked[At(member)] = false;
        block.push_back(member);
      }
      std::sort(block.begin(), block.end());
      blocks.push_back(std::move(block));
    }
  }
  return blocks;
}

// Each column's reference magnitude where the solve starts, the unknowns
// within their bounds as the iterations take them (a start outside them
// moved to the bound): the value, at most its declared scale (the scale
// where the value is 0 or at a bound). Made once, the measure of every
// attempt.
std::vector<double> StartMeasure(const Problem& problem, const std::vector<int>& unknownOfColumn) {
  const std::vector<QV_VarParam*>& columns = problem.Columns();
  std::vector<double> magnitudes(columns.size(), 0.0);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const auto* v = dynamic_cast<const QV_REALVARIABLE*>(columns[c]);
    const double value = v != nullptr && unknownOfColumn[c] >= 0 ? Within(v->fv(), v) : columns[c]->NumericValue();
    const double x = std::fabs(value);
    const double scale = v != nullptr ? std::fabs(v->Scale()) : 0.0;
    // A start at a bound is where the type stops the variable, no size
    // of it: a K-value held at its lower bound 1e-14, where its routine
    // gives 0 (a component that cannot enter the vapour), is measured
    // by its scale, as one held at a bound of 0.
    const bool atBound = v != nullptr && (value == v->QV_LOWERValue() || value == v->QV_UPPERValue());
    double reference = x;
    if (scale > 0.0 && std::isfinite(scale))
      reference = x == 0.0 || atBound || !std::isfinite(x) ? scale : std::min(x, scale);
    magnitudes[c] = std::isfinite(reference) ? reference : 0.0;
  }
  return magnitudes;
}

// The Newton iteration over a square problem's unknowns.
class Newton {
 public:
  // rows: the problem's rows it solves, all where none are given.
  // reference: each column's reference magnitude (StartMeasure), the one
  // measure of every attempt of a solve.
  Newton(Problem& problem, const std::vector<QV_REALVARIABLE*>& unknowns, const std::vector<int>& unknownOfColumn,
         const std::vector<double>& reference, const SolveOptions& options, SolveReport& report,
         const std::vector<int>& rows = {})
      : m_problem(problem),
        m_unknowns(unknowns),
        m_unknownOfColumn(unknownOfColumn),
        m_reference(reference),
        m_options(options),
        m_report(report),
        m_n(static_cast<int>(unknowns.size())),
        m_rows(rows.empty() ? problem.EquationCount() : static_cast<int>(rows.size())) {
    for (const QV_ModelType* m : problem.Models()) m_alternatives = m_alternatives || !m->Conditions().empty();
    KeepRows(rows);
    m_columnOf.assign(At(m_n), 0);
    for (std::size_t c = 0; c < unknownOfColumn.size(); ++c)
      if (unknownOfColumn[c] >= 0) m_columnOf[At(unknownOfColumn[c])] = static_cast<int>(c);
    const std::vector<PatternEntry>& pattern = Pattern();
    std::vector<bool> seen(At(m_rows), false);
    m_callInput.assign(pattern.size(), false);
    for (std::size_t e = 0; e < pattern.size(); ++e) {
      const int row = pattern[e].row;
      if (row < 0 || row >= m_rows) continue;
      m_callInput[e] = seen[At(row)] && PropertyCallRow(problem, ProblemRow(row));
      seen[At(row)] = true;
    }
  }

  void Run();
  // Takes the least-norm step first wherever the Jacobian is singular and
  // its rows agree, searched along to the end (a block whose first steps
  // the regularised step leads astray).
  Newton& LeastNormFirst() {
    m_leastNormHalvings = kHalvings;
    return *this;
  }
  // Whether a step of Run met a singular Jacobian (Decided).
  bool MetSingular() const { return m_metSingular; }
  // Whether the point holds as it stands: its residuals and Jacobian can
  // be evaluated and it passes the test of convergence without a step;
  // with `from` (a converged point of the whole problem moved along a
  // direction to here), each row within its ChangeAlong there, or its
  // rounding here, of its residual there.
  bool Holds(const Newton* from = nullptr);
  // Successive substitution: steps from the Jacobian without the entries of
  // the property calls' inputs (each call's output then follows the values
  // its routine gives at the last point), taken whole and projected on the
  // bounds, until the step vanishes; false when the problem has no such
  // entry or a point cannot be evaluated. how says what it did ("" when
  // there is nothing to substitute).
  bool Substitute(std::string& how);

 private:
  // Keeps the given rows of the problem (all where none are given): their
  // pattern entries, renumbered in the rows' order, each with its entry
  // in the problem's pattern.
  void KeepRows(const std::vector<int>& rows) {
    if (rows.empty()) return;
    m_problemRow = rows;
    std::vector<int> local(At(m_problem.EquationCount()), -1);
    m_kept.assign(At(m_problem.EquationCount()), false);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      local[At(rows[i])] = static_cast<int>(i);
      m_kept[At(rows[i])] = true;
    }
    const std::vector<PatternEntry>& pattern = m_problem.Pattern();
    for (std::size_t e = 0; e < pattern.size(); ++e) {
      const int row = pattern[e].row;
      if (row < 0 || row >= m_problem.EquationCount() || local[At(row)] < 0) continue;
      m_pattern.push_back(pattern[e]);
      m_pattern.back().row = local[At(row)];
      m_entryOf.push_back(e);
    }
  }
  const std::vector<PatternEntry>& Pattern() const { return m_problemRow.empty() ? m_problem.Pattern() : m_pattern; }
  int ProblemRow(int row) const { return m_problemRow.empty() ? row : m_problemRow[At(row)]; }
  std::string RowName(int local) const {
    const int row = ProblemRow(local);
    const Problem::RowInfo& info = m_problem.Rows()[At(row)];
    std::string name = "row " + std::to_string(row) + " " + info.label;
    if (info.model != m_problem.Top()) name += " in " + Problem::PathOf(info.model, m_problem.Top());
    return name;
  }
  std::vector<double> Values() const {
    std::vector<double> x(At(m_n));
    for (int u = 0; u < m_n; ++u) x[At(u)] = m_unknowns[At(u)]->fv();
    return x;
  }
  void SetValues(const std::vector<double>& x) {
    for (int u = 0; u < m_n; ++u) m_unknowns[At(u)]->SetValue(x[At(u)]);
  }
  // The residuals at the current values; false, with the reason, when they
  // cannot be evaluated (the host refuses a value that is not finite).
  bool Residuals(std::vector<double>& r, std::string& why) {
    if (!(m_problemRow.empty() ? m_problem.Residuals(r) : m_problem.Residuals(r, m_kept))) {
      why = "the residuals could not be evaluated: " + m_problem.Error();
      return false;
    }
    if (!m_problemRow.empty()) {
      std::vector<double> kept(At(m_rows));
      for (int i = 0; i < m_rows; ++i) kept[At(i)] = r[At(m_problemRow[At(i)])];
      r = std::move(kept);
    }
    return true;
  }
  // The residuals at a trial point of a step: a point that cannot be
  // evaluated is counted, and what the models said of it is dropped.
  bool TrialResiduals(std::vector<double>& r, std::string& why) {
    MessageHold hold;
    if (Residuals(r, why)) return true;
    hold.Drop();
    ++m_report.failedTrials;
    return false;
  }
  // Each row's entries of one column, those the step uses and all of them.
  struct Summed {
    double used = 0.0, whole = 0.0;
  };
  bool Linearise(std::string& why);
  std::map<std::pair<int, int>, Summed> SummedEntries() const;
  void MeasureRows(const std::map<std::pair<int, int>, Summed>& summed);
  void Assemble(const std::map<std::pair<int, int>, Summed>& summed);
  bool Converged(double& scaled, bool& strict);
  std::vector<bool> OwnValueMeasured() const;
  double Loosest(int i) const { return std::max({m_ownSize[At(i)], m_largestTerm[At(i)], m_floor[At(i)]}); }
  // What row i of a converged point may change by along a null direction:
  // its second order in the move, kSecondOrder kFreeMove^2 of the size the
  // point holds it to (HeldTo), at most the tolerance of its loosest size
  // (a trace of water in two liquids of one composition: a row at 1e-4 of
  // its floor, moved by 8e-10 of its own).
  double ChangeAlong(int i) const {
    return std::min(m_options.tolerance * Loosest(i), kSecondOrder * kFreeMove * kFreeMove * HeldTo(i));
  }
  // The size the point holds row i to: its own, else its largest term,
  // else its floor.
  double HeldTo(int i) const {
    const double r = std::fabs(m_r[At(i)]), tolerance = m_options.tolerance;
    return r <= tolerance * m_ownSize[At(i)]      ? m_ownSize[At(i)]
           : r <= tolerance * m_largestTerm[At(i)] ? m_largestTerm[At(i)]
                                                   : m_floor[At(i)];
  }
  Eigen::VectorXd InOwnMeasure(const Eigen::VectorXd& z);
  void Conclude(bool strict);
  bool FallsQuadratically(bool full);
  void StopAtTheLimit(int k, bool converging, double scaled);
  bool StartWithinBounds(std::string& why);
  bool LinearisePoint(double& largest, double& scaled, std::string& why);
  void Record(int k, double largest, double shown, bool fallback);
  bool Accepts(bool converged, bool strict, bool limit, bool& following, double& followed);
  bool Step(int k, double scaled, bool& fallback);
  double Merit(const std::vector<double>& r) const {
    double m = 0.0;
    for (int i = 0; i < m_rows; ++i) m += 0.5 * (r[At(i)] / m_scale[At(i)]) * (r[At(i)] / m_scale[At(i)]);
    return m;
  }
  bool NewtonStep(Eigen::VectorXd& d, bool holdPastABound = false);
  bool HeldAt(int u, double move) const;
  bool PastABound(const Eigen::VectorXd& d) const;
  template <class Shift>
  bool ScaledNormal(const Eigen::VectorXd& columns, Eigen::SparseMatrix<double>& Js, Eigen::SparseMatrix<double>& A,
                    double& largest, Shift shift) const;
  // How RegularisedStep went: whether the normal matrix could be formed,
  // whether the step was found, and the largest diagonal entry.
  struct Regularised {
    bool formed = false, solved = false;
    double largest = 0.0;
  };
  template <class Right>
  Regularised RegularisedStep(const Right& right, Eigen::VectorXd& d) const;
  bool FallbackStep(Eigen::VectorXd& d);
  bool LeastNormStep(const Eigen::VectorXd& right, Eigen::VectorXd& d);
  std::vector<int> LeftFree();
  bool HoldsAlong(const Eigen::VectorXd& move, const std::vector<int>& rows);
  // Each unknown's reference magnitude, 1 where it has none.
  Eigen::VectorXd Magnitudes() const {
    Eigen::VectorXd magnitude(m_n);
    for (int u = 0; u < m_n; ++u) {
      const double c = m_reference[At(m_columnOf[At(u)])];
      magnitude[u] = c > 0.0 && std::isfinite(c) ? c : 1.0;
    }
    return magnitude;
  }
  // The Jacobian at the point factorised and its rank decided, once for
  // the point where first asked (factorised.h); the blocks of its rows
  // found once for the iterations.
  solving::Factorised& Decided() {
    if (!m_rank) m_rank.emplace(m_J, BlocksOf(), kRank, FreeThreshold());
    return *m_rank;
  }
  solving::Factorised::Blocks BlocksOf() {
    return [this]() -> const solving::BlockOrder& {
      if (!m_order) m_order = Order();
      return *m_order;
    };
  }
  solving::BlockOrder Order() const;
  // Each unknown's own size at the point: its value, at least its
  // reference magnitude (1 where it has none).
  Eigen::VectorXd Sizes() const {
    Eigen::VectorXd size = Magnitudes();
    for (int u = 0; u < m_n; ++u)
      if (std::isfinite(m_x[At(u)])) size[u] = std::max(size[u], std::fabs(m_x[At(u)]));
    return size;
  }
  // The part of the largest singular value of the rows, measured as the
  // rank is decided (factorised.h), along which a move of kFreeMove of the
  // unknowns' measures changes them by less than the tolerance: the
  // directions that a converged point's rows may leave free (LeftFree).
  double FreeThreshold() const { return m_options.tolerance / kFreeMove; }
  bool HeldStep(Eigen::VectorXd& d);
  bool Search(const Eigen::VectorXd& d, std::string& failure, double reference = -1.0, int halvings = kHalvings);
  bool Cross(const Eigen::VectorXd& d);
  // What TakeWhole did: took the step, found it moves no unknown, or
  // found that its point cannot be evaluated.
  enum class Whole { taken, still, unevaluated };
  Whole TakeWhole(const Eigen::VectorXd& d);
  void Extend(const std::vector<double>& origin, const Eigen::VectorXd& d, double merit);
  void Diagnose();
  std::string FixedBeside(const QV_REALVARIABLE* v) const;

  Problem& m_problem;
  const std::vector<QV_REALVARIABLE*>& m_unknowns;
  const std::vector<int>& m_unknownOfColumn;
  // Each column's reference magnitude: its value where the solve started,
  // at most its declared scale (the scale where it started at 0 or at one
  // of its bounds); what a far start cannot inflate.
  const std::vector<double>& m_reference;
  std::vector<int> m_columnOf;  // each unknown's column
  const SolveOptions& m_options;
  SolveReport& m_report;
  const int m_n, m_rows;
  // Where it solves some of the problem's rows (KeepRows): each one's row
  // of the problem, which rows of the problem it evaluates (those alone),
  // their pattern and each entry's entry of the problem's.
  std::vector<int> m_problemRow;
  std::vector<bool> m_kept;
  std::vector<PatternEntry> m_pattern;
  std::vector<std::size_t> m_entryOf;
  // The halvings of the first search along the least-norm step
  // (LeastNormFirst).
  int m_leastNormHalvings = kLeastNormHalvings;
  bool m_metSingular = false;

  // The current point: unknowns, residuals, row scales, the Jacobian over
  // the unknowns, the merit and its gradient.
  std::vector<double> m_x, m_r, m_scale, m_values;
  // Each row's sizes at the current point (Linearise): its largest term,
  // entry by entry, which bounds the rounding its residual carries; its
  // own size, with the entries of one column summed, which its residual is
  // measured against to converge; and its floor, its size were its
  // variables at their reference magnitudes (Converged).
  std::vector<double> m_largestTerm, m_ownSize, m_floor;
  // The step that Converged measured at a point converged by its step,
  // and its largest move against its tolerance.
  Eigen::VectorXd m_measuredStep;
  double m_measuredSize = 0.0;
  // The rows that Converged found holding not to their own size, each
  // with whether it held only to its floor (not to its largest term).
  std::vector<std::pair<int, bool>> m_loose;
  // The last three steps taken, each where it was a full Newton step (0
  // where not), the latest last.
  std::array<double, 3> m_full{};
  Eigen::SparseMatrix<double> m_J;
  // Its factorisation and rank, decided once for the point where first
  // asked, and the blocks of its rows (Decided).
  std::optional<solving::Factorised> m_rank;
  std::optional<solving::BlockOrder> m_order;
  double m_merit = 0.0;
  Eigen::VectorXd m_gradient;
  // The last step taken.
  double m_step = 0.0, m_damping = 1.0;
  // Whether a model of the problem has run-time alternatives, and the full
  // steps taken across their switches.
  bool m_alternatives = false;
  int m_crossings = 0;
  // The pattern entries of property calls' inputs (every entry but the
  // first, the call's output, of an equation of a call over a component
  // list), and whether the Jacobian leaves them out.
  std::vector<bool> m_callInput;
  bool m_frozen = false;
  // Whether the steps are steered by the rows' largest terms (at least
  // their floors): once the steering weights hold every row to the
  // tolerance.
  bool m_polish = false;
  // The merits of the last iterations, below the largest of which a Newton
  // step may end.
  std::vector<double> m_recent;
};

// The Jacobian at the current point, summed over entries of one row and
// column, the row scales, the merit and its gradient.
bool Newton::Linearise(std::string& why) {
  if (!(m_problemRow.empty() ? m_problem.Jacobian(m_values) : m_problem.Jacobian(m_values, m_kept))) {
    why = "the Jacobian could not be evaluated: " + m_problem.Error();
    return false;
  }
  if (!m_problemRow.empty()) {
    std::vector<double> kept(m_entryOf.size());
    for (std::size_t e = 0; e < m_entryOf.size(); ++e) kept[e] = m_values[m_entryOf[e]];
    m_values = std::move(kept);
  }
  const std::map<std::pair<int, int>, Summed> summed = SummedEntries();
  MeasureRows(summed);
  Assemble(summed);
  return true;
}

// The entries the step uses (without the calls' inputs while they are
// frozen), and all of them, summed per row and column.
std::map<std::pair<int, int>, Newton::Summed> Newton::SummedEntries() const {
  const std::vector<PatternEntry>& pattern = Pattern();
  std::map<std::pair<int, int>, Summed> summed;
  for (std::size_t e = 0; e < pattern.size(); ++e) {
    if (pattern[e].column < 0) continue;
    Summed& entry = summed[{pattern[e].row, pattern[e].column}];
    entry.whole += m_values[e];
    if (!(m_frozen && m_callInput[e])) entry.used += m_values[e];
  }
  return summed;
}

// What each row is measured against. The weights of the rows in the
// merit, which steers the steps: each row's largest entry times its
// variable's size, at least 1 (once the steps are polishing, m_polish, its
// largest term, at least its floor, but only so far that the row off by
// the tolerance of that term keeps a scaled residual whose square the
// merit sees: 1e160 x + 1e-160 y at x = 0). And each row's sizes, from the
// Jacobian at the current point: its largest term |dF/dx x| entry by entry
// of the pattern, which bounds the rounding its residual carries (x - K x
// with K near 1 has two terms of x's size, whose rounding the residual
// carries); its own size, which the test of convergence measures it
// against: its largest term with the entries of one column summed (x - K x
// is one term, (1 - K) x); each with the part of its residual that no term
// accounts for (its constant part, r - sum dF/dx x), 1 only where every one
// of them is 0. And its floor, its largest entry times its variable's
// reference magnitude: a row whose terms vanish together at its root (x^2
// = 0, a b = 0, an output held at its bound 0 against a value of -1e-32)
// keeps a residual of the order of its terms to the end, and is measured
// against its floor and Newton's step there (Converged).
void Newton::MeasureRows(const std::map<std::pair<int, int>, Summed>& summed) {
  const std::vector<PatternEntry>& pattern = Pattern();
  const std::vector<QV_VarParam*>& columns = m_problem.Columns();
  m_scale.assign(At(m_rows), 1.0);
  m_largestTerm.assign(At(m_rows), 0.0);
  m_ownSize.assign(At(m_rows), 0.0);
  m_floor.assign(At(m_rows), 0.0);
  std::vector<double> rest(m_r.begin(), m_r.end());
  rest.resize(At(m_rows), 0.0);
  for (std::size_t e = 0; e < pattern.size(); ++e) {
    const int row = pattern[e].row, column = pattern[e].column;
    if (column < 0 || row < 0 || row >= m_rows) continue;
    const double x = columns[At(column)]->NumericValue(), term = m_values[e] * x;
    if (!std::isfinite(term)) continue;
    m_largestTerm[At(row)] = std::max(m_largestTerm[At(row)], std::fabs(term));
    rest[At(row)] -= term;
    const double floor = std::fabs(m_values[e]) * m_reference[At(column)];
    if (std::isfinite(floor)) m_floor[At(row)] = std::max(m_floor[At(row)], floor);
  }
  for (const auto& [at, entry] : summed) {
    const auto [row, column] = at;
    const double x = columns[At(column)]->NumericValue(), term = std::fabs(entry.whole * x);
    if (std::isfinite(term)) m_ownSize[At(row)] = std::max(m_ownSize[At(row)], term);
    if (dynamic_cast<const QV_REALVARIABLE*>(columns[At(column)]) != nullptr)
      m_scale[At(row)] = std::max(m_scale[At(row)], std::fabs(entry.used) * std::max(std::fabs(x), 1.0));
  }
  for (int i = 0; i < m_rows; ++i)
    for (std::vector<double>* size : {&m_largestTerm, &m_ownSize}) {
      double& s = (*size)[At(i)];
      if (std::isfinite(rest[At(i)])) s = std::max(s, std::fabs(rest[At(i)]));
      if (!(s > 0.0) || !std::isfinite(s)) s = 1.0;
    }
  const double steerable = m_options.tolerance / std::sqrt(std::numeric_limits<double>::min());
  if (m_polish)
    for (int i = 0; i < m_rows; ++i)
      m_scale[At(i)] = std::max(m_largestTerm[At(i)], std::min(m_floor[At(i)], steerable * m_largestTerm[At(i)]));
}

// The Jacobian over the unknowns from the entries the step uses, and the
// merit and its gradient under the rows' weights.
void Newton::Assemble(const std::map<std::pair<int, int>, Summed>& summed) {
  std::vector<Eigen::Triplet<double>> triplets;
  for (const auto& [at, entry] : summed) {
    const int u = m_unknownOfColumn[At(at.second)];
    if (u >= 0) triplets.emplace_back(at.first, u, entry.used);
  }
  Eigen::SparseMatrix<double> J(m_rows, m_n);
  J.setFromTriplets(triplets.begin(), triplets.end());
  J.makeCompressed();
  // A Jacobian the last one's bit for bit (a linear problem's) keeps the rank decided for it.
  const auto same = [](const auto* a, const auto* b, Eigen::Index n) {
    return n == 0 || std::memcmp(a, b, sizeof(*a) * static_cast<std::size_t>(n)) == 0;  // no pointer where empty
  };
  if (m_J.cols() != m_n || J.nonZeros() != m_J.nonZeros() || !same(J.outerIndexPtr(), m_J.outerIndexPtr(), m_n + 1) ||
      !same(J.innerIndexPtr(), m_J.innerIndexPtr(), J.nonZeros()) || !same(J.valuePtr(), m_J.valuePtr(), J.nonZeros()))
    m_rank.reset();
  m_J = std::move(J);
  m_merit = Merit(m_r);
  Eigen::VectorXd scaled(m_rows);
  // Divided twice where the weights are the rows' largest terms, whose
  // squares may pass below the smallest number (a flow of 1e-300).
  for (int i = 0; i < m_rows; ++i)
    scaled[i] = m_polish ? m_r[At(i)] / m_scale[At(i)] / m_scale[At(i)]
                         : m_r[At(i)] / (m_scale[At(i)] * m_scale[At(i)]);
  m_gradient = m_J.transpose() * scaled;
}

// Newton's step, J d = -r; false when J is singular (Decided) or the step not
// finite.
// With holdPastABound, where that step would move an unknown held at a
// bound past it (PastABound), the step of the same factorisation that
// holds each row already holding to the tolerance of its largest term
// where it is (its part of -r is 0) takes its place, where that one is
// finite.
bool Newton::NewtonStep(Eigen::VectorXd& d, bool holdPastABound) {
  const solving::Factorised& factors = Decided();
  Eigen::VectorXd rhs(m_rows);
  for (int i = 0; i < m_rows; ++i) rhs[i] = -m_r[At(i)];
  if (!factors.Solve(rhs, d)) return false;
  if (!holdPastABound || !PastABound(d)) return true;
  for (int i = 0; i < m_rows; ++i)
    if (std::fabs(m_r[At(i)]) <= m_options.tolerance * m_largestTerm[At(i)]) rhs[i] = 0.0;
  Eigen::VectorXd held;
  if (factors.Solve(rhs, held)) d = std::move(held);
  return true;
}

// Whether d moves an unknown held at a bound past it. Where rows that
// already hold drive it there, towards a root at a great distance (an
// absent liquid's phase factor, which its slack holds to 2.5e-11 at its
// bound 1 and would double on), the projection on the bounds cuts that part
// of the step away and leaves the rows that share the unknown off by it
// ("Required_VF", which holds the product of two absent liquids' slacks):
// the step then holds the rows that hold.
bool Newton::PastABound(const Eigen::VectorXd& d) const {
  for (int u = 0; u < m_n; ++u)
    if (HeldAt(u, d[u])) return true;
  return false;
}

// Whether unknown u stands at a bound that a move of it by `move` would
// take it past: the projection on the bounds cuts such a move to nothing.
bool Newton::HeldAt(int u, double move) const {
  const QV_REALVARIABLE* v = m_unknowns[At(u)];
  return (m_x[At(u)] <= v->QV_LOWERValue() && move < 0.0) || (m_x[At(u)] >= v->QV_UPPERValue() && move > 0.0);
}

// The rows divided by their sizes, over the unknowns `columns` keeps (1,
// or 0 for one left out), as Js, and its normal matrix Js^T Js as A, each
// diagonal entry shifted by shift(u, the entry) once `largest` holds the
// largest of them. False where no entry is positive and finite.
template <class Shift>
bool Newton::ScaledNormal(const Eigen::VectorXd& columns, Eigen::SparseMatrix<double>& Js,
                          Eigen::SparseMatrix<double>& A, double& largest, Shift shift) const {
  Eigen::VectorXd inverse(m_rows);
  for (int i = 0; i < m_rows; ++i) inverse[i] = 1.0 / m_scale[At(i)];
  Js = inverse.asDiagonal() * m_J * columns.asDiagonal();
  A = Js.transpose() * Js;
  const Eigen::VectorXd diagonal = A.diagonal();
  largest = diagonal.size() > 0 ? diagonal.maxCoeff() : 0.0;
  if (!(largest > 0.0) || !std::isfinite(largest)) return false;
  Eigen::SparseMatrix<double> shifted(m_n, m_n);
  shifted.setIdentity();
  for (int u = 0; u < m_n; ++u) shifted.coeffRef(u, u) = shift(u, diagonal[u]);
  A += shifted;
  return true;
}

// The regularised least-squares step on the scaled rows Js over every
// unknown, (Js'Js + mu (diag(Js'Js) + 1e-12 max diag)) d = right(Js), mu =
// kRegularisation: where the Jacobian is singular, it moves no unknown
// along what the rows do not see. d is set only where the step is found.
template <class Right>
Newton::Regularised Newton::RegularisedStep(const Right& right, Eigen::VectorXd& d) const {
  Regularised how;
  Eigen::SparseMatrix<double> Js, A;
  const double& largest = how.largest;
  how.formed = ScaledNormal(Eigen::VectorXd::Ones(m_n), Js, A, how.largest,
                            [&](int, double diagonal) { return kRegularisation * (diagonal + 1e-12 * largest); });
  if (!how.formed) return how;
  Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> ldlt;
  ldlt.compute(A);
  if (ldlt.info() != Eigen::Success) return how;
  Eigen::VectorXd step = ldlt.solve(right(Js));
  how.solved = ldlt.info() == Eigen::Success && step.allFinite();
  if (how.solved) d = std::move(step);
  return how;
}

// The regularised least-squares step down the merit (RegularisedStep);
// the steepest descent of the merit when even that cannot be factorised.
bool Newton::FallbackStep(Eigen::VectorXd& d) {
  const Regularised how = RegularisedStep([&](const Eigen::SparseMatrix<double>&) { return -m_gradient; }, d);
  if (!how.formed) return false;
  if (how.solved) return true;
  d = -m_gradient / how.largest;
  return d.allFinite();
}

// Where the Jacobian is singular but its rows agree (a relation said twice,
// as a salt's vapour fraction by each liquid's K-value of 0; an unknown
// that no row fixes, as that salt's fraction in a vanishing liquid, or how
// two liquids of one composition split), the least-squares step of least
// norm for J d = right, the unknowns measured by their reference
// magnitudes: Newton's step of such a system, which solves the rows it
// can and leaves alone what none of them sees. It is the solution the
// blocks give one after another (Factorised::Particular) less its
// least-squares fit by the null space, so measured. False where the
// rows do not agree (they ask for what no step gives, beyond
// kLeastNormAgree of the scaled right-hand side).
bool Newton::LeastNormStep(const Eigen::VectorXd& right, Eigen::VectorXd& d) {
  Eigen::VectorXd particular;
  if (m_rows != m_n || !Decided().Particular(right, particular)) return false;
  const Eigen::VectorXd magnitude = Magnitudes();
  const Eigen::MatrixXd null = magnitude.cwiseInverse().asDiagonal() * Decided().NullSpace();
  Eigen::VectorXd step = magnitude.cwiseInverse().asDiagonal() * particular;
  if (null.cols() > 0) step -= null * null.colPivHouseholderQr().solve(step);
  step = magnitude.asDiagonal() * step;
  Eigen::VectorXd scale(m_rows);
  for (int i = 0; i < m_rows; ++i) scale[i] = 1.0 / m_scale[At(i)];
  const Eigen::VectorXd scaledRight = scale.asDiagonal() * right;
  const Eigen::VectorXd left = scale.asDiagonal() * (m_J * step - right);
  if (!step.allFinite() || !(left.norm() <= kLeastNormAgree * scaledRight.norm())) return false;
  d = std::move(step);
  return true;
}

// While polishing: where the Newton step d would move unknowns held at a
// bound past it, the least-squares step of the scaled rows over the other
// unknowns in its place (the projection of d would leave the rows that
// the held unknowns share off by the part it cuts away). False when no
// unknown is held so, or the step cannot be found.
bool Newton::HeldStep(Eigen::VectorXd& d) {
  Eigen::VectorXd free = Eigen::VectorXd::Ones(m_n);
  bool held = false;
  for (int u = 0; u < m_n; ++u)
    if (HeldAt(u, d[u])) {
      free[u] = 0.0;
      held = true;
    }
  if (!held) return false;
  Eigen::SparseMatrix<double> Js, A;
  double largest = 0.0;
  if (!ScaledNormal(free, Js, A, largest,
                    [&](int u, double diagonal) { return free[u] > 0.0 ? 1e-14 * diagonal + 1e-300 : largest; }))
    return false;
  Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>> ldlt;
  ldlt.compute(A);
  if (ldlt.info() != Eigen::Success) return false;
  Eigen::VectorXd scaled(m_rows);
  for (int i = 0; i < m_rows; ++i) scaled[i] = m_r[At(i)] / m_scale[At(i)];
  const Eigen::VectorXd rhs = -(Js.transpose() * scaled);
  Eigen::VectorXd step = ldlt.solve(rhs);
  if (ldlt.info() != Eigen::Success || !step.allFinite()) return false;
  d = std::move(step);
  return true;
}

// Takes the whole Newton step d (projected on the bounds) where no point
// along it lowers the merit, in a problem with run-time alternatives: a
// step that moves a condition's operands across its threshold changes the
// residuals there by a jump, which the search cannot pass, while the point
// reached is the solution of the alternative the step leads into. At most
// kCrossings times a solve; false when the point cannot be evaluated.
bool Newton::Cross(const Eigen::VectorXd& d) {
  if (!m_alternatives || m_crossings >= kCrossings || TakeWhole(d) != Whole::taken) return false;
  ++m_crossings;
  return true;
}

// Takes the whole step d, projected on the bounds, where it moves an
// unknown and its point can be evaluated; where not, the point stays.
Newton::Whole Newton::TakeWhole(const Eigen::VectorXd& d) {
  std::vector<double> trial(At(m_n)), r;
  double step = 0.0;
  for (int u = 0; u < m_n; ++u) {
    trial[At(u)] = Within(m_x[At(u)] + d[u], m_unknowns[At(u)]);
    step = std::max(step, std::fabs(trial[At(u)] - m_x[At(u)]));
  }
  if (step == 0.0) return Whole::still;
  SetValues(trial);
  std::string why;
  if (!TrialResiduals(r, why)) {
    SetValues(m_x);
    return Whole::unevaluated;
  }
  m_x = std::move(trial);
  m_r = std::move(r);
  m_step = step;
  m_damping = 1.0;
  return Whole::taken;
}

// Searches along d (projected on the bounds) for a point where the merit
// falls enough below the reference (this iteration's merit when it is
// larger); there it leaves the unknowns and the residuals. Otherwise it
// puts the unknowns back and answers false, with why the last trial point
// failed when none could be evaluated.
bool Newton::Search(const Eigen::VectorXd& d, std::string& failure, double reference, int halvings) {
  if (reference < m_merit) reference = m_merit;
  bool evaluated = false;
  std::vector<double> trial(At(m_n)), r;
  double slope = 0.0, step = 0.0;
  // The point a d from here, projected on the bounds, with the merit's
  // slope towards it and the largest change.
  auto project = [&](double a) {
    slope = step = 0.0;
    for (int u = 0; u < m_n; ++u) {
      const QV_REALVARIABLE* v = m_unknowns[At(u)];
      const double from = m_x[At(u)];
      trial[At(u)] = Within(from + a * d[u], v);
      slope += m_gradient[u] * (trial[At(u)] - from);
      step = std::max(step, std::fabs(trial[At(u)] - from));
    }
  };
  double a = 1.0;
  for (int h = 0; h <= halvings; ++h, a *= 0.5) {
    project(a);
    if (step == 0.0) break;  // every unknown it moves is held at a bound
    SetValues(trial);
    std::string why;
    if (!TrialResiduals(r, why)) {
      failure = why;
      continue;
    }
    evaluated = true;
    const double merit = Merit(r);
    if (merit < reference && merit <= reference + kArmijo * std::min(slope, 0.0)) {
      const double before = m_merit;
      const std::vector<double> origin = m_x;
      m_x = trial;
      m_r = std::move(r);
      m_step = step;
      m_damping = a;
      if (h == 0 && merit > kSlowFall * before) Extend(origin, d, merit);
      SetValues(m_x);
      return true;
    }
  }
  if (evaluated) failure.clear();
  SetValues(m_x);
  return false;
}

// After a full step that lowered the merit only a little (a root at a
// great distance, such as an absent phase's slack whose residual halves
// with each doubling), longer steps along d, doubled while the merit keeps
// falling and the projected point still moves.
void Newton::Extend(const std::vector<double>& origin, const Eigen::VectorXd& d, double merit) {
  std::vector<double> trial(At(m_n)), r;
  double a = 1.0;
  for (int e = 0; e < kExtensions; ++e) {
    a *= 2.0;
    double moved = 0.0, step = 0.0;
    for (int u = 0; u < m_n; ++u) {
      const QV_REALVARIABLE* v = m_unknowns[At(u)];
      trial[At(u)] = Within(origin[At(u)] + a * d[u], v);
      moved = std::max(moved, std::fabs(trial[At(u)] - m_x[At(u)]));
      step = std::max(step, std::fabs(trial[At(u)] - origin[At(u)]));
    }
    if (moved == 0.0) return;
    SetValues(trial);
    std::string why;
    if (!TrialResiduals(r, why)) return;
    const double next = Merit(r);
    if (!(next < merit)) return;
    merit = next;
    m_x = trial;
    m_r = std::move(r);
    m_step = step;
    m_damping = a;
  }
}

// What is left when it stops: the equations that did not fall, the
// unknowns at a bound that the merit would have them cross.
void Newton::Diagnose() {
  std::vector<std::pair<double, int>> left;
  for (int i = 0; i < m_rows; ++i) {
    const double s = std::fabs(m_r[At(i)]) / m_largestTerm[At(i)];
    if (s > m_options.tolerance) left.emplace_back(-s, i);
  }
  std::sort(left.begin(), left.end());
  for (std::size_t k = 0; k < left.size() && k < kNamedEquations; ++k)
    m_report.unsolvedEquations.push_back(RowName(left[k].second) + ": scaled residual " + Number(-left[k].first));
  if (left.size() > kNamedEquations)
    m_report.unsolvedEquations.push_back("and " + std::to_string(left.size() - kNamedEquations) + " more");
  if (m_gradient.size() != m_n || m_J.cols() != m_n) return;
  // The merit's gradient for its signs alone, in a range where the rows'
  // squared weights neither pass every number nor vanish (a value near the
  // largest number has a weight whose square does).
  std::vector<long double> slope(At(m_n), 0.0L);
  for (int k = 0; k < m_J.outerSize(); ++k)
    for (Eigen::SparseMatrix<double>::InnerIterator it(m_J, k); it; ++it) {
      const std::size_t row = At(static_cast<int>(it.row()));
      const long double s = m_scale[row];
      slope[At(static_cast<int>(it.col()))] += static_cast<long double>(it.value()) * m_r[row] / (s * s);
    }
  for (int u = 0; u < m_n; ++u) {
    // The way down the merit, by its sign alone (a slope beyond a double's
    // range keeps it).
    const double descent = slope[At(u)] > 0.0L ? -1.0 : slope[At(u)] < 0.0L ? 1.0 : 0.0;
    if (!HeldAt(u, descent)) continue;
    const QV_REALVARIABLE* v = m_unknowns[At(u)];
    const bool lower = descent < 0.0;
    m_report.atBound.push_back(Problem::PathOf(v, m_problem.Top()) + " at its " + (lower ? "lower" : "upper") +
                               " bound " + Number(lower ? v->QV_LOWERValue() : v->QV_UPPERValue()) + FixedBeside(v));
  }
}

// The fixed variables that share an equation with v, which may be what
// holds it at its bound: " (its equations hold the fixed EXPORT.T = 1)",
// each value as given, or "" when there are none.
std::string Newton::FixedBeside(const QV_REALVARIABLE* v) const {
  const std::vector<PatternEntry>& pattern = Pattern();
  std::vector<int> rows;
  for (const PatternEntry& e : pattern)
    if (e.object == v) rows.push_back(e.row);
  std::vector<const QV_VarParam*> fixed;
  for (const PatternEntry& e : pattern) {
    const auto* other = dynamic_cast<const QV_REALVARIABLE*>(e.object);
    if (other == nullptr || other == v || other->IsSolverVariable() ||
        std::find(rows.begin(), rows.end(), e.row) == rows.end() ||
        std::find(fixed.begin(), fixed.end(), other) != fixed.end())
      continue;
    fixed.push_back(other);
  }
  if (fixed.empty()) return "";
  std::string text = " (its equations hold the fixed ";
  constexpr std::size_t kNamed = 3;
  for (std::size_t k = 0; k < fixed.size() && k < kNamed; ++k)
    text += (k == 0 ? "" : ", ") + Problem::PathOf(fixed[k], m_problem.Top()) + " = " + Given(fixed[k]->NumericValue());
  if (fixed.size() > kNamed) text += " and " + std::to_string(fixed.size() - kNamed) + " more";
  return text + ")";
}

// Whether the current point has converged: every row holds to the
// tolerance of its own size; or every row holds to that of its largest
// term or its floor (its size were its variables at their reference
// magnitudes, which a far start cannot inflate), and Newton's step at the
// point, for what the rows not holding to their own sizes leave beyond
// the rounding of their terms (those holding taken as they are), moves no
// unknown by more than the tolerance of its own value, or of kReferencePart
// of its reference magnitude (of its own value alone for an unknown of a
// row held only to its floor, OwnValueMeasured; projected on the bounds: a
// step out of a bound the unknown is at moves nothing; where the Jacobian
// is singular, the step the iterations take there stands for Newton's:
// the least-norm step, else the regularised one). A row whose terms
// vanish together at its root (x^2 = 0) is so measured by where its
// unknowns are, not by how its residual falls, and a row far from its
// root, whatever its residual, is not converged where the step to its
// root is long (x^2 = 1e-20 at x = 2e-9). scaled: the largest scaled
// residual, against the larger of the sizes and the floor where it
// converged by the step.
bool Newton::Converged(double& scaled, bool& strict) {
  strict = true;
  m_loose.clear();
  double within = 0.0;
  Eigen::VectorXd rhs = Eigen::VectorXd::Zero(m_rows);
  for (int i = 0; i < m_rows; ++i) {
    const double r = std::fabs(m_r[At(i)]);
    within = std::max(within, r / Loosest(i));
    if (r <= m_options.tolerance * m_ownSize[At(i)]) continue;
    strict = false;
    if (!(r <= m_options.tolerance * Loosest(i))) return false;
    m_loose.emplace_back(i, !(r <= m_options.tolerance * m_largestTerm[At(i)]));
    const double beyond = std::max(r - kRounding * m_largestTerm[At(i)], 0.0);
    rhs[i] = m_r[At(i)] > 0.0 ? -beyond : beyond;
  }
  if (strict) return true;
  // The step the iterations take for a right-hand side: Newton's; where
  // the Jacobian is singular (Decided), the least-norm step where the rows
  // agree (two liquids of one composition), else the regularised
  // least-squares step on the scaled rows (a phase factor and the slack it
  // multiplies both at 0); each moves no unknown along what the rows do
  // not see.
  const bool regular = Decided().Regular();
  const auto solve = [&](const Eigen::VectorXd& right, Eigen::VectorXd& step) {
    if (regular) return Decided().Solve(right, step);
    if (LeastNormStep(right, step)) return true;
    return RegularisedStep(
               [&](const Eigen::SparseMatrix<double>& Js) {
                 Eigen::VectorXd scaledRight(m_rows);
                 for (int i = 0; i < m_rows; ++i) scaledRight[i] = right[i] / m_scale[At(i)];
                 return Eigen::VectorXd(Js.transpose() * scaledRight);
               },
               step)
        .solved;
  };
  Eigen::VectorXd d;
  if (!solve(rhs, d)) return false;
  const std::vector<bool> own = OwnValueMeasured();
  double size = 0.0;
  for (int u = 0; u < m_n; ++u) {
    const double x = m_x[At(u)];
    const double moved = HeldAt(u, d[u]) ? 0.0 : std::fabs(Within(x + d[u], m_unknowns[At(u)]) - x);
    const double reference = own[At(u)] ? 0.0 : kReferencePart * m_reference[At(m_columnOf[At(u)])];
    const double allowed = m_options.tolerance * std::max(std::fabs(x), reference);
    if (moved > allowed) return false;
    if (moved > 0.0) size = std::max(size, moved / allowed);
  }
  m_measuredSize = size;
  // The step Accepts takes from here is Newton's own, for every row's residual.
  for (int i = 0; i < m_rows; ++i) rhs[i] = -m_r[At(i)];
  if (!solve(rhs, m_measuredStep)) m_measuredStep = d;
  scaled = within;
  return true;
}

// The unknowns whose step Converged measures against their own values
// alone: those of the rows that hold only to their floors, but an unknown
// at a bound or at 0 (within the tolerance of its reference magnitude,
// where no floor tells it from 0). A floor is the row's largest entry
// times its unknowns' reference magnitudes, and so lets a step of the
// tolerance of those pass: (X - 1e-6)^2 = 0 would hold with X off by
// 7e-15, 7e-9 of its value.
std::vector<bool> Newton::OwnValueMeasured() const {
  std::vector<bool> loose(At(m_rows), false), own(At(m_n), false);
  for (const auto& row : m_loose) loose[At(row.first)] = row.second;
  for (int u = 0; u < m_n; ++u) {
    const QV_REALVARIABLE* v = m_unknowns[At(u)];
    const double x = m_x[At(u)];
    const double zero = m_options.tolerance * m_reference[At(m_columnOf[At(u)])];
    if (std::fabs(x) <= zero || x <= v->QV_LOWERValue() || x >= v->QV_UPPERValue()) continue;
    for (Eigen::SparseMatrix<double>::InnerIterator it(m_J, u); it; ++it)
      if (it.value() != 0.0 && loose[At(static_cast<int>(it.row()))]) own[At(u)] = true;
  }
  return own;
}

// Ends a converged solve at the current point, which Converged measured:
// the rule it converged by, the unknowns the rows leave free where the
// Jacobian there is singular (its null space, Decided), and where it
// converged by its step, the rows that do not hold to their own size
// (largest against it first).
void Newton::Conclude(bool strict) {
  m_report.converged = true;
  m_report.convergedBy = strict ? SolveReport::Rule::ownSize : SolveReport::Rule::step;
  m_report.leftFree.clear();
  // The rows leave free a direction along which a move of the unknowns
  // keeps every row within the tolerance (LeftFree): the points along it
  // converge as well, and the start decides which is reached. (A block's
  // own run, whose report goes, does not ask.)
  if (m_problemRow.empty())
    for (int u : LeftFree()) m_report.leftFree.push_back(Problem::PathOf(m_unknowns[At(u)], m_problem.Top()));
  if (strict) return;
  std::vector<std::pair<double, std::pair<int, bool>>> loose;
  for (const auto& row : m_loose) loose.emplace_back(-std::fabs(m_r[At(row.first)]) / m_ownSize[At(row.first)], row);
  std::sort(loose.begin(), loose.end());
  for (const bool floor : {true, false}) {
    std::vector<std::string>& named = floor ? m_report.heldToFloor : m_report.heldToLargestTerm;
    std::size_t more = 0;
    for (const auto& [against, row] : loose) {
      if (row.second != floor) continue;
      if (named.size() == kNamedEquations) {
        ++more;
        continue;
      }
      const int i = row.first;
      const double held = std::fabs(m_r[At(i)]) / (floor ? m_floor[At(i)] : m_largestTerm[At(i)]);
      named.push_back(RowName(i) + ": scaled residual " + Number(-against) + " against its own size, " +
                      Number(held) + " against its " + (floor ? "floor" : "largest term"));
    }
    if (more > 0) named.push_back("and " + std::to_string(more) + " more");
  }
}

// The unknowns the rows leave free at the current point: those that a
// direction of the Jacobian's rank decision there (Decided: its null space
// and the directions near it) moves by more than kNullEntry of the most it
// moves any, each measured by its own size (Sizes), where the rows barely
// change with the unknowns moved along it by kFreeMove of those sizes,
// either way (HoldsAlong). The point is left as it was.
std::vector<int> Newton::LeftFree() {
  if (m_n == 0) return {};
  const Eigen::MatrixXd null = Decided().NearlyNull();
  const Eigen::VectorXd size = Sizes();
  // The rows of each unknown, of which a direction's rows are evaluated.
  std::vector<std::vector<int>> rowsOf(At(m_n));
  for (const PatternEntry& e : Pattern())
    if (e.row >= 0 && e.row < m_rows && e.column >= 0)
      if (const int u = m_unknownOfColumn[At(e.column)]; u >= 0) rowsOf[At(u)].push_back(ProblemRow(e.row));
  std::vector<bool> free(At(m_n), false);
  const auto tried = [&](const Eigen::VectorXd& direction) {
    const Eigen::VectorXd relative = direction.cwiseQuotient(size);
    const double most = relative.cwiseAbs().maxCoeff();
    std::vector<int> rows;
    for (int u = 0; u < m_n; ++u)
      if (relative[u] != 0.0) rows.insert(rows.end(), rowsOf[At(u)].begin(), rowsOf[At(u)].end());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (!(most > 0.0) || !std::isfinite(most) || !HoldsAlong(direction * (kFreeMove / most), rows)) return false;
    for (int u = 0; u < m_n; ++u)
      if (std::fabs(relative[u]) > kNullEntry * most) free[At(u)] = true;
    return true;
  };
  for (Eigen::Index k = 0; k < null.cols(); ++k)
    if (!tried(null.col(k))) tried(InOwnMeasure(null.col(k)));
  SetValues(m_x);
  std::vector<double> r;
  std::string why;
  if (!TrialResiduals(r, why)) return {};
  std::vector<int> out;
  for (int u = 0; u < m_n; ++u)
    if (free[At(u)]) out.push_back(u);
  return out;
}

// A direction near the null space of a regular Jacobian, taken once more
// through its inverse from row changes of the sizes the point holds the
// rows to, in the signs z gives them: one step of inverse iteration in the
// point's own measure, where the rank's weighs a row by its largest entry
// (a trace of 1e-10 whose balance row the split moves at first order
// there, but not once the trace's fraction follows). z where the Jacobian
// is singular.
Eigen::VectorXd Newton::InOwnMeasure(const Eigen::VectorXd& z) {
  Eigen::VectorXd right = m_J * z, d;
  for (int i = 0; i < m_rows; ++i) right[i] = (right[i] < 0.0 ? -1.0 : 1.0) * HeldTo(i);
  return Decided().Solve(right, d) && d.allFinite() ? d : z;
}

// Whether the problem's rows `rows` (those the move reaches) change by no
// more than ChangeAlong lets them (Holds), at the point moved by `move`
// and at the point moved by -move, each within the bounds; what the models
// say there is dropped.
bool Newton::HoldsAlong(const Eigen::VectorXd& move, const std::vector<int>& rows) {
  for (const double way : {1.0, -1.0}) {
    std::vector<double> moved(At(m_n));
    for (int u = 0; u < m_n; ++u) moved[At(u)] = Within(m_x[At(u)] + way * move[u], m_unknowns[At(u)]);
    SetValues(moved);
    MessageHold hold;
    hold.Drop();
    SolveReport scratch;
    if (!Newton(m_problem, m_unknowns, m_unknownOfColumn, m_reference, m_options, scratch, rows).Holds(this))
      return false;
  }
  return true;
}

// The blocks of the Jacobian's rows (Blocks), from the pattern (each
// row's unknowns in the order of its entries, as the problem's pairing
// takes them), with the unknown paired with each row.
solving::BlockOrder Newton::Order() const {
  std::vector<std::vector<int>> unknownsOf(At(m_rows));
  for (const PatternEntry& e : Pattern()) {
    if (e.row < 0 || e.row >= m_rows || e.column < 0) continue;
    const int u = m_unknownOfColumn[At(e.column)];
    std::vector<int>& of = unknownsOf[At(e.row)];
    if (u >= 0 && std::find(of.begin(), of.end(), u) == of.end()) of.push_back(u);
  }
  solving::BlockOrder order;
  order.unknownOf = Match(unknownsOf, m_n);
  order.rows = Blocks(unknownsOf, order.unknownOf, m_n);
  return order;
}

// Records the step that led to the current point, full where it was
// Newton's whole step, and answers whether the last three steps were full
// and fall quadratically: each below a tenth of the one before, and a
// smaller part of it than that one was of its own. A damped or fallback
// step (recorded as 0) breaks the run.
bool Newton::FallsQuadratically(bool full) {
  std::rotate(m_full.begin(), m_full.begin() + 1, m_full.end());
  m_full[2] = full ? m_step : 0.0;
  return m_full[0] > 0.0 && m_full[2] > 0.0 && m_full[2] <= kLinear * m_full[1] &&
         m_full[2] * m_full[0] <= m_full[1] * m_full[1];
}

// Stops at the iteration limit (k iterations, those past the limit taken
// while Newton's steps fell quadratically), saying whether they still did.
void Newton::StopAtTheLimit(int k, bool converging, double scaled) {
  const int limit = m_options.maxIterations;
  m_report.message = "no convergence after " + std::to_string(k) + " iterations";
  const std::string past = k > limit ? std::to_string(limit) + ", and " + std::to_string(k - limit) +
                                           " more while Newton's steps fell quadratically"
                                     : std::to_string(limit);
  if (converging)
    m_report.message += ": stopped by the iteration limit (" + past + ") while still converging;";
  else if (k > limit)
    m_report.message += " (the limit " + past + "):";
  else
    m_report.message += ":";
  m_report.message += " largest scaled residual " + Number(scaled);
  Diagnose();
  if (!m_report.atBound.empty()) SayHeld(m_report);
}

// The iterations, each in four phases: linearise (the Jacobian and the
// rows' sizes at the point, LinearisePoint), test (whether the point has
// converged, Converged), accept (a converged point ends the solve, or
// takes the step measured there while Newton's method still converges
// faster than linearly, Accepts) and step (Newton's step searched along,
// or the fallback, Step).
void Newton::Run() {
  std::string why;
  if (!StartWithinBounds(why)) {
    m_report.message = why;
    return;
  }
  bool fallback = false, following = false;  // following: the last step was the one measured at a converged point
  double followed = 0.0;  // the last step taken at a converged point, against its tolerance
  for (int k = 0;; ++k) {
    double largest = 0.0, scaled = 0.0;
    if (!LinearisePoint(largest, scaled, why)) {
      m_report.message = why;
      return;
    }
    const bool quadratic = k > 0 && FallsQuadratically(!fallback && m_damping == 1.0);
    // At the limit, a Newton's method still converging quadratically goes
    // on, at most kOvertime iterations: it is a step or two from its root.
    const bool limit = k >= m_options.maxIterations && !(quadratic && k < m_options.maxIterations + kOvertime);
    double shown = scaled;
    bool strict = false;
    const bool converged = Converged(shown, strict);
    Record(k, largest, shown, fallback);
    if (Accepts(converged, strict, limit, following, followed)) return;
    if (following) {
      fallback = false;
      continue;
    }
    if (limit) {
      StopAtTheLimit(k, quadratic, scaled);
      return;
    }
    if (!Step(k, scaled, fallback)) return;
  }
}

// Starts the iterations at the unknowns' values, a start outside the
// bounds at the nearest bound; false, with why, where the residuals there
// cannot be evaluated.
bool Newton::StartWithinBounds(std::string& why) {
  m_x = Values();
  for (int u = 0; u < m_n; ++u) m_x[At(u)] = Within(m_x[At(u)], m_unknowns[At(u)]);
  SetValues(m_x);
  return Residuals(m_r, why);
}

// Linearises the point (Linearise) and measures its largest residual and
// its largest scaled one, against the rows' largest terms. Decides when the
// steps are steered by the rows' largest terms: where the steering weights
// hold every row but some rows are not yet right against their own terms
// (small terms, or a large derivative of a small variable).
bool Newton::LinearisePoint(double& largest, double& scaled, std::string& why) {
  if (!Linearise(why)) return false;
  double weighted = 0.0;
  for (int i = 0; i < m_rows; ++i) {
    largest = std::max(largest, std::fabs(m_r[At(i)]));
    scaled = std::max(scaled, std::fabs(m_r[At(i)]) / m_largestTerm[At(i)]);
    weighted = std::max(weighted, std::fabs(m_r[At(i)]) / m_scale[At(i)]);
  }
  if (m_polish || !(weighted <= m_options.tolerance && scaled > m_options.tolerance)) return true;
  m_polish = true;
  m_recent.clear();
  return Linearise(why);
}

// Records iteration k in the report and tells the progress of the solve.
void Newton::Record(int k, double largest, double shown, bool fallback) {
  m_report.iterations.push_back({k, largest, shown, k == 0 ? 0.0 : m_step, k == 0 ? 1.0 : m_damping, fallback,
                                 static_cast<int>(m_report.attempts.size())});
  Progress progress;
  progress.stage = Progress::Stage::solving;
  progress.done = k;
  progress.scaled = shown;
  ReportProgress(progress);
}

// Whether the solve ends at a converged point. A point converged by its
// step takes that step, Newton's own (projected on the bounds), as long as
// Newton's method still converges faster than linearly (each step below a
// tenth of the last), and at the iteration limit ends where it leads: the
// step is below the tolerance, but it puts right what depends on it
// linearly (a volume F / RHO at a flow of 1e-300, off by the rounding of
// its start), while a row whose terms vanish together at its root, whose
// steps only halve, stops. A point whose step cannot be evaluated is not
// converged: what the step puts right there is not known. following:
// whether it took that step and goes on.
bool Newton::Accepts(bool converged, bool strict, bool limit, bool& following, double& followed) {
  const bool slowed = following && m_measuredSize >= kLinear * followed;
  following = false;
  if (converged && (strict || m_measuredSize == 0.0 || slowed)) {
    Conclude(strict);
    return true;
  }
  if (!converged) return false;
  followed = m_measuredSize;
  const Whole taken = TakeWhole(m_measuredStep);
  if (taken == Whole::unevaluated) return false;
  following = taken == Whole::taken && !limit;
  if (!following) Conclude(strict);
  return !following;
}

// Takes iteration k's step: Newton's (held where it would move an unknown
// past a bound it is at), searched along; else taken whole across a switch
// of alternatives; else, the Jacobian singular, the least-norm step where
// its rows agree; else the fallback step, searched along. False, the
// report's message set, where no step lowers the merit.
bool Newton::Step(int k, double scaled, bool& fallback) {
  Eigen::VectorXd d;
  const bool regular = NewtonStep(d, true);
  if (regular && m_polish) HeldStep(d);
  std::string failure;
  m_recent.push_back(m_merit);
  if (m_recent.size() > kRecent) m_recent.erase(m_recent.begin());
  fallback = !regular || !Search(d, failure, *std::max_element(m_recent.begin(), m_recent.end()));
  if (!fallback) return true;
  if (regular && Cross(d)) {
    fallback = false;
    return true;
  }
  // A singular Jacobian whose rows agree: the least-norm step, first where
  // a short search along it lowers the merit (far from the root its
  // direction may be poor, where the regularised step does better), last
  // searched to the end where nothing else lowers it.
  Eigen::VectorXd leastNorm, right(m_rows);
  for (int i = 0; i < m_rows; ++i) right[i] = -m_r[At(i)];
  m_metSingular = m_metSingular || !Decided().Regular();
  const bool agree = !regular && LeastNormStep(right, leastNorm);
  if (agree && Search(leastNorm, failure, -1.0, m_leastNormHalvings)) return true;
  if (FallbackStep(d) && Search(d, failure)) return true;
  if (agree && Search(leastNorm, failure)) return true;
  Diagnose();
  if (!failure.empty()) {
    m_report.message = failure;
    return false;
  }
  m_report.message = "no step lowers the residuals at iteration " + std::to_string(k + 1) +
                     ": largest scaled residual " + Number(scaled);
  if (!regular) m_report.message += "; the Jacobian is singular";
  if (!m_report.atBound.empty()) SayHeld(m_report);
  return false;
}

bool Newton::Holds(const Newton* from) {
  std::string why;
  double scaled = 0.0;
  bool strict = false;
  m_x = Values();
  if (!Residuals(m_r, why) || !Linearise(why)) return false;
  if (from == nullptr) return Converged(scaled, strict);
  for (int i = 0; i < m_rows; ++i) {
    const double change = std::fabs(m_r[At(i)] - from->m_r[At(ProblemRow(i))]);
    if (!(change <= std::max(from->ChangeAlong(ProblemRow(i)), kRounding * m_largestTerm[At(i)]))) return false;
  }
  return true;
}

bool Newton::Substitute(std::string& how) {
  how.clear();
  if (std::find(m_callInput.begin(), m_callInput.end(), true) == m_callInput.end()) return false;
  const std::string what = "successive substitution of the property calls ";
  std::string why;
  if (!StartWithinBounds(why)) {
    how = what + "could not start" + (why.empty() ? "" : ": " + why);
    return false;
  }
  m_frozen = true;
  bool vanished = false;
  int k = 0;
  for (; k < kSubstitutions && !vanished; ++k) {
    Eigen::VectorXd d;
    if (!Linearise(why)) break;
    if (!NewtonStep(d)) {
      why = "its step is singular";
      break;
    }
    vanished = true;
    for (int u = 0; u < m_n; ++u) {
      const double to = Within(m_x[At(u)] + d[u], m_unknowns[At(u)]);
      vanished = vanished && std::fabs(to - m_x[At(u)]) <= 1e-9 * std::max(std::fabs(to), 1.0);
      m_x[At(u)] = to;
    }
    SetValues(m_x);
    if (!Residuals(m_r, why)) {
      vanished = false;
      break;
    }
  }
  m_frozen = false;
  m_recent.clear();
  m_crossings = 0;
  m_polish = false;
  const std::string steps = std::to_string(k) + (k == 1 ? " step" : " steps");
  if (vanished)
    how = what + "settled in " + steps + ", then Newton's method";
  else if (k == kSubstitutions)
    how = what + "did not settle in " + steps;
  else
    how = what + "stopped after " + steps + (why.empty() ? "" : ": " + why);
  return vanished;
}

}  // namespace

namespace {
// In a problem with run-time alternatives, a procedure equation whose one
// unknown is the call's output (the routine reads no unknown) is solved
// before the iterations: its output takes the routine's value (the residual
// is output - value, its entry 1), so that the alternatives that test it
// start from the branch it selects.
void SolveCallsWithoutUnknownInputs(Problem& problem, const std::vector<QV_REALVARIABLE*>& unknowns,
                                     const std::vector<std::vector<int>>& unknownsOf) {
  bool alternatives = false;
  for (const QV_ModelType* m : problem.Models()) alternatives = alternatives || !m->Conditions().empty();
  std::vector<double> r;
  if (!alternatives || !problem.Residuals(r)) return;
  for (std::size_t row = 0; row < unknownsOf.size() && row < r.size(); ++row) {
    const Problem::RowInfo& info = problem.Rows()[row];
    const auto& equations = info.model->Equations();
    if (unknownsOf[row].size() != 1 || info.index < 0 || At(info.index) >= equations.size() ||
        !equations[At(info.index)].procedure || !std::isfinite(r[row]))
      continue;
    QV_REALVARIABLE* output = unknowns[At(unknownsOf[row].front())];
    output->SetValue(Within(output->fv() - r[row], output));
  }
}

// The step of the slope's difference quotient along v at x (RowSolveOptions).
double SlopeStepAt(const QV_REALVARIABLE* v, double x, RowSolveOptions::SlopeStep rule) {
  if (rule == RowSolveOptions::SlopeStep::relative) return std::fabs(x) > 0.0 ? 1e-7 * std::fabs(x) : 1e-7;
  const double relative = std::sqrt(std::numeric_limits<double>::epsilon());
  const double scale = std::fabs(v->Scale());
  double h = relative * std::fabs(x);
  if (!(std::fabs(x) >= std::numeric_limits<double>::min()) || x + h == x)
    h = relative * (scale > 0.0 && std::isfinite(scale) ? scale : 1.0);
  return v->QV_UPPERValue() - x < x - v->QV_LOWERValue() ? -h : h;
}

// The difference quotient of a row along v at x, where the row's value is
// r, over a step h: NaN where the row cannot be evaluated at x + h. v is
// left at x.
double QuotientOver(const Problem& problem, int row, QV_REALVARIABLE* v, double x, double r, double h) {
  const double to = x + h;
  v->SetValue(to);
  double there = 0.0;
  const bool evaluated = problem.RowValue(row, there);
  v->SetValue(x);
  return evaluated ? (there - r) / (to - x) : std::nan("");
}

// The slope of a row along v at x, where its value is r, by the options'
// step, and again over a step relative to r where that one is lost and
// the options take it: 0 or not finite where it tells nothing of v.
double SlopeAt(const Problem& problem, int row, QV_REALVARIABLE* v, double x, double r,
               const RowSolveOptions& options) {
  double slope = QuotientOver(problem, row, v, x, r, SlopeStepAt(v, x, options.slopeStep));
  if (options.slopeByResidual && (!std::isfinite(slope) || slope == 0.0) && std::fabs(r) > std::fabs(x))
    slope = QuotientOver(problem, row, v, x, r, 1e-7 * std::fabs(r));
  return slope;
}

}  // namespace

bool SolveRowFor(const Problem& problem, int row, QV_REALVARIABLE* v, const RowSolveOptions& options) {
  const double start = v->fv();
  double x = start, r = 0.0;
  if (!problem.RowValue(row, r) || !std::isfinite(r)) return false;
  const double first = std::fabs(r);
  for (int step = 0;; ++step) {
    const double slope = SlopeAt(problem, row, v, x, r, options);
    if (!std::isfinite(slope) || slope == 0.0) break;
    if (r == 0.0 || std::fabs(r) <= options.tolerance * std::fabs(slope * x)) return true;
    const double next = options.heldWithinBounds ? Within(x - r / slope, v) : x - r / slope;
    // Where no step moves it any more (a root at 0, whose term vanishes
    // with it), a residual down by eight orders holds.
    if (next == x) {
      if (std::fabs(r) <= 1e-8 * first) return true;
      break;
    }
    if (step == kRowSteps) break;
    x = next;
    v->SetValue(x);
    if (!problem.RowValue(row, r) || !std::isfinite(r)) break;
  }
  v->SetValue(start);
  return false;
}

void RowsInTurn(const std::vector<std::vector<QV_REALVARIABLE*>>& unknownsOf,
                const std::function<RowTurn(int row, QV_REALVARIABLE* unknown)>& visit) {
  std::set<const QV_REALVARIABLE*> known;
  std::vector<bool> done(unknownsOf.size(), false);
  for (bool progress = true; progress;) {
    progress = false;
    for (std::size_t row = 0; row < unknownsOf.size(); ++row) {
      if (done[row]) continue;
      // The row's one unknown not yet known (none: nullptr), whatever
      // number of its terms hold it; more than one: left for a later pass.
      QV_REALVARIABLE* left = nullptr;
      bool one = true;
      for (QV_REALVARIABLE* u : unknownsOf[row])
        if (!known.contains(u)) {
          one = one && (left == nullptr || u == left);
          left = u;
        }
      done[row] = left == nullptr || one;
      if (left == nullptr || !one) continue;
      const RowTurn turn = visit(static_cast<int>(row), left);
      if (turn == RowTurn::stop) return;
      if (turn == RowTurn::known) {
        known.insert(left);
        progress = true;
      }
    }
  }
}

namespace {
// Where the start cannot be evaluated (a property call fails at the start
// values of its own members, such as a stream's flash at its own T, P and
// composition, which rows of the stream copy from the stream's), the rows
// that leave one unknown, given the values already known, are solved for
// it in turn, as far as they reach; the property calls' rows are left to
// the iterations. The calls then start at the state that the given values
// make.
void SolveRowsInTurn(const Problem& problem, const std::vector<QV_REALVARIABLE*>& unknowns,
                      const std::vector<std::vector<int>>& unknownsOf, double tolerance) {
  std::vector<std::vector<QV_REALVARIABLE*>> of(unknownsOf.size());
  for (std::size_t row = 0; row < unknownsOf.size(); ++row)
    for (int u : unknownsOf[row]) of[row].push_back(unknowns[At(u)]);
  RowSolveOptions options;
  options.tolerance = tolerance;
  RowsInTurn(of, [&](int row, QV_REALVARIABLE* v) {
    const Problem::RowInfo& info = problem.Rows()[At(row)];
    const auto& equations = info.model->Equations();
    if (info.index < 0 || At(info.index) >= equations.size() || equations[At(info.index)].procedure)
      return RowTurn::open;
    return SolveRowFor(problem, row, v, options) ? RowTurn::known : RowTurn::open;
  });
}

// The outputs of the property calls that are unknowns start at the values
// their routines give at the start (each residual is output - value): a
// start value of a phase property is a guess, the routine's value at the
// start's state a better one. Left as they are when the start cannot be
// evaluated (the iterations then say why).
void StartCallOutputsAtTheirValues(Problem& problem, const std::vector<QV_REALVARIABLE*>& unknowns,
                                   const std::vector<int>& unknownOfColumn) {
  std::vector<double> r;
  {
    MessageHold hold;
    if (!problem.Residuals(r)) {
      hold.Drop();
      return;
    }
  }
  std::vector<bool> seen(r.size(), false);
  for (const PatternEntry& e : problem.Pattern()) {
    if (e.row < 0 || At(e.row) >= r.size() || seen[At(e.row)]) continue;
    seen[At(e.row)] = true;
    if (e.column < 0 || At(e.column) >= unknownOfColumn.size() || !std::isfinite(r[At(e.row)]) ||
        !PropertyCallRow(problem, e.row))
      continue;
    const int u = unknownOfColumn[At(e.column)];
    if (u < 0) continue;
    QV_REALVARIABLE* output = unknowns[At(u)];
    output->SetValue(Within(output->fv() - r[At(e.row)], output));
  }
}

// A parameter block of local properties is fitted by the pre-call of a
// step, at the point where the step began: a point converged on blocks
// fitted elsewhere solves their expansions, not the properties at the
// point. So the step is closed and another opened at the point reached,
// which fits them there, and where the point then no longer holds,
// Newton's method goes on from it (an attempt of its own); until a refit
// leaves the point converged, at most kRefits times. Where it does not,
// or an attempt fails, the solve has not converged.
void RefitAtThePoint(Problem& problem, const std::vector<QV_REALVARIABLE*>& unknowns,
                     const std::vector<int>& unknownOfColumn, const SolveOptions& options,
                     const std::vector<double>& reference, SolveReport& report) {
  for (int refits = 0; report.converged; ++refits) {
    // What the models say at the point, the print says again: the check
    // keeps none of it.
    {
      MessageHold hold;
      hold.Drop();
      if (problem.BeginStep() != 0) {
        report.converged = false;
        report.message = problem.Error();
        return;
      }
      if (Newton(problem, unknowns, unknownOfColumn, reference, options, report).Holds()) return;
    }
    if (refits == kRefits) {
      report.converged = false;
      report.message = "the point still moved after its local property blocks were fitted at it " +
                       std::to_string(kRefits) + " times (their expansions do not settle on the properties at a "
                       "point): start nearer the solution, or solve it on the rigorous properties";
      return;
    }
    SolveReport again = report;
    again.converged = false;
    again.iterations.clear();
    Newton(problem, unknowns, unknownOfColumn, reference, options, again).Run();
    std::vector<SolveIteration> iterations = std::move(report.iterations);
    iterations.insert(iterations.end(), again.iterations.begin(), again.iterations.end());
    again.attempts.push_back({"Newton's method from the point reached, its local property blocks fitted there",
                              again.converged ? "converged" : again.message});
    report = std::move(again);
    report.iterations = std::move(iterations);
  }
}
// The unknowns of a problem: the free real variables that some equation
// contains, each column's unknown (-1 where it is none) and each row's.
struct Unknowns {
  std::vector<QV_REALVARIABLE*> list;
  std::vector<int> ofColumn;
  std::vector<std::vector<int>> ofRow;
};

// Finds the unknowns; the free variables in no equation stay as they are
// and are reported. An entry with a negative column is a term for
// something that is no column.
Unknowns FindUnknowns(const Problem& problem, SolveReport& report) {
  const std::size_t columns = problem.Columns().size();
  std::vector<bool> inEquation(columns, false);
  for (const PatternEntry& e : problem.Pattern())
    if (e.column >= 0 && At(e.column) < columns) inEquation[At(e.column)] = true;
  Unknowns unknowns;
  unknowns.ofColumn.assign(columns, -1);
  for (std::size_t c = 0; c < columns; ++c) {
    auto* v = dynamic_cast<QV_REALVARIABLE*>(problem.Columns()[c]);
    if (v == nullptr || !v->IsSolverVariable()) continue;
    if (!inEquation[c]) {
      report.inNoEquation.push_back(Problem::PathOf(v, problem.Top()));
      continue;
    }
    unknowns.ofColumn[c] = static_cast<int>(unknowns.list.size());
    unknowns.list.push_back(v);
  }
  unknowns.ofRow.resize(At(problem.EquationCount()));
  for (const PatternEntry& e : problem.Pattern()) {
    if (e.column < 0 || At(e.column) >= columns) continue;
    const int u = unknowns.ofColumn[At(e.column)];
    if (u >= 0) unknowns.ofRow[At(e.row)].push_back(u);
  }
  report.unknowns = static_cast<int>(unknowns.list.size());
  report.equations = problem.EquationCount();
  return unknowns;
}

// Which unknowns the pairing leaves over is one choice of several: any
// unknown that an alternating path (an equation of a left-over unknown,
// then the unknown paired with it, ...) reaches may be fixed in its place.
void FixableInstead(const Problem& problem, const Unknowns& unknowns, const std::vector<int>& matched,
                    const std::vector<bool>& used, SolveReport& report) {
  const int n = static_cast<int>(unknowns.list.size()), rows = problem.EquationCount();
  std::vector<std::vector<int>> rowsOf(At(n));
  for (int row = 0; row < rows; ++row)
    for (int u : unknowns.ofRow[At(row)]) rowsOf[At(u)].push_back(row);
  std::vector<bool> reached(At(n), false);
  std::vector<int> queue;
  for (int u = 0; u < n; ++u)
    if (!used[At(u)]) {
      reached[At(u)] = true;
      queue.push_back(u);
    }
  for (std::size_t q = 0; q < queue.size(); ++q)
    for (int row : rowsOf[At(queue[q])]) {
      const int other = matched[At(row)];
      if (other >= 0 && !reached[At(other)]) {
        reached[At(other)] = true;
        queue.push_back(other);
      }
    }
  for (int u = 0; u < n; ++u)
    if (reached[At(u)] && used[At(u)])
      report.fixableInstead.push_back(Problem::PathOf(unknowns.list[At(u)], problem.Top()));
}

// Why a problem whose pairing leaves equations or unknowns over cannot be
// solved: as many equations as unknowns is square in count, and the
// pairing then leaves as many of each over, which no values of the
// unknowns mend (the Jacobian is singular at every point): structurally
// singular, said with what is left over.
std::string NotSquareWords(const SolveReport& report, int rows, int n) {
  const auto counted = [](int count, const char* one, const char* many) {
    return std::to_string(count) + (count == 1 ? one : many);
  };
  const std::string counts =
      counted(rows, " equation, ", " equations, ") + counted(n, " free variable", " free variables");
  if (rows != n) return "the problem is not square: " + counts;
  const auto listed = [](const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
  };
  return "the problem is square (" + counts + ") but structurally singular: no pairing of each equation with a "
         "free variable it contains covers them all (left without an equation: " + listed(report.unmatchedVariables) +
         "; without a free variable: " + listed(report.unmatchedEquations) + ")";
}

// Whether the problem is square: every equation paired with an unknown it
// contains and every unknown with an equation; where not, the report names
// what is left over and what may be fixed instead.
bool Square(const Problem& problem, const Unknowns& unknowns, SolveReport& report) {
  const int n = static_cast<int>(unknowns.list.size()), rows = problem.EquationCount();
  const std::vector<int> matched = Match(unknowns.ofRow, n);
  std::vector<bool> used(At(n), false);
  for (int row = 0; row < rows; ++row) {
    const int u = matched[At(row)];
    if (u >= 0)
      used[At(u)] = true;
    else
      report.unmatchedEquations.push_back("row " + std::to_string(row) + " " + problem.Rows()[At(row)].label);
  }
  for (int u = 0; u < n; ++u)
    if (!used[At(u)]) report.unmatchedVariables.push_back(Problem::PathOf(unknowns.list[At(u)], problem.Top()));
  if (!report.unmatchedVariables.empty()) FixableInstead(problem, unknowns, matched, used, report);
  report.square = report.unmatchedEquations.empty() && report.unmatchedVariables.empty();
  if (!report.square) report.message = NotSquareWords(report, rows, n);
  return report.square;
}

// Whether a routine ran in the pre-call of the step just begun: only such
// a routine (a local property block's fit) can give the iterations'
// expansions that a step opened elsewhere changes (RefitAtThePoint).
bool PreCallsRan(const Problem& problem) {
  for (const QV_ModelType* m : problem.Models())
    for (const ProcCallRecord& call : m->ProcCalls())
      if (call.procedure != nullptr && call.procedure->LastCall(CallPre)) return true;
  return false;
}

// Where the iterations start: where the start cannot be evaluated, the
// rows that leave one unknown solved in turn first; then the calls that
// read no unknown, and the property calls' outputs at their routines'
// values there.
void PrepareStart(Problem& problem, const Unknowns& unknowns, const SolveOptions& options) {
  {
    std::vector<double> r;
    MessageHold hold;
    if (!problem.Residuals(r)) {
      hold.Drop();
      SolveRowsInTurn(problem, unknowns.list, unknowns.ofRow, options.tolerance);
    }
  }
  SolveCallsWithoutUnknownInputs(problem, unknowns.list, unknowns.ofRow);
  StartCallOutputsAtTheirValues(problem, unknowns.list, unknowns.ofColumn);
}

// What an attempt from the same start went about (how), why it ended
// where that says more than its report, and whether it was made: one that
// finds nothing to do says so in ended ("not made: the equations are one
// block") and changes nothing.
struct Tried {
  std::string how, ended;
  bool made = true;
};

// Another attempt from the same start: attempt(retry) runs it on a report
// of its own and answers what it tried (Tried). Its iterations follow
// those before and its line is added; where it converges, its point and
// findings take the place of the earlier attempts', which otherwise stand.
template <class Attempt>
void TryAgain(const std::vector<QV_REALVARIABLE*>& unknowns, const std::vector<double>& start, SolveReport& report,
              const Attempt& attempt) {
  std::vector<double> reached(unknowns.size());
  for (std::size_t u = 0; u < unknowns.size(); ++u) {
    reached[u] = unknowns[u]->fv();
    unknowns[u]->SetValue(start[u]);
  }
  SolveReport retry = report;
  retry.iterations.clear();
  retry.unsolvedEquations.clear();
  retry.atBound.clear();
  retry.message.clear();
  retry.stoppedAtBounds = false;
  const Tried tried = attempt(retry);
  if (!tried.made || !retry.converged)
    for (std::size_t u = 0; u < unknowns.size(); ++u) unknowns[u]->SetValue(reached[u]);
  if (!tried.made) {
    report.attempts.push_back({tried.how, tried.ended});
    return;
  }
  std::vector<SolveIteration> iterations = std::move(report.iterations);
  iterations.insert(iterations.end(), retry.iterations.begin(), retry.iterations.end());
  std::vector<SolveAttempt> attempts = std::move(report.attempts);
  attempts.push_back({tried.how, retry.converged ? "converged" : tried.ended.empty() ? retry.message : tried.ended});
  if (retry.converged)
    report = std::move(retry);
  else
    report.failedTrials = retry.failedTrials;
  report.iterations = std::move(iterations);
  report.attempts = std::move(attempts);
}

// Newton's method cannot pass a maximum of a property between the start
// and the root (a component's activity coefficient in a liquid that
// splits, which makes the free-water distribution fold back): where it
// fails, a second attempt starts from the point that successive
// substitution of the property calls' outputs reaches from the start, as
// a flash iterates its K-values, and is kept when Newton's method
// converges from there.
void TrySubstitution(Problem& problem, const Unknowns& unknowns, const SolveOptions& options,
                     const std::vector<double>& start, const std::vector<double>& reference, SolveReport& report) {
  TryAgain(unknowns.list, start, report, [&](SolveReport& retry) {
    Newton newton(problem, unknowns.list, unknowns.ofColumn, reference, options, retry);
    std::string how;
    const bool vanished = newton.Substitute(how);
    if (how.empty())
      return Tried{"successive substitution of the property calls", "not made: no property call reads an unknown",
                   false};
    if (vanished) newton.Run();
    return Tried{how, vanished ? "" : "not solved: the substitution reached no point to start Newton's method from again"};
  });
}

// A property call whose inputs copy given values by rows of their own (a
// stream's flash at the stream's T) starts at its own start values, which
// may lie far from the given ones: Newton's method linearises the call
// there (a vapour pressure at 25 C where 100 C is given) and may stall. A
// row whose value jumps with an unknown whose derivative in it is 0 (a
// time truncated to the start of its interval) holds Newton's steps short
// of the jump, where the truncation still gives the value before. Where
// both attempts fail, a third starts from the rows that leave one
// unknown solved in turn, the calls at the state the given values make and
// the truncated time known before the row that truncates it, and is kept
// when Newton's method converges from there (where those rows move no
// unknown, it is not made).
void TryRowsInTurn(Problem& problem, const Unknowns& unknowns, const SolveOptions& options,
                   const std::vector<double>& start, const std::vector<double>& reference, SolveReport& report) {
  TryAgain(unknowns.list, start, report, [&](SolveReport& retry) {
    SolveRowsInTurn(problem, unknowns.list, unknowns.ofRow, options.tolerance);
    bool moved = false;
    for (std::size_t u = 0; u < unknowns.list.size(); ++u) moved = moved || unknowns.list[u]->fv() != start[u];
    const char* how = "the rows that leave one unknown solved in turn, then Newton's method";
    if (!moved) return Tried{how, "not made: those rows move no unknown from the start", false};
    Newton(problem, unknowns.list, unknowns.ofColumn, reference, options, retry).Run();
    return Tried{how, ""};
  });
}

// Solves the problem's blocks (Blocks) in turn, each by Newton's method
// over its own rows and unknowns with the rest held where they are, and
// where that fails after a step at a singular Jacobian, from the same
// start with the least-norm step first; as far as they converge. False
// where the problem is one block.
bool SolveBlocksInTurn(Problem& problem, const Unknowns& unknowns, const SolveOptions& options,
                       const std::vector<double>& reference) {
  const int n = static_cast<int>(unknowns.list.size());
  const std::vector<int> unknownOf = Match(unknowns.ofRow, n);
  const std::vector<std::vector<int>> blocks = Blocks(unknowns.ofRow, unknownOf, n);
  if (blocks.size() < 2) return false;
  for (const std::vector<int>& rows : blocks) {
    std::vector<QV_REALVARIABLE*> own;
    std::vector<int> ownOf(At(n), -1), ownOfColumn(unknowns.ofColumn.size(), -1);
    for (int row : rows) {
      ownOf[At(unknownOf[At(row)])] = static_cast<int>(own.size());
      own.push_back(unknowns.list[At(unknownOf[At(row)])]);
    }
    for (std::size_t c = 0; c < ownOfColumn.size(); ++c)
      if (unknowns.ofColumn[c] >= 0) ownOfColumn[c] = ownOf[At(unknowns.ofColumn[c])];
    std::vector<double> start(own.size());
    for (std::size_t u = 0; u < own.size(); ++u) start[u] = own[u]->fv();
    SolveReport block;
    Newton first(problem, own, ownOfColumn, reference, options, block, rows);
    first.Run();
    if (block.converged) continue;
    if (!first.MetSingular()) break;
    for (std::size_t u = 0; u < own.size(); ++u) own[u]->SetValue(start[u]);
    block = SolveReport();
    Newton(problem, own, ownOfColumn, reference, options, block, rows).LeastNormFirst().Run();
    if (!block.converged) break;
  }
  return true;
}

// A problem whose parts depend on one another in one direction only (a
// stream's flash on the stream's given T, P and composition, the
// stream's phase properties on the flash) is solved block by block, each
// as far from the others' far starts as its own given values allow:
// where the attempts before fail, one solves the blocks in turn, then
// the whole by Newton's method from there, and is kept where that
// converges.
void TryBlocksInTurn(Problem& problem, const Unknowns& unknowns, const SolveOptions& options,
                     const std::vector<double>& start, const std::vector<double>& reference, SolveReport& report) {
  TryAgain(unknowns.list, start, report, [&](SolveReport& retry) {
    const char* how = "the blocks of the equations solved in turn, then Newton's method";
    if (!SolveBlocksInTurn(problem, unknowns, options, reference))
      return Tried{how, "not made: the equations are one block", false};
    Newton(problem, unknowns.list, unknowns.ofColumn, reference, options, retry).Run();
    return Tried{how, ""};
  });
}

}  // namespace

SolveReport Solve(Problem& problem, const SolveOptions& options) {
  SolveReport report;
  if (problem.NeedsBuild() && problem.Build() != 0) {
    report.message = "the problem could not be built: " + problem.Error();
    return report;
  }
  const Unknowns unknowns = FindUnknowns(problem, report);
  if (!Square(problem, unknowns, report)) return report;
  // The solve is a solution step of its own (session.h): its procedure
  // objects are pre-called before the first evaluation and post-called
  // after the last.
  if (problem.BeginStep() != 0) {
    report.message = problem.Error();
    return report;
  }
  const bool refit = PreCallsRan(problem);
  PrepareStart(problem, unknowns, options);
  std::vector<double> start(unknowns.list.size());
  for (std::size_t u = 0; u < unknowns.list.size(); ++u) start[u] = unknowns.list[u]->fv();
  const std::vector<double> reference = StartMeasure(problem, unknowns.ofColumn);
  Newton(problem, unknowns.list, unknowns.ofColumn, reference, options, report).Run();
  report.attempts.push_back({"Newton's method from the start", report.converged ? "converged" : report.message});
  if (!report.converged) TrySubstitution(problem, unknowns, options, start, reference, report);
  if (!report.converged) TryRowsInTurn(problem, unknowns, options, start, reference, report);
  if (!report.converged) TryBlocksInTurn(problem, unknowns, options, start, reference, report);
  if (refit) RefitAtThePoint(problem, unknowns.list, unknowns.ofColumn, options, reference, report);
  if (problem.EndStep() != 0) {
    report.converged = false;
    report.convergedBy = SolveReport::Rule::none;
    report.heldToFloor.clear();
    report.heldToLargestTerm.clear();
    report.message = problem.Error();
    report.stoppedAtBounds = false;
  }
  return report;
}

}  // namespace hlx
