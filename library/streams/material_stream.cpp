/*
 * Builds at compile time the ordered list of assignments that gives a material stream its
 * defaults, its property sub-models and its fixed and free variables. Small predicates read the
 * switches and port connections; a row table turns them into the index sets of the sub-models, and
 * the blocks use them to choose specifications. Later blocks read what earlier ones set, so
 * globals, defaults, chemistry, specifications and solids must stay in this order. Static
 * assertions tie the blocks to their statement numbers.
 */
#include "streams/material_stream.h"

#include <iterator>
#include <optional>
#include <type_traits>
#include <utility>

#include "frame/intrinsics.h"
#include "streams/reconcile_script.h"
#include "types/parameters/sets.h"

using namespace brindle::st;

namespace {
using S = QV_MATERIALSTREAM;
using P = QV_TESSELPORT;

// ------------------------------------------------------------ conditions

// A switch holds a text, ignoring case.
bool Is(const QV_STRINGPARAMETER& p, const char* text) { return XJValue::CompareCI(text, p.String()) == 0; }
// A switch holds one of the texts of a stored list.
bool IsOneOf(const QV_STRINGPARAMETER& p, const char* stored) {
  // A stored list ends every text with a double quote, the last one too:
  // "Liquid-Only\"Vapor-Liquid\"" holds two texts. A new entry needs its own closing quote.
  return brindle::StringInSet(p.String(), QV_StrSetValue(stored)) != 0;
}
// Makes a predicate from a member and a text, for use as a condition in the tables. The lambda
// keeps only the pointer, so the text must outlive the table, as the string literals passed here
// do.
template <auto Switch>
constexpr auto SwitchIs(const char* text) {
  return [text](S& m) { return Is(m.*Switch, text); };
}

// Free means unconnected here, unlike QV_SPECFREE, which is about a variable. A stream whose inlet
// is free has no source upstream and must specify its own feed.
bool InletFree(S& m) { return brindle::LogicalNot(m.IN_F.CONNECTED.v()) != 0; }
bool OutletFree(S& m) { return brindle::LogicalNot(m.OUT_P.CONNECTED.v()) != 0; }
// Reverse flow: the simulation allows it and the stream is pressure driven.
bool Reverse(S& m) { return (*m.GLOBALRFLOW).v() && m.PDRIVEN.v(); }
// A null pointer counts as not matched, so callers can pass the result of an element lookup
// directly.
bool Matched(const QV_REALVARIABLE* v) { return v != nullptr && v->ISMATCHED().v(); }
bool Fixed(const QV_Variable& v) { return v.SPEC().Spec() == QV_SPECFIXED; }

// ----------------------------------------------------- sub-model selection

// The switch a sub-model's selection reads beside the valid phases.
enum class Switch { kNone, kEflashNo, kEflashYes, kTrueCompsNo, kTrueCompsYes };
// One selection set: its set, the valid phases that select it (with the
// mixed substream present), whether it serves reverse flow (else forward
// flow) and the switch it reads; the sensor's set has no phases.
struct Selection {
  QV_INTEGERSET S::*set;
  const char* phases;
  bool reverse;
  Switch with;
};
// Row positions matter, not just contents: SubModelOptions addresses rows by number, and each
// reverse row stands ten after its forward twin. Row 4 selects PELIQ, for example, and row 14
// selects PELIQ_REV. A row inserted or moved shifts those numbers without a compile error as long
// as the count stays at 21. The lower-case "solid-Only" in row 0 still matches because Is ignores
// case.
constexpr Selection kSelections[] = {
    {&S::QV_PSOL_SET1, "solid-Only", false, Switch::kNone},
    {&S::QV_PVAP_SET1, "Vapor-Only", false, Switch::kEflashNo},
    {&S::QV_PEVAP_SET1, "Vapor-Only", false, Switch::kEflashYes},
    {&S::QV_PLIQ_SET1, "Liquid-Only", false, Switch::kTrueCompsNo},
    {&S::QV_PELIQ_SET1, "Liquid-Only", false, Switch::kTrueCompsYes},
    {&S::QV_PLIQW_SET1, "Liquid-FreeWater", false, Switch::kNone},
    {&S::QV_PFLASH2_SET1, "Vapor-Liquid", false, Switch::kTrueCompsNo},
    {&S::QV_PEFLASH2_SET1, "Vapor-Liquid", false, Switch::kTrueCompsYes},
    {&S::QV_PFLASH2W_SET1, "Vapor-Liquid-FreeWater", false, Switch::kNone},
    {&S::QV_PFLASH3_SET1, "Vapor-Liquid-Liquid", false, Switch::kNone},
    {&S::QV_PSOL_REV_SET1, "Solid-Only", true, Switch::kNone},
    {&S::QV_PVAP_REV_SET1, "Vapor-Only", true, Switch::kEflashNo},
    {&S::QV_PEVAP_REV_SET1, "Vapor-Only", true, Switch::kEflashYes},
    {&S::QV_PLIQ_REV_SET1, "Liquid-Only", true, Switch::kTrueCompsNo},
    {&S::QV_PELIQ_REV_SET1, "Liquid-Only", true, Switch::kTrueCompsYes},
    {&S::QV_PLIQW_REV_SET1, "Liquid-FreeWater", true, Switch::kNone},
    {&S::QV_PFLASH2_REV_SET1, "Vapor-Liquid", true, Switch::kTrueCompsNo},
    {&S::QV_PEFLASH2_REV_SET1, "Vapor-Liquid", true, Switch::kTrueCompsYes},
    {&S::QV_PFLASH2W_REV_SET1, "Vapor-Liquid-FreeWater", true, Switch::kNone},
    {&S::QV_PFLASH3_REV_SET1, "Vapor-Liquid-Liquid", true, Switch::kNone},
    {&S::QV_SSENSOR_SET1, nullptr, false, Switch::kNone},
};
constexpr int kSelectionCount = static_cast<int>(std::size(kSelections));

// EFLASH and TRUECOMPS split rows that share the same phases. With "Vapor-Only", EFLASH "No"
// selects row 1 and "Yes" selects row 2; a value that is neither selects none of the pair, and the
// stream then has no vapour sub-model.
bool SwitchHolds(S& m, Switch with) {
  switch (with) {
    case Switch::kEflashNo: return Is(m.EFLASH, "No");
    case Switch::kEflashYes: return Is(m.EFLASH, "Yes");
    case Switch::kTrueCompsNo: return Is(m.TRUECOMPS, "No");
    case Switch::kTrueCompsYes: return Is(m.TRUECOMPS, "Yes");
    case Switch::kNone: break;
  }
  return true;
}
// Whether selection K holds, read from the current values. The sensor's
// row reads only whether the sensor is active.
template <int K>
bool Selects(S& m) {
  // The row must be a constant expression so that the branch below is settled at compile time. For
  // the sensor's row the other branch is discarded, and its null phases never reach the text
  // comparison.
  constexpr Selection row = kSelections[K];
  if constexpr (row.phases == nullptr) {
    return Is(m.SENSORACTIVE, "Yes");
  } else {
    if (!Is(m.VALIDPHASES, row.phases)) return false;
    // A sub-model is needed only where the stream is itself a source: at a free inlet for forward
    // flow, at a free outlet for reverse flow. A stream connected at both ends therefore selects
    // none of the twenty phase rows.
    if (row.reverse ? !(OutletFree(m) && Reverse(m)) : !InletFree(m)) return false;
    return SwitchHolds(m, row.with) && Is(m.MIXEDSUBSTREAM, "Yes");
  }
}
template <int K>
constexpr auto chosen = [](S& m) { return Selects<K>(m); };
// Turns the selection into an index range: 1 to 1 holds the single element 1, and 1 to 0 holds
// nothing, so the sub-model array over the set has one element or none.
template <int K>
constexpr auto selectionValue = [](S& m) { return QV_IntSetValue(1, Selects<K>(m) ? 1 : 0); };

template <int... K>
constexpr auto SelectionSets(std::integer_sequence<int, K...>) {
  // Makes one statement for each row, in row order. They stand before the assignments of
  // VALIDPHASES, EFLASH, TRUECOMPS and MIXEDSUBSTREAM, so each set reflects the values those
  // switches hold when the pass reaches it.
  return Then(InitSet(var(kSelections[K].set), selectionValue<K>)...);
}

// What the selected sub-models receive: the stream's valid phases, the
// chemistry's name, the flash basis, each into element 1 of the array
// while its selection K holds.
template <auto Array>
using ElementOf = std::remove_reference_t<decltype((std::declval<S&>().*Array)(1))>;
// These are functions rather than values because the text has to be read from the stream when the
// assignment runs, after the defaults have been set, and not when the table is built.
constexpr auto validPhases = [](S& m) { return m.VALIDPHASES.String(); };
constexpr auto flashBasis = [](S& m) { return m.FLASHBASIS.String(); };
// The name the chemistry reference holds, read through the structure it
// reaches: the placeholder of a name that finds no chemistry reads none.
constexpr auto chemistryName = [](S& m) -> const char* {
  const QV_CHEMISTRY& chemistry = *m.CHEMISTRYNAME;
  return m.CHEMISTRYNAME.IsBound() ? chemistry.v().String() : "";
};
// Array and K are paired by the caller alone. K has to be the row whose set indexes Array; with
// another row the statement would follow the selection of a different sub-model. The same holds
// for the two templates after this one.
template <auto Array, int K>
constexpr auto phasesTo =
    ForEvery(Selected(chosen<K>), Set(var(at<0>(Array), &ElementOf<Array>::VALIDPHASES), validPhases));
template <auto Array, int K>
constexpr auto chemistryTo =
    ForEvery(Selected(chosen<K>), Set(var(at<0>(Array), &ElementOf<Array>::CHEMISTRYNAME), chemistryName));
template <auto Array, int K>
constexpr auto basisTo =
    ForEvery(Selected(chosen<K>), Set(var(at<0>(Array), &ElementOf<Array>::FLASHBASIS), flashBasis));

// --------------------------------------------------------------- values

constexpr TextSet kNone{nullptr};
// The untyped empty set.
constexpr auto emptySet = [](S&) { return QV_SetValue(static_cast<unsigned short>(XJValue::kSetBit)); };
constexpr auto components = [](S& m) { return m.ComponentList.fv(); };
// An even share over the components, none without components.
constexpr auto share = [](S& m) -> std::optional<double> {
  const int n = brindle::SetElementCount(m.ComponentList.v());
  // Without components there is no value to give, and the division by zero is avoided. With four
  // components each share is 1 / 4 = 0.25.
  if (n <= 0) return std::nullopt;
  return 1.0 / n;
};
// Guards the port compositions as a group, so that share is asked for there only when it can give
// a value.
constexpr auto sharedIfAny = [](S& m) { return brindle::SetElementCount(m.ComponentList.v()) > 0; };
constexpr auto one = [](S&) { return QV_IntSetValue(1, 1); };


// Chemistry is present: the true-component approach with a chemistry named.
bool ChemistryPresent(S& m) {
  return Is(m.SSIMAPP, "Yes") && m.GLOBALCHEM.v() != QV_StrSetValue("<none>\"") &&
         m.GLOBALCHEM.v() != QV_SetValue(static_cast<unsigned short>(XJValue::kSetBit));
}
// The component set of a component list holds members.
template <auto List>
bool ListHasMembers(S& m) {
  return brindle::SetElementCount((m.*List).v()) > 0;
}
template <auto Set>
bool NotEmpty(S& m) {
  // Compares with the same untyped empty set that the defaults assign, rather than counting
  // members as ListHasMembers does.
  return QV_SetValue(static_cast<unsigned short>(XJValue::kSetBit)) != (m.*Set).v();
}

// ----------------------------------------------------------- the blocks

// 1 to 27: the library's globals, their catalogue values; the attribute
// component sets, which the catalogue leaves to their types, empty.
template <const brindle::GlobalRow& Row, class Target>
constexpr auto Catalogued(Target target) {
  // The catalogue row is a template parameter, so its kind is known at compile time and just one
  // Set, of the matching type, is instantiated. A kind not named here gives the empty set.
  constexpr brindle::GlobalValue v = Row.value;
  if constexpr (v.kind == brindle::GlobalValue::Text)
    return Set(target, v.text);
  else if constexpr (v.kind == brindle::GlobalValue::Real)
    return Set(target, v.real);
  else if constexpr (v.kind == brindle::GlobalValue::Integer)
    return Set(target, v.integer);
  else if constexpr (v.kind == brindle::GlobalValue::Logical)
    return Set(target, v.logical);
  else if constexpr (v.kind == brindle::GlobalValue::Set)
    return Set(target, TextSet{v.text});
  else
    return Set(target, kNone);
}
// One NAME serves as both the catalogue row and the stream's member, so a global missing from
// either side fails to compile.
#define QV_STREAM_GLOBAL(NAME) Catalogued<brindle::globals::NAME>(var(&S::NAME))
// These come first because later blocks read through them: the defaults take PDRIVEN and
// FLASHBASIS from their globals, Reverse reads GLOBALRFLOW, and the stream class and its permitted
// values come from GLOBALSTREAMCLASS and STREAMCLASSSET.
constexpr auto kGlobals = Then(
    QV_STREAM_GLOBAL(CAUSR1COMPS), QV_STREAM_GLOBAL(CAUSR2COMPS), QV_STREAM_GLOBAL(CAUSR3COMPS),
    QV_STREAM_GLOBAL(CAUSR4COMPS), QV_STREAM_GLOBAL(CAUSR5COMPS), QV_STREAM_GLOBAL(CAUSRACOMPS),
    QV_STREAM_GLOBAL(CAUSRATTS), QV_STREAM_GLOBAL(CAUSRBCOMPS), QV_STREAM_GLOBAL(CAUSRCCOMPS),
    QV_STREAM_GLOBAL(CAUSRDCOMPS), QV_STREAM_GLOBAL(CAUSRECOMPS), QV_STREAM_GLOBAL(GENANALATTS),
    QV_STREAM_GLOBAL(GENANALCOMPS), QV_STREAM_GLOBAL(GLOBALFLASHBASIS), QV_STREAM_GLOBAL(GLOBALPDRIVEN),
    QV_STREAM_GLOBAL(GLOBALRFLOW), QV_STREAM_GLOBAL(GLOBALSTREAMCLASS), QV_STREAM_GLOBAL(NINTERVALSCI),
    QV_STREAM_GLOBAL(NINTERVALSNC), QV_STREAM_GLOBAL(PROXANALATTS), QV_STREAM_GLOBAL(PROXANALCOMPS),
    QV_STREAM_GLOBAL(STREAMCLASSSET), QV_STREAM_GLOBAL(SULFANALATTS), QV_STREAM_GLOBAL(SULFANALCOMPS),
    QV_STREAM_GLOBAL(ULTANALATTS), QV_STREAM_GLOBAL(ULTANALCOMPS), QV_STREAM_GLOBAL(UPDATEVERSION));
#undef QV_STREAM_GLOBAL

// 28 to 48: the sub-model and sensor selection sets, in both passes.
constexpr auto kSelectionSets = SelectionSets(std::make_integer_sequence<int, kSelectionCount>());

// 49 to 69: the switches' and sets' defaults.
constexpr auto kDefaults = Then(
    Set(var(&S::VALIDPHASES), "Vapor-Liquid"), Set(var(&S::FLOWBASIS), "Mole"), Set(var(&S::COMPBASIS), "Mole-Flow"),
    Set(var(&S::TOTFLOWSPEC), true), Set(var(&S::PDRIVEN), [](S& m) { return (*m.GLOBALPDRIVEN).v(); }),
    Valid(var(&S::SOLVENT), components), Set(var(&S::ASSAYBLEND), false),  //
    Set(var(&S::FEEDCOMPS), emptySet), Set(var(&S::FEEDINDEX), emptySet), Set(var(&S::FEEDINDEX1), emptySet),
    Set(var(&S::VCOMPS), emptySet), Set(var(&S::LCOMPS), emptySet), Set(var(&S::SCOMPS), emptySet),
    Set(var(&S::L1COMPS), emptySet), Set(var(&S::L2COMPS), emptySet), Set(var(&S::ASSAYNAMES), emptySet),
    Set(var(&S::BLENDNAMES), emptySet),  //
    Set(var(&S::SENSORACTIVE), "No"), Set(var(&S::TEARSTREAM), false),
    Set(var(&S::FLASHBASIS), [](S& m) { return (*m.GLOBALFLASHBASIS).String(); }),
    Provided([](S& m) { return m.PDRIVEN.v(); }, Set(var(&S::TOTFLOWSPEC), true)));

// 70 to 105: initial compositions, component index sets, record flags.
constexpr auto feedIndex = Choose([](S& m) { return m.ASSAYBLEND.v(); },
                                  Then(Set(var(&S::FEEDINDEX), [](S& m) { return m.FEEDCOMPS.fv(); })),
                                  Else(Set(var(&S::FEEDINDEX), components)));
constexpr auto componentsTo(QV_STRINGSET S::*set) { return Set(var(set), components); }
template <auto Port, auto Array>
constexpr auto portShare = ForEvery(Strings(Port, &P::ComponentList), Set(var(Port, at<0>(Array)), share));
// FEEDINDEX and FEEDINDEX1 have to be set before the loops over them further down. The defaults
// leave both empty, and they are filled only for a free inlet or, for FEEDINDEX, also for reverse
// flow at a free outlet. While a set stays empty, its loops touch no element and the feed
// compositions receive no share. The phase component sets follow VALIDPHASES: "Vapor-Liquid" fills
// VCOMPS and LCOMPS, while the forms with two liquids fill L1COMPS and L2COMPS.
constexpr auto kCompositions = Then(
    Provided(sharedIfAny, portShare<&S::IN_F, &P::Z>, portShare<&S::OUT_P, &P::Z>,  // 70, 71
             Provided(Reverse, portShare<&S::IN_F, &P::ZREV>, portShare<&S::OUT_P, &P::ZREV>)),
    Provided(InletFree, feedIndex,  // 74, 75
             Provided([](S& m) { return Is(m.FLOWBASIS, "StdVol") || IsOneOf(m.COMPBASIS, "Mass-Conc\"Mole-Conc\"StdVol-Flow\"StdVol-Frac\""); },
              componentsTo(&S::FEEDINDEX1)),
             FirstOf(SwitchIs<&S::VALIDPHASES>("Vapor-Only"), Then(componentsTo(&S::VCOMPS)),  // 77
                 SwitchIs<&S::VALIDPHASES>("Liquid-Only"), Then(componentsTo(&S::LCOMPS)),
                 SwitchIs<&S::VALIDPHASES>("Solid-Only"), Then(componentsTo(&S::SCOMPS)),
                 SwitchIs<&S::VALIDPHASES>("Liquid-FreeWater"),
                 Then(componentsTo(&S::L1COMPS), componentsTo(&S::L2COMPS)),
                 SwitchIs<&S::VALIDPHASES>("Vapor-Liquid"), Then(componentsTo(&S::VCOMPS), componentsTo(&S::LCOMPS)),
                 SwitchIs<&S::VALIDPHASES>("Vapor-Liquid-FreeWater"),
                 Then(componentsTo(&S::VCOMPS), componentsTo(&S::L1COMPS), componentsTo(&S::L2COMPS)),
                 SwitchIs<&S::VALIDPHASES>("Vapor-Liquid-Liquid"),
                 Then(componentsTo(&S::VCOMPS), componentsTo(&S::L1COMPS), componentsTo(&S::L2COMPS)))),  // 89
    Provided([](S& m) { return !InletFree(m) && !Matched(&m.IN_F.AV); },  //
             Fix(var(&S::IN_F, &P::AV)), Set(var(&S::IN_F, &P::AV), 1)),    // 90, 91
    Provided([](S& m) { return Reverse(m) && OutletFree(m); }, feedIndex),  // 92, 93
    Record(var(&S::F)), Record(var(&S::FM)),                            // 94, 95
    ForEvery(Strings(&S::FEEDINDEX), Set(var(at<0>(&S::ZR)), share)),
    ForEvery(Strings(&S::FEEDINDEX), Set(var(at<0>(&S::ZMR)), share)),
    ForEvery(Strings(&S::FEEDINDEX), Set(var(at<0>(&S::ZVLSTDR)), share)),
    ForEvery(Strings(&S::ComponentList), Set(var(at<0>(&S::ZN)), share)),
    ForEvery(Strings(&S::ComponentList), Set(var(at<0>(&S::ZMN)), share)),
    ForEvery(Strings(&S::FEEDINDEX1), Set(var(at<0>(&S::ZVLSTDN)), share)),  // 101
    Record(var(&S::T)), Record(var(&S::P)), Record(var(&S::VF)),
    ForEvery(Strings(&S::ComponentList), Set(var(at<0>(&S::GEN)), 0.0)));  // 105

// 106 to 116: the chemistry switches.
constexpr auto kChemistry = Then(
    Set(var(&S::GLOBALCHEM), [](S& m) { return m.ComponentList.OptionArray()("CHEMISTRY").v(); }),
    Set(var(&S::SIMAPP), [](S& m) { return m.ComponentList.OptionArray()("TRUE-COMP").v(); }),
    ForEvery(Strings(&S::SIMAPP), Set(var(&S::SSIMAPP), IndexedValue([](const auto& c) { return get<0>(c.loops); }))),
    Choose(ChemistryPresent,
           Then(Set(var(&S::EFLASH), "Yes"),  // 109
                Choose([](S& m) { return IsOneOf(m.VALIDPHASES, "Liquid-Only\"Vapor-Liquid\""); },
                       Then(Set(var(&S::TRUECOMPS), "Yes")), Else(Set(var(&S::TRUECOMPS), "No")))),
           Else(Set(var(&S::EFLASH), "No"), Set(var(&S::TRUECOMPS), "No"))),  // 112, 113
    ForEvery(Strings(&S::GLOBALCHEM),
             Set(var(&S::CHEMID), IndexedValue([](const auto& c) {
                   // Puts the block's prefix before the name taken from the set: a member "C1"
                   // gives "Chemistry.C1". The statement after this one copies the text into
                   // CHEMISTRYNAME, so the two must keep their order.
                   return QV_Concat(XJValue("Chemistry."), XJValue(get<0>(c.loops)));
                 }))),
    Set(var(&S::CHEMISTRYNAME), [](S& m) { return m.CHEMID.String(); }),  // 115
    Set(var(&S::MIXEDSUBSTREAM), "Yes"));

// 117 to 136: options handed to the selected sub-models (selection rows
// 0 to 9 forward, 10 to 19 reverse).
template <int R, auto PEVAP, auto PELIQ, auto PLIQW, auto PFLASH2, auto PEFLASH2, auto PFLASH2W, auto PFLASH3>
constexpr auto SubModelOptions() {
  // R is the first row of a direction, and the offsets are places in kSelections: with R = 10,
  // PELIQ_REV is served by row 10 + 4 = 14. The plain solid, vapour and liquid models, at offsets
  // 0, 1 and 3, are handed nothing. Ten statements stand for each direction, which makes the
  // twenty of the block.
  return Then(phasesTo<PEVAP, R + 2>, chemistryTo<PEVAP, R + 2>, chemistryTo<PELIQ, R + 4>, phasesTo<PELIQ, R + 4>,
              basisTo<PLIQW, R + 5>, basisTo<PFLASH2, R + 6>, chemistryTo<PEFLASH2, R + 7>, phasesTo<PEFLASH2, R + 7>,
              basisTo<PFLASH2W, R + 8>, basisTo<PFLASH3, R + 9>);
}
// Stands after the chemistry block because it hands on CHEMISTRYNAME, and after the defaults
// because it hands on VALIDPHASES and FLASHBASIS.
constexpr auto kOptions =
    Then(SubModelOptions<0, &S::PEVAP, &S::PELIQ, &S::PLIQW, &S::PFLASH2, &S::PEFLASH2, &S::PFLASH2W, &S::PFLASH3>(),
         SubModelOptions<10, &S::PEVAP_REV, &S::PELIQ_REV, &S::PLIQW_REV, &S::PFLASH2_REV, &S::PEFLASH2_REV,
                         &S::PFLASH2W_REV, &S::PFLASH3_REV>());

// 137 to 143: without a mixed substream an unfed stream fixes its outlet.
constexpr auto kOutletFixed =
    Provided(InletFree, Fix(var(&S::OUT_P, &P::AV)), Fix(var(&S::OUT_P, &P::F)), Fix(var(&S::OUT_P, &P::T)),
             Fix(var(&S::OUT_P, &P::P)), ForEvery(Strings(&S::OUT_P, &P::ComponentList), Fix(var(&S::OUT_P, at<0>(&P::Z)))),
             Fix(var(&S::OUT_P, &P::H)), Fix(var(&S::OUT_P, &P::V)));

// 144 to 160: flows keep a lower bound of 0 without reverse flow.
constexpr auto kLowerBounds = Provided(
    [](S& m) { return brindle::LogicalNot(Reverse(m)) != 0; }, Lower(var(&S::F), 0), Lower(var(&S::FM), 0),
    Lower(var(&S::FV), 0), Lower(var(&S::FVLSTD), 0), Lower(var(&S::FR), 0), Lower(var(&S::FMR), 0),
    Lower(var(&S::FVR), 0), Lower(var(&S::FVLSTDR), 0),
    ForEvery(Strings(&S::ComponentList), Lower(var(at<0>(&S::FC)), 0)),
    ForEvery(Strings(&S::ComponentList), Lower(var(at<0>(&S::FMC)), 0)),
    ForEvery(Strings(&S::FEEDINDEX1), Lower(var(at<0>(&S::FVLSTDC)), 0)),
    ForEvery(Strings(&S::ComponentList), Lower(var(at<0>(&S::FCN)), 0)),
    ForEvery(Strings(&S::ComponentList), Lower(var(at<0>(&S::FMCN)), 0)),
    ForEvery(Strings(&S::FEEDINDEX1), Lower(var(at<0>(&S::FVLSTDCN)), 0)),
    ForEvery(Strings(&S::FEEDINDEX), Lower(var(at<0>(&S::FCR)), 0)),
    ForEvery(Strings(&S::FEEDINDEX), Lower(var(at<0>(&S::FMCR)), 0)),
    ForEvery(Strings(&S::FEEDINDEX), Lower(var(at<0>(&S::FVLSTDCR)), 0)));

// 161 to 168: the specified total of the flow basis, free or fixed.
bool TotalFree(S& m) {
  // The total is left free when something else determines it: a connected inlet, a pressure-driven
  // flow, or component flows given without a total. With COMPBASIS "Mole-Flow" and TOTFLOWSPEC
  // false, for instance, the fixed FCR values already imply the total, and fixing FR too would be
  // one specification too many. "Mole-Frac" does not qualify, since fractions say nothing about
  // the amount.
  return !InletFree(m) || m.PDRIVEN.v() ||
         (brindle::LogicalNot(m.TOTFLOWSPEC.v()) != 0 && IsOneOf(m.COMPBASIS, "Mass-Flow\"Mole-Flow\"StdVol-Flow\"")) ||
         Is(m.PASSTHROUGH, "Cut");
}
// The specification is a template argument, so the free and the fixed form are separate statements
// with their own numbers: 161 to 164 free, 165 to 168 fixed. One run touches a single variable;
// FLOWBASIS "Mass" acts on FMR and leaves FR, FVR and FVLSTDR as they are.
template <QV_SpecType Code>
constexpr auto TotalOfBasis() {
  return FirstOf(SwitchIs<&S::FLOWBASIS>("Mole"), Then(Spec(var(&S::FR), Code)),
                 SwitchIs<&S::FLOWBASIS>("Mass"), Then(Spec(var(&S::FMR), Code)),
                 SwitchIs<&S::FLOWBASIS>("Volume"), Then(Spec(var(&S::FVR), Code)),
                 SwitchIs<&S::FLOWBASIS>("StdVol"), Then(Spec(var(&S::FVLSTDR), Code)));
}
constexpr auto kTotal = Choose(TotalFree, Then(TotalOfBasis<QV_SPECFREE>()), Else(TotalOfBasis<QV_SPECFIXED>()));

// 169 to 181: the feed's own specification, unfed or cut.
template <auto Array>
constexpr auto fixFeed = Then(ForEvery(Strings(&S::FEEDINDEX), Fix(var(at<0>(Array)))));
// T and P are fixed together only while neither VFR nor VFMR is fixed, because a specified vapour
// fraction takes the place of one of them. COMPBASIS then chooses the one array to fix over
// FEEDINDEX: "Mass-Flow" fixes FMCR and nothing else. VLSTDC is needed as data whenever the flow
// or the composition is on a standard-volume basis. The inlet's AV is set to 1.0 before it is
// fixed, so it is held at that value.
constexpr auto kFeed = Provided(
    [](S& m) { return InletFree(m) || Is(m.PASSTHROUGH, "Cut"); },
    Provided([](S& m) { return brindle::LogicalNot(Fixed(m.VFR) || Fixed(m.VFMR)) != 0; }, Fix(var(&S::T)), Fix(var(&S::P))),
    FirstOf(SwitchIs<&S::COMPBASIS>("Mole-Frac"), fixFeed<&S::ZR>, SwitchIs<&S::COMPBASIS>("Mass-Frac"),
            fixFeed<&S::ZMR>, SwitchIs<&S::COMPBASIS>("StdVol-Frac"), fixFeed<&S::ZVLSTDR>,
            SwitchIs<&S::COMPBASIS>("Mole-Flow"), fixFeed<&S::FCR>, SwitchIs<&S::COMPBASIS>("Mass-Flow"),
            fixFeed<&S::FMCR>, SwitchIs<&S::COMPBASIS>("StdVol-Flow"), fixFeed<&S::FVLSTDCR>,
            SwitchIs<&S::COMPBASIS>("Mole-Conc"), fixFeed<&S::C>, SwitchIs<&S::COMPBASIS>("Mass-Conc"),
            fixFeed<&S::CM>),
    Provided([](S& m) { return Is(m.FLOWBASIS, "StdVol") || IsOneOf(m.COMPBASIS, "StdVol-Flow\"StdVol-Frac\""); },
             ForEvery(Strings(&S::ComponentList), Fix(var(at<0>(&S::VLSTDC))))),
    Set(var(&S::IN_F, &P::AV), 1.0), Fix(var(&S::IN_F, &P::AV)));  // 180, 181

// 182 to 191: a fed stream: the reverse feed at the outlet, the pressure.
template <auto Spec, auto Normal>
constexpr auto reverseFeed = Then(
    ForEvery(Strings(&S::FEEDINDEX), Fix(var(at<0>(Spec)))),
    ForEvery(Product(Strings(&S::FEEDINDEX), Strings(&S::ComponentList)),
             ValueOf(var(at<0>(Spec)),
                 IndexedValue([](const auto& c) { return (c.self.*Normal)(get<0>(c.loops)).fv(); }))));
// A fed stream takes its feed from the inlet, so what remains is the far end. Unless the stream is
// cut, a free outlet under reverse flow acts as a second feed: its composition is fixed, on a mass
// basis when COMPBASIS is a mass form and otherwise molar, and TREV starts from the stream's T. P
// is fixed at a free outlet of a pressure-driven stream and freed otherwise. A cut stream makes
// the pressure choice at the inlet port instead.
constexpr auto kFed = Provided(
    [](S& m) { return !InletFree(m); },
    Choose(
        [](S& m) { return brindle::LogicalNot(Is(m.PASSTHROUGH, "Cut")) != 0; },
        Then(Provided([](S& m) { return OutletFree(m) && Reverse(m); },
                  Choose([](S& m) { return IsOneOf(m.COMPBASIS, "Mass-Conc\"Mass-Flow\"Mass-Frac\""); },
                         reverseFeed<&S::ZMR, &S::ZMN>, reverseFeed<&S::ZR, &S::ZN>),  // 182 to 185
                  Fix(var(&S::OUT_P, &P::TREV)),
                  ValueOf(var(&S::OUT_P, &P::TREV), [](S& m) { return m.T.fv(); })),
             Choose([](S& m) { return m.PDRIVEN.v() && OutletFree(m); }, Then(Fix(var(&S::P))),
                    Else(Free(var(&S::P))))),  // 188, 189
        Else(Choose([](S& m) { return m.PDRIVEN.v(); }, Then(Fix(var(&S::IN_F, &P::P))),
                    Else(Free(var(&S::IN_F, &P::P)))))));  // 190, 191

// 192 to 199: the reverse variables of a connected outlet not matched, and
// those of a connected inlet matched, are fixed; the reverse compositions
// over the stream's components (a port may carry another list).
template <auto Port, auto Variable>
constexpr auto whenMatched(bool matched) {
  // The argument is the matching state that leads to a fix. False fixes a variable that is not
  // matched, and true fixes one that is. The lambda copies the flag, because the condition is
  // evaluated long after this call has returned.
  return Provided([matched](S& m) { return Matched(&((m.*Port).*Variable)) == matched; }, Fix(var(Port, Variable)));
}
template <auto Port>
constexpr auto zrevWhenMatched(bool matched) {
  // Matching is asked for each component and not for the array as a whole, so some elements of
  // ZREV can be fixed while others are left alone. The element is looked up by component name from
  // the loop.
  return ForEvery(Strings(&S::ComponentList),
                  Choose(WithIndices([matched](const auto& c) {
                           return Matched((*(c.self.*Port).ZREV).At(get<0>(c.loops))) == matched;
                         }),
                         Then(Fix(var(Port, at<0>(&P::ZREV)))), Else()));
}
// The two arms exclude each other through Reverse. With reverse flow a connected outlet is
// treated, and without it a connected inlet, each with four statements: temperature, composition,
// enthalpy and AVREV.
constexpr auto kReverseMatching = Then(
    Provided([](S& m) { return Reverse(m) && !OutletFree(m); }, whenMatched<&S::OUT_P, &P::TREV>(false),
             zrevWhenMatched<&S::OUT_P>(false), whenMatched<&S::OUT_P, &P::HREV>(false),
             whenMatched<&S::OUT_P, &P::AVREV>(false)),
    Provided([](S& m) { return brindle::LogicalNot(Reverse(m)) != 0 && !InletFree(m); }, whenMatched<&S::IN_F, &P::TREV>(true),
             whenMatched<&S::IN_F, &P::HREV>(true), zrevWhenMatched<&S::IN_F>(true),
             whenMatched<&S::IN_F, &P::AVREV>(true)));

// 200 to 205: the sensor's phases and the stream class.
constexpr auto kClass = Then(
    ForEvery(Selected(SwitchIs<&S::SENSORACTIVE>("Yes")),
             Set(var(at<0>(&S::SSENSOR), &QV_STRMSENSOR::VALIDPHASES), validPhases)),
    Set(var(&S::STREAMCLASS), [](S& m) { return (*m.GLOBALSTREAMCLASS).String(); }),
    Valid(var(&S::STREAMCLASS), [](S& m) { return (*m.STREAMCLASSSET).fv(); }),
    ValueOf(var(&S::SOLIDSPRESENT), "No"), Set(var(&S::PSDCI), 0),
    Set(var(&S::PSDNC), 0));

// 206 to 213: the substreams a stream class holds.
constexpr auto kSubstreams = Then(
    Provided([](S& m) { return IsOneOf(m.STREAMCLASS, "MCINCPSD\"MIXCINC\"MIXNC\"MIXNCPSD\""); },
             Set(var(&S::NCSOLIDS), "NC1"), Provided(ListHasMembers<&S::NCSOLIDS>, Set(var(&S::NCSOLID), one))),
    Provided([](S& m) { return IsOneOf(m.STREAMCLASS, "MCINCPSD\"MIXCINC\"MIXCISLD\"MIXCIPSD\""); },
             Set(var(&S::CISOLIDS), "CI1"), Provided(ListHasMembers<&S::CISOLIDS>, Set(var(&S::CISOLID), one))),
    FirstOf(SwitchIs<&S::STREAMCLASS>("MCINCPSD"), Then(Set(var(&S::PSDCI), 1), Set(var(&S::PSDNC), 1)),
            SwitchIs<&S::STREAMCLASS>("MIXCIPSD"), Then(Set(var(&S::PSDCI), 1)),
            SwitchIs<&S::STREAMCLASS>("MIXNCPSD"), Then(Set(var(&S::PSDNC), 1))));

// 214 to 247: a substream handed to both ports; an unfed inlet fixes its
// state, its PSD and its component attributes.
template <auto Port>
constexpr auto ncTo = Then(Set(var(Port, &P::NCSOLIDS), [](S& m) { return m.NCSOLIDS.ListName(); }),
                           Set(var(Port, &P::NCSOLID), [](S& m) { return m.NCSOLID.fv(); }),
                           Set(var(Port, &P::PSDNC), [](S& m) { return m.PSDNC.fv(); }));
// Hands the port the list's name, the index set and the PSD flag. This must come before the inlet
// is fixed, since those loops run over the port's own copies and would find an older set there.
template <auto Port>
constexpr auto ciTo = Then(Set(var(Port, &P::CISOLIDS), [](S& m) { return m.CISOLIDS.ListName(); }),
                           Set(var(Port, &P::CISOLID), [](S& m) { return m.CISOLID.fv(); }),
                           Set(var(Port, &P::PSDCI), [](S& m) { return m.PSDCI.fv(); }));
// The fix helpers share one scheme: the outer loop runs over the substreams in the inlet port's
// set, and at<0> refers to that loop, at<0, 1> to it and the next one inwards. An empty set fixes
// nothing.
template <auto Set1, auto Array>
constexpr auto fixEach = ForEvery(Integers(&S::IN_F, Set1), Fix(var(&S::IN_F, at<0>(Array))));
template <auto Set1, auto List, auto Array>
constexpr auto fixEachComponent =
    ForEvery(Integers(&S::IN_F, Set1), ForEvery(Strings(&S::IN_F, List), Fix(var(&S::IN_F, at<0, 1>(Array)))));
// The flag multiplies the number of intervals to give the upper bound. With a flag of 1 and 10
// intervals the loop runs from 1 to 10; with a flag of 0 it runs from 1 to 0, so no PSD element is
// fixed.
template <auto Set1, auto Psd, auto Intervals, auto Array>
constexpr auto fixPsd = ForEvery(
    Integers(&S::IN_F, Set1),
    ForEvery([](S& m) { return Range{1, (m.IN_F.*Psd).fv() * (*(m.*Intervals)).fv()}; },
             Fix(var(&S::IN_F, at<0, 1>(Array)))));
// Comps and Atts are sets of the stream, while Set1 and Array belong to the port. The array's
// subscripts are substream, component and attribute, in the order of the loops, so the loops
// cannot be exchanged without changing at<0, 1, 2>.
template <auto Set1, auto Comps, auto Atts, auto Array>
constexpr auto fixAttributes = ForEvery(Integers(&S::IN_F, Set1),
                                        ForEvery(Strings(Comps), ForEvery(Strings(Atts), Fix(var(&S::IN_F, at<0, 1, 2>(Array))))));

// Both ports receive the substream whether or not the inlet is connected; the values are fixed
// only when no upstream unit supplies them. The count is 6 statements for the two ports and 8
// fixes, 14 in all.
constexpr auto kNcSubstream = Provided(
    NotEmpty<&S::NCSOLID>, ncTo<&S::IN_F>, ncTo<&S::OUT_P>,
    Provided(InletFree, fixEach<&P::NCSOLID, &P::FM_NC>, fixEach<&P::NCSOLID, &P::T_NC>,
             fixEachComponent<&P::NCSOLID, &P::NCSOLIDS, &P::ZM_NC>,
             fixPsd<&P::NCSOLID, &P::PSDNC, &S::NINTERVALSNC, &P::PSD_NC>,
             fixAttributes<&P::NCSOLID, &S::PROXANALCOMPS, &S::PROXANALATTS, &P::PROXANAL>,
             fixAttributes<&P::NCSOLID, &S::ULTANALCOMPS, &S::ULTANALATTS, &P::ULTANAL>,
             fixAttributes<&P::NCSOLID, &S::GENANALCOMPS, &S::GENANALATTS, &P::GENANAL>,
             fixAttributes<&P::NCSOLID, &S::SULFANALCOMPS, &S::SULFANALATTS, &P::SULFANAL>));
// The ten attribute arrays have component sets of their own but share the one attribute set
// CAUSRATTS.
template <auto Comps, auto Array>
constexpr auto fixCiAttributes = fixAttributes<&P::CISOLID, Comps, &S::CAUSRATTS, Array>;
constexpr auto kCiSubstream = Provided(
    NotEmpty<&S::CISOLID>, ciTo<&S::IN_F>, ciTo<&S::OUT_P>,
    Provided(InletFree, fixEach<&P::CISOLID, &P::F_CI>, fixEach<&P::CISOLID, &P::T_CI>,
             fixEachComponent<&P::CISOLID, &P::CISOLIDS, &P::Z_CI>,
             fixPsd<&P::CISOLID, &P::PSDCI, &S::NINTERVALSCI, &P::PSD_CI>,
             fixCiAttributes<&S::CAUSR1COMPS, &P::CAUSR1>, fixCiAttributes<&S::CAUSR2COMPS, &P::CAUSR2>,
             fixCiAttributes<&S::CAUSR3COMPS, &P::CAUSR3>, fixCiAttributes<&S::CAUSR4COMPS, &P::CAUSR4>,
             fixCiAttributes<&S::CAUSR5COMPS, &P::CAUSR5>, fixCiAttributes<&S::CAUSRACOMPS, &P::CAUSRA>,
             fixCiAttributes<&S::CAUSRBCOMPS, &P::CAUSRB>, fixCiAttributes<&S::CAUSRCCOMPS, &P::CAUSRC>,
             fixCiAttributes<&S::CAUSRDCOMPS, &P::CAUSRD>, fixCiAttributes<&S::CAUSRECOMPS, &P::CAUSRE>));

// The order inside is needed: kSubstreams fills NCSOLID and CISOLID and raises the PSD flags that
// kClass has just set to 0, and the two blocks after it test those sets and copy the flags to the
// ports.
constexpr auto kSolids = Provided(SwitchIs<&S::SOLIDSPRESENT>("Yes"), kSubstreams, kNcSubstream, kCiSubstream);

// Each block starts at the statement number written beside it.
template <class... B>
constexpr bool NumberedFrom(int first, const B&...) {
  // Adds up the statement counts of the blocks. The last statement is 247, so the running number
  // must end at 1 + 247 = 248.
  int n = first;
  return ((n += B::numbers, true) && ...) && n == 248;
}
static_assert(NumberedFrom(1, kGlobals, kSelectionSets, kDefaults, kCompositions, kChemistry, kOptions,
                           kOutletFixed, kLowerBounds, kTotal, kFeed, kFed, kReverseMatching, kClass, kSolids));
// Pins each block by itself. A statement moved from one block to its neighbour would keep the
// total of 247 and pass the first assertion, yet shift the numbers in between. kSolids is checked
// through its parts, 8 + 14 + 20 = 42.
static_assert(decltype(kGlobals)::numbers == 27 && decltype(kSelectionSets)::numbers == 21 &&
              decltype(kDefaults)::numbers == 21 && decltype(kCompositions)::numbers == 36 &&
              decltype(kChemistry)::numbers == 11 && decltype(kOptions)::numbers == 20 &&
              decltype(kOutletFixed)::numbers == 7 && decltype(kLowerBounds)::numbers == 17 &&
              decltype(kTotal)::numbers == 8 && decltype(kFeed)::numbers == 13 && decltype(kFed)::numbers == 10 &&
              decltype(kReverseMatching)::numbers == 8 && decltype(kClass)::numbers == 6 &&
              decltype(kSubstreams)::numbers == 8 && decltype(kNcSubstream)::numbers == 14 &&
              decltype(kCiSubstream)::numbers == 20);
}  // namespace

// The two arms of the choice take consecutive numbers although only one of them runs: 7 statements
// for the fixed outlet, then 17 + 8 + 13 + 10 + 8 = 56 for the other arm, together the 63 from 137
// to 199. The chemistry block ends by setting MIXEDSUBSTREAM, so the switch has a value before it
// is read here.
template <>
struct brindle::Tables<QV_MATERIALSTREAM> {
  // The equations: material_stream_equations.h, each of their four walks
  // compiled on its own (material_stream_setup.cpp and the others).
  // Statements 137 to 199 are the two arms of the switch on the mixed
  // substream.
  static constexpr auto assignments =
      Assignments(kGlobals, kSelectionSets, kDefaults, kCompositions, kChemistry, kOptions,
                  Choose(SwitchIs<&S::MIXEDSUBSTREAM>("No"), Then(kOutletFixed),
                         Else(kLowerBounds, kTotal, kFeed, kFed, kReverseMatching)),
                  kClass, kSolids);
};

BRINDLE_CONTAINER_DEFINITIONS_BUT_EQUATIONS(MATERIALSTREAM, QV_MATERIALSTREAM_MEMBERS)
BRINDLE_SCRIPT_DEFINITIONS(MATERIALSTREAM, brindle::streams::kReconcile, brindle::streams::kReconcileLength)
