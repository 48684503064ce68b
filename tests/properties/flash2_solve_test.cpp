// The two-phase flashes solved by the stand-in host: with temperature,
// pressure and feed fixed, Newton's method from a start away from the
// answer reaches the property system's own (T, P) flash, through the
// model's own balances, exact or smoothed, and through each flash
// procedure; a superheated feed ends all vapour.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixtures/flash2_fixture.h"
#include "hlxexp/solver.h"
#include "propsys/propsys.h"

namespace {

using flash2_fixture::Built;

const std::vector<std::string> kComponents{"BENZENE", "TOLUENE"};
const std::vector<double> kFeed{0.4, 0.6};
constexpr double kP = 1.01325;

propsys::Flash2 PropertySystemFlash(double t) {
  propsys::System s;
  EXPECT_EQ(propsys::System::make(kComponents, s), propsys::Status::ok);
  propsys::Flash2 f;
  EXPECT_EQ(s.flash2(propsys::Spec::tp, t, kP, kFeed, f, false), propsys::Status::ok);
  return f;
}

// The flash of type M (or the enclosure of the flash on external state,
// whose own variables the flash links to) with T, P and Z fixed, started
// away from the property system's answer f.
template <class M>
struct FixedFeed : Built<M> {
  // The flash's own members: "FLASH." in the enclosure.
  const std::string own = std::is_same_v<M, QV_FLASH2ENCLOSURE> ? "FLASH." : "";

  FixedFeed(const char* basis, double t, const char* smoothing = nullptr) : Built<M>(kComponents) {
    EXPECT_EQ(this->problem.Build(), 0) << this->problem.Error();  // sizes the arrays
    this->Set({{"T.SPEC", "Fixed"}, {"P.SPEC", "Fixed"}});
    for (const std::string& c : kComponents) SetText(own + "Z(" + c + ").SPEC", "Fixed");
    SetText(own + "FLASHBASIS", basis);
    if (smoothing != nullptr) SetText(own + "FLASHSMOOTHTOL", smoothing);
    EXPECT_EQ(this->problem.Build(), 0) << this->problem.Error();
    Value("T") = t;
    Value("P") = kP;
    for (std::size_t i = 0; i < kComponents.size(); ++i) Value(own + "Z(" + kComponents[i] + ")") = kFeed[i];
  }
  void SetText(const std::string& path, const std::string& value) {
    std::string error;
    EXPECT_TRUE(this->problem.SetValue(path, value, &error)) << error;
  }
  // A real variable by path, to read or to write.
  struct Ref {
    QV_REALVARIABLE* v;
    operator double() const { return v->fv(); }
    Ref& operator=(double x) {
      v->SetValue(x);
      return *this;
    }
  };
  Ref Value(const std::string& path) {
    auto* v = dynamic_cast<QV_REALVARIABLE*>(this->problem.Find(path));
    EXPECT_NE(v, nullptr) << path;
    return {v};
  }
  // The answer, moved: fractions by a tenth or so, enthalpies by a third.
  void StartAwayFrom(const propsys::Flash2& f) {
    const double vf = f.vf < 1.0 ? f.vf + 0.1 : 0.85;
    Value("VF") = vf;
    Value("LF") = 1.0 - vf;
    Value("HV") = 0.7 * f.hv;
    Value("HL") = 1.3 * f.hl;
    Value(own + "H") = vf * 0.7 * f.hv + (1.0 - vf) * 1.3 * f.hl;
    for (std::size_t i = 0; i < kComponents.size(); ++i) {
      const double shift = i == 0 ? 0.05 : -0.05;
      Value("Y(" + kComponents[i] + ")") = f.y[i] - shift;
      Value("X(" + kComponents[i] + ")") = f.x[i] + shift;
    }
  }
  void ExpectTheSplit(const propsys::Flash2& f, double tolerance) {
    EXPECT_NEAR(Value("VF"), f.vf, tolerance);
    EXPECT_NEAR(Value("LF"), 1.0 - f.vf, tolerance);
    EXPECT_NEAR(Value("HV"), f.hv, tolerance);
    for (std::size_t i = 0; i < kComponents.size(); ++i)
      EXPECT_NEAR(Value("Y(" + kComponents[i] + ")"), f.y[i], tolerance) << kComponents[i];
    if (f.vf < 1.0) {
      EXPECT_NEAR(Value("HL"), f.hl, tolerance);
      for (std::size_t i = 0; i < kComponents.size(); ++i)
        EXPECT_NEAR(Value("X(" + kComponents[i] + ")"), f.x[i], tolerance) << kComponents[i];
    }
  }
};

struct Case {
  const char* basis;
  double t;
  std::size_t iterations;  // at most
  const char* smoothing = nullptr;  // FLASHSMOOTHTOL, when not the default
  double tolerance = 1e-8;           // of the split
};

template <class M>
void SolveToThePropertySystemsFlash(const Case& c) {
  SCOPED_TRACE(std::string(c.basis) + " at " + std::to_string(c.t) + " C");
  const propsys::Flash2 f = PropertySystemFlash(c.t);
  FixedFeed<M> m(c.basis, c.t, c.smoothing);
  m.StartAwayFrom(f);
  const hlx::SolveReport report = hlx::Solve(m.problem);
  ASSERT_TRUE(report.square) << report.message;
  ASSERT_TRUE(report.converged) << report.message;
  EXPECT_LE(report.iterations.size() - 1, c.iterations);
  m.ExpectTheSplit(f, c.tolerance);
}

// Two phases at 100 C, all vapour at 150 C. Through the procedure the
// vapour-only case needs more steps: the flash gives a liquid fraction of
// exactly 0, where no equation of that path settles the liquid's slack
// (every slack of 0 or more meets the exact condition) and the phase-factor
// routine's smoothing puts its root at infinity; each step doubles the
// slack until the residual is under the tolerance. The smoothed conditions
// hold each fraction times its slack at a quarter of FLASHSMOOTHTOL, not
// at 0: at the default 1e-6 the slacks of about 1e-6 move the split by a
// few 1e-6, at 1e-10 it is the exact one. The flashes at (P, H), (P, VF)
// and (T, VF) meet the fixed temperature or pressure by solving for their
// enthalpy or vapour fraction.
const Case kCases[] = {
    {"Equation", 100.0, 6},
    {"Procedure", 100.0, 6},
    {"Equation", 150.0, 6},
    {"Procedure", 150.0, 20},
    {"SmoothEquation", 100.0, 6, "1e-10"},
    {"SmoothEquation", 150.0, 6, "1e-10"},
    {"SmoothEquation", 100.0, 6, nullptr, 1e-5},
    {"ProcedurePH", 100.0, 6},
    {"ProcedurePV", 100.0, 6},
    {"ProcedureTV", 100.0, 6},
};

TEST(Flash2Solve, TheFlashReachesThePropertySystemsSplit) {
  const propsys::Flash2 hot = PropertySystemFlash(150.0);
  ASSERT_EQ(hot.vf, 1.0) << "150 C is superheated";
  ASSERT_EQ(PropertySystemFlash(100.0).phases, 2);
  for (const Case& c : kCases) SolveToThePropertySystemsFlash<QV_PROPS_FLASH2>(c);
}

TEST(Flash2Solve, TheEntropyFlashAndTheFlashInItsEnclosureReachTheSameSplit) {
  for (const Case& c : kCases) {
    SolveToThePropertySystemsFlash<QV_PROPS_FLASH2_ENTR>(c);
    SolveToThePropertySystemsFlash<QV_FLASH2ENCLOSURE>(c);
  }
}

// The entropy flash's rigorous path has no equation for the liquid mass
// density: the host leaves it as it is, names it, and solves the rest.
TEST(Flash2Solve, AVariableInNoEquationIsNamedAndKeepsItsValue) {
  FixedFeed<QV_PROPS_FLASH2_ENTR> m("Equation", 100.0);
  m.StartAwayFrom(PropertySystemFlash(100.0));
  m.Value("RHOML") = 123.0;
  const hlx::SolveReport report = hlx::Solve(m.problem);
  ASSERT_TRUE(report.converged) << report.message;
  EXPECT_EQ(report.unknowns, report.equations);
  EXPECT_NE(std::find(report.inNoEquation.begin(), report.inNoEquation.end(), "RHOML"), report.inNoEquation.end());
  EXPECT_EQ(m.Value("RHOML"), 123.0);

  // The two-phase flash has the statement: its density is solved.
  FixedFeed<QV_PROPS_FLASH2> flash("Equation", 100.0);
  flash.StartAwayFrom(PropertySystemFlash(100.0));
  const hlx::SolveReport solved = hlx::Solve(flash.problem);
  ASSERT_TRUE(solved.converged) << solved.message;
  EXPECT_EQ(std::find(solved.inNoEquation.begin(), solved.inNoEquation.end(), "RHOML"), solved.inNoEquation.end());
  // Relative, as the host's convergence test is.
  EXPECT_NEAR(flash.Value("RHOML"), flash.Value("RHOL") * flash.Value("MWL"), 1e-9 * flash.Value("RHOML"));
}

// With the Murphree form the vapour composition entering the stage is an
// input that the flash leaves free: with T, P and Z alone fixed the host
// reports two free variables too many and changes nothing; with YIN fixed
// as well it solves.
TEST(Flash2Solve, TheMurphreeFlashNeedsItsInletVapourFixed) {
  FixedFeed<QV_PROPS_FLASH2> m("Equation", 100.0);
  m.SetText("EFFTYPE", "Murphree");
  ASSERT_EQ(m.problem.Build(), 0) << m.problem.Error();
  m.StartAwayFrom(PropertySystemFlash(100.0));
  const double vf = m.Value("VF");
  hlx::SolveReport report = hlx::Solve(m.problem);
  EXPECT_FALSE(report.square);
  EXPECT_EQ(report.unknowns - report.equations, 2);
  EXPECT_EQ(report.unmatchedVariables.size(), 2u);
  EXPECT_TRUE(report.unmatchedEquations.empty());
  EXPECT_EQ(report.message, "the problem is not square: " + std::to_string(report.equations) + " equations, " +
                                std::to_string(report.unknowns) + " free variables");
  EXPECT_EQ(m.Value("VF"), vf) << "nothing changed";

  for (const std::string& c : kComponents) m.SetText("YIN(" + c + ").SPEC", "Fixed");
  report = hlx::Solve(m.problem);
  EXPECT_TRUE(report.converged) << report.message;
}

}  // namespace
