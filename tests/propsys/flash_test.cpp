// Flashes of the stand-in property system: balances, hand values, the
// liquid split, bad input and derivatives.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "propsys/central_differences.h"
#include "propsys/propsys.h"
#include "propsys/reference.h"
#include "propsys/units.h"

namespace {

using namespace propsys;
using propsys_test::expect_derivatives;

System make(const std::vector<std::string>& names) {
  System s;
  EXPECT_EQ(System::make(names, s), Status::ok);
  return s;
}

std::vector<double> flash2_outputs(const Flash2& f) {
  std::vector<double> o{f.t, f.p, f.vf};
  o.insert(o.end(), f.y.begin(), f.y.end());
  o.insert(o.end(), f.x.begin(), f.x.end());
  o.push_back(f.hv);
  o.push_back(f.hl);
  return o;
}

std::vector<double> flash3_outputs(const Flash3& f) {
  std::vector<double> o{f.t, f.p, f.vf, f.lf2};
  for (const auto* v : {&f.y, &f.x1, &f.x2}) o.insert(o.end(), v->begin(), v->end());
  o.push_back(f.hv);
  o.push_back(f.hl1);
  o.push_back(f.hl2);
  return o;
}

// Raoult's law bubble and dew temperatures of benzene-toluene at 1 atm from
// the textbook Antoine constants, by bisection.
double antoine_mmhg(double a, double b, double c, double t) { return std::pow(10.0, a - b / (t + c)); }
double raoult(bool bubble, double xb) {
  auto f = [&](double t) {
    double kb = antoine_mmhg(6.90565, 1211.033, 220.790, t) / 760.0;
    double kt = antoine_mmhg(6.95464, 1344.8, 219.482, t) / 760.0;
    return bubble ? xb * kb + (1 - xb) * kt - 1.0 : 1.0 - xb / kb - (1 - xb) / kt;
  };
  double lo = 50, hi = 150;
  for (int i = 0; i < 200; ++i) {
    double mid = 0.5 * (lo + hi);
    (f(mid) > 0 ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
}

TEST(PropsysFlash, BubbleAndDewTemperaturesFollowRaoult) {
  System s = make({"benzene", "toluene"});
  const std::vector<double> z{0.4, 0.6};
  Flash2 bub, dew;
  ASSERT_EQ(s.bubble_temperature(1.01325, z, bub), Status::ok);
  ASSERT_EQ(s.dew_temperature(1.01325, z, dew), Status::ok);
  EXPECT_NEAR(bub.t, raoult(true, 0.4), 0.01);
  EXPECT_NEAR(dew.t, raoult(false, 0.4), 0.01);
  EXPECT_NEAR(bub.vf, 0.0, 1e-12);
  EXPECT_NEAR(dew.vf, 1.0, 1e-12);
  // The incipient phases: vapour over the bubbling liquid, liquid under the dew.
  EXPECT_NEAR(bub.x[0], 0.4, 1e-12);
  EXPECT_NEAR(dew.y[0], 0.4, 1e-12);
  EXPECT_GT(bub.y[0], 0.4);
  EXPECT_LT(dew.x[0], 0.4);
}

// Every specification, each given the pair that a (T, P) flash produced, so
// that they all meet at the same state.
// ln gamma of water (0) and another component (1) in x by NRTL, alpha 0.2,
// tau_12 = b12 / T and tau_21 = b21 / T; of water and benzene by default.
std::array<double, 2> ln_gamma_wb(double xw, double t, double b12 = 1787.78, double b21 = 1230.1) {
  const double tk = t + 273.15, t12 = b12 / tk, t21 = b21 / tk;
  const double g12 = std::exp(-0.2 * t12), g21 = std::exp(-0.2 * t21);
  const double x1 = xw, x2 = 1.0 - xw;
  const double d1 = x1 + x2 * g21, d2 = x2 + x1 * g12;
  return {x2 * x2 * (t21 * std::pow(g21 / d1, 2) + t12 * g12 / (d2 * d2)),
          x1 * x1 * (t12 * std::pow(g12 / d2, 2) + t21 * g21 / (d1 * d1))};
}

TEST(PropsysFlash, EverySpecificationClosesItsBalances) {
  // Water and benzene with one of their taus negative, which lets a liquid
  // reach a lower Gibbs energy than the other tau alone would: the search
  // for T at a given H still finds where the water-rich liquid forms. (At
  // 78 C a liquid of some 47 % water forms beside the water-rich one, and
  // the two liquids stand without vapour up to about 81 C.)
  Database negative_tau;
  std::string error;
  ASSERT_EQ(Database::parse(R"({"sources": {"s": "test"}, "components": [
      {"name": "WATER", "constants": {"molar_mass": 18.015, "source": "s"},
       "antoine": {"A": 8.07131, "B": 1730.63, "C": 233.426, "tmin_C": 1, "tmax_C": 100, "source": "s"},
       "ideal_gas_cp": {"a": 32.24, "b": 0.001924, "c": 1.055e-05, "d": -3.596e-09, "source": "s"},
       "formation": {"Hf_kJ_mol": -241.81, "Gf_kJ_mol": -228.42, "source": "s"},
       "vaporisation": {"dH_kJ_mol": 40.65, "T_K": 373.15, "source": "s"},
       "liquid": {"T_K": 298.15, "V_cm3_mol": 18.07, "Cp_J_mol_K": 75.3, "source": "s"}},
      {"name": "BENZENE", "constants": {"molar_mass": 78.114, "source": "s"},
       "antoine": {"A": 6.90565, "B": 1211.033, "C": 220.79, "tmin_C": 8, "tmax_C": 103, "source": "s"},
       "ideal_gas_cp": {"a": -33.92, "b": 0.4739, "c": -0.0003017, "d": 7.13e-08, "source": "s"},
       "formation": {"Hf_kJ_mol": 82.88, "Gf_kJ_mol": 129.75, "source": "s"},
       "vaporisation": {"dH_kJ_mol": 30.72, "T_K": 353.24, "source": "s"},
       "liquid": {"T_K": 298.15, "V_cm3_mol": 89.41, "Cp_J_mol_K": 136.0, "source": "s"}}],
    "nrtl": [{"i": "WATER", "j": "BENZENE", "alpha": 0.2, "bij_K": 3000, "bji_K": -400, "source": "s"}]})",
                            negative_tau, &error),
            Status::ok) << error;
  struct Case {
    std::vector<std::string> names;
    std::vector<double> z;
    double t, p;
    const Database& data = Database::builtin();
  } cases[] = {
      {{"benzene", "toluene", "n-hexane"}, {0.3, 0.5, 0.2}, 95.0, 1.2},    // two phases, ideal
      {{"methanol", "water", "nitrogen"}, {0.4, 0.5, 0.1}, 75.0, 1.0},     // two phases, light gas
      {{"benzene", "toluene"}, {0.5, 0.5}, 40.0, 1.0},                     // liquid
      {{"benzene", "toluene"}, {0.5, 0.5}, 140.0, 1.0},                    // vapour
      {{"water", "benzene"}, {0.6, 0.4}, 84.0, 1.01325, negative_tau},    // vapour and the water-rich liquid
  };
  for (const Case& c : cases) {
    System s;
    ASSERT_EQ(System::make(c.names, s, c.data), Status::ok);
    Flash2 tp;
    ASSERT_EQ(s.flash2(Spec::tp, c.t, c.p, c.z, tp), Status::ok) << c.t;
    struct Given {
      Spec spec;
      double a, b;
    } given[] = {{Spec::tp, c.t, c.p}, {Spec::ph, c.p, tp.h()}, {Spec::pv, c.p, tp.vf}, {Spec::tv, c.t, tp.vf},
                 {Spec::th, c.t, tp.h()}};
    for (const Given& g : given) {
      // Vapour fraction and T-H fix the state only with two phases.
      if (tp.phases == 1 && (g.spec == Spec::pv || g.spec == Spec::tv || g.spec == Spec::th)) continue;
      Flash2 f;
      ASSERT_EQ(s.flash2(g.spec, g.a, g.b, c.z, f), Status::ok) << c.t << " spec " << static_cast<int>(g.spec);
      for (std::size_t i = 0; i < c.z.size(); ++i)
        EXPECT_NEAR(f.vf * f.y[i] + (1 - f.vf) * f.x[i], c.z[i], 1e-10) << "material, component " << i;
      EXPECT_NEAR(f.h(), tp.h(), 1e-10 * std::fabs(tp.h())) << "energy";
      EXPECT_NEAR(f.t, c.t, 1e-8);
      EXPECT_NEAR(f.p, c.p, 1e-8 * c.p);
      EXPECT_NEAR(f.vf, tp.vf, 1e-9);
    }
  }
}

TEST(PropsysFlash, TwoPhaseDerivativesMatchCentralDifferences) {
  System s = make({"methanol", "water", "benzene"});
  const std::vector<double> z{0.3, 0.5, 0.2};
  Flash2 tp;
  ASSERT_EQ(s.flash2(Spec::tp, 80.0, 1.0, z, tp), Status::ok);
  ASSERT_EQ(tp.phases, 2);
  struct Given {
    Spec spec;
    double a, b;
    std::vector<double> z;
  // (At VF 0.3 the water and the benzene split into two liquids beside the
  // vapour, which a two-phase flash does not hold: VF 0.7 is two-phase. The
  // feed as a liquid splits too: the liquid's holds more methanol.)
  } given[] = {{Spec::tp, 80.0, 1.0, z}, {Spec::ph, 1.0, tp.h(), z}, {Spec::pv, 1.0, 0.7, z}, {Spec::tv, 80.0, 0.7, z},
               {Spec::th, 80.0, tp.h(), z}, {Spec::tp, 30.0, 1.0, {0.6, 0.3, 0.1}} /* liquid */,
               {Spec::tp, 130.0, 1.0, z} /* vapour */};
  for (const Given& g : given) {
    Flash2 f;
    ASSERT_EQ(s.flash2(g.spec, g.a, g.b, g.z, f), Status::ok) << static_cast<int>(g.spec);
    std::vector<double> u{g.a, g.b};
    u.insert(u.end(), g.z.begin(), g.z.end());
    expect_derivatives(
        [&](const std::vector<double>& in, std::vector<double>& out) {
          Flash2 h;
          bool ok = s.flash2(g.spec, in[0], in[1], std::vector<double>(in.begin() + 2, in.end()), h, false) ==
                    Status::ok;
          out = flash2_outputs(h);
          return ok;
        },
        u, f.d, "flash2 spec " + std::to_string(static_cast<int>(g.spec)) + " at " + std::to_string(g.a));
  }
}

TEST(PropsysFlash, WaterAndBenzeneSplitIntoTwoLiquids) {
  System s = make({"water", "benzene"});
  const std::vector<double> z{0.5, 0.5};
  for (Rigor rigor : {Rigor::full, Rigor::decant}) {
    Flash3 f;
    ASSERT_EQ(s.flash3(Spec::tp, 25.0, 1.0, z, rigor, LiquidId::density, {}, f), Status::ok);
    EXPECT_EQ(f.vf, 0.0);
    EXPECT_GT(f.lf2, 0.4);
    EXPECT_LT(f.lf2, 0.6);
    // The second liquid is the water (denser; in "DECANT" the free water).
    EXPECT_GT(f.x2[0], 0.99);
    EXPECT_GT(f.x1[1], 0.99);
    for (std::size_t i = 0; i < 2; ++i)
      EXPECT_NEAR(f.vf * f.y[i] + (1 - f.vf - f.lf2) * f.x1[i] + f.lf2 * f.x2[i], z[i], 1e-10);
  }
  // Full split at 25 C reproduces the mutual solubilities the pair was fitted to.
  Flash3 f;
  ASSERT_EQ(s.flash3(Spec::tp, 25.0, 1.0, z, Rigor::full, LiquidId::density, {}, f), Status::ok);
  EXPECT_NEAR(f.x1[0], 2.8e-3, 1e-5);
  EXPECT_NEAR(f.x2[1], 4.14e-4, 1e-6);
  // Key components choose the benzene-rich liquid as the second.
  const std::vector<std::string> keys{"", "BENZENE"};
  ASSERT_EQ(s.flash3(Spec::tp, 25.0, 1.0, z, Rigor::full, LiquidId::key_components, keys, f), Status::ok);
  EXPECT_GT(f.x2[1], 0.99);
  // The two liquids boil where their vapour pressures add up to the pressure
  // (nearly immiscible liquids), and above that point free water stands
  // beside the vapour, which holds water at its vapour pressure.
  auto psat_water = [](double t) { return antoine_mmhg(8.07131, 1730.63, 233.426, t) / 760.0 * 1.01325; };
  auto psat_benzene = [](double t) { return antoine_mmhg(6.90565, 1211.033, 220.790, t) / 760.0 * 1.01325; };
  double lo = 50, hi = 90;
  for (int i = 0; i < 100; ++i) {
    double mid = 0.5 * (lo + hi);
    (psat_water(mid) + psat_benzene(mid) > 1.01325 ? hi : lo) = mid;
  }
  for (Rigor rigor : {Rigor::full, Rigor::decant}) {
    ASSERT_EQ(s.flash3(Spec::pv, 1.01325, 0.0, z, rigor, LiquidId::density, {}, f), Status::ok);
    EXPECT_NEAR(f.t, lo, 0.3);
    EXPECT_EQ(f.phases, 2);
  }
  ASSERT_EQ(s.flash3(Spec::tp, 80.0, 1.01325, z, Rigor::decant, LiquidId::density, {}, f), Status::ok);
  EXPECT_NEAR(f.y[0], psat_water(80.0) / 1.01325, 1e-8);
  EXPECT_GT(f.lf2, 0.05);
  EXPECT_NEAR(1.0 - f.vf - f.lf2, 0.0, 1e-12);
  // A feed of benzene saturated below its solubility stays one liquid.
  ASSERT_EQ(s.flash3(Spec::tp, 25.0, 1.0, std::vector{0.001, 0.999}, Rigor::full, LiquidId::density, {}, f),
            Status::ok);
  EXPECT_EQ(f.lf2, 0.0);
}

// The split of a feed from a given liquid, the two-phase flash's own
// substitution started from that liquid's K-values. 40 % water and benzene
// at 75 C and 1 atm, from pure water: the water-rich liquid at its bubble
// point beside the vapour, x_w gamma_w psat_w + x_b gamma_b psat_b = P (by
// bisection on x_w), VF by the lever, (z_w - x_w) / (y_w - x_w). From pure
// benzene, a benzene-rich liquid whose vapour would hold the feed's water at
// more than the feed has it: the split ends as vapour alone, no split.
TEST(PropsysFlash, ASplitFromALiquidReachesThatLiquidsVapourLiquidState) {
  System s = make({"water", "benzene"});
  const double t = 75.0, p = 1.01325;
  const std::vector<double> z{0.4, 0.6};
  auto psat_water = [](double tc) { return antoine_mmhg(8.07131, 1730.63, 233.426, tc) / 760.0 * 1.01325; };
  auto psat_benzene = [](double tc) { return antoine_mmhg(6.90565, 1211.033, 220.790, tc) / 760.0 * 1.01325; };
  auto k = [&](double xw) {
    const auto g = ln_gamma_wb(xw, t);
    return std::array<double, 2>{std::exp(g[0]) * psat_water(t) / p, std::exp(g[1]) * psat_benzene(t) / p};
  };
  auto bubble = [&](double xw) { return xw * k(xw)[0] + (1 - xw) * k(xw)[1] - 1.0; };
  double lo = 0.99, hi = 1.0;
  ASSERT_GT(bubble(lo), 0.0);
  ASSERT_LT(bubble(hi), 0.0);
  for (int i = 0; i < 200; ++i) (bubble(0.5 * (lo + hi)) > 0 ? lo : hi) = 0.5 * (lo + hi);
  const double yw = lo * k(lo)[0], vf = (z[0] - lo) / (yw - lo);
  Flash2 f;
  ASSERT_EQ(s.split_from(t, p, z, std::vector<double>{1.0, 0.0}, f), Status::ok);
  EXPECT_NEAR(f.x[0], lo, 1e-9);
  EXPECT_NEAR(f.y[0], yw, 1e-8);
  EXPECT_NEAR(f.vf, vf, 1e-8);
  EXPECT_EQ(s.split_from(t, p, z, std::vector<double>{0.0, 1.0}, f), Status::no_solution);
  EXPECT_EQ(s.split_from(t, p, std::vector<double>{1.0}, std::vector<double>{1.0, 0.0}, f), Status::bad_input);
}

// Above the three-phase point of water and benzene at 1 atm (the
// temperature where their vapour pressures add up to it, 69.2 C) and below
// the water's dew point, a nearly pure water liquid stands beside the
// vapour, which holds the water at about its vapour pressure and all the
// benzene; below that point two liquids stand without vapour. Both
// flashes find the water liquid, from feeds of much and of little water,
// and so does the two-phase flash at the state's enthalpy (whose search
// through the two-phase states alone met a root beside the benzene-rich
// liquid some degrees lower first).
TEST(PropsysFlash, AboveTheThreePhasePointWaterStaysLiquidBesideTheVapour) {
  System s = make({"water", "benzene"});
  const double p = 1.01325;
  auto psat_water = [](double t) { return antoine_mmhg(8.07131, 1730.63, 233.426, t) / 760.0 * 1.01325; };
  auto psat_benzene = [](double t) { return antoine_mmhg(6.90565, 1211.033, 220.790, t) / 760.0 * 1.01325; };
  for (const double zw : {0.4, 0.999}) {
    const std::vector<double> z{zw, 1.0 - zw};
    for (const double t : {69.3, 71.5, 72.0, 76.0, 100.0}) {
      // Nearly all the benzene in the vapour: y_w = psat_w(t) / P within
      // the water liquid's activity, VF = z_b / y_b.
      const double yw = psat_water(t) / p;
      if (yw >= zw) {
        // Above the feed's dew point the vapour's incipient liquid is the
        // water-rich one, the nearer forming: a stationary point of the
        // tangent plane, x_w / x_b = (z_w / (gamma_w psat_w)) / (z_b / (gamma_b psat_b)),
        // by bisection on the water. So it is at the vapour's enthalpy.
        auto excess = [&](double xw) {
          const auto g = ln_gamma_wb(xw, t);
          return xw * std::exp(g[0]) * psat_water(t) * z[1] - (1 - xw) * std::exp(g[1]) * psat_benzene(t) * z[0];
        };
        double lo = 0.99, hi = 1.0;
        ASSERT_LT(excess(lo), 0.0) << t << " " << zw;
        ASSERT_GT(excess(hi), 0.0) << t << " " << zw;
        for (int i = 0; i < 200; ++i) (excess(0.5 * (lo + hi)) > 0 ? hi : lo) = 0.5 * (lo + hi);
        Flash2 tp, ph;
        ASSERT_EQ(s.flash2(Spec::tp, t, p, z, tp), Status::ok) << t << " " << zw;
        ASSERT_EQ(s.flash2(Spec::ph, p, tp.h(), z, ph), Status::ok) << t << " " << zw << ": " << failure();
        for (const Flash2* g : {&tp, &ph}) {
          EXPECT_EQ(g->vf, 1.0) << t << " " << zw;
          EXPECT_NEAR(g->x[0], lo, 1e-9) << t << " " << zw << (g == &ph ? " at H" : " at T");
        }
        continue;
      }
      Flash3 f;
      ASSERT_EQ(s.flash3(Spec::tp, t, p, z, Rigor::full, LiquidId::density, {}, f), Status::ok) << t << " " << zw;
      const double water = f.lf2 > 0 ? f.x2[0] : f.x1[0];
      EXPECT_GT(water, 0.998) << t;
      EXPECT_NEAR(f.y[0], yw, 2e-3) << t;
      EXPECT_NEAR(f.vf, z[1] / f.y[1], 2e-3) << t;
      Flash2 g;
      ASSERT_EQ(s.flash2(Spec::tp, t, p, z, g), Status::ok) << t << " " << zw;
      EXPECT_GT(g.x[0], 0.998) << t;
      EXPECT_NEAR(g.vf, f.vf, 1e-9) << t;
      const double h = f.vf * f.hv + (1 - f.vf - f.lf2) * f.hl1 + f.lf2 * f.hl2;
      ASSERT_EQ(s.flash2(Spec::ph, p, h, z, g), Status::ok) << t << " " << zw << ": " << failure();
      EXPECT_NEAR(g.t, t, 1e-8) << zw;
      EXPECT_NEAR(g.vf, f.vf, 1e-9) << t << " " << zw;
      if (t == 71.5 && zw == 0.4) {
        EXPECT_NEAR(g.vf, 0.89138398788, 1e-10);
      }
    }
    Flash3 f;
    ASSERT_EQ(s.flash3(Spec::tp, 69.1, p, z, Rigor::full, LiquidId::density, {}, f), Status::ok) << zw;
    EXPECT_EQ(f.vf, 0.0);
    EXPECT_GT(f.x2[0], 0.99);
    EXPECT_GT(f.x1[1], 0.99);
  }
  // The dew point of 40 % water is the water's: where its vapour pressure
  // is 40 % of P (76.27 C), not the benzene's (64.6 C).
  const std::vector<double> z{0.4, 0.6};
  Flash3 f;
  ASSERT_EQ(s.flash3(Spec::pv, p, 1.0, z, Rigor::full, LiquidId::density, {}, f), Status::ok);
  EXPECT_NEAR(psat_water(f.t) / p, 0.4, 1e-3);
  EXPECT_GT(f.x1[0], 0.998);
  Flash2 g;
  ASSERT_EQ(s.dew_temperature(p, z, g), Status::ok);
  EXPECT_NEAR(g.t, f.t, 1e-9);
}

TEST(PropsysFlash, ThreePhaseSpecificationsCloseBalancesWithDerivatives) {
  System s = make({"water", "toluene", "n-hexane"});
  const std::vector<double> z{0.5, 0.3, 0.2};
  for (Rigor rigor : {Rigor::decant, Rigor::full}) {
    Flash3 tp;
    ASSERT_EQ(s.flash3(Spec::tp, 75.0, 1.0, z, rigor, LiquidId::density, {}, tp), Status::ok);
    ASSERT_EQ(tp.phases, 3) << "rigor " << static_cast<int>(rigor);
    struct Given {
      Spec spec;
      double a, b;
    } given[] = {{Spec::tp, 75.0, 1.0}, {Spec::ph, 1.0, tp.h()}, {Spec::pv, 1.0, tp.vf}, {Spec::tv, 75.0, tp.vf},
                 {Spec::th, 75.0, tp.h()}};
    for (const Given& g : given) {
      Flash3 f;
      ASSERT_EQ(s.flash3(g.spec, g.a, g.b, z, rigor, LiquidId::density, {}, f), Status::ok)
          << static_cast<int>(g.spec);
      for (std::size_t i = 0; i < z.size(); ++i)
        EXPECT_NEAR(f.vf * f.y[i] + (1 - f.vf - f.lf2) * f.x1[i] + f.lf2 * f.x2[i], z[i], 1e-10);
      EXPECT_NEAR(f.h(), tp.h(), 1e-10 * std::fabs(tp.h()));
      EXPECT_NEAR(f.t, 75.0, 1e-8);
      std::vector<double> u{g.a, g.b};
      u.insert(u.end(), z.begin(), z.end());
      expect_derivatives(
          [&](const std::vector<double>& in, std::vector<double>& out) {
            Flash3 h;
            bool ok = s.flash3(g.spec, in[0], in[1], std::vector<double>(in.begin() + 2, in.end()), rigor,
                               LiquidId::density, {}, h, false) == Status::ok;
            out = flash3_outputs(h);
            return ok;
          },
          u, f.d, "flash3 spec " + std::to_string(static_cast<int>(g.spec)));
    }
  }
}

TEST(PropsysFlash, PureComponentBoilsAtOneTemperature) {
  // Between the saturated liquid's and vapour's enthalpy a pure component is
  // two-phase at its boiling temperature (or, at given T, its vapour
  // pressure); H no longer moves T, so the search must not settle on a
  // superheated liquid.
  System s = make({"water"});
  const std::vector<double> z{1.0};
  Flash2 sat, f;
  ASSERT_EQ(s.flash2(Spec::pv, 1.01325, 0.5, z, sat), Status::ok);
  const double tsat = 1730.63 / (8.07131 - std::log10(760.0)) - 233.426;
  // (760 mmHg and 1.01325 bar differ by 3e-9 relative in the unit constant.)
  EXPECT_NEAR(sat.t, tsat, 1e-6);
  const double h = 0.25 * sat.hv + 0.75 * sat.hl;
  ASSERT_EQ(s.flash2(Spec::ph, 1.01325, h, z, f), Status::ok);
  EXPECT_NEAR(f.t, sat.t, 1e-9);
  EXPECT_NEAR(f.vf, 0.25, 1e-9);
  ASSERT_EQ(s.flash2(Spec::th, sat.t, h, z, f), Status::ok);
  EXPECT_NEAR(f.p, 1.01325, 1e-9);
  EXPECT_NEAR(f.vf, 0.25, 1e-9);
}

TEST(PropsysFlash, FreeWaterBesideAGasMeetsEverySpecification) {
  // Vapour and free water only: no first liquid forms, the vapour is
  // saturated with water, and every specification finds the same state.
  System s = make({"nitrogen", "carbon-dioxide", "water"});
  const std::vector<double> z{0.5, 0.2, 0.3};
  Flash3 tp;
  ASSERT_EQ(s.flash3(Spec::tp, 50.0, 5.0, z, Rigor::decant, LiquidId::density, {}, tp), Status::ok);
  const double psat = std::pow(10.0, 8.07131 - 1730.63 / (50.0 + 233.426)) / 760.0 * 1.01325;
  EXPECT_NEAR(tp.y[2], psat / 5.0, 1e-8);
  EXPECT_NEAR(1.0 - tp.vf - tp.lf2, 0.0, 1e-12);
  EXPECT_GT(tp.lf2, 0.2);
  struct Given {
    Spec spec;
    double a, b;
  } given[] = {{Spec::ph, 5.0, tp.h()}, {Spec::pv, 5.0, tp.vf}, {Spec::tv, 50.0, tp.vf}, {Spec::th, 50.0, tp.h()}};
  for (const Given& g : given) {
    Flash3 f;
    ASSERT_EQ(s.flash3(g.spec, g.a, g.b, z, Rigor::decant, LiquidId::density, {}, f), Status::ok)
        << static_cast<int>(g.spec);
    EXPECT_NEAR(f.t, 50.0, 1e-8);
    EXPECT_NEAR(f.p, 5.0, 1e-8);
  }
}

// The flashes take the models' derivatives in closed form and iterate in
// plain doubles; the reference path differentiates everything by forward
// passes. Both must give the same values and derivatives, one phase and
// two, with and without the activity model, at 5 and 20 components.
void expect_same(const std::vector<double>& fast, const std::vector<double>& ref, std::size_t columns,
                 const std::string& what) {
  ASSERT_EQ(fast.size(), ref.size()) << what;
  for (std::size_t r = 0; r < ref.size() / columns; ++r) {
    double scale = 1.0;
    for (std::size_t k = 0; k < columns; ++k) scale = std::max(scale, std::fabs(ref[r * columns + k]));
    for (std::size_t k = 0; k < columns; ++k)
      EXPECT_NEAR(fast[r * columns + k], ref[r * columns + k], 1e-10 * scale)
          << what << ", row " << r << ", column " << k;
  }
}

TEST(PropsysFlash, FastPathAgreesWithTheReferencePath) {
  const std::vector<std::string> five{"water", "methane", "n-hexane", "benzene", "toluene"};
  const std::vector<std::string> twenty{"methane",   "ethane",    "propane",     "n-butane", "n-pentane",
                                        "n-hexane",  "n-heptane", "n-octane",    "cyclohexane", "benzene",
                                        "toluene",   "p-xylene",  "nitrogen",    "oxygen",   "carbon-dioxide",
                                        "methanol",  "ethanol",   "1-propanol",  "acetone",  "water"};
  const std::vector<std::string> ideal{"methane", "propane", "n-hexane", "benzene", "toluene"};
  struct State {
    const std::vector<std::string>* names;
    double t, p;
    bool absent = false;  // the first component not in the feed
  } states[] = {{&five, 60.0, 5.0},    {&five, 20.0, 40.0},   {&five, 300.0, 5.0},        {&five, 60.0, 5.0, true},
                {&twenty, 60.0, 5.0},  {&twenty, 10.0, 60.0}, {&twenty, 250.0, 2.0},      {&ideal, 60.0, 5.0},
                {&ideal, 120.0, 1.0}, {&ideal, 60.0, 5.0, true}};
  for (const State& st : states) {
    System s = make(*st.names);
    const std::size_t n = st.names->size();
    std::vector<double> z(n);
    for (std::size_t i = 0; i < n; ++i) z[i] = 1.0 + 0.1 * static_cast<double>(i % 3);
    if (st.absent) z[0] = 0.0;
    const std::string at =
        std::to_string(n) + " components at " + std::to_string(st.t) + " C" + (st.absent ? ", one absent" : "");
    Flash2 tp, tpRef;
    const Status first = s.flash2(Spec::tp, st.t, st.p, z, tp);
    // Where water stands as a liquid of its own beside the hydrocarbons'
    // (two liquids, which no two-phase state holds), both paths say so.
    ASSERT_EQ(first, reference::flash2(s, Spec::tp, st.t, st.p, z, tpRef)) << at;
    if (first == Status::no_solution) continue;
    ASSERT_EQ(first, Status::ok) << at;
    struct Given {
      Spec spec;
      double a, b;
    } given[] = {{Spec::tp, st.t, st.p}, {Spec::ph, st.p, tp.h()}, {Spec::th, st.t, tp.h()},
                 {Spec::pv, st.p, tp.vf}, {Spec::tv, st.t, tp.vf}, {Spec::pv, st.p, 0.0}, {Spec::pv, st.p, 1.0}};
    for (const Given& g : given) {
      if (tp.phases == 1 && (g.spec == Spec::th || ((g.spec == Spec::pv || g.spec == Spec::tv) && g.b == tp.vf)))
        continue;
      const std::string what = at + ", spec " + std::to_string(static_cast<int>(g.spec)) + " b " + std::to_string(g.b);
      Flash2 fast, ref;
      const Status sf = s.flash2(g.spec, g.a, g.b, z, fast), sr = reference::flash2(s, g.spec, g.a, g.b, z, ref);
      ASSERT_EQ(sf, sr) << what;
      if (sf != Status::ok) continue;
      EXPECT_EQ(fast.phases, ref.phases) << what;
      expect_same(flash2_outputs(fast), flash2_outputs(ref), 1, what + ", values");
      expect_same(fast.d, ref.d, n + 2, what + ", derivatives");
    }
  }
  // Three phases, free water and a full split.
  System s = make({"water", "toluene", "n-hexane"});
  const std::vector<double> z{0.5, 0.3, 0.2};
  for (Rigor rigor : {Rigor::decant, Rigor::full}) {
    for (double t : {25.0, 75.0, 150.0}) {
      Flash3 tp;
      ASSERT_EQ(s.flash3(Spec::tp, t, 1.0, z, rigor, LiquidId::density, {}, tp), Status::ok);
      for (Spec spec : {Spec::tp, Spec::ph}) {
        const double a = spec == Spec::tp ? t : 1.0, b = spec == Spec::tp ? 1.0 : tp.h();
        const std::string what = "three phases, rigor " + std::to_string(static_cast<int>(rigor)) + " at " +
                                 std::to_string(t) + " C, spec " + std::to_string(static_cast<int>(spec));
        Flash3 fast, ref;
        ASSERT_EQ(s.flash3(spec, a, b, z, rigor, LiquidId::density, {}, fast), Status::ok) << what;
        ASSERT_EQ(reference::flash3(s, spec, a, b, z, rigor, LiquidId::density, {}, ref), Status::ok) << what;
        expect_same(flash3_outputs(fast), flash3_outputs(ref), 1, what + ", values");
        expect_same(fast.d, ref.d, z.size() + 2, what + ", derivatives");
      }
    }
  }
}

TEST(PropsysFlash, BadInputIsReported) {
  System s = make({"benzene", "toluene"});
  System salt = make({"water", "NaCl"});
  const double nan = std::nan("");
  const std::vector<double> z{0.5, 0.5};
  struct Case {
    const char* what;
    const System* sys;
    Spec spec;
    double a, b;
    std::vector<double> z;
    Status expected;
  } cases[] = {
      {"NaN pressure", &s, Spec::tp, 25.0, nan, z, Status::bad_input},
      {"negative pressure", &s, Spec::ph, -1.0, 0.0, z, Status::bad_input},
      {"zero pressure", &s, Spec::tp, 25.0, 0.0, z, Status::bad_input},
      {"NaN temperature", &s, Spec::tv, nan, 0.5, z, Status::bad_input},
      {"vapour fraction above one", &s, Spec::pv, 1.0, 1.5, z, Status::bad_input},
      {"negative fraction", &s, Spec::tp, 25.0, 1.0, {-0.5, 1.5}, Status::bad_input},
      {"no feed", &s, Spec::tp, 25.0, 1.0, {0.0, 0.0}, Status::bad_input},
      {"wrong length", &s, Spec::tp, 25.0, 1.0, {1.0}, Status::bad_input},
      {"enthalpy out of reach", &s, Spec::ph, 1.0, 1e6, z, Status::no_solution},
      {"T and H in one phase", &s, Spec::th, 40.0, 0.0, z, Status::no_solution},
      {"dew point with a salt", &salt, Spec::pv, 1.0, 1.0, {0.9, 0.1}, Status::no_solution},
  };
  for (const Case& c : cases) {
    Flash2 f;
    EXPECT_EQ(c.sys->flash2(c.spec, c.a, c.b, c.z, f), c.expected) << c.what;
  }
  Flash3 f3;
  EXPECT_EQ(s.flash3(Spec::tp, 25.0, 1.0, z, Rigor::decant, LiquidId::density, {}, f3), Status::bad_input)
      << "free water without water";
  const std::vector<std::string> keys{"unobtainium"};
  EXPECT_EQ(s.flash3(Spec::tp, 25.0, 1.0, z, Rigor::full, LiquidId::key_components, keys, f3),
            Status::unknown_component);
}

TEST(PropsysFlash, SaltStaysInTheLiquid) {
  // A non-volatile salt: the vapour holds none of it and the balances close.
  System s = make({"water", "NaCl"});
  const std::vector<double> z{0.95, 0.05};
  Flash2 f;
  ASSERT_EQ(s.flash2(Spec::pv, 1.0, 0.5, z, f), Status::ok);
  EXPECT_EQ(f.y[1], 0.0);
  EXPECT_NEAR(f.x[1], 0.1, 1e-12);
  // Raoult: 0.9 Psat(T) = 1 bar with the Antoine constants gives 102.6 C.
  EXPECT_NEAR(f.t, 102.6, 0.1);
}

// Water and benzene at a given vapour fraction, case by case: the stable
// state, computed apart from the data (Antoine, NRTL with alpha 0.2 and
// tau = b / T): where it holds two liquids beside the vapour (the binary's
// three-phase point, over which the fraction jumps), the three-phase flash
// reaches it and the two-phase flash fails as having no solution, and says
// why, rather than give a vapour and one liquid from which the other liquid
// would form; where it is a vapour beside one liquid, both reach it.
double ln_psat_bar(double a, double b, double c, double t) { return std::log(antoine_mmhg(a, b, c, t) / 760.0 * 1.01325); }

// The two liquids at t: the water fractions of the benzene-rich (a) and
// water-rich (b) liquid, by Newton on x_i gamma_i equal in both, in ln a
// and ln (1 - b) (of water and another component, b12 and b21 given).
std::array<double, 2> liquids_wb(double t, double b12 = 1787.78, double b21 = 1230.1) {
  double u = std::log(3e-3), v = std::log(5e-4);
  auto f = [&](double lu, double lv, double* r) {
    const double xa = std::exp(lu), xb = 1 - std::exp(lv);
    const auto ga = ln_gamma_wb(xa, t, b12, b21), gb = ln_gamma_wb(xb, t, b12, b21);
    r[0] = lu + ga[0] - std::log(xb) - gb[0];
    r[1] = std::log(1 - xa) + ga[1] - lv - gb[1];
  };
  for (int it = 0; it < 100; ++it) {
    double r[2], ru[2], rv[2];
    const double h = 1e-7;
    f(u, v, r);
    f(u + h, v, ru);
    f(u, v + h, rv);
    const double j00 = (ru[0] - r[0]) / h, j10 = (ru[1] - r[1]) / h, j01 = (rv[0] - r[0]) / h,
                 j11 = (rv[1] - r[1]) / h, det = j00 * j11 - j01 * j10;
    const double du = -(j11 * r[0] - j01 * r[1]) / det, dv = -(-j10 * r[0] + j00 * r[1]) / det;
    u += du;
    v += dv;
    if (std::fabs(du) < 1e-13 && std::fabs(dv) < 1e-13) break;
  }
  return {std::exp(u), 1 - std::exp(v)};
}

// The pressure (bar) at which the two liquids at t boil.
double three_phase_pressure_wb(double t) {
  const double xa = liquids_wb(t)[0];
  const auto g = ln_gamma_wb(xa, t);
  return xa * std::exp(g[0] + ln_psat_bar(8.07131, 1730.63, 233.426, t)) +
         (1 - xa) * std::exp(g[1] + ln_psat_bar(6.90565, 1211.033, 220.790, t));
}

// The tangent-plane distance of the water-rich trial liquid against the
// benzene-rich liquid xw at t, per RT and mole of the trial, at its
// stationary point (where ln w_i gamma_i(w) - ln x_i gamma_i(x) is one
// value for both), by bisection on the trial's water.
double water_trial_distance_wb(double xw, double t) {
  const auto gx = ln_gamma_wb(xw, t);
  auto distance = [&](double w, std::size_t i) {
    const auto g = ln_gamma_wb(w, t);
    return i == 0 ? std::log(w) + g[0] - std::log(xw) - gx[0] : std::log(1 - w) + g[1] - std::log(1 - xw) - gx[1];
  };
  double lo = 0.9, hi = 1 - 1e-9;
  const bool below = distance(lo, 0) < distance(lo, 1);
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    ((distance(mid, 0) < distance(mid, 1)) == below ? lo : hi) = mid;
  }
  return distance(0.5 * (lo + hi), 0);
}

// The (T, P) flashes of z at a liquid's stability limit: where a second
// liquid forms the two-phase flash fails naming the two liquids and the
// three-phase flash splits in two; where it does not both give the feed as
// one liquid. The three-phase flash's state.
Flash3 one_or_two_liquids(System& s, double t, double p, const std::vector<double>& z, bool forms,
                          const std::string& what) {
  Flash2 g;
  Flash3 f;
  const Status two = s.flash2(Spec::tp, t, p, z, g);
  const std::string why = failure();
  EXPECT_EQ(s.flash3(Spec::tp, t, p, z, Rigor::full, LiquidId::density, {}, f), Status::ok) << what << failure();
  if (forms) {
    EXPECT_EQ(two, Status::no_solution) << what;
    EXPECT_NE(why.find(kTwoLiquidsFailure), std::string::npos) << what << ": " << why;
    EXPECT_EQ(f.phases, 2) << what;
    EXPECT_GT(f.lf2, 0.0) << what;
  } else {
    EXPECT_EQ(two, Status::ok) << what << ": " << why;
    EXPECT_EQ(g.phases, 1) << what;
    EXPECT_EQ(g.x, z) << what;
    EXPECT_EQ(f.phases, 1) << what;
    EXPECT_EQ(f.lf2, 0.0) << what;
  }
  return f;
}

// Water and a hydrocarbon whose stable state is two liquids without vapour,
// case by case, against the liquids computed apart (NRTL of the data's
// pair, Antoine): just below their three-phase point at 1 atm (their
// bubble pressure below P), where the two-phase flash lands on a vapour
// beside the hydrocarbon liquid and the water-rich liquid forms from it by
// a few thousandths of RT; nearly all water there; and a little past the
// water's solubility in n-hexane. The three-phase flash splits the two
// liquids at their lever, the water-rich one the second (the denser).
TEST(PropsysFlash, TheThreePhaseFlashFindsTwoLiquidsBelowTheirBubblePointAndPastASolubility) {
  const double p = 1.01325;
  const struct Case {
    const char* other;
    double b12, b21;  // the pair's NRTL b (K), water first
    double a, b, c;   // the other's Antoine (mmHg, C)
    double t, zw;     // zw < 0: -zw times the water's solubility in the other
  } cases[] = {
      {"TOLUENE", 2194.03, 1412.13, 6.95464, 1344.8, 219.482, 84.358973, 0.3},
      {"TOLUENE", 2194.03, 1412.13, 6.95464, 1344.8, 219.482, 84.3, 0.99},
      {"N-HEPTANE", 3740.35, 1963.52, 6.89677, 1264.9, 216.544, 78.722685, 0.35},
      {"N-HEXANE", 3381.72, 1906.21, 6.87601, 1171.17, 224.41, 29.0, -1.05},
      {"N-HEXANE", 3381.72, 1906.21, 6.87601, 1171.17, 224.41, 35.0, -1.1},
      {"N-HEXANE", 3381.72, 1906.21, 6.87601, 1171.17, 224.41, 40.0, -1.05},
  };
  for (const Case& c : cases) {
    const System s = make({"WATER", c.other});
    const auto x = liquids_wb(c.t, c.b12, c.b21);
    const double zw = c.zw < 0 ? -c.zw * x[0] : c.zw;
    const std::string what = std::string(c.other) + " at " + std::to_string(c.t) + " C, water " + std::to_string(zw);
    // No vapour: the liquids boil above P.
    const auto g = ln_gamma_wb(x[0], c.t, c.b12, c.b21);
    ASSERT_LT(x[0] * std::exp(g[0] + ln_psat_bar(8.07131, 1730.63, 233.426, c.t)) +
                  (1 - x[0]) * std::exp(g[1] + ln_psat_bar(c.a, c.b, c.c, c.t)),
              p)
        << what;
    Flash3 f;
    ASSERT_EQ(s.flash3(Spec::tp, c.t, p, std::vector{zw, 1 - zw}, Rigor::full, LiquidId::density, {}, f), Status::ok)
        << what << ": " << failure();
    EXPECT_EQ(f.phases, 2) << what;
    EXPECT_EQ(f.vf, 0.0) << what;
    EXPECT_NEAR(f.lf2, (zw - x[0]) / (x[1] - x[0]), 1e-9) << what;
    EXPECT_NEAR(f.x1[0], x[0], 1e-9) << what;
    EXPECT_NEAR(f.x2[0], x[1], 1e-9) << what;
  }
}

// Benzene a hair past its water solubility at 25 C, case by case at the
// feed whose water-rich trial liquid stands at a given tangent-plane
// distance (computed apart, by bisection on the feed): the water-rich
// liquid forms only below kPhaseFormsBelow, and the three-phase flash
// splits at the lever of the saturated liquids.
TEST(PropsysFlash, AtTheSolubilityLimitALiquidFormsBelowTheOneThreshold) {
  System s = make({"water", "benzene"});
  const double t = 25.0, p = 1.0;
  const auto sat = liquids_wb(t);
  const struct Case {
    double distance;
    bool forms;
  } cases[] = {{-1.2e-7, true}, {-1.02e-7, true}, {-0.98e-7, false}, {-0.8e-7, false}, {-0.2e-7, false}};
  for (const Case& c : cases) {
    double lo = sat[0], hi = sat[0] + 1e-6;
    for (int i = 0; i < 200; ++i) {
      const double mid = 0.5 * (lo + hi);
      (water_trial_distance_wb(mid, t) < c.distance ? hi : lo) = mid;
    }
    const std::vector<double> z{0.5 * (lo + hi), 1 - 0.5 * (lo + hi)};
    char what[32];
    std::snprintf(what, sizeof what, "distance %g", c.distance);
    ASSERT_NEAR(water_trial_distance_wb(z[0], t), c.distance, 1e-10) << what;
    const Flash3 f = one_or_two_liquids(s, t, p, z, c.forms, what);
    if (c.forms) {
      EXPECT_NEAR(f.lf2, (z[0] - sat[0]) / (sat[1] - sat[0]), 1e-13) << what;
      EXPECT_NEAR(f.x2[0], sat[1], 1e-9) << what;
    }
  }
}

// The test of whether a phase forms from the phases reached, case by case
// on a benzene-rich liquid of water and benzene at 25 C and 1 bar against
// values computed apart (NRTL of the data's pair): past the water's
// solubility the water-rich liquid forms at its stationary distance; below
// it none does; beside free water the liquid that forms there is that pure
// water, at -ln(x_w gamma_w) of the reached liquid; no vapour forms below the
// bubble point; a feed of no molecule leaves no trial to evaluate.
TEST(PropsysFlash, APhaseFormsFromTheReachedPhasesWhereTheyAreUnstable) {
  System s = make({"water", "benzene"});
  const double t = 25.0, p = 1.0, solubility = liquids_wb(t)[0];
  const Phase vapour = Phase::vapour;
  const struct Case {
    const char* what;
    double xw;
    int water;
    const Phase* only;
    bool feed;
    Status status;
    bool forms;
  } cases[] = {
      {"past the solubility", 3 * solubility, -1, nullptr, true, Status::ok, true},
      {"below the solubility", 0.5 * solubility, -1, nullptr, true, Status::ok, false},
      {"beside free water", 3 * solubility, 0, nullptr, true, Status::ok, true},
      {"a vapour below the bubble point", 3 * solubility, -1, &vapour, true, Status::ok, false},
      {"no molecule in the feed", 3 * solubility, -1, nullptr, false, Status::no_solution, false},
  };
  for (const Case& c : cases) {
    const std::vector<double> x{c.xw, 1 - c.xw};
    Values potentials;
    ASSERT_EQ(s.component_property(ComponentProperty::chemical_potential, Phase::liquid, t, p, x, potentials, false),
              Status::ok);
    const double rt = units::gj_per_kmol(units::gas_constant) * units::kelvin(t);
    Reached reached{{potentials.values[0] / rt + std::log(x[0]), potentials.values[1] / rt + std::log(x[1])},
                    {x},
                    c.feed ? x : std::vector<double>{0.0, 0.0},
                    c.water};
    Forming forming;
    EXPECT_EQ(s.phase_forming(t, p, reached, forming, c.only), c.status) << c.what;
    ASSERT_EQ(forming.found, c.forms) << c.what;
    if (!c.forms) continue;
    EXPECT_EQ(forming.phase, Phase::liquid) << c.what;
    if (c.water >= 0) {
      EXPECT_EQ(forming.w, (std::vector<double>{1.0, 0.0})) << c.what;
      EXPECT_NEAR(forming.tpd, -(std::log(c.xw) + ln_gamma_wb(c.xw, t)[0]), 1e-9) << c.what;
    } else {
      EXPECT_GT(forming.w[0], 0.99) << c.what;
      EXPECT_NEAR(forming.tpd, water_trial_distance_wb(c.xw, t), 1e-8) << c.what;
    }
  }
}

// Water and benzene with a salt or its ions at 70 C and 1.01325 bar, which
// mix ideally with both and so enter a benzene-rich liquid too: the test of
// whether a phase forms from reached phases, case by case against values
// computed apart (NRTL of the data's pair, Antoine, an ideal gas; the
// lowest stationary distance by successive substitution). Beside a vapour
// and a brine alone a benzene-rich liquid forms that holds the salt (3.35 %),
// or both ions at the brine's ratio; a trial without the salt would stand
// above the brine (+0.0252 RT) and miss it. The stable state's vapour and
// two liquids leave none to form.
TEST(PropsysFlash, ATrialLiquidTakesTheSaltOrTheIonsOfTheReachedLiquids) {
  const double t = 70.0, p = 1.01325;
  const struct Case {
    const char* what;
    std::vector<std::string> names;
    std::vector<std::vector<double>> phases;  // the vapour first
    bool forms;
    double tpd;
    std::vector<double> w;
  } cases[] = {
      {"a brine beside the vapour",
       {"WATER", "NACL", "BENZENE"},
       {{0.29647037565, 0.0, 0.70352962435}, {0.96551582151, 0.03287214075, 0.00161203765}},
       true,
       -0.0087466034,
       {0.0062533688, 0.0335343210, 0.9602123101}},
      {"the ions' brine beside the vapour",
       {"WATER", "NA+", "CL-", "BENZENE"},
       {{0.28790081050, 0.0, 0.0, 0.71209918950}, {0.93636728528, 0.03057373581, 0.03057373659, 0.00248524233}},
       true,
       -0.0478392483,
       {0.0073757083, 0.0298898181, 0.0298898188, 0.9328446548}},
      {"the stable state",
       {"WATER", "NACL", "BENZENE"},
       {{0.29833685489, 0.0, 0.70166314511},
        {0.97178910231, 0.02674912222, 0.00146177547},
        {0.00601034092, 0.02753903575, 0.96645062333}},
       false,
       0.0,
       {}},
  };
  const double rt = units::gj_per_kmol(units::gas_constant) * units::kelvin(t);
  for (const Case& c : cases) {
    const System s = make(c.names);
    const std::size_t n = c.names.size();
    Reached reached{std::vector<double>(n, INFINITY), {}, {}, -1};
    std::vector<double> z(n, 0.0);
    for (std::size_t k = 0; k < c.phases.size(); ++k) {
      Values mu;
      ASSERT_EQ(s.component_property(ComponentProperty::chemical_potential, k == 0 ? Phase::vapour : Phase::liquid, t,
                                     p, c.phases[k], mu, false),
                Status::ok)
          << c.what;
      for (std::size_t i = 0; i < n; ++i) {
        z[i] += c.phases[k][i];
        if (c.phases[k][i] > 0) reached.mu[i] = std::min(reached.mu[i], mu.values[i] / rt + std::log(c.phases[k][i]));
      }
      if (k > 0) reached.compositions.push_back(c.phases[k]);
    }
    reached.z = z;
    Forming forming;
    ASSERT_EQ(s.phase_forming(t, p, reached, forming), Status::ok) << c.what;
    ASSERT_EQ(forming.found, c.forms) << c.what << ": " << forming.tpd;
    if (!c.forms) continue;
    EXPECT_EQ(forming.phase, Phase::liquid) << c.what;
    EXPECT_NEAR(forming.tpd, c.tpd, 1e-8) << c.what;
    for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(forming.w[i], c.w[i], 1e-8) << c.what << ", " << c.names[i];
  }
}

// Equal water and benzene with methanol (which mixes ideally with both)
// near their plait point at 25 C, where the trial liquid's substitution
// converges at a rate near 1: the feeds' methanol fractions put their
// nearest trial at a tangent-plane distance of -1e-6, -3e-7 and -1.36e-7
// at its stationary point (a water-rich liquid forms, reached after some
// 13,000 and 17,000 plain substitutions), and just outside the split. A
// test that stops after a few hundred steps still sees the sum of the
// trial's mole numbers below 1 there. The test of whether a phase forms
// from the feed as one reached liquid finds that liquid at the same
// distance (the first two by a fine grid of trials, each then substituted
// to its stationary point; the last, nearer the plait point, between the
// second's and the threshold). Whatever its distance, the trial found is a
// stationary point: ln w_i + ln gamma_i(w) - d_i is one value for every
// component, the distance itself, to the trial's tolerance of 1e-8 on its
// gradient.
TEST(PropsysFlash, NearThePlaitPointALiquidFormsWhereItsConvergedDistanceIsBelowTheThreshold) {
  System s = make({"water", "benzene", "methanol"});
  const double t = 25.0, p = 5.0;
  const struct Case {
    double methanol;
    bool forms;
    double tpd;
  } cases[] = {{0.5158079179236666, true, -1e-6},
               {0.5158571276580914, true, -3e-7},
               {0.51587, true, std::nan("")},
               {0.5159, false, 0.0},
               {0.517, false, 0.0}};
  double nearer = -1.0;  // the distance of the case before, nearer the split's inside
  for (const Case& c : cases) {
    const std::vector<double> z{0.5 * (1 - c.methanol), 0.5 * (1 - c.methanol), c.methanol};
    const std::string what = "methanol " + std::to_string(c.methanol);
    Values potentials;
    ASSERT_EQ(s.component_property(ComponentProperty::chemical_potential, Phase::liquid, t, p, z, potentials, false),
              Status::ok);
    Reached reached{{}, {z}, z, -1};
    for (std::size_t i = 0; i < z.size(); ++i)
      reached.mu.push_back(potentials.values[i] / (units::gj_per_kmol(units::gas_constant) * units::kelvin(t)) +
                           std::log(z[i]));
    Forming forming;
    EXPECT_EQ(s.phase_forming(t, p, reached, forming), Status::ok) << what;
    EXPECT_EQ(forming.found, c.forms) << what;
    if (c.forms && std::isnan(c.tpd)) {
      EXPECT_GT(forming.tpd, nearer) << what;
      EXPECT_LT(forming.tpd, kPhaseFormsBelow) << what;
    } else if (c.forms) {
      EXPECT_NEAR(forming.tpd, c.tpd, 1e-10) << what;
    }
    nearer = forming.tpd;
    if (forming.found) {
      Values at_trial;
      ASSERT_EQ(s.component_property(ComponentProperty::chemical_potential, Phase::liquid, t, p, forming.w, at_trial,
                                     false),
                Status::ok);
      for (std::size_t i = 0; i < z.size(); ++i)
        EXPECT_NEAR(at_trial.values[i] / (units::gj_per_kmol(units::gas_constant) * units::kelvin(t)) +
                        std::log(forming.w[i]) - reached.mu[i],
                    forming.tpd, 1e-8)
            << what << ", component " << i;
    }
    const Flash3 f = one_or_two_liquids(s, t, p, z, c.forms, what);
    if (c.forms) {
      // A little of a liquid richer in water (the denser, the second).
      EXPECT_GT(f.lf2, 1e-3) << what;
      EXPECT_LT(f.lf2, 0.05) << what;
      EXPECT_GT(f.x2[0] - f.x1[0], 0.03) << what;
      for (std::size_t i = 0; i < z.size(); ++i)
        EXPECT_NEAR((1 - f.lf2) * f.x1[i] + f.lf2 * f.x2[i], z[i], 1e-12) << what << ", component " << i;
    }
  }
}

// 40 % water and benzene at 1 atm across the water's dew point, both
// rigours, case by case against states computed apart: below pure water's
// dew point (76.2545 C, where its vapour pressure is 40 % of P) the vapour
// stands beside pure free water, from there to 76.2718 C beside a
// water-rich liquid that holds a little benzene (the liquid whose bubble
// pressure is P, at the feed's lever), and above that alone. "DECANT"
// holds that liquid as its first one, with no free water.
TEST(PropsysFlash, JustAbovePureWatersDewPointTheWaterRichLiquidStillForms) {
  System s = make({"water", "benzene"});
  const double p = 1.01325;
  const std::vector<double> z{0.4, 0.6};
  enum class State { freeWater, waterRichLiquid, vapour };
  const struct Case {
    double t;
    State state;
  } cases[] = {{76.25, State::freeWater},        {76.26, State::waterRichLiquid}, {76.261844, State::waterRichLiquid},
               {76.265, State::waterRichLiquid}, {76.2718, State::waterRichLiquid}, {76.28, State::vapour}};
  for (const Case& c : cases) {
    // Antoine in mmHg of 133.322368 Pa, in bar.
    const double psat_w = antoine_mmhg(8.07131, 1730.63, 233.426, c.t) * 133.322368e-5;
    const double psat_b = antoine_mmhg(6.90565, 1211.033, 220.790, c.t) * 133.322368e-5;
    // The water-rich liquid that boils at P, by bisection on its water.
    double lo = 0.99, hi = 1.0;
    for (int i = 0; i < 200; ++i) {
      const double xw = 0.5 * (lo + hi);
      const auto g = ln_gamma_wb(xw, c.t);
      (xw * std::exp(g[0]) * psat_w + (1 - xw) * std::exp(g[1]) * psat_b > p ? lo : hi) = xw;
    }
    const double xw = 0.5 * (lo + hi), yw = xw * std::exp(ln_gamma_wb(xw, c.t)[0]) * psat_w / p;
    const double vf = (xw - z[0]) / (xw - yw);
    for (const Rigor rigor : {Rigor::decant, Rigor::full}) {
      const std::string what = "T " + std::to_string(c.t) + (rigor == Rigor::decant ? " DECANT" : " FULL");
      Flash3 f;
      ASSERT_EQ(s.flash3(Spec::tp, c.t, p, z, rigor, LiquidId::density, {}, f), Status::ok) << what << failure();
      switch (c.state) {
        case State::freeWater:
          if (rigor == Rigor::full) break;  // there the liquid holds a little benzene
          EXPECT_NEAR(f.y[0], psat_w / p, 1e-9) << what;
          EXPECT_NEAR(f.vf, z[1] / (1 - psat_w / p), 1e-9) << what;
          EXPECT_NEAR(f.lf2, 1 - f.vf, 1e-12) << what;
          break;
        case State::waterRichLiquid:
          ASSERT_GT(vf, 0.0) << what;
          ASSERT_LT(vf, 1.0) << what;
          EXPECT_EQ(f.phases, 2) << what;
          EXPECT_EQ(f.lf2, 0.0) << what;
          EXPECT_NEAR(f.vf, vf, 1e-9) << what;
          EXPECT_NEAR(f.x1[0], xw, 1e-9) << what;
          EXPECT_NEAR(f.y[0], yw, 1e-9) << what;
          break;
        case State::vapour:
          ASSERT_GT(vf, 1.0) << what;  // the lever past the vapour: no liquid forms
          EXPECT_EQ(f.phases, 1) << what;
          EXPECT_EQ(f.vf, 1.0) << what;
          break;
      }
    }
  }
}

TEST(PropsysFlash, AtAGivenVapourFractionTheStableStateOrAReason) {
  System s = make({"water", "benzene"});
  const std::vector<double> z{0.3, 0.7};
  struct Case {
    Spec spec;
    double a, vf;
    bool threePhase;  // the stable state has two liquids beside the vapour
  } cases[] = {
      {Spec::pv, 0.5, 0.5, true},   {Spec::pv, 0.5, 0.3, true},  {Spec::pv, 0.5, 0.9, true},
      {Spec::pv, 1.01325, 0.5, true}, {Spec::tv, 50.0, 0.5, true}, {Spec::tv, 50.0, 0.1, true},
      {Spec::pv, 0.5, 0.97, false}, {Spec::tv, 50.0, 0.97, false},
  };
  for (const Case& c : cases) {
    const std::string what = (c.spec == Spec::pv ? "P " : "T ") + std::to_string(c.a) + ", VF " + std::to_string(c.vf);
    // The three-phase temperature at P (bisection), or pressure at T.
    double t3 = c.a, p3 = c.a;
    if (c.spec == Spec::pv) {
      double lo = 20, hi = 100;
      for (int i = 0; i < 100; ++i) (three_phase_pressure_wb(0.5 * (lo + hi)) > c.a ? hi : lo) = 0.5 * (lo + hi);
      t3 = 0.5 * (lo + hi);
    } else {
      p3 = three_phase_pressure_wb(c.a);
    }
    const auto x = liquids_wb(t3);
    const auto g = ln_gamma_wb(x[0], t3);
    const double yw = x[0] * std::exp(g[0] + ln_psat_bar(8.07131, 1730.63, 233.426, t3)) / p3;
    // z = VF y + LA xa + LB xb, LA + LB = 1 - VF: the water-rich liquid's share.
    const double lb = (z[0] - c.vf * yw - (1 - c.vf) * x[0]) / (x[1] - x[0]);
    Flash3 f3;
    Flash2 f2;
    ASSERT_EQ(s.flash3(c.spec, c.a, c.vf, z, Rigor::full, LiquidId::density, {}, f3), Status::ok) << what;
    const Status st = s.flash2(c.spec, c.a, c.vf, z, f2);
    if (c.threePhase) {
      ASSERT_GT(lb, 0.0) << what;
      ASSERT_LT(lb, 1.0 - c.vf) << what;
      EXPECT_EQ(f3.phases, 3) << what;
      EXPECT_NEAR(f3.t, t3, 1e-6) << what;
      EXPECT_NEAR(f3.p, p3, 1e-8) << what;
      EXPECT_NEAR(f3.vf, c.vf, 1e-10) << what;
      EXPECT_NEAR(f3.lf2, lb, 1e-6) << what;  // the denser liquid, the water's
      EXPECT_NEAR(f3.x2[0], x[1], 1e-8) << what;
      EXPECT_NEAR(f3.x1[0], x[0], 1e-8) << what;
      EXPECT_NEAR(f3.y[0], yw, 1e-8) << what;
      EXPECT_EQ(st, Status::no_solution) << what << ": T " << f2.t << ", P " << f2.p << ", x " << f2.x[0];
      EXPECT_NE(failure().find("has two liquids beside the vapour (three phases at T "), std::string::npos)
          << failure();
    } else {
      // Past the most vapour the three phases hold: a vapour beside the
      // water liquid, above the three-phase temperature (below its pressure).
      ASSERT_GT(lb, 1.0 - c.vf) << what;
      ASSERT_EQ(st, Status::ok) << what;
      EXPECT_EQ(f2.phases, 2) << what;
      EXPECT_GT(f2.x[0], 0.99) << what;
      if (c.spec == Spec::pv) {
        EXPECT_GT(f2.t, t3 + 1e-3) << what;
      } else {
        EXPECT_LT(f2.p, p3 - 1e-4) << what;
      }
      EXPECT_NEAR(f3.t, f2.t, 1e-8) << what;
      EXPECT_NEAR(f3.p, f2.p, 1e-8) << what;
      EXPECT_NEAR(f3.vf, c.vf, 1e-10) << what;
      EXPECT_LT(f3.lf2 * (1 - f3.lf2 - f3.vf), 1e-12) << what;  // one liquid
    }
  }
}

// Where the stable state holds two liquids, the two-phase flash fails at
// every specification the procedure basis uses and says which phases the
// stable state has, as the three-phase flash reaches them; the states
// computed apart (Antoine, NRTL): the liquids of water and benzene at
// 25 C, without vapour (also at the enthalpy of that state), and their
// bubble point, where the vapour first forms beside both (at P the
// three-phase temperature, at T the three-phase pressure). Where a vapour
// beside one liquid is stable (the dew point, where the benzene forms
// first), it reaches that.
TEST(PropsysFlash, ATwoPhaseFlashFailsWhereTheStableStateHasTwoLiquids) {
  System s = make({"water", "benzene"});
  const double p = 1.01325;
  const auto lever = [](double zw, const std::array<double, 2>& x) {
    const double lb = (zw - x[0]) / (x[1] - x[0]);
    return std::array<double, 2>{std::min(lb, 1 - lb), std::max(lb, 1 - lb)};
  };
  const auto text = [](const char* format, auto... v) {
    char out[320];
    std::snprintf(out, sizeof out, format, v...);
    return std::string(out);
  };
  const std::string held = ", which a two-phase flash cannot hold; the three-phase flash holds it";
  // The three-phase temperature at P, by bisection.
  double lo = 20, hi = 100;
  for (int i = 0; i < 100; ++i) (three_phase_pressure_wb(0.5 * (lo + hi)) > p ? hi : lo) = 0.5 * (lo + hi);
  const double t3 = 0.5 * (lo + hi), p50 = three_phase_pressure_wb(50.0);
  const auto at25 = lever(0.4, liquids_wb(25.0)), atT3 = lever(0.1, liquids_wb(t3)), at50 = lever(0.1, liquids_wb(50.0));
  Flash3 liquids;
  ASSERT_EQ(s.flash3(Spec::tp, 25.0, p, std::vector{0.4, 0.6}, Rigor::full, LiquidId::density, {}, liquids), Status::ok);
  const double h25 = (1 - liquids.lf2) * liquids.hl1 + liquids.lf2 * liquids.hl2;
  // Half of 40 % water boiled at the three-phase temperature, within the
  // jump of the enthalpy there: the lever of the three phases, with the
  // phases' enthalpies at their bubble point.
  Flash3 bubble;
  ASSERT_EQ(s.flash3(Spec::pv, p, 0.0, std::vector{0.4, 0.6}, Rigor::full, LiquidId::density, {}, bubble), Status::ok);
  const auto xT3 = liquids_wb(t3);
  const double ywT3 = xT3[0] * std::exp(ln_gamma_wb(xT3[0], t3)[0] + ln_psat_bar(8.07131, 1730.63, 233.426, t3)) / p;
  const double lbT3 = (0.4 - 0.5 * ywT3 - 0.5 * xT3[0]) / (xT3[1] - xT3[0]), laT3 = 0.5 - lbT3;
  const double hT3 = 0.5 * bubble.hv + laT3 * bubble.hl1 + lbT3 * bubble.hl2;
  const struct Case {
    Spec spec;
    double a, b, zw;
    std::string reason;
  } cases[] = {
      {Spec::tp, 25.0, p, 0.4,
       text("the stable state at T 25 C and P 1.01325 bar has two liquids and no vapour (liquid fractions %.6g and %.6g)",
            at25[0], at25[1])},
      {Spec::ph, p, h25, 0.4,
       text("the stable state at H %.6g GJ/kmol has two liquids and no vapour (at T 25.000000 C, P 1.01325 bar, "
            "liquid fractions %.6g and %.6g)", h25, at25[0], at25[1])},
      {Spec::pv, p, 0.0, 0.1,
       text("the stable state at VF 0 has two liquids at their bubble point (T %.6f C, P 1.01325 bar, liquid fractions "
            "%.6g and %.6g)", t3, atT3[0], atT3[1])},
      {Spec::tv, 50.0, 0.0, 0.1,
       text("the stable state at VF 0 has two liquids at their bubble point (T 50.000000 C, P %.6g bar, liquid "
            "fractions %.6g and %.6g)", p50, at50[0], at50[1])},
      {Spec::ph, p, hT3, 0.4,
       text("the stable state at H %.6g GJ/kmol has two liquids beside the vapour (three phases at T %.6f C, "
            "P 1.01325 bar, liquid fractions %.6g and %.6g)", hT3, t3, std::min(laT3, lbT3), std::max(laT3, lbT3))},
  };
  for (const Case& c : cases) {
    const std::vector<double> z{c.zw, 1 - c.zw};
    Flash2 f;
    EXPECT_EQ(s.flash2(c.spec, c.a, c.b, z, f), Status::no_solution) << c.reason << ": T " << f.t << ", VF " << f.vf;
    EXPECT_EQ(failure(), c.reason + held);
  }
  // The bubble point of a liquid that splits is that flash too.
  Flash2 f;
  EXPECT_EQ(s.bubble_temperature(p, std::vector{0.1, 0.9}, f), Status::no_solution);
  EXPECT_EQ(failure(), cases[2].reason + held);
  // The three-phase flash's bubble pressure of water and benzene 0.5/0.5 at
  // 60 C (whose start used to creep along a bound of its fractions).
  Flash3 three;
  ASSERT_EQ(s.flash3(Spec::tv, 60.0, 0.0, std::vector{0.5, 0.5}, Rigor::full, LiquidId::density, {}, three),
            Status::ok);
  EXPECT_NEAR(three.p, three_phase_pressure_wb(60.0), 1e-8);
  EXPECT_NEAR(three.lf2, lever(0.5, liquids_wb(60.0))[0], 1e-7);
  EXPECT_EQ(three.vf, 0.0);
  // The dew point of 10 % water: where benzene's vapour pressure is 90 %
  // of P (the water's 10 % is reached lower).
  ASSERT_EQ(s.flash2(Spec::pv, p, 1.0, std::vector{0.1, 0.9}, f), Status::ok) << failure();
  EXPECT_GT(f.x[1], 0.99);
  EXPECT_NEAR(f.x[1] * std::exp(ln_gamma_wb(f.x[0], f.t)[1] + ln_psat_bar(6.90565, 1211.033, 220.790, f.t)), 0.9 * p,
              1e-8);
}

}  // namespace

