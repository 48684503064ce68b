// The time-data source's equations. t is the simulation time in model time
// units, TS the seconds per unit, S the seconds between points, N their
// number; the points lie at 0, S, ..., (N - 1)S seconds (TIMESET) and the
// intervals with a next point start at 0, ..., (N - 2)S (TIMESET2). The
// step and ramp forms pick the interval that TIME1 starts by a comparison
// used as a factor; the operands inside it and the interval's start get
// the derivative 0.
#include "control/time_data.h"

#include "control/switches.h"
#include "frame/equations/logic.h"
#include "frame/equations/set_functions.h"
#include "frame/equations/time.h"
#include "frame/print.h"

using namespace brindle::st;
using brindle::control::SwitchIs;

namespace brindle::st {
// An integer key worked out from the walk context (the loop's member and
// the model).
template <class F>
struct IndexKey {
  F f;
};
template <class F>
IndexKey(F) -> IndexKey<F>;
template <class C, class F>
int KeyValue(const C& c, const IndexKey<F>& key) {
  return key.f(c);
}
}  // namespace brindle::st

namespace {
using S = QV_TIMEDATA;
int Sample(S& m) { return (*m.SAMPLE_TIME).fv(); }
int Points(S& m) { return (*m.NPTS).fv(); }

// result = {kS : k = 0, ..., last}: each member's one-element set united
// into it in turn.
QV_SetValue& TimePoints(S& m, int last, QV_SetValue& result) {
  result = QV_SetValue(static_cast<unsigned short>(8));
  for (int k = 0; k <= last; ++k) {
    if (k == 0)
      result = QV_SetValue(k * Sample(m));
    else
      result += QV_SetValue(k * Sample(m));
  }
  return result;
}

constexpr auto TIMESEC = var(&S::TIMESEC);
constexpr auto TIMESCALER = var(&S::TIMESCALER);
constexpr auto ENDTIME = var(&S::ENDTIME);
constexpr auto FRACTIME = var(&S::FRACTIME);
constexpr auto TIME1 = var(&S::TIME1);
constexpr auto TIME2 = var(&S::TIME2);
constexpr auto SAMPLE = var(&S::SAMPLE_TIME);
constexpr auto OUT = var(&S::OUTPUT_);
constexpr auto t = SimulationTime{};
// X at the interval's start p, at the next point p + S and at the last point.
constexpr auto Xp = var(at(&S::X, ix<0>));
constexpr auto Xnext = var(at(&S::X, IndexKey{[](const auto& c) { return get<0>(c.loops) + Sample(c.self); }}));
constexpr auto Xlast = var(at(&S::X, IndexKey{[](const auto& c) { return (Points(c.self) - 1) * Sample(c.self); }}));
constexpr auto X0 = var(at(&S::X, 0));
constexpr auto starts = Integers(&S::TIMESET2);
// [|p - TIME1| < 0.1 S]: TIME1 starts the interval at p.
constexpr auto atStart = Lt(Abs(LoopValue<0>{} - TIME1), 0.1 * SAMPLE);
// [TIMESEC >= (N - 1)S]: past the last point.
constexpr auto last = Ge(TIMESEC, (-1 + var(&S::NPTS)) * SAMPLE) * Xlast;
constexpr auto fraction = TIME2 / SAMPLE;
constexpr auto STEP_SUM = Sum(starts, atStart * Xp);
constexpr auto RAMP_SUM = Sum(starts, atStart * ((1 - fraction) * Xp + fraction * Xnext));

constexpr auto cycling = [](S& m) { return !SwitchIs<&S::CYCLE>("No")(m); };

// The equations read the first and the last data point and divide by S.
constexpr auto dataToPlay = [](S& m) { return Points(m) >= 1 && Sample(m) >= 1; };
constexpr auto reportNoData = [](S& m) {
  const int n = Points(m), s = Sample(m);
  brindle::XjPrint(-1, "TIMEDATA: NPTS is %d and SAMPLE_TIME %d; the source needs at least one data point and at least "
                   "one second between points\n",
                   &n, &s);
};
}  // namespace

template <>
struct brindle::Tables<QV_TIMEDATA> {
  static constexpr auto equations = Table(
      Group(Require(dataToPlay, reportNoData),
            If(SwitchIs<&S::CYCLE>("No"), Eq(TIMESEC, t * TIMESCALER))
                .Else(Residual(FRACTIME + (Int(t * TIMESCALER / ENDTIME) - t * TIMESCALER / ENDTIME)),
                      Eq(TIMESEC, FRACTIME * ENDTIME))),
      Group(Eq(TIME1, SAMPLE * Int(TIMESEC / SAMPLE))),
      Group(Residual(TIME2 + (TIME1 - TIMESEC))),
      Group(If(SwitchIs<&S::ACTIVE>("On"),
               If(SwitchIs<&S::MODE>("Step"), Eq(OUT, STEP_SUM + last)).Else(Eq(OUT, RAMP_SUM + last)))
                .Else(Eq(OUT, X0))));

  static constexpr auto assignments = Assignments(
      Set(var(&S::GLOBALTIMESCALER), 3600.0),                                       // 1
      Set(SAMPLE, 36), Lower(SAMPLE, 1), Upper(SAMPLE, 32767),                     // 2 - 4
      Set(var(&S::NPTS), 1), Lower(var(&S::NPTS), 1), Upper(var(&S::NPTS), 32767), // 5 - 7
      Valid(var(&S::MODE), TextSet{"Ramp\"Step\""}), Set(var(&S::MODE), "Ramp"),   // 8, 9
      Set(var(&S::TIMESET), [](S& m) -> const XJValue& { return m.UnionFn134479008(); }),   // 10
      Set(var(&S::TIMESET2), [](S& m) -> const XJValue& { return m.UnionFn134479680(); }),  // 11
      Set(var(&S::ACTIVE), "On"), Set(var(&S::CYCLE), "No"),                       // 12, 13
      Set(TIMESCALER, [](S& m) { return static_cast<double>((*m.GLOBALTIMESCALER).fv()); }),  // 14
      // 15: X(0) once X has it.
      Set(OUT,
          [](S& m) {
            const auto* x0 = (*m.X).Find(0);
            return x0 != nullptr ? static_cast<const QV_REALPARAMETER*>(x0)->fv() : m.OUTPUT_.fv();
          }),
      Choose(cycling, Then(Set(ENDTIME, [](S& m) { return Points(m) * Sample(m); })), Else()));  // 16
};

BRINDLE_CONTAINER_DEFINITIONS(TIMEDATA, QV_TIMEDATA_MEMBERS)

QV_SetValue& QV_TIMEDATA::UnionFn134479008() {
  static QV_SetValue points(static_cast<unsigned short>(8));
  return TimePoints(*this, Points(*this) - 1, points);
}
QV_SetValue& QV_TIMEDATA::UnionFn134479680() {
  static QV_SetValue starts(static_cast<unsigned short>(8));
  return TimePoints(*this, Points(*this) - 2, starts);
}
double QV_TIMEDATA::Sigma142121088() { return ValueAt(STEP_SUM, *this); }
double QV_TIMEDATA::Sigma142123312() { return ValueAt(RAMP_SUM, *this); }
