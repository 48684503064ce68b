// The control and logic blocks: self-contained signal models that the host
// connects to the flowsheet's variables. The comparator, the selector, the
// gate and the on-off controller hand the host an "Initialize" script.
#pragma once

#include "basalt/generic.h"
#include "frame/arrays.h"
#include "frame/container.h"
#include "frame/indexed_arrays.h"
#include "frame/scripts.h"
#include "types/parameters/globals.h"
#include "types/parameters/host_arrays.h"
#include "types/parameters/parameter_types.h"
#include "types/variables/variable_types.h"

// Drives OUTPUT_ to 1 while the chosen comparison of the two inputs holds.
#define QV_LOGICCOMPARE_MEMBERS(M)                                  \
  M(Prop, QV_LOGICCOMPTYPE, LOGICCOMP, "Logic comparison type")     \
  M(Prop, QV_CONTROL_SIGNAL, INPUT1, "Input signal 1")              \
  M(Prop, QV_CONTROL_SIGNAL, INPUT2, "Input signal 2")              \
  M(Prop, QV_CONTROL_SIGNAL, OUTPUT_, "Logic output")

class BRINDLE_API QV_LOGICCOMPARE : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, LOGICCOMPARE, QV_GENERICMODEL, QV_LOGICCOMPARE_MEMBERS)
  BRINDLE_SCRIPTED
};
BRINDLE_CONTAINER_WRAPPERS(LOGICCOMPARE)

// Passes on the input whose index lies within 0.4 of SELSIG (0 when none).
#define QV_SIGNALSELECTOR_MEMBERS(M)                                                        \
  M(Prop, QV_INTEGERPARAMETER, NSIGNAL, "Number of input signals")                          \
  M(Prop, QV_POSITIVE, SELSIG, "Signal selected")                                           \
  M(Prop, QV_INTEGERSET, QV_INPUT__SET1, nullptr)                                           \
  M(Array, brindle::ArrayI<QV_CONTROL_SIGNAL>, INPUT_, "Input signals", QV_INPUT__SET1)     \
  M(Prop, QV_CONTROL_SIGNAL, OUTPUT_, "Output signal")                                      \
  M(Prop, QV_INTEGERSET, QV_SIG_SET1, nullptr)                                              \
  M(Array, brindle::ArrayI<QV_NOTYPE>, SIG, nullptr, QV_SIG_SET1)

class BRINDLE_API QV_SIGNALSELECTOR : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, SIGNALSELECTOR, QV_GENERICMODEL, QV_SIGNALSELECTOR_MEMBERS)
  BRINDLE_SCRIPTED
  // The sum of SIG over the inputs.
  double Sigma142410000();
};
BRINDLE_CONTAINER_WRAPPERS(SIGNALSELECTOR)

// A gate over binary inputs chosen by LOGICGA: seven combinational gates
// from the minimum and maximum of the inputs, the two timers and a latch
// that tracks INPUT_(1) while INPUT_(2) is 1.
#define QV_LOGICGATE_MEMBERS(M)                                                         \
  M(Global, QV_Global<QV_TIMESCALERPARAMETER>, GLOBALTIMESCALER, "Seconds per model time unit") \
  M(Prop, QV_LOGICGATYPE, LOGICGA, "Logic gate type")                                   \
  M(Prop, QV_TIMESCALERPARAMETER, TIMESCALER, nullptr)                                  \
  M(Prop, QV_INTEGERPARAMETER, NINPUTS, nullptr)                                        \
  M(Prop, QV_INTEGERSET, QV_INPUT__SET1, nullptr)                                       \
  M(Array, brindle::ArrayI<QV_CONTROL_SIGNAL>, INPUT_, "Binary input", QV_INPUT__SET1)  \
  M(Prop, QV_CONTROL_SIGNAL, OUTPUT_, "Binary output")                                  \
  M(Prop, QV_TIMEMIN, DURATION, "time interval")                                        \
  M(Prop, QV_CONTROL_SIGNAL, DEFAULT, "Input tracking signal")                          \
  M(Prop, QV_TIMEMIN, INPUTFILTER, "Input filter time constant")

class BRINDLE_API QV_LOGICGATE : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, LOGICGATE, QV_GENERICMODEL, QV_LOGICGATE_MEMBERS)
  BRINDLE_SCRIPTED
  // The minimum or maximum over the inputs (n = -1), or (n = 0, 1, ...)
  // whether input n + 1 equals x: 1.0 or 0.0; any other n answers the
  // minimum's or maximum's start value. One each for the gates' terms:
  // "AND", "OR", "XOR" (both), "NAND", "NOR", "XNOR" (both).
  double Min142258656(int n, double x);
  double Max142259304(int n, double x);
  double Min142260128(int n, double x);
  double Max142260320(int n, double x);
  double Min142261608(int n, double x);
  double Max142262320(int n, double x);
  double Max142263184(int n, double x);
  double Min142263416(int n, double x);
};
BRINDLE_CONTAINER_WRAPPERS(LOGICGATE)
