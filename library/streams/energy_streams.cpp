/*
 * Gives the work and heat streams their equations and assignments as compile-time tables. A value
 * runs from the inlet port to the stream variable and from there to the outlet port, through one
 * equation for each step. The assignments then choose by the inlet's connection whether the stream
 * variable is a specification or is left to the inlet equation.
 */
#include "streams/energy_streams.h"

#include "frame/intrinsics.h"

using namespace brindle::st;

namespace {
// Whether an inlet port is left unconnected.
template <auto Inlet>
constexpr auto inletUnconnected = [](auto& stream) {
  return brindle::LogicalNot((*(*(stream.*Inlet)).CONNECTED).v()) == 1;
};
}  // namespace

template <>
struct brindle::Tables<QV_WORKSTREAM> {
  using S = QV_WORKSTREAM;
  using P = QV_WORKPORT;
  static constexpr auto W = var(&S::W);
  static constexpr auto SPEED = var(&S::SPEED);
  static constexpr auto IN_W = var(&S::IN_WS, &P::W);
  static constexpr auto IN_SPEED = var(&S::IN_WS, &P::SPEED);
  static constexpr auto OUT_W = var(&S::OUT_WS, &P::W);
  static constexpr auto OUT_SPEED = var(&S::OUT_WS, &P::SPEED);

  static constexpr auto equations = Table<GroupLimits::PerGroup>(  //
      Group(Eq(W, IN_W)),                                          //
      Group(Eq(OUT_W, W)),                                         //
      Group(Eq(SPEED, IN_SPEED)),                                  //
      Group(Eq(OUT_SPEED, SPEED)));

  // SPEED receives 3600 before the choice, so a stream without an inlet fixes a speed that already
  // has a value. With an inlet connected, W = IN_W and SPEED = IN_SPEED determine both variables,
  // and fixing them as well would overspecify the stream.
  static constexpr auto assignments = Assignments(  //
      Set(SPEED, 3600),                             //
      Choose(inletUnconnected<&S::IN_WS>,           //
             Then(Fix(W), Fix(SPEED)),              //
             Else(Free(W), Free(SPEED))));
};

template <>
struct brindle::Tables<QV_HEATSTREAM> {
  using S = QV_HEATSTREAM;
  using P = QV_HEATPORT;
  static constexpr auto Q = var(&S::Q);
  static constexpr auto IN_Q = var(&S::IN_HS, &P::Q);
  static constexpr auto OUT_Q = var(&S::OUT_HS, &P::Q);

  static constexpr auto equations = Table<GroupLimits::PerGroup>(  //
      Group(Eq(Q, IN_Q)),                                          //
      Group(Eq(OUT_Q, Q)));

  static constexpr auto assignments = Assignments(  //
      Choose(inletUnconnected<&S::IN_HS>, Then(Fix(Q)), Else(Free(Q))));
};

BRINDLE_CONTAINER_DEFINITIONS(WORKSTREAM, QV_WORKSTREAM_MEMBERS)
BRINDLE_CONTAINER_DEFINITIONS(HEATSTREAM, QV_HEATSTREAM_MEMBERS)
