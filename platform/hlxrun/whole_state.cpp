// The sums of an electrolyte flash's mole fractions at the point a solve reached.
#include "whole_state.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue.h"
#include "checks.h"
#include "flashcheck.h"
#include "hlxexp/messages.h"
#include "hlxexp/parameter.h"
#include "hlxexp/type.h"
#include "hlxexp/variable.h"
#include "start_values.h"

namespace hlxrun {

namespace {

// How far a state's mole fractions may sum off 1 beyond what its smoothing
// holds, and the least fraction of a phase present (less is an absent
// phase's rounding, whose fractions are the incipient phase's).
constexpr double kSumWithin = 1e-6;

// The real elements of an array member of the model (or of its link's).
std::vector<QV_REALVARIABLE*> ElementsOf(const hlx::Problem& problem, QV_ModelType* model, const char* name) {
  std::vector<QV_REALVARIABLE*> out;
  if (auto* array = Nearest<QV_Containable>(problem, model, name))
    for (QV_Type* e : array->ContainedObjects())
      if (auto* v = dynamic_cast<QV_REALVARIABLE*>(e)) out.push_back(v);
  return out;
}

// The power of ten `down` below the largest at most `most`, as text.
std::string PowerBelow(double most, int down = 0) {
  return hlx::NumberText(std::pow(10.0, std::floor(std::log10(most)) - down));
}

double SumOf(const std::vector<QV_REALVARIABLE*>& elements) {
  double sum = 0.0;
  for (const QV_REALVARIABLE* v : elements) sum += v->fv();
  return sum;
}

// An electrolyte flash of the run, its members as the check reads them.
struct Electrolyte {
  QV_ModelType* model = nullptr;
  QV_REALVARIABLE *lf = nullptr, *vf = nullptr;
  std::vector<QV_REALVARIABLE*> x, y, zt, sf, slack;
  // A smoothed basis (not Equation) holds a phase's fraction times what its
  // sum misses of 1 within its FLASHSMOOTHTOL.
  double smoothing = 0.0;

  // The salt phases absent but for their smoothing, with their slacks: the
  // product is a quarter of its tolerance, so a fraction below its slack is
  // the smoothed absent phase (whose salt a free ZT takes up).
  std::vector<std::pair<const QV_REALVARIABLE*, const QV_REALVARIABLE*>> AbsentSalts() const {
    std::vector<std::pair<const QV_REALVARIABLE*, const QV_REALVARIABLE*>> absent;
    for (const QV_REALVARIABLE* s : sf)
      for (const QV_REALVARIABLE* k : slack)
        if (std::string_view(k->Name()) == s->Name() && s->fv() > 0.0 && s->fv() < k->fv()) absent.emplace_back(s, k);
    return absent;
  }
  double SmoothedSalt() const {
    double held = 0.0;
    for (const auto& [s, k] : AbsentSalts()) held += s->fv();
    return held;
  }

  // The sums off 1 past what the basis allows ("": none), told from 1.
  std::string SumsOff(const hlx::Problem& problem) const {
    std::string off;
    const double allowed = smoothing + SmoothedSalt();
    const auto check = [&](const std::vector<QV_REALVARIABLE*>& fractions, const QV_REALVARIABLE* phase) {
      const double amount = phase != nullptr ? phase->fv() : 1.0, sum = SumOf(fractions);
      const double misses = std::fabs(sum - 1.0);
      if (fractions.empty() || !(amount > kSumWithin) || misses <= kSumWithin + allowed / amount) return;
      off += std::string(off.empty() ? "" : ", ") + hlx::Problem::PathOf(fractions.front()->Owner(), problem.Top()) +
             " sums to " + hlx::NumberText(sum, 6, 1.0);
    };
    check(x, lf);
    check(y, vf);
    check(zt, nullptr);
    return off;
  }
};

// The sums off 1 of each of the flashes, as words ("": none).
std::string AllSumsOff(const hlx::Problem& problem, const std::vector<Electrolyte>& flashes) {
  std::string off;
  for (const Electrolyte& e : flashes)
    if (const std::string sums = e.SumsOff(problem); !sums.empty()) off += (off.empty() ? "" : ", ") + sums;
  return off;
}

// The electrolyte flashes whose phases are in some equation of the run.
std::vector<Electrolyte> ElectrolytesOf(const hlx::Problem& problem) {
  std::set<const QV_VarParam*> inRun;
  for (const hlx::PatternEntry& e : problem.Pattern())
    if (e.column >= 0) inRun.insert(problem.Columns()[static_cast<std::size_t>(e.column)]);
  const auto ran = [&](std::vector<QV_REALVARIABLE*> v) {
    v.erase(std::remove_if(v.begin(), v.end(), [&](const QV_REALVARIABLE* e) { return inRun.count(e) == 0; }),
            v.end());
    return v;
  };
  std::vector<Electrolyte> out;
  for (QV_ModelType* model : problem.Models()) {
    if (model->FindProperty("ZT") == nullptr || model->FindProperty("SFACTOR") == nullptr) continue;
    Electrolyte e;
    e.model = model;
    e.lf = Nearest<QV_REALVARIABLE>(problem, model, "LF");
    e.vf = Nearest<QV_REALVARIABLE>(problem, model, "VF");
    e.x = ran(ElementsOf(problem, model, "X"));
    e.y = ran(ElementsOf(problem, model, "Y"));
    e.zt = ran(ElementsOf(problem, model, "ZT"));
    e.sf = ran(ElementsOf(problem, model, "SF"));
    e.slack = ran(ElementsOf(problem, model, "SFACTOR"));
    if (e.vf != nullptr && inRun.count(e.vf) == 0) e.vf = nullptr, e.y.clear();
    const auto* basis = dynamic_cast<const QV_STRINGPARAMETER*>(model->FindProperty("FLASHBASIS"));
    const auto* tolerance = dynamic_cast<const QV_REALPARAMETER*>(model->FindProperty("FLASHSMOOTHTOL"));
    if (basis != nullptr && hlx_stricmp(basis->String(), "Equation") != 0 && tolerance != nullptr &&
        std::isfinite(tolerance->fv()))
      e.smoothing = tolerance->fv();
    if (!e.x.empty() || !e.y.empty()) out.push_back(std::move(e));
  }
  return out;
}

// With MATERIALBALANCE No (no equation holds ZT to sum to 1): what the values
// given leave free, and what took it up ("": the sum is held).
std::string FreeTrue(const hlx::Problem& problem, const Electrolyte& e) {
  const auto* balance = dynamic_cast<const QV_STRINGPARAMETER*>(e.model->FindProperty("MATERIALBALANCE"));
  if (balance == nullptr || hlx_stricmp(balance->String(), "No") != 0) return "";
  std::string fixed, free, salts;
  double given = 0.0;
  for (const QV_REALVARIABLE* z : e.zt) {
    std::string& to = z->IsSolverVariable() ? free : fixed;
    to += (to.empty() ? "" : ", ") + hlx::Problem::PathOf(z, problem.Top());
    if (!z->IsSolverVariable()) given += z->fv();
  }
  for (const QV_REALVARIABLE* s : e.sf)
    if (s->fv() > kPresent)
      salts += (salts.empty() ? "" : ", ") + hlx::Problem::PathOf(s, problem.Top()) + " " + hlx::NumberText(s->fv(), 6);
  if (free.empty()) return "";
  return "; with MATERIALBALANCE No no equation holds ZT to sum to 1: the values given fix " +
         (fixed.empty() ? std::string("none of ZT") : fixed + " (summing to " + hlx::NumberText(given, 15) + ")") +
         " and leave " + free + " free" +
         (salts.empty() ? "" : ", which a salt phase took up from nothing (" + salts + ")");
}

// The salt phases emptied into the liquid: a free ZT less what they held,
// each free salt fraction added to LF and set to 0, the free X scaled to
// sum to 1 (a given value stays); each replaced value kept in *was.
void EmptySaltPhases(const Electrolyte& e, std::vector<std::pair<QV_REALVARIABLE*, double>>* was) {
  const auto set = [&](QV_REALVARIABLE* v, double value) {
    if (!v->IsSolverVariable()) return;
    was->emplace_back(v, v->fv());
    v->SetValue(value);
  };
  auto* w = dynamic_cast<QV_Containable*>(e.model->FindProperty("W"));
  double salt = 0.0;
  for (QV_REALVARIABLE* s : e.sf) {
    if (!s->IsSolverVariable()) continue;
    QV_Type* phase = w != nullptr ? w->FindProperty(s->Name()) : nullptr;
    for (QV_REALVARIABLE* z : e.zt)
      if (const auto* wi = phase != nullptr ? dynamic_cast<const QV_REALVARIABLE*>(phase->FindProperty(z->Name()))
                                            : nullptr)
        set(z, z->fv() - s->fv() * wi->fv());
    salt += s->fv();
    set(s, 0.0);
  }
  for (QV_REALVARIABLE* slack : e.slack) set(slack, 1.0);
  if (e.lf != nullptr) set(e.lf, e.lf->fv() + salt);
  double given = 0.0, free = 0.0;
  for (const QV_REALVARIABLE* x : e.x) (x->IsSolverVariable() ? free : given) += x->fv();
  if (free > 0.0 && given < 1.0)
    for (QV_REALVARIABLE* x : e.x) set(x, x->fv() * (1.0 - given) / free);
}

// Where a solve stops at a state but for a salt phase's smoothing (an absent
// salt phase past the solver's tolerance, a fraction held at its bound 1),
// the free ZT taking that salt from nothing: the words, with a procedure
// basis whose smoothing is within the tolerance, tried ("": not so).
std::string SaltSmoothingPastABound(const hlx::Problem& problem, const Electrolyte& e, const FlashRerun& rerun) {
  const double tolerance = hlx::SolveOptions{}.tolerance, salt = e.SmoothedSalt();
  const std::vector<QV_REALVARIABLE*>* phases[] = {&e.x, &e.y};
  const QV_REALVARIABLE* held = nullptr;
  for (const auto* fractions : phases)
    for (const QV_REALVARIABLE* v : *fractions)
      if (v->QV_UPPERValue() == 1.0 && v->fv() >= 1.0) held = v;
  const auto* chemistry = Nearest<QV_STRINGPARAMETER>(problem, e.model, "CHEMISTRYNAME");
  if (held == nullptr || !(salt > tolerance) || FreeTrue(problem, e).empty() || !e.SumsOff(problem).empty() ||
      chemistry == nullptr)
    return "";
  // Each smoothed product over its phase within the tolerance: STOL^2 / 4
  // over an absent salt's least slack, FLASHSMOOTHTOL / 4 over VF1 or LF1.
  double slack = 1.0, split = 1.0;
  std::string absent;
  for (const auto& [s, k] : e.AbsentSalts()) {
    slack = std::min(slack, k->fv());
    absent += (absent.empty() ? "" : ", ") + hlx::Problem::PathOf(s, problem.Top()) + " " +
              hlx::NumberText(s->fv(), 3) + " beside " + hlx::Problem::PathOf(k, problem.Top()) + " " +
              hlx::NumberText(k->fv(), 3);
  }
  // A fraction not above 0 (an iterate past its bound) scales nothing.
  for (const char* name : {"VF1", "LF1"})
    if (const auto* f = Nearest<QV_REALVARIABLE>(problem, e.model, name);
        f != nullptr && e.vf != nullptr && f->fv() > 0.0)
      split = std::min(split, f->fv());
  const std::string path = PathBelow(problem, e.model);
  // The first of a few powers of ten down from the most each may be that converges.
  const auto setsAt = [&](int down) {
    return std::vector<std::string>{path + "FLASHBASIS=Procedure",
                                    std::string(chemistry->String()) + ".STOL=" +
                                        PowerBelow(std::sqrt(4 * slack * tolerance), down),
                                    path + "FLASHSMOOTHTOL=" + PowerBelow(4 * split * tolerance, down)};
  };
  std::vector<std::string> sets = setsAt(0);
  std::string why = rerun.why;
  for (int down = 0; down < 3 && !rerun.arguments.empty() && (down == 0 || !why.empty()); ++down)
    why = TrySolve(rerun, ReplacedSets(rerun.arguments, sets = setsAt(down), &problem));
  const std::string given = SetsText(sets);
  return TypeOf(e.model) + " stops at its state but for the smoothing of the salt's phase switch, which holds SF "
         "times SFACTOR at a quarter of its tolerance (the phase-factor routine's 1e-10 on the Equation basis, the "
         "chemistry's STOL squared on the others): the absent salt phase holds " + absent + ", which the free ZT "
         "takes up from nothing, so that " + hlx::Problem::PathOf(held, problem.Top()) + ", which carries its phase "
         "alone, would lie above its upper bound 1 by more than the solver's tolerance " +
         hlx::NumberText(tolerance) + "; " + given +
         (why.empty() ? " converges (the runner tried it)" : " (the runner tried it: " + why + ")");
}

// Solved again with the salt phases emptied into the liquid: true, its report
// taken, where it reaches a state; else the point is put back and *still
// (the sums off 1 where it converged to no state) or *failed (why not;
// *cause: a salt phase's smoothing) says why.
bool SolvedEmptied(hlx::Problem& problem, const std::vector<Electrolyte>& flashes, const FlashRerun& rerun,
                   hlx::SolveReport* solved, std::string* still, std::string* failed, std::string* cause) {
  const std::vector<std::pair<QV_REALVARIABLE*, double>> end = UnknownValues(problem);
  std::vector<std::pair<QV_REALVARIABLE*, double>> emptied;
  for (const Electrolyte& e : flashes) EmptySaltPhases(e, &emptied);
  hlx::SolveReport again = hlx::Solve(problem);
  *still = again.converged ? AllSumsOff(problem, flashes) : "";
  *failed = again.converged ? "" : again.message;
  for (std::size_t k = 0; !again.converged && k < flashes.size() && cause->empty(); ++k)
    *cause = SaltSmoothingPastABound(problem, flashes[k], rerun);
  const bool reached = again.converged && still->empty();
  if (again.converged && !reached && !again.attempts.empty())
    again.attempts.back().ended = "converged to no state: " + *still;
  FollowFirst(
      solved, std::move(again),
      [](const std::string& method) {
        return "from the point reached, its salt phases emptied into its liquid (the runner's start): " + method;
      },
      reached);
  if (reached) return true;
  for (auto v = emptied.rbegin(); v != emptied.rend(); ++v) v->first->SetValue(v->second);
  for (const auto& [v, value] : end) v->SetValue(value);
  return false;
}

}  // namespace

void ReachWholeState(hlx::Problem& problem, const FlashRerun& rerun, hlx::SolveReport* solved) {
  if (solved->attempts.empty()) return;
  const std::vector<Electrolyte> flashes = ElectrolytesOf(problem);
  const auto off = std::find_if(flashes.begin(), flashes.end(),
                                [&](const Electrolyte& e) { return !e.SumsOff(problem).empty(); });
  if (off == flashes.end()) return;
  const std::string sums = AllSumsOff(problem, flashes), type = TypeOf(off->model), free = FreeTrue(problem, *off);
  const bool converged = solved->converged;
  if (converged) solved->attempts.back().ended = "converged to no state: " + sums;
  std::string still, failed, cause;
  if (SolvedEmptied(problem, flashes, rerun, solved, &still, &failed, &cause)) return;
  const std::string whole = ", while the mole fractions of a phase present, and of the whole, sum to 1";
  const std::string again = "; solved again from there with its salt phases emptied into its liquid, it ";
  if (!converged) {
    if (!still.empty()) solved->message += again + "converged to no state: " + still + whole + free;
    if (!cause.empty()) solved->message += again + "did not converge: " + cause;
    return;
  }
  solved->converged = false;
  solved->message = type + " converged to no state: " + sums + whole + free + again +
                    (still.empty() ? "did not converge: " + (cause.empty() ? failed : cause)
                                   : "reached no state either (" + still + ")");
}

void FromTheTypesStart(const hlx::Problem& problem, const FlashRerun& rerun, hlx::SolveReport* solved) {
  const auto said = [&](const char* words) { return solved->message.find(words) != std::string::npos; };
  const std::vector<Electrolyte> flashes =
      solved->converged || rerun.arguments.empty() ||
              !(said("so it cannot be in a vapour") || said("bad input: the composition sums to 0"))
          ? std::vector<Electrolyte>()
          : ElectrolytesOf(problem);
  if (flashes.empty()) return;
  std::string starts;
  const std::vector<std::string> arguments = WithoutStarts(problem, rerun.arguments, &starts);
  if (starts.empty()) return;
  // Smoothed, with a FLASHSMOOTHTOL within 4 solver's tolerances if need be.
  const Electrolyte& flash = flashes.front();
  std::map<std::string, double> values;
  std::string why = TrySolve(rerun, arguments, nullptr, &values), smoothing;
  if (!why.empty() && flash.smoothing > 4 * hlx::SolveOptions{}.tolerance) {
    const std::string set =
        PathBelow(problem, flash.model) + "FLASHSMOOTHTOL=" + PowerBelow(4 * hlx::SolveOptions{}.tolerance);
    if (TrySolve(rerun, ReplacedSets(arguments, {set}, &problem), nullptr, &values).empty())
      why.clear(), smoothing = " and with " + SetsText({set});
  }
  const auto vf = values.find(PathBelow(problem, flash.model) + "VF");
  solved->message += "; the phase of " + TypeOf(flash.model) + " whose properties fail is an iterate of the solve "
                     "emptied of the components that can be in it, no state: from the type's start, without the "
                     "command line's start values (" + starts + ")" + smoothing + ", " +
                     (why.empty() ? std::string("it converges") +
                                        (vf != values.end() ? " to VF " + hlx::NumberText(vf->second, 6) : "") +
                                        " (the runner tried it)"
                                  : "the runner tried it: " + why);
}

}  // namespace hlxrun
