/*
 * Keeps one element for each combination of the index sets' members, in a flat grid where the last
 * index runs fastest. Dimension and SetChanged both lead to Follow, which rereads the sets, moves
 * the elements whose combination is still present, drops the rest and makes what is missing.
 * Look-ups by members or by key text turn into a slot of the same grid. New elements are weighed
 * against a property budget shared by the whole process, and the text of a refusal waits until
 * TakeBudgetRefusal collects it. While an ElementKeeping lives on the thread, dropped elements are
 * set aside and can come back under the same key.
 */
#include "hlxexp/array.h"
#include "hlxexp/budget.h"
#include "hlxexp/progress.h"
#include "hlxexp/session.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <utility>

#if defined(_WIN32)
// Lean: the host's own IUnknown is not the system's. (The C++ library
// already keeps the system's min and max macros out.)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <unistd.h>
#endif

QV_Matrix::QV_Matrix() = default;
// A copy is a new array: it is dimensioned by its own owner.
QV_Matrix::QV_Matrix(const QV_Matrix& other) : QV_Type(other), QV_Set::Listener() {}
// Only the base part is assigned: indices, elements and kept elements of this array stay as they
// are.
QV_Matrix& QV_Matrix::operator=(const QV_Matrix& other) {
  QV_Type::operator=(other);
  return *this;
}

namespace {
// The arrays holding kept elements (made as the first is kept, given back
// as the last keeping ends: a thread_local that has a destructor has it
// registered at its first use, which where the memory ran short ends the
// program), and how many keepings live.
thread_local std::vector<QV_Matrix*>* tKeeping = nullptr;
thread_local int tKeepingDepth = 0;
}  // namespace

hlx::ElementKeeping::ElementKeeping() { ++tKeepingDepth; }
hlx::ElementKeeping::~ElementKeeping() {
  // Keepings nest, and only the end of the outermost one releases what was set aside.
  if (--tKeepingDepth > 0) return;
  // An element released here may hold arrays of its own that are listed:
  // they take themselves off the list as they go.
  while (tKeeping != nullptr && !tKeeping->empty()) {
    // The list is read afresh on each round and the array leaves it before its elements go,
    // because a release can destroy other listed arrays, whose destructors erase entries from this
    // list. The depth is 0 by now, so elements dropped meanwhile are released at once and list
    // nothing new.
    QV_Matrix* matrix = tKeeping->back();
    tKeeping->pop_back();
    matrix->ReleaseKept();
  }
  // The pointer becomes null, so the next Drop under a keeping makes a new list.
  delete std::exchange(tKeeping, nullptr);
}

void QV_Matrix::ReleaseKept() {
  std::vector<std::pair<std::string, QV_Type*>> kept;
  // m_kept is emptied before the first release, so code that runs during a release doesn't meet an
  // element already given back.
  kept.swap(m_kept);
  for (auto& [key, element] : kept) element->Release();
}

QV_Matrix::~QV_Matrix() {
  // A null set is one that was destroyed first (SetDestroyed); there is nothing to sign off from.
  for (const Index& index : m_indices)
    if (index.set != nullptr) index.set->RemoveListener(this);
  // Without this, the end of the keeping would call ReleaseKept on a dead array.
  if (tKeeping != nullptr) tKeeping->erase(std::remove(tKeeping->begin(), tKeeping->end(), this), tKeeping->end());
  ReleaseKept();
  std::vector<QV_Type*> elements;
  elements.swap(m_elements);
  for (QV_Type* e : elements)
    if (e != nullptr) e->Release();
}

bool QV_Matrix::ContainerDerivesFrom(const char* identity) {
  return identity != nullptr && hlx_stricmp(identity, QV_ContainerId()) == 0;
}

// ----------------------------------------------------------- indices

long QV_Matrix::Index::Position(const hlx::IndexMember& member) const {
  if (kind == hlx::IndexKind::Integer) return members.IndexOf(member.integer);
  return members.IndexOf(member.text);
}

// Where member `at` of other stands in this index, or -1.
long QV_Matrix::Index::Position(const Index& other, std::size_t at) const {
  // Members of an integer index and a text index never match, so an index that changes kind keeps
  // none of its elements.
  if (kind != other.kind) return -1;
  const int i = static_cast<int>(at);
  return kind == hlx::IndexKind::Integer ? members.IndexOf(other.members.Integer(i))
                                         : members.IndexOf(other.members.String(i));
}

void QV_Matrix::Index::Read() {
  if (set == nullptr) return;  // a destroyed set: the members stay
  const XJValue& v = set->v();
  bool integral = kind == hlx::IndexKind::Integer;
  // A set whose value is of the other kind, or not a set at all, leaves the index without members,
  // and the whole grid is then empty.
  members = v.ValueType() == (integral ? XJValue::kIntegerSet : XJValue::kTextSet) ? v : XJValue();
}

// ----------------------------------------------------------- dimensioning

static std::string PathBelowTop(const QV_Containable* object);

// Answers 0 when every combination has its element, and -1 when the budget or the size limit
// refused them or an element could not be made.
int QV_Matrix::Dimension(std::initializer_list<hlx::IndexSet> indices) {
  std::vector<Index> next;
  for (const hlx::IndexSet& i : indices) next.push_back(Index{i.kind, i.set, {}});
  // Listening ends only for sets that no new index uses. m_indices itself stays as it is until
  // Follow, which needs the old members to find the elements worth keeping.
  for (const Index& old : m_indices) {
    bool kept = false;
    for (const Index& n : next) kept = kept || n.set == old.set;
    if (!kept && old.set != nullptr) old.set->RemoveListener(this);
  }
  for (const Index& n : next)
    if (n.set != nullptr) n.set->AddListener(this);
  return Follow(std::move(next)) ? 0 : -1;
}


// Follow takes its argument by value, so it rereads a copy while m_indices still holds the members
// from before the change.
bool QV_Matrix::SetChanged(const QV_Set&) { return Follow(m_indices); }

// The index loses its set but not its members, so the elements stay and a later Read skips the
// dead set.
void QV_Matrix::SetDestroyed(const QV_Set& set) {
  for (Index& index : m_indices)
    if (index.set == &set) index.set = nullptr;
}

namespace {
// How many combinations the indices of next span once their sets are read;
// none, with no members kept, when they are more than a set may hold
// (*overfull).
template <class Index>
std::size_t ReadCombinations(std::vector<Index>& next, bool* overfull) {
  for (Index& index : next) index.Read();
  // An array without indices has no combinations, not one.
  std::size_t total = next.empty() ? 0 : 1;
  *overfull = false;
  for (const Index& index : next) {
    // Dividing the limit avoids an overflow in the product. With a limit of 1000 and sizes 50 and
    // 30, 1000 / 30 is 33 and 50 is more, so 1500 is refused before it is computed. An empty index
    // is tested first because it would divide by zero; it makes the total 0.
    if (index.size() != 0 && total > static_cast<std::size_t>(hlx::kMaxSetMembers) / index.size()) {
      *overfull = true;
      for (Index& i : next) i.members = XJValue();
      return 0;
    }
    total *= index.size();
  }
  return total;
}

// Which old elements keep a place in the new grid of total slots: those of
// the combinations still present, taken out of the old grid.
template <class Index>
std::vector<QV_Type*> KeepPresent(const std::vector<Index>& old, const std::vector<Index>& next,
                                  std::vector<QV_Type*>& elements, std::size_t total) {
  // Where each member stood among the old members of its index (-1: new),
  // and the old slot stride of each index.
  // The old elements are placed by the old members only while they stand
  // in the grid those members span.
  std::size_t oldTotal = old.empty() ? 0 : 1;
  for (const Index& index : old) oldTotal *= index.size();
  // The old positions mean something only if the number of indices is the same and the old grid is
  // full size; otherwise every member counts as new and no element is carried over.
  bool comparable = next.size() == old.size() && elements.size() == oldTotal;
  std::vector<std::vector<long>> oldPlace(next.size());
  std::vector<long> oldStride(next.size(), 0);
  for (std::size_t d = next.size(); d-- > 0;) {
    for (std::size_t at = 0; at < next[d].size(); ++at)
      oldPlace[d].push_back(comparable ? old[d].Position(next[d], at) : -1);
    // An old index's stride is the product of the old sizes after it: old sizes 2 x 3 give strides
    // 3 and 1.
    if (comparable) oldStride[d] = d + 1 < next.size() ? oldStride[d + 1] * static_cast<long>(old[d + 1].size()) : 1;
  }
  std::vector<QV_Type*> grid(total, nullptr);
  // Each new slot is split into its members, last index first, and put together again with the old
  // strides. Take old members A, B by 1, 2, 3 and new members B by 1, 3: new slot 1 is (B, 3),
  // with old places 1 and 2, so it takes old slot 1 * 3 + 2 = 5. One new member in any index ends
  // the search with -1. An empty index makes total 0, so the remainder never divides by zero.
  for (std::size_t slot = 0; slot < total; ++slot) {
    std::size_t rest = slot;
    long oldSlot = 0;
    for (std::size_t d = next.size(); d-- > 0 && oldSlot >= 0;) {
      long place = oldPlace[d][rest % next[d].size()];
      rest /= next[d].size();
      oldSlot = place < 0 ? -1 : oldSlot + place * oldStride[d];
    }
    // The swap leaves null behind, so what remains in elements afterwards is exactly what lost its
    // place.
    if (oldSlot >= 0) std::swap(grid[slot], elements[static_cast<std::size_t>(oldSlot)]);
  }
  return grid;
}

// Many new elements are reported as they are made (progress.h).
void ReportMade(const QV_Containable* array, std::size_t made, std::size_t missing) {
  hlx::Progress progress;
  progress.stage = hlx::Progress::Stage::making;
  progress.done = static_cast<long>(made);
  progress.total = static_cast<long>(missing);
  progress.what = PathBelowTop(array);
  hlx::ReportProgress(progress);
}
}  // namespace

// Takes the array to the sets of next in a fixed order: a count against the budget, reading the
// sets, moving old elements, dropping the others, making the missing ones. True means that no slot
// is empty and nothing was refused. Slots left empty by an earlier failure count as missing and
// are tried again.
bool QV_Matrix::Follow(std::vector<Index> next) {
  // As overfull: the indices keep no members, the array no elements. The
  // members read before would place the next follow's old elements in
  // slots that no longer exist.
  const auto dropAll = [this] {
    for (Index& i : m_indices) i.members = XJValue();
    std::vector<QV_Type*> made;
    made.swap(m_elements);
    for (QV_Type* e : made) Drop(e);
    m_overfull = true;
    return false;
  };
  // More new elements than the budget has room for are refused before the
  // sets are read.
  if (!FitsBudget(next)) {
    // The new indices are stored even when refused, so a later change of their sets is followed
    // from them.
    m_indices = std::move(next);
    return dropAll();
  }
  const std::size_t total = ReadCombinations(next, &m_overfull);
  // m_indices must still hold the old members here; it is replaced only after the old elements
  // have been placed.
  std::vector<QV_Type*> grid = KeepPresent(m_indices, next, m_elements, total);
  std::vector<QV_Type*> gone;
  gone.swap(m_elements);
  m_indices = std::move(next);
  m_elements = std::move(grid);
  // Dropping waits until the new indices and grid stand, so code run by a release sees an array
  // that agrees with itself. Empty slots are in the list too; Drop ignores null.
  for (QV_Type* e : gone) Drop(e);
  const std::size_t missing = static_cast<std::size_t>(MissingElements());
  // The slot of the element that measured the new ones: it was tried.
  std::size_t first = m_elements.size();
  // WithinBudget makes the element of the first empty slot to measure it, and the loop below
  // passes over that slot. When nothing is missing, first lies past the end and matches no slot.
  if (missing != 0) {
    first = static_cast<std::size_t>(std::find(m_elements.begin(), m_elements.end(), nullptr) - m_elements.begin());
    if (!WithinBudget(missing, first)) return dropAll();
  }
  const bool reported = missing >= static_cast<std::size_t>(hlx::kElementsReported) && hlx::ProgressWanted();
  std::size_t made = 0;
  for (std::size_t slot = 0; slot < m_elements.size(); ++slot)
    if (m_elements[slot] == nullptr && slot != first) {
      Adopt(slot);
      // made counts only when progress is reported, and it leaves out the measured element; the
      // report after the loop gives the full number.
      if (reported && ++made % static_cast<std::size_t>(hlx::kElementsReported) == 0) ReportMade(this, made, missing);
    }
  if (reported) ReportMade(this, missing, missing);
  // An element that NewElement failed to make shows up here as a missing one.
  return !m_overfull && MissingElements() == 0;
}

namespace {
long g_propertyBudget = hlx::kDefaultPropertyBudget;
// Holds the first refusal since the text was last taken; later ones only raise the count, which is
// not reset here.
std::string g_budgetRefusal;
long g_budgetRefusals = 0;
}  // namespace

long hlx::PropertyBudget() { return g_propertyBudget; }
void hlx::SetPropertyBudget(long properties) {
  // A value below 1 brings back the default budget.
  g_propertyBudget = properties < 1 ? kDefaultPropertyBudget : properties;
}
long hlx::MaxPropertyBudget() {
  long double bytes = 0;
#if defined(_WIN32)
  MEMORYSTATUSEX status{};
  // The system call fails unless the structure's size is set first.
  status.dwLength = sizeof status;
  if (GlobalMemoryStatusEx(&status)) bytes = static_cast<long double>(status.ullTotalPhys);
#else
  const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
  if (pages > 0 && page > 0) bytes = static_cast<long double>(pages) * static_cast<long double>(page);
#endif
  // The cap keeps the cast to long in range, also where long has 32 bits. If the memory size is
  // unknown, bytes is 0 and the default budget is the answer.
  const long double most = std::min<long double>(bytes / kBytesPerProperty, std::numeric_limits<long>::max() / 2);
  return std::max(kDefaultPropertyBudget, static_cast<long>(most));
}

// "1 property", "314 properties".
static std::string PropertiesText(long n) { return std::to_string(n) + (n == 1 ? " property" : " properties"); }

bool hlx::AliveWithinBudget(const std::string& what) {
  const long alive = LiveProperties();
  if (alive <= g_propertyBudget) return true;
  ++g_budgetRefusals;
  if (g_budgetRefusal.empty())
    g_budgetRefusal =
        what + " holds " + PropertiesText(alive) + ": over the budget of " + PropertiesText(g_propertyBudget);
  return false;
}

// Whether the instance holds more than the budget already, before what is
// refused is made: then that is said as the refusal (what would be made
// beside it is not the cause), where none was said before.
static bool AlreadyOverBudget() {
  const long alive = hlx::LiveProperties();
  if (alive <= g_propertyBudget) return false;
  if (g_budgetRefusal.empty())
    g_budgetRefusal = "the instance already holds " + PropertiesText(alive) + ": over the budget of " +
                      PropertiesText(g_propertyBudget);
  return true;
}

long hlx::BudgetRefusals() { return g_budgetRefusals; }
std::string hlx::TakeBudgetRefusal() { return std::exchange(g_budgetRefusal, std::string()); }

// The path below the top model, an element of an array as NAME(key).
static std::string PathBelowTop(const QV_Containable* object) {
  const QV_Containable* top = object;
  while (top->Owner() != nullptr) top = top->Owner();
  return hlx::Problem::PathOf(object, top);
}

bool hlx::SetWithinBudget(const QV_Containable& set, long members) {
  // Members are compared with the whole budget, not with the room left: with a budget of 1000 and
  // 900 properties alive, a set of 500 still passes.
  if (members <= g_propertyBudget) return true;
  ++g_budgetRefusals;
  if (!AlreadyOverBudget() && g_budgetRefusal.empty())
    g_budgetRefusal = "the set " + PathBelowTop(&set) + " would hold " + std::to_string(members) +
                      " members: over the budget of " + PropertiesText(g_propertyBudget);
  return false;
}

bool hlx::MakeWithinBudget(const QV_Containable& owner, const std::string& what, long properties) {
  const long alive = LiveProperties();
  // Subtracting avoids the overflow that adding a huge request to alive could cause. With a budget
  // of 1000 and 900 alive, 100 more pass and 101 are refused.
  if (properties <= g_propertyBudget - alive) return true;
  ++g_budgetRefusals;
  // AlreadyOverBudget runs first because it may write the refusal text itself, and that text then
  // stands.
  if (!AlreadyOverBudget() && g_budgetRefusal.empty())
    g_budgetRefusal = what + " " + PathBelowTop(&owner) + " would make " + std::to_string(properties) +
                      " properties beside the " + std::to_string(alive) + " alive: over the budget of " +
                      PropertiesText(g_propertyBudget);
  return false;
}

// A lower bound that takes each element as one property and asks the sets only for their sizes.
// Sizes 20 x 30 with 500 elements in place need room for 100. Elements about to lose their place
// count as held too, so WithinBudget checks again once the real gaps are known.
bool QV_Matrix::FitsBudget(const std::vector<Index>& next) {
  long double total = next.empty() ? 0 : 1;
  std::string sizes;
  for (const Index& i : next) {
    const XJValue* v = i.set != nullptr ? &i.set->v() : nullptr;
    const bool integral = i.kind == hlx::IndexKind::Integer;
    // Without a set of the right kind, the members the index holds already are counted.
    const int size = v != nullptr && v->ValueType() == (integral ? XJValue::kIntegerSet : XJValue::kTextSet)
                         ? v->SetSize()
                         : static_cast<int>(i.size());
    total *= size;
    sizes += (sizes.empty() ? "" : " x ") + std::to_string(size);
  }
  const long double held =
      static_cast<long double>(m_elements.size() - static_cast<std::size_t>(MissingElements()));
  const long double room = static_cast<long double>(g_propertyBudget) - static_cast<long double>(hlx::LiveProperties());
  // An array that doesn't grow passes even when the budget is already exceeded.
  if (total - held <= 0 || total - held <= room) return true;
  ++g_budgetRefusals;
  if (!AlreadyOverBudget() && g_budgetRefusal.empty()) {
    char needed[32];
    std::snprintf(needed, sizeof needed, "%.0Lf", total - held);
    g_budgetRefusal = "the array " + PathBelowTop(this) + " over sets of " + sizes + " members would make " + needed +
                      " elements, " + needed + " properties or more beside the " +
                      std::to_string(hlx::LiveProperties()) + " alive: over the budget of " +
                      PropertiesText(g_propertyBudget);
  }
  return false;
}

// An object with everything it holds.
static long PropertiesOf(const QV_Containable* object) {
  long n = 1;
  // The walk goes through ContainedObjects, so a virtual slot without an instance makes its
  // default one while being counted.
  for (const QV_Type* child : object->ContainedObjects()) n += PropertiesOf(child);
  return n;
}

// Checks first at one property each, then makes the element at first and multiplies its real size.
// With a budget of 1000, 100 alive and 50 missing, 150 passes; if the first element makes 20, then
// 120 + 49 * 20 = 1100 is refused. The caller must then drop the grid, which already holds that
// element.
bool QV_Matrix::WithinBudget(std::size_t missing, std::size_t first) {
  const auto over = [&](long double needed) {
    return static_cast<long double>(hlx::LiveProperties()) + needed > static_cast<long double>(g_propertyBudget);
  };
  long double each = 1;
  bool refused = over(static_cast<long double>(missing));
  if (!refused) {
    const long before = hlx::LiveProperties();
    Adopt(first);
    if (m_elements[first] != nullptr) {
      // What it made, or, for an element kept from before, what it holds.
      each = static_cast<long double>(std::max(hlx::LiveProperties() - before, PropertiesOf(m_elements[first])));
      // The measured element is among the live properties by now, so only the others are added.
      refused = over(each * static_cast<long double>(missing - 1));
    }
  }
  if (!refused) return true;
  ++g_budgetRefusals;
  if (AlreadyOverBudget() || !g_budgetRefusal.empty()) return false;
  std::string sizes;
  for (const Index& i : m_indices) sizes += (sizes.empty() ? "" : " x ") + std::to_string(i.size());
  char needed[32];
  std::snprintf(needed, sizeof needed, "%.0Lf", each * static_cast<long double>(missing));
  g_budgetRefusal = "the array " + PathBelowTop(this) + " over sets of " + sizes + " members would make " +
                    std::to_string(missing) + " elements of " + std::to_string(static_cast<long>(each)) +
                    " properties each, " + needed + " properties beside the " +
                    std::to_string(hlx::LiveProperties()) + " alive: over the budget of " +
                    PropertiesText(g_propertyBudget);
  return false;
}

int QV_Matrix::MissingElements() const {
  return static_cast<int>(std::count(m_elements.begin(), m_elements.end(), nullptr));
}

void QV_Matrix::Adopt(std::size_t slot) {
  // Kept elements are found by key, since slots shift when members come and go. The reference held
  // in m_kept passes to the grid, and the element returns with its name and state, with no new
  // set-up.
  if (!m_kept.empty()) {
    const std::string key = KeyText(slot);
    auto kept = std::find_if(m_kept.begin(), m_kept.end(), [&](const auto& k) { return k.first == key; });
    if (kept != m_kept.end()) {
      m_elements[slot] = kept->second;
      m_kept.erase(kept);
      return;
    }
  }
  QV_Type* element = NewElement();
  if (element == nullptr) return;
  // This is the grid's own reference, given back by Drop or by the destructor.
  element->AddRef();
  // The element stands in its slot before it is named and dimensioned, so a look-up made during
  // that set-up finds it.
  m_elements[slot] = element;
  element->AddProperty(this, KeyText(slot).c_str(), nullptr, Direction(), false);
  // Settings made on the array before this element existed are passed on here; later ones reach it
  // through the array's own setters.
  if (!IsToBeExported()) element->UnsetIsToBeExported();
  if (HostPortTypeCalls() > 0) element->HostPortType(HostPortType());
  element->SetDims();
}

void QV_Matrix::Drop(QV_Type* element) {
  if (element == nullptr) return;
  if (tKeepingDepth == 0) {
    element->Release();
    return;
  }
  if (tKeeping == nullptr) tKeeping = new std::vector<QV_Matrix*>;
  // An array whose kept elements were all taken back by Adopt can be listed twice. That does no
  // harm: the second ReleaseKept finds nothing, and the destructor erases every entry.
  if (m_kept.empty()) tKeeping->push_back(this);
  // The name is the key text that Adopt gave the element, so the same combination finds it again.
  // The grid's reference moves along, without a new AddRef.
  m_kept.emplace_back(element->Name(), element);
}

// ----------------------------------------------------------- look-up

QV_Type* QV_Matrix::Lookup(std::initializer_list<hlx::IndexMember> members) const {
  if (members.size() != m_indices.size() || m_indices.empty()) return nullptr;
  std::size_t slot = 0;
  std::size_t d = 0;
  for (const hlx::IndexMember& member : members) {
    long place = m_indices[d].Position(member);
    if (place < 0) return nullptr;
    // With sizes 2 x 3 and places 1 and 2, the slot goes from 1 to 1 * 3 + 2 = 5. When the grid
    // was emptied by a refusal its indices have no members, so the look-up ends above and never
    // reaches the empty grid.
    slot = slot * m_indices[d].size() + static_cast<std::size_t>(place);
    ++d;
  }
  return m_elements[slot];
}

long QV_Matrix::SlotOfKey(const char* key) const {
  if (key == nullptr || m_indices.empty()) return -1;
  std::string text = key;
  std::size_t start = 0;
  long slot = 0;
  for (std::size_t d = 0; d < m_indices.size(); ++d) {
    // Only the separators between indices are looked for, so the last index takes the rest of the
    // text, commas included: with two text indices, A,x,y reads as A and x,y. Too few parts answer
    // -1.
    std::size_t comma = d + 1 < m_indices.size() ? text.find(',', start) : std::string::npos;
    if (d + 1 < m_indices.size() && comma == std::string::npos) return -1;
    std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    start = comma + 1;
    long place = -1;
    if (m_indices[d].kind == hlx::IndexKind::Integer) {
      char* end = nullptr;
      errno = 0;
      long v = std::strtol(part.c_str(), &end, 10);
      // The whole part must be a number that fits an int. ERANGE catches overflow where long has
      // 32 bits, the comparisons where it is wider; errno is cleared first because strtol sets it
      // only on failure. Leading blanks and a plus sign are accepted, as strtol does.
      if (part.empty() || *end != '\0' || errno == ERANGE || v < -2147483647L - 1 || v > 2147483647L) return -1;
      place = m_indices[d].Position(hlx::IndexMember(static_cast<int>(v)));
    } else {
      place = m_indices[d].Position(hlx::IndexMember(part.c_str()));
    }
    if (place < 0) return -1;
    slot = slot * static_cast<long>(m_indices[d].size()) + place;
  }
  return slot;
}

// The reverse of SlotOfKey: in a 2 x 3 grid over A, B and 1, 2, 3, slot 5 gives 5 % 3 = 2, then 5
// / 3 = 1, and so B,3.
std::string QV_Matrix::KeyText(std::size_t slot) const {
  std::vector<std::string> members(m_indices.size());
  for (std::size_t d = m_indices.size(); d-- > 0;) {
    std::size_t at = slot % m_indices[d].size();
    slot /= m_indices[d].size();
    const XJValue& of = m_indices[d].members;
    members[d] = m_indices[d].kind == hlx::IndexKind::Integer ? std::to_string(of.Integer(static_cast<int>(at)))
                                                              : std::string(of.String(static_cast<int>(at)));
  }
  std::string key;
  for (std::size_t d = 0; d < members.size(); ++d) key += (d > 0 ? "," : "") + members[d];
  return key;
}

QV_Type* QV_Matrix::FindProperty(const char* key) {
  long slot = SlotOfKey(key);
  return slot < 0 ? nullptr : m_elements[static_cast<std::size_t>(slot)];
}

// Tries one empty slot again. Null means that the key names no combination, or that the element
// still can't be made.
QV_Type* QV_Matrix::CreateMissing(const char* key) {
  long slot = SlotOfKey(key);
  if (slot < 0) return nullptr;
  if (m_elements[static_cast<std::size_t>(slot)] == nullptr) Adopt(static_cast<std::size_t>(slot));
  return m_elements[static_cast<std::size_t>(slot)];
}

// A copy in slot order without the empty slots, so callers need no null check.
std::vector<QV_Type*> QV_Matrix::ContainedObjects() const {
  std::vector<QV_Type*> out;
  for (QV_Type* e : m_elements)
    if (e != nullptr) out.push_back(e);
  return out;
}

// ----------------------------------------------------------- ports

void QV_Matrix::SetDirection(QV_Direction direction) {
  QV_Type::SetDirection(direction);
  for (QV_Type* e : ContainedObjects()) e->SetDirection(direction);
}

void QV_Matrix::UnsetIsToBeExported() {
  QV_Type::UnsetIsToBeExported();
  for (QV_Type* e : ContainedObjects()) e->UnsetIsToBeExported();
}

void QV_Matrix::HostPortType(QV_HostPortType code) {
  QV_Type::HostPortType(code);
  for (QV_Type* e : ContainedObjects()) e->HostPortType(code);
}

int QV_Matrix::PortCount(bool flag) const {
  int count = 0;
  for (QV_Type* e : ContainedObjects()) count += e->PortCount(flag);
  return count;
}

// The same index variable passes from element to element in slot order, until one of them answers
// a port.
QV_Type* QV_Matrix::GetPort(int& index, bool flag) {
  for (QV_Type* e : ContainedObjects())
    if (QV_Type* port = e->GetPort(index, flag)) return port;
  return nullptr;
}

HLX_HOST_ARRAY_BASES(HLX_ARRAY_BASE_DEFINITIONS)

void QV_Matrix::ExternalsMap(const char* map) {
  // Entries are added to those of earlier calls.
  if (map == nullptr) return;
  const std::string text = map;
  std::size_t i = 0;
  auto separator = [](char c) { return c == ',' || c == ' ' || c == '\t' || c == '"'; };
  while (i < text.size()) {
    while (i < text.size() && separator(text[i])) ++i;
    std::size_t end = i;
    while (end < text.size() && !separator(text[end])) ++end;
    const std::string entry = text.substr(i, end - i);
    i = end;
    if (entry.empty()) continue;
    const std::size_t eq = entry.find('=');
    std::string link = entry.substr(0, eq), target;
    if (eq != std::string::npos) {
      target = entry.substr(eq + 1);
    } else {
      const std::string ending = "STREAM";
      // An entry without an equals sign counts only if something stands before the ending:
      // FEEDSTREAM maps to FEED, while STREAM alone is skipped.
      if (link.size() <= ending.size() ||
          hlx_stricmp(link.c_str() + link.size() - ending.size(), ending.c_str()) != 0)
        continue;
      target = link.substr(0, link.size() - ending.size());
    }
    // An entry with an empty side is dropped. Blanks separate entries, so P=PRES is one pair, but
    // P = PRES falls into three pieces and adds none.
    if (!link.empty() && !target.empty()) m_externalsMap.emplace_back(link, target);
  }
}

const char* QV_Matrix::MappedExternal(const char* name) const {
  // The first entry for a link wins over later ones. The pointer belongs to the map, so it must
  // not outlive a change of the map; an unmapped name comes back as it was passed.
  for (const auto& [link, target] : m_externalsMap)
    if (hlx_stricmp(link.c_str(), name) == 0) return target.c_str();
  return name;
}
