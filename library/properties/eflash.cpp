// The electrolyte flash, and the sub-model array through which streams
// hold it.
#include "properties/eflash.h"
#include "properties/eflash_tables.h"

namespace {
// The call identifiers.
struct Ids {
  static constexpr int voHV = 141414944, voSV = 141415792, voRHOV = 141416512, voMWV = 141417008;
  static constexpr int MWLS = 141422832, HL = 141425584, SL = 141426408, RHOL = 141427200, MWL = 141428152;
  static constexpr int HV = 141428976, SV = 141429824, RHOV = 141430544, MWV = 141431048, sFactor = 141432104;
  static constexpr int HS = 141434888, SS = 141435728, RHOS = 141436584, RHOS25 = 141437376, MWS = 141438256;
  static constexpr int lFactor = 141440576, vFactor = 141441176, VLE = 141444904, VLEM = 141446032;
  static constexpr int eq = 141447992, salt = 141450368;
};

using namespace brindle::props::eflash;
using S = QV_PROPS_EFLASH;

// Sum over the salt phases k of term(k), from 0 in the set's order.
template <class Term>
double OverSaltPhases(S& m, Term term) {
  double sum = 0.0;
  QV_IntegerSetIter k{QV_SetValue(m.NSRXN.v())};
  while (k.Next()) sum = term(static_cast<int>(k.fv())) + sum;
  return sum;
}
}  // namespace

template <>
struct brindle::Tables<QV_PROPS_EFLASH> {
  static constexpr auto equations = EflashTable<S, Ids, false>();
  static constexpr auto assignments = EflashAssignments<S, false>();
};
// 63 statements in 5 groups, 84 assignments.
static_assert(brindle::Tables<S>::equations.numbers == 63 && brindle::Tables<S>::equations.groups == 5);
static_assert(decltype(brindle::Tables<S>::assignments)::numbers == 84);

double S::Sigma141401056() { return brindle::props::SumOver<&S::GEN>(*this); }
double S::Sigma141403488() { return OverSaltPhases(*this, [&](int k) { return ValueAt(SF, k); }); }
double S::Sigma141404704() { return OverSaltPhases(*this, [&](int k) { return ValueAt(SF, k) * ValueAt(HS, k); }); }
double S::Sigma141406432() { return OverSaltPhases(*this, [&](int k) { return ValueAt(SF, k) * ValueAt(SS, k); }); }
double S::Sigma141409608() { return Sigma141403488(); }
double S::Sigma141410568() { return Sigma141404704(); }
double S::Sigma141412032() { return Sigma141406432(); }
double S::Sigma141417544() { return Sigma141403488(); }
double S::Sigma141418520() { return Sigma141404704(); }
double S::Sigma141419992() { return Sigma141406432(); }
double S::Sigma141421360() { return OverSaltPhases(*this, [&](int k) { return ValueAt(SF, k) / ValueAt(RHOS, k); }); }
double S::Sigma141424296(QV_StringSetIter& i) {
  return OverSaltPhases(*this, [&](int k) {
    auto* w = W.Find(k, i.fv());
    return ValueAt(SF, k) * (w != nullptr ? static_cast<QV_REALVARIABLE*>(w)->fv() : 0.0);
  });
}
double S::Sigma141443352() { return brindle::props::SumOver<&S::Y>(*this); }
double S::Sigma141443664() { return brindle::props::SumOver<&S::X>(*this); }
double S::Sigma141451528(QV_StringSetIter& i) {
  double sum = 0.0;
  const char* component = i.fv();
  if (QV_CHEMISTRY* chem = Chemistry(*this))
    if (auto* reactions = brindle::st::ElementOf(chem->RXNSET, component)) {
      QV_IntSetValue local(QV_SetValue((*reactions).v()));
      local *= QV_SetValue(NRXN.v());
      QV_IntegerSetIter q{QV_SetValue(local)};
      while (q.Next()) {
        const int r = static_cast<int>(q.fv());
        sum = Coefficient(*this, r, component) * ValueAt(EXT, r) + sum;
      }
    }
  return sum;
}
double S::Prod133336296(QV_IntegerSetIter& r, int skip) {
  return IonProduct<&QV_CHEMISTRY::P1, false>(*this, static_cast<int>(r.fv()), skip);
}
double S::Prod133337232(QV_IntegerSetIter& r, int skip) {
  return IonProduct<&QV_CHEMISTRY::P2, true>(*this, static_cast<int>(r.fv()), skip);
}

BRINDLE_CONTAINER_DEFINITIONS(PROPS_EFLASH, QV_PROPS_EFLASH_MEMBERS)
BRINDLE_EXPORT_ARRAY(I, QV_PROPS_EFLASH)
