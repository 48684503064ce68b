/*
 * Builds the assignment table of QV_POLYMERSTREAM and the set function that gathers its sample
 * points. The small tests, values and loops at the top are constants that hold member pointers and
 * texts, and they read a stream only when a statement hands them one. The table combines them into
 * numbered statements, from defaults and component sets through the option and attribute sets to
 * the fixed and free specifications and the ports. SamplePoints ties the parts together: it gives
 * the range of QV_RARRAY_SET1, the loop that fills RARRAY and the walk that unites its values into
 * RSET.
 */
#include "streams/polymer_stream.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>

#include "frame/conversions.h"
#include "frame/intrinsics.h"
#include "properties/family.h"
#include "streams/reconcile_script.h"
#include "types/parameters/sets.h"

using namespace brindle::st;
using brindle::props::CatalogueValue;
using brindle::props::NoAssignment;
using brindle::props::TextIs;

namespace {
using S = QV_POLYMERSTREAM;
using Port = QV_MATERIALPORTRP;

// ------------------------------------------------------------------ tests

bool Connected(Port& port) { return (*port.CONNECTED).v(); }
constexpr auto inletUnconnected = [](S& m) { return brindle::LogicalNot(Connected(*m.IN_F)) != 0; };
constexpr auto inletConnected = [](S& m) { return Connected(*m.IN_F); };
// The returned test keeps the pointer and not a copy of the text, so the text must live as long as
// the table that stores the test. The string literals passed in the table do; the same holds for
// the other factories here that take a const char*.
constexpr auto phasesAre(const char* text) {
  return [text](S& m) { return TextIs(m.VALIDPHASES, text); };
}
// The phases hold text and the inlet is unconnected (the text first): the
// test of a property sub-model's existence.
constexpr auto submodelOf(const char* phases) {
  // The && leaves the port unread when the phases differ. One test serves both the index set of a
  // sub-model array and the statements that write to its element, so that both follow the same
  // condition.
  return [phases](S& m) { return TextIs(m.VALIDPHASES, phases) && brindle::LogicalNot(Connected(*m.IN_F)) != 0; };
}
constexpr auto flowBasisIs(const char* text) {
  return [text](S& m) { return TextIs(m.FLOWBASIS, text); };
}
constexpr auto compBasisIs(const char* text) {
  return [text](S& m) { return TextIs(m.COMPBASIS, text); };
}
// The stored text is a list in which a double quote closes each element:
// "Mass-Flow\"Mole-Flow\"StdVol-Flow\"" holds three. An added element needs its closing quote too,
// the last one included.
bool CompBasisIn(S& m, const char* stored) {
  return brindle::StringInSet(m.COMPBASIS.String(), QV_StrSetValue(stored)) != 0;
}
constexpr auto cut = [](S& m) { return TextIs(m.PASSTHROUGH, "Cut"); };
// Decides the range of QV_SSENSOR_SET1 and also guards the statements that write to SSENSOR,
// including those that address its element 1 directly.
constexpr auto sensorActive = [](S& m) { return TextIs(m.SENSORACTIVE, "Yes"); };
constexpr auto polymerIs(const char* text) {
  return [text](S& m) { return TextIs(m.POLYMER_IN_STREAM, text); };
}
// Looks at the switch alone, unlike Sampled. The table uses it only in the branch where
// POLYMER_IN_STREAM is not "No", to set and fix the inlet port's W.
constexpr auto distributionOn = [](S& m) { return TextIs(m.DISTRIBUTION, "On"); };
// The distribution is sampled: it is on for a stream with polymer.
bool Sampled(S& m) { return TextIs(m.DISTRIBUTION, "On") && TextIs(m.POLYMER_IN_STREAM, "Yes"); }
// The switch enters as a factor of 1 or 0: an NPTSMWD of 100 gives 100 points while sampled and
// otherwise 0, which makes the ranges 1 to SamplePoints empty. The count has to be taken from here
// and not from NPTSMWD, or the loops would reach for points that the stream does not sample.
int SamplePoints(S& m) { return (*m.NPTSMWD).fv() * (Sampled(m) ? 1 : 0); }
// The flows are calculated, not given by their total (the free total-flow
// specification).
constexpr auto totalFlowFree = [](S& m) {
  // With an unconnected inlet, no pressure drive and no cut, the third clause decides. The table's
  // defaults, TOTFLOWSPEC true and COMPBASIS "Mole-Flow", make it false, so the total flow is
  // fixed; with TOTFLOWSPEC false the component flows are the given values, their total follows
  // from them, and it is freed. A fraction or concentration basis is not in the list, so there the
  // total stays fixed even with TOTFLOWSPEC false.
  return Connected(*m.IN_F) || m.PDRIVEN.v() ||
         (!m.TOTFLOWSPEC.v() && CompBasisIn(m, "Mass-Flow\"Mole-Flow\"StdVol-Flow\"")) || TextIs(m.PASSTHROUGH, "Cut");
};
// A FLOWBASIS of "StdVol" is enough whatever the composition basis. The two uses in the table pass
// different lists: the one that fills FEEDINDEX1 also names the concentrations, the one that fixes
// VLSTDC does not.
constexpr auto standardVolumeFlowOr(const char* stored) {
  return [stored](S& m) { return TextIs(m.FLOWBASIS, "StdVol") || CompBasisIn(m, stored); };
}
// Reads the specification as it stands when the statement runs. The table fixes T and P only if
// neither VFR nor VFMR is fixed, so a change to those two specifications alters the outcome of
// that later step.
bool Fixed(QV_REALVARIABLE& v) { return v.SPEC().Spec() == QV_SPECFIXED; }
template <auto Set>
constexpr auto in(const char* attribute) {
  // The set is a template argument and the attribute a run-time pointer, so one template serves
  // ATTS, SEGATTS, SITEATTS and the catalyst sets. The answer depends on the set's current value,
  // which is why the table forms the selected attribute sets before the statements that ask for
  // them.
  return [attribute](S& m) { return brindle::StringInSet(attribute, (m.*Set).v()) != 0; };
}
template <auto Set>
constexpr auto bothIn(const char* first, const char* second) {
  // Asks for both attributes because the statements behind it fix both kinds of fraction at once,
  // for example LSFRAC and LEFRAC for "LSFLOW" and "LEFLOW". With only one of them selected, none
  // of that group is fixed.
  return [first, second](S& m) {
    return brindle::StringInSet(first, (m.*Set).v()) != 0 && brindle::StringInSet(second, (m.*Set).v()) != 0;
  };
}
// Compares with the same value that emptySet yields. The answer chooses between specifications for
// the polymer as a whole, such as DPN and SFRAC, and those per site, such as SDPN and SSFRAC.
constexpr auto noSites = [](S& m) { return QV_SetValue(XJValue::kSetBit) == m.SITES.v(); };

// ------------------------------------------------------------------ values

// The number of components, and 1 over it (none without components).
int Components(S& m) { return brindle::SetElementCount(m.ComponentList.v()); }
// Four components give 0.25 for each element assigned. The divisor is the stream's own
// ComponentList, also where the loop runs over a port's list or over FEEDINDEX, so the values add
// up to 1 only if the looped set has as many elements.
constexpr auto uniform = [](S& m) -> std::optional<double> {
  const int n = Components(m);
  // An empty optional stands for no value, which keeps the division away from a count of zero.
  if (n <= 0) return std::nullopt;
  return 1.0 / n;
};
constexpr auto components = [](S& m) { return QV_SetValue(m.ComponentList.v()); };
constexpr auto emptySet = [](S&) { return QV_SetValue(XJValue::kSetBit); };
template <auto Member>
constexpr auto setOf = [](S& m) { return QV_SetValue((*(m.*Member)).v()); };
template <auto Member>
constexpr auto textOf = [](S& m) { return (*(m.*Member)).String(); };
template <auto Member>
constexpr auto realOf = [](S& m) { return static_cast<double>((*(m.*Member)).fv()); };
// The option is looked up by name when the statement runs, so the result follows the component
// list that the stream has at that moment.
constexpr auto option(const char* name) {
  return [name](S& m) { return QV_SetValue((*m.ComponentList.OptionArray())(name).v()); };
}
// The range 1 to k of an internal index set: k is 1 while cond holds.
template <class Cond>
constexpr auto oneWhile(Cond cond) {
  // A false condition gives the range 1 to 0, which has no element. Since 1 is the only index that
  // can occur, the statements further down may address the element as at(Array, 1), provided they
  // test the same condition.
  return [cond](S& m) { return QV_IntSetValue(1, cond(m) ? 1 : 0); };
}
// A copy of set A's value combined in place with set B's.
template <auto A, auto B>
constexpr auto intersection = [](S& m) {
  // Works on a local copy, so the member read as A keeps its value. If A holds SFLOW and SMOM and
  // B holds SMOM and TMOM, the result is SMOM alone. The table uses this to narrow the selected
  // attributes to the ones that each attribute set knows.
  QV_StrSetValue v{QV_SetValue((m.*A).v())};
  v *= QV_SetValue((*(m.*B)).v());
  return XJValue(v);
};
template <auto A, auto B>
constexpr auto unionOf = [](S& m) {
  // As with the intersection, the sum is formed in a local copy and the first member is left as it
  // was. ALLATTS is built this way from the polymer and the catalyst selections.
  QV_StrSetValue v{QV_SetValue((m.*A).v())};
  v += QV_SetValue((m.*B).v());
  return XJValue(v);
};
// The i-th sample point, 10 to the power i log10(UPPER) / NPTSMWD, its
// integer part (none for an UPPER below 1, where the logarithm is not
// defined).
constexpr auto samplePoint = IndexedValue([](const auto& c) -> std::optional<int> {
  // With UPPER 1e8 and NPTSMWD 100, point 50 is 10 to the power 50 * 8 / 100 = 4, or 10000, and
  // point 100 is 1e8 itself. The low points crowd together: points 1, 2 and 3 are 1.20, 1.44 and
  // 1.74 before the cut and become 1, so neighbouring elements of RARRAY can hold equal numbers.
  S& m = c.self;
  const double upper = (*m.UPPER).fv();
  const double points = (*m.NPTSMWD).fv();
  // Keeps zero and negative numbers from the logarithm. An UPPER between 0 and 1 passes: its
  // logarithm is negative, the power lies below 1 and the integer part is 0. The divisor needs no
  // test of its own, because the loop from 1 to SamplePoints makes no pass when NPTSMWD is 0.
  if (upper <= 0.0) return std::nullopt;
  const double i = get<0>(c.loops);
  return brindle::IntrinsicInt(std::pow(10.0, (i * std::log10(upper)) / points));
});
// Gives equal starting shares that add up to 1, such as 0.25 each for four sites. Without sites
// there is no value, which avoids the division by zero.
constexpr auto siteShare = [](S& m) -> std::optional<double> {
  const int sites = m.NSITES.fv();
  if (sites == 0) return std::nullopt;
  return 1.0 / static_cast<double>(sites);
};

// ------------------------------------------------------------------ loops

constexpr auto CL = Strings(&S::ComponentList);
// As a constant the loop can hold only the member pointer, so the segments are read from the
// stream at run time. The statement that fills SEGMENTS from the options therefore has to come
// before the first loop over them.
constexpr auto SEGMENTS = Strings(&S::SEGMENTS);
constexpr auto SITES = Integers(&S::SITES);
// FEEDINDEX is emptied first and filled only while the inlet is unconnected. A loop over it
// therefore makes no pass on a connected stream, and the feed statements need no test of their own
// for that case.
constexpr auto FEED = Strings(&S::FEEDINDEX);
// Holds components only for an unconnected inlet with a standard-volume flow basis or one of the
// listed composition bases, and is empty otherwise.
constexpr auto FEED1 = Strings(&S::FEEDINDEX1);
template <class... St>
constexpr auto OverSegments(St... s) {
  // Takes any number of statements, which share one loop. Inside it the segment is loop 0, the
  // index that at<0> refers to.
  return ForEvery(SEGMENTS, s...);
}
template <class... St>
constexpr auto OverSites(St... s) {
  return ForEvery(SITES, s...);
}
// Segments outside, sites inside.
template <class St>
constexpr auto OverSegmentsAndSites(St s) {
  // Two nested loops give two indices, so the variables set here are addressed with at<0, 1>. A
  // statement with at<0> alone would use just one of them.
  return ForEvery(SEGMENTS, ForEvery(SITES, s));
}

// ------------------------------------------------------------------ tables

// Each global's catalogue value, through the link; GLOBALMAX_SITES is then
// made free.
constexpr bool SameName(const char* a, const char* b) {
  // Stops at the first difference or at the end of a. If b ends first, its terminator differs from
  // the character in a, so the loop never runs past either text.
  for (; *a != '\0' && *a == *b; ++a, ++b) {
  }
  // The loop leaves equal characters behind only when both are the terminator, so equality here
  // means that the whole names agree: "AB" against "ABC" ends on '\0' against 'C' and is false.
  // Written out by hand so that it can run at compile time.
  return *a == *b;
}
template <const brindle::GlobalRow& Row, class Target>
constexpr auto GlobalDefault(Target target) {
  // Decided at compile time for each row, so the other globals get no additional Free statement.
  // The value comes first and the freeing second.
  if constexpr (SameName(Row.name, brindle::globals::GLOBALMAX_SITES.name))
    return Then(CatalogueValue<Row>(target), Free(target));
  else
    return CatalogueValue<Row>(target);
}
// Expands with a leading comma so that it can follow NoAssignment{} in the argument list; that
// placeholder gives the first comma something to stand after. A name has to exist both in
// brindle::globals and as a member of the stream.
#define BRINDLE_GLOBAL_DEFAULT(KIND, TYPE, NAME, ...) , GlobalDefault<brindle::globals::NAME>(var(&S::NAME))

// The scaling factor of each attribute: the composite attributes' factors
// serve their site attributes, the live composite ones the live site
// attributes.
struct Scale {
  // The key into POLSCALES and the text that must match the attribute's name in the sets exactly,
  // hyphens included.
  const char* attribute;
  // A pointer to the member and not its value, so that one constant table serves whichever stream
  // is being set up.
  QV_Global<QV_REALPARAMETER> S::*global;
};
// A row yields one Set statement, in the order given, so adding or removing a row changes the
// statement count that the static_assert below the table checks. Sharing a factor means repeating
// its member: SFLOW and SSFLOW both read SFLOW_SCALE, so a change of that global rescales both.
constexpr Scale kScales[] = {
    {"ZMOM", &S::ZMOM_SCALE},         {"SFLOW", &S::SFLOW_SCALE},       {"SMOM", &S::SMOM_SCALE},
    {"TMOM", &S::TMOM_SCALE},         {"LCB", &S::LCB_SCALE},           {"SCB", &S::SCB_SCALE},
    {"FRAGFLOW", &S::FRAGFLOW_SCALE}, {"HTHFLOW", &S::HTHFLOW_SCALE},   {"LSFLOW", &S::LSFLOW_SCALE},
    {"LEFLOW", &S::LEFLOW_SCALE},     {"CIS-FLOW", &S::CIS_FLOW_SCALE}, {"TRANSFLO", &S::TRANSFLO_SCALE},
    {"TDBFLOW", &S::TDBFLOW_SCALE},   {"XFLOW", &S::XFLOW_SCALE},       {"LSMOM", &S::LSMOM_SCALE},
    {"SZMOM", &S::ZMOM_SCALE},        {"SSFLOW", &S::SFLOW_SCALE},      {"SSMOM", &S::SMOM_SCALE},
    {"STMOM", &S::TMOM_SCALE},        {"SLCB", &S::LCB_SCALE},          {"SSCB", &S::SCB_SCALE},
    {"LSSFLOW", &S::LSFLOW_SCALE},    {"LSEFLOW", &S::LEFLOW_SCALE},    {"LSSMOM", &S::LSMOM_SCALE},
    {"SATFLOW", &S::SATFLOW_SCALE},   {"CPSFLOW", &S::CPSFLOW_SCALE},   {"CDSFLOW", &S::CDSFLOW_SCALE},
    {"CVSFLOW", &S::CVSFLOW_SCALE},   {"CISFLOW", &S::CISFLOW_SCALE},   {"LSTMOM", &S::LSTMOM_SCALE},
    {"ASSFLOW", &S::ASSFLOW_SCALE},   {"ASEFLOW", &S::ASEFLOW_SCALE},   {"ASSMOM", &S::ASSMOM_SCALE},
    {"ASTMOM", &S::ASTMOM_SCALE},     {"DSSFLOW", &S::DSSFLOW_SCALE},   {"DSEFLOW", &S::DSEFLOW_SCALE},
    {"DSSMOM", &S::DSSMOM_SCALE},     {"DSTMOM", &S::DSTMOM_SCALE},     {"P0FLOW", &S::P0FLOW_SCALE},
    {"PT0FLOW", &S::PT0FLOW_SCALE},   {"CIONFLOW", &S::CIONFLOW_SCALE}};
// POLSCALES(attribute) := the factor's current value; an attribute that
// was not selected has no element and is passed over.
template <std::size_t... I>
constexpr auto ScaleStatements(std::index_sequence<I...>) {
  return Then(Set(var(at(&S::POLSCALES, kScales[I].attribute)),
                  [](S& m) { return static_cast<double>((*(m.*kScales[I].global)).fv()); })...);
}

// The stream's polymer sets passed on to a port.
#define BRINDLE_POLYMER_PORT_SETS(X) \
  X(SEGMENTS) X(RSET) X(SITES) X(ATTS) X(SEGATTS) X(SITEATTS) X(SITESEGATTS) X(CATATTS) X(CATSITEATTS)
// The port is a template parameter, so the same list of sets goes to IN_F and OUT_P. A set added
// to the X list reaches both, and adds a statement for each.
template <auto ThePort>
constexpr auto PortSets() {
// The stream and the port must have a member of the same name, as NAME is used for both. The
// leading comma follows the NoAssignment{} below, as with the global defaults.
#define BRINDLE_PORT_SET(NAME) , Set(var(ThePort, &Port::NAME), setOf<&S::NAME>)
  return Then(NoAssignment{} BRINDLE_POLYMER_PORT_SETS(BRINDLE_PORT_SET));
#undef BRINDLE_PORT_SET
}

// The catalyst specifications of a feed, each fixed when its attribute is
// selected (statements 239 to 245 of a stream without polymer and 306 to
// 312 of one with sites).
constexpr auto CatalystSpecifications() {
  // The test is on a flow attribute, but what gets fixed differs: for CPSFLOW, CDSFLOW, CVSFLOW
  // and CISFLOW it is the matching fraction, for P0FLOW, PT0FLOW and CIONFLOW the flow itself. The
  // numbers they hold at that point were assigned earlier in the table, such as 1 for CPSFRAC and
  // 0 for CDSFRAC. Both places that use this function stand behind a test for an unconnected
  // inlet.
  return Then(Provided(in<&S::CATATTS>("CPSFLOW"), Fix(var(&S::CPSFRAC))),
              Provided(in<&S::CATATTS>("CDSFLOW"), Fix(var(&S::CDSFRAC))),
              Provided(in<&S::CATSITEATTS>("CVSFLOW"), OverSites(Fix(var(at<0>(&S::CVSFRAC))))),
              Provided(in<&S::CATSITEATTS>("CISFLOW"), OverSites(Fix(var(at<0>(&S::CISFRAC))))),
              Provided(in<&S::CATSITEATTS>("P0FLOW"), OverSites(Fix(var(at<0>(&S::P0FLOW))))),
              Provided(in<&S::CATSITEATTS>("PT0FLOW"), OverSites(Fix(var(at<0>(&S::PT0FLOW))))),
              Provided(in<&S::CATSITEATTS>("CIONFLOW"), OverSites(Fix(var(at<0>(&S::CIONFLOW))))));
}

// The polymer options of a property sub-model's element 1 (none when the
// element does not exist).
template <auto Array, class Model>
constexpr auto PolymerOptions() {
  // Model has to be the element type of Array. The caller tests the sub-model's phases first, with
  // the same condition that gives its index set the element 1, so only the sub-model in use is
  // written to.
  return Then(Set(var(at(Array, 1), &Model::POLYMERPROP), "yes"),
              Set(var(at(Array, 1), &Model::SEGMENTS), setOf<&S::SEGMENTS>));
}

}  // namespace

// The order of the statements carries meaning. FEEDINDEX and its kin are emptied before the
// unconnected case fills them; SEGMENTS and SITES come from the options before any loop runs over
// them; the attribute sets are formed before the scaling factors and the specifications depend on
// them; RARRAY is filled before RSET is formed from it. Initial values such as SFRAC 1 precede the
// Fix on the same variable, which then holds that number. Moving a statement also moves its
// number.
template <>
struct brindle::Tables<QV_POLYMERSTREAM> {
  // The equations: streams/polymer_stream_tables.h, each of their four
  // walks compiled on its own (polymer_stream_setup.cpp and the others).

  static constexpr auto assignments = Assignments(
      // Global defaults.
      NoAssignment{} QV_POLYMERSTREAM_GLOBALS(BRINDLE_GLOBAL_DEFAULT),
      // Internal index sets.
      InitSet(var(&S::QV_PVAP_SET1), oneWhile(submodelOf("Vapor-Only"))),
      InitSet(var(&S::QV_PLIQ_SET1), oneWhile(submodelOf("Liquid-Only"))),
      InitSet(var(&S::QV_PLIQW_SET1), oneWhile(submodelOf("Liquid-FreeWater"))),
      InitSet(var(&S::QV_PFLASH2_SET1), oneWhile(submodelOf("Vapor-Liquid"))),
      InitSet(var(&S::QV_PFLASH2W_SET1), oneWhile(submodelOf("Vapor-Liquid-FreeWater"))),
      InitSet(var(&S::QV_PFLASH3_SET1), oneWhile(submodelOf("Vapor-Liquid-Liquid"))),
      InitSet(var(&S::QV_SSENSOR_SET1), oneWhile(sensorActive)),
      InitSet(var(&S::QV_RARRAY_SET1), [](S& m) { return QV_IntSetValue(1, SamplePoints(m)); }),
      // Material-stream parameters.
      Set(var(&S::VALIDPHASES), "Vapor-Liquid"), Set(var(&S::FLOWBASIS), "Mole"),
      Set(var(&S::COMPBASIS), "Mole-Flow"), Set(var(&S::TOTFLOWSPEC), true),
      Set(var(&S::PDRIVEN), [](S& m) { return (*m.GLOBALPDRIVEN).v(); }), Valid(var(&S::SOLVENT), components),
      Set(var(&S::ASSAYBLEND), false), Set(var(&S::FEEDCOMPS), emptySet), Set(var(&S::FEEDINDEX), emptySet),
      Set(var(&S::FEEDINDEX1), emptySet), Set(var(&S::VCOMPS), emptySet), Set(var(&S::LCOMPS), emptySet),
      Set(var(&S::L1COMPS), emptySet), Set(var(&S::L2COMPS), emptySet), Set(var(&S::ASSAYNAMES), emptySet),
      Set(var(&S::BLENDNAMES), emptySet), Set(var(&S::SENSORACTIVE), "No"),
      Set(var(&S::FLASHBASIS), textOf<&S::GLOBALFLASHBASIS>),
      // Port compositions.
      Provided([](S& m) { return Components(m) > 0; },
           ForEvery(Strings(&S::IN_F, &Port::ComponentList), Set(var(&S::IN_F, at<0>(&Port::Z)), uniform)),
           ForEvery(Strings(&S::OUT_P, &Port::ComponentList), Set(var(&S::OUT_P, at<0>(&Port::Z)), uniform))),
      // Feed and phase component sets.
      Provided(inletUnconnected,
           Choose([](S& m) { return m.ASSAYBLEND.v(); }, Then(Set(var(&S::FEEDINDEX), setOf<&S::FEEDCOMPS>)),
                  Else(Set(var(&S::FEEDINDEX), components))),
           Provided(standardVolumeFlowOr("Mass-Conc\"Mole-Conc\"StdVol-Flow\"StdVol-Frac\""),
                Set(var(&S::FEEDINDEX1), components)),
           FirstOf(phasesAre("Vapor-Only"), Then(Set(var(&S::VCOMPS), components)),
                   phasesAre("Liquid-Only"), Then(Set(var(&S::LCOMPS), components)),
                   phasesAre("Liquid-FreeWater"),
                   Then(Set(var(&S::L1COMPS), components), Set(var(&S::L2COMPS), components)),
                   phasesAre("Vapor-Liquid"), Then(Set(var(&S::VCOMPS), components), Set(var(&S::LCOMPS), components)),
                   phasesAre("Vapor-Liquid-FreeWater"),
                   Then(Set(var(&S::VCOMPS), components), Set(var(&S::L1COMPS), components),
                        Set(var(&S::L2COMPS), components)),
                   phasesAre("Vapor-Liquid-Liquid"),
                   Then(Set(var(&S::VCOMPS), components), Set(var(&S::L1COMPS), components),
                        Set(var(&S::L2COMPS), components)))),
      // Record flags and uniform compositions.
      Record(var(&S::F)), Record(var(&S::FM)),
      ForEvery(FEED, Set(var(at<0>(&S::ZR)), uniform)),
      ForEvery(FEED, Set(var(at<0>(&S::ZMR)), uniform)),
      ForEvery(FEED, Set(var(at<0>(&S::ZVLSTDR)), uniform)),
      ForEvery(CL, Set(var(at<0>(&S::ZN)), uniform)), ForEvery(CL, Set(var(at<0>(&S::ZMN)), uniform)),
      ForEvery(FEED1, Set(var(at<0>(&S::ZVLSTDN)), uniform)),
      Record(var(&S::T)), Record(var(&S::P)),
      // Flash basis of the property sub-models.
      ForEvery(Selected(submodelOf("Liquid-FreeWater")),
               Set(var(at<0>(&S::PLIQW), &QV_PROPS_LWE::FLASHBASIS), textOf<&S::FLASHBASIS>)),
      ForEvery(Selected(submodelOf("Vapor-Liquid")),
               Set(var(at<0>(&S::PFLASH2), &QV_PROPS_FLASH2::FLASHBASIS), textOf<&S::FLASHBASIS>)),
      ForEvery(Selected(submodelOf("Vapor-Liquid-FreeWater")),
               Set(var(at<0>(&S::PFLASH2W), &QV_PROPS_FLASH2W::FLASHBASIS), textOf<&S::FLASHBASIS>)),
      ForEvery(Selected(submodelOf("Vapor-Liquid-Liquid")),
               Set(var(at<0>(&S::PFLASH3), &QV_PROPS_FLASH3::FLASHBASIS), textOf<&S::FLASHBASIS>)),
      // Total-flow specification.
      Choose(totalFlowFree,
             Then(FirstOf(flowBasisIs("Mole"), Then(Free(var(&S::FR))), flowBasisIs("Mass"), Then(Free(var(&S::FMR))),
                          flowBasisIs("Volume"), Then(Free(var(&S::FVR))), flowBasisIs("StdVol"),
                          Then(Free(var(&S::FVLSTDR))))),
             Else(FirstOf(flowBasisIs("Mole"), Then(Fix(var(&S::FR))), flowBasisIs("Mass"), Then(Fix(var(&S::FMR))),
                          flowBasisIs("Volume"), Then(Fix(var(&S::FVR))), flowBasisIs("StdVol"),
                          Then(Fix(var(&S::FVLSTDR)))))),
      // Feed specifications.
      Provided([](S& m) { return inletUnconnected(m) || cut(m); },
           Provided([](S& m) { return !Fixed(m.VFR) && !Fixed(m.VFMR); }, Fix(var(&S::T)), Fix(var(&S::P))),
           FirstOf(compBasisIs("Mole-Frac"), Then(ForEvery(FEED, Fix(var(at<0>(&S::ZR))))),
                   compBasisIs("Mass-Frac"), Then(ForEvery(FEED, Fix(var(at<0>(&S::ZMR))))),
                   compBasisIs("StdVol-Frac"), Then(ForEvery(FEED, Fix(var(at<0>(&S::ZVLSTDR))))),
                   compBasisIs("Mole-Flow"), Then(ForEvery(FEED, Fix(var(at<0>(&S::FCR))))),
                   compBasisIs("Mass-Flow"), Then(ForEvery(FEED, Fix(var(at<0>(&S::FMCR))))),
                   compBasisIs("StdVol-Flow"), Then(ForEvery(FEED, Fix(var(at<0>(&S::FVLSTDCR))))),
                   // The concentrations are over FEEDINDEX1: the feed
                   // components that have one.
                   compBasisIs("Mole-Conc"), Then(ForEvery(Product(FEED, FEED1), Fix(var(at<0>(&S::C))))),
                   compBasisIs("Mass-Conc"), Then(ForEvery(Product(FEED, FEED1), Fix(var(at<0>(&S::CM)))))),
           Provided(standardVolumeFlowOr("StdVol-Flow\"StdVol-Frac\""), ForEvery(CL, Fix(var(at<0>(&S::VLSTDC)))))),
      // Pressure specification of a connected stream.
      Provided(inletConnected,
           Choose([](S& m) { return !cut(m); },
                  Then(Choose([](S& m) { return m.PDRIVEN.v() && !Connected(*m.OUT_P); }, Then(Fix(var(&S::P))),
                              Else(Free(var(&S::P))))),
                  Else(Choose([](S& m) { return m.PDRIVEN.v(); }, Then(Fix(var(&S::IN_F, &Port::P))),
                              Else(Free(var(&S::IN_F, &Port::P))))))),
      // Stream sensor.
      ForEvery(Selected(sensorActive),
               Set(var(at<0>(&S::SSENSOR), &QV_STRMSENSOR::VALIDPHASES), textOf<&S::VALIDPHASES>)),
      // Polymer switches and component-list options.
      Set(var(&S::EPS), 1e-10), Set(var(&S::POLYMER_IN_STREAM), "No"), Set(var(&S::CATALYST_IN_STREAM), "No"),
      Set(var(&S::DERIVEDATTRIBUTES), textOf<&S::POLYMERSTREAMATTS>), Set(var(&S::POLYMER), option("Polymer")),
      Set(var(&S::CATALYST), option("Catalyst")), Set(var(&S::SEGMENTS), option("Segments")),
      OverSegments(Set(var(&S::ASEG), IndexedValue([](const auto& c) { return get<0>(c.loops); }))),
      Set(var(&S::NSITES), [](S& m) {
        // Kept in a named variable because ValueToInteger takes an address, which a temporary
        // could not give.
        const XJValue sites = (*m.ComponentList.OptionArray())("SITES").v();
        // The integer becomes NSITES, and the next statement turns it into SITES, the range 1 to
        // NSITES, so the count has to be in place first.
        return brindle::ValueToInteger(&sites);
      }),
      Set(var(&S::SITES), [](S& m) { return QV_IntSetValue(1, m.NSITES.fv()); }),
      Set(var(&S::POLYATTSEL), option("POLY-ATT")), Set(var(&S::CATATTSEL), option("CATA-ATT")),
      // Selected attribute sets.
      Set(var(&S::ATTS), intersection<&S::POLYATTSEL, &S::ATTSET>),
      Set(var(&S::SEGATTS), intersection<&S::POLYATTSEL, &S::SEGATTSET>),
      Set(var(&S::SITEATTS), intersection<&S::POLYATTSEL, &S::SITEATTSET>),
      Set(var(&S::SITESEGATTS), intersection<&S::POLYATTSEL, &S::SITESEGATTSET>),
      Set(var(&S::CATATTS), intersection<&S::CATATTSEL, &S::CATATTSET>),
      Set(var(&S::CATSITEATTS), intersection<&S::CATATTSEL, &S::CATSITEATTSET>),
      Set(var(&S::ALLATTS), unionOf<&S::POLYATTSEL, &S::CATATTSEL>),
      // Scaling factors.
      ScaleStatements(std::make_index_sequence<std::size(kScales)>()),
      // Initial values and lower bounds of the attribute variables.
      OverSegments(Set(var(at<0>(&S::SFRAC)), 1)), Lower(var(&S::MWN), 0), Lower(var(&S::MWW), 0),
      Lower(var(&S::MWZ), 0), OverSegments(Set(var(at<0>(&S::LSFRAC)), 1)),
      OverSegments(Set(var(at<0>(&S::LEFRAC)), 1)), Lower(var(&S::LMWN), 0), Lower(var(&S::LMWW), 0),
      Set(var(&S::LPFRAC), 0), OverSites(Set(var(at<0>(&S::SATFRAC)), 0)), Set(var(&S::ATFRAC), 0),
      OverSegmentsAndSites(Set(var(at<0, 1>(&S::ASSFRAC)), 1)),
      OverSegmentsAndSites(Set(var(at<0, 1>(&S::ASEFRAC)), 1)), OverSites(Lower(var(at<0>(&S::ASMWN)), 0)),
      OverSites(Lower(var(at<0>(&S::ASMWW)), 0)), OverSites(Set(var(at<0>(&S::ASPFRAC)), 0)),
      OverSegmentsAndSites(Set(var(at<0, 1>(&S::DSSFRAC)), 1)),
      OverSegmentsAndSites(Set(var(at<0, 1>(&S::DSEFRAC)), 1)), OverSites(Lower(var(at<0>(&S::DSMWN)), 0)),
      OverSites(Lower(var(at<0>(&S::DSMWW)), 0)), OverSites(Set(var(at<0>(&S::DSPFRAC)), 0)),
      OverSegmentsAndSites(Set(var(at<0, 1>(&S::LSSFRAC)), 1)),
      OverSegmentsAndSites(Set(var(at<0, 1>(&S::LSEFRAC)), 1)), OverSites(Lower(var(at<0>(&S::LSMWN)), 0)),
      OverSites(Lower(var(at<0>(&S::LSMWW)), 0)), OverSites(Set(var(at<0>(&S::LSPFRAC)), 0)),
      OverSegmentsAndSites(Set(var(at<0, 1>(&S::SSFRAC)), 1)), OverSites(Lower(var(at<0>(&S::SMWN)), 0)),
      OverSites(Lower(var(at<0>(&S::SMWW)), 0)), OverSites(Lower(var(at<0>(&S::SMWZ)), 0)),
      Set(var(&S::CPSFRAC), 1), Set(var(&S::CDSFRAC), 0), OverSites(Set(var(at<0>(&S::CVSFRAC)), 0)),
      OverSites(Set(var(at<0>(&S::CISFRAC)), 0)), OverSites(Set(var(at<0>(&S::P0FLOW)), 0)),
      OverSites(Set(var(at<0>(&S::PT0FLOW)), 0)), OverSites(Set(var(at<0>(&S::CIONFLOW)), 0)),
      Fix(var(&S::MAX_SITES)), Set(var(&S::MAX_SITES), realOf<&S::GLOBALMAX_SITES>),
      OverSites(Set(var(at<0>(&S::SPFRAC)), siteShare)),
      // Distribution points.
      Set(var(&S::RSET), emptySet),
      ForEvery([](S& m) { return Range{1, SamplePoints(m)}; }, Set(var(at<0>(&S::RARRAY)), samplePoint)),
      Set(var(&S::RSET), [](S& m) { return QV_SetValue(m.UnionFn137323104()); }),
      // Port attribute sets and attribute specifications: catalyst only,
      // or polymer.
      Choose(polymerIs("No"),
             Then(Provided([](S& m) { return TextIs(m.CATALYST_IN_STREAM, "Yes") && !noSites(m); },
                       Set(var(&S::IN_F, &Port::SITES), setOf<&S::SITES>),
                       Set(var(&S::IN_F, &Port::CATATTS), setOf<&S::CATATTS>),
                       Set(var(&S::IN_F, &Port::CATSITEATTS), setOf<&S::CATSITEATTS>),
                       Set(var(&S::OUT_P, &Port::SITES), setOf<&S::SITES>),
                       Set(var(&S::OUT_P, &Port::CATATTS), setOf<&S::CATATTS>),
                       Set(var(&S::OUT_P, &Port::CATSITEATTS), setOf<&S::CATSITEATTS>),
                       Provided(inletUnconnected, CatalystSpecifications()))),
             Else(PortSets<&S::IN_F>(), PortSets<&S::OUT_P>(),
                  Provided(inletUnconnected,
                       Provided(distributionOn,
                            ForEvery(Integers(&S::IN_F, &Port::RSET), Set(var(&S::IN_F, at<0>(&Port::W)), 0)),
                            ForEvery(Integers(&S::IN_F, &Port::RSET), Fix(var(&S::IN_F, at<0>(&Port::W))))),
                       Choose(noSites,
                              Then(Fix(var(&S::DPN)), OverSegments(Fix(var(at<0>(&S::SFRAC)))),
                                   Provided(in<&S::ATTS>("SMOM"), Fix(var(&S::DPW))),
                                   Provided(in<&S::ATTS>("TMOM"), Fix(var(&S::DPZ))),
                                   Provided(in<&S::ATTS>("LCB"), Fix(var(&S::FLCB))),
                                   Provided(in<&S::ATTS>("SCB"), Fix(var(&S::FSCB))),
                                   Provided(in<&S::ATTS>("FRAGFLOW"), Fix(var(&S::FRAGFLOW))),
                                   Provided(in<&S::ATTS>("HTHFLOW"), Fix(var(&S::HTHFRAC))),
                                   Provided(in<&S::SEGATTS>("CIS-FLOW"), OverSegments(Fix(var(at<0>(&S::CIS_FRAC))))),
                                   Provided(in<&S::SEGATTS>("TRANSFLO"), OverSegments(Fix(var(at<0>(&S::TRANSFRA))))),
                                   Provided(in<&S::SEGATTS>("TDBFLOW"), OverSegments(Fix(var(at<0>(&S::TDBFRAC))))),
                                   Provided(in<&S::SEGATTS>("XFLOW"), OverSegments(Fix(var(at<0>(&S::XDENSITY))))),
                                   Provided(bothIn<&S::SEGATTS>("LSFLOW", "LEFLOW"),
                                        OverSegments(Fix(var(at<0>(&S::LEFRAC)))),
                                        OverSegments(Fix(var(at<0>(&S::LSFRAC)))), Fix(var(&S::LPFRAC)),
                                        Fix(var(&S::LDPN))),
                                   Provided(in<&S::ATTS>("LSMOM"), Fix(var(&S::LDPW)))),
                              Else(OverSites(Fix(var(at<0>(&S::SDPN)))),
                                   OverSegmentsAndSites(Fix(var(at<0, 1>(&S::SSFRAC)))),
                                   OverSites(Fix(var(at<0>(&S::SPFRAC)))),
                                   Provided(in<&S::SITEATTS>("SSMOM"), OverSites(Fix(var(at<0>(&S::SDPW))))),
                                   Provided(in<&S::SITEATTS>("STMOM"), OverSites(Fix(var(at<0>(&S::SDPZ))))),
                                   Provided(in<&S::SITEATTS>("SLCB"), OverSites(Fix(var(at<0>(&S::SFLCB))))),
                                   Provided(in<&S::SITEATTS>("SSCB"), OverSites(Fix(var(at<0>(&S::SFSCB))))),
                                   Provided(in<&S::SITEATTS>("SATFLOW"), OverSites(Fix(var(at<0>(&S::SATFRAC))))),
                                   Provided(bothIn<&S::SITESEGATTS>("LSSFLOW", "LSEFLOW"),
                                        OverSegmentsAndSites(Fix(var(at<0, 1>(&S::LSSFRAC)))),
                                        OverSegmentsAndSites(Fix(var(at<0, 1>(&S::LSEFRAC)))),
                                        OverSites(Fix(var(at<0>(&S::LSPFRAC)))),
                                        OverSites(Fix(var(at<0>(&S::LSDPN))))),
                                   Provided(in<&S::SITEATTS>("LSSMOM"), OverSites(Fix(var(at<0>(&S::LSDPW))))),
                                   Provided(bothIn<&S::SITESEGATTS>("ASSFLOW", "ASEFLOW"),
                                        OverSegmentsAndSites(Fix(var(at<0, 1>(&S::ASSFRAC)))),
                                        OverSegmentsAndSites(Fix(var(at<0, 1>(&S::ASEFRAC)))),
                                        OverSites(Fix(var(at<0>(&S::ASPFRAC)))),
                                        OverSites(Fix(var(at<0>(&S::ASDPN))))),
                                   Provided(in<&S::SITEATTS>("ASSMOM"), OverSites(Fix(var(at<0>(&S::ASDPW))))),
                                   Provided(bothIn<&S::SITESEGATTS>("DSSFLOW", "DSEFLOW"),
                                        OverSegmentsAndSites(Fix(var(at<0, 1>(&S::DSSFRAC)))),
                                        OverSegmentsAndSites(Fix(var(at<0, 1>(&S::DSEFRAC)))),
                                        OverSites(Fix(var(at<0>(&S::DSPFRAC)))),
                                        OverSites(Fix(var(at<0>(&S::DSDPN))))),
                                   Provided(in<&S::SITEATTS>("DSSMOM"), OverSites(Fix(var(at<0>(&S::DSDPW))))),
                                   CatalystSpecifications()))))),
      // Polymer options of the property sub-model and the sensor.
      Provided(polymerIs("Yes"),
           FirstOf(submodelOf("Vapor-Only"), PolymerOptions<&S::PVAP, QV_PROPS_VAPOR>(),
                   submodelOf("Liquid-Only"), PolymerOptions<&S::PLIQ, QV_PROPS_LIQUID>(),
                   submodelOf("Liquid-FreeWater"), PolymerOptions<&S::PLIQW, QV_PROPS_LWE>(),
                   submodelOf("Vapor-Liquid"), PolymerOptions<&S::PFLASH2, QV_PROPS_FLASH2>(),
                   submodelOf("Vapor-Liquid-FreeWater"), PolymerOptions<&S::PFLASH2W, QV_PROPS_FLASH2W>(),
                   submodelOf("Vapor-Liquid-Liquid"), PolymerOptions<&S::PFLASH3, QV_PROPS_FLASH3>()),
           Provided(sensorActive, Set(var(at(&S::SSENSOR, 1), &QV_STRMSENSOR::POLYMER_IN_STREAM), "yes"),
                    Set(var(at(&S::SSENSOR, 1), &QV_STRMSENSOR::SEGMENTS), setOf<&S::SEGMENTS>))));
};

// The statements are numbered 1 to 326.
static_assert(decltype(brindle::Tables<QV_POLYMERSTREAM>::assignments)::numbers == 326);

// Stands after the specialisation of brindle::Tables, since the language requires an explicit
// specialisation to be declared before any use that would instantiate the general template.
BRINDLE_CONTAINER_DEFINITIONS_BUT_EQUATIONS(POLYMERSTREAM, QV_POLYMERSTREAM_MEMBERS)
BRINDLE_SCRIPT_DEFINITIONS(POLYMERSTREAM, brindle::streams::kReconcile, brindle::streams::kReconcileLength)

void brindle::streams::UniteSamplePoints(QV_POLYMERSTREAM& stream, QV_SetValue& result) {
  // The result object is reused from call to call, so points left over from an earlier call have
  // to go first. With no sample points the loop makes no pass and the cleared value is the result.
  result.Clear(0);
  const QV_IntSetValue points(1, SamplePoints(stream));
  // The iterator stands before the first element, so Next has to succeed once before fv may be
  // read. It walks the local range, which must outlive it.
  QV_IntegerSetIter it(points);
  // The first value found is assigned over the cleared result, and later ones are united with it.
  // The flag drops only after a value was taken, so a skipped point at the start does not use it
  // up.
  bool first = true;
  while (it.Next()) {
    // A point the array has no element for (sized before the switches
    // took their values) is passed over.
    auto* value = brindle::st::ElementOf(stream.RARRAY, it.fv());
    // The jump also passes the line that clears the flag, so the next point that has an element is
    // still treated as the first.
    if (value == nullptr) continue;
    // Wraps the number as a set of one element so that the set operators apply. Equal sample
    // points merge in the union, so RSET can have fewer elements than RARRAY: the three points
    // that were cut to 1 in the example above count once.
    const QV_SetValue point(value->fv());
    if (first)
      result = point;
    else
      result += point;
    first = false;
  }
}

// The returned reference is to one object shared by all streams, and the next call on any of them
// overwrites it. A caller that needs the set for longer has to copy it at once, as the RSET
// statement does by building a QV_SetValue from it.
BRINDLE_OWNER QV_SetValue& QV_POLYMERSTREAM::UnionFn137323104() {
  // Constructed on the first call only; on later calls it still holds the previous result until
  // UniteSamplePoints clears it.
  static QV_SetValue result(XJValue::kSetBit);
  brindle::streams::UniteSamplePoints(*this, result);
  return result;
}

// The set function is emitted here, whether or not its calls are inlined,
// and exported with its value object.
namespace {
// Taking the address demands a body that can be called, and the attribute keeps this otherwise
// unreferenced internal constant, and with it the function, from being dropped.
[[gnu::used]] constexpr auto kUnionFn = &QV_POLYMERSTREAM::UnionFn137323104;
}  // namespace
