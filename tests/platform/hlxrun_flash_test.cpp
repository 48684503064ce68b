// The runner's verdict on each converged flash: stable where no phase would
// form from its phases, warned where one would (the phase and its
// composition named, and a start or basis that the runner tried), and not
// compared, with the reason, where the model is off equilibrium by design
// or has a phase the property system does not model. Each verdict is
// judged against a small calculation of its own from the property data
// (Antoine's vapour pressures, the NRTL pairs, an ideal gas), and the
// stable state against the procedure basis.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#if !defined(_WIN32) && defined(PARAMS_FIXTURE_PATH)
#include "support/hlxrun.h"

namespace {

using Json = nlohmann::json;
using brindle::testing::HlxrunOptions;
using brindle::testing::RunHlxrun;

// ---------------------------------------------------------------------------
// The phases of water, benzene and toluene from the data file's values:
// Antoine's log10(P/mmHg) = A - B/(t/C + C), NRTL with tau_ij = b_ij / T and
// G_ij = exp(-alpha tau_ij) (water-benzene and water-toluene; benzene and
// toluene ideal), an ideal gas.
struct Antoine {
  const char* name;
  double a, b, c;
};
constexpr Antoine kAntoine[] = {
    {"WATER", 8.07131, 1730.63, 233.426}, {"BENZENE", 6.90565, 1211.033, 220.79}, {"TOLUENE", 6.95464, 1344.8, 219.482}};
struct Pair {
  const char* i;
  const char* j;
  double alpha, bij, bji;
};
constexpr Pair kPairs[] = {{"WATER", "BENZENE", 0.2, 1787.78, 1230.1}, {"WATER", "TOLUENE", 0.2, 2194.03, 1412.13}};

struct Mixture {
  std::vector<std::string> names;

  std::size_t Size() const { return names.size(); }
  double LnPsat(std::size_t i, double t) const {  // bar
    for (const Antoine& a : kAntoine)
      if (names[i] == a.name) return std::log(10.0) * (a.a - a.b / (t + a.c)) + std::log(133.322368e-5);
    return NAN;
  }
  void Nrtl(std::size_t i, std::size_t j, double tk, double* tau, double* g) const {
    *tau = 0.0;
    *g = 1.0;
    for (const Pair& p : kPairs) {
      const bool forward = names[i] == p.i && names[j] == p.j, back = names[i] == p.j && names[j] == p.i;
      if (!forward && !back) continue;
      *tau = (forward ? p.bij : p.bji) / tk;
      *g = std::exp(-p.alpha * *tau);
    }
  }
  std::vector<double> LnGamma(const std::vector<double>& x, double t) const {
    const std::size_t n = Size();
    const double tk = t + 273.15;
    std::vector<double> out(n, 0.0), sg(n, 0.0), stg(n, 0.0);
    for (std::size_t j = 0; j < n; ++j)
      for (std::size_t k = 0; k < n; ++k) {
        double tau, g;
        Nrtl(k, j, tk, &tau, &g);
        sg[j] += x[k] * g;
        stg[j] += x[k] * tau * g;
      }
    for (std::size_t i = 0; i < n; ++i) {
      out[i] = stg[i] / sg[i];
      for (std::size_t j = 0; j < n; ++j) {
        double tau, g;
        Nrtl(i, j, tk, &tau, &g);
        out[i] += x[j] * g / sg[j] * (tau - stg[j] / sg[j]);
      }
    }
    return out;
  }
  // ln of the fugacity over the mole fraction.
  std::vector<double> LnPhi(bool vapour, const std::vector<double>& x, double t, double p) const {
    std::vector<double> out(Size(), std::log(p));
    if (vapour) return out;
    out = LnGamma(x, t);
    for (std::size_t i = 0; i < Size(); ++i) out[i] += LnPsat(i, t);
    return out;
  }
};

struct Phase {
  bool vapour;
  std::vector<double> x;
  bool free = false;  // the free water, pure water by its model
};

// The index of WATER among the mixture's components (its size: none).
std::size_t WaterOf(const Mixture& m) {
  return static_cast<std::size_t>(std::find(m.names.begin(), m.names.end(), "WATER") - m.names.begin());
}

// Each component's lowest ln fugacity (per RT, less ln P) over the phases
// holding it: free water gives the water's alone.
std::vector<double> Potentials(const Mixture& m, double t, double p, const std::vector<Phase>& phases) {
  const std::size_t n = m.Size(), water = WaterOf(m);
  std::vector<double> d(n, INFINITY);
  for (const Phase& ph : phases) {
    const std::vector<double> lp = m.LnPhi(ph.vapour, ph.x, t, p);
    for (std::size_t i = 0; i < n; ++i)
      if (ph.x[i] > 0 && (!ph.free || i == water)) d[i] = std::min(d[i], std::log(ph.x[i]) + lp[i]);
  }
  return d;
}

// The lowest tangent-plane distance (per RT) of a trial phase against the
// phases, from each pure component and each phase's composition, by
// successive substitution; its composition in *w. Free water gives the
// water's potential alone, and beside it (freeWater) a liquid mostly of
// water is that free water, pure.
double LowestDistance(const Mixture& m, double t, double p, const std::vector<Phase>& phases, bool vapour,
                      bool freeWater, std::vector<double>* w) {
  const std::size_t n = m.Size();
  const std::size_t water = WaterOf(m);
  const std::vector<double> d = Potentials(m, t, p, phases);
  std::vector<std::vector<double>> starts;
  for (std::size_t k = 0; k < n; ++k) {
    starts.emplace_back(n, 0.0);
    starts.back()[k] = 1.0;
  }
  for (const Phase& ph : phases) starts.push_back(ph.x);
  double best = INFINITY;
  for (std::vector<double> x : starts) {
    double tpd = INFINITY;
    for (int it = 0; it < 2000; ++it) {
      const std::vector<double> lp = m.LnPhi(vapour, x, t, p);
      std::vector<double> big(n);
      double sum = 0;
      for (std::size_t i = 0; i < n; ++i) sum += big[i] = std::isfinite(d[i]) ? std::exp(d[i] - lp[i]) : 0.0;
      tpd = -std::log(sum);
      for (std::size_t i = 0; i < n; ++i) x[i] = big[i] / sum;
    }
    if (freeWater && !vapour && water < n && x[water] > 0.5) {
      x.assign(n, 0.0);
      x[water] = 1.0;
      tpd = m.LnPhi(false, x, t, p)[water] - d[water];
    }
    if (tpd < best) {
      best = tpd;
      *w = x;
    }
  }
  return best;
}

// The lowest tangent-plane distance (per RT) of a trial phase against the
// phases over a grid of the composition simplex (steps of 1/60, 1/1000 for
// two components), apart from the code's own trial starts. Beside free
// water (freeWater) a liquid mostly of water is that free water, pure.
double GridLowest(const Mixture& m, double t, double p, const std::vector<Phase>& phases, bool vapour,
                  bool freeWater) {
  const std::size_t n = m.Size();
  const std::size_t water = WaterOf(m);
  const std::vector<double> d = Potentials(m, t, p, phases);
  const int steps = n == 2 ? 1000 : 60;
  double lowest = INFINITY;
  const auto distance = [&](const std::vector<double>& w) -> double {
    const std::vector<double> lp = m.LnPhi(vapour, w, t, p);
    double tpd = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (w[i] <= 0) continue;
      if (!std::isfinite(d[i])) return INFINITY;
      tpd += w[i] * (std::log(w[i]) + lp[i] - d[i]);
    }
    return tpd;
  };
  std::vector<int> k(n, 0);
  for (k[0] = 0; k[0] <= steps; ++k[0]) {
    const int rest = steps - k[0];
    for (int j = 0; j <= (n == 3 ? rest : 0); ++j) {
      std::vector<double> w(n);
      w[0] = static_cast<double>(k[0]) / steps;
      if (n == 2) {
        w[1] = 1.0 - w[0];
      } else {
        w[1] = static_cast<double>(j) / steps;
        w[2] = static_cast<double>(rest - j) / steps;
      }
      if (freeWater && !vapour && water < n && w[water] > 0.5) {
        w.assign(n, 0.0);
        w[water] = 1.0;
      }
      lowest = std::min(lowest, distance(w));
    }
  }
  return lowest;
}

// ---------------------------------------------------------------------------
// A run and what it says.

struct Solved {
  int status = -1;
  std::string err;
  Json json;
};

Solved Solve(const std::string& args) {
  const brindle::testing::HlxrunResult run = RunHlxrun(args + " --solve --json", HlxrunOptions{.library = ""});
  return {run.status, run.err, Json::parse(run.out, nullptr, false)};
}

double Value(const Json& run, const std::string& path) {
  if (run.is_object() && run.contains("properties"))
    for (const Json& p : run["properties"])
      if (p.value("path", "") == path && p["value"].is_number()) return p["value"].get<double>();
  return NAN;
}

// The verdict on the flash at path.
Json Verdict(const Json& run, const std::string& path) {
  if (run.is_object() && run.contains("flashes"))
    for (const Json& f : run["flashes"])
      if (f.value("path", "") == path) return f;
  return Json();
}

// "NAME value" pairs and "NAME {C v, ...}" groups of a message's phases:
// fractions by name, compositions by "NAME(C)".
std::map<std::string, double> Numbers(const std::string& text) {
  std::map<std::string, double> out;
  static const std::regex group(R"(([A-Z][A-Z0-9_.()]*) \{([^}]*)\})"),
      pair(R"(([A-Z][A-Z0-9_.()+-]*) (-?[0-9][0-9.e+-]*))");
  std::string rest;
  std::size_t last = 0;
  for (std::sregex_iterator g(text.begin(), text.end(), group), end; g != end; ++g) {
    rest += text.substr(last, static_cast<std::size_t>(g->position()) - last);
    last = static_cast<std::size_t>(g->position() + g->length());
    const std::string inner = (*g)[2];
    for (std::sregex_iterator p(inner.begin(), inner.end(), pair); p != end; ++p)
      out[std::string((*g)[1]) + "(" + std::string((*p)[1]) + ")"] = std::stod((*p)[2]);
  }
  rest += text.substr(last);
  for (std::sregex_iterator p(rest.begin(), rest.end(), pair), end; p != end; ++p) out[(*p)[1]] = std::stod((*p)[2]);
  return out;
}

std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t a = text.find(from);
  if (a == std::string::npos) return "";
  const std::size_t b = text.find(to, a + from.size());
  return text.substr(a + from.size(), b == std::string::npos ? std::string::npos : b - a - from.size());
}

// The command line a message gives after `after` ("hlxrun ..."), as the
// shell reads it: to the first bracket or semicolon outside its quotes
// (the end of the words around it), "" where there is none.
std::string CommandAfter(const std::string& text, const std::string& after) {
  const std::size_t from = text.find(after);
  if (from == std::string::npos) return "";
  std::string command;
  bool quoted = false;
  for (std::size_t i = from + after.size(); i < text.size(); ++i) {
    if (text[i] == '\'') quoted = !quoted;
    if (!quoted && (text[i] == ')' || text[i] == ';')) break;
    command += text[i];
  }
  return command.rfind("hlxrun ", 0) == 0 ? command : "";
}

// A command line as a message prints it ("hlxrun ..."), run as the user
// would run it.
Solved RunAsPrinted(const std::string& command) {
  const brindle::testing::HlxrunResult run = RunHlxrun(command.substr(7), HlxrunOptions{.library = ""});
  return {run.status, run.err, Json::parse(run.out, nullptr, false)};
}

// The README's hlxrun command that holds key, continuation lines joined,
// as the runner's arguments (--solve taken out).
std::string ReadmeArgs(const std::string& key) {
  std::ifstream in(BRINDLE_README);
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find("./build/platform/hlxrun ");
    if (line.rfind("    ", 0) != 0 || at == std::string::npos) continue;
    std::string command = line.substr(at + std::string("./build/platform/hlxrun ").size());
    while (!command.empty() && command.back() == '\\' && std::getline(in, line))
      command = command.substr(0, command.size() - 1) + line;
    if (command.find(key) == std::string::npos) continue;
    const std::string library = "--library build/tests/libbrindle_params_fixture.so";
    if (const std::size_t from = command.find(library); from != std::string::npos)
      command.replace(from, library.size(), std::string("--library ") + PARAMS_FIXTURE_PATH);
    if (const std::size_t from = command.find(" --solve"); from != std::string::npos) command.erase(from, 8);
    return command;
  }
  return "";
}

// ---------------------------------------------------------------------------
// The cases.

const std::string kFixture = std::string("--library ") + PARAMS_FIXTURE_PATH + " ";
const std::string kBT = " --components BENZENE,TOLUENE", kWB = " --components WATER,BENZENE",
                  kWBT = " --components WATER,BENZENE,TOLUENE";

// T, P and the feed fixed on a flash's own state.
std::string State(double t, const std::vector<std::pair<std::string, double>>& z, const std::string& feed = "Z") {
  std::string out = " --set T.SPEC=Fixed --set T=" + std::to_string(t) + " --set P.SPEC=Fixed --set P=1.01325";
  for (const auto& [c, v] : z)
    out += " --set '" + feed + "(" + c + ").SPEC=Fixed' --set '" + feed + "(" + c + ")=" + std::to_string(v) + "'";
  return out;
}

// Water and benzene 0.3/0.7 at P 0.5 bar and VF 0.5 (T free).
const std::string kAtHalfABarAndHalfVapour =
    " --set P.SPEC=Fixed --set P=0.5 --set VF.SPEC=Fixed --set VF=0.5 --set T.SPEC=Free "
    "--set 'Z(WATER).SPEC=Fixed' --set 'Z(WATER)=0.3' --set 'Z(BENZENE).SPEC=Fixed' --set 'Z(BENZENE)=0.7'";

// A stream of water, benzene and toluene 0.05/0.6/0.35 at 1.01325 bar and
// H 0.0258486 GJ/kmol, its T free (started at 76.6 C).
const std::string kAtPressureAndEnthalpy =
    " --set P=1.01325 --set T.SPEC=Free --set H.SPEC=Fixed --set H=0.025848600105380197 --set T=76.595821"
    " --set 'FCR(WATER)=0.05' --set 'FCR(BENZENE)=0.6' --set 'FCR(TOLUENE)=0.35'";

struct Case {
  const char* name;
  std::string args;
  std::string path;       // of the flash judged
  const char* verdict;    // "stable", "warned", "not compared"
  std::string procedure;  // the --set that solves it by the property system ("": none)
  std::vector<std::string> fractions;  // its phase fractions, as the message names them
  bool holds = true;      // a warned flash whose phases can hold the stable state
  double within = 1e-7;   // of the stable state to the procedure basis's and the start's end
  std::string reason = "";  // what the warning says, or how why it was not compared begins
};

const std::vector<std::string> kVL{"VF", "LF"}, kVLL{"VF", "LF1", "LF2"}, kLL{"LF1", "LF2"};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      // Two phases: all vapour where 1 % liquid stands; the README's split.
      {"TwoPhaseMissesASmallLiquid", "PROPS_FLASH2" + kWBT + State(85, {{"WATER", 0.3}, {"BENZENE", 0.4}, {"TOLUENE", 0.3}}),
       "", "warned", "FLASHBASIS=Procedure", kVL},
      {"TwoPhaseAtTheSplit", "PROPS_FLASH2" + kBT + State(100, {{"BENZENE", 0.4}, {"TOLUENE", 0.6}}) +
       " --set 'X(BENZENE)=0.3' --set 'Y(BENZENE)=0.6'", "", "stable", "FLASHBASIS=Procedure", kVL},
      // Three phases by RIGOR (two liquids): the trivial root; the README's.
      {"ThreePhaseTrivialRoot", "PROPS_FLASH3" + kWB + State(25, {{"WATER", 0.4}, {"BENZENE", 0.6}}), "", "warned",
       "FLASHBASIS=Procedure", kVLL},
      {"ThreePhaseSplit", "PROPS_FLASH3 --components WATER,TOLUENE" + State(80, {{"WATER", 0.3}, {"TOLUENE", 0.7}}) +
       " --set 'X1(WATER)=0.01' --set 'X1(TOLUENE)=0.99' --set 'X2(WATER)=0.99' --set 'X2(TOLUENE)=0.01'",
       "", "stable", "FLASHBASIS=Procedure", kVLL},
      // Two liquids: the trivial root of water and benzene; of benzene and
      // toluene, which do not split, and of water below its solubility in
      // benzene, no warning.
      {"LiquidLiquidTrivialRoot", "PROPS_LLE" + kWB + State(25, {{"WATER", 0.4}, {"BENZENE", 0.6}}), "", "warned", "",
       kLL},
      // A start of the user's own, which the advised start replaces.
      {"LiquidLiquidFromTheUsersStart", "PROPS_LLE" + kWB + State(25, {{"WATER", 0.4}, {"BENZENE", 0.6}}) +
       " --set 'X1(WATER)=0.4' --set 'X1(BENZENE)=0.6' --set 'X2(WATER)=0.4' --set 'X2(BENZENE)=0.6'", "", "warned",
       "", kLL},
      // At 80 C the feed boils, which no liquid-liquid model holds.
      {"LiquidLiquidThatBoils", "PROPS_LLE" + kWB + State(80, {{"WATER", 0.4}, {"BENZENE", 0.6}}) +
       " --set 'X1(WATER)=0.01' --set 'X1(BENZENE)=0.99' --set 'X2(WATER)=0.99' --set 'X2(BENZENE)=0.01'", "",
       "warned", "", kLL, false},
      {"LiquidLiquidWithoutASplit", "PROPS_LLE" + kBT + State(25, {{"BENZENE", 0.4}, {"TOLUENE", 0.6}}), "", "stable",
       "", kLL},
      {"LiquidLiquidBelowTheSolubility", "PROPS_LLE" + kWB + State(25, {{"WATER", 0.001}, {"BENZENE", 0.999}}), "",
       "stable", "", kLL},
      // A liquid beside free water: a water-rich "liquid 1" of 6.5 % benzene;
      // the split of 40 % water.
      {"LiquidFreeWaterTooMuchBenzene", "PROPS_LWE" + kWB + State(25, {{"WATER", 0.9998}, {"BENZENE", 0.0002}}), "",
       "warned", "", kLL},
      {"LiquidFreeWaterSplit", "PROPS_LWE" + kWB + State(25, {{"WATER", 0.4}, {"BENZENE", 0.6}}), "", "stable", "",
       kLL},
      // The free-water flash: the README's; the stream's from its defaults.
      {"FreeWaterFlash", "PROPS_FLASH2W" + kWB +
       " --set P.SPEC=Fixed --set P=1.01325 --set VF.SPEC=Fixed --set VF=0.3 --set 'Z(WATER).SPEC=Fixed' "
       "--set 'Z(BENZENE).SPEC=Fixed' --set 'Z(WATER)=0.4' --set 'Z(BENZENE)=0.6' --set T=70 --set 'X1(WATER)=0.01' "
       "--set 'X1(BENZENE)=0.99' --set 'X2(WATER)=1' --set 'X2(BENZENE)=0' --set 'Y(WATER)=0.3' "
       "--set 'Y(BENZENE)=0.7'", "", "stable", "FLASHBASIS=ProcedurePV", kVLL},
      {"FreeWaterStreamMissesTheBenzeneLiquid", "MATERIALSTREAM" + kWB + " --set VALIDPHASES=Vapor-Liquid-FreeWater",
       "PFLASH2W(1)", "warned", "FLASHBASIS=Procedure", kVLL},
      // Bubble and dew points: a liquid that would split; the README's.
      {"BubblePointOfALiquidThatSplits", "PROPS_BUB2" + kWB +
       " --set P.SPEC=Fixed --set P=1.01325 --set 'X(WATER).SPEC=Fixed' --set 'X(WATER)=0.5' "
       "--set 'X(BENZENE).SPEC=Fixed' --set 'X(BENZENE)=0.5'", "", "warned", "", {}, false},
      {"BubblePoint", "PROPS_BUB2" + kBT +
       " --set P.SPEC=Fixed --set P=1.01325 --set 'X(BENZENE).SPEC=Fixed' --set 'X(BENZENE)=0.4' "
       "--set 'X(TOLUENE).SPEC=Fixed' --set 'X(TOLUENE)=0.6'", "", "stable", "", {}},
      {"DewPointSupersaturated", "PROPS_DEW2" + kWB +
       " --set P.SPEC=Fixed --set P=1.01325 --set 'Y(WATER).SPEC=Fixed' --set 'Y(WATER)=0.05' "
       "--set 'Y(BENZENE).SPEC=Fixed' --set 'Y(BENZENE)=0.95'", "", "warned", "", {}},
      {"DewPoint", "PROPS_DEW2" + kWB +
       " --set P.SPEC=Fixed --set P=1.01325 --set 'Y(WATER).SPEC=Fixed' --set 'Y(WATER)=0.05' "
       "--set 'Y(BENZENE).SPEC=Fixed' --set 'Y(BENZENE)=0.95' --set 'X(WATER)=0.001' --set 'X(BENZENE)=0.999' "
       "--set T=78", "", "stable", "", {}},
      // A flash with its vapour fraction fixed at 1, the dew point: from the
      // model's defaults it ends supersaturated in benzene. Its equations
      // smooth the switch between the phases, so their root keeps VF a
      // little below 1 (5e-6) and T within 5e-4 of the dew point's.
      {"DewPointOfATwoPhaseFlash", "PROPS_FLASH2" + kWB +
       " --set P.SPEC=Fixed --set P=1.01325 --set VFR.SPEC=Fixed --set VFR=1 --set T.SPEC=Free "
       "--set 'Z(WATER).SPEC=Fixed' --set 'Z(BENZENE).SPEC=Fixed' --set 'Z(WATER)=0.05' --set 'Z(BENZENE)=0.95'",
       "", "warned", "FLASHBASIS=ProcedurePV", kVL, true, 5e-4},
      // Enclosed: the README's two-phase flash on external state; water and
      // benzene in it, which split into two liquids it cannot hold.
      {"EnclosedAtTheSplit", kFixture + "FLASH2ENCLOSURE" + kBT + State(100, {{"BENZENE", 0.4}, {"TOLUENE", 0.6}}, "FLASH.Z") +
       " --set 'X(BENZENE)=0.3' --set 'Y(BENZENE)=0.6'", "FLASH", "stable", "FLASH.FLASHBASIS=Procedure", kVL},
      {"EnclosedTwoLiquids", kFixture + "FLASH2ENCLOSURE" + kWB + State(25, {{"WATER", 0.4}, {"BENZENE", 0.6}}, "FLASH.Z") +
       " --set 'X(WATER)=0.3' --set 'Y(WATER)=0.6'", "FLASH", "warned", "", kVL, false, 1e-7,
       "the three-phase flash PROPS_FLASH3 can (a vapour and two liquids) (could not be tried: the runner does not "
       "put another type in place of a flash that FLASH2ENCLOSURE holds)"},
      // Bubble points of a liquid that splits: at a given T (the bubble
      // pressure), of a two-phase flash with VFR fixed at 0 on its own, and
      // enclosed.
      {"BubblePressureOfALiquidThatSplits", "PROPS_BUB2" + kWB +
       " --set T.SPEC=Fixed --set T=60 --set P.SPEC=Free --set 'X(WATER).SPEC=Fixed' --set 'X(WATER)=0.5' "
       "--set 'X(BENZENE).SPEC=Fixed' --set 'X(BENZENE)=0.5'", "", "warned", "", {}, false, 1e-7,
       "the three-phase flash PROPS_FLASH3 with VFR fixed at 0 can (a vapour and two liquids): on the procedure "
       "basis it reaches VF 5.0000000000"},
      {"BubblePointOfATwoPhaseFlashThatSplits", "PROPS_FLASH2" + kWB +
       " --set P.SPEC=Fixed --set P=1.01325 --set VFR.SPEC=Fixed --set VFR=0 --set T.SPEC=Free "
       "--set 'Z(WATER).SPEC=Fixed' --set 'Z(WATER)=0.5' --set 'Z(BENZENE).SPEC=Fixed' --set 'Z(BENZENE)=0.5'", "",
       "warned", "", kVL, false, 1e-7, "--set VFR.SPEC=Fixed --set VFR=0 --set T.SPEC=Free"},
      {"EnclosedBubblePointThatSplits", kFixture + "FLASH2ENCLOSURE" + kWB +
       " --set P.SPEC=Fixed --set P=1.01325 --set FLASH.VFR.SPEC=Fixed --set FLASH.VFR=0 "
       "--set 'FLASH.Z(WATER).SPEC=Fixed' --set 'FLASH.Z(WATER)=0.5' --set 'FLASH.Z(BENZENE).SPEC=Fixed' "
       "--set 'FLASH.Z(BENZENE)=0.5'", "FLASH", "warned", "", kVL, false, 1e-7,
       "(could not be tried: the runner does not put another type in place of a flash that FLASH2ENCLOSURE holds)"},
      // Streams: water and benzene at 25 C; benzene and toluene at 100 C.
      {"StreamTwoLiquids", "MATERIALSTREAM" + kWB, "PFLASH2(1)", "warned", "", kVL, false},
      {"Stream", "MATERIALSTREAM" + kBT + " --set T=100 --set P=1.01325", "PFLASH2(1)", "stable",
       "FLASHBASIS=Procedure", kVL},
      // Off equilibrium by design, and a phase the property system lacks.
      {"Efficiencies", "PROPS_FLASH2" + kBT + State(100, {{"BENZENE", 0.4}, {"TOLUENE", 0.6}}) +
       " --set 'X(BENZENE)=0.3' --set 'Y(BENZENE)=0.6' --set 'EFF(BENZENE)=0.7' --set 'EFF(TOLUENE)=0.7'", "",
       "not compared", "", {}},
      {"LocalProperties", "PROPS_FLASH2" + kBT + " --set PROPMODE=Local" +
       State(100, {{"BENZENE", 0.4}, {"TOLUENE", 0.6}}) + " --set 'X(BENZENE)=0.3' --set 'Y(BENZENE)=0.6'", "",
       "stable", "FLASHBASIS=Procedure", kVL},
      {"FourPhasePolymer", "README:FLASH4ENCLOSURE", "FLASH", "not compared", "", {}},
      // Concentrations 1.05 times the molar density of the liquid of their
      // proportions (benzene and toluene 0.5/0.5 at 25 C, 2 x 0.5 /
      // (0.5 x 0.08941 + 0.5 x 0.10685) = 10.1905635 kmol/m3): the stream's
      // flash holds a feed Z that sums to 1.05, whose phases are no mixture.
      {"StreamConcentrationsOffTheirDensity", "MATERIALSTREAM" + kBT +
       " --set COMPBASIS=Mole-Conc --set 'C(BENZENE)=5.35004585754' --set 'C(TOLUENE)=5.35004585754'", "PFLASH2(1)",
       "not compared", "", {}, true, 1e-7, "its feed Z sums to 1.05"},
      // Between the three-phase point (69.2 C) and the water's dew point
      // (76.2 C) a water liquid stands beside the vapour; below it two
      // liquids without vapour, also of a feed that is nearly all water.
      {"ThreePhaseProcedureKeepsTheWaterLiquid", "PROPS_FLASH3" + kWB + State(72, {{"WATER", 0.4}, {"BENZENE", 0.6}}) +
       " --set FLASHBASIS=Procedure", "", "stable", "", kVLL},
      {"ThreePhaseProcedureBelowTheThreePhasePoint", "PROPS_FLASH3" + kWB +
       State(69.185684, {{"WATER", 0.999}, {"BENZENE", 0.001}}) + " --set FLASHBASIS=Procedure", "", "stable", "",
       kVLL},
      // Two liquids of water and toluene without vapour: the flash gives the
      // absent vapour's fraction as 0, which VF at its bound takes.
      {"ThreePhaseProcedureTwoLiquidsWithoutVapour", "PROPS_FLASH3 --components WATER,TOLUENE" +
       State(60, {{"WATER", 0.5}, {"TOLUENE", 0.5}}) + " --set FLASHBASIS=Procedure", "", "stable", "", kVLL},
      // Just below their three-phase point (84.36 C), where a vapour beside
      // the toluene liquid stands a thousandth of RT above the two liquids.
      {"ThreePhaseProcedureJustBelowTheThreePhasePoint", "PROPS_FLASH3 --components WATER,TOLUENE" +
       State(84.358973, {{"WATER", 0.3}, {"TOLUENE", 0.7}}) + " --set FLASHBASIS=Procedure", "", "stable", "", kVLL},
      {"StreamOfThreePhasesJustBelowTheThreePhasePoint", "MATERIALSTREAM --components WATER,TOLUENE"
       " --set T=84.358973 --set P=1.01325 --set 'FCR(WATER)=0.3' --set 'FCR(TOLUENE)=0.7'"
       " --set VALIDPHASES=Vapor-Liquid-Liquid --set FLASHBASIS=Procedure", "PFLASH3(1)", "stable", "", kVLL},
      {"TwoPhaseProcedureKeepsTheWaterLiquid", "PROPS_FLASH2" + kWB + State(72, {{"WATER", 0.4}, {"BENZENE", 0.6}}) +
       " --set FLASHBASIS=Procedure", "", "stable", "", kVL},
      // Just above pure water's dew point (76.2545 C) a water-rich liquid
      // that holds a little benzene still forms (up to 76.2718 C): the
      // flashes that settle free water hold it as their first liquid. Far
      // below it, a feed of nearly all water leaves free water beside the
      // vapour and no organic liquid, not even a trace.
      {"ThreePhaseDecantJustAboveTheWatersDewPoint", "PROPS_FLASH3" + kWB +
       State(76.261844, {{"WATER", 0.4}, {"BENZENE", 0.6}}) + " --set FLASHBASIS=Procedure --set RIGOR=DECANT", "",
       "stable", "", kVLL},
      {"FreeWaterFlashJustAboveTheWatersDewPoint", "PROPS_FLASH2W" + kWB +
       State(76.261844, {{"WATER", 0.4}, {"BENZENE", 0.6}}) + " --set FLASHBASIS=Procedure", "", "stable", "", kVLL},
      {"FreeWaterFlashOfNearlyAllWater", "PROPS_FLASH2W" + kWB +
       " --set T.SPEC=Fixed --set T=60 --set P.SPEC=Fixed --set P=0.5 --set 'Z(WATER).SPEC=Fixed' "
       "--set 'Z(BENZENE).SPEC=Fixed' --set 'Z(WATER)=0.999' --set 'Z(BENZENE)=0.001' --set FLASHBASIS=Procedure", "",
       "stable", "", kVLL},
      // The equation basis misses it, and its advice keeps T as given.
      {"ThreePhaseMissesTheWaterLiquid", "PROPS_FLASH3" + kWB + State(72, {{"WATER", 0.4}, {"BENZENE", 0.6}}), "",
       "warned", "FLASHBASIS=Procedure", kVLL, true, 1e-7, "converged at T 72 and P 1.01325 to VF"},
      // RIGOR goes to the procedure calls alone: the equations split two
      // full liquids, which the procedure basis splits with RIGOR FULL.
      {"ThreePhaseDecantsOnItsProcedureAlone", "PROPS_FLASH3" + kWB + " --set RIGOR=DECANT" +
       State(25, {{"WATER", 0.4}, {"BENZENE", 0.6}}), "", "warned", "", kVLL, true, 1e-7,
       ". --set FLASHBASIS=Procedure --set RIGOR=FULL reaches it."},
      // Its FLASHBASIS given on the command line, which gives each value
      // once: the basis advised comes with the whole command line.
      {"TwoPhaseMissesASmallLiquidOnItsGivenBasis", "PROPS_FLASH2" + kWBT +
       State(85, {{"WATER", 0.3}, {"BENZENE", 0.4}, {"TOLUENE", 0.3}}) + " --set FLASHBASIS=Equation", "", "warned", "",
       kVL, true, 1e-7,
       ". --set FLASHBASIS=Procedure reaches it. (In place of the command line's --set FLASHBASIS=Equation: hlxrun "
       "PROPS_FLASH2 --components WATER,BENZENE,TOLUENE --set T.SPEC=Fixed --set T=85.000000"},
      {"FixedTemperatureAsGiven", "PROPS_FLASH2" + kWB + State(59.228, {{"WATER", 0.4}, {"BENZENE", 0.6}}), "",
       "warned", "", kVL, false, 1e-7, "converged at T 59.228 and P 1.01325 to "},
      // From a start beside the water liquid, water and benzene 0.5/0.5 at
      // 25 C end at a vapour of nearly all the benzene beside it (VF 0.514),
      // G/RT -1.7385 by the data (Antoine, NRTL, an ideal gas; against each
      // pure gas at 1 bar), above the feed as one liquid, -2.1301:
      // the least a vapour and one liquid reach there (a grid of splits
      // finds none lower), the best its phases can take.
      {"TwoPhaseAtBestTheFeedAsOneLiquid", "PROPS_FLASH2" + kWB + State(25, {{"WATER", 0.5}, {"BENZENE", 0.5}}) +
       " --set 'X(WATER)=0.996' --set 'X(BENZENE)=0.004' --set 'Y(WATER)=0.03' --set 'Y(BENZENE)=0.97' --set VF=0.5 "
       "--set LF=0.5", "", "warned", "", kVL, false, 1e-7,
       "at the best they can take, VF 0, LF 1 (X {WATER 0.5, BENZENE 0.5}) at T 25 and P 1.01325, a liquid of "},
      // A stream's flash takes the stream's fixed T, which its words keep.
      {"StreamFixedTemperatureAsGiven", "MATERIALSTREAM" + kWB +
       " --set T=69.089482 --set P=1.01325 --set 'FCR(WATER)=1' --set 'FCR(BENZENE)=9'", "PFLASH2(1)", "warned", "",
       kVL, false, 1e-7, " at T 69.089482 and P 1.01325, a liquid of WATER "},
      // A stream at its P and H (water, benzene and toluene 0.05/0.6/0.35,
      // H 0.0258486 GJ/kmol): its flash's equations end at 57.49 C with one
      // liquid twice, where the state at that H is two liquids at
      // 73.595821 C (LF1 0.9539516, by the data: Antoine, NRTL, the ideal
      // gas's enthalpy and the liquids' from their vapour pressures). Of two
      // phases, the three-phase holder reaches it at that H too.
      {"ThreePhaseStreamAtItsPressureAndEnthalpy", "MATERIALSTREAM" + kWBT + kAtPressureAndEnthalpy +
       " --set VALIDPHASES=Vapor-Liquid-Liquid", "PFLASH3(1)", "warned", "FLASHBASIS=ProcedurePH", kVLL, true, 1e-7,
       "}) at T 73.595821. --set FLASHBASIS=ProcedurePH reaches it."},
      {"StreamAtItsPressureAndEnthalpyOfTwoLiquids", "MATERIALSTREAM" + kWBT + kAtPressureAndEnthalpy, "PFLASH2(1)",
       "warned", "", kVL, false, 1e-7, "at T 73.595821, from the command line hlxrun "},
      // Below their bubble point from its defaults a three-phase stream ends
      // all vapour (0.3/0.4/0.3 at 60 C): what reaches the two liquids leads
      // its words.
      {"ThreePhaseStreamFromItsDefaults", "MATERIALSTREAM" + kWBT +
       " --set T=60 --set P=1.01325 --set 'FCR(WATER)=0.3' --set 'FCR(BENZENE)=0.4' --set 'FCR(TOLUENE)=0.3'"
       " --set VALIDPHASES=Vapor-Liquid-Liquid", "PFLASH3(1)", "warned", "FLASHBASIS=Procedure", kVLL, true, 1e-7,
       "PFLASH3(1): --set FLASHBASIS=Procedure reaches the stable state (the runner tried it); the Equation basis "
       "converged at T 60 "},
      // A dew point at a given temperature: the stable root is at another
      // pressure, the temperature kept.
      {"DewPressure", "PROPS_DEW2" + kWB +
       " --set T.SPEC=Fixed --set T=60 --set P.SPEC=Free --set 'Y(WATER).SPEC=Fixed' --set 'Y(WATER)=0.05' "
       "--set 'Y(BENZENE).SPEC=Fixed' --set 'Y(BENZENE)=0.95'", "", "warned", "", {}, true, 1e-7,
       "} at P 0.54908600101"},
      // Off equilibrium by design, each from its values; and efficiencies
      // that hold nothing off it.
      {"FreeWaterScalarEfficiency", "PROPS_FLASH2W" + kWB +
       " --set P.SPEC=Fixed --set P=1.01325 --set VF.SPEC=Fixed --set VF=0.3 --set 'Z(WATER).SPEC=Fixed' "
       "--set 'Z(BENZENE).SPEC=Fixed' --set 'Z(WATER)=0.4' --set 'Z(BENZENE)=0.6' --set T=70 --set 'X1(WATER)=0.01' "
       "--set 'X1(BENZENE)=0.99' --set 'X2(WATER)=1' --set 'X2(BENZENE)=0' --set 'Y(WATER)=0.3' "
       "--set 'Y(BENZENE)=0.7' --set EFF2=0.5", "", "not compared", "", {}, true, 1e-7,
       "EFF2 is 0.5 while LF2 is 0.3449"},
      {"LiquidFreeWaterEfficiency", "PROPS_LWE" + kWB + State(25, {{"WATER", 0.4}, {"BENZENE", 0.6}}) + " --set EFF=0.8",
       "", "not compared", "", {}, true, 1e-7, "EFF is 0.8 while LF2 is 0.3978"},
      // A distribution of the model's own: off equilibrium by design where
      // it leaves the liquids apart (standard volumes of water and benzene,
      // the README's correlation), judged where it does not (standard
      // volumes all alike, the model's defaults).
      {"LiquidLiquidOnStandardVolumes", "PROPS_LLE" + kWB + State(25, {{"WATER", 0.4}, {"BENZENE", 0.6}}) +
       " --set 'X1(WATER)=0.01' --set 'X1(BENZENE)=0.99' --set 'X2(WATER)=0.99' --set 'X2(BENZENE)=0.01' "
       "--set KLLBASIS=StdVol --set 'VLSTDC(WATER)=0.018' --set 'VLSTDC(BENZENE)=0.089'", "", "not compared", "", {},
       true, 1e-7,
       "KLLBASIS is StdVol: its distribution relates the liquids' StdVol fractions by the mole fractions' "
       "coefficients, which holds the liquids off equilibrium by design (BENZENE's chemical potentials in X1 and X2 "
       "are 1.58"},
      {"LiquidLiquidOnStandardVolumesAllAlike", "PROPS_LLE" + kWB + State(25, {{"WATER", 0.4}, {"BENZENE", 0.6}}) +
       " --set 'X1(WATER)=0.01' --set 'X1(BENZENE)=0.99' --set 'X2(WATER)=0.99' --set 'X2(BENZENE)=0.01' "
       "--set KLLBASIS=StdVol", "", "stable", "", kLL},
      {"LiquidLiquidCorrelation", "README:KLLSPEC=KLL correlation", "", "not compared", "", {}, true, 1e-7,
       "KLLSPEC is KLL correlation: its distribution coefficients come from the correlation KLL_A to KLL_D, not from "
       "the property system, which holds the liquids off equilibrium by design (BENZENE's chemical potentials in X1 "
       "and X2 are 2.53"},
      // The smoothing holds a liquid of 7.9e-4, below FLASHSMOOTHTOL (2e-3)
      // and so absent, beside a vapour of VF 0.99921 whose Y sums to
      // 1.0004996: it allows 2e-3/(4 * 0.99921) + 0.0004996 = 0.0010 RT,
      // and the liquid of the stable state (VF 0.989785, 1 % liquid) forms
      // from the vapour at -0.0076 RT, far beyond it.
      {"SmoothedSwitch", "PROPS_FLASH2" + kWBT + State(85, {{"WATER", 0.3}, {"BENZENE", 0.4}, {"TOLUENE", 0.3}}) +
       " --set FLASHBASIS=SmoothEquation --set FLASHSMOOTHTOL=2e-3", "", "warned", "", kVL, true, 1e-7,
       "farther off than the 0.000999999999"},
      // Water and benzene 0.1/0.9 at 69 C, below their three-phase point:
      // the smoothing (FLASHSMOOTHTOL 1e-2) holds a liquid of 0.0035, absent
      // within it, beside a vapour of VF 0.9965 whose Y sums to 1.00249,
      // which allows 1e-2/(4 * 0.9965) + 0.00249 = 0.0050 RT. A benzene
      // liquid forms from the vapour at -0.25 RT
      // (HlxrunFlash.TheMissedPhasesAreTheOnesTheDataGive), and the stable
      // state is two liquids, which its phases cannot hold.
      {"SmoothedSwitchFarBelowTheThreePhasePoint", "PROPS_FLASH2" + kWB +
       State(69, {{"WATER", 0.1}, {"BENZENE", 0.9}}) + " --set FLASHBASIS=SmoothEquation --set FLASHSMOOTHTOL=1e-2",
       "", "warned", "", kVL, false, 1e-7, "RT), farther off than the 0.00500000000"},
      // The smoothing leaves a vapour of 2.8e-7 whose Y sums to 0.108: within
      // FLASHSMOOTHTOL (1e-6) of absent, so the liquid left is judged.
      {"SmoothedSwitchWithinItsTolerance", "PROPS_FLASH2" + kWB + State(20, {{"WATER", 0.001}, {"BENZENE", 0.999}}) +
       " --set 'X(WATER)=0.001' --set 'X(BENZENE)=0.999' --set 'Y(WATER)=0.001' --set 'Y(BENZENE)=0.999'"
       " --set FLASHBASIS=SmoothEquation", "", "stable", "", kVL},
      // All vapour where a water liquid stands (water and toluene 0.9/0.1 at
      // 96 C): the smoothed fractions sum to 1 only within FLASHSMOOTHTOL,
      // the stable state is of the feed Z all the same (by the lever rule
      // from its phases, VF (0.99990736 - 0.9)/(0.99990736 - 0.86493816)
      // = 0.7402234049), and the smoothed root lies 3e-6 off it.
      {"SmoothedSwitchMissesTheWaterLiquid", "PROPS_FLASH2 --components WATER,TOLUENE" +
       State(96, {{"WATER", 0.9}, {"TOLUENE", 0.1}}) +
       " --set 'X(WATER)=0.001' --set 'X(TOLUENE)=0.999' --set 'Y(WATER)=0.9' --set 'Y(TOLUENE)=0.1'"
       " --set FLASHBASIS=SmoothEquation", "", "warned", "", kVL, true, 1e-5,
       "The stable state of its phases is VF 0.7402234049"},
      // Nearly all vapour of the feed where a water liquid forms from it at
      // -0.75 RT (the stable state: two liquids at 59.236 C): the smoothing
      // holds its liquid of 2e-6 off equilibrium, but the vapour lies far
      // off the stable state, which the phase that forms from it shows.
      {"SmoothedSwitchFarOffTheStableState", "PROPS_FLASH2" + kWB + State(59.236, {{"WATER", 0.4}, {"BENZENE", 0.6}}) +
       " --set 'X(WATER)=0.3' --set 'Y(WATER)=0.6' --set FLASHBASIS=SmoothEquation", "", "warned", "", kVL, false, 1e-7,
       "RT by which the smoothing of its equations (FLASHSMOOTHTOL 1e-06) holds a state off equilibrium by design (its "
       "X sums to 0.87248"},
      // Just above the three-phase point (69.2357 C) the same feed from the
      // same start ends nearly all vapour, from which a water liquid forms;
      // the start at the stable state (VF 0.8529) ends within 7e-7 of it,
      // inside ten times FLASHSMOOTHTOL (1e-5), where the smoothing alone
      // holds it off equilibrium: the start reaches it.
      {"SmoothedStartReachesWithinItsSmoothing", "PROPS_FLASH2" + kWB +
       State(69.245684, {{"WATER", 0.4}, {"BENZENE", 0.6}}) + " --set 'X(WATER)=0.3' --set 'Y(WATER)=0.6' "
       "--set FLASHBASIS=SmoothEquation", "", "warned", "", kVL, true, 1e-5,
       "The SmoothEquation basis reaches it (each fraction within ten times its FLASHSMOOTHTOL 1e-06, as its "
       "smoothing allows) from the start"},
      // All vapour at VFR 1 but for 5e-6 of liquid (the phase factors'
      // smoothing), 20 K below the dew point (87.99 C), from which a toluene
      // liquid forms. The procedure basis's run is refused where its flash at
      // the start's VF 0.5 has two liquids: what holds them is said as a user
      // run says it, not as the trial's own run would (it tries nothing).
      {"TwoPhaseAtAVapourFractionOfOneBelowItsDewPoint", "PROPS_FLASH2 --components WATER,TOLUENE"
       " --set P.SPEC=Fixed --set P=1.01325 --set 'Z(WATER).SPEC=Fixed' --set 'Z(WATER)=0.5' --set "
       "'Z(TOLUENE).SPEC=Fixed' --set 'Z(TOLUENE)=0.5' --set T=60 --set 'X(WATER)=0.3' --set 'Y(WATER)=0.6' "
       "--set VFR.SPEC=Fixed --set VFR=1.0", "", "warned", "", kVL, true, 1e-5,
       "which a two-phase flash cannot hold; run the three-phase flash PROPS_FLASH3 with the same --set of its "
       "specification, its feed and FLASHBASIS."},
      // Nearly all water there: the smoothing leaves a vapour of 1.3e-6
      // whose Y sums to 0.80, which puts its potentials ln(1/0.80) = 0.22 RT
      // above the liquid's; a benzene liquid forms from the liquid, the phase
      // of the lowest potentials, at -0.2 RT, far beyond what the liquid's
      // own smoothing allows (FLASHSMOOTHTOL/4 over LF, and its X's sum off
      // 1 by as much: 5e-7 RT).
      {"SmoothedSwitchBesideASecondLiquid", "PROPS_FLASH2" + kWB + State(59.236, {{"WATER", 0.999}, {"BENZENE", 0.001}}) +
       " --set 'X(WATER)=0.3' --set 'Y(WATER)=0.6' --set FLASHBASIS=SmoothEquation", "", "warned", "", kVL, false, 1e-7,
       "RT by which the smoothing of its equations (FLASHSMOOTHTOL 1e-06) holds a state off equilibrium by design (its "
       "Y sums to 0.8028"},
      // A vapour and a benzene liquid at VF 0.39 (T free) from which a water
      // liquid forms at -2.5e-6 RT: within what the smoothing allows. Its
      // switch holds the sums at 1 + FLASHSMOOTHTOL/4 (1 - LF/VF) for Y
      // (1 - 1.41e-6: off 1, the vapour held off equilibrium by design) and
      // 1 + FLASHSMOOTHTOL/4 (1 - VF/LF) for X (1 + 9.02e-7). Both phases
      // hold more than FLASHSMOOTHTOL and are taken as present, which allows
      // the larger of 1e-5/(4 * 0.61) + 9.02e-7 = 5.0e-6 and
      // 1e-5/(4 * 0.39) + 1.41e-6 = 7.8e-6 RT. The sums' ratio puts the
      // root 8.6e-5 K below the three-phase point (69.23569 C), which the
      // Equation basis reaches from the same values and holds stable.
      {"SmoothedSwitchWithinWhatItsSmoothingAllows", "PROPS_FLASH2" + kWB +
       " --set P.SPEC=Fixed --set P=1.01325 --set VF.SPEC=Fixed --set VF=0.39 --set T.SPEC=Free "
       "--set 'Z(WATER).SPEC=Fixed' --set 'Z(WATER)=0.1185199' --set 'Z(BENZENE).SPEC=Fixed' "
       "--set 'Z(BENZENE)=0.8814801' --set FLASHBASIS=SmoothEquation --set FLASHSMOOTHTOL=1e-5", "", "not compared", "",
       {}, true, 1e-7,
       "FLASHBASIS is SmoothEquation (FLASHSMOOTHTOL 1e-05): its equations smooth the switch between the phases, "
       "which holds it off equilibrium by design (its Y sums to 0.99999858974"},
      // The electrolyte flash calls no flash routine: its Procedure basis
      // smooths the switch as SmoothEquation does, which leaves a vapour of
      // 3.9e-5 below the brine's boiling point (100.277 C).
      {"ElectrolyteProcedureSmoothsItsSwitch", "PROPS_EFLASH --components WATER,NACL --set MATERIALBALANCE=Yes" +
       State(100.1, {{"WATER", 0.99}, {"NACL", 0.01}}, "ZF") + " --set FLASHBASIS=Procedure", "", "not compared", "",
       {}, true, 1e-7, "FLASHBASIS is Procedure (FLASHSMOOTHTOL 1e-06): its equations smooth the switch"},
      {"PolymerDecant", "PROPS_FLASH3 --components WATER,TOLUENE" + State(80, {{"WATER", 0.3}, {"TOLUENE", 0.7}}) +
       " --set FLASHBASIS=Procedure --set POLYMERPROP=Yes --set ZMOMC.SPEC=Fixed --set SMOMC.SPEC=Fixed", "",
       "not compared", "", {}, true, 1e-7, "POLYMERPROP is Yes: the Procedure basis's polymer flash settles"},
      {"MurphreeEfficiencies", "PROPS_FLASH3 --components WATER,TOLUENE" + State(80, {{"WATER", 0.3}, {"TOLUENE", 0.7}}) +
       " --set 'X1(WATER)=0.01' --set 'X1(TOLUENE)=0.99' --set 'X2(WATER)=0.99' --set 'X2(TOLUENE)=0.01'"
       " --set EFFTYPE=Murphree --set 'YIN(WATER).SPEC=Fixed' --set 'YIN(TOLUENE).SPEC=Fixed' --set 'YIN(WATER)=0.5'"
       " --set 'YIN(TOLUENE)=0.5' --set 'EFF1(WATER)=0.8'", "", "not compared", "", {}, true, 1e-7,
       "EFFTYPE is Murphree and EFF1(WATER) is 0.8 while LF1 is 0.70"},
      {"MurphreeAtEquilibrium", "PROPS_FLASH3 --components WATER,TOLUENE" + State(80, {{"WATER", 0.3}, {"TOLUENE", 0.7}}) +
       " --set 'X1(WATER)=0.01' --set 'X1(TOLUENE)=0.99' --set 'X2(WATER)=0.99' --set 'X2(TOLUENE)=0.01'"
       " --set EFFTYPE=Murphree --set 'YIN(WATER).SPEC=Fixed' --set 'YIN(TOLUENE).SPEC=Fixed' --set 'YIN(WATER)=0.5'"
       " --set 'YIN(TOLUENE)=0.5'", "", "stable", "FLASHBASIS=Procedure", kVLL},
      // At a given vapour fraction that three phases alone hold (water and
      // benzene at their three-phase point, 0.5 bar): the three-phase flash
      // on the procedure basis reaches them (the two-phase flash says why it
      // cannot: HlxrunFlash.ATwoPhaseFlashSaysWhyAVapourFractionNeedsThreePhases).
      {"ThreePhaseAtAGivenVapourFraction", "PROPS_FLASH3" + kWB + kAtHalfABarAndHalfVapour +
       " --set FLASHBASIS=ProcedurePV", "", "stable", "", kVLL},
      {"EfficiencyOfAnAbsentLiquid", "PROPS_FLASH3 --components WATER,TOLUENE" +
       State(88, {{"WATER", 0.3}, {"TOLUENE", 0.7}}) +
       " --set 'X1(WATER)=0.01' --set 'X1(TOLUENE)=0.99' --set 'X2(WATER)=0.99' --set 'X2(TOLUENE)=0.01'"
       " --set 'EFF2(WATER)=0.9'", "", "stable", "FLASHBASIS=Procedure", kVLL},
  };
  return cases;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The advice keeps the user's problem: each of T, P, VF, VFR and the
// compositions that the run holds fixed is fixed at the same value in the
// advised run (a bubble or dew point's given composition, givenAsFeed, as
// the three-phase flash's feed Z).
void ExpectFixedKept(const Json& run, const Json& advised, bool givenAsFeed) {
  std::map<std::string, Json> of;
  for (const Json& p : advised.value("properties", Json::array())) of[p.value("path", "")] = p;
  int kept = 0;
  for (const Json& p : run.value("properties", Json::array())) {
    std::string path = p.value("path", "");
    const std::string name = path.substr(0, path.find('('));
    if (p.value("spec", "") != "Fixed" || !p["value"].is_number() ||
        (name != "T" && name != "P" && name != "VF" && name != "VFR" && name != "Z" && name != "X" && name != "Y" &&
         name.rfind("FLASH.", 0) != 0))
      continue;
    if (givenAsFeed && (name == "X" || name == "Y")) path = "Z" + path.substr(1);
    const auto found = of.find(path);
    ASSERT_NE(found, of.end()) << path;
    EXPECT_EQ(found->second.value("spec", ""), "Fixed") << path;
    EXPECT_EQ(found->second["value"], p["value"]) << path;
    ++kept;
  }
  EXPECT_GT(kept, 0);
}

class Flash : public ::testing::TestWithParam<Case> {};

// The value of a member of the flash at path (its own, or the enclosing
// model's it links to).
double Member(const Json& run, const std::string& path, const std::string& name) {
  const double own = path.empty() ? NAN : Value(run, path + "." + name);
  return std::isfinite(own) ? own : Value(run, name);
}

// A stable flash's phases as its run ended: T, P and each phase present
// (the bubble or dew point's given one alone), with its mixture.
struct GridState {
  Mixture mixture;
  double t = NAN, p = NAN;
  std::vector<Phase> phases;
  bool freeWater = false;
};

GridState GridOf(const Json& run, const Case& c, const std::string& args) {
  GridState out;
  const std::string list = Between(args, "--components ", " ");
  for (std::size_t at = 0; at <= list.size();) {
    const std::size_t comma = std::min(list.find(',', at), list.size());
    out.mixture.names.push_back(list.substr(at, comma - at));
    at = comma + 1;
  }
  out.t = Member(run, c.path, "T");
  out.p = Member(run, c.path, "P");
  const std::string name = c.name;
  out.freeWater = name.find("FreeWater") != std::string::npos;
  const auto composition = [&](const std::string& of) {
    std::vector<double> x;
    for (const std::string& component : out.mixture.names) x.push_back(Member(run, c.path, of + "(" + component + ")"));
    return x;
  };
  if (c.fractions.empty()) {
    const bool dew = name.find("Dew") != std::string::npos;
    out.phases.push_back({dew, composition(dew ? "Y" : "X")});
    return out;
  }
  for (const std::string& f : c.fractions) {
    const double amount = Member(run, c.path, f);
    const std::string of = f == "VF" ? "Y" : f == "LF" ? "X" : "X" + f.substr(2);
    if (amount > 1e-12) out.phases.push_back({f == "VF", composition(of), out.freeWater && f == "LF2"});
  }
  return out;
}

TEST_P(Flash, IsJudgedByWhetherAPhaseWouldForm) {
  const Case& c = GetParam();
  const std::string args = c.args.rfind("README:", 0) == 0 ? ReadmeArgs(c.args.substr(7)) : c.args;
  ASSERT_FALSE(args.empty()) << c.args;
  const Solved run = Solve(args);
  // A run that does not converge has judged nothing.
  ASSERT_EQ(run.status, 0) << c.args << "\n" << run.err;
  // A trial's words of itself are its own.
  EXPECT_EQ(run.err.find("itself a trial"), std::string::npos) << run.err;
  const Json verdict = Verdict(run.json, c.path);
  ASSERT_TRUE(verdict.is_object()) << run.json.value("flashes", Json()).dump();
  EXPECT_EQ(verdict.value("verdict", ""), c.verdict) << verdict.dump();

  Solved procedure;
  if (!c.procedure.empty()) {
    procedure = Solve(args + " --set " + c.procedure);
    ASSERT_EQ(procedure.status, 0) << procedure.err;
    EXPECT_EQ(Verdict(procedure.json, c.path).value("verdict", ""), "stable") << procedure.err;
  }
  if (std::string(c.verdict) == "not compared") {
    // Said why, in the object and as one line on standard error.
    const std::string why = verdict.value("why", "");
    EXPECT_FALSE(why.empty());
    if (!c.reason.empty()) {
      EXPECT_EQ(why.rfind(c.reason, 0), 0u) << why;
    }
    EXPECT_NE(run.err.find("was not compared with the property system's: " + why.substr(0, 40)), std::string::npos)
        << run.err;
    EXPECT_FALSE(run.json["solve"].contains("warnings"));
    return;
  }
  if (std::string(c.verdict) == "stable") {
    EXPECT_FALSE(verdict.contains("warning"));
    EXPECT_EQ(run.err.find("would form"), std::string::npos) << run.err;
    // No phase forms from its phases anywhere on a grid of compositions.
    const GridState grid = GridOf(run.json, c, args);
    ASSERT_FALSE(grid.phases.empty()) << c.name;
    for (const bool vapour : {true, false})
      EXPECT_GT(GridLowest(grid.mixture, grid.t, grid.p, grid.phases, vapour, grid.freeWater), -1e-6)
          << (vapour ? "vapour" : "liquid");
    for (const std::string& f : c.fractions) {
      if (c.procedure.empty()) break;
      EXPECT_NEAR(Member(run.json, c.path, f), Member(procedure.json, c.path, f), 1e-6) << f;
    }
    return;
  }

  const std::string warning = verdict.value("warning", "");
  ASSERT_FALSE(warning.empty());
  if (!c.reason.empty()) {
    EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;
  }
  EXPECT_NE(run.err.find(warning.substr(0, 80)), std::string::npos) << run.err;
  ASSERT_TRUE(run.json["solve"].contains("warnings"));
  EXPECT_EQ(run.json["solve"]["warnings"].size(), 1u);

  // The reached state, as the solve gave it: every number exact.
  const std::string reachedText = Between(warning, "converged at ", ", from which ");
  const std::map<std::string, double> reached = Numbers(reachedText);
  ASSERT_FALSE(reached.empty()) << warning;
  std::vector<Phase> phases;
  std::map<std::string, std::size_t> phaseOf;
  Mixture m;
  for (const auto& [name, value] : reached) {
    if (name == "T" || name == "P") {
      // A given T or P as given: the solve's value but for the host's
      // round trip through kelvin.
      EXPECT_NEAR(value, Member(run.json, c.path, name), 1e-12 * std::fabs(value)) << name;
      continue;
    }
    EXPECT_EQ(value, Member(run.json, c.path, name)) << name;
    const std::size_t open = name.find('(');
    if (open == std::string::npos) continue;
    const std::string phase = name.substr(0, open), component = name.substr(open + 1, name.size() - open - 2);
    if (!phaseOf.count(phase)) {
      phaseOf[phase] = phases.size();
      phases.push_back({phase[0] == 'Y', {}, phase == "X2" && std::string(c.name).find("FreeWater") != std::string::npos});
    }
    if (phaseOf[phase] == 0 && phases.size() == 1) m.names.push_back(component);
    phases[phaseOf[phase]].x.push_back(value);
  }
  // It names the composition of each phase the phase that forms is judged
  // from.
  ASSERT_FALSE(phases.empty()) << warning;
  // Each phase as a mixture: its fractions normalised (a smoothed root's
  // sum 1 only within what its smoothing allows).
  for (Phase& ph : phases) {
    double sum = 0;
    for (double v : ph.x) sum += v;
    for (double& v : ph.x) v /= sum;
  }
  // The phase that forms: the lowest tangent-plane distance of its kind,
  // to 1e-6 of each fraction.
  const std::string forms = Between(warning, ", from which ", " would form");
  const bool vapour = forms.rfind("a vapour of ", 0) == 0;
  const std::map<std::string, double> formed = Numbers(forms.substr(forms.find(" of ") + 4));
  std::vector<Phase> present;
  for (const auto& [phase, at] : phaseOf) {
    const double amount = Member(run.json, c.path, phase == "Y" ? "VF" : phase == "X" ? "LF" : "LF" + phase.substr(1));
    if (!std::isfinite(amount) || amount > 1e-12) present.push_back(phases[at]);
  }
  // The bubble or dew point's given phase alone.
  if (c.fractions.empty()) present = {phases[phaseOf[std::string(c.name).find("Dew") != std::string::npos ? "Y" : "X"]]};
  std::vector<double> w;
  const double lowest = LowestDistance(m, reached.at("T"), reached.at("P"), present, vapour,
                                       std::string(c.name).find("FreeWater") != std::string::npos, &w);
  const double tpd = std::stod(Between(warning, "(tangent-plane distance ", " RT)"));
  EXPECT_NEAR(tpd, lowest, 1e-6 * std::max(1.0, std::fabs(lowest)));
  EXPECT_LT(tpd, 0.0);
  // No composition of the grid lies lower than the phase it names.
  if (reached.count("T") && reached.count("P")) {
    const bool freeWater = std::string(c.name).find("FreeWater") != std::string::npos;
    EXPECT_LE(tpd, GridLowest(m, reached.at("T"), reached.at("P"), present, vapour, freeWater) + 1e-9);
  }
  for (std::size_t i = 0; i < m.Size(); ++i) EXPECT_NEAR(formed.at(m.names[i]), w[i], 1e-6) << m.names[i];

  if (!c.holds) {
    EXPECT_TRUE(warning.find("cannot hold") != std::string::npos) << warning;
    EXPECT_TRUE(warning.find("VALIDPHASES=Vapor-Liquid-Liquid can") != std::string::npos ||
                warning.find("PROPS_FLASH3") != std::string::npos)
        << warning;
    EXPECT_EQ(warning.find("stable state of its phases is"), std::string::npos) << warning;
    // What can hold it, where the runner ran it: a three-phase flash judged
    // stable, or why it could not be tried.
    std::string holder = Between(warning, "from the command line hlxrun ", "\n");
    for (std::size_t at; (at = holder.find(" --solve")) != std::string::npos;) holder.erase(at, 8);
    if (holder.empty()) {
      EXPECT_NE(warning.find("(could not be tried: "), std::string::npos) << warning;
      return;
    }
    const Solved held = Solve(holder);
    ASSERT_EQ(held.status, 0) << holder << "\n" << held.err;
    bool stable = false;
    std::string at;
    for (const Json& f : held.json.value("flashes", Json::array()))
      if (f.value("kind", "") == "three-phase" && f.value("verdict", "") == "stable") {
        stable = true;
        at = f.value("path", "");
      }
    EXPECT_TRUE(stable) << held.json.value("flashes", Json::array()).dump();
    // It ends at the state the warning names, the user's fixed values kept:
    // to 1e-6 of the property system's; where VF follows from a given VFR
    // (whose smoothed switch keeps VF within 5e-6 of it) the state the run
    // reached, as named.
    const std::string named = Between(warning, "on the procedure basis it reaches ", ", from the command line");
    const std::map<std::string, double> reaches = Numbers(named);
    ASSERT_FALSE(reaches.empty()) << warning;
    const bool byVfr = holder.find("VFR=") != std::string::npos;
    for (const auto& [name, value] : reaches)
      EXPECT_NEAR(Member(held.json, at, name), value, (byVfr ? 1e-12 : 1e-6) * std::max(1.0, std::fabs(value)))
          << name;
    ExpectFixedKept(run.json, held.json, c.fractions.empty());
    return;
  }
  // The stable state, as the procedure basis gives it.
  const std::string stableText = Between(warning, "The stable state of its phases is ", ". ");
  ASSERT_FALSE(stableText.empty()) << warning;
  const std::map<std::string, double> stable = Numbers(stableText);
  for (const auto& [name, value] : stable) {
    if (c.procedure.empty()) break;
    EXPECT_NEAR(value, Member(procedure.json, c.path, name), c.within) << name;
  }
  // Each advice reaches a stable state.
  bool advised = false;
  const std::string basis = " --set " + c.procedure + " reaches it.";
  if (!c.procedure.empty() && warning.find(basis) != std::string::npos) advised = true;
  // An advised run: it solves to the stable state, the user's fixed values
  // kept. Two liquids it ends at of one composition are one liquid, split
  // between them anyhow: their sum is the liquid the stable state holds.
  const auto reachesStable = [&](const Solved& advisedRun, const std::string& command) {
    ASSERT_EQ(advisedRun.status, 0) << command << "\n" << advisedRun.err;
    ExpectFixedKept(run.json, advisedRun.json, false);
    // Stable, or on SmoothEquation held off equilibrium by its smoothing alone.
    const Json judged = Verdict(advisedRun.json, c.path);
    if (judged.value("verdict", "") != "stable") {
      EXPECT_EQ(judged.value("verdict", ""), "not compared") << advisedRun.err;
      EXPECT_EQ(judged.value("why", "").rfind("FLASHBASIS is SmoothEquation (FLASHSMOOTHTOL ", 0), 0u) << judged.dump();
    }
    const auto of = [&](const std::string& name) { return Member(advisedRun.json, c.path, name); };
    bool one = stable.count("LF1") == 1 && stable.count("LF2") == 1;
    for (const auto& [name, value] : stable)
      if (name.rfind("X1(", 0) == 0) one = one && std::fabs(of(name) - of("X2(" + name.substr(3))) < 1e-9;
    const bool first = one && stable.at("LF1") >= stable.at("LF2");
    for (const auto& [name, value] : stable)
      EXPECT_NEAR(!one || (name != "LF1" && name != "LF2") ? of(name)
                  : (name == "LF1") == first                ? of("LF1") + of("LF2")
                                                            : 0.0,
                  value, std::max(c.within, 1e-6))
          << name;
  };
  // The basis in place of values the command line gives: the whole command
  // line, as printed.
  if (const std::string whole = CommandAfter(Between(warning, "reaches it. (In place of the command line's ", "\n"),
                                             ": ");
      !whole.empty()) {
    advised = true;
    reachesStable(RunAsPrinted(whole), whole);
  }
  std::string command = Between(warning, "own values of these replaced): hlxrun ", "\n");
  for (std::size_t at; (at = command.find(" --solve")) != std::string::npos;) command.erase(at, 8);
  if (!command.empty()) {
    advised = true;
    // The command given is the one the runner ran and saw reach the state.
    bool ran = false;
    for (const Json& a : verdict.value("advice", Json::array()))
      if (a.value("what", "") == "start") {
        ran = a.value("reached", false);
        for (const Json& argument : a["arguments"])
          if (argument != "--json" && argument != "--solve") {
            EXPECT_NE(command.find(argument.get<std::string>()), std::string::npos) << argument;
          }
      }
    EXPECT_TRUE(ran) << verdict.dump();
    EXPECT_EQ(command.find("--set 'T=' --set"), std::string::npos);
    reachesStable(Solve(command), command);
  }
  EXPECT_TRUE(advised) << warning;
}

INSTANTIATE_TEST_SUITE_P(Hlxrun, Flash, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The examples of a missed phase: where they end and the state they miss,
// by hand values from the property data.
TEST(HlxrunFlash, TheMissedPhasesAreTheOnesTheDataGive) {
  // Water, benzene and toluene at 85 C, all vapour: the stable state keeps
  // 1.02 % liquid (VF 0.989785, x 0.0021/0.3455/0.6524).
  const auto named = [](const std::string& name) {
    for (const Case& c : Cases())
      if (name == c.name) return c.args;
    return std::string();
  };
  const Solved flash2 = Solve(named("TwoPhaseMissesASmallLiquid"));
  ASSERT_EQ(flash2.status, 0) << flash2.err;
  const std::string said = Verdict(flash2.json, "").value("warning", "");
  const std::map<std::string, double> stable = Numbers(Between(said, "The stable state of its phases is ", ". "));
  ASSERT_TRUE(stable.count("VF")) << said;
  EXPECT_NEAR(stable.at("VF"), 0.989785, 5e-7);
  EXPECT_NEAR(stable.at("X(WATER)"), 0.0021, 5e-5);
  EXPECT_NEAR(stable.at("X(BENZENE)"), 0.3455, 5e-5);
  EXPECT_NEAR(stable.at("X(TOLUENE)"), 0.6524, 5e-5);
  // The dew point of water 0.05 and benzene 0.95 at 1.01325 bar is
  // 78.4615 C, where a benzene liquid forms.
  const Solved dew = Solve(named("DewPointSupersaturated"));
  ASSERT_EQ(dew.status, 0) << dew.err;
  const std::string dewSaid = Verdict(dew.json, "").value("warning", "");
  const std::string at = Between(dewSaid, "The stable state of its phases is ", ". ");
  ASSERT_NE(at.find(" at T "), std::string::npos) << dewSaid;
  EXPECT_NEAR(std::stod(at.substr(at.find(" at T ") + 6)), 78.4615, 5e-5);
  // Water and benzene 0.1/0.9 at 69 C, smoothed: a nearly pure benzene
  // liquid forms from the vapour (normalised y(BENZENE) 0.90070) at about
  // ln(psat / (y P)) = ln(0.710479 / (0.90070 * 1.01325)) = -0.2504 RT
  // (benzene's Antoine constants, mmHg and C: 6.90565, 1211.033, 220.790),
  // its trace of water taking it a little lower.
  const Solved smoothed = Solve(named("SmoothedSwitchFarBelowTheThreePhasePoint"));
  ASSERT_EQ(smoothed.status, 0) << smoothed.err;
  const std::string smoothedSaid = Verdict(smoothed.json, "").value("warning", "");
  const std::map<std::string, double> forms = Numbers(Between(smoothedSaid, "from which a liquid of ", " would form"));
  ASSERT_TRUE(forms.count("BENZENE")) << smoothedSaid;
  EXPECT_GT(forms.at("BENZENE"), 0.99);
  EXPECT_NEAR(std::stod(Between(smoothedSaid, "(tangent-plane distance ", " RT)")), -0.2504, 0.003);
  // The best its phases can take is a state of the feed (its Z, not the
  // smoothed phases' sum, 0.1017 of water): a vapour beside the benzene
  // liquid.
  const std::map<std::string, double> bestOfFeed =
      Numbers(Between(smoothedSaid, "at the best they can take, ", " at T "));
  ASSERT_TRUE(bestOfFeed.count("X(WATER)")) << smoothedSaid;
  EXPECT_NEAR(bestOfFeed.at("VF") * bestOfFeed.at("Y(WATER)") + bestOfFeed.at("LF") * bestOfFeed.at("X(WATER)"), 0.1,
              1e-9);
  EXPECT_LT(bestOfFeed.at("X(WATER)"), 0.01);
  // Water and benzene at 59.228 C, below their three-phase point: two
  // liquids stand, which no two-phase flash holds (its procedure basis
  // fails, and says so). The best it can take is a vapour beside the water
  // liquid, of less Gibbs energy than the split beside the benzene liquid
  // that the equations reach from a start near it.
  const std::string args = named("FixedTemperatureAsGiven");
  const Solved two = Solve(args);
  ASSERT_EQ(two.status, 0) << two.err;
  const std::string warning = Verdict(two.json, "").value("warning", "");
  const std::map<std::string, double> best = Numbers(Between(warning, "at the best they can take, ", " at T "));
  ASSERT_TRUE(best.count("X(WATER)")) << two.err;
  EXPECT_GT(best.at("X(WATER)"), 0.99);
  const Solved beside = Solve(args + " --set 'X(WATER)=0.004' --set 'X(BENZENE)=0.996' --set 'Y(WATER)=0.6' "
                                     "--set 'Y(BENZENE)=0.4' --set VF=0.5 --set LF=0.5");
  ASSERT_EQ(beside.status, 0) << beside.err;
  const std::string besideSaid = Verdict(beside.json, "").value("warning", "");
  const std::map<std::string, double> reached = Numbers(Between(besideSaid, "converged at ", ", from which "));
  ASSERT_TRUE(reached.count("X(BENZENE)")) << besideSaid;
  EXPECT_GT(reached.at("X(BENZENE)"), 0.9);
  const Solved procedure = Solve(args + " --set FLASHBASIS=Procedure");
  EXPECT_EQ(procedure.status, 2) << procedure.err;
  EXPECT_NE(procedure.json.value("error", "").find("the stable state at T 59.228 C and P 1.01325 bar has two liquids "
                                                   "and no vapour"),
            std::string::npos)
      << procedure.json.dump();
  const Mixture m{{"WATER", "BENZENE"}};
  const auto gibbs = [&](const std::function<double(const std::string&)>& at) {
    double g = 0;
    for (const auto& [fraction, phase] : {std::pair{"VF", "Y"}, std::pair{"LF", "X"}}) {
      const std::vector<double> x{at(std::string(phase) + "(WATER)"), at(std::string(phase) + "(BENZENE)")};
      const std::vector<double> lp = m.LnPhi(std::string(phase) == "Y", x, 59.228, 1.01325);
      for (std::size_t i = 0; i < 2; ++i) g += at(fraction) * x[i] * (std::log(x[i]) + lp[i]);
    }
    return g;
  };
  const double fromBest = gibbs([&](const std::string& name) { return best.at(name); });
  const double fromReached = gibbs([&](const std::string& name) { return reached.at(name); });
  EXPECT_LT(fromBest, fromReached - 0.05);
}

// A failure that names what holds two liquids ("... on the procedure basis
// it reaches STATE, from the command line hlxrun ..."): that command line,
// run as printed, ends with a three-phase flash judged stable at each value
// of STATE and at the values computed apart, the failed run's fixed values
// kept (where it lists them: a refused run does not).
// A failure of two liquids says what holds them once: one holder, no
// second saying of the property system's or of the type.
void ExpectHoldersOnce(const std::string& message) {
  std::size_t holders = 0;
  for (std::size_t at = message.find(" can (a vapour and two liquids"); at != std::string::npos;
       at = message.find(" can (a vapour and two liquids", at + 1))
    ++holders;
  EXPECT_EQ(holders, 1u) << message;
  for (const char* again : {"the three-phase flash holds it", "with the same --set", "give the stream VALIDPHASES"})
    EXPECT_EQ(message.find(again), std::string::npos) << again << "\n" << message;
}

void ExpectHeldAsNamed(const std::string& message, const Json& failed,
                       const std::vector<std::pair<std::string, double>>& reaches) {
  const std::string command = CommandAfter(message, ", from the command line ");
  ASSERT_FALSE(command.empty()) << message;
  const Solved held = RunAsPrinted(command);
  ASSERT_EQ(held.status, 0) << command << "\n" << held.err;
  std::string at = "-";
  for (const Json& f : held.json.value("flashes", Json::array()))
    if (f.value("kind", "") == "three-phase" && f.value("verdict", "") == "stable") at = f.value("path", "");
  ASSERT_NE(at, "-") << held.json.value("flashes", Json::array()).dump();
  if (failed.contains("properties")) ExpectFixedKept(failed, held.json, false);
  const std::map<std::string, double> named =
      Numbers(Between(message, "on the procedure basis it reaches ", ", from the command line"));
  ASSERT_GE(named.size(), 7u) << message;
  for (const auto& [name, value] : named)
    EXPECT_NEAR(Member(held.json, at, name), value, 1e-6 * std::max(1.0, std::fabs(value))) << name;
  for (const auto& [name, value] : reaches) EXPECT_NEAR(Member(held.json, at, name), value, 5e-7) << name;
}

// A flash on an equation basis whose solve does not converge says what to
// try: at a fixed T and P (which always has a solution, held at a bound or
// not) another start or the procedure basis; at a fixed VF or VFR beside T
// or P the procedure basis of that pair; an enclosed flash on its enclosing model's T and P, or in a stream whose
// FLASHBASIS it takes, by the FLASHBASIS that is set. The basis is tried
// and named as converging (and the phase that would form from its end,
// where one would), or as failing with the property system's reason where
// the stable state has phases the flash cannot hold; the command with it, as printed, solves with the
// user's fixed values kept, at the state computed apart from Antoine's
// vapour pressures and the NRTL pairs (the three-phase point of water and
// benzene: the water-poor and water-rich liquids in equilibrium, the
// vapour's partial pressures adding to P).
TEST(HlxrunFlash, AFlashThatDoesNotConvergeSaysWhichBasisTheRunnerTried) {
  const std::string elsewhere =
      "start its phases elsewhere (their fractions and compositions near the split you expect, with --set) or ";
  const std::string tried = " converges (the runner tried it)";
  const std::string byProcedure = "solve it by the property system's flash: ";
  const std::string wb40 =
      kWB + " --set 'Z(WATER).SPEC=Fixed' --set 'Z(WATER)=0.4' --set 'Z(BENZENE).SPEC=Fixed' --set 'Z(BENZENE)=0.6'";
  const std::string atP = " --set P.SPEC=Fixed --set P=1.01325";
  // A trace of water in benzene at 25 C on the SmoothEquation basis: its
  // smoothed switch leaves the absent vapour VF of FLASHSMOOTHTOL/4 over
  // its slack (1 - sum Y, some 0.875), so that X sums to 1 + 2.5e-7 and
  // X(BENZENE) to 1 + 2.5e-7 - 1e-12, beyond its bound by more than the
  // solver's tolerance (1e-10): no start reaches it. A FLASHSMOOTHTOL of
  // 1e-10 puts it within that, at 1 + 2.4e-11.
  const std::string trace =
      "PROPS_FLASH2" + kWB + " --set T.SPEC=Fixed --set P.SPEC=Fixed --set T=25 --set P=1.01325 --set "
      "'Z(WATER).SPEC=Fixed' --set 'Z(WATER)=1e-12' --set 'Z(BENZENE).SPEC=Fixed' --set 'Z(BENZENE)=0.999999999999' "
      "--set FLASHBASIS=SmoothEquation --set 'X(WATER)=0.3' --set 'Y(WATER)=0.6'";
  struct Tried {
    std::string args;
    std::string said;  // the advice, to the end of the message
    std::string path;  // of the flash the advised run judges
    std::vector<std::pair<std::string, double>> reaches;  // computed apart
    const char* verdict = "stable";  // of the advised run's flash
  };
  for (const Tried& t : {
           Tried{"PROPS_FLASH3" + kWB + State(69.185684, {{"WATER", 0.999}, {"BENZENE", 0.001}}),
                 "a flash at a fixed T and P has a solution, so it is the start that holds them there: " + elsewhere +
                     byProcedure + "--set FLASHBASIS=Procedure" + tried,
                 "", {}},
           Tried{"PROPS_FLASH2" + kWB + State(80, {{"WATER", 0.9}, {"BENZENE", 0.1}}),
                 "a flash at a fixed T and P has a solution, so it is the start that keeps Newton's method from it: " +
                     elsewhere + byProcedure + "--set FLASHBASIS=Procedure" + tried,
                 "", {}},
           // VFR 0.5 at P: the three-phase point, 69.235684 C.
           Tried{"PROPS_FLASH3" + wb40 + atP + " --set VFR.SPEC=Fixed --set VFR=0.5",
                 elsewhere + byProcedure + "--set FLASHBASIS=ProcedurePV" + tried, "",
                 {{"T", 69.235684}, {"VF", 0.5}, {"LF1", 0.249193}, {"LF2", 0.250807}}},
           // VF 0.5 at 80 C: the three-phase pressure, 1.477147 bar.
           Tried{"PROPS_FLASH3" + wb40 + " --set T.SPEC=Fixed --set T=80 --set VF.SPEC=Fixed --set VF=0.5",
                 elsewhere + byProcedure + "--set FLASHBASIS=ProcedureTV" + tried, "",
                 {{"P", 1.477147}, {"LF1", 0.260917}, {"LF2", 0.239083}}},
           // At P and H, started apart at 76.442049 C: the liquids' bubble point
           // at 73.442049 C, where the H given is the two liquids' (NRTL,
           // Antoine and ideal-gas heat capacities).
           Tried{"PROPS_FLASH3 --components WATER,N-HEXANE,N-HEPTANE --set P.SPEC=Fixed --set P=1.01325 --set "
                 "H.SPEC=Fixed --set H=-0.22271921090970978 --set T=76.442049 --set 'Z(WATER).SPEC=Fixed' --set "
                 "'Z(WATER)=0.2' --set 'Z(N-HEXANE).SPEC=Fixed' --set 'Z(N-HEXANE)=0.2' --set "
                 "'Z(N-HEPTANE).SPEC=Fixed' --set 'Z(N-HEPTANE)=0.6' --set 'X1(WATER)=0.01' --set 'X1(N-HEXANE)=0.495' --set 'X1(N-HEPTANE)=0.495' --set "
                     "'X2(WATER)=0.99' --set 'X2(N-HEXANE)=0.005' --set 'X2(N-HEPTANE)=0.005'",
                 "a flash at a fixed P and H has a solution, so it is the start that holds them there: " + elsewhere +
                     byProcedure + "--set FLASHBASIS=ProcedurePH" + tried,
                 "", {{"T", 73.442049}, {"LF1", 0.800832}, {"LF2", 0.199168}}},
           // Enclosed: on the enclosing model's P and VF.
           Tried{kFixture + "FLASH3ENCLOSURE" + kWB +
                     " --set 'FLASH.Z(WATER).SPEC=Fixed' --set 'FLASH.Z(WATER)=0.4' --set 'FLASH.Z(BENZENE).SPEC=Fixed' "
                     "--set 'FLASH.Z(BENZENE)=0.6'" + atP + " --set VF.SPEC=Fixed --set VF=0.5",
                 elsewhere + byProcedure + "--set FLASH.FLASHBASIS=ProcedurePV" + tried, "FLASH",
                 {{"T", 69.235684}, {"LF1", 0.249193}, {"LF2", 0.250807}}},
           // Its FLASHBASIS given on the command line, which gives each value
           // once: the whole command line with the basis in its place.
           Tried{"PROPS_FLASH2" + kWB + State(80, {{"WATER", 0.9}, {"BENZENE", 0.1}}) + " --set FLASHBASIS=Equation",
                 "a flash at a fixed T and P has a solution, so it is the start that keeps Newton's method from it: " +
                     elsewhere + byProcedure + "--set FLASHBASIS=Procedure" + tried +
                     ", in place of the command line's --set FLASHBASIS=Equation: hlxrun PROPS_FLASH2 --components "
                     "WATER,BENZENE --set T.SPEC=Fixed --set T=80.000000 --set P.SPEC=Fixed --set P=1.01325 --set "
                     "'Z(WATER).SPEC=Fixed' --set 'Z(WATER)=0.900000' --set 'Z(BENZENE).SPEC=Fixed' --set "
                     "'Z(BENZENE)=0.100000' --solve --json --set FLASHBASIS=Procedure",
                 "", {}},
           Tried{trace,
                 "puts it within that: --set FLASHSMOOTHTOL=1e-10 converges (the runner tried it); or " + byProcedure + "--set FLASHBASIS=Procedure" + tried +
                     ", in place of the command line's --set FLASHBASIS=SmoothEquation: hlxrun PROPS_FLASH2 --components "
                     "WATER,BENZENE --set T.SPEC=Fixed --set P.SPEC=Fixed --set T=25 --set P=1.01325 --set "
                     "'Z(WATER).SPEC=Fixed' --set 'Z(WATER)=1e-12' --set 'Z(BENZENE).SPEC=Fixed' --set "
                     "'Z(BENZENE)=0.999999999999' --set 'X(WATER)=0.3' --set 'Y(WATER)=0.6' --solve --json --set "
                     "FLASHBASIS=Procedure",
                 "", {}},
       }) {
    const Solved run = Solve(t.args);
    EXPECT_EQ(run.status, 1) << t.args << "\n" << run.err;
    const std::string message = run.json["solve"].value("message", "");
    const bool stable = std::string(t.verdict) == "stable";
    ASSERT_GE(message.size(), t.said.size()) << message;
    if (stable) {
      // A flash of two liquids started equal is told also to start them
      // apart, after the basis tried.
      const std::size_t at = message.find(t.said);
      ASSERT_NE(at, std::string::npos) << message;
      const std::string after = message.substr(at + t.said.size());
      EXPECT_TRUE(after.empty() || after.starts_with("; the two liquids of ")) << message;
    } else {
      EXPECT_NE(message.find(t.said), std::string::npos) << message;
      EXPECT_EQ(message.substr(message.size() - 11), " would form") << message;
    }
    // The basis as printed, run as the user would: added to the command
    // line, or the whole command line where that gives the basis already.
    const std::string basis = Between(message, byProcedure, tried);
    ASSERT_EQ(basis.rfind("--set ", 0), 0u) << message;
    const std::string whole = CommandAfter(message, tried + ", in place of the command line's " +
                                                        Between(message, tried + ", in place of the command line's ", ": ") +
                                                        ": ");
    const Solved advised = whole.empty() ? Solve(t.args + " " + basis) : RunAsPrinted(whole);
    ASSERT_EQ(advised.status, 0) << basis << "\n" << advised.err;
    EXPECT_EQ(Verdict(advised.json, t.path).value("verdict", ""), t.verdict) << advised.err;
    ExpectFixedKept(run.json, advised.json, false);
    for (const auto& [name, value] : t.reaches)
      EXPECT_NEAR(Member(advised.json, t.path, name), value, 5e-7 * std::max(1.0, std::fabs(value))) << name;
  }
  // The trace feed: why no start reaches a root, the fixed feed as given,
  // and the smaller FLASHSMOOTHTOL's run judged stable.
  const Solved beyond = Solve(trace);
  const std::string beyondSaid = beyond.json["solve"].value("message", "");
  EXPECT_NE(beyondSaid.find("unknowns are held at a bound: the SmoothEquation basis has no root within the bounds at "
                            "FLASHSMOOTHTOL 1e-06: its smoothed switch holds each phase's fraction times its slack at "
                            "FLASHSMOOTHTOL/4, which leaves X (LF "),
            std::string::npos)
      << beyondSaid;
  EXPECT_NE(beyondSaid.find(") summing to 1 + FLASHSMOOTHTOL/4 (1 - VF/LF) (1 + 2.5e-07), and X(BENZENE), which carries "
                            "it alone or nearly, above its upper bound 1 by more than the solver's tolerance 1e-10; a "
                            "FLASHSMOOTHTOL of at most four times that over (1 - VF/LF), 4e-10, puts it within that"),
            std::string::npos)
      << beyondSaid;
  for (const char* start : {"start its phases elsewhere", "it is the start that"})
    EXPECT_EQ(beyondSaid.find(start), std::string::npos) << start << "\n" << beyondSaid;
  const Json& held = beyond.json["solve"]["at_bound"];
  ASSERT_EQ(held.size(), 1u) << beyond.err;
  EXPECT_NE(held[0].get<std::string>().find("Z(BENZENE) = 0.999999999999"), std::string::npos) << held[0];
  const Solved smaller = Solve(trace + " --set FLASHSMOOTHTOL=1e-10");
  ASSERT_EQ(smaller.status, 0) << smaller.err;
  EXPECT_EQ(Verdict(smaller.json, "").value("verdict", ""), "stable") << smaller.err;

  // Where the stable state has two liquids, the two-phase flash on the
  // procedure basis fails, and the advice says so alone (no start of its
  // phases helps), with what holds them, once, as the whole command that
  // reaches them; that command, run as printed, reaches the state it names
  // (at VF 0 the two liquids' bubble point, 69.235684 C; at 20 C, liquid
  // fractions 0.0999276 and 0.900072). Where the equation basis converges
  // all the same, to a liquid from which the other would form (at VF 0, one
  // short of boiling), its verdict's warning names the holder alike.
  const std::string cannot = "which a two-phase flash cannot hold; ";
  struct Held {
    std::string args;
    std::string said;  // from the property system's reason to the command line
    std::vector<std::pair<std::string, double>> reaches;  // computed apart
    bool converges = false;  // said in the flash's verdict, not the solve's failure
  };
  const std::string wb90 = State(20, {{"WATER", 0.9}, {"BENZENE", 0.1}});
  for (const Held& h : {
           Held{"PROPS_FLASH2" + wb40 + atP + " --set VF.SPEC=Fixed --set VF=0",
                "would still form; the three-phase flash PROPS_FLASH3 can (a vapour and two liquids): on the "
                "procedure basis it reaches VF 0, LF1 0.60246",
                {{"T", 69.235684}, {"VF", 0}, {"LF2", 0.39754}}, true},
           Held{"PROPS_FLASH2" + kWB + wb90 + " --set FLASHBASIS=Equation",
                "the property system's flash (--set FLASHBASIS=Procedure, which the runner tried) fails: the stable "
                "state at T 20 C and P 1.01325 bar has two liquids and no vapour (liquid fractions 0.0999276 and "
                "0.900072), " + cannot + "the three-phase flash PROPS_FLASH3 can (a vapour and two liquids): on the "
                "procedure basis it reaches VF 0, LF1 0.0999275",
                {{"VF", 0}, {"LF1", 0.0999276}, {"LF2", 0.900072}}},
           // Benzene just past its water's solubility, held at a bound.
           Held{"PROPS_FLASH2" + kWB +
                    " --set T.SPEC=Fixed --set P.SPEC=Fixed --set T=65.153458 --set P=1.01325 --set "
                    "'Z(WATER).SPEC=Fixed' --set 'Z(WATER)=0.004517123' --set 'Z(BENZENE).SPEC=Fixed' --set "
                    "'Z(BENZENE)=0.995482877'",
                "would still form; the three-phase flash PROPS_FLASH3 can (a vapour and two liquids): on the "
                "procedure basis it reaches VF 0, LF1 0.99999",
                {{"VF", 0}}, true},
           Held{"MATERIALSTREAM" + kWB +
                    " --set T=20 --set P=1.01325 --set 'FCR(WATER)=0.9' --set 'FCR(BENZENE)=0.1' "
                    "--set FLASHBASIS=SmoothEquation",
                "two liquids and no vapour (liquid fractions 0.0999276 and 0.900072), " + cannot +
                    "VALIDPHASES=Vapor-Liquid-Liquid can (a vapour and two liquids): on the procedure basis it reaches "
                    "VF 0, LF1 0.0999275",
                {{"VF", 0}, {"LF1", 0.0999276}, {"LF2", 0.900072}}},
           // With a salt, the failed solve's flash ends at a feed of its
           // own (Z(NACL) 0.0104): the state named is the one of the feed
           // FCR gives (0.9, 0.01, 0.09 of a total of 1), as the property
           // system's words name it.
           Held{"MATERIALSTREAM --components WATER,NACL,BENZENE --set T=60 --set P=1.01325 --set 'FCR(WATER)=0.9' "
                "--set 'FCR(NACL)=0.01' --set 'FCR(BENZENE)=0.09' --set VALIDPHASES=Vapor-Liquid "
                "--set FLASHBASIS=Equation",
                "two liquids and no vapour (liquid fractions 0.0904724 and 0.909528), " + cannot +
                    "VALIDPHASES=Vapor-Liquid-Liquid can (a vapour and two liquids): on the procedure basis it reaches "
                    "VF 0, LF1 0.090472",
                {{"VF", 0}, {"Z(WATER)", 0.9}, {"Z(NACL)", 0.01}, {"Z(BENZENE)", 0.09}}},
       }) {
    const Solved failed = Solve(h.args);
    EXPECT_EQ(failed.status, h.converges ? 0 : 1) << h.args << "\n" << failed.err;
    const std::string message = h.converges ? Verdict(failed.json, "").value("warning", "")
                                            : failed.json["solve"].value("message", "");
    EXPECT_NE(message.find(h.said), std::string::npos) << message;
    ExpectHoldersOnce(message);
    for (const char* start : {"start its phases elsewhere", "it is the start that", "undetermined"})
      EXPECT_EQ(message.find(start), std::string::npos) << start << "\n" << message;
    ExpectHeldAsNamed(message, failed.json, h.reaches);
  }
}

// A liquid beside free water from its defaults, its liquids started equal:
// the state where water's activity in liquid 1, x gamma by NRTL, is 1 (the
// free water's), computed apart: LF1 = (1 - z_water) / (1 - x_water).
TEST(HlxrunFlash, ALiquidBesideFreeWaterReachesItsStateFromItsDefaults) {
  struct Ternary {
    std::string components;
    std::vector<std::pair<std::string, double>> z;
    double t;
    const char* basis;
    double lf1, water;  // LF1, X1(WATER)
    const char* verdict = "stable";
  } cases[] = {
      {kWBT, {{"WATER", 0.6}, {"BENZENE", 0.1}, {"TOLUENE", 0.3}}, 25, "Equation", 0.4007798771, 0.001945898811},
      {kWBT, {{"WATER", 0.6}, {"BENZENE", 0.1}, {"TOLUENE", 0.3}}, 60, "Procedure", 0.4011971843, 0.002984029663},
      {" --components WATER,BENZENE,N-HEPTANE", {{"WATER", 0.7}, {"BENZENE", 0.2}, {"N-HEPTANE", 0.1}}, 25,
       "Equation", 0.3006129822, 0.002039107522},
      // Above the liquids' bubble point at 1.01325 bar: a vapour would form.
      {" --components WATER,BENZENE,N-HEPTANE", {{"WATER", 0.7}, {"BENZENE", 0.2}, {"N-HEPTANE", 0.1}}, 93,
       "Equation", 0.3012906501, 0.004283737791, "warned"},
  };
  for (const Ternary& c : cases) {
    const std::string args = "PROPS_LWE" + c.components + State(c.t, c.z) + " --set FLASHBASIS=" + c.basis;
    SCOPED_TRACE(args);
    const Solved run = Solve(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Verdict(run.json, "").value("verdict", ""), c.verdict);
    EXPECT_NEAR(Member(run.json, "", "LF1"), c.lf1, 1e-9);
    EXPECT_NEAR(Member(run.json, "", "X1(WATER)"), c.water, 1e-11);
    EXPECT_EQ(Member(run.json, "", "X2(WATER)"), 1.0);
    EXPECT_TRUE(run.json["solve"]["at_bound"].empty());
  }
}

// Water with 1 % of a salt, which cannot enter the vapour, at 110 C and
// 1.01325 bar: the vapour is water, the brine holds x_water = P / Psat(T)
// (Antoine's), VF = 1 - z_salt / (1 - x_water); H -0.24159135307 GJ/kmol
// and RHOL 45.5230236 kmol/m3. Every type and procedure basis reaches it,
// its K-value of the salt at the type's lower bound 1e-14. Where the
// equations of a basis have no root there within their bounds (the
// smoothed switch would put the water's fraction in the vapour above 1),
// or no state exists (a liquid of X alone, superheated), the failure does
// not blame the start; a vapour that holds the salt fails.
TEST(HlxrunFlash, ASaltReachesItsBrineOnEveryProcedureBasis) {
  const double p = 1.01325, xWater = p / std::exp(Mixture{{"WATER"}}.LnPsat(0, 110.0));
  const double vf = 1.0 - 0.01 / (1.0 - xWater);
  char vfText[32];
  std::snprintf(vfText, sizeof vfText, "%.15g", vf);
  const std::string salt = " --components WATER,NACL";
  const std::string feed = " --set 'Z(WATER).SPEC=Fixed' --set 'Z(WATER)=0.99' --set 'Z(NACL).SPEC=Fixed' "
                           "--set 'Z(NACL)=0.01'";
  const std::string atP = " --set P.SPEC=Fixed --set P=1.01325", atT = " --set T.SPEC=Fixed --set T=110";
  const std::string atVf = std::string(" --set VF.SPEC=Fixed --set VF=") + vfText;
  const std::string stream = salt + " --set T=110 --set P=1.01325 --set 'FCR(WATER)=99' --set 'FCR(NACL)=1'";
  struct Reached {
    std::string args;
    std::string path;  // of the flash, with its dot
  };
  for (const Reached& r : {
           Reached{"PROPS_FLASH2" + salt + feed + atT + atP + " --set FLASHBASIS=Procedure", ""},
           Reached{"PROPS_FLASH2_ENTR" + salt + feed + atT + atP + " --set FLASHBASIS=Procedure", ""},
           Reached{"PROPS_FLASH2" + salt + feed + atP + atVf + " --set T.SPEC=Free --set FLASHBASIS=ProcedurePV", ""},
           Reached{"PROPS_FLASH2" + salt + feed + atT + atVf + " --set P.SPEC=Free --set FLASHBASIS=ProcedureTV", ""},
           Reached{"PROPS_FLASH2" + salt + feed + atP +
                       " --set H.SPEC=Fixed --set H=-0.24159135307 --set T.SPEC=Free --set FLASHBASIS=ProcedurePH", ""},
           Reached{"MATERIALSTREAM" + stream + " --set FLASHBASIS=Procedure", "PFLASH2(1)."},
           Reached{"POLYMERSTREAM" + stream + " --set FLASHBASIS=Procedure", "PFLASH2(1)."},
       }) {
    SCOPED_TRACE(r.args);
    const Solved run = Solve(r.args);
    ASSERT_EQ(run.status, 0) << run.err << run.json.value("solve", Json()).value("message", "");
    EXPECT_NEAR(Value(run.json, r.path + "T"), 110.0, 1e-6);
    EXPECT_NEAR(Value(run.json, r.path + "P"), p, 1e-9);
    EXPECT_NEAR(Value(run.json, r.path + "VF"), vf, 1e-8);
    EXPECT_NEAR(Value(run.json, r.path + "X(WATER)"), xWater, 1e-8);
    EXPECT_NEAR(Value(run.json, r.path + "Y(WATER)"), 1.0, 1e-12);
    EXPECT_NEAR(Value(run.json, r.path + "H"), -0.24159135307, 1e-9);
    EXPECT_NEAR(Value(run.json, r.path + "RHOL"), 45.5230236, 1e-6);
    EXPECT_EQ(Value(run.json, r.path + "K(NACL)"), 1e-14);
  }
  // The three-phase flash with benzene: the salt's K-value against the
  // first liquid likewise.
  const Solved three = Solve("PROPS_FLASH3 --components WATER,BENZENE,NACL" + atT + atP +
                             " --set 'Z(WATER).SPEC=Fixed' --set 'Z(WATER)=0.5' --set 'Z(BENZENE).SPEC=Fixed' "
                             "--set 'Z(BENZENE)=0.49' --set 'Z(NACL).SPEC=Fixed' --set 'Z(NACL)=0.01' "
                             "--set FLASHBASIS=Procedure");
  ASSERT_EQ(three.status, 0) << three.err;
  EXPECT_EQ(Value(three.json, "K1(NACL)"), 1e-14);
  EXPECT_EQ(Verdict(three.json, "").value("verdict", ""), "stable");

  for (const std::string& args : {
           "PROPS_FLASH2" + salt + feed + atT + atP + " --set FLASHBASIS=SmoothEquation",
           "PROPS_EFLASH" + salt + atT + atP +
               " --set 'X(WATER).SPEC=Fixed' --set 'X(WATER)=0.99' --set 'X(NACL).SPEC=Fixed' --set 'X(NACL)=0.01'",
       }) {
    const Solved failed = Solve(args);
    EXPECT_EQ(failed.status, 1) << args << "\n" << failed.err;
    const std::string message = failed.json["solve"].value("message", "");
    EXPECT_EQ(message.find("it is the start that"), std::string::npos) << message;
    EXPECT_EQ(message.find("start its phases elsewhere"), std::string::npos) << message;
  }
  // A vapour of half salt at 200 C is no state, whatever the property
  // system serves an iterate: it fails, saying why.
  for (const std::string& args : {
           "MATERIALSTREAM" + salt + " --set VALIDPHASES=Vapor-Only --set T=200 --set P=1.01325 "
               "--set 'FCR(WATER)=5' --set 'FCR(NACL)=5'",
           "PROPS_VAPOR" + salt + " --set T.SPEC=Fixed --set T=200" + atP +
               " --set 'Y(WATER).SPEC=Fixed' --set 'Y(WATER)=0.5' --set 'Y(NACL).SPEC=Fixed' --set 'Y(NACL)=0.5'",
       }) {
    const Solved failed = Solve(args);
    EXPECT_EQ(failed.status, 1) << args << "\n" << failed.err;
    EXPECT_NE(failed.json["solve"].value("message", "").find(
                  "Y(NACL) is 0.5, but NACL has no vapour pressure and no ideal-gas state, so it cannot be in a vapour"),
              std::string::npos)
        << failed.json["solve"].value("message", "");
    for (const Json& attempt : failed.json["solve"]["attempts"])
      EXPECT_NE(attempt.value("ended", ""), "converged") << failed.json["solve"]["attempts"].dump();
  }
}

// A phase that carries one component alone on the smoothed switch (the
// SmoothEquation basis; the electrolyte flash's every basis but Equation):
// its fractions sum to 1 + FLASHSMOOTHTOL/4 (1 - F_other/F_phase), which puts
// that component above its bound 1, past the solver's tolerance (1e-10) at
// the default FLASHSMOOTHTOL 1e-6. The failure names that cause, not the
// start or a chemistry, and advises a FLASHSMOOTHTOL of at most 4e-10 /
// (1 - F_other/F_phase) on the member that acts (a stream's sub-model's),
// tried: 1e-10 here. That run reaches the state computed apart from
// Antoine's vapour pressures: pure water boils at 99.9968 C and benzene at
// 80.1000 C at 1.01325 bar, so below them the flash is all liquid and above
// all vapour; the brine of 1 % salt at 110 C is vapour of water over a
// brine of x_water = P / Psat(110 C), VF = 1 - 0.01 / (1 - x_water).
TEST(HlxrunFlash, ASmoothedPhaseOfOneComponentIsAdvisedAToleranceThatReachesIt) {
  const double p = 1.01325, xWater = p / std::exp(Mixture{{"WATER"}}.LnPsat(0, 110.0));
  const double brineVf = 1.0 - 0.01 / (1.0 - xWater);
  const auto pure = [](const char* c) {
    return std::string(" --components ") + c + " --set 'Z(" + c + ").SPEC=Fixed' --set 'Z(" + c + ")=1'";
  };
  const auto at = [](double t) {
    return " --set T.SPEC=Fixed --set T=" + std::to_string(t) + " --set P.SPEC=Fixed --set P=1.01325";
  };
  const std::string smooth = " --set FLASHBASIS=SmoothEquation";
  const std::string own = "--set FLASHSMOOTHTOL=1e-10", stream = "--set 'PFLASH2(1).FLASHSMOOTHTOL=1e-10'";
  struct Held {
    std::string args;
    std::string set;  // the advice, as printed
    double vf;        // computed apart
  };
  for (const Held& h : {
           Held{"PROPS_FLASH2" + pure("WATER") + at(90) + smooth, own, 0.0},
           Held{"PROPS_FLASH2" + pure("WATER") + at(100.5) + smooth, own, 1.0},
           Held{"PROPS_FLASH2_ENTR" + pure("WATER") + at(150) + smooth, own, 1.0},
           Held{"PROPS_FLASH2" + pure("BENZENE") + at(70) + smooth, own, 0.0},
           Held{"PROPS_FLASH2_ENTR" + pure("BENZENE") + at(100) + smooth, own, 1.0},
           Held{"MATERIALSTREAM --components WATER --set T=105 --set P=1.01325 --set 'FCR(WATER)=1'" + smooth, stream,
                1.0},
           Held{"MATERIALSTREAM --components WATER --set T=90 --set P=1.01325 --set 'FCR(WATER)=1'" + smooth, stream,
                0.0},
           Held{kFixture + "FLASH2ENCLOSURE --components BENZENE --set 'FLASH.Z(BENZENE).SPEC=Fixed' "
                           "--set 'FLASH.Z(BENZENE)=1' --set FLASH.FLASHBASIS=SmoothEquation" + at(70),
                "--set FLASH.FLASHSMOOTHTOL=1e-10", 0.0},
           Held{"PROPS_FLASH2 --components WATER,NACL --set 'Z(WATER).SPEC=Fixed' --set 'Z(WATER)=0.99' "
                "--set 'Z(NACL).SPEC=Fixed' --set 'Z(NACL)=0.01'" + at(110) + smooth,
                own, brineVf},
       }) {
    SCOPED_TRACE(h.args);
    const Solved failed = Solve(h.args);
    ASSERT_EQ(failed.status, 1) << failed.err;
    const std::string message = failed.json["solve"].value("message", "");
    EXPECT_NE(message.find("), which carries it alone or nearly, above its upper bound 1 by more than the solver's "
                           "tolerance 1e-10"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find(h.set + " converges (the runner tried it)"), std::string::npos) << message;
    for (const char* not_ : {"it is the start that", "no FLASHSMOOTHTOL above 0"})
      EXPECT_EQ(message.find(not_), std::string::npos) << not_ << "\n" << message;
    const Solved advised = Solve(h.args + " " + h.set);
    ASSERT_EQ(advised.status, 0) << advised.err;
    EXPECT_NEAR(Value(advised.json, "VF"), h.vf, 1e-8);
  }
  // The electrolyte flash without a chemistry above the brine's boiling
  // point: its smoothed bases fail for that cause, not for the rows its
  // placeholder empties, which its Equation basis solves past; and with the
  // sodium chloride chemistry at 150 C, where the brine dries to a vapour
  // of the water (VF 0.99) beside the salt.
  const std::string chemistry =
      " --structure CH=CHEMISTRY --set CH.NRXN=1 --set CH.NSRXN=1 --set 'CH.RXN_TYPE(1)=Salt' --set 'CH.REAC(1)={NACL}' "
      "--set 'CH.PROD(1)={NA+,CL-}' --set 'CH.STOIC(1,NACL)=-1' --set 'CH.STOIC(1,NA+)=1' --set 'CH.STOIC(1,CL-)=1' "
      "--set 'CH.CTYPE(NACL)=Salt' --set 'CH.CTYPE(NA+)=Ion' --set 'CH.CTYPE(CL-)=Ion' --set 'CH.CSALT(NACL)=1' "
      "--set CHEMISTRYNAME=CH --set 'ZF(NA+).SPEC=Fixed' --set 'ZF(CL-).SPEC=Fixed' --set 'ZF(NA+)=0' --set 'ZF(CL-)=0'";
  const std::string brine = " --set MATERIALBALANCE=Yes --set 'ZF(WATER).SPEC=Fixed' --set 'ZF(NACL).SPEC=Fixed' "
                            "--set 'ZF(WATER)=0.99' --set 'ZF(NACL)=0.01'";
  const std::string alone = "PROPS_EFLASH --components WATER,NACL" + at(110) + brine;
  ASSERT_EQ(Solve(alone).status, 0);
  // The chemistry's Jacobian there is nearly singular: at 1e-10 and 1e-11
  // Newton's steps, solved to the rounding, crawl at damping 1/32 short of
  // the root, and the runner advises the power it reached it at.
  struct Salted {
    std::string args;
    double vf, xWater;    // computed apart (NAN: no liquid to check)
    std::string advised;  // the FLASHSMOOTHTOL said to converge
  };
  for (const Salted& e : {
           Salted{alone + smooth, brineVf, xWater, "1e-10"},
           Salted{alone + " --set FLASHBASIS=Procedure", brineVf, xWater, "1e-10"},
           Salted{"PROPS_EFLASH --components WATER,NACL,NA+,CL-" + chemistry + at(150) + brine + smooth, 0.99, NAN,
                  "1e-12"},
       }) {
    SCOPED_TRACE(e.args);
    const Solved failed = Solve(e.args);
    ASSERT_EQ(failed.status, 1) << failed.err;
    const std::string message = failed.json["solve"].value("message", "");
    EXPECT_NE(message.find("Y(WATER), which carries it alone or nearly, above its upper bound 1"), std::string::npos)
        << message;
    EXPECT_EQ(message.find("CHEM.ESCALE"), std::string::npos) << message;
    const std::string set = "--set FLASHSMOOTHTOL=" + e.advised;
    EXPECT_NE(message.find(set + " converges (the runner tried it"), std::string::npos) << message;
    const Solved advised = Solve(e.args + " " + set);
    ASSERT_EQ(advised.status, 0) << advised.err;
    EXPECT_NEAR(Value(advised.json, "VF"), e.vf, 1e-8);
    if (!std::isnan(e.xWater)) {
      EXPECT_NEAR(Value(advised.json, "X(WATER)"), e.xWater, 1e-8);
    }
  }
}

// The largest power of ten that puts the smoothed phase within the
// solver's tolerance may still leave its steps short of the state: the
// stream of 5 % salt at 103.43397 C on SmoothEquation is advised at most
// 1.75e-9, where 1e-9 does not converge and 1e-10 does. The powers below
// are tried in turn, and the one that converges named: it reaches the
// brine's state, VF = 1 - 0.05 / (1 - P / Psat(103.43397 C)).
TEST(HlxrunFlash, ASmoothedToleranceIsTriedDownToAPowerThatReaches) {
  const double t = 103.43397, xWater = 1.01325 / std::exp(Mixture{{"WATER"}}.LnPsat(0, t));
  const std::string stream = "MATERIALSTREAM --components WATER,NACL --set T=103.43397 --set P=1.01325 "
                             "--set 'FCR(WATER)=95' --set 'FCR(NACL)=5' --set FLASHBASIS=SmoothEquation";
  const Solved failed = Solve(stream);
  ASSERT_EQ(failed.status, 1) << failed.err;
  const std::string message = failed.json["solve"].value("message", "");
  EXPECT_NE(message.find("1.75e-09, puts it within that: --set 'PFLASH2(1).FLASHSMOOTHTOL=1e-10' converges (the "
                         "runner tried it; at 1e-09 it did not converge)"),
            std::string::npos)
      << message;
  const Solved advised = Solve(stream + " --set 'PFLASH2(1).FLASHSMOOTHTOL=1e-10'");
  ASSERT_EQ(advised.status, 0) << advised.err;
  EXPECT_NEAR(Value(advised.json, "VF"), 1.0 - 0.05 / (1.0 - xWater), 1e-8);
}

// Three-phase streams of water, salt and benzene on the equation basis,
// whose Jacobian's elimination fails at points a rank decided otherwise
// called regular: each ends with a status of its own (no signal), and the
// advice the runner says reaches the state, run as it gives it, reaches
// it: at 60 C and 0.5/0.01/0.49, no vapour and two liquids of 0.49687
// (X1(BENZENE) 0.98519) and 0.50313 (X2(WATER) 0.98917).
TEST(HlxrunFlash, ThreePhaseStreamsOfWaterSaltAndBenzeneEndAndTheAdviceReachesTheirState) {
  struct Case {
    double t, water, salt, benzene;
  };
  for (const Case& c : {Case{60, 0.5, 0.01, 0.49}, Case{68, 0.9, 0.01, 0.09}, Case{75, 0.2, 0.05, 0.75},
                        Case{90, 0.97, 0.02, 0.01}}) {
    const std::string args = "MATERIALSTREAM --components WATER,NACL,BENZENE --set T=" + std::to_string(c.t) +
                             " --set P=1.01325 --set 'FCR(WATER)=" + std::to_string(c.water) + "' --set 'FCR(NACL)=" +
                             std::to_string(c.salt) + "' --set 'FCR(BENZENE)=" + std::to_string(c.benzene) +
                             "' --set VALIDPHASES=Vapor-Liquid-Liquid --set FLASHBASIS=Equation";
    SCOPED_TRACE(args);
    const Solved run = Solve(args);
    ASSERT_TRUE(run.status == 0 || run.status == 1) << run.status << "\n" << run.err;
    const Json verdict = Verdict(run.json, "PFLASH3(1)");
    if (run.status == 0 && verdict.value("verdict", "") == "stable") continue;
    std::string reaches;
    for (const Json& a : verdict.value("advice", Json::array()))
      if (reaches.empty() && a.value("reached", false))
        for (const Json& argument : a["arguments"])
          if (argument != "--json" && argument != "--solve") reaches += " '" + argument.get<std::string>() + "'";
    ASSERT_FALSE(reaches.empty()) << verdict.dump();
    const Solved advised = Solve(reaches);
    ASSERT_EQ(advised.status, 0) << reaches << "\n" << advised.err;
    EXPECT_EQ(Verdict(advised.json, "PFLASH3(1)").value("verdict", ""), "stable") << advised.err;
    if (c.t != 60) continue;
    EXPECT_NEAR(Value(advised.json, "VF"), 0.0, 1e-9);
    EXPECT_NEAR(Value(advised.json, "PFLASH3(1).LF1"), 0.49687, 5e-6);
    EXPECT_NEAR(Value(advised.json, "PFLASH3(1).X1(BENZENE)"), 0.98519, 5e-6);
    EXPECT_NEAR(Value(advised.json, "PFLASH3(1).X2(WATER)"), 0.98917, 5e-6);
  }
}

// Three-phase streams of water, benzene and a salt or its ions at 1.01325
// bar, which mix ideally with both and so enter both liquids, case by case
// against states computed apart (NRTL of the data's pair, Antoine, an ideal
// gas; the Gibbs energy's least over a vapour and up to two liquids, no
// trial below its tangent plane): where the equation basis ends at a vapour
// beside one liquid, from which the other forms (the benzene-rich one beside
// a brine; at 74 C a brine beside a benzene-rich liquid of 17 % salt), it is
// warned and told the stable state, which the procedure basis reaches and
// which is judged stable (the ions' stream, whose path of regularised steps
// a rounding of its steps turns, may end instead at two liquids out of
// equilibrium, and is warned so); above the three-phase temperature the equation
// basis's vapour and brine are stable. The ions' stream holds each ion at
// half the salt's fraction of the salt's stream.
TEST(HlxrunFlash, AStreamWhereALiquidFormsBesideASaltedLiquidIsNotStable) {
  const struct Case {
    const char* components;
    double t;
    std::vector<double> feed;
    const char* basis;
    const char* verdict;
    double vf;
    std::vector<double> liquids;  // of the stable state, largest first
  } cases[] = {
      {"WATER,NACL,BENZENE", 70, {0.5, 0.01, 0.49}, "Equation", "warned", 0.6276570, {0.3215114, 0.0508316}},
      {"WATER,NACL,BENZENE", 70, {0.5, 0.01, 0.49}, "Procedure", "stable", 0.6276570, {0.3215114, 0.0508316}},
      {"WATER,NACL,BENZENE", 70, {0.8, 0.02, 0.18}, "Equation", "warned", 0.2523679, {0.7457358, 0.0018963}},
      {"WATER,NACL,BENZENE", 74, {0.3, 0.01, 0.69}, "Equation", "warned", 0.9379497, {0.0498665, 0.0121839}},
      {"WATER,NA+,CL-,BENZENE", 70, {0.5, 0.01, 0.01, 0.48}, "Equation", "warned", 0.2613559, {0.4323852, 0.3062590}},
      {"WATER,NACL,BENZENE", 80, {0.8, 0.02, 0.18}, "Equation", "stable", 0.3274727, {0.6725273}},
  };
  for (const Case& c : cases) {
    std::string args = std::string("MATERIALSTREAM --components ") + c.components + " --set T=" + std::to_string(c.t) +
                       " --set P=1.01325 --set VALIDPHASES=Vapor-Liquid-Liquid --set FLASHBASIS=" + c.basis;
    for (std::size_t i = 0, from = 0; i < c.feed.size(); ++i) {
      const std::string list = c.components;
      const std::size_t comma = std::min(list.find(',', from), list.size());
      args += " --set 'FCR(" + list.substr(from, comma - from) + ")=" + std::to_string(c.feed[i]) + "'";
      from = comma + 1;
    }
    SCOPED_TRACE(args);
    const Solved run = Solve(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const Json verdict = Verdict(run.json, "PFLASH3(1)");
    ASSERT_EQ(verdict.value("verdict", ""), c.verdict) << verdict.dump();
    // The state judged: the run's own where stable, else the stable state
    // the warning names; two liquids of one composition are one.
    const std::string warning = verdict.value("warning", "");
    const std::map<std::string, double> named = Numbers(Between(warning, "The stable state of its phases is ", ". "));
    const auto of = [&](const std::string& name) {
      return warning.empty() ? Value(run.json, "PFLASH3(1)." + name) : named.at(name);
    };
    if (!warning.empty()) {
      EXPECT_TRUE(warning.find(", from which a liquid of ") != std::string::npos ||
                  warning.find(", whose phases are not in equilibrium with each other ") != std::string::npos)
          << warning;
    }
    std::vector<double> liquids{of("LF1"), of("LF2")};
    if (warning.empty() && std::fabs(Value(run.json, "PFLASH3(1).X1(WATER)") -
                                     Value(run.json, "PFLASH3(1).X2(WATER)")) < 1e-9)
      liquids = {liquids[0] + liquids[1], 0.0};
    std::sort(liquids.rbegin(), liquids.rend());
    EXPECT_NEAR(of("VF"), c.vf, 1e-6);
    for (std::size_t k = 0; k < 2; ++k)
      EXPECT_NEAR(liquids[k], k < c.liquids.size() ? c.liquids[k] : 0.0, 1e-6) << "liquid " << k + 1;
  }
}

// The three-phase streams of water with 1 % salt at 101 C, on the flash's
// own equations from the streams' start: the brine of the two-phase state
// (x_water = P / Psat(T), VF = 1 - z_salt / (1 - x_water)) stands as two
// liquids of one composition, split anyhow. Their Jacobian is singular
// there and on the way (any split solves, the absent salt of a vanishing
// liquid is fixed by nothing, and the salt's two vapour relations say one
// thing), and the step through it must still converge.
TEST(HlxrunFlash, AThreePhaseStreamOfSaltReachesItsBrineOnItsEquations) {
  const double p = 1.01325, xWater = p / std::exp(Mixture{{"WATER"}}.LnPsat(0, 101.0));
  const double vf = 1.0 - 0.01 / (1.0 - xWater);
  for (const char* type : {"MATERIALSTREAM", "POLYMERSTREAM"}) {
    SCOPED_TRACE(type);
    const Solved run = Solve(std::string(type) +
                             " --components WATER,NACL --set T=101 --set P=1.01325 --set 'FCR(WATER)=99' "
                             "--set 'FCR(NACL)=1' --set VALIDPHASES=Vapor-Liquid-Liquid --set FLASHBASIS=Equation");
    ASSERT_EQ(run.status, 0) << run.err << run.json.value("solve", Json()).value("message", "");
    EXPECT_NEAR(Value(run.json, "VF"), vf, 1e-8);
    EXPECT_NEAR(Value(run.json, "LF1") + Value(run.json, "LF2"), 1.0 - vf, 1e-8);
    EXPECT_NEAR(Value(run.json, "X1(WATER)"), xWater, 1e-8);
    EXPECT_NEAR(Value(run.json, "X2(WATER)"), xWater, 1e-8);
    EXPECT_NEAR(Value(run.json, "Y(WATER)"), 1.0, 1e-10);
    EXPECT_EQ(run.json["solve"]["left_free"],
              Json::array({"LF1", "LF2", "PFLASH3(1).LF1", "PFLASH3(1).LF2"}));
    EXPECT_NE(run.err.find(std::string(type) + ": warning: converged, but nothing fixes LF1, LF2, PFLASH3(1).LF1 and "
                                                "PFLASH3(1).LF2: the two liquids are one phase (X1 = X2), and any "
                                                "split of it between LF1 and LF2 solves the equations; the solve left "
                                                "them where it ended"),
              std::string::npos)
        << run.err;
  }
}

// A procedure basis gives the phase fractions itself and leaves VFR and
// the slacks of its absent phases to Required_VF alone (a vapour at 150 C,
// VFR past VF 1): said so of the flash alone and of the one a stream holds,
// whether or not the solve names them free, and of the stream's own
// members it names free, which follow the flash's VFR.
TEST(HlxrunFlash, SaysWhatAProcedureBasisLeavesFreeAloneAndInAStream) {
  const std::string stream = " --set T=150 --set P=1.01325 --set FLASHBASIS=Procedure";
  const struct {
    std::string args, flash;
  } cases[] = {
      {"PROPS_FLASH2" + kBT + State(150, {{"BENZENE", 0.4}, {"TOLUENE", 0.6}}) + " --set FLASHBASIS=Procedure", ""},
      {"MATERIALSTREAM" + kBT + stream, "PFLASH2(1)."},
      {"PROPS_FLASH3" + kWB + State(150, {{"WATER", 0.5}, {"BENZENE", 0.5}}) + " --set FLASHBASIS=Procedure", ""},
      {"MATERIALSTREAM" + kWB + stream + " --set VALIDPHASES=Vapor-Liquid-Liquid", "PFLASH3(1)."},
  };
  for (const auto& c : cases) {
    const Solved run = Solve(c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NEAR(Value(run.json, c.flash + "VF"), 1.0, 1e-9);
    EXPECT_GT(Value(run.json, c.flash + "VFR"), 1.0 + 1e-3);
    EXPECT_NE(run.err.find("they are " + c.flash + "VFR and the slacks of the phases the flash has absent, which its "
                           "routine, giving the phase fractions itself, does not fix: only the equation " + c.flash +
                           "Required_VF relates them"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("the Jacobian there is singular"), std::string::npos) << run.err;
    bool holders = false;
    for (const Json& name : run.json["solve"]["left_free"])
      holders = holders || !name.get<std::string>().starts_with(c.flash);
    EXPECT_EQ(run.err.find(" follow " + c.flash + "VFR), and any of them") != std::string::npos, holders) << run.err;
  }
}

// Two liquids of the feed's composition, whose split only the phase
// factor's smoothing holds: from the liquid-liquid flash's equal start
// Newton's method stays there, X1 = X2 = Z, and the split is said to be
// left free; started apart it reaches the two liquids of the README's
// split, which fix it, and nothing is said.
TEST(HlxrunFlash, TwoLiquidsOfOneCompositionAreSaidToLeaveTheirSplitFree) {
  const std::string lle = "PROPS_LLE" + kWB + " --set T.SPEC=Fixed --set T=25 --set P.SPEC=Fixed --set P=1.01325" +
                          " --set 'Z(WATER).SPEC=Fixed' --set 'Z(BENZENE).SPEC=Fixed' --set 'Z(WATER)=0.4'" +
                          " --set 'Z(BENZENE)=0.6'";
  const Solved equal = Solve(lle);
  ASSERT_EQ(equal.status, 0) << equal.err;
  for (const char* x : {"X1", "X2"}) {
    EXPECT_NEAR(Value(equal.json, std::string(x) + "(WATER)"), 0.4, 1e-10);
    EXPECT_NEAR(Value(equal.json, std::string(x) + "(BENZENE)"), 0.6, 1e-10);
  }
  EXPECT_NEAR(Value(equal.json, "LF1") + Value(equal.json, "LF2"), 1.0, 1e-10);
  EXPECT_EQ(equal.json["solve"]["left_free"], Json::array({"LF1", "LF2"}));
  EXPECT_NE(equal.err.find("PROPS_LLE: warning: converged, but nothing fixes LF1 and LF2: the two liquids are one "
                           "phase (X1 = X2), and any split of it between LF1 and LF2 solves the equations"),
            std::string::npos)
      << equal.err;
  const Solved apart = Solve(lle + " --set 'X1(WATER)=0.01' --set 'X1(BENZENE)=0.99' --set 'X2(WATER)=0.99'" +
                             " --set 'X2(BENZENE)=0.01'");
  ASSERT_EQ(apart.status, 0) << apart.err;
  EXPECT_GT(Value(apart.json, "X2(WATER)"), 0.99);
  EXPECT_TRUE(apart.json["solve"]["left_free"].empty());
  EXPECT_EQ(apart.err.find("nothing fixes"), std::string::npos) << apart.err;
  // Benzene and toluene just above their bubble point, a vapour beside two
  // liquids of one composition of 0.0052 each: their rows' smoothing
  // changes by a tenth of itself as a tenth of one liquid passes to the
  // other, so the rows fix the split, and nothing is named free.
  const Solved small = Solve("PROPS_FLASH3 --components BENZENE,TOLUENE --set T.SPEC=Fixed --set P.SPEC=Fixed"
                             " --set T=101.43466 --set P=1.01325 --set 'Z(BENZENE).SPEC=Fixed'"
                             " --set 'Z(TOLUENE).SPEC=Fixed' --set 'Z(BENZENE)=0.4' --set 'Z(TOLUENE)=0.6'");
  ASSERT_EQ(small.status, 0) << small.err;
  EXPECT_GT(Value(small.json, "LF1"), 1e-3);
  EXPECT_NEAR(Value(small.json, "X1(BENZENE)"), Value(small.json, "X2(BENZENE)"), 1e-10);
  EXPECT_TRUE(small.json["solve"]["left_free"].empty());
  EXPECT_EQ(small.err.find("nothing fixes"), std::string::npos) << small.err;
  // LF2 given (0.3) and Z(BENZENE) free instead: the liquids end at one
  // composition all the same, whose split the given LF2 fixes (LF1 0.7 by
  // LF1 + LF2 = 1). A given value is never named free.
  const Solved given =
      Solve("PROPS_LLE" + kWB + " --set T.SPEC=Fixed --set T=25 --set P.SPEC=Fixed --set P=1.01325" +
            " --set 'Z(WATER).SPEC=Fixed' --set 'Z(WATER)=0.4' --set 'Z(BENZENE)=0.6' --set LF2.SPEC=Fixed --set LF2=0.3");
  ASSERT_EQ(given.status, 0) << given.err;
  EXPECT_NEAR(Value(given.json, "X1(WATER)"), Value(given.json, "X2(WATER)"), 1e-8);
  EXPECT_NEAR(Value(given.json, "LF1"), 0.7, 1e-10);
  EXPECT_TRUE(given.json["solve"]["left_free"].empty());
  EXPECT_EQ(given.err.find("nothing fixes"), std::string::npos) << given.err;
}

// A trace of an organic (1e-10) beside free water at 1.01325 bar, each run
// started at a root of its rows (found apart from the data: NRTL, Antoine,
// the phase factors' products 2.5e-11):
// - two liquids of water, the trace in liquid 1 (1.2e-10): one liquid whose
//   split the phase factors alone hold, 1.25e-10 / LF1 = 2.5e-11 / LF2 with
//   X2 summing 1e-10 short, so LF2 = 1/6; the rows hold along it to the
//   tolerance, so it is named free, as one phase. At 100 C the feed boils
//   (sum of K x 1.0001) and a vapour would form;
// - the organic in a liquid 1 of LF1 1.25e-10, its fractions summing to 0.8,
//   beside the free water: its rows hold exactly, but the water dissolves
//   the organic (its solubility 5.6e-4 at 40 C, 2.3e-4 of toluene at 60 C),
//   and the feed as one liquid lies lower, by the distance of these phases
//   from its tangent plane. That liquid is the stable state, and the start
//   at it reaches it.
TEST(HlxrunFlash, ATraceBesideFreeWaterIsJudgedAgainstTheOneLiquidThatDissolvesIt) {
  struct Trace {
    const char* organic;
    double t;
    std::vector<std::pair<std::string, double>> root;  // LF1, LF2, X1, X2, L1FACTOR, L2FACTOR, KLW
    const char* verdict;
  };
  const std::vector<std::pair<std::string, double>> waters{
      {"LF1", 5.0 / 6}, {"LF2", 1.0 / 6}, {"X1(WATER)", 0.9999999999}, {"X1(ORG)", 1.2e-10}, {"X2(WATER)", 0.9999999999},
      {"X2(ORG)", 0.0}, {"L1FACTOR", 3e-11}, {"L2FACTOR", 1.5e-10}, {"KLW", 1.0}};
  for (const Trace& c : {
           Trace{"BENZENE", 25, waters, "stable"},
           Trace{"BENZENE", 100, waters, "warned"},
           Trace{"BENZENE", 40,
                 {{"LF1", 1.254314405e-10}, {"LF2", 1.0 - 1.254314405e-10}, {"X1(WATER)", 0.003439651895},
                  {"X1(ORG)", 0.7972482785}, {"X2(WATER)", 1.0}, {"X2(ORG)", 0.0}, {"L1FACTOR", 0.19931207},
                  {"L2FACTOR", 2.5e-11}, {"KLW", 290.727094}},
                 "warned"},
           Trace{"TOLUENE", 60,
                 {{"LF1", 1.253315128e-10}, {"LF2", 1.0 - 1.253315128e-10}, {"X1(WATER)", 0.002645087301},
                  {"X1(ORG)", 0.7978839302}, {"X2(WATER)", 1.0}, {"X2(ORG)", 0.0}, {"L1FACTOR", 0.19947098},
                  {"L2FACTOR", 2.5e-11}, {"KLW", 378.0593554}},
                 "warned"},
       }) {
    const std::string org = c.organic;
    std::string args = "PROPS_LWE --components WATER," + org + " --set T.SPEC=Fixed --set T=" + std::to_string(c.t) +
                       " --set P.SPEC=Fixed --set P=1.01325 --set 'Z(WATER).SPEC=Fixed' --set 'Z(" + org + ").SPEC=Fixed'";
    std::vector<std::pair<std::string, double>> sets{{"Z(WATER)", 0.9999999999}, {"Z(ORG)", 1e-10}};
    sets.insert(sets.end(), c.root.begin(), c.root.end());
    for (auto [name, value] : sets) {
      if (const std::size_t at = name.find("ORG"); at != std::string::npos) name.replace(at, 3, org);
      char text[32];
      std::snprintf(text, sizeof text, "%.17g", value);
      args += " --set '" + name + "=" + text + "'";
    }
    SCOPED_TRACE(args);
    const Solved run = Solve(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const Json verdict = Verdict(run.json, "");
    EXPECT_EQ(verdict.value("verdict", ""), c.verdict) << run.err;
    const std::string warning = verdict.value("warning", "");
    const double lf1 = Value(run.json, "LF1"), lf2 = Value(run.json, "LF2");
    if (c.root[0].second > 0.5) {
      EXPECT_NEAR(lf2, 1.0 / 6, 1e-6);
      const Json& free = run.json["solve"]["left_free"];
      for (const char* x : {"LF1", "LF2"}) EXPECT_NE(std::find(free.begin(), free.end(), x), free.end()) << x;
      EXPECT_NE(run.err.find("the two liquids are one phase (X1 = X2)"), std::string::npos) << run.err;
      EXPECT_EQ(warning.find("as one liquid"), std::string::npos) << warning;
      if (c.t > 99) {
        EXPECT_NE(warning.find("from which a vapour of"), std::string::npos) << warning;
      }
      continue;
    }
    EXPECT_TRUE(run.json["solve"]["left_free"].empty()) << run.err;
    // The phases' distance from the one liquid's tangent plane, per mole
    // of feed: sum of LF x (ln x + ln gamma(x) - ln z - ln gamma(z)).
    const Mixture m{{"WATER", org}};
    const std::vector<double> z{0.9999999999, 1e-10}, gz = m.LnGamma(z, c.t);
    const double s1 = Value(run.json, "X1(WATER)") + Value(run.json, "X1(" + org + ")");
    double above = 0.0;
    for (const auto& [amount, x] : {std::pair{lf1, std::vector<double>{Value(run.json, "X1(WATER)") / s1,
                                                                           Value(run.json, "X1(" + org + ")") / s1}},
                                    std::pair{lf2, std::vector<double>{1.0, 0.0}}}) {
      const std::vector<double> g = m.LnGamma(x, c.t);
      for (std::size_t i = 0; i < 2; ++i)
        if (x[i] > 0.0) above += amount / (lf1 + lf2) * x[i] * (std::log(x[i]) + g[i] - std::log(z[i]) - gz[i]);
    }
    const std::string lies = Between(warning, "whose Gibbs energy lies ", " RT per mole of feed above the feed's as one liquid");
    ASSERT_FALSE(lies.empty()) << warning;
    EXPECT_NEAR(std::stod(lies), above, 1e-3 * above);
    EXPECT_NE(warning.find("The stable state of its phases is LF1 1, LF2 0 (X1 {WATER 0.9999999999, " + org + " 1e-10})"),
              std::string::npos)
        << warning;
    bool reached = false;
    for (const Json& a : verdict.value("advice", Json::array())) reached = reached || a.value("reached", false);
    EXPECT_TRUE(reached) << verdict.dump();
  }
}

// A three-phase stream at P and H whose Equation basis ends at two liquids
// beside a liquid of water that would form: the stable state has the
// water-rich liquid alone, and the start at it, run as given, reaches it
// with that liquid split between LF1 and LF2 at one composition, which is
// that liquid whole. The start is said to reach it, and its command line
// ends at a state whose liquid and vapour are at equilibrium by Antoine's
// vapour pressures and NRTL (ln x + ln gamma + ln Psat = ln y + ln P for
// each component), from which neither a liquid nor a vapour would form.
TEST(HlxrunFlash, AStartThatSplitsItsLiquidBetweenTwoOfOneCompositionReachesTheStableState) {
  const std::string stream =
      "MATERIALSTREAM --components WATER,BENZENE,TOLUENE --set VALIDPHASES=Vapor-Liquid-Liquid --set P=1.01325 "
      "--set T.SPEC=Free --set H.SPEC=Fixed --set H=-0.12564962377722924 --set T=85.326204 --set 'FCR(WATER)=0.6' "
      "--set 'FCR(BENZENE)=0.1' --set 'FCR(TOLUENE)=0.3'";
  const Solved run = Solve(stream);
  ASSERT_EQ(run.status, 0) << run.err;
  // Within 1e-6 of each fraction, and of T 82.326204 (where its H puts the
  // stable state) 1e-6 times that.
  const std::string reaches = "The Equation basis reaches it (each fraction within 1e-06, PFLASH3(1).T within "
                              "8.23e-05) from the start (the command line's own values of these replaced): hlxrun ";
  const std::size_t at = run.err.find(reaches);
  ASSERT_NE(at, std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("A start at that state"), std::string::npos) << run.err;
  std::string start = run.err.substr(at + reaches.size());
  start = start.substr(0, start.find('\n'));
  start.erase(start.find(" --solve"), 8);
  const Solved started = Solve(start);
  ASSERT_EQ(started.status, 0) << started.err;
  const Json& j = started.json;
  const double lf1 = Value(j, "PFLASH3(1).LF1"), lf2 = Value(j, "PFLASH3(1).LF2"), vf = Value(j, "PFLASH3(1).VF");
  EXPECT_GT(std::min(lf1, lf2), 0.01) << "the liquid split between the two";
  EXPECT_NEAR(vf + lf1 + lf2, 1.0, 1e-9);
  const Mixture m{{"WATER", "BENZENE", "TOLUENE"}};
  const double t = Value(j, "T"), p = 1.01325;
  std::vector<double> x, y;
  for (const std::string c : {"WATER", "BENZENE", "TOLUENE"}) {
    EXPECT_NEAR(Value(j, "PFLASH3(1).X1(" + c + ")"), Value(j, "PFLASH3(1).X2(" + c + ")"), 1e-9) << c;
    x.push_back(Value(j, "PFLASH3(1).X1(" + c + ")"));
    y.push_back(Value(j, "PFLASH3(1).Y(" + c + ")"));
  }
  const std::vector<double> liquid = m.LnPhi(false, x, t, p);
  for (std::size_t i = 0; i < m.Size(); ++i)
    EXPECT_NEAR(std::log(x[i]) + liquid[i], std::log(y[i]) + std::log(p), 1e-6) << m.names[i];
  const std::vector<Phase> phases{{true, y}, {false, x}};
  std::vector<double> w;
  for (const bool vapour : {false, true}) EXPECT_GT(LowestDistance(m, t, p, phases, vapour, false, &w), -1e-6);
}

// A flash whose first Newton steps from its type's start lead onto its
// bounds and stay there (the salt's liquid emptied of it at VF 1, a vapour
// of benzene and toluene started as a liquid) reaches its state where its
// blocks are solved in turn: the stream's flash on the stream's given T,
// P and feed, the flash's phase properties after its phases. Below the
// boiling point of the brine all is liquid, X the feed and Y its vapour
// K X (Antoine's Psat / P for water, whose K-value the salt leaves as it
// is); above the dew point all is vapour, Y the feed.
TEST(HlxrunFlash, AFarStartReachesItsStateByItsBlocksSolvedInTurn) {
  const double p = 1.01325;
  const auto kWater = [p](double t) { return std::exp(Mixture{{"WATER"}}.LnPsat(0, t)) / p; };
  const std::string salt = " --components WATER,NACL --set T.SPEC=Fixed --set P.SPEC=Fixed --set P=1.01325";
  const std::string brine = " --set 'Z(WATER).SPEC=Fixed' --set 'Z(WATER)=0.99' --set 'Z(NACL).SPEC=Fixed' "
                            "--set 'Z(NACL)=0.01'";
  struct Far {
    std::string args;
    std::vector<std::pair<std::string, double>> reaches;  // computed apart
    double within = 1e-9;
  };
  for (const Far& f : {
           Far{"MATERIALSTREAM --components WATER,NACL --set T=25 --set P=1.01325 --set 'FCR(WATER)=0.99' "
               "--set 'FCR(NACL)=0.01' --set VALIDPHASES=Vapor-Liquid-Liquid",
               {{"VF", 0.0}, {"X1(WATER)", 0.99}, {"X2(WATER)", 0.99}, {"Y(WATER)", 0.99 * kWater(25)}}},
           // Its flash's block, whose first Newton steps end where the
           // liquids' singular split holds them, led by the least-norm step;
           // 0.2 K short of boiling, the absent vapour's switch leaves VF
           // 1e-10 / 4 over its slack 1 - sum Y, some 3.5e-9.
           Far{"POLYMERSTREAM --components WATER,NACL --set T=99.824744 --set P=1.01325 --set 'FCR(WATER)=99.9' "
               "--set 'FCR(NACL)=0.1' --set VALIDPHASES=Vapor-Liquid-Liquid --set FLASHBASIS=Equation",
               {{"VF", 0.0}, {"X1(WATER)", 0.999}, {"X2(WATER)", 0.999}, {"Y(WATER)", 0.999 * kWater(99.824744)}},
               1e-8},
           Far{"PROPS_FLASH2" + salt + " --set T=80" + brine + " --set FLASHBASIS=Equation",
               {{"VF", 0.0}, {"LF", 1.0}, {"X(WATER)", 0.99}, {"Y(WATER)", 0.99 * kWater(80)}}},
           Far{"PROPS_EFLASH" + salt + " --set T=25 --structure CH=CHEMISTRY --set CHEMISTRYNAME=CH --set "
               "'X(WATER).SPEC=Fixed' --set 'X(WATER)=0.99' --set 'X(NACL).SPEC=Fixed' --set 'X(NACL)=0.01'",
               {{"VF", 0.0}, {"LF", 1.0}, {"Y(WATER)", 0.99 * kWater(25)}}},
           Far{"PROPS_FLASH2" + kBT + " --set T.SPEC=Fixed --set P.SPEC=Fixed --set 'Z(BENZENE).SPEC=Fixed' "
               "--set 'Z(TOLUENE).SPEC=Fixed' --set 'Z(BENZENE)=0.4' --set 'Z(TOLUENE)=0.6' --set P=1.01325 "
               "--set T=150 --set VF=0",
               {{"VF", 1.0}, {"LF", 0.0}, {"Y(BENZENE)", 0.4}, {"Y(TOLUENE)", 0.6}}},
           // The free-water flash of water and benzene 0.5/0.5 in a stream at
           // VF 0.3 and 1.01325 bar, beside the water liquid pure: the
           // benzene-rich liquid and the vapour in equilibrium by Antoine's
           // Psat and the NRTL pair, 69.228008 C.
           Far{"MATERIALSTREAM" + kWB +
                   " --set VALIDPHASES=Vapor-Liquid-FreeWater --set T.SPEC=Free --set P=1.01325 --set VF.SPEC=Fixed "
                   "--set VF=0.3",
               {{"PFLASH2W(1).T", 69.228008},
                {"PFLASH2W(1).LF1", 0.290381},
                {"PFLASH2W(1).LF2", 0.409619},
                {"PFLASH2W(1).X1(WATER)", 0.004723},
                {"PFLASH2W(1).X2(WATER)", 1.0}},
               5e-7},
       }) {
    SCOPED_TRACE(f.args);
    const Solved run = Solve(f.args);
    ASSERT_EQ(run.status, 0) << run.err << run.json.value("solve", Json()).value("message", "");
    EXPECT_EQ(run.json["solve"]["attempts"].back().value("method", ""),
              "the blocks of the equations solved in turn, then Newton's method");
    for (const auto& [name, value] : f.reaches)
      EXPECT_NEAR(Value(run.json, name), value, f.within * std::max(1.0, std::fabs(value))) << name;
  }
}

// Liquids started equal on an equation basis, whose solve does not
// converge: the start of them apart at the property system's split is
// advised only where the runner ran it and it reached a state, as printed
// (water and benzene 0.999/0.001 at 69.185684 C: a benzene liquid of
// X1(WATER) 0.0047156407 beside the water, LF1 3.98448e-5, by the data);
// a stream is told of its flash's liquids alone, not of its own copies.
TEST(HlxrunFlash, LiquidsStartedEqualAreToldToStartApartOnlyWhereThatReaches) {
  const std::string said = "start them apart at the property system's split of them: ";
  struct Apart {
    std::string args;
    std::vector<std::pair<std::string, double>> reaches;  // computed apart; none: not advised
  };
  for (const Apart& a : {
           Apart{"PROPS_FLASH3" + kWB + State(69.185684, {{"WATER", 0.999}, {"BENZENE", 0.001}}),
                 {{"X1(WATER)", 0.0047156407}, {"X2(WATER)", 0.9990396187}, {"LF1", 3.98448e-5}}},
           Apart{"PROPS_FLASH3 --components WATER,BENZENE,NACL" +
                     State(25, {{"WATER", 0.5}, {"BENZENE", 0.4}, {"NACL", 0.1}}) + " --set FLASHBASIS=Equation",
                 {}},
           Apart{"MATERIALSTREAM --components WATER,BENZENE,NACL --set T=25 --set P=1.01325 --set 'FCR(WATER)=0.9' "
                 "--set 'FCR(BENZENE)=0.1' --set 'FCR(NACL)=0' --set VALIDPHASES=Vapor-Liquid-Liquid",
                 {}},
       }) {
    SCOPED_TRACE(a.args);
    const Solved run = Solve(a.args);
    EXPECT_EQ(run.status, 1) << run.err;
    const std::string message = run.json["solve"].value("message", "");
    if (a.reaches.empty()) {
      EXPECT_EQ(message.find("start them apart"), std::string::npos) << message;
      continue;
    }
    const std::string sets = Between(message, said, " converges (the runner tried it)");
    ASSERT_EQ(sets.rfind("--set 'X1(", 0), 0u) << message;
    const Solved apart = Solve(a.args + " " + sets);
    ASSERT_EQ(apart.status, 0) << sets << "\n" << apart.err;
    EXPECT_EQ(Verdict(apart.json, "").value("verdict", ""), "stable") << apart.err;
    for (const auto& [name, value] : a.reaches) EXPECT_NEAR(Value(apart.json, name), value, 5e-7) << name;
  }
}

// A liquid-liquid flash of benzene with a trace of water (1e-4, below what
// dissolves at 25 C) started as two liquids far apart fails, and its
// procedure basis too; the type's own start, the liquids at the feed,
// reaches its one liquid: that is advised, run, in place of the words that
// it may have no solution. The advised run ends at X1 = X2 = Z.
TEST(HlxrunFlash, AFlashHeldOffItsStateByTheStartGivenIsToldTheTypesOwnStart) {
  const std::string starts =
      "--set 'X1(WATER)=0.001' --set 'X1(BENZENE)=0.999' --set 'X2(WATER)=0.999' --set 'X2(BENZENE)=0.001'";
  const Solved run = Solve("PROPS_LLE" + kWB + State(25, {{"WATER", 1e-4}, {"BENZENE", 0.9999}}) + " " + starts);
  ASSERT_EQ(run.status, 1) << run.err;
  const std::string message = run.json["solve"].value("message", "");
  const std::string said = "a flash at a fixed T and P has a solution, so it is the start that keeps Newton's method "
                           "from it: from the type's own start, without the command line's start values (" +
                           starts + "), it converges to a state from which no phase would form (the runner tried it): ";
  EXPECT_NE(message.find(said), std::string::npos) << message;
  EXPECT_EQ(message.find("may have no solution"), std::string::npos) << message;
  const std::string command = CommandAfter(message, said);
  ASSERT_FALSE(command.empty()) << message;
  EXPECT_EQ(command.find("X1("), std::string::npos) << command;
  const Solved advised = RunAsPrinted(command);
  ASSERT_EQ(advised.status, 0) << command << "\n" << advised.err;
  EXPECT_EQ(Verdict(advised.json, "").value("verdict", ""), "stable") << advised.err;
  for (const auto& [c, z] : {std::pair{"WATER", 1e-4}, std::pair{"BENZENE", 0.9999}})
    for (const std::string liquid : {"X1(", "X2("}) EXPECT_NEAR(Value(advised.json, liquid + c + ")"), z, 1e-9) << c;
}

// A two-phase flash on the procedure basis where the stable state has two
// liquids fails, at every specification: the property system says why and
// at what state they stand (as the three-phase flash reaches it; the
// states are computed apart in tests/propsys/flash_test.cpp: the liquids
// at 25 C, their bubble point at 1.01325 bar, the three phases at VF 0.5
// and 0.5 bar), the runner what holds them, once, as the whole command
// line that reaches them; that type, run with the same settings, reaches
// them, judged stable.
TEST(HlxrunFlash, ATwoPhaseFlashSaysWhyItsPhasesCannotHoldTheStableState) {
  const std::string feed = [](double water) {
    return " --set 'Z(WATER).SPEC=Fixed' --set 'Z(WATER)=" + std::to_string(water) +
           "' --set 'Z(BENZENE).SPEC=Fixed' --set 'Z(BENZENE)=" + std::to_string(1 - water) + "'";
  }(0.1);
  const std::string byThree =
      "; the three-phase flash PROPS_FLASH3 can (a vapour and two liquids): on the procedure basis it reaches ";
  struct Failing {
    std::string type, args;
    std::string said;    // the property system's reason and the runner's advice
    std::string holder;  // the type, or the --set, that holds the state
    std::string path;    // of the flash the holder's run judges
    std::vector<std::pair<std::string, double>> reaches;
  };
  for (const Failing& f : {
           // VF 0.5 at 0.5 bar: three phases.
           Failing{"PROPS_FLASH2", kWB + kAtHalfABarAndHalfVapour + " --set FLASHBASIS=ProcedurePV",
                   "the property system's flash at P = 0.5 bar, VF = 0.5 (composition summing to 1) failed: no "
                   "solution (the specification cannot be met): the stable state at VF 0.5 has two liquids beside "
                   "the vapour (three phases at T 50.830695 C, P 0.5 bar, liquid fractions 0.170722 and 0.329278), "
                   "which a two-phase flash cannot hold" + byThree,
                   "PROPS_FLASH3", "", {{"T", 50.830695}, {"LF2", 0.170722}}},
           // T and P: two liquids without vapour.
           Failing{"PROPS_FLASH2", kWB + State(25, {{"WATER", 0.4}, {"BENZENE", 0.6}}) + " --set FLASHBASIS=Procedure",
                   "the stable state at T 25 C and P 1.01325 bar has two liquids and no vapour (liquid fractions "
                   "0.398481 and 0.601519), which a two-phase flash cannot hold" + byThree,
                   "PROPS_FLASH3", "", {{"VF", 0}, {"LF2", 0.398481}}},
           // Benzene just past its water's solubility.
           Failing{"PROPS_FLASH2",
                   kWB + " --set T.SPEC=Fixed --set P.SPEC=Fixed --set T=65.153458 --set P=1.01325 --set "
                         "'Z(WATER).SPEC=Fixed' --set 'Z(WATER)=0.004517123' --set 'Z(BENZENE).SPEC=Fixed' --set "
                         "'Z(BENZENE)=0.995482877' --set FLASHBASIS=Procedure",
                   "the stable state at T 65.153458 C and P 1.01325 bar has two liquids and no vapour",
                   "PROPS_FLASH3", "", {{"VF", 0}}},
           // VF 0: their bubble point, not the single liquid's (46.85 C).
           Failing{"PROPS_FLASH2", kWB + feed +
                       " --set P.SPEC=Fixed --set P=1.01325 --set VF.SPEC=Fixed --set VF=0 --set T=70 "
                       "--set FLASHBASIS=ProcedurePV",
                   "the stable state at VF 0 has two liquids at their bubble point (T 69.235684 C, P 1.01325 bar, "
                   "liquid fractions 0.0958261 and 0.904174), which a two-phase flash cannot hold" + byThree,
                   "PROPS_FLASH3", "", {{"T", 69.235684}, {"VF", 0}, {"LF2", 0.0958261}}},
           // A stream's flash, at the stream's defaults (25 C, 1 bar).
           Failing{"MATERIALSTREAM", kWB + " --set FLASHBASIS=Procedure",
                   "the stable state at T 25 C and P 1 bar has two liquids and no vapour (liquid fractions 0.498803 "
                   "and 0.501197), which a two-phase flash cannot hold; VALIDPHASES=Vapor-Liquid-Liquid can (a "
                   "vapour and two liquids): on the procedure basis it reaches ",
                   "--set VALIDPHASES=Vapor-Liquid-Liquid", "PFLASH3(1)", {{"PFLASH3(1).VF", 0}}},
       }) {
    const Solved two = Solve(f.type + f.args);
    EXPECT_NE(two.status, 0) << f.args << "\n" << two.err;
    const std::string error = two.json.value("error", "");
    EXPECT_NE(error.find(f.said), std::string::npos) << error;
    ExpectHoldersOnce(error);
    // And then as the whole command line that reaches it, which the runner
    // tried.
    ExpectHeldAsNamed(error, two.json, f.reaches);
    const std::string held = f.holder.rfind("--set", 0) == 0 ? f.type + f.args + " " + f.holder : f.holder + f.args;
    const Solved three = Solve(held);
    ASSERT_EQ(three.status, 0) << held << "\n" << three.err;
    EXPECT_EQ(Verdict(three.json, f.path).value("verdict", ""), "stable") << three.err;
    for (const auto& [name, value] : f.reaches) EXPECT_NEAR(Value(three.json, name), value, 5e-7) << name;
  }
}

// A flash on a procedure basis whose specification is not the pair the
// basis reads (ProcedurePH at a given T and P reads H, which is free, and
// makes T, which is given: Newton's method meets a singular Jacobian) says
// which values the basis reads and which given value to free, with the
// value it reads at the state given, as the basis of the given pair
// reaches it; the command, as printed, solves to a stable flash: back at
// the given T where the value read is H, and where it is a VF of 0, at the
// two liquids' bubble point, which it names (the README's three-phase
// temperature, 84.41 C; at 80 C the sum of the water's and toluene's
// vapour pressures by Antoine's equation, the liquids nearly pure), and at
// the free-water flash's three-phase temperature (69.228008 C, as above).
TEST(HlxrunFlash, AProcedureBasisSaysWhichValuesItReads) {
  const std::string three = ReadmeArgs("PROPS_FLASH3 --components WATER,TOLUENE --set T.SPEC=Fixed");
  const std::string freeWater = ReadmeArgs("PROPS_FLASH2W --components WATER,BENZENE --set P.SPEC=Fixed");
  ASSERT_FALSE(three.empty());
  ASSERT_FALSE(freeWater.empty());
  const Mixture wt{{"WATER", "TOLUENE"}};
  const double bubbleP = std::exp(wt.LnPsat(0, 80)) + std::exp(wt.LnPsat(1, 80));
  struct Reads {
    std::string args, basis;
    std::string said;     // to the value read
    std::string ofGiven;  // the basis of the given pair
    std::string read;     // the value the basis reads
    std::string freed;    // the value given that it makes
    double reached, within;
  };
  const std::string given = " at the state given, as FLASHBASIS=";
  for (const Reads& r : {
           Reads{three, "ProcedurePH",
                 "; FLASHBASIS ProcedurePH reads P and H, and the command line gives T in place of H: free T and "
                 "give H" + given + "Procedure reaches it: --set T.SPEC=Free --set H.SPEC=Fixed --set H=",
                 "Procedure", "H", "T", 80, 1e-6},
           Reads{three, "ProcedurePV",
                 "; FLASHBASIS ProcedurePV reads P and VF, and the command line gives T in place of VF: free T and "
                 "give VF" + given + "Procedure reaches it: --set T.SPEC=Free --set VF.SPEC=Fixed --set VF=",
                 "Procedure", "VF", "T", 84.41, 5e-3},
           Reads{three, "ProcedureTV",
                 "; FLASHBASIS ProcedureTV reads T and VF, and the command line gives P in place of VF: free P and "
                 "give VF" + given + "Procedure reaches it: --set P.SPEC=Free --set VF.SPEC=Fixed --set VF=",
                 "Procedure", "VF", "P", bubbleP, 2e-3},
           Reads{freeWater, "Procedure",
                 "; FLASHBASIS Procedure reads T and P, and the command line gives VF in place of T: free VF and "
                 "give T" + given + "ProcedurePV reaches it: --set VF.SPEC=Free --set T.SPEC=Fixed --set T=",
                 "ProcedurePV", "T", "VF", NAN, 0},
       }) {
    const Solved run = Solve(r.args + " --set FLASHBASIS=" + r.basis);
    EXPECT_EQ(run.status, 1) << r.args << "\n" << run.err;
    const std::string message = run.json["solve"].value("message", "");
    const std::size_t at = message.find(r.said);
    ASSERT_NE(at, std::string::npos) << message;
    // The value read, as the basis of the given pair reaches it.
    const double read = std::stod(message.substr(at + r.said.size()));
    const Solved byGiven = Solve(r.args + " --set FLASHBASIS=" + r.ofGiven);
    ASSERT_EQ(byGiven.status, 0) << byGiven.err;
    EXPECT_NEAR(read, Value(byGiven.json, r.read), 1e-12 * std::max(1.0, std::fabs(read))) << message;
    const std::string inPlace = ", in place of the command line's ";
    const Solved advised = RunAsPrinted(CommandAfter(message, inPlace + Between(message, inPlace, ": ") + ": "));
    ASSERT_EQ(advised.status, 0) << message << "\n" << advised.err;
    EXPECT_EQ(Verdict(advised.json, "").value("verdict", ""), "stable") << advised.err;
    EXPECT_NEAR(Value(advised.json, r.read), read, 1e-9 * std::max(1.0, std::fabs(read)));
    // Where the value freed ends, said where it is not the one given.
    const double freed = Value(advised.json, r.freed), was = Value(run.json, r.freed);
    if (std::isfinite(r.reached)) {
      EXPECT_NEAR(freed, r.reached, r.within) << r.freed;
    }
    if (r.freed == "VF") {
      EXPECT_NEAR(read, 69.228008, 5e-7);
    }
    const bool moved = std::fabs(freed - was) > 1e-6 * std::max(1.0, std::fabs(was));
    EXPECT_EQ(message.find(" converges (the runner tried it), to " + r.freed + " ") != std::string::npos, moved)
        << message;
  }
}

// A bubble or dew point whose solve does not converge from its start says
// what to try: a start at the property system's point, which the runner
// tried; the command with it solves to a stable point.
TEST(HlxrunFlash, APointThatDoesNotConvergeSaysWhichStartTheRunnerTried) {
  struct Tried {
    std::string args;
    std::string said;  // the advice, to the free T or P
  };
  for (const Tried& t :
       {Tried{"PROPS_DEW2" + kWB + " --set P.SPEC=Fixed --set P=1.01325 --set 'Y(WATER).SPEC=Fixed' --set "
              "'Y(WATER)=0.9' --set 'Y(BENZENE).SPEC=Fixed' --set 'Y(BENZENE)=0.1'",
              "; start it at the property system's dew point: --set T=97.0856"},
        // A start of T given on the command line, which gives each value
        // once: the whole command line with the start in its place.
        Tried{"PROPS_DEW2" + kWB + " --set P.SPEC=Fixed --set P=1.01325 --set 'Y(WATER).SPEC=Fixed' --set "
              "'Y(WATER)=0.9' --set 'Y(BENZENE).SPEC=Fixed' --set 'Y(BENZENE)=0.1' --set T=50",
              "; start it at the property system's dew point: --set T=97.0856"}}) {
    const Solved run = Solve(t.args);
    EXPECT_EQ(run.status, 1) << t.args << "\n" << run.err;
    const std::string message = run.json["solve"].value("message", "");
    const std::size_t at = message.find(t.said);
    ASSERT_NE(at, std::string::npos) << message;
    const std::string tried = " converges (the runner tried it)", inPlace = ", in place of the command line's ";
    const std::string whole = CommandAfter(message, inPlace + Between(message, inPlace, ": ") + ": ");
    EXPECT_EQ(whole.empty(), t.args.find("--set T=") == std::string::npos) << message;
    const std::size_t end = whole.empty() ? message.size() : message.find(inPlace);
    ASSERT_EQ(end - tried.size(), message.rfind(tried)) << message;
    const std::string sets = message.substr(at + std::string("; start it at the property system's dew point: ").size(),
                                            end - tried.size() - at -
                                                std::string("; start it at the property system's dew point: ").size());
    if (!whole.empty()) {
      EXPECT_NE(whole.find(sets), std::string::npos) << message;
    }
    const Solved started = whole.empty() ? Solve(t.args + " " + sets) : RunAsPrinted(whole);
    ASSERT_EQ(started.status, 0) << sets << "\n" << started.err;
    EXPECT_EQ(Verdict(started.json, "").value("verdict", ""), "stable") << started.err;
  }
}

// An attempt of a solve that made no iteration (a substitution of the
// property calls stopped at its first step) ends its line without the
// colon that leads iterations; every attempt line with one is followed by
// them.
TEST(HlxrunFlash, AnAttemptLineEndsWithAColonOnlyBeforeItsIterations) {
  // (Of benzene and toluene, whose liquid does not split: the flash at T and
  // P of water and benzene fails at the start's 25 C, two liquids.)
  const std::string args = "PROPS_FLASH2" + kBT +
                           " --set P.SPEC=Fixed --set P=0.5 --set VFR.SPEC=Fixed --set VFR=0.5 --set T.SPEC=Free "
                           "--set 'Z(BENZENE).SPEC=Fixed' --set 'Z(BENZENE)=0.3' --set 'Z(TOLUENE).SPEC=Fixed' "
                           "--set 'Z(TOLUENE)=0.7' --set FLASHBASIS=Procedure --solve";
  const brindle::testing::HlxrunResult run = RunHlxrun(args, HlxrunOptions{.library = ""});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.out.find("\n  Attempt 2, successive substitution of the property calls stopped after 0 steps: its step "
                         "is singular\n  Attempt 2 ended: "),
            std::string::npos)
      << run.out;
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < run.out.size();) {
    const std::size_t end = std::min(run.out.find('\n', at), run.out.size());
    lines.push_back(run.out.substr(at, end - at));
    at = end + 1;
  }
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i].rfind("  Attempt ", 0) == 0 && lines[i].back() == ':') {
      EXPECT_EQ(lines[i + 1].rfind("  Iter ", 0), 0u) << lines[i];
    }
}

// The README's correlation without its coefficients KLL_B to KLL_D (each 1
// until given): the solve ends without convergence and says which K the
// correlation gives and what to give; given, as in the README, it solves
// and is noted as off equilibrium by design.
TEST(HlxrunFlash, ACorrelationWithoutItsCoefficientsSaysWhatToGive) {
  std::string args = ReadmeArgs("KLLSPEC=KLL correlation");
  ASSERT_FALSE(args.empty());
  const std::size_t from = args.find(" --set 'KLL_B(WATER)=0'");
  ASSERT_NE(from, std::string::npos) << args;
  const Solved without = Solve(args.substr(0, from));
  EXPECT_EQ(without.status, 1) << without.err;
  EXPECT_NE(without.json["solve"].value("message", "").find(
                "; KLLSPEC is KLL correlation, and its correlation gives K(WATER) exp(308.9) at T 25 (ln K = KLL_A + "
                "KLL_B/Tk + KLL_C ln Tk + KLL_D Tk, Tk in K; each coefficient 1 until given): give KLL_A to KLL_D of "
                "each component, 0 for a term the correlation does without"),
            std::string::npos)
      << without.json["solve"].dump();
  const Solved given = Solve(args);
  ASSERT_EQ(given.status, 0) << given.err;
  EXPECT_NEAR(Value(given.json, "X2(WATER)"), 0.99331, 5e-6);
  EXPECT_EQ(Verdict(given.json, "").value("verdict", ""), "not compared");
}

// Water and sodium chloride with the chemistry that dissolves the salt in
// its ions (NACL -> NA+ + CL-, the salt in a phase of its own where the
// brine saturates), for PROPS_EFLASH (prefix "") or the flash FLASH of
// EFLASHENCLOSURE (prefix "FLASH."). The states are those of an ideal
// liquid of the true species, x(NA+) x(CL-) = K_x at saturation, K_x
// 0.012222 at 25 C from the formation data; water boils where
// x(WATER) = P / Psat (Antoine).
std::string Brine(const std::string& prefix) {
  return " --components WATER,NACL,NA+,CL- --structure CH=CHEMISTRY --set CH.NRXN=1 --set CH.NSRXN=1 "
         "--set 'CH.RXN_TYPE(1)=Salt' --set 'CH.REAC(1)={NACL}' --set 'CH.PROD(1)={NA+,CL-}' "
         "--set 'CH.STOIC(1,NACL)=-1' --set 'CH.STOIC(1,NA+)=1' --set 'CH.STOIC(1,CL-)=1' "
         "--set 'CH.CTYPE(NACL)=Salt' --set 'CH.CTYPE(NA+)=Ion' --set 'CH.CTYPE(CL-)=Ion' --set 'CH.CSALT(NACL)=1' "
         "--set " + prefix + "CHEMISTRYNAME=CH --set T.SPEC=Fixed --set P.SPEC=Fixed --set P=1.01325";
}

// The true composition given without the salt's (MATERIALBALANCE No, its
// extent held at 0): no equation holds ZT to sum to 1, and a salt phase
// may form from the free ZT(NACL) beside a liquid whose fractions sum
// above 1 (at 25 C LF = x / sqrt(K_x) = 0.8223, X(WATER) 0.99496), a point
// whose equations hold and that is no state. The state of a brine of 1/11
// of each ion is all liquid, X = ZT, below saturation by
// SFACTOR = 1 - (1/11)^2 / K_x. Reached from the type's start and from the
// liquid's; given ZT summing to 0.9, there is none, and the run says so.
TEST(HlxrunFlash, AnElectrolyteFlashOfAGivenTrueCompositionReachesItsState) {
  const auto given = [](const std::string& prefix, double water, double ion) {
    std::string out;
    for (const auto& [c, v] : {std::pair<std::string, double>{"WATER", water}, {"NA+", ion}, {"CL-", ion}}) {
      char value[32];
      std::snprintf(value, sizeof value, "%.17g", v);
      out += " --set '" + prefix + "ZT(" + c + ").SPEC=Fixed' --set '" + prefix + "ZT(" + c + ")=" + value + "'";
    }
    return out + " --set " + prefix + "MATERIALBALANCE=No --set '" + prefix + "EXT(1).SPEC=Fixed' --set '" + prefix +
           "EXT(1)=0'";
  };
  const std::string liquidStart = " --set VF=0 --set VF1=0 --set LF1=1 --set 'Y(WATER)=1' --set 'Y(NACL)=0'";
  struct Case {
    std::string args, prefix;
    double t;
  };
  for (const Case& c : {
           Case{"PROPS_EFLASH --set VALIDPHASES=Liquid-Only", "", 25},
           Case{"PROPS_EFLASH --set VALIDPHASES=Liquid-Only", "", 90},
           Case{"PROPS_EFLASH" + liquidStart, "", 90},
           Case{kFixture + "EFLASHENCLOSURE --set FLASH.VALIDPHASES=Liquid-Only", "FLASH.", 25},
           Case{kFixture + "EFLASHENCLOSURE --set FLASH.VALIDPHASES=Liquid-Only", "FLASH.", 60},
       }) {
    const std::string args = c.args + Brine(c.prefix) + " --set T=" + std::to_string(c.t) +
                             given(c.prefix, 9.0 / 11.0, 1.0 / 11.0);
    SCOPED_TRACE(args);
    const Solved run = Solve(args);
    ASSERT_EQ(run.status, 0) << run.err << run.json.value("solve", Json()).dump();
    EXPECT_NEAR(Value(run.json, c.prefix + "LF"), 1.0, 1e-9);
    EXPECT_NEAR(Value(run.json, c.prefix + "SF(1)"), 0.0, 1e-9);
    EXPECT_NEAR(Value(run.json, c.prefix + "X(WATER)"), 9.0 / 11.0, 1e-9);
    EXPECT_NEAR(Value(run.json, c.prefix + "X(NA+)"), 1.0 / 11.0, 1e-9);
    EXPECT_NEAR(Value(run.json, c.prefix + "ZT(NACL)"), 0.0, 1e-9);
    if (c.t == 25) {
      EXPECT_NEAR(Value(run.json, c.prefix + "SFACTOR(1)"), 1.0 - 1.0 / 121.0 / 0.012222, 1e-4);
    }
  }
  // The salt the first solve ends at may be little, or none, and is still
  // emptied.
  // Near saturation, 0.110545 of each ion (K_x 0.01222150 to more places,
  // its root 0.1105509), the liquid holds SF SFACTOR at the phase factor's
  // smoothing over 4, 2.5e-11, with SFACTOR = 1 - (0.110545 / LF)^2 / K_x
  // and LF = 1 - SF: the first solve reaches the false root of the two, SF
  // 5.28895e-5 (X and ZT summing to 1 + SF), the runner's start the state,
  // SF 2.36348e-7 (SFACTOR 2.5e-11 / SF, X = ZT / LF). At 104 C, below the
  // brine's boiling point (x_water Psat = P at 106 C), Newton's method
  // makes no step from the type's start, whose salt phase and its slack
  // are both 0, and the first solve ends where it began, with no salt and
  // its sums off 1: the same start reaches the all-liquid state.
  struct Little {
    std::string args;
    double t, ion;
    std::string ended;  // how the first attempt ended, its start
    std::vector<std::pair<std::string, double>> reaches;
  };
  const double sf = 2.36348e-7, lf = 1.0 - sf;
  for (const Little& c : {
           Little{"PROPS_EFLASH --set VALIDPHASES=Liquid-Only", 25, 0.110545,
                  "converged to no state: X sums to 1.00005, ZT sums to 1.00005",
                  {{"SF(1)", sf}, {"LF", lf}, {"X(WATER)", 0.77891 / lf}, {"X(NA+)", 0.110545 / lf},
                   {"ZT(NACL)", sf}, {"SFACTOR(1)", 2.5e-11 / sf}}},
           Little{"PROPS_EFLASH", 104, 1.0 / 11.0, "no step lowers the residuals at iteration 1",
                  {{"SF(1)", 0.0}, {"LF", 1.0}, {"X(WATER)", 9.0 / 11.0}, {"X(NA+)", 1.0 / 11.0}, {"ZT(NACL)", 0.0}}},
       }) {
    const std::string args =
        c.args + Brine("") + " --set T=" + std::to_string(c.t) + given("", 1.0 - 2.0 * c.ion, c.ion);
    SCOPED_TRACE(args);
    const Solved run = Solve(args);
    ASSERT_EQ(run.status, 0) << run.err << run.json.value("solve", Json()).dump();
    const Json& attempts = run.json["solve"]["attempts"];
    EXPECT_EQ(attempts.front().value("ended", "").rfind(c.ended, 0), 0u) << attempts.dump();
    EXPECT_EQ(attempts.back().value("method", "").rfind("from the point reached, its salt phases emptied", 0), 0u)
        << attempts.dump();
    for (const auto& [name, value] : c.reaches) EXPECT_NEAR(Value(run.json, name), value, 1e-9) << name;
  }
  const Solved none = Solve("PROPS_EFLASH --set VALIDPHASES=Liquid-Only" + Brine("") + " --set T=25" +
                            given("", 0.8, 0.05));
  EXPECT_EQ(none.status, 1) << none.err;
  const std::string message = none.json["solve"].value("message", "");
  for (const char* said : {"PROPS_EFLASH converged to no state: X sums to 0.9, ZT sums to 0.9, while the mole "
                           "fractions of a phase present, and of the whole, sum to 1",
                           // 0.8 + 0.05 + 0.05 in doubles, 0.90000000000000013, as given.
                           "the values given fix ZT(WATER), ZT(NA+), ZT(CL-) (summing to 0.9) and leave "
                           "ZT(NACL) free"})
    EXPECT_NE(message.find(said), std::string::npos) << said << "\n" << message;
  // All four given: as many equations as unknowns, and no pairing of them.
  const Solved four = Solve("PROPS_EFLASH" + Brine("") + " --set T=25 --set MATERIALBALANCE=No" +
                            " --set 'ZT(WATER).SPEC=Fixed' --set 'ZT(NA+).SPEC=Fixed' --set 'ZT(CL-).SPEC=Fixed' "
                            "--set 'ZT(NACL).SPEC=Fixed' --set 'ZT(NACL)=0'");
  EXPECT_EQ(four.status, 1) << four.err;
  EXPECT_EQ(four.json["solve"].value("message", ""),
            "the problem is square (49 equations, 49 free variables) but structurally singular: no pairing of each "
            "equation with a free variable it contains covers them all (left without an equation: EXT(1); without a "
            "free variable: row 44 SaltEquilibrium[1])");
}

// The true composition given as ZT, fixed, path by path, with
// MATERIALBALANCE No and the extent held at 0.
std::string GivenTrue(const std::vector<std::pair<std::string, double>>& fixed) {
  std::string out = " --set MATERIALBALANCE=No --set 'EXT(1).SPEC=Fixed' --set 'EXT(1)=0'";
  for (const auto& [path, v] : fixed) {
    char value[32];
    std::snprintf(value, sizeof value, "%.17g", v);
    out += " --set '" + path + ".SPEC=Fixed' --set '" + path + "=" + value + "'";
  }
  return out;
}

// Values given that make no state, all liquid at 25 C, so that the solve
// from the liquid ends at a point of the equations off it: the second
// solve's start may not move them, and where it too ends at no state, it
// says so. ZT(WATER) 0.8, ZT(NA+) 0.05 and X(CL-) 0.06 given leave the
// all-liquid point X = ZT summing to 0.91 (a salt phase would need
// x(NA+) x(CL-) = K_x 0.012222, the liquid's 0.0553 x 0.06 far below); a
// ZT of 1/11 of each ion and 9/11 + 2e-6 of water sums to 1.000002, a miss
// that six digits would round away.
TEST(HlxrunFlash, AnElectrolyteFlashWithoutAStateKeepsTheValuesGivenAndSaysWhereEachSolveEnded) {
  struct Case {
    std::vector<std::pair<std::string, double>> given;
    std::string sums;  // the all-liquid point's
  };
  for (const Case& c : {
           Case{{{"ZT(WATER)", 0.8}, {"ZT(NA+)", 0.05}, {"X(CL-)", 0.06}}, "X sums to 0.91, ZT sums to 0.91"},
           Case{{{"ZT(WATER)", 9.0 / 11.0 + 2e-6}, {"ZT(NA+)", 1.0 / 11.0}, {"ZT(CL-)", 1.0 / 11.0}},
                "X sums to 1.000002, ZT sums to 1.000002"},
       }) {
    const std::string args =
        "PROPS_EFLASH --set VALIDPHASES=Liquid-Only" + Brine("") + " --set T=25" + GivenTrue(c.given);
    SCOPED_TRACE(args);
    const Solved run = Solve(args);
    ASSERT_EQ(run.status, 1) << run.err;
    for (const auto& [path, value] : c.given) EXPECT_EQ(Value(run.json, path), value) << path;
    EXPECT_EQ(Value(run.json, "EXT(1)"), 0.0);
    const Json& attempts = run.json["solve"]["attempts"];
    ASSERT_FALSE(attempts.empty());
    for (const Json& attempt : attempts) EXPECT_NE(attempt.value("ended", ""), "converged") << attempts.dump();
    EXPECT_EQ(attempts.back().value("ended", ""), "converged to no state: " + c.sums) << attempts.dump();
    EXPECT_NE(run.json["solve"].value("message", "").find(c.sums), std::string::npos)
        << run.json["solve"].value("message", "");
  }
}

// On the procedure bases the salt phase's switch is smoothed by the
// chemistry's STOL (0.001): SF SFACTOR = STOL^2 / 4, so an absent salt
// phase (its slack the larger) holds SF = 2.5e-7 / SFACTOR, taken up by
// the free ZT(NACL), and the liquid's X sums to 1 / LF, LF = 1 - SF - VF:
// off 1 by more than 1e-6 where SFACTOR is below 0.25. The all-liquid
// brine of 1/11 of each ion (SFACTOR 1 - (1/11)^2 / K_x, 0.3238 at 25 C)
// is such a state, reached at 110 C from the liquid's start (its first
// solve ends at a salt phase formed from nothing) and at 25 C on
// Vapor-Liquid from the type's start at once, its smoothed vapour beside
// it (VF1 VFACTOR = FLASHSMOOTHTOL / 4, the two misses summing past 1e-6).
// The property system has no model of the salt phase, and the flash is
// not compared with it.
TEST(HlxrunFlash, AnElectrolyteStateWithinTheSmoothingOfItsSaltPhaseIsReached) {
  const double ion = 1.0 / 11.0;
  const std::string liquidStart = " --set 'X(WATER)=0.81818181818181818' --set 'X(NA+)=0.090909090909090909' "
                                  "--set 'X(CL-)=0.090909090909090909' --set 'X(NACL)=0'";
  struct Case {
    std::string basis, phases;
    double t;
    std::string start;
  };
  for (const Case& c : {
           Case{"Procedure", "Liquid-Only", 110, liquidStart},
           Case{"SmoothEquation", "Liquid-Only", 110, liquidStart},
           Case{"Procedure", "Vapor-Liquid", 25, ""},
           Case{"SmoothEquation", "Vapor-Liquid", 25, ""},
       }) {
    const std::string args = "PROPS_EFLASH --set VALIDPHASES=" + c.phases + " --set FLASHBASIS=" + c.basis + Brine("") +
                             " --set T=" + std::to_string(c.t) +
                             GivenTrue({{"ZT(WATER)", 9.0 / 11.0}, {"ZT(NA+)", ion}, {"ZT(CL-)", ion}}) + c.start;
    SCOPED_TRACE(args);
    const Solved run = Solve(args);
    ASSERT_EQ(run.status, 0) << run.err << run.json.value("solve", Json()).dump();
    const double sf = Value(run.json, "SF(1)"), slack = Value(run.json, "SFACTOR(1)"), lf = Value(run.json, "LF");
    const double vf = c.phases == "Vapor-Liquid" ? Value(run.json, "VF") : 0.0;
    EXPECT_NEAR(sf * slack, 2.5e-7, 1e-12);
    EXPECT_LT(sf, slack);
    EXPECT_GT(sf, 1e-6 - vf);  // the sum's miss beyond 1e-6
    EXPECT_NEAR(lf + sf + vf, 1.0, 1e-12);
    EXPECT_NEAR(Value(run.json, "ZT(NACL)"), sf, 1e-12);
    EXPECT_NEAR(Value(run.json, "X(NA+)"), ion / lf, 1e-12);
    if (c.t == 25) {
      EXPECT_NEAR(slack, 1.0 - ion * ion / 0.012222, 1e-4);
    }
    if (vf > 0.0) {
      EXPECT_NEAR(vf / (vf + lf) * Value(run.json, "VFACTOR"), 1e-6 / 4.0, 1e-12);
    }
    // Nor is its salt phase said to be present.
    EXPECT_NE(run.err.find("a salt phase is held at SF(1) "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" by the smoothing of its switch (SFACTOR(1) "), std::string::npos) << run.err;
  }
}

// A brine's true composition given (s of salt in the apparent feed: ZT
// (1 - s) / (1 + s) of water, s / (1 + s) of each ion) at 106.435139 C,
// between its boiling point and the saturated brine's: its state is a
// vapour of water beside a brine just below saturation, x(WATER) =
// P / Psat, each ion (1 - x(WATER)) / 2, LF = ZT(NA+) / x(NA+). On the
// Equation basis the phase-factor routine's smoothing holds the absent
// salt phase at SF = 2.5e-11 / SFACTOR (4.7e-10), which the free ZT(NACL)
// takes up, and the vapour's water alone would have to pass 1 by as
// much: the solve ends at the state but for that, and says so, with a
// procedure basis whose smoothing lies within the tolerance, which
// reaches it.
TEST(HlxrunFlash, ABrineWhoseSaltSmoothingHoldsItsVapourPastABoundIsToldWhy) {
  const double p = 1.01325, t = 106.435139;
  const double ion = (1.0 - p / std::exp(Mixture{{"WATER"}}.LnPsat(0, t))) / 2.0;
  for (const double salt : {0.01, 0.1}) {
    const double zt = salt / (1.0 + salt);
    char temperature[32];
    std::snprintf(temperature, sizeof temperature, " --set T=%.9g", t);
    const std::string args =
        "PROPS_EFLASH" + Brine("") + temperature +
        GivenTrue({{"ZT(WATER)", (1.0 - salt) / (1.0 + salt)}, {"ZT(NA+)", zt}, {"ZT(CL-)", zt}});
    SCOPED_TRACE(args);
    const Solved run = Solve(args);
    ASSERT_EQ(run.status, 1) << run.err;
    const std::string message = run.json["solve"].value("message", "");
    for (const char* said : {"PROPS_EFLASH stops at its state but for the smoothing of the salt's phase switch",
                             "the absent salt phase holds SF(1) 4.7e-10 beside SFACTOR(1) 0.053",
                             "so that Y(WATER), which carries its phase alone, would lie above its upper bound 1"})
      EXPECT_NE(message.find(said), std::string::npos) << said << "\n" << message;
    const std::size_t from = message.find("--set FLASHBASIS=Procedure --set CH.STOL="),
                      to = message.find(" converges (the runner tried it)", from);
    ASSERT_NE(to, std::string::npos) << message;
    const Solved advised = Solve(args + " " + message.substr(from, to - from));
    ASSERT_EQ(advised.status, 0) << advised.err;
    EXPECT_NEAR(Value(advised.json, "LF"), zt / ion, 1e-7);
    EXPECT_NEAR(Value(advised.json, "VF"), 1.0 - zt / ion, 1e-7);
    EXPECT_NEAR(Value(advised.json, "X(NA+)"), ion, 1e-7);
    EXPECT_NEAR(Value(advised.json, "Y(WATER)"), 1.0, 1e-9);
  }
}

// Started as a liquid of a vapour of water, a brine whose state is far
// from it: 0.1 % salt at 150 C, far above its boiling point, dries to a
// vapour of its water beside the salt (VF 0.999, SF 0.001); 2 % of each
// ion given at 60 C, below it, is all liquid (X = ZT, VF but the
// smoothing's FLASHSMOOTHTOL / 4 / VFACTOR, under 1e-6). Newton's method
// empties the iterate of one phase (a vapour of the salt's trace alone, a
// liquid of nothing), which the property system cannot take: that is no
// state, and the type's own start reaches the state, on the procedure
// bases where needed with a FLASHSMOOTHTOL within four times the solver's
// tolerance.
TEST(HlxrunFlash, ABrineStartedAsALiquidAndAVapourOfWaterIsToldWhatReachesItsState) {
  const std::string dries = " --set T=150 --set MATERIALBALANCE=Yes --set 'ZF(WATER).SPEC=Fixed' --set "
                            "'ZF(WATER)=0.999' --set 'ZF(NACL).SPEC=Fixed' --set 'ZF(NACL)=0.001' --set "
                            "'ZF(NA+).SPEC=Fixed' --set 'ZF(NA+)=0' --set 'ZF(CL-).SPEC=Fixed' --set 'ZF(CL-)=0'";
  const std::string liquid =
      " --set T=60" + GivenTrue({{"ZT(WATER)", 0.96}, {"ZT(NA+)", 0.02}, {"ZT(CL-)", 0.02}});
  const std::string start = " --set VF=0 --set VF1=0 --set LF1=1 --set 'Y(WATER)=1' --set 'Y(NACL)=0' --set ";
  struct Case {
    std::string basis, given, start, smoothing;
    std::vector<std::pair<std::string, double>> reaches;
    double within;
  };
  for (const Case& c : {
           Case{"Equation", dries,
                start + "'X(WATER)=0.998' --set 'X(NA+)=0.001' --set 'X(CL-)=0.001' --set 'X(NACL)=0'", "",
                {{"VF", 0.999}, {"SF(1)", 0.001}}, 1e-8},
           Case{"Procedure", dries,
                start + "'X(WATER)=0.998' --set 'X(NA+)=0.001' --set 'X(CL-)=0.001' --set 'X(NACL)=0'",
                " --set FLASHSMOOTHTOL=1e-10", {{"VF", 0.999}, {"SF(1)", 0.001}}, 1e-8},
           Case{"Procedure", liquid,
                start + "'X(WATER)=0.96' --set 'X(NA+)=0.02' --set 'X(CL-)=0.02' --set 'X(NACL)=0'", "",
                {{"VF", 0.0}, {"LF", 1.0}, {"X(NA+)", 0.02}, {"X(WATER)", 0.96}}, 1e-6},
       }) {
    const std::string args = "PROPS_EFLASH --set FLASHBASIS=" + c.basis + Brine("") + c.given;
    SCOPED_TRACE(args + c.start);
    const Solved run = Solve(args + c.start);
    ASSERT_EQ(run.status, 1) << run.err;
    const std::string message = run.json["solve"].value("message", "");
    const std::string said = "the phase of PROPS_EFLASH whose properties fail is an iterate of the solve emptied of "
                             "the components that can be in it, no state: from the type's start, without the command "
                             "line's start values (" + c.start.substr(1) + ")" +
                             (c.smoothing.empty() ? "" : " and with" + c.smoothing) + ", it converges to VF ";
    EXPECT_NE(message.find(said), std::string::npos) << said << "\n" << message;
    const Solved typesStart = Solve(args + c.smoothing);
    ASSERT_EQ(typesStart.status, 0) << typesStart.err;
    for (const auto& [path, value] : c.reaches) EXPECT_NEAR(Value(typesStart.json, path), value, c.within) << path;
  }
}

// Without a chemistry the rows that CHEM.ESCALE multiplies are 0 (their
// Jacobian singular, which the solver steps over), yet what holds the
// flash of water and a trace of an ion at 150 C off its state is its
// smoothing at FLASHSMOOTHTOL 1e-6: at 1e-10 it reaches it, the ion all
// in a liquid where x(WATER) = P / Psat, LF = 0.01 / (1 - x(WATER)).
TEST(HlxrunFlash, AFlashWithoutAChemistryHeldOffItsStateByItsSmoothingIsToldSo) {
  const double p = 1.01325, xWater = p / std::exp(Mixture{{"WATER"}}.LnPsat(0, 150.0));
  for (const std::string basis : {"Procedure", "SmoothEquation"}) {
    const std::string args = "PROPS_EFLASH --components WATER,NA+ --set MATERIALBALANCE=Yes --set FLASHBASIS=" + basis +
                             " --set T.SPEC=Fixed --set T=150 --set P.SPEC=Fixed --set P=1.01325 --set "
                             "'ZF(WATER).SPEC=Fixed' --set 'ZF(WATER)=0.99' --set 'ZF(NA+).SPEC=Fixed' --set "
                             "'ZF(NA+)=0.01'";
    SCOPED_TRACE(args);
    const Solved run = Solve(args);
    ASSERT_EQ(run.status, 1) << run.err;
    const std::string message = run.json["solve"].value("message", "");
    EXPECT_EQ(message.find("give it a CHEMISTRY"), std::string::npos) << message;
    EXPECT_NE(message.find("PROPS_EFLASH's equations smooth the switch between its phases at FLASHSMOOTHTOL 1e-06, "
                           "which holds them off the state: --set FLASHSMOOTHTOL=1e-10 converges (the runner tried "
                           "it)"),
              std::string::npos)
        << message;
    const Solved smaller = Solve(args + " --set FLASHSMOOTHTOL=1e-10");
    ASSERT_EQ(smaller.status, 0) << smaller.err;
    EXPECT_NEAR(Value(smaller.json, "LF"), 0.01 / (1.0 - xWater), 1e-6);
    EXPECT_NEAR(Value(smaller.json, "X(WATER)"), xWater, 1e-6);
  }
}

// A brine's apparent feed of the salt's fraction, its balance water, fixed
// (MATERIALBALANCE Yes), and the liquid's start with each ion at a fraction
// ion of the liquid, the vapour water alone.
std::string ApparentBrine(double salt) {
  char text[400];
  std::snprintf(text, sizeof text,
                " --set MATERIALBALANCE=Yes --set 'ZF(WATER).SPEC=Fixed' --set 'ZF(WATER)=%.9g' "
                "--set 'ZF(NACL).SPEC=Fixed' --set 'ZF(NACL)=%.9g' --set 'ZF(NA+).SPEC=Fixed' "
                "--set 'ZF(NA+)=0' --set 'ZF(CL-).SPEC=Fixed' --set 'ZF(CL-)=0'",
                1.0 - salt, salt);
  return text;
}
std::string BrineLiquidStart(double ion) {
  char text[300];
  std::snprintf(text, sizeof text,
                " --set VF=0 --set VF1=0 --set LF1=1 --set 'Y(WATER)=1' --set 'Y(NACL)=0' "
                "--set 'X(WATER)=%.9g' --set 'X(NA+)=%.9g' --set 'X(CL-)=%.9g' --set 'X(NACL)=0'",
                1.0 - 2.0 * ion, ion, ion);
  return text;
}

// The brine near drying out on the equation basis, from the type's start
// and from the liquid's: 1 % salt (of the apparent feed) at 106.4 C boils
// to a vapour of water beside a brine below saturation, x(WATER) =
// P / Psat, each ion (1 - x(WATER)) / 2, holding all the salt's
// 0.01 / 1.01 of the true total; above the saturated brine's boiling point
// (106.635 C) the brine dries to vapour and salt, VF the water's 0.99 and
// SF the salt's 0.01 (HT -0.240600949 GJ/kmol at 110 C). The way there
// empties the liquid of its ions.
TEST(HlxrunFlash, ABrineNearDryingOutReachesItsStateOnItsEquations) {
  const double p = 1.01325, xWater = p / std::exp(Mixture{{"WATER"}}.LnPsat(0, 106.4));
  const double lf = (0.01 / 1.01) / ((1.0 - xWater) / 2.0);
  const std::string feed = ApparentBrine(0.01), liquidStart = BrineLiquidStart(0.01);
  struct Case {
    std::string start;
    double t;
    std::vector<std::pair<std::string, double>> reaches;
  };
  for (const Case& c : {
           Case{"", 106.4, {{"VF", 1.0 - lf}, {"LF", lf}, {"SF(1)", 0.0}, {"X(WATER)", xWater}}},
           Case{liquidStart, 106.4, {{"VF", 1.0 - lf}, {"LF", lf}, {"SF(1)", 0.0}, {"X(WATER)", xWater}}},
           Case{liquidStart, 110, {{"VF", 0.99}, {"LF", 0.0}, {"SF(1)", 0.01}, {"HT", -0.240600949}}},
       }) {
    const std::string args = "PROPS_EFLASH" + Brine("") + " --set T=" + std::to_string(c.t) + feed + c.start;
    SCOPED_TRACE(args);
    const Solved run = Solve(args);
    ASSERT_EQ(run.status, 0) << run.err << run.json.value("solve", Json()).dump();
    for (const auto& [name, value] : c.reaches) EXPECT_NEAR(Value(run.json, name), value, 1e-8) << name;
  }
}

// A 5 % brine whose smoothing at FLASHSMOOTHTOL 1e-6 holds it off its state,
// no phase held past a bound: on the procedure basis from the liquid's start
// at 110 C (past the saturated brine's boiling point: vapour of its water,
// VF 0.95, beside its salt, SF 0.05) and on SmoothEquation from the type's
// start at 106.435139 C (a vapour of water beside a brine just below
// saturation, x(WATER) = P / Psat, each ion (1 - x(WATER)) / 2, LF
// (0.05 / 1.05) / x(NA+) but for the salt's smoothed phase, which holds
// 4.7e-6). The failure names the smaller FLASHSMOOTHTOL that reaches it,
// tried, in the place of the solver's words that no solution may exist.
TEST(HlxrunFlash, ABrineHeldOffItsStateByItsSmoothingIsToldTheToleranceThatReachesIt) {
  const double p = 1.01325, xWater = p / std::exp(Mixture{{"WATER"}}.LnPsat(0, 106.435139));
  const double lf = (0.05 / 1.05) / ((1.0 - xWater) / 2.0);
  const std::string feed = ApparentBrine(0.05), liquidStart = BrineLiquidStart(0.05);
  struct Case {
    std::string basis, t, start;
    std::vector<std::tuple<std::string, double, double>> reaches;  // name, value, within
  };
  for (const Case& c : {
           Case{"Procedure", "110", liquidStart, {{"VF", 0.95, 1e-8}, {"SF(1)", 0.05, 1e-8}, {"LF", 0.0, 1e-8}}},
           Case{"SmoothEquation", "106.435139", "",
                {{"VF", 1.0 - lf, 1e-4}, {"X(WATER)", xWater, 1e-8}, {"X(NA+)", (1.0 - xWater) / 2.0, 1e-8}}},
       }) {
    const std::string args =
        "PROPS_EFLASH --set FLASHBASIS=" + c.basis + Brine("") + " --set T=" + c.t + feed + c.start;
    SCOPED_TRACE(args);
    const Solved run = Solve(args);
    ASSERT_EQ(run.status, 1) << run.err;
    const std::string message = run.json["solve"].value("message", "");
    EXPECT_EQ(message.find("may have no solution"), std::string::npos) << message;
    const std::string said = "PROPS_EFLASH's equations smooth the switch between its phases at FLASHSMOOTHTOL 1e-06, "
                             "which holds them off the state: --set FLASHSMOOTHTOL=";
    const std::size_t from = message.find(said), to = message.find(" converges (the runner tried it", from);
    ASSERT_NE(to, std::string::npos) << message;
    const std::string tolerance = message.substr(from + said.size(), to - from - said.size());
    const Solved advised = Solve(args + " --set FLASHSMOOTHTOL=" + tolerance);
    ASSERT_EQ(advised.status, 0) << advised.err;
    for (const auto& [name, value, within] : c.reaches) EXPECT_NEAR(Value(advised.json, name), value, within) << name;
  }
}

}  // namespace

#endif

// A Vapor-Liquid-Liquid stream of water and benzene above its dew point,
// on the procedure basis: both liquids absent, whose slacks double at each
// step towards their bounds while "Required_VF" holds their product. It
// ends all vapour of the feed's composition, an ideal gas: RHOV = P / (R T)
// and MWV the feed's mean molar weight (water 18.015, benzene 78.114).
// A stream of water and benzene (or the two components named) at T (C) and
// 1.01325 bar, its flows in kmol/hr, its phases as given, on the procedure
// basis (or the one named).
namespace {
std::string ProcedureStream(double t, double water, double benzene, const char* phases,
                            const char* basis = "Procedure", const char* first = "WATER",
                            const char* second = "BENZENE") {
  std::ostringstream args;
  args.precision(12);
  args << "MATERIALSTREAM --components " << first << "," << second << " --set T=" << t
       << " --set P.SPEC=Fixed --set P=1.01325 --set 'FCR(" << first << ")=" << water << "' --set 'FCR(" << second
       << ")=" << benzene << "' --set VALIDPHASES=" << phases << " --set FLASHBASIS=" << basis;
  return args.str();
}
}  // namespace

TEST(HlxrunFlash, AVapourLiquidLiquidStreamAboveItsDewPointIsAllVapourOnTheProcedureBasis) {
  struct Case {
    double t, water, benzene;  // C, kmol/hr
    double rhov, mwv;          // kmol/m3, kg/kmol, by hand
  } cases[] = {
      // 1.01325e5 / (8.314462618 * 363.15) / 1000; 0.001 * 18.015 + 0.999 * 78.114
      {90, 0.01, 9.99, 0.0335580238880, 78.053901},
      // 1.01325e5 / (8.314462618 * 353.23) / 1000; 0.1 * 18.015 + 0.9 * 78.114
      {80.08, 1, 9, 0.0345004568551, 72.1041},
      // 1.01325e5 / (8.314462618 * 357.15) / 1000
      {84, 1, 9, 0.0341217874141, 72.1041},
  };
  for (const Case& c : cases) {
    const std::string args = ProcedureStream(c.t, c.water, c.benzene, "Vapor-Liquid-Liquid");
    SCOPED_TRACE(args);
    const Solved run = Solve(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const double z = c.water / (c.water + c.benzene);
    // Each to the solver's tolerance, 1e-10 of a fraction's size.
    EXPECT_NEAR(Value(run.json, "VF"), 1.0, 1e-10);
    EXPECT_NEAR(Value(run.json, "LF1"), 0.0, 1e-10);
    EXPECT_NEAR(Value(run.json, "LF2"), 0.0, 1e-10);
    EXPECT_NEAR(Value(run.json, "Y(WATER)"), z, 1e-10);
    EXPECT_NEAR(Value(run.json, "Y(BENZENE)"), 1.0 - z, 1e-10);
    EXPECT_NEAR(Value(run.json, "RHOV"), c.rhov, 1e-9 * c.rhov);
    EXPECT_NEAR(Value(run.json, "MWV"), c.mwv, 1e-9 * c.mwv);
  }
}

// A stream's flash starts at its own members' values (25 C, 1 bar, an even
// composition), where water and benzene split into two liquids that a
// two-phase flash cannot hold. The solve starts it at the stream's given
// state instead: the procedure basis solves a state it holds, and fails
// with the stream's own state where that splits. Right at water's
// solubility in benzene (22.22886 C for this feed) each side answers for
// itself: a difference step across it is no failure of the state. On the
// (T, VF) basis the flash's pressure at its own 25 C is no guide to the
// stream's 100 C: Newton's method from there stalls, and the solve starts
// the flash at the stream's state again.
TEST(HlxrunFlash, AVapourLiquidStreamStartsItsFlashAtTheStreamsState) {
  struct Case {
    double t, water, benzene;  // C, kmol/hr
    double vf, mw;             // by hand: z(WATER) * 18.015 + z(BENZENE) * 78.114
    const char* basis = "Procedure";
    const char* first = "WATER";
    const char* second = "BENZENE";
    double x = -1, y = -1;  // the first component's liquid and vapour fractions of a split
  } cases[] = {
      // Below water's solubility in benzene at 20 C: one liquid.
      {20, 0.01, 9.99, 0.0, 78.053901},
      // Above benzene's boiling point: all vapour.
      {90, 0.01, 9.99, 1.0, 78.053901},
      // 0.01 K above the solubility limit (0.00270032 at 22.23886 C): one
      // liquid, though a step of 1e-6 in Z(WATER) crosses the limit.
      {22.23886, 0.002699963, 0.997300037, 0.0, 77.951734923663},
      // Benzene and toluene, 4 and 6 kmol/hr at 100 C on the (T, VF) basis:
      // Raoult's law with the Antoine constants (mmHg, C) 6.90565, 1211.033,
      // 220.790 and 6.95464, 1344.8, 219.482 gives K 1.776962 and 0.732003,
      // and Rachford-Rice VF 0.7203131, x 0.2564668, y = K x 0.4557318;
      // MWL 92.141 - (92.141 - 78.114) x.
      {100, 4, 6, 0.7203131, 88.543540, "ProcedureTV", "BENZENE", "TOLUENE", 0.2564668, 0.4557318},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.t) + " " + c.basis);
    const Solved run = Solve(ProcedureStream(c.t, c.water, c.benzene, "Vapor-Liquid", c.basis, c.first, c.second));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NEAR(Value(run.json, "PFLASH2(1).T"), c.t, 1e-9 * c.t);
    const std::string first = c.first;
    if (c.x >= 0) {
      // To the rounding of the hand values.
      EXPECT_NEAR(Value(run.json, "VF"), c.vf, 1e-7);
      EXPECT_NEAR(Value(run.json, "X(" + first + ")"), c.x, 1e-7);
      EXPECT_NEAR(Value(run.json, "Y(" + first + ")"), c.y, 1e-7);
      EXPECT_NEAR(Value(run.json, "MWL"), c.mw, 1e-6);
      continue;
    }
    EXPECT_NEAR(Value(run.json, "VF"), c.vf, 1e-10);
    EXPECT_NEAR(Value(run.json, (c.vf > 0.5 ? "Y(" : "X(") + first + ")"), c.water / (c.water + c.benzene), 1e-10);
    EXPECT_NEAR(Value(run.json, c.vf > 0.5 ? "MWV" : "MWL"), c.mw, 1e-9 * c.mw);
  }
  // Two liquids at the stream's state, which the failure names: 10 % water
  // at 20 C, and the feed above 0.01 K below the solubility limit.
  struct Split {
    double t, water, benzene;
    const char* state;
  } splits[] = {{20, 1, 9, "T 20 C"}, {22.21886, 0.002699963, 0.997300037, "T 22.21886 C"}};
  for (const Split& c : splits) {
    SCOPED_TRACE(c.t);
    const Solved split = Solve(ProcedureStream(c.t, c.water, c.benzene, "Vapor-Liquid"));
    EXPECT_EQ(split.status, 2);
    const std::string error = split.json.value("error", "");
    EXPECT_NE(error.find(std::string("the stable state at ") + c.state +
                         " and P 1.01325 bar has two liquids and no vapour"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("; VALIDPHASES=Vapor-Liquid-Liquid can (a vapour and two liquids): on the procedure basis"),
              std::string::npos)
        << error;
    ExpectHoldersOnce(error);
    EXPECT_EQ(error.find("derivatives"), std::string::npos) << "the state's own failure: " << error;
  }
}
