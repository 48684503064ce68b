#pragma once
// A property system made for the tests, and one property's value in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "propsys/propsys.h"

namespace propsys_test {

inline propsys::System make(const std::vector<std::string>& names) {
  propsys::System s;
  EXPECT_EQ(propsys::System::make(names, s), propsys::Status::ok);
  return s;
}

inline double value_of(const propsys::System& s, propsys::Property what, propsys::Phase ph, double t, double p,
                       const std::vector<double>& x) {
  propsys::Value v;
  EXPECT_EQ(s.property(what, ph, t, p, x, v, false), propsys::Status::ok);
  return v.value;
}

}  // namespace propsys_test
