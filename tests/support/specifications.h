// Specifications expected after a model's assignments: the variable's code
// and the statement that gave it, checked through the problem's paths.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "hlxexp/session.h"

namespace brindle::testing {

// statement -1: not asked, for a variable that stays as it was.
struct Spec {
  const char* path;
  int code;
  int statement;
};
inline Spec FixedBy(const char* path, int n) { return {path, QV_SPECFIXED, n}; }
inline Spec FreedBy(const char* path, int n) { return {path, QV_SPECFREE, n}; }
inline Spec NotFixed(const char* path) { return {path, QV_SPECFREE, -1}; }

inline void ExpectSpecs(hlx::Problem& problem, const std::vector<Spec>& specs) {
  for (const Spec& e : specs) {
    SCOPED_TRACE(e.path);
    auto* v = dynamic_cast<QV_Variable*>(problem.Find(e.path));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->SPEC().Spec(), e.code);
    if (e.statement >= 0) {
      EXPECT_EQ(v->SPEC().AssignedStatement(), e.statement);
    }
  }
}

}  // namespace brindle::testing
