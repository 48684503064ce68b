// What the assignments of the reaction kinetics and of the reaction-set
// framework give: the parameter structures, the configuration and its
// unions, the configuration and concentration models, the rate models and
// the reaction-set models. Models that follow a configuration through
// IRXNCFG are built with no configuration named: they follow a placeholder
// that keeps its type's defaults (no reactions, phases or classes,
// PROPOPTION "Rigorous", CALCHEATOFREACTION "Yes", POWMETHOD "Standard",
// EPSPOW 0, a real parameter nobody assigned), and a structure reference
// handed down by an owner is given the name its own reference follows,
// here the empty one. The rate models and the equilibrium-constant
// calculator read their reaction's parameters when they set up equations:
// they are built inside the reaction enclosure, following a configuration
// CFG that names the enclosure's reaction. What the models assign to the
// host's globals is named by the global's name, its value the catalogue's;
// an enclosed model's case names those of the enclosure's models too.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assignments/assignment_table.h"
#include "assignments/global_catalogue.h"
#include "assignments/salt_chemistry.h"
#include "kinetics/configured_reaction.h"

namespace {

using brindle::testing::Assigned;
using brindle::testing::AssignmentCase;
using Entries = std::vector<Assigned>;
using Settings = std::vector<std::pair<std::string, std::string>>;

const std::string kTwo = "BENZENE,TOLUENE";

Entries Join(std::initializer_list<Entries> parts) {
  Entries all;
  for (const Entries& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The host's globals are shared by name: a model's assignment to one is
// named without the model's path.
bool IsGlobal(const std::string& path) {
  for (const brindle::testing::GlobalDefault& g : brindle::testing::GlobalCatalogue())
    if (path == g.name) return true;
  return false;
}

// The globals the types declare, each assigning its catalogue value.
Entries Globals(const std::vector<std::string>& types) { return brindle::testing::GlobalsDeclaredBy(types); }

// The entries of a sub-model or an element, under its path.
Entries Under(const std::string& prefix, const Entries& entries) {
  Entries out;
  for (const Assigned& e : entries) out.push_back({IsGlobal(e.path) ? e.path : prefix + "." + e.path, e.value});
  return out;
}

// A case's entries each once: a global that several of its models assign
// (the same value wherever it is declared) is named once.
AssignmentCase Once(AssignmentCase c) {
  Entries kept;
  for (Assigned& e : c.assigned) {
    bool seen = false;
    for (const Assigned& k : kept) seen = seen || (k.path == e.path && k.value == e.value);
    if (!seen) kept.push_back(std::move(e));
  }
  c.assigned = std::move(kept);
  return c;
}

// The entries without those of the paths a user gave: a user's value
// stands over the statement's and is no assignment's.
Entries WithoutGiven(const Entries& entries, const Settings& given) {
  Entries out;
  for (const Assigned& e : entries) {
    bool user = false;
    for (const auto& g : given) user = user || g.first == e.path;
    if (!user) out.push_back(e);
  }
  return out;
}

// The entry of path set to value instead (a later statement's).
Entries Overridden(Entries entries, const std::string& path, const std::string& value) {
  for (Assigned& e : entries)
    if (e.path == path) e.value = value;
  return entries;
}

// A variable given a value and fixed.
Entries Fixed(const std::string& path, const std::string& value) {
  return {{path, value}, {path + ".SPEC", "Fixed"}};
}

// ---------------------------------------------------------------- blocks

// The driving-force coefficients of the power-law, generalised LHHW and LHHW
// reaction parameters: each 0 and fixed but AR, -10.
Entries DrivingForceCoefficients() {
  Entries e;
  for (const char* name : {"AF", "BF", "CF", "DF", "AR", "BR", "CR", "DR"})
    for (const Assigned& a : Fixed(name, std::string(name) == "AR" ? "-10" : "0")) e.push_back(a);
  return e;
}

// The adsorption block of the LHHW reaction parameters and the generalised
// LHHW class parameters, for terms terms: NADSTERM 1 unless a user gives it,
// the term set 1 to NADSTERM, four coefficients per term 0 and fixed, the
// adsorption power 0 and fixed. No ADSPARAM element has active components.
Entries AdsorptionBlock(int terms, bool termsGiven) {
  Entries e = {{"QV_KADSCOEF_SET2", "{1, 2, 3, 4}"}};
  if (!termsGiven) e.push_back({"NADSTERM", "1"});
  std::string set;
  for (int i = 1; i <= terms; ++i) set += (i == 1 ? "" : ", ") + std::to_string(i);
  e.push_back({"ADSTERMSET", "{" + set + "}"});
  for (int i = 1; i <= terms; ++i)
    for (int j = 1; j <= 4; ++j)
      for (const Assigned& a : Fixed("KADSCOEF(" + std::to_string(i) + "," + std::to_string(j) + ")", "0"))
        e.push_back(a);
  for (const Assigned& a : Fixed("ADS_POWER", "0")) e.push_back(a);
  return e;
}

// The pressure units: the size of one unit in N/sqm and a gauge unit's
// offset (one bar).
struct PressureUnit {
  const char* unit;
  const char* factor;
  const char* offset;
};
const PressureUnit kPressureUnits[] = {
    {"N/sqm", "1", "0"},          {"psi", "6894.7573", "0"},       {"atm", "101325", "0"},
    {"lbf/sqft", "47.880259", "0"}, {"bar", "1e+05", "0"},        {"torr", "133.32237", "0"},
    {"in-water", "249.0889", "0"}, {"kg/sqcm", "98066.5", "0"},    {"mmHg", "133.3223684", "0"},
    {"kPa", "1000", "0"},          {"mm-water", "9.80665", "0"},   {"mbar", "100", "0"},
    {"psig", "6894.7573", "1e+05"}, {"atmg", "101325", "1e+05"}, {"barg", "1e+05", "1e+05"},
    {"kg/sqcmg", "98066.5", "1e+05"},
};

// The unit factors, fixed.
Entries ConcentrationFactors(const std::string& factor, const std::string& offset) {
  return Join({Fixed("CONCUNITCONV1", factor), Fixed("CONCUNITCONV2", offset)});
}

// The rate units of both bases: the size of one unit in kmol/cum-s or
// kmol/kg-s.
struct RateUnit {
  const char* basis;
  const char* member;
  const char* unit;
  const char* factor;
};
const RateUnit kRateUnits[] = {
    {"Reac-Vol", "RATEUNITVOL", "kmol/cum-s", "1"},        {"Reac-Vol", "RATEUNITVOL", "lbmol/cuft-hr", "0.004449573"},
    {"Reac-Vol", "RATEUNITVOL", "kmol/cum-hr", "0.00027777778"}, {"Reac-Vol", "RATEUNITVOL", "mol/cc-s", "1000"},
    {"Cat-Wt", "RATEUNITCATWT", "kmol/kg-s", "1"},         {"Cat-Wt", "RATEUNITCATWT", "lbmol/lb-hr", "0.00027777778"},
    {"Cat-Wt", "RATEUNITCATWT", "kmol/kg-hr", "0.00027777778"}, {"Cat-Wt", "RATEUNITCATWT", "mol/gm-s", "1"},
};

// The generalised LHHW class parameters: the adsorption block and the unit
// factors.
Entries GlhhwClassParameters(const std::string& factor = "1", const std::string& offset = "0") {
  return Join({AdsorptionBlock(1, false), ConcentrationFactors(factor, offset)});
}

Entries EquilibriumClassParameters() { return Join({{{"USEDISTINCTSSRATEEQN", "No"}}, Fixed("K", "1000")}); }

// The class parameter union of a class: one subclass, bounds 1 and 1; the
// class's array holds its parameters.
Entries ClassUnion(const std::string& cls) {
  Entries e = {{"NSUBCLS", "1"}, {"NSUBCLS.LOWER", "1"}, {"NSUBCLS.UPPER", "1"},
               {"QV_GLHHW_SET1", cls == "GLHHW" ? "{1}" : "{}"}, {"QV_EQUIL_SET1", cls == "Equil" ? "{1}" : "{}"}};
  if (cls == "GLHHW") e = Join({e, Under("GLHHW(1)", GlhhwClassParameters())});
  if (cls == "Equil") e = Join({e, Under("EQUIL(1)", EquilibriumClassParameters())});
  return e;
}

// What a reaction parameter union is given. The switches it reads: its
// class, whether it is reversible (a user's value; the union assigns "No"),
// how its reverse parameters come, its equilibrium-constant method, its
// phase, rate basis and units, concentration basis and pressure unit, and
// its component sets.
struct Reaction {
  std::string cls = "PowerLaw";
  bool reversible = false;
  std::string revParamCalc = "Automatic";
  std::string keqMethod = "Correlation";
  std::string phaseDh = "Vapor";
  std::string rateFactor = "1";
  std::string factor = "1", offset = "0";
  std::vector<std::string> activeComps = {};  // forward exponents, 1 and fixed
  std::string activeCompsRev = "";            // the reverse set the union makes, as text
  std::vector<std::string> revComps = {};
};

Entries ReactionUnion(const Reaction& r) {
  // An equilibrium constant when reversible with automatic reverse
  // parameters or of the equilibrium class; its correlation coefficients
  // when, besides, the method is the correlation (no linked PROPOPTION
  // reads "Simple" here).
  const bool k = (r.reversible && r.revParamCalc == "Automatic") || r.cls == "Equil";
  const bool c = k && r.keqMethod == "Correlation";
  Entries e = {{"QV_KEQCOEF_SET1", c ? "{1}" : "{}"},
               {"QV_KEQCOEF_SET2", "{1, 2, 3, 4}"},
               {"QV_DTEQ_SET1", k ? "{1}" : "{}"},
               {"QV_POWERLAW_SET1", r.cls == "PowerLaw" ? "{1}" : "{}"},
               {"QV_LHHW_SET1", r.cls == "LHHW" ? "{1}" : "{}"},
               {"QV_GLHHW_SET1", r.cls == "GLHHW" ? "{1}" : "{}"},
               {"QV_EQUIL_SET1", r.cls == "Equil" ? "{1}" : "{}"},
               {"ISUBCLS", "1"},
               {"PRE_EXP.LOWER", "0"},
               {"PRE_EXP.UPPER", "1e+15"}};
  if (!r.reversible) e.push_back({"REVERSIBLE", "No"});
  e = Join({e, Fixed("PRE_EXP", "0"), Fixed("ACT_ENERGY", "0"), Fixed("TEMP_EXP", "0"), Fixed("TREF", "0")});
  for (const std::string& comp : r.activeComps) e = Join({e, Fixed("EXPONENT(" + comp + ")", "1")});
  if (r.reversible && r.cls != "Equil") e.push_back({"ACTIVECOMPSREV", r.activeCompsRev});
  for (const std::string& comp : r.revComps) e = Join({e, Fixed("EXPONENTREV(" + comp + ")", "0")});
  if (c)
    for (int j = 1; j <= 4; ++j) e = Join({e, Fixed("KEQCOEF(1," + std::to_string(j) + ")", "0")});
  if (k) e = Join({e, Fixed("DTEQ(1)", "0")});
  e = Join({e, Fixed("TREF_DH", "25"), Fixed("PREF_DH", "1.01325")});
  e.push_back({"PHASE_DH", r.phaseDh});
  e.push_back({"DHOPT", "Calculated"});
  e.push_back({"DHRXNREF.SPEC", "Fixed"});
  e.push_back({"HASIONS", "No"});
  e = Join({e, Fixed("RATEUNITCONV", r.rateFactor), ConcentrationFactors(r.factor, r.offset)});
  if (r.cls == "PowerLaw") e = Join({e, Under("POWERLAW(1)", DrivingForceCoefficients())});
  if (r.cls == "LHHW") e = Join({e, Under("LHHW(1)", Join({AdsorptionBlock(1, false), DrivingForceCoefficients()}))});
  if (r.cls == "GLHHW") e = Join({e, Under("GLHHW(1)", DrivingForceCoefficients())});
  return e;
}

// The base configuration with counts rxn, cls and conc (user's) and the
// activity classes acts.
Entries BaseConfiguration(int rxn, int cls, int conc, const std::vector<std::string>& acts) {
  auto range = [](int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += (i == 1 ? "" : ", ") + std::to_string(i);
    return "{" + s + "}";
  };
  Entries e = {{"QV_RXNLIST_SET1", range(rxn)},
               {"QV_ACTIVECLS_SET1", range(cls)},
               {"QV_RXNCLS_SET2", "{1, 2}"},
               {"QV_ACTIVECONCTYPE_SET1", range(conc)},
               {"QV_ACTIVECONCTYPE_SET2", "{1, 2}"},
               {"ZOTVERSION", "20.0"},
               {"CLSSET", range(cls)},
               {"CONCTYPESET", range(conc)},
               {"NRXN", std::to_string(rxn)},
               {"RXNLISTSET", range(rxn)},
               {"PROPOPTION", "Rigorous"},
               {"CALCHEATOFREACTION", "Yes"},
               {"EPSPOW", "1e-04"},
               {"REACTIONSVALID", "true"}};
  for (const std::string& a : acts) e = Join({e, Fixed("RXNACT(" + a + ")", "1")});
  return e;
}

// ------------------------------------------------------ reaction-set models

// The base configuration model over the placeholder: no reactions or
// phases; PROPOPTION "Rigorous", then the configuration's, "Rigorous".
Entries BaseConfigurationModel() { return {{"PROPOPTION", "Rigorous"}}; }

// The heat-of-reaction calculator alone: its global and the property
// option; no reactions to give mixtures or inerts.
Entries HeatOfReaction() { return Join({Globals({"CALCDHRXN"}), {{"PROPOPTION", "Rigorous"}}}); }

// The configuration model over the placeholder: heats of reaction are
// calculated (the placeholder's CALCHEATOFREACTION is "Yes"), so its
// calculator CALCDHRXN(1) is made, given the configuration's name and
// property option; EPSPOW 0.0001, then the configuration's, 0.
// A user's "No" for CALCHEATOFREACTION stands against the configuration's
// and leaves no calculator.
Entries ConfigurationModel(bool heat = true) {
  Entries e = Join({BaseConfigurationModel(),
                    {{"QV_CALCDHRXN_SET1", heat ? "{1}" : "{}"}},
                    Fixed("HOMFRACREAC", "1"),
                    {{"POWMETHOD", "Standard"}, {"EPSPOW", "0"}}});
  if (heat)
    e = Join({e,
              {{"CALCHEATOFREACTION", "Yes"}, {"CALCDHRXN(1).IRXNCFG", ""}},
              Under("CALCDHRXN(1)", HeatOfReaction())});
  return e;
}

// The reaction base model over the placeholder: no phases or reactions, so
// only the two heat terms.
Entries ReactionBaseModel() { return Join({{{"QRXNCORR", "0"}}, Fixed("QREACTION", "1.5")}); }

// The reaction base model following a configuration of reactions R1 and
// R2, both of the default phase, the vapour: the fractions one half each,
// the vapour's holdup 0 and catalyst efficiency 1 and fixed, each
// reaction's reverse constant, reverse term and rate 0, its equilibrium
// constant between 0 and 1e15 and the logarithm between -35 and 35, the
// component rates and heat corrections 0.
Entries ConfiguredReactionBaseModel() {
  Entries e = {{"Z(Vapor,BENZENE)", "0.5"}, {"Z(Vapor,TOLUENE)", "0.5"}, {"HOLDUP(Vapor)", "0"}};
  e = Join({e, Fixed("CATEFF(Vapor)", "1")});
  for (const char* r : {"R1", "R2"}) {
    const std::string at = std::string("(") + r + ")";
    e = Join({e,
              {{"KREV" + at, "0"},
               {"KEQ" + at + ".LOWER", "0"},
               {"KEQ" + at + ".UPPER", "1e+15"},
               {"LNKEQ" + at + ".LOWER", "-35"},
               {"LNKEQ" + at + ".UPPER", "35"},
               {"DRVFORCETERMREV" + at, "0"},
               {"RATE" + at, "0"}}});
  }
  e = Join({e, {{"COMPRATE(Vapor,BENZENE)", "0"}, {"COMPRATE(Vapor,TOLUENE)", "0"}, {"QRXNCORRPHASE(Vapor)", "0"}},
            ReactionBaseModel()});
  return e;
}

// The reaction model: its base's, and its concentration calculator given
// the configuration's name; no concentration types, classes or reactions.
Entries ReactionModel() { return Join({ReactionBaseModel(), {{"IDRVFORCE.IRXNCFG", ""}}}); }

// The reaction-set rate models' points 1 to n.
std::string Points(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += (i == 1 ? "" : ", ") + std::to_string(i);
  return "{" + s + "}";
}

// The plug-flow rate model at n points (NPOINTS a user's when not 1): every
// point set 1 to n, one configuration model and n reaction models, each
// given the configuration's name.
Entries PlugFlow(int n, const Entries& cfgModel, const Entries& rxnModel, bool custom) {
  Entries e;
  for (const char* set : {"QV_T_SET1", "QV_P_SET1", "QV_Z_SET2", "QV_RHO_SET1", "QV_RATE_SET2", "QV_QRXNCORR_SET1",
                          "QV_IRXNMODEL_SET1"})
    e.push_back({set, Points(n)});
  e.push_back({"QV_IRXNCFGMODEL_SET1", "{1}"});
  if (n == 1) e.push_back({"NPOINTS", "1"});
  e.push_back({"SOLIDCATALYSTPRESENT", "No"});
  e.push_back({"IRXNCFGMODEL(1).IRXNCFG", ""});
  e = Join({e, Under("IRXNCFGMODEL(1)", cfgModel)});
  for (int i = 1; i <= n; ++i) {
    const std::string point = "IRXNMODEL(" + std::to_string(i) + ")";
    if (custom) e.push_back({"QRXNCORR(" + std::to_string(i) + ")", "0"});
    e.push_back({point + ".IRXNCFG", ""});
    e = Join({e, Under(point, rxnModel)});
  }
  return e;
}

// ------------------------------------------------------------ rate models

// The equilibrium-constant calculator over comps (the correlation method:
// no composition given to a Gibbs-energy routine); TEQ the temperature the
// enclosure holds, QV_TEMPERATURE's 25.
Entries EquilibriumConstant(const std::vector<std::string>& comps, const std::string& teq = "25") {
  Entries e = Join({Globals({"CALCKEQ"}), {{"P_REF", "1.01325"}, {"EPS", "1e-08"}, {"TEQ", teq}}});
  for (const std::string& c : comps) {
    e.push_back({"ZEQ(" + c + ").SPEC", "Fixed"});
    e.push_back({"STOIC_COEF(" + c + ")", "0"});
    e.push_back({"STOIC_COEF(" + c + ").SPEC", "Free"});
  }
  return e;
}

// A configuration CFG of one reversible reaction R1, benzene to toluene in
// the vapour, of class cls, the reaction the enclosure holds; the
// concentration model's concentrations 0.25 and 0.5.
Settings Configured(const std::string& cls) {
  Settings s = brindle::testing::ConfiguredReaction("", {.rxnclass = cls,
                                                         .reactants = "{BENZENE}",
                                                         .products = "{TOLUENE}",
                                                         .forward = "{BENZENE}",
                                                         .coefficients = {{"BENZENE", "-1"}, {"TOLUENE", "1"}},
                                                         .parameters = {}});
  s.insert(s.begin(), {"--structure", "CFG=ZOTRXNCFG"});
  s.insert(s.end(), {{"DRVFORCE(1).CONC(BENZENE)", "0.25"}, {"DRVFORCE(1).CONC(TOLUENE)", "0.5"}});
  // An equilibrium or generalised LHHW reaction takes its class's
  // parameters: class 1 of its kind.
  if (cls == "Equil" || cls == "GLHHW")
    s.insert(s.end(), {{"ICLS", "1"},
                       {"CLSSET", "1"},
                       {"CLSDIST(1).IRXNCFG", "CFG"},
                       {"CLSDIST(1).ICLS", "1"},
                       {"CFG.CLSSET", "{1}"},
                       {"CFG.CLSPARAM(1).RXNCLASS", cls}});
  // The generalised class's sub-class 1 reads its concentration type.
  if (cls == "GLHHW")
    s.insert(s.end(), {{"ISUBCLS", "1"},
                       {"CFG.NCONCTYPE", "1"},
                       {"CFG.ACTIVECONCTYPE(1,1)", "Vapor"},
                       {"CFG.ACTIVECONCTYPE(1,2)", "Mole fraction"},
                       {"CFG.CLSPARAM(1).NSUBCLS", "1"},
                       {"CFG.CLSPARAM(1).GLHHW(1).PHASE", "Vapor"},
                       {"CFG.CLSPARAM(1).GLHHW(1).CBASIS", "Mole fraction"}});
  return s;
}

// The configuration CFG that Configured(cls) describes, as a case of the
// configuration's own table: the models that follow it read it, and the
// structure holds what this case pins. One reaction R1 in the vapour; the
// heat of reaction, the reaction's class and switches, its components and
// coefficients and an equilibrium or generalised LHHW class are the
// user's. Its union is reversible with reverse parameters calculated
// (not for an equilibrium reaction, whose reverse components are not
// derived): the reverse components the reactants, products and forward
// components, BENZENE and TOLUENE, each exponent then the configuration's,
// BENZENE a reactant among the forward components COEF + EXPONENT = -1 + 1
// = 0, TOLUENE a product only COEF = 1. Each coefficient fixed; one class
// union for a classed reaction, one concentration type for the generalised
// class.
AssignmentCase ConfiguredConfiguration(const std::string& cls) {
  const Settings given = brindle::testing::StructureSettings("CFG", Configured(cls));
  Reaction r{.cls = cls, .reversible = true, .activeComps = {"BENZENE"}};
  if (cls != "Equil") {
    r.activeCompsRev = "{BENZENE, TOLUENE}";
    r.revComps = {"BENZENE", "TOLUENE"};
  }
  Entries reaction = ReactionUnion(r);
  if (cls != "Equil") {
    reaction = Overridden(reaction, "EXPONENTREV(BENZENE)", "0");
    reaction = Overridden(reaction, "EXPONENTREV(TOLUENE)", "1");
  }
  Entries e = Join({BaseConfiguration(1, 0, cls == "GLHHW" ? 1 : 0, {}),
                    {{"ID", "ZOT"},
                     {"ACTIVEPHASE", "{Vapor}"},
                     {"CSTOICH(Vapor,BENZENE).COEF(R1).SPEC", "Fixed"},
                     {"CSTOICH(Vapor,TOLUENE).COEF(R1).SPEC", "Fixed"}},
                    Under("RXNPARAM(R1)", reaction)});
  if (cls == "Equil" || cls == "GLHHW") e = Join({e, Under("CLSPARAM(1)", ClassUnion(cls))});
  return {"ZOTRXNCFG", kTwo, given, WithoutGiven(e, given)};
}

// A base reaction model following a configuration of two reactions, R1
// and R2.
const Settings kTwoReactions = {{"--structure", "CFG=ZOTRXNCFG"}, {"IRXNCFG", "CFG"}, {"CFG.RXNSET", "{R1, R2}"}};

// -------------------------------------------------------------- the cases

std::vector<AssignmentCase> ParameterStructures() {
  std::vector<AssignmentCase> cases = {
      {"ZOTRXNATTRDEF", "", {}, {}},
      {"RXNCLSDEFSTRUCT", "", {}, {}},
      {"POWERLAWRXNPARAM", "", {}, DrivingForceCoefficients()},
      {"GLHHWRXNPARAM", "", {}, DrivingForceCoefficients()},
      {"LHHWRXNPARAM", "", {}, Join({AdsorptionBlock(1, false), DrivingForceCoefficients()})},
      // Three terms a user gives: twelve coefficients.
      {"LHHWRXNPARAM", "", {{"NADSTERM", "3"}}, Join({AdsorptionBlock(3, true), DrivingForceCoefficients()})},
      // No term: no coefficients.
      {"LHHWRXNPARAM", "", {{"NADSTERM", "0"}}, Join({AdsorptionBlock(0, true), DrivingForceCoefficients()})},
      {"ADSPARAM", "", {}, {}},
      {"ADSPARAM", "", {{"ACTIVECOMPS", "{TOLUENE, BENZENE}"}},
       Join({Fixed("EXPONENT(TOLUENE)", "0"), Fixed("EXPONENT(BENZENE)", "0")})},
      {"EQUILRXNPARAM", "", {}, {}},
      {"EQUILCLSPARAM", "", {}, EquilibriumClassParameters()},
      {"GLHHWCLSPARAM", "", {}, GlhhwClassParameters()},
      // Only a partial-pressure basis reads the unit.
      {"GLHHWCLSPARAM", "", {{"CBASIS", "Fugacity"}, {"PRESUNIT", "psig"}}, GlhhwClassParameters()},
      {"GLHHWCLSPARAM", "", {{"CBASIS", "partial PRESSURE"}, {"PRESUNIT", "PSIG"}},
       GlhhwClassParameters("6894.7573", "1e+05")},
      {"CSTOICHPARAM", "", {}, {}},
      {"CSTOICHPARAM", "", {{"ACTIVERXN", "{R2, R1}"}}, {{"COEF(R2).SPEC", "Fixed"}, {"COEF(R1).SPEC", "Fixed"}}},
  };
  for (const PressureUnit& u : kPressureUnits)
    cases.push_back({"GLHHWCLSPARAM", "", {{"CBASIS", "Partial pressure"}, {"PRESUNIT", u.unit}},
                     GlhhwClassParameters(u.factor, u.offset)});
  return cases;
}

std::vector<AssignmentCase> Chemistry() {
  // XTOL2 the square of 1e-30, ALOG its logarithm, DLOG its inverse, each
  // as the doubles make them.
  const Entries common = {{"NRXN", "{}"},
                          {"NSRXN", "{}"},
                          {"METHOD.VALID", "{Log, NoLog}"},
                          {"METHOD", "NoLog"},
                          {"ESCALE", "1"},
                          {"XTOL", "1e-30"},
                          {"XTOL2", "1.0000000000000001e-60"},
                          {"STOL", "0.001"},
                          {"ALOG", "-69.07755278982137"},
                          {"DLOG", "9.999999999999999e+29"}};
  Entries two = common;
  for (const char* c : {"BENZENE", "TOLUENE"}) {
    two.push_back({std::string("CSALT(") + c + ")", "0"});
    two.push_back({std::string("RXNSET(") + c + ")", "{}"});
  }
  // One reaction a user numbers: its coefficients and positions 0, its
  // lists and the derived sets empty.
  Entries one = two;
  one.erase(one.begin());  // NRXN is the user's
  for (const char* c : {"BENZENE", "TOLUENE"}) {
    one.push_back({std::string("STOIC(1,") + c + ")", "0"});
    one.push_back({std::string("GENARRAY(1,") + c + ")", "0"});
  }
  for (const char* set : {"REAC(1)", "PROD(1)", "R1(1)", "R2(1)", "P1(1)", "P2(1)"}) one.push_back({set, "{}"});
  // The salt chemistry the electrolyte flashes follow: what its settings
  // do not give, its statements do, every coefficient and salt reaction
  // 0. The salt rule keeps NACL, a salt, out of reaction 1's reactant sets;
  // its products of coefficient 1, the ions, make P1. GENARRAY(1, c) is the
  // reaction's number for its members, 0 for WATER, whose reaction set is
  // empty.
  const Settings saltGiven = brindle::testing::SaltChemistry();
  Entries salt = common;
  for (const char* c : {"WATER", "NACL", "NA+", "CL-"}) {
    const std::string member = std::string(c) == "WATER" ? "" : "1";
    salt.push_back({std::string("CSALT(") + c + ")", "0"});
    salt.push_back({std::string("STOIC(1,") + c + ")", "0"});
    salt.push_back({std::string("GENARRAY(1,") + c + ")", member.empty() ? "0" : member});
    salt.push_back({std::string("RXNSET(") + c + ")", "{" + member + "}"});
  }
  for (const char* ion : {"NA+", "CL-"}) salt.push_back({std::string("P1ARRAY(1,") + ion + ")", ion});
  salt = Join({salt, {{"R1(1)", "{}"}, {"R2(1)", "{}"}, {"P1(1)", "{NA+, CL-}"}, {"P2(1)", "{}"}}});
  return {
      {"CHEMISTRY", "", {}, common},
      {"CHEMISTRY", kTwo, {}, two},
      {"CHEMISTRY", kTwo, {{"NRXN", "{1}"}}, one},
      {"CHEMISTRY", brindle::testing::kSaltChemistryComponents, saltGiven, WithoutGiven(salt, saltGiven)},
  };
}

std::vector<AssignmentCase> ParameterUnions() {
  std::vector<AssignmentCase> cases = {
      {"ZOTCLSPARAMUNION", "", {}, ClassUnion("PowerLaw")},
      {"ZOTCLSPARAMUNION", "", {{"RXNCLASS", "LHHW"}}, ClassUnion("LHHW")},
      {"ZOTCLSPARAMUNION", "", {{"RXNCLASS", "glhhw"}}, ClassUnion("GLHHW")},
      {"ZOTCLSPARAMUNION", "", {{"RXNCLASS", "Equil"}}, ClassUnion("Equil")},
  };
  auto add = [&](Settings settings, const Reaction& r) {
    cases.push_back({"ZOTRXNPARAMUNION", "", std::move(settings), ReactionUnion(r)});
  };
  add({}, {});
  add({{"RXNCLASS", "lhhw"}}, {.cls = "LHHW"});
  add({{"RXNCLASS", "GLHHW"}}, {.cls = "GLHHW"});
  add({{"RXNCLASS", "Equil"}}, {.cls = "Equil"});
  add({{"RXNCLASS", "Equil"}, {"KEQMETHOD", "Rigorous"}}, {.cls = "Equil", .keqMethod = "Rigorous"});
  // An equilibrium reaction's reverse components are not derived.
  add({{"RXNCLASS", "Equil"}, {"REVERSIBLE", "Yes"}, {"ACTIVECOMPSREV", "{BENZENE}"}},
      {.cls = "Equil", .reversible = true, .revComps = {"BENZENE"}});
  // Reversible, reverse parameters calculated: the reverse components are
  // the reactants, products and forward components (in that order of
  // union), each exponent 0; the forward exponents 1.
  add({{"REVERSIBLE", "Yes"},
       {"REACTANTS", "{TOLUENE}"},
       {"PRODUCTS", "{BENZENE}"},
       {"ACTIVECOMPS", "{TOLUENE}"}},
      {.reversible = true,
       .activeComps = {"TOLUENE"},
       .activeCompsRev = "{TOLUENE, BENZENE}",
       .revComps = {"TOLUENE", "BENZENE"}});
  add({{"REVERSIBLE", "Yes"}, {"REVPARAMCALC", "User-Specified"}},
      {.reversible = true, .revParamCalc = "User-Specified", .activeCompsRev = "{}"});
  add({{"REVERSIBLE", "Yes"}, {"KEQMETHOD", "Rigorous"}},
      {.reversible = true, .keqMethod = "Rigorous", .activeCompsRev = "{}"});
  add({{"PHASE", "Liquid2"}}, {.phaseDh = "Liquid"});
  add({{"PHASE", "Liquid"}}, {.phaseDh = "Liquid"});
  add({{"CBASIS", "Molarity"}, {"PRESUNIT", "psig"}}, {});
  for (const RateUnit& u : kRateUnits) add({{"RBASIS", u.basis}, {u.member, u.unit}}, {.rateFactor = u.factor});
  for (const PressureUnit& u : kPressureUnits)
    add({{"CBASIS", "Partial pressure"}, {"PRESUNIT", u.unit}}, {.factor = u.factor, .offset = u.offset});
  return cases;
}

std::vector<AssignmentCase> Configurations() {
  return {
      {"ZOTRXNBASECFG", "", {}, BaseConfiguration(0, 0, 0, {})},
      {"ZOTRXNBASECFG",
       kTwo,
       {{"RXNSET", "{R1, R2}"}, {"NCLS", "2"}, {"NCONCTYPE", "3"}, {"RXNACTDEF", "{A2, A1}"}},
       BaseConfiguration(2, 2, 3, {"A2", "A1"})},
      {"ZOTRXNCFG", "", {}, Join({BaseConfiguration(0, 0, 0, {}), {{"ID", "ZOT"}, {"ACTIVEPHASE", "{}"}}})},
      // Two reactions at no place of the reaction list (its names are the
      // user's to give): each has its parameters, a default power-law
      // union, and the phases are their one phase; no class or components
      // are given them.
      {"ZOTRXNCFG",
       kTwo,
       {{"RXNSET", "{R2, R1}"}},
       Join({BaseConfiguration(2, 0, 0, {}),
             {{"ID", "ZOT"}, {"ACTIVEPHASE", "{Vapor}"}},
             Under("RXNPARAM(R2)", ReactionUnion({})),
             Under("RXNPARAM(R1)", ReactionUnion({}))})},
      // The configuration the base reaction model follows: two reactions
      // in their order, each a default power-law union.
      {"ZOTRXNCFG",
       kTwo,
       brindle::testing::StructureSettings("CFG", kTwoReactions),
       Join({BaseConfiguration(2, 0, 0, {}),
             {{"ID", "ZOT"}, {"ACTIVEPHASE", "{Vapor}"}},
             Under("RXNPARAM(R1)", ReactionUnion({})),
             Under("RXNPARAM(R2)", ReactionUnion({}))})},
      // The configurations the rate models and the equilibrium-constant
      // calculator follow.
      ConfiguredConfiguration("PowerLaw"),
      ConfiguredConfiguration("LHHW"),
      ConfiguredConfiguration("GLHHW"),
      ConfiguredConfiguration("Equil"),
      {"ZOTRXNCFG",
       "",
       {{"RXNACTDEF", "{A1}"}},
       Join({BaseConfiguration(0, 0, 0, {"A1"}), {{"ID", "ZOT"}, {"ACTIVEPHASE", "{}"}}})},
  };
}

std::vector<AssignmentCase> Models() {
  return {
      {"ZOTRXNBASECFGMODEL", kTwo, {}, BaseConfigurationModel()},
      {"ZOTRXNCFGMODEL", kTwo, {}, ConfigurationModel()},
      {"ZOTRXNCFGMODEL", kTwo, {{"CALCHEATOFREACTION", "no"}}, ConfigurationModel(false)},
      {"CALCDHRXN", kTwo, {}, HeatOfReaction()},
      {"MF2CONC",
       kTwo,
       {{"CBASIS", "Mole fraction"}},
       Join({Globals({"MF2CONC"}), {{"P_REF", "1.01325"}}})},
      {"CALCCONC", kTwo, {}, {}},
      {"ZOTRXNBASEMODEL", kTwo, {}, ReactionBaseModel()},
      {"ZOTRXNBASEMODEL", kTwo, kTwoReactions, ConfiguredReactionBaseModel()},
      {"ZOTRXNMODEL", kTwo, {}, ReactionModel()},
      // No reaction named: no class, each class set empty.
      {"ZOTRXNDISTUNION",
       kTwo,
       {},
       {{"QV_POWERLAW_SET1", "{}"},
        {"QV_LHHW_SET1", "{}"},
        {"QV_GLHHW_SET1", "{}"},
        {"QV_EQUIL_SET1", "{}"},
        {"RXNCLASS", ""}}},
      {"ZOTRXNRATE",
       kTwo,
       {},
       Join({{{"QV_IRXNCFGMODEL_SET1", "{1}"},
              {"SOLIDCATALYSTPRESENT", "No"},
              {"IRXNCFGMODEL(1).IRXNCFG", ""},
              {"IRXNMODEL.IRXNCFG", ""}},
             Under("IRXNCFGMODEL(1)", ConfigurationModel()),
             Under("IRXNMODEL", ReactionModel())})},
      // The slots' defaults: base configuration models and a base reaction
      // model.
      {"ZOTRXNRATECUSTOM",
       kTwo,
       {},
       Join({{{"QV_IRXNCFGMODEL_SET1", "{1}"},
              {"SOLIDCATALYSTPRESENT", "No"},
              {"QRXNCORR", "0"},
              {"IRXNCFGMODEL(1).IRXNCFG", ""},
              {"IRXNMODEL.IRXNCFG", ""}},
             Under("IRXNCFGMODEL(1)", BaseConfigurationModel()),
             Under("IRXNMODEL", ReactionBaseModel())})},
      {"ZOTPLUGRXNRATE", kTwo, {}, PlugFlow(1, ConfigurationModel(), ReactionModel(), false)},
      {"ZOTPLUGRXNRATE", kTwo, {{"NPOINTS", "3"}}, PlugFlow(3, ConfigurationModel(), ReactionModel(), false)},
      {"ZOTPLUGRXNRATECUSTOM", kTwo, {}, PlugFlow(1, BaseConfigurationModel(), ReactionBaseModel(), true)},
      {"ZOTPLUGRXNRATECUSTOM",
       kTwo,
       {{"NPOINTS", "2"}},
       PlugFlow(2, BaseConfigurationModel(), ReactionBaseModel(), true)},
      {"ZOTRXNCONTAINER", kTwo, {}, {{"QV_IRXNCFGMODEL_SET1", "{}"}, {"IRXNMODEL.QRXNCORR", "0"},
                                      {"IRXNMODEL.QREACTION", "1.5"}, {"IRXNMODEL.QREACTION.SPEC", "Fixed"}}},
      {"ZOTRXNCONTAINER",
       kTwo,
       {{"IMAXCFGS", "2"}},
       Join({{{"QV_IRXNCFGMODEL_SET1", "{1, 2}"}},
             Under("IRXNCFGMODEL(1)", BaseConfigurationModel()),
             Under("IRXNCFGMODEL(2)", BaseConfigurationModel()),
             Under("IRXNMODEL", ReactionBaseModel())})},
  };
}

// The rate models and their parts. The rate models follow a configured
// reaction; the class distributions, driven alone, reach no class
// parameters.
std::vector<AssignmentCase> RateModels() {
  const std::vector<std::string> comps = {"BENZENE", "TOLUENE"};
  // The configured reaction: reversible, reverse parameters calculated, so
  // one calculator given the configuration's name, DFC and DFCREV 1. The
  // components: the forward BENZENE and the reverse BENZENE and TOLUENE
  // (reactants, products, forward), so both. Each forward term is the
  // concentration to its exponent, 1: 0.25; each reverse term to the
  // exponent the configuration gives, the forward exponent plus the
  // coefficient for a reactant (1 - 1 = 0: 1) and the coefficient for a
  // product (1: 0.5). The concentrations in the user's units are the
  // concentration model's, the factor 1 and offset 0 of a molarity basis.
  const Entries powerLaw = Join({{{"QV_EQUILCALC_SET1", "{1}"},
                                  {"DFC", "1"},
                                  {"DFCREV", "1"},
                                  {"EQUILCALC(1).IRXNCFG", "CFG"},
                                  {"ACTIVECOMPS", "{BENZENE, TOLUENE}"},
                                  {"COMPDRVFORCETERM(BENZENE)", "0.25"},
                                  {"COMPDRVFORCETERM(BENZENE).LOWER", "0"},
                                  {"COMPDRVFORCETERMREV(BENZENE)", "1"},
                                  {"COMPDRVFORCETERMREV(BENZENE).LOWER", "0"},
                                  {"COMPDRVFORCETERMREV(TOLUENE)", "0.5"},
                                  {"COMPDRVFORCETERMREV(TOLUENE).LOWER", "0"},
                                  {"CONCUSER(BENZENE)", "0.25"},
                                  {"CONCUSER(BENZENE).LOWER", "0"},
                                  {"CONCUSER(TOLUENE)", "0.5"},
                                  {"CONCUSER(TOLUENE).LOWER", "0"}},
                                 Fixed("DRVSCALE", "1"),
                                 Under("EQUILCALC(1)", EquilibriumConstant(comps, "100"))});
  Entries equilibrium = {{"P_REF", "1.01325"}, {"EPS", "1e-08"}};
  for (const std::string& c : comps)
    equilibrium = Join({equilibrium,
                        {{"ZEQ(" + c + ")", "0"},
                         {"FUGA_COEFF_VAP(" + c + ")", "1"},
                         {"FUGA_COEFF_LIQ(" + c + ")", "1"},
                         {"A(" + c + ")", "0"},
                         {"A(" + c + ").SPEC", "Free"},
                         {"GAMMA(" + c + ")", "1"}}});
  equilibrium = Join({equilibrium,
                      // The participants, reactants and products; the
                      // concentration product 0.25^-1 * 0.5^1.
                      {{"ACTIVECOMPS", "{BENZENE, TOLUENE}"},
                       {"COMPDRVFORCETERM(BENZENE).LOWER", "0"},
                       {"COMPDRVFORCETERM(TOLUENE).LOWER", "0"},
                       {"CONCUSER(BENZENE)", "0.25"},
                       {"CONCUSER(BENZENE).LOWER", "0"},
                       {"CONCUSER(TOLUENE)", "0.5"},
                       {"CONCUSER(TOLUENE).LOWER", "0"},
                       {"CONCPROD", "2"},
                       {"CONCPROD.LOWER", "0"},
                       {"EQUILCALC.IRXNCFG", "CFG"}},
                      Under("EQUILCALC", EquilibriumConstant(comps, "100"))});
  // A rate model in the enclosure following the configured reaction of
  // class cls: the globals of its type and of the enclosure's models too,
  // the concentration model DRVFORCE(1) and, for a generalised LHHW
  // reaction, the class distribution CLSDIST(1).
  const auto enclosed = [](const std::string& type, const std::string& cls, const Entries& entries) {
    Entries globals = Globals({type, "MF2CONC"});
    if (cls == "GLHHW") globals = Join({globals, Globals({"GLHHWCLSDIST"})});
    return AssignmentCase{type, kTwo, Configured(cls), Join({globals, entries})};
  };
  std::vector<AssignmentCase> cases = {
      // TEQ the enclosure's temperature.
      enclosed("CALCKEQ", "PowerLaw", EquilibriumConstant(comps, "100")),
      enclosed("POWERLAWRXNRATE", "PowerLaw", powerLaw),
      enclosed("GLHHWRXNRATE", "GLHHW", powerLaw),
      // The adsorption expression's scale 1 and fixed besides.
      // One adsorption term (the reaction's NADSTERM 1) with no components
      // of its own: its scale 1 and fixed, its logarithm from coefficients
      // all 0 is 0 and the constant 1, each component's term 1, fixed and
      // bounded by 0; the expression the sum to the power 0 over the scale:
      // 1.
      enclosed("LHHWRXNRATE", "LHHW",
               Join({powerLaw, {{"ADSTERMSET", "{1}"}}, Fixed("ADSSCALE", "1"), Fixed("KADTERMSCALE(1)", "1"),
                     {{"LNKADS(1)", "0"}, {"KADS(1)", "1"}, {"ADSEXPRESS", "1"}},
                     Fixed("ADSCOMPDRVFORCETERM(1,BENZENE)", "1"), {{"ADSCOMPDRVFORCETERM(1,BENZENE).LOWER", "0"}},
                     Fixed("ADSCOMPDRVFORCETERM(1,TOLUENE)", "1"), {{"ADSCOMPDRVFORCETERM(1,TOLUENE).LOWER", "0"}}})),
      enclosed("EQUILRXNRATE", "Equil", equilibrium),
      // No class parameters reached: no terms, no components.
      {"GLHHWCLSDIST",
       kTwo,
       {},
       Join({Globals({"GLHHWCLSDIST"}), {{"ADSTERMSET", "{}"}}, Fixed("ADSSCALE", "1")})},
      {"ZOTCLSDISTUNION", kTwo, {}, {{"QV_GLHHW_SET1", "{}"}}},
  };
  return cases;
}

}  // namespace

BRINDLE_ASSIGNMENT_CASES(kinetics) {
  std::vector<AssignmentCase> all;
  for (auto part : {ParameterStructures, Chemistry, ParameterUnions, Configurations, Models, RateModels})
    for (AssignmentCase& c : part()) all.push_back(Once(std::move(c)));
  return all;
}
