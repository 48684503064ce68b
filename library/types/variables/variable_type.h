// The pattern of every real-variable type: a class over QV_REALVARIABLE (or
// over another variable type) that declares the defaults and the unit-table
// position of its row and inherits the rest.
//
// A row is (NAME, BASE, cells...), each cell one attribute the type
// declares (the parameter types add theirs, types/parameters/): VALUE(x), LOWER(x), UPPER(x), SCALE(x) (reals),
// PHYSICALQUANTITY("text"), BASEUOMNAME("text") (texts), PQRow(n), PQCol(n)
// (the unit-table position). A cell left out is answered by the nearest
// ancestor (or the host).
//
// BRINDLE_VARIABLE_TYPE(row) declares the class: the names RowType (the
// class) and RowBase (its base), by which an array of the type stands over
// the array of its base (frame/arrays.h), its constructor (with the
// construct-now flag), destructor, assignment and operator*, and one
// operation per cell (QV_DefaultVALUE, ..., QV_PQRow, QV_PQCol), all
// exported members of the class itself. Each default is a function-local
// static value object of its own, named Default, built on first use and
// destroyed when the library unloads, and exported with its guard under
// its function-local name; a position is a constant.
// BRINDLE_VARIABLE_TYPE_DEFINITIONS (row) defines the operations, the
// defaults among them (owners, frame/api.h), in the one source file that
// makes the type.
#pragma once

#include <type_traits>

#include "frame/allocation.h"
#include "frame/api.h"
#include "hlxexp/variable.h"

class QV_INTEGERPARAMETER;

namespace brindle {
// A default as the host's QV_Value takes it: a text as it is, a number as
// the cell's type, or as an int for a type over the integer parameter.
template <class Owner, class Type, class V>
constexpr auto CellValue(V v) {
  if constexpr (std::is_convertible_v<V, const char*>)
    return static_cast<const char*>(v);
  else if constexpr (std::is_base_of_v<QV_INTEGERPARAMETER, Owner>)
    return static_cast<int>(v);
  else
    return static_cast<Type>(v);
}
}  // namespace brindle

// A cell as (kind, attribute, value type, value).
#define BRINDLE_CELL_VALUE(X) (Default, VALUE, double, X)
#define BRINDLE_CELL_LOWER(X) (Default, LOWER, double, X)
#define BRINDLE_CELL_UPPER(X) (Default, UPPER, double, X)
#define BRINDLE_CELL_SCALE(X) (Default, SCALE, double, X)
#define BRINDLE_CELL_PHYSICALQUANTITY(X) (Default, PHYSICALQUANTITY, const char*, X)
#define BRINDLE_CELL_BASEUOMNAME(X) (Default, BASEUOMNAME, const char*, X)
#define BRINDLE_CELL_PQRow(X) (Position, PQRow, int, X)
#define BRINDLE_CELL_PQCol(X) (Position, PQCol, int, X)

// M(NAME, kind, attribute, value type, value) for each cell of a row (at
// most eight: one per attribute).
#define BRINDLE_CELLS(M, NAME, ...) \
  BRINDLE_CELLS_N(BRINDLE_CELL_COUNT(__VA_ARGS__), M, NAME __VA_OPT__(, ) __VA_ARGS__)
#define BRINDLE_CELL_COUNT(...) BRINDLE_CELL_COUNT_(__VA_ARGS__ __VA_OPT__(, ) 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define BRINDLE_CELL_COUNT_(A, B, C, D, E, F, G, H, N, ...) N
#define BRINDLE_CELLS_N(N, ...) BRINDLE_CELLS_N_(N, __VA_ARGS__)
#define BRINDLE_CELLS_N_(N, ...) BRINDLE_CELLS_##N(__VA_ARGS__)
#define BRINDLE_CELL(M, NAME, CELL) BRINDLE_CELL_APPLY(M, NAME, BRINDLE_CELL_UNPACK BRINDLE_CELL_##CELL)
#define BRINDLE_CELL_UNPACK(...) __VA_ARGS__
#define BRINDLE_CELL_APPLY(M, NAME, ...) BRINDLE_CELL_APPLY_(M, NAME, __VA_ARGS__)
#define BRINDLE_CELL_APPLY_(M, NAME, ...) M(NAME, __VA_ARGS__)
#define BRINDLE_CELLS_0(M, NAME)
#define BRINDLE_CELLS_1(M, NAME, C) BRINDLE_CELL(M, NAME, C)
#define BRINDLE_CELLS_2(M, NAME, C, ...) BRINDLE_CELL(M, NAME, C) BRINDLE_CELLS_1(M, NAME, __VA_ARGS__)
#define BRINDLE_CELLS_3(M, NAME, C, ...) BRINDLE_CELL(M, NAME, C) BRINDLE_CELLS_2(M, NAME, __VA_ARGS__)
#define BRINDLE_CELLS_4(M, NAME, C, ...) BRINDLE_CELL(M, NAME, C) BRINDLE_CELLS_3(M, NAME, __VA_ARGS__)
#define BRINDLE_CELLS_5(M, NAME, C, ...) BRINDLE_CELL(M, NAME, C) BRINDLE_CELLS_4(M, NAME, __VA_ARGS__)
#define BRINDLE_CELLS_6(M, NAME, C, ...) BRINDLE_CELL(M, NAME, C) BRINDLE_CELLS_5(M, NAME, __VA_ARGS__)
#define BRINDLE_CELLS_7(M, NAME, C, ...) BRINDLE_CELL(M, NAME, C) BRINDLE_CELLS_6(M, NAME, __VA_ARGS__)
#define BRINDLE_CELLS_8(M, NAME, C, ...) BRINDLE_CELL(M, NAME, C) BRINDLE_CELLS_7(M, NAME, __VA_ARGS__)

// The operation of a cell, defined in the source file that makes the type.
// A default is an owner (BRINDLE_OWNER): its static value object is
// exported with it, under its function-local name; a position is a plain
// member.
#define BRINDLE_DECLARE_CELL(NAME, KIND, ATTRIBUTE, TYPE, X) BRINDLE_DECLARE_##KIND(NAME, ATTRIBUTE, TYPE, X)
#define BRINDLE_DECLARE_Default(NAME, ATTRIBUTE, TYPE, X) \
  BRINDLE_INLINE_API const QV_Value* QV_Default##ATTRIBUTE() const override;
#define BRINDLE_DECLARE_Position(NAME, ATTRIBUTE, TYPE, X) int QV_##ATTRIBUTE() const override;
#define BRINDLE_DEFINE_CELL(NAME, KIND, ATTRIBUTE, TYPE, X) BRINDLE_DEFINE_##KIND(NAME, ATTRIBUTE, TYPE, X)
#define BRINDLE_DEFINE_Default(NAME, ATTRIBUTE, TYPE, X)            \
  BRINDLE_OWNER const QV_Value* NAME::QV_Default##ATTRIBUTE() const { \
    static QV_Value Default(brindle::CellValue<NAME, TYPE>(X), 0u); \
    return &Default;                                                \
  }
#define BRINDLE_DEFINE_Position(NAME, ATTRIBUTE, TYPE, X) \
  int NAME::QV_##ATTRIBUTE() const { return X; }

#define BRINDLE_VARIABLE_TYPE(NAME, BASE, ...)              \
  class BRINDLE_API NAME : public BASE {                    \
   public:                                                  \
    using RowType = NAME;                                   \
    using RowBase = BASE;                                   \
    explicit NAME(bool constructNow = true);                \
    ~NAME() override;                                       \
    NAME& operator=(const NAME& other);                     \
    NAME& operator*();                                      \
    BRINDLE_CELLS(BRINDLE_DECLARE_CELL, NAME, __VA_ARGS__)  \
    BRINDLE_ALLOCATION_OPERATORS                            \
  };

// The base is built with the flag false; the most derived type initialises
// the system attributes once, with its own defaults in force.
#define BRINDLE_VARIABLE_TYPE_DEFINITIONS(NAME, BASE, ...)                             \
  NAME::NAME(bool constructNow) : BASE(false) {                                        \
    if (constructNow) InitializeSystemAttributes();                                    \
  }                                                                                    \
  NAME::~NAME() = default;                                                             \
  NAME& NAME::operator=(const NAME& other) {                                           \
    BASE::operator=(other);                                                            \
    return *this;                                                                      \
  }                                                                                    \
  NAME& NAME::operator*() { return *this; }                                            \
  BRINDLE_CELLS(BRINDLE_DEFINE_CELL, NAME, __VA_ARGS__)
