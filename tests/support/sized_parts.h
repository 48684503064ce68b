// Sized parts: a part of three variables, and an owner whose count N makes
// its parts 1..N (and a set of texts, NAMES), for what grows with a size:
// the host's budget and the cost of building large arrays. Included by one
// source file of a program (it defines the types' members).
#pragma once

#include "basalt/generic.h"
#include "frame/assignments.h"
#include "frame/container.h"
#include "types/parameters/parameter_types.h"
#include "types/parameters/sets.h"
#include "types/variables/variable_types.h"

#define QV_SIZEPART_MEMBERS(M)    \
  M(Prop, QV_POWER, X, nullptr)   \
  M(Prop, QV_POWER, Y, nullptr)   \
  M(Prop, QV_POWER, Z, nullptr)

class QV_SIZEPART : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, SIZEPART, QV_GENERICMODEL, QV_SIZEPART_MEMBERS)
};

#define QV_SIZEOWNER_MEMBERS(M)                  \
  M(Prop, QV_INTEGERPARAMETER0, N, nullptr)      \
  M(Prop, QV_INTEGERSET, QV_PARTS_SET1, nullptr) \
  M(Prop, QV_STRINGSET, NAMES, nullptr)          \
  M(Array, brindle::ArrayI<QV_SIZEPART>, PARTS, nullptr, QV_PARTS_SET1)

class QV_SIZEOWNER : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, SIZEOWNER, QV_GENERICMODEL, QV_SIZEOWNER_MEMBERS)
};

template <>
struct brindle::Tables<QV_SIZEPART> {
  static constexpr auto assignments = st::Assignments();
  static constexpr auto equations = st::Table();
};
template <>
struct brindle::Tables<QV_SIZEOWNER> {
  using S = QV_SIZEOWNER;
  static constexpr auto assignments =
      st::Assignments(st::InitSet(st::var(&S::QV_PARTS_SET1), [](S& s) { return QV_IntSetValue(1, (*s.N).fv()); }));
  static constexpr auto equations = st::Table();
};

BRINDLE_CONTAINER_DEFINITIONS(SIZEPART, QV_SIZEPART_MEMBERS)
BRINDLE_CONTAINER_DEFINITIONS(SIZEOWNER, QV_SIZEOWNER_MEMBERS)
