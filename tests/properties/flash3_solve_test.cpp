// The three-phase flashes evaluated and solved by the stand-in host: the
// whole Jacobian of every structure against central differences at a
// vapour-liquid-liquid split, and, with temperature, pressure and feed
// fixed, Newton's method from a start with the two liquids apart reaching
// the property system's own three-phase flash, through the model's own
// balances and through the flash procedure, below the three-phase
// temperature (two liquids, no vapour) and above it (one liquid gone).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/flash3_fixture.h"
#include "hlxexp/solver.h"
#include "propsys/propsys.h"
#include "support/model_checks.h"
#include "support/property_models.h"

namespace {

using flash3_fixture::Subject;
using flash3_fixture::Type;
using Settings = std::vector<std::pair<std::string, std::string>>;

struct Feed {
  std::vector<std::string> components;
  std::vector<double> z;
};
constexpr double kP = 1.01325;
// Water and toluene; with benzene three phases stand over a range of
// temperatures (at 78 C for this feed).
const Feed kBinary{{"WATER", "TOLUENE"}, {0.3, 0.7}};
const Feed kTernary{{"WATER", "TOLUENE", "BENZENE"}, {0.4, 0.3, 0.3}};

propsys::Flash3 PropertySystemFlash(const Feed& feed, double t) {
  propsys::System s;
  EXPECT_EQ(propsys::System::make(feed.components, s), propsys::Status::ok);
  propsys::Flash3 f;
  EXPECT_EQ(s.flash3(propsys::Spec::tp, t, kP, feed.z, propsys::Rigor::full, propsys::LiquidId::density, {}, f, false),
            propsys::Status::ok);
  return f;
}

std::string Of(const std::string& member, const std::string& component) { return member + "(" + component + ")"; }

// ---------------------------------------------------------------------------
// The whole Jacobian against central differences, at the property system's
// three-phase split of the ternary feed at 78 C. The handles of the
// parameter block stay as the block fitted them and unperturbed (a local
// routine reads its block by the handle's value).
struct Structure {
  const char* name;
  Settings settings;
  bool ext = true;  // the type on the enclosing state has it too
};
void PrintTo(const Structure& s, std::ostream* os) { *os << s.name; }

void CheckStructure(Type type, const Structure& s) {
  SCOPED_TRACE(flash3_fixture::NameOf(type));
  const propsys::Flash3 f = PropertySystemFlash(kTernary, 78.0);
  ASSERT_EQ(f.phases, 3);
  Subject subject(type, kTernary.components);
  Settings settings = s.settings;
  ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();  // the globals linked
  subject.Set(settings);
  ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
  subject.Value("T", 78.0);
  subject.Value("P", kP);
  subject.Value("VF", f.vf);
  subject.Value("VFR", f.vf);
  subject.Value("LF1", 1.0 - f.vf - f.lf2);
  subject.Value("LF2", f.lf2);
  subject.Value("H", f.h());
  subject.Value("HV", f.hv);
  subject.Value("HL1", f.hl1);
  subject.Value("HL2", f.hl2);
  for (const char* factor : {"VFACTOR", "L1FACTOR", "L2FACTOR"}) subject.Value(factor, 0.0);
  subject.Value("ZFACTOR", 1.0);
  for (std::size_t i = 0; i < kTernary.components.size(); ++i) {
    const std::string& c = kTernary.components[i];
    subject.Value(Of("Z", c), kTernary.z[i]);
    subject.Value(Of("Y", c), f.y[i]);
    subject.Value(Of("YIN", c), f.y[i]);
    subject.Value(Of("X1", c), f.x1[i]);
    subject.Value(Of("X2", c), f.x2[i]);
    subject.Value(Of("K1", c), f.y[i] / f.x1[i]);
    subject.Value(Of("K2", c), f.y[i] / f.x2[i]);
  }
  brindle::testing::CheckOptions options;
  // Stay where the three phases stand: the spread is also absolute, and
  // the liquids hold some components at 1e-4 and less.
  options.spread = 1e-5;
  options.tolerance = 1e-4;
  std::optional<brindle::testing::HeldBlocks> held;
  if (subject.HasBlock()) {
    options.held = subject.SettleHandles();
    held.emplace();
  }
  brindle::testing::CheckEquations(*subject.problem, options);
}

class Flash3Structures : public ::testing::TestWithParam<Structure> {};

TEST_P(Flash3Structures, JacobianAgreesWithCentralDifferences) {
  CheckStructure(Type::Flash3, GetParam());
  CheckStructure(Type::Entr, GetParam());
  if (GetParam().ext) CheckStructure(Type::Ext, GetParam());
}

const Structure kStructures[] = {
    {"Equation", {}},
    {"SmoothEquation", {{"FLASHBASIS", "SmoothEquation"}}},
    {"StabilityOff", {{"LLSTABILITYCHECK", "Off"}}},
    {"Murphree", {{"EFFTYPE", "Murphree"}}},
    {"Local", {{"PROPMODE", "Local"}}},
    {"LocalMurphreeDamped", {{"PROPMODE", "Local"}, {"EFFTYPE", "Murphree"}, {"PROPDAMPING", "On"}}},
    {"Procedure", {{"FLASHBASIS", "Procedure"}}},
    {"ProcedurePH", {{"FLASHBASIS", "ProcedurePH"}}},
    {"ProcedurePV", {{"FLASHBASIS", "ProcedurePV"}}},
    {"ProcedureTV", {{"FLASHBASIS", "ProcedureTV"}}},
    {"Polymer", {{"POLYMERPROP", "Yes"}, {"SEGMENTS", "{S1, S2}"}, {"ZMOMC", "1"}}, false},
    {"PolymerMurphree", {{"POLYMERPROP", "Yes"}, {"EFFTYPE", "Murphree"}, {"SEGMENTS", "{S1, S2}"}}, false},
    {"PolymerProcedure", {{"POLYMERPROP", "Yes"}, {"FLASHBASIS", "Procedure"}, {"SEGMENTS", "{S1, S2}"}}, false},
};
INSTANTIATE_TEST_SUITE_P(Flash3Values, Flash3Structures, ::testing::ValuesIn(kStructures),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Solved with T, P and Z fixed, from the model's defaults with the two
// liquids started apart (liquid 1 the toluene, liquid 2 the denser water,
// as the property system names them).
struct Case {
  Type type;
  const char* basis;
  double t;
  double vf = 0.1, lf1 = 0.6, lf2 = 0.3;  // the start's phase fractions
};

void SolveToThePropertySystemsFlash(const Case& c) {
  SCOPED_TRACE(std::string(flash3_fixture::NameOf(c.type)) + " " + c.basis + " at " + std::to_string(c.t) + " C from " +
               std::to_string(c.vf) + ", " + std::to_string(c.lf1) + ", " + std::to_string(c.lf2));
  const Feed& feed = kBinary;
  const propsys::Flash3 f = PropertySystemFlash(feed, c.t);
  Subject subject(c.type, feed.components);
  ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
  Settings fixed{{"T.SPEC", "Fixed"}, {"P.SPEC", "Fixed"}, {"FLASHBASIS", c.basis}};
  for (const std::string& comp : feed.components) fixed.emplace_back(Of("Z", comp) + ".SPEC", "Fixed");
  subject.Set(fixed);
  ASSERT_EQ(subject.problem->Build(), 0) << subject.problem->Error();
  subject.Value("T", c.t);
  subject.Value("P", kP);
  for (std::size_t i = 0; i < feed.components.size(); ++i) subject.Value(Of("Z", feed.components[i]), feed.z[i]);
  subject.Value("X1(WATER)", 0.01);
  subject.Value("X1(TOLUENE)", 0.99);
  subject.Value("X2(WATER)", 0.99);
  subject.Value("X2(TOLUENE)", 0.01);
  subject.Value("VF", c.vf);
  subject.Value("LF1", c.lf1);
  subject.Value("LF2", c.lf2);
  // The block's handles as the block gives them at the start (its handle
  // numbers depend on the blocks made before in the process).
  if (subject.HasBlock()) subject.SettleHandles();

  const hlx::SolveReport report = hlx::Solve(*subject.problem);
  ASSERT_TRUE(report.square) << report.message;
  ASSERT_TRUE(report.converged) << report.message << "\n" << ::testing::PrintToString(report.unsolvedEquations)
                                << "\n" << ::testing::PrintToString(report.atBound);

  // The balances close.
  const double vf = subject.Get("VF"), lf1 = subject.Get("LF1"), lf2 = subject.Get("LF2");
  EXPECT_NEAR(vf + lf1 + lf2, 1.0, 1e-8);
  for (std::size_t i = 0; i < feed.components.size(); ++i) {
    const std::string& comp = feed.components[i];
    EXPECT_NEAR(vf * subject.Get(Of("Y", comp)) + lf1 * subject.Get(Of("X1", comp)) +
                    lf2 * subject.Get(Of("X2", comp)),
                feed.z[i], 1e-8)
        << comp;
  }
  // The property system's split: the phases that stand, with their
  // compositions; a phase that is gone has a fraction of 0.
  EXPECT_NEAR(vf, f.vf, 1e-7);
  EXPECT_NEAR(lf2, f.lf2, 1e-7);
  for (std::size_t i = 0; i < feed.components.size(); ++i) {
    const std::string& comp = feed.components[i];
    EXPECT_NEAR(subject.Get(Of("X1", comp)), f.x1[i], 1e-7) << comp;
    if (f.lf2 > 0) {
      EXPECT_NEAR(subject.Get(Of("X2", comp)), f.x2[i], 1e-7) << comp;
    }
    if (f.vf > 0) {
      EXPECT_NEAR(subject.Get(Of("Y", comp)), f.y[i], 1e-7) << comp;
    }
  }
  EXPECT_NEAR(subject.Get("HL1"), f.hl1, 1e-7);
}

TEST(Flash3Solve, BelowTheThreePhaseTemperatureTwoNearlyPureLiquidsAndNoVapour) {
  const propsys::Flash3 f = PropertySystemFlash(kBinary, 80.0);
  ASSERT_EQ(f.vf, 0.0);
  ASSERT_GT(f.lf2, 0.0);
  EXPECT_GT(f.x1[1], 0.99) << "toluene";
  EXPECT_GT(f.x2[0], 0.99) << "water";
  for (Type type : {Type::Flash3, Type::Ext, Type::Entr})
    for (const char* basis : {"Equation", "Procedure"}) SolveToThePropertySystemsFlash({type, basis, 80.0});
}

TEST(Flash3Solve, AboveItTheWaterLiquidIsGone) {
  const propsys::Flash3 f = PropertySystemFlash(kBinary, 88.0);
  ASSERT_GT(f.vf, 0.0);
  ASSERT_EQ(f.lf2, 0.0);
  for (Type type : {Type::Flash3, Type::Ext, Type::Entr})
    for (const char* basis : {"Equation", "Procedure"}) SolveToThePropertySystemsFlash({type, basis, 88.0});
}

// With the liquid-liquid stability check (the default) the locks of the
// liquids are those of the block as the step's pre-call fitted it: a
// fraction reaching 0 within the solve does not flip them (flipped, their
// forward differences were huge and the solve depended on its start). From
// a start with the water liquid, without it, and with the phases misjudged,
// the solve reaches the property system's split.
TEST(Flash3Solve, TheStabilityLocksHoldWithinTheSolveWhateverTheStart) {
  const double starts[][3] = {{0.0, 0.7, 0.3}, {0.5, 0.2, 0.3}, {0.5, 0.5, 0.0}, {0.0, 1.0, 0.0}};
  for (const auto& start : starts) {
    Case c{Type::Flash3, "Equation", 88.0};
    c.vf = start[0];
    c.lf1 = start[1];
    c.lf2 = start[2];
    SolveToThePropertySystemsFlash(c);
  }
}

}  // namespace
