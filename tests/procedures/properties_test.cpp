// Property-by-name and pH procedures: the rows, the worked layouts, each
// name's value against the property system, unknown names, names longer
// than their field, and the differenced Jacobian rows against central
// differences.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "fixtures/row_call.h"
#include "procedures/properties.h"
#include "propsys/propsys.h"

namespace {

using namespace brindle::proc::properties;
using row_call::RowModel;

// The order fixes the indices used below: 0 is the lightest, n-hexane, and 2 the heaviest,
// toluene.
const char* const kOils[] = {"N-HEXANE", "N-HEPTANE", "TOLUENE"};
// H+ is component 1 and OH- component 2; the pH cases place their amounts by these positions.
const char* const kBrine[] = {"WATER", "H+", "OH-", "NA+", "CL-"};

class Properties : public row_call::ListedCalls {
 protected:
  void SetUp() override {
    // The base set-up comes first; then the oils are published as the components for each test.
    // The pH test replaces them for itself.
    ListedCalls::SetUp();
    Publish(kOils, 3);
  }
};

TEST(PropertyDeclarations, EveryRowHasTheTablesOfItsDeclaration) {
  // The actual rows are expanded from the list macro and the expected ones written by hand, so a
  // procedure added to that list needs a row here. The digit strings have one digit per argument:
  // in "544" the name is 5, the composition and the output are 4, and "010" marks the composition
  // as the array.
  row_call::ExpectRows(
      {BRINDLE_PROPERTY_PROCEDURES(ROW_CALL_NAMED_FACTS)},
      {
          {"QVProc_PPROPZ", row_call::PlainListedRow("XJ55IF_gpipz", "vpq", 2, "01", "010", "544")},
          {"QVProc_PPROPZPCT", row_call::PlainListedRow("XJ55IF_gpipzu", "vpq", 2, "011", "0100", "5444")},
          {"QVProc_PPROPZPPCT", row_call::PlainListedRow("XJ55IF_gpipzpu", "vpq", 2, "0111", "01000", "54444")},
          {"QVProc_PPROPZTP", row_call::PlainListedRow("XJ55IF_gpipztp", "vpq", 2, "0111", "01001", "54444")},
          {"QVProc_PPH", row_call::PlainListedRow("XJ55IF_gpiph", "vpq", 2, "111", "0010", "4444")},
      });
}

TEST_F(Properties, CountsAndAreasOfTheWorkedLayouts) {
  {
    // Three components, with the text "SG" for argument 0. The count is 3 fractions and the
    // output, 4 entries in 1 equation.
    RowModel<kPPROPZ> m(3, {}, {{0, "SG"}});
    int eqns = 0;
    EXPECT_EQ(m.Count<QVProc_PPROPZ>(eqns), 4);
    EXPECT_EQ(eqns, 1);
    auto* d = m.Register<QVProc_PPROPZ>(0, nullptr, "QV_Eqn110");
    // The name fills units 0 to 4 and the three fractions 5 to 7, so the output lies at 8.
    EXPECT_EQ(d->GetOffset(2), 8) << "a 40-character name takes 5 units";
    EXPECT_EQ(d->inputValueCount, 4) << "the name is one input column";
    EXPECT_EQ(m.Equations()[0].label, "QV_Eqn110[1]");
    m.ExpectCentralDifferences(d, 1e-4);
    d->Release();
  }
  {
    RowModel<kPPROPZPPCT> m(3, {}, {{0, "D1160T"}});
    // Fixing the two scalars removes their entries: 3 fractions and the output leave 4, where free
    // scalars would give 6.
    m.Real(2).SPEC().SetSpec(QV_SPECFIXED);
    m.Real(3).SPEC().SetSpec(QV_SPECFIXED);
    int eqns = 0;
    EXPECT_EQ(m.Count<QVProc_PPROPZPPCT>(eqns), 4);
    auto* d = m.Register<QVProc_PPROPZPPCT>();
    EXPECT_EQ(d->GetOffset(4), 10);
    // Fixed inputs still count here: the name, 3 fractions and 2 scalars make 6.
    EXPECT_EQ(d->inputValueCount, 6);
    d->Release();
  }
  {
    RowModel<kPPH> m(2);
    int eqns = 0;
    // Two scalars, two fractions and the output are 5 entries. The array starts at unit 2 and
    // takes two, so the output lies at 4.
    EXPECT_EQ(m.Count<QVProc_PPH>(eqns), 5);
    auto* d = m.Register<QVProc_PPH>();
    const int offsets[] = {0, 1, 2, 4};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d->GetOffset(i), offsets[i]);
    d->Release();
  }
  {
    // An empty composition: the name is still a column, still one equation.
    RowModel<kPPROPZ> m(0, {}, {{0, "SG"}});
    int eqns = 0;
    EXPECT_EQ(m.Count<QVProc_PPROPZ>(eqns), 1);
    EXPECT_EQ(eqns, 1);
  }
  {
    // An output of no elements: no equation.
    RowModel<kPPROPZTP> m(3, {{4, 0}}, {{0, "PSAT"}});
    auto* d = m.Register<QVProc_PPROPZTP>();
    EXPECT_EQ(m.equations, 0);
    d->Release();
  }
}

// The routine's value for name `name` over composition z with the further
// scalars of row D, through a registered call; NaN when the call fails.
template <class D, const auto& Row>
double ByName(const std::string& name, const std::vector<double>& z, std::vector<double> scalars = {}) {
  // The length of z sets the number of components, and must match the published list. Argument 0
  // is the name, 1 the composition, and further scalars start at 2.
  RowModel<Row> m(static_cast<int>(z.size()), {}, {{0, name}});
  for (std::size_t i = 0; i < z.size(); ++i) m.Real(1, static_cast<int>(i)).SetValue(z[i]);
  for (std::size_t k = 0; k < scalars.size(); ++k) m.Real(2 + static_cast<int>(k)).SetValue(scalars[k]);
  // Argument nIn, counted from 0, is the one after the inputs: the output. At 0 its residual is
  // minus the routine's value.
  m.Real(Row.nIn).SetValue(0.0);
  auto* d = m.template Register<D>();
  int rc = 0;
  const std::vector<double> r = m.Residuals(d, &rc);
  d->Release();
  // A failed call becomes NaN, which fails a comparison by EXPECT_NEAR and can be tested for with
  // isnan.
  return rc < 0 ? std::nan("") : -r[0];
}

TEST_F(Properties, EachNameAgreesWithThePropertySystem) {
  const std::vector<double> z{0.5, 0.3, 0.2}, hexane{1.0, 0.0, 0.0};
  propsys::Value rho;
  ASSERT_EQ(system.property(propsys::Property::mass_density, propsys::Phase::liquid, 15.5556, 1.01325, z, rho, false),
            propsys::Status::ok);
  // The reference is the liquid's density from the property system divided by the constant
  // 999.012.
  const double sg = rho.value / 999.012;
  EXPECT_NEAR((ByName<QVProc_PPROPZ, kPPROPZ>("SG", z)), sg, 1e-12);
  propsys::Flash2 bubble;
  // A vapour fraction of 0 at 37.8 makes this the bubble pressure, which the name must return.
  ASSERT_EQ(system.flash2(propsys::Spec::tv, 37.8, 0.0, z, bubble, false), propsys::Status::ok);
  EXPECT_NEAR((ByName<QVProc_PPROPZ, kPPROPZ>("reidvp", z)), bubble.p, 1e-12) << "names ignore case";
  // Pure n-hexane: Watson factor about 12.8, heating values of the gas
  // about 48.7 and 45.1 MJ/kg, and its normal boiling point at any percent
  // distilled.
  EXPECT_NEAR((ByName<QVProc_PPROPZ, kPPROPZ>("WAT", hexane)), 12.8, 0.2);
  EXPECT_NEAR((ByName<QVProc_PPROPZ, kPPROPZ>("QVALGRS", hexane)), 48.7, 0.1);
  EXPECT_NEAR((ByName<QVProc_PPROPZ, kPPROPZ>("QVALNET", hexane)), 45.1, 0.1);
  // The mixture by the rules: the molar mean boiling point, the specific
  // gravity above, and the heats of burning each molecule (C atoms to CO2,
  // H atoms to water) from its heat of formation.
  struct Atoms {
    int c, h;
  } atoms[] = {{6, 14}, {7, 16}, {7, 8}};  // n-hexane, n-heptane, toluene
  double tbMean = 0, gross = 0, net = 0, mass = 0;
  // Sums over the mixture, weighted by mole fraction. Gross and net differ in the heat of the
  // water formed, 285830 as a liquid against 241818 as a vapour, and H2O takes two hydrogen atoms,
  // hence h / 2.
  for (int i = 0; i < 3; ++i) {
    const propsys::Component& c = system.component(static_cast<std::size_t>(i));
    tbMean += z[i] * c.tb;
    mass += z[i] * c.molar_mass;
    gross += z[i] * (c.hf + 393510.0 * atoms[i].c + 285830.0 * atoms[i].h / 2);  // J/mol
    net += z[i] * (c.hf + 393510.0 * atoms[i].c + 241818.0 * atoms[i].h / 2);
  }
  // Multiplying by 0.999012 turns the specific gravity back into the density over 1000; b is the
  // mean boiling point in Celsius.
  const double d = 0.999012 * sg, b = tbMean - 273.15;
  const struct {
    const char* name;
    double expected;
  } byRule[] = {
      {"WAT", std::cbrt(1.8 * tbMean) / sg},
      {"CETANENO", 454.74 - 1641.416 * d + 774.74 * d * d - 0.554 * b + 97.803 * std::pow(std::log10(b), 2)},
      {"QVALGRS", gross / mass / 1000.0},  // MJ/kg
      {"QVALNET", net / mass / 1000.0},
  };
  for (const auto& r : byRule)
    EXPECT_NEAR((ByName<QVProc_PPROPZ, kPPROPZ>(r.name, z)), r.expected, 1e-12 * std::fabs(r.expected)) << r.name;
  const double tb = system.component(0).tb - 273.15;
  // A pure component boils at one temperature, so the point at 50 percent must be its normal
  // boiling point. The reduced-pressure distillation below is given a whole degree of tolerance.
  EXPECT_NEAR((ByName<QVProc_PPROPZPCT, kPPROPZPCT>("D86T", hexane, {50.0})), tb, 1e-9);
  EXPECT_NEAR((ByName<QVProc_PPROPZPPCT, kPPROPZPPCT>("D1160T", hexane, {1.01325, 50.0})), tb, 1.0);
  // A mixture distils from its lightest to its heaviest boiling point.
  const double t5 = ByName<QVProc_PPROPZPCT, kPPROPZPCT>("D86T", z, {5.0});
  const double t95 = ByName<QVProc_PPROPZPCT, kPPROPZPCT>("D86T", z, {95.0});
  // The degree of margin at both ends leaves room for the method, while the order of the two
  // points is strict.
  EXPECT_LT(tb - 1.0, t5);
  EXPECT_LT(t5, t95);
  EXPECT_LT(t95, system.component(2).tb - 273.15 + 1.0);
}

TEST_F(Properties, UnknownNamesFailAndLongNamesAreCutToTheirField) {
  const std::vector<double> z{0.5, 0.3, 0.2};
  EXPECT_TRUE(std::isnan(ByName<QVProc_PPROPZ, kPPROPZ>("VISCOSITY", z)));
  EXPECT_TRUE(std::isnan(ByName<QVProc_PPROPZ, kPPROPZ>("D86T", z))) << "a name of another routine";
  // The whole name must match; a known name followed by another letter is not accepted.
  EXPECT_TRUE(std::isnan(ByName<QVProc_PPROPZ, kPPROPZ>("SGX", z)));
  const double sg = ByName<QVProc_PPROPZ, kPPROPZ>("SG", z);
  // 60 characters are cut to 40, and what is lost is blank, so the value stays the same.
  EXPECT_EQ((ByName<QVProc_PPROPZ, kPPROPZ>("SG" + std::string(58, ' '), z)), sg);
  // Here the cut removes the name itself and leaves a field of 40 blanks, which must fail.
  EXPECT_TRUE(std::isnan(ByName<QVProc_PPROPZ, kPPROPZ>(std::string(40, ' ') + "SG", z)));
}

TEST_F(Properties, PerComponentValuesFillTheOutputArray) {
  RowModel<kPPROPZTP> m(3, {}, {{0, "PSAT"}});
  m.Real(2).SetValue(80.0);
  m.Real(3).SetValue(1.0);
  auto* d = m.Register<QVProc_PPROPZTP>();
  // The output has one element per component, so the call gives three equations.
  ASSERT_EQ(m.equations, 3);
  for (int i = 0; i < 3; ++i) m.Real(4, i).SetValue(0.0);
  const std::vector<double> r = m.Residuals(d);
  propsys::Values psat;
  ASSERT_EQ(system.component_property(propsys::ComponentProperty::vapour_pressure, propsys::Phase::liquid, 80.0, 1.0,
                                      std::vector<double>(3, 0.5), psat, false),
            propsys::Status::ok);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(-r[static_cast<std::size_t>(i)], psat.values[static_cast<std::size_t>(i)], 1e-12);
  m.ExpectCentralDifferences(d, 1e-4);
  d->Release();
  // Two elements for three components. Registration accepts this; the mismatch shows as a negative
  // rc at evaluation.
  RowModel<kPPROPZTP> wrong(3, {{4, 2}}, {{0, "PSAT"}});
  auto* w = wrong.Register<QVProc_PPROPZTP>();
  int rc = 0;
  wrong.Residuals(w, &rc);
  EXPECT_LT(rc, 0) << "an output that is not one element per component";
  w->Release();
}

TEST_F(Properties, PhFromTheHydrogenOrHydroxideIons) {
  Publish(kBrine, 5);
  // The amount of ions is taken per kilogram of water: 0.001 / (0.98 * 0.018015) is about 0.0566,
  // a pH near 1.25. Without H+ the hydroxide gives 14 + log10(0.00101), about 11.0. With neither
  // ion the answer is 7.
  struct Case {
    std::vector<double> z;
    double ph;
  } cases[] = {
      {{0.98, 1e-3, 0.0, 0.005, 0.005}, -std::log10(1e-3 / (0.98 * 0.018015))},
      {{0.99, 0.0, 1.8e-5, 0.005, 0.005}, 14.0 + std::log10(1.8e-5 / (0.99 * 0.018015))},
      {{0.99, 0.0, 0.0, 0.005, 0.005}, 7.0},
  };
  for (const Case& c : cases) {
    RowModel<kPPH> m(5);
    for (int i = 0; i < 5; ++i) m.Real(2, i).SetValue(c.z[static_cast<std::size_t>(i)]);
    m.Real(3).SetValue(0.0);
    auto* d = m.Register<QVProc_PPH>();
    EXPECT_NEAR(-m.Residuals(d)[0], c.ph, 2e-3);
    // The rows are compared for the acid case alone, the one with a positive H+ fraction.
    if (c.z[1] > 0.0) m.ExpectCentralDifferences(d, 1e-3);
    d->Release();
  }
  // Back to components without ions: the procedure must still answer 7 instead of failing.
  Publish(kOils, 3);
  RowModel<kPPH> m(3);
  m.Real(3).SetValue(0.0);
  auto* d = m.Register<QVProc_PPH>();
  EXPECT_EQ(-m.Residuals(d)[0], 7.0) << "no ions";
  d->Release();
}

TEST_F(Properties, DistillationRowsAgreeWithCentralDifferences) {
  RowModel<kPPROPZPPCT> m(3, {}, {{0, "D1160T"}});
  const double z[] = {0.5, 0.3, 0.2};
  for (int i = 0; i < 3; ++i) m.Real(1, i).SetValue(z[i]);
  // A pressure and a percentage other than those of the value test, so the differenced rows are
  // checked at a second point, with both scalars free.
  m.Real(2).SetValue(0.5);
  m.Real(3).SetValue(40.0);
  auto* d = m.Register<QVProc_PPROPZPPCT>();
  m.ExpectCentralDifferences(d, 1e-4);
  d->Release();
}

}  // namespace
