// Links to the host's global parameters, and the catalogue of the globals
// the library's types declare.
//
// A type that uses a global holds a QV_Global<T> member per global, as a
// Global row of its members (frame/container.h): the global links come first
// among its members, in ascending order of name with letters folded to
// lower case ("CIS_FLOW_SCALE" before "CISFLOW_SCALE";
// brindle::CompareGlobalNames), and are registered
// first, under the global's name and its catalogue description. Its
// ExecuteAssignments assigns each global its catalogue value through the
// link, before its internal index sets are first given their values.
#pragma once

#include <cstddef>
#include <new>

#include "frame/allocation.h"
#include "hlxexp/global.h"
#include "types/parameters/parameter_types.h"
#include "types/variables/variable_types.h"

// A link to the global of its registered name, of type T. Not exported:
// each type that declares globals makes its own.
template <class T>
class QV_Global : public QV_GlobalBase {
 public:
  QV_Global() : QV_GlobalBase(nullptr) {}
  QV_Global(const QV_Global&) = delete;
  ~QV_Global() override {}
  QV_Global& operator=(const QV_Global& other) {
    QV_GlobalBase::operator=(other);
    return *this;
  }
  // The global, as the host resolves it. When the host has none to give
  // (memory short for a new global) it throws std::bad_alloc, which the
  // container operation that asked turns into its failure result.
  T& operator*() {
    QV_Type* global = GlobalLink();
    if (global == nullptr) throw std::bad_alloc();
    return *static_cast<T*>(global);
  }
  // A new T for the host, built with the construct-now flag set (a host
  // class by the library's rule for host objects); null when memory is
  // short.
  QV_Type* NewDefaultGlobal() override { return brindle::NewInstance<T>(); }
  BRINDLE_ALLOCATION_OPERATORS
};

// The types of global links, one row each.
#define BRINDLE_GLOBAL_LINK_TYPES(X) \
  X(QV_TIMESCALERPARAMETER)          \
  X(QV_FLASHMODE)                    \
  X(QV_FLASHSMOOTHTOL)               \
  X(QV_ONOFF)                        \
  X(QV_PROPERTYMODE)                 \
  X(QV_DISTTYPES)                    \
  X(QV_YESNO)                        \
  X(QV_COMPONENTS)                   \
  X(QV_NOTYPE)                       \
  X(QV_REALPARAMETER)                \
  X(QV_STRINGPARAMETER)              \
  X(QV_INTEGERPARAMETER)             \
  X(QV_LOGICALPARAMETER)             \
  X(QV_STRINGSET)

namespace brindle {

// The value a declaring type assigns a global: a constant of the kind
// given, or one the type computes itself.
struct GlobalValue {
  enum Kind { Text, Real, Integer, Logical, Set, Computed } kind;
  const char* text = nullptr;  // a text, or a set's stored list text
  double real = 0.0;
  int integer = 0;
  bool logical = false;
};

// One global of the catalogue: its name, the type of its links, its
// description (null for none) and its value.
struct GlobalRow {
  const char* name;
  const char* type;
  const char* description;
  GlobalValue value;
};

}  // namespace brindle

#define BRINDLE_GLOBAL_TEXT(v) brindle::GlobalValue{brindle::GlobalValue::Text, v}
#define BRINDLE_GLOBAL_REAL(v) brindle::GlobalValue{brindle::GlobalValue::Real, nullptr, v}
#define BRINDLE_GLOBAL_INTEGER(v) brindle::GlobalValue{brindle::GlobalValue::Integer, nullptr, 0.0, v}
#define BRINDLE_GLOBAL_LOGICAL(v) brindle::GlobalValue{brindle::GlobalValue::Logical, nullptr, 0.0, 0, v}
#define BRINDLE_GLOBAL_SET(...) \
  brindle::GlobalValue{brindle::GlobalValue::Set, brindle::StoredList<__VA_ARGS__>::text}
#define BRINDLE_GLOBAL_COMPUTED brindle::GlobalValue{brindle::GlobalValue::Computed}
#define BRINDLE_CAUSR(X, A) \
  X(CAUSR##A##COMPS, QV_STRINGSET, "Components with CAUSR" #A " attribute", BRINDLE_GLOBAL_COMPUTED)

// clang-format off
// The catalogue: name, type of the links, description, value.
#define BRINDLE_GLOBALS(X) \
  /* property-model settings and limits */ \
  X(GLOBALFLASHBASIS, QV_FLASHMODE, "Global flash calculation method", BRINDLE_GLOBAL_TEXT("Equation")) \
  X(GLOBALFLASHSMOOTHTOL, QV_FLASHSMOOTHTOL, "Global tolerance for SmoothEquation flash", BRINDLE_GLOBAL_REAL(1e-6)) \
  X(GLOBALPROPDAMPING, QV_ONOFF, "Flag for damping local property coefficients", BRINDLE_GLOBAL_TEXT("Off")) \
  X(GLOBALPROPMODE, QV_PROPERTYMODE, "Global property mode", BRINDLE_GLOBAL_TEXT("Rigorous")) \
  X(GLOBALLLSTABILITYCHECK, QV_ONOFF, "Check for liquid-liquid stability - requires tearing = Update", BRINDLE_GLOBAL_TEXT("On")) \
  X(P_MAX, QV_REALPARAMETER, "Pressure upper limit (bar)", BRINDLE_GLOBAL_REAL(500)) \
  X(P_MIN, QV_REALPARAMETER, "Pressure lower limit (bar)", BRINDLE_GLOBAL_REAL(1e-5)) \
  X(T_MAX, QV_REALPARAMETER, "Temperature upper limit (C)", BRINDLE_GLOBAL_REAL(1995)) \
  X(T_MIN, QV_REALPARAMETER, "Temperature lower limit (C)", BRINDLE_GLOBAL_REAL(-214)) \
  X(MONSET, QV_STRINGSET, nullptr, BRINDLE_GLOBAL_SET()) \
  X(MWW, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(18.01528)) \
  X(WATERID, QV_STRINGPARAMETER, "Water component ID", BRINDLE_GLOBAL_TEXT("Water")) \
  /* constants, unit factors and the time scaler */ \
  X(GLOBALTIMESCALER, QV_TIMESCALERPARAMETER, "Seconds per model time unit", BRINDLE_GLOBAL_REAL(3600)) \
  X(R, QV_REALPARAMETER, "Ideal gas constant (kJ/kmol/k)", BRINDLE_GLOBAL_REAL(8.31433)) \
  X(C_TO_K, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(273.15)) \
  X(HR_TO_S, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(3600)) \
  X(BAR_TO_N_M2, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(100000)) \
  X(GJ_TO_KJ, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(1000000)) \
  X(KMOLE_TO_MOLE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(1000)) \
  /* material stream and simulator port */ \
  BRINDLE_CAUSR(X, 1) BRINDLE_CAUSR(X, 2) BRINDLE_CAUSR(X, 3) BRINDLE_CAUSR(X, 4) BRINDLE_CAUSR(X, 5) \
  BRINDLE_CAUSR(X, A) BRINDLE_CAUSR(X, B) BRINDLE_CAUSR(X, C) BRINDLE_CAUSR(X, D) BRINDLE_CAUSR(X, E) \
  X(CAUSRATTS, QV_STRINGSET, nullptr, BRINDLE_GLOBAL_SET("ELEM1", "ELEM10", "ELEM2", "ELEM3", "ELEM4", "ELEM5", "ELEM6", "ELEM7", "ELEM8", "ELEM9")) \
  X(GENANALATTS, QV_STRINGSET, nullptr, BRINDLE_GLOBAL_SET("ELEM1", "ELEM10", "ELEM11", "ELEM12", "ELEM13", "ELEM14", "ELEM15", "ELEM16", "ELEM17", "ELEM18", "ELEM19", "ELEM2", "ELEM20", "ELEM3", "ELEM4", "ELEM5", "ELEM6", "ELEM7", "ELEM8", "ELEM9")) \
  X(GENANALCOMPS, QV_STRINGSET, "Components with GENANAL attribute", BRINDLE_GLOBAL_COMPUTED) \
  X(PROXANALATTS, QV_STRINGSET, nullptr, BRINDLE_GLOBAL_SET("ASH", "FC", "MOISTURE", "VM")) \
  X(PROXANALCOMPS, QV_STRINGSET, "Components with PROXANAL attribute", BRINDLE_GLOBAL_COMPUTED) \
  X(SULFANALATTS, QV_STRINGSET, nullptr, BRINDLE_GLOBAL_SET("ORGANIC", "PYRITIC", "SULFATE")) \
  X(SULFANALCOMPS, QV_STRINGSET, "Components with SULFANAL attribute", BRINDLE_GLOBAL_COMPUTED) \
  X(ULTANALATTS, QV_STRINGSET, nullptr, BRINDLE_GLOBAL_SET("ASH", "CARBON", "CHLORINE", "HYDROGEN", "NITROGEN", "OXYGEN", "SULFUR")) \
  X(ULTANALCOMPS, QV_STRINGSET, "Components with ULTANAL attribute", BRINDLE_GLOBAL_COMPUTED) \
  X(NINTERVALSCI, QV_INTEGERPARAMETER, "Number of intervals for CI substreams", BRINDLE_GLOBAL_INTEGER(10)) \
  X(NINTERVALSNC, QV_INTEGERPARAMETER, "Number of intervals for NC substreams", BRINDLE_GLOBAL_INTEGER(10)) \
  X(GLOBALPDRIVEN, QV_LOGICALPARAMETER, "Simulation is pressure driven", BRINDLE_GLOBAL_LOGICAL(false)) \
  X(GLOBALRFLOW, QV_LOGICALPARAMETER, "Simulation supports reverse flow", BRINDLE_GLOBAL_LOGICAL(false)) \
  X(GLOBALSTREAMCLASS, QV_COMPONENTS, "Global Stream Class", BRINDLE_GLOBAL_TEXT("CONVEN")) \
  X(STREAMCLASSSET, QV_STRINGSET, nullptr, BRINDLE_GLOBAL_SET("CONVEN", "MCINCPSD", "MIXCINC", "MIXCIPSD", "MIXCISLD", "MIXNC", "MIXNCPSD")) \
  X(UPDATEVERSION, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(13.2)) \
  /* polymer stream */ \
  X(ASEFLOW_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(1e-9)) \
  X(CIONFLOW_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(1e-9)) \
  X(DSEFLOW_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(1e-9)) \
  X(P0FLOW_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(1e-9)) \
  X(PT0FLOW_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(1e-9)) \
  X(ASSFLOW_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(1e-6)) \
  X(CDSFLOW_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(1e-6)) \
  X(CISFLOW_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(1e-6)) \
  X(CPSFLOW_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(1e-6)) \
  X(CVSFLOW_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(1e-6)) \
  X(DSSFLOW_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(1e-6)) \
  X(FRAGFLOW_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(1e-6)) \
  X(LEFLOW_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(1e-6)) \
  X(LSFLOW_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(1e-6)) \
  X(ASSMOM_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(0.001)) \
  X(CIS_FLOW_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(0.001)) \
  X(DSSMOM_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(0.001)) \
  X(HTHFLOW_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(0.001)) \
  X(LCB_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(0.001)) \
  X(LSMOM_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(0.001)) \
  X(SATFLOW_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(0.001)) \
  X(SCB_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(0.001)) \
  X(SFLOW_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(0.001)) \
  X(TDBFLOW_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(0.001)) \
  X(TRANSFLO_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(0.001)) \
  X(XFLOW_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(0.001)) \
  X(ZMOM_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(0.001)) \
  X(ASTMOM_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(1000)) \
  X(DSTMOM_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(1000)) \
  X(LSTMOM_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(1000)) \
  X(TMOM_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(1000)) \
  X(SMOM_SCALE, QV_REALPARAMETER, nullptr, BRINDLE_GLOBAL_REAL(1)) \
  X(ATTSET, QV_STRINGSET, nullptr, BRINDLE_GLOBAL_SET("FRAGFLOW", "HTHFLOW", "LCB", "LSMOM", "SCB", "SMOM", "TMOM", "ZMOM")) \
  X(CATATTSET, QV_STRINGSET, nullptr, BRINDLE_GLOBAL_SET("CDSFLOW", "CPSFLOW")) \
  X(CATSITEATTSET, QV_STRINGSET, nullptr, BRINDLE_GLOBAL_SET("CIONFLOW", "CISFLOW", "CVSFLOW", "P0FLOW", "PT0FLOW")) \
  X(SEGATTSET, QV_STRINGSET, nullptr, BRINDLE_GLOBAL_SET("CIS-FLOW", "LEFLOW", "LSFLOW", "SFLOW", "TDBFLOW", "TRANSFLO", "XFLOW")) \
  X(SITEATTSET, QV_STRINGSET, nullptr, BRINDLE_GLOBAL_SET("ASSMOM", "ASTMOM", "DSSMOM", "DSTMOM", "LSSMOM", "LSTMOM", "SATFLOW", "SLCB", "SSCB", "SSMOM", "STMOM", "SZMOM")) \
  X(SITESEGATTSET, QV_STRINGSET, nullptr, BRINDLE_GLOBAL_SET("ASEFLOW", "ASSFLOW", "DSEFLOW", "DSSFLOW", "LSEFLOW", "LSSFLOW", "SSFLOW")) \
  X(DISTRIBUTION, QV_ONOFF, "Switch for Polymer MWD", BRINDLE_GLOBAL_TEXT("Off")) \
  X(DISTTYPE, QV_DISTTYPES, "Distribution plot style: MWD or CLD", BRINDLE_GLOBAL_TEXT("MWD")) \
  /* assigned 1, and its specification free */ \
  X(GLOBALMAX_SITES, QV_NOTYPE, nullptr, BRINDLE_GLOBAL_REAL(1)) \
  X(NPTSMWD, QV_INTEGERPARAMETER, "Number of points sampled in calculation of MWD", BRINDLE_GLOBAL_INTEGER(100)) \
  X(UPPER, QV_INTEGERPARAMETER, "Upper limit on distribution", BRINDLE_GLOBAL_INTEGER(100000)) \
  X(POLYMERSTREAMATTS, QV_YESNO, nullptr, BRINDLE_GLOBAL_TEXT("No"))
// clang-format on

namespace brindle::globals {
// One constant per global (brindle::globals::P_MAX), and the whole
// catalogue in its order.
#define BRINDLE_GLOBAL_ROW(NAME, T, DESCRIPTION, VALUE) inline constexpr GlobalRow NAME{#NAME, #T, DESCRIPTION, VALUE};
BRINDLE_GLOBALS(BRINDLE_GLOBAL_ROW)
#undef BRINDLE_GLOBAL_ROW
#define BRINDLE_GLOBAL_ENTRY(NAME, ...) NAME,
inline constexpr GlobalRow kCatalogue[] = {BRINDLE_GLOBALS(BRINDLE_GLOBAL_ENTRY)};
#undef BRINDLE_GLOBAL_ENTRY
}  // namespace brindle::globals
