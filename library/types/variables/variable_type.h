// The pattern of every real-variable type: a class over QV_REALVARIABLE (or
// over another variable type) that declares the defaults and the unit-table
// position of its row and inherits the rest.
//
// A row holds only the cells the type declares; each declared default is an
// operation of the type's own with its own static default, built on first
// use and kept until unload; an undeclared one is answered by the nearest
// ancestor (or the host). Types are made from rows by
// BRINDLE_VARIABLE_TYPE(NAME, BASE, cells...), the cells being designated
// initialisers of VariableRow: .value, .lower, .upper, .scale, .quantity,
// .unit, .row, .col.
#pragma once

#include <type_traits>

#include "frame/allocation.h"
#include "frame/api.h"
#include "hlxexp/variable.h"

namespace brindle {

// A cell that may be empty.
template <class T>
struct Cell {
  bool declared = false;
  T v{};
  constexpr Cell() = default;
  constexpr Cell(T value) : declared(true), v(value) {}
};

struct VariableRow {
  Cell<double> value{};
  Cell<double> lower{};
  Cell<double> upper{};
  Cell<double> scale{};
  Cell<const char*> quantity{};
  Cell<const char*> unit{};
  Cell<int> row{};
  Cell<int> col{};
};

// One layer per attribute: a layer overrides its operation only when the
// row declares the attribute, and is its base otherwise.
#define BRINDLE_LAYER(LAYER, CELL, RESULT, OPERATION, ANSWER)                            \
  template <class B, const VariableRow& R, bool = R.CELL.declared>                      \
  struct LAYER : B {                                                                    \
    using B::B;                                                                         \
  };                                                                                    \
  template <class B, const VariableRow& R>                                              \
  struct LAYER<B, R, true> : B {                                                        \
    using B::B;                                                                         \
    RESULT OPERATION() const override { ANSWER }                                        \
  };
// A default: its own static value object, built on first use.
#define BRINDLE_DEFAULT_LAYER(LAYER, CELL, OPERATION)                 \
  BRINDLE_LAYER(LAYER, CELL, const QV_Value*, OPERATION,              \
                static QV_Value Default(R.CELL.v, 0u); return &Default;)
// A unit-table position: a plain constant.
#define BRINDLE_POSITION_LAYER(LAYER, CELL, OPERATION) BRINDLE_LAYER(LAYER, CELL, int, OPERATION, return R.CELL.v;)

BRINDLE_DEFAULT_LAYER(ValueLayer, value, QV_DefaultVALUE)
BRINDLE_DEFAULT_LAYER(LowerLayer, lower, QV_DefaultLOWER)
BRINDLE_DEFAULT_LAYER(UpperLayer, upper, QV_DefaultUPPER)
BRINDLE_DEFAULT_LAYER(ScaleLayer, scale, QV_DefaultSCALE)
BRINDLE_DEFAULT_LAYER(QuantityLayer, quantity, QV_DefaultPHYSICALQUANTITY)
BRINDLE_DEFAULT_LAYER(UnitLayer, unit, QV_DefaultBASEUOMNAME)
BRINDLE_POSITION_LAYER(RowLayer, row, QV_PQRow)
BRINDLE_POSITION_LAYER(ColLayer, col, QV_PQCol)
#undef BRINDLE_POSITION_LAYER
#undef BRINDLE_DEFAULT_LAYER
#undef BRINDLE_LAYER

template <class Base, const VariableRow& R>
using VariableLayers =
    ColLayer<RowLayer<UnitLayer<QuantityLayer<ScaleLayer<UpperLayer<LowerLayer<ValueLayer<Base, R>, R>, R>, R>, R>, R>, R>,
             R>;

// The class of a variable type, below its name.
template <class Base, const VariableRow& R>
class VariableType : public VariableLayers<Base, R> {
 public:
  // The base is built with the flag false; the most derived type initialises
  // the system attributes once, with its own defaults in force.
  explicit VariableType(bool constructNow) : VariableLayers<Base, R>(false) {
    if (constructNow) this->InitializeSystemAttributes();
  }
};

}  // namespace brindle

#define BRINDLE_VARIABLE_TYPE(NAME, BASE, ...)                                       \
  namespace brindle::rows {                                                          \
  inline constexpr VariableRow NAME{__VA_ARGS__};                                    \
  }                                                                                  \
  class BRINDLE_API NAME : public brindle::VariableType<BASE, brindle::rows::NAME> { \
   public:                                                                           \
    explicit NAME(bool constructNow = true) : VariableType(constructNow) {}          \
    NAME& operator*() { return *this; }                                              \
    BRINDLE_ALLOCATION_OPERATORS                                                     \
  };
