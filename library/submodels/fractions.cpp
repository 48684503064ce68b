#include "submodels/fractions.h"

#include "hlxexp/value.h"
#include "types/parameters/sets.h"

using namespace brindle::st;

namespace {
// A text link's current text, or none when the link has no target.
const char* LinkedText(QV_External<QV_STRINGPARAMETER>& link) {
  auto* p = static_cast<QV_STRINGPARAMETER*>(link.ExternalLink());
  return p != nullptr ? p->String() : nullptr;
}

// The stream works on a standard-liquid-volume basis: its flows are
// standard volumes, or its composition is given as standard volumes.
constexpr auto standardVolumeBasis = [](auto& m) {
  const char* flow = LinkedText(m.FLOWBASIS);
  if (flow != nullptr && XJValue::CompareCI(flow, "StdVol") == 0) return true;
  const char* comp = LinkedText(m.COMPBASIS);
  return comp != nullptr && brindle::StringInSet(comp, QV_StrSetValue("StdVol-Flow\"StdVol-Frac\"")) != 0;
};

// ZMN(i) * SIGMA(MWC * ZN) = SIGMA(ZN) * ZN(i) * MWC(i), and the same for
// ZVLSTDN over VLSTDC on a standard-volume basis: the mass and volume
// fractions sum to the sum of the mole fractions.
template <class S>
struct FractionTables {
  static constexpr auto CL = Strings(&S::ComponentList);
  static constexpr auto ZNi = var(at<0>(&S::ZN));
  static constexpr auto ZNj = var(at<1>(&S::ZN));
  static constexpr auto MWCi = var(at<0>(&S::MWC));
  static constexpr auto MWCj = var(at<1>(&S::MWC));
  static constexpr auto VLSTDCi = var(at<0>(&S::VLSTDC));
  static constexpr auto VLSTDCj = var(at<1>(&S::VLSTDC));

  static constexpr auto equations = Table(
      Group(ForEach(CL, Residual(var(at<0>(&S::ZMN)) * Sum(CL, MWCj * ZNj) - Sum(CL, ZNj) * ZNi * MWCi))),
      Group(If(standardVolumeBasis,
               ForEach(CL, Residual(var(at<0>(&S::ZVLSTDN)) * Sum(CL, ZNj * VLSTDCj) - Sum(CL, ZNj) * ZNi * VLSTDCi)))));

  static constexpr auto assignments = Assignments(  //
      ForEvery(CL, Set(var(at<0>(&S::ZN)), 0.0)),   //
      ForEvery(CL, Fix(var(at<0>(&S::ZN)))));
};
}  // namespace

template <>
struct brindle::Tables<QV_ASSAY> : FractionTables<QV_ASSAY> {};
template <>
struct brindle::Tables<QV_BLEND> : FractionTables<QV_BLEND> {};

BRINDLE_CONTAINER_DEFINITIONS(ASSAY, QV_FRACTIONS_MEMBERS)
BRINDLE_CONTAINER_DEFINITIONS(BLEND, QV_FRACTIONS_MEMBERS)
BRINDLE_FRACTIONS_ARRAYS(BRINDLE_EXPORT_ARRAY)
