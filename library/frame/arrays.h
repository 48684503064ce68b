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
// port has its members registered).
//
// Look-ups take members of the array's sets, in the order of the letters:
// - At answers the element, or null when the array has none there (a
//   member outside its set, or an element that could not be made); for
//   callers that can go on without it. Statement tables look elements up
//   through the base's Find in the same way (frame/equations/paths.h).
// - The index operator answers the element. Asked for one the array lacks,
//   it does not fail silently: it tells the host through the print handler
//   (level -1, "Array 'NAME' has no element (KEY)", for the first miss of
//   each array), counts the miss (MissedLookups) and answers the array's
//   inert element: an element of the same class with its type's defaults,
//   made on the first miss, no property of the array (its contents and the
//   host never see it), kept until the array goes. What a caller writes
//   into it is lost. Should even that element not be made (memory short),
//   the library says so and stops the process: there is no element to
//   answer.
#pragma once

#include <string>
#include <new>
#include <type_traits>

#include "basalt/arrays.h"
#include "frame/allocation.h"
#include "frame/api.h"
#include "frame/wrappers.h"
#include "hlxexp/array.h"

namespace brindle {

// The key text of an element, as the host names it: the members in index
// order joined by commas ("A", "2", "1,A").
inline void AppendKeyMember(std::string& key, int member) { key += std::to_string(member); }
inline void AppendKeyMember(std::string& key, const char* member) { key += member != nullptr ? member : ""; }
template <class... M>
std::string KeyText(M... members) {
  std::string key;
  bool first = true;
  ((key += first ? "" : ",", first = false, AppendKeyMember(key, members)), ...);
  return key;
}

// Tells the host, through the print handler, that a look-up asked the array
// named for an element (key) that it lacks; the second when the array's
// inert element could not be made either.
BRINDLE_API void ReportMissingLookup(const char* array, const char* key) noexcept;
BRINDLE_API void ReportNoInertElement(const char* array) noexcept;

// What an array's index operator answers for members the array holds no
// element for (see the header comment): reports the first miss, counts
// every miss and answers the inert element, made at the first need. When
// memory is too short for that, it throws std::bad_alloc, which the
// container operation that asked turns into its failure result (as a
// global link's does).
template <class T, class... M>
T& InertElement(const QV_Matrix& array, T*& inert, int& misses, M... members) {
  if (misses++ == 0) {
    try {
      ReportMissingLookup(array.Name(), KeyText(members...).c_str());
    } catch (...) {
      ReportMissingLookup(array.Name(), "");
    }
  }
  if (inert == nullptr) {
    inert = NewInstance<T>();
    if (inert == nullptr) {
      ReportNoInertElement(array.Name());
      throw std::bad_alloc();
    }
    inert->AddRef();
  }
  return *inert;
}

// The element class whose array an array of T derives from, so that an
// array of a derived type is an array of its base (a link to the base's
// array reaches it, and reads its elements as the base's): for a type of a
// row (types/variables/variable_type.h) the base its row names, for a class
// derived from such a type without a row of its own that type, and none
// (void) for any other element class, whose array stands directly over the
// host's.
template <class T>
struct ArrayedBase {
  using type = void;
};
template <class T>
  requires requires { typename T::RowType; }
struct ArrayedBase<T> {
  using type = std::conditional_t<std::is_same_v<typename T::RowType, T>, typename T::RowBase, typename T::RowType>;
};
template <template <class, class> class Array, class Host, class T, class B = typename ArrayedBase<T>::type>
struct ArrayParent {
  using type = Array<B, B>;
};
template <template <class, class> class Array, class Host, class T>
struct ArrayParent<Array, Host, T, void> {
  using type = Host;
};

}  // namespace brindle

// The arguments of a row's index parameters, without their parentheses:
// BRINDLE_UNPARENTHESISE (i, s) is i, s.
#define BRINDLE_UNPARENTHESISE(...) __VA_ARGS__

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
// exports them all. An array stands over the array of its element's base
// (brindle::ArrayedBase), or over the host's QV_BASE_<L>; an instance list
// declares the base's array before the arrays over it.
#define BRINDLE_ARRAY_TEMPLATE(L, PARAMETERS, ARGUMENTS)                                   \
  template <class T, class U>                                                             \
  class BRINDLE_TEMPLATE_API QV_ARRAY_##L                                                 \
      : public brindle::ArrayParent<QV_ARRAY_##L, QV_BASE_##L, T>::type {                 \
    static_assert(std::is_same_v<T, U>, "both arguments are the element class");         \
    using Parent = typename brindle::ArrayParent<QV_ARRAY_##L, QV_BASE_##L, T>::type;     \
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
    T* At PARAMETERS const;                                                               \
    int MissedLookups() const;                                                            \
    BRINDLE_LIBRARY_CLASS                                              \
                                                                                          \
   private:                                                                               \
    T* m_inert = nullptr;                                                                 \
    int m_missedLookups = 0;                                                              \
  };                                                                                      \
  template <class T, class U>                                                             \
  QV_ARRAY_##L<T, U>::QV_ARRAY_##L() : Parent() {}                                        \
  template <class T, class U>                                                             \
  QV_ARRAY_##L<T, U>::QV_ARRAY_##L(const QV_ARRAY_##L& other) : Parent(other) {}          \
  template <class T, class U>                                                             \
  QV_ARRAY_##L<T, U>::~QV_ARRAY_##L() {                                                   \
    if (m_inert != nullptr) m_inert->Release();                                           \
  }                                                                                       \
  template <class T, class U>                                                             \
  QV_ARRAY_##L<T, U>& QV_ARRAY_##L<T, U>::operator=(const QV_ARRAY_##L& other) {          \
    Parent::operator=(other);                                                             \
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
    if (QV_Type* found = QV_BASE_##L::Find ARGUMENTS) return *static_cast<T*>(found);     \
    return brindle::InertElement(*this, m_inert, m_missedLookups, BRINDLE_UNPARENTHESISE ARGUMENTS); \
  }                                                                                       \
  template <class T, class U>                                                             \
  T* QV_ARRAY_##L<T, U>::At PARAMETERS const {                                            \
    return static_cast<T*>(QV_BASE_##L::Find ARGUMENTS);                                  \
  }                                                                                       \
  template <class T, class U>                                                             \
  int QV_ARRAY_##L<T, U>::MissedLookups() const {                                         \
    return m_missedLookups;                                                               \
  }                                                                                       \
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

// The arrays of the host's classes, which the arrays of the library's types
// stand over: declared here, before any array over them is made.
#include "types/parameters/host_arrays.h"  // IWYU pragma: export
