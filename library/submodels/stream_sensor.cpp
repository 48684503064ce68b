// The stream sensor's equations (92 groups) and assignments.
//
// Group 1 fixes T, group 2 ZPROPS; groups 3 to 80 link the sensor to the
// one property sub-model its valid phases select (each group one link,
// element 1 of the array, component links over the components the two
// lists share); group 81 gives the mixture molar weight and densities;
// groups 82 to 90 the true composition, the petroleum properties and the
// pH by name in PROPERTYLIST; group 91 the cumulative flows, integrated
// while the run is dynamic (the solution mode is not 1) and decaying to 0
// in the steady state; group 92 the polymer attributes' links.
#include "submodels/stream_sensor.h"

#include <type_traits>
#include <utility>

#include "frame/equations/set_functions.h"
#include "frame/equations/notices.h"
#include "frame/equations/time.h"
#include "frame/print.h"
#include "procedures/composition.h"
#include "procedures/helpers.h"
#include "procedures/properties.h"
#include "properties/family.h"

using namespace brindle::st;
using brindle::props::TextIs;

namespace {
using S = QV_STRMSENSOR;

// Switches, compared ignoring case.
constexpr auto calcPhaseProps = [](S& m) { return TextIs(m.CALCPHASEPROPS, "Yes"); };
// The returned predicate keeps only the pointer to the text, so the text must outlive the tables;
// the calls here pass string literals. The configuration is read from the model each time the
// predicate runs.
constexpr auto phases = [](const char* value) { return [value](S& m) { return TextIs(m.VALIDPHASES, value); }; };
// PROPPHASE alone does not settle which composition is wanted: "Liquid" means X with one liquid
// and a mean of X1 and X2 with two, so propertyComposition combines this test with the
// configuration.
constexpr auto propPhase = [](const char* value) { return [value](S& m) { return TextIs(m.PROPPHASE, value); }; };
// VALIDPHASES is a configuration with two liquids.
constexpr auto twoLiquids = [](S& m) {
  // The text can be null, so it is tested before the set search; a null text counts as not having
  // two liquids.
  const char* text = (*m.VALIDPHASES).String();
  return text != nullptr &&
         brindle::StringInSet(text, QV_StrSetValue("Liquid-FreeWater\"Vapor-Liquid-FreeWater\"Vapor-Liquid-Liquid\"")) !=
             0;
};
// PROPERTYLIST holds the name.
constexpr auto listed = [](const char* name) {
  // A name given to this switch must also stand in VALIDPROPERTIES, which statement 9 fills.
  // Otherwise ReportUnknownProperties would warn that the name asks for nothing although its group
  // is active.
  return [name](S& m) { return brindle::StringInSet(name, m.PROPERTYLIST.v()) != 0; };
};
// A name in PROPERTYLIST that is none of VALIDPROPERTIES asks for nothing:
// said at set-up, one warning per name.
void ReportUnknownProperties(S& m) {
  // Next() comes before the first read, as the iterator has no current name until it has been
  // advanced.
  QV_StringSetIter it{QV_SetValue(m.PROPERTYLIST.v())};
  while (it.Next()) {
    // Known names are passed over in silence. An unknown one is printed and the loop goes on, so
    // one bad name neither stops the set-up nor hides the next.
    if (brindle::StringInSet(it.fv(), m.VALIDPROPERTIES.v()) != 0) continue;
    brindle::XjPrint(-1,
                     "STRMSENSOR: PROPERTYLIST names \"%s\", which is none of its valid properties (VALIDPROPERTIES "
                     "lists them); it asks for nothing\n",
                     it.fv());
  }
}
// The configuration's sub-model is in use: VALIDPHASES names it and phase
// properties are on.
constexpr auto selects = [](const char* value) {
  // The links, the internal sets and the FLASHBASIS statements share this one test, so an element
  // is linked under the same condition that its set is built on. With CALCPHASEPROPS at "No", as
  // statement 10 sets it, no configuration is selected.
  return [value](S& m) { return TextIs(m.VALIDPHASES, value) && TextIs(m.CALCPHASEPROPS, "Yes"); };
};
// Guards both the polymer equations of group 92 and statements 40 to 49, so a sub-model is
// switched to polymer properties under the same condition as its attributes are linked.
constexpr auto polymerCase = [](S& m) {
  return TextIs(m.POLYMER_IN_STREAM, "Yes") && TextIs(m.CALCPHASEPROPS, "Yes");
};

constexpr auto CL = Strings(&S::ComponentList);
constexpr auto T = var(&S::T);
// The flash temperature is what the sub-models are linked to. T follows it only while phase
// properties are on; otherwise T follows TSTREAM and these links are absent.
constexpr auto TFLASH = var(&S::TFLASH);
constexpr auto P = var(&S::P);
constexpr auto F = var(&S::F);
constexpr auto VF = var(&S::VF);
constexpr auto LF1 = var(&S::LF1);
constexpr auto LF2 = var(&S::LF2);
constexpr auto MW = var(&S::MW);
constexpr auto RHO = var(&S::RHO);
constexpr auto RHOV = var(&S::RHOV);
constexpr auto RHOL = var(&S::RHOL);
constexpr auto RHOL1 = var(&S::RHOL1);
constexpr auto RHOL2 = var(&S::RHOL2);
// Divides 3600 in perHour, so it must not be 0. Statement 8 copies it from GLOBALTIMESCALER.
constexpr auto TIMESCALER = var(&S::TIMESCALER);
// Filled by the PSOLMODE call in cumulativeFlows and tested there to choose between integrating
// and decaying.
constexpr auto SOLMODE = var(&S::SOLMODE);
constexpr auto TRUE_VF = var(&S::TRUE_VF);
constexpr auto TRUE_SF = var(&S::TRUE_SF);
constexpr auto TRUETOTALFLOW = var(&S::TRUETOTALFLOW);
constexpr auto TRUETOTALLIQUIDFLOW = var(&S::TRUETOTALLIQUIDFLOW);
constexpr auto FVCUM = var(&S::FVCUM);
// The element type of one of the sensor's sub-model arrays.
template <auto Array>
using ElementOf = std::remove_reference_t<decltype((std::declval<S&>().*Array)(1))>;

// The element of a component array at the index of the innermost loop.
template <class M>
constexpr auto c(M member) {
  // Index 0 is right where the component loop or sum stands alone, as in the uses below. In
  // Links::each the component loop is nested inside the loop over the array's element, so the
  // component is at<1> there and this helper does not fit.
  return var(at<0>(member));
}

// ------------------------------------------------------------ links

// The links of one configuration's sub-model: each a group of its own, for
// element 1 of the array while the configuration is selected, the element's
// variable less the sensor's.
template <class Array, class Cond>
struct Links {
  // A pointer to the sensor's array member, not the array itself, so that the links can be built
  // as constants before a model exists.
  Array array;
  Cond cond;
  template <class V, class W>
  constexpr auto scalar(V element, W own) const {
    // The loop over Selected(cond) yields the array index only while the configuration is in use,
    // and ix<0> is that index. While another configuration is chosen the group yields no equation,
    // so the absent element is not touched.
    return Group(ForEach(Selected(cond), Eq(var(at(array, ix<0>), element), var(own))));
  }
  template <class V, class W>
  constexpr auto each(V element, W own) const {
    // The product of the two lists is what they have in common: with A, B, C in the sub-model and
    // B, C, D in the sensor, equations arise for B and C only. Index 0 is the array element and
    // index 1 the component, on both sides of the equation.
    return Group(ForEach(Selected(cond), ForEach(Product(Strings(at(array, ix<0>), &S::ComponentList), CL),
                                                 Eq(var(at(array, ix<0>), at<1>(element)), var(at<1>(own))))));
  }
};
template <class Array>
constexpr auto LinksOf(Array array, const char* value) {
  // The condition is built once and shared by all links of the configuration. Its type is a
  // lambda's and has no name, hence the decltype.
  auto cond = selects(value);
  return Links<Array, decltype(cond)>{array, cond};
}

// A single-phase model: its composition is the stream's.
template <class E, class Array, class Composition>
constexpr auto SinglePhaseLinks(Array array, const char* value, Composition composition) {
  // The composition is a parameter because the vapour model calls it Y and the liquid model X.
  // Each call makes six groups: 3 to 8 for the vapour, 9 to 14 for the liquid.
  const auto l = LinksOf(array, value);
  // RHO and MW are linked directly here, which is why the mixture group has no branch for the
  // single-phase configurations; a branch there would determine them twice.
  return MakeTuple(l.scalar(&E::T, &S::TFLASH), l.scalar(&E::P, &S::P), l.each(composition, &S::Z),
                   l.scalar(&E::H, &S::H), l.scalar(&E::RHO, &S::RHO), l.scalar(&E::MW, &S::MW));
}

// Fourteen groups, 15 to 28. The sub-model's overall density and molar weight are not linked: the
// mixture group works them out from LF1, RHOL1, RHOL2 and the composition.
constexpr auto LiquidFreeWaterLinks() {
  using E = QV_PROPS_LWE;
  const auto l = LinksOf(&S::PLIQW, "Liquid-FreeWater");
  return MakeTuple(l.scalar(&E::T, &S::TFLASH), l.scalar(&E::P, &S::P), l.each(&E::Z, &S::Z), l.each(&E::X1, &S::X1),
                   l.each(&E::X2, &S::X2), l.scalar(&E::LF1, &S::LF1), l.scalar(&E::LF2, &S::LF2),
                   l.scalar(&E::H, &S::H), l.scalar(&E::HL1, &S::HL1), l.scalar(&E::HL2, &S::HL2),
                   l.scalar(&E::RHOL1, &S::RHOL1), l.scalar(&E::RHOL2, &S::RHOL2), l.scalar(&E::MWL1, &S::MWL1),
                   l.scalar(&E::MWL2, &S::MWL2));
}

// Fourteen groups, 29 to 42. As with the free-water liquid, RHO and MW are left to the mixture
// group.
constexpr auto TwoPhaseLinks() {
  using E = QV_PROPS_FLASH2;
  const auto l = LinksOf(&S::PFLASH2, "Vapor-Liquid");
  return MakeTuple(l.scalar(&E::T, &S::TFLASH), l.scalar(&E::P, &S::P), l.each(&E::Z, &S::Z), l.each(&E::X, &S::X),
                   l.each(&E::Y, &S::Y), l.scalar(&E::VF, &S::VF), l.scalar(&E::LF, &S::LF), l.scalar(&E::H, &S::H),
                   l.scalar(&E::HL, &S::HL), l.scalar(&E::HV, &S::HV), l.scalar(&E::RHOV, &S::RHOV),
                   l.scalar(&E::RHOL, &S::RHOL), l.scalar(&E::MWV, &S::MWV), l.scalar(&E::MWL, &S::MWL));
}

// The two configurations of a vapour and two liquids link the same
// nineteen variables.
template <class E, class Array>
constexpr auto ThreePhaseLinks(Array array, const char* value) {
  // Nineteen groups for each call: 43 to 61 with free water and 62 to 80 with two liquids. Sharing
  // the template requires both element types to have the same member names.
  const auto l = LinksOf(array, value);
  return MakeTuple(l.scalar(&E::T, &S::TFLASH), l.scalar(&E::P, &S::P), l.each(&E::Z, &S::Z), l.each(&E::X1, &S::X1),
                   l.each(&E::X2, &S::X2), l.each(&E::Y, &S::Y), l.scalar(&E::VF, &S::VF), l.scalar(&E::LF1, &S::LF1),
                   l.scalar(&E::LF2, &S::LF2), l.scalar(&E::H, &S::H), l.scalar(&E::HL1, &S::HL1),
                   l.scalar(&E::HL2, &S::HL2), l.scalar(&E::HV, &S::HV), l.scalar(&E::RHOV, &S::RHOV),
                   l.scalar(&E::RHOL1, &S::RHOL1), l.scalar(&E::RHOL2, &S::RHOL2), l.scalar(&E::MWV, &S::MWV),
                   l.scalar(&E::MWL1, &S::MWL1), l.scalar(&E::MWL2, &S::MWL2));
}

// ------------------------------------------------------------ groups

constexpr auto temperature = Group(If(calcPhaseProps, Eq(T, TFLASH)).Else(Eq(T, var(&S::TSTREAM))));

// One equation for each component, so whichever branch of propertyComposition applies determines
// the whole of ZPROPS.
template <class M>
constexpr auto zpropsFrom(M member) {
  return ForEach(CL, Eq(c(&S::ZPROPS), c(member)));
}
// The first matching branch wins. With two liquids, "Liquid" takes the mean weighted by phase
// fraction: LF1 0.3, LF2 0.1, X1 0.2 and X2 0.6 give 0.4 * ZPROPS = 0.12, so ZPROPS is 0.3. The
// equation is multiplied out to avoid dividing by LF1 + LF2, which may be 0.
constexpr auto propertyComposition = Group(
    If([](S& m) {
      // Without phase properties Y, X, X1 and X2 have no link to a sub-model, and in a
      // single-phase configuration the stream is the phase. Z is therefore taken whatever
      // PROPPHASE says: "Vapor" with "Liquid-Only" still gives Z.
      return !calcPhaseProps(m) || phases("Vapor-Only")(m) || phases("Liquid-Only")(m) || propPhase("Total")(m);
    }, zpropsFrom(&S::Z))
        .ElseIf(propPhase("Vapor"), zpropsFrom(&S::Y))
        .ElseIf([](S& m) { return propPhase("1st liquid")(m) && twoLiquids(m); }, zpropsFrom(&S::X1))
        .ElseIf([](S& m) { return propPhase("2nd liquid")(m) && twoLiquids(m); }, zpropsFrom(&S::X2))
        .ElseIf([](S& m) { return propPhase("Liquid")(m) && phases("Vapor-Liquid")(m); }, zpropsFrom(&S::X))
        .ElseIf([](S& m) { return propPhase("Liquid")(m) && twoLiquids(m); },
                ForEach(CL, Residual((LF1 + LF2) * c(&S::ZPROPS) - (LF1 * c(&S::X1) + LF2 * c(&S::X2))))));

// The stream's molar weight, one sum for each phase configuration (Id the
// number of its set function), and a liquid's (or the vapour's) mass
// density.
template <long Id>
constexpr auto molarWeightSum = Sum(CL, c(&S::MWC) * c(&S::Z));
// The formula is the same for each Id; only the number differs, so that each configuration's sum
// keeps its own set function, the Sigma members at the end.
template <long Id>
constexpr auto streamMolarWeight = Eq(MW, molarWeightSum<Id>);
template <class D, class R, class W>
constexpr auto massDensity(D rhom, R rho, W mw) {
  // Molar density times molar weight: 50 and 18 give a mass density of 900.
  return Eq(var(rhom), var(rho) * var(mw));
}
// The molar volumes of the phases add up, so 1 / RHO is the sum of each fraction over its density:
// VF 0.5, RHOV 0.1 and RHOL 10 give 5 + 0.05 and RHO about 0.198. The last phase's fraction is
// written as 1 less the others. The closing RHOM equation stands outside the choice of
// configuration and so also serves the single-phase ones.
constexpr auto mixture = Group(If(
    calcPhaseProps,
    If(phases("Liquid-FreeWater"), streamMolarWeight<142699224>, Eq(1, RHO * (LF1 / RHOL1 + (1 - LF1) / RHOL2)),
       massDensity(&S::RHOML1, &S::RHOL1, &S::MWL1), massDensity(&S::RHOML2, &S::RHOL2, &S::MWL2))
        .ElseIf(phases("Vapor-Liquid"), streamMolarWeight<142701984>, Eq(1, RHO * (VF / RHOV + (1 - VF) / RHOL)),
                massDensity(&S::RHOML, &S::RHOL, &S::MWL), massDensity(&S::RHOMV, &S::RHOV, &S::MWV))
        .ElseIf([](S& m) { return phases("Vapor-Liquid-Liquid")(m) || phases("Vapor-Liquid-FreeWater")(m); },
                streamMolarWeight<142704744>, Eq(1, RHO * (VF / RHOV + LF1 / RHOL1 + (1 - VF - LF1) / RHOL2)),
                massDensity(&S::RHOML1, &S::RHOL1, &S::MWL1), massDensity(&S::RHOML2, &S::RHOL2, &S::MWL2),
                massDensity(&S::RHOMV, &S::RHOV, &S::MWV)),
    Eq(var(&S::RHOM), RHO * MW)));

// Handed to the procedure calls as their component list; the arrays they receive run over the same
// list.
constexpr auto ComponentsOfSensor = path(&S::ComponentList);
// TRUEAPPRATIO scales the total because the true species need not number as many moles as the
// apparent ones. With F 100, ratio 1.2, TRUE_SF 0.1 and TRUE_VF 0.25, the total is 120: 12 solid,
// 30 vapour and the remaining 78 liquid. Each component's TRUEFLOW is then the sum over the three
// phases.
constexpr auto trueComposition = Group(If(
    listed("True Composition"),
    Call<QVProc_PTRUECMPVLS, 142709368>(T, P, Elements(CL, c(&S::Z)), Elements(CL, c(&S::TRUE_Y)),
                                         Elements(CL, c(&S::TRUE_X)), Elements(CL, c(&S::TRUE_S)), TRUE_VF, TRUE_SF,
                                         var(&S::TRUEAPPRATIO))
        .WithList(ComponentsOfSensor),
    Eq(TRUETOTALFLOW, F * var(&S::TRUEAPPRATIO)), Eq(TRUETOTALLIQUIDFLOW, TRUETOTALFLOW * (1 - TRUE_SF - TRUE_VF)),
    Eq(var(&S::TRUETOTALSOLIDFLOW), TRUETOTALFLOW * TRUE_SF), Eq(var(&S::TRUETOTALVAPORFLOW), TRUETOTALFLOW * TRUE_VF),
    ForEach(CL, Eq(c(&S::TRUESOLIDFLOW), c(&S::TRUE_S) * TRUETOTALFLOW * TRUE_SF),
            Eq(c(&S::TRUELIQUIDFLOW), c(&S::TRUE_X) * TRUETOTALLIQUIDFLOW),
            Eq(c(&S::TRUEVAPORFLOW), c(&S::TRUE_Y) * TRUETOTALFLOW * TRUE_VF)),
    ForEach(CL, Eq(c(&S::TRUEFLOW), c(&S::TRUESOLIDFLOW) + c(&S::TRUELIQUIDFLOW) + c(&S::TRUEVAPORFLOW)))));

// A property of the property composition by its name, the name being the
// output's.
template <int Id, class Out>
constexpr auto Property(const char* name, Out out) {
  // The property is worked out for ZPROPS, not Z, so PROPPHASE decides which phase it describes.
  return Call<QVProc_PPROPZ, Id>(name, Elements(CL, c(&S::ZPROPS)), var(out)).WithList(ComponentsOfSensor);
}

// Cumulative flows: per hour, 3600 / TIMESCALER converting the derivative
// per model time unit.
constexpr auto perHour(auto x) { return der(x) * (3600 / TIMESCALER); }
// Serves both the FCUM equation and the set function Sigma142724776, so the two cannot drift
// apart.
constexpr auto CUMULATIVE_MOLES = Sum(CL, c(&S::FCCUM));
constexpr auto CUMULATIVE_MASS = Sum(CL, c(&S::FMCCUM));
// SOLMODE is a real number, hence the tolerance. In mode 1 each equation is der(x) + x = 0, which
// gives x = 0 once the derivative vanishes. Otherwise the hourly flow is integrated: with
// TIMESCALER 60 the factor is 60, so 120 per hour means a derivative of 2 per time unit. Both
// branches hold the same number of equations, which a change must preserve, or switching modes
// would unbalance the model.
constexpr auto cumulativeFlows = Group(If(
    listed("Cumulative flows"), Call<QVProc_PSOLMODE, 142721360>(SOLMODE),
    Alternative<22>(Below(Abs(-1.0 + SOLMODE), 1e-05),
                    Branch(ForEach(CL, Residual(der(c(&S::FCCUM)) + c(&S::FCCUM))),
                           ForEach(CL, Residual(der(c(&S::FMCCUM)) + c(&S::FMCCUM))), Residual(der(FVCUM) + FVCUM)),
                    Branch(ForEach(CL, Eq(perHour(c(&S::FCCUM)), F * c(&S::Z))),
                           ForEach(CL, Eq(perHour(c(&S::FMCCUM)), F * c(&S::Z) * c(&S::MWC))),
                           Eq(perHour(FVCUM), var(&S::FV)))),
    Eq(var(&S::FCUM), CUMULATIVE_MOLES), Eq(var(&S::FMCUM), CUMULATIVE_MASS)));

// The polymer attributes of element 1 of the selected sub-model.
template <auto Array>
constexpr auto PolymerLinks() {
  using E = ElementOf<Array>;
  // Element 1 is addressed directly, without a Selected loop, so the caller must first make sure
  // that it exists. Segment flows are linked only for segments in both lists.
  return Sequence(Eq(var(at(Array, 1), &E::ZMOMC), var(&S::ZMOMC)),
                  ForEach(Product(Strings(at(Array, 1), &E::SEGMENTS), Strings(&S::SEGMENTS)),
                          Eq(var(at(Array, 1), at<0>(&E::SFLOWC)), c(&S::SFLOWC))),
                  Eq(var(at(Array, 1), &E::SMOMC), var(&S::SMOMC)));
}
// The configuration tests together with polymerCase amount to the condition under which the
// element's set is filled, so element 1 is there when it is addressed. "Vapor-Only" has no branch
// and links no attributes.
constexpr auto polymer = Group(If(polymerCase, If(phases("Liquid-Only"), PolymerLinks<&S::PLIQ>())
                                                   .ElseIf(phases("Liquid-FreeWater"), PolymerLinks<&S::PLIQW>())
                                                   .ElseIf(phases("Vapor-Liquid"), PolymerLinks<&S::PFLASH2>())
                                                   .ElseIf(phases("Vapor-Liquid-FreeWater"), PolymerLinks<&S::PFLASH2W>())
                                                   .ElseIf(phases("Vapor-Liquid-Liquid"), PolymerLinks<&S::PFLASH3>())));

// Apply needs an object it can call and Table is a template, so this lambda passes the unpacked
// groups on.
constexpr auto MakeTable = [](auto... groups) { return Table(groups...); };

// ------------------------------------------------------------ assignments

constexpr auto internalSet = [](const char* value) {
  // The bounds are 1 and 1 for the selected configuration and 1 and 0 for the others: one element
  // or none.
  return [value](S& m) { return QV_IntSetValue(1, selects(value)(m) ? 1 : 0); };
};
// Read when statement 8 runs, so statement 1 has to come first; with its 3600 the factor in
// perHour is 1.
constexpr auto globalScaler = [](S& m) { return static_cast<double>((*m.GLOBALTIMESCALER).fv()); };
constexpr auto oneOver = brindle::props::oneOverComponents;
template <class M>
constexpr auto Cumulative(M member) {
  // Three statements for each array. The cumulative flows appear under der(), so each needs an
  // initial value, here 0. The bound is raised to 1e20 because a running total keeps growing.
  return MakeTuple(ForEvery(CL, Spec(c(member), QV_SPECINITIAL)), ForEvery(CL, Set(c(member), 0)),
                   ForEvery(CL, Upper(c(member), 1e20)));
}
template <auto Array>
constexpr auto ProcedurePH(const char* value) {
  // Set only on the element of the selected configuration, through the same test that the links
  // use.
  return ForEvery(Selected(selects(value)), Set(var(at(Array, ix<0>), &ElementOf<Array>::FLASHBASIS), "ProcedurePH"));
}
// The return type is written out so that the set is returned by reference; a deduced type would
// make a copy.
constexpr auto sensorSegments = [](S& m) -> const XJValue& { return m.SEGMENTS.v(); };
template <auto Array>
constexpr auto PolymerOf() {
  using E = ElementOf<Array>;
  // The sub-model gets the sensor's own segment list, so that the common list in PolymerLinks
  // covers the sensor's segments.
  return Then(Set(var(at(Array, 1), &E::POLYMERPROP), "yes"), Set(var(at(Array, 1), &E::SEGMENTS), sensorSegments));
}
// Statements 40 to 49: the first configuration that VALIDPHASES names.
constexpr auto polymerElement =
    Choose(phases("Liquid-Only"), PolymerOf<&S::PLIQ>(),
           Else(Choose(phases("Liquid-FreeWater"), PolymerOf<&S::PLIQW>(),
                       Else(Choose(phases("Vapor-Liquid"), PolymerOf<&S::PFLASH2>(),
                                   Else(Choose(phases("Vapor-Liquid-FreeWater"), PolymerOf<&S::PFLASH2W>(),
                                               Else(Choose(phases("Vapor-Liquid-Liquid"), PolymerOf<&S::PFLASH3>(),
                                                           Else())))))))));
// The position of an argument is its statement number, so a statement inserted in the middle
// renumbers those behind it.
constexpr auto MakeAssignments = [](auto... statements) { return Assignments(statements...); };

}  // namespace

template <>
struct brindle::Tables<QV_STRMSENSOR> {
  // The order of the tuples fixes the group numbers, so new groups change those that follow. The
  // notice about unknown names sits in group 83 beside the specific gravity but outside its If, so
  // it does not depend on that property being asked for.
  static constexpr auto equations = Apply(
      MakeTable,
      Concat(
          MakeTuple(temperature, propertyComposition),
          SinglePhaseLinks<QV_PROPS_VAPOR>(&S::PVAP, "Vapor-Only", &QV_PROPS_VAPOR::Y),
          SinglePhaseLinks<QV_PROPS_LIQUID>(&S::PLIQ, "Liquid-Only", &QV_PROPS_LIQUID::X), LiquidFreeWaterLinks(),
          TwoPhaseLinks(), ThreePhaseLinks<QV_PROPS_FLASH2W>(&S::PFLASH2W, "Vapor-Liquid-FreeWater"),
          ThreePhaseLinks<QV_PROPS_FLASH3>(&S::PFLASH3, "Vapor-Liquid-Liquid"),
          MakeTuple(
              mixture, trueComposition,
              Group(SetUpNotice(ReportUnknownProperties),
                    If(listed("Specific Gravity (60/60 F)"), Property<142713944>("SG", &S::SG))),
              Group(If(listed("Watson UOP K-factor"), Property<142714632>("WAT", &S::WAT))),
              Group(If(listed("Cetane Number"), Property<142715336>("CETANENO", &S::CETANENO))),
              Group(If(listed("Reid Vapor Pressure"), Property<142717048>("REIDVP", &S::REIDVP))),
              Group(If(listed("Low Heating Values"), Property<142717736>("QVALGRS", &S::QVALGRS),
                       Property<142718248>("QVALNET", &S::QVALNET))),
              Group(If(listed("ASTM D86 Temperature"),
                       Call<QVProc_PPROPZPCT, 142719032>("D86T", Elements(CL, c(&S::ZPROPS)), var(&S::PROPLVOLPCDIST),
                                                         var(&S::D86T))
                           .WithList(ComponentsOfSensor))),
              Group(If(listed("ASTM D1160 Temperature"),
                       Call<QVProc_PPROPZPPCT, 142719912>("D1160T", Elements(CL, c(&S::ZPROPS)), var(&S::PROPPRESSURE),
                                                          var(&S::PROPLVOLPCDIST), var(&S::D1160T))
                           .WithList(ComponentsOfSensor))),
              Group(If(listed("pH"), Call<QVProc_PPH, 142720752>(T, P, Elements(CL, c(&S::ZPROPS)), var(&S::PH))
                                         .WithList(ComponentsOfSensor))),
              cumulativeFlows, polymer)));
  // Stops the build when a group is added or lost: 2 + 78 links (6 + 6 + 14 + 14 + 19 + 19) + 12
  // make 92.
  static_assert(equations.groups == 92 && equations.numbers == 142);

  // Some statements read what earlier ones set: 8 needs 1, and the choice at 40 reads
  // CALCPHASEPROPS and POLYMER_IN_STREAM from 10 and 39. Statements 28 to 35 give the compositions
  // the same starting value for each component.
  static constexpr auto assignments = Apply(
      MakeAssignments,
      Concat(
          MakeTuple(Set(var(&S::GLOBALTIMESCALER), 3600.0),                                                 // 1
                    InitSet(var(&S::QV_PVAP_SET1), internalSet("Vapor-Only")),                              // 2
                    InitSet(var(&S::QV_PLIQ_SET1), internalSet("Liquid-Only")),                             // 3
                    InitSet(var(&S::QV_PLIQW_SET1), internalSet("Liquid-FreeWater")),                       // 4
                    InitSet(var(&S::QV_PFLASH2_SET1), internalSet("Vapor-Liquid")),                         // 5
                    InitSet(var(&S::QV_PFLASH2W_SET1), internalSet("Vapor-Liquid-FreeWater")),              // 6
                    InitSet(var(&S::QV_PFLASH3_SET1), internalSet("Vapor-Liquid-Liquid")),                  // 7
                    Set(TIMESCALER, globalScaler),                                                          // 8
                    Set(var(&S::VALIDPROPERTIES),
                        TextSet{"ASTM D1160 Temperature\"ASTM D86 Temperature\"Cetane Number\"Cumulative flows\""
                                "Low Heating Values\"pH\"Reid Vapor Pressure\"Specific Gravity (60/60 F)\""
                                "True Composition\"Watson UOP K-factor\""}),                                // 9
                    Set(var(&S::CALCPHASEPROPS), "No"),                                                     // 10
                    Fix(var(&S::PROPPRESSURE)), Fix(var(&S::PROPLVOLPCDIST)),                               // 11, 12
                    Upper(var(&S::D86T), 1e37), Upper(var(&S::D1160T), 1e37)),                              // 13, 14
          Cumulative(&S::FCCUM), Cumulative(&S::FMCCUM),                                                    // 15 - 20
          MakeTuple(Set(var(&S::FCUM), 0), Upper(var(&S::FCUM), 1e20),                                      // 21, 22
                    Set(var(&S::FMCUM), 0), Upper(var(&S::FMCUM), 1e20),                                    // 23, 24
                    Spec(FVCUM, QV_SPECINITIAL), Set(FVCUM, 0), Upper(FVCUM, 1e20),                         // 25 - 27
                    ForEvery(CL, Set(c(&S::TRUE_Y), oneOver)), ForEvery(CL, Set(c(&S::TRUE_X), oneOver)),   // 28, 29
                    ForEvery(CL, Set(c(&S::TRUE_S), oneOver)), ForEvery(CL, Set(c(&S::ZPROPS), oneOver)),   // 30, 31
                    ForEvery(CL, Set(c(&S::Y), oneOver)), ForEvery(CL, Set(c(&S::X), oneOver)),             // 32, 33
                    ForEvery(CL, Set(c(&S::X1), oneOver)), ForEvery(CL, Set(c(&S::X2), oneOver)),           // 34, 35
                    ProcedurePH<&S::PFLASH2>("Vapor-Liquid"),                                               // 36
                    ProcedurePH<&S::PFLASH2W>("Vapor-Liquid-FreeWater"),                                    // 37
                    ProcedurePH<&S::PFLASH3>("Vapor-Liquid-Liquid"),                                        // 38
                    Set(var(&S::POLYMER_IN_STREAM), "No"),                                                  // 39
                    Choose(polymerCase, Then(polymerElement), Else()))));                                   // 40 - 49
  // The five polymer configurations count two statements each, whichever is chosen, which makes up
  // 40 to 49.
  static_assert(assignments.numbers == 49);
};

BRINDLE_CONTAINER_DEFINITIONS(STRMSENSOR, QV_STRMSENSOR_MEMBERS)
BRINDLE_EXPORT_ARRAY(I, QV_STRMSENSOR)

double QV_STRMSENSOR::Sigma142699224() { return ValueAt(molarWeightSum<142699224>, *this); }
// The number in the name must match the Id used in the mixture group. Evaluating the same
// expression as the equation keeps the function and the equation in step.
double QV_STRMSENSOR::Sigma142701984() { return ValueAt(molarWeightSum<142701984>, *this); }
double QV_STRMSENSOR::Sigma142704744() { return ValueAt(molarWeightSum<142704744>, *this); }
double QV_STRMSENSOR::Sigma142724776() { return ValueAt(CUMULATIVE_MOLES, *this); }
// The sum behind FMCUM, taken at the current values of FMCCUM.
double QV_STRMSENSOR::Sigma142725176() { return ValueAt(CUMULATIVE_MASS, *this); }
