// What the rate models share: the reaction's name through IRXN, its
// parameters in the configuration, the sets their arrays are sized by, and
// the statement fragments of the power-law kernel (rate constant,
// concentrations in user units, component terms, driving forces, reverse
// reaction and rate basis), each written once over the model type.
#pragma once

#include <string>

#include "kinetics/calckeq.h"
#include "kinetics/structures.h"

namespace brindle::kinetics {

// The reaction's name as the enclosing model's IRXN holds it ("": none).
template <class M>
std::string ReactionName(M& m) {
  auto* irxn = dynamic_cast<QV_STRINGPARAMETER*>(m.IRXN.ExternalLink());
  return irxn != nullptr ? std::string(irxn->v().String()) : std::string();
}
// The reaction's parameters in the configuration, or null.
template <class M>
QV_ZOTRXNPARAMUNION* ReactionParameters(M& m) {
  auto* cfg = static_cast<QV_ZOTRXNCFG*>(m.IRXNCFG.Dereference());
  const std::string r = ReactionName(m);
  return cfg != nullptr && !r.empty() ? cfg->RXNPARAM.At(r.c_str()) : nullptr;
}
// A set of the reaction's parameters that sizes an array; while the
// reaction can't be found, the model's own fallback (empty until assigned).
template <class M>
QV_STRINGSET& ReactionSet(M& m, QV_STRINGSET QV_ZOTRXNPARAMUNION::*member, QV_STRINGSET& fallback) {
  QV_ZOTRXNPARAMUNION* u = ReactionParameters(m);
  return u != nullptr ? u->*member : fallback;
}

}  // namespace brindle::kinetics
