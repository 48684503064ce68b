#include "submodels/tessel_links.h"

#include <type_traits>
#include <utility>

using namespace brindle::st;

namespace {
// One conversion a row: the factor (or, for the temperature, the offset)
// from the library's unit to the simulator's, and back.
struct Conversion {
  double out;   // library to simulator
  double back;  // simulator to library
};
// 1/3600 as the double nearest to it.
constexpr Conversion kFlow{0.0002777777777777778, 3600.0};
constexpr Conversion kCelsius{273.15, -273.15};
constexpr Conversion kPressure{100000.0, 0.00001};
constexpr Conversion kEnthalpy{1e9, 1e-9};

// The six groups from port From (its variables in the library's units when
// Out) to port To: F, T, P, H, V, then Z over the components both ports
// list, in From's order.
template <class S, auto From, auto To, bool Out>
struct LinkTables {
  using FP = std::remove_reference_t<decltype(*(std::declval<S&>().*From))>;
  using TP = std::remove_reference_t<decltype(*(std::declval<S&>().*To))>;
  static constexpr double factor(Conversion c) { return Out ? c.out : c.back; }

  static constexpr auto common = Product(Strings(From, &FP::ComponentList), Strings(To, &TP::ComponentList));

  static constexpr auto equations = Table(
      Group(Eq(factor(kFlow) * var(From, &FP::F), var(To, &TP::F))),
      Group(Eq(factor(kCelsius) + var(From, &FP::T), var(To, &TP::T))),
      Group(Eq(factor(kPressure) * var(From, &FP::P), var(To, &TP::P))),
      Group(Eq(factor(kEnthalpy) * var(From, &FP::H), var(To, &TP::H))),
      Group(Eq(var(From, &FP::V), var(To, &TP::V))),
      Group(ForEach(common, Eq(var(From, at<0>(&FP::Z)), var(To, at<0>(&TP::Z))))));
};
}  // namespace

template <>
struct brindle::Tables<QV_TESSELPRODUCT> : LinkTables<QV_TESSELPRODUCT, &QV_TESSELPRODUCT::PROD,
                                                      &QV_TESSELPRODUCT::EXPORT, true> {
  static constexpr auto assignments = Assignments();
};

template <>
struct brindle::Tables<QV_TESSELFEED>
    : LinkTables<QV_TESSELFEED, &QV_TESSELFEED::EXPORT, &QV_TESSELFEED::FEED, false> {
  // The simulator's values are the feed's inputs.
  using S = QV_TESSELFEED;
  using P = QV_MOLEFRACTIONPORT_SI;
  static constexpr auto assignments = Assignments(  //
      Fix(var(&S::EXPORT, &P::F)),                  //
      Fix(var(&S::EXPORT, &P::T)),                  //
      Fix(var(&S::EXPORT, &P::P)),                  //
      Fix(var(&S::EXPORT, &P::H)),                  //
      Fix(var(&S::EXPORT, &P::V)),                  //
      ForEvery(Strings(&S::EXPORT, &P::ComponentList), Fix(var(&S::EXPORT, at<0>(&P::Z)))));
};

BRINDLE_CONTAINER_DEFINITIONS(TESSELFEED, QV_TESSELFEED_MEMBERS)
BRINDLE_CONTAINER_DEFINITIONS(TESSELPRODUCT, QV_TESSELPRODUCT_MEMBERS)
