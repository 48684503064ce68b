// The worked example of the rate models: every variable that the rate rows
// read at a distinct value (three components with different exponents,
// concentrations and terms, forward and reverse), and the rows of the
// power-law kernel that every rate model shares, each computed from its
// formula at these values, with the switch cases that every rate model
// runs them through.
#pragma once

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "kinetics/reaction_host.h"

namespace brindle::testing {

struct Worked {
  double t = 87.5, pre = 2, e = 0.01, n = 0.5, tref = 50;
  double ccv1 = 1.7, ccv2 = 0.03, rconv = 0.85;
  // METHANOL, ETHANOL, ACETONE; the forward components are the first two.
  double conc[3] = {0.31, 0.17, 0.093}, cu[3] = {0.21, 0.115, 0.067};
  double ex[2] = {1.3, 0.6}, exrev[3] = {0.4, 0.9, 1.1};
  double term[2] = {0.42, 0.29}, termrev[3] = {0.55, 0.37, 0.48};
  double k = 1.9, krev = 0.7, keq = 2.3, dft = 0.26, dftrev = 0.13, rate = 4.1, dfc = 1.2, dfcrev = 0.8, scale = 1.6;
  double holdup = 0.4, cateff = 0.7, voidage = 0.35, catdens = 950;
  double af = 0.2, bf = -30, cf = 0.05, df = 0.0007, ar = -0.1, br = 45, cr = 0.02, dr = -0.0003;
  double tk() const { return t + 273.15; }
  double trefk() const { return tref + 273.15; }
  double net() const { return k * dft - krev * dftrev; }
};
inline const char* const kWorkedComponents[3] = {"METHANOL", "ETHANOL", "ACETONE"};

// An iterator standing on one member, as a loop hands it to a set function.
inline QV_StringSetIter StandingOn(const std::string& member) {
  QV_StringSetIter it{QV_StrSetValue((member + "\"").c_str())};
  it.Next();
  return it;
}
inline QV_IntegerSetIter StandingOn(int member) {
  QV_IntegerSetIter it{QV_IntSetValue(member, member)};
  it.Next();
  return it;
}

inline std::string Num(double x) {
  std::ostringstream out;
  out.precision(17);
  out << x;
  return out.str();
}

// The user's values of the worked example for the rate model at `m`, whose
// class parameters (AF to DR) are at `cls` ("CFG.RXNPARAM(R1).POWERLAW(1)");
// an irreversible reaction has no reverse terms and no acetone.
inline Values WorkedValues(const std::string& m, const std::string& cls, const Worked& w, bool reversible = true) {
  const std::string p = "CFG.RXNPARAM(R1).";
  Values v = {{"T", Num(w.t)}, {p + "PRE_EXP", Num(w.pre)}, {p + "ACT_ENERGY", Num(w.e)}, {p + "TEMP_EXP", Num(w.n)},
              {p + "TREF", Num(w.tref)}, {p + "CONCUNITCONV1", Num(w.ccv1)}, {p + "CONCUNITCONV2", Num(w.ccv2)},
              {p + "RATEUNITCONV", Num(w.rconv)}, {"K(R1)", Num(w.k)}, {"KREV(R1)", Num(w.krev)},
              {"KEQ(R1)", Num(w.keq)}, {"DRVFORCETERM(R1)", Num(w.dft)}, {"DRVFORCETERMREV(R1)", Num(w.dftrev)},
              {"RATE(R1)", Num(w.rate)}, {m + ".DFC", Num(w.dfc)}, {m + ".DFCREV", Num(w.dfcrev)},
              {m + ".DRVSCALE", Num(w.scale)}, {"HOLDUP(Vapor)", Num(w.holdup)}, {"CATEFF(Vapor)", Num(w.cateff)},
              {"IRXNCFGMODEL(1).BEDVOIDAGE", Num(w.voidage)}, {"IRXNCFGMODEL(1).CATDENSITY", Num(w.catdens)},
              {cls + ".AF", Num(w.af)}, {cls + ".BF", Num(w.bf)}, {cls + ".CF", Num(w.cf)}, {cls + ".DF", Num(w.df)},
              {cls + ".AR", Num(w.ar)}, {cls + ".BR", Num(w.br)}, {cls + ".CR", Num(w.cr)}, {cls + ".DR", Num(w.dr)}};
  for (int i = 0; i < 3; ++i) {
    const std::string c = kWorkedComponents[i];
    v.push_back({"DRVFORCE(1).CONC(" + c + ")", Num(w.conc[i])});
    if (reversible)
      v.insert(v.end(), {{m + ".CONCUSER(" + c + ")", Num(w.cu[i])}, {p + "EXPONENTREV(" + c + ")", Num(w.exrev[i])},
                         {m + ".COMPDRVFORCETERMREV(" + c + ")", Num(w.termrev[i])}});
    else if (i < 2)
      v.push_back({m + ".CONCUSER(" + c + ")", Num(w.cu[i])});
    if (i < 2)
      v.insert(v.end(), {{p + "EXPONENT(" + c + ")", Num(w.ex[i])},
                         {m + ".COMPDRVFORCETERM(" + c + ")", Num(w.term[i])}});
  }
  return v;
}

// One switch case of the kernel: its settings, the rate-constant method
// (reference or standard) and whether K takes its scaled-pressure form, the
// concentrations are pressures (the power law's forward terms then take
// their pressure form), the reverse case and the rate basis.
struct RateCase {
  Values settings;
  bool reference, scaled, pressure;
  int reverse;  // 0 automatic, 1 user-specified, 2 irreversible
  bool catWt;
};
// The cases every rate model runs first: the defaults; the reference method
// on catalyst weight with user-specified reverse parameters; an
// irreversible reaction in partial pressures of N/sqm (the scaled case).
// Each model's test adds its own after these.
inline std::vector<RateCase> KernelCases(const std::vector<RateCase>& more = {}) {
  std::vector<RateCase> cases = {
      {{}, false, false, false, 0, false},
      {{{"CFG.RXNPARAM(R1).KMETHOD", "Reference"}, {"CFG.RXNPARAM(R1).RBASIS", "Cat-Wt"},
        {"CFG.RXNPARAM(R1).REVPARAMCALC", "User-Specified"}},
       true, false, false, 1, true},
      {{{"CFG.RXNPARAM(R1).CBASIS", "Partial pressure"}, {"CFG.RXNPARAM(R1).PRESUNIT", "N/sqm"},
        {"CFG.RXNPARAM(R1).REVERSIBLE", "No"}, {"CFG.RXNPARAM(R1).REVPARAMCALC", "User-Specified"}},
       false, true, true, 2, false}};
  cases.insert(cases.end(), more.begin(), more.end());
  return cases;
}
inline std::string Describe(const RateCase& k) {
  std::string out = "reverse " + std::to_string(k.reverse) + ":";
  for (const auto& [path, value] : k.settings) out += " " + path + "=" + value;
  return out;
}

// The kernel's rows by hand. Which form a row takes is the caller's: the
// worked example runs each switch value through these.
struct KernelRows {
  const Worked& w;
  // K by the method: "Standard" or "Reference"; scaled: divided by PRE_EXP.
  WorkedRow RateConstant(bool reference, bool scaled) const {
    const double tk = w.tk(), r = 8.31433;
    const double law = reference ? std::pow(tk / w.trefk(), w.n) * std::exp(-(w.e * 1e6 / r) * (1 / tk - 1 / w.trefk()))
                                 : std::pow(tk, w.n) * std::exp(-w.e * 1e6 / (r * tk));
    if (scaled) return {"RateConstantP", w.k / (w.pre + 1e-35) - law};
    return {"RateConstant", w.k - w.pre * law};
  }
  // One per active component: all three, or the forward two.
  std::vector<WorkedRow> UserConcentrations(const std::string& label, int n = 3) const {
    std::vector<WorkedRow> out;
    for (int i = 0; i < n; ++i) out.push_back({label, w.cu[i] - (w.conc[i] - w.ccv2) / w.ccv1});
    return out;
  }
  // The forward terms: the difference scaled by 100 or by the pressure
  // form's 0.001 CONCUNITCONV1, or the ratio form of the adsorption models.
  enum Form { kHundred, kPressure, kRatio };
  std::vector<WorkedRow> ForwardTerms(const std::string& label, Form form) const {
    std::vector<WorkedRow> out;
    for (int i = 0; i < 2; ++i) {
      const double x = std::pow(w.cu[i], w.ex[i]), d = w.term[i] - x;
      out.push_back({label, form == kRatio ? 1 - w.term[i] / x : form == kPressure ? -(0.001 * w.ccv1 * d) : -(100 * d)});
    }
    return out;
  }
  WorkedRow ForwardDrivingForce() const { return {"DFTerm", w.dft - w.term[0] * w.term[1] * w.dfc / w.scale}; }
  std::vector<WorkedRow> UserReverse() const {
    const double tk = w.tk();
    return {{"DFConst", w.dfc - std::exp(w.af + w.bf / tk + w.cf * std::log(tk) + w.df * tk)},
            {"DFConstRev", w.dfcrev - std::exp(w.ar + w.br / tk + w.cr * std::log(tk) + w.dr * tk)},
            {"RateConstantRev", w.krev - w.k}};
  }
  // The automatic reverse rows, labelled from the first statement number.
  std::vector<WorkedRow> AutomaticReverse(int first) const {
    return {{Eqn(first), w.dfc - 1}, {Eqn(first + 1), w.dfcrev - 1}, {Eqn(first + 2), w.keq * w.krev - w.k}};
  }
  std::vector<WorkedRow> ReverseTerms(const std::string& label) const {
    std::vector<WorkedRow> out;
    for (int i = 0; i < 3; ++i) out.push_back({label, 1 - w.termrev[i] / std::pow(w.cu[i], w.exrev[i])});
    out.push_back({"DFTermrev", w.dftrev - w.termrev[0] * w.termrev[1] * w.termrev[2] * w.dfcrev / w.scale});
    return out;
  }
  // DFC = 1, (DFCREV = 0 in the adsorption models,) DRVFORCETERMREV = 0
  // and KREV = 0.
  std::vector<WorkedRow> Irreversible(int first, bool withDfcrev = false) const {
    std::vector<WorkedRow> out = {{Eqn(first), w.dfc - 1}};
    if (withDfcrev) out.push_back({Eqn(++first), w.dfcrev});
    out.push_back({Eqn(first + 1), w.dftrev});
    out.push_back({Eqn(first + 2), w.krev});
    return out;
  }
  // The rate on either basis, the right-hand side divided by ads and scale
  // (1 for the power law).
  WorkedRow Rate(bool catWt, double ads = 1, double adsScale = 1) const {
    const double basis = 3600 * w.rconv * w.scale / adsScale * w.net();
    if (catWt) return {"ReactionRate", w.rate * ads * w.holdup - basis * (1 - w.voidage) * w.catdens * w.cateff};
    return {"ReactionRate", w.rate * ads - basis};
  }
  // The reverse rows of a case: the automatic ones from statement
  // `automatic`, the user's, or the irreversible ones from statement
  // `irreversible` (with DFCREV = 0 in the adsorption models); a reversible
  // reaction's component terms under `terms`, then its driving force.
  std::vector<WorkedRow> Reverse(const RateCase& k, int automatic, int irreversible, const std::string& terms,
                                 bool withDfcrev = false) const {
    std::vector<WorkedRow> out = k.reverse == 0   ? AutomaticReverse(automatic)
                                 : k.reverse == 1 ? UserReverse()
                                                  : Irreversible(irreversible, withDfcrev);
    if (k.reverse != 2)
      for (const WorkedRow& r : ReverseTerms(terms)) out.push_back(r);
    return out;
  }
  static std::string Eqn(int n) { return "QV_Eqn" + std::to_string(n); }
};

}  // namespace brindle::testing
