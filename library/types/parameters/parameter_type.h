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
// when the library is unloaded. The cells are those of the variable types
// (types/variables/variable_type.h) with two of the parameters' own.
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>

#include "frame/allocation.h"
#include "frame/api.h"
#include "hlxexp/parameter.h"
#include "types/variables/variable_type.h"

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
// The cells of the variable types (variable_type.h), whose machinery the
// rows share, and the parameter types' own: the valid list and the
// description. A parameter type's value cells take the value type of its
// host base (brindle::DefaultOf), not the variable's double.
#define BRINDLE_CELL_VALID(...) (List, VALID, const char*, (__VA_ARGS__))
#define BRINDLE_CELL_DESCRIPTION(X) (Text, DESCRIPTION, const char*, X)

#define BRINDLE_DECLARE_List(ATTRIBUTE) const QV_Value* QV_Default##ATTRIBUTE() const override;
#define BRINDLE_DECLARE_Text(ATTRIBUTE) const char* QV_Default##ATTRIBUTE() const override;

#define BRINDLE_PARAMETER_UNPAREN(...) __VA_ARGS__
#define BRINDLE_PARAMETER_DEFINE_CELL(NAME, KIND, ATTRIBUTE, TYPE, X) \
  BRINDLE_PARAMETER_DEFINE_##KIND(NAME, ATTRIBUTE, TYPE, X)
#define BRINDLE_PARAMETER_DEFINE_Default(NAME, ATTRIBUTE, TYPE, X)                  \
  const QV_Value* NAME::QV_Default##ATTRIBUTE() const {                             \
    static const QV_Value Default(brindle::DefaultOf<NAME::ParameterBase>(X), 0u);  \
    return &Default;                                                                \
  }
#define BRINDLE_PARAMETER_DEFINE_List(NAME, ATTRIBUTE, TYPE, LIST)                                 \
  const QV_Value* NAME::QV_Default##ATTRIBUTE() const {                                            \
    static const QV_StrSetValue Value(brindle::StoredList<BRINDLE_PARAMETER_UNPAREN LIST>::text);  \
    static const QV_Value Default(Value, 0u);                                                      \
    return &Default;                                                                               \
  }
#define BRINDLE_PARAMETER_DEFINE_Text(NAME, ATTRIBUTE, TYPE, X) \
  const char* NAME::QV_Default##ATTRIBUTE() const { return X; }
#define BRINDLE_PARAMETER_DEFINE_Position BRINDLE_DEFINE_Position

// ------------------------------------------------------------------ types

// The class of a parameter type (in a header).
#define BRINDLE_PARAMETER_TYPE(NAME, BASE, ...)             \
  class BRINDLE_API NAME : public BASE {                    \
   public:                                                  \
    using ParameterBase = BASE;                             \
    explicit NAME(bool constructNow = true);                \
    NAME(const NAME&) = delete;                             \
    ~NAME() override;                                       \
    NAME& operator=(const NAME& other);                     \
    NAME& operator*();                                      \
    BRINDLE_CELLS(BRINDLE_DECLARE_CELL, NAME, __VA_ARGS__)  \
    BRINDLE_ALLOCATION_OPERATORS                            \
  };

// Its operations (in its one source file). The base is built with the flag
// clear; the type initialises its system attributes once, with its own
// defaults in force.
#define BRINDLE_PARAMETER_TYPE_DEFINITIONS(NAME, BASE, ...)          \
  NAME::NAME(bool constructNow) : BASE(false) {                      \
    if (constructNow) InitializeSystemAttributes();                  \
  }                                                                  \
  NAME::~NAME() = default;                                           \
  NAME& NAME::operator=(const NAME& other) {                         \
    BASE::operator=(other);                                          \
    return *this;                                                    \
  }                                                                  \
  NAME& NAME::operator*() { return *this; }                          \
  BRINDLE_CELLS(BRINDLE_PARAMETER_DEFINE_CELL, NAME, __VA_ARGS__)
