#include "checks.h"

#include "hlxexp/messages.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>
#include <system_error>

#include "hlxexp/array.h"
#include "hlxexp/budget.h"
#include "hlxexp/global.h"
#include "hlxexp/parameter.h"
#include "hlxexp/procedure.h"
#include "hlxexp/session.h"
#include "hlxexp/structure.h"
#include "hlxexp/type.h"
#include "hlxexp/variable.h"
#include "propsys/propsys.h"

namespace hlxrun {

namespace {
// The characters no message line and no value printed shows as they are,
// by code point: the controls (C0, DEL, C1), which break the line or steer
// the terminal, and the characters that are invisible or change the
// direction of what follows them.
struct Hidden {
  char32_t first, last;
  const char* what;
};
constexpr Hidden kHidden[] = {
    {0x0000, 0x001F, "a control character"},
    {0x007F, 0x009F, "a control character"},
    {0x00AD, 0x00AD, "an invisible character (soft hyphen)"},
    {0x061C, 0x061C, "a direction mark"},
    {0x180E, 0x180E, "an invisible character (vowel separator)"},
    {0x200B, 0x200D, "an invisible character (zero width space or joiner)"},
    {0x200E, 0x200F, "a direction mark"},
    {0x2028, 0x2029, "a line or paragraph separator"},
    {0x202A, 0x202E, "a direction embedding or override"},
    {0x2060, 0x2064, "an invisible character (word joiner or invisible operator)"},
    {0x2066, 0x2069, "a direction isolate"},
    {0xFEFF, 0xFEFF, "an invisible character (zero width no-break space)"},
    {0xFFF9, 0xFFFB, "an invisible character (annotation mark)"},
};

const Hidden* HiddenCharacter(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return nullptr;  // printable ASCII, most of every text
  for (const Hidden& h : kHidden)
    if (c >= h.first && c <= h.last) return &h;
  return nullptr;
}

// The code point of the UTF-8 sequence at text[at] into *c, and its length
// in bytes; 0 when the bytes there are no UTF-8 (a stray continuation, a
// sequence cut short, an overlong form, a surrogate, past U+10FFFF).
std::size_t Decoded(std::string_view text, std::size_t at, char32_t* c) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    *c = lead;
    return 1;
  }
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return 0;
  char32_t value = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(k) & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *c = value;
  return length;
}

constexpr char kHex[] = "0123456789ABCDEF";

// The code point as a message names it: U+200B.
std::string CodePoint(char32_t c) {
  std::string out = "U+";
  for (int shift = c > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 15];
  return out;
}
}  // namespace

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t c = 0;
    const std::size_t length = Decoded(text, at, &c);
    if (length == 0) {
      // A byte that is no UTF-8 (0x9B alone steers some terminals).
      const auto byte = static_cast<unsigned char>(text[at++]);
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
      continue;
    }
    if (HiddenCharacter(c) == nullptr) {
      out.append(text.substr(at, length));
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x80) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += "\\u" + CodePoint(c).substr(2);
    }
    at += length;
  }
  return out;
}

namespace {
// The length of the escape Escaped wrote at text[at] (a backslash): \n,
// \xHH or \uHHHH.
std::size_t EscapeLength(std::string_view text, std::size_t at) {
  const char kind = at + 1 < text.size() ? text[at + 1] : '\0';
  return kind == 'u' ? 6 : kind == 'x' ? 4 : 2;
}

// The word cut as Readable cuts it: the punctuation around it (a quote or
// bracket before it, a quote, bracket, colon or comma after it; two at
// most each side) is the message's, kept whole and not counted. The cut
// is of the escaped text, before an escape rather than through it, and
// between characters rather than through one.
std::string Cut(std::string_view word) {
  constexpr std::size_t kMostPunctuation = 2;
  std::size_t from = 0, to = word.size();
  while (from < kMostPunctuation && from < to && std::string_view("\"'(").find(word[from]) != std::string_view::npos)
    ++from;
  while (word.size() - to < kMostPunctuation && to > from &&
         std::string_view("\"'),:;").find(word[to - 1]) != std::string_view::npos)
    --to;
  const std::string_view core = word.substr(from, to - from);
  std::string shown = Escaped(core);
  if (shown.size() <= kEchoLimit) return Escaped(word);
  std::size_t cut = kEchoLimit;
  for (std::size_t back = 1; back < 6 && back <= cut; ++back)
    if (const std::size_t escape = cut - back; shown[escape] == '\\' && escape + EscapeLength(shown, escape) > cut) {
      cut = escape;
      break;
    }
  while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
  shown.resize(cut);
  return Escaped(word.substr(0, from)) + shown + "... (" + std::to_string(core.size()) + " characters)" +
         Escaped(word.substr(to));
}
}  // namespace

std::string Readable(const std::string& message) {
  std::string out;
  out.reserve(message.size() < 4096 ? message.size() : 4096);
  std::size_t start = 0;
  while (start < message.size()) {
    std::size_t end = message.find(' ', start);
    if (end == std::string::npos) end = message.size();
    out += Cut(std::string_view(message).substr(start, end - start));
    if (end < message.size()) out += ' ';
    start = end + 1;
  }
  return out;
}

std::string KeysNamed(const std::string& said) {
  std::string message = said;
  const std::string emptyKey = "() is missing: the equations read it (give the member or structure element it names)";
  for (std::size_t at; (at = message.find(emptyKey)) != std::string::npos;)
    message.replace(at, emptyKey.size(),
                    ": the equations read an element of it whose key is empty (give the parameter or link that names "
                    "the key a value)");
  return message;
}

namespace {
// The user's values that lie outside their bounds (WarnOutsideBounds), as
// "Y(BENZENE) = 2, above its upper bound 1".
std::vector<std::string> g_outsideBounds;
}  // namespace

std::string Explained(const std::string& said, const std::string& type) {
  const std::string message = KeysNamed(said);
  // A procedure that fails on a value given outside its bounds fails for
  // that value, most likely.
  if (message.find("(failure flag ") != std::string::npos && !g_outsideBounds.empty()) {
    std::string values;
    for (const std::string& v : g_outsideBounds) values += (values.empty() ? "" : "; ") + v;
    return message + " (given outside its range: " + values + ")";
  }
  // A time so large that the seconds it makes are no number: past every
  // point of a table over time (a scaler of 1e9 seconds a unit at most).
  if (const double time = QV_REALVARIABLE::Time();
      message.find(" is infinite") != std::string::npos && !std::isfinite(time * 1e9))
    return message + " (--time " + hlx::NumberText(time) +
           " is past the last point of the model's table over time, at more seconds than a number holds: give a "
           "time within the table)";
  // A free-water model without its water: the component WATERID names.
  if (const std::size_t at = message.find("WATERID \""); at != std::string::npos &&
      message.find("names no component of the component list") != std::string::npos &&
      message.find("component list ({})") == std::string::npos) {
    const std::size_t from = at + 9;
    const std::string id = message.substr(from, message.find('"', from) - from);
    const auto* known = propsys::Database::builtin().find(id);
    return message + ": add " + (known != nullptr ? known->name : id) + " to --components";
  }
  if (message.find("over the budget of") != std::string::npos)
    return message + " (--max-properties N raises the budget)";
  if (message.find("of the top model") != std::string::npos &&
      (message.find("no target in an enclosing model") != std::string::npos ||
       message.find("resolve to no property of an enclosing model") != std::string::npos))
    return message + ": " + type + " is a sub-model, which runs only inside a model that holds it (README.md lists "
           "the sub-models and a type that holds each)";
  return message;
}

// Into the run's messages, about the instance (standard error, and with
// --json the object's "messages").
void Warn(const std::string& message) { hlx::Warn("", Readable(message)); }

std::string LibraryProblem(const std::string& path) {
  if (path.empty()) return "--library: an empty name (give the path of a model library)";
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // A name without a folder that is no file here is the loader's to find.
  if (error || !std::filesystem::exists(status)) return "";
  if (std::filesystem::is_directory(status)) return "--library " + path + ": a folder, not a library file";
  if (!std::filesystem::is_regular_file(status)) return "--library " + path + ": not a regular file, not a library";
  // The loaders' shared objects: ELF here, PE ("MZ") on Windows.
  std::array<char, 4> magic{};
  std::ifstream in(path, std::ios::binary);
  in.read(magic.data(), magic.size());
  const bool elf = in.gcount() == 4 && std::memcmp(magic.data(), "\x7f" "ELF", 4) == 0;
  const bool pe = in.gcount() >= 2 && magic[0] == 'M' && magic[1] == 'Z';
  if (!elf && !pe) return "--library " + path + ": a file that is no library (not a shared object)";
  return "";
}

std::string TimeProblem(const std::string& text, double* time) {
  if (text.empty()) return "--time: an empty value (give the time as a number, in model time units)";
  if (std::string why = hlx::ReadNumber(text, time); !why.empty())
    return "--time " + text + ": " + why + " (give the time as one decimal number, in model time units)";
  if (*time < 0) return "--time " + text + ": the time cannot be negative (a run starts at 0)";
  return "";
}

std::string BudgetProblem(const std::string& text, long* budget) {
  const long most = hlx::MaxPropertyBudget();
  const std::string rule = "a whole number of properties from 1 to " + std::to_string(most) +
                           ", what this machine's memory holds at about " + std::to_string(hlx::kBytesPerProperty) +
                           " bytes a property";
  if (text.empty()) return "an empty value (give the budget, " + rule + ")";
  long long n = 0;
  if (hlx::ReadInteger(text, &n).empty() && n >= 1 && n <= most) {
    *budget = static_cast<long>(n);
    return "";
  }
  return text + " is no budget: " + rule;
}

std::string AddMembers(const std::string& list, const std::string& what, QV_StrSetValue* set) {
  if (list.empty()) return what + ": an empty list";
  for (std::size_t start = 0; start <= list.size();) {
    std::size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    const std::string name = list.substr(start, comma - start);
    if (name.empty()) return what + ": an empty name in " + list;
    if (name.front() == ' ' || name.back() == ' ') return what + ": a name with spaces around it: \"" + name + "\"";
    if (std::string why = ControlInName(what, name); !why.empty()) return why;
    if (set->Contains(name.c_str())) return what + ": " + name + " given twice";
    *set += name.c_str();
    start = comma + 1;
  }
  return "";
}

std::string ControlInName(const std::string& what, const std::string& name) {
  for (std::size_t at = 0; at < name.size();) {
    char32_t c = 0;
    const std::size_t length = Decoded(name, at, &c);
    if (length == 0)
      return what + ": the name \"" + name + "\" holds the byte 0x" + kHex[static_cast<unsigned char>(name[at]) >> 4] +
             kHex[name[at] & 15] + ", which is no UTF-8: type the name again in printable characters";
    if (const Hidden* hidden = HiddenCharacter(c))
      return what + ": the name \"" + name + "\" holds " + CodePoint(c) + ", " + hidden->what +
             ", which no name holds: type the name again without it (a name holds printable characters only)";
    at += length;
  }
  return "";
}

std::string UnknownComponent(const std::string& what, const QV_StrSetValue& set) {
  // Reading the database costs more than the rest of a small run: not for
  // an empty list.
  if (set.SetSize() == 0) return "";
  const propsys::Database& known = propsys::Database::builtin();
  for (int i = 0; i < set.SetSize(); ++i)
    if (known.find(set.String(i)) == nullptr)
      return what + ": unknown component " + set.String(i) + " (hlxrun --list-components lists the known names)";
  return "";
}

namespace {
// The component-list options the host keeps, and how each is read: a list
// of names; a count (one integer, 0 or more); a switch (one of its
// values); components of the instance's component list; or attributes,
// members of the global sets the models intersect the option with.
enum class OptionKind { Names, Count, Switch, Components, Attributes };
struct KnownOption {
  const char* name;
  OptionKind kind;
  std::array<const char*, 4> values;  // a switch's values, the global sets of attributes
};
constexpr KnownOption kOptions[] = {
    {"CATA-ATT", OptionKind::Attributes, {"CATATTSET", "CATSITEATTSET"}},
    {"Catalyst", OptionKind::Components, {}},
    {"CHEMISTRY", OptionKind::Names, {}},
    {"POLY-ATT", OptionKind::Attributes, {"ATTSET", "SEGATTSET", "SITEATTSET", "SITESEGATTSET"}},
    {"Polymer", OptionKind::Components, {}},
    {"Segments", OptionKind::Names, {}},
    {"SITES", OptionKind::Count, {}},
    {"SUBSTREAM-NAMES", OptionKind::Names, {}},
    {"TRUE-COMP", OptionKind::Switch, {"Yes", "No"}},
};

const KnownOption* FindOption(const std::string& name) {
  for (const KnownOption& option : kOptions)
    if (hlx_stricmp(option.name, name.c_str()) == 0) return &option;
  return nullptr;
}

// The texts of a set, separated by commas (and blanks, unless as given).
std::string Listed(const XJValue& set, const char* separator = ", ") {
  std::string out;
  for (int i = 0; i < set.SetSize(); ++i) out += (i == 0 ? "" : separator) + std::string(set.String(i));
  return out;
}

// A count as the host reads it (a sign and leading zeros taken): the check
// and the value given agree on every text.
bool Integer(std::string_view text, long long* out) { return hlx::ReadInteger(std::string(text), out).empty(); }
// Whether the text is an integer past what any count holds (and past a
// long long), and positive.
bool TooLarge(std::string_view text) {
  long long ignored = 0;
  return hlx::ReadInteger(std::string(text), &ignored) == "out of range" && !text.starts_with('-');
}
bool TooNegative(std::string_view text) {
  long long ignored = 0;
  return hlx::ReadInteger(std::string(text), &ignored) == "out of range" && text.starts_with('-');
}

// The rule of a count: its range, from 0 to the budget.
std::string CountRule(const std::string& name) {
  return name + " is a count, one integer from 0 to " + std::to_string(hlx::PropertyBudget()) +
         " (the budget of properties, each thing counted needing one at least; --max-properties N raises the "
         "budget)";
}

// Why a count is refused before anything is made of it: each thing it
// counts needs a property at least.
std::string PastBudget() {
  return "past the budget of " + std::to_string(hlx::PropertyBudget()) +
         " properties, each thing counted needing one at least (--max-properties N raises the budget)";
}

// The name of a property's own last segment ("NPOINTS" of "R.NPOINTS").
std::string LastName(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(dot + 1);
}
}  // namespace

std::string OptionProblem(const std::string& name, const QV_StrSetValue& members, const QV_StrSetValue& components) {
  const KnownOption* option = FindOption(name);
  if (option == nullptr) {
    std::string known;
    for (const KnownOption& o : kOptions) known += (known.empty() ? "" : ", ") + std::string(o.name);
    return "--option " + name + ": unknown option (the options are " + known + ")";
  }
  const std::string given = "--option " + name + "=" + Listed(members, ",") + ": ";
  switch (option->kind) {
    case OptionKind::Names:
    case OptionKind::Attributes:
      return "";
    case OptionKind::Count: {
      long long count = 0;
      if (members.SetSize() != 1)
        return given + name + " is a count, one integer (" + std::to_string(members.SetSize()) + " members given)";
      const std::string_view text = members.String(0);
      if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        // A range, as --set gives a set of sites: named as --set names it.
        long long first = 0, last = 0;
        const bool range = Integer(text.substr(0, colon), &first) && Integer(text.substr(colon + 1), &last);
        // The count that numbers the range's sites from 1 (none below 1).
        const long long most = std::max({first, last, 0LL});
        if (range)
          return given + "a range, not a count" +
                 (last < first ? " (the range " + std::string(text) + " ends below its start)" : "") + "; " + name +
                 " is a count, one integer from 0 up (" + name + "=" + std::to_string(most) +
                 (most == 0 ? " gives no sites)" : " numbers the sites 1 to " + std::to_string(most) + ")");
      }
      if (TooLarge(text)) return given + "too large: " + CountRule(name);
      if (TooNegative(text)) return given + "a count cannot be negative";
      if (!Integer(text, &count)) return given + "not an integer (" + CountRule(name) + ")";
      if (count < 0) return given + "a count cannot be negative";
      if (count > hlx::PropertyBudget()) return given + PastBudget();
      return "";
    }
    case OptionKind::Switch: {
      std::string valid;
      bool found = false;
      for (const char* value : option->values) {
        if (value == nullptr) continue;
        valid += (valid.empty() ? "" : ", ") + std::string(value);
        found = found || (members.SetSize() == 1 && hlx_stricmp(value, members.String(0)) == 0);
      }
      if (found) return "";
      return given + (members.SetSize() == 1 ? "not a value of " + name : "one value, not " + std::to_string(members.SetSize())) +
             " (valid values: " + valid + ")";
    }
    case OptionKind::Components:
      for (int i = 0; i < members.SetSize(); ++i)
        if (!components.Contains(members.String(i)))
          return given + members.String(i) + " is not a component of the instance's list (" +
                 (components.SetSize() == 0 ? "no --components given" : "--components " + Listed(components)) + ")";
      return "";
  }
  return "";
}

std::string OptionAfterBuild(const std::string& name, const QV_StrSetValue& members) {
  const KnownOption* option = FindOption(name);
  if (option == nullptr || option->kind != OptionKind::Attributes || !hlx::OptionWasRead(name.c_str())) return "";
  // The global sets of attributes the instance reached.
  XJValue attributes = XJValue::TextSet();
  bool reached = false;
  for (const char* global : option->values) {
    const auto* set = global != nullptr ? dynamic_cast<const QV_Set*>(hlx::FindGlobal(global)) : nullptr;
    if (set == nullptr) continue;
    reached = true;
    attributes += set->v();
  }
  if (!reached) return "";
  for (int i = 0; i < members.SetSize(); ++i)
    if (!attributes.Contains(members.String(i)))
      return "--option " + name + "=" + Listed(members, ",") + ": " + members.String(i) + " is no attribute (" + name +
             " selects from " + Listed(attributes) + ")";
  return "";
}

std::string GivenTwice(const std::string& what, const std::vector<std::string>& inputs) {
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const std::string name = inputs[i].substr(0, inputs[i].find('='));
    for (std::size_t j = 0; j < i; ++j) {
      const std::string first = inputs[j].substr(0, inputs[j].find('='));
      if (hlx_stricmp(first.c_str(), name.c_str()) == 0)
        return what + " " + first + " given twice (" + inputs[j] + ", then " + inputs[i] + "): give it once";
    }
  }
  return "";
}

SetsGiven::Target SetsGiven::TargetOf(std::size_t i) const {
  std::string path = m_sets[i].substr(0, m_sets[i].find('='));
  const bool spec = path.size() > 5 && hlx_stricmp(path.substr(path.size() - 5).c_str(), ".SPEC") == 0;
  if (spec) path.resize(path.size() - 5);
  return {m_problem.Find(path), spec};
}

std::string SetsGiven::Twice(std::size_t i) {
  if (m_reshaped || i < m_checked) {
    m_first.clear();
    for (std::size_t j = 0; j < i; ++j)
      if (const Target t = TargetOf(j); t.first != nullptr) m_first.emplace(t, j);
  }
  m_checked = i + 1;
  const Target mine = TargetOf(i);
  m_reshaped = dynamic_cast<const QV_Set*>(mine.first) != nullptr;
  if (mine.first == nullptr) return "";
  const auto [first, added] = m_first.emplace(mine, i);
  if (added) return "";
  const std::string& before = m_sets[first->second];
  return "--set " + m_sets[i] + ": " + m_sets[i].substr(0, m_sets[i].find('=')) + " is given twice (--set " + before +
         " before): give each value once";
}

std::string DerivativeProblem(const hlx::Problem& problem, const std::string& path, const std::string& value) {
  const bool spec = path.size() > 5 && hlx_stricmp(path.substr(path.size() - 5).c_str(), ".SPEC") == 0;
  const std::string variable = spec ? path.substr(0, path.size() - 5) : path;
  const auto* derivative = dynamic_cast<const QV_Derivative*>(problem.Find(variable));
  if (derivative == nullptr) return "";
  const std::string of = variable.substr(0, variable.size() - 1), given = path + "=" + value;
  if (spec)
    return given + ": a derivative has no specification of its own (" + of + ".SPEC sets it: in a dynamic run " +
           of + "'s derivative is fixed when " + of + " is RateInitial, else unknown)";
  if (dynamic_cast<const QV_Derivative*>(derivative->Of()) != nullptr)
    return given + ": a derivative has no derivative of its own (" + of + " is one)";
  if (HlxRunMode() != HlxDynamic)
    return given + ": a steady-state run has no derivatives (each is 0); --dynamic runs dynamically";
  std::string used;
  for (const QV_VarParam* column : problem.Columns()) {
    if (column == derivative) return "";
    if (dynamic_cast<const QV_Derivative*>(column) != nullptr)
      used += (used.empty() ? "" : ", ") + hlx::Problem::PathOf(column, problem.Top());
  }
  return given + ": no equation of the run uses " + variable + " (the run's derivatives: " +
         (used.empty() ? "none" : used) + ")";
}

namespace {
// The edit distance of two names, letters compared ignoring case: the
// fewest insertions, deletions, replacements and swaps of neighbours that
// turn one into the other.
std::size_t Distance(const std::string& a, const std::string& b) {
  const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  std::vector<std::size_t> before(b.size() + 1), last(b.size() + 1), now(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    now[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same = lower(a[i - 1]) == lower(b[j - 1]);
      now[j] = std::min({last[j] + 1, now[j - 1] + 1, last[j - 1] + (same ? 0 : 1)});
      if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
        now[j] = std::min(now[j], before[j - 2] + 1);
    }
    std::swap(before, last);
    std::swap(last, now);
  }
  return last[b.size()];
}

void Paths(const QV_Containable* object, const QV_Containable* top, std::vector<std::string>& out) {
  for (QV_Type* child : object->ContainedObjects()) {
    out.push_back(hlx::Problem::PathOf(child, top));
    Paths(child, top, out);
  }
}
}  // namespace

std::string NoSuchProperty(const hlx::Problem& problem, const std::string& path) {
  std::string name = path;
  if (name.size() > 5 && hlx_stricmp(name.substr(name.size() - 5).c_str(), ".SPEC") == 0) name.resize(name.size() - 5);
  std::vector<std::string> paths;
  Paths(problem.Top(), problem.Top(), paths);
  // Near: a third of the name's letters changed at most (one in a short name).
  const std::size_t most = std::max<std::size_t>(1, name.size() / 3);
  std::vector<std::pair<std::size_t, std::string>> near;
  for (const std::string& p : paths) {
    const std::size_t longer = std::max(p.size(), name.size()), shorter = std::min(p.size(), name.size());
    if (longer - shorter > most) continue;
    if (const std::size_t d = Distance(name, p); d <= most) near.emplace_back(d, p);
  }
  std::sort(near.begin(), near.end());
  std::string nearest;
  for (std::size_t i = 0; i < near.size() && i < 3; ++i) nearest += (i == 0 ? "" : ", ") + near[i].second;
  return "no property " + path +
         (nearest.empty() ? " (none has a name near it; a run without this --set lists the instance's properties "
                            "under \"Properties\")"
                          : " (the nearest: " + nearest + ")");
}

std::string SetProblem(const hlx::Problem& problem, const std::string& path, const std::string& value) {
  if (std::string why = DerivativeProblem(problem, path, value); !why.empty()) return why;
  const QV_Type* target = problem.Find(path);
  if (target == nullptr) {
    const bool spec = path.size() > 5 && hlx_stricmp(path.substr(path.size() - 5).c_str(), ".SPEC") == 0;
    if (!spec || problem.Find(path.substr(0, path.size() - 5)) == nullptr) return NoSuchProperty(problem, path);
    return "";
  }
  if (value.empty() && dynamic_cast<const QV_Set*>(target) != nullptr)
    return path + "=: an empty value for a set (give its members, or {} for the empty set)";
  if (dynamic_cast<const QV_INTEGERPARAMETER*>(target) != nullptr) {
    const std::string name = LastName(path);
    long long count = 0;
    const bool isCount = name.size() > 1 && (name[0] == 'N' || name[0] == 'n');
    if (isCount && TooLarge(value)) return path + "=" + value + ": too large: " + CountRule(name);
    if (isCount && TooNegative(value)) return path + "=" + value + ": " + name + " is a count, which cannot be negative";
    if (isCount && Integer(value, &count)) {
      if (count < 0) return path + "=" + value + ": " + name + " is a count, which cannot be negative";
      if (count > hlx::PropertyBudget()) return path + "=" + value + ": " + name + " is a count " + PastBudget();
    }
  }
  return "";
}

void WarnOutsideBounds(const hlx::Problem& problem, const std::string& path) {
  const auto* variable = dynamic_cast<const QV_REALVARIABLE*>(problem.Find(path));
  if (variable == nullptr || dynamic_cast<const QV_Derivative*>(variable) != nullptr) return;
  const double value = variable->NumericValue();
  const double lower = variable->QV_LOWERValue(), upper = variable->QV_UPPERValue();
  if (value >= lower && value <= upper) return;
  const bool below = value < lower;
  g_outsideBounds.push_back(path + " = " + hlx::NumberText(value) + ", " + (below ? "below its lower" : "above its upper") +
                            " bound " + hlx::NumberText(below ? lower : upper));
  Warn(path + " = " + hlx::NumberText(value) + " is " + (below ? "below its lower" : "above its upper") + " bound " +
       hlx::NumberText(below ? lower : upper) + " (the value is kept)");
}

std::string UnreadConnection(const hlx::Problem& problem, const std::string& path, bool asOutput) {
  const auto* variable = dynamic_cast<const QV_REALVARIABLE*>(problem.Find(path));
  if (variable == nullptr) return "";
  const QV_LogicalAttributeProp& flag = asOutput ? variable->ISCONNECTEDASOUTPUT() : variable->ISCONNECTED();
  if (flag.WasRead()) return "";
  return std::string(asOutput ? "--connect-output " : "--connect-input ") + path +
         ": connects nothing (no model of the instance reads " + path + "." +
         (asOutput ? "ISCONNECTEDASOUTPUT" : "ISCONNECTED") + "; only a variable that its model matches with a "
         "stream can be connected)";
}

void NoEquations(const hlx::Problem& problem, const std::vector<std::string>& sets, hlx::SolveReport* solved) {
  if (solved->equations != 0) return;
  // Free variables without equations are what the solver says they are.
  if (solved->unknowns == 0) {
    solved->converged = false;
    solved->message = "the model has no equations, so nothing was solved";
    for (hlx::SolveAttempt& attempt : solved->attempts)
      if (attempt.ended == "converged") attempt.ended = solved->message;
  }
  std::string switches;
  for (const std::string& set : sets) {
    const std::string path = set.substr(0, set.find('='));
    if (dynamic_cast<const QV_STRINGPARAMETER*>(problem.Find(path)) != nullptr)
      switches += (switches.empty() ? "" : ", ") + set;
  }
  if (switches.empty())
    hlx::Note("", "the model has no equations as it stands: nothing to solve");
  else
    Warn("the model has no equations, so nothing was solved: the switches given (" + switches +
         ") may have selected none; a switch without a list of valid values takes any text");
}

void WarnUnread(const std::string& type, bool componentsUsed, const QV_StrSetValue& components,
                const std::vector<std::string>& options, const std::vector<std::string>& lists) {
  if (components.SetSize() > 0 && !componentsUsed)
    Warn("--components " + Listed(components, ",") + ": no model of " + type +
         " uses a component list (no array over one, no procedure call given one), so the components change "
         "nothing");
  for (const std::string& option : options) {
    const std::string name = option.substr(0, option.find('='));
    if (!hlx::OptionWasRead(name.c_str()))
      Warn("--option " + option + ": no model of " + type + " reads the option " + name + ", so it changes nothing");
  }
  for (const std::string& list : lists) {
    const std::string name = list.substr(0, list.find('='));
    if (!hlx::ComponentListWasRead(name.c_str()))
      Warn("--component-list " + list + ": no model of " + type + " uses the list " + name +
           ", so it changes nothing");
  }
}

namespace {
// The structure references in object and below: their paths below top,
// and the names they follow.
void References(const QV_Containable* object, const QV_Containable* top,
                std::vector<std::pair<std::string, std::string>>& out) {
  for (QV_Type* child : object->ContainedObjects()) {
    if (const auto* reference = dynamic_cast<const QV_GlobalStructureRefBase*>(child))
      out.emplace_back(hlx::Problem::PathOf(child, top), reference->String());
    References(child, top, out);
  }
}
}  // namespace

void WarnUnreferenced(const hlx::Problem& problem, const std::string& type, const std::vector<std::string>& structures) {
  std::vector<std::pair<std::string, std::string>> references;
  References(problem.Top(), problem.Top(), references);
  const std::size_t own = references.size();
  for (const hlx::GlobalStructureEntry& g : hlx::GlobalStructures()) References(g.instance, g.instance, references);
  for (const std::string& structure : structures) {
    const std::string name = structure.substr(0, structure.find('='));
    const bool named = std::any_of(references.begin(), references.end(), [&](const auto& r) {
      return hlx_stricmp(r.second.c_str(), name.c_str()) == 0;
    });
    if (named) continue;
    if (own == 0) {
      Warn("--structure " + structure + ": no model of " + type +
           " references a global structure, so the structure changes nothing");
      continue;
    }
    // The top model's own references, which its sub-models follow.
    std::string paths;
    for (std::size_t i = 0; i < own; ++i)
      if (references[i].first.find('.') == std::string::npos)
        paths += (paths.empty() ? "" : ", ") + references[i].first;
    if (paths.empty()) paths = references.front().first;
    Warn("--structure " + structure + ": no structure reference of " + type + " names " + name + " (set " +
         (paths.find(',') == std::string::npos ? "" : "one of ") + paths + " to it), so the structure changes nothing");
  }
}

namespace {
// How the property system flashes the phases a flash model carries.
enum class Reference {
  none,            // no flash of its kind (the polymer's phase)
  vapourLiquid,    // a two-phase flash
  byRigor,         // a three-phase flash, free water ("DECANT") or two liquids ("FULL") as RIGOR says
  liquidLiquid,    // two liquids, no vapour
  liquidFreeWater  // a liquid beside free water, no vapour
};

// The flash models, each told by a member the ones before it lack: the
// phases its equations carry (fraction, composition; the vapour first when
// it has one) and the property system's flash of the same phases.
struct FlashKind {
  const char* marker;
  Reference reference;
  bool vapour;
  std::array<std::array<const char*, 2>, 3> phases;
};
constexpr FlashKind kFlashKinds[] = {
    {"PHIP", Reference::none, true, {}},
    {"RIGOR", Reference::byRigor, true, {{{"VF", "Y"}, {"LF1", "X1"}, {"LF2", "X2"}}}},
    {"KVLE", Reference::vapourLiquid, true, {{{"VF", "Y"}, {"LF", "X"}, {nullptr, nullptr}}}},
    {"VFACTOR", Reference::vapourLiquid, true, {{{"VF", "Y"}, {"LF", "X"}, {nullptr, nullptr}}}},
    {"KLLBASIS", Reference::liquidLiquid, false, {{{"LF1", "X1"}, {"LF2", "X2"}, {nullptr, nullptr}}}},
    {"KLW", Reference::liquidFreeWater, false, {{{"LF1", "X1"}, {"LF2", "X2"}, {nullptr, nullptr}}}},
};

// A phase of a flash: its fraction and composition.
struct PhaseState {
  std::string fraction, composition;  // the members' names
  propsys::Phase phase = propsys::Phase::liquid;
  double amount = 0.0;
  std::vector<double> x;
};

// The Gibbs energy of a mixture of the phases at (t, p), GJ/kmol of the
// mixture; NaN when the property system cannot give a phase's.
double Gibbs(const propsys::System& system, double t, double p, const std::vector<PhaseState>& phases) {
  double g = 0.0;
  for (const PhaseState& ph : phases) {
    if (!(ph.amount > 0.0)) continue;
    propsys::Value value;
    if (system.property(propsys::Property::gibbs, ph.phase, t, p, ph.x, value, false) != propsys::Status::ok)
      return std::nan("");
    g += ph.amount * value.value;
  }
  return g;
}

// Sets the phases to the property system's flash of their kind at (t, p)
// for the feed z, in the model's order (false: it has no answer). Liquids
// without vapour are flashed at a pressure above the feed's bubble point: a
// liquid's Gibbs energy does not depend on the pressure, so the split is
// the one at p.
bool ReferenceFlash(const propsys::System& system, Reference reference, bool decant, double t, double p,
                    const std::vector<double>& z, std::vector<PhaseState>& phases) {
  if (reference == Reference::vapourLiquid) {
    propsys::Flash2 r;
    if (system.flash2(propsys::Spec::tp, t, p, z, r, false) != propsys::Status::ok) return false;
    phases[0].amount = r.vf;
    phases[0].x = r.y;
    phases[1].amount = 1.0 - r.vf;
    phases[1].x = r.x;
    return true;
  }
  const propsys::Rigor rigor = decant ? propsys::Rigor::decant : propsys::Rigor::full;
  const bool liquids = reference == Reference::liquidLiquid || reference == Reference::liquidFreeWater;
  for (double at = p; at <= p * 1e8; at *= 100.0) {
    propsys::Flash3 r;
    if (system.flash3(propsys::Spec::tp, t, at, z, rigor, propsys::LiquidId::density, {}, r, false) !=
        propsys::Status::ok)
      return false;
    if (liquids && r.vf > 0.0) continue;
    const std::size_t first = liquids ? 0 : 1;
    if (!liquids) {
      phases[0].amount = r.vf;
      phases[0].x = r.y;
    }
    phases[first].amount = 1.0 - r.vf - r.lf2;
    phases[first].x = r.x1;
    phases[first + 1].amount = r.lf2;
    phases[first + 1].x = r.x2;
    return true;
  }
  return false;
}

// A number of a flash's message, to six digits.
std::string Digits(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v == 0.0 ? 0.0 : v);
  return text;
}

// The phases as a message shows them: each fraction, then the composition
// of each phase present.
std::string PhasesText(const std::vector<PhaseState>& phases, const QV_StrSetValue& components) {
  std::string fractions, compositions;
  for (const PhaseState& ph : phases) {
    fractions += (fractions.empty() ? "" : ", ") + ph.fraction + " " + Digits(ph.amount);
    if (!(ph.amount > 1e-6)) continue;
    std::string x;
    for (int i = 0; i < components.SetSize(); ++i)
      x += (i == 0 ? "" : ", ") + std::string(components.String(i)) + " " + Digits(ph.x[static_cast<std::size_t>(i)]);
    compositions += (compositions.empty() ? "" : ", ") + ph.composition + " {" + x + "}";
  }
  return fractions + " (" + compositions + ")";
}

// The outermost model from object up that holds the switch FLASHBASIS (a
// stream's gives its sub-models theirs), as a path below top.
std::string BasisPath(const QV_Containable* object, const QV_Containable* top) {
  std::string path;
  for (const QV_Containable* at = object; at != nullptr; at = at == top ? nullptr : at->Owner()) {
    auto* model = const_cast<QV_Containable*>(at);
    if (dynamic_cast<QV_STRINGPARAMETER*>(model->FindProperty("FLASHBASIS")) != nullptr) {
      const std::string prefix = at == top ? "" : hlx::Problem::PathOf(at, top) + ".";
      path = prefix + "FLASHBASIS";
    }
  }
  return path;
}

// Adds to out what FlashDisagreements says of the flashes in object and
// below (inEquations: the objects the equations contain).
void CheckFlashes(const hlx::Problem& problem, QV_Containable* object, const propsys::System& system,
                  const QV_StrSetValue& components, const std::set<const QV_VarParam*>& inEquations,
                  std::vector<std::string>& out) {
  for (QV_Type* child : object->ContainedObjects()) CheckFlashes(problem, child, system, components, inEquations, out);
  if (dynamic_cast<QV_ModelType*>(object) == nullptr) return;
  const FlashKind* kind = nullptr;
  for (const FlashKind& k : kFlashKinds)
    if (object->FindProperty(k.marker) != nullptr) {
      kind = &k;
      break;
    }
  const auto* basis = dynamic_cast<QV_STRINGPARAMETER*>(object->FindProperty("FLASHBASIS"));
  if (kind == nullptr || kind->reference == Reference::none || basis == nullptr ||
      (hlx_stricmp(basis->String(), "Equation") != 0 && hlx_stricmp(basis->String(), "SmoothEquation") != 0))
    return;
  const std::string model = object == problem.Top() ? "" : hlx::Problem::PathOf(object, problem.Top());
  // A member of the flash, or of the enclosing model its link of that name
  // follows (a flash on external state), and its element of key.
  const auto member = [&](const std::string& name, const std::string& key) -> const QV_REALVARIABLE* {
    for (QV_Containable* at = object; at != nullptr; at = at == problem.Top() ? nullptr : at->Owner())
      if (QV_Type* found = at->FindProperty(name.c_str()); found != nullptr)
        return dynamic_cast<const QV_REALVARIABLE*>(key.empty() ? found : found->FindProperty(key.c_str()));
    return nullptr;
  };
  // Its path, as --set names it.
  const auto path = [&](const std::string& name, const std::string& key) {
    const QV_REALVARIABLE* variable = member(name, key);
    return variable != nullptr ? hlx::Problem::PathOf(variable, problem.Top()) : name;
  };
  // A value of the flash (one its equations determine, when needInEquation).
  const auto value = [&](const std::string& name, const std::string& key, bool needInEquation, double* v) {
    const QV_REALVARIABLE* variable = member(name, key);
    if (variable == nullptr || (needInEquation && inEquations.count(variable) == 0)) return false;
    *v = variable->fv();
    return std::isfinite(*v);
  };
  // An electrolyte with a salt phase present: the property system has no
  // flash of salts.
  if (const auto* salts = dynamic_cast<QV_Containable*>(object->FindProperty("SF")))
    for (QV_Type* salt : salts->ContainedObjects())
      if (const auto* s = dynamic_cast<const QV_REALVARIABLE*>(salt); s != nullptr && !(s->fv() <= 1e-8)) return;
  bool decant = false;
  if (kind->reference == Reference::byRigor) {
    const auto* rigor = dynamic_cast<QV_STRINGPARAMETER*>(object->FindProperty("RIGOR"));
    decant = rigor != nullptr && hlx_stricmp(rigor->String(), "DECANT") == 0;
  }
  decant = decant || kind->reference == Reference::liquidFreeWater;
  double t = 0.0, p = 0.0;
  if (!value("T", "", false, &t) || !value("P", "", false, &p) || !(p > 0.0)) return;
  const std::size_t n = static_cast<std::size_t>(components.SetSize());
  std::vector<PhaseState> phases;
  std::vector<double> z(n, 0.0);
  for (std::size_t k = 0; k < kind->phases.size() && kind->phases[k][0] != nullptr; ++k) {
    PhaseState ph{kind->phases[k][0], kind->phases[k][1],
                  kind->vapour && k == 0 ? propsys::Phase::vapour : propsys::Phase::liquid, 0.0, std::vector<double>(n)};
    if (!value(ph.fraction, "", true, &ph.amount) || ph.amount < -1e-9) return;
    for (std::size_t i = 0; i < n; ++i) {
      const std::string c = components.String(static_cast<int>(i));
      if (!value(ph.composition, c, false, &ph.x[i]) || ph.x[i] < -1e-9) return;
      ph.x[i] = std::max(ph.x[i], 0.0);
      z[i] += std::max(ph.amount, 0.0) * ph.x[i];
    }
    phases.push_back(std::move(ph));
  }
  double total = 0.0;
  for (double zi : z) total += zi;
  if (!(total > 0.0)) return;
  for (double& zi : z) zi /= total;
  for (PhaseState& ph : phases) ph.amount = std::max(ph.amount, 0.0) / total;

  propsys::System flashing = system;
  if (decant) {
    const auto* water = dynamic_cast<const QV_STRINGPARAMETER*>(hlx::FindGlobal("WATERID"));
    if (flashing.choose_water(water != nullptr && *water->String() != '\0' ? water->String() : "WATER") !=
        propsys::Status::ok)
      return;
  }
  std::vector<PhaseState> equilibrium = phases;
  if (!ReferenceFlash(flashing, kind->reference, decant, t, p, z, equilibrium)) return;
  const double reached = Gibbs(flashing, t, p, phases), lowest = Gibbs(flashing, t, p, equilibrium);
  // Gibbs energies per RT: a state a thousandth of RT above the equilibrium
  // is another state, not a rounding of it.
  const double rt = 8.314462618e-6 * (t + 273.15);
  if (!std::isfinite(reached) || !std::isfinite(lowest) || !((reached - lowest) / rt > 1e-3)) return;

  std::string start;
  for (const PhaseState& ph : equilibrium) {
    start += " --set '" + path(ph.fraction, "") + "=" + Digits(ph.amount) + "'";
    for (std::size_t i = 0; i < n; ++i)
      start += " --set '" + path(ph.composition, components.String(static_cast<int>(i))) + "=" + Digits(ph.x[i]) + "'";
  }
  out.push_back((model.empty() ? std::string() : model + ": ") + "the equation basis converged at T " + Digits(t) +
                " and P " + Digits(p) + " to " + PhasesText(phases, components) +
                ", which is not the stable state: the property system's flash of the same phases and feed gives " +
                PhasesText(equilibrium, components) + ", lower in Gibbs energy by " + Digits((reached - lowest) / rt) +
                " RT. --set " + BasisPath(object, problem.Top()) +
                "=Procedure solves it by that flash; the equation basis reaches it from the start" + start);
}
}  // namespace

std::vector<std::string> FlashDisagreements(const hlx::Problem& problem, const QV_StrSetValue& components) {
  std::vector<std::string> out;
  if (components.SetSize() == 0) return out;
  std::vector<std::string> names;
  for (int i = 0; i < components.SetSize(); ++i) names.emplace_back(components.String(i));
  propsys::System system;
  if (propsys::System::make(names, system) != propsys::Status::ok) return out;
  std::set<const QV_VarParam*> inEquations;
  for (const hlx::PatternEntry& e : problem.Pattern()) inEquations.insert(e.object);
  CheckFlashes(problem, problem.Top(), system, components, inEquations, out);
  return out;
}

namespace {
// What equation row of the problem gives its first variable at the current
// time: the row relates that variable to the time alone (left side the
// variable, the time in the right side, no run-time alternative); NaN for
// any other row.
double GivenByTime(const hlx::Problem& problem, int row, const QV_REALVARIABLE** variable) {
  const hlx::Problem::RowInfo& info = problem.Rows()[static_cast<std::size_t>(row)];
  const hlx::EquationRecord& record = info.model->Equations()[static_cast<std::size_t>(info.index)];
  const std::vector<hlx::ExprNode>& e = record.expr;
  *variable = nullptr;
  if (record.procedure || record.alternative >= 0 || e.size() < 3 || e[0].kind != hlx::ExprNode::Op ||
      e[0].code != EOp_Minus || e[1].kind != hlx::ExprNode::Variable)
    return std::nan("");
  const bool timed = std::any_of(e.begin() + 2, e.end(), [](const hlx::ExprNode& n) {
    return n.kind == hlx::ExprNode::Op && n.code == EOp_Time;
  });
  *variable = dynamic_cast<const QV_REALVARIABLE*>(e[1].variable);
  if (!timed || *variable == nullptr || dynamic_cast<const QV_Derivative*>(*variable) != nullptr) return std::nan("");
  // The residual is the variable less the right side.
  return (*variable)->NumericValue() - problem.EvaluateRow(row);
}
}  // namespace

std::string TimePastBounds(hlx::Problem& problem, const std::string& type) {
  const double time = QV_REALVARIABLE::Time();
  // The rows of the values given (a failed build is the evaluation's to
  // report).
  if (time == 0.0 || (problem.NeedsBuild() && problem.Build() != 0)) return "";
  for (int row = 0; row < static_cast<int>(problem.Rows().size()); ++row) {
    const QV_REALVARIABLE* variable = nullptr;
    const double value = GivenByTime(problem, row, &variable);
    // An infinite value is the evaluation's to refuse (Explained).
    if (variable == nullptr || !std::isfinite(value)) continue;
    const double lower = variable->QV_LOWERValue(), upper = variable->QV_UPPERValue();
    if (value >= lower && value <= upper) continue;
    const bool below = value < lower;
    const double bound = below ? lower : upper;
    const std::string path = hlx::Problem::PathOf(variable, problem.Top());
    // Where the row is linear in the time: the last time within the bound,
    // cut to six digits.
    std::string give = "give a time that keeps " + path + " within its bounds";
    hlx::SetTime(0.0);
    const double atZero = GivenByTime(problem, row, &variable);
    hlx::SetTime(time / 2);
    const double atHalf = GivenByTime(problem, row, &variable);
    hlx::SetTime(time);
    const double slope = (value - atZero) / time;
    if (std::isfinite(slope) && slope != 0.0 && std::fabs(atHalf - (atZero + value) / 2) <= 1e-9 * std::fabs(value))
      if (const double within = (bound - atZero) / slope; within > 0.0 && std::isfinite(within)) {
        const double scale = std::pow(10.0, 5.0 - std::floor(std::log10(within)));
        give = "give a time of at most " + hlx::NumberText(std::floor(within * scale) / scale);
      }
    return "--time " + hlx::NumberText(time) + ": " + type + "'s equation " +
           problem.Rows()[static_cast<std::size_t>(row)].label + " gives " + path + " = " + hlx::NumberText(value) +
           " at that time, " + (below ? "below its lower" : "above its upper") + " bound " + hlx::NumberText(bound) +
           ", which no solve can pass: " + give;
  }
  return "";
}

std::string NoMaterial(hlx::Problem& problem, const std::string& type) {
  // The models of the values given (a failed build is the solve's to report).
  if (problem.NeedsBuild() && problem.Build() != 0) return "";
  for (QV_ModelType* model : problem.Models()) {
    const auto* z = dynamic_cast<const QV_Matrix*>(model->FindProperty("Z"));
    if (z == nullptr) continue;
    std::string fixed;
    bool none = true;
    for (const QV_Type* element : z->ContainedObjects()) {
      const auto* x = dynamic_cast<const QV_REALVARIABLE*>(element);
      none = x != nullptr && !x->IsSolverVariable() && x->NumericValue() == 0.0;
      if (!none) break;
      fixed += (fixed.empty() ? "" : ", ") + hlx::Problem::PathOf(x, problem.Top()) + " = 0";
    }
    if (!none || fixed.empty()) continue;
    const std::string path = hlx::Problem::PathOf(z, problem.Top());
    return type + "'s composition " + path + " has every mole fraction fixed at 0 (" + fixed +
           "): no material, which has no phases to find (a solve would end at a root of none); give " + path +
           " values that sum to 1";
  }
  return "";
}

void WarnReplaced(const hlx::Problem& problem, const std::string& type, const std::vector<std::string>& sets) {
  for (const std::string& set : sets) {
    const std::string path = set.substr(0, set.find('='));
    const auto* target = dynamic_cast<const QV_VarParam*>(problem.Find(path));
    // A value the user gave stays the user's until a model's assignment
    // that the host lets prevail replaces it (an internal index set's).
    if (target == nullptr || target->IsUserAssigned() || target->AssignmentCount() == 0) continue;
    Warn("--set " + set + ": " + type + "'s own statements replaced it (" + path + " is " + target->ValueText() +
         "), so it changes nothing");
  }
}

}  // namespace hlxrun
