// The pattern of every parameter type: a class directly over one of the
// host's parameter classes (QV_STRINGPARAMETER, QV_REALPARAMETER,
// QV_INTEGERPARAMETER) that answers the host's requests for its defaults
// with constants and holds nothing of its own.
//
// A type is made from its row by BRINDLE_PARAMETER_TYPE(NAME, BASE,
// cells...) in a header and BRINDLE_PARAMETER_TYPE_DEFINITIONS(NAME, BASE,
// cells...) in its one source file. Each cell names one default the type
// gives, in the order of the host's slots; a default not named is the
// host's:
//   VALUE(v), LOWER(v), UPPER(v), PHYSICALQUANTITY("text"),
//   BASEUOMNAME("text")   a QV_Value built once, on first use, from v and 0
//   VALID("a", "b", ...)  the valid values: a QV_StrSetValue (Value) from
//                         the stored list text, each value followed by one
//                         double quote, and a QV_Value (Default) built from it;
//                         VALID() stores no text (no valid values)
//   DESCRIPTION("text")   a constant text
//   PQRow(n), PQCol(n)    the unit-table row and column
// Every named default is a real, exported operation of the type, with its
// own function-local static objects shared by all instances and destroyed
// when the library is unloaded.
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>

#include "frame/allocation.h"
#include "frame/api.h"
#include "hlxexp/parameter.h"

namespace brindle {

// One value of a valid list, as a template argument.
template <std::size_t N>
struct ListValue {
  char text[N];
  constexpr ListValue(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

// The stored list text of a list of values: each value followed by one
// double quote; null for no values.
template <ListValue... V>
struct StoredList {
  static constexpr std::size_t length = (0 + ... + sizeof(V.text));
  static constexpr std::array<char, length + 1> Make() {
    std::array<char, length + 1> out{};
    std::size_t at = 0;
    [[maybe_unused]] auto append = [&](const auto& value) {
      for (std::size_t i = 0; i + 1 < sizeof(value.text); ++i) out[at++] = value.text[i];
      out[at++] = '"';
    };
    (append(V), ...);
    return out;
  }
  static constexpr std::array<char, length + 1> chars = Make();
  static constexpr const char* text = sizeof...(V) == 0 ? nullptr : chars.data();
};

// A default as the host base's QV_Value takes it: texts as they are,
// numbers as the base's number (an int for the integer parameter, else a
// double).
template <class Base, class V>
constexpr auto DefaultOf(V v) {
  if constexpr (std::is_convertible_v<V, const char*>)
    return static_cast<const char*>(v);
  else if constexpr (std::is_same_v<Base, QV_INTEGERPARAMETER>)
    return static_cast<int>(v);
  else
    return static_cast<double>(v);
}

}  // namespace brindle

// ------------------------------------------------------------------ cells
// A cell CELL(args) is split into (family, attribute, args) by
// BRINDLE_SPLIT_<CELL>, then declared and defined by its family.
#define BRINDLE_SPLIT_VALUE(v) Value, VALUE, v
#define BRINDLE_SPLIT_LOWER(v) Value, LOWER, v
#define BRINDLE_SPLIT_UPPER(v) Value, UPPER, v
#define BRINDLE_SPLIT_PHYSICALQUANTITY(v) Value, PHYSICALQUANTITY, v
#define BRINDLE_SPLIT_BASEUOMNAME(v) Value, BASEUOMNAME, v
#define BRINDLE_SPLIT_VALID(...) List, VALID, (__VA_ARGS__)
#define BRINDLE_SPLIT_DESCRIPTION(v) Text, DESCRIPTION, v
#define BRINDLE_SPLIT_PQRow(v) Position, PQRow, v
#define BRINDLE_SPLIT_PQCol(v) Position, PQCol, v

#define BRINDLE_PARAMETER_CALL(M, ...) M(__VA_ARGS__)
#define BRINDLE_PARAMETER_UNPAREN(...) __VA_ARGS__

#define BRINDLE_PARAMETER_DECLARE_CELL(NAME, CELL) \
  BRINDLE_PARAMETER_CALL(BRINDLE_PARAMETER_DECLARE_FAMILY, BRINDLE_SPLIT_##CELL)
#define BRINDLE_PARAMETER_DECLARE_FAMILY(FAMILY, ATTRIBUTE, ...) BRINDLE_PARAMETER_DECLARE_##FAMILY(ATTRIBUTE)
#define BRINDLE_PARAMETER_DECLARE_Value(ATTRIBUTE) const QV_Value* QV_Default##ATTRIBUTE() const override;
#define BRINDLE_PARAMETER_DECLARE_List(ATTRIBUTE) const QV_Value* QV_Default##ATTRIBUTE() const override;
#define BRINDLE_PARAMETER_DECLARE_Text(ATTRIBUTE) const char* QV_Default##ATTRIBUTE() const override;
#define BRINDLE_PARAMETER_DECLARE_Position(ATTRIBUTE) int QV_##ATTRIBUTE() const override;

#define BRINDLE_PARAMETER_DEFINE_CELL(NAME, CELL) \
  BRINDLE_PARAMETER_CALL(BRINDLE_PARAMETER_DEFINE_FAMILY, NAME, BRINDLE_SPLIT_##CELL)
#define BRINDLE_PARAMETER_DEFINE_FAMILY(NAME, FAMILY, ATTRIBUTE, ...) \
  BRINDLE_PARAMETER_DEFINE_##FAMILY(NAME, ATTRIBUTE, __VA_ARGS__)
#define BRINDLE_PARAMETER_DEFINE_Value(NAME, ATTRIBUTE, V)                                 \
  const QV_Value* NAME::QV_Default##ATTRIBUTE() const {                                    \
    static const QV_Value Default(brindle::DefaultOf<NAME::ParameterBase>(V), 0u);         \
    return &Default;                                                                       \
  }
#define BRINDLE_PARAMETER_DEFINE_List(NAME, ATTRIBUTE, LIST)                                        \
  const QV_Value* NAME::QV_Default##ATTRIBUTE() const {                                             \
    static const QV_StrSetValue Value(brindle::StoredList<BRINDLE_PARAMETER_UNPAREN LIST>::text);   \
    static const QV_Value Default(Value, 0u);                                                       \
    return &Default;                                                                                \
  }
#define BRINDLE_PARAMETER_DEFINE_Text(NAME, ATTRIBUTE, V) \
  const char* NAME::QV_Default##ATTRIBUTE() const { return V; }
#define BRINDLE_PARAMETER_DEFINE_Position(NAME, ATTRIBUTE, V) \
  int NAME::QV_##ATTRIBUTE() const { return V; }

// Applies M(NAME, cell) to each cell.
#define BRINDLE_PARAMETER_PARENS ()
#define BRINDLE_PARAMETER_EXPAND(...) BRINDLE_PARAMETER_EXPAND2(BRINDLE_PARAMETER_EXPAND2(__VA_ARGS__))
#define BRINDLE_PARAMETER_EXPAND2(...) BRINDLE_PARAMETER_EXPAND1(BRINDLE_PARAMETER_EXPAND1(__VA_ARGS__))
#define BRINDLE_PARAMETER_EXPAND1(...) BRINDLE_PARAMETER_EXPAND0(BRINDLE_PARAMETER_EXPAND0(__VA_ARGS__))
#define BRINDLE_PARAMETER_EXPAND0(...) __VA_ARGS__
#define BRINDLE_PARAMETER_CELLS(M, NAME, ...) \
  __VA_OPT__(BRINDLE_PARAMETER_EXPAND(BRINDLE_PARAMETER_CELLS_NEXT(M, NAME, __VA_ARGS__)))
#define BRINDLE_PARAMETER_CELLS_NEXT(M, NAME, CELL, ...) \
  M(NAME, CELL) __VA_OPT__(BRINDLE_PARAMETER_CELLS_AGAIN BRINDLE_PARAMETER_PARENS(M, NAME, __VA_ARGS__))
#define BRINDLE_PARAMETER_CELLS_AGAIN() BRINDLE_PARAMETER_CELLS_NEXT

// ------------------------------------------------------------------ types

// The class of a parameter type (in a header).
#define BRINDLE_PARAMETER_TYPE(NAME, BASE, ...)                              \
  class BRINDLE_API NAME : public BASE {                                     \
   public:                                                                   \
    using ParameterBase = BASE;                                              \
    explicit NAME(bool constructNow = true);                                 \
    NAME(const NAME&) = delete;                                              \
    ~NAME() override;                                                        \
    NAME& operator=(const NAME& other);                                      \
    NAME& operator*();                                                       \
    BRINDLE_PARAMETER_CELLS(BRINDLE_PARAMETER_DECLARE_CELL, NAME, __VA_ARGS__) \
    BRINDLE_ALLOCATION_OPERATORS                                             \
  };

// Its operations and its two reference wrappers (in its one source file).
// The base is built with the flag clear; the type initialises its system
// attributes once, with its own defaults in force.
#define BRINDLE_PARAMETER_TYPE_DEFINITIONS(NAME, BASE, ...)                 \
  NAME::NAME(bool constructNow) : BASE(false) {                             \
    if (constructNow) InitializeSystemAttributes();                         \
  }                                                                         \
  NAME::~NAME() {}                                                          \
  NAME& NAME::operator=(const NAME& other) {                                \
    BASE::operator=(other);                                                 \
    return *this;                                                           \
  }                                                                         \
  NAME& NAME::operator*() { return *this; }                                 \
  BRINDLE_PARAMETER_CELLS(BRINDLE_PARAMETER_DEFINE_CELL, NAME, __VA_ARGS__) \
  template class QV_External<NAME>;                                         \
  template class QV_Virtual<NAME>;
