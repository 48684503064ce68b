// The array templates: properties that hold one element of class T for each
// member (or combination of members) of their index sets. The letters after
// QV_ARRAY_ name the indices in order, I an integer set and S a string set.
// Both template arguments are the element class.
//
// An array holds nothing of its own: the index sets, the elements and the
// look-up belong to its base. Its owner registers it like any property and
// dimensions it in SetDims (the Array member row of frame/container.h); the
// base makes every element through NewElement, with the construct-now flag
// set, so an element is complete (a variable answers its type's defaults, a
// port has its members registered). The index operator takes members of
// the array's sets, in the order of the letters, and must not be asked for
// anything else.
#pragma once

#include <type_traits>

#include "basalt/arrays.h"
#include "frame/allocation.h"
#include "frame/api.h"
#include "frame/wrappers.h"
#include "hlxexp/array.h"

// One template a row: the index letters (naming the template QV_ARRAY_<L>
// and its base QV_BASE_<L>), the index parameters, the same as arguments.
#define BRINDLE_ARRAY_TEMPLATES(X)                             \
  X(I, (int i), (i))                                           \
  X(S, (const char* s), (s))                                   \
  X(II, (int i, int j), (i, j))                                \
  X(IS, (int i, const char* s), (i, s))                        \
  X(SI, (const char* s, int i), (s, i))                        \
  X(SS, (const char* s, const char* t), (s, t))                \
  X(ISS, (int i, const char* s, const char* t), (i, s, t))     \
  X(SIS, (const char* s, int i, const char* t), (s, i, t))

// The template QV_ARRAY_<L>, and its one-argument name brindle::Array<L>
// for member rows (a type with a comma can't stand in a macro row). Every
// member is defined out of line, so that each instance the library makes
// exports them all.
#define BRINDLE_ARRAY_TEMPLATE(L, PARAMETERS, ARGUMENTS)                                   \
  template <class T, class U>                                                             \
  class BRINDLE_TEMPLATE_API QV_ARRAY_##L : public QV_BASE_##L {                          \
    static_assert(std::is_same_v<T, U>, "both arguments are the element class");         \
                                                                                          \
   public:                                                                                \
    QV_ARRAY_##L();                                                                       \
    QV_ARRAY_##L(const QV_ARRAY_##L& other);                                              \
    ~QV_ARRAY_##L() override;                                                             \
    QV_ARRAY_##L& operator=(const QV_ARRAY_##L& other);                                   \
    QV_ARRAY_##L& operator*();                                                            \
    QV_ARRAY_##L& v();                                                                    \
    QV_Type* NewElement() override;                                                       \
    T& operator() PARAMETERS;                                                             \
    BRINDLE_ALLOCATION_OPERATOR_DECLARATIONS                                              \
  };                                                                                      \
  template <class T, class U>                                                             \
  QV_ARRAY_##L<T, U>::QV_ARRAY_##L() : QV_BASE_##L() {}                                   \
  template <class T, class U>                                                             \
  QV_ARRAY_##L<T, U>::QV_ARRAY_##L(const QV_ARRAY_##L& other) : QV_BASE_##L(other) {}     \
  template <class T, class U>                                                             \
  QV_ARRAY_##L<T, U>::~QV_ARRAY_##L() {}                                                  \
  template <class T, class U>                                                             \
  QV_ARRAY_##L<T, U>& QV_ARRAY_##L<T, U>::operator=(const QV_ARRAY_##L& other) {          \
    QV_BASE_##L::operator=(other);                                                        \
    return *this;                                                                         \
  }                                                                                       \
  template <class T, class U>                                                             \
  QV_ARRAY_##L<T, U>& QV_ARRAY_##L<T, U>::operator*() {                                   \
    return *this;                                                                         \
  }                                                                                       \
  template <class T, class U>                                                             \
  QV_ARRAY_##L<T, U>& QV_ARRAY_##L<T, U>::v() {                                           \
    return *this;                                                                         \
  }                                                                                       \
  template <class T, class U>                                                             \
  QV_Type* QV_ARRAY_##L<T, U>::NewElement() {                                             \
    return brindle::NewElement<T>(*this);                                                 \
  }                                                                                       \
  template <class T, class U>                                                             \
  T& QV_ARRAY_##L<T, U>::operator() PARAMETERS {                                          \
    return *static_cast<T*>(QV_BASE_##L::Find ARGUMENTS);                                 \
  }                                                                                       \
  BRINDLE_ALLOCATION_OPERATOR_DEFINITIONS((template <class T, class U>), (QV_ARRAY_##L<T, U>)) \
  namespace brindle {                                                                     \
  template <class T>                                                                      \
  using Array##L = QV_ARRAY_##L<T, T>;                                                    \
  }

BRINDLE_ARRAY_TEMPLATES(BRINDLE_ARRAY_TEMPLATE)
#undef BRINDLE_ARRAY_TEMPLATE

// One array instance with its two reference wrappers: the array class
// QV_ARRAY_<L><ELEMENT, ELEMENT>, QV_External and QV_Virtual of it. A list
// of (L, element) rows declares them in its header (BRINDLE_DECLARE_ARRAY,
// so no other file makes them) and exports them from its one source file
// (BRINDLE_EXPORT_ARRAY).
#define BRINDLE_ARRAY_INSTANCE(INSTANCE, L, ELEMENT)    \
  INSTANCE(QV_ARRAY_##L<ELEMENT, ELEMENT>)              \
  INSTANCE(QV_External<QV_ARRAY_##L<ELEMENT, ELEMENT>>) \
  INSTANCE(QV_Virtual<QV_ARRAY_##L<ELEMENT, ELEMENT>>)
#define BRINDLE_DECLARE_ARRAY(L, ELEMENT) BRINDLE_ARRAY_INSTANCE(BRINDLE_EXTERN_TEMPLATE, L, ELEMENT)
#define BRINDLE_EXPORT_ARRAY(L, ELEMENT) BRINDLE_ARRAY_INSTANCE(BRINDLE_EXPORT_TEMPLATE, L, ELEMENT)
