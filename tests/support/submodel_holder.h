// A model that holds property models as streams do: each the single element
// of an integer-indexed sub-model array over an internal set that is {1}
// while HELD names the array, and empty otherwise.
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "properties/eflash.h"
#include "properties/flash2.h"
#include "properties/flash3.h"
#include "properties/single_phase.h"

#define QV_TESTHOLDER_MEMBERS(M)                                               \
  M(Prop, QV_STRINGSET, HELD, "The arrays that hold their model")              \
  M(Prop, QV_INTEGERSET, QV_PVAP_SET1, nullptr)                                \
  M(Array, brindle::ArrayI<QV_PROPS_VAPOR>, PVAP, nullptr, QV_PVAP_SET1)       \
  M(Prop, QV_INTEGERSET, QV_PLIQ_SET1, nullptr)                                \
  M(Array, brindle::ArrayI<QV_PROPS_LIQUID>, PLIQ, nullptr, QV_PLIQ_SET1)      \
  M(Prop, QV_INTEGERSET, QV_PSOL_SET1, nullptr)                                \
  M(Array, brindle::ArrayI<QV_PROPS_SOLID>, PSOL, nullptr, QV_PSOL_SET1)       \
  M(Prop, QV_INTEGERSET, QV_PFLASH2_SET1, nullptr)                             \
  M(Array, brindle::ArrayI<QV_PROPS_FLASH2>, PFLASH2, nullptr, QV_PFLASH2_SET1) \
  M(Prop, QV_INTEGERSET, QV_PFLASH3_SET1, nullptr)                             \
  M(Array, brindle::ArrayI<QV_PROPS_FLASH3>, PFLASH3, nullptr, QV_PFLASH3_SET1) \
  M(Prop, QV_INTEGERSET, QV_PEFLASH_SET1, nullptr)                             \
  M(Array, brindle::ArrayI<QV_PROPS_EFLASH>, PEFLASH, nullptr, QV_PEFLASH_SET1)

class QV_TESTHOLDER : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, TESTHOLDER, QV_GENERICMODEL, QV_TESTHOLDER_MEMBERS)
};
