// What the host gives each offered type beyond a bare instance (Hosting,
// model_checks.h), for the checks that drive every offered type. Header
// only: the enclosures are fixtures of the native test program, which the
// cross builds' tests do not hold.
#pragma once

#include <string>
#include <vector>

#include "fixtures/assay_enclosure.h"
#include "fixtures/eflash_enclosure.h"
#include "fixtures/flash4_enclosure.h"
#include "fixtures/sensor_enclosure.h"
#include "frame/allocation.h"
#include "support/model_checks.h"

namespace brindle::testing {

// What the host gives a type beyond a bare instance. A flash over no
// components has nothing to split, and its routines refuse it: the property
// models get two components. The flashes on external state are driven inside
// the flash on its own state, which offers every property their links name; the
// liquid on external state likewise inside a liquid on its own state, the
// electrolyte flash on external state inside the one on its own state.
// The liquid-equilibrium models and the free-water flashes get water and
// benzene (they need the water component), the liquid-liquid model and the
// free-water flash on external state are driven inside the same type on its
// own state, and the mixture entropy is given its phases, which it has no
// default for. The assay and the blend link to a stream's bases and
// component data, which no offered type owns: they are driven inside the
// fixture that owns them, on a standard-volume basis (both groups). The
// simulator links and the material stream get two components. The four-phase flash links to state
// no offered type owns too: it is driven inside the fixture that owns it,
// its polymer calls over the same two components (the list they are given
// by name has none here). The polymer stream gets two components, which
// its flash sub-model is given after the build that makes it.
inline Hosting OfferedHosting(const std::string& type) {
  const std::vector<std::string> two = {"BENZENE", "TOLUENE"};
  const std::vector<std::string> liquids = {"WATER", "BENZENE"};
  if (type == "PROPS_FLASH2W_EXT") return {liquids, "PROPS_FLASH2W"};
  if (type.starts_with("PROPS_FLASH2W")) return {liquids, ""};
  if (type == "PROPS_FLASH2_EXT") return {two, "PROPS_FLASH2"};
  if (type == "PROPS_FLASH3_EXT") return {two, "PROPS_FLASH3"};
  // Its links are of the enclosure's own types (a flash's LF is not the
  // liquid+salt fraction it links to): it runs beside the enclosure's flash.
  if (type == "PROPS_EFLASH_EXT")
    return {two, "", {}, false, []() -> QV_ModelType* {
              auto* enclosure = brindle::NewInstance<QV_EFLASHENCLOSURE>();
              if (enclosure != nullptr) enclosure->AddRef();  // as a factory does
              return enclosure;
            }};
  if (type == "PROPS_FLASH4")
    return {.components = two,
            .enclosure = "",
            .settings = {{"PROPS_FLASH4.POLYNRTL", "{BENZENE, TOLUENE}"}},
            .script = false,
            .makeEnclosure = []() -> QV_ModelType* {
              auto* enclosure = brindle::NewInstance<QV_FLASH4STATE>();
              if (enclosure != nullptr) enclosure->AddRef();  // as a factory does
              return enclosure;
            }};
  if (type.starts_with("PROPS_FLASH2")) return {two, ""};
  if (type == "PROPS_LIQUID_EXT") return {two, "PROPS_LIQUID"};
  if (type == "PROPS_LLE_EXT") return {liquids, "PROPS_LLE"};
  if (type == "PROPS_LWE" || type == "PROPS_LLE") return {liquids, ""};
  if (type == "PROPS_ENTR") return {liquids, "", {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}};
  if (type.starts_with("PROPS_")) return {two, ""};
  // Without a basis it has no equation, and says so.
  if (type == "MF2CONC") return {two, "", {{"CBASIS", "Mole fraction"}}};
  if (type == "LOGICCOMPARE" || type == "SIGNALSELECTOR" || type == "LOGICGATE" || type == "ONOFFCONTROL")
    return {{}, "", {}, true};
  if (type == "ASSAY" || type == "BLEND")
    return {two, "", {{"FLOWBASIS", "StdVol"}}, false, []() -> QV_ModelType* {
              auto* enclosure = brindle::NewInstance<QV_ASSAYENCLOSURE>();
              if (enclosure != nullptr) enclosure->AddRef();  // as a factory does
              return enclosure;
            }};
  if (type.starts_with("TESSEL") || type == "MATERIALSTREAM") return {two, ""};
  // The rate models call the property procedures over their components.
  if (type.starts_with("ZOT") && type.find("RATE") != std::string::npos) return {two, ""};
  // The stream sensor links to a stream's flows, state and composition,
  // which no offered type owns: it is driven inside the fixture stream.
  if (type == "STRMSENSOR")
    return {two, "", {}, false, []() -> QV_ModelType* {
              auto* enclosure = brindle::NewInstance<QV_SENSORENCLOSURE>();
              if (enclosure != nullptr) enclosure->AddRef();  // as a factory does
              return enclosure;
            }};
  // The polymer stream's flash sub-model needs components.
  if (type == "POLYMERSTREAM") return {two, ""};
  return {};
}

// Types whose links only a reaction model of a client library fills: their
// sweeps run inside their test enclosure (tests/kinetics/).
inline bool RunsOnlyEnclosedByAClient(const std::string& type) {
  return type == "CALCKEQ" || type == "POWERLAWRXNRATE" || type == "LHHWRXNRATE" || type == "GLHHWRXNRATE" ||
         type == "EQUILRXNRATE";
}

}  // namespace brindle::testing
