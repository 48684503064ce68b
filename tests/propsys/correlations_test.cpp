// Every constant of the property system: each component's data, and each
// correlation worked here from its published form, with the component data
// typed in from the handbook tables the data file names and the correlation
// constants typed from the textbook forms (never read back from the library).
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "propsys/evaluate.h"
#include "propsys/propsys.h"
#include "propsys/thermal_forms.h"

namespace {

using namespace propsys;

constexpr double R = 8.314462618;          // J/mol/K
constexpr double T0 = 298.15;              // K, of the formation data
constexpr double P0 = 1e5;                 // Pa, of the ideal-gas standard state
constexpr double kMmHg = 101325.0 / 760.0;  // Pa per mmHg
const double ln10 = std::log(10.0);

// ---------------------------------------------------------------------------
// The component data, as the handbooks give them.
struct Critical {
  double tc, pc, vc, omega, tb;  // K, bar, cm3/mol, -, K
};
struct Antoine {
  double a, b, c, tmin, tmax;  // log10(P/mmHg) = A - B / (t/C + C)
};
struct Transport {
  double t1, mu1, t2, mu2;  // two viscosity points: K, cP
  double tk, k, slope;      // conductivity W/m/K at K, W/m/K2
  double ts, sigma;         // surface tension N/m at K
};
struct Data {
  const char* name;
  const char* formula;
  double m;  // g/mol
  std::optional<Critical> crit;
  std::optional<Antoine> ant;
  std::optional<std::array<double, 4>> cp;  // J/mol/K, T in K
  double hf, gf;                            // kJ/mol at 298.15 K
  std::optional<std::array<double, 2>> hvap;  // kJ/mol at K
  double vt, v, cpl;                         // liquid: K, cm3/mol, J/mol/K
  std::optional<Transport> tr;
};

const Data kData[] = {
    {"WATER", "H2O", 18.015, Critical{647.14, 220.64, 55.95, 0.344, 373.15}, Antoine{8.07131, 1730.63, 233.426, 1, 100},
     std::array{32.24, 1.924e-3, 1.055e-5, -3.596e-9}, -241.81, -228.42, std::array{40.65, 373.15}, 298.15, 18.07,
     75.3, Transport{298.15, 0.89, 323.15, 0.547, 298.15, 0.607, 0.0014, 298.15, 0.072}},
    {"METHANOL", "CH4O", 32.042, Critical{512.64, 80.97, 118.0, 0.565, 337.69},
     Antoine{8.08097, 1582.271, 239.726, 15, 84}, std::array{21.15, 7.092e-2, 2.587e-5, -2.852e-8}, -200.94, -162.24,
     std::array{35.21, 337.69}, 298.15, 40.73, 81.1,
     Transport{298.15, 0.544, 323.15, 0.396, 298.15, 0.2, -0.00026, 298.15, 0.0222}},
    {"ETHANOL", "C2H6O", 46.069, Critical{513.92, 61.48, 167.0, 0.649, 351.44},
     Antoine{8.20417, 1642.89, 230.3, -57, 80}, std::array{9.014, 0.2141, -8.39e-5, 1.373e-9}, -234.95, -167.73,
     std::array{38.56, 351.44}, 298.15, 58.68, 112.3,
     Transport{298.15, 1.074, 323.15, 0.694, 298.15, 0.167, -0.00025, 298.15, 0.022}},
    {"ACETONE", "C3H6O", 58.08, Critical{508.2, 47.01, 209.0, 0.307, 329.22},
     Antoine{7.11714, 1210.595, 229.664, -13, 55}, std::array{6.301, 0.2606, -1.253e-4, 2.038e-8}, -217.57, -153.05,
     std::array{29.1, 329.22}, 298.15, 73.93, 125.5,
     Transport{298.15, 0.306, 323.15, 0.246, 298.15, 0.161, -0.0005, 298.15, 0.023}},
    {"BENZENE", "C6H6", 78.114, Critical{562.05, 48.95, 256.0, 0.21, 353.24},
     Antoine{6.90565, 1211.033, 220.79, 8, 103}, std::array{-33.92, 0.4739, -3.017e-4, 7.13e-8}, 82.88, 129.75,
     std::array{30.72, 353.24}, 298.15, 89.41, 136.0,
     Transport{298.15, 0.604, 323.15, 0.436, 298.15, 0.141, -0.00033, 298.15, 0.0282}},
    {"TOLUENE", "C7H8", 92.141, Critical{591.75, 41.08, 316.0, 0.264, 383.79},
     Antoine{6.95464, 1344.8, 219.482, 6, 137}, std::array{-24.35, 0.5125, -2.765e-4, 4.911e-8}, 50.17, 122.29,
     std::array{33.18, 383.79}, 298.15, 106.85, 157.1,
     Transport{298.15, 0.56, 323.15, 0.42, 298.15, 0.131, -0.00029, 298.15, 0.0279}},
    {"N-HEXANE", "C6H14", 86.177, Critical{507.6, 30.25, 368.0, 0.3, 341.88},
     Antoine{6.87601, 1171.17, 224.41, -25, 92}, std::array{-4.413, 0.582, -3.119e-4, 6.494e-8}, -166.92, 0.15,
     std::array{28.85, 341.88}, 298.15, 131.59, 195.6,
     Transport{298.15, 0.3, 323.15, 0.24, 298.15, 0.12, -0.00032, 298.15, 0.0179}},
    {"N-HEPTANE", "C7H16", 100.204, Critical{540.2, 27.4, 428.0, 0.35, 371.58},
     Antoine{6.89677, 1264.9, 216.544, -2, 124}, std::array{-5.146, 0.6762, -3.651e-4, 7.658e-8}, -187.78, 8.0,
     std::array{31.77, 371.58}, 298.15, 147.47, 224.7,
     Transport{298.15, 0.387, 323.15, 0.301, 298.15, 0.123, -0.0003, 298.15, 0.0198}},
    {"NITROGEN", "N2", 28.014, Critical{126.2, 33.98, 90.1, 0.037, 77.35}, Antoine{6.49457, 255.68, 266.55, -219, -183},
     std::array{31.15, -1.357e-2, 2.68e-5, -1.168e-8}, 0.0, 0.0, std::array{5.57, 77.35}, 77.35, 34.68, 56.1,
     Transport{70.0, 0.22, 77.35, 0.158, 77.35, 0.14, -0.0009, 77.35, 0.00885}},
    {"OXYGEN", "O2", 31.999, Critical{154.58, 50.43, 73.37, 0.022, 90.17},
     Antoine{6.69144, 319.013, 266.697, -210, -173}, std::array{28.11, -3.68e-6, 1.746e-5, -1.065e-8}, 0.0, 0.0,
     std::array{6.82, 90.17}, 90.17, 28.03, 53.3, Transport{80.0, 0.26, 90.17, 0.195, 90.17, 0.151, -0.0007, 90.17, 0.0132}},
    {"CARBON-DIOXIDE", "CO2", 44.01, Critical{304.12, 73.74, 94.07, 0.225, 194.67},
     Antoine{7.68915, 916.949, 280.254, -56.6, 31.0}, std::array{19.8, 7.344e-2, -5.602e-5, 1.715e-8}, -393.51, -394.38,
     std::array{15.33, 216.58}, 273.15, 47.48, 108.0,
     Transport{273.15, 0.099, 298.15, 0.058, 273.15, 0.11, -0.001, 273.15, 0.0046}},
    {"METHANE", "CH4", 16.043, Critical{190.56, 45.99, 98.6, 0.011, 111.66}, Antoine{6.61184, 389.93, 266.0, -180, -153},
     std::array{19.25, 5.213e-2, 1.197e-5, -1.132e-8}, -74.52, -50.45, std::array{8.19, 111.66}, 111.66, 37.97, 55.0,
     Transport{100.0, 0.16, 111.66, 0.118, 111.66, 0.184, -0.0006, 111.66, 0.0137}},
    {"PROPANE", "C3H8", 44.096, Critical{369.83, 42.48, 200.0, 0.152, 231.02}, Antoine{6.82973, 813.2, 248.0, -108, -25},
     std::array{-4.224, 0.3063, -1.586e-4, 3.215e-8}, -104.68, -24.29, std::array{19.04, 231.02}, 231.02, 75.81, 98.4,
     Transport{231.02, 0.2, 298.15, 0.098, 231.02, 0.129, -0.0004, 231.02, 0.0155}},
    {"ETHANE", "C2H6", 30.07, Critical{305.32, 48.72, 145.5, 0.099, 184.55}, Antoine{6.80266, 656.4, 256.0, -143, -75},
     std::array{5.409, 0.1781, -6.938e-5, 8.713e-9}, -83.82, -31.86, std::array{14.69, 184.55}, 184.55, 55.3, 68.5,
     Transport{170.0, 0.21, 184.55, 0.17, 184.55, 0.167, -0.0007, 184.55, 0.016}},
    {"N-BUTANE", "C4H10", 58.123, Critical{425.12, 37.96, 255.0, 0.2, 272.66}, Antoine{6.80896, 935.86, 238.73, -78, 19},
     std::array{9.487, 0.3313, -1.108e-4, -2.822e-9}, -125.79, -16.57, std::array{22.44, 272.66}, 272.66, 96.7, 132.0,
     Transport{250.0, 0.25, 272.66, 0.21, 272.66, 0.118, -0.0004, 272.66, 0.0149}},
    {"N-PENTANE", "C5H12", 72.15, Critical{469.7, 33.7, 313.0, 0.252, 309.22},
     Antoine{6.87632, 1075.78, 233.205, -50, 58}, std::array{-3.626, 0.4873, -2.58e-4, 5.305e-8}, -146.76, -8.65,
     std::array{25.79, 309.22}, 298.15, 116.1, 167.2,
     Transport{273.15, 0.289, 298.15, 0.224, 298.15, 0.113, -0.0003, 298.15, 0.0155}},
    {"N-OCTANE", "C8H18", 114.231, Critical{568.7, 24.9, 492.0, 0.399, 398.82},
     Antoine{6.91868, 1351.99, 209.155, 19, 152}, std::array{-6.096, 0.7712, -4.195e-4, 8.855e-8}, -208.75, 16.0,
     std::array{34.41, 398.82}, 298.15, 163.5, 254.6,
     Transport{298.15, 0.508, 323.15, 0.385, 298.15, 0.128, -0.0003, 298.15, 0.0211}},
    {"CYCLOHEXANE", "C6H12", 84.161, Critical{553.5, 40.73, 308.0, 0.211, 353.93},
     Antoine{6.8413, 1201.53, 222.65, 20, 81}, std::array{-54.54, 0.6113, -2.523e-4, 1.321e-8}, -123.1, 31.8,
     std::array{29.97, 353.93}, 298.15, 108.75, 154.9,
     Transport{298.15, 0.894, 323.15, 0.615, 298.15, 0.123, -0.0003, 298.15, 0.024}},
    {"P-XYLENE", "C8H10", 106.167, Critical{616.2, 35.11, 379.0, 0.322, 411.51},
     Antoine{6.99052, 1453.43, 215.31, 27, 166}, std::array{-25.09, 0.6042, -3.374e-4, 6.82e-8}, 18.03, 121.2,
     std::array{35.67, 411.51}, 298.15, 123.9, 181.7,
     Transport{298.15, 0.603, 323.15, 0.45, 298.15, 0.13, -0.0003, 298.15, 0.0283}},
    {"1-PROPANOL", "C3H8O", 60.096, Critical{536.8, 51.69, 219.0, 0.629, 370.93},
     Antoine{7.84767, 1499.21, 204.64, 2, 120}, std::array{2.47, 0.3325, -1.855e-4, 4.296e-8}, -255.2, -159.9,
     std::array{41.44, 370.93}, 298.15, 75.16, 143.9,
     Transport{298.15, 1.945, 323.15, 1.107, 298.15, 0.154, -0.0002, 298.15, 0.0234}},
    // Ions in water at unit molality and the salt as a crystal: formation
    // data, heat capacity and partial molar volume.
    {"H+", "H+", 1.00794, {}, {}, {}, 0.0, 0.0, {}, 298.15, 0.0, 0.0, {}},
    {"OH-", "OH-", 17.007, {}, {}, {}, -229.994, -157.244, {}, 298.15, -4.04, -148.5, {}},
    {"NA+", "Na+", 22.99, {}, {}, {}, -240.12, -261.905, {}, 298.15, -1.21, 46.4, {}},
    {"CL-", "Cl-", 35.453, {}, {}, {}, -167.159, -131.228, {}, 298.15, 17.83, -136.4, {}},
    {"NACL", "NaCl", 58.443, {}, {}, {}, -411.153, -384.138, {}, 298.15, 27.02, 50.5, {}},
};

const Data& data(const std::string& name) {
  for (const Data& d : kData)
    if (name == d.name) return d;
  ADD_FAILURE() << "no typed data for " << name;
  return kData[0];
}

// Molar mass from the formula's atoms (standard atomic weights).
double formula_mass(const std::string& f) {
  struct Atom {
    const char* symbol;
    double w;
  } atoms[] = {{"Na", 22.990}, {"Cl", 35.453}, {"H", 1.008}, {"C", 12.011}, {"N", 14.007}, {"O", 15.999}};
  double m = 0;
  for (std::size_t i = 0; i < f.size();) {
    const Atom* a = nullptr;
    for (const Atom& t : atoms)
      if (f.compare(i, std::char_traits<char>::length(t.symbol), t.symbol) == 0) {
        a = &t;
        break;
      }
    if (!a) {
      ++i;  // a charge sign
      continue;
    }
    i += std::char_traits<char>::length(a->symbol);
    int count = 0;
    while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i]))) count = count * 10 + (f[i++] - '0');
    m += a->w * (count ? count : 1);
  }
  return m;
}

// ---------------------------------------------------------------------------
// The correlations, in their published forms (SI unless named).

// Antoine, in Pa.
double psat(const Data& d, double tk) {
  const double t = tk - 273.15;
  return std::pow(10.0, d.ant->a - d.ant->b / (t + d.ant->c)) * kMmHg;
}
double dlnpsat_dt(const Data& d, double tk) {
  const double u = tk - 273.15 + d.ant->c;
  return ln10 * d.ant->b / (u * u);
}
// Ideal gas: Cp = a + bT + cT^2 + dT^3, H from Hf at T0, S from (Hf - Gf)/T0 at T0 and P0.
double cp_ig(const Data& d, double t) {
  const auto& a = *d.cp;
  return a[0] + a[1] * t + a[2] * t * t + a[3] * t * t * t;
}
double h_ig(const Data& d, double t) {
  const auto& a = *d.cp;
  auto f = [&](double u) { return a[0] * u + a[1] * u * u / 2 + a[2] * u * u * u / 3 + a[3] * u * u * u * u / 4; };
  return d.hf * 1e3 + f(t) - f(T0);
}
double s_ig(const Data& d, double t) {
  const auto& a = *d.cp;
  auto f = [&](double u) { return a[1] * u + a[2] * u * u / 2 + a[3] * u * u * u / 3; };
  return (d.hf - d.gf) * 1e3 / T0 + a[0] * std::log(t / T0) + f(t) - f(T0);
}
// Rackett, scaled to the data's volume at its temperature; held above 0.98 Tc (cm3/mol).
double rackett(const Data& d, double t) {
  const Critical& c = *d.crit;
  const double zc = c.pc * 1e5 * c.vc * 1e-6 / (R * c.tc);
  const double tr = std::min(t / c.tc, 0.98);
  return d.v * std::pow(zc, std::pow(1 - tr, 2.0 / 7.0) - std::pow(1 - d.vt / c.tc, 2.0 / 7.0));
}
// Lennard-Jones parameters from the critical constants: sigma = 0.809 Vc^(1/3)
// (Angstrom, Vc in cm3/mol), eps/k = Tc / 1.2593.
double lj_sigma(const Data& d) { return 0.809 * std::cbrt(d.crit->vc); }
double lj_eps(const Data& d) { return d.crit->tc / 1.2593; }
// Chapman-Enskog dilute-gas viscosity, Neufeld's collision integral (Pa s).
double gas_mu(const Data& d, double t) {
  const double ts = t / lj_eps(d);
  const double om = 1.16145 * std::pow(ts, -0.14874) + 0.52487 * std::exp(-0.77320 * ts) +
                    2.16178 * std::exp(-2.43787 * ts);
  return 26.69e-6 * std::sqrt(d.m * t) / (lj_sigma(d) * lj_sigma(d) * om) * 0.1;  // micropoise -> Pa s
}
// Eucken: lambda = mu (Cv + 9/4 R) / M (W/m/K).
double gas_lambda(const Data& d, double t) { return gas_mu(d, t) * (cp_ig(d, t) - R + 9.0 / 4.0 * R) / (d.m * 1e-3); }
// Wilke's phi_ij; the Mason-Saxena form with its factor one for conductivities.
double wilke_phi(double mui, double muj, double mi, double mj) {
  const double a = 1 + std::sqrt(mui / muj) * std::pow(mj / mi, 0.25);
  return a * a / std::sqrt(8 * (1 + mi / mj));
}
// Liquid viscosity through its two points, ln mu = A + B/T (Pa s).
double liquid_mu(const Data& d, double t) {
  const Transport& q = *d.tr;
  const double b = std::log(q.mu1 / q.mu2) / (1 / q.t1 - 1 / q.t2);
  return q.mu1 * 1e-3 * std::exp(b * (1 / t - 1 / q.t1));
}
double liquid_lambda(const Data& d, double t) { return d.tr->k + d.tr->slope * (t - d.tr->tk); }
// Surface tension, sigma ~ (Tc - T)^(11/9).
double tension(const Data& d, double t) {
  return d.tr->sigma * std::pow((d.crit->tc - t) / (d.crit->tc - d.tr->ts), 11.0 / 9.0);
}
// Chapman-Enskog binary gas diffusivity, Neufeld's collision integral:
// D = 0.00266 T^1.5 / (P M_AB^0.5 sigma_AB^2 Omega_D), cm2/s with P in bar.
double gas_d(const Data& a, const Data& b, double t, double p_bar) {
  const double mab = 2 / (1 / a.m + 1 / b.m), sab = (lj_sigma(a) + lj_sigma(b)) / 2;
  const double ts = t / std::sqrt(lj_eps(a) * lj_eps(b));
  const double om = 1.06036 / std::pow(ts, 0.15610) + 0.19300 / std::exp(0.47635 * ts) +
                    1.03587 / std::exp(1.52996 * ts) + 1.76474 / std::exp(3.89411 * ts);
  return 0.00266 * std::pow(t, 1.5) / (p_bar * std::sqrt(mab) * sab * sab * om);
}
// Wilke-Chang's association factor of the solvent.
double association(const std::string& solvent) {
  if (solvent == "WATER") return 2.6;
  if (solvent == "METHANOL") return 1.9;
  if (solvent == "ETHANOL") return 1.5;
  return 1.0;
}
// Wilke-Chang: D = 7.4e-8 (phi M)^0.5 T / (mu_cP V^0.6), cm2/s, V in cm3/mol.
double wilke_chang(double phi_m, double t, double mu_cp, double v) {
  return 7.4e-8 * std::sqrt(phi_m) * t / (mu_cp * std::pow(v, 0.6));
}

// ---------------------------------------------------------------------------

using propsys_test::make;
using propsys_test::value_of;

std::vector<double> per_component(const System& s, ComponentProperty what, Phase ph, double t, double p,
                                  const std::vector<double>& x) {
  Values v;
  EXPECT_EQ(s.component_property(what, ph, t, p, x, v, false), Status::ok);
  return v.values;
}

void expect_rel(double got, double expected, double share, const std::string& what) {
  EXPECT_NEAR(got, expected, share * std::abs(expected)) << what;
}

constexpr double kTight = 1e-9;  // a formula worked in doubles against the same formula
// A vapour pressure: the pascals per mmHg may be rounded to nine digits.
constexpr double kPsat = 1e-8;

// Each component's data: every group through the property it determines,
// worked here from the typed values; groups that no property of the system
// reads (acentric factor, boiling point, Antoine range, heat of
// vaporisation, a molecule's liquid heat capacity) compared as given.
TEST(PropsysConstants, EachComponentsDataAsPublished) {
  const Database& db = Database::builtin();
  ASSERT_EQ(db.size(), std::size(kData));
  for (const Data& d : kData) {
    SCOPED_TRACE(d.name);
    const Component* c = db.find(d.name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(db.find(d.formula), c);
    EXPECT_NEAR(d.m, formula_mass(d.formula), 0.01);  // the typed row against its own formula
    const System s = make({d.name});
    const std::vector<double> one{1.0};

    EXPECT_NEAR(value_of(s, Property::molar_weight, Phase::liquid, 25.0, 1.0, one), d.m, 1e-12);
    EXPECT_EQ(c->has_critical, d.crit.has_value());
    EXPECT_EQ(c->has_antoine, d.ant.has_value());
    EXPECT_EQ(c->has_cp_ig, d.cp.has_value());
    EXPECT_EQ(c->has_vaporisation, d.hvap.has_value());
    EXPECT_EQ(c->has_transport, d.tr.has_value());

    if (d.crit) {
      EXPECT_DOUBLE_EQ(c->omega, d.crit->omega);
      EXPECT_DOUBLE_EQ(c->tb, d.crit->tb);
      // The liquid's density at its data temperature is M / V; 15 K above
      // it, Rackett's form carries Tc, Pc and Vc.
      expect_rel(value_of(s, Property::mass_density, Phase::liquid, d.vt - 273.15, 1.0, one), d.m / d.v * 1e3,
                 kTight, "density at the data's temperature");
      expect_rel(value_of(s, Property::molar_density, Phase::liquid, d.vt + 15 - 273.15, 1.0, one),
                 1e3 / rackett(d, d.vt + 15), kTight, "Rackett");
      // The dilute gas at 400 K: Tc and Vc through Chapman-Enskog.
      expect_rel(value_of(s, Property::viscosity, Phase::vapour, 400 - 273.15, 1.0, one), gas_mu(d, 400) * 1e3,
                 kTight, "gas viscosity");
    } else {
      // Ions and the salt: the molar volume in water at 25 C, where water's is its own 18.07 cm3/mol.
      const System w = make({"WATER", d.name});
      const double v = 0.75 * 18.07 + 0.25 * d.v;
      expect_rel(value_of(w, Property::molar_density, Phase::liquid, 25.0, 1.0, {0.75, 0.25}), 1e3 / v, kTight,
                 "molar volume in water");
    }
    if (d.ant) {
      EXPECT_DOUBLE_EQ(c->ant_tmin, d.ant->tmin);
      EXPECT_DOUBLE_EQ(c->ant_tmax, d.ant->tmax);
      const double mid = (d.ant->tmin + d.ant->tmax) / 2;
      expect_rel(per_component(s, ComponentProperty::vapour_pressure, Phase::liquid, mid, 1.0, one)[0],
                 psat(d, mid + 273.15) / 1e5, kPsat, "Antoine");
      // The handbook's normal boiling point lies at one atmosphere (within
      // the equation's fit; carbon dioxide's is a sublimation point, not on
      // the liquid's curve).
      if (std::string(d.name) != "CARBON-DIOXIDE")
        expect_rel(psat(d, d.crit->tb), 101325.0, 0.025, "vapour pressure at the boiling point");
    }
    if (d.cp) {
      expect_rel(value_of(s, Property::cp, Phase::vapour, 500 - 273.15, 1.0, one), cp_ig(d, 500), kTight,
                 "ideal-gas heat capacity");
      EXPECT_NEAR(value_of(s, Property::enthalpy, Phase::vapour, 25.0, 1.0, one), d.hf * 1e-3, 1e-12);
      EXPECT_NEAR(value_of(s, Property::gibbs, Phase::vapour, 25.0, 1.0, one), d.gf * 1e-3, 1e-12);
      EXPECT_DOUBLE_EQ(c->cp_liq, d.cpl);
    } else {
      // Formation state and a constant heat capacity: H = Hf + Cp (T - T0).
      EXPECT_NEAR(value_of(s, Property::enthalpy, Phase::liquid, 50.0, 1.0, one), (d.hf * 1e3 + d.cpl * 25) * 1e-6,
                  1e-12);
      EXPECT_NEAR(value_of(s, Property::gibbs, Phase::liquid, 25.0, 1.0, one), d.gf * 1e-3, 1e-12);
    }
    if (d.hvap) {
      EXPECT_DOUBLE_EQ(c->hvap, (*d.hvap)[0] * 1e3);
      EXPECT_DOUBLE_EQ(c->hvap_t, (*d.hvap)[1]);
      // Clausius-Clapeyron over the ideal gas runs a few per cent above the
      // calorimetric heat of vaporisation.
      const double t = (*d.hvap)[1];
      expect_rel(R * t * t * dlnpsat_dt(d, t), (*d.hvap)[0] * 1e3, 0.08, "heat of vaporisation");
    }
    if (d.tr) {
      const Transport& q = *d.tr;
      expect_rel(value_of(s, Property::viscosity, Phase::liquid, q.t1 - 273.15, 1.0, one), q.mu1, kTight,
                 "first viscosity point");
      expect_rel(value_of(s, Property::viscosity, Phase::liquid, q.t2 - 273.15, 1.0, one), q.mu2, kTight,
                 "second viscosity point");
      expect_rel(value_of(s, Property::conductivity, Phase::liquid, q.tk + 10 - 273.15, 1.0, one), q.k + 10 * q.slope,
                 kTight, "liquid conductivity");
      expect_rel(value_of(s, Property::surface_tension, Phase::liquid, q.ts - 273.15, 1.0, one), q.sigma, kTight,
                 "surface tension at its point");
      expect_rel(value_of(s, Property::surface_tension, Phase::liquid, q.ts + 10 - 273.15, 1.0, one),
                 tension(d, q.ts + 10), kTight, "surface tension 10 K above");
    }
  }
  // Carbon dioxide's equation passes through the points it was fitted to:
  // the triple point, 0 C and the critical point (K, bar).
  const System co2 = make({"CARBON-DIOXIDE"});
  for (const auto& [tk, bar] : {std::pair{216.58, 5.185}, {273.15, 34.85}, {304.13, 73.77}})
    expect_rel(per_component(co2, ComponentProperty::vapour_pressure, Phase::liquid, tk - 273.15, 1.0, {1.0})[0], bar,
               1e-5, "carbon dioxide's vapour pressure at " + std::to_string(tk) + " K");
}

// A composition of named components at (T C, P bar).
struct Mix {
  const char* what;
  std::vector<std::string> names;
  double t, p;
  std::vector<double> x;
};

// Wilke's mixing rule sum y_i q_i / sum_j y_j phi_ij over the present components.
double gas_mix(const Mix& m, double tk, double (*q)(const Data&, double)) {
  double r = 0;
  for (std::size_t i = 0; i < m.names.size(); ++i) {
    if (m.x[i] == 0) continue;
    const Data& a = data(m.names[i]);
    double den = 0;
    for (std::size_t j = 0; j < m.names.size(); ++j) {
      const Data& b = data(m.names[j]);
      if (m.x[j] != 0) den += m.x[j] * wilke_phi(gas_mu(a, tk), gas_mu(b, tk), a.m, b.m);
    }
    r += m.x[i] * q(a, tk) / den;
  }
  return r;
}

TEST(PropsysCorrelations, DiluteGasViscosityAndConductivity) {
  const Mix rows[] = {
      {"nitrogen alone", {"NITROGEN"}, 26.85, 1.0, {1.0}},
      {"light and heavy gases", {"NITROGEN", "CARBON-DIOXIDE", "METHANE"}, 150.0, 2.0, {0.62, 0.27, 0.11}},
      {"steam, benzene and nitrogen", {"WATER", "BENZENE", "NITROGEN"}, 120.0, 3.0, {0.3, 0.2, 0.5}},
      {"a component absent", {"PROPANE", "WATER", "ETHANOL"}, 200.0, 1.5, {0.7, 0.0, 0.3}},
  };
  for (const Mix& m : rows) {
    const System s = make(m.names);
    const double tk = m.t + 273.15;
    expect_rel(value_of(s, Property::viscosity, Phase::vapour, m.t, m.p, m.x), gas_mix(m, tk, gas_mu) * 1e3, kTight,
               std::string(m.what) + ": viscosity (Chapman-Enskog, Wilke)");
    expect_rel(value_of(s, Property::conductivity, Phase::vapour, m.t, m.p, m.x), gas_mix(m, tk, gas_lambda), kTight,
               std::string(m.what) + ": conductivity (Eucken, Mason-Saxena)");
  }
  // A handbook table of gases at 300 K and 1 bar: viscosity (micro-Pa s) and
  // conductivity (W/m/K); the estimates from the critical constants agree
  // within a few per cent.
  const struct {
    const char* name;
    double mu, lambda;
  } handbook[] = {{"NITROGEN", 17.9, 0.0259}, {"OXYGEN", 20.7, 0.0263}, {"CARBON-DIOXIDE", 15.0, 0.0166},
                  {"METHANE", 11.2, 0.0341}};
  for (const auto& h : handbook) {
    const System s = make({h.name});
    expect_rel(value_of(s, Property::viscosity, Phase::vapour, 26.85, 1.0, {1.0}), h.mu * 1e-3, 0.07,
               std::string(h.name) + ": handbook viscosity");
    expect_rel(value_of(s, Property::conductivity, Phase::vapour, 26.85, 1.0, {1.0}), h.lambda, 0.07,
               std::string(h.name) + ": handbook conductivity");
  }
}

TEST(PropsysCorrelations, LiquidViscosityConductivityAndSurfaceTension) {
  // Grunberg-Nissan without interaction for the viscosity, mole-fraction
  // averages for the conductivity and the surface tension, each over the
  // components with transport data (the ions have none).
  const Mix rows[] = {
      {"water, methanol and acetone", {"WATER", "METHANOL", "ACETONE"}, 40.0, 1.0, {0.55, 0.3, 0.15}},
      {"aromatics and a paraffin", {"BENZENE", "TOLUENE", "N-HEPTANE"}, 80.0, 2.0, {0.2, 0.5, 0.3}},
      {"brine", {"WATER", "NA+", "CL-"}, 25.0, 1.0, {0.9, 0.06, 0.04}},
  };
  for (const Mix& m : rows) {
    const System s = make(m.names);
    const double tk = m.t + 273.15;
    double w = 0, lnmu = 0, lambda = 0, sigma = 0;
    for (std::size_t i = 0; i < m.names.size(); ++i) {
      const Data& d = data(m.names[i]);
      if (!d.tr) continue;
      w += m.x[i];
      lnmu += m.x[i] * std::log(liquid_mu(d, tk));
      lambda += m.x[i] * liquid_lambda(d, tk);
      sigma += m.x[i] * tension(d, tk);
    }
    const std::string what = m.what;
    expect_rel(value_of(s, Property::viscosity, Phase::liquid, m.t, m.p, m.x), std::exp(lnmu / w) * 1e3, kTight,
               what + ": viscosity");
    expect_rel(value_of(s, Property::conductivity, Phase::liquid, m.t, m.p, m.x), lambda / w, kTight,
               what + ": conductivity");
    expect_rel(value_of(s, Property::surface_tension, Phase::liquid, m.t, m.p, m.x), sigma / w, kTight,
               what + ": surface tension");
  }
  // Steam tables: liquid water conducts 0.654 W/m/K at 60 C.
  expect_rel(value_of(make({"WATER"}), Property::conductivity, Phase::liquid, 60.0, 1.0, {1.0}), 0.654, 0.02,
             "water's handbook conductivity");
}

TEST(PropsysCorrelations, GasDiffusivities) {
  const Mix rows[] = {
      {"oxygen in nitrogen", {"OXYGEN", "NITROGEN"}, 0.05, 1.01325, {0.21, 0.79}},
      {"steam, methane and carbon dioxide", {"WATER", "METHANE", "CARBON-DIOXIDE"}, 250.0, 4.0, {0.15, 0.6, 0.25}},
      {"a heavy vapour in light gases", {"N-OCTANE", "ETHANE", "NITROGEN", "ACETONE"}, 180.0, 0.6,
       {0.05, 0.55, 0.3, 0.1}},
  };
  for (const Mix& m : rows) {
    SCOPED_TRACE(m.what);
    const System s = make(m.names);
    const double tk = m.t + 273.15;
    const std::size_t n = m.names.size();
    Values bin;
    ASSERT_EQ(s.binary_diffusivity(Phase::vapour, m.t, m.p, m.x, bin, false), Status::ok);
    ASSERT_EQ(bin.values.size(), n * n);
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j)
        expect_rel(bin.values[i * n + j], gas_d(data(m.names[i]), data(m.names[j]), tk, m.p), kTight,
                   m.names[i] + " with " + m.names[j]);
    // Each in the mixture of the others (Blanc): (1 - y_i) / sum_j y_j / D_ij.
    const std::vector<double> d = per_component(s, ComponentProperty::diffusivity, Phase::vapour, m.t, m.p, m.x);
    for (std::size_t i = 0; i < n; ++i) {
      double den = 0;
      for (std::size_t j = 0; j < n; ++j)
        if (j != i) den += m.x[j] / gas_d(data(m.names[i]), data(m.names[j]), tk, m.p);
      expect_rel(d[i], (1 - m.x[i]) / den, kTight, m.names[i] + " in the mixture");
    }
  }
  // Handbook binary diffusivities at one atmosphere (cm2/s): oxygen-nitrogen
  // 0.181 at 273.2 K, carbon dioxide-nitrogen 0.165 at 298.2 K.
  const struct {
    const char *a, *b;
    double t, d;
  } handbook[] = {{"OXYGEN", "NITROGEN", 0.05, 0.181}, {"CARBON-DIOXIDE", "NITROGEN", 25.05, 0.165}};
  for (const auto& h : handbook) {
    Values bin;
    ASSERT_EQ(make({h.a, h.b}).binary_diffusivity(Phase::vapour, h.t, 1.01325, std::vector{0.5, 0.5}, bin, false), Status::ok);
    expect_rel(bin.values[1], h.d, 0.06, std::string(h.a) + " with " + h.b + ": handbook");
  }
}

TEST(PropsysCorrelations, LiquidDiffusivitiesByWilkeChang) {
  // Solute at infinite dilution in each kind of solvent: water (association
  // 2.6), methanol (1.9), ethanol (1.5) and unassociated ones (1.0).
  const struct {
    const char *solute, *solvent;
    double t;  // C
  } pairs[] = {
      {"BENZENE", "WATER", 25.0},    {"ACETONE", "METHANOL", 40.0},   {"TOLUENE", "ETHANOL", 10.0},
      {"WATER", "BENZENE", 60.0},    {"METHANOL", "1-PROPANOL", 30.0}, {"ETHANOL", "N-OCTANE", 50.0},
  };
  for (const auto& pr : pairs) {
    const std::string what = std::string(pr.solute) + " in " + pr.solvent;
    const Data& a = data(pr.solute);
    const Data& b = data(pr.solvent);
    const double tk = pr.t + 273.15;
    const double expected = wilke_chang(association(pr.solvent) * b.m, tk, liquid_mu(b, tk) * 1e3, a.v);
    Values bin;
    ASSERT_EQ(make({pr.solvent, pr.solute}).binary_diffusivity(Phase::liquid, pr.t, 1.0, std::vector{0.3, 0.7}, bin, false),
              Status::ok)
        << what;
    expect_rel(bin.values[1 * 2 + 0], expected, kTight, what);
  }
  // Benzene in water at 25 C: 1.1449e-5 cm2/s by the correlation, against
  // 1.02e-5 measured (Wilke-Chang's usual scatter).
  Values bin;
  ASSERT_EQ(make({"BENZENE", "WATER"}).binary_diffusivity(Phase::liquid, 25.0, 1.0, std::vector{0.5, 0.5}, bin, false),
            Status::ok);
  expect_rel(bin.values[0 * 2 + 1], 1.1449e-5, 1e-4, "benzene in water, worked");
  expect_rel(bin.values[0 * 2 + 1], 1.02e-5, 0.15, "benzene in water, measured");

  // In a mixed solvent: phi M averaged over the others' fractions, the
  // mixture's viscosity (Grunberg-Nissan over all).
  const Mix rows[] = {
      {"water-rich", {"WATER", "METHANOL", "BENZENE"}, 40.0, 1.0, {0.7, 0.2, 0.1}},
      {"alcohols and a ketone", {"ETHANOL", "ACETONE", "1-PROPANOL"}, 20.0, 1.0, {0.15, 0.25, 0.6}},
      {"pure water", {"WATER"}, 25.0, 1.0, {1.0}},
  };
  for (const Mix& m : rows) {
    const System s = make(m.names);
    const double tk = m.t + 273.15;
    const std::size_t n = m.names.size();
    double lnmu = 0;
    for (std::size_t j = 0; j < n; ++j) lnmu += m.x[j] * std::log(liquid_mu(data(m.names[j]), tk));
    const double mu_cp = std::exp(lnmu) * 1e3;
    const std::vector<double> d = per_component(s, ComponentProperty::diffusivity, Phase::liquid, m.t, m.p, m.x);
    for (std::size_t i = 0; i < n; ++i) {
      double phim = 0, rest = 0;
      for (std::size_t j = 0; j < n; ++j) {
        if (j == i) continue;
        phim += m.x[j] * association(m.names[j]) * data(m.names[j]).m;
        rest += m.x[j];
      }
      if (rest == 0) phim = association(m.names[i]) * data(m.names[i]).m, rest = 1;
      expect_rel(d[i], wilke_chang(phim / rest, tk, mu_cp, data(m.names[i]).v), kTight,
                 std::string(m.what) + ": " + m.names[i]);
    }
  }
}

// The ideal gas and the liquid whose pure reference follows from its vapour
// pressure (h = h_ig - R T^2 dlnPsat/dT); ions and salts at their formation
// state with a constant heat capacity. No pair here has NRTL parameters.
TEST(PropsysCorrelations, IdealGasAndLiquidThermalProperties) {
  struct Row {
    Mix m;
    Phase phase;
  };
  const Row rows[] = {
      {{"light gases", {"METHANE", "ETHANE", "PROPANE", "CARBON-DIOXIDE"}, 200.0, 5.0, {0.5, 0.25, 0.15, 0.1}},
       Phase::vapour},
      {{"steam and methanol", {"WATER", "METHANOL"}, 150.0, 0.7, {0.8, 0.2}}, Phase::vapour},
      {{"alcohols and a ketone", {"METHANOL", "ETHANOL", "ACETONE"}, 40.0, 2.0, {0.6, 0.3, 0.1}}, Phase::liquid},
      {{"brine with undissolved salt", {"WATER", "NA+", "CL-", "NACL"}, 60.0, 1.0, {0.82, 0.07, 0.06, 0.05}},
       Phase::liquid},
  };
  for (const Row& r : rows) {
    const Mix& m = r.m;
    const double tk = m.t + 273.15, p = m.p * 1e5;
    double h = 0, s = 0, g = 0, cp = 0, mix = 0;
    for (std::size_t i = 0; i < m.names.size(); ++i) {
      const Data& d = data(m.names[i]);
      const double x = m.x[i];
      mix += x * std::log(x);
      if (r.phase == Phase::vapour) {
        h += x * h_ig(d, tk);
        s += x * (s_ig(d, tk) - R * std::log(p / P0));
        g += x * (h_ig(d, tk) - tk * s_ig(d, tk) + R * tk * std::log(p / P0));
        cp += x * cp_ig(d, tk);
      } else if (d.ant) {
        const double u = m.t + d.ant->c, lnp = std::log(psat(d, tk) / P0);
        h += x * (h_ig(d, tk) - R * tk * tk * dlnpsat_dt(d, tk));
        s += x * (s_ig(d, tk) - R * lnp - R * tk * dlnpsat_dt(d, tk));
        g += x * (h_ig(d, tk) - tk * s_ig(d, tk) + R * tk * lnp);
        cp += x * (cp_ig(d, tk) - R * ln10 * d.ant->b * (2 * tk / (u * u) - 2 * tk * tk / (u * u * u)));
      } else {
        h += x * (d.hf * 1e3 + d.cpl * (tk - T0));
        s += x * ((d.hf - d.gf) * 1e3 / T0 + d.cpl * std::log(tk / T0));
        g += x * (d.gf * 1e3 * tk / T0 + d.hf * 1e3 * (1 - tk / T0) + d.cpl * ((tk - T0) - tk * std::log(tk / T0)));
        cp += x * d.cpl;
      }
    }
    s -= R * mix;
    g += R * tk * mix;
    const System sys = make(m.names);
    const std::string what = m.what;
    expect_rel(value_of(sys, Property::enthalpy, r.phase, m.t, m.p, m.x), h * 1e-6, kPsat, what + ": enthalpy");
    expect_rel(value_of(sys, Property::entropy, r.phase, m.t, m.p, m.x), s, kPsat, what + ": entropy");
    expect_rel(value_of(sys, Property::gibbs, r.phase, m.t, m.p, m.x), g * 1e-6, kPsat, what + ": Gibbs energy");
    expect_rel(value_of(sys, Property::cp, r.phase, m.t, m.p, m.x), cp, kTight, what + ": heat capacity");
  }

  // A liquid carrying a polymer adds its segments at 30 kJ/kmol/K, and the
  // chain-length spread R nc ln(PDI) to the entropy.
  const System water = make({"WATER"});
  const std::vector<double> one{1.0};
  const double segments[] = {0.004, 0.006};
  const PolymerMoments poly{0.001, segments, 0.2};  // kmol/kg; PDI = 0.2 * 0.001 / 0.01^2 = 2
  const double ns = 18.015 * 0.01, nc = 18.015 * 0.001, tk = 313.15;
  auto with_polymer = [&](Property what) {
    double v = 0;
    EXPECT_EQ(polymer_property(water, what, Phase::liquid, 40.0, 1.0, one, poly, v), Status::ok);
    return v - value_of(water, what, Phase::liquid, 40.0, 1.0, one);
  };
  EXPECT_NEAR(with_polymer(Property::cp), ns * 30.0, 1e-9);
  EXPECT_NEAR(with_polymer(Property::enthalpy), ns * 30.0 * (tk - T0) * 1e-6, 1e-12);
  EXPECT_NEAR(with_polymer(Property::entropy), ns * 30.0 * std::log(tk / T0) + R * nc * std::log(2.0), 1e-9);
}

// Water with a hydrocarbon: NRTL, alpha 0.2 and tau_ij = b_ij / T, with b
// fitted to the rounded mutual solubilities at 25 C (mole fraction of the
// hydrocarbon in water, of water in the hydrocarbon).
TEST(PropsysCorrelations, NrtlActivityCoefficients) {
  const struct {
    const char* hydrocarbon;
    double b12, b21;              // K, water 1
    double hc_in_water, water_in_hc;
    double t, x1;                 // C and water's fraction of a worked row
  } pairs[] = {
      {"BENZENE", 1787.78, 1230.1, 0.000414, 0.0028, 40.0, 0.3},
      {"TOLUENE", 2194.03, 1412.13, 0.000102, 0.00169, 70.0, 0.85},
      {"N-HEXANE", 3381.72, 1906.21, 2e-06, 0.00053, 10.0, 0.05},
      {"N-HEPTANE", 3740.35, 1963.52, 6.1e-07, 0.00051, 55.0, 0.6},
  };
  auto binary = [](double b12, double b21, double tk, double x1) {
    const double x2 = 1 - x1, t12 = b12 / tk, t21 = b21 / tk;
    const double g12 = std::exp(-0.2 * t12), g21 = std::exp(-0.2 * t21);
    const double a = x1 + x2 * g21, b = x2 + x1 * g12;
    return std::array{x2 * x2 * (t21 * g21 * g21 / (a * a) + t12 * g12 / (b * b)),
                      x1 * x1 * (t12 * g12 * g12 / (b * b) + t21 * g21 / (a * a))};
  };
  for (const auto& pr : pairs) {
    SCOPED_TRACE(pr.hydrocarbon);
    const System s = make({"WATER", pr.hydrocarbon});
    const auto lg = binary(pr.b12, pr.b21, pr.t + 273.15, pr.x1);
    const std::vector<double> x{pr.x1, 1 - pr.x1};
    const auto gamma = per_component(s, ComponentProperty::activity_coefficient, Phase::liquid, pr.t, 1.5, x);
    expect_rel(gamma[0], std::exp(lg[0]), kTight, "water");
    expect_rel(gamma[1], std::exp(lg[1]), kTight, "hydrocarbon");
    // K = gamma Psat / P.
    const auto k = per_component(s, ComponentProperty::k_value, Phase::liquid, pr.t, 1.5, x);
    expect_rel(k[0], std::exp(lg[0]) * psat(data("WATER"), pr.t + 273.15) / 1.5e5, kPsat, "water's K");
    // The two liquids of the solubility data have equal activities.
    const std::vector<double> aq{1 - pr.hc_in_water, pr.hc_in_water}, org{pr.water_in_hc, 1 - pr.water_in_hc};
    const auto ga = per_component(s, ComponentProperty::activity_coefficient, Phase::liquid, 25.0, 1.0, aq);
    const auto go = per_component(s, ComponentProperty::activity_coefficient, Phase::liquid, 25.0, 1.0, org);
    expect_rel(aq[0] * ga[0], org[0] * go[0], 1e-4, "water's activity in both liquids");
    expect_rel(aq[1] * ga[1], org[1] * go[1], 1e-4, "the hydrocarbon's activity in both liquids");
  }
}

TEST(PropsysCorrelations, LiquidDensityOfMixtures) {
  // Ideal mixing of the components' Rackett volumes (constant for ions);
  // above 0.98 Tc (n-hexane at 230 C) a component's volume holds its value there.
  const Mix rows[] = {
      {"three organics", {"ACETONE", "N-PENTANE", "P-XYLENE"}, 70.0, 3.0, {0.25, 0.6, 0.15}},
      {"hexane near its critical point", {"BENZENE", "N-HEXANE"}, 230.0, 40.0, {0.35, 0.65}},
      {"brine", {"WATER", "NA+", "CL-"}, 80.0, 1.0, {0.9, 0.05, 0.05}},
  };
  for (const Mix& m : rows) {
    const System s = make(m.names);
    const double tk = m.t + 273.15;
    double v = 0, mw = 0;
    for (std::size_t i = 0; i < m.names.size(); ++i) {
      const Data& d = data(m.names[i]);
      v += m.x[i] * (d.crit ? rackett(d, tk) : d.v);
      mw += m.x[i] * d.m;
    }
    expect_rel(value_of(s, Property::molar_density, Phase::liquid, m.t, m.p, m.x), 1e3 / v, kTight,
               std::string(m.what) + ": molar density");
    expect_rel(value_of(s, Property::mass_density, Phase::liquid, m.t, m.p, m.x), mw / v * 1e3, kTight,
               std::string(m.what) + ": mass density");
  }
}

}  // namespace
