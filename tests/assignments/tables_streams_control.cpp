// What the assignments of the control blocks, the stream sub-models, the
// simulator links and the material and polymer streams give, the globals
// that their statements assign included (GLOBALTIMESCALER, the streams'
// attribute sets and scaling factors, the property models' limits: those
// of every model the instance holds).
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assignments/assignment_table.h"
#include "assignments/global_catalogue.h"

namespace {

using brindle::testing::Assigned;
using brindle::testing::AssignmentCase;
using Entries = std::vector<Assigned>;
using Settings = std::vector<std::pair<std::string, std::string>>;

// Appends more to entries.
void Add(Entries& entries, const Entries& more) { entries.insert(entries.end(), more.begin(), more.end()); }

// One entry per element key: path "<array>(<key>)<suffix>" = value.
Entries Each(const std::string& array, const std::vector<std::string>& keys, const std::string& suffix,
             const std::string& value) {
  Entries out;
  for (const auto& k : keys) out.push_back({array + "(" + k + ")" + suffix, value});
  return out;
}

Entries Concat(std::initializer_list<Entries> parts) {
  Entries out;
  for (const auto& p : parts) Add(out, p);
  return out;
}

const std::vector<std::string> kThree = {"BENZENE", "TOLUENE", "WATER"};
const std::vector<std::string> kTwo = {"METHANOL", "ACETONE"};
const char* const kThreeList = "BENZENE,TOLUENE,WATER";
const char* const kTwoList = "METHANOL,ACETONE";
// The even share of n components (or sites), as the runner prints it.
std::string EvenShare(std::size_t n) { return brindle::testing::ExactText(1.0 / static_cast<double>(n)); }
// 1/3, the even share of three components.
const std::string kThird = EvenShare(3);

// The text of a set of texts as the runner prints it.
std::string SetText(const std::vector<std::string>& members) {
  std::string out = "{";
  for (std::size_t i = 0; i < members.size(); ++i) out += (i == 0 ? "" : ", ") + members[i];
  return out + "}";
}

// A temperature variable's default (C), which the stream's T holds where
// no statement gives it one.
const char* const kStreamT = "25";

// The globals that the models of the types given assign (an instance's
// type and the types of the sub-models and ports it holds), each once,
// with the catalogue's values; those the user gave (given) are no
// assignment's.
Entries Globals(const std::vector<std::string>& types,
                const std::vector<std::pair<std::string, std::string>>& given = {}) {
  std::vector<std::string> paths;
  for (const auto& u : given) paths.push_back(u.first);
  return brindle::testing::GlobalsDeclaredBy(types, paths);
}

// The type of the element of a property sub-model array, by the array's
// name (the reverse-flow twins "PFLASH2_REV" are of their forward kind's
// type).
std::string PropertyModelType(const std::string& array) {
  static const std::map<std::string, std::string> kTypes = {
      {"PSOL", "PROPS_SOLID"},     {"PVAP", "PROPS_VAPOR"},    {"PEVAP", "PROPS_EFLASH"},
      {"PLIQ", "PROPS_LIQUID"},    {"PELIQ", "PROPS_EFLASH"},  {"PLIQW", "PROPS_LWE"},
      {"PFLASH2", "PROPS_FLASH2"}, {"PEFLASH2", "PROPS_EFLASH"}, {"PFLASH2W", "PROPS_FLASH2W"},
      {"PFLASH3", "PROPS_FLASH3"}};
  return kTypes.at(array.substr(0, array.find('_')));
}

// ---------------------------------------------------------------- control

// The time scaler a timed block copies from GLOBALTIMESCALER, as its
// declaring types' assignments leave the global.
std::string TimeScaler() { return brindle::testing::GlobalDefaultOf("GLOBALTIMESCALER"); }

std::vector<AssignmentCase> LogicCompare() {
  // LOGICCOMP chooses the equation only; the assignments are the same for
  // every comparison.
  std::vector<AssignmentCase> out;
  for (const char* comparison : {"GT", "NEQ"})
    out.push_back({"LOGICCOMPARE",
                   "",
                   {{"LOGICCOMP", comparison}},
                   {{"INPUT1.SPEC", "Fixed"},
                    {"INPUT1.RECORD", "true"},
                    {"INPUT2.SPEC", "Fixed"},
                    {"INPUT2.RECORD", "true"},
                    {"OUTPUT_.RECORD", "true"}}});
  return out;
}

// The selector's assignments for n inputs; nGiven: NSIGNAL is the user's.
AssignmentCase SignalSelector(int n, bool nGiven) {
  std::vector<std::string> inputs;
  std::string set;
  for (int i = 1; i <= n; ++i) {
    inputs.push_back(std::to_string(i));
    set += (i == 1 ? "" : ", ") + std::to_string(i);
  }
  Entries e = {{"QV_INPUT__SET1", "{" + set + "}"},
               {"QV_SIG_SET1", "{" + set + "}"},
               {"SELSIG.SPEC", "Fixed"},
               {"SELSIG", "1"},
               {"SELSIG.LOWER", "1"},
               // The upper bound is NSIGNAL.
               {"SELSIG.UPPER", std::to_string(n)}};
  if (!nGiven) e.push_back({"NSIGNAL", "2"});
  Add(e, Each("INPUT_", inputs, ".SPEC", "Fixed"));
  Add(e, Each("INPUT_", inputs, "", "0"));
  Settings s;
  if (nGiven) s.push_back({"NSIGNAL", std::to_string(n)});
  return {"SIGNALSELECTOR", "", s, e};
}

// The gate's assignments: n inputs, NINPUTS assigned nAssigned (0: the
// user gave it).
AssignmentCase LogicGate(const std::string& gate, int n, int nAssigned) {
  std::vector<std::string> inputs;
  std::string set;
  for (int i = 1; i <= n; ++i) {
    inputs.push_back(std::to_string(i));
    set += (i == 1 ? "" : ", ") + std::to_string(i);
  }
  Entries e = {{"QV_INPUT__SET1", "{" + set + "}"},
               {"TIMESCALER", TimeScaler()},
               {"OUTPUT_.RECORD", "true"},
               {"DURATION.SPEC", "Fixed"},
               {"DURATION", "10"},
               {"DEFAULT.SPEC", "Initial"},
               {"INPUTFILTER.SPEC", "Fixed"},
               {"INPUTFILTER", "0.03333333333333333"},
               {"INPUTFILTER.LOWER", "0.001"}};
  if (nAssigned > 0) e.push_back({"NINPUTS", std::to_string(nAssigned)});
  Add(e, Globals({"LOGICGATE"}));
  Add(e, Each("INPUT_", inputs, ".SPEC", "Fixed"));
  Add(e, Each("INPUT_", inputs, ".RECORD", "true"));
  Settings s = {{"LOGICGA", gate}};
  if (nAssigned == 0) s.push_back({"NINPUTS", std::to_string(n)});
  return {"LOGICGATE", "", s, e};
}

std::vector<AssignmentCase> LogicGates() {
  std::vector<AssignmentCase> out;
  // "XOR", "XNOR" and "Latch" take two inputs, the other gates one; the
  // second input is fixed and recorded like the first.
  for (const char* gate : {"AND", "OR", "NOT", "NAND", "NOR", "OnDelay", "OffDelay"}) out.push_back(LogicGate(gate, 1, 1));
  for (const char* gate : {"XOR", "XNOR", "Latch"}) out.push_back(LogicGate(gate, 2, 2));
  // A count the user gives stands, and every input up to it is fixed.
  out.push_back(LogicGate("AND", 3, 0));
  out.push_back(LogicGate("XOR", 4, 0));
  return out;
}

std::vector<AssignmentCase> OnOffControl() {
  const Entries common = {
      {"PVCLIPPING", "Yes"},
      {"SPCLIPPING", "Yes"},
      {"OPCLIPPING", "Yes"},
      {"PVTRACK", "Yes"},
      {"TIMESCALER", TimeScaler()},
      {"PV.RECORD", "true"},
      {"OP.RECORD", "true"},
      {"SP.SPEC", "Initial"},
      {"SP", "50"},
      {"SP.RECORD", "true"},
      {"AUTOMAN.SPEC", "Fixed"},
      {"AUTOMAN", "0"},
      {"SPO.SPEC", "Fixed"},
      {"SPO", "50"},
      {"DBLOW.SPEC", "Fixed"},
      {"DBLOW", "1"},
      {"DBHI.SPEC", "Fixed"},
      {"DBHI", "1"},
      {"OPMAN.SPEC", "Initial"},
      {"OPMAN", "50"},
      {"OPSS.SPEC", "Fixed"},
      {"OPSS", "50"},
      {"OPMIN.SPEC", "Fixed"},
      {"OPMIN", "0"},
      {"OPMAX.SPEC", "Fixed"},
      {"OPMAX", "100"},
      {"PVMIN.SPEC", "Fixed"},
      {"PVMIN", "0"},
      {"PVMAX.SPEC", "Fixed"},
      {"PVMAX", "100"},
      {"PVFILTER.SPEC", "Fixed"},
      {"PVFILTER", "0.03333333333333333"},
      {"PVFILTER.LOWER", "0.001"},
      {"SPFILTER", "0.016666666666666666"},
      {"OPS", "50"},
      {"OPS.RECORD", "true"},
      {"PVS", "50"},
      {"PVS.RECORD", "true"},
      {"PVSF.SPEC", "RateInitial"},
      {"PVSF", "50"},
      {"PVSF.RECORD", "true"},
      {"SPS", "50"},
      {"SPS.RECORD", "true"},
      {"DBHIS", "50"},
      {"DBLOWS", "50"},
      {"TOL", "1e-04"},
      {"OPMANS", "50"},
      {"SOLMODE", "4"},
  };
  const Entries globals = Globals({"ONOFFCONTROL"});
  // An unconnected PV stays fixed; a connected one is freed.
  return {{"ONOFFCONTROL", "", {}, Concat({common, globals, {{"PV.SPEC", "Fixed"}}})},
          {"ONOFFCONTROL", "", {{"--connect-input", "PV"}}, Concat({common, globals, {{"PV.SPEC", "Free"}}})}};
}

std::vector<AssignmentCase> TimeData() {
  Entries common = {{"SAMPLE_TIME.LOWER", "1"},
                          {"SAMPLE_TIME.UPPER", "32767"},
                          {"NPTS.LOWER", "1"},
                          {"NPTS.UPPER", "32767"},
                          {"MODE.VALID", "{Ramp, Step}"},
                          {"MODE", "Ramp"},
                          {"ACTIVE", "On"},
                          {"TIMESCALER", TimeScaler()}};
  Add(common, Globals({"TIMEDATA"}));
  return {
      // One point every 36 s: the time points {0} and no interval start.
      {"TIMEDATA",
       "",
       {{"X(0)", "7.5"}},
       Concat({common,
               {{"SAMPLE_TIME", "36"},
                {"NPTS", "1"},
                {"TIMESET", "{0}"},
                {"TIMESET2", "{}"},
                {"CYCLE", "No"},
                {"OUTPUT_", "7.5"}}})},
      // Four points every 25 s, cycling: TIMESET = {0, 25, 50, 75}, the
      // interval starts {0, 25, 50}, ENDTIME = 4 x 25 = 100.
      {"TIMEDATA",
       "",
       {{"NPTS", "4"}, {"SAMPLE_TIME", "25"}, {"CYCLE", "Yes"}, {"X(0)", "-2.25"}},
       Concat({common,
               {{"TIMESET", "{0, 25, 50, 75}"},
                {"TIMESET2", "{0, 25, 50}"},
                {"ENDTIME", "100"},
                {"OUTPUT_", "-2.25"}}})},
      // Not cycling with the same data: no cycle length.
      {"TIMEDATA",
       "",
       {{"NPTS", "3"}, {"SAMPLE_TIME", "7"}},
       Concat({common,
               {{"TIMESET", "{0, 7, 14}"},
                {"TIMESET2", "{0, 7}"},
                {"CYCLE", "No"},
                {"OUTPUT_", "0"}}})},
  };
}

// ---------------------------------------------------------------- sub-models

std::vector<AssignmentCase> AssayAndBlend() {
  std::vector<AssignmentCase> out;
  for (const char* type : {"ASSAY", "BLEND"}) {
    out.push_back({type, kThreeList, {}, Concat({Each("ZN", kThree, "", "0"), Each("ZN", kThree, ".SPEC", "Fixed")})});
    // No component: no statement runs.
    out.push_back({type, "", {}, {}});
  }
  return out;
}

// What a property sub-model's own statements give, by its kind (the
// array that holds it in the streams and the sensor), under prefix
// ("PFLASH2(1)."), segments the component list's option SEGMENTS.
Entries PropertyModel(const std::string& kind, const std::string& prefix, const std::vector<std::string>& components,
                      const std::string& share, const std::vector<std::string>& segments = {}) {
  const bool flash = kind == "PFLASH2" || kind == "PFLASH2W" || kind == "PFLASH3";
  const bool water = kind == "PLIQW" || kind == "PFLASH2W";
  using brindle::testing::GlobalDefaultOf;
  Entries e = {{prefix + "PROPMODE", GlobalDefaultOf("GLOBALPROPMODE")},
               {prefix + "T.LOWER", GlobalDefaultOf("T_MIN")},
               {prefix + "T.UPPER", GlobalDefaultOf("T_MAX")},
               {prefix + "P.LOWER", GlobalDefaultOf("P_MIN")},
               {prefix + "P.UPPER", GlobalDefaultOf("P_MAX")}};
  if (flash || water)
    Add(e, {{prefix + "FLASHBASIS", GlobalDefaultOf("GLOBALFLASHBASIS")},
            {prefix + "FLASHSMOOTHTOL", GlobalDefaultOf("GLOBALFLASHSMOOTHTOL")}});
  if (flash)
    Add(e, {{prefix + "PROPDAMPING", GlobalDefaultOf("GLOBALPROPDAMPING")},
            {prefix + "EFFTYPE", "Vaporization"},
            {prefix + "VFR.LOWER", "-1"},
            // The two-phase flash narrows its vapour fraction to -1 .. 2.
            {prefix + "VFR.UPPER", kind == "PFLASH2" ? "2" : "1001"}});
  if (water)
    e.push_back({prefix + "MWL2", GlobalDefaultOf("MWW")});
  if (kind != "PSOL") e.push_back({prefix + "POLYMERPROP", "No"});
  if (kind == "PVAP" || kind == "PLIQ" || kind == "PFLASH2") e.push_back({prefix + "SEGMENTS", SetText(segments)});
  const auto fractions = [&](std::initializer_list<const char*> arrays) {
    for (const char* a : arrays) Add(e, Each(prefix + a, components, "", share));
  };
  if (kind == "PSOL" || kind == "PLIQ") fractions({"X"});
  if (kind == "PVAP") fractions({"Y"});
  if (kind == "PLIQW") {
    fractions({"X1", "X2", "Z"});
    Add(e, {{prefix + "EFF.SPEC", "Fixed"}, {prefix + "EFF", "1"}});
  }
  if (kind == "PFLASH2") {
    fractions({"X", "Y", "Z", "YIN"});
    Add(e, Each(prefix + "EFF", components, ".SPEC", "Fixed"));
    Add(e, Each(prefix + "EFF", components, "", "1"));
    Add(e, {{prefix + "VALIDPHASES", "Vapor-Liquid"}});
  }
  if (kind == "PFLASH2W" || kind == "PFLASH3") {
    fractions({"X1", "X2", "Y", "Z"});
    Add(e, Each(prefix + "EFF1", components, ".SPEC", "Fixed"));
    Add(e, Each(prefix + "EFF1", components, "", "1"));
  }
  if (kind == "PFLASH2W") Add(e, {{prefix + "RIGOR", "DECANT"}, {prefix + "EFF2.SPEC", "Fixed"}, {prefix + "EFF2", "1"}});
  if (kind == "PFLASH3") {
    Add(e, {// The key components' index set is "0" and the key components.
            {prefix + "QV_KEYCOMPSA_SET1", "{0}"},
            {prefix + "RIGOR", "FULL"},
            {prefix + "LLSTABILITYCHECK", brindle::testing::GlobalDefaultOf("GLOBALLLSTABILITYCHECK")},
            {prefix + "KEYCOMPS", "{}"},
            {prefix + "VALIDPHASES", "Vapor-Liquid-Liquid"}});
    Add(e, Each(prefix + "EFF2", components, ".SPEC", "Fixed"));
    Add(e, Each(prefix + "EFF2", components, "", "1"));
  }
  if (flash) {
    Add(e, Each(prefix + "RESID", components, ".SPEC", "Fixed"));
    Add(e, Each(prefix + "RESID", components, "", "0"));
  }
  return e;
}

// The entries of a case: those a user gave are no assignment's, and a
// property that two statements assign holds the later one's value.
Entries Finish(const Entries& e, const Settings& given) {
  Entries kept;
  for (const auto& entry : e) {
    bool user = false;
    for (const auto& g : given) user = user || g.first == entry.path;
    if (user) continue;
    bool again = false;
    for (auto& k : kept)
      if (k.path == entry.path) {
        k.value = entry.value;
        again = true;
      }
    if (!again) kept.push_back(entry);
  }
  return kept;
}

// The sensor's own statements, sets{Vapor-Only, Liquid-Only,
// Liquid-FreeWater, Vapor-Liquid, Vapor-Liquid-FreeWater,
// Vapor-Liquid-Liquid} holding what its six internal sets get, and share
// the even share of the components.
Entries Sensor(const std::string& prefix, const std::vector<std::string>& components, const std::string& share,
               const std::vector<std::string>& sets) {
  static const char* const kSets[] = {"QV_PVAP_SET1",     "QV_PLIQ_SET1",      "QV_PLIQW_SET1",
                                      "QV_PFLASH2_SET1", "QV_PFLASH2W_SET1", "QV_PFLASH3_SET1"};
  Entries e;
  for (std::size_t i = 0; i < 6; ++i) e.push_back({prefix + kSets[i], sets[i]});
  Add(e, {{prefix + "TIMESCALER", TimeScaler()},
          {prefix + "VALIDPROPERTIES",
           "{ASTM D1160 Temperature, ASTM D86 Temperature, Cetane Number, Cumulative flows, Low Heating Values, pH, "
           "Reid Vapor Pressure, Specific Gravity (60/60 F), True Composition, Watson UOP K-factor}"},
          {prefix + "CALCPHASEPROPS", "No"},
          {prefix + "PROPPRESSURE.SPEC", "Fixed"},
          {prefix + "PROPLVOLPCDIST.SPEC", "Fixed"},
          {prefix + "D86T.UPPER", "1e+37"},
          {prefix + "D1160T.UPPER", "1e+37"},
          {prefix + "FCUM", "0"},
          {prefix + "FCUM.UPPER", "1e+20"},
          {prefix + "FMCUM", "0"},
          {prefix + "FMCUM.UPPER", "1e+20"},
          {prefix + "FVCUM.SPEC", "Initial"},
          {prefix + "FVCUM", "0"},
          {prefix + "FVCUM.UPPER", "1e+20"},
          {prefix + "POLYMER_IN_STREAM", "No"}});
  for (const char* cumulative : {"FCCUM", "FMCCUM"}) {
    Add(e, Each(prefix + cumulative, components, ".SPEC", "Initial"));
    Add(e, Each(prefix + cumulative, components, "", "0"));
    Add(e, Each(prefix + cumulative, components, ".UPPER", "1e+20"));
  }
  for (const char* fraction : {"TRUE_Y", "TRUE_X", "TRUE_S", "ZPROPS", "Y", "X", "X1", "X2"})
    Add(e, Each(prefix + fraction, components, "", share));
  return e;
}

const std::vector<std::string> kNoSubModel(6, "{}");

std::vector<AssignmentCase> StreamSensor() {
  std::vector<AssignmentCase> out;
  const Entries timeScaler = Globals({"STRMSENSOR"});
  out.push_back({"STRMSENSOR", kThreeList, {}, Concat({Sensor("", kThree, kThird, kNoSubModel), timeScaler})});
  out.push_back({"STRMSENSOR", kTwoList, {}, Concat({Sensor("", kTwo, "0.5", kNoSubModel), timeScaler})});
  // No component: the loops assign nothing.
  out.push_back({"STRMSENSOR", "", {}, Concat({Sensor("", {}, "", kNoSubModel), timeScaler})});
  // With phase properties on, the valid phases choose the one property
  // model; the flashes solve on pressure and enthalpy.
  static const std::vector<std::pair<std::string, std::string>> kModels = {
      {"Vapor-Only", "PVAP"},          {"Liquid-Only", "PLIQ"},
      {"Liquid-FreeWater", "PLIQW"},   {"Vapor-Liquid", "PFLASH2"},
      {"Vapor-Liquid-FreeWater", "PFLASH2W"}, {"Vapor-Liquid-Liquid", "PFLASH3"}};
  for (std::size_t k = 0; k <= kModels.size(); ++k) {
    const std::string phases = k < kModels.size() ? kModels[k].first : "Solid-Only";
    std::vector<std::string> sets = kNoSubModel;
    Entries e;
    std::vector<std::string> types = {"STRMSENSOR"};
    if (k < kModels.size()) {
      sets[k] = "{1}";
      types.push_back(PropertyModelType(kModels[k].second));
      const std::string element = kModels[k].second + "(1).";
      Add(e, PropertyModel(kModels[k].second, element, kThree, kThird));
      if (kModels[k].second.rfind("PFLASH", 0) == 0) e.push_back({element + "FLASHBASIS", "ProcedurePH"});
    }
    Add(e, Sensor("", kThree, kThird, sets));
    Add(e, Globals(types));
    const Settings given = {{"CALCPHASEPROPS", "Yes"}, {"VALIDPHASES", phases}};
    out.push_back({"STRMSENSOR", kThreeList, given, Finish(e, given)});
  }
  return out;
}

std::vector<AssignmentCase> TesselLinks() {
  const Entries exportSpecs = Concat({{{"EXPORT.F.SPEC", "Fixed"},
                                       {"EXPORT.T.SPEC", "Fixed"},
                                       {"EXPORT.P.SPEC", "Fixed"},
                                       {"EXPORT.H.SPEC", "Fixed"},
                                       {"EXPORT.V.SPEC", "Fixed"}}});
  const Entries exportAs = {{"EXPORT.EXPORTAS", "MoleFractionPort"}};
  return {
      {"TESSELFEED", kThreeList, {},
       Concat({exportAs, exportSpecs, Each("EXPORT.Z", kThree, ".SPEC", "Fixed"), Each("FEED.Z", kThree, "", kThird)})},
      {"TESSELFEED", kTwoList, {},
       Concat({exportAs, exportSpecs, Each("EXPORT.Z", kTwo, ".SPEC", "Fixed"), Each("FEED.Z", kTwo, "", "0.5")})},
      {"TESSELFEED", "", {}, Concat({exportAs, exportSpecs})},
      {"TESSELPRODUCT", kThreeList, {}, Concat({exportAs, Each("PROD.Z", kThree, "", kThird)})},
      {"TESSELPRODUCT", "", {}, exportAs},
  };
}

// ---------------------------------------------------------------- streams


bool OneOf(const std::string& value, std::initializer_list<const char*> literals) {
  for (const char* l : literals)
    if (value == l) return true;
  return false;
}

// The switches of a material stream that change its assignments, as a
// user gives them (empty: not given, the stream's own default holds).
struct StreamSwitches {
  std::vector<std::string> components = kThree;
  std::string validPhases, flowBasis, compBasis, passThrough, sensorActive, mixed, solidsPresent, streamClass;
  bool totFlowSpecFalse = false;  // TOTFLOWSPEC=false
  bool pDriven = false;           // PDRIVEN=true
  bool reverseFlow = false;       // GLOBALRFLOW=true
  bool inConnected = false, outConnected = false;
  // The component list's options CHEMISTRY, TRUE-COMP and SEGMENTS (none:
  // not given); the stream's property sub-models take the segments.
  std::vector<std::string> chemistry, trueComp, segments;
};

// The members of a list as an option takes them ("A,B").
std::string ListText(const std::vector<std::string>& members) {
  std::string out;
  for (std::size_t i = 0; i < members.size(); ++i) out += (i == 0 ? "" : ",") + members[i];
  return out;
}

// What a simulator stream port's own statements give (the port chain from
// the main port up; no substream, no polymer sets): the even composition,
// AV, SLIP, the reverse-flow defaults, the flow's lower bound and the two
// empty distribution sets.
Entries TesselPort(const std::string& port, const std::vector<std::string>& components, const std::string& share) {
  return Concat({Each(port + ".Z", components, "", share),
                 {{port + ".AV", "1"}, {port + ".SLIP", "1"}, {port + ".AVREV", "1"}},
                 Each(port + ".ZREV", components, "", share),
                 {{port + ".F.LOWER", "-1e+08"}, {port + ".QV_PSD_NC_SET2", "{}"}, {port + ".QV_PSD_CI_SET2", "{}"}}});
}

AssignmentCase MaterialStream(const StreamSwitches& w) {
  const auto& comps = w.components;
  const std::size_t n = comps.size();
  const std::string share = n == 0 ? "" : EvenShare(n);
  const std::string all = SetText(comps);
  // The switches as the statements leave them.
  const std::string phases = w.validPhases.empty() ? "Vapor-Liquid" : w.validPhases;
  const std::string flow = w.flowBasis.empty() ? "Mole" : w.flowBasis;
  const std::string comp = w.compBasis.empty() ? "Mole-Flow" : w.compBasis;
  const std::string pass = w.passThrough.empty() ? "Normal" : w.passThrough;
  const bool totFlowSpec = !w.totFlowSpecFalse;
  const bool mixed = w.mixed != "No";
  const bool sensor = w.sensorActive == "Yes";
  const bool reverse = w.reverseFlow && w.pDriven;
  const bool cut = pass == "Cut";
  // Chemistry is present when the options name one (not "<none>") and the
  // last of TRUE-COMP is "Yes": the electrolyte flash then serves the
  // vapour alone, and the true components the liquid alone and the two
  // phases.
  const bool chemistry = !w.trueComp.empty() && w.trueComp.back() == "Yes" && !w.chemistry.empty() &&
                         !(w.chemistry.size() == 1 && w.chemistry[0] == "<none>");
  const std::string eflash = chemistry ? "Yes" : "No";
  const std::string trueComps = chemistry && OneOf(phases, {"Liquid-Only", "Vapor-Liquid"}) ? "Yes" : "No";

  Entries e;

  // The property sub-model sets: the one of the phases and of the two
  // switches (EFLASH for the vapour, TRUECOMPS for the liquid and the two
  // phases; "" takes either), forward when the inlet is open, reverse when
  // the outlet is open and flow may reverse.
  struct Kind {
    const char* phases;
    const char* array;
    const char* eflash;
    const char* trueComps;
  };
  static const std::vector<Kind> kKinds = {
      {"Solid-Only", "PSOL", "", ""},          {"Vapor-Only", "PVAP", "No", ""},
      {"Vapor-Only", "PEVAP", "Yes", ""},      {"Liquid-Only", "PLIQ", "", "No"},
      {"Liquid-Only", "PELIQ", "", "Yes"},     {"Liquid-FreeWater", "PLIQW", "", ""},
      {"Vapor-Liquid", "PFLASH2", "", "No"},   {"Vapor-Liquid", "PEFLASH2", "", "Yes"},
      {"Vapor-Liquid-FreeWater", "PFLASH2W", "", ""}, {"Vapor-Liquid-Liquid", "PFLASH3", "", ""}};
  std::vector<std::string> elements;  // the sub-model elements made
  for (const char* suffix : {"", "_REV"}) {
    const bool open = suffix[0] == '\0' ? !w.inConnected : !w.outConnected && reverse;
    for (const auto& [on, arrayName, eflashOn, trueCompsOn] : kKinds) {
      const std::string array = arrayName;
      const bool made = open && mixed && on == phases && (eflashOn[0] == '\0' || eflash == eflashOn) &&
                        (trueCompsOn[0] == '\0' || trueComps == trueCompsOn);
      e.push_back({"QV_" + array + suffix + "_SET1", made ? "{1}" : "{}"});
      if (made) elements.push_back(array + suffix);
    }
  }
  e.push_back({"QV_SSENSOR_SET1", sensor ? "{1}" : "{}"});

  Add(e, {{"VALIDPHASES", "Vapor-Liquid"},
          {"FLOWBASIS", "Mole"},
          {"COMPBASIS", "Mole-Flow"},
          {"TOTFLOWSPEC", "true"},
          {"PDRIVEN", "false"},
          {"SOLVENT.VALID", all},
          {"ASSAYBLEND", "false"},
          {"FEEDCOMPS", "{}"},
          {"ASSAYNAMES", "{}"},
          {"BLENDNAMES", "{}"},
          {"SENSORACTIVE", "No"},
          {"TEARSTREAM", "false"},
          {"FLASHBASIS", brindle::testing::GlobalDefaultOf("GLOBALFLASHBASIS")}});

  // The component index sets.
  std::vector<std::string> feedIndex, feedIndex1;
  if (!w.inConnected || (reverse && !w.outConnected)) feedIndex = comps;
  const bool stdVol = flow == "StdVol" || OneOf(comp, {"StdVol-Flow", "StdVol-Frac"});
  if (!w.inConnected && (flow == "StdVol" || OneOf(comp, {"Mass-Conc", "Mole-Conc", "StdVol-Flow", "StdVol-Frac"})))
    feedIndex1 = comps;
  std::vector<std::string> v, l, s, l1, l2;
  if (!w.inConnected) {
    if (phases == "Vapor-Only") v = comps;
    if (phases == "Liquid-Only") l = comps;
    if (phases == "Solid-Only") s = comps;
    if (phases == "Liquid-FreeWater") l1 = l2 = comps;
    if (phases == "Vapor-Liquid") v = l = comps;
    if (phases == "Vapor-Liquid-FreeWater" || phases == "Vapor-Liquid-Liquid") v = l1 = l2 = comps;
  }
  Add(e, {{"FEEDINDEX", SetText(feedIndex)},
          {"FEEDINDEX1", SetText(feedIndex1)},
          {"VCOMPS", SetText(v)},
          {"LCOMPS", SetText(l)},
          {"SCOMPS", SetText(s)},
          {"L1COMPS", SetText(l1)},
          {"L2COMPS", SetText(l2)}});

  // The ports' own statements, then the stream's on them.
  Add(e, TesselPort("IN_F", comps, share));
  Add(e, TesselPort("OUT_P", comps, share));

  // A connected inlet whose AV no connection matched is fixed at 1.
  if (w.inConnected) e.push_back({"IN_F.AV.SPEC", "Fixed"});
  Add(e, {{"F.RECORD", "true"}, {"FM.RECORD", "true"}, {"T.RECORD", "true"}, {"P.RECORD", "true"}, {"VF.RECORD", "true"}});
  for (const char* fraction : {"ZR", "ZMR", "ZVLSTDR"}) Add(e, Each(fraction, feedIndex, "", share));
  Add(e, Each("ZN", comps, "", share));
  Add(e, Each("ZMN", comps, "", share));
  Add(e, Each("ZVLSTDN", feedIndex1, "", share));
  Add(e, Each("GEN", comps, "", "0"));

  // The chemistry switches: the options copied; SSIMAPP takes each member
  // of TRUE-COMP in turn, CHEMID "Chemistry." and each member of CHEMISTRY
  // (no member: no name, and CHEMISTRYNAME takes the empty text).
  Add(e, {{"GLOBALCHEM", SetText(w.chemistry)},
          {"SIMAPP", SetText(w.trueComp)},
          {"EFLASH", eflash},
          {"TRUECOMPS", trueComps},
          {"CHEMISTRYNAME", w.chemistry.empty() ? "" : "Chemistry." + w.chemistry.back()},
          {"MIXEDSUBSTREAM", "Yes"}});
  if (!w.trueComp.empty()) e.push_back({"SSIMAPP", w.trueComp.back()});
  if (!w.chemistry.empty()) e.push_back({"CHEMID", "Chemistry." + w.chemistry.back()});

  for (const auto& element : elements) {
    const std::string kind = element.substr(0, element.find('_'));
    Add(e, PropertyModel(kind, element + "(1).", comps, share, w.segments));
  }
  // The flash basis handed to the flash elements.
  for (const auto& element : elements)
    if (element.rfind("PFLASH", 0) == 0 || element.rfind("PLIQW", 0) == 0) e.push_back({element + "(1).FLASHBASIS", brindle::testing::GlobalDefaultOf("GLOBALFLASHBASIS")});

  if (!mixed) {
    if (!w.inConnected) {
      Add(e, {{"OUT_P.AV.SPEC", "Fixed"},
              {"OUT_P.F.SPEC", "Fixed"},
              {"OUT_P.T.SPEC", "Fixed"},
              {"OUT_P.P.SPEC", "Fixed"},
              {"OUT_P.H.SPEC", "Fixed"},
              {"OUT_P.V.SPEC", "Fixed"}});
      Add(e, Each("OUT_P.Z", comps, ".SPEC", "Fixed"));
    }
  } else {
    if (!reverse) {
      for (const char* total : {"F", "FM", "FV", "FVLSTD", "FR", "FMR", "FVR", "FVLSTDR"}) e.push_back({std::string(total) + ".LOWER", "0"});
      for (const char* flows : {"FC", "FMC", "FCN", "FMCN"}) Add(e, Each(flows, comps, ".LOWER", "0"));
      for (const char* flows : {"FVLSTDC", "FVLSTDCN"}) Add(e, Each(flows, feedIndex1, ".LOWER", "0"));
      for (const char* flows : {"FCR", "FMCR", "FVLSTDCR"}) Add(e, Each(flows, feedIndex, ".LOWER", "0"));
    }
    const bool totalFree = w.inConnected || w.pDriven ||
                           (!totFlowSpec && OneOf(comp, {"Mass-Flow", "Mole-Flow", "StdVol-Flow"})) || cut;
    const std::string totalSpec = totalFree ? "Free" : "Fixed";
    if (flow == "Mole") e.push_back({"FR.SPEC", totalSpec});
    if (flow == "Mass") e.push_back({"FMR.SPEC", totalSpec});
    if (flow == "Volume") e.push_back({"FVR.SPEC", totalSpec});
    if (flow == "StdVol") e.push_back({"FVLSTDR.SPEC", totalSpec});
    if (!w.inConnected || cut) {
      Add(e, {{"T.SPEC", "Fixed"}, {"P.SPEC", "Fixed"}});
      static const std::vector<std::pair<std::string, std::string>> kSpecified = {
          {"Mole-Frac", "ZR"},   {"Mass-Frac", "ZMR"},  {"StdVol-Frac", "ZVLSTDR"}, {"Mole-Flow", "FCR"},
          {"Mass-Flow", "FMCR"}, {"StdVol-Flow", "FVLSTDCR"}, {"Mole-Conc", "C"},     {"Mass-Conc", "CM"}};
      for (const auto& [basis, array] : kSpecified)
        if (comp == basis) Add(e, Each(array, feedIndex, ".SPEC", "Fixed"));
      if (stdVol) Add(e, Each("VLSTDC", comps, ".SPEC", "Fixed"));
      e.push_back({"IN_F.AV.SPEC", "Fixed"});
    }
    // An open outlet of a stream that may reverse takes the reverse state
    // that no connection gives it.
    if (reverse && w.outConnected) {
      Add(e, {{"OUT_P.TREV.SPEC", "Fixed"}, {"OUT_P.HREV.SPEC", "Fixed"}, {"OUT_P.AVREV.SPEC", "Fixed"}});
      Add(e, Each("OUT_P.ZREV", comps, ".SPEC", "Fixed"));
    }
    // A connected inlet of a stream that may reverse, its outlet open: the
    // reverse feed at the outlet is specified as the forward one, at the
    // stream's composition and temperature.
    if (w.inConnected && !cut && !w.outConnected && reverse) {
      const bool mass = OneOf(comp, {"Mass-Conc", "Mass-Flow", "Mass-Frac"});
      Add(e, Each(mass ? "ZMR" : "ZR", feedIndex, ".SPEC", "Fixed"));
      Add(e, {{"OUT_P.TREV.SPEC", "Fixed"}, {"OUT_P.TREV", kStreamT}});
    }
    if (w.inConnected) {
      if (!cut) e.push_back({"P.SPEC", w.pDriven && !w.outConnected ? "Fixed" : "Free"});
      else e.push_back({"IN_F.P.SPEC", w.pDriven ? "Fixed" : "Free"});
    }
  }
  if (sensor) {
    e.push_back({"SSENSOR(1).VALIDPHASES", phases});
    Add(e, Sensor("SSENSOR(1).", comps, share, kNoSubModel));
  }
  Add(e, {{"STREAMCLASS", brindle::testing::GlobalDefaultOf("GLOBALSTREAMCLASS")},
          {"STREAMCLASS.VALID", brindle::testing::GlobalDefaultOf("STREAMCLASSSET")},
          {"SOLIDSPRESENT", "No"},
          {"PSDCI", "0"},
          {"PSDNC", "0"}});
  // Solids: the stream class names the substreams' component lists and
  // switches their size distributions on; lists without components (no
  // list "NC1" or "CI1" is defined) make no substream.
  if (w.solidsPresent == "Yes") {
    const std::string cls = w.streamClass.empty() ? brindle::testing::GlobalDefaultOf("GLOBALSTREAMCLASS") : w.streamClass;
    // A component list shows its components: "NC1" and "CI1" have none.
    if (OneOf(cls, {"MCINCPSD", "MIXCINC", "MIXNC", "MIXNCPSD"})) e.push_back({"NCSOLIDS", "{}"});
    if (OneOf(cls, {"MCINCPSD", "MIXCINC", "MIXCISLD", "MIXCIPSD"})) e.push_back({"CISOLIDS", "{}"});
    if (cls == "MCINCPSD" || cls == "MIXCIPSD") e.push_back({"PSDCI", "1"});
    if (cls == "MCINCPSD" || cls == "MIXNCPSD") e.push_back({"PSDNC", "1"});
  }

  // The globals: the stream's, its ports' (simulator ports) and those of
  // its sub-models. The stream and its ports give every attribute's
  // component set the empty set.
  std::vector<std::string> types = {"MATERIALSTREAM", "TESSELPORT"};
  for (const auto& element : elements) types.push_back(PropertyModelType(element));
  if (sensor) types.push_back("STRMSENSOR");
  Add(e, Globals(types));
  for (const auto& g : brindle::testing::GlobalCatalogue())
    for (std::string_view by : g.declaredBy)
      if (g.value == nullptr && by == "MATERIALSTREAM") e.push_back({g.name, "{}"});

  // What the user gives is no assignment's.
  Settings given;
  const auto give = [&](const std::string& path, const std::string& value) {
    if (!value.empty()) given.push_back({path, value});
  };
  give("VALIDPHASES", w.validPhases);
  give("FLOWBASIS", w.flowBasis);
  give("COMPBASIS", w.compBasis);
  give("PASSTHROUGH", w.passThrough);
  give("SENSORACTIVE", w.sensorActive);
  give("MIXEDSUBSTREAM", w.mixed);
  give("SOLIDSPRESENT", w.solidsPresent);
  give("STREAMCLASS", w.streamClass);
  if (w.totFlowSpecFalse) give("TOTFLOWSPEC", "false");
  if (w.pDriven) give("PDRIVEN", "true");
  if (w.reverseFlow) give("GLOBALRFLOW", "true");
  if (w.inConnected) give("--connect", "IN_F");
  if (w.outConnected) give("--connect", "OUT_P");
  if (!w.chemistry.empty()) give("--option", "CHEMISTRY=" + ListText(w.chemistry));
  if (!w.trueComp.empty()) give("--option", "TRUE-COMP=" + ListText(w.trueComp));
  if (!w.segments.empty()) give("--option", "SEGMENTS=" + ListText(w.segments));
  const Entries kept = Finish(e, given);
  return {"MATERIALSTREAM", ListText(comps), given, kept};
}

std::vector<AssignmentCase> MaterialStreams() {
  std::vector<AssignmentCase> out;
  out.push_back(MaterialStream({}));
  StreamSwitches w;
  w.components = kTwo;
  out.push_back(MaterialStream(w));
  w.components = {};
  out.push_back(MaterialStream(w));
  for (const char* phases : {"Vapor-Only", "Liquid-Only", "Solid-Only", "Liquid-FreeWater", "Vapor-Liquid",
                             "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid"}) {
    StreamSwitches p;
    p.validPhases = phases;
    out.push_back(MaterialStream(p));
  }
  for (const char* basis : {"Mole", "Mass", "Volume", "StdVol"}) {
    StreamSwitches p;
    p.flowBasis = basis;
    out.push_back(MaterialStream(p));
  }
  for (const char* basis :
       {"Mole-Frac", "Mass-Frac", "StdVol-Frac", "Mole-Flow", "Mass-Flow", "StdVol-Flow", "Mole-Conc", "Mass-Conc"}) {
    StreamSwitches p;
    p.compBasis = basis;
    out.push_back(MaterialStream(p));
  }
  {
    StreamSwitches p;
    p.totFlowSpecFalse = true;
    out.push_back(MaterialStream(p));
    p.compBasis = "Mass-Frac";  // a fraction basis keeps the total fixed
    out.push_back(MaterialStream(p));
  }
  {
    StreamSwitches p;
    p.inConnected = true;
    out.push_back(MaterialStream(p));
    p.passThrough = "Cut";
    out.push_back(MaterialStream(p));
    p.pDriven = true;
    out.push_back(MaterialStream(p));
  }
  {
    StreamSwitches p;
    p.outConnected = true;
    out.push_back(MaterialStream(p));
  }
  {
    // Reverse flow needs GLOBALRFLOW and PDRIVEN both: the reverse
    // sub-model joins the forward one while both ports are open; a
    // connected outlet takes the reverse state's specifications instead;
    // a connected inlet hands the feed's specification to the reverse
    // feed at the outlet.
    StreamSwitches p;
    p.pDriven = true;
    out.push_back(MaterialStream(p));
    p.reverseFlow = true;
    out.push_back(MaterialStream(p));
    p.outConnected = true;
    out.push_back(MaterialStream(p));
    p.outConnected = false;
    p.inConnected = true;
    out.push_back(MaterialStream(p));
    p.compBasis = "Mass-Frac";
    out.push_back(MaterialStream(p));
    // GLOBALRFLOW alone reverses nothing.
    StreamSwitches q;
    q.reverseFlow = true;
    out.push_back(MaterialStream(q));
  }
  {
    StreamSwitches p;
    p.mixed = "No";
    out.push_back(MaterialStream(p));
    p.inConnected = true;
    out.push_back(MaterialStream(p));
  }
  for (const char* cls : {"", "MIXNC", "MIXNCPSD", "MIXCISLD", "MIXCIPSD", "MIXCINC", "MCINCPSD"}) {
    StreamSwitches p;
    p.solidsPresent = "Yes";
    p.streamClass = cls;
    out.push_back(MaterialStream(p));
  }
  {
    StreamSwitches p;
    p.sensorActive = "Yes";
    p.validPhases = "Vapor-Liquid-Liquid";
    out.push_back(MaterialStream(p));
  }
  {
    // The component list's chemistry options: copied into GLOBALCHEM and
    // SIMAPP and named in CHEMID. Without TRUE-COMP "Yes", or with the
    // chemistry "<none>", there is no chemistry; with both, the flash on
    // true components is chosen where the phases allow it (not for two
    // liquids).
    StreamSwitches p;
    p.chemistry = {"C1"};
    out.push_back(MaterialStream(p));
    p.chemistry = {"<none>"};
    p.trueComp = {"Yes"};
    out.push_back(MaterialStream(p));
    p.chemistry = {"C2"};
    p.trueComp = {"No"};
    out.push_back(MaterialStream(p));
    p.trueComp = {"Yes"};
    p.validPhases = "Vapor-Liquid-Liquid";
    out.push_back(MaterialStream(p));
  }
  {
    // The option SEGMENTS reaches the sub-models that take segments, the
    // reverse one too.
    StreamSwitches p;
    p.segments = {"S1", "S2"};
    out.push_back(MaterialStream(p));
    p.validPhases = "Vapor-Only";
    p.pDriven = p.reverseFlow = true;
    out.push_back(MaterialStream(p));
  }
  return out;
}

// The scaling factor of each attribute of attributes (POLSCALES has
// an element for each selected attribute): the value of the global it
// copies, as the catalogue gives it; the site attributes take the composite
// attribute's global, the live site attributes the live composite one's.
Entries PolymerScales(const std::vector<std::string>& attributes) {
  const std::vector<std::pair<const char*, const char*>> scales = {
      {"ZMOM", "ZMOM_SCALE"},         {"SFLOW", "SFLOW_SCALE"},       {"SMOM", "SMOM_SCALE"},
      {"TMOM", "TMOM_SCALE"},         {"LCB", "LCB_SCALE"},           {"SCB", "SCB_SCALE"},
      {"FRAGFLOW", "FRAGFLOW_SCALE"}, {"HTHFLOW", "HTHFLOW_SCALE"},   {"LSFLOW", "LSFLOW_SCALE"},
      {"LEFLOW", "LEFLOW_SCALE"},     {"CIS-FLOW", "CIS_FLOW_SCALE"}, {"TRANSFLO", "TRANSFLO_SCALE"},
      {"TDBFLOW", "TDBFLOW_SCALE"},   {"XFLOW", "XFLOW_SCALE"},       {"LSMOM", "LSMOM_SCALE"},
      {"SZMOM", "ZMOM_SCALE"},        {"SSFLOW", "SFLOW_SCALE"},      {"SSMOM", "SMOM_SCALE"},
      {"STMOM", "TMOM_SCALE"},        {"SLCB", "LCB_SCALE"},          {"SSCB", "SCB_SCALE"},
      {"LSSFLOW", "LSFLOW_SCALE"},    {"LSEFLOW", "LEFLOW_SCALE"},    {"LSSMOM", "LSMOM_SCALE"},
      {"SATFLOW", "SATFLOW_SCALE"},   {"CPSFLOW", "CPSFLOW_SCALE"},   {"CDSFLOW", "CDSFLOW_SCALE"},
      {"CVSFLOW", "CVSFLOW_SCALE"},   {"CISFLOW", "CISFLOW_SCALE"},   {"LSTMOM", "LSTMOM_SCALE"},
      {"ASSFLOW", "ASSFLOW_SCALE"},   {"ASEFLOW", "ASEFLOW_SCALE"},   {"ASSMOM", "ASSMOM_SCALE"},
      {"ASTMOM", "ASTMOM_SCALE"},     {"DSSFLOW", "DSSFLOW_SCALE"},   {"DSEFLOW", "DSEFLOW_SCALE"},
      {"DSSMOM", "DSSMOM_SCALE"},     {"DSTMOM", "DSTMOM_SCALE"},     {"P0FLOW", "P0FLOW_SCALE"},
      {"PT0FLOW", "PT0FLOW_SCALE"},   {"CIONFLOW", "CIONFLOW_SCALE"}};
  Entries e;
  for (const auto& [attribute, global] : scales)
    for (const auto& selected : attributes)
      if (selected == attribute)
        e.push_back({"POLSCALES(" + selected + ")", brindle::testing::GlobalDefaultOf(global)});
  return e;
}

// The switches of a polymer stream that change its assignments (no
// polymer options: no segment, no site, no attribute selected).
struct PolymerSwitches {
  std::vector<std::string> components = kThree;
  std::string validPhases, flowBasis, compBasis, passThrough, sensorActive;
  bool totFlowSpecFalse = false, pDriven = false, inConnected = false, outConnected = false;
  bool polymer = false;       // POLYMER_IN_STREAM=Yes
  bool catalyst = false;      // CATALYST_IN_STREAM=Yes
  bool distribution = false;  // DISTRIBUTION=On with NPTSMWD=10
  // The component list's options (none, 0: not given).
  std::vector<std::string> polymerOption, catalystOption, segments, polyAtt, cataAtt;
  int sites = 0;
};

AssignmentCase PolymerStream(const PolymerSwitches& w) {
  const auto& comps = w.components;
  const std::size_t n = comps.size();
  const std::string share = n == 0 ? "" : EvenShare(n);
  const std::string phases = w.validPhases.empty() ? "Vapor-Liquid" : w.validPhases;
  const std::string flow = w.flowBasis.empty() ? "Mole" : w.flowBasis;
  const std::string comp = w.compBasis.empty() ? "Mole-Flow" : w.compBasis;
  const bool cut = w.passThrough == "Cut";
  const bool sensor = w.sensorActive == "Yes";

  Entries e;
  static const std::vector<std::pair<std::string, std::string>> kKinds = {
      {"Vapor-Only", "PVAP"},     {"Liquid-Only", "PLIQ"},   {"Liquid-FreeWater", "PLIQW"},
      {"Vapor-Liquid", "PFLASH2"}, {"Vapor-Liquid-FreeWater", "PFLASH2W"}, {"Vapor-Liquid-Liquid", "PFLASH3"}};
  for (const auto& [on, array] : kKinds) {
    const bool made = on == phases && !w.inConnected;
    e.push_back({"QV_" + array + "_SET1", made ? "{1}" : "{}"});
    if (made) Add(e, PropertyModel(array, array + "(1).", comps, share, w.segments));
  }
  // The distribution's points: with NPTSMWD = 10 and UPPER = 100000,
  // RARRAY(i) = INT(10^(i log10(100000) / 10)) = INT(10^(i / 2)).
  const bool points = w.polymer && w.distribution;
  const std::vector<std::string> rarray = {"3", "10", "31", "100", "316", "1000", "3162", "10000", "31622", "100000"};
  const std::vector<std::string> rset = points ? rarray : std::vector<std::string>{};
  Add(e, {{"QV_SSENSOR_SET1", sensor ? "{1}" : "{}"},
          {"QV_RARRAY_SET1", points ? "{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}" : "{}"}});
  if (points)
    for (std::size_t i = 0; i < rarray.size(); ++i) e.push_back({"RARRAY(" + std::to_string(i + 1) + ")", rarray[i]});

  std::vector<std::string> feedIndex, feedIndex1, v, l, l1, l2;
  if (!w.inConnected) {
    feedIndex = comps;
    if (flow == "StdVol" || OneOf(comp, {"Mass-Conc", "Mole-Conc", "StdVol-Flow", "StdVol-Frac"})) feedIndex1 = comps;
    if (phases == "Vapor-Only") v = comps;
    if (phases == "Liquid-Only") l = comps;
    if (phases == "Liquid-FreeWater") l1 = l2 = comps;
    if (phases == "Vapor-Liquid") v = l = comps;
    if (phases == "Vapor-Liquid-FreeWater" || phases == "Vapor-Liquid-Liquid") v = l1 = l2 = comps;
  }
  Add(e, {{"VALIDPHASES", "Vapor-Liquid"},
          {"FLOWBASIS", "Mole"},
          {"COMPBASIS", "Mole-Flow"},
          {"TOTFLOWSPEC", "true"},
          {"PDRIVEN", "false"},
          {"SOLVENT.VALID", SetText(comps)},
          {"ASSAYBLEND", "false"},
          {"FEEDCOMPS", "{}"},
          {"FEEDINDEX", SetText(feedIndex)},
          {"FEEDINDEX1", SetText(feedIndex1)},
          {"VCOMPS", SetText(v)},
          {"LCOMPS", SetText(l)},
          {"L1COMPS", SetText(l1)},
          {"L2COMPS", SetText(l2)},
          {"ASSAYNAMES", "{}"},
          {"BLENDNAMES", "{}"},
          {"SENSORACTIVE", "No"},
          {"FLASHBASIS", brindle::testing::GlobalDefaultOf("GLOBALFLASHBASIS")},
          {"F.RECORD", "true"},
          {"FM.RECORD", "true"},
          {"T.RECORD", "true"},
          {"P.RECORD", "true"}});
  // The ports' own statements: the even composition, AV and SLIP.
  for (const char* port : {"IN_F", "OUT_P"}) {
    Add(e, Each(std::string(port) + ".Z", comps, "", share));
    Add(e, {{std::string(port) + ".AV", "1"}, {std::string(port) + ".SLIP", "1"}});
  }
  for (const char* fraction : {"ZR", "ZMR", "ZVLSTDR"}) Add(e, Each(fraction, feedIndex, "", share));
  Add(e, Each("ZN", comps, "", share));
  Add(e, Each("ZMN", comps, "", share));
  Add(e, Each("ZVLSTDN", feedIndex1, "", share));

  const bool totalFree = w.inConnected || w.pDriven ||
                         (w.totFlowSpecFalse && OneOf(comp, {"Mass-Flow", "Mole-Flow", "StdVol-Flow"})) || cut;
  const std::string totalSpec = totalFree ? "Free" : "Fixed";
  if (flow == "Mole") e.push_back({"FR.SPEC", totalSpec});
  if (flow == "Mass") e.push_back({"FMR.SPEC", totalSpec});
  if (flow == "Volume") e.push_back({"FVR.SPEC", totalSpec});
  if (flow == "StdVol") e.push_back({"FVLSTDR.SPEC", totalSpec});
  if (!w.inConnected || cut) {
    Add(e, {{"T.SPEC", "Fixed"}, {"P.SPEC", "Fixed"}});
    static const std::vector<std::pair<std::string, std::string>> kSpecified = {
        {"Mole-Frac", "ZR"},   {"Mass-Frac", "ZMR"},  {"StdVol-Frac", "ZVLSTDR"}, {"Mole-Flow", "FCR"},
        {"Mass-Flow", "FMCR"}, {"StdVol-Flow", "FVLSTDCR"}, {"Mole-Conc", "C"},     {"Mass-Conc", "CM"}};
    for (const auto& [basis, array] : kSpecified)
      if (comp == basis) Add(e, Each(array, feedIndex, ".SPEC", "Fixed"));
    if (flow == "StdVol" || OneOf(comp, {"StdVol-Flow", "StdVol-Frac"})) Add(e, Each("VLSTDC", comps, ".SPEC", "Fixed"));
  }
  if (w.inConnected) {
    if (!cut) e.push_back({"P.SPEC", w.pDriven && !w.outConnected ? "Fixed" : "Free"});
    else e.push_back({"IN_F.P.SPEC", w.pDriven ? "Fixed" : "Free"});
  }
  if (sensor) {
    e.push_back({"SSENSOR(1).VALIDPHASES", phases});
    Add(e, Sensor("SSENSOR(1).", comps, share, kNoSubModel));
  }

  // The polymer side, from the component list's options: the polymer,
  // catalyst and segment sets, the sites 1 .. SITES, and the attributes
  // selected, cut to each kind's global set (in the order selected).
  const auto kindOf = [](const std::vector<std::string>& selected, const char* global) {
    // The global set's text "{A, B}" read as ", A, B," to look members up.
    std::string all = brindle::testing::GlobalDefaultOf(global);
    all = ", " + all.substr(1, all.size() - 2) + ",";
    std::vector<std::string> out;
    for (const auto& a : selected)
      if (all.find(" " + a + ",") != std::string::npos) out.push_back(a);
    return out;
  };
  const auto& segments = w.segments;
  std::vector<std::string> sites;
  for (int i = 1; i <= w.sites; ++i) sites.push_back(std::to_string(i));
  const auto atts = kindOf(w.polyAtt, "ATTSET"), segAtts = kindOf(w.polyAtt, "SEGATTSET"),
             siteAtts = kindOf(w.polyAtt, "SITEATTSET"), siteSegAtts = kindOf(w.polyAtt, "SITESEGATTSET"),
             catAtts = kindOf(w.cataAtt, "CATATTSET"), catSiteAtts = kindOf(w.cataAtt, "CATSITEATTSET");
  std::vector<std::string> allAtts = w.polyAtt;
  for (const auto& a : w.cataAtt)
    if (std::find(allAtts.begin(), allAtts.end(), a) == allAtts.end()) allAtts.push_back(a);
  const auto has = [](const std::vector<std::string>& set, const char* member) {
    for (const auto& m : set)
      if (m == member) return true;
    return false;
  };
  Add(e, {{"EPS", "1e-10"},
          {"POLYMER_IN_STREAM", "No"},
          {"CATALYST_IN_STREAM", "No"},
          {"DERIVEDATTRIBUTES", "No"},
          {"POLYMER", SetText(w.polymerOption)},
          {"CATALYST", SetText(w.catalystOption)},
          {"SEGMENTS", SetText(segments)},
          {"NSITES", std::to_string(w.sites)},
          {"SITES", SetText(sites)},
          {"POLYATTSEL", SetText(w.polyAtt)},
          {"CATATTSEL", SetText(w.cataAtt)},
          {"ATTS", SetText(atts)},
          {"SEGATTS", SetText(segAtts)},
          {"SITEATTS", SetText(siteAtts)},
          {"SITESEGATTS", SetText(siteSegAtts)},
          {"CATATTS", SetText(catAtts)},
          {"CATSITEATTS", SetText(catSiteAtts)},
          {"ALLATTS", SetText(allAtts)}});
  // ASEG takes each segment in turn.
  if (!segments.empty()) e.push_back({"ASEG", segments.back()});
  Add(e, PolymerScales(allAtts));
  // The attributes' initial values and lower bounds, over the segments, the
  // sites and the (segment, site) pairs; each site's share is 1 / SITES.
  std::vector<std::string> pairs;
  for (const auto& g : segments)
    for (const auto& i : sites) pairs.push_back(g + "," + i);
  for (const char* a : {"SFRAC", "LSFRAC", "LEFRAC"}) Add(e, Each(a, segments, "", "1"));
  for (const char* a : {"ASSFRAC", "ASEFRAC", "DSSFRAC", "DSEFRAC", "LSSFRAC", "LSEFRAC", "SSFRAC"})
    Add(e, Each(a, pairs, "", "1"));
  for (const char* a : {"SATFRAC", "ASPFRAC", "DSPFRAC", "LSPFRAC", "CVSFRAC", "CISFRAC", "P0FLOW", "PT0FLOW", "CIONFLOW"})
    Add(e, Each(a, sites, "", "0"));
  for (const char* a : {"ASMWN", "ASMWW", "DSMWN", "DSMWW", "LSMWN", "LSMWW", "SMWN", "SMWW", "SMWZ"})
    Add(e, Each(a, sites, ".LOWER", "0"));
  if (w.sites > 0) Add(e, Each("SPFRAC", sites, "", EvenShare(static_cast<std::size_t>(w.sites))));
  Add(e, {{"MWN.LOWER", "0"},
          {"MWW.LOWER", "0"},
          {"MWZ.LOWER", "0"},
          {"LMWN.LOWER", "0"},
          {"LMWW.LOWER", "0"},
          {"LPFRAC", "0"},
          {"ATFRAC", "0"},
          {"CPSFRAC", "1"},
          {"CDSFRAC", "0"},
          {"MAX_SITES.SPEC", "Fixed"},
          {"MAX_SITES", "1"},
          {"RSET", SetText(rset)}});
  for (const char* port : {"IN_F", "OUT_P"}) Add(e, Each(std::string(port) + ".W", rset, ".LOWER", "-1"));
  // The catalyst's attributes and the per-site ones, fixed where selected.
  const auto fixCatalyst = [&] {
    if (has(catAtts, "CPSFLOW")) e.push_back({"CPSFRAC.SPEC", "Fixed"});
    if (has(catAtts, "CDSFLOW")) e.push_back({"CDSFRAC.SPEC", "Fixed"});
    for (const auto& [attribute, variable] : std::vector<std::pair<const char*, const char*>>{
             {"CVSFLOW", "CVSFRAC"}, {"CISFLOW", "CISFRAC"}, {"P0FLOW", "P0FLOW"}, {"PT0FLOW", "PT0FLOW"},
             {"CIONFLOW", "CIONFLOW"}})
      if (has(catSiteAtts, attribute)) Add(e, Each(variable, sites, ".SPEC", "Fixed"));
  };
  const auto portSets = [&](std::initializer_list<std::pair<const char*, std::vector<std::string>>> sets) {
    for (const char* port : {"IN_F", "OUT_P"})
      for (const auto& [set, members] : sets) e.push_back({std::string(port) + "." + set, SetText(members)});
  };
  if (!w.polymer && w.catalyst && !sites.empty()) {
    // Catalyst alone, on its sites.
    portSets({{"SITES", sites}, {"CATATTS", catAtts}, {"CATSITEATTS", catSiteAtts}});
    if (!w.inConnected) fixCatalyst();
  }
  if (w.polymer) {
    portSets({{"SEGMENTS", segments}, {"RSET", rset}, {"SITES", sites}, {"ATTS", atts}, {"SEGATTS", segAtts},
              {"SITEATTS", siteAtts}, {"SITESEGATTS", siteSegAtts}, {"CATATTS", catAtts}, {"CATSITEATTS", catSiteAtts}});
    if (!w.inConnected) {
      if (w.distribution) {
        Add(e, Each("IN_F.W", rset, "", "0"));
        Add(e, Each("IN_F.W", rset, ".SPEC", "Fixed"));
      }
      if (sites.empty()) {
        // One composite polymer: its averages and fractions where selected.
        e.push_back({"DPN.SPEC", "Fixed"});
        Add(e, Each("SFRAC", segments, ".SPEC", "Fixed"));
        for (const auto& [attribute, variable] : std::vector<std::pair<const char*, const char*>>{
                 {"SMOM", "DPW"}, {"TMOM", "DPZ"}, {"LCB", "FLCB"}, {"SCB", "FSCB"}, {"FRAGFLOW", "FRAGFLOW"},
                 {"HTHFLOW", "HTHFRAC"}, {"LSMOM", "LDPW"}})
          if (has(atts, attribute)) e.push_back({std::string(variable) + ".SPEC", "Fixed"});
        for (const auto& [attribute, variable] : std::vector<std::pair<const char*, const char*>>{
                 {"CIS-FLOW", "CIS_FRAC"}, {"TRANSFLO", "TRANSFRA"}, {"TDBFLOW", "TDBFRAC"}, {"XFLOW", "XDENSITY"}})
          if (has(segAtts, attribute)) Add(e, Each(variable, segments, ".SPEC", "Fixed"));
        if (has(segAtts, "LSFLOW") && has(segAtts, "LEFLOW")) {
          Add(e, Each("LEFRAC", segments, ".SPEC", "Fixed"));
          Add(e, Each("LSFRAC", segments, ".SPEC", "Fixed"));
          Add(e, {{"LPFRAC.SPEC", "Fixed"}, {"LDPN.SPEC", "Fixed"}});
        }
      } else {
        // A polymer on sites: each site's, where selected, and the catalyst's.
        Add(e, Each("SDPN", sites, ".SPEC", "Fixed"));
        Add(e, Each("SSFRAC", pairs, ".SPEC", "Fixed"));
        Add(e, Each("SPFRAC", sites, ".SPEC", "Fixed"));
        for (const auto& [attribute, variable] : std::vector<std::pair<const char*, const char*>>{
                 {"SSMOM", "SDPW"}, {"STMOM", "SDPZ"}, {"SLCB", "SFLCB"}, {"SSCB", "SFSCB"}, {"SATFLOW", "SATFRAC"},
                 {"LSSMOM", "LSDPW"}, {"ASSMOM", "ASDPW"}, {"DSSMOM", "DSDPW"}})
          if (has(siteAtts, attribute)) Add(e, Each(variable, sites, ".SPEC", "Fixed"));
        for (const char* prefix : {"LS", "AS", "DS"}) {
          const std::string p = prefix;
          if (has(siteSegAtts, (p + "SFLOW").c_str()) && has(siteSegAtts, (p + "EFLOW").c_str())) {
            Add(e, Each(p + "SFRAC", pairs, ".SPEC", "Fixed"));
            Add(e, Each(p + "EFRAC", pairs, ".SPEC", "Fixed"));
            Add(e, Each(p + "PFRAC", sites, ".SPEC", "Fixed"));
            Add(e, Each(p + "DPN", sites, ".SPEC", "Fixed"));
          }
        }
        fixCatalyst();
      }
      for (const auto& [on, array] : kKinds)
        if (on == phases) Add(e, {{array + "(1).POLYMERPROP", "Yes"}, {array + "(1).SEGMENTS", SetText(segments)}});
    }
    // "yes" is given; a yes/no parameter keeps its valid value's spelling.
    if (sensor) Add(e, {{"SSENSOR(1).POLYMER_IN_STREAM", "Yes"}, {"SSENSOR(1).SEGMENTS", SetText(segments)}});
  }

  Settings given;
  const auto give = [&](const std::string& path, const std::string& value) {
    if (!value.empty()) given.push_back({path, value});
  };
  give("VALIDPHASES", w.validPhases);
  give("FLOWBASIS", w.flowBasis);
  give("COMPBASIS", w.compBasis);
  give("PASSTHROUGH", w.passThrough);
  give("SENSORACTIVE", w.sensorActive);
  if (w.totFlowSpecFalse) give("TOTFLOWSPEC", "false");
  if (w.pDriven) give("PDRIVEN", "true");
  if (w.polymer) give("POLYMER_IN_STREAM", "Yes");
  if (w.catalyst) give("CATALYST_IN_STREAM", "Yes");
  for (const auto& [option, members] : std::vector<std::pair<const char*, std::vector<std::string>>>{
           {"Polymer", w.polymerOption}, {"Catalyst", w.catalystOption}, {"Segments", w.segments},
           {"POLY-ATT", w.polyAtt}, {"CATA-ATT", w.cataAtt}})
    if (!members.empty()) give("--option", option + ("=" + ListText(members)));
  if (w.sites > 0) give("--option", "SITES=" + std::to_string(w.sites));
  if (w.distribution) {
    give("DISTRIBUTION", "On");
    give("NPTSMWD", "10");
  }
  if (w.inConnected) give("--connect", "IN_F");
  if (w.outConnected) give("--connect", "OUT_P");
  // The globals: the stream's and its sub-models'.
  std::vector<std::string> types = {"POLYMERSTREAM"};
  for (const auto& [on, array] : kKinds)
    if (on == phases && !w.inConnected) types.push_back(PropertyModelType(array));
  if (sensor) types.push_back("STRMSENSOR");
  Add(e, Globals(types));
  const Entries kept = Finish(e, given);
  std::string list;
  for (std::size_t i = 0; i < comps.size(); ++i) list += (i == 0 ? "" : ",") + comps[i];
  return {"POLYMERSTREAM", list, given, kept};
}

std::vector<AssignmentCase> PolymerStreams() {
  std::vector<AssignmentCase> out;
  out.push_back(PolymerStream({}));
  PolymerSwitches w;
  w.components = kTwo;
  out.push_back(PolymerStream(w));
  for (const char* phases : {"Vapor-Only", "Liquid-Only", "Solid-Only", "Liquid-FreeWater", "Vapor-Liquid-FreeWater",
                             "Vapor-Liquid-Liquid"}) {
    PolymerSwitches p;
    p.validPhases = phases;
    out.push_back(PolymerStream(p));
  }
  for (const char* basis : {"Mass", "Volume", "StdVol"}) {
    PolymerSwitches p;
    p.flowBasis = basis;
    out.push_back(PolymerStream(p));
  }
  for (const char* basis : {"Mole-Frac", "Mass-Frac", "StdVol-Frac", "Mass-Flow", "StdVol-Flow", "Mole-Conc", "Mass-Conc"}) {
    PolymerSwitches p;
    p.compBasis = basis;
    out.push_back(PolymerStream(p));
  }
  {
    PolymerSwitches p;
    p.totFlowSpecFalse = true;
    out.push_back(PolymerStream(p));
  }
  {
    PolymerSwitches p;
    p.inConnected = true;
    out.push_back(PolymerStream(p));
    p.pDriven = true;
    out.push_back(PolymerStream(p));
    p.outConnected = true;
    out.push_back(PolymerStream(p));
    p.passThrough = "Cut";
    out.push_back(PolymerStream(p));
  }
  {
    PolymerSwitches p;
    p.sensorActive = "Yes";
    p.validPhases = "Liquid-Only";
    out.push_back(PolymerStream(p));
  }
  {
    PolymerSwitches p;
    p.polymer = true;
    out.push_back(PolymerStream(p));
    p.distribution = true;
    out.push_back(PolymerStream(p));
    p.sensorActive = "Yes";
    p.validPhases = "Vapor-Liquid-Liquid";
    out.push_back(PolymerStream(p));
    p.inConnected = true;
    out.push_back(PolymerStream(p));
  }
  {
    // The distribution needs polymer in the stream.
    PolymerSwitches p;
    p.distribution = true;
    out.push_back(PolymerStream(p));
  }
  {
    // The component list's options: a polymer of two segments on two
    // sites, with composite, segment, site and catalyst attributes
    // selected (each kept in its kind's set; the site attribute SSMOM
    // takes SMOM's scale).
    PolymerSwitches p;
    p.polymerOption = {"BENZENE"};
    p.catalystOption = {"TOLUENE"};
    p.segments = {"SA", "SB"};
    p.sites = 2;
    p.polyAtt = {"LEFLOW", "LSFLOW", "SFLOW", "SMOM", "SSMOM"};
    p.cataAtt = {"CPSFLOW", "CVSFLOW"};
    // Without polymer or catalyst in the stream: the sets alone (and the
    // segments of the sub-model, from the same option).
    out.push_back(PolymerStream(p));
    // With polymer, fed at its own specifications: the per-site ones.
    p.polymer = true;
    out.push_back(PolymerStream(p));
    // Through a connected inlet: the ports' sets, no specification.
    p.inConnected = true;
    out.push_back(PolymerStream(p));
    // Catalyst alone, on its sites: the ports' catalyst sets and the
    // catalyst's specifications.
    p.inConnected = false;
    p.polymer = false;
    p.catalyst = true;
    out.push_back(PolymerStream(p));
    // One composite polymer (no site): the segment fractions and DPW
    // (SMOM), and the live ends' (LSFLOW with LEFLOW).
    PolymerSwitches q;
    q.polymer = true;
    q.segments = {"SA", "SB"};
    q.polyAtt = {"LEFLOW", "LSFLOW", "SMOM", "TDBFLOW"};
    q.validPhases = "Liquid-Only";
    out.push_back(PolymerStream(q));
  }
  return out;
}

}  // namespace

BRINDLE_ASSIGNMENT_CASES(streams_control) {
  std::vector<AssignmentCase> all;
  for (auto part : {LogicCompare(), LogicGates(), OnOffControl(), TimeData(), AssayAndBlend(), TesselLinks(), StreamSensor(), MaterialStreams(), PolymerStreams()})
    all.insert(all.end(), part.begin(), part.end());
  all.push_back(SignalSelector(2, false));
  all.push_back(SignalSelector(3, true));
  all.push_back(SignalSelector(1, true));
  return all;
}
