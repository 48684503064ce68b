// Electrolyte equilibrium procedures: the declarations, the calculator's
// call layout, the routines against the property system's reaction, and
// the initialising form's write-back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "procedures/call_model.h"
#include "procedures/electrolyte.h"
#include "propsys/propsys.h"
#include "propsys/units.h"

namespace {

using namespace call_model;
namespace el = brindle::proc::electrolyte;
namespace u = propsys::units;

// Water's dissociation, with a spectator.
const char* const kComponents[] = {"WATER", "H+", "OH-", "NA+"};
// The component list, the coefficient array and the expected counts share this size, so a
// component added above needs a coefficient in kNu as well.
constexpr int kN = 4;
// One coefficient per component in list order, reactants negative: WATER gives H+ and OH-. The 0
// of NA+ leaves the reaction alone but still takes an element, a buffer unit and a Jacobian
// column.
const std::vector<double> kNu = {-1.0, 1.0, 1.0, 0.0};

class Electrolyte : public ::testing::Test {
 protected:
  void SetUp() override {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    UseComponents(list, kComponents, kN);
    ASSERT_EQ(propsys::System::make({kComponents, kComponents + kN}, system), propsys::Status::ok);
    for (double nu : kNu) stoic.push_back(&m.Var(nu));
  }
  void TearDown() override {
    // A test's controller is a local object, so the pointer has to be cleared before a later test
    // makes a call.
    hlx::SetProcedureController(nullptr);
  }
  // ln K and the heat of reaction (J/mol) at t (C) by the property system.
  std::pair<double, double> Reaction(double t) const {
    propsys::Reaction r;
    EXPECT_EQ(system.reaction(kNu, propsys::Phase::liquid, t, r), propsys::Status::ok);
    // ln K = -dG / (R T), which holds only with dG in J/mol and T in kelvin, hence both
    // conversions.
    return {-u::j_per_mol(r.dg) / (u::gas_constant * u::kelvin(t)), u::j_per_mol(r.dh)};
  }
  // The scalars, then the coefficients, then the output.
  template <class D>
  D* Call(std::vector<QV_NOTYPE*> scalars) {
    // Each Call makes a new output variable and points out at it, so Value fits only the procedure
    // registered last.
    out = &m.Var(0.0);
    return m.Register<D>([&](auto& d) {
      for (QV_NOTYPE* s : scalars) d.Argument(*s);
      // An argument without a value opens an array: its size follows, then its elements one by
      // one.
      d.Argument();
      d.SetDimensionSize(kN);
      for (QV_NOTYPE* v : stoic) d.Element(*v);
      d.Argument(*out);
    }, &list);
  }
  // The residual is the output less the routine's value, so output minus residual gives that value
  // back whatever the output holds.
  double Value(QV_ProcedureType& p) {
    int rc = 0;
    const double r = Residuals(p, 1, rc)[0];
    EXPECT_EQ(rc, 0);
    return out->fv() - r;
  }

  CallModel m;
  QV_COMPONENTLISTNAME list;
  propsys::System system;
  std::vector<QV_NOTYPE*> stoic;
  QV_NOTYPE* out = nullptr;
};

TEST(ElectrolyteDeclarations, RowsGiveTheirNamesTablesAndPolicies) {
  ExpectDeclaration<QVProc_PKEQ_ELEC, el::kPKEQ_ELEC>(
      {"XJ55IF_gpikeq_elec", "vpq", 2, {4, 4, 4}, {0, 1, 0}, {1, 1}, false, false, false, false, true}, "PKEQ_ELEC");
  ExpectDeclaration<QVProc_PKRXN_ELEC, el::kPKRXN_ELEC>(
      {"XJ55IF_gpikrxn_elec", "vpq", 2, {4, 4, 4, 4}, {0, 0, 1, 0}, {1, 1, 1}, false, false, false, false, true},
      "PKRXN_ELEC");
  // This row has one input more than PKRXN_ELEC, the reference ln K, and it alone sets the second
  // of the five flags.
  ExpectDeclaration<QVProc_PKRXN_ELEC_INIT, el::kPKRXN_ELEC_INIT>(
      {"XJ55IF_gpikrxn_init", "vpq", 2, {4, 4, 4, 4, 4}, {0, 0, 0, 1, 0}, {1, 1, 1, 1}, false, true, false, false, true},
      "PKRXN_ELEC_INIT");
}

TEST_F(Electrolyte, TheCalculatorsCallIsOneEquationOverTemperatureAndCoefficients) {
  QV_NOTYPE& teq = m.Var(25.0);
  const auto describe = [&](auto& d) {
    d.Argument(teq);
    d.Argument();
    d.SetDimensionSize(kN);
    for (QV_NOTYPE* v : stoic) d.Element(*v);
    d.Argument(m.Var(0.0));
  };
  // The one equation has six non-zeros: its own output, the temperature and the four coefficients.
  EXPECT_EQ(m.Count<QVProc_PKEQ_ELEC>(describe, &list), std::make_pair(1 + (1 + kN), 1));
  Probe<QVProc_PKEQ_ELEC> probe(false, 0, &list);
  describe(probe);
  ASSERT_EQ(probe.LastArgument(), 0);
  // Temperature takes unit 0, the coefficients units 1 to 4 and the output unit 5, which makes six
  // units in all.
  EXPECT_EQ(probe.bufSize, kN + 2);
  EXPECT_EQ(probe.GetOffset(2), kN + 1);
}

TEST_F(Electrolyte, RoutinesGiveLnKFromTheFormationData) {
  QV_NOTYPE& t = m.Var(60.0);
  QV_NOTYPE& tref = m.Var(25.0);
  const double lnK60 = Reaction(60.0).first;
  const auto [lnK25, dh25] = Reaction(25.0);
  // Dividing by ln 10 turns ln K into a decimal logarithm, about -14 for water at 25 C.
  EXPECT_NEAR(lnK25 / std::log(10.0), -14.0, 0.1) << "the data's ionic product of water";

  QVProc_PKEQ_ELEC* keq = Call<QVProc_PKEQ_ELEC>({&t});
  EXPECT_NEAR(Value(*keq), std::exp(lnK60), 1e-10 * std::exp(lnK60)) << "K itself, not its logarithm";
  std::vector<QV_NOTYPE*> inputs{&t};
  inputs.insert(inputs.end(), stoic.begin(), stoic.end());
  ExpectCentralDifferences(*keq, 1, inputs, 1e-4, "K");
  keq->Release();

  QVProc_PKRXN_ELEC* krxn = Call<QVProc_PKRXN_ELEC>({&t, &tref});
  // The integrated van 't Hoff equation holds the heat of reaction at its 25 C value. It therefore
  // only comes close to the rigorous ln K at 60 C, which the looser 2 % check below allows for.
  const double vantHoff = lnK25 - dh25 / u::gas_constant * (1 / u::kelvin(60.0) - 1 / u::kelvin(25.0));
  EXPECT_NEAR(Value(*krxn), vantHoff, 1e-10 * std::fabs(vantHoff));
  EXPECT_NEAR(Value(*krxn), lnK60, 0.02 * std::fabs(lnK60)) << "close to the rigorous value near TREF";
  // The registered call reads its variables anew at each evaluation. With T equal to TREF the
  // difference of reciprocal temperatures is 0 and only ln K at TREF remains.
  t.SetValue(25.0);
  EXPECT_NEAR(Value(*krxn), lnK25, 1e-10 * std::fabs(lnK25)) << "at TREF the constant itself";
  krxn->Release();
}

struct Recorder : QV_Controller {
  void VariableChanged(QV_VarParam* v) override { changed.push_back(v); }
  std::vector<QV_VarParam*> changed;
};

TEST_F(Electrolyte, OnlyTheInitialisingFormWritesItsInputsBack) {
  Recorder recorder;
  hlx::SetProcedureController(&recorder);
  QV_NOTYPE& t = m.Var(60.0);
  QV_NOTYPE& tref = m.Var(25.0);
  // The start of -30 is clearly off the true value of about -32, so a write-back shows both as a
  // new value and as a notification.
  QV_NOTYPE& lnKRef = m.Var(-30.0);
  QV_NOTYPE& fixedRef = m.Var(-30.0, false);
  const double lnK25 = Reaction(25.0).first;

  QVProc_PKRXN_ELEC_INIT* init = Call<QVProc_PKRXN_ELEC_INIT>({&t, &tref, &lnKRef});
  Value(*init);
  EXPECT_NEAR(lnKRef.fv(), lnK25, 1e-10 * std::fabs(lnK25));
  ASSERT_EQ(recorder.changed, std::vector<QV_VarParam*>{&lnKRef});
  EXPECT_EQ(t.fv(), 60.0);
  EXPECT_EQ(stoic[0]->fv(), -1.0);
  // ln K at TREF does not depend on T, so the second evaluation returns the value that lnKRef
  // already holds.
  t.SetValue(70.0);
  Value(*init);
  EXPECT_EQ(recorder.changed.size(), 1u) << "an unchanged value is not written again";
  init->Release();

  QVProc_PKRXN_ELEC_INIT* fixed = Call<QVProc_PKRXN_ELEC_INIT>({&t, &tref, &fixedRef});
  Value(*fixed);
  EXPECT_EQ(fixedRef.fv(), -30.0) << "no solver variable, no write-back";
  fixed->Release();
  EXPECT_EQ(recorder.changed.size(), 1u);
}

TEST_F(Electrolyte, CoefficientsThatAreNotOnePerComponentFail) {
  QV_NOTYPE& t = m.Var(25.0);
  // Three coefficients now face a list of four components. The call still registers, and the
  // mismatch shows only as a negative status from the evaluation.
  stoic.pop_back();
  QV_NOTYPE* o = &m.Var(0.0);
  QVProc_PKEQ_ELEC* keq = m.Register<QVProc_PKEQ_ELEC>([&](auto& d) {
    d.Argument(t);
    d.Argument();
    d.SetDimensionSize(kN - 1);
    for (QV_NOTYPE* v : stoic) d.Element(*v);
    d.Argument(*o);
  }, &list);
  int rc = 0;
  Residuals(*keq, 1, rc);
  EXPECT_LT(rc, 0);
  keq->Release();
}

}  // namespace
