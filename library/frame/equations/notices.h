// A statement that says something about the model's structure when its
// equations are set up (a switch that selects no equation, a name that
// matches nothing), through the print facility: f(model) runs in the
// set-up walk only, so the host hears it once per set-up. It takes no
// statement number and changes nothing.
#pragma once

#include <type_traits>

#include "frame/equations/protocol.h"

namespace brindle::st {

template <class F>
struct SetUpNoticeOf {
  static constexpr int numbers = 0;
  F f;
  template <int N>
  static constexpr bool NumbersHold() {
    return true;
  }
  template <class C, class W>
  int walk(const C& c, W&, int) const {
    if constexpr (std::is_same_v<W, SetUpWalk>) f(c.self);
    return *c.status;
  }
};
template <class F>
constexpr auto SetUpNotice(F f) {
  return SetUpNoticeOf<F>{f};
}

}  // namespace brindle::st
