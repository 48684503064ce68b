/*
 * Computes the adsorption expression of each sub-class of a generalised LHHW class and creates the
 * models that hold it. The union model reads the class from the configuration, sizes its GLHHW
 * array by the number of sub-classes, and hands each element its configuration and sub-class
 * number. Each element uses these to find its parameter block, picks the concentration type that
 * fits the block, and converts those concentrations to the user's units. The adsorption kernel
 * supplies the remaining equations and scales, with SubClassTerms telling it where the parameters
 * are.
 */
#include "kinetics/class_adsorption.h"

#include <optional>

#include "frame/print.h"
#include "frame/equations/set_functions.h"

#include "kinetics/adsorption_kernel.h"

using namespace brindle::st;

namespace {
using D = QV_GLHHWCLSDIST;
using CFG = QV_ZOTRXNCFG;
using G = QV_GLHHWCLSPARAM;
using brindle::kinetics::Is;

// The class number is reached through a link to the enclosing model, whereas the sub-class number
// below is the model's own and is assigned by the union model.
int ClassIndex(D& m) { return brindle::kinetics::IntegerLink(m.ICLS); }
int SubClass(D& m) { return static_cast<int>(m.ISUBCLS.v()); }
constexpr auto icls = KeyFrom(&ClassIndex);
constexpr auto isubcls = KeyFrom(&SubClass);

// The adsorption block is the sub-class's: CLSPARAM(ICLS).GLHHW(ISUBCLS).
struct SubClassTerms {
  // Builds a path that is resolved for each model from its own class and sub-class numbers, so one
  // constant table serves all the elements. The trailing hops h name the member wanted inside the
  // block.
  template <class... H>
  static constexpr auto Var(H... h) {
    return var(&D::IRXNCFG, at(&CFG::CLSPARAM, icls), at(&QV_ZOTCLSPARAMUNION::GLHHW, isubcls), h...);
  }
  template <class... H>
  static constexpr auto Texts(H... h) {
    return Strings(&D::IRXNCFG, at(&CFG::CLSPARAM, icls), at(&QV_ZOTCLSPARAMUNION::GLHHW, isubcls), h...);
  }
  // Walks the same path as Var, but at run time, and gives null as soon as the configuration, the
  // class or the sub-class is not found. Callers must test the result.
  static G* Block(D& m) {
    auto* cfg = static_cast<CFG*>(m.IRXNCFG.Dereference());
    auto* cls = cfg != nullptr ? static_cast<QV_ZOTCLSPARAMUNION*>(cfg->CLSPARAM.Find(ClassIndex(m))) : nullptr;
    return cls != nullptr ? static_cast<G*>(cls->GLHHW.Find(SubClass(m))) : nullptr;
  }
  // Both conditions must hold: a partial pressure basis in another pressure unit gives false, as
  // does a missing block. Assignments 14 and 15 then set the term scales to 1.
  static bool Scaled(D& m) {
    G* g = Block(m);
    return g != nullptr && Is(g->CBASIS, "Partial pressure") && Is(g->PRESUNIT, "N/sqm");
  }
};
using Ads = brindle::kinetics::AdsorptionKernel<D, G, SubClassTerms>;

// The last concentration type of the configuration whose phase and basis
// are the sub-class's; 0, which names no concentration model, when none
// is (the build then fails and says why).
std::optional<int> ConcentrationType(D& m) {
  auto* cfg = static_cast<CFG*>(m.IRXNCFG.Dereference());
  G* g = SubClassTerms::Block(m);
  // Without a configuration or block there is nothing to compare with, so no value is returned;
  // that differs from 0, which means the search ran and matched nothing.
  if (cfg == nullptr || g == nullptr) return std::nullopt;
  int found = 0;
  const QV_SetValue types(cfg->CONCTYPESET.v());
  QV_IntegerSetIter k(types);
  while (k.Next()) {
    // Column 1 of ACTIVECONCTYPE is the phase and column 2 the basis. The loop does not stop at a
    // match: if types 1 and 3 both fit, found becomes 1 and then 3.
    auto* phase = static_cast<QV_STRINGPARAMETER*>(cfg->ACTIVECONCTYPE.At(k.fv(), 1));
    auto* basis = static_cast<QV_STRINGPARAMETER*>(cfg->ACTIVECONCTYPE.At(k.fv(), 2));
    if (phase != nullptr && basis != nullptr && phase->v().CompareCI(g->PHASE.String()) == 0 &&
        basis->v().CompareCI(g->CBASIS.String()) == 0)
      found = k.fv();
  }
  return found;
}

// The concentrations need the type assignment 6 found.
bool HasConcentrations(D& m) {
  // The cast gives null when the link is unset or leads to another kind of array. With no active
  // components no concentration is read, so the check passes whatever the link holds.
  auto* types = dynamic_cast<brindle::ArrayI<QV_MF2CONC>*>(m.DRVFORCE.ExternalLink());
  return brindle::SetElementCount(m.ACTIVECOMPS.v()) == 0 ||
         (types != nullptr && types->Find(static_cast<int>(m.ICLSCONCTYPE.v())) != nullptr);
}
void ReportNoConcentrations(D& m) {
  G* g = SubClassTerms::Block(m);
  const int type = static_cast<int>(m.ICLSCONCTYPE.v());
  brindle::XjPrint(-1,
                   "GLHHWCLSDIST: no concentration type of the configuration has the sub-class's phase '%s' and "
                   "basis '%s' (DRVFORCE has no element %d)\n",
                   g != nullptr ? g->PHASE.String() : "", g != nullptr ? g->CBASIS.String() : "", &type);
}

constexpr auto ACTIVE = Strings(&D::ACTIVECOMPS);
constexpr auto CONCUSER = var(at(&D::CONCUSER, ix<0>));
// The element of DRVFORCE is chosen by ICLSCONCTYPE, so assignment 6 must have run before this
// path can lead anywhere.
constexpr auto CONC = var(at(&D::DRVFORCE, KeyFrom([](D& m) { return static_cast<int>(m.ICLSCONCTYPE.v()); })),
                          at(&QV_MF2CONC::CONC, ix<0>));
}  // namespace

template <>
struct brindle::Tables<QV_GLHHWCLSDIST> {
  // The Require stands in front of equation 3 because that equation reads DRVFORCE at the type
  // found. Equation 3 inverts a linear unit conversion: with CONCUNITCONV1 = 2 and CONCUNITCONV2 =
  // 10, a CONC of 30 gives a CONCUSER of 10. CONCUNITCONV1 must not be 0.
  static constexpr auto equations = Table(
      Group(Ads::Constants()),                                                           // 1, 2
      Group(Require(&HasConcentrations, &ReportNoConcentrations),
            No<3>(ForEach(ACTIVE, Eq(CONCUSER, (CONC - SubClassTerms::Var(&G::CONCUNITCONV2)) /
                                                   SubClassTerms::Var(&G::CONCUNITCONV1))))),  // 3
      Group(No<4>(Ads::Factors<139074488>())),                                           // 4, 5
      Group(No<6>(Ads::Expression())));                                                  // 6, 7

  // ACTIVECOMPS is set in 4 before 5 loops over it to keep the user concentrations from going
  // below 0.
  static constexpr auto assignments = Assignments(
      Set(Ads::BAR_TO_N_M2, 100000.0), Set(Ads::C_TO_K, 273.15),                         // 1, 2
      Ads::TermSetValue(),                                                               // 3
      Set(var(&D::ACTIVECOMPS), &Ads::TermComponents),                                   // 4
      ForEvery(ACTIVE, Lower(CONCUSER, 0)),                                              // 5
      Set(var(&D::ICLSCONCTYPE), &ConcentrationType),                                    // 6
      Ads::FixedScales(),                                                                // 7-10
      Ads::FixedFactors(),                                                               // 11-13
      ForEvery(Ads::TERMS, Choose(&SubClassTerms::Scaled, Then(Ads::ConstantAt25()),
                                  Else(Set(Ads::KADTERMSCALE, 1.0)))),                  // 14, 15
      ForEvery(Ads::TERMS, ForEvery(Ads::TERMCOMPS, Free(Ads::TERM))),                   // 16
      Ads::ScaleValue());                                                                // 17, 18
};

BRINDLE_CONTAINER_DEFINITIONS(GLHHWCLSDIST, QV_GLHHWCLSDIST_MEMBERS)
BRINDLE_EXPORT_ARRAY(I, QV_GLHHWCLSDIST)

double QV_GLHHWCLSDIST::Sigma139072448() { return ValueAt(Ads::SUM, *this); }

namespace {
using CU = QV_ZOTCLSDISTUNION;
// The sub-classes of a generalised LHHW class: 1 to NSUBCLS, else none.
QV_IntSetValue SubClasses(CU& m) {
  auto* cfg = static_cast<CFG*>(m.IRXNCFG.Dereference());
  auto* cls = cfg != nullptr ? static_cast<QV_ZOTCLSPARAMUNION*>(cfg->CLSPARAM.Find(static_cast<int>(m.ICLS.v())))
                             : nullptr;
  // A missing configuration or class, or a class of another kind, counts as 0 sub-classes. With
  // NSUBCLS = 3 the set is {1, 2, 3}; the test on n keeps a zero or negative count from being used
  // as the end of a range.
  const int n = cls != nullptr && Is(cls->RXNCLASS, "GLHHW") ? static_cast<int>(cls->NSUBCLS.v()) : 0;
  return n > 0 ? QV_IntSetValue(1, n) : QV_IntSetValue();
}
std::optional<const char*> UnionConfiguration(CU& m) {
  auto* cfg = static_cast<CFG*>(m.IRXNCFG.Dereference());
  if (cfg == nullptr) return std::nullopt;
  // The configuration is passed on by name, so that each element's own reference leads to the same
  // one.
  return cfg->v().String();
}
constexpr auto SUBCLASSES = Integers(&CU::QV_GLHHW_SET1);
}  // namespace

template <>
struct brindle::Tables<QV_ZOTCLSDISTUNION> {
  static constexpr auto equations = Table();
  // The index set comes first because it decides which GLHHW elements exist for 2 and 3 to fill.
  // In 3 the loop index itself becomes ISUBCLS, so element 2 later reads sub-class block 2.
  static constexpr auto assignments = Assignments(
      InitSet(var(&CU::QV_GLHHW_SET1), &SubClasses),                                                        // 1
      ForEvery(SUBCLASSES, Set(var(at(&CU::GLHHW, ix<0>), &QV_GLHHWCLSDIST::IRXNCFG), &UnionConfiguration)),  // 2
      ForEvery(SUBCLASSES, Set(var(at(&CU::GLHHW, ix<0>), &QV_GLHHWCLSDIST::ISUBCLS),
                               IndexedValue([](const auto& c) { return get<0>(c.loops); }))));         // 3
};

BRINDLE_CONTAINER_DEFINITIONS(ZOTCLSDISTUNION, QV_ZOTCLSDISTUNION_MEMBERS)
BRINDLE_EXPORT_ARRAY(I, QV_ZOTCLSDISTUNION)
