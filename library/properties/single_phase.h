// The single-phase property models: the vapour (QV_PROPS_VAPOR) and the
// vapour with its molar entropy (QV_PROPS_VAP_ENTR, built on the vapour
// model: its members, assignments and groups first, then its own group);
// the solid (QV_PROPS_SOLID); the liquid on its own state
// (QV_PROPS_LIQUID), on the state of the model that encloses it
// (QV_PROPS_LIQUID_EXT: T, P and X are links to the enclosing model's
// properties of those names) and with its molar entropy
// (QV_PROPS_LIQ_ENTR). The three liquids share one statement table and one
// assignment list (single_phase_tables.h); streams and sensors hold the
// vapour, the liquid and the solid as the single element of an
// integer-indexed sub-model array.
#pragma once

#include "basalt/generic.h"
#include "frame/arrays.h"
#include "frame/container.h"
#include "properties/member_rows.h"
#include "types/parameters/globals.h"
#include "types/parameters/parameter_types.h"
#include "types/parameters/sets.h"
#include "types/variables/string_arrays.h"
#include "types/variables/variable_types.h"

// Member rows, in blocks the types share.
#define BRINDLE_PHASE_GLOBALS(M)                                                    \
  M(Global, QV_Global<QV_PROPERTYMODE>, GLOBALPROPMODE, "Global property mode")     \
  BRINDLE_PROPS_LIMITS(M)

#define BRINDLE_PHASE_MODE(M) M(Prop, QV_PROPERTYMODE, PROPMODE, "Property calculation method")

// A model on its own state: the globals, the mode, T, P and the composition
// NAME.
#define BRINDLE_PHASE_OWN(M, NAME)    \
  BRINDLE_PHASE_GLOBALS(M)            \
  BRINDLE_PHASE_MODE(M)               \
  M(Prop, QV_TEMPERATURE, T, nullptr) \
  M(Prop, QV_PRESSURE, P, nullptr)    \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, NAME, nullptr, ComponentList)

#define BRINDLE_LIQUID_RESULTS(M)            \
  M(Prop, QV_ENTH_MOL_LIQ, H, nullptr)       \
  M(Prop, QV_DENS_MOL_LIQ, RHO, nullptr)     \
  M(Prop, QV_MOLWEIGHT, MW, nullptr)

#define QV_PROPS_VAPOR_MEMBERS(M)          \
  BRINDLE_PHASE_OWN(M, Y)                  \
  M(Prop, QV_ENTH_MOL_VAP, H, nullptr)     \
  M(Prop, QV_DENS_MOL_VAP, RHO, nullptr)   \
  M(Prop, QV_MOLWEIGHT, MW, nullptr)       \
  M(Prop, QV_NOTYPE, DSID, nullptr)        \
  BRINDLE_PROPS_POLYMER(M)

// After the vapour model's members.
#define QV_PROPS_VAP_ENTR_MEMBERS(M)     \
  M(Prop, QV_ENTR_MOL_VAP, S, nullptr)   \
  M(Prop, QV_NOTYPE, DSID_ENTR, nullptr)

#define QV_PROPS_SOLID_MEMBERS(M)          \
  BRINDLE_PHASE_OWN(M, X)                  \
  M(Prop, QV_ENTH_MOL_SOL, H, nullptr)     \
  M(Prop, QV_DENS_MOL_SOL, RHO, nullptr)   \
  M(Prop, QV_MOLWEIGHT, MW, nullptr)

#define QV_PROPS_LIQUID_MEMBERS(M)          \
  BRINDLE_PHASE_OWN(M, X)                   \
  BRINDLE_LIQUID_RESULTS(M)                 \
  M(Prop, QV_DENS_MASS_LIQ, RHOM, nullptr)  \
  M(Prop, QV_NOTYPE, DSID, nullptr)         \
  BRINDLE_PROPS_POLYMER(M)

// The enclosing model's P, T and X come first after the globals, by name.
#define QV_PROPS_LIQUID_EXT_MEMBERS(M)                                 \
  BRINDLE_PHASE_GLOBALS(M)                                             \
  M(Prop, QV_External<QV_PRESSURE>, P, nullptr)                        \
  M(Prop, QV_External<QV_TEMPERATURE>, T, nullptr)                     \
  M(Prop, QV_External<brindle::ArrayS<QV_MOLEFRACTION>>, X, nullptr)   \
  BRINDLE_PHASE_MODE(M)                                                \
  BRINDLE_LIQUID_RESULTS(M)                                            \
  M(Prop, QV_DENS_MASS_LIQ, RHOM, nullptr)                             \
  M(Prop, QV_NOTYPE, DSID, nullptr)                                    \
  BRINDLE_PROPS_POLYMER(M)

#define QV_PROPS_LIQ_ENTR_MEMBERS(M)        \
  BRINDLE_PHASE_OWN(M, X)                   \
  BRINDLE_LIQUID_RESULTS(M)                 \
  M(Prop, QV_ENTR_MOL_LIQ, S, nullptr)      \
  M(Prop, QV_DENS_MASS_LIQ, RHOM, nullptr)  \
  M(Prop, QV_NOTYPE, DSID, nullptr)         \
  M(Prop, QV_NOTYPE, DSID_ENTR, nullptr)    \
  BRINDLE_PROPS_POLYMER(M)

BRINDLE_CONTAINER_CLASS(Model, PROPS_VAPOR, QV_GENERICMODEL, QV_PROPS_VAPOR_MEMBERS)
BRINDLE_CONTAINER_CLASS(Model, PROPS_VAP_ENTR, QV_PROPS_VAPOR, QV_PROPS_VAP_ENTR_MEMBERS)
BRINDLE_CONTAINER_CLASS(Model, PROPS_SOLID, QV_GENERICMODEL, QV_PROPS_SOLID_MEMBERS)
BRINDLE_CONTAINER_CLASS(Model, PROPS_LIQUID, QV_GENERICMODEL, QV_PROPS_LIQUID_MEMBERS)
BRINDLE_CONTAINER_CLASS(Model, PROPS_LIQUID_EXT, QV_GENERICMODEL, QV_PROPS_LIQUID_EXT_MEMBERS)
BRINDLE_CONTAINER_CLASS(Model, PROPS_LIQ_ENTR, QV_GENERICMODEL, QV_PROPS_LIQ_ENTR_MEMBERS)

// The sub-model arrays through which streams and sensors hold the phases.
BRINDLE_DECLARE_ARRAY(I, QV_PROPS_VAPOR)
BRINDLE_DECLARE_ARRAY(I, QV_PROPS_LIQUID)
BRINDLE_DECLARE_ARRAY(I, QV_PROPS_SOLID)
