// The equation protocol of a generated model type, derived from its
// statement table: SetUpEquations, JacPattern, Residuals and Jacobian each
// walk the same statements in the same order and do their own work at each.
//
// Every operation calls its base first (the caller passes the base's
// result). Self is the class level that owns the table: its own counters
// m_GroupBase, m_LocalEqnCount and m_LocalNZCount are used.
#pragma once

#include "frame/equations/statements.h"
#include "hlxexp/model.h"

namespace brindle::st {

// What a walk sees: the model instance (statements, conditions and leaves
// reach their members through it) and the indices of the enclosing loops,
// outermost first.
template <class Self, class... Index>
struct Ctx {
  Self& self;
  std::tuple<Index...> loops;

  template <class I>
  Ctx<Self, Index..., std::decay_t<I>> enter(I&& index) const {
    return {self, std::tuple_cat(loops, std::make_tuple(index))};
  }
};

struct SetUpWalk {
  QV_ModelType& model;
  int group;
  int& count;
  template <int N, class C, class E>
  void equation(const C& c, const E& e, const char*) {
    model.SetGroupLimits(group);
    ++count;
    e.nonzeros(c, [this](QV_VarParam* v) { model.AddNonZero(v); });
  }
};

struct PatternWalk {
  QV_ModelType& model;
  QV_ModelExtensions& ext;
  int*& rows;
  int*& cols;
  int group;
  int& count;
  template <int N, class C, class E>
  void equation(const C& c, const E& e, const char* label) {
    model.AddEquation(label, count, group);
    e.pattern(c, PatternSink{ext, rows, cols, count - 1});
  }
};

struct ResidualWalk {
  double* r;
  int& p;
  template <int N, class C, class E>
  void equation(const C& c, const E& e, const char*) {
    auto k = e.eval(c);
    r[p++] = e.value(k);
  }
};

// Writes through a cursor: the position is worked out once per group, so
// consecutive equations carry no index arithmetic between them.
struct JacobianWalk {
  double* out;
  template <int N, class C, class E>
  void equation(const C& c, const E& e, const char*) {
    auto k = e.eval(c);
    e.derivatives(k, 1.0, out);
  }
};

template <class Self, const auto& Table>
int SetUpEquations(Self& self, int base) {
  if (base < 0) return base;
  int c = base;
  self.m_GroupBase = QV_ModelType::m_stLastGroup;
  self.m_LocalEqnCount = 0;
  const int b = self.m_GroupBase;
  Ctx<Self> ctx{self, {}};
  Table.EachGroup([&]<int K, int N>(const auto& group) {
    SetUpWalk w{self, b + K, c};
    group.template walk<N>(ctx, w);
    return true;
  });
  self.m_LocalEqnCount = c - base;
  return self.SetLocalEqnCount(c);
}

template <class Self, const auto& Table>
int JacPattern(Self& self, int base, int*& rows, int*& cols) {
  int n = base;
  const int* start = rows;
  const int b = self.m_GroupBase;
  Ctx<Self> ctx{self, {}};
  Table.EachGroup([&]<int K, int N>(const auto& group) {
    PatternWalk w{self, self, rows, cols, b + K, n};
    group.template walk<N>(ctx, w);
    return true;
  });
  self.m_LocalNZCount = static_cast<int>(rows - start);
  return n;
}

// Residuals (Jacobian): evaluates all groups for group 0, or only the one
// asked, skipping the others by their host-known sizes; answers the
// position after this level's entries.
template <class Self, const auto& Table, bool Values>
int Evaluate(Self& self, double* out, int group, int base) {
  if (base < 0) return base;
  int p = base;
  const int end = p + (Values ? self.m_LocalNZCount : self.m_LocalEqnCount);
  if (self.ContainsGroup(group) == 0) return end;
  const int b = self.m_GroupBase;
  Ctx<Self> ctx{self, {}};
  bool all = true;
  Table.EachGroup([&]<int K, int N>(const auto& g) {
    if (group != 0 && group != b + K) {
      if constexpr (Values)
        self.AddNZsandProcsInGroup(b + K, p);
      else
        self.AddEqnsInGroup(b + K, p);
      return true;
    }
    if constexpr (Values) {
      JacobianWalk w{out + p};
      g.template walk<N>(ctx, w);
      p = static_cast<int>(w.out - out);
    } else {
      ResidualWalk w{out, p};
      g.template walk<N>(ctx, w);
    }
    all = group == 0;
    return all;
  });
  return all ? p : end;
}

}  // namespace brindle::st
