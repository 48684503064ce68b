// Member rows the property models list alike: the global limits of the
// state and the polymer attributes.
#pragma once

#define BRINDLE_PROPS_LIMITS(M)                                                     \
  M(Global, QV_Global<QV_REALPARAMETER>, P_MAX, "Pressure upper limit (bar)")       \
  M(Global, QV_Global<QV_REALPARAMETER>, P_MIN, "Pressure lower limit (bar)")       \
  M(Global, QV_Global<QV_REALPARAMETER>, T_MAX, "Temperature upper limit (C)")      \
  M(Global, QV_Global<QV_REALPARAMETER>, T_MIN, "Temperature lower limit (C)")

#define BRINDLE_PROPS_POLYMER(M)                                    \
  M(Prop, QV_YESNO, POLYMERPROP, nullptr)                           \
  M(Prop, QV_STRINGSET, SEGMENTS, nullptr)                          \
  M(Prop, QV_ZMOM_MASS, ZMOMC, nullptr)                             \
  M(Array, brindle::ArrayS<QV_SEG_MASS>, SFLOWC, nullptr, SEGMENTS) \
  M(Prop, QV_SMOM_MASS, SMOMC, nullptr)
