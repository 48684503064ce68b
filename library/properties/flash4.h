// The four-phase polymer flash property model (QV_PROPS_FLASH4): vapour,
// liquid 1, liquid 2 and a polymer-rich liquid. Its state (T, P, the phase
// fractions and compositions, most phase properties, the partition and
// monomer data) are links to the properties of the same names in the model
// that encloses it; it adds the local-property flash of the vapour and both
// liquids, the polymer phase's enthalpy and molar weight, the partition of
// the ordinary components between liquid 2 and the polymer phase, and the
// vapour / polymer-phase equilibrium of the monomers of the global set
// MONSET. Its statements and assignments are in flash4.cpp.
#pragma once

#include "basalt/generic.h"
#include "frame/arrays.h"
#include "frame/container.h"
#include "properties/member_rows.h"
#include "types/parameters/globals.h"
#include "types/parameters/host_arrays.h"
#include "types/parameters/parameter_types.h"
#include "types/parameters/sets.h"
#include "types/variables/string_arrays.h"
#include "types/variables/variable_types.h"

#define QV_PROPS_FLASH4_MEMBERS(M)                                                                         \
  BRINDLE_PROPS_FLASH_SETTINGS(M)                                                                          \
  M(Global, QV_Global<QV_STRINGSET>, MONSET, nullptr)                                                      \
  BRINDLE_PROPS_LIMITS(M)                                                                                  \
  M(Prop, QV_External<brindle::ArrayS<QV_POS_LARGE>>, CHI, nullptr)                                        \
  M(Prop, QV_External<QV_ENTH_MOL_LIQ>, HL1, nullptr)                                                      \
  M(Prop, QV_External<QV_ENTH_MOL_LIQ>, HL2, nullptr)                                                      \
  M(Prop, QV_External<QV_ENTH_MOL_LIQ>, HLP, nullptr)                                                      \
  M(Prop, QV_External<QV_ENTH_MOL_VAP>, HV, nullptr)                                                       \
  M(Prop, QV_External<brindle::ArrayS<QV_K_VALUE>>, KP2, nullptr)                                          \
  M(Prop, QV_External<QV_LIQFRACTION>, LF1, nullptr)                                                       \
  M(Prop, QV_External<QV_LIQFRACTION>, LF2, nullptr)                                                       \
  M(Prop, QV_External<QV_LIQFRACTION>, LFP, nullptr)                                                       \
  M(Prop, QV_External<brindle::ArrayS<QV_MOLWEIGHT>>, MWC, nullptr)                                        \
  M(Prop, QV_External<QV_MOLWEIGHT>, MWL1, nullptr)                                                        \
  M(Prop, QV_External<QV_MOLWEIGHT>, MWL2, nullptr)                                                        \
  M(Prop, QV_External<QV_MOLWEIGHT>, MWP, nullptr)                                                         \
  M(Prop, QV_External<QV_PRESSURE>, P, nullptr)                                                            \
  M(Prop, QV_External<QV_YESNO>, PARTITION, nullptr)                                                       \
  M(Prop, QV_External<QV_FRACTION>, PHIP, nullptr)                                                         \
  M(Prop, QV_External<brindle::ArrayS<QV_PRESSURE>>, PSAT, nullptr)                                        \
  M(Prop, QV_External<QV_DENS_MOL_LIQ>, RHOL1, nullptr)                                                    \
  M(Prop, QV_External<QV_DENS_MOL_LIQ>, RHOL2, nullptr)                                                    \
  M(Prop, QV_External<QV_DENS_MOL_LIQ>, RHOLP, nullptr)                                                    \
  M(Prop, QV_External<QV_DENS_MASS_LIQ>, RHOML1, nullptr)                                                  \
  M(Prop, QV_External<QV_DENS_MOL_VAP>, RHOV, nullptr)                                                     \
  M(Prop, QV_External<brindle::ArrayS<QV_SEG_MASS>>, SFLOWC, nullptr)                                      \
  M(Prop, QV_External<QV_SMOM_MASS>, SMOMC, nullptr)                                                       \
  M(Prop, QV_External<QV_TEMPERATURE>, T, nullptr)                                                         \
  M(Prop, QV_External<QV_REALPARAMETER>, TAU_KPY, nullptr)                                                 \
  M(Prop, QV_External<QV_VAPFRACTION>, VF, nullptr)                                                        \
  M(Prop, QV_External<brindle::ArrayS<QV_MOLEFRACTION>>, X1, nullptr)                                      \
  M(Prop, QV_External<brindle::ArrayS<QV_MOLEFRACTION>>, X2, nullptr)                                      \
  M(Prop, QV_External<brindle::ArrayS<QV_MASSFRACTION>>, XMA, nullptr)                                     \
  M(Prop, QV_External<brindle::ArrayS<QV_MASSFRACTION>>, XMM, nullptr)                                     \
  M(Prop, QV_External<brindle::ArrayS<QV_MASSFRACTION>>, XMP, nullptr)                                     \
  M(Prop, QV_External<brindle::ArrayS<QV_MOLEFRACTION>>, XP, nullptr)                                      \
  M(Prop, QV_External<brindle::ArrayS<QV_MOLEFRACTION>>, Y, nullptr)                                       \
  M(Prop, QV_External<QV_ZMOM_MASS>, ZMOMC, nullptr)                                                       \
  M(Prop, QV_COMPONENTLISTNAME, POLYNRTL, nullptr)                                                         \
  M(Prop, QV_PROPERTYMODE, PROPMODE, "Property calculation method")                                        \
  M(Prop, QV_FLASHMODE, FLASHBASIS, "Basis for solving flash")                                             \
  M(Prop, QV_STRINGPARAMETER, RIGOR, nullptr)                                                              \
  M(Prop, QV_ONOFF, PROPDAMPING, "Local property damping flag")                                            \
  M(Prop, QV_FLASHSMOOTHTOL, FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash")                         \
  M(Prop, QV_ONOFF, LLSTABILITYCHECK, "Check for liquid-liquid stability")                                 \
  M(Prop, QV_STRINGSET, KEYCOMPS, "Key components")                                                        \
  M(Prop, QV_STRINGSET, QV_KEYCOMPSA_SET1, nullptr)                                                        \
  M(Array, brindle::ArrayS<QV_STRINGPARAMETER>, KEYCOMPSA, nullptr, QV_KEYCOMPSA_SET1)                     \
  M(Prop, QV_LIQIDMETHODPARAM, LIQIDMETHOD, "Liquid phase identification method")                          \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, Z, nullptr, ComponentList)                                    \
  M(Prop, QV_VAPFRACTION_WIDE, VFR, nullptr)                                                               \
  M(Prop, QV_ENTH_MOL, H, nullptr)                                                                         \
  M(Prop, QV_MOLWEIGHT, MWV, nullptr)                                                                      \
  BRINDLE_PROPS_TWO_LIQUID_EFFICIENCIES(M)                                                                 \
  M(Prop, QV_STRINGSET, POLYMER, nullptr)                                                                  \
  M(Array, brindle::ArrayS<QV_K_VALUE>, K1, nullptr, ComponentList)                                        \
  M(Array, brindle::ArrayS<QV_K_VALUE>, K2, nullptr, ComponentList)                                        \
  M(Array, brindle::ArrayS<QV_K_VALUE>, KPC, nullptr, ComponentList)                                       \
  M(Prop, QV_DENS_MASS_LIQ, RHOML2, nullptr)                                                               \
  BRINDLE_PROPS_LOCKS_AND_FACTORS(M)                                                                       \
  M(Prop, QV_PHASEFACTOR, PFACTOR, nullptr)                                                                \
  M(Prop, QV_NOTYPE, ZFACTOR, nullptr)                                                                     \
  M(Prop, QV_NOTYPE, DSID, nullptr)                                                                        \
  M(Prop, QV_STRINGSET, SEGMENTS, nullptr)                                                                 \
  M(Prop, QV_TMOM_MASS, TMOMC, nullptr)

// The statements and assignments reach this class through the specialisation
// brindle::Tables<QV_PROPS_FLASH4>, whose tables name the members by pointer, so a renamed member
// must be renamed there too. Because T, P and the compositions are links, the bounds and equations
// set on them act on the enclosing model's values. The partition statement turns a liquid 2
// fraction into a polymer-phase one: X2 0.001, KP2 2, LOCK2 0, MWP 10000 and MWL2 100 give XP =
// 0.001·2·10000/100 = 0.2. MWL2 is a divisor there and must not be zero.
class BRINDLE_API QV_PROPS_FLASH4 : public QV_GENERICMODEL {
  // The type name is given without its QV_ prefix, and the member list is the one that
  // BRINDLE_CONTAINER_DEFINITIONS receives in flash4.cpp. Both uses must keep naming the same
  // list, so that a row added or removed above reaches the class and its definitions together.
  BRINDLE_CONTAINER(Model, PROPS_FLASH4, QV_GENERICMODEL, QV_PROPS_FLASH4_MEMBERS)

 public:
  // The sums, from 0 in the component list's order, of the linked Y and X1
  // ("Equilibrium3"), Y and X2 ("Equilibrium4") and XP ("QV_Eqn29").
  double Sigma141152120();
  // Liquid 1's side of "Equilibrium3", which equates VFACTOR plus the sum of Y with L1FACTOR plus
  // this sum. If Y adds up to 1 with VFACTOR 0 and X1 adds up to only 0.9, L1FACTOR has to be 0.1.
  double Sigma141152464();
  // Returns the same value as Sigma141152120, because the vapour sum enters both composition
  // statements and each use has its own identifier. The two bodies must stay alike, or the two
  // liquids would be compared with different vapour sums.
  double Sigma141152880();
  // Liquid 2's side of "Equilibrium4", balanced by L2FACTOR as L1FACTOR balances liquid 1. Polymer
  // components add nothing once their statements hold, since those fix their X2 at zero.
  double Sigma141153224();
  // This sum must reach 1 with no phase factor to take up a difference: fractions 0.25 and 0.70
  // leave a residual of -0.05. The partition statement skips polymer components, so this closure
  // is what settles a single polymer's share: if the others hold 0.3, it gets 0.7.
  double Sigma141172272();
};
// Stands at namespace scope after the complete class and takes the same short name as the
// container macro inside it, so the two have to be renamed together.
BRINDLE_CONTAINER_WRAPPERS(PROPS_FLASH4)
