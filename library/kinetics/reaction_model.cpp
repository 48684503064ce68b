#include "kinetics/reaction_model.h"

#include <optional>
#include <string>

#include "frame/equations/set_functions.h"
#include "frame/print.h"
#include "hlxexp/value.h"
#include "kinetics/rate_links.h"

using namespace brindle::st;

namespace {
using ZM = QV_ZOTRXNMODEL;
using CFGB = QV_ZOTRXNBASECFG;
using CM = QV_ZOTRXNCFGMODEL;
using U = QV_ZOTRXNDISTUNION;

// This location's configuration model, by ICFG.
constexpr auto icfg = KeyFrom([](ZM& m) { return m.ICFG.v(); });
template <class... H>
constexpr auto CfgModel(H... hops) {
  return var(at(&ZM::IRXNCFGMODEL, icfg), hops...);
}
// The configuration model at ICFG is a full one: the equations read its
// activities, homotopy fraction and heat corrections, which a base
// configuration model (the default content of a rate model's slot) lacks.
// A link or an element that is missing is not this test's to report.
QV_ModelType* ConfigurationModelAt(ZM& m) {
  // The link reaches only an array of configuration models (a rate model's
  // slot over base configuration models is no target of it); its element is
  // read as a model all the same, whatever it is.
  auto* models = dynamic_cast<QV_BASE_I*>(m.IRXNCFGMODEL.ExternalLink());
  return models != nullptr ? dynamic_cast<QV_ModelType*>(models->Find(m.ICFG.v())) : nullptr;
}
// The heat-of-reaction statements follow the switch of the configuration
// model at ICFG (which takes the configuration's, unless it is given its
// own); without that model, no heat of reaction is computed.
bool CalculatesHeat(ZM& m) {
  auto* model = dynamic_cast<CM*>(ConfigurationModelAt(m));
  return model != nullptr && model->CALCHEATOFREACTION.v().CompareCI("Yes") == 0;
}
bool FullConfigurationModel(ZM& m) {
  QV_ModelType* model = ConfigurationModelAt(m);
  return model == nullptr || model->ContainerDerivesFrom(CM::QV_ContainerId());
}
void ReportBaseConfigurationModel(ZM& m) {
  QV_ModelType* model = ConfigurationModelAt(m);
  const int index = m.ICFG.v();  // the print facility takes each argument by its address
  brindle::XjPrint(-1,
                   "ZOTRXNMODEL: configuration model %d of IRXNCFGMODEL is a %s, not a ZOTRXNCFGMODEL; the reaction "
                   "model reads the activities, the homotopy fraction and the heat corrections only a ZOTRXNCFGMODEL "
                   "has\n",
                   &index, model != nullptr ? model->QV_DefaultDESCRIPTION() : "");
}

// The configuration's stoichiometry covers every active phase and every
// component of the model (its array runs over the configuration's own
// component list): the generation rates read it for each pair.
const char* MissingStoichiometry(ZM& m, std::string* phase) {
  CFGB* cfg = static_cast<CFGB*>(m.IRXNCFG.Dereference());
  if (cfg == nullptr) return nullptr;
  const XJValue& phases = cfg->ACTIVEPHASE.v();
  const XJValue& components = m.ComponentList.v();
  for (int i = 0; i < phases.SetSize(); ++i)
    for (int k = 0; k < components.SetSize(); ++k)
      if (cfg->CSTOICH.At(phases.String(i), components.String(k)) == nullptr) {
        *phase = phases.String(i);
        return components.String(k);
      }
  return nullptr;
}
bool StoichiometryComplete(ZM& m) {
  std::string phase;
  return MissingStoichiometry(m, &phase) == nullptr;
}
void ReportMissingStoichiometry(ZM& m) {
  std::string phase;
  const char* component = MissingStoichiometry(m, &phase);
  brindle::XjPrint(-1,
                   "ZOTRXNMODEL: the configuration %s has no stoichiometry CSTOICH(%s,%s): the component is in the "
                   "model's component list but not in the configuration's\n",
                   m.IRXNCFG.String(), phase.c_str(), component != nullptr ? component : "");
}

// The name of the configuration this model follows (none while it has none).
std::optional<const char*> ConfigurationName(ZM& m) {
  auto* cfg = static_cast<CFGB*>(m.IRXNCFG.Dereference());
  if (cfg == nullptr) return std::nullopt;
  return cfg->v().String();
}
CFGB* Configuration(ZM& m) { return static_cast<CFGB*>(m.IRXNCFG.Dereference()); }

constexpr auto PH = Strings(&ZM::IRXNCFG, &CFGB::ACTIVEPHASE);
constexpr auto RX = Strings(&ZM::IRXNCFG, &CFGB::RXNSET);
constexpr auto C = Strings(&ZM::ComponentList);
constexpr auto CCFG = Strings(at(&ZM::IRXNCFGMODEL, icfg), &CM::ComponentList);
constexpr auto CONCTYPES = Integers(&ZM::IRXNCFG, &CFGB::CONCTYPESET);
constexpr auto CLASSES = Integers(&ZM::IRXNCFG, &CFGB::CLSSET);
constexpr auto RXNLIST = Integers(&ZM::IRXNCFG, &CFGB::RXNLISTSET);

// Over p (loop 0) and c (loop 1): MW(p) sum_c Z(p, c) = sum_{c in Ccfg * C} MWS(c) Z(p, c).
constexpr auto MW = var(at(&ZM::MW, ix<0>));
constexpr auto Zpc = var(at(&ZM::Z, ix<0>, ix<1>));
constexpr auto MWS = CfgModel(at(&CM::MWS, ix<1>));
// Over c (loop 0), p (loop 1) and r (loop 2).
constexpr auto COMPRATE = var(at(&ZM::COMPRATE, ix<1>, ix<0>));
constexpr auto HOMFRACREAC = CfgModel(&CM::HOMFRACREAC);
constexpr auto HOLDUP1 = var(at(&ZM::HOLDUP, ix<1>));
constexpr auto ACTIVERXN = Strings(&ZM::IRXNCFG, at(&CFGB::CSTOICH, ix<1>, ix<0>), &QV_CSTOICHPARAM::ACTIVERXN);
constexpr auto TOTALACT = CfgModel(at(&CM::TOTALACT, ix<2>));
constexpr auto RATE2 = var(at(&ZM::RATE, ix<2>));
constexpr auto COEF = var(&ZM::IRXNCFG, at(&CFGB::CSTOICH, ix<1>, ix<0>), at(&QV_CSTOICHPARAM::COEF, ix<2>));
// Over p (loop 0) and r (loop 1).
constexpr auto QRXNCORRPHASE = var(at(&ZM::QRXNCORRPHASE, ix<0>));
constexpr auto DHRXNCORRPHASE = CfgModel(at(&CM::DHRXNCORRPHASE, ix<0>, ix<1>));
constexpr auto RATE1 = var(at(&ZM::RATE, ix<1>));
constexpr auto HOLDUP0 = var(at(&ZM::HOLDUP, ix<0>));
constexpr auto QRXNCORR = var(&ZM::QRXNCORR);

// The sums of the equations, which the model's set functions evaluate.
constexpr auto PHASE_FRACTIONS = Sum(C, Zpc);                                // of p
constexpr auto PHASE_WEIGHTS = Sum(Product(CCFG, C), MWS * Zpc);             // of p
constexpr auto GENERATION = Sum(ACTIVERXN, (TOTALACT * RATE2) * COEF);       // of c and p
constexpr auto PHASE_HEAT = Sum(RX, (DHRXNCORRPHASE * RATE1) * HOLDUP0);     // of p
constexpr auto TOTAL_HEAT = Sum(PH, QRXNCORRPHASE);

// The reaction at position k (loop 0) of the configuration's reaction list.
QV_STRINGPARAMETER* ListedName(ZM& m, int k) {
  CFGB* cfg = Configuration(m);
  return cfg != nullptr ? cfg->RXNLIST.At(k) : nullptr;
}
std::string ListedReaction(ZM& m, int k) {
  QV_STRINGPARAMETER* name = ListedName(m, k);
  return name != nullptr ? std::string(name->String()) : std::string();
}
constexpr auto listed = KeyAt([](const auto& c) { return ListedReaction(c.self, get<0>(c.loops)); });
template <class H>
constexpr auto Listed(H hop) {
  return var(at(&ZM::RXNDIST, listed), hop);
}
// An integer of the configuration for the listed reaction (none where the
// configuration lacks it).
template <class F>
constexpr auto ListedValue(F f) {
  return IndexedValue([f](const auto& c) -> std::optional<int> {
    CFGB* cfg = Configuration(c.self);
    const std::string r = ListedReaction(c.self, get<0>(c.loops));
    QV_INTEGERPARAMETER* p = cfg != nullptr && !r.empty() ? f(*cfg, r.c_str()) : nullptr;
    if (p == nullptr) return std::nullopt;
    return p->v();
  });
}
// A text of the configuration's concentration type i (loop 0), column j.
template <int J>
constexpr auto concText = IndexedValue([](const auto& c) -> std::optional<const char*> {
  CFGB* cfg = Configuration(c.self);
  QV_STRINGPARAMETER* p = cfg != nullptr ? cfg->ACTIVECONCTYPE.At(get<0>(c.loops), J) : nullptr;
  if (p == nullptr) return std::nullopt;
  return p->String();
});

}  // namespace

template <>
struct brindle::Tables<QV_ZOTRXNMODEL> {
  static constexpr auto equations = Table(
      Group(Require(FullConfigurationModel, ReportBaseConfigurationModel),
            Require(StoichiometryComplete, ReportMissingStoichiometry),
            ForEach(PH, Eq(MW * PHASE_FRACTIONS, PHASE_WEIGHTS))),                                     // 1
      Group(ForEach(C, ForEach(PH, Eq(COMPRATE, (HOMFRACREAC * HOLDUP1) * GENERATION)))),              // 2
      Group(If(CalculatesHeat, ForEach(PH, Eq(QRXNCORRPHASE, PHASE_HEAT)), Eq(QRXNCORR, TOTAL_HEAT))    // 3, 4
                .Else(ForEach(PH, IsZero(QRXNCORRPHASE)), IsZero(QRXNCORR))));                          // 5, 6

  static constexpr auto assignments = Assignments(
      ForEvery(CONCTYPES, Set(var(at(&ZM::DRVFORCE, ix<0>), &QV_MF2CONC::CBASIS), concText<2>),
               Set(var(at(&ZM::DRVFORCE, ix<0>), &QV_MF2CONC::PHASE), concText<1>)),                   // 1, 2
      Set(var(&ZM::IDRVFORCE, &QV_CALCCONC::IRXNCFG), ConfigurationName),                             // 3
      ForEvery(CLASSES, Set(var(at(&ZM::CLSDIST, ix<0>), &QV_ZOTCLSDISTUNION::IRXNCFG), ConfigurationName)),  // 4
      ForEvery(RX, Set(var(at(&ZM::RXNDIST, ix<0>), &U::IRXNCFG), ConfigurationName)),                 // 5
      ForEvery(CLASSES, Set(var(at(&ZM::CLSDIST, ix<0>), &QV_ZOTCLSDISTUNION::ICLS), IndexedValue([](const auto& c) {
                 return get<0>(c.loops);
               })),
               Set(var(at(&ZM::CLSDIST, ix<0>), &QV_ZOTCLSDISTUNION::ICLSCONCTYPE),
                   IndexedValue([](const auto& c) -> std::optional<int> {
                     CFGB* cfg = Configuration(c.self);
                     QV_INTEGERPARAMETER* p = cfg != nullptr ? cfg->CLSCONCTYPE.At(get<0>(c.loops)) : nullptr;
                     if (p == nullptr) return std::nullopt;
                     return p->v();
                   }))),  // 6, 7
      ForEvery(RXNLIST,
               Set(Listed(&U::IRXN), IndexedValue([](const auto& c) -> std::optional<const char*> {
                     QV_STRINGPARAMETER* r = ListedName(c.self, get<0>(c.loops));
                     if (r == nullptr) return std::nullopt;
                     return r->String();
                   })),
               Set(Listed(&U::ICLS), ListedValue([](CFGB& cfg, const char* r) { return cfg.RXNCLS.At(r, 1); })),
               Set(Listed(&U::ISUBCLS), ListedValue([](CFGB& cfg, const char* r) { return cfg.RXNCLS.At(r, 2); })),
               Set(Listed(&U::IRXNCONCTYPE),
                   ListedValue([](CFGB& cfg, const char* r) { return cfg.RXNCONCTYPE.At(r); }))));  // 8-11
};

BRINDLE_CONTAINER_DEFINITIONS(ZOTRXNMODEL, QV_ZOTRXNMODEL_MEMBERS)
BRINDLE_EXPORT_ARRAY(I, QV_ZOTRXNMODEL)

double QV_ZOTRXNMODEL::Sigma139397792(QV_StringSetIter& p) { return ValueAt(PHASE_FRACTIONS, *this, p.fv()); }
double QV_ZOTRXNMODEL::Sigma139398384(QV_StringSetIter& p) { return ValueAt(PHASE_WEIGHTS, *this, p.fv()); }
double QV_ZOTRXNMODEL::Sigma139401096(QV_StringSetIter& c, QV_StringSetIter& p) {
  return ValueAt(GENERATION, *this, c.fv(), p.fv());
}
double QV_ZOTRXNMODEL::Sigma139403856(QV_StringSetIter& p) { return ValueAt(PHASE_HEAT, *this, p.fv()); }
double QV_ZOTRXNMODEL::Sigma139405464() { return ValueAt(TOTAL_HEAT, *this); }
