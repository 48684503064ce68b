#include "hlxexp/value.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <cstdio>
#include <cstring>
#include <new>

#include "hlxexp/memory.h"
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
XJValue::XJValue(QV_SpecType spec) : m_kind(kSpec), m_integer(spec) {}

XJValue XJValue::TextSet() {
  XJValue v;
  v.m_kind = kTextSet;
  return v;
}
XJValue XJValue::IntegerSet() {
  XJValue v;
  v.m_kind = kIntegerSet;
  return v;
}

XJValue::XJValue(const XJValue& other)
    : m_kind(other.m_kind),
      m_integer(other.m_integer),
      m_real(other.m_real),
      m_texts(other.m_texts),
      m_integers(other.m_integers) {
  if (other.m_text != nullptr) SetText(other.m_text);
}

XJValue::XJValue(XJValue&& other) noexcept
    : m_kind(other.m_kind),
      m_integer(other.m_integer),
      m_real(other.m_real),
      m_text(other.m_text),
      m_texts(std::move(other.m_texts)),
      m_integers(std::move(other.m_integers)) {
  other.m_text = nullptr;
  other.m_kind = kEmpty;
}

XJValue& XJValue::operator=(const XJValue& other) {
  if (this != &other) {
    XJValue copy(other);
    *this = std::move(copy);
  }
  return *this;
}

XJValue& XJValue::operator=(XJValue&& other) noexcept {
  if (this != &other) {
    ClearText();
    m_kind = other.m_kind;
    m_integer = other.m_integer;
    m_real = other.m_real;
    m_text = other.m_text;
    m_texts = std::move(other.m_texts);
    m_integers = std::move(other.m_integers);
    other.m_text = nullptr;
    other.m_kind = kEmpty;
  }
  return *this;
}

XJValue::~XJValue() { ClearText(); }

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

int XJValue::SetSize() const {
  if ((m_kind & kSetBit) == 0) return 0;
  return static_cast<int>(m_kind == kTextSet ? m_texts.size() : m_integers.size());
}

const char* XJValue::String() const {
  if (m_kind == kText && m_text != nullptr) return m_text;
  return "";
}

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

bool XJValue::Logical() const { return Real() != 0.0; }

int XJValue::CompareCI(const XJValue& other) const {
  bool numeric = (m_kind == kInteger || m_kind == kReal);
  bool otherNumeric = (other.m_kind == kInteger || other.m_kind == kReal);
  if (numeric && otherNumeric) return Real() == other.Real() ? 0 : 1;
  if (m_kind != other.m_kind) return 1;
  switch (m_kind) {
    case kEmpty: return 0;
    case kText: return hlx_stricmp(String(), other.String()) == 0 ? 0 : 1;
    case kLogical:
    case kSpec: return m_integer == other.m_integer ? 0 : 1;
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

int XJValue::CompareCI(const char* text) const { return CompareCI(XJValue(text)); }

int XJValue::CompareCI(const char* a, const char* b) {
  return hlx_stricmp(a != nullptr ? a : "", b != nullptr ? b : "") == 0 ? 0 : 1;
}

XJValue& XJValue::operator+=(const char* text) {
  if (m_kind == kEmpty) m_kind = kTextSet;
  if (m_kind == kTextSet && text != nullptr && !Contains(text)) m_texts.emplace_back(text);
  return *this;
}

XJValue& XJValue::operator+=(int element) {
  if (m_kind == kEmpty) m_kind = kIntegerSet;
  if (m_kind == kIntegerSet && !Contains(element)) m_integers.push_back(element);
  return *this;
}

XJValue& XJValue::operator+=(const XJValue& set) {
  if (this == &set) return *this;
  if (set.m_kind == kTextSet)
    for (const std::string& s : set.m_texts) *this += s.c_str();
  if (set.m_kind == kIntegerSet)
    for (int i : set.m_integers) *this += i;
  return *this;
}

XJValue& XJValue::operator-=(const char* text) {
  if (m_kind == kTextSet && text != nullptr)
    m_texts.erase(std::remove_if(m_texts.begin(), m_texts.end(),
                                 [&](const std::string& s) { return hlx_stricmp(s.c_str(), text) == 0; }),
                  m_texts.end());
  return *this;
}

XJValue& XJValue::operator-=(int element) {
  if (m_kind == kIntegerSet) m_integers.erase(std::remove(m_integers.begin(), m_integers.end(), element), m_integers.end());
  return *this;
}

XJValue& XJValue::operator-=(const XJValue& set) {
  if (this == &set) {
    m_texts.clear();
    m_integers.clear();
    return *this;
  }
  if (m_kind == kTextSet) std::erase_if(m_texts, [&](const std::string& s) { return set.Contains(s.c_str()); });
  if (m_kind == kIntegerSet) std::erase_if(m_integers, [&](int i) { return set.Contains(i); });
  return *this;
}

XJValue& XJValue::operator*=(const XJValue& set) {
  if (this == &set) return *this;
  if (m_kind == kTextSet) std::erase_if(m_texts, [&](const std::string& s) { return !set.Contains(s.c_str()); });
  if (m_kind == kIntegerSet) std::erase_if(m_integers, [&](int i) { return !set.Contains(i); });
  return *this;
}

bool XJValue::operator==(const XJValue& other) const {
  if (!IsSet() || !other.IsSet()) return CompareCI(other) == 0;
  if (SetSize() == 0 && other.SetSize() == 0) return true;
  if (m_kind != other.m_kind || SetSize() != other.SetSize()) return false;
  if (m_kind == kTextSet)
    return std::all_of(m_texts.begin(), m_texts.end(), [&](const std::string& s) { return other.Contains(s.c_str()); });
  return std::all_of(m_integers.begin(), m_integers.end(), [&](int i) { return other.Contains(i); });
}

bool XJValue::Contains(const char* text) const {
  if (text == nullptr) return false;
  return std::any_of(m_texts.begin(), m_texts.end(),
                     [&](const std::string& s) { return hlx_stricmp(s.c_str(), text) == 0; });
}

void XJValue::AppendRange(int first, int last) {
  // The range's members are distinct: only those held before can repeat.
  const std::unordered_set<int> held(m_integers.begin(), m_integers.end());
  m_integers.reserve(m_integers.size() + static_cast<std::size_t>(static_cast<long long>(last) - first + 1));
  for (long long i = first; i <= last; ++i)
    if (held.empty() || held.count(static_cast<int>(i)) == 0) m_integers.push_back(static_cast<int>(i));
}

bool XJValue::Contains(int element) const {
  return std::find(m_integers.begin(), m_integers.end(), element) != m_integers.end();
}

std::string XJValue::ToText() const {
  char buffer[64];
  switch (m_kind) {
    case kEmpty: return "";
    case kLogical: return m_integer != 0 ? "true" : "false";
    case kInteger: return std::to_string(m_integer);
    case kReal: std::snprintf(buffer, sizeof buffer, "%.17g", m_real); return buffer;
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

QV_StrSetValue::QV_StrSetValue() : QV_SetValue(XJValue::TextSet()) {}
QV_StrSetValue::QV_StrSetValue(const char* stored) : QV_SetValue(XJValue::TextSet()) {
  if (stored == nullptr) return;
  const char* start = stored;
  for (const char* at = stored;; ++at) {
    if (*at == '"' || (*at == '\0' && at != start)) *this += std::string(start, at).c_str();
    if (*at == '\0') break;
    if (*at == '"') start = at + 1;
  }
}
QV_StrSetValue::QV_StrSetValue(const QV_SetValue& v) : QV_SetValue(XJValue::TextSet()) {
  for (int i = 0; i < v.SetSize(); ++i) *this += v.String(i);
}
QV_StrSetValue& QV_StrSetValue::operator*=(const QV_SetValue& other) {
  XJValue::operator*=(other);
  return *this;
}

QV_IntSetValue::QV_IntSetValue() : QV_SetValue(XJValue::IntegerSet()) {}
QV_IntSetValue::QV_IntSetValue(const QV_SetValue& v) : QV_SetValue(XJValue::IntegerSet()) {
  for (int i = 0; i < v.SetSize(); ++i) *this += v.Integer(i);
}
QV_IntSetValue::QV_IntSetValue(int first, int last) : QV_SetValue(XJValue::IntegerSet()) { AddRange(first, last); }

namespace {
// One integer of a member text, the whole text and nothing else.
bool ParseMember(const std::string& text, long long* out) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  *out = v;
  return true;
}
}  // namespace

QV_IntSetValue::QV_IntSetValue(const char* stored) : QV_SetValue(XJValue::IntegerSet()) {
  if (stored == nullptr) return;
  std::string text = stored;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t quote = text.find('"', start);
    std::string member = text.substr(start, quote == std::string::npos ? std::string::npos : quote - start);
    std::size_t colon = member.find(':', 1);
    long long first = 0, last = 0;
    bool ok = colon == std::string::npos
                  ? ParseMember(member, &first) && ParseMember(member, &last)
                  : ParseMember(member.substr(0, colon), &first) && ParseMember(member.substr(colon + 1), &last);
    if (!ok || !AddRange(first, last)) {
      MakeInvalid();
      return;
    }
    if (quote == std::string::npos) break;
    start = quote + 1;
  }
}

bool QV_IntSetValue::AddRange(long long first, long long last) {
  if (last < first) return true;
  if (last - first + 1 + SetSize() > hlx::kMaxSetMembers) {
    MakeInvalid();
    return false;
  }
  AppendRange(static_cast<int>(first), static_cast<int>(last));
  return true;
}

void QV_IntSetValue::MakeInvalid() { static_cast<XJValue&>(*this) = XJValue(); }

QV_IntSetValue& QV_IntSetValue::operator*=(const QV_SetValue& other) {
  XJValue::operator*=(other);
  return *this;
}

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
void QV_Value::ResetValue(double value) { m_value = XJValue(value); }
void QV_Value::ResetValue(const char* text) { m_value = XJValue(text); }
QV_Value QV_Value::User(const XJValue& value) {
  QV_Value v;
  v.m_value = value;
  v.m_user = true;
  return v;
}
QV_Value::~QV_Value() = default;
