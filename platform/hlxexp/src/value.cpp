/*
 * Implements the variant value that properties are assigned: empty, number, logical, text, spec,
 * or a set of texts or integers. Sets keep their members distinct and in order of insertion, and
 * from a certain size on they carry a hash index of member positions, which must be updated with
 * every change to the members. The set classes build on this by parsing stored text and converting
 * between member types. QV_Value wraps a value with its context, level and statement, which the
 * assignment rules use to rank it.
 */
#include "hlxexp/value.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "hlxexp/memory.h"
#include "hlxexp/messages.h"
#include "hlxexp/type.h"

const char* QV_SpecName(int spec) {
  switch (spec) {
    case QV_SPECFREE: return "Free";
    case QV_SPECINITIAL: return "Initial";
    case QV_SPECFIXED: return "Fixed";
    case QV_SPECRATEINITIAL: return "RateInitial";
    default: return "Unknown";
  }
}

XJValue::XJValue() = default;
XJValue::XJValue(int value) : m_kind(kInteger), m_integer(value), m_real(value) {}
XJValue::XJValue(double value) : m_kind(kReal), m_real(value) {}
XJValue::XJValue(bool value) : m_kind(kLogical), m_integer(value ? 1 : 0), m_real(value ? 1 : 0) {}
XJValue::XJValue(const char* text) : m_kind(kText) { SetText(text); }
// The real part isn't set: Integer reads a spec's number, whereas Real gives 0 for it.
XJValue::XJValue(QV_SpecType spec) : m_kind(kSpec), m_integer(spec) {}

XJValue XJValue::TextSet() {
  XJValue v;
  v.m_kind = kTextSet;
  return v;
}
// A set whose member type is still open. The first member or typed set added decides it.
XJValue XJValue::UntypedSet() {
  XJValue v;
  v.m_kind = kSetBit;
  return v;
}
XJValue XJValue::IntegerSet() {
  XJValue v;
  v.m_kind = kIntegerSet;
  return v;
}

// The text gets a block of its own, as each value frees its text on destruction. The index can be
// copied as it stands because it holds positions, not pointers.
XJValue::XJValue(const XJValue& other)
    : m_kind(other.m_kind),
      m_integer(other.m_integer),
      m_real(other.m_real),
      m_texts(other.m_texts),
      m_integers(other.m_integers),
      m_slots(other.m_slots) {
  if (other.m_text != nullptr) SetText(other.m_text);
}

XJValue::XJValue(XJValue&& other) noexcept
    : m_kind(other.m_kind),
      m_integer(other.m_integer),
      m_real(other.m_real),
      m_text(other.m_text),
      m_texts(std::move(other.m_texts)),
      m_integers(std::move(other.m_integers)),
      m_slots(std::move(other.m_slots)) {
  // The source must give up the block or both destructors would free it. It is left as a proper
  // empty value, with members and index cleared together.
  other.m_text = nullptr;
  other.m_kind = kEmpty;
  other.m_texts.clear();
  other.m_integers.clear();
  other.m_slots.clear();
}

XJValue& XJValue::operator=(const XJValue& other) {
  if (this != &other) {
    // The copy is finished before this value is touched, so a failed allocation leaves it as it
    // was.
    XJValue copy(other);
    *this = std::move(copy);
  }
  return *this;
}

XJValue& XJValue::operator=(XJValue&& other) noexcept {
  // Without this test, a move to itself would free the text and then take the freed pointer.
  if (this != &other) {
    ClearText();
    m_kind = other.m_kind;
    m_integer = other.m_integer;
    m_real = other.m_real;
    m_text = other.m_text;
    m_texts = std::move(other.m_texts);
    m_integers = std::move(other.m_integers);
    m_slots = std::move(other.m_slots);
    other.m_text = nullptr;
    other.m_kind = kEmpty;
    other.m_texts.clear();
    other.m_integers.clear();
    other.m_slots.clear();
  }
  return *this;
}

XJValue::~XJValue() { ClearText(); }

// Null is stored as an empty text. The old block is freed only after the new one is filled, so the
// argument may point into the current text, and a failed allocation keeps it.
void XJValue::SetText(const char* text) {
  if (text == nullptr) text = "";
  std::size_t n = std::strlen(text) + 1;
  char* block = static_cast<char*>(MyAllocate(n));
  if (block == nullptr) throw std::bad_alloc();
  std::memcpy(block, text, n);
  ClearText();
  m_text = block;
}

void XJValue::ClearText() {
  MyFree(m_text);
  m_text = nullptr;
}

// Scalars have size 0. An untyped set counts its integers, of which it has none.
int XJValue::SetSize() const {
  if ((m_kind & kSetBit) == 0) return 0;
  return static_cast<int>(m_kind == kTextSet ? m_texts.size() : m_integers.size());
}

// Returns an empty string, not null, for other kinds, and converts nothing. The pointer holds only
// until the text is replaced or the value destroyed.
const char* XJValue::String() const {
  if (m_kind == kText && m_text != nullptr) return m_text;
  return "";
}

// A single text can be read as element 0, as if it were a set of one. Elements out of range give
// an empty string.
const char* XJValue::String(int element) const {
  if (m_kind == kTextSet && element >= 0 && element < static_cast<int>(m_texts.size()))
    return m_texts[static_cast<std::size_t>(element)].c_str();
  return element == 0 ? String() : "";
}

int XJValue::Integer() const {
  switch (m_kind) {
    case kInteger:
    case kLogical:
    case kSpec: return m_integer;
    // Cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
    case kReal: return static_cast<int>(m_real);
    default: return 0;
  }
}

int XJValue::Integer(int element) const {
  if (m_kind == kIntegerSet && element >= 0 && element < static_cast<int>(m_integers.size()))
    return m_integers[static_cast<std::size_t>(element)];
  return element == 0 ? Integer() : 0;
}

double XJValue::Real() const {
  switch (m_kind) {
    case kInteger:
    case kLogical: return m_integer;
    case kReal: return m_real;
    default: return 0.0;
  }
}


// Returns 0 for equal and 1 for different; the result gives no order, so it can't be used for
// sorting.
int XJValue::CompareCI(const XJValue& other) const {
  bool numeric = (m_kind == kInteger || m_kind == kReal);
  bool otherNumeric = (other.m_kind == kInteger || other.m_kind == kReal);
  // Integer 2 equals real 2.0. The comparison is exact, with no tolerance, and a logical doesn't
  // count as a number here.
  if (numeric && otherNumeric) return Real() == other.Real() ? 0 : 1;
  // Two empty sets are equal whatever their member types, so this must come before the test on
  // kinds.
  if (IsSet() && other.IsSet() && SetSize() == 0 && other.SetSize() == 0) return 0;
  if (m_kind != other.m_kind) return 1;
  switch (m_kind) {
    case kEmpty: return 0;
    case kText: return hlx_stricmp(String(), other.String()) == 0 ? 0 : 1;
    case kLogical:
    case kSpec: return m_integer == other.m_integer ? 0 : 1;
    // Position matters here: {"a", "b"} differs from {"b", "a"}, although operator== takes them as
    // equal.
    case kTextSet: {
      if (m_texts.size() != other.m_texts.size()) return 1;
      for (std::size_t i = 0; i < m_texts.size(); ++i)
        if (hlx_stricmp(m_texts[i].c_str(), other.m_texts[i].c_str()) != 0) return 1;
      return 0;
    }
    case kIntegerSet: return m_integers == other.m_integers ? 0 : 1;
    default: return 1;
  }
}


int XJValue::CompareCI(const char* a, const char* b) {
  return hlx_stricmp(a != nullptr ? a : "", b != nullptr ? b : "") == 0 ? 0 : 1;
}

namespace {
// Sets smaller than this are searched member by member.
constexpr std::size_t kIndexFrom = 16;

// The index picks a slot from the low bits alone, so the high bits are folded down to spread
// members that differ only there.
std::uint32_t Mix(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  h ^= h >> 16;
  return h;
}
std::uint32_t HashOf(int member) { return Mix(static_cast<std::uint32_t>(member)); }
// Folds letters as hlx_stricmp compares them.
std::uint32_t HashOf(const char* member) {
  // Two texts that hlx_stricmp finds equal must get the same hash, or the index would miss a
  // member that the plain search finds.
  std::uint32_t h = 2166136261u;
  for (const char* at = member; *at != '\0'; ++at)
    h = (h ^ static_cast<std::uint32_t>(std::tolower(static_cast<unsigned char>(*at)))) * 16777619u;
  return Mix(h);
}

// The position of the member for which same(position) holds, or -1.
template <class Same>
int Probe(const std::vector<std::uint32_t>& slots, std::uint32_t hash, Same same) {
  // The mask works only for a size that is a power of two: with 32 slots, hash 37 starts at slot 5
  // and goes on to 6, 7 and so on, wrapping at the end.
  const std::size_t mask = slots.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    std::uint32_t slot = slots[at];
    // A slot holds the position plus 1, leaving 0 to mean free. The search ends because at least
    // half of the slots are free.
    if (slot == 0) return -1;
    if (same(slot - 1)) return static_cast<int>(slot - 1);
  }
}
}  // namespace

std::size_t XJValue::Members() const {
  if (m_kind == kTextSet) return m_texts.size();
  if (m_kind == kIntegerSet) return m_integers.size();
  return 0;
}

// Rebuilds the index from the members, or drops it for a small set. Needed whenever a removal
// shifts positions.
void XJValue::Reindex() {
  const std::size_t n = Members();
  if (n < kIndexFrom) {
    std::vector<std::uint32_t>().swap(m_slots);
    return;
  }
  // At least two slots per member: 16 members get 32 slots, 17 get 64.
  std::size_t size = 2 * kIndexFrom;
  while (size < 2 * n) size *= 2;
  m_slots.assign(size, 0);
  for (std::size_t p = 0; p < n; ++p) Place(p);
}

// Doesn't look for duplicates, so the member must be new to the index, and the table must have a
// free slot or the loop won't end.
void XJValue::Place(std::size_t position) {
  const std::uint32_t hash = m_kind == kTextSet ? HashOf(m_texts[position].c_str()) : HashOf(m_integers[position]);
  const std::size_t mask = m_slots.size() - 1;
  std::size_t at = hash & mask;
  while (m_slots[at] != 0) at = (at + 1) & mask;
  m_slots[at] = static_cast<std::uint32_t>(position + 1);
}

// After one member was appended at the end.
void XJValue::Appended() {
  const std::size_t n = Members();
  // The 16th member builds the index with 32 slots. The 17th needs 34, so it is rebuilt with 64,
  // and the 18th is simply placed.
  if (m_slots.empty() ? n >= kIndexFrom : 2 * n > m_slots.size())
    Reindex();
  else if (!m_slots.empty())
    Place(n - 1);
}

// Gives -1 for a null text or a value that isn't a text set. The search without an index and the
// one with it must agree on what counts as equal.
int XJValue::IndexOf(const char* text) const {
  if (m_kind != kTextSet || text == nullptr) return -1;
  if (m_slots.empty()) {
    for (std::size_t p = 0; p < m_texts.size(); ++p)
      if (hlx_stricmp(m_texts[p].c_str(), text) == 0) return static_cast<int>(p);
    return -1;
  }
  return Probe(m_slots, HashOf(text), [&](std::uint32_t p) { return hlx_stricmp(m_texts[p].c_str(), text) == 0; });
}

int XJValue::IndexOf(int element) const {
  if (m_kind != kIntegerSet) return -1;
  if (m_slots.empty()) {
    auto at = std::find(m_integers.begin(), m_integers.end(), element);
    return at == m_integers.end() ? -1 : static_cast<int>(at - m_integers.begin());
  }
  return Probe(m_slots, HashOf(element), [&](std::uint32_t p) { return m_integers[p] == element; });
}


// A set stays a set of the same type, only without members, while any other value becomes empty. A
// nonzero release also gives back the members' memory.
void XJValue::Clear(int release) {
  m_texts.clear();
  m_integers.clear();
  // Old positions would point past the emptied members, so the index goes even if their memory is
  // kept.
  std::vector<std::uint32_t>().swap(m_slots);
  if (release != 0) {
    std::vector<std::string>().swap(m_texts);
    std::vector<int>().swap(m_integers);
  }
  if (!IsSet()) {
    ClearText();
    m_kind = kEmpty;
    m_integer = 0;
    m_real = 0.0;
  }
}

// An empty value or an untyped set becomes a text set, even if the text is null and nothing is
// added. A scalar or an integer set is left unchanged.
XJValue& XJValue::operator+=(const char* text) {
  if (m_kind == kEmpty || m_kind == kSetBit) m_kind = kTextSet;
  if (m_kind == kTextSet && text != nullptr && !Contains(text)) {
    // The member must be in the vector before Appended runs, since that indexes the last one.
    m_texts.emplace_back(text);
    Appended();
  }
  return *this;
}

XJValue& XJValue::operator+=(int element) {
  if (m_kind == kEmpty || m_kind == kSetBit) m_kind = kIntegerSet;
  if (m_kind == kIntegerSet && !Contains(element)) {
    m_integers.push_back(element);
    Appended();
  }
  return *this;
}

// Sets of different types don't mix: adding integers to a text set changes nothing. An empty value
// takes on the type of the added set even if that has no members.
XJValue& XJValue::operator+=(const XJValue& set) {
  if (this == &set || !set.IsSet()) return *this;
  if (m_kind == kEmpty || m_kind == kSetBit) m_kind = set.m_kind;
  if (m_kind != set.m_kind) return *this;
  if (m_kind == kTextSet)
    for (const std::string& s : set.m_texts) *this += s.c_str();
  if (m_kind == kIntegerSet)
    for (int i : set.m_integers) *this += i;
  return *this;
}

XJValue& XJValue::operator-=(const char* text) {
  int at = IndexOf(text);
  if (at >= 0) {
    m_texts.erase(m_texts.begin() + at);
    // Erasing moves each later member down by one, so the positions in the index are wrong until
    // it is rebuilt.
    Reindex();
  }
  return *this;
}

XJValue& XJValue::operator-=(int element) {
  int at = IndexOf(element);
  if (at >= 0) {
    m_integers.erase(m_integers.begin() + at);
    Reindex();
  }
  return *this;
}

XJValue& XJValue::operator-=(const XJValue& set) {
  // A set minus itself is emptied first, as otherwise the filter below would query the very
  // members it is removing.
  if (this == &set) {
    m_texts.clear();
    m_integers.clear();
  }
  // Only the other set is searched during the filtering. This set's own index is out of date until
  // Reindex.
  if (m_kind == kTextSet) std::erase_if(m_texts, [&](const std::string& s) { return set.Contains(s.c_str()); });
  if (m_kind == kIntegerSet) std::erase_if(m_integers, [&](int i) { return set.Contains(i); });
  Reindex();
  return *this;
}

// Keeps the members that are also in the other set, in their present order. Intersecting a set
// with itself changes nothing.
XJValue& XJValue::operator*=(const XJValue& set) {
  if (this == &set) return *this;
  if (m_kind == kTextSet) std::erase_if(m_texts, [&](const std::string& s) { return !set.Contains(s.c_str()); });
  if (m_kind == kIntegerSet) std::erase_if(m_integers, [&](int i) { return !set.Contains(i); });
  Reindex();
  return *this;
}

// Sets are equal regardless of order, so {1, 2} equals {2, 1}. A set and a scalar are unequal.
bool XJValue::operator==(const XJValue& other) const {
  if (IsSet() != other.IsSet()) return false;
  if (!IsSet()) return CompareCI(other) == 0;
  if (SetSize() == 0 && other.SetSize() == 0) return true;
  if (m_kind != other.m_kind || SetSize() != other.SetSize()) return false;
  // Checking one direction is enough: sizes are equal and members distinct, so if each member here
  // is in the other set, nothing is left over there.
  if (m_kind == kTextSet)
    return std::all_of(m_texts.begin(), m_texts.end(), [&](const std::string& s) { return other.Contains(s.c_str()); });
  return std::all_of(m_integers.begin(), m_integers.end(), [&](int i) { return other.Contains(i); });
}

void XJValue::AppendRange(int first, int last) {
  // The range's members are distinct: only those held before can repeat.
  if (m_kind == kEmpty || m_kind == kSetBit) m_kind = kIntegerSet;
  // Both ends are included. A reversed range adds nothing, though an empty value has by now become
  // an integer set.
  if (m_kind != kIntegerSet || last < first) return;
  const std::size_t before = m_integers.size();
  // With nothing to repeat, the members are appended without lookups and indexed once at the end.
  if (before == 0) {
    m_integers.reserve(static_cast<std::size_t>(static_cast<long long>(last) - first + 1));
    // The counter is wider than int because, with last at INT_MAX, an int would overflow on the
    // final step.
    for (long long i = first; i <= last; ++i) m_integers.push_back(static_cast<int>(i));
    Reindex();
    return;
  }
  // Each new member goes into the membership index as it comes (which grows
  // by doubling), so that a set built a member at a time costs in
  // proportion to its members.
  for (long long i = first; i <= last; ++i)
    if (IndexOf(static_cast<int>(i)) < 0) {
      m_integers.push_back(static_cast<int>(i));
      Appended();
    }
}

// Text members are quoted, as in {"a", "b"}, and integers bare, as in {1, 2}. An untyped set has
// no case of its own and gives "?".
std::string XJValue::ToText() const {
  switch (m_kind) {
    case kEmpty: return "";
    case kLogical: return m_integer != 0 ? "true" : "false";
    case kInteger: return std::to_string(m_integer);
    case kReal: return hlx::NumberText(m_real);
    case kText: return String();
    case kSpec: return QV_SpecName(m_integer);
    case kTextSet: {
      std::string s = "{";
      for (std::size_t i = 0; i < m_texts.size(); ++i) s += (i ? ", \"" : "\"") + m_texts[i] + "\"";
      return s + "}";
    }
    case kIntegerSet: {
      std::string s = "{";
      for (std::size_t i = 0; i < m_integers.size(); ++i)
        s += (i ? ", " : "") + std::to_string(m_integers[i]);
      return s + "}";
    }
    default: return "?";
  }
}

namespace {
XJValue EmptySetOf(unsigned short kind) {
  // The set bit is masked off, so a kind gives the same set with or without it.
  switch (kind & static_cast<unsigned short>(~XJValue::kSetBit)) {
    case XJValue::kInteger: return XJValue::IntegerSet();
    case XJValue::kText: return XJValue::TextSet();
    default: return XJValue::UntypedSet();
  }
}
}  // namespace

QV_SetValue::QV_SetValue(unsigned short kind) : XJValue(EmptySetOf(kind)) {}
QV_SetValue::QV_SetValue(int element) : XJValue(XJValue::IntegerSet()) { XJValue::operator+=(element); }

QV_StrSetValue::QV_StrSetValue() : QV_SetValue(XJValue::TextSet()) {}
// A quote mark separates members, so a"b gives a and b.
QV_StrSetValue::QV_StrSetValue(const char* stored) : QV_SetValue(XJValue::TextSet()) {
  if (stored == nullptr) return;
  const char* start = stored;
  for (const char* at = stored;; ++at) {
    // Between two quote marks an empty member is kept: a""b gives a, an empty text and b. At the
    // end of the text an empty rest is dropped, so a" gives just a.
    if (*at == '"' || (*at == '\0' && at != start)) *this += std::string(start, at).c_str();
    if (*at == '\0') break;
    if (*at == '"') start = at + 1;
  }
}
// Integers become decimal texts, 7 turning into "7". An untyped set gives an empty text set.
QV_StrSetValue::QV_StrSetValue(const QV_SetValue& v) : QV_SetValue(XJValue::TextSet()) {
  if (v.ValueType() == kTextSet)
    XJValue::operator=(v);
  else if (v.ValueType() == kIntegerSet)
    for (int i = 0; i < v.SetSize(); ++i) *this += std::to_string(v.Integer(i)).c_str();
}
QV_StrSetValue& QV_StrSetValue::operator*=(const QV_SetValue& other) {
  XJValue::operator*=(other);
  return *this;
}

namespace {
// One integer of a member text, the whole text and nothing else.
bool ParseMember(const std::string& text, long long* out) {
  // strtoll would skip leading white space, so it is refused here, as is an empty member.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but doesn't reset it on success, so an old ERANGE would be
  // taken for a failure.
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // The number must reach the end of the text and fit an int. On failure the output is left
  // untouched.
  if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  *out = v;
  return true;
}

// Both ends are included. They are wider than int so that the size of a range can be computed
// without overflow.
struct Range {
  long long first;
  long long last;
};
// The ranges of a stored text, in order (see QV_IntSetValue in value.h);
// false when a member is ill-formed.
bool ParseRanges(const std::string& text, std::vector<Range>* ranges) {
  bool single = false;  // the last range came from a single member
  std::size_t start = 0;
  // The text 1"3:5"8":10 gives 1 to 1, 3 to 5, and 8 to 8, which ":10" then extends to 8 to 10. A
  // quote mark at the end adds nothing, but an empty member between two marks is ill-formed.
  while (start < text.size()) {
    std::size_t quote = text.find('"', start);
    std::string member = text.substr(start, quote == std::string::npos ? std::string::npos : quote - start);
    std::size_t colon = member.find(':');
    Range r{0, 0};
    if (colon == 0) {
      // ":last" closes the range that the single member before it opened.
      if (!single || !ParseMember(member.substr(1), &r.last)) return false;
      ranges->back().last = r.last;
      // A closed range can't be closed again, so a second ":last" in a row is ill-formed.
      single = false;
    } else if (colon == std::string::npos) {
      if (!ParseMember(member, &r.first)) return false;
      r.last = r.first;
      ranges->push_back(r);
      single = true;
    } else {
      // A reversed range such as 5:3 passes here and later adds no members.
      if (!ParseMember(member.substr(0, colon), &r.first) || !ParseMember(member.substr(colon + 1), &r.last))
        return false;
      ranges->push_back(r);
      single = false;
    }
    if (quote == std::string::npos) break;
    start = quote + 1;
  }
  return true;
}
}  // namespace

QV_IntSetValue::QV_IntSetValue() : QV_SetValue(XJValue::IntegerSet()) {}
// Text members must each be one whole integer; the range form isn't accepted here. The first that
// isn't makes the set invalid and ends the conversion.
QV_IntSetValue::QV_IntSetValue(const QV_SetValue& v) : QV_SetValue(XJValue::IntegerSet()) {
  if (v.ValueType() == kIntegerSet) {
    XJValue::operator=(v);
  } else if (v.ValueType() == kTextSet) {
    for (int i = 0; i < v.SetSize(); ++i) {
      long long member = 0;
      if (!ParseMember(v.String(i), &member)) {
        MakeInvalid();
        return;
      }
      *this += static_cast<int>(member);
    }
  }
}
QV_IntSetValue::QV_IntSetValue(int first, int last) : QV_SetValue(XJValue::IntegerSet()) { AddRange(first, last); }

QV_IntSetValue::QV_IntSetValue(const char* stored) : QV_SetValue(XJValue::IntegerSet()) {
  if (stored == nullptr) return;
  std::vector<Range> ranges;
  // The whole text is parsed before any member is added, so an ill-formed end doesn't leave the
  // earlier ranges in the set.
  if (!ParseRanges(stored, &ranges)) {
    MakeInvalid();
    return;
  }
  for (const Range& r : ranges)
    if (!AddRange(r.first, r.last)) return;
}

// Returns false only when the limit is passed, which tells the caller to stop adding ranges.
bool QV_IntSetValue::AddRange(long long first, long long last) {
  if (last < first) return true;
  // Counts the range in full, including members already held: adding 5 to 12 to a set of 1 to 10
  // counts as 18, though the union has 12. The check comes before the members are made, so a huge
  // range costs no memory.
  if (last - first + 1 + SetSize() > hlx::kMaxSetMembers) {
    MakeInvalid();
    return false;
  }
  AppendRange(static_cast<int>(first), static_cast<int>(last));
  return true;
}


QV_IntSetValue& QV_IntSetValue::operator*=(const QV_SetValue& other) {
  XJValue::operator*=(other);
  return *this;
}

// The constructors that take a context but no level mark the value as a default, which
// QV_VarParamProp::Assign treats apart; those with a level and statement don't.
QV_Value::QV_Value(int value, unsigned int context) : m_value(value), m_context(context), m_default(true) {}
QV_Value::QV_Value(double value, unsigned int context) : m_value(value), m_context(context), m_default(true) {}
QV_Value::QV_Value(const char* text, unsigned int context) : m_value(text), m_context(context), m_default(true) {}
QV_Value::QV_Value(int value, unsigned int context, unsigned int level, int statement)
    : m_value(value), m_context(context), m_level(level), m_statement(statement) {}
QV_Value::QV_Value(double value, unsigned int context, unsigned int level, int statement)
    : m_value(value), m_context(context), m_level(level), m_statement(statement) {}
QV_Value::QV_Value(bool value, unsigned int context, unsigned int level, int statement)
    : m_value(value), m_context(context), m_level(level), m_statement(statement) {}
QV_Value::QV_Value(const XJValue& value, unsigned int context, unsigned int level, int statement)
    : m_value(value), m_context(context), m_level(level), m_statement(statement) {}
QV_Value::QV_Value(const char* text, unsigned int context, unsigned int level, int statement)
    : m_value(text), m_context(context), m_level(level), m_statement(statement) {}
QV_Value::QV_Value(QV_SpecType spec, unsigned int context, unsigned int level, int statement)
    : m_value(spec), m_context(context), m_level(level), m_statement(statement) {}
QV_Value::QV_Value(const QV_SetValue& set, unsigned int context)
    : m_value(static_cast<const XJValue&>(set)), m_context(context), m_default(true) {}
// The user mark lets the value past the checks in QV_VarParamProp::Assign that hold back a model's
// values, and once taken it blocks later ones from the model.
QV_Value QV_Value::User(const XJValue& value) {
  QV_Value v;
  v.m_value = value;
  v.m_user = true;
  return v;
}
QV_Value::~QV_Value() = default;

// Only text operands contribute: "a" joined with the integer 5 gives "a", since String doesn't
// convert numbers. The result is a text even if both are empty.
XJValue QV_Concat(const XJValue& a, const XJValue& b) {
  const char* x = a.String();
  const char* y = b.String();
  std::string joined = x != nullptr ? x : "";
  joined += y != nullptr ? y : "";
  return XJValue(joined.c_str());
}
