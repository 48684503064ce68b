// The on-off controller: a two-position controller with a dead band, an
// automatic and a manual mode, optional clipping and set-point tracking,
// and separate steady-state and dynamic equations chosen at run time from
// the run's solution mode ("XJ55IF_spsolmod").
#pragma once

#include "control/logic_blocks.h"

// Lists the controller's members once, as rows that the container macro turns into the class
// below, so no member is written there by hand. A row gives the kind, type, name and description,
// with nullptr where there is no description. Signals in QV_CONTROL_SIGNAL stand beside scaled
// ones in QV_PERCENTU, such as PV and PVS. A type containing a comma can't stand in a row, as the
// preprocessor would split it into two arguments. A line comment inside the list would swallow the
// rows after it, since the backslashes join the lines before comments are removed.
#define QV_ONOFFCONTROL_MEMBERS(M)                                                                \
  M(Global, QV_Global<QV_TIMESCALERPARAMETER>, GLOBALTIMESCALER, "Seconds per model time unit")  \
  M(Prop, QV_ACTIONTYPE, ACTION, "Controller action")                                            \
  M(Prop, QV_YESNO, PVCLIPPING, "Clip PV between min and max")                                   \
  M(Prop, QV_YESNO, SPCLIPPING, "Clip SP between min and max")                                   \
  M(Prop, QV_YESNO, OPCLIPPING, "Clip output between min and max")                               \
  M(Prop, QV_YESNO, PVTRACK, "SP tracks PV when in manual")                                      \
  M(Prop, QV_TIMESCALERPARAMETER, TIMESCALER, nullptr)                                           \
  M(Prop, QV_CONTROL_SIGNAL, PV, "Process variable")                                             \
  M(Prop, QV_CONTROL_SIGNAL, OP, "Controller output")                                            \
  M(Prop, QV_CONTROL_SIGNAL, SP, "Set point")                                                    \
  M(Prop, QV_FRACTION, AUTOMAN, "0=Auto, 1=Manual")                                              \
  M(Prop, QV_CONTROL_SIGNAL, SPO, "Steady state set point")                                      \
  M(Prop, QV_CONTROL_SIGNAL, DBLOW, "Lower dead band")                                           \
  M(Prop, QV_CONTROL_SIGNAL, DBHI, "Upper dead band")                                            \
  M(Prop, QV_CONTROL_SIGNAL, OPMAN, "Manual/initial output")                                     \
  M(Prop, QV_CONTROL_SIGNAL, OPSS, "Steady state manual output")                                 \
  M(Prop, QV_CONTROL_SIGNAL, OPMIN, "Output range minimum")                                      \
  M(Prop, QV_CONTROL_SIGNAL, OPMAX, "Output range maximum")                                      \
  M(Prop, QV_CONTROL_SIGNAL, PVMIN, "PV range minimum")                                          \
  M(Prop, QV_CONTROL_SIGNAL, PVMAX, "PV range maximum")                                          \
  M(Prop, QV_TIMEMIN, PVFILTER, "PV filter time constant")                                       \
  M(Prop, QV_REALPARAMETER, SPFILTER, nullptr)                                                   \
  M(Prop, QV_PERCENTU, OPS, "Scaled output signal")                                              \
  M(Prop, QV_PERCENTU, PVS, "Scaled input signal")                                               \
  M(Prop, QV_PERCENTU, PVSF, nullptr)                                                            \
  M(Prop, QV_PERCENTU, SPS, "Scaled current set point")                                          \
  M(Prop, QV_PERCENTU, DBHIS, "Scaled Upper dead band")                                          \
  M(Prop, QV_PERCENTU, DBLOWS, "Scaled lower dead band")                                         \
  M(Prop, QV_REALPARAMETER, TOL, nullptr)                                                        \
  M(Prop, QV_PERCENTU, OPMANS, nullptr)                                                          \
  M(Prop, QV_NOTYPE, SOLMODE, nullptr)

// On Windows the class is exported when the library is built and imported by its clients, so both
// sides must compile it from the same member list. A row added or removed changes the class, and
// clients then need rebuilding together with the library.
class BRINDLE_API QV_ONOFFCONTROL : public QV_GENERICMODEL {
  // The base is named both here and in the class head, and the two must agree. The list is passed
  // by name, without its argument, so that the macro can expand it with row macros of its own.
  BRINDLE_CONTAINER(Model, ONOFFCONTROL, QV_GENERICMODEL, QV_ONOFFCONTROL_MEMBERS)
  BRINDLE_SCRIPTED
};
BRINDLE_CONTAINER_WRAPPERS(ONOFFCONTROL)
