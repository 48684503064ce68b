// Component data and phase properties of the stand-in property system,
// against values worked out independently of it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "propsys/central_differences.h"
#include "propsys/evaluate.h"
#include "propsys/propsys.h"

namespace {

using namespace propsys;
using propsys_test::expect_derivatives;

constexpr double R = 8.314462618;  // J/mol/K

using propsys_test::make;
using propsys_test::value_of;

TEST(PropsysData, EveryComponentCarriesItsSources) {
  const Database& db = Database::builtin();
  ASSERT_EQ(db.status(), Status::ok);
  ASSERT_GE(db.size(), 15u);
  for (std::size_t i = 0; i < db.size(); ++i) {
    const Component& c = db.component(i);
    EXPECT_FALSE(c.source_constants.empty()) << c.name;
    EXPECT_FALSE(c.source_formation.empty()) << c.name;
    EXPECT_FALSE(c.source_liquid.empty()) << c.name;
    EXPECT_EQ(c.has_antoine, !c.source_antoine.empty()) << c.name;
    EXPECT_EQ(c.has_cp_ig, !c.source_cp.empty()) << c.name;
    EXPECT_EQ(c.has_transport, !c.source_transport.empty()) << c.name;
    EXPECT_EQ(c.has_vaporisation, !c.source_vaporisation.empty()) << c.name;
  }
  for (const char* name : {"water", "Methanol", "ETHANOL", "acetone", "benzene", "toluene", "n-hexane", "n-heptane",
                           "nitrogen", "oxygen", "carbon-dioxide", "methane", "propane", "h+", "oh-", "na+", "cl-",
                           "nacl", "CO2", "h2o"})
    EXPECT_NE(db.find(name), nullptr) << name;
}

TEST(PropsysData, BadListsAndBadDataAreReported) {
  System s;
  EXPECT_EQ(System::make({}, s), Status::no_components);
  EXPECT_EQ(System::make({"water", "unobtainium"}, s), Status::unknown_component);
  EXPECT_EQ(System::make({"water", "H2O"}, s), Status::bad_input);

  const std::string good_source = R"("sources": {"s": "test"})";
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"not JSON", "{"},
      {"no components", "{" + good_source + ", \"components\": []}"},
      {"no source", "{" + good_source +
                        R"(, "components": [{"name": "A", "constants": {"molar_mass": 10},
                        "formation": {"Hf_kJ_mol": 0, "Gf_kJ_mol": 0, "source": "s"},
                        "liquid": {"T_K": 298, "V_cm3_mol": 20, "Cp_J_mol_K": 50, "source": "s"}}]})"},
      {"text for a number", "{" + good_source +
                                R"(, "components": [{"name": "A", "constants": {"molar_mass": "ten", "source": "s"},
                        "formation": {"Hf_kJ_mol": 0, "Gf_kJ_mol": 0, "source": "s"},
                        "liquid": {"T_K": 298, "V_cm3_mol": 20, "Cp_J_mol_K": 50, "source": "s"}}]})"},
  };
  for (const Case& c : cases) {
    Database db;
    std::string error;
    EXPECT_EQ(Database::parse(c.text, db, &error), Status::bad_data) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(System::make({"A"}, s, db), Status::bad_data) << c.what;
  }
}

TEST(PropsysProperties, HandValues) {
  System water = make({"water"});
  Values psat;
  ASSERT_EQ(water.component_property(ComponentProperty::vapour_pressure, Phase::liquid, 100.0, 1.0, std::vector{1.0},
                                     psat, false),
            Status::ok);
  EXPECT_NEAR(psat.values[0], 1.01325, 0.005 * 1.01325);

  // Ideal gas at 25 C and 1 bar: P / RT, and nitrogen's mass density.
  System n2 = make({"nitrogen"});
  const double rho = 1e5 / (R * 298.15) / 1000.0;  // kmol/m3
  EXPECT_NEAR(value_of(n2, Property::molar_density, Phase::vapour, 25.0, 1.0, {1.0}), rho, 1e-12 * rho);
  EXPECT_NEAR(value_of(n2, Property::mass_density, Phase::vapour, 25.0, 1.0, {1.0}), rho * 28.014, 1e-9);
  EXPECT_NEAR(value_of(n2, Property::molar_weight, Phase::vapour, 25.0, 1.0, {1.0}), 28.014, 1e-12);

  // The liquid follows from the vapour pressure (Clausius-Clapeyron); its heat
  // of vaporisation and heat capacity land near the handbook values.
  const double hv = value_of(water, Property::enthalpy, Phase::vapour, 100.0, 1.0, {1.0});
  const double hl = value_of(water, Property::enthalpy, Phase::liquid, 100.0, 1.0, {1.0});
  EXPECT_NEAR((hv - hl) * 1e6, 40650.0, 0.05 * 40650.0);
  EXPECT_NEAR(value_of(water, Property::cp, Phase::liquid, 25.0, 1.0, {1.0}), 75.3, 0.1 * 75.3);
  EXPECT_NEAR(value_of(water, Property::mass_density, Phase::liquid, 25.0, 1.0, {1.0}), 997.0, 1.0);
  EXPECT_NEAR(value_of(water, Property::viscosity, Phase::liquid, 25.0, 1.0, {1.0}), 0.890, 1e-9);
  // Ideal-gas heat capacity at 298.15 K from its polynomial, and Cv = Cp - R.
  const double cp = 32.24 + 1.924e-3 * 298.15 + 1.055e-5 * 298.15 * 298.15 - 3.596e-9 * std::pow(298.15, 3);
  EXPECT_NEAR(value_of(water, Property::cp, Phase::vapour, 25.0, 1.0, {1.0}), cp, 1e-9);
  EXPECT_NEAR(value_of(water, Property::cv, Phase::vapour, 25.0, 1.0, {1.0}), cp - R, 1e-9);
  // Formation data at the reference state: H = Hf, G = Gf.
  EXPECT_NEAR(value_of(water, Property::enthalpy, Phase::vapour, 25.0, 1.0, {1.0}), -241.81e-3, 1e-12);
  EXPECT_NEAR(value_of(water, Property::gibbs, Phase::vapour, 25.0, 1.0, {1.0}), -228.42e-3, 1e-12);
}

TEST(PropsysProperties, ReactionsFromFormationData) {
  System s = make({"water", "H+", "OH-", "NaCl", "Na+", "Cl-"});
  Reaction r;
  // Water's ionisation: K near 1e-14 at 25 C.
  ASSERT_EQ(s.reaction(std::vector<double>{-1, 1, 1, 0, 0, 0}, Phase::liquid, 25.0, r), Status::ok);
  EXPECT_NEAR(std::log10(r.k), -14.0, 0.05);
  EXPECT_NEAR(r.dh, 55.8e-3, 0.5e-3);  // GJ/kmol
  // Van 't Hoff: dlnK/dT = dH / RT^2; and every derivative by central differences.
  EXPECT_NEAR(r.dk_dt / r.k, r.dh * 1e6 / (R * 298.15 * 298.15), 1e-9);
  expect_derivatives(
      [&](const std::vector<double>& in, std::vector<double>& out) {
        Reaction q;
        bool ok = s.reaction(std::vector<double>{-1, 1, 1, 0, 0, 0}, Phase::liquid, in[0], q) == Status::ok;
        out = {q.dh, q.dg, q.k};
        return ok;
      },
      {25.0}, {r.ddh_dt, r.ddg_dt, r.dk_dt}, "reaction");
  // Rock salt dissolving: Ksp near 38.
  ASSERT_EQ(s.reaction(std::vector<double>{0, 0, 0, -1, 1, 1}, Phase::liquid, 25.0, r), Status::ok);
  EXPECT_NEAR(r.k, 37.7, 0.5);
  EXPECT_EQ(s.reaction(std::vector<double>{1, 0}, Phase::liquid, 25.0, r), Status::bad_input);
}

// A liquid that really is non-ideal, and a vapour with a light gas.
struct Mixture {
  std::vector<std::string> names;
  Phase phase;
  double t, p;
  std::vector<double> x;
};
const Mixture mixtures[] = {
    {{"water", "benzene", "ethanol"}, Phase::liquid, 40.0, 2.0, {0.6, 0.3, 0.1}},
    {{"water", "benzene", "nitrogen"}, Phase::vapour, 120.0, 3.0, {0.3, 0.2, 0.5}},
};

TEST(PropsysProperties, ThermalPropertiesAreConsistent) {
  for (const Mixture& mx : mixtures) {
    System s = make(mx.names);
    Value h, cp, g, st;
    ASSERT_EQ(s.property(Property::enthalpy, mx.phase, mx.t, mx.p, mx.x, h), Status::ok);
    ASSERT_EQ(s.property(Property::cp, mx.phase, mx.t, mx.p, mx.x, cp), Status::ok);
    ASSERT_EQ(s.property(Property::gibbs, mx.phase, mx.t, mx.p, mx.x, g), Status::ok);
    ASSERT_EQ(s.property(Property::entropy, mx.phase, mx.t, mx.p, mx.x, st), Status::ok);
    // dH/dT = Cp, by central difference (GJ/kmol per K against kJ/kmol/K).
    const double dt = 1e-3;
    double hu = value_of(s, Property::enthalpy, mx.phase, mx.t + dt, mx.p, mx.x);
    double hd = value_of(s, Property::enthalpy, mx.phase, mx.t - dt, mx.p, mx.x);
    EXPECT_NEAR((hu - hd) / (2 * dt) * 1e6, cp.value, 1e-6 * cp.value);
    EXPECT_NEAR(h.d[0] * 1e6, cp.value, 1e-9 * cp.value);
    // G = H - T S.
    EXPECT_NEAR(g.value, h.value - (mx.t + 273.15) * st.value * 1e-6, 1e-12);
  }
}

TEST(PropsysProperties, DerivativesMatchCentralDifferences) {
  const Property all[] = {Property::enthalpy,      Property::entropy,      Property::gibbs,
                          Property::cp,            Property::cv,           Property::mass_enthalpy,
                          Property::mass_entropy,  Property::molar_density, Property::mass_density,
                          Property::molar_weight,  Property::viscosity,    Property::conductivity,
                          Property::surface_tension};
  for (const Mixture& mx : mixtures) {
    System s = make(mx.names);
    std::vector<double> u{mx.t, mx.p};
    u.insert(u.end(), mx.x.begin(), mx.x.end());
    auto split = [&](const std::vector<double>& in) { return std::vector<double>(in.begin() + 2, in.end()); };
    for (Property what : all) {
      if (what == Property::surface_tension && mx.phase != Phase::liquid) continue;
      Value v;
      ASSERT_EQ(s.property(what, mx.phase, mx.t, mx.p, mx.x, v), Status::ok);
      expect_derivatives(
          [&](const std::vector<double>& in, std::vector<double>& out) {
            Value w;
            out.assign(1, 0.0);
            bool ok = s.property(what, mx.phase, in[0], in[1], split(in), w, false) == Status::ok;
            out[0] = w.value;
            return ok;
          },
          u, v.d, "property " + std::to_string(static_cast<int>(what)));
    }
    const ComponentProperty per_component[] = {ComponentProperty::vapour_pressure, ComponentProperty::k_value,
                                               ComponentProperty::fugacity_coefficient,
                                               ComponentProperty::activity_coefficient,
                                               ComponentProperty::diffusivity,
                                               ComponentProperty::chemical_potential};
    for (ComponentProperty what : per_component) {
      if ((what == ComponentProperty::k_value || what == ComponentProperty::activity_coefficient) &&
          mx.phase != Phase::liquid)
        continue;
      Values v;
      ASSERT_EQ(s.component_property(what, mx.phase, mx.t, mx.p, mx.x, v), Status::ok);
      expect_derivatives(
          [&](const std::vector<double>& in, std::vector<double>& out) {
            Values w;
            bool ok = s.component_property(what, mx.phase, in[0], in[1], split(in), w, false) == Status::ok;
            out = w.values;
            return ok;
          },
          u, v.d, "component property " + std::to_string(static_cast<int>(what)));
    }
    Values bin;
    ASSERT_EQ(s.binary_diffusivity(mx.phase, mx.t, mx.p, mx.x, bin), Status::ok);
    expect_derivatives(
        [&](const std::vector<double>& in, std::vector<double>& out) {
          Values w;
          bool ok = s.binary_diffusivity(mx.phase, in[0], in[1], split(in), w, false) == Status::ok;
          out = w.values;
          return ok;
        },
        u, bin.d, "binary diffusivity");
  }
}

// The chemical potentials less their mixing terms: they sum to the phase's
// Gibbs energy with the mixing terms put back, a pure liquid at its vapour
// pressure has the potential of its vapour, and the vapour's potential
// rises by R T ln(P2/P1) with the pressure.
TEST(PropsysProperties, ChemicalPotentialsAgreeWithTheGibbsEnergy) {
  System s = make({"WATER", "BENZENE", "TOLUENE"});
  const double t = 71.5, tk = 71.5 + 273.15, rt = 8.314462618e-6 * tk;  // GJ/kmol
  const std::vector<double> x{0.07, 0.55, 0.38};
  for (Phase ph : {Phase::liquid, Phase::vapour}) {
    Values mu;
    Value g;
    ASSERT_EQ(s.component_property(ComponentProperty::chemical_potential, ph, t, 0.83, x, mu), Status::ok);
    ASSERT_EQ(s.property(Property::gibbs, ph, t, 0.83, x, g), Status::ok);
    double sum = 0;
    for (std::size_t i = 0; i < 3; ++i) sum += x[i] * (mu.values[i] + rt * std::log(x[i]));
    EXPECT_NEAR(sum, g.value, 1e-12) << static_cast<int>(ph);
  }
  // Pure water at 100 C: Antoine's 10^(8.07131 - 1730.63 / (100 + 233.426)) mmHg.
  const double psat = std::pow(10.0, 8.07131 - 1730.63 / (100.0 + 233.426)) * 133.322368e-5;
  Values liquid, vapour, higher;
  const std::vector<double> water{1.0, 0.0, 0.0};
  ASSERT_EQ(s.component_property(ComponentProperty::chemical_potential, Phase::liquid, 100.0, psat, water, liquid, false),
            Status::ok);
  ASSERT_EQ(s.component_property(ComponentProperty::chemical_potential, Phase::vapour, 100.0, psat, water, vapour, false),
            Status::ok);
  ASSERT_EQ(s.component_property(ComponentProperty::chemical_potential, Phase::vapour, 100.0, 3 * psat, water, higher,
                                 false),
            Status::ok);
  EXPECT_NEAR(liquid.values[0], vapour.values[0], 1e-12);
  EXPECT_NEAR(higher.values[1] - vapour.values[1], 8.314462618e-6 * 373.15 * std::log(3.0), 1e-12);
  // Every entry finite at a zero fraction.
  for (double v : liquid.values) EXPECT_TRUE(std::isfinite(v));
}

// A component without an ideal-gas state cannot enter the vapour. Where an
// iterate puts some of it beside water in a vapour, it is taken at its
// limit of a vanishing fraction: the vapour is the water's, at 25 C its
// ideal-gas formation enthalpy -241.81 kJ/mol, which the salt's fraction
// does not change; its temperature derivative is water's ideal-gas heat
// capacity, 32.24 + 0.001924 T + 1.055e-5 T^2 - 3.596e-9 T^3 J/mol/K at
// 298.15 K. A vapour of the salt alone has no value (the bad-input table).
TEST(PropsysProperties, AVapourBarsAComponentWithoutAnIdealGasState) {
  System s = make({"WATER", "NACL"});
  Values mu;
  ASSERT_EQ(s.component_property(ComponentProperty::chemical_potential, Phase::vapour, 25.0, 1.0,
                                 std::vector{1.0, 0.0}, mu),
            Status::ok);
  EXPECT_TRUE(std::isfinite(mu.values[0]));
  EXPECT_EQ(mu.values[1], std::numeric_limits<double>::infinity());
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(mu.d[4 + k], 0.0);

  const double t = 298.15, cp = 32.24 + t * (0.001924 + t * (1.055e-5 - t * 3.596e-9));
  for (const std::vector<double>& y : {std::vector{0.98, 0.02}, std::vector{0.5, 0.5}}) {
    SCOPED_TRACE(y[1]);
    Value h;
    ASSERT_EQ(s.property(Property::enthalpy, Phase::vapour, 25.0, 1.0, y, h), Status::ok);
    EXPECT_NEAR(h.value, -0.24181, 1e-12);
    EXPECT_NEAR(h.d[0], cp * 1e-6, 1e-12);
    EXPECT_EQ(h.d[2], 0.0);
    EXPECT_EQ(h.d[3], 0.0);
    Values beside;
    ASSERT_EQ(s.component_property(ComponentProperty::chemical_potential, Phase::vapour, 25.0, 1.0, y, beside),
              Status::ok);
    EXPECT_NEAR(beside.values[0], mu.values[0], 1e-12) << "the water's, as if alone";
    EXPECT_EQ(beside.values[1], std::numeric_limits<double>::infinity());
  }
}

TEST(PropsysProperties, EntropyOfAPureComponentHasNoMixingTerm) {
  // A zero fraction adds nothing: the entropy of (1, 0) is that of the pure
  // component, and its derivatives stay finite.
  System pure = make({"nitrogen"});
  System pair = make({"nitrogen", "oxygen"});
  Value a, b;
  ASSERT_EQ(pure.property(Property::entropy, Phase::vapour, 30.0, 2.0, std::vector{1.0}, a), Status::ok);
  ASSERT_EQ(pair.property(Property::entropy, Phase::vapour, 30.0, 2.0, std::vector{1.0, 0.0}, b), Status::ok);
  EXPECT_DOUBLE_EQ(a.value, b.value);
  for (double d : b.d) EXPECT_TRUE(std::isfinite(d));
}

TEST(PropsysProperties, BadInputIsReported) {
  System s = make({"water", "benzene"});
  System salt = make({"water", "NaCl"});
  Value v;
  const double nan = std::nan("");
  struct Case {
    const char* what;
    const System* sys;
    Property prop;
    Phase phase;
    double t, p;
    std::vector<double> x;
    Status expected;
  } cases[] = {
      {"NaN temperature", &s, Property::enthalpy, Phase::liquid, nan, 1.0, {0.5, 0.5}, Status::bad_input},
      {"below absolute zero", &s, Property::enthalpy, Phase::liquid, -300.0, 1.0, {0.5, 0.5}, Status::bad_input},
      {"negative pressure", &s, Property::entropy, Phase::vapour, 25.0, -1.0, {0.5, 0.5}, Status::bad_input},
      {"NaN fraction", &s, Property::enthalpy, Phase::liquid, 25.0, 1.0, {nan, 0.5}, Status::bad_input},
      {"negative fraction", &s, Property::enthalpy, Phase::liquid, 25.0, 1.0, {-0.1, 1.1}, Status::bad_input},
      {"all fractions zero", &s, Property::enthalpy, Phase::liquid, 25.0, 1.0, {0.0, 0.0}, Status::bad_input},
      {"wrong length", &s, Property::enthalpy, Phase::liquid, 25.0, 1.0, {1.0}, Status::bad_input},
      {"vapour surface tension", &s, Property::surface_tension, Phase::vapour, 25.0, 1.0, {0.5, 0.5},
       Status::bad_input},
      {"a vapour of the salt alone", &salt, Property::enthalpy, Phase::vapour, 25.0, 1.0, {0.0, 1.0},
       Status::no_data},
  };
  for (const Case& c : cases) EXPECT_EQ(c.sys->property(c.prop, c.phase, c.t, c.p, c.x, v), c.expected) << c.what;
}

// The stand-in's correlations, each worked here from its textbook form over
// the component's own data (tight), and against a handbook value of the
// same property (loose: the correlation, not the data, sets the agreement).
TEST(PropsysProperties, CorrelationsGiveTheirTextbookValues) {
  const Database& db = Database::builtin();
  auto data = [&](const char* name) -> const Component& {
    const Component* c = db.find(name);
    EXPECT_NE(c, nullptr) << name;
    return *c;
  };
  const Component& benzene = data("benzene");
  const Component& water = data("water");
  const Component& nitrogen = data("nitrogen");
  // Rackett: V(T) = V(Tref) Zc^((1 - Tr)^(2/7) - (1 - Tref/Tc)^(2/7)), Zc = Pc Vc / (R Tc), in kg/m3.
  auto rackett = [](const Component& c, double t) {
    const double zc = c.pc * c.vc / (R * c.tc);
    const double v = c.v_liq * std::pow(zc, std::pow(1 - t / c.tc, 2.0 / 7.0) - std::pow(1 - c.v_liq_t / c.tc, 2.0 / 7.0));
    return c.molar_mass / v / 1000.0;
  };
  // Surface tension: sigma(T) = sigma(Tref) ((Tc - T) / (Tc - Tref))^(11/9), in N/m.
  auto tension = [](const Component& c, double t) {
    return c.sigma * std::pow((c.tc - t) / (c.tc - c.sigma_t), 11.0 / 9.0);
  };
  // Andrade: ln mu = a + b / T, in cP.
  auto andrade = [](const Component& c, double t) { return std::exp(c.mu_a + c.mu_b / t) * 1000.0; };
  // Antoine: log10(P / mmHg) = A - B / (t + C), t in C, in bar.
  auto antoine = [](const Component& c, double t) {
    return std::pow(10.0, c.ant_a - c.ant_b / (t + c.ant_c)) * 133.322368 / 1e5;
  };
  // Chapman-Enskog with Neufeld's collision integral; sigma = 0.809 Vc^(1/3)
  // (Angstrom, Vc in cm3/mol), eps/k = Tc / 1.2593; in cP.
  auto chapman = [](const Component& c, double t) {
    const double sigma = 0.809 * std::cbrt(c.vc * 1e6), ts = t / (c.tc / 1.2593);
    const double omega =
        1.16145 * std::pow(ts, -0.14874) + 0.52487 * std::exp(-0.77320 * ts) + 2.16178 * std::exp(-2.43787 * ts);
    return 26.69e-7 * std::sqrt(c.molar_mass * t) / (sigma * sigma * omega) * 1000.0;
  };
  struct Case {
    const char* what;
    const Component& c;
    std::optional<Property> property;  // none: the vapour pressure
    Phase phase;
    double t;  // C
    double worked, handbook, share;
  };
  const Case cases[] = {
      // A standard handbook table of benzene's liquid density: 836 kg/m3 at 60 C.
      {"benzene density", benzene, Property::mass_density, Phase::liquid, 60.0, rackett(benzene, 333.15),
       836.0, 0.005},
      // The same table: water 958.4 kg/m3 at 100 C (Rackett runs 3 % low for water).
      {"water density", water, Property::mass_density, Phase::liquid, 100.0, rackett(water, 373.15), 958.4,
       0.05},
      // A standard handbook table of surface tensions: benzene about 23.7 mN/m at 60 C.
      {"benzene surface tension", benzene, Property::surface_tension, Phase::liquid, 60.0,
       tension(benzene, 333.15), 0.0237, 0.03},
      // A standard handbook table of liquid viscosities: water 0.653 cP at 40 C.
      {"water viscosity", water, Property::viscosity, Phase::liquid, 40.0, andrade(water, 313.15), 0.653, 0.02},
      // A standard handbook table of gas viscosities: nitrogen 17.8 micro-Pa s at 25 C and 1 bar.
      {"nitrogen viscosity", nitrogen, Property::viscosity, Phase::vapour, 25.0, chapman(nitrogen, 298.15),
       0.0178, 0.01},
      // Steam tables: water's vapour pressure 19.95 kPa at 60 C.
      {"water vapour pressure", water, std::nullopt, Phase::liquid, 60.0, antoine(water, 60.0), 0.1995,
       0.01},
      // A standard handbook table of vapour pressures: benzene 52.2 kPa at 60 C.
      {"benzene vapour pressure", benzene, std::nullopt, Phase::liquid, 60.0, antoine(benzene, 60.0),
       0.522, 0.01},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    System s = make({k.c.name});
    double got = 0;
    if (!k.property) {
      Values v;
      ASSERT_EQ(s.component_property(ComponentProperty::vapour_pressure, k.phase, k.t, 1.0, std::vector{1.0}, v, false),
                Status::ok);
      got = v.values[0];
    } else {
      got = value_of(s, *k.property, k.phase, k.t, 1.0, {1.0});
    }
    EXPECT_NEAR(got, k.worked, 1e-9 * k.worked);
    EXPECT_NEAR(got, k.handbook, k.share * k.handbook);
  }
  // Above 0.98 Tc the liquid volume holds its value there.
  const double near = 0.98 * benzene.tc - 273.15;
  EXPECT_NEAR(value_of(make({"benzene"}), Property::mass_density, Phase::liquid, near + 5.0, 1.0, {1.0}),
              rackett(benzene, 0.98 * benzene.tc), 1e-9 * rackett(benzene, 0.98 * benzene.tc));
}

}  // namespace
