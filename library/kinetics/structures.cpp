#include "kinetics/structures.h"

#include "hlxexp/value.h"
#include "kinetics/unit_factors.h"

using namespace brindle::st;

namespace {
// A coefficient's default: its value, then fixed.
template <class M, class V>
constexpr auto FixedAt(M member, V value) {
  return Then(Set(var(member), value), Fix(var(member)));
}

// The driving-force coefficients: exp(A + B/T + C ln T + D T) is 1 forward
// and exp(-10) in reverse by default.
template <class S>
constexpr auto DrivingForceDefaults() {
  return Then(FixedAt(&S::AF, 0.0), FixedAt(&S::BF, 0.0), FixedAt(&S::CF, 0.0), FixedAt(&S::DF, 0.0),
              FixedAt(&S::AR, -10.0), FixedAt(&S::BR, 0.0), FixedAt(&S::CR, 0.0), FixedAt(&S::DR, 0.0));
}

// The adsorption block: one term by default, its four coefficients and the
// adsorption power 0 and fixed (statements 2 to 7 after the index set).
template <class S>
constexpr auto AdsorptionDefaults() {
  return Then(Set(var(&S::NADSTERM), 1),
              Set(var(&S::ADSTERMSET), [](S& s) { return QV_IntSetValue(1, s.NADSTERM.v()); }),
              ForEvery(Integers(&S::ADSTERMSET), ForEvery(Range{1, 4}, Set(var(at(&S::KADSCOEF, ix<0>, ix<1>)), 0))),
              ForEvery(Integers(&S::ADSTERMSET), ForEvery(Range{1, 4}, Fix(var(at(&S::KADSCOEF, ix<0>, ix<1>))))),
              Set(var(&S::ADS_POWER), 0), Fix(var(&S::ADS_POWER)));
}
// The integers 1 to n, empty when n is not positive.
inline QV_IntSetValue UpTo(int n) { return n > 0 ? QV_IntSetValue(1, n) : QV_IntSetValue(); }
// The four coefficient numbers of an adsorption term.
template <class S>
constexpr auto CoefficientNumbers() {
  return InitSet(var(&S::QV_KADSCOEF_SET2), [](S&) { return UpTo(4); });
}

// Whether a switch holds a text, letters compared ignoring case.
inline bool Is(const QV_STRINGPARAMETER& p, const char* text) { return p.v().CompareCI(text) == 0; }
}  // namespace

template <>
struct brindle::Tables<QV_ZOTRXNATTRDEF> : brindle::NoTables {};
template <>
struct brindle::Tables<QV_RXNCLSDEFSTRUCT> : brindle::NoTables {};
template <>
struct brindle::Tables<QV_EQUILRXNPARAM> : brindle::NoTables {};

template <>
struct brindle::Tables<QV_POWERLAWRXNPARAM> {
  static constexpr auto equations = Table();
  static constexpr auto assignments = Assignments(DrivingForceDefaults<QV_POWERLAWRXNPARAM>());
};
template <>
struct brindle::Tables<QV_GLHHWRXNPARAM> {
  static constexpr auto equations = Table();
  static constexpr auto assignments = Assignments(DrivingForceDefaults<QV_GLHHWRXNPARAM>());
};

template <>
struct brindle::Tables<QV_ADSPARAM> {
  using S = QV_ADSPARAM;
  static constexpr auto equations = Table();
  static constexpr auto assignments = Assignments(                         //
      ForEvery(Strings(&S::ACTIVECOMPS), Set(var(at(&S::EXPONENT, ix<0>)), 0)),  //
      ForEvery(Strings(&S::ACTIVECOMPS), Fix(var(at(&S::EXPONENT, ix<0>)))));
};

template <>
struct brindle::Tables<QV_LHHWRXNPARAM> {
  using S = QV_LHHWRXNPARAM;
  static constexpr auto equations = Table();
  static constexpr auto assignments = Assignments(CoefficientNumbers<S>(),   // 1
                                                  AdsorptionDefaults<S>(),   // 2-7
                                                  DrivingForceDefaults<S>()  // 8-23
  );
};

template <>
struct brindle::Tables<QV_EQUILCLSPARAM> {
  using S = QV_EQUILCLSPARAM;
  static constexpr auto equations = Table();
  static constexpr auto assignments = Assignments(  //
      Set(var(&S::USEDISTINCTSSRATEEQN), "No"),     //
      Fix(var(&S::K)),                              //
      Set(var(&S::K), 1000.0));
};

template <>
struct brindle::Tables<QV_GLHHWCLSPARAM> {
  using S = QV_GLHHWCLSPARAM;
  static constexpr auto equations = Table();
  static constexpr auto assignments = Assignments(
      CoefficientNumbers<S>(),  // 1
      AdsorptionDefaults<S>(),  // 2-7
      Fix(var(&S::CONCUNITCONV1)), Set(var(&S::CONCUNITCONV1), 1.0), Fix(var(&S::CONCUNITCONV2)),
      Set(var(&S::CONCUNITCONV2), 0.0),  // 8-11
      brindle::kinetics::PressureUnitFactors(
          [](S& s) { return Is(s.CBASIS, "Partial pressure") ? s.PRESUNIT.String() : nullptr; },
          var(&S::CONCUNITCONV1), var(&S::CONCUNITCONV2)));  // 12-31
};

template <>
struct brindle::Tables<QV_CSTOICHPARAM> {
  using S = QV_CSTOICHPARAM;
  static constexpr auto equations = Table();
  static constexpr auto assignments =
      Assignments(ForEvery(Strings(&S::ACTIVERXN), Fix(var(at(&S::COEF, ix<0>)))));
};

template <>
struct brindle::Tables<QV_ZOTCLSPARAMUNION> {
  using S = QV_ZOTCLSPARAMUNION;
  static constexpr auto equations = Table();
  static constexpr auto assignments = Assignments(
      InitSet(var(&S::QV_GLHHW_SET1), [](S& s) { return Is(s.RXNCLASS, "GLHHW") ? UpTo(s.NSUBCLS.v()) : UpTo(0); }),
      InitSet(var(&S::QV_EQUIL_SET1), [](S& s) { return UpTo(Is(s.RXNCLASS, "Equil") ? 1 : 0); }),
      Set(var(&S::NSUBCLS), 1), Lower(var(&S::NSUBCLS), 1), Upper(var(&S::NSUBCLS), 1));
};

template <>
struct brindle::Tables<QV_ZOTRXNBASECFG> {
  using S = QV_ZOTRXNBASECFG;
  static constexpr auto equations = Table();
  static constexpr auto assignments = Assignments(
      InitSet(var(&S::QV_RXNLIST_SET1), [](S& s) { return UpTo(s.NRXN.v()); }),
      InitSet(var(&S::QV_ACTIVECLS_SET1), [](S& s) { return UpTo(s.NCLS.v()); }),
      InitSet(var(&S::QV_RXNCLS_SET2), [](S&) { return UpTo(2); }),
      InitSet(var(&S::QV_ACTIVECONCTYPE_SET1), [](S& s) { return UpTo(s.NCONCTYPE.v()); }),
      InitSet(var(&S::QV_ACTIVECONCTYPE_SET2), [](S&) { return UpTo(2); }),
      Set(var(&S::ZOTVERSION), "20.0"),                                      // 6
      Set(var(&S::CLSSET), [](S& s) { return UpTo(s.NCLS.v()); }),           // 7
      Set(var(&S::CONCTYPESET), [](S& s) { return UpTo(s.NCONCTYPE.v()); }),  // 8
      Set(var(&S::NRXN), [](S& s) { return s.RXNSET.v().SetSize(); }),       // 9
      Set(var(&S::RXNLISTSET), [](S& s) { return UpTo(s.NRXN.v()); }),       // 10
      ForEvery(Strings(&S::RXNACTDEF), Set(var(at(&S::RXNACT, ix<0>)), 1)),   // 11
      ForEvery(Strings(&S::RXNACTDEF), Fix(var(at(&S::RXNACT, ix<0>)))),     // 12
      Set(var(&S::PROPOPTION), "Rigorous"), Set(var(&S::CALCHEATOFREACTION), "Yes"), Set(var(&S::EPSPOW), 0.0001),
      Set(var(&S::REACTIONSVALID), true));  // 13-16
};

#define BRINDLE_STRUCTURE_DEFINITIONS(NAME, MEMBERS) \
  BRINDLE_CONTAINER_DEFINITIONS(NAME, MEMBERS)       \
  BRINDLE_EXPORT_TEMPLATE(QV_GLOBALSTRUCTUREREFNAME<QV_##NAME>)

BRINDLE_STRUCTURE_DEFINITIONS(ZOTRXNATTRDEF, QV_ZOTRXNATTRDEF_MEMBERS)
BRINDLE_STRUCTURE_DEFINITIONS(RXNCLSDEFSTRUCT, QV_RXNCLSDEFSTRUCT_MEMBERS)
BRINDLE_STRUCTURE_DEFINITIONS(POWERLAWRXNPARAM, BRINDLE_DRIVING_FORCE_MEMBERS)
BRINDLE_STRUCTURE_DEFINITIONS(GLHHWRXNPARAM, BRINDLE_DRIVING_FORCE_MEMBERS)
BRINDLE_STRUCTURE_DEFINITIONS(ADSPARAM, QV_ADSPARAM_MEMBERS)
BRINDLE_STRUCTURE_DEFINITIONS(LHHWRXNPARAM, QV_LHHWRXNPARAM_MEMBERS)
BRINDLE_STRUCTURE_DEFINITIONS(EQUILRXNPARAM, QV_EQUILRXNPARAM_MEMBERS)
BRINDLE_STRUCTURE_DEFINITIONS(EQUILCLSPARAM, QV_EQUILCLSPARAM_MEMBERS)
BRINDLE_STRUCTURE_DEFINITIONS(GLHHWCLSPARAM, QV_GLHHWCLSPARAM_MEMBERS)
BRINDLE_STRUCTURE_DEFINITIONS(CSTOICHPARAM, QV_CSTOICHPARAM_MEMBERS)
BRINDLE_STRUCTURE_DEFINITIONS(ZOTCLSPARAMUNION, QV_ZOTCLSPARAMUNION_MEMBERS)
BRINDLE_STRUCTURE_DEFINITIONS(ZOTRXNBASECFG, QV_ZOTRXNBASECFG_MEMBERS)

BRINDLE_EXPORT_ARRAY(I, QV_ADSPARAM)
BRINDLE_EXPORT_ARRAY(I, QV_POWERLAWRXNPARAM)
BRINDLE_EXPORT_ARRAY(I, QV_GLHHWRXNPARAM)
BRINDLE_EXPORT_ARRAY(I, QV_LHHWRXNPARAM)
BRINDLE_EXPORT_ARRAY(I, QV_EQUILRXNPARAM)
BRINDLE_EXPORT_ARRAY(I, QV_EQUILCLSPARAM)
BRINDLE_EXPORT_ARRAY(I, QV_GLHHWCLSPARAM)
BRINDLE_EXPORT_ARRAY(SS, QV_CSTOICHPARAM)
BRINDLE_EXPORT_ARRAY(I, QV_ZOTCLSPARAMUNION)
