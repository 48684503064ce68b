/*
 * Fills the six internal sets of the holder from the texts in HELD, one assignment per array, and
 * defines the container's members. A name found in HELD gives 1..1 and so one element; otherwise
 * the range is 1..0, which is empty. The model has no equations of its own.
 */
#include "support/submodel_holder.h"

#include <cstring>

#include "frame/assignments.h"

namespace {
// {1} while HELD names the array, else empty.
template <const char* Name>
constexpr auto heldWhileNamed = [](QV_TESTHOLDER& s) {
  QV_StringSetIter it{QV_SetValue(s.HELD.v())};
  // The comparison is exact, so a name in another case leaves its array empty.
  bool held = false;
  while (it.Next()) held = held || std::strcmp(it.fv(), Name) == 0;
  return QV_IntSetValue(1, held ? 1 : 0);
};
// Named arrays, since a string literal cannot be a template argument.
constexpr char kVap[] = "PVAP", kLiq[] = "PLIQ", kSol[] = "PSOL", kFlash2[] = "PFLASH2", kFlash3[] = "PFLASH3",
               kEflash[] = "PEFLASH";
}  // namespace

template <>
struct brindle::Tables<QV_TESTHOLDER> {
  using S = QV_TESTHOLDER;
  static constexpr auto equations = st::Table();
  static constexpr auto assignments = st::Assignments(
      st::InitSet(st::var(&S::QV_PVAP_SET1), heldWhileNamed<kVap>),
      st::InitSet(st::var(&S::QV_PLIQ_SET1), heldWhileNamed<kLiq>),
      st::InitSet(st::var(&S::QV_PSOL_SET1), heldWhileNamed<kSol>),
      st::InitSet(st::var(&S::QV_PFLASH2_SET1), heldWhileNamed<kFlash2>),
      st::InitSet(st::var(&S::QV_PFLASH3_SET1), heldWhileNamed<kFlash3>),
      st::InitSet(st::var(&S::QV_PEFLASH_SET1), heldWhileNamed<kEflash>));
};

BRINDLE_CONTAINER_DEFINITIONS(TESTHOLDER, QV_TESTHOLDER_MEMBERS)
