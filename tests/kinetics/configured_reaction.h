// One reversible reaction R1 in the vapour at 100 C and 1 bar, described in
// a global configuration CFG, as the tests' reaction enclosure takes it:
// the values that bind a rate model (or the equilibrium-constant
// calculator) to the configuration, its one configuration model (heats of
// reaction not calculated) and its one mole-fraction concentration model,
// and that describe the reaction. The concentrations are the caller's to
// add.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace brindle::testing {

using Values = std::vector<std::pair<std::string, std::string>>;

inline Values With(Values values, const Values& more) {
  values.insert(values.end(), more.begin(), more.end());
  return values;
}

struct VapourReaction {
  std::string rxnclass;                                          // "PowerLaw", "LHHW", "GLHHW", "Equil"
  std::string reactants, products, forward;                      // set texts, "{A,B}"
  std::vector<std::pair<std::string, std::string>> coefficients;  // component, stoichiometric coefficient
  Values parameters;                                             // more members of the reaction's parameters
};

// The reaction r for the model at `model`, a path of the enclosure ("": the
// model is the one the enclosure is built around, whose own paths these
// are).
inline Values ConfiguredReaction(const std::string& model, const VapourReaction& r) {
  Values values = {{model.empty() ? "IRXNCFG" : model + ".IRXNCFG", "CFG"},
                   {"CFGSET", "1"},
                   {"ICFG", "1"},
                   {"IRXNCFGMODEL(1).IRXNCFG", "CFG"},
                   {"IRXNCFGMODEL(1).CALCHEATOFREACTION", "No"},
                   {"CONCSET", "1"},
                   {"IRXNCONCTYPE", "1"},
                   {"IRXN", "R1"},
                   {"RXNS", "{R1}"},
                   {"PHASES", "{Vapor}"},
                   {"T", "100"},
                   {"P", "1"},
                   {"CFG.RXNSET", "{R1}"},
                   {"CFG.CALCHEATOFREACTION", "No"},
                   {"CFG.RXNPARAM(R1).RXNCLASS", r.rxnclass},
                   {"CFG.RXNPARAM(R1).REVERSIBLE", "Yes"},
                   {"CFG.RXNPARAM(R1).REACTANTS", r.reactants},
                   {"CFG.RXNPARAM(R1).PRODUCTS", r.products},
                   {"CFG.RXNPARAM(R1).ACTIVECOMPS", r.forward}};
  for (const auto& [member, value] : r.parameters) values.emplace_back("CFG.RXNPARAM(R1)." + member, value);
  values.emplace_back("DRVFORCE(1).CBASIS", "Mole fraction");
  for (const auto& [component, coefficient] : r.coefficients) {
    const std::string at = "CFG.CSTOICH(Vapor," + component + ")";
    values.insert(values.end(), {{at + ".ACTIVERXN", "{R1}"}, {at + ".COEF(R1)", coefficient}});
  }
  return values;
}

}  // namespace brindle::testing
