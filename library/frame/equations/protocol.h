// The equation protocol of a generated model type, derived from its
// statement table: SetUpEquations, JacPattern, Residuals and Jacobian each
// walk the same statements in the same order and do their own work at each.
//
// Every operation calls its base first (the caller passes the base's
// result). Self is the class level that owns the table: its own counters
// m_GroupBase, m_LocalEqnCount and m_LocalNZCount are used.
//
// A procedure statement whose outputs have no element (an array over an
// empty set) makes no call in any walk: it has no equation.
//
// Every walk answers a status; a negative one (an element an array lacks,
// kMissingElement; a call the host has no object for, kMissingProcedure)
// stops the walk and is the operation's result.
//
// Run-time alternatives. SetUpEquations and JacPattern register both
// branches, the count reset between them and AddConditional after each
// (JacPattern declares the condition after the first); Residuals writes the
// branch that holds; Jacobian writes only the values of the branch that
// holds and calls SetConditionalNZCount after each branch. When the first
// branch is the longer one, the count is raised after the second to the
// first's end, so the alternative always takes as many equations as its
// larger branch; Residuals writes 0 in the rows the holding branch lacks.
// A branch may hold an alternative of its own (nested, to any depth): its
// condition is described with its depth (1 outermost), and Jacobian walks
// every branch, writing only in those whose conditions all hold, so that
// every branch, held or not, is closed in the same order as in
// SetUpEquations.
#pragma once

#include <algorithm>
#include <string>
#include <type_traits>

#include "frame/allocation.h"
#include "frame/print.h"
#include "frame/equations/statements.h"
#include "hlxexp/model.h"
#include "hlxexp/procedure.h"

namespace brindle::st {

// The status of an evaluation walk that finds no registered object for a
// call with equations: its rows would stay unwritten, and in the Jacobian
// the objects of the later calls would take its place.
inline constexpr int kMissingProcedure = -3;

// Registers both branches of an alternative with walk w (SetUpEquations,
// JacPattern): the count remembered, the first branch, AddConditional, then
// (JacPattern) the condition, the count set back, the second branch,
// AddConditional; the count ends after the larger branch.
template <class W, class C, class A, class Between>
int RegisterBranches(W& w, QV_ModelType& model, int& count, const C& c, const A& a, int n, Between&& between) {
  const int saved = count;
  int status = a.walkFirst(c, w, n);
  if (status < 0) return status;
  model.AddConditional();
  between(saved);
  const int firstEnd = count;
  count = saved;
  status = a.walkSecond(c, w, n);
  if (status < 0) return status;
  model.AddConditional();
  count = std::max(count, firstEnd);
  return 0;
}

struct SetUpWalk {
  QV_ModelType& model;
  int group;
  bool openEach;
  int& count;
  template <class C, class E>
  int equation(const C& c, const E& e, const char*, int) {
    if (openEach) model.SetGroupLimits(group);
    ++count;
    e.nonzeros(c, [this](auto* v) {
      if (v == nullptr) return;
      if constexpr (std::is_convertible_v<decltype(v), QV_VarParam*>)
        model.AddNonZero(v);
      else
        model.AddNonZero(*v);  // a loop's member, through an iterator on it
    });
    return *c.status;
  }
  template <class C, class A>
  int alternative(const C& c, const A& a, int n) {
    return RegisterBranches(*this, model, count, c, a, n, [](int) {});
  }
  // A call: counted on a declaration object on the stack, which never gets
  // a buffer; its entries go into the owner's tally (the owner a model or a
  // structure).
  template <class C, class S>
  int procedure(const C& c, const S& s, int) {
    if (s.equations(c) == 0) return *c.status;  // no output value: no call (all four walks)
    typename S::Declaration d = s.make(c, true);
    const int status = s.pass(c, d);
    if (status < 0) return status;
    model.m_NZTally += d.NZAndEqnContribution(&c.self, group, count);
    return *c.status;
  }
};

struct PatternWalk {
  QV_ModelType& model;
  QV_ModelExtensions& ext;
  int*& rows;
  int*& cols;
  int group;
  int& count;
  template <class C, class E>
  int equation(const C& c, const E& e, const char* label, int n) {
    model.AddEquation(label != nullptr ? label : NumberedLabel("QV_Eqn", n).text, count, group);
    e.pattern(c, PatternSink{ext, rows, cols, count - 1});
    return *c.status;
  }
  int depth = 0;  // of the alternatives being described
  template <class C, class A>
  int alternative(const C& c, const A& a, int n) {
    const int own = ++depth;
    const int status = RegisterBranches(*this, model, count, c, a, n, [&](int saved) {
      ext.AddCondExpress(saved, NumberedLabel("QV_If", A::label).text, own);
      a.cond.pattern(c, PatternSink{ext, rows, cols, count - 1});
      ext.EndCondExpress(count - 1);
    });
    --depth;
    return status;
  }
  // A call: its object made in host memory, the arguments given twice, its
  // equations registered, the object left to the host. An object that
  // can't be made or sized fails the walk (-1): later equations never move
  // into its place.
  template <class C, class S>
  int procedure(const C& c, const S& s, int n) {
    using D = typename S::Declaration;
    if (s.equations(c) == 0) return *c.status;
    void* block = brindle::AllocateObject(sizeof(D));
    if (block == nullptr) return -1;
    D* d = s.allocate(c, block);
    int status = s.pass(c, *d);
    if (status >= 0) status = d->LastArgument();
    if (status >= 0) status = s.pass(c, *d);
    if (status >= 0) status = d->LastArgument();
    if (status >= 0)
      status = d->CreateEquationsAndSetGroup(group, S::callId, rows, cols, count, &c.self,
                                             s.label != nullptr ? s.label : NumberedLabel("QV_Eqn", n).text,
                                             s.flag);
    d->Release();
    return status < 0 ? status : *c.status;
  }
};

// Counts the equation instances of statements without evaluating them.
struct CountWalk {
  int count = 0;
  template <class C, class E>
  int equation(const C& c, const E&, const char*, int) {
    ++count;
    return *c.status;
  }
  template <class C, class A>
  int alternative(const C& c, const A& a, int n) {
    CountWalk first, second;
    int status = a.walkFirst(c, first, n);
    if (status >= 0) status = a.walkSecond(c, second, n);
    count += std::max(first.count, second.count);
    return status;
  }
  template <class C, class S>
  int procedure(const C&, const S&, int) {
    static_assert(sizeof(S) == 0, "a procedure statement can't stand in a run-time alternative");
    return 0;
  }
};

struct ResidualWalk {
  double* r;
  int& p;
  template <class C, class E>
  int equation(const C& c, const E& e, const char*, int) {
    auto k = e.eval(c);
    r[p++] = e.value(k);
    return *c.status;
  }
  template <class C, class A>
  int alternative(const C& c, const A& a, int n) {
    const int start = p;
    const bool holds = a.cond.holds(c);
    int status = holds ? a.walkFirst(c, *this, n) : a.walkSecond(c, *this, n);
    if (status < 0) return status;
    CountWalk other;
    status = holds ? a.walkSecond(c, other, n) : a.walkFirst(c, other, n);
    for (const int end = start + std::max(p - start, other.count); p < end;) r[p++] = 0.0;
    return status;
  }
  // A call: the registered object whose first equation is at p writes its
  // residuals. Without one the walk fails where the call has equations
  // (nothing after it may move into its rows); a call without output values
  // has none and no object.
  template <class C, class S>
  int procedure(const C& c, const S& s, int) {
    if (s.equations(c) == 0) return *c.status;
    QV_ProcedureType* call = c.self.ProcedureEquation(p + 1, S::callId);
    if (call == nullptr) return s.equations(c) > 0 ? kMissingProcedure : *c.status;
    const int status = call->Residuals(r, p);
    return status < 0 ? status : *c.status;
  }
};

// Writes through a cursor: the position is worked out once per group, so
// consecutive equations carry no index arithmetic between them. The branch
// of an alternative that does not hold writes nothing.
struct JacobianWalk {
  QV_ModelType& model;
  double* values;
  double* out;
  bool active = true;  // the branches walked so far all hold
  template <class C, class E>
  int equation(const C& c, const E& e, const char*, int) {
    if (!active) return *c.status;
    auto k = e.eval(c);
    e.derivatives(c, k, 1.0, out);
    return *c.status;
  }
  template <class C, class A>
  int alternative(const C& c, const A& a, int n) {
    const bool outer = active;
    const bool holds = outer && a.cond.holds(c);
    active = outer && holds;
    int status = a.walkFirst(c, *this, n);
    if (status < 0) return status;
    Close();
    active = outer && !holds;
    status = a.walkSecond(c, *this, n);
    active = outer;
    if (status < 0) return status;
    Close();
    return 0;
  }
  // A call: the next registered object writes its entries; without one the
  // walk fails as in Residuals.
  template <class C, class S>
  int procedure(const C& c, const S& s, int) {
    if (s.equations(c) == 0) return *c.status;
    QV_ProcedureType* call = c.self.ProcedureEquation(0, 0);
    if (call == nullptr) return s.equations(c) > 0 ? kMissingProcedure : *c.status;
    int p = static_cast<int>(out - values);
    const int status = call->Jacobian(values, p);
    out = values + p;
    return status < 0 ? status : *c.status;
  }
  void Close() {
    int p = static_cast<int>(out - values);
    model.SetConditionalNZCount(values, p);
    out = values + p;
  }
};

template <class Self, const auto& Table>
int SetUpEquations(Self& self, int base) {
  if (base < 0) return base;
  int c = base;
  self.m_GroupBase = QV_ModelType::m_stLastGroup;
  self.m_LocalEqnCount = 0;
  const int b = self.m_GroupBase;
  int status = 0;
  WalkCtx<true, Self> ctx{self, {}, &status};  // a failure names the element it missed
  constexpr bool openEach = Table.limits == GroupLimits::PerEquation;
  g_missedElement[0] = '\0';
  int result = Table.EachGroup([&](const auto& group, int k, int n) {
    if constexpr (!openEach) self.SetGroupLimits(b + k);
    SetUpWalk w{self, b + k, openEach, c};
    return group.walk(ctx, w, n);
  });
  if (result == kMissingElement && g_missedElement[0] != '\0') {
    const std::string id = Self::QV_ContainerId();
    const std::size_t first = id.find(' ') + 1;
    XjPrint(-1, "%s: %s is missing: the equations read it (give the member or structure element it names)\n",
            id.substr(first, id.find('\t') - first).c_str(), static_cast<const char*>(g_missedElement));
  }
  if (result < 0) return result;
  self.m_LocalEqnCount = c - base;
  return self.SetLocalEqnCount(c);
}

template <class Self, const auto& Table>
int JacPattern(Self& self, int base, int*& rows, int*& cols) {
  if (base < 0) return base;
  int n = base;
  const int* start = rows;
  const int b = self.m_GroupBase;
  int status = 0;
  Ctx<Self> ctx{self, {}, &status};
  const int result = Table.EachGroup([&](const auto& group, int k, int first) {
    PatternWalk w{self, self, rows, cols, b + k, n};
    return group.walk(ctx, w, first);
  });
  self.m_LocalNZCount = static_cast<int>(rows - start);
  return result < 0 ? result : n;
}

// Residuals (Jacobian): evaluates all groups for group 0, or only the one
// asked, skipping the others by their host-known sizes; answers the
// position after this level's entries, or a walk's negative status.
template <class Self, const auto& Table, bool Values>
int Evaluate(Self& self, double* out, int group, int base) {
  if (base < 0) return base;
  int p = base;
  const int end = p + (Values ? self.m_LocalNZCount : self.m_LocalEqnCount);
  if (self.ContainsGroup(group) == 0) return end;
  const int b = self.m_GroupBase;
  int status = 0;
  Ctx<Self> ctx{self, {}, &status};
  int failure = 0;
  bool asked = false;
  Table.EachGroup([&](const auto& g, int k, int n) {
    if (group != 0 && group != b + k) {
      if constexpr (Values)
        self.AddNZsandProcsInGroup(b + k, p);
      else
        self.AddEqnsInGroup(b + k, p);
      return 0;
    }
    if constexpr (Values) {
      JacobianWalk w{self, out, out + p};
      failure = g.walk(ctx, w, n);
      p = static_cast<int>(w.out - out);
    } else {
      ResidualWalk w{out, p};
      failure = g.walk(ctx, w, n);
    }
    asked = group != 0;
    return failure < 0 || asked ? -1 : 0;  // after the one group asked, stop
  });
  if (failure < 0) return failure;
  return asked ? end : p;
}

}  // namespace brindle::st
