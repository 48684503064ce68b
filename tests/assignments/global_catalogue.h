// The host's globals that the library's types assign: each global's name,
// the value its declaring types' assignments give it, and the types that
// declare it (every declaring type assigns every global it declares, the
// same constant value wherever several declare one). The tables take their
// globals' entries from here, written once.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "assignments/assignment_table.h"

namespace brindle::testing {

// Holds one read-only table of globals and answers two lookups over it. GlobalCatalogue builds the
// table on first use and hands the same one to every caller. GlobalDefaultOf finds a single
// constant by name and throws when there is none, while GlobalsDeclaredBy walks the whole table,
// keeps the rows matching a set of types, drops what the user gave, and returns the rest as
// Assigned entries. A null value marks a row that both lookups refuse to report as a constant: the
// first throws, the second passes over it.
struct GlobalDefault {
  const char* name;
  // Test for null before making a std::string from it, as both lookups below do; constructing a
  // string from a null pointer is undefined behaviour.
  const char* value;  // null: the declaring type computes it (from the component list)
  // These are views, so the characters must outlive the table. The names used below are string
  // literals, which last for the whole program; a view of a temporary std::string would dangle.
  std::vector<std::string_view> declaredBy;
  // The default lets a row leave out the fourth item; GLOBALMAX_SITES is the one row that sets it.
  const char* spec = nullptr;  // a specification assigned besides the value
};

// The named type lists are locals that get copied into the rows, so the table does not depend on
// them once it is built. Several rows share a list, so editing one list changes the declarers of
// every global that uses it.
inline const std::vector<GlobalDefault>& GlobalCatalogue() {
  using Types = std::vector<std::string_view>;
  // Who declares what: the property models' settings and limits...
  const Types flashBasis = {"MATERIALSTREAM",     "POLYMERSTREAM",     "PROPS_EFLASH",      "PROPS_EFLASH_EXT",
                            "PROPS_FLASH2",       "PROPS_FLASH2W",     "PROPS_FLASH2W_ENTR", "PROPS_FLASH2W_EXT",
                            "PROPS_FLASH2_ENTR",  "PROPS_FLASH2_EXT",  "PROPS_FLASH3",      "PROPS_FLASH3_ENTR",
                            "PROPS_FLASH3_EXT",   "PROPS_FLASH4",      "PROPS_LLE",         "PROPS_LLE_EXT",
                            "PROPS_LWE"};
  // The flashBasis list without the two stream types, which take GLOBALFLASHBASIS but not the
  // smoothing tolerance.
  const Types smoothing = {"PROPS_EFLASH",      "PROPS_EFLASH_EXT", "PROPS_FLASH2",      "PROPS_FLASH2W",
                           "PROPS_FLASH2W_ENTR", "PROPS_FLASH2W_EXT", "PROPS_FLASH2_ENTR", "PROPS_FLASH2_EXT",
                           "PROPS_FLASH3",      "PROPS_FLASH3_ENTR", "PROPS_FLASH3_EXT",  "PROPS_FLASH4",
                           "PROPS_LLE",         "PROPS_LLE_EXT",     "PROPS_LWE"};
  // Narrower than smoothing: the EFLASH, LLE and LWE types are left out.
  const Types damping = {"PROPS_FLASH2",     "PROPS_FLASH2W",    "PROPS_FLASH2W_ENTR", "PROPS_FLASH2W_EXT",
                         "PROPS_FLASH2_ENTR", "PROPS_FLASH2_EXT", "PROPS_FLASH3",       "PROPS_FLASH3_ENTR",
                         "PROPS_FLASH3_EXT", "PROPS_FLASH4"};
  const Types propMode = {"PROPS_BUB2",        "PROPS_DEW2",       "PROPS_ENTR",        "PROPS_FLASH2",
                          "PROPS_FLASH2W",     "PROPS_FLASH2W_ENTR", "PROPS_FLASH2W_EXT", "PROPS_FLASH2_ENTR",
                          "PROPS_FLASH2_EXT",  "PROPS_FLASH3",     "PROPS_FLASH3_ENTR", "PROPS_FLASH3_EXT",
                          "PROPS_FLASH4",      "PROPS_LIQUID",     "PROPS_LIQUID_EXT",  "PROPS_LIQ_ENTR",
                          "PROPS_LLE",         "PROPS_LLE_EXT",    "PROPS_LWE",         "PROPS_SOLID",
                          "PROPS_VAPOR"};
  // The three-phase, four-phase and LLE flashes only; the FLASH2 family takes no stability check
  // entry.
  const Types stability = {"PROPS_FLASH3",     "PROPS_FLASH3_ENTR", "PROPS_FLASH3_EXT",
                           "PROPS_FLASH4",     "PROPS_LLE",         "PROPS_LLE_EXT"};
  // The propMode list plus PROPS_EFLASH and PROPS_EFLASH_EXT, which take the P and T limits but no
  // GLOBALPROPMODE. A new type that needs both has to be added to both lists.
  const Types limits = {"PROPS_BUB2",        "PROPS_DEW2",        "PROPS_EFLASH",      "PROPS_EFLASH_EXT",
                        "PROPS_ENTR",        "PROPS_FLASH2",      "PROPS_FLASH2W",     "PROPS_FLASH2W_ENTR",
                        "PROPS_FLASH2W_EXT", "PROPS_FLASH2_ENTR", "PROPS_FLASH2_EXT",  "PROPS_FLASH3",
                        "PROPS_FLASH3_ENTR", "PROPS_FLASH3_EXT",  "PROPS_FLASH4",      "PROPS_LIQUID",
                        "PROPS_LIQUID_EXT",  "PROPS_LIQ_ENTR",    "PROPS_LLE",         "PROPS_LLE_EXT",
                        "PROPS_LWE",         "PROPS_SOLID",       "PROPS_VAPOR"};
  const Types freeWater = {"PROPS_FLASH2W", "PROPS_FLASH2W_ENTR", "PROPS_FLASH2W_EXT", "PROPS_LWE"};
  // The freeWater types plus MF2CONC, which therefore gets WATERID but not MWW.
  const Types water = {"MF2CONC", "PROPS_FLASH2W", "PROPS_FLASH2W_ENTR", "PROPS_FLASH2W_EXT", "PROPS_LWE"};
  // ... the constants, unit factors and the time scaler...
  const Types timed = {"LOGICGATE", "ONOFFCONTROL", "STRMSENSOR", "TIMEDATA"};
  // Shared by R and HR_TO_S. Each of these types is also in celsius, but CALCKEQ is not in bar, so
  // it gets no BAR_TO_N_M2.
  const Types rates = {"CALCKEQ", "GLHHWRXNRATE", "LHHWRXNRATE", "POWERLAWRXNRATE"};
  const Types celsius = {"CALCDHRXN",    "CALCKEQ",         "GLHHWCLSDIST", "GLHHWRXNRATE",
                         "LHHWRXNRATE",  "POWERLAWRXNRATE", "PROPS_LLE",    "PROPS_LLE_EXT"};
  const Types bar = {"GLHHWCLSDIST", "GLHHWRXNRATE", "LHHWRXNRATE", "MF2CONC", "POWERLAWRXNRATE"};
  // ... the streams' and the simulator port's.
  const Types attributes = {"MATERIALSTREAM", "TESSELPORT"};
  // Kept apart from material and polymer so that a global both streams declare, such as
  // UPDATEVERSION, has one row with two declarers instead of two rows.
  const Types streams = {"MATERIALSTREAM", "POLYMERSTREAM"};
  const Types material = {"MATERIALSTREAM"};
  const Types polymer = {"POLYMERSTREAM"};
  // Static, so the rows are built once, on the first call. Give each name one row: GlobalDefaultOf
  // stops at the first match, and GlobalsDeclaredBy would emit a repeated name twice. Row order is
  // the output order of GlobalsDeclaredBy. Members of the set values are in plain character order,
  // which is why ELEM10 comes before ELEM2; keep to that when adding one.
  static const std::vector<GlobalDefault> catalogue = {
      {"GLOBALFLASHBASIS", "Equation", flashBasis},
      {"GLOBALFLASHSMOOTHTOL", "1e-06", smoothing},
      {"GLOBALPROPDAMPING", "Off", damping},
      {"GLOBALPROPMODE", "Rigorous", propMode},
      {"GLOBALLLSTABILITYCHECK", "On", stability},
      {"P_MAX", "500", limits},
      {"P_MIN", "1e-05", limits},
      {"T_MAX", "1995", limits},
      {"T_MIN", "-214", limits},
      {"MONSET", "{}", {"PROPS_FLASH4"}},
      {"MWW", "18.01528", freeWater},
      {"WATERID", "Water", water},
      {"GLOBALTIMESCALER", "3600", timed},
      {"R", "8.31433", rates},
      {"C_TO_K", "273.15", celsius},
      {"HR_TO_S", "3600", rates},
      {"BAR_TO_N_M2", "100000", bar},
      {"GJ_TO_KJ", "1000000", {"CALCKEQ"}},
      {"KMOLE_TO_MOLE", "1000", {"MF2CONC"}},
      {"CAUSR1COMPS", nullptr, attributes},
      {"CAUSR2COMPS", nullptr, attributes},
      {"CAUSR3COMPS", nullptr, attributes},
      {"CAUSR4COMPS", nullptr, attributes},
      {"CAUSR5COMPS", nullptr, attributes},
      {"CAUSRACOMPS", nullptr, attributes},
      {"CAUSRBCOMPS", nullptr, attributes},
      {"CAUSRCCOMPS", nullptr, attributes},
      {"CAUSRDCOMPS", nullptr, attributes},
      {"CAUSRECOMPS", nullptr, attributes},
      {"CAUSRATTS", "{ELEM1, ELEM10, ELEM2, ELEM3, ELEM4, ELEM5, ELEM6, ELEM7, ELEM8, ELEM9}", attributes},
      {"GENANALATTS",
       "{ELEM1, ELEM10, ELEM11, ELEM12, ELEM13, ELEM14, ELEM15, ELEM16, ELEM17, ELEM18, ELEM19, ELEM2, ELEM20, "
       "ELEM3, ELEM4, ELEM5, ELEM6, ELEM7, ELEM8, ELEM9}",
       attributes},
      {"GENANALCOMPS", nullptr, attributes},
      {"PROXANALATTS", "{ASH, FC, MOISTURE, VM}", attributes},
      {"PROXANALCOMPS", nullptr, attributes},
      {"SULFANALATTS", "{ORGANIC, PYRITIC, SULFATE}", attributes},
      {"SULFANALCOMPS", nullptr, attributes},
      {"ULTANALATTS", "{ASH, CARBON, CHLORINE, HYDROGEN, NITROGEN, OXYGEN, SULFUR}", attributes},
      {"ULTANALCOMPS", nullptr, attributes},
      {"NINTERVALSCI", "10", attributes},
      {"NINTERVALSNC", "10", attributes},
      {"GLOBALPDRIVEN", "false", streams},
      {"GLOBALRFLOW", "false", material},
      {"GLOBALSTREAMCLASS", "CONVEN", material},
      {"STREAMCLASSSET", "{CONVEN, MCINCPSD, MIXCINC, MIXCIPSD, MIXCISLD, MIXNC, MIXNCPSD}", material},
      {"UPDATEVERSION", "13.2", streams},
      {"ASEFLOW_SCALE", "1e-09", polymer},
      {"CIONFLOW_SCALE", "1e-09", polymer},
      {"DSEFLOW_SCALE", "1e-09", polymer},
      {"P0FLOW_SCALE", "1e-09", polymer},
      {"PT0FLOW_SCALE", "1e-09", polymer},
      {"ASSFLOW_SCALE", "1e-06", polymer},
      {"CDSFLOW_SCALE", "1e-06", polymer},
      {"CISFLOW_SCALE", "1e-06", polymer},
      {"CPSFLOW_SCALE", "1e-06", polymer},
      {"CVSFLOW_SCALE", "1e-06", polymer},
      {"DSSFLOW_SCALE", "1e-06", polymer},
      {"FRAGFLOW_SCALE", "1e-06", polymer},
      {"LEFLOW_SCALE", "1e-06", polymer},
      {"LSFLOW_SCALE", "1e-06", polymer},
      {"ASSMOM_SCALE", "0.001", polymer},
      {"CIS_FLOW_SCALE", "0.001", polymer},
      {"DSSMOM_SCALE", "0.001", polymer},
      {"HTHFLOW_SCALE", "0.001", polymer},
      {"LCB_SCALE", "0.001", polymer},
      {"LSMOM_SCALE", "0.001", polymer},
      {"SATFLOW_SCALE", "0.001", polymer},
      {"SCB_SCALE", "0.001", polymer},
      {"SFLOW_SCALE", "0.001", polymer},
      {"TDBFLOW_SCALE", "0.001", polymer},
      {"TRANSFLO_SCALE", "0.001", polymer},
      {"XFLOW_SCALE", "0.001", polymer},
      {"ZMOM_SCALE", "0.001", polymer},
      {"ASTMOM_SCALE", "1000", polymer},
      {"DSTMOM_SCALE", "1000", polymer},
      {"LSTMOM_SCALE", "1000", polymer},
      {"TMOM_SCALE", "1000", polymer},
      {"SMOM_SCALE", "1", polymer},
      {"ATTSET", "{FRAGFLOW, HTHFLOW, LCB, LSMOM, SCB, SMOM, TMOM, ZMOM}", polymer},
      {"CATATTSET", "{CDSFLOW, CPSFLOW}", polymer},
      {"CATSITEATTSET", "{CIONFLOW, CISFLOW, CVSFLOW, P0FLOW, PT0FLOW}", polymer},
      {"SEGATTSET", "{CIS-FLOW, LEFLOW, LSFLOW, SFLOW, TDBFLOW, TRANSFLO, XFLOW}", polymer},
      {"SITEATTSET", "{ASSMOM, ASTMOM, DSSMOM, DSTMOM, LSSMOM, LSTMOM, SATFLOW, SLCB, SSCB, SSMOM, STMOM, SZMOM}",
       polymer},
      {"SITESEGATTSET", "{ASEFLOW, ASSFLOW, DSEFLOW, DSSFLOW, LSEFLOW, LSSFLOW, SSFLOW}", polymer},
      {"DISTRIBUTION", "Off", polymer},
      {"DISTTYPE", "MWD", polymer},
      {"GLOBALMAX_SITES", "1", polymer, "Free"},
      {"NPTSMWD", "100", polymer},
      {"UPPER", "100000", polymer},
      {"POLYMERSTREAMATTS", "No", polymer},
  };
  // The reference stays valid until the program ends, so callers can hold on to it or to pointers
  // into its rows.
  return catalogue;
}

// A global's constant value as its declaring types assign it.
inline std::string GlobalDefaultOf(std::string_view name) {
  // Compares characters, not pointers, and case matters. "T_MIN" gives "-214"; "CAUSR1COMPS"
  // matches by name but has a null value, so the loop runs on and ends in the throw.
  for (const GlobalDefault& g : GlobalCatalogue())
    if (name == g.name && g.value != nullptr) return g.value;
  // An unknown name and a computed global end here alike, so a misspelt name stops the caller
  // instead of passing as an empty value.
  throw std::logic_error("no constant global " + std::string(name));
}

// The entries of the globals that any of types declares, each once, in the
// catalogue's order: their constant values (and specifications); the
// computed ones are the caller's to give. What the user gave (given: a
// global's name, or the path of its specification) is no assignment's.
inline std::vector<Assigned> GlobalsDeclaredBy(const std::vector<std::string>& types,
                                               const std::vector<std::string>& given = {}) {
  // Matches whole paths only, so giving "GLOBALMAX_SITES.SPEC" does not count as giving
  // "GLOBALMAX_SITES".
  const auto user = [&](const std::string& path) {
    for (const std::string& u : given)
      if (u == path) return true;
    return false;
  };
  std::vector<Assigned> out;
  // The outer loop runs over the catalogue, not over types. That keeps the catalogue's order and
  // yields one entry per global even if several types declare it or a type is listed twice. With
  // no types, or only unknown ones, the result is empty.
  for (const GlobalDefault& g : GlobalCatalogue()) {
    bool declared = false;
    for (const std::string& t : types)
      for (std::string_view d : g.declaredBy) declared = declared || t == d;
    // Skipping here also skips the specification below. For POLYMERSTREAM, giving
    // "GLOBALMAX_SITES" drops both its value 1 and its Free specification, while giving only
    // "GLOBALMAX_SITES.SPEC" keeps the value and drops the specification.
    if (!declared || user(g.name) || g.value == nullptr) continue;
    out.push_back({g.name, g.value});
    const std::string spec = std::string(g.name) + ".SPEC";
    // The specification goes directly after its global's value, as a separate entry under the path
    // with the .SPEC suffix.
    if (g.spec != nullptr && !user(spec)) out.push_back({spec, g.spec});
  }
  return out;
}

}  // namespace brindle::testing
