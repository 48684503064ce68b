// Power and vessel-geometry procedures (level 4): the declarations, their
// buffers and derivative patterns, the power term's residual and analytic
// Jacobian, and the geometry routines against closed forms with their
// differenced Jacobian.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "procedures/power.h"
#include "procedures/scalar_calls.h"

namespace {

using namespace call_model;
namespace pw = brindle::proc::power;

// Must stay above the input lists that use it: objects at namespace scope in one source file are
// initialised in the order of their definition.
const double kPi = std::acos(-1.0);

class Power : public ScalarCalls {
 protected:
  // Runs afresh for each test, so a test may assign another value to `eps` without affecting the
  // next one.
  Power() {
    const QV_Value value(1e-6, 0);
    // An EXPECT, since an ASSERT returns from the function and cannot be used in a constructor.
    EXPECT_EQ(eps.Assign(&value), QV_ASSIGNED);
  }
  QV_REALPARAMETER eps{true};
};

TEST(PowerDeclarations, RowsGiveTheirNamesTablesAndPolicies) {
  // Takes the input types alone and appends the output's type 4 to its own copy. The count is read
  // before that, so the dimension table has n + 1 entries and the table after it n.
  const auto geometry = [](const char* routine, std::vector<int> types, bool always) {
    const std::size_t n = types.size();
    types.push_back(4);
    return Expected{routine, "brindle", 4, types, std::vector<int>(n + 1, 0), std::vector<int>(n, 1), false, false,
                    always};
  };
  ExpectDeclaration<QVProc_PPOW, pw::kPPOW>(
      {"HLX13_spPow", "Brindle", 4, {4, 4, 4, 4}, {0, 0, 0, 0}, {0, 0, 0}, false, false, false, true}, "PPOW");
  // The closing 2 is the integer type of Simpson's count. The two wall areas pass true for
  // `always`, the two volumes false; the call counts in the later tests depend on this.
  ExpectDeclaration<QVProc_PAWCONESIMPSON, pw::kPAWCONESIMPSON>(
      geometry("HLX13_spAWCSimpson", {4, 4, 4, 4, 4, 2}, true), "PAWCONESIMPSON");
  ExpectDeclaration<QVProc_PAWTORUSSIMPSON, pw::kPAWTORUSSIMPSON>(
      geometry("HLX13_spAWTSimpson", {4, 4, 4, 4, 4, 4, 4, 4, 2}, true), "PAWTORUSSIMPSON");
  ExpectDeclaration<QVProc_PVHORIZCONE, pw::kPVHORIZCONE>(geometry("HLX13_SPVHORIZCONE", {4, 4, 4, 4, 4}, false),
                                                          "PVHORIZCONE");
  ExpectDeclaration<QVProc_PVOLHORIZTORVL, pw::kPVOLHORIZTORVL>(
      geometry("HLX13_SPVVHORIZTOR", {4, 4, 4, 4, 4, 4, 2}, false), "PVOLHORIZTORVL");
}

// Inputs of the geometry calls, all constants.
const std::vector<In> kCone = {1.0, 2.0, 3.0, 1.5, 2 * kPi, 8};
// The band runs from angle -1 to 1, but the level 0.2 cuts it at sine 0.2 / 0.5 = 0.4, so the area
// ends at asin(0.4), about 0.41. The last input is the number of Simpson intervals.
const std::vector<In> kTorusWall = {2.0, 0.5, -1.0, 1.0, 0.0, 0.2, 1.0, 2 * kPi, 64};
// End radii 1 and 2, length 3, then the level and the height of the axis. Both heights are 0, so
// the frustum is half full.
const std::vector<In> kHorizontalCone = {1.0, 2.0, 3.0, 0.0, 0.0};
// The last input is Simpson's count, which later tests replace by index 6.
const std::vector<In> kHorizontalTorus = {1.0, 0.5, 0.0, 0.25, 0.0, 0.0, 64};

TEST_F(Power, EveryArgumentTakesOneUnitAndEveryInputOneColumn) {
  // Three inputs and one output: 3 and 3 + 1 = 4. The lines below follow the same sum.
  EXPECT_EQ(Finalized<QVProc_PPOW>({2.0, 3.0, 1e-6}, 1), std::make_pair(3, 4));
  EXPECT_EQ(Finalized<QVProc_PAWCONESIMPSON>(kCone, 1), std::make_pair(6, 7));
  EXPECT_EQ(Finalized<QVProc_PAWTORUSSIMPSON>(kTorusWall, 1), std::make_pair(9, 10));
  EXPECT_EQ(Finalized<QVProc_PVHORIZCONE>(kHorizontalCone, 1), std::make_pair(5, 6));
  EXPECT_EQ(Finalized<QVProc_PVOLHORIZTORVL>(kHorizontalTorus, 1), std::make_pair(7, 8));

  QVProc_PVOLHORIZTORVL* p = Make<QVProc_PVOLHORIZTORVL>(kHorizontalTorus, 1);
  EXPECT_EQ(p->derivRows, nullptr) << "no pattern before the first call";
  EXPECT_EQ(*p->GetOffsets(0), 1);
  // This evaluation makes the derivative pattern appear; it was still null after registration.
  Value(*p);
  ASSERT_NE(p->derivRows, nullptr);
  // Rows and columns count from 1. The one output gives row 1 throughout, and the seven inputs
  // give columns 1 to 7.
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(p->derivRows[k], 1);
    EXPECT_EQ(p->derivCols[k], k + 1) << "a constant has its column too";
  }
  p->Release();
}

TEST_F(Power, PowerTermResidualAndJacobianByHand) {
  QV_NOTYPE& base = m.Var(2.0);
  // The second argument false makes a variable that adds no Jacobian column, unlike `free` below
  // with the same value.
  QV_NOTYPE& exponent = m.Var(3.0, false);
  // Two entries, for the output and the base. With a free exponent the count rises to 3, while the
  // parameter `eps` adds none in either case.
  EXPECT_EQ(m.Count<QVProc_PPOW>([&](auto& d) { Scalars(d, {&base, &exponent, &eps}, {&m.Var(0.0)}); }),
            std::make_pair(2, 1));
  QV_NOTYPE& free = m.Var(3.0);
  EXPECT_EQ(m.Count<QVProc_PPOW>([&](auto& d) { Scalars(d, {&base, &free, &eps}, {&m.Var(0.0)}); }),
            std::make_pair(3, 1));

  QVProc_PPOW* p = Make<QVProc_PPOW>({&base, &exponent, &eps}, 1);
  ASSERT_EQ(m.equations, 1);
  // A scalar output has a plain label without an element number.
  EXPECT_EQ(m.Equations()[0].label, "Proc[1]");
  // Set away from the solution, so that the residual 5 - 2^3 = -3 shows both its size and its
  // sign.
  outs[0]->SetValue(5.0);
  const int before = RoutineCalls("brindle", "HLX13_spPow");
  int rc = 0;
  EXPECT_EQ(Residuals(*p, 1, rc)[0], 5.0 - 8.0);
  EXPECT_EQ(rc, 0);
  std::vector<double> j(2, -7.0);
  int pos = 0;
  EXPECT_EQ(p->Jacobian(j.data(), pos), 0);
  EXPECT_EQ(pos, 2);
  // The first entry is the output's 1.0, the second minus the slope to the base, 3 * 2^2 = 12. The
  // fixed exponent has no entry.
  EXPECT_EQ(j, (std::vector<double>{1.0, -12.0}));
  EXPECT_EQ(RoutineCalls("brindle", "HLX13_spPow") - before, 1) << "the Jacobian reuses the residual's call";
  // The pattern covers the three inputs, fixed exponent and `eps` included, although the Jacobian
  // wrote two entries.
  EXPECT_EQ(p->derivCount, 3);
  EXPECT_EQ(std::vector<int>(p->derivRows, p->derivRows + 3), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(std::vector<int>(p->derivCols, p->derivCols + 3), (std::vector<int>{1, 2, 3}));
  p->Release();
}

TEST_F(Power, PowerTermJacobianAgreesWithCentralDifferencesAboveAndBelowEps) {
  // Raised to 0.5 so that the bases 2.0 and 0.8 lie above the limit and 0.3, -0.4 and 0.0 below
  // it.
  const QV_Value value(0.5, 0);
  ASSERT_EQ(eps.Assign(&value), QV_ASSIGNED);
  struct Case {
    double base, exponent;
  } cases[] = {{2.0, 1.7}, {0.8, -0.5}, {0.3, 1.5}, {-0.4, 2.5}, {0.0, 0.7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.base << "^" << c.exponent);
    std::vector<QV_NOTYPE*> in = {&m.Var(c.base), &m.Var(c.exponent)};
    QVProc_PPOW* p = Make<QVProc_PPOW>({in[0], in[1], &eps}, 1);
    const double v = Value(*p);
    // From `eps` upwards the term must be the plain power. Below it no value is asserted; there
    // the test asks that the derivatives agree with the values.
    if (c.base >= 0.5) {
      EXPECT_NEAR(v, std::pow(c.base, c.exponent), 1e-14);
    }
    ExpectCentralDifferences(*p, 1, in, 1e-6, "power term");
    p->Release();
  }
  const QV_Value none(0.0, 0);
  // With `eps` at 0 the base 0 is no longer bridged, and the call must fail even for the harmless
  // exponent 2.
  ASSERT_EQ(eps.Assign(&none), QV_ASSIGNED);
  QV_NOTYPE& zero = m.Var(0.0);
  QVProc_PPOW* p = Make<QVProc_PPOW>({&zero, 2.0, &eps}, 1);
  int rc = 0;
  Values(*p, rc);
  EXPECT_LT(rc, 0) << "a zero base without EPSPOW";
  p->Release();
}

TEST_F(Power, GeometryRoutinesMeetTheirClosedForms) {
  // Frustum wall to the level 1.5 of 3: radius 1 to 1.5 over a slant of
  // 1.5 sqrt(1 + 1/9).
  const double coneWall = kPi * (1.0 + 1.5) * 1.5 * std::sqrt(1.0 + 1.0 / 9.0);
  // Outer toroidal band from -1 to asin(0.4) (level 0.2 over a centre at 0).
  const double torusWall = 2 * kPi * 0.5 * (2.0 * (std::asin(0.4) + 1.0) + 0.5 * (0.4 - std::sin(-1.0)));
  // Horizontal frustum half full, and full.
  const double frustum = kPi * 3.0 * (1.0 + 2.0 + 4.0) / 3.0;
  // Knuckle of radius 1 + sqrt(0.25 - x^2) over [0, 0.25], half full.
  const auto root = [](double x) { return (x * std::sqrt(0.25 - x * x) + 0.25 * std::asin(x / 0.5)) / 2.0; };
  // With s = sqrt(0.25 - x^2), (1 + s)^2 = 1.25 - x^2 + 2s. Integrated to 0.25 this gives 1.25 *
  // 0.25, minus 0.25^3 / 3, plus twice root(0.25); root(0) is 0. The last division by 2 is for the
  // half-full vessel.
  const double knuckle = kPi * (1.25 * 0.25 + 2.0 * root(0.25) - 0.25 * 0.25 * 0.25 / 3.0) / 2.0;
  // Simpson's rule is exact for the cone's linear radius, hence 1e-13, but approximates the curved
  // torus and knuckle, hence 1e-7. The cylinder's value is a circular segment, 0.5 below the axis
  // of radius 1, times the length 2.
  struct Case {
    const char* what;
    double value, expected, tol;
  } cases[] = {
      {"cone wall", Evaluate<QVProc_PAWCONESIMPSON>(kCone), coneWall, 1e-13},
      {"torus wall", Evaluate<QVProc_PAWTORUSSIMPSON>(kTorusWall), torusWall, 1e-7},
      {"horizontal frustum, half", Evaluate<QVProc_PVHORIZCONE>(kHorizontalCone), frustum / 2, 1e-12},
      {"horizontal frustum, full", Evaluate<QVProc_PVHORIZCONE>({1.0, 2.0, 3.0, 2.5, 0.5}), frustum, 1e-12},
      {"horizontal frustum, empty", Evaluate<QVProc_PVHORIZCONE>({1.0, 2.0, 3.0, -2.0, 0.0}), 0.0, 0.0},
      {"horizontal cylinder, a quarter up", Evaluate<QVProc_PVHORIZCONE>({1.0, 1.0, 2.0, 0.5, 1.0}),
       2.0 * (std::acos(0.5) - 0.5 * std::sqrt(0.75)), 1e-12},
      {"knuckle, half", Evaluate<QVProc_PVOLHORIZTORVL>(kHorizontalTorus), knuckle, 1e-7},
  };
  // The tolerance is absolute for values below 1 and relative above. The empty vessel has
  // tolerance 0 and must give exactly 0.
  for (const Case& c : cases) EXPECT_NEAR(c.value, c.expected, c.tol * std::max(1.0, c.expected)) << c.what;
  // Simpson's intervals are the integer input; an odd count fails.
  std::vector<In> coarse = kTorusWall;
  // Two intervals are even and therefore accepted; the visible error proves that the input really
  // sets the count.
  coarse[8] = 2;
  EXPECT_GT(std::fabs(Evaluate<QVProc_PAWTORUSSIMPSON>(coarse) - torusWall), 1e-4);
  // Given by a parameter, the count is read as an integer.
  QV_INTEGERPARAMETER intervals(true);
  const QV_Value sixtyFour(64, 0);
  ASSERT_EQ(intervals.Assign(&sixtyFour), QV_ASSIGNED);
  coarse[8] = &intervals;
  // Exact equality is right here, since both calls must run the same arithmetic with 64 intervals.
  EXPECT_EQ(Evaluate<QVProc_PAWTORUSSIMPSON>(coarse), Evaluate<QVProc_PAWTORUSSIMPSON>(kTorusWall));
  coarse[8] = 3;
  int rc = 0;
  Evaluate<QVProc_PAWTORUSSIMPSON>(coarse, &rc);
  EXPECT_LT(rc, 0);
}

TEST_F(Power, GeometryJacobiansAreDifferencedAndSimpsonsAreAlwaysCalled) {
  std::vector<QV_NOTYPE*> in = {&m.Var(1.0), &m.Var(2.0), &m.Var(3.0), &m.Var(1.3), &m.Var(0.2)};
  QVProc_PVHORIZCONE* cone = Make<QVProc_PVHORIZCONE>({in[0], in[1], in[2], in[3], in[4]}, 1);
  ExpectCentralDifferences(*cone, 1, in, 1e-4, "horizontal frustum");
  // The differences have moved the inputs. This evaluation settles the call on the restored
  // values, so that the next one has nothing new to compute.
  Value(*cone);
  const int coneCalls = RoutineCalls("brindle", "HLX13_SPVHORIZCONE");
  Value(*cone);
  EXPECT_EQ(RoutineCalls("brindle", "HLX13_SPVHORIZCONE"), coneCalls) << "unchanged inputs";
  cone->Release();

  // Five variables for six inputs: the interval count is passed as the constant 8 and is not
  // differenced.
  std::vector<QV_NOTYPE*> wall = {&m.Var(1.0), &m.Var(2.0), &m.Var(3.0), &m.Var(1.5), &m.Var(2 * kPi)};
  QVProc_PAWCONESIMPSON* simpson = Make<QVProc_PAWCONESIMPSON>({wall[0], wall[1], wall[2], wall[3], wall[4], 8}, 1);
  ExpectCentralDifferences(*simpson, 1, wall, 1e-4, "cone wall");
  Value(*simpson);
  const int wallCalls = RoutineCalls("brindle", "HLX13_spAWCSimpson");
  // The inputs are unchanged, as for the cone above, yet one more call is expected, because this
  // declaration is evaluated on each request.
  Value(*simpson);
  EXPECT_EQ(RoutineCalls("brindle", "HLX13_spAWCSimpson"), wallCalls + 1) << "called on every request";
  simpson->Release();
}

// A call whose routine is skipped while its inputs stand still must see a
// change of an integer input alone: Simpson's count of the knuckle's
// volume, given by a parameter, is its only changed input.
TEST_F(Power, AChangedIntegerInputAloneCallsTheRoutineAgain) {
  std::vector<In> two = kHorizontalTorus;
  two[6] = 2;
  const double fine = Evaluate<QVProc_PVOLHORIZTORVL>(kHorizontalTorus);
  const double coarse = Evaluate<QVProc_PVOLHORIZTORVL>(two);
  // If both counts gave the same volume, a stale result could not be told from a new one further
  // down.
  ASSERT_GT(std::fabs(coarse - fine), 1e-6) << "Simpson's rule over 2 intervals is coarser";

  QV_INTEGERPARAMETER intervals(true);
  const auto count = [&](int n) {
    const QV_Value value(n, 0);
    EXPECT_EQ(intervals.Assign(&value), QV_ASSIGNED);
  };
  count(64);
  std::vector<In> ins = kHorizontalTorus;
  // The call refers to the parameter itself, so assigning a new count later reaches it without a
  // new registration.
  ins[6] = &intervals;
  QVProc_PVOLHORIZTORVL* p = Make<QVProc_PVOLHORIZTORVL>(ins, 1);
  EXPECT_EQ(Value(*p), fine);
  // Read after the first evaluation, so what follows counts the calls caused by the changed
  // parameter alone.
  const int calls = RoutineCalls("brindle", "HLX13_SPVVHORIZTOR");
  count(2);
  EXPECT_EQ(Value(*p), coarse) << "not the result of the old count";
  EXPECT_EQ(RoutineCalls("brindle", "HLX13_SPVVHORIZTOR"), calls + 1) << "the changed count is a new call";
  Value(*p);
  EXPECT_EQ(RoutineCalls("brindle", "HLX13_SPVVHORIZTOR"), calls + 1) << "unchanged again";
  p->Release();
}

}  // namespace
