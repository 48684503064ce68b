// The port of one solid substream: the mole-fraction port with the
// substream's type and name, a mass basis, one particle-size distribution
// and the component-attribute arrays. Most defaults come from the options
// of the port's component list.
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "frame/indexed_arrays.h"
#include "ports/material_ports.h"
#include "types/parameters/parameter_types.h"

// The most intervals a PSD may have: an interval-count option beyond it is
// refused rather than sized.
inline constexpr int kMaxPsdIntervals = 10000;

// A component attribute: the set of listed components that carry it
// (registered before its array), and the array over it and the elements.
#define QV_SOLID_ATTRIBUTE(M, NAME)                   \
  M(Prop, QV_STRINGSET, QV_##NAME##_SET1, nullptr)   \
  M(Array, brindle::ArraySS<QV_COMPONENTATTRIBUTE>, NAME, #NAME, QV_##NAME##_SET1, CAUSRELEMENTS)
// An analysis: the components that carry it, its fixed element list and
// the array over both.
#define QV_SOLID_ANALYSIS(M, NAME)                  \
  M(Prop, QV_STRINGSET, QV_##NAME##_SET1, nullptr) \
  M(Prop, QV_STRINGSET, QV_##NAME##_SET2, nullptr) \
  M(Array, brindle::ArraySS<QV_COMPONENTATTRIBUTE>, NAME, #NAME, QV_##NAME##_SET1, QV_##NAME##_SET2)

// clang-format off
#define QV_SOLIDPORT_MEMBERS(M) \
  M(Prop, QV_SUBSTREAMTYPES, SUBSTREAMTYPE, "Substream type") \
  M(Prop, QV_SUBSTREAMNAMESTYPE, SUBSTREAMNAME, "Substream Name") \
  M(Prop, QV_FLOW_MASS, FM, "Mass flow rate") \
  M(Array, brindle::ArrayS<QV_MASSFRACTION>, ZM, "Mass fractions", ComponentList) \
  M(Prop, QV_VOL_MASS, VM, "Mass specific volume") \
  M(Prop, QV_ENTH_MASS, HM, "Mass specific enthalpy") \
  M(Prop, QV_STRINGPARAMETER, PSDNAME, "Name of the PSD") \
  M(Prop, QV_INTEGERPARAMETER, NINTERVALS, "Number of PSD intervals") \
  M(Prop, QV_INTEGERSET, INTERVALS, nullptr) \
  M(Prop, QV_INTEGERSET, INTERVALS1, nullptr) \
  M(Array, brindle::ArrayI<QV_LENGTHPARAMETER>, SIZES, "PSD size range", INTERVALS1) \
  M(Array, brindle::ArrayI<QV_FRACTION>, PSDZW, "PSD weight fractions", INTERVALS) \
  M(Prop, QV_STRINGSET, CAUSRELEMENTS, "Names of Comp. Attr. Elements") \
  QV_SOLID_ATTRIBUTE(M, CAUSR1) \
  QV_SOLID_ATTRIBUTE(M, CAUSR2) \
  QV_SOLID_ATTRIBUTE(M, CAUSR3) \
  QV_SOLID_ATTRIBUTE(M, CAUSR4) \
  QV_SOLID_ATTRIBUTE(M, CAUSR5) \
  QV_SOLID_ATTRIBUTE(M, CAUSRA) \
  QV_SOLID_ATTRIBUTE(M, CAUSRB) \
  QV_SOLID_ATTRIBUTE(M, CAUSRC) \
  QV_SOLID_ATTRIBUTE(M, CAUSRD) \
  QV_SOLID_ATTRIBUTE(M, CAUSRE) \
  QV_SOLID_ATTRIBUTE(M, CACLASS0) \
  QV_SOLID_ANALYSIS(M, PROXANAL) \
  QV_SOLID_ANALYSIS(M, ULTANAL) \
  QV_SOLID_ANALYSIS(M, SULFANAL) \
  QV_SOLID_ANALYSIS(M, GENANAL)
// clang-format on

BRINDLE_PORT_CLASS(SOLIDPORT, QV_MOLEFRACTIONPORT, QV_SOLIDPORT_MEMBERS)
