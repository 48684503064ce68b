// The time-data signal source: plays a table of data points X, one every
// SAMPLE_TIME seconds, as an output over simulation time, stepping or
// ramping between points, holding the last, optionally cycling.
#pragma once

#include "control/logic_blocks.h"

#define QV_TIMEDATA_MEMBERS(M)                                                                   \
  M(Global, QV_Global<QV_TIMESCALERPARAMETER>, GLOBALTIMESCALER, "Seconds per model time unit") \
  M(Prop, QV_INTEGERPARAMETER, SAMPLE_TIME, "Seconds between data points")                      \
  M(Prop, QV_INTEGERPARAMETER, NPTS, "Number of data points")                                   \
  M(Prop, QV_COMPONENTS, MODE, "Step or ramp between points")                                   \
  M(Prop, QV_INTEGERSET, TIMESET, nullptr)                                                      \
  M(Prop, QV_INTEGERSET, TIMESET2, nullptr)                                                     \
  M(Prop, QV_ONOFF, ACTIVE, "Output active")                                                    \
  M(Prop, QV_YESNO, CYCLE, "Cycle over data")                                                   \
  M(Prop, QV_TIMESCALERPARAMETER, TIMESCALER, nullptr)                                          \
  M(Array, brindle::ArrayI<QV_REALPARAMETER>, X, "Data point", TIMESET)                         \
  M(Prop, QV_REALVARIABLE, OUTPUT_, "Output signal")                                            \
  M(Prop, QV_TIMESEC, TIMESEC, nullptr)                                                         \
  M(Prop, QV_REALPARAMETER, ENDTIME, nullptr)                                                   \
  M(Prop, QV_FRACTION, FRACTIME, nullptr)                                                       \
  M(Prop, QV_TIMESEC, TIME1, nullptr)                                                           \
  M(Prop, QV_TIMESEC, TIME2, nullptr)

class BRINDLE_API QV_TIMEDATA : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, TIMEDATA, QV_GENERICMODEL, QV_TIMEDATA_MEMBERS)
  // The time points {kS : k = 0, ..., N - 1} and the starts of the
  // intervals {kS : k = 0, ..., N - 2}: a value kept from call to call and
  // made anew by each.
  QV_SetValue& UnionFn134479008();
  QV_SetValue& UnionFn134479680();
  // The step sum and the ramp sum over the starts.
  double Sigma142121088();
  double Sigma142123312();
};
BRINDLE_CONTAINER_WRAPPERS(TIMEDATA)
