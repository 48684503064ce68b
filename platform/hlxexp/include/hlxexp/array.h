// Arrays of the host: properties that hold one element for every
// combination of the members of their index sets, one set per index. The
// element class is the model library's: the host obtains every element
// through the array's NewElement.
//
// Host rules (stand-in engine):
// - Identity: every array answers QV_Matrix::QV_ContainerId(),
//   "Matrix MATRIX\tV7.0", whatever its element class.
// - Dimensioning. SetDim gives the array one set per index, in index order.
//   An integer index (I) takes the members of an integer set, a text index
//   (S) those of a text set; a set of the other kind gives its index no
//   members. The combinations run with the first index outermost, each
//   index in its set's order. An array never dimensioned has no elements.
// - Following. The array listens to its sets. After SetDim, after every
//   change of one of its sets and on NewElements, it keeps the element of
//   every combination still present, releases those of combinations gone
//   and makes the missing ones through NewElement, in combination order.
//   Dimensioning again over the same sets changes nothing.
// - An array holds at most hlx::kMaxSetMembers combinations. Sets whose
//   sizes multiply past that leave the array without elements, and
//   Overfull() answers true until the sets shrink; it counts as lacking
//   elements (SetDim answers -1, a set assignment QV_ASSIGNINCOMPLETE).
// - Budget. The properties alive (every variable, parameter, set, port, model
//   and array, LiveProperties) may not pass hlx::PropertyBudget(),
//   kDefaultPropertyBudget (100,000; 170 to 600 MB) unless set otherwise
//   (SetPropertyBudget; the runner's --max-properties). Before an array makes
//   the elements its sets ask for, it checks what they would need: as many
//   properties as the elements are new (known from the sizes of its sets,
//   before it reads them), and, once the first new element is made, that
//   element's properties (it with everything its own SetDims made) for each
//   new element. A set takes no value of more members than the budget
//   (QV_ASSIGNREJECTED, the set keeps its value, and the refusal is kept as
//   an array's is): whatever it would index could not be made. Nor does it
//   take a value that an array over it could not follow within the budget: it
//   goes back to its value before, and the arrays with it. When the
//   properties alive and those needed would pass the budget, the array makes
//   nothing more: it releases its elements and is overfull (above), and the
//   host keeps the refusal, naming the array, the elements and the properties
//   needed and the budget, for TakeBudgetRefusal (the first refusal since it
//   was last taken; a build fails with it, session.h). So a count, a set or
//   an option too large is refused before the memory is taken, in time that
//   does not depend on how large it is; below the budget the elements are
//   made in time and memory in proportion to their number.
// - A new element is dimensioned (its SetDims) as soon as it is made and
//   registered, so that a model's statement after the one that made it
//   (an internal index set's, see model.h) finds it whole.
// - A combination for which NewElement answered null (memory short) has no
//   element until the array follows its sets again, when it tries anew.
//   CreateMissingArrayElement(key) tries at once for one combination. SetDim
//   answers 0 when every combination has its element and -1 when one lacks
//   it; an assignment to a set that leaves an array over it lacking an
//   element answers QV_ASSIGNINCOMPLETE (parameter.h); MissingElements counts
//   the combinations without element. A problem's Build fails while an array
//   below its top lacks an element (session.h).
// - Find answers the element of a combination, or null for members outside
//   the sets or a combination without element. Texts are matched ignoring
//   case, as sets hold them. A member's place comes from its set's membership
//   index (value.h), so a look-up takes the same time however large the sets,
//   and following a change takes time in proportion to the combinations.
// - Elements are registered as properties of the array under their key text:
//   the members in index order, joined by commas ("A", "2", "1,A").
//   FindProperty and CreateMissingArrayElement take that text (the host
//   writes an element in a path as NAME(key)); the last index takes the rest
//   of the text, so only a text member of an earlier index can't hold a comma
//   there. ContainedObjects lists the elements in combination order.
// - The array holds one reference to each element and releases it when the
//   element's combination goes or the array is destroyed.
// - SetDirection, HostPortType and UnsetIsToBeExported apply to the array
//   and to its elements, present and made later.
// - PortCount and GetPort count and walk the ports of the elements in order:
//   an array of ports has one port per element, an array of variables none.
// - Copies. The copy constructor makes a new array with no sets and no
//   elements; operator= leaves the target's sets and elements as they are.
//   An array's elements belong to its own dimensioning.
// - A set destroyed before the array leaves the array its elements; the
//   array no longer follows that set.
// - Externals map (ExternalsMap, given a text): links of the elements
//   that the enclosing model holds under another name. The text lists
//   entries separated by commas, blanks or double quotes; "LINK=TARGET"
//   maps the link LINK to the property TARGET, and a bare name ending in
//   "STREAM" maps to the name without that ending ("TSTREAM": the link
//   TSTREAM of an element finds its stream's T). Names are compared
//   ignoring case; a later call adds to the map; a copy starts without one.
#pragma once

#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "hlxexp/api.h"
#include "hlxexp/parameter.h"
#include "hlxexp/type.h"

namespace hlx {
enum class IndexKind { Integer, Text };

// The budget of properties (see the header comment).
inline constexpr long kDefaultPropertyBudget = 100000;
HLXEXP_API long LiveProperties();
HLXEXP_API long PropertyBudget();
// A budget below 1 restores the default.
HLXEXP_API void SetPropertyBudget(long properties);
// The first refusal since the last call ("" when none), and forgets it.
HLXEXP_API std::string TakeBudgetRefusal();
// How many refusals there were, taken or not.
HLXEXP_API long BudgetRefusals();
// Whether a set may take a value of `members` members; false with the
// refusal kept.
HLXEXP_API bool SetWithinBudget(const QV_Containable& set, long members);

// One member of an index as a look-up gives it.
struct IndexMember {
  IndexMember(int member) : integer(member) {}
  IndexMember(const char* member) : text(member) {}
  int integer = 0;
  const char* text = nullptr;
};

// One index of an array: its kind and the set that dimensions it.
struct IndexSet {
  IndexKind kind;
  QV_Set* set;
};

// While one lives (a problem holds one over its rounds of assignments and
// dimensioning), an element that a set takes out of its array is kept, and
// comes back, with its values and what was assigned to it, when its key
// returns to the set: assignments that empty a set and fill it again (a
// model's first pass and its second) leave the elements as they were. What
// has not come back when the last one ends is released then.
class HLXEXP_API ElementKeeping {
 public:
  ElementKeeping();
  ~ElementKeeping();
  ElementKeeping(const ElementKeeping&) = delete;
  ElementKeeping& operator=(const ElementKeeping&) = delete;
};
}  // namespace hlx

class HLXEXP_API QV_Matrix : public QV_Type, private QV_Set::Listener {
 public:
  QV_Matrix();
  QV_Matrix(const QV_Matrix& other);
  QV_Matrix& operator=(const QV_Matrix& other);
  ~QV_Matrix() override;

  static const char* QV_ContainerId() { return "Matrix MATRIX\tV7.0"; }
  const char* QV_DefaultDESCRIPTION() const override { return QV_ContainerId(); }
  bool ContainerDerivesFrom(const char* identity) override;
  const char* KindName() const override { return "Array"; }
  bool IsAnArray() const override { return true; }

  QV_Type* FindProperty(const char* key) override;
  std::vector<QV_Type*> ContainedObjects() const override;
  void ExternalsMap(const char* map) override;
  const char* MappedExternal(const char* name) const override;

  void SetDirection(QV_Direction direction) override;
  void UnsetIsToBeExported() override;
  using QV_Type::HostPortType;
  void HostPortType(QV_HostPortType code) override;
  int PortCount(bool flag) const override;
  QV_Type* GetPort(int& index, bool flag) override;

  // Makes one element (the model library's element class), or null.
  virtual QV_Type* NewElement() = 0;

  // Number of indices given by the last SetDim (0 before).
  int Rank() const { return static_cast<int>(m_indices.size()); }
  // True when the sets' combinations are too many (see the header comment).
  bool Overfull() const { return m_overfull; }
  // Combinations of the sets that have no element.
  int MissingElements() const;

 protected:
  // 0 when every combination has its element, else -1.
  int Dimension(std::initializer_list<hlx::IndexSet> indices);
  QV_Type* Lookup(std::initializer_list<hlx::IndexMember> members) const;
  void FollowSets() { Follow(m_indices); }
  QV_Type* CreateMissing(const char* key);

 private:
  std::vector<std::pair<std::string, std::string>> m_externalsMap;
  struct Index {
    hlx::IndexKind kind;
    QV_Set* set;
    // The set's members when last read: a value of the index's kind, or
    // none. Its membership index finds a member's place.
    XJValue members;
    std::size_t size() const { return static_cast<std::size_t>(members.SetSize()); }
    long Position(const hlx::IndexMember& member) const;
    long Position(const Index& other, std::size_t at) const;
    void Read();
  };
  bool SetChanged(const QV_Set& set) override;
  void SetDestroyed(const QV_Set& set) override;
  // True when every combination has its element afterwards.
  bool Follow(std::vector<Index> next);
  void Adopt(std::size_t slot);
  // Whether making `missing` new elements stays within the budget; makes
  // the first of them (at slot first) to measure one. False with the
  // refusal noted.
  bool WithinBudget(std::size_t missing, std::size_t first);
  // Whether the new elements that the sets of next ask for at most (from
  // their sizes, less the elements held) fit the budget; false with the
  // refusal kept.
  bool FitsBudget(const std::vector<Index>& next);
  void Drop(QV_Type* element);
  long SlotOfKey(const char* key) const;
  std::string KeyText(std::size_t slot) const;

  void ReleaseKept();
  friend class hlx::ElementKeeping;

  std::vector<Index> m_indices;
  std::vector<QV_Type*> m_elements;  // combination order; null where none
  bool m_overfull = false;
  std::vector<std::pair<std::string, QV_Type*>> m_kept;  // by key, while elements are kept
};

namespace hlx {
template <class>
using SetOf = QV_Set&;
template <class Member>
inline constexpr IndexKind KindOf = std::is_same_v<Member, int> ? IndexKind::Integer : IndexKind::Text;

// The base of the host's and the system library's array classes, over one
// index type per index (int or const char*).
template <class... Member>
class IndexedArray : public QV_Matrix {
 public:
  QV_Type* Find(Member... members) const { return Lookup({IndexMember(members)...}); }
  int SetDim(SetOf<Member>... sets) { return Dimension({IndexSet{KindOf<Member>, &sets}...}); }
  virtual void NewElements() { FollowSets(); }
  virtual QV_Type* CreateMissingArrayElement(const char* key) { return CreateMissing(key); }
};
}  // namespace hlx

// Declares an array base class NAME over the index types given.
#define HLX_ARRAY_BASE(API, NAME, ...)                  \
  class API NAME : public hlx::IndexedArray<__VA_ARGS__> { \
   public:                                              \
    NAME();                                             \
    NAME(const NAME& other);                            \
    NAME& operator=(const NAME& other);                 \
    ~NAME() override;                                   \
  };
// Defines the operations HLX_ARRAY_BASE declares, in one source file (the
// index types, if given, are not needed).
#define HLX_ARRAY_BASE_DEFINITIONS(NAME, ...)                \
  NAME::NAME() = default;                                    \
  NAME::NAME(const NAME& other) = default;                   \
  NAME& NAME::operator=(const NAME& other) = default;        \
  NAME::~NAME() = default;

// The single-index arrays of the host, one row each: name, index type.
#define HLX_HOST_ARRAY_BASES(X) \
  X(QV_BASE_I, int)             \
  X(QV_BASE_S, const char*)
#define HLX_DECLARE_HOST_ARRAY_BASE(NAME, ...) HLX_ARRAY_BASE(HLXEXP_API, NAME, __VA_ARGS__)
HLX_HOST_ARRAY_BASES(HLX_DECLARE_HOST_ARRAY_BASE)
