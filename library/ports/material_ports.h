// The material port family: the main port and the ports built on it, one
// step at a time (mole-fraction, material, slip, polymer, reverse-flow and
// extended ports), and the SI mole-fraction port, each a container of
// variables, sets and arrays without equations. Composition arrays are
// dimensioned over the port's component list.
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "frame/indexed_arrays.h"
#include "types/parameters/parameter_types.h"
#include "types/variables/string_arrays.h"
#include "types/variables/variable_types.h"

#define QV_MAINPORT_MEMBERS(M)                                                     \
  M(Prop, QV_FLOW_MOL, F, "Molar flow rate")                                      \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, Z, "Mole fractions", ComponentList) \
  M(Prop, QV_TEMPERATURE, T, "Temperature")                                       \
  M(Prop, QV_PRESSURE, P, "Pressure")                                             \
  M(Prop, QV_ENTH_MOL, H, "Molar enthalpy")


#define QV_MOLEFRACTIONPORT_MEMBERS(M) M(Prop, QV_VOL_MOL, V, "Molar Volume")


#define QV_MATERIALPORT_MEMBERS(M) M(Prop, QV_FRACTION, AV, nullptr)


#define QV_MATERIALPORTR_MEMBERS(M) M(Prop, QV_NOTYPE, SLIP, nullptr)


// The polymer attribute sets, filled from outside the port, the attribute
// arrays over them and the array W over RSET.
#define QV_MATERIALPORTRP_MEMBERS(M)                                                                 \
  M(Prop, QV_STRINGSET, SEGMENTS, nullptr)                                                          \
  M(Prop, QV_INTEGERSET, SITES, nullptr)                                                            \
  M(Prop, QV_STRINGSET, ATTS, nullptr)                                                              \
  M(Prop, QV_STRINGSET, SEGATTS, nullptr)                                                           \
  M(Prop, QV_STRINGSET, SITEATTS, nullptr)                                                          \
  M(Prop, QV_STRINGSET, SITESEGATTS, nullptr)                                                       \
  M(Prop, QV_STRINGSET, CATATTS, nullptr)                                                           \
  M(Prop, QV_STRINGSET, CATSITEATTS, nullptr)                                                       \
  M(Array, brindle::ArrayS<QV_POLATTRIBUTES>, POLSCALAR, nullptr, ATTS)                             \
  M(Array, brindle::ArraySS<QV_POLATTRIBUTES>, POLSEG, nullptr, SEGMENTS, SEGATTS)                  \
  M(Array, brindle::ArrayIS<QV_POLATTRIBUTES>, POLSITE, nullptr, SITES, SITEATTS)                   \
  M(Array, brindle::ArraySIS<QV_POLATTRIBUTES>, POLSITESEG, nullptr, SEGMENTS, SITES, SITESEGATTS) \
  M(Array, brindle::ArrayS<QV_POLATTRIBUTES>, CATSCALAR, nullptr, CATATTS)                          \
  M(Array, brindle::ArrayIS<QV_POLATTRIBUTES>, CATSITE, nullptr, SITES, CATSITEATTS)                \
  M(Prop, QV_INTEGERSET, RSET, nullptr)                                                             \
  M(Array, brindle::ArrayI<QV_POS_LARGE>, W, nullptr, RSET)


// The state of the material flowing against the port's direction.
#define QV_REVERSEFLOW_MEMBERS(M)                 \
  M(Prop, QV_FRACTION, AVREV, nullptr)            \
  M(Prop, QV_TEMPERATURE, TREV, nullptr)          \
  M(Prop, QV_ENTH_MOL, HREV, nullptr)             \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, ZREV, nullptr, ComponentList)




// An untyped variable with the host's defaults.
#define QV_EXTENDEDPORT_MEMBERS(M) \
  M(Prop, QV_REALVARIABLE, EXTRA, "Extra constraint variable for external condenser option in Fendrow")



// The mole-fraction port in the steady-state simulator's own units:
// untyped variables, on the generic port directly.
#define QV_MOLEFRACTIONPORT_SI_MEMBERS(M)                                      \
  M(Prop, QV_EXPORTPARAM, EXPORTAS, nullptr)                                  \
  M(Prop, QV_NOTYPE, F, "Molar flow rate")                                    \
  M(Prop, QV_NOTYPE, T, "Temperature")                                        \
  M(Prop, QV_NOTYPE, P, "Pressure")                                           \
  M(Prop, QV_NOTYPE, H, "Molar enthalpy")                                     \
  M(Prop, QV_NOTYPE, V, "Molar volume")                                       \
  M(Array, brindle::ArrayS<QV_NOTYPE>, Z, "Mole fractions", ComponentList)

// The family, bases first: name, base, members.
#define BRINDLE_MATERIAL_PORTS(X)                                       \
  X(MAINPORT, QV_GENERICPORT, QV_MAINPORT_MEMBERS)                      \
  X(MOLEFRACTIONPORT, QV_MAINPORT, QV_MOLEFRACTIONPORT_MEMBERS)         \
  X(MATERIALPORT, QV_MOLEFRACTIONPORT, QV_MATERIALPORT_MEMBERS)         \
  X(MATERIALPORTR, QV_MATERIALPORT, QV_MATERIALPORTR_MEMBERS)           \
  X(MATERIALPORTRP, QV_MATERIALPORTR, QV_MATERIALPORTRP_MEMBERS)        \
  X(MATERIALPORTRPREV, QV_MATERIALPORTRP, QV_REVERSEFLOW_MEMBERS)       \
  X(MATERIALPORTRREV, QV_MATERIALPORTR, QV_REVERSEFLOW_MEMBERS)         \
  X(MATERIALPORTREV, QV_MATERIALPORT, QV_REVERSEFLOW_MEMBERS)           \
  X(MATERIALPORTREV_EXT, QV_MATERIALPORTREV, QV_EXTENDEDPORT_MEMBERS)   \
  X(MATERIALPORT_EXT, QV_MATERIALPORT, QV_EXTENDEDPORT_MEMBERS)         \
  X(MOLEFRACTIONPORT_SI, QV_GENERICPORT, QV_MOLEFRACTIONPORT_SI_MEMBERS)
BRINDLE_MATERIAL_PORTS(BRINDLE_PORT_CLASS)
