// Apparent-to-true composition and electrolyte residual procedures: the
// rows, the labels and counts of the many-output call, the true amounts
// against the property system's flash, the residuals against the formation
// data, the component types matched by name, and the differenced rows
// against central differences.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "fixtures/row_call.h"
#include "procedures/composition.h"
#include "propsys/propsys.h"

namespace {

using namespace brindle::proc::composition;
using row_call::RowModel;

const char* const kSaltWater[] = {"WATER", "METHANOL", "NA+", "CL-", "NACL"};

class Composition : public row_call::ListedCalls {
 protected:
  void SetUp() override {
    ListedCalls::SetUp();
    Publish(kSaltWater, 5);
  }
};

TEST(CompositionDeclarations, EveryRowHasTheTablesOfItsDeclaration) {
  row_call::ExpectRows(
      {BRINDLE_COMPOSITION_PROCEDURES(ROW_CALL_NAMED_FACTS)},
      {
          {"QVProc_PTRUECMPVLS",
           row_call::PlainListedRow("XJ55IF_gpitrvls", "vpq", 2, "111", "001111000", "444444444")},
          {"QVProc_PTRUECMP2", row_call::PlainListedRow("XJ55IF_gpitr2", "vpq", 2, "111", "00111100", "44444444")},
          {"QVProc_PTRUECOMP", row_call::PlainListedRow("XJ55IF_gpitru", "vpq", 2, "111", "001100", "444444")},
          {"QVProc_PEQRESID", row_call::PlainListedRow("XJ55IF_vpqEqResid", "vpq", 2, "11111", "001110", "444544")},
          {"QVProc_PSALTRESID",
           row_call::PlainListedRow("XJ55IF_vpqSaltResid", "vpq", 2, "111111", "0011100", "4445444")},
      });
}

TEST_F(Composition, TheTrueCompositionCallLabelsEveryOutputElement) {
  struct Case {
    int n;
    std::vector<std::string> labels;
  } cases[] = {
      {2, {"[1_1]", "[1_2]", "[2_1]", "[2_2]", "[3_1]", "[3_2]", "[4]", "[5]", "[6]"}},
      {0, {"[4]", "[5]", "[6]"}},
  };
  for (const Case& c : cases) {
    RowModel<kPTRUECMPVLS> m(c.n);
    int eqns = 0;
    EXPECT_EQ(m.Count<QVProc_PTRUECMPVLS>(eqns), (3 * c.n + 3) * (c.n + 2 + 1));
    auto* d = m.Register<QVProc_PTRUECMPVLS>(0, nullptr, "QV_Eqn101");
    ASSERT_EQ(m.equations, static_cast<int>(c.labels.size()));
    for (std::size_t i = 0; i < c.labels.size(); ++i) EXPECT_EQ(m.Equations()[i].label, "QV_Eqn101" + c.labels[i]);
    d->Release();
  }
}

// The outputs of a true-composition call at (T, P, z), in order.
template <class D, const auto& Row>
std::vector<double> TrueOutputs(double t, double p, const std::vector<double>& z, int* rc = nullptr) {
  RowModel<Row> m(static_cast<int>(z.size()));
  for (QV_NOTYPE& v : m.reals) v.SetValue(0.0);
  m.Real(0).SetValue(t);
  m.Real(1).SetValue(p);
  for (std::size_t i = 0; i < z.size(); ++i) m.Real(2, static_cast<int>(i)).SetValue(z[i]);
  auto* d = m.template Register<D>();
  std::vector<double> r = m.Residuals(d, rc);
  d->Release();
  for (double& v : r) v = -v;
  return r;
}

TEST_F(Composition, SaltsDissociateAndMoleculesFlash) {
  const std::vector<double> z{0.45, 0.45, 0.0, 0.0, 0.1};
  const std::vector<double> out = TrueOutputs<QVProc_PTRUECMPVLS, kPTRUECMPVLS>(80.0, 1.0, z);
  ASSERT_EQ(out.size(), 18u);
  propsys::System molecules;
  ASSERT_EQ(propsys::System::make({"WATER", "METHANOL"}, molecules), propsys::Status::ok);
  propsys::Flash2 f;
  ASSERT_EQ(molecules.flash2(propsys::Spec::tp, 80.0, 1.0, std::vector<double>{0.5, 0.5}, f, false),
            propsys::Status::ok);
  ASSERT_EQ(f.phases, 2);
  // Per mole of apparent mixture: 0.9 f.vf vapour, 0.9 (1 - f.vf) + 0.2 liquid.
  const double v = 0.9 * f.vf, l = 0.9 * (1 - f.vf) + 0.2;
  const double y[] = {f.y[0], f.y[1], 0, 0, 0};
  const double x[] = {0.9 * (1 - f.vf) * f.x[0] / l, 0.9 * (1 - f.vf) * f.x[1] / l, 0.1 / l, 0.1 / l, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(out[static_cast<std::size_t>(i)], y[i], 1e-9) << "TRUE_Y " << i;
    EXPECT_NEAR(out[static_cast<std::size_t>(5 + i)], x[i], 1e-9) << "TRUE_X " << i;
    EXPECT_EQ(out[static_cast<std::size_t>(10 + i)], 0.0) << "TRUE_S " << i;
  }
  EXPECT_NEAR(out[15], v / 1.1, 1e-9);
  EXPECT_EQ(out[16], 0.0);
  EXPECT_NEAR(out[17], 1.1, 1e-12) << "one salt mole gives two ion moles";

  // Without its ions the salt stays solid.
  const char* const noIons[] = {"WATER", "NACL"};
  Publish(noIons, 2);
  const std::vector<double> solid = TrueOutputs<QVProc_PTRUECMP2, kPTRUECMP2>(25.0, 1.0, {0.8, 0.2});
  ASSERT_EQ(solid.size(), 8u);
  EXPECT_EQ(solid[4], 0.0);
  EXPECT_EQ(solid[5], 1.0) << "TRUE_S of NACL";
  EXPECT_NEAR(solid[7], 0.2, 1e-12) << "TRUE_SF";
}

TEST_F(Composition, TrueCompositionRowsAgreeWithCentralDifferences) {
  RowModel<kPTRUECOMP> m(5);
  const double z[] = {0.4, 0.45, 0.02, 0.03, 0.1};
  m.Real(0).SetValue(80.0);
  m.Real(1).SetValue(1.0);
  for (int i = 0; i < 5; ++i) m.Real(2, i).SetValue(z[i]);
  auto* d = m.Register<QVProc_PTRUECOMP>();
  int rc = 0;
  m.Residuals(d, &rc);
  ASSERT_EQ(rc, 0);
  m.ExpectCentralDifferences(d, 1e-3);
  d->Release();
}

TEST(ComponentTypes, AreMatchedToTheModelsComponentsByName) {
  struct Case {
    std::vector<std::string> model, chemistry;
    bool ok;
    std::vector<int> order;
    std::string missing;
  } cases[] = {
      {{"WATER", "NA+", "CL-"}, {"WATER", "NA+", "CL-"}, true, {0, 1, 2}, ""},
      {{"WATER", "NA+", "CL-"}, {"cl-", "water", "Na+"}, true, {1, 2, 0}, ""},
      {{"WATER", "NA+", "CL-"}, {"WATER", "NA+"}, false, {}, "CL-"},
      {{"WATER", "NA+"}, {"WATER", "NA+", "NACL"}, false, {}, "NACL"},
      {{"WATER", "WATER"}, {"WATER", "NA+"}, false, {}, "WATER"},
      {{}, {}, true, {}, ""},
  };
  for (const Case& c : cases) {
    std::vector<int> order;
    std::string missing = "unset";
    EXPECT_EQ(ComponentTypeOrder(c.model, c.chemistry, order, missing), c.ok);
    if (c.ok) {
      EXPECT_EQ(order, c.order);
    }
    EXPECT_EQ(missing, c.missing);
  }
}

// A residual call over the published list with component types `types`
// (one per element given) and stoichiometry `nu`.
template <class D, const auto& Row>
struct ResidualCall {
  ResidualCall(const std::vector<double>& x, const std::vector<const char*>& types, const std::vector<double>& nu)
      : m(static_cast<int>(x.size()), {{3, static_cast<int>(types.size())}}) {
    m.Real(0).SetValue(25.0);
    m.Real(1).SetValue(1.0);
    for (std::size_t i = 0; i < x.size(); ++i) {
      m.Real(2, static_cast<int>(i)).SetValue(x[i]);
      m.Real(4, static_cast<int>(i)).SetValue(nu[i]);
      m.Real(4, static_cast<int>(i)).SPEC().SetSpec(QV_SPECFIXED);
    }
    for (std::size_t i = 0; i < types.size(); ++i) m.SetText(3, static_cast<int>(i), types[i]);
    for (int i = 5; i <= Row.nIn; ++i) m.Real(i).SetValue(0.0);
    d = m.template Register<D>();
  }
  ~ResidualCall() { d->Release(); }
  double Value(int* rc = nullptr) { return -m.Residuals(d, rc)[0]; }
  RowModel<Row> m;
  D* d;
};

TEST_F(Composition, ResidualsAreIdealEquilibriaOverTheFormationData) {
  const char* const ions[] = {"WATER", "H+", "OH-", "NA+", "CL-", "NACL"};
  Publish(ions, 6);
  const std::vector<double> x{0.8, 0.04, 0.03, 0.04, 0.05, 0.04};
  const std::vector<double> water{-1, 1, 1, 0, 0, 0}, salt{0, 0, 0, 1, 1, -1};
  propsys::Reaction rw, rs;
  ASSERT_EQ(system.reaction(water, propsys::Phase::liquid, 25.0, rw), propsys::Status::ok);
  ASSERT_EQ(system.reaction(salt, propsys::Phase::liquid, 25.0, rs), propsys::Status::ok);
  const std::vector<const char*> types{"VLE", "Ion", "Ion", "Ion", "Ion", "Salt"};
  // The ions' formation data are per mol/kg of water: on the mole-fraction
  // basis each ion takes ln(0.018015) into ln K.
  const double perIon = std::log(0.018015);
  ResidualCall<QVProc_PEQRESID, kPEQRESID> eq(x, types, water);
  EXPECT_NEAR(eq.Value(), std::log(0.04) + std::log(0.03) - std::log(0.8) - (std::log(rw.k) + 2 * perIon), 1e-9);
  eq.m.ExpectCentralDifferences(eq.d, 1e-4);
  // The salt's activity is 1; its slack is the shortfall from saturation,
  // 1 - Q / K.
  const double ratio = 0.04 * 0.05 / std::exp(std::log(rs.k) + 2 * perIon);
  ResidualCall<QVProc_PSALTRESID, kPSALTRESID> sr(x, types, salt);
  sr.m.Real(5).SetValue(0.25);
  EXPECT_NEAR(sr.Value(), ratio - 1.0 + 0.25, 1e-9);
  sr.m.ExpectCentralDifferences(sr.d, 1e-4);
}

// On the formation data sodium chloride saturates water near 6 mol/kg
// (ideal, about 0.09 of each ion): a solution of 0.8 % salt is far from it,
// its slack inside the [0, 1] of the salt phase's complementarity, and one
// of 15 % beyond it.
TEST_F(Composition, TheSaltSlackOfSodiumChlorideSolutions) {
  const char* const ions[] = {"WATER", "NA+", "CL-", "NACL"};
  Publish(ions, 4);
  const std::vector<const char*> types{"VLE", "Ion", "Ion", "Salt"};
  const std::vector<double> salt{0, 1, 1, -1};
  struct Case {
    double ion, low, high;
  } cases[] = {{0.008, 0.99, 1.0}, {0.08, 0.0, 0.5}, {0.15, -3.0, -0.5}};
  for (const Case& c : cases) {
    ResidualCall<QVProc_PSALTRESID, kPSALTRESID> sr({1.0 - 2 * c.ion, c.ion, c.ion, 0.0}, types, salt);
    const double slack = -sr.Value();  // the slack that zeroes the residual
    EXPECT_GT(slack, c.low) << c.ion;
    EXPECT_LT(slack, c.high) << c.ion;
  }
}

TEST_F(Composition, ResidualCallsRefuseTypesThatDoNotFit) {
  const char* const ions[] = {"WATER", "H+", "OH-"};
  Publish(ions, 3);
  const std::vector<double> x{0.9, 0.05, 0.05}, nu{-1, 1, 1};
  struct Case {
    std::vector<const char*> types;
    const char* why;
  } cases[] = {
      {{"VLE", "Ion"}, "one type short: the chemistry's list is not the model's"},
      {{"VLE", "Ion", "Ion", "Ion"}, "one type too many"},
      {{"VLE", "Ion", "Anion"}, "no such type"},
  };
  for (const Case& c : cases) {
    ResidualCall<QVProc_PEQRESID, kPEQRESID> call(x, c.types, nu);
    int rc = 0;
    call.Value(&rc);
    EXPECT_LT(rc, 0) << c.why;
  }
  ResidualCall<QVProc_PEQRESID, kPEQRESID> absent({0.9, 0.0, 0.1}, {"VLE", "ion", "ION"}, nu);
  int rc = 0;
  absent.Value(&rc);
  EXPECT_LT(rc, 0) << "a reacting ion without amount";
}

}  // namespace
