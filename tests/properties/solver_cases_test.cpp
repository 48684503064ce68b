// The host's solver over a table of two-phase flash specifications: bubble
// and dew points, states with one phase, specifications without a solution
// within the bounds, and water with benzene, each from the model's own
// defaults and from the answer moved. A case names what it fixes, what it
// must reach (the property system's answer, or a failure that names what
// is held at a bound) and how many iterations it may take.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/flash2_fixture.h"
#include "hlxexp/solver.h"
#include "propsys/propsys.h"

namespace {

constexpr double kP = 1.01325;

enum class Start { Defaults, Moved };
enum class Expect {
  Bubble,     // T at the property system's bubble point, VF 0
  Dew,        // T at the dew point, VF 1
  Split,      // the property system's (T, P) flash
  Converged,  // a root of the equations, no more said
  NoSolution  // no convergence, VF held at the bound named
};

struct Case {
  const char* name;
  std::vector<std::string> components;
  std::vector<double> feed;
  const char* basis;
  std::vector<std::pair<const char*, const char*>> fixed;  // specifications and values
  Start start;
  Expect expect;
  int iterations;  // at most (when it converges)
  const char* held = "";  // NoSolution: "VF at its upper bound 1"
};

const std::vector<std::string> kBT{"BENZENE", "TOLUENE"};
const std::vector<double> kBTFeed{0.4, 0.6};
const std::vector<std::string> kWB{"WATER", "BENZENE"};
const std::vector<double> kWBFeed{0.5, 0.5};

using S = Start;
using E = Expect;
// A bubble or dew point is fixed by the required vapour fraction VFR: with
// VF fixed at 0 every subcooled temperature meets the equations as well.
const Case kCases[] = {
    {"bubble by VFR, equations", kBT, kBTFeed, "Equation", {{"VFR.SPEC", "Fixed"}, {"VFR", "0"}}, S::Defaults, E::Bubble, 8},
    {"bubble by VFR, equations", kBT, kBTFeed, "Equation", {{"VFR.SPEC", "Fixed"}, {"VFR", "0"}}, S::Moved, E::Bubble, 6},
    {"dew by VFR, equations", kBT, kBTFeed, "Equation", {{"VFR.SPEC", "Fixed"}, {"VFR", "1"}}, S::Defaults, E::Dew, 8},
    {"dew by VFR, equations", kBT, kBTFeed, "Equation", {{"VFR.SPEC", "Fixed"}, {"VFR", "1"}}, S::Moved, E::Dew, 6},
    {"bubble by VFR, PV procedure", kBT, kBTFeed, "ProcedurePV", {{"VFR.SPEC", "Fixed"}, {"VFR", "0"}}, S::Defaults, E::Bubble, 6},
    {"bubble by VFR, PV procedure", kBT, kBTFeed, "ProcedurePV", {{"VFR.SPEC", "Fixed"}, {"VFR", "0"}}, S::Moved, E::Bubble, 6},
    {"dew by VFR, PV procedure", kBT, kBTFeed, "ProcedurePV", {{"VFR.SPEC", "Fixed"}, {"VFR", "1"}}, S::Defaults, E::Dew, 6},
    {"dew by VFR, PV procedure", kBT, kBTFeed, "ProcedurePV", {{"VFR.SPEC", "Fixed"}, {"VFR", "1"}}, S::Moved, E::Dew, 6},
    {"bubble by VF, PV procedure", kBT, kBTFeed, "ProcedurePV", {{"VF.SPEC", "Fixed"}, {"VF", "0"}}, S::Defaults, E::Bubble, 6},
    {"bubble by VF, PV procedure", kBT, kBTFeed, "ProcedurePV", {{"VF.SPEC", "Fixed"}, {"VF", "0"}}, S::Moved, E::Bubble, 6},
    {"dew by VF, PV procedure", kBT, kBTFeed, "ProcedurePV", {{"VF.SPEC", "Fixed"}, {"VF", "1"}}, S::Defaults, E::Dew, 6},
    {"dew by VF, PV procedure", kBT, kBTFeed, "ProcedurePV", {{"VF.SPEC", "Fixed"}, {"VF", "1"}}, S::Moved, E::Dew, 6},
    {"superheated, procedure", kBT, kBTFeed, "Procedure", {{"T.SPEC", "Fixed"}, {"T", "150"}}, S::Defaults, E::Split, 6},
    {"superheated, procedure", kBT, kBTFeed, "Procedure", {{"T.SPEC", "Fixed"}, {"T", "150"}}, S::Moved, E::Split, 6},
    {"subcooled, procedure", kBT, kBTFeed, "Procedure", {{"T.SPEC", "Fixed"}, {"T", "60"}}, S::Defaults, E::Split, 6},
    {"subcooled, procedure", kBT, kBTFeed, "Procedure", {{"T.SPEC", "Fixed"}, {"T", "60"}}, S::Moved, E::Split, 6},
    {"superheated, T and P with the PV procedure", kBT, kBTFeed, "ProcedurePV", {{"T.SPEC", "Fixed"}, {"T", "150"}},
     S::Moved, E::NoSolution, 0, "VF at its upper bound 1"},
    {"subcooled, T and P with the PV procedure", kBT, kBTFeed, "ProcedurePV", {{"T.SPEC", "Fixed"}, {"T", "60"}},
     S::Moved, E::NoSolution, 0, "VF at its lower bound 0"},
    {"superheated, T and P with the TV procedure", kBT, kBTFeed, "ProcedureTV", {{"T.SPEC", "Fixed"}, {"T", "150"}},
     S::Moved, E::NoSolution, 0, "VF at its upper bound 1"},
    {"subcooled, T and P with the TV procedure", kBT, kBTFeed, "ProcedureTV", {{"T.SPEC", "Fixed"}, {"T", "60"}},
     S::Moved, E::NoSolution, 0, "VF at its lower bound 0"},
    {"water and benzene at 75 C, procedure", kWB, kWBFeed, "Procedure", {{"T.SPEC", "Fixed"}, {"T", "75"}}, S::Defaults, E::Split, 8},
    {"water and benzene at 75 C, equations", kWB, kWBFeed, "Equation", {{"T.SPEC", "Fixed"}, {"T", "75"}}, S::Moved, E::Split, 8},
    // From the defaults the equations reach an all-vapour root whose
    // incipient liquid is the benzene-rich one: the two-phase equations do
    // not see the water-rich liquid that would form.
    {"water and benzene at 75 C, equations", kWB, kWBFeed, "Equation", {{"T.SPEC", "Fixed"}, {"T", "75"}}, S::Defaults, E::Converged, 10},
};

// The property system's answer to a case: its bubble or dew point at the
// pressure, or its (T, P) flash.
propsys::Flash2 Answer(const Case& c, double t) {
  propsys::System s;
  EXPECT_EQ(propsys::System::make(c.components, s), propsys::Status::ok);
  propsys::Flash2 f;
  const propsys::Status status = c.expect == Expect::Bubble ? s.bubble_temperature(kP, c.feed, f, false)
                                 : c.expect == Expect::Dew  ? s.dew_temperature(kP, c.feed, f, false)
                                                            : s.flash2(propsys::Spec::tp, t, kP, c.feed, f, false);
  EXPECT_EQ(status, propsys::Status::ok);
  return f;
}

struct Flash : flash2_fixture::Built<QV_PROPS_FLASH2> {
  explicit Flash(const Case& c) : Built(c.components) {
    EXPECT_EQ(problem.Build(), 0) << problem.Error();  // sizes the arrays
    Set({{"P.SPEC", "Fixed"}, {"P", "1.01325"}, {"FLASHBASIS", c.basis}});
    for (std::size_t i = 0; i < c.components.size(); ++i) {
      Text("Z(" + c.components[i] + ").SPEC", "Fixed");
      Text("Z(" + c.components[i] + ")", std::to_string(c.feed[i]));
    }
    for (const auto& [path, value] : c.fixed) Text(path, value);
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
  }
  void Text(const std::string& path, const std::string& value) {
    std::string error;
    EXPECT_TRUE(problem.SetValue(path, value, &error)) << error;
  }
  QV_REALVARIABLE& Var(const std::string& path) {
    auto* v = dynamic_cast<QV_REALVARIABLE*>(problem.Find(path));
    EXPECT_NE(v, nullptr) << path;
    return *v;
  }
  double Value(const std::string& path) { return Var(path).fv(); }
  // Free variables only: the fixed ones keep the case's values.
  void Move(const std::string& path, double value) {
    if (Var(path).IsSolverVariable()) Var(path).SetValue(value);
  }
  // The answer moved: T by 5 C, fractions by a tenth or so, enthalpies by a
  // third.
  void StartAwayFrom(const Case& c, const propsys::Flash2& f) {
    Move("T", f.t + 5.0);
    const double vf = std::clamp(f.vf, 0.1, 0.9);
    Move("VF", vf);
    Move("LF", 1.0 - vf);
    Move("HV", 0.7 * f.hv);
    Move("HL", 1.3 * f.hl);
    for (std::size_t i = 0; i < c.components.size(); ++i) {
      const double shift = i == 0 ? 0.05 : -0.05;
      Move("Y(" + c.components[i] + ")", f.y[i] - shift);
      Move("X(" + c.components[i] + ")", f.x[i] + shift);
    }
  }
};

void Solves(const Case& c) {
  const std::string fixed = c.fixed.back().first + std::string("=") + c.fixed.back().second;
  SCOPED_TRACE(std::string(c.name) + ", " + fixed + (c.start == Start::Defaults ? ", from the defaults" : ", moved"));
  Flash m(c);
  const double t = c.expect == Expect::Split || c.expect == Expect::NoSolution ? m.Value("T") : 0.0;
  // (A case that only converges, from the defaults, has no answer to meet.)
  const propsys::Flash2 f =
      c.expect == Expect::Converged && c.start == Start::Defaults ? propsys::Flash2{} : Answer(c, t);
  if (c.start == Start::Moved) m.StartAwayFrom(c, f);
  const hlx::SolveReport report = hlx::Solve(m.problem);
  ASSERT_TRUE(report.square) << report.message;
  const int iterations = static_cast<int>(report.iterations.size()) - 1;

  if (c.expect == Expect::NoSolution) {
    EXPECT_FALSE(report.converged);
    // The variable held, with the fixed values of its equations after it.
    EXPECT_NE(std::find_if(report.atBound.begin(), report.atBound.end(),
                           [&](const std::string& held) { return held.rfind(c.held, 0) == 0; }),
              report.atBound.end())
        << report.message;
    EXPECT_NE(report.message.find("no solution within the bounds"), std::string::npos) << report.message;
    // The flag the runner's advice reads says so with the message.
    EXPECT_TRUE(report.stoppedAtBounds);
    EXPECT_TRUE(report.message.ends_with(hlx::kNoSolutionWithinBounds)) << report.message;
    EXPECT_FALSE(report.unsolvedEquations.empty());
    return;
  }
  ASSERT_TRUE(report.converged) << report.message;
  EXPECT_FALSE(report.stoppedAtBounds);
  EXPECT_LE(iterations, c.iterations);
  const double last = report.iterations.back().scaled;
  EXPECT_LE(last, 1e-10);
  if (c.expect == Expect::Converged) return;
  // The smoothed complementarity leaves the absent phase's fraction at a
  // few parts in a million at a bubble or dew point.
  const double tolerance = c.expect == Expect::Split ? 1e-7 : 1e-3;
  EXPECT_NEAR(m.Value("T"), f.t, tolerance);
  EXPECT_NEAR(m.Value("VF"), f.vf, c.expect == Expect::Split ? 1e-8 : 1e-5);
  for (std::size_t i = 0; i < c.components.size(); ++i) {
    const std::string& name = c.components[i];
    if (f.vf > 0.0) {
      EXPECT_NEAR(m.Value("Y(" + name + ")"), f.y[i], tolerance) << name;
    }
    if (f.vf < 1.0) {
      EXPECT_NEAR(m.Value("X(" + name + ")"), f.x[i], tolerance) << name;
    }
  }
}

TEST(SolverCases, EachSpecificationReachesItsAnswerOrSaysWhatIsHeld) {
  for (const Case& c : kCases) Solves(c);
}

}  // namespace
