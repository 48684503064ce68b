// The bubble-point (QV_PROPS_BUB2) and dew-point (QV_PROPS_DEW2) models:
// a liquid X and a vapour Y in equilibrium, Y(i) = K(i)·X(i), closed by the
// sum of Y (bubble point) or of X (dew point) equal to 1, with the phase
// properties from the rigorous procedures or from a local parameter block.
// HALF, fixed at 0.5, is the liquid fraction the block is fitted at. With n
// components the equations leave n + 1 variables to the user: the closed
// phase's composition and one of T and P.
//
// The two types share one member list, one statement table and one
// assignment list (bubble_dew_tables.h); they differ in the closing sum and
// their call identifiers.
#pragma once

#include "basalt/generic.h"
#include "frame/arrays.h"
#include "frame/container.h"
#include "properties/member_rows.h"
#include "types/parameters/globals.h"
#include "types/parameters/parameter_types.h"
#include "types/variables/string_arrays.h"
#include "types/variables/variable_types.h"

#define BRINDLE_BUBBLE_DEW_MEMBERS(M)                                               \
  M(Global, QV_Global<QV_PROPERTYMODE>, GLOBALPROPMODE, "Global property mode")     \
  BRINDLE_PROPS_LIMITS(M)                                                           \
  M(Prop, QV_PROPERTYMODE, PROPMODE, "Physical property calculation method")        \
  M(Prop, QV_TEMPERATURE, T, nullptr)                                               \
  M(Prop, QV_PRESSURE, P, nullptr)                                                  \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, X, nullptr, ComponentList)             \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, Y, nullptr, ComponentList)             \
  M(Prop, QV_FRACTION, HALF, nullptr)                                               \
  BRINDLE_PROPS_TWO_PHASE(M)                                                        \
  M(Array, brindle::ArrayS<QV_K_VALUE>, K, nullptr, ComponentList)                  \
  M(Prop, QV_DENS_MASS_LIQ, RHOML, nullptr)                                         \
  M(Prop, QV_NOTYPE, DSID, nullptr)

#define QV_PROPS_BUB2_MEMBERS(M) BRINDLE_BUBBLE_DEW_MEMBERS(M)
#define QV_PROPS_DEW2_MEMBERS(M) BRINDLE_BUBBLE_DEW_MEMBERS(M)

class BRINDLE_API QV_PROPS_BUB2 : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, PROPS_BUB2, QV_GENERICMODEL, QV_PROPS_BUB2_MEMBERS)

 public:
  // The sum of the vapour mole fractions over the component list, from 0
  // in the set's order.
  double Sigma141078336();
};
BRINDLE_CONTAINER_WRAPPERS(PROPS_BUB2)

class BRINDLE_API QV_PROPS_DEW2 : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, PROPS_DEW2, QV_GENERICMODEL, QV_PROPS_DEW2_MEMBERS)

 public:
  // The sum of the liquid mole fractions over the component list.
  double Sigma141105440();
};
BRINDLE_CONTAINER_WRAPPERS(PROPS_DEW2)
