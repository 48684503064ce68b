// What the property models' assignments give. Each type's statements are
// written once, as a function over an Expected that plays them in order: a
// value read from a global or a switch is the one that global or switch holds
// at that point, and a value the user set before the build stands over the
// statement's own (and is then no assignment's). The variants (_EXT, _ENTR)
// call their twin's statements and change what they change. Every case runs
// with a list of three components, whose equal share is 1/3, with no components
// (no per-component statement assigns), with the globals set away from their
// defaults, and with each further switch that changes what is assigned
// (POLYMERPROP, KEYCOMPS).
#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "assignment_table.h"

namespace {

using brindle::testing::Assigned;
using brindle::testing::AssignmentCase;
using Settings = std::vector<std::pair<std::string, std::string>>;

struct Components {
  std::string list;
  std::vector<std::string> names;
  std::string share;  // 1 / n as the runner prints it
};

const Components kThree{"BENZENE,TOLUENE,WATER", {"BENZENE", "TOLUENE", "WATER"}, "0.3333333333333333"};
const Components kNone{"", {}, ""};

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// The values a type's statements leave, path by path.
class Expected {
 public:
  Expected(const Components& components, const Settings& settings) : components_(components) {
    for (const auto& [path, value] : settings) user_[path] = value;
  }

  // A statement's value. Where the user gave one, the user's stands and the
  // property is no assignment's.
  void Set(const std::string& path, const std::string& value) {
    if (user_.count(path) == 0) values_[path] = value;
  }
  // A global's default: the global is the host's, shared by every model
  // that links to it, and no property of the instance; the later statements
  // read it.
  void SetGlobal(const std::string& name, const std::string& value) {
    if (user_.count(name) == 0) globals_[name] = value;
  }
  // The value a path holds now: what a statement or the user gave it.
  std::string Get(const std::string& path) const {
    const auto v = values_.find(path);
    if (v != values_.end()) return v->second;
    const auto g = globals_.find(path);
    if (g != globals_.end()) return g->second;
    const auto user = user_.find(path);
    return user == user_.end() ? std::string() : user->second;
  }
  // One statement over the component list.
  void Each(const std::string& array, const std::string& value, const std::string& attribute = "") {
    for (const std::string& c : components_.names) Set(array + "(" + c + ")" + attribute, value);
  }
  void EachShare(const std::string& array) { Each(array, components_.share); }
  void EachFixedAt(const std::string& array, const std::string& value) {
    Each(array, "Fixed", ".SPEC");
    Each(array, value);
  }
  const Components& components() const { return components_; }

  std::vector<Assigned> Entries() const {
    std::vector<Assigned> out;
    for (const auto& [path, value] : values_) out.push_back({path, value});
    return out;
  }

 private:
  const Components& components_;
  std::map<std::string, std::string> user_;
  std::map<std::string, std::string> values_;
  std::map<std::string, std::string> globals_;
};

// The globals' defaults, each assigned to the global itself through its link.
const std::map<std::string, std::string> kGlobalDefaults = {
    {"C_TO_K", "273.15"},
    {"GLOBALFLASHBASIS", "Equation"},
    {"GLOBALFLASHSMOOTHTOL", "1e-06"},
    {"GLOBALLLSTABILITYCHECK", "On"},
    {"GLOBALPROPDAMPING", "Off"},
    {"GLOBALPROPMODE", "Rigorous"},
    {"MONSET", "{}"},
    {"MWW", "18.01528"},
    {"P_MAX", "500"},
    {"P_MIN", "1e-05"},
    {"T_MAX", "1995"},
    {"T_MIN", "-214"},
    {"WATERID", "Water"},
};

// The same globals away from their defaults, for the cases that show each
// copy, bound and value taken from them.
const std::map<std::string, std::string> kGlobalsMoved = {
    {"C_TO_K", "273.5"},
    {"GLOBALFLASHBASIS", "SmoothEquation"},
    {"GLOBALFLASHSMOOTHTOL", "0.002"},
    {"GLOBALLLSTABILITYCHECK", "Off"},
    {"GLOBALPROPDAMPING", "On"},
    {"GLOBALPROPMODE", "Local"},
    {"MWW", "18.5"},
    {"P_MAX", "350"},
    {"P_MIN", "0.02"},
    {"T_MAX", "820"},
    {"T_MIN", "-60"},
};

using Globals = std::vector<std::string>;

const Globals kFlash2Globals = {"GLOBALFLASHBASIS",
                                "GLOBALFLASHSMOOTHTOL",
                                "GLOBALPROPDAMPING",
                                "GLOBALPROPMODE",
                                "P_MAX",
                                "P_MIN",
                                "T_MAX",
                                "T_MIN"};
const Globals kFreeWaterGlobals = {"GLOBALFLASHBASIS",
                                   "GLOBALFLASHSMOOTHTOL",
                                   "GLOBALPROPDAMPING",
                                   "GLOBALPROPMODE",
                                   "MWW",
                                   "P_MAX",
                                   "P_MIN",
                                   "T_MAX",
                                   "T_MIN",
                                   "WATERID"};
const Globals kFlash3Globals = {"GLOBALFLASHBASIS",
                                "GLOBALFLASHSMOOTHTOL",
                                "GLOBALLLSTABILITYCHECK",
                                "GLOBALPROPDAMPING",
                                "GLOBALPROPMODE",
                                "P_MAX",
                                "P_MIN",
                                "T_MAX",
                                "T_MIN"};
const Globals kFlash4Globals = {"GLOBALFLASHBASIS",
                                "GLOBALFLASHSMOOTHTOL",
                                "GLOBALLLSTABILITYCHECK",
                                "GLOBALPROPDAMPING",
                                "GLOBALPROPMODE",
                                "MONSET",
                                "P_MAX",
                                "P_MIN",
                                "T_MAX",
                                "T_MIN"};
const Globals kSinglePhaseGlobals = {"GLOBALPROPMODE", "P_MAX", "P_MIN", "T_MAX", "T_MIN"};
const Globals kLweGlobals = {
    "GLOBALFLASHBASIS", "GLOBALFLASHSMOOTHTOL", "GLOBALPROPMODE", "MWW", "P_MAX", "P_MIN", "T_MAX", "T_MIN", "WATERID"};
const Globals kLleGlobals = {"C_TO_K",
                             "GLOBALFLASHBASIS",
                             "GLOBALFLASHSMOOTHTOL",
                             "GLOBALLLSTABILITYCHECK",
                             "GLOBALPROPMODE",
                             "P_MAX",
                             "P_MIN",
                             "T_MAX",
                             "T_MIN"};
const Globals kElectrolyteGlobals = {"GLOBALFLASHBASIS", "GLOBALFLASHSMOOTHTOL", "P_MAX", "P_MIN", "T_MAX", "T_MIN"};

void GlobalStatements(Expected& e, const Globals& globals) {
  for (const std::string& g : globals) e.SetGlobal(g, kGlobalDefaults.at(g));
}

void Copy(Expected& e, const std::string& target, const std::string& global) { e.Set(target, e.Get(global)); }

// T and P bounded by the global limits (through the link where T and P are
// the enclosing model's: a model made alone has none to bound).
void StateBounds(Expected& e) {
  e.Set("T.LOWER", e.Get("T_MIN"));
  e.Set("T.UPPER", e.Get("T_MAX"));
  e.Set("P.LOWER", e.Get("P_MIN"));
  e.Set("P.UPPER", e.Get("P_MAX"));
}

void VfrBounds(Expected& e, const std::string& upper) {
  e.Set("VFR.LOWER", "-1");
  e.Set("VFR.UPPER", upper);
}

// POLYMERPROP := "No", then PROPMODE := "Rigorous" when it holds "Yes" in any
// case of letters.
void PolymerSwitch(Expected& e) { e.Set("POLYMERPROP", "No"); }
void PolymerForcesRigorous(Expected& e) {
  if (EqualIgnoringCase(e.Get("POLYMERPROP"), "Yes")) e.Set("PROPMODE", "Rigorous");
}

// The key-component sets: the internal index set holds "0" and the members of
// KEYCOMPS; each key component's element of KEYCOMPSA holds its name.
void KeyComponents(Expected& e) {
  e.Set("KEYCOMPS", "{}");
  const std::string keys = e.Get("KEYCOMPS");
  std::string set = "{0";
  std::string name;
  for (char ch : keys.substr(1)) {
    if (ch == ',' || ch == '}') {
      if (!name.empty()) {
        e.Set("KEYCOMPSA(" + name + ")", name);
        set += ", " + name;
      }
      name.clear();
    } else if (ch != ' ') {
      name += ch;
    }
  }
  e.Set("QV_KEYCOMPSA_SET1", set + "}");
}

// ---- the two-phase flashes -------------------------------------------------

enum class Flash2Form { kPlain, kExternal, kEntropy };

void Flash2(Expected& e, Flash2Form form) {
  GlobalStatements(e, kFlash2Globals);
  Copy(e, "PROPMODE", "GLOBALPROPMODE");
  if (form != Flash2Form::kExternal) e.Set("EFFTYPE", "Vaporization");
  Copy(e, "FLASHBASIS", "GLOBALFLASHBASIS");
  Copy(e, "PROPDAMPING", "GLOBALPROPDAMPING");
  Copy(e, "FLASHSMOOTHTOL", "GLOBALFLASHSMOOTHTOL");
  if (form != Flash2Form::kPlain) e.Set("VALIDPHASES", "Vapor-Liquid");
  if (form != Flash2Form::kExternal) {
    StateBounds(e);
    e.EachShare("X");
    e.EachShare("Y");
    e.EachShare("Z");
  }
  VfrBounds(e, "2");
  e.EachFixedAt("EFF", "1");
  if (form == Flash2Form::kPlain) e.EachShare("YIN");
  if (form == Flash2Form::kEntropy) e.Each("YIN", "Fixed", ".SPEC");
  e.EachFixedAt("RESID", "0");
  PolymerSwitch(e);
  e.Set("SEGMENTS", "{}");
  if (form == Flash2Form::kPlain) e.Set("VALIDPHASES", "Vapor-Liquid");
  PolymerForcesRigorous(e);
}

// ---- the free-water flashes ------------------------------------------------

void FreeWater(Expected& e, bool external) {
  GlobalStatements(e, kFreeWaterGlobals);
  Copy(e, "PROPMODE", "GLOBALPROPMODE");
  if (!external) e.Set("EFFTYPE", "Vaporization");
  Copy(e, "FLASHBASIS", "GLOBALFLASHBASIS");
  e.Set("RIGOR", "DECANT");
  Copy(e, "PROPDAMPING", "GLOBALPROPDAMPING");
  Copy(e, "FLASHSMOOTHTOL", "GLOBALFLASHSMOOTHTOL");
  if (!external) {
    StateBounds(e);
    for (const char* a : {"X1", "X2", "Y", "Z"}) e.EachShare(a);
  }
  VfrBounds(e, "1001");
  Copy(e, "MWL2", "MWW");
  e.EachFixedAt("EFF1", "1");
  e.Set("EFF2.SPEC", "Fixed");
  e.Set("EFF2", "1");
  e.EachFixedAt("RESID", "0");
  if (!external) {
    PolymerSwitch(e);
    PolymerForcesRigorous(e);
  }
}

// ---- the three-phase flashes -----------------------------------------------

void Flash3(Expected& e, bool external) {
  GlobalStatements(e, kFlash3Globals);
  Copy(e, "PROPMODE", "GLOBALPROPMODE");
  if (!external) e.Set("EFFTYPE", "Vaporization");
  Copy(e, "FLASHBASIS", "GLOBALFLASHBASIS");
  e.Set("RIGOR", "FULL");
  Copy(e, "PROPDAMPING", "GLOBALPROPDAMPING");
  Copy(e, "FLASHSMOOTHTOL", "GLOBALFLASHSMOOTHTOL");
  Copy(e, "LLSTABILITYCHECK", "GLOBALLLSTABILITYCHECK");
  KeyComponents(e);
  e.Set("VALIDPHASES", "Vapor-Liquid-Liquid");
  if (!external) {
    StateBounds(e);
    for (const char* a : {"X1", "X2", "Y", "Z"}) e.EachShare(a);
  }
  VfrBounds(e, "1001");
  e.EachFixedAt("EFF1", "1");
  e.EachFixedAt("EFF2", "1");
  e.EachFixedAt("RESID", "0");
  if (!external) {
    PolymerSwitch(e);
    PolymerForcesRigorous(e);
  }
}

// The four-phase flash: T and P are the enclosing model's.
void Flash4(Expected& e) {
  GlobalStatements(e, kFlash4Globals);
  // The component list named "Polymer", which no list of the host's is: it
  // holds no components.
  e.Set("POLYNRTL", "{}");
  Copy(e, "PROPMODE", "GLOBALPROPMODE");
  Copy(e, "FLASHBASIS", "GLOBALFLASHBASIS");
  e.Set("RIGOR", "FULL");
  Copy(e, "PROPDAMPING", "GLOBALPROPDAMPING");
  Copy(e, "FLASHSMOOTHTOL", "GLOBALFLASHSMOOTHTOL");
  Copy(e, "LLSTABILITYCHECK", "GLOBALLLSTABILITYCHECK");
  KeyComponents(e);
  VfrBounds(e, "1001");
  e.EachFixedAt("EFF1", "1");
  e.EachFixedAt("EFF2", "1");
  e.EachFixedAt("RESID", "0");
  e.Set("POLYMER", "{}");
  e.Each("KPC", "0", ".LOWER");
  e.Each("KPC", "1e+300", ".UPPER");
  e.Set("SEGMENTS", "{}");
  e.Set("TMOMC", "0");
  e.Set("TMOMC.SPEC", "Fixed");
}

// ---- the single-phase models -----------------------------------------------

// The vapour, liquid and solid models: the globals, PROPMODE, the bounds and
// the phase composition; the polymer switches where the type has them.
void SinglePhase(Expected& e, const std::string& composition, bool polymer) {
  GlobalStatements(e, kSinglePhaseGlobals);
  Copy(e, "PROPMODE", "GLOBALPROPMODE");
  StateBounds(e);
  e.EachShare(composition);
  if (!polymer) return;
  PolymerSwitch(e);
  e.Set("SEGMENTS", "{}");
  PolymerForcesRigorous(e);
}

// The liquid model on the enclosing model's T, P and X: only its own members.
void LiquidOnLinks(Expected& e) {
  GlobalStatements(e, kSinglePhaseGlobals);
  Copy(e, "PROPMODE", "GLOBALPROPMODE");
  PolymerSwitch(e);
  e.Set("SEGMENTS", "{}");
  PolymerForcesRigorous(e);
}

void MixtureEntropy(Expected& e) {
  GlobalStatements(e, kSinglePhaseGlobals);
  Copy(e, "PROPMODE", "GLOBALPROPMODE");
  StateBounds(e);
  for (const char* a : {"Y", "X", "X1", "X2"}) e.EachShare(a);
}

// The bubble- and dew-point models.
void BubbleDew(Expected& e) {
  SinglePhase(e, "X", false);
  e.EachShare("Y");
  e.Set("HALF", "0.5");
  e.Set("HALF.SPEC", "Fixed");
}

// ---- the liquid equilibria -------------------------------------------------

void LiquidWater(Expected& e) {
  GlobalStatements(e, kLweGlobals);
  Copy(e, "PROPMODE", "GLOBALPROPMODE");
  Copy(e, "FLASHBASIS", "GLOBALFLASHBASIS");
  Copy(e, "FLASHSMOOTHTOL", "GLOBALFLASHSMOOTHTOL");
  StateBounds(e);
  for (const char* a : {"X1", "X2", "Z"}) e.EachShare(a);
  Copy(e, "MWL2", "MWW");
  e.Set("EFF.SPEC", "Fixed");
  e.Set("EFF", "1");
  PolymerSwitch(e);
  PolymerForcesRigorous(e);
}

void LiquidLiquid(Expected& e, bool external) {
  GlobalStatements(e, kLleGlobals);
  Copy(e, "PROPMODE", "GLOBALPROPMODE");
  Copy(e, "FLASHBASIS", "GLOBALFLASHBASIS");
  Copy(e, "FLASHSMOOTHTOL", "GLOBALFLASHSMOOTHTOL");
  Copy(e, "LLSTABILITYCHECK", "GLOBALLLSTABILITYCHECK");
  KeyComponents(e);
  if (!external) {
    StateBounds(e);
    e.EachShare("X1");
    e.EachShare("X2");
  }
  e.EachShare("Z");
  e.EachFixedAt("EFF", "1");
  for (const char* a : {"KLL_A", "KLL_B", "KLL_C", "KLL_D", "MWC", "VLSTDC"}) e.Each(a, "Fixed", ".SPEC");
  PolymerSwitch(e);
  PolymerForcesRigorous(e);
}

// ---- the electrolyte flashes -----------------------------------------------

// With no chemistry named the reference follows a chemistry of the type's
// defaults: no reactions, every component of type "VLE", METHOD "NoLog".
void Electrolyte(Expected& e, bool external) {
  GlobalStatements(e, kElectrolyteGlobals);
  e.Set("CHEMISTRYNAME", "");
  Copy(e, "CHEM", "CHEMISTRYNAME");
  e.Set("NRXN", "{}");
  e.Set("NSRXN", "{}");
  Copy(e, "FLASHSMOOTHTOL", "GLOBALFLASHSMOOTHTOL");
  if (!external) e.Set("EFFTYPE", "Vaporization");
  Copy(e, "FLASHBASIS", "GLOBALFLASHBASIS");
  e.Set("METHOD.VALID", "{Log, NoLog}");
  // The chemistry's METHOD: a chemistry of the type's defaults holds none,
  // and an empty text is no valid value of the list just given.
  if (!e.Get("CH.METHOD").empty()) e.Set("METHOD", e.Get("CH.METHOD"));
  e.Set("T_25", "25");
  e.Set("P_1", "1.01325");
  for (const char* p : {"APPROXSOLIDDEN", "ENTROPYCALCULATION", "MATERIALBALANCE", "ENERGYBALANCE"}) e.Set(p, "No");
  e.Set("FF", "1");
  if (!external) {
    e.Set("LSF", "1");
    e.EachShare("XS");
  }
  if (external) {
    e.Each("ACTC", "1");
    e.Each("ACTC", "1e+30", ".UPPER");
  }
  e.Set("LF", "1");
  e.EachShare("X");
  e.EachShare("XT");
  // ln(1/3)
  if (!e.components().names.empty()) e.Each("XLOG", "-1.0986122886681098");
  if (!external) e.Set("VF", "1");
  VfrBounds(e, "2");
  e.Set("TF", "1");
  for (const char* v : {"VF1", "LF1"}) {
    e.Set(std::string(v) + ".LOWER", "0");
    e.Set(std::string(v) + ".UPPER", "1");
    e.Set(v, "0.5");
  }
  for (const char* v : {"VFACTOR", "LFACTOR"}) {
    e.Set(std::string(v) + ".LOWER", "0");
    e.Set(std::string(v) + ".UPPER", "1");
    e.Set(v, "0");
  }
  e.Set("ZFACTOR", "1");
  if (!external) e.Each("GEN", "0");
  e.EachFixedAt("KVLE", "1");
  e.EachFixedAt("EFF", "1");
  e.EachShare("YIN");
  e.EachFixedAt("RESID", "0");
  e.Set("KTOL", "1e-30");
  if (!external) StateBounds(e);
  // PT takes P's value (the enclosing model's where P is linked), the type
  // default 1 of a pressure.
  e.Set("PT", "1");
  e.Set("PT.LOWER", e.Get("P_MIN"));
  e.Set("PT.UPPER", e.Get("P_MAX"));
}

// ---- the cases
// ---------------------------------------------------------------

struct TypeRows {
  std::string type;
  void (*rows)(Expected&);
  Globals globals;
  bool polymer;        // has POLYMERPROP
  bool keyComponents;  // has KEYCOMPS
  bool enclosed;       // made inside a model that offers its links
  bool needsWater;     // sets up only over a list with the water component
};

Settings MovedGlobals(const Globals& globals) {
  Settings s;
  for (const std::string& g : globals) {
    const auto moved = kGlobalsMoved.find(g);
    if (moved != kGlobalsMoved.end()) s.emplace_back(g, moved->second);
  }
  return s;
}

AssignmentCase MakeCase(const TypeRows& t, const Components& c, const Settings& s) {
  Expected e(c, s);
  t.rows(e);
  return {t.type, c.list, s, e.Entries()};
}

const std::vector<TypeRows>& Types() {
  static const std::vector<TypeRows> types = {
      {"PROPS_FLASH2", [](Expected& e) { Flash2(e, Flash2Form::kPlain); }, kFlash2Globals, true, false, false, false},
      {"PROPS_FLASH2_EXT", [](Expected& e) { Flash2(e, Flash2Form::kExternal); }, kFlash2Globals, true, false, true,
       false},
      {"PROPS_FLASH2_ENTR", [](Expected& e) { Flash2(e, Flash2Form::kEntropy); }, kFlash2Globals, true, false, false,
       false},
      {"PROPS_FLASH2W", [](Expected& e) { FreeWater(e, false); }, kFreeWaterGlobals, true, false, false, true},
      {"PROPS_FLASH2W_EXT", [](Expected& e) { FreeWater(e, true); }, kFreeWaterGlobals, false, false, true, true},
      {"PROPS_FLASH2W_ENTR", [](Expected& e) { FreeWater(e, false); }, kFreeWaterGlobals, true, false, false, true},
      {"PROPS_FLASH3", [](Expected& e) { Flash3(e, false); }, kFlash3Globals, true, true, false, false},
      {"PROPS_FLASH3_EXT", [](Expected& e) { Flash3(e, true); }, kFlash3Globals, false, true, true, false},
      {"PROPS_FLASH3_ENTR", [](Expected& e) { Flash3(e, false); }, kFlash3Globals, true, true, false, false},
      {"PROPS_FLASH4", Flash4, kFlash4Globals, false, true, true, false},
      {"PROPS_VAPOR", [](Expected& e) { SinglePhase(e, "Y", true); }, kSinglePhaseGlobals, true, false, false, false},
      {"PROPS_VAP_ENTR", [](Expected& e) { SinglePhase(e, "Y", true); }, kSinglePhaseGlobals, true, false, false,
       false},
      {"PROPS_LIQUID", [](Expected& e) { SinglePhase(e, "X", true); }, kSinglePhaseGlobals, true, false, false, false},
      {"PROPS_LIQUID_EXT", LiquidOnLinks, kSinglePhaseGlobals, true, false, true, false},
      {"PROPS_LIQ_ENTR", [](Expected& e) { SinglePhase(e, "X", true); }, kSinglePhaseGlobals, true, false, false,
       false},
      {"PROPS_SOLID", [](Expected& e) { SinglePhase(e, "X", false); }, kSinglePhaseGlobals, false, false, false, false},
      {"PROPS_ENTR", MixtureEntropy, kSinglePhaseGlobals, false, false, false, false},
      {"PROPS_BUB2", BubbleDew, kSinglePhaseGlobals, false, false, false, false},
      {"PROPS_DEW2", BubbleDew, kSinglePhaseGlobals, false, false, false, false},
      {"PROPS_LWE", LiquidWater, kLweGlobals, true, false, false, true},
      {"PROPS_LLE", [](Expected& e) { LiquidLiquid(e, false); }, kLleGlobals, true, true, false, false},
      {"PROPS_LLE_EXT", [](Expected& e) { LiquidLiquid(e, true); }, kLleGlobals, true, true, true, false},
      {"PROPS_EFLASH", [](Expected& e) { Electrolyte(e, false); }, kElectrolyteGlobals, false, false, false, false},
      {"PROPS_EFLASH_EXT", [](Expected& e) { Electrolyte(e, true); }, kElectrolyteGlobals, false, false, true, false},
  };
  return types;
}

}  // namespace

BRINDLE_ASSIGNMENT_CASES(properties) {
  std::vector<AssignmentCase> cases;
  for (const TypeRows& t : Types()) {
    cases.push_back(MakeCase(t, kThree, {}));
    if (!t.needsWater) cases.push_back(MakeCase(t, kNone, {}));
    // A model made inside another reaches the globals through it alone.
    if (!t.enclosed) cases.push_back(MakeCase(t, kThree, MovedGlobals(t.globals)));
    // POLYMERPROP "yes" in lower case forces the rigorous mode over a local
    // global mode.
    if (t.polymer) {
      Settings polymer = {{"POLYMERPROP", "yes"}};
      if (!t.enclosed) polymer.insert(polymer.begin(), {"GLOBALPROPMODE", "Local"});
      cases.push_back(MakeCase(t, kThree, polymer));
    }
    if (t.keyComponents) cases.push_back(MakeCase(t, kThree, {{"KEYCOMPS", "{WATER, BENZENE}"}}));
  }
  return cases;
}
