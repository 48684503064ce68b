// The synthetic stream's statement table (synthetic_stream.h).
#include <utility>

#include "synthetic_stream.h"

using namespace brindle::st;
using namespace synthetic;

// The part brings no tables of its own. Its T, CL, X and VF are reached only from the stream's
// statements, through PART.
template <>
struct brindle::Tables<QV_SYNTHPART> : brindle::NoTables {};

namespace {
struct SyntheticTable {
  using S = QV_SYNTHSTREAM;
  using P = QV_SYNTHPART;
  // K is a fixed element of V, while L in the templates below is a loop level: ix<0> is the index
  // of the outermost enclosing loop or sum, ix<1> that of the one inside it.
  template <int K>
  static constexpr auto V = var(at(&S::V, K));
  template <int L>
  static constexpr auto Z = var(at(&S::Z, ix<L>));
  template <int L>
  static constexpr auto ZM = var(at(&S::ZM, ix<L>));
  template <int L>
  static constexpr auto MW = var(at(&S::MW, ix<L>));
  template <int L>
  static constexpr auto GEN = var(at(&S::GEN, ix<L>));
  template <int L>
  static constexpr auto FR = var(at(&S::FR, ix<L>));
  static constexpr auto CL = Strings(&S::CL);
  static constexpr auto FEED = Strings(&S::FEED);
  static constexpr auto reverse = [](const S& s) { return s.REVERSE.v(); };
  static constexpr auto mode2 = [](const S& s) { return s.MODE.v() == 2; };
  // Holds when MODE equals K modulo 3, so links 1, 2 and 3 answer to modes 1, 2 and 0, and link 4
  // to mode 1 again.
  template <int K>
  static constexpr auto linked = Selected([](const S& s) { return s.MODE.v() == K % 3; });

  // Group k of the sub-model links: the part's temperature, or its
  // composition over its components that the stream has too.
  template <int K>
  static constexpr auto Link() {
    // Odd groups link T, even ones the composition. The remainder plus one keeps the scalar's
    // index within 1 to kScalars, whatever K is.
    if constexpr (K % 2 == 1)
      return Group(ForEach(linked<K>, Eq(var(at(&S::PART, ix<0>), &P::T), V<K % kScalars + 1>)));
    else
      return Group(ForEach(linked<K>, ForEach(Product(Strings(at(&S::PART, ix<0>), &P::CL), CL),
                                              Eq(var(at(&S::PART, ix<0>), at(&P::X, ix<1>)), Z<1>))));
  }

  // Form m of the main group.
  template <int M>
  static constexpr auto Main() {
    constexpr int a = A(M), b = B(M), c = C(M), d = D(M);
    // The last digit of M picks the form, so M = 23 gives the sum over GEN. That sum has no loop
    // around it and uses level 0, whereas the sums inside ForEach(CL, ...) need level 1 to stay
    // apart from the component being solved. Form 4 is form 2 with a floor under the sum: with a
    // largest MW of 100 the floor is 0.0001, so the factor does not vanish when every ZM is zero.
    // In form 5 reverse is tested before mode2 and wins when both hold. Form 7 labels its
    // alternative with M, which keeps the labels distinct; past kLastAlternative it becomes form
    // 8.
    if constexpr (M % 10 == 0)
      return Eq(V<a>, V<b> * V<c> + 1.0);
    else if constexpr (M % 10 == 1)
      return Eq(1, V<a> * (V<b> / V<c> + (1 - V<b>) / V<d>));
    else if constexpr (M % 10 == 2)
      return ForEach(CL, Eq(Z<0> * Sum(CL, ZM<1> / MW<1>) * MW<0>, ZM<0>));
    else if constexpr (M % 10 == 3)
      return Eq(V<a>, V<b> * (1.0 - Sum(CL, GEN<0>)));
    else if constexpr (M % 10 == 4)
      return ForEach(CL, Eq(Z<0> * Max(Sum(CL, ZM<1> / MW<1>), 0.01 / MaxOver(CL, MW<1>)) * MW<0>, ZM<0>));
    else if constexpr (M % 10 == 5)
      return If(reverse, Eq(V<a>, V<b>)).ElseIf(mode2, Eq(V<a>, V<c>)).Else(Eq(V<a>, V<d>));
    else if constexpr (M % 10 == 6)
      return ForEach(Product(FEED, CL), Eq(FR<0>, V<a> * Z<0>));
    else if constexpr (M % 10 == 7 && M <= kLastAlternative)
      return Alternative<M>(AtLeast(V<a>, 0),  //
                            Branch(Eq(V<b>, V<c>), ForEach(CL, Eq(Z<0>, V<b>))),
                            Branch(Eq(V<b>, V<d>), ForEach(FEED, Eq(FR<0>, V<b>))));
    else if constexpr (M % 10 == 7 || M % 10 == 8)
      return Eq(V<a>, Abs(V<b> - V<c>) * V<d>);
    else
      return Eq(V<a>, var(at(&S::PART, 1), &P::VF) * V<b>);
  }

  template <int K>
  static constexpr auto Feed() {
    return Group(ForEach(FEED, Eq(FR<0> * V<K>, Z<0>)));
  }

  template <std::size_t... L, std::size_t... M, std::size_t... F>
  static constexpr auto Make(std::index_sequence<L...>, std::index_sequence<M...>, std::index_sequence<F...>) {
    // All the main forms share one group, while each link and each feed is a group of its own.
    // Links and feeds count from 1, the main forms from 0.
    return Table(Link<static_cast<int>(L) + 1>()..., Group(Main<static_cast<int>(M)>()...),
                 Feed<static_cast<int>(F) + 1>()...);
  }
};
}  // namespace

template <>
struct brindle::Tables<QV_SYNTHSTREAM> {
  static constexpr auto equations = SyntheticTable::Make(
      std::make_index_sequence<kLinks>(), std::make_index_sequence<kMain>(), std::make_index_sequence<kFeedGroups>());
  // The links and feed groups must add up to 149, the main forms being the one group more. A
  // change to the generator or its constants that alters either total stops the build here.
  static_assert(equations.groups == 150);
  static_assert(equations.numbers == 419);
  static constexpr auto assignments = Assignments();
};

BRINDLE_CONTAINER_DEFINITIONS(SYNTHPART, QV_SYNTHPART_MEMBERS)
BRINDLE_CONTAINER_DEFINITIONS(SYNTHSTREAM, QV_SYNTHSTREAM_MEMBERS)
