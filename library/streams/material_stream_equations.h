// The material stream's statement table: 373 statements in 146 groups.
// Groups 1 to 143 link the property sub-models to the stream, group 144 is
// the stream's own (the outlet against the inlet, flows and phases,
// composition by basis, the connected inlet), group 145 links the sensor
// and group 146 the solid substreams of the ports.
//
// Every property sub-model array holds at most element 1, which exists
// while the array's selection holds; each of its links is a group of its
// own, run over the selection set {1} or {} and, for a composition, over
// the element's component list times a set of the stream's.
#pragma once

#include <type_traits>
#include <utility>

#include "frame/equations/column_arrays.h"
#include "frame/equations/ranges.h"
#include "frame/equations/statements.h"
#include "frame/intrinsics.h"
#include "procedures/density.h"
#include "procedures/helpers.h"
#include "procedures/thermal.h"
#include "streams/material_stream.h"
#include "submodels/fractions.h"
#include "types/parameters/sets.h"

namespace brindle::material_stream {

using namespace brindle::st;
using S = QV_MATERIALSTREAM;
using Port = QV_TESSELPORT;

// ------------------------------------------------------------ conditions

// Whether a switch holds a text, ignoring case.
template <class P>
bool Holds(P& p, const char* text) {
  // A switch whose text is null is read as the empty text, so it matches only an empty argument
  // and CompareCI is not handed a null pointer from the switch. CompareCI gives 0 for equal texts.
  // As case is ignored, the "YES" tested once in the main group and the "Yes" of TrueComps are the
  // same test.
  const char* t = (*p).String();
  return XJValue::CompareCI(t != nullptr ? t : "", text) == 0;
}
// Only a result of exactly 1 from LogicalNot counts as free; any other result reads as connected.
// InletFree and OutletFree rest on this, and through them the choice of sub-models: the forward
// ones need a free inlet, the reverse ones a free outlet.
template <class M>
bool Free(M& port) {
  return brindle::LogicalNot((*(*port).CONNECTED).v()) == 1;
}

// The two-phase sets of valid phases, as a stored set literal.
inline constexpr const char* kTwoPhaseSets = "Vapor-Liquid\"Vapor-Liquid-FreeWater\"Vapor-Liquid-Liquid\"";

// The terms of the selections, each a test of the stream.
inline constexpr auto Phases = [](const char* phases) {
  // The closure keeps the pointer and not a copy of the text, so the text must live as long as the
  // table does. The string literals passed here do; a buffer built at run time would not. The same
  // holds for Is and OneOf.
  return [phases](S& s) { return Holds(s.VALIDPHASES, phases); };
};
// A free inlet makes the stream work out its own state: the forward sub-models, the stream's own
// flow and composition statements and the property procedures of the solids all hang on it. A
// connected inlet takes the last part of the main group instead, except that a "Cut" stream keeps
// the stream's own statements.
inline constexpr auto InletFree = [](S& s) { return Free(s.IN_F); };
inline constexpr auto OutletFree = [](S& s) { return Free(s.OUT_P); };
// This flag is not enough for reverse flow by itself. Both places that use it, Reverse and
// Reversible, pair it with Driven, so a stream that is not pressure driven gets no reverse
// statements even while the global flag is set.
inline constexpr auto ReverseFlow = [](S& s) { return (*s.GLOBALRFLOW).v() != 0; };
inline constexpr auto Driven = [](S& s) { return s.PDRIVEN.v() != 0; };
inline constexpr auto Mixed = [](S& s) { return Holds(s.MIXEDSUBSTREAM, "Yes"); };
// Makes a term from a switch of the stream. The member is a template argument, so terms on
// different switches have different types, while the text is only held in the closure. That is why
// the sub-model selections below can be built as constants.
template <auto Member>
constexpr auto Is(const char* text) {
  return [text](S& s) { return Holds(s.*Member, text); };
}
// All terms, tested from the left up to the first that fails.
template <class... T>
constexpr auto All(T... terms) {
  // The fold stops at the first term that fails, so put a term that guards another before it. With
  // no terms at all it holds. The terms are copied into the closure, which lets All, Any and Not
  // be nested without anything else keeping them alive.
  return [terms...](S& s) { return (terms(s) && ...); };
}

// The selections of the forward and the reverse sub-models.
template <class... T>
constexpr auto Forward(const char* phases, T... more) {
  // With a connected inlet every forward selection is empty, and the link groups 1 to 101 then add
  // no equation. The extra terms divide one phase choice between two sub-models: under
  // "Vapor-Only", EFLASH "No" selects PVAP and "Yes" selects PEVAP, so the two cannot both tie the
  // stream's RHO.
  return All(Phases(phases), InletFree, more..., Mixed);
}
template <class... T>
constexpr auto Reverse(const char* phases, T... more) {
  // The test looks at the outlet and not at the inlet. With both ports free, a reversible stream
  // therefore has a forward and a reverse sub-model side by side: the forward one at the stream's
  // T and the inlet's composition, the reverse one at the outlet's TREV and ZREV.
  return All(Phases(phases), OutletFree, ReverseFlow, Driven, more..., Mixed);
}

// ------------------------------------------------------------ link groups

// The links of the sub-model array Array under a selection.
template <auto Array, class Cond>
struct SubModel {
  using E = std::remove_reference_t<decltype((std::declval<S&>().*Array)(1))>;
  // Held by value, and copied into the selection set of each link. All links of one array thus
  // share one condition, and changing it in the declaration below changes them together.
  Cond cond;

  // E(k).X - v.
  template <class M, class V>
  constexpr auto Link(M member, V v) const {
    // Selected gives {1} or {}, so ix<0> is the element's index, which is 1. If the selection
    // fails the loop has no member, the equation is not made, and an element that does not exist
    // is not looked up. v is evaluated inside this loop too, so its indices count from here.
    return Group(ForEach(Selected(cond), Eq(var(at(Array, ix<0>), member), v)));
  }
  // For c in E(k).ComponentList * with: E(k).X(c) - v(c).
  template <class M, class With, class V>
  constexpr auto LinkEach(M member, With with, V v) const {
    // Two loops are nested: ix<0> is the element and ix<1> the component. v must therefore name
    // its component as ix<1>, as IN_Z, OUT_ZREV and OwnAt do. The component set is an
    // intersection: an element list {A, B, C} with a stream set {B, C, D} gives links for B and C
    // only, so neither side is read at a component outside its own set.
    return Group(ForEach(Selected(cond), ForEach(Product(Strings(at(Array, ix<0>), &E::ComponentList), with),
                                                 Eq(var(at(Array, ix<0>), at(member, ix<1>)), v))));
  }
};
// Deduces the type of the selection, which is a closure type and cannot be written out by hand. A
// declaration then has to name only the array.
template <auto Array, class Cond>
constexpr SubModel<Array, Cond> Of(Cond cond) {
  return {cond};
}

// OUT_P.X, IN_F.X and their elements OUT_P.X(keys), IN_F.X(keys).
template <class M, class... K>
constexpr auto Out(M member, K... keys) {
  // Without keys the member is a plain variable of the port and must not go through at(). Keys may
  // be loop indices or fixed values: Out(&Port::HM_NC, 1) is the variable of substream 1 and needs
  // no loop around it.
  if constexpr (sizeof...(K) == 0)
    return var(&S::OUT_P, member);
  else
    return var(&S::OUT_P, at(member, keys...));
}
template <class M, class... K>
constexpr auto In(M member, K... keys) {
  // Must split the cases exactly as Out does, because Same, Difference and the Pass functions hand
  // one member and one set of keys to both.
  if constexpr (sizeof...(K) == 0)
    return var(&S::IN_F, member);
  else
    return var(&S::IN_F, at(member, keys...));
}

// What the links tie the sub-models to.
inline constexpr auto T = var(&S::T);
// One pressure serves both directions. The reverse links replace the temperature, composition and
// enthalpy by the outlet's reverse variables, yet still tie the sub-model's pressure to this P.
inline constexpr auto P = var(&S::P);
// The stream, the inlet and the outlet each have their own component list. Statements that join
// two of them run over the product of the lists, so a component that only one side carries gets no
// equation instead of a failed lookup.
inline constexpr auto CL = Strings(&S::ComponentList);
inline constexpr auto IN_CL = Strings(&S::IN_F, &Port::ComponentList);
inline constexpr auto OUT_CL = Strings(&S::OUT_P, &Port::ComponentList);
// Fixed at ix<1> because it is meant for LinkEach, where ix<0> is the sub-model element.
// Statements of the main group have the component as their outermost index and use IN_ZAt<0>
// instead; mixing the two up would read the array at the wrong key.
inline constexpr auto IN_Z = In(&Port::Z, ix<1>);
inline constexpr auto IN_H = In(&Port::H);
// Together with OUT_ZREV and OUT_HREV this takes the place of T, IN_Z and IN_H in groups 102 to
// 143, so the same sub-model types serve both directions.
inline constexpr auto OUT_TREV = Out(&Port::TREV);
inline constexpr auto OUT_ZREV = Out(&Port::ZREV, ix<1>);
inline constexpr auto OUT_HREV = Out(&Port::HREV);
// Several sub-models tie the same variable of the stream; RHO, for one, is tied by PSOL, PVAP,
// PEVAP, PLIQ and PELIQ. This works only because their selections exclude one another. A new
// sub-model that ties RHO needs a selection that cannot hold together with any of these.
template <auto Member>
inline constexpr auto Own = var(Member);
template <auto Member>
inline constexpr auto OwnAt = var(at(Member, ix<1>));
template <auto Member>
inline constexpr auto Components = Strings(Member);

using SOL = QV_PROPS_SOLID;
using VAP = QV_PROPS_VAPOR;
using LIQ = QV_PROPS_LIQUID;
using LWE = QV_PROPS_LWE;
using FL2 = QV_PROPS_FLASH2;
using FL2W = QV_PROPS_FLASH2W;
using FL3 = QV_PROPS_FLASH3;
using EFL = QV_PROPS_EFLASH;

// The small first letter makes no difference, since Holds ignores case; PSOL_REV below writes the
// same text as "Solid-Only".
inline constexpr auto PSOL = Of<&S::PSOL>(Forward("solid-Only"));
inline constexpr auto PVAP = Of<&S::PVAP>(Forward("Vapor-Only", Is<&S::EFLASH>("No")));
inline constexpr auto PEVAP = Of<&S::PEVAP>(Forward("Vapor-Only", Is<&S::EFLASH>("Yes")));
inline constexpr auto PLIQ = Of<&S::PLIQ>(Forward("Liquid-Only", Is<&S::TRUECOMPS>("No")));
// Ties two densities, RHOLS to the stream's RHO and RHOL to RHO_A, and also ties GEN for each
// component. PLIQ gives neither RHO_A nor GEN, so the statements of the main group that read those
// two stand behind a test that TRUECOMPS is "Yes".
inline constexpr auto PELIQ = Of<&S::PELIQ>(Forward("Liquid-Only", Is<&S::TRUECOMPS>("Yes")));
// Gives the densities of the two liquids but none for the mixture. The main group closes the gap
// with 1 = RHO * (LF1 / RHOL1 + (1 - LF1) / RHOL2), so both the densities and LF1 have to stay
// linked.
inline constexpr auto PLIQW = Of<&S::PLIQW>(Forward("Liquid-FreeWater"));
// Has no link for RHO. The main group gets it from the phases by adding their molar volumes: with
// VF = 0.5, RHOV = 2 and RHOL = 10 the sum is 0.25 + 0.05 = 0.3, and RHO = 1 / 0.3, about 3.33.
inline constexpr auto PFLASH2 = Of<&S::PFLASH2>(Forward("Vapor-Liquid", Is<&S::TRUECOMPS>("No")));
inline constexpr auto PEFLASH2 = Of<&S::PEFLASH2>(Forward("Vapor-Liquid", Is<&S::TRUECOMPS>("Yes")));
inline constexpr auto PFLASH2W = Of<&S::PFLASH2W>(Forward("Vapor-Liquid-FreeWater"));
// Shares its density statement with PFLASH2W. The share of the second liquid is taken as what the
// others leave, 1 - VF - LF1: a VF of 0.5 and an LF1 of 0.3 leave 0.2 for the phase with RHOL2.
// LF2 is linked but does not enter that statement.
inline constexpr auto PFLASH3 = Of<&S::PFLASH3>(Forward("Vapor-Liquid-Liquid"));
// The reverse sub-models give the stream no density, phase fraction or molar weight. Their links
// carry temperature, pressure, composition and enthalpy, and for PELIQ_REV and PEFLASH2_REV also
// GEN.
inline constexpr auto PSOL_REV = Of<&S::PSOL_REV>(Reverse("Solid-Only"));
inline constexpr auto PVAP_REV = Of<&S::PVAP_REV>(Reverse("Vapor-Only", Is<&S::EFLASH>("No")));
inline constexpr auto PEVAP_REV = Of<&S::PEVAP_REV>(Reverse("Vapor-Only", Is<&S::EFLASH>("Yes")));
inline constexpr auto PLIQ_REV = Of<&S::PLIQ_REV>(Reverse("Liquid-Only", Is<&S::TRUECOMPS>("No")));
inline constexpr auto PELIQ_REV = Of<&S::PELIQ_REV>(Reverse("Liquid-Only", Is<&S::TRUECOMPS>("Yes")));
inline constexpr auto PLIQW_REV = Of<&S::PLIQW_REV>(Reverse("Liquid-FreeWater"));
inline constexpr auto PFLASH2_REV = Of<&S::PFLASH2_REV>(Reverse("Vapor-Liquid", Is<&S::TRUECOMPS>("No")));
inline constexpr auto PEFLASH2_REV = Of<&S::PEFLASH2_REV>(Reverse("Vapor-Liquid", Is<&S::TRUECOMPS>("Yes")));
inline constexpr auto PFLASH2W_REV = Of<&S::PFLASH2W_REV>(Reverse("Vapor-Liquid-FreeWater"));
inline constexpr auto PFLASH3_REV = Of<&S::PFLASH3_REV>(Reverse("Vapor-Liquid-Liquid"));

// ------------------------------------------------------------ main group

// Further tests of the main group.
template <class Cond>
constexpr auto Not(Cond cond) {
  // Negation keeps the null handling of Holds: a PASSTHROUGH without a text is not "Cut", so
  // Not(PassThrough("Cut")) holds for it.
  return [cond](S& s) { return !cond(s); };
}
template <class... T>
constexpr auto Any(T... terms) {
  // Stops at the first term that holds. With no terms it fails, the opposite of All.
  return [terms...](S& s) { return (terms(s) || ...); };
}
// This tests for "No" and Mixed tests for "Yes"; neither is the negation of the other. Any other
// text selects no sub-model, as Forward and Reverse both ask for Mixed, while the main group still
// takes its long Else part.
inline constexpr auto NoMixedSubstream = Is<&S::MIXEDSUBSTREAM>("No");
// The same two terms that Reverse tests, but without the outlet's freedom. That it holds does not
// mean a reverse sub-model exists; where the main group sets the outlet's reverse composition it
// adds OutletFree itself, and otherwise holds AVREV at 1 there.
inline constexpr auto Reversible = All(ReverseFlow, Driven);
// A maker of terms, as are FlowBasis and CompBasis: it has to be called with a text before it can
// stand in If, All or Any.
inline constexpr auto PassThrough = [](const char* text) { return Is<&S::PASSTHROUGH>(text); };
// Takes precedence over PASSTHROUGH "Normal", which is accepted only while this fails. A torn
// stream hands its values over through copy calls, not equations, with the inlet as first
// argument, its pressure included. Only "Tear_ReverseP" on a stream without this flag turns the
// pressure call round. A Reversible stream takes neither path.
inline constexpr auto Torn = [](S& s) { return s.TEARSTREAM.v() != 0; };
// The exact negation of InletFree, so one of the two holds for every stream and the branches built
// on them leave no gap and no overlap.
inline constexpr auto InletConnected = Not(InletFree);
inline constexpr auto TrueComps = Is<&S::TRUECOMPS>("Yes");
// Asks for "No" and does not negate TrueComps. A text that is neither fails both: a plain Else
// after TrueComps still runs for it, while a statement behind ApparentComps, such as F as the sum
// of FCN, is left out.
inline constexpr auto ApparentComps = Is<&S::TRUECOMPS>("No");
inline constexpr auto FlowBasis = [](const char* text) { return Is<&S::FLOWBASIS>(text); };
inline constexpr auto CompBasis = [](const char* text) { return Is<&S::COMPBASIS>(text); };
// Decides which way totals and component flows depend on each other when COMPBASIS is a flow.
// Without it, on "Mole-Flow" with apparent components, the total is the sum: flows of 30 and 70
// give F = 100. With it the total stands and is shared out as FCN = ZN * F.
inline constexpr auto TotalFlowSpec = [](S& s) { return s.TOTFLOWSPEC.v() != 0; };
// The same flag that the check of the mixing's sets looks at first. While it is 0 the sets are not
// checked, which is sound only as long as each Mixing statement stays behind this term.
inline constexpr auto AssayBlend = [](S& s) { return s.ASSAYBLEND.v() != 0; };
// A switch holds one of the texts of a stored set literal.
template <auto Member>
constexpr auto OneOf(const char* stored) {
  // stored holds its texts one after another, each closed by a quote mark, the last one included:
  // "StdVol-Flow\"StdVol-Frac\"" is a set of two. Keep that form when adding a text.
  return [stored](S& s) {
    // Read as the empty text when null, as in Holds, so that a switch not yet set can be tested
    // against the set.
    const char* t = (*(s.*Member)).String();
    return brindle::StringInSet(t != nullptr ? t : "", QV_StrSetValue(stored)) != 0;
  };
}
// Either switch is enough. A stream with a mole flow basis and a "StdVol-Frac" composition needs
// the standard liquid volume as well, since its fractions are converted through VLSTDC.
inline constexpr auto StdVolBasis = Any(FlowBasis("StdVol"), OneOf<&S::COMPBASIS>("StdVol-Flow\"StdVol-Frac\""));
// Used only to pick the form of the outlet's reverse composition. Every text outside the set, the
// two standard-volume ones among them, falls to the mole form with Z or ZR.
inline constexpr auto MassBasis = OneOf<&S::COMPBASIS>("Mass-Conc\"Mass-Flow\"Mass-Frac\"");
// Guards the statement for VFMR, which needs the MWV that only the flash sub-models link;
// "Vapor-Only" and "Liquid-FreeWater" are therefore not in the set. With VFR = 0.5, MWV = 20, a
// mean molar weight of 40 and inlet fractions that sum to 1, VFMR = 0.5 * 20 / 40 = 0.25.
inline constexpr auto VapourLiquid = OneOf<&S::VALIDPHASES>(kTwoPhaseSets);
// The variable is fixed, or connected to the flowsheet.
template <auto Member>
constexpr auto FixedOrConnected =
    [](S& s) { return (s.*Member).SPEC().Spec() == QV_SPECFIXED || (s.*Member).ISCONNECTED().v(); };
// Chooses between two statements for the outlet's slip: equal to the inlet's when this holds,
// otherwise fixed at 1 through the residual -1 + SLIP. One of them has to apply, or the outlet's
// SLIP would be left without an equation.
inline constexpr auto SlipMatched = [](S& s) { return (*s.IN_F).SLIP.ISMATCHED().v(); };

// The stream's own variables; an array at the index of loop L.
inline constexpr auto F = var(&S::F);
inline constexpr auto FM = var(&S::FM);
inline constexpr auto FV = var(&S::FV);
inline constexpr auto FVLSTD = var(&S::FVLSTD);
// The flow on the specified side, joined to F through the port's AV when it is fixed or connected:
// FR = 100 and an inlet AV of 0.8 give F = 80. On a reversible stream the sign of FR chooses the
// factor, the inlet's AV from 0 upwards and the outlet's AVREV below 0. Otherwise, with apparent
// components on a mole basis, FR equals F directly.
inline constexpr auto FR = var(&S::FR);
inline constexpr auto FMR = var(&S::FMR);
inline constexpr auto FVR = var(&S::FVR);
inline constexpr auto FVLSTDR = var(&S::FVLSTDR);
// Stands between F and the specified flow when TRUECOMPS is "Yes": FR = F_T * (1 - sum of GEN).
// With F_T = 100 and GEN summing to 0.1, FR is 90. A component with an inlet fraction of 0.3 and a
// GEN of 0.05 then has ZR_N = 100 * 0.25 / 90, about 0.278.
inline constexpr auto F_T = var(&S::F_T);
inline constexpr auto H = var(&S::H);
inline constexpr auto MW = var(&S::MW);
// The molar weight over ZR_N, where MW is the one over ZN. It is computed only in the
// true-component parts of the main group, so a statement that reads it must stand behind the same
// test; FMR = FR * MW_A does, and its counterpart for apparent components uses MW.
inline constexpr auto MW_A = var(&S::MW_A);
inline constexpr auto RHO = var(&S::RHO);
inline constexpr auto RHOM = var(&S::RHOM);
// Tied only by PELIQ and PEFLASH2. The concentrations use it with ZR_N when the components are
// true and the basis is a concentration; in the other cases they pair RHO with ZN, or RHOM with
// ZMN. The density and the fractions have to come from the same component set.
inline constexpr auto RHO_A = var(&S::RHO_A);
inline constexpr auto VF = var(&S::VF);
inline constexpr auto LF1 = var(&S::LF1);
inline constexpr auto RHOV = var(&S::RHOV);
inline constexpr auto RHOL = var(&S::RHOL);
inline constexpr auto RHOL1 = var(&S::RHOL1);
inline constexpr auto RHOL2 = var(&S::RHOL2);
inline constexpr auto MWV = var(&S::MWV);
inline constexpr auto VFR = var(&S::VFR);
inline constexpr auto VFMR = var(&S::VFMR);
// L is the depth of the loop whose member is the key, counted from the outermost. In ZMN<0> *
// SumMWC_ZN<1> = SumZN<1> * ZN<0> * MWC<0> the component is index 0, and each sum inside that loop
// runs its own member as index 1. With the wrong depth an array would be read at another loop's
// member.
#define BRINDLE_STREAM_ARRAY(NAME) \
  template <int L>                 \
  inline constexpr auto NAME = var(at(&S::NAME, ix<L>));
// The specified fractions need not sum to 1, because the main group scales them: IN_Z * max(sum of
// Z, 0.01) = Z turns entries of 2 and 6 into 0.25 and 0.75. The floor of 0.01 keeps the factor of
// IN_Z away from zero while all entries are still 0; mass fractions use kMassBound for this.
BRINDLE_STREAM_ARRAY(Z)
BRINDLE_STREAM_ARRAY(ZM)
BRINDLE_STREAM_ARRAY(ZN)
BRINDLE_STREAM_ARRAY(ZMN)
BRINDLE_STREAM_ARRAY(ZR_N)
BRINDLE_STREAM_ARRAY(FC)
BRINDLE_STREAM_ARRAY(FCN)
BRINDLE_STREAM_ARRAY(FMC)
BRINDLE_STREAM_ARRAY(FMCN)
BRINDLE_STREAM_ARRAY(MWC)
BRINDLE_STREAM_ARRAY(VLSTDC)
BRINDLE_STREAM_ARRAY(GEN)
BRINDLE_STREAM_ARRAY(Z_DIFF)
BRINDLE_STREAM_ARRAY(ZR)
BRINDLE_STREAM_ARRAY(ZMR)
BRINDLE_STREAM_ARRAY(ZVLSTDR)
BRINDLE_STREAM_ARRAY(FCR)
BRINDLE_STREAM_ARRAY(FMCR)
BRINDLE_STREAM_ARRAY(FVLSTDCR)
BRINDLE_STREAM_ARRAY(C)
BRINDLE_STREAM_ARRAY(CM)
BRINDLE_STREAM_ARRAY(ZVLSTD)
BRINDLE_STREAM_ARRAY(ZVLSTDN)
BRINDLE_STREAM_ARRAY(FVLSTDC)
BRINDLE_STREAM_ARRAY(FVLSTDCN)
#undef BRINDLE_STREAM_ARRAY
template <int L>
inline constexpr auto IN_ZAt = In(&Port::Z, ix<L>);
template <int L>
inline constexpr auto OUT_ZAt = Out(&Port::Z, ix<L>);
template <int L>
inline constexpr auto OUT_ZREVAt = Out(&Port::ZREV, ix<L>);
// With mixing in use this set holds assay and blend names beside components. Sums that need MWC or
// VLSTDC therefore run over its product with CL, where such names drop out, while plain totals
// such as SumFCR and SumZR run over the whole set and count the assay and blend shares too.
inline constexpr auto FEED = Strings(&S::FEEDINDEX);
// A set of its own, over which the sums of the standard-volume arrays ZVLSTD, ZVLSTDN, FVLSTDC and
// FVLSTDCN run. The specified arrays are keyed by FEED, so a statement that ties the two, such as
// FVLSTDCN against FVLSTDCR, runs over the product of both sets.
inline constexpr auto FEED1 = Strings(&S::FEEDINDEX1);

// The link of an outlet variable to the inlet's: OUT_P.X - IN_F.X.
template <class M>
constexpr auto Same(M member) {
  // One member pointer serves both ports, so the two sides cannot name different variables. It is
  // an equation and has no direction, unlike the copy calls that a torn stream uses in its place.
  return Eq(Out(member), In(member));
}
// The cut stream's difference: D + (OUT_P.X - IN_F.X).
template <class D, class M>
constexpr auto Difference(D d, M member) {
  // At the solution D is the inlet minus the outlet: an inlet value of 10 and an outlet value of 8
  // give D = 2. The ports are thus not forced to agree, and D shows how far they are apart.
  return Residual(d + (Out(member) - In(member)));
}
// The sums and maxima of the table, each at loop depth L: 0 outside any
// loop, 1 inside the loop over components, whose member c is ix<0>. The
// stream's Sigma and Max helpers (material_stream_helpers.h) evaluate these
// same aggregates.
#define BRINDLE_AGGREGATE(NAME, ...) \
  template <int L>                   \
  inline constexpr auto NAME = __VA_ARGS__;
// The sums that divide by MWC or VLSTDC turn mass or volume amounts into moles. SumFMCR_MWC with
// flows of 36 and 44 at molar weights of 18 and 44 is 2 + 1 = 3, so the first component's mole
// fraction is 2 / 3. Most statements multiply by such a sum instead of dividing by it, which keeps
// them defined while the sum is 0.
BRINDLE_AGGREGATE(SumGEN, Sum(CL, GEN<L>))
BRINDLE_AGGREGATE(SumZR_N_VLSTDC, Sum(CL, ZR_N<L>* VLSTDC<L>))
BRINDLE_AGGREGATE(SumZN_VLSTDC, Sum(CL, ZN<L>* VLSTDC<L>))
BRINDLE_AGGREGATE(SumMWC_ZN, Sum(CL, MWC<L>* ZN<L>))
BRINDLE_AGGREGATE(SumZN, Sum(CL, ZN<L>))
BRINDLE_AGGREGATE(SumZVLSTDN_VLSTDC, Sum(Product(FEED1, CL), ZVLSTDN<L> / VLSTDC<L>))
BRINDLE_AGGREGATE(SumFCR, Sum(FEED, FCR<L>))
BRINDLE_AGGREGATE(SumFMCR_MWC, Sum(Product(FEED, CL), FMCR<L> / MWC<L>))
BRINDLE_AGGREGATE(SumFVLSTDCR_VLSTDC, Sum(Product(FEED, CL), FVLSTDCR<L> / VLSTDC<L>))
BRINDLE_AGGREGATE(SumZ, Sum(CL, Z<L>))
BRINDLE_AGGREGATE(SumZR, Sum(FEED, ZR<L>))
BRINDLE_AGGREGATE(SumZM_MWC, Sum(CL, ZM<L> / MWC<L>))
BRINDLE_AGGREGATE(MaxMWC, MaxOver(CL, MWC<L>))
BRINDLE_AGGREGATE(SumZMR_MWC, Sum(Product(FEED, CL), ZMR<L> / MWC<L>))
BRINDLE_AGGREGATE(SumZVLSTD_VLSTDC, Sum(Product(FEED1, CL), ZVLSTD<L> / VLSTDC<L>))
BRINDLE_AGGREGATE(SumZVLSTDR_VLSTDC, Sum(Product(FEED, CL), ZVLSTDR<L> / VLSTDC<L>))
BRINDLE_AGGREGATE(SumFC, Sum(CL, FC<L>))
BRINDLE_AGGREGATE(SumFCN, Sum(CL, FCN<L>))
BRINDLE_AGGREGATE(SumFMC, Sum(CL, FMC<L>))
BRINDLE_AGGREGATE(SumFMCR, Sum(FEED, FMCR<L>))
BRINDLE_AGGREGATE(SumFMCN, Sum(CL, FMCN<L>))
BRINDLE_AGGREGATE(SumFVLSTDC, Sum(FEED1, FVLSTDC<L>))
BRINDLE_AGGREGATE(SumFVLSTDCR, Sum(FEED, FVLSTDCR<L>))
BRINDLE_AGGREGATE(SumFVLSTDCN, Sum(FEED1, FVLSTDCN<L>))
BRINDLE_AGGREGATE(SumMWC_ZR_N, Sum(CL, MWC<L>* ZR_N<L>))
BRINDLE_AGGREGATE(SumZR_N, Sum(CL, ZR_N<L>))
BRINDLE_AGGREGATE(SumMWC_INZ, Sum(Product(CL, IN_CL), MWC<L>* IN_ZAt<L>))
BRINDLE_AGGREGATE(SumINZ, Sum(IN_CL, IN_ZAt<L>))
BRINDLE_AGGREGATE(SumZN_MWC, Sum(CL, ZN<L>* MWC<L>))
BRINDLE_AGGREGATE(SumOUTZREV, Sum(OUT_CL, OUT_ZREVAt<L>))
BRINDLE_AGGREGATE(SumZM, Sum(CL, ZM<L>))
BRINDLE_AGGREGATE(SumMWC_OUTZREV, Sum(Product(CL, OUT_CL), MWC<L>* OUT_ZREVAt<L>))
BRINDLE_AGGREGATE(SumZMR, Sum(FEED, ZMR<L>))
#undef BRINDLE_AGGREGATE
using ASSAY = QV_ASSAY;
using BLEND = QV_BLEND;
// The mixing's three sums inside the loop over components: XR at c itself
// when c is a member of FEEDINDEX, and XR at every assay and every blend
// name weighted by that sub-model's fraction Y(c).
template <auto XR>
inline constexpr auto SumOwn = Sum(Product(Only(ix<0>), FEED), var(at(XR, ix<1>)));
// ix<0> is the component of the enclosing loop and ix<1> the assay name, which keys both the
// specified array and the sub-model. Each name therefore needs an entry in XR and a sub-model
// whose Y has the component; MixingSetsHold tests for both before the group is used.
template <auto XR, auto Y>
inline constexpr auto SumAssays = Sum(Strings(&S::ASSAYNAMES),
                                      var(at(XR, ix<1>)) * var(at(&S::ASSAYS, ix<1>), at(Y, ix<0>)));
template <auto XR, auto Y>
inline constexpr auto SumBlends = Sum(Strings(&S::BLENDNAMES),
                                      var(at(XR, ix<1>)) * var(at(&S::BLENDS, ix<1>), at(Y, ix<0>)));

// The mixing of the specified array XR at the component itself,
// at every assay and at every blend, weighted by their fractions Y:
// X(i) - (XR({i} * FEEDINDEX) + sum of XR(a) * ASSAYS(a).Y(i) + sum of
// XR(b) * BLENDS(b).Y(i)).
template <auto X, auto XR, auto YA, auto YB>
inline constexpr auto Mixing = ForEach(CL, Eq(var(at(X, ix<0>)), SumOwn<XR> + SumAssays<XR, YA> + SumBlends<XR, YB>));
// The bound of a mass-fraction sum: 0.01 over the largest molar weight.
inline constexpr auto kMassBound = 0.01 / MaxMWC<1>;

// The assay and blend mixing reads the specified arrays at every assay and
// blend name, and each sub-model's fractions at every component: the
// stream's assignments keep FEEDINDEX and the sub-models' lists so. A
// stream whose sets break it is refused with the first name missing.
bool MixingSetsHold(S& s);
// Meant to follow a failed check. It searches the sets again for the reason, assays before blends,
// and prints the first one found; called while the sets hold, it would print an empty reason. It
// only prints, and the refusal itself is left to Require.
void ReportMixingSets(S& s);

// The sets are checked first, because Mixing looks sub-models up by the names in them.
// MIXEDSUBSTREAM "No" leaves only the port links, the outlet's pressure against P and a slip of 1.
// Otherwise the parts follow in turn; a "Cut" stream with a connected inlet gets the stream's own
// statements, and from the last part at most the reversible true-component ones. No<n> restates
// the running number: No<144> is AV, and F, T and P follow as 145 to 147, so an inserted statement
// shifts the numbers after it.
inline constexpr auto kMain = Group(
    Require([](auto& s) { return MixingSetsHold(s); }, [](auto& s) { ReportMixingSets(s); }),
    If(NoMixedSubstream, No<144>(Same(&Port::AV)), Same(&Port::F), Same(&Port::T), Same(&Port::P), Eq(Out(&Port::P), P),
       ForEach(Product(OUT_CL, IN_CL), Eq(OUT_ZAt<0>, IN_ZAt<0>)), Same(&Port::H), Same(&Port::V),
       No<152>(Residual(-1.0 + Out(&Port::SLIP))))
        .Else(
            // The outlet against the inlet.
            If(All(Not(Reversible), PassThrough("Normal"), Not(Torn)), No<153>(Same(&Port::AV)), Same(&Port::F),
               Same(&Port::T), Same(&Port::P), ForEach(Product(OUT_CL, IN_CL), Eq(OUT_ZAt<0>, IN_ZAt<0>)),
               Same(&Port::H), Same(&Port::V))
                .ElseIf(
                    All(Not(Reversible), Any(PassThrough("Tear_ForwardP"), PassThrough("Tear_ReverseP"), Torn)),
                    No<160>(Call<QVProc_PCOPY1, 142937200>(In(&Port::AV), Out(&Port::AV)).Flag(1)),
                    Call<QVProc_PCOPY1, 142937688>(In(&Port::F), Out(&Port::F)).Flag(1),
                    Call<QVProc_PCOPY1, 142938184>(In(&Port::T), Out(&Port::T)).Flag(1),
                    Call<QVProc_PCOPYZ, 142938624>(Elements(IN_CL, IN_ZAt<0>), Elements(OUT_CL, OUT_ZAt<0>)).Flag(1),
                    Call<QVProc_PCOPY1, 142939160>(In(&Port::H), Out(&Port::H)).Flag(1),
                    Call<QVProc_PCOPY1, 142939664>(In(&Port::V), Out(&Port::V)).Flag(1),
                    If(Any(PassThrough("Tear_ForwardP"), Torn),
                       No<166>(Call<QVProc_PCOPY1, 142940304>(In(&Port::P), Out(&Port::P)).Flag(1)))
                        .Else(Call<QVProc_PCOPY1, 142940920>(Out(&Port::P), In(&Port::P)).Flag(1)))
                .ElseIf(Not(Reversible), No<168>(Difference(var(&S::AV_DIFF), &Port::AV)),
                        Residual(-1.0 + Out(&Port::AV)), Difference(var(&S::F_DIFF), &Port::F),
                        Difference(var(&S::T_DIFF), &Port::T), Difference(var(&S::P_DIFF), &Port::P),
                        ForEach(Product(CL, OUT_CL, IN_CL), Residual(Z_DIFF<0> + (OUT_ZAt<0> - IN_ZAt<0>))),
                        Difference(var(&S::H_DIFF), &Port::H), Difference(var(&S::V_DIFF), &Port::V),
                        No<176>(Difference(var(&S::SLIP_DIFF), &Port::SLIP)))
                .Else(No<177>(Same(&Port::F)), Same(&Port::P), Same(&Port::T),
                      ForEach(Product(OUT_CL, IN_CL), Eq(OUT_ZAt<0>, IN_ZAt<0>)), Same(&Port::H), Same(&Port::V),
                      Same(&Port::AV), Same(&Port::TREV), Same(&Port::HREV),
                      ForEach(Product(OUT_CL, IN_CL), Eq(OUT_ZREVAt<0>, In(&Port::ZREV, ix<0>))),
                      No<187>(Same(&Port::AVREV))),
            // The stream against the inlet.
            No<188>(Eq(F, In(&Port::F))), Eq(P, In(&Port::P)),
            If(InletFree, No<190>(Eq(T, In(&Port::T))))
                .ElseIf(Reversible,
                        Alternative<29>(AtLeast(F, 0), Branch(Eq(T, In(&Port::T))), Branch(Eq(T, OUT_TREV))))
                .Else(No<193>(Eq(T, In(&Port::T)))),
            If(Reversible,
               Alternative<31>(AtLeast(F, 0),
                               Branch(No<194>(Eq(H, In(&Port::H))), ForEach(Product(CL, IN_CL), Eq(ZN<0>, IN_ZAt<0>))),
                               Branch(Eq(H, OUT_HREV), ForEach(Product(CL, OUT_CL), Eq(ZN<0>, OUT_ZREVAt<0>)))))
                .Else(No<198>(Eq(H, In(&Port::H))), ForEach(Product(CL, IN_CL), Eq(ZN<0>, IN_ZAt<0>))),
            // Molar weights and the mass density.
            No<200>(
                Call<QVProc_PMOLWEIGHTS, 142953608>(Elements(CL, MWC<0>)).Flag(1).WithList(path(&S::ComponentList))),
            Call<QVProc_PMOLWEIGHT, 142954120>(Elements(CL, ZN<0>), MW).WithList(path(&S::ComponentList)),
            Eq(RHOM, RHO* MW),
            // The stream's own equations: its inlet is free, or cut.
            If(Any(InletFree, PassThrough("Cut")),
               If(Is<&S::TRUECOMPS>("YES"), No<203>(Eq(FR, F_T*(1.0 - SumGEN<0>))),
                  ForEach(Product(CL, IN_CL, CL), Eq(FR* ZR_N<0>, F_T*(IN_ZAt<0> - GEN<0>))),
                  Call<QVProc_PMOLWEIGHT, 142963048>(Elements(CL, ZR_N<0>), MW_A).WithList(path(&S::ComponentList))),
               // The specified total flow by flow basis.
               If(FlowBasis("Mole"),
                  If(FixedOrConnected<&S::FR>,
                     If(Reversible,
                        If(TrueComps, No<206>(Alternative<49>(AtLeast(FR, 0), Branch(Eq(F_T* In(&Port::AV), F)),
                                                              Branch(Eq(F_T* Out(&Port::AVREV), F)))))
                            .Else(Alternative<50>(AtLeast(FR, 0), Branch(Eq(FR* In(&Port::AV), F)),
                                                  Branch(Eq(FR* Out(&Port::AVREV), F)))))
                         .Else(If(TrueComps, No<210>(Eq(F_T* In(&Port::AV), F))).Else(Eq(FR* In(&Port::AV), F))))
                      .Else(If(TrueComps, No<212>(Eq(F_T, F))).Else(Eq(FR, F))),
                  If(All(TrueComps, CompBasis("Mass-Flow"), Not(TotalFlowSpec)), No<214>(Eq(FMR, FR* MW_A)))
                      .Else(Eq(FMR, FR* MW)),
                  No<216>(Eq(FR, FVR* RHO)))
                   .ElseIf(
                       FlowBasis("Mass"),
                       If(FixedOrConnected<&S::FMR>,
                          If(Reversible, No<217>(Alternative<57>(AtLeast(FMR, 0), Branch(Eq(FMR* In(&Port::AV), FM)),
                                                                 Branch(Eq(FMR* Out(&Port::AVREV), FM)))))
                              .Else(No<219>(Eq(FMR* In(&Port::AV), FM))))
                           .Else(If(TrueComps, No<220>(Eq(F_T, F))).Else(Eq(FMR, FM))),
                       If(TrueComps, No<222>(Eq(FMR, FR* MW_A))).Else(Eq(FMR, FR* MW)), No<224>(Eq(FR, FVR* RHO)))
                   .ElseIf(FlowBasis("Volume"),
                           If(FixedOrConnected<&S::FVR>, If(Not(Reversible), No<225>(Eq(FVR* In(&Port::AV), FV))))
                               .Else(No<226>(Eq(FVR, FV))),
                           Eq(FMR, FR* MW), No<228>(Eq(FR, FVR* RHO)))
                   .ElseIf(FlowBasis("StdVol"),
                           If(FixedOrConnected<&S::FVLSTDR>,
                              If(Reversible, If(TrueComps, No<229>(Alternative<67>(
                                                               AtLeast(FVLSTDR, 0), Branch(Eq(F_T* In(&Port::AV), F)),
                                                               Branch(Eq(F_T* Out(&Port::AVREV), F)))))
                                                 .Else(Alternative<68>(AtLeast(FVLSTDR, 0),
                                                                       Branch(Eq(FVLSTDR* In(&Port::AV), FVLSTD)),
                                                                       Branch(Eq(FVLSTDR* Out(&Port::AVREV), FVLSTD)))))
                                  .Else(If(TrueComps, No<233>(Eq(F_T* In(&Port::AV), F)))
                                            .Else(Eq(FVLSTDR* In(&Port::AV), FVLSTD))))
                               .Else(If(TrueComps, No<235>(Eq(F_T, F))).Else(Eq(FVLSTDR, FVLSTD)))),
               // The density of the phase mixture.
               If(Phases("Liquid-FreeWater"), No<237>(Eq(1, RHO*(LF1 / RHOL1 + (1 - LF1) / RHOL2))))
                   .ElseIf(Phases("Vapor-Liquid"), Eq(1, RHO*(VF / RHOV + (1 - VF) / RHOL)))
                   .ElseIf(Any(Phases("Vapor-Liquid-FreeWater"), Phases("Vapor-Liquid-Liquid")),
                           Eq(1, RHO*(VF / RHOV + LF1 / RHOL1 + (1 - VF - LF1) / RHOL2))),
               // Totals, the standard liquid volume and the fractions.
               No<240>(Eq(1.0, In(&Port::V) * RHO)), Eq(F, FV* RHO), Eq(FM, F* MW),
               If(StdVolBasis, If(TrueComps, No<243>(Eq(FVLSTDR, FR* SumZR_N_VLSTDC<0>)),
                                  If(All(CompBasis("StdVol-Flow"), Not(TotalFlowSpec), Not(Driven)), Eq(F, F_T)))
                                   .Else(No<245>(Eq(FVLSTD, F* SumZN_VLSTDC<0>)))),
               If(TrueComps, No<246>(ForEach(CL, Eq(ZMN<0>* SumMWC_ZN<1>, SumZN<1>* ZN<0>* MWC<0>))))
                   .Else(ForEach(CL, Eq(ZMN<0>* MW, ZN<0>* MWC<0>))),
               If(All(ApparentComps, StdVolBasis),
                  No<248>(ForEach(Product(CL, FEED1), Eq(ZN<0>* SumZVLSTDN_VLSTDC<1>* VLSTDC<0>, Abs(ZVLSTDN<0>))))),
               // The component flows.
               If(All(CompBasis("Mole-Flow"), Not(AssayBlend)),
                  If(TrueComps, No<249>(ForEach(Product(FEED, CL), Eq(FCR<0>, SumFCR<1>* ZR_N<0>))))
                      .Else(ForEach(Product(FEED, IN_CL), Eq(FCR<0>, SumFCR<1>* IN_ZAt<0>))))
                   .Else(No<251>(ForEach(CL, Eq(FCN<0>, F* ZN<0>)))),
               If(All(CompBasis("Mass-Flow"), Not(AssayBlend)),
                  If(TrueComps, No<252>(ForEach(Product(CL, FEED), Eq(ZR_N<0>* SumFMCR_MWC<1>* MWC<0>, FMCR<0>))))
                      .Else(ForEach(Product(IN_CL, FEED, CL),
                                    Eq(IN_ZAt<0>, FMCR<0> / (MWC<0> * (0.00001 + SumFMCR_MWC<1>))))))
                   .Else(No<254>(ForEach(CL, Eq(FMCN<0>, FM* ZMN<0>)))),
               If(StdVolBasis,
                  If(All(CompBasis("StdVol-Flow"), Not(AssayBlend)),
                     If(TrueComps,
                        No<255>(ForEach(Product(CL, FEED), Eq(ZR_N<0>* SumFVLSTDCR_VLSTDC<1>* VLSTDC<0>, FVLSTDCR<0>))))
                         .Else(ForEach(Product(IN_CL, CL, FEED),
                                       Eq(IN_ZAt<0>* SumFVLSTDCR_VLSTDC<1>* VLSTDC<0>, FVLSTDCR<0>))))
                      .ElseIf(ApparentComps, No<257>(ForEach(FEED1, Eq(FVLSTDCN<0>, FVLSTD* ZVLSTDN<0>))))),
               // The composition by basis.
               If(CompBasis("Mole-Frac"),
                  If(AssayBlend, No<258>(Mixing<&S::Z, &S::ZR, &ASSAY::ZN, &BLEND::ZN>),
                     ForEach(Product(IN_CL, CL), Eq(IN_ZAt<0>* Max(SumZ<1>, 0.01), Z<0>)))
                      .ElseIf(TrueComps, ForEach(Product(CL, FEED), Eq(ZR_N<0>* Max(SumZR<1>, 0.01), ZR<0>)))
                      .Else(ForEach(Product(IN_CL, FEED), Eq(IN_ZAt<0>* Max(SumZR<1>, 0.01), ZR<0>))))
                   .ElseIf(CompBasis("Mass-Frac"),
                           If(AssayBlend, No<262>(Mixing<&S::ZM, &S::ZMR, &ASSAY::ZMN, &BLEND::ZMN>),
                              ForEach(Product(IN_CL, CL), Eq(IN_ZAt<0>* Max(SumZM_MWC<1>, kMassBound) * MWC<0>, ZM<0>)))
                               .ElseIf(TrueComps, ForEach(Product(CL, FEED),
                                                          Eq(ZR_N<0>* Max(SumZMR_MWC<1>, kMassBound) * MWC<0>, ZMR<0>)))
                               .Else(ForEach(Product(IN_CL, CL, FEED),
                                             Eq(IN_ZAt<0>* Max(SumZMR_MWC<1>, kMassBound) * MWC<0>, ZMR<0>))))
                   .ElseIf(
                       CompBasis("StdVol-Frac"),
                       If(AssayBlend, No<266>(Mixing<&S::ZVLSTD, &S::ZVLSTDR, &ASSAY::ZVLSTDN, &BLEND::ZVLSTDN>),
                          ForEach(Product(IN_CL, CL, FEED1), Eq(IN_ZAt<0>* SumZVLSTD_VLSTDC<1>* VLSTDC<0>, ZVLSTD<0>)))
                           .ElseIf(TrueComps,
                                   ForEach(Product(CL, FEED), Eq(ZR_N<0>* SumZVLSTDR_VLSTDC<1>* VLSTDC<0>, ZVLSTDR<0>)))
                           .Else(ForEach(Product(IN_CL, CL, FEED),
                                         Eq(IN_ZAt<0>* SumZVLSTDR_VLSTDC<1>* VLSTDC<0>, ZVLSTDR<0>))))
                   .ElseIf(All(CompBasis("Mole-Flow"), TotalFlowSpec),
                           If(AssayBlend, No<270>(Mixing<&S::FC, &S::FCR, &ASSAY::ZN, &BLEND::ZN>),
                              ForEach(CL, Eq(FC<0>, ZN<0>* SumFC<1>)))
                               .Else(ForEach(CL, Eq(FCN<0>, ZN<0>* F))))
                   .ElseIf(All(CompBasis("Mole-Flow"), Not(TotalFlowSpec)),
                           If(AssayBlend, No<273>(Mixing<&S::FC, &S::FCR, &ASSAY::ZN, &BLEND::ZN>),
                              ForEach(CL, Eq(FCN<0>, FC<0>)))
                               .ElseIf(TrueComps, Eq(FR, SumFCR<0>), ForEach(CL, Eq(FCN<0>, ZN<0>* F)))
                               .Else(ForEach(Product(CL, FEED), Eq(FCN<0>, FCR<0>))),
                           If(ApparentComps, No<278>(Eq(F, SumFCN<0>))))
                   .ElseIf(All(CompBasis("Mass-Flow"), TotalFlowSpec),
                           If(AssayBlend, No<279>(Mixing<&S::FMC, &S::FMCR, &ASSAY::ZMN, &BLEND::ZMN>),
                              ForEach(CL, Eq(FMC<0>, ZMN<0>* SumFMC<1>)))
                               .Else(ForEach(CL, Eq(FMCN<0>, ZMN<0>* FM))))
                   .ElseIf(All(CompBasis("Mass-Flow"), Not(TotalFlowSpec)),
                           If(AssayBlend, No<282>(Mixing<&S::FMC, &S::FMCR, &ASSAY::ZMN, &BLEND::ZMN>),
                              ForEach(CL, Eq(FMCN<0>, FMC<0>)))
                               .ElseIf(TrueComps, Eq(FMR, SumFMCR<0>), ForEach(CL, Eq(FMCN<0>, ZMN<0>* FM)))
                               .Else(ForEach(Product(CL, FEED), Eq(FMCN<0>, FMCR<0>))),
                           If(ApparentComps, No<287>(Eq(FM, SumFMCN<0>))))
                   .ElseIf(All(CompBasis("StdVol-Flow"), TotalFlowSpec),
                           If(AssayBlend, No<288>(Mixing<&S::FVLSTDC, &S::FVLSTDCR, &ASSAY::ZVLSTDN, &BLEND::ZVLSTDN>),
                              ForEach(FEED1, Eq(FVLSTDC<0>, SumFVLSTDC<1>* ZVLSTDN<0>)))
                               .ElseIf(ApparentComps, ForEach(FEED1, Eq(FVLSTDCN<0>, FVLSTD* ZVLSTDN<0>))))
                   .ElseIf(All(CompBasis("StdVol-Flow"), Not(TotalFlowSpec)),
                           If(AssayBlend, No<291>(Mixing<&S::FVLSTDC, &S::FVLSTDCR, &ASSAY::ZVLSTDN, &BLEND::ZVLSTDN>),
                              ForEach(FEED1, Eq(FVLSTDCN<0>, FVLSTDC<0>)))
                               .ElseIf(TrueComps, Eq(FVLSTDR, SumFVLSTDCR<0>))
                               .Else(ForEach(Product(FEED1, FEED), Eq(FVLSTDCN<0>, FVLSTDCR<0>))),
                           If(ApparentComps, No<295>(Eq(FVLSTD, SumFVLSTDCN<0>)))),
               // Concentrations and the specified fractions.
               If(All(TrueComps, CompBasis("Mole-Conc")), No<296>(ForEach(Product(FEED, CL), Eq(C<0>, ZR_N<0>* RHO_A))))
                   .Else(ForEach(Product(FEED, CL), Eq(C<0>, ZN<0>* RHO))),
               If(All(TrueComps, CompBasis("Mass-Conc")), ForEach(Product(FEED, CL), Eq(CM<0>, ZR_N<0>* MWC<0>* RHO_A)))
                   .Else(ForEach(Product(FEED, CL), Eq(CM<0>, ZMN<0>* RHOM))),
               If(Not(CompBasis("Mass-Frac")),
                  If(TrueComps,
                     No<300>(ForEach(Product(FEED, CL), Eq(ZMR<0>* SumMWC_ZR_N<1>, SumZR_N<1>* ZR_N<0>* MWC<0>))))
                      .Else(ForEach(Product(FEED, CL), Eq(ZMR<0>, ZMN<0>)))),
               If(Not(CompBasis("Mole-Frac")), If(TrueComps, No<302>(ForEach(Product(FEED, CL), Eq(ZR<0>, ZR_N<0>))))
                                                   .Else(ForEach(Product(FEED, CL), Eq(ZR<0>, ZN<0>)))),
               // The vapour fractions on the two bases, and the outlet's slip.
               If(VapourLiquid, No<304>(Eq(VFMR* SumMWC_INZ<0>, VFR* MWV* SumINZ<0>))),
               If(InletConnected, If(SlipMatched, No<305>(Eq(Out(&Port::SLIP), In(&Port::SLIP))))
                                      .Else(Residual(-1.0 + Out(&Port::SLIP))))
                   .Else(No<307>(Residual(-1.0 + Out(&Port::SLIP))))),
            // The connected inlet.
            If(InletConnected,
               If(All(TrueComps, Reversible), No<308>(Eq(FR, F_T*(1.0 - SumGEN<0>))),
                  ForEach(Product(CL, OUT_CL), Eq(FR* ZR_N<0>, F_T*(OUT_ZREVAt<0> - GEN<0>))),
                  Call<QVProc_PMOLWEIGHT, 143081328>(Elements(CL, ZR_N<0>), MW_A).WithList(path(&S::ComponentList))),
               If(Not(PassThrough("Cut")), No<311>(ForEach(CL, Eq(FCN<0>, F* ZN<0>))),
                  ForEach(CL, Eq(ZMN<0>* SumZN_MWC<1>, ZN<0>* MWC<0>)), ForEach(CL, Eq(FMCN<0>, FCN<0>* MWC<0>)),
                  Eq(FM, SumFMCN<0>), Eq(F, FV* RHO), No<316>(Eq(1.0, In(&Port::V) * RHO)),
                  If(FixedOrConnected<&S::FR>,
                     If(Reversible,
                        No<317>(Alternative<139>(
                            AtLeast(FR, 0),
                            Branch(If(TrueComps, Eq(F, F_T* In(&Port::AV))).Else(Eq(F, FR* In(&Port::AV)))),
                            Branch(If(TrueComps, Eq(F, F_T* Out(&Port::AVREV))).Else(Eq(F, FR* Out(&Port::AVREV)))))))
                         .Else(No<321>(Eq(F, FR* In(&Port::AV)))))
                      .Else(If(All(TrueComps, Reversible), No<322>(Eq(F_T, FR))).Else(Eq(F, FR))),
                  If(FixedOrConnected<&S::FMR>,
                     If(Reversible,
                        No<324>(Alternative<145>(AtLeast(FMR, 0), Branch(Eq(FM, FMR* In(&Port::AV))),
                                                 Branch(Eq(FM, FMR* Out(&Port::AVREV))))),
                        If(TrueComps, Eq(FMR, FR* MW_A)))
                         .Else(No<327>(Eq(FM, FMR* In(&Port::AV)))))
                      .Else(If(All(TrueComps, Reversible), No<328>(Eq(F_T* MW, FMR))).Else(Eq(FM, FMR))),
                  // The outlet's reverse-flow composition.
                  If(All(OutletFree, Reversible),
                     If(MassBasis,
                        If(AssayBlend, No<330>(Mixing<&S::ZM, &S::ZMR, &ASSAY::ZMN, &BLEND::ZMN>),
                           ForEach(Product(OUT_CL, CL),
                                   Eq(SumOUTZREV<1>* OUT_ZREVAt<0>*(MWC<0>* SumZM<1>), ZM<0>* SumMWC_OUTZREV<1>)))
                            .ElseIf(TrueComps, ForEach(Product(CL, FEED), Eq(SumOUTZREV<1>* ZR_N<0>*(MWC<0>* SumZMR<1>),
                                                                             ZMR<0>* SumMWC_OUTZREV<1>)))
                            .Else(ForEach(
                                Product(OUT_CL, CL, FEED),
                                Eq(SumOUTZREV<1>* OUT_ZREVAt<0>*(MWC<0>* SumZMR<1>), ZMR<0>* SumMWC_OUTZREV<1>))))
                         .Else(If(AssayBlend, No<334>(Mixing<&S::Z, &S::ZR, &ASSAY::ZN, &BLEND::ZN>),
                                  ForEach(Product(OUT_CL, CL), Eq(OUT_ZREVAt<0>* SumZ<1>, Z<0>)))
                                   .ElseIf(TrueComps, ForEach(Product(CL, FEED), Eq(ZR_N<0>* SumZR<1>, ZR<0>)))
                                   .Else(ForEach(Product(OUT_CL, FEED), Eq(OUT_ZREVAt<0>* SumZR<1>, ZR<0>)))),
                     No<338>(Residual(-1.0 + Out(&Port::AVREV)))),
                  If(SlipMatched, No<339>(Eq(Out(&Port::SLIP), In(&Port::SLIP))))
                      .Else(No<340>(Residual(-1.0 + Out(&Port::SLIP))))))));

// ------------------------------------------------------------ sensor link

using Sensor = std::remove_pointer_t<decltype(std::declval<S&>().SSENSOR.At(1))>;

// Group 145: an active sensor that computes the phase properties of a
// two-phase set, on a connected inlet, gives the stream its vapour
// fraction. The sensor's element is looked up: where it is missing the
// link does not hold.
inline constexpr auto SensorLink = [](S& s) {
  // A free inlet is ruled out because VF then comes from the flash sub-models, which exist only on
  // a free inlet; the sensor would be a second source for the same variable. Returning here also
  // spares inactive sensors the lookup.
  if (!Holds(s.SENSORACTIVE, "Yes") || Free(s.IN_F)) return false;
  // Looked up with At, which can answer with null, and not by calling the array with an index as
  // SubModel does. The condition has to be able to say no without the element being there.
  Sensor* sensor = s.SSENSOR.At(1);
  // The null test must stay first, as the two tests after it read the sensor. They make sure that
  // it covers a phase set with vapour and really computes phase properties, without which its VF
  // would be no result to link to.
  return sensor != nullptr &&
         brindle::StringInSet((*sensor->VALIDPHASES).String(), QV_StrSetValue(kTwoPhaseSets)) != 0 &&
         Holds(sensor->CALCPHASEPROPS, "Yes");
};
// The index is the constant 1, as there is no loop here to supply it. SensorLink has already found
// that element, so the equation is built only when it exists.
inline constexpr auto kSensorLink = Group(If(SensorLink, Eq(var(&S::VF), var(at(&S::SSENSOR, 1), &Sensor::VF))));

// ------------------------------------------------------------ solid substreams

inline constexpr auto SolidsPresent = [](S& s) { return Holds(s.SOLIDSPRESENT, "Yes"); };
// Compares the whole set value of NCSOLID with one fixed set value and asks only whether they
// differ; it neither counts the substreams nor looks for a particular one. CiPresent makes the
// same comparison for CISOLID, so the two must change together.
inline constexpr auto NcPresent = [](S& s) { return QV_SetValue(static_cast<unsigned short>(8)) != (*s.NCSOLID).v(); };
inline constexpr auto CiPresent = [](S& s) { return QV_SetValue(static_cast<unsigned short>(8)) != (*s.CISOLID).v(); };

// The substreams both ports carry, and each substream's link of X.
inline constexpr auto I_NC = Product(Integers(&S::OUT_P, &Port::NCSOLID), Integers(&S::IN_F, &Port::NCSOLID));
// An intersection, as for NC: if the outlet carries substreams {1, 2} and the inlet only {1}, the
// Pass statements are made for 1 alone, and the inlet is not read at a substream it lacks.
inline constexpr auto I_CI = Product(Integers(&S::OUT_P, &Port::CISOLID), Integers(&S::IN_F, &Port::CISOLID));
template <class Set, class M>
constexpr auto Pass(Set substreams, M member) {
  // In this loop ix<0> is the number of the substream, not a component, and it is the first key of
  // the port's array. The functions below keep it in that place and add their own keys behind it.
  return ForEach(substreams, Eq(Out(member, ix<0>), In(member, ix<0>)));
}
// For c in the components of both ports' list, OUT_P.X(i, c) - IN_F.X(i, c).
template <class Set, class M, class L>
constexpr auto PassComponents(Set substreams, M member, L list) {
  // list is a member of the port, so each port supplies its own component list and only components
  // in both are linked. The substream stays ix<0> and the component becomes ix<1>, in the key
  // order of the arrays.
  return ForEach(substreams, ForEach(Product(Strings(&S::OUT_P, list), Strings(&S::IN_F, list)),
                                     Eq(Out(member, ix<0>, ix<1>), In(member, ix<0>, ix<1>))));
}
// For k in the PSD positions both ports have: [1..PSD x intervals] each.
template <class Set, class M, class N, class G>
constexpr auto PassPsd(Set substreams, M member, N psds, G intervals) {
  // Takes the port as a member pointer so that one rule counts for both ports. The number of PSDs
  // is read from the port, while the number of intervals is the stream's and so the same for each.
  const auto positions = [psds, intervals](auto port) {
    // The 1LL makes the product a 64-bit one before the two counts are multiplied, so large counts
    // do not overflow an int. With 10 intervals, 2 PSDs give the positions 1 to 20.
    return OneTo([port, psds, intervals](S& s) { return 1LL * ((*(s.*port)).*psds).v() * (*(s.*intervals)).v(); });
  };
  // The product of the two ranges is the shorter one: an outlet with positions 1 to 20 and an
  // inlet with 1 to 10 are linked at 1 to 10. The PSDs lie one after another in the array, so this
  // covers the whole PSDs that both ports have.
  return ForEach(substreams, ForEach(Product(positions(&S::OUT_P), positions(&S::IN_F)),
                                     Eq(Out(member, ix<0>, ix<1>), In(member, ix<0>, ix<1>))));
}
// For c in the attribute's components and a in its attributes,
// OUT_P.X(i, c, a) - IN_F.X(i, c, a).
template <class Set, class M, class Comps, class Atts>
constexpr auto PassAttribute(Set substreams, M member, Comps comps, Atts atts) {
  // Here the component and attribute lists come from the stream and not from the ports, so nothing
  // is intersected below the substream. Both ports must have an entry for each listed pair. The
  // loops are three deep, and the keys ix<0>, ix<1>, ix<2> follow their nesting.
  return ForEach(substreams, ForEach(Strings(comps), ForEach(Strings(atts), Eq(Out(member, ix<0>, ix<1>, ix<2>),
                                                                               In(member, ix<0>, ix<1>, ix<2>)))));
}
// An attribute array of substream 1 as a procedure argument: components
// by attributes, the components running fastest.
template <class M, class Comps, class Atts>
constexpr auto AttributeArgument(M member, Comps comps, Atts atts) {
  // The substream is the constant 1, so the indices start with the component at ix<0> and the
  // attribute at ix<1>, one lower than in PassAttribute. For components c1, c2 and attributes a1,
  // a2 the values run (c1,a1), (c2,a1), (c1,a2), (c2,a2); swapping the two lists would pass a
  // transposed table.
  return Columns(Strings(comps), Strings(atts), Out(member, 1, ix<0>, ix<1>));
}

// The property procedures of substream 1: the NC ones from the inlet's
// temperature, the pressure, the outlet's mass fractions and the four
// analyses; the CI ones from the temperature, the pressure and the mole
// fractions.
inline constexpr auto kNcInputs =
    MakeTuple(In(&Port::T_NC, 1), P, Elements(Strings(&S::OUT_P, &Port::NCSOLIDS), Out(&Port::ZM_NC, 1, ix<0>)),
              AttributeArgument(&Port::PROXANAL, &S::PROXANALCOMPS, &S::PROXANALATTS),
              AttributeArgument(&Port::ULTANAL, &S::ULTANALCOMPS, &S::ULTANALATTS),
              AttributeArgument(&Port::SULFANAL, &S::SULFANALCOMPS, &S::SULFANALATTS),
              AttributeArgument(&Port::GENANAL, &S::GENANALCOMPS, &S::GENANALATTS));
// The temperature is read at the inlet but the fractions at the outlet, over the outlet's own
// list. PassComponents ties those fractions to the inlet's for the components both ports have. One
// tuple serves the enthalpy and the density call, so both see the same state.
inline constexpr auto kCiInputs =
    MakeTuple(In(&Port::T_CI, 1), P, Elements(Strings(&S::OUT_P, &Port::CISOLIDS), Out(&Port::Z_CI, 1, ix<0>)));
// Each procedure takes the shared inputs followed by one output, so the output is appended as the
// last argument and the tuple is then spread into the call. CallId has to be given for each use,
// as the two calls on the same inputs carry different ones. The density results feed the volume
// statements in kSolids: a RHO_CI of 4 gives V_CI = 1 / 4 = 0.25.
template <class Decl, int CallId, class Inputs, class Output, class List>
constexpr auto SolidProperty(Inputs inputs, Output output, List list) {
  return Apply([](auto... a) { return Call<Decl, CallId>(a...); }, Concat(inputs, MakeTuple(output)))
      .WithList(path(list));
}

// Group 146: the NC and then the CI substream. An unconnected inlet gives
// the outlet's substream its enthalpy and density from the property
// procedures; a connected one passes its enthalpy and volume on. Flow,
// temperature, composition, PSD and attributes always pass on.
inline constexpr auto kSolids = Group(If(
    SolidsPresent,
    If(NcPresent,
       If(InletFree,
          No<342>(SolidProperty<QVProc_PENTH_MASS_NCSOLID, 143133912>(kNcInputs, Out(&Port::HM_NC, 1), &S::NCSOLIDS)),
          SolidProperty<QVProc_PDENS_MASS_NCSOLID, 143134928>(kNcInputs, var(&S::RHOM_NC), &S::NCSOLIDS),
          ForEach(Integers(&S::OUT_P, &Port::NCSOLID), Eq(Out(&Port::VM_NC, ix<0>), 0.001 / var(&S::RHOM_NC))))
           .Else(No<345>(Pass(I_NC, &Port::HM_NC)), Pass(I_NC, &Port::VM_NC)),
       No<347>(Pass(I_NC, &Port::FM_NC)), Pass(I_NC, &Port::T_NC), PassComponents(I_NC, &Port::ZM_NC, &Port::NCSOLIDS),
       PassPsd(I_NC, &Port::PSD_NC, &Port::PSDNC, &S::NINTERVALSNC),
       PassAttribute(I_NC, &Port::PROXANAL, &S::PROXANALCOMPS, &S::PROXANALATTS),
       PassAttribute(I_NC, &Port::ULTANAL, &S::ULTANALCOMPS, &S::ULTANALATTS),
       PassAttribute(I_NC, &Port::GENANAL, &S::GENANALCOMPS, &S::GENANALATTS),
       PassAttribute(I_NC, &Port::SULFANAL, &S::SULFANALCOMPS, &S::SULFANALATTS)),
    If(CiPresent,
       If(InletFree,
          No<355>(SolidProperty<QVProc_PENTH_MOL_CISOL, 143141944>(kCiInputs, Out(&Port::H_CI, 1), &S::CISOLIDS)),
          SolidProperty<QVProc_PDENS_MOL_CISOL, 143142568>(kCiInputs, var(&S::RHO_CI), &S::CISOLIDS),
          ForEach(Integers(&S::OUT_P, &Port::CISOLID), Eq(Out(&Port::V_CI, ix<0>), 1 / var(&S::RHO_CI))))
           .Else(No<358>(Pass(I_CI, &Port::H_CI)), Pass(I_CI, &Port::V_CI)),
       No<360>(Pass(I_CI, &Port::F_CI)), Pass(I_CI, &Port::T_CI), PassComponents(I_CI, &Port::Z_CI, &Port::CISOLIDS),
       PassPsd(I_CI, &Port::PSD_CI, &Port::PSDCI, &S::NINTERVALSCI),
       No<364>(PassAttribute(I_CI, &Port::CAUSR1, &S::CAUSR1COMPS, &S::CAUSRATTS)),
       PassAttribute(I_CI, &Port::CAUSR2, &S::CAUSR2COMPS, &S::CAUSRATTS),
       PassAttribute(I_CI, &Port::CAUSR3, &S::CAUSR3COMPS, &S::CAUSRATTS),
       PassAttribute(I_CI, &Port::CAUSR4, &S::CAUSR4COMPS, &S::CAUSRATTS),
       PassAttribute(I_CI, &Port::CAUSR5, &S::CAUSR5COMPS, &S::CAUSRATTS),
       PassAttribute(I_CI, &Port::CAUSRA, &S::CAUSRACOMPS, &S::CAUSRATTS),
       PassAttribute(I_CI, &Port::CAUSRB, &S::CAUSRBCOMPS, &S::CAUSRATTS),
       PassAttribute(I_CI, &Port::CAUSRC, &S::CAUSRCCOMPS, &S::CAUSRATTS),
       PassAttribute(I_CI, &Port::CAUSRD, &S::CAUSRDCOMPS, &S::CAUSRATTS),
       No<373>(PassAttribute(I_CI, &Port::CAUSRE, &S::CAUSRECOMPS, &S::CAUSRATTS)))));

// ------------------------------------------------------------ the table

// The table. Groups 1 to 101: the forward sub-models at the stream's state and the
// inlet's composition and enthalpy; groups 102 to 143: the reverse ones at
// the outlet's reverse-flow state.
inline constexpr auto kEquations = Table(
    PSOL.Link(&SOL::T, T), PSOL.Link(&SOL::P, P), PSOL.LinkEach(&SOL::X, IN_CL, IN_Z), PSOL.Link(&SOL::H, IN_H),
    PSOL.Link(&SOL::RHO, Own<&S::RHO>), PVAP.Link(&VAP::T, T), PVAP.Link(&VAP::P, P),
    PVAP.LinkEach(&VAP::Y, IN_CL, IN_Z), PVAP.Link(&VAP::H, IN_H), PVAP.Link(&VAP::RHO, Own<&S::RHO>),
    PEVAP.Link(&EFL::T, T), PEVAP.Link(&EFL::P, P), PEVAP.LinkEach(&EFL::Y, IN_CL, IN_Z), PEVAP.Link(&EFL::HV, IN_H),
    PEVAP.Link(&EFL::RHOV, Own<&S::RHO>), PLIQ.Link(&LIQ::T, T), PLIQ.Link(&LIQ::P, P),
    PLIQ.LinkEach(&LIQ::X, IN_CL, IN_Z), PLIQ.Link(&LIQ::H, IN_H), PLIQ.Link(&LIQ::RHO, Own<&S::RHO>),
    PELIQ.Link(&EFL::T, T), PELIQ.Link(&EFL::P, P), PELIQ.LinkEach(&EFL::XS, IN_CL, IN_Z),
    PELIQ.Link(&EFL::RHOLS, Own<&S::RHO>), PELIQ.Link(&EFL::RHOL, Own<&S::RHO_A>), PELIQ.Link(&EFL::HLS, IN_H),
    PELIQ.LinkEach(&EFL::GEN, CL, OwnAt<&S::GEN>), PLIQW.Link(&LWE::T, T), PLIQW.Link(&LWE::P, P),
    PLIQW.LinkEach(&LWE::Z, IN_CL, IN_Z), PLIQW.LinkEach(&LWE::X1, Components<&S::L1COMPS>, OwnAt<&S::X1>),
    PLIQW.LinkEach(&LWE::X2, Components<&S::L2COMPS>, OwnAt<&S::X2>), PLIQW.Link(&LWE::LF1, Own<&S::LF1>),
    PLIQW.Link(&LWE::LF2, Own<&S::LF2>), PLIQW.Link(&LWE::H, IN_H), PLIQW.Link(&LWE::RHOL1, Own<&S::RHOL1>),
    PLIQW.Link(&LWE::RHOL2, Own<&S::RHOL2>), PLIQW.Link(&LWE::MWL1, Own<&S::MWL1>),
    PLIQW.Link(&LWE::MWL2, Own<&S::MWL2>), PFLASH2.Link(&FL2::T, T), PFLASH2.Link(&FL2::P, P),
    PFLASH2.LinkEach(&FL2::Z, IN_CL, IN_Z), PFLASH2.LinkEach(&FL2::X, Components<&S::LCOMPS>, OwnAt<&S::X>),
    PFLASH2.LinkEach(&FL2::Y, Components<&S::VCOMPS>, OwnAt<&S::Y>), PFLASH2.Link(&FL2::VF, Own<&S::VF>),
    PFLASH2.Link(&FL2::VFR, Own<&S::VFR>), PFLASH2.Link(&FL2::LF, Own<&S::LF>), PFLASH2.Link(&FL2::H, IN_H),
    PFLASH2.Link(&FL2::RHOV, Own<&S::RHOV>), PFLASH2.Link(&FL2::RHOL, Own<&S::RHOL>),
    PFLASH2.Link(&FL2::MWV, Own<&S::MWV>), PFLASH2.Link(&FL2::MWL, Own<&S::MWL>), PEFLASH2.Link(&EFL::T, T),
    PEFLASH2.Link(&EFL::P, P), PEFLASH2.LinkEach(&EFL::ZT, IN_CL, IN_Z),
    PEFLASH2.LinkEach(&EFL::XS, Components<&S::LCOMPS>, OwnAt<&S::X>),
    PEFLASH2.LinkEach(&EFL::Y, Components<&S::VCOMPS>, OwnAt<&S::Y>), PEFLASH2.Link(&EFL::VF, Own<&S::VF>),
    PEFLASH2.Link(&EFL::VFR, Own<&S::VFR>), PEFLASH2.Link(&EFL::LSF, Own<&S::LF>), PEFLASH2.Link(&EFL::HT, IN_H),
    PEFLASH2.Link(&EFL::RHOV, Own<&S::RHOV>), PEFLASH2.Link(&EFL::RHOLS, Own<&S::RHOL>),
    PEFLASH2.Link(&EFL::RHOL, Own<&S::RHO_A>), PEFLASH2.Link(&EFL::MWV, Own<&S::MWV>),
    PEFLASH2.Link(&EFL::MWLS, Own<&S::MWL>), PEFLASH2.LinkEach(&EFL::GEN, CL, OwnAt<&S::GEN>),
    PFLASH2W.Link(&FL2W::T, T), PFLASH2W.Link(&FL2W::P, P), PFLASH2W.LinkEach(&FL2W::Z, IN_CL, IN_Z),
    PFLASH2W.LinkEach(&FL2W::X1, Components<&S::L1COMPS>, OwnAt<&S::X1>),
    PFLASH2W.LinkEach(&FL2W::X2, Components<&S::L2COMPS>, OwnAt<&S::X2>),
    PFLASH2W.LinkEach(&FL2W::Y, Components<&S::VCOMPS>, OwnAt<&S::Y>), PFLASH2W.Link(&FL2W::VF, Own<&S::VF>),
    PFLASH2W.Link(&FL2W::VFR, Own<&S::VFR>), PFLASH2W.Link(&FL2W::LF1, Own<&S::LF1>),
    PFLASH2W.Link(&FL2W::LF2, Own<&S::LF2>), PFLASH2W.Link(&FL2W::H, IN_H), PFLASH2W.Link(&FL2W::RHOV, Own<&S::RHOV>),
    PFLASH2W.Link(&FL2W::RHOL1, Own<&S::RHOL1>), PFLASH2W.Link(&FL2W::RHOL2, Own<&S::RHOL2>),
    PFLASH2W.Link(&FL2W::MWV, Own<&S::MWV>), PFLASH2W.Link(&FL2W::MWL1, Own<&S::MWL1>),
    PFLASH2W.Link(&FL2W::MWL2, Own<&S::MWL2>), PFLASH3.Link(&FL3::T, T), PFLASH3.Link(&FL3::P, P),
    PFLASH3.LinkEach(&FL3::Z, IN_CL, IN_Z), PFLASH3.LinkEach(&FL3::X1, Components<&S::L1COMPS>, OwnAt<&S::X1>),
    PFLASH3.LinkEach(&FL3::X2, Components<&S::L2COMPS>, OwnAt<&S::X2>),
    PFLASH3.LinkEach(&FL3::Y, Components<&S::VCOMPS>, OwnAt<&S::Y>), PFLASH3.Link(&FL3::VF, Own<&S::VF>),
    PFLASH3.Link(&FL3::VFR, Own<&S::VFR>), PFLASH3.Link(&FL3::LF1, Own<&S::LF1>), PFLASH3.Link(&FL3::LF2, Own<&S::LF2>),
    PFLASH3.Link(&FL3::H, IN_H), PFLASH3.Link(&FL3::RHOV, Own<&S::RHOV>), PFLASH3.Link(&FL3::RHOL1, Own<&S::RHOL1>),
    PFLASH3.Link(&FL3::RHOL2, Own<&S::RHOL2>), PFLASH3.Link(&FL3::MWV, Own<&S::MWV>),
    PFLASH3.Link(&FL3::MWL1, Own<&S::MWL1>), PFLASH3.Link(&FL3::MWL2, Own<&S::MWL2>), PSOL_REV.Link(&SOL::T, OUT_TREV),
    PSOL_REV.Link(&SOL::P, P), PSOL_REV.LinkEach(&SOL::X, OUT_CL, OUT_ZREV), PSOL_REV.Link(&SOL::H, OUT_HREV),
    PVAP_REV.Link(&VAP::T, OUT_TREV), PVAP_REV.Link(&VAP::P, P), PVAP_REV.LinkEach(&VAP::Y, OUT_CL, OUT_ZREV),
    PVAP_REV.Link(&VAP::H, OUT_HREV), PEVAP_REV.Link(&EFL::T, OUT_TREV), PEVAP_REV.Link(&EFL::P, P),
    PEVAP_REV.LinkEach(&EFL::Y, OUT_CL, OUT_ZREV), PEVAP_REV.Link(&EFL::HV, OUT_HREV), PLIQ_REV.Link(&LIQ::T, OUT_TREV),
    PLIQ_REV.Link(&LIQ::P, P), PLIQ_REV.LinkEach(&LIQ::X, OUT_CL, OUT_ZREV), PLIQ_REV.Link(&LIQ::H, OUT_HREV),
    PELIQ_REV.Link(&EFL::T, OUT_TREV), PELIQ_REV.Link(&EFL::P, P), PELIQ_REV.LinkEach(&EFL::XS, OUT_CL, OUT_ZREV),
    PELIQ_REV.Link(&EFL::HLS, OUT_HREV), PELIQ_REV.LinkEach(&EFL::GEN, CL, OwnAt<&S::GEN>),
    PLIQW_REV.Link(&LWE::T, OUT_TREV), PLIQW_REV.Link(&LWE::P, P), PLIQW_REV.LinkEach(&LWE::Z, OUT_CL, OUT_ZREV),
    PLIQW_REV.Link(&LWE::H, OUT_HREV), PFLASH2_REV.Link(&FL2::T, OUT_TREV), PFLASH2_REV.Link(&FL2::P, P),
    PFLASH2_REV.LinkEach(&FL2::Z, OUT_CL, OUT_ZREV), PFLASH2_REV.Link(&FL2::H, OUT_HREV),
    PEFLASH2_REV.Link(&EFL::T, OUT_TREV), PEFLASH2_REV.Link(&EFL::P, P),
    PEFLASH2_REV.LinkEach(&EFL::ZT, OUT_CL, OUT_ZREV), PEFLASH2_REV.Link(&EFL::HT, OUT_HREV),
    PEFLASH2_REV.LinkEach(&EFL::GEN, CL, OwnAt<&S::GEN>), PFLASH2W_REV.Link(&FL2W::T, OUT_TREV),
    PFLASH2W_REV.Link(&FL2W::P, P), PFLASH2W_REV.LinkEach(&FL2W::Z, OUT_CL, OUT_ZREV),
    PFLASH2W_REV.Link(&FL2W::H, OUT_HREV), PFLASH3_REV.Link(&FL3::T, OUT_TREV), PFLASH3_REV.Link(&FL3::P, P),
    PFLASH3_REV.LinkEach(&FL3::Z, OUT_CL, OUT_ZREV), PFLASH3_REV.Link(&FL3::H, OUT_HREV), kMain, kSensorLink, kSolids);
// Catches a link or statement that was added or dropped without the numbering being adjusted. The
// groups are 143 links plus kMain, kSensorLink and kSolids. The numbers are 143 for the links, 197
// for the main group (144 to 340), 1 for the sensor and 32 for the solids (342 to 373), together
// 373. Two links that change places leave both totals as they are, so the order is not checked
// here.
static_assert(decltype(kEquations)::groups == 146 && decltype(kEquations)::numbers == 373);

}  // namespace brindle::material_stream
