// The links that carry a stream between the library and the steady-state
// simulator: the feed brings a simulator stream in on its EXPORT port and
// offers it in the library's units on FEED; the product takes a library
// stream on PROD and offers it in the simulator's units on EXPORT. Flow
// kmol/hr against kmol/s, temperature C against K, pressure bar against
// Pa, molar enthalpy GJ/kmol against J/kmol; molar volume and mole
// fractions pass unchanged.
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "ports/material_ports.h"
#include "types/parameters/parameter_types.h"

#define QV_TESSELFEED_MEMBERS(M)                                                \
  M(Port, QV_MOLEFRACTIONPORT_SI, EXPORT, nullptr, QV_DIRINPUT, QV_HOSTPORTNONE) \
  M(Port, QV_MOLEFRACTIONPORT, FEED, nullptr, QV_DIROUTPUT, QV_HOSTPORTNONE)

#define QV_TESSELPRODUCT_MEMBERS(M)                                                                       \
  M(Prop, QV_EXPORTFLASHTYPE, FLASHTYPE, "Flash type for the Tessel stream to be attached to this port") \
  M(Prop, QV_VALIDPHASETYPE, VALIDPHASES, "Valid phases")                                                \
  M(Port, QV_MOLEFRACTIONPORT, PROD, nullptr, QV_DIRINPUT, QV_HOSTPORTNONE)                              \
  M(Port, QV_MOLEFRACTIONPORT_SI, EXPORT, nullptr, QV_DIROUTPUT, QV_HOSTPORTNONE)

BRINDLE_CONTAINER_CLASS(Model, TESSELFEED, QV_GENERICMODEL, QV_TESSELFEED_MEMBERS)
BRINDLE_CONTAINER_CLASS(Model, TESSELPRODUCT, QV_GENERICMODEL, QV_TESSELPRODUCT_MEMBERS)
