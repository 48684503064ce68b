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
// own function-local static objects shared by all instances, exported under
// their function-local names and destroyed when the library is unloaded.
// The cells are those of the variable types
// (types/variables/variable_type.h) with two of the parameters' own.
#pragma once

#include <array>
#include <cstddef>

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

}  // namespace brindle

// ------------------------------------------------------------------ cells
// The cells of the variable types (variable_type.h), whose machinery the
// rows share, and the parameter types' own: the valid list and the
// description. A value cell's number is an int for the integer type
// (brindle::CellValue).
#define BRINDLE_CELL_VALID(...) (List, VALID, const char*, (__VA_ARGS__))
#define BRINDLE_CELL_DESCRIPTION(X) (Text, DESCRIPTION, const char*, X)

#define BRINDLE_PARAMETER_UNPAREN(...) __VA_ARGS__
// The stored list text of a valid list as one literal, as StoredList makes
// it (each value followed by one double quote; null for no values), made
// by the preprocessor: the class shows the operation that builds it, and
// every file that includes the class reads it (at most 16 values).
#define BRINDLE_STORED_LIST(...) BRINDLE_STORED_N(BRINDLE_STORED_COUNT(__VA_ARGS__) __VA_OPT__(, ) __VA_ARGS__)
#define BRINDLE_STORED_COUNT(...) \
  BRINDLE_STORED_COUNT_(__VA_ARGS__ __VA_OPT__(, ) 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define BRINDLE_STORED_COUNT_(A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, ...) Q
#define BRINDLE_STORED_N(N, ...) BRINDLE_STORED_N_(N __VA_OPT__(, ) __VA_ARGS__)
#define BRINDLE_STORED_N_(N, ...) BRINDLE_STORED_##N(__VA_ARGS__)
#define BRINDLE_STORED_0() nullptr
#define BRINDLE_STORED_1(V) V "\""
#define BRINDLE_STORED_2(V, ...) V "\"" BRINDLE_STORED_1(__VA_ARGS__)
#define BRINDLE_STORED_3(V, ...) V "\"" BRINDLE_STORED_2(__VA_ARGS__)
#define BRINDLE_STORED_4(V, ...) V "\"" BRINDLE_STORED_3(__VA_ARGS__)
#define BRINDLE_STORED_5(V, ...) V "\"" BRINDLE_STORED_4(__VA_ARGS__)
#define BRINDLE_STORED_6(V, ...) V "\"" BRINDLE_STORED_5(__VA_ARGS__)
#define BRINDLE_STORED_7(V, ...) V "\"" BRINDLE_STORED_6(__VA_ARGS__)
#define BRINDLE_STORED_8(V, ...) V "\"" BRINDLE_STORED_7(__VA_ARGS__)
#define BRINDLE_STORED_9(V, ...) V "\"" BRINDLE_STORED_8(__VA_ARGS__)
#define BRINDLE_STORED_10(V, ...) V "\"" BRINDLE_STORED_9(__VA_ARGS__)
#define BRINDLE_STORED_11(V, ...) V "\"" BRINDLE_STORED_10(__VA_ARGS__)
#define BRINDLE_STORED_12(V, ...) V "\"" BRINDLE_STORED_11(__VA_ARGS__)
#define BRINDLE_STORED_13(V, ...) V "\"" BRINDLE_STORED_12(__VA_ARGS__)
#define BRINDLE_STORED_14(V, ...) V "\"" BRINDLE_STORED_13(__VA_ARGS__)
#define BRINDLE_STORED_15(V, ...) V "\"" BRINDLE_STORED_14(__VA_ARGS__)
#define BRINDLE_STORED_16(V, ...) V "\"" BRINDLE_STORED_15(__VA_ARGS__)
#define BRINDLE_DECLARE_List(NAME, ATTRIBUTE, TYPE, LIST) \
  BRINDLE_INLINE_API const QV_Value* QV_Default##ATTRIBUTE() const override;
#define BRINDLE_DECLARE_Text(NAME, ATTRIBUTE, TYPE, X) const char* QV_Default##ATTRIBUTE() const override;

#define BRINDLE_DEFINE_List(NAME, ATTRIBUTE, TYPE, LIST)               \
  BRINDLE_OWNER const QV_Value* NAME::QV_Default##ATTRIBUTE() const {   \
    static const QV_StrSetValue Value(BRINDLE_STORED_LIST LIST);       \
    static const QV_Value Default(Value, 0u);                           \
    return &Default;                                                    \
  }
#define BRINDLE_LOCAL_List(NAME, ATTRIBUTE)                           \
  {#NAME, "QV_Default" #ATTRIBUTE, true, "Value", true},              \
  {#NAME, "QV_Default" #ATTRIBUTE, true, "Default", false},
#define BRINDLE_LOCAL_Text(NAME, ATTRIBUTE)
#define BRINDLE_DEFINE_Text(NAME, ATTRIBUTE, TYPE, X) \
  const char* NAME::QV_Default##ATTRIBUTE() const { return X; }

// ------------------------------------------------------------------ types

// A parameter type is made like a variable type, over its host base: the
// class (in a header) and its operations (in its one source file). The
// base is built with the flag clear; the type initialises its system
// attributes once, with its own defaults in force.
#define BRINDLE_PARAMETER_TYPE BRINDLE_VARIABLE_TYPE
#define BRINDLE_PARAMETER_TYPE_DEFINITIONS BRINDLE_VARIABLE_TYPE_DEFINITIONS
