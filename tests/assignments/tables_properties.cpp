// What the property models' assignments give. Each type's statements are
// written once, as a function over an Expected that plays them in order: a
// value read from a global or a switch is the one that global or switch holds
// at that point, and a value the user set before the build stands over the
// statement's own (and is then no assignment's). The variants (_EXT, _ENTR)
// call their twin's statements and change what they change. Every type runs
// with a list of three components, whose equal share is 1/3, with no
// components (no per-component statement assigns; the free-water models set
// up only over a list with the water component), with the globals set away
// from their defaults, and with each further switch that changes what is
// assigned (POLYMERPROP, KEYCOMPS); the electrolyte flashes also over a salt
// chemistry; the models that read the component list's options, with the
// options given. The globals a model links get their defaults from its
// statements (the catalogue of globals gives which and what): they are listed
// under the global's name, but for those the user gave. A bound a model on
// external state gives through its links is the enclosing model's, and not
// listed.
#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "assignments/assignment_table.h"
#include "assignments/global_catalogue.h"
#include "assignments/salt_chemistry.h"

namespace {

using brindle::testing::Assigned;
using brindle::testing::AssignmentCase;
using brindle::testing::GlobalsDeclaredBy;
using Settings = std::vector<std::pair<std::string, std::string>>;

struct Components {
  std::string list;
  std::vector<std::string> names;
  std::string share;     // 1 / n as the runner prints it
  std::string logShare;  // ln(1 / n)
};

const Components kThree{
    "BENZENE,TOLUENE,WATER", {"BENZENE", "TOLUENE", "WATER"}, "0.3333333333333333", "-1.0986122886681098"};
const Components kNone{"", {}, "", ""};
// A salt and its ions in water, for the electrolyte flash's chemistry.
const Components kBrine{
    brindle::testing::kSaltChemistryComponents, {"WATER", "NACL", "NA+", "CL-"}, "0.25", "-1.3862943611198906"};

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

std::string Upper(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

// The values a type's statements leave, path by path.
class Expected {
 public:
  // globalsOf: the type whose global links the statements assign.
  Expected(std::string globalsOf, const Components& components, const Settings& settings)
      : globalsOf_(std::move(globalsOf)), components_(components) {
    for (const auto& [path, value] : settings) {
      if (path == "--option") {
        // NAME=A,B: the option's set {A, B}, by its name in any case of
        // letters (as the component list matches it).
        const std::size_t eq = value.find('=');
        std::string set = "{";
        for (char ch : value.substr(eq + 1)) set += ch == ',' ? std::string(", ") : std::string(1, ch);
        options_[Upper(value.substr(0, eq))] = set + "}";
      } else {
        user_[path] = value;
      }
    }
  }

  // A statement's value. Where the user gave one, the user's stands and the
  // property is no assignment's.
  void Set(const std::string& path, const std::string& value) {
    if (user_.count(path) == 0) values_[path] = value;
  }
  // The first statements: each global the type links gets its default, the
  // same wherever a type links it (the host's, shared by every model that
  // links it); the later statements read it. A global the user gave keeps
  // the user's value.
  void GlobalDefaults() {
    for (const Assigned& g : GlobalsDeclaredBy({globalsOf_}))
      if (user_.count(g.path) == 0) globals_[g.path] = g.value;
  }
  // The set value of the component list's option: the empty set where the
  // list holds no option of that name.
  std::string Option(const std::string& name) const {
    const auto o = options_.find(Upper(name));
    return o == options_.end() ? "{}" : o->second;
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
    for (const auto& [name, value] : globals_) out.push_back({name, value});
    return out;
  }

 private:
  std::string globalsOf_;
  const Components& components_;
  std::map<std::string, std::string> user_;
  std::map<std::string, std::string> values_;
  std::map<std::string, std::string> globals_;
  std::map<std::string, std::string> options_;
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
  e.GlobalDefaults();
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
  e.Set("SEGMENTS", e.Option("SEGMENTS"));
  if (form == Flash2Form::kPlain) e.Set("VALIDPHASES", "Vapor-Liquid");
  PolymerForcesRigorous(e);
}

// ---- the free-water flashes ------------------------------------------------

void FreeWater(Expected& e, bool external) {
  e.GlobalDefaults();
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
  e.GlobalDefaults();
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
  e.GlobalDefaults();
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
  e.Set("POLYMER", e.Option("POLYMER"));
  e.Each("KPC", "0", ".LOWER");
  e.Each("KPC", "1e+300", ".UPPER");
  e.Set("SEGMENTS", e.Option("SEGMENTS"));
  e.Set("TMOMC", "0");
  e.Set("TMOMC.SPEC", "Fixed");
}

// ---- the single-phase models -----------------------------------------------

// The vapour, liquid and solid models: the globals, PROPMODE, the bounds and
// the phase composition; the polymer switches where the type has them.
void SinglePhase(Expected& e, const std::string& composition, bool polymer) {
  e.GlobalDefaults();
  Copy(e, "PROPMODE", "GLOBALPROPMODE");
  StateBounds(e);
  e.EachShare(composition);
  if (!polymer) return;
  PolymerSwitch(e);
  e.Set("SEGMENTS", e.Option("SEGMENTS"));
  PolymerForcesRigorous(e);
}

// The liquid model on the enclosing model's T, P and X: only its own members.
void LiquidOnLinks(Expected& e) {
  e.GlobalDefaults();
  Copy(e, "PROPMODE", "GLOBALPROPMODE");
  PolymerSwitch(e);
  e.Set("SEGMENTS", e.Option("SEGMENTS"));
  PolymerForcesRigorous(e);
}

void MixtureEntropy(Expected& e) {
  e.GlobalDefaults();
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
  e.GlobalDefaults();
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
  e.GlobalDefaults();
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

// The chemistry of the electrolyte cases, global structure CH: the salt
// chemistry (salt_chemistry.h). Its own assignments give METHOD "NoLog".
const Settings kChemistry = [] {
  Settings s = {{"--structure", "CH=CHEMISTRY"}};
  for (const auto& [path, value] : brindle::testing::SaltChemistry()) s.emplace_back("CH." + path, value);
  s.emplace_back("CHEMISTRYNAME", "CH");
  return s;
}();

Settings With(Settings s, const Settings& more) {
  s.insert(s.end(), more.begin(), more.end());
  return s;
}

// The statements over the chemistry's reactions and the local reaction sets.
// With no chemistry named the reference follows a chemistry of the type's
// defaults: no reactions, every component of type "VLE", no METHOD (and an
// empty text is no valid value of the list statement 14 gives METHOD).
void ElectrolyteChemistry(Expected& e, bool external) {
  if (e.Get("CHEMISTRYNAME") != "CH") return;
  e.Set("METHOD", "NoLog");
  for (const char* v : {"SF(1)", "SFACTOR(1)"}) {
    e.Set(std::string(v) + ".LOWER", "0");
    e.Set(std::string(v) + ".UPPER", "1");
    e.Set(v, "0");
  }
  e.Set("EQRESID(1).SPEC", "Fixed");
  e.Set("EQRESID(1)", "0");
  e.Set("EXT(1)", "0");
  // Reaction 1's reactants and products are all components: it is local,
  // and a local salt reaction.
  e.Set("NRXN", "{1}");
  e.Set("NSRXN", "{1}");
  // The ion product: the products of coefficient 1 that are no salt, NA+ and
  // CL-, at the values X holds before NACL's is set to 0.
  const auto number = [](const std::string& text) { return std::stod(text); };
  const double ionProduct = number(e.Get("X(NA+)")) * number(e.Get("X(CL-)"));
  e.Set("XIONPROD(1)", brindle::testing::ExactText(ionProduct));
  e.Set("X(NACL)", "0");
  // Y is the enclosing model's where it is linked.
  if (!external &&
      EqualIgnoringCase(e.Get("VALIDPHASES").empty() ? "Vapor-Liquid" : e.Get("VALIDPHASES"), "Vapor-Liquid"))
    for (const char* c : {"NACL", "NA+", "CL-"}) e.Set(std::string("Y(") + c + ")", "0");
  for (const char* c : {"WATER", "NA+", "CL-"}) e.Set(std::string("W(1,") + c + ")", "0");
  e.Set("W(1,NACL)", "1");
  // XS(NACL): the share statement 24 gave it, the user's value where one
  // was given (the enclosing model's element where XS is linked).
  const std::string salt = external ? e.components().share : e.Get("XS(NACL)");
  e.Set("XSALT(1)", salt);
  e.Set("SFACTOR(1)", number(salt) > 1e-05 ? "0" : ionProduct < 1e-10 ? "1" : "0.1");
  // The extents (not on external state): EXT(1) := GEN(c) / STOIC(1, c) for
  // NACL, NA+ and CL-, each in reaction 1 alone; GEN holds 0.
  if (!external && !EqualIgnoringCase(e.Get("VALIDPHASES"), "Vapor-Only")) e.Set("EXT(1)", "0");
}

void Electrolyte(Expected& e, bool external) {
  e.GlobalDefaults();
  e.Set("CHEMISTRYNAME", "");
  Copy(e, "CHEM", "CHEMISTRYNAME");
  e.Set("NRXN", "{}");
  e.Set("NSRXN", "{}");
  Copy(e, "FLASHSMOOTHTOL", "GLOBALFLASHSMOOTHTOL");
  if (!external) e.Set("EFFTYPE", "Vaporization");
  Copy(e, "FLASHBASIS", "GLOBALFLASHBASIS");
  e.Set("METHOD.VALID", "{Log, NoLog}");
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
  for (const std::string& c : e.components().names) e.Set("XT(" + c + ")", e.Get("X(" + c + ")"));
  e.Each("XLOG", e.components().logShare);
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
  ElectrolyteChemistry(e, external);
}

// ---- the cases
// ---------------------------------------------------------------

// The component list's options a type reads, for a case of their own: two
// segments, out of name order (the copy keeps the option's order), for the
// models with SEGMENTS (the free-water, three-phase and liquid-equilibrium
// models declare it but copy nothing); the four-phase flash's polymer
// components. Its segment set would size the enclosing model's segment flows,
// which its enclosure sizes by a set of its own: it is not given one.
const Settings kSegments = {{"--option", "SEGMENTS=STY-SEG,BD-SEG"}};
const Settings kPolymers = {{"--option", "POLYMER=TOLUENE"}};

struct TypeRows {
  std::string type;
  void (*rows)(Expected&);
  bool polymer;        // has POLYMERPROP
  bool keyComponents;  // has KEYCOMPS
  bool needsWater;     // sets up only over a list with the water component
  Settings options;    // the component list's options its case gives
  // The type whose global links its statements assign ("": its own). The
  // vapour entropy model links none of its own: its vapour base's
  // statements assign the vapour model's.
  std::string globalsOf = "";
  const std::string& GlobalsOf() const { return globalsOf.empty() ? type : globalsOf; }
};

// The globals the type links, each away from its default.
Settings MovedGlobals(const TypeRows& t) {
  Settings s;
  for (const Assigned& g : GlobalsDeclaredBy({t.GlobalsOf()})) {
    const auto moved = kGlobalsMoved.find(g.path);
    if (moved != kGlobalsMoved.end()) s.emplace_back(g.path, moved->second);
  }
  return s;
}

AssignmentCase MakeCase(const TypeRows& t, const Components& c, const Settings& s) {
  Expected e(t.GlobalsOf(), c, s);
  t.rows(e);
  return {t.type, c.list, s, e.Entries()};
}

const std::vector<TypeRows>& Types() {
  static const std::vector<TypeRows> types = {
      {"PROPS_FLASH2", [](Expected& e) { Flash2(e, Flash2Form::kPlain); }, true, false, false, kSegments},
      {"PROPS_FLASH2_EXT", [](Expected& e) { Flash2(e, Flash2Form::kExternal); }, true, false, false, kSegments},
      {"PROPS_FLASH2_ENTR", [](Expected& e) { Flash2(e, Flash2Form::kEntropy); }, true, false, false, kSegments},
      {"PROPS_FLASH2W", [](Expected& e) { FreeWater(e, false); }, true, false, true, kSegments},
      {"PROPS_FLASH2W_EXT", [](Expected& e) { FreeWater(e, true); }, false, false, true, {}},
      {"PROPS_FLASH2W_ENTR", [](Expected& e) { FreeWater(e, false); }, true, false, true, kSegments},
      {"PROPS_FLASH3", [](Expected& e) { Flash3(e, false); }, true, true, false, kSegments},
      {"PROPS_FLASH3_EXT", [](Expected& e) { Flash3(e, true); }, false, true, false, {}},
      {"PROPS_FLASH3_ENTR", [](Expected& e) { Flash3(e, false); }, true, true, false, kSegments},
      {"PROPS_FLASH4", Flash4, false, true, false, kPolymers},
      {"PROPS_VAPOR", [](Expected& e) { SinglePhase(e, "Y", true); }, true, false, false, kSegments},
      {"PROPS_VAP_ENTR", [](Expected& e) { SinglePhase(e, "Y", true); }, true, false, false, kSegments, "PROPS_VAPOR"},
      {"PROPS_LIQUID", [](Expected& e) { SinglePhase(e, "X", true); }, true, false, false, kSegments},
      {"PROPS_LIQUID_EXT", LiquidOnLinks, true, false, false, kSegments},
      {"PROPS_LIQ_ENTR", [](Expected& e) { SinglePhase(e, "X", true); }, true, false, false, kSegments},
      {"PROPS_SOLID", [](Expected& e) { SinglePhase(e, "X", false); }, false, false, false, {}},
      {"PROPS_ENTR", MixtureEntropy, false, false, false, {}},
      {"PROPS_BUB2", BubbleDew, false, false, false, {}},
      {"PROPS_DEW2", BubbleDew, false, false, false, {}},
      {"PROPS_LWE", LiquidWater, true, false, true, kSegments},
      {"PROPS_LLE", [](Expected& e) { LiquidLiquid(e, false); }, true, true, false, kSegments},
      {"PROPS_LLE_EXT", [](Expected& e) { LiquidLiquid(e, true); }, true, true, false, kSegments},
      {"PROPS_EFLASH", [](Expected& e) { Electrolyte(e, false); }, false, false, false, {}},
      {"PROPS_EFLASH_EXT", [](Expected& e) { Electrolyte(e, true); }, false, false, false, {}},
  };
  return types;
}

}  // namespace

BRINDLE_ASSIGNMENT_CASES(properties) {
  std::vector<AssignmentCase> cases;
  for (const TypeRows& t : Types()) {
    cases.push_back(MakeCase(t, kThree, {}));
    if (!t.needsWater) cases.push_back(MakeCase(t, kNone, {}));
    cases.push_back(MakeCase(t, kThree, MovedGlobals(t)));
    // POLYMERPROP "yes" in lower case forces the rigorous mode over a local
    // global mode.
    if (t.polymer) cases.push_back(MakeCase(t, kThree, {{"GLOBALPROPMODE", "Local"}, {"POLYMERPROP", "yes"}}));
    if (t.keyComponents) cases.push_back(MakeCase(t, kThree, {{"KEYCOMPS", "{WATER, BENZENE}"}}));
    if (!t.options.empty()) cases.push_back(MakeCase(t, kThree, t.options));
  }
  // The electrolyte flash over a chemistry: the salt's phase fraction starts
  // at 0 while the salt's share is above 1e-5, at 0.1 at or below it, and at
  // 1 where the ions' product is also below 1e-10; a flash of vapour alone
  // leaves the vapour's ions and salt alone and no extent.
  const TypeRows& eflash =
      *std::find_if(Types().begin(), Types().end(), [](const TypeRows& t) { return t.type == "PROPS_EFLASH"; });
  cases.push_back(MakeCase(eflash, kBrine, kChemistry));
  cases.push_back(MakeCase(
      *std::find_if(Types().begin(), Types().end(), [](const TypeRows& t) { return t.type == "PROPS_EFLASH_EXT"; }),
      kBrine, kChemistry));
  cases.push_back(MakeCase(eflash, kBrine, With(kChemistry, {{"VALIDPHASES", "Vapor-Only"}})));
  cases.push_back(MakeCase(eflash, kBrine, With(kChemistry, {{"XS(NACL)", "1e-05"}})));
  cases.push_back(
      MakeCase(eflash, kBrine, With(kChemistry, {{"XS(NACL)", "1e-06"}, {"X(NA+)", "1e-06"}, {"X(CL-)", "1e-06"}})));
  return cases;
}
