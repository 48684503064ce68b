// The pattern every generated container follows (models, streams, ports
// and structures).
//
// A container is declared with its member rows, one row per property in
// declaration order:
//   M(Port, TYPE, NAME, "description", direction, host port type)
//   M(Prop, TYPE, NAME, "description")
//   M(Array, TYPE, NAME, "description", SET...)
//   M(Global, QV_Global<T>, NAME, "description")
//   M(Mapped, TYPE, NAME, "description", "map", SET...)
//   M(Slot, QV_Virtual<ARRAY>, NAME, "description", SET...)
// A Slot row is a replaceable slot holding an array: registered like a
// property, and in SetDims the array it currently holds is sized over its
// sets (a slot that can make no instance, memory short, fails SetDims).
// An Array row names, after its description, the set of each index in
// index order, as expressions over the container's members (a set member
// NAMES, the set of a component list, ...); TYPE is one of the one-argument
// array names of frame/arrays.h (brindle::ArrayS<QV_K_VALUE>).
// The rows make the member declarations, the registration in Construct and
// the dimensioning in SetDims (the type's own arrays in declaration order,
// then the base's SetDims); Global rows (links to global parameters, named
// as the global) stand before every other row, in the order of
// brindle::CompareGlobalNames, which the build checks; a Mapped row is an
// Array row whose registered array is then given its externals map (the
// links of its elements known above it by another name, hlxexp/type.h);
// C++ builds the
// members in declaration order, destroys them in reverse and copies them in
// order. BRINDLE_CONTAINER_WRAPPERS follows the class. Each type then gives,
// in its source file, a
// specialisation of brindle::Tables<QV_NAME> with its statement table
// (equations) and its assignment table (assignments), and
// BRINDLE_CONTAINER_DEFINITIONS derives every operation from them, and
// instantiates the type's reference wrappers. No operation lets an
// exception out to the host (frame/guard.h): one that fails with an
// exception answers -1, and SetDims, which answers nothing, reports it
// through the host.
#pragma once

#include <array>
#include <cstddef>
#include <new>
#include <type_traits>

#include "frame/allocation.h"
#include "frame/api.h"
#include "frame/arrays.h"
#include "frame/assignments.h"
#include "frame/equations/protocol.h"
#include "frame/guard.h"
#include "frame/wrappers.h"
#include "hlxexp/model.h"

namespace brindle {
// The statement and assignment tables of a container type.
template <class T>
struct Tables;

// A member row's name, and whether it is a global link.
struct MemberName {
  bool global;
  const char* name;
};
constexpr bool IsGlobalRow(const char* kind) {
  const char* g = "Global";
  for (; *kind != '\0' && *kind == *g; ++kind, ++g) {
  }
  return *kind == '\0' && *g == '\0';
}
// The order of global links' names: ascending, letters folded to lower
// case (-1, 0 or 1).
constexpr int CompareGlobalNames(const char* a, const char* b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (;; ++a, ++b) {
    char x = lower(*a), y = lower(*b);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    if (x == '\0') return 0;
  }
}
// Global links first, in that order; the list ends with a null name.
constexpr bool GlobalsFirstInOrder(const MemberName* members) {
  bool others = false;
  const char* last = nullptr;
  for (; members->name != nullptr; ++members) {
    if (!members->global) {
      others = true;
      continue;
    }
    if (others || (last != nullptr && CompareGlobalNames(last, members->name) >= 0)) return false;
    last = members->name;
  }
  return true;
}

// What a replaceable slot holds now; std::bad_alloc when it can make no
// instance (memory short), which the container operation reports.
template <class Slot>
auto& SlotContent(Slot& slot) {
  using Content = std::remove_reference_t<decltype(*slot)>;
  QV_Type* instance = slot.VirtualLink();
  if (instance == nullptr) throw std::bad_alloc();
  return *static_cast<Content*>(instance);
}

// Tables of a type with neither equations nor assignments.
struct NoTables {
  static constexpr auto equations = st::Table();
  static constexpr auto assignments = st::Assignments();
};
}  // namespace brindle

#define BRINDLE_MEMBER_DECLARE(KIND, TYPE, NAME, ...) TYPE NAME;
#define BRINDLE_MEMBER_REGISTER(KIND, TYPE, NAME, ...) BRINDLE_REGISTER_##KIND(NAME, __VA_ARGS__)
#define BRINDLE_REGISTER_Prop(NAME, DESCRIPTION) NAME.AddProperty(this, #NAME, DESCRIPTION, QV_DIRNONE, false);
#define BRINDLE_REGISTER_Port(NAME, DESCRIPTION, DIRECTION, HOSTPORT) \
  NAME.AddProperty(this, #NAME, DESCRIPTION, DIRECTION, false)->HostPortType(HOSTPORT);
#define BRINDLE_REGISTER_Array(NAME, DESCRIPTION, ...) BRINDLE_REGISTER_Prop(NAME, DESCRIPTION)
#define BRINDLE_REGISTER_Global(NAME, DESCRIPTION) BRINDLE_REGISTER_Prop(NAME, DESCRIPTION)
#define BRINDLE_REGISTER_Mapped(NAME, DESCRIPTION, MAP, ...) \
  NAME.AddProperty(this, #NAME, DESCRIPTION, QV_DIRNONE, false)->ExternalsMap(MAP);
#define BRINDLE_REGISTER_Slot(NAME, DESCRIPTION, ...) BRINDLE_REGISTER_Prop(NAME, DESCRIPTION)
#define BRINDLE_MEMBER_DIMENSION(KIND, TYPE, NAME, ...) BRINDLE_DIMENSION_##KIND(NAME, __VA_ARGS__)
#define BRINDLE_DIMENSION_Prop(...)
#define BRINDLE_DIMENSION_Port(...)
#define BRINDLE_DIMENSION_Global(...)
#define BRINDLE_MEMBER_NAME(KIND, TYPE, NAME, ...) brindle::MemberName{brindle::IsGlobalRow(#KIND), #NAME},
#define BRINDLE_DIMENSION_Array(NAME, DESCRIPTION, ...) (*NAME).SetDim(__VA_ARGS__);
#define BRINDLE_DIMENSION_Mapped(NAME, DESCRIPTION, MAP, ...) (*NAME).SetDim(__VA_ARGS__);
#define BRINDLE_DIMENSION_Slot(NAME, DESCRIPTION, ...) brindle::SlotContent(NAME).SetDim(__VA_ARGS__);

// Declarations of a generated container class QV_<NAME>, inside its body.
#define BRINDLE_CONTAINER(KIND, NAME, BASE, MEMBERS)                            \
  static constexpr const char* Identity() { return #KIND " " #NAME "\tV7.0"; } \
                                                                                \
 public:                                                                        \
  using BaseContainer = BASE;                                                   \
  explicit QV_##NAME(bool constructNow = true);                                 \
  QV_##NAME(const QV_##NAME&) = delete;                                         \
  ~QV_##NAME() override;                                                        \
  QV_##NAME& operator=(const QV_##NAME& other);                                 \
  QV_##NAME& operator*();                                                       \
  void Construct();                                                             \
  static const char* QV_ContainerId();                                          \
  const char* QV_DefaultDESCRIPTION() const override;                           \
  bool ContainerDerivesFrom(const char* identity) override;                     \
  void SetDims() override;                                                      \
  int SetUpEquations() override;                                                \
  long ExecuteAssignments(int level, int context) override;                     \
  int JacPattern(int*& rows, int*& cols, QV_EquationType** eqns) override;      \
  int Residuals(double* r, int group, int pos) override;                        \
  int Jacobian(double* values, int group, int pos) override;                    \
  BRINDLE_ALLOCATION_OPERATORS                                                  \
  MEMBERS(BRINDLE_MEMBER_DECLARE)                                               \
  int m_GroupBase = 0;                                                          \
  int m_LocalEqnCount = 0;                                                      \
  int m_LocalNZCount = 0;

// Definitions of every operation of QV_<NAME>, in its source file, after the
// specialisation of brindle::Tables<QV_<NAME>>.
#define BRINDLE_CONTAINER_DEFINITIONS(NAME, MEMBERS)                                                   \
  BRINDLE_CONTAINER_DEFINITIONS_BUT_EQUATIONS(NAME, MEMBERS)                                           \
  BRINDLE_EQUATION_DEFINITIONS(NAME, brindle::Tables<QV_##NAME>::equations)

// The same, the four equation operations left out: a type whose statement
// table is large defines each of them in a source file of its own
// (BRINDLE_SETUP_DEFINITION(NAME, table) and the others below, the table
// an object of static storage), so that no one translation unit compiles
// all four walks of the table.
#define BRINDLE_CONTAINER_DEFINITIONS_BUT_EQUATIONS(NAME, MEMBERS)                                     \
  static_assert(brindle::GlobalsFirstInOrder(std::array{MEMBERS(BRINDLE_MEMBER_NAME)                   \
                                                            brindle::MemberName{false, nullptr}}       \
                                                 .data()),                                             \
                "global links come first, in order of their names folded to lower case");             \
  QV_##NAME::QV_##NAME(bool constructNow) : BaseContainer(false) {                                     \
    if (constructNow) Construct();                                                                     \
  }                                                                                                    \
  QV_##NAME::~QV_##NAME() = default;                                                                   \
  QV_##NAME& QV_##NAME::operator=(const QV_##NAME& other) = default;                                   \
  QV_##NAME& QV_##NAME::operator*() { return *this; }                                                  \
  const char* QV_##NAME::QV_ContainerId() { return Identity(); }                                       \
  void QV_##NAME::Construct() {                                                                        \
    BaseContainer::Construct();                                                                        \
    MEMBERS(BRINDLE_MEMBER_REGISTER)                                                                   \
  }                                                                                                    \
  const char* QV_##NAME::QV_DefaultDESCRIPTION() const { return QV_ContainerId(); }                    \
  bool QV_##NAME::ContainerDerivesFrom(const char* identity) {                                         \
    if (identity != nullptr && hlx_stricmp(identity, QV_ContainerId()) == 0) return true;              \
    return BaseContainer::ContainerDerivesFrom(identity);                                              \
  }                                                                                                    \
  void QV_##NAME::SetDims() {                                                                          \
    brindle::Guarded(                                                                                  \
        [&] {                                                                                          \
          MEMBERS(BRINDLE_MEMBER_DIMENSION)                                                            \
          BaseContainer::SetDims();                                                                    \
        },                                                                                             \
        "SetDims", QV_ContainerId());                                                                  \
  }                                                                                                    \
  long QV_##NAME::ExecuteAssignments(int level, int context) {                                         \
    return brindle::Guarded<long>([&] {                                                                \
      long result = BaseContainer::ExecuteAssignments(level - 1, context);                             \
      int failed = brindle::st::RunAssignments<QV_##NAME, brindle::Tables<QV_##NAME>::assignments>(    \
          *this, level, context);                                                                      \
      return failed < 0 ? long(failed) : result;                                                       \
    });                                                                                                \
  }                                                                                                    \
  BRINDLE_EXPORT_TEMPLATE(QV_External<QV_##NAME>)                                                      \
  BRINDLE_EXPORT_TEMPLATE(QV_Virtual<QV_##NAME>)

// The four equation operations of QV_<NAME>, each derived from TABLE.
#define BRINDLE_EQUATION_DEFINITIONS(NAME, TABLE)                                                      \
  BRINDLE_SETUP_DEFINITION(NAME, TABLE) BRINDLE_PATTERN_DEFINITION(NAME, TABLE)                        \
  BRINDLE_RESIDUALS_DEFINITION(NAME, TABLE) BRINDLE_JACOBIAN_DEFINITION(NAME, TABLE)
#define BRINDLE_SETUP_DEFINITION(NAME, TABLE)                                                          \
  int QV_##NAME::SetUpEquations() {                                                                    \
    return brindle::Guarded<int>([&] {                                                                 \
      return brindle::st::SetUpEquations<QV_##NAME, TABLE>(                                            \
          *this, BaseContainer::SetUpEquations());                                                     \
    });                                                                                                \
  }
#define BRINDLE_PATTERN_DEFINITION(NAME, TABLE)                                                        \
  int QV_##NAME::JacPattern(int*& rows, int*& cols, QV_EquationType** eqns) {                          \
    return brindle::Guarded<int>([&] {                                                                 \
      ResetExpressions();                                                                              \
      return brindle::st::JacPattern<QV_##NAME, TABLE>(                                                \
          *this, BaseContainer::JacPattern(rows, cols, eqns), rows, cols);                             \
    });                                                                                                \
  }
#define BRINDLE_RESIDUALS_DEFINITION(NAME, TABLE)                                                      \
  int QV_##NAME::Residuals(double* r, int group, int pos) {                                            \
    return brindle::Guarded<int>([&] {                                                                 \
      return brindle::st::Evaluate<QV_##NAME, TABLE, false>(                                           \
          *this, r, group, BaseContainer::Residuals(r, group, pos));                                   \
    });                                                                                                \
  }
#define BRINDLE_JACOBIAN_DEFINITION(NAME, TABLE)                                                       \
  int QV_##NAME::Jacobian(double* values, int group, int pos) {                                        \
    return brindle::Guarded<int>([&] {                                                                 \
      return brindle::st::Evaluate<QV_##NAME, TABLE, true>(                                            \
          *this, values, group, BaseContainer::Jacobian(values, group, pos));                          \
    });                                                                                                \
  }

// After the class: its reference wrappers, made with its definitions only.
#define BRINDLE_CONTAINER_WRAPPERS(NAME) \
  BRINDLE_EXTERN_TEMPLATE(QV_External<QV_##NAME>) BRINDLE_EXTERN_TEMPLATE(QV_Virtual<QV_##NAME>)

// A container class with nothing of its own beyond its member rows, and
// its wrappers; rows of (NAME, BASE, MEMBERS) lists of such classes take
// BRINDLE_PORT_CLASS in the header and BRINDLE_PORT_DEFINITIONS in the
// source file.
#define BRINDLE_CONTAINER_CLASS(KIND, NAME, BASE, MEMBERS) \
  class BRINDLE_API QV_##NAME : public BASE {              \
    BRINDLE_CONTAINER(KIND, NAME, BASE, MEMBERS)           \
  };                                                       \
  BRINDLE_CONTAINER_WRAPPERS(NAME)
#define BRINDLE_PORT_CLASS(NAME, BASE, MEMBERS) BRINDLE_CONTAINER_CLASS(Port, NAME, BASE, MEMBERS)
#define BRINDLE_PORT_DEFINITIONS(NAME, BASE, MEMBERS) BRINDLE_CONTAINER_DEFINITIONS(NAME, MEMBERS)
