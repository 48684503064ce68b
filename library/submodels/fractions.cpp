#include "submodels/fractions.h"

#include "frame/equations/set_functions.h"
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

  // Each group's own sums (the type's set functions evaluate them).
  static constexpr auto MASS_WEIGHT = Sum(CL, MWCj * ZNj);
  static constexpr auto MASS_TOTAL = Sum(CL, ZNj);
  static constexpr auto VOLUME_WEIGHT = Sum(CL, ZNj * VLSTDCj);
  static constexpr auto VOLUME_TOTAL = Sum(CL, ZNj);

  static constexpr auto equations = Table(
      Group(ForEach(CL, Residual(var(at<0>(&S::ZMN)) * MASS_WEIGHT - MASS_TOTAL * ZNi * MWCi))),
      Group(If(standardVolumeBasis,
               ForEach(CL, Residual(var(at<0>(&S::ZVLSTDN)) * VOLUME_WEIGHT - VOLUME_TOTAL * ZNi * VLSTDCi)))));

  static constexpr auto assignments = Assignments(  //
      ForEvery(CL, Set(var(at<0>(&S::ZN)), 0.0)),   //
      ForEvery(CL, Fix(var(at<0>(&S::ZN)))));
};
}  // namespace

template <>
struct brindle::Tables<QV_ASSAY> : FractionTables<QV_ASSAY> {};
template <>
struct brindle::Tables<QV_BLEND> : FractionTables<QV_BLEND> {};

#define BRINDLE_FRACTIONS_SUM(NAME, N, SUM) \
  double QV_##NAME::Sigma##N(QV_StringSetIter& i) { return ValueAt(FractionTables<QV_##NAME>::SUM, *this, i.fv()); }
#define BRINDLE_FRACTIONS_DEFINITIONS(NAME, N1, N2, N3, N4) \
  BRINDLE_CONTAINER_DEFINITIONS(NAME, QV_FRACTIONS_MEMBERS)   \
  BRINDLE_FRACTIONS_SUM(NAME, N1, MASS_WEIGHT)                \
  BRINDLE_FRACTIONS_SUM(NAME, N2, MASS_TOTAL)                 \
  BRINDLE_FRACTIONS_SUM(NAME, N3, VOLUME_WEIGHT)              \
  BRINDLE_FRACTIONS_SUM(NAME, N4, VOLUME_TOTAL)
BRINDLE_FRACTIONS_TYPES(BRINDLE_FRACTIONS_DEFINITIONS)
BRINDLE_FRACTIONS_ARRAYS(BRINDLE_EXPORT_ARRAY)
