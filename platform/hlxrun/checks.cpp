// The runner's checks of its input, its warnings of it, a host's failure in a user's words.
#include "checks.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <regex>
#include <set>
#include <string_view>
#include <system_error>

#include "basalt/generic.h"
#include "catalogue.h"
#include "escaping.h"
#include "flashcheck.h"
#include "hlxexp/array.h"
#include "hlxexp/budget.h"
#include "hlxexp/global.h"
#include "hlxexp/model.h"
#include "hlxexp/messages.h"
#include "hlxexp/names.h"
#include "hlxexp/parameter.h"
#include "hlxexp/procedure.h"
#include "hlxexp/session.h"
#include "hlxexp/structure.h"
#include "hlxexp/type.h"
#include "hlxexp/variable.h"
#include "propsys/propsys.h"
#include "time_rows.h"

namespace hlxrun {

std::string KeysNamed(const std::string& said) {
  std::string message = said;
  const std::string emptyKey = "() is missing: the equations read it (give the member or structure element it names)";
  for (std::size_t at; (at = message.find(emptyKey)) != std::string::npos;)
    message.replace(at, emptyKey.size(),
                    ": the equations read an element of it whose key is empty (give the parameter or link that names "
                    "the key a value)");
  return message;
}

std::string KnownName(const std::string& name) {
  const auto* known = propsys::Database::builtin().find(name);
  return known != nullptr ? known->name : name;
}

std::optional<std::string> WaterIdIn(const std::string& message) {
  const std::string water = "WATERID \"";
  const std::size_t at = message.find(water);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t from = at + water.size();
  return KnownName(message.substr(from, message.find('"', from) - from));
}

namespace {
// The user's values outside their bounds: "Y(BENZENE) = 2, above its upper bound 1".
std::vector<std::string> g_outsideBounds;

// Between fails (holdsAt false) and holds (true): the value nearest fails
// that holds, to the last bit or to `relative` of it (halving their ratio
// while far apart, then their difference).
template <class HoldsAt>
double EdgeOf(double fails, double holds, const HoldsAt& holdsAt, double relative = 0.0) {
  for (int step = 0; step < 2200 && !(std::fabs(fails - holds) <= relative * std::fabs(holds)); ++step) {
    const bool far = fails != 0.0 && holds != 0.0 && (fails > 0.0) == (holds > 0.0) &&
                     std::max(fails / holds, holds / fails) > 2.0;
    const double middle = far ? std::copysign(std::sqrt(std::fabs(fails)) * std::sqrt(std::fabs(holds)), holds)
                              : fails / 2.0 + holds / 2.0;
    if (middle == fails || middle == holds) break;
    (holdsAt(middle) ? holds : fails) = middle;
  }
  return holds;
}
}  // namespace

std::string HostWords(const std::string& said, const std::string& type) {
  // The host's passes by what they do to a model: a pass a model failed
  // (its negative return code) said as what the model could not do, a
  // pass's word of a model ("ExecuteAssignments of NAME: ...") as where.
  struct Pass {
    const char* name;
    const char* failed;  // what the model could not do
  };
  static constexpr Pass kPasses[] = {
      {"SetUpEquations", " could not set up its equations"},
      {"ExecuteAssignments", " refused its values"},
      {"Residuals", " could not evaluate its equations"},
      {"Jacobian", " could not evaluate its derivatives"},
      {"Precall", " could not prepare its property calls"},
      {"Postcall", " could not close its property calls"},
  };
  // A message naming no pass is said as it is; patterns built at the first.
  if (std::none_of(std::begin(kPasses), std::end(kPasses),
                   [&](const Pass& pass) { return said.find(pass.name) != std::string::npos; }))
    return said;
  static const std::regex kFailed("(SetUpEquations|ExecuteAssignments|Residuals|Jacobian|Precall|Postcall) of "
                                  "(the top model|[^ :]+)((?:, group [0-9]+)?(?: \\([^)]*\\))?) "
                                  "(?:failed with|returned) -[0-9]+");
  static const std::regex kWhere("ExecuteAssignments of (the top model|[^ :]+): ");
  const auto who = [&](const std::string& name) {
    return name == "the top model" ? type : type + "'s sub-model " + name;
  };
  std::string message = said;
  for (std::smatch m; std::regex_search(message, m, kFailed);) {
    const bool reasoned = static_cast<std::size_t>(m.position(0) + m.length(0)) < message.size() &&
                          message[static_cast<std::size_t>(m.position(0) + m.length(0))] == ':';
    std::string does;
    for (const Pass& pass : kPasses)
      if (m[1] == pass.name) does = pass.failed;
    message.replace(static_cast<std::size_t>(m.position(0)), static_cast<std::size_t>(m.length(0)),
                    who(m[2]) + does + std::string(m[3]) +
                        (reasoned ? "" : " and gave no reason (a switch, a count or a value given may be one it does "
                                         "not take: run it without them to see its defaults)"));
  }
  for (std::smatch m; std::regex_search(message, m, kWhere);)
    message.replace(static_cast<std::size_t>(m.position(0)), static_cast<std::size_t>(m.length(0)),
                    "in " + who(m[1]) + ": ");
  return message;
}

namespace {
// The explanation, before the host's words are put as a user reads them.
std::string ExplainedInHostWords(const std::string& said) {
  const std::string message = KeysNamed(said);
  // A procedure failing beside a value outside its bounds fails for it, likely.
  if (message.find("(failure flag ") != std::string::npos && !g_outsideBounds.empty()) {
    return message + " (given outside its range: " + Joined(g_outsideBounds, "; ") + ")";
  }
  // A time so large that the seconds it makes are no number: past every
  // point of a table over time (a scaler of 1e9 seconds a unit at most).
  if (const double time = QV_REALVARIABLE::Time();
      message.find(" is infinite") != std::string::npos && !std::isfinite(time * 1e9))
    return message + " (--time " + hlx::NumberText(time) +
           " is past the last point of the model's table over time, at more seconds than a number holds: give a "
           "time within the table)";
  // A free-water model without its water: the component WATERID names.
  if (const std::optional<std::string> water = WaterIdIn(message);
      water && message.find("names no component of the component list") != std::string::npos &&
      message.find("component list ({})") == std::string::npos)
    return message + ": add " + *water + " to --components";
  if (message.find("over the budget of") != std::string::npos)
    return message + " (--max-properties N raises the budget)";
  return message;
}
}  // namespace

std::string Explained(const std::string& said, const std::string& type) {
  // The dimensioning a budget refused is said as where, as the assignments' is.
  std::string where = said;
  if (const std::size_t at = where.find("SetDims: "); at != std::string::npos &&
      where.find("over the budget of", at) != std::string::npos)
    where.replace(at, 9, at == 0 ? "in " + type + ": " : "");
  return HostWords(ExplainedInHostWords(where), type);
}

void Warn(const std::string& message) { hlx::Warn("", message); }

std::string LibraryProblem(const std::string& path, const std::string& named) {
  if (path.empty()) return named + ": an empty name (give the path of a model library)";
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // A name without a folder that is no file here is the loader's to find.
  if (error || !std::filesystem::exists(status)) return "";
  if (std::filesystem::is_directory(status)) return named + " " + path + ": a folder, not a library file";
  if (!std::filesystem::is_regular_file(status)) return named + " " + path + ": not a regular file, not a library";
  // The loaders' shared objects: ELF here, PE ("MZ") on Windows.
  std::array<char, 4> magic{};
  std::ifstream in(path, std::ios::binary);
  in.read(magic.data(), magic.size());
  const bool elf = in.gcount() == 4 && std::memcmp(magic.data(), "\x7f" "ELF", 4) == 0;
  const bool pe = in.gcount() >= 2 && magic[0] == 'M' && magic[1] == 'Z';
  if (!elf && !pe) return named + " " + path + ": a file that is no library (not a shared object)";
  return "";
}

std::string TimeProblem(const std::string& text, double* time) {
  if (text.empty()) return "--time: an empty value (give the time as a number, in model time units)";
  if (std::string why = hlx::ReadNumber(text, time); !why.empty())
    return "--time " + hlx::ShownValue(text) + ": " + why + " (give the time as one decimal number, in model time units)";
  if (*time < 0) return "--time " + hlx::ShownValue(text) + ": the time cannot be negative (a run starts at 0)";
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
  return hlx::ShownValue(text) + " is no budget: " + rule;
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

namespace {
// A byte as a message names it: 0xFF.
std::string ByteName(char c) {
  constexpr char kHex[] = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(c);
  return std::string("0x") + kHex[byte >> 4] + kHex[byte & 15];
}
}  // namespace

std::string ControlInName(const std::string& what, const std::string& name) {
  for (std::size_t at = 0; at < name.size();) {
    char32_t c = 0;
    const std::size_t length = Decoded(name, at, &c);
    if (length == 0)
      return what + ": the name \"" + name + "\" holds the byte " + ByteName(name[at]) +
             ", which is no UTF-8: type the name again in printable characters";
    if (const char* hidden = HiddenWhat(c))
      return what + ": the name \"" + name + "\" holds " + CodePoint(c) + ", " + hidden +
             ", which no name holds: type the name again without it (a name holds printable characters only)";
    at += length;
  }
  return "";
}

void WarnNoUtf8(const std::vector<std::string>& sets) {
  for (const std::string& set : sets) {
    const std::size_t eq = set.find('=');
    const std::string value = set.substr(eq + 1);
    for (std::size_t at = 0; at < value.size();) {
      char32_t c = 0;
      const std::size_t length = Decoded(value, at, &c);
      if (length == 0) {
        Warn("--set " + set + ": the value holds the byte " + ByteName(value[at]) +
             ", which is no UTF-8 and no JSON text holds: --json writes it as U+FFFD, the replacement character, "
             "which a JSON reader reads back in its place");
        break;
      }
      at += length;
    }
  }
}

std::string UnknownComponent(const std::string& what, const QV_StrSetValue& set) {
  // Reading the database costs more than a small run: not for an empty list.
  if (set.SetSize() == 0) return "";
  const propsys::Database& known = propsys::Database::builtin();
  for (int i = 0; i < set.SetSize(); ++i) {
    if (known.find(set.String(i)) != nullptr) continue;
    std::vector<std::string> names;
    for (std::size_t c = 0; c < known.size(); ++c) names.push_back(known.component(c).name);
    const std::string nearest = hlx::NearestText(set.String(i), names);
    return what + ": unknown component " + hlx::ShownName(set.String(i)) + " (" +
           (nearest.empty() ? "" : nearest + "; ") +
           "hlxrun --list-components lists the known names)";
  }
  return "";
}

std::string ComponentTwice(const std::string& what, const QV_StrSetValue& set) {
  if (set.SetSize() < 2) return "";
  std::vector<std::pair<std::string, std::string>> names;  // the property system's name, the name given
  for (int i = 0; i < set.SetSize(); ++i) names.emplace_back(KnownName(set.String(i)), set.String(i));
  for (std::size_t i = 1; i < names.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (hlx_stricmp(names[i].first.c_str(), names[j].first.c_str()) == 0)
        return what + ": " + names[j].second + " and " + names[i].second + " name one component, " + names[i].first +
               ", given twice: give it once";
  return "";
}

namespace {
// The component-list options and how each is read: names, a count (one
// integer, 0 or more), a switch, components of the list, or attributes.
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

// The entry of a table named name, in any case; null where none is.
template <class Entry, std::size_t n>
const Entry* Named(const Entry (&table)[n], const std::string& name) {
  for (const Entry& e : table)
    if (hlx_stricmp(e.name, name.c_str()) == 0) return &e;
  return nullptr;
}

// The texts of a set, separated by commas (and blanks, unless as given).
std::string Listed(const XJValue& set, const char* separator = ", ") {
  std::string out;
  for (int i = 0; i < set.SetSize(); ++i) out += (i == 0 ? "" : separator) + std::string(set.String(i));
  return out;
}

// A count's text as the host reads it (a sign and leading zeros taken): an
// integer, one past what any count holds above or below, or none.
enum class CountForm { integer, above, below, none };
CountForm ReadCount(std::string_view text, long long* count) {
  if (hlx::ReadInteger(std::string(text), count).empty()) return CountForm::integer;
  const std::string_view digits = text.substr(!text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return CountForm::none;
  return text.starts_with('-') ? CountForm::below : CountForm::above;
}

// The rule of a count: its range, from 0 to the budget.
std::string CountRule(const std::string& name) {
  return name + " is a count, one integer from 0 to " + std::to_string(hlx::PropertyBudget()) +
         " (the budget of properties, each thing counted needing one at least; --max-properties N raises the "
         "budget)";
}

// Why a count's text is refused: no integer, negative, or past the budget.
std::string CountProblem(const std::string& name, std::string_view text) {
  long long count = 0;
  switch (ReadCount(text, &count)) {
    case CountForm::none: return "not an integer (" + CountRule(name) + ")";
    case CountForm::above: return "too large: " + CountRule(name);
    case CountForm::below: return name + " is a count, which cannot be negative";
    case CountForm::integer: break;
  }
  if (count < 0) return name + " is a count, which cannot be negative";
  if (count > hlx::PropertyBudget())
    return name + " is a count past the budget of " + std::to_string(hlx::PropertyBudget()) +
           " properties, each thing counted needing one at least (--max-properties N raises the budget)";
  return "";
}

// Why an integer lies outside its type's bounds (a number past any integer too).
std::string BoundsProblem(const QV_INTEGERPARAMETER& integer, const std::string& path, const std::string& value,
                          CountForm form, long long given) {
  const bool bounded = integer.Lower() > INT_MIN || integer.Upper() < INT_MAX;
  const bool outside = (form == CountForm::integer && (given > integer.Upper() || given < integer.Lower())) ||
                       (bounded && (form == CountForm::above || form == CountForm::below));
  if (!outside) return "";
  return path + ": value rejected: " + hlx::ShownValue(value) + " (outside its bounds " + std::to_string(integer.Lower()) + " to " +
         std::to_string(integer.Upper()) + ")";
}

// The counts of a substream's PSDs, each divided into the global interval
// count's positions: at most kMostPsdPositions over the intervals.
struct PsdCount {
  const char* name;       // "PSDNC"
  const char* intervals;  // the global interval count, "NINTERVALSNC"
  const char* substream;  // "NC"
};
constexpr PsdCount kPsdCounts[] = {{"PSDNC", "NINTERVALSNC", "NC"}, {"PSDCI", "NINTERVALSCI", "CI"}};
constexpr long long kMostPsdPositions = 100000;

// The intervals of a PSD count's positions: the global's (at least 1).
long long PsdIntervals(const PsdCount& c) {
  const auto* global = dynamic_cast<const QV_INTEGERPARAMETER*>(hlx::FindGlobal(c.intervals));
  return global != nullptr && global->v() > 1 ? global->v() : 1;
}

// Why a PSD count is refused: no whole PSDs, or past a substream's positions.
std::string PsdProblem(const PsdCount& c, const std::string& path, const std::string& value, CountForm form,
                       long long given) {
  const long long intervals = PsdIntervals(c), most = kMostPsdPositions / intervals;
  const std::string rule = std::string(" (") + c.name + " is a count of " + c.substream + " PSDs, from 0 to " +
                           std::to_string(most) + ": their " + std::to_string(intervals) + " intervals each (" +
                           c.intervals + ") fill at most the " + std::to_string(kMostPsdPositions) +
                           " positions of a substream)";
  if (form == CountForm::below || (form == CountForm::integer && given < 0))
    return path + "=" + value + ": a count of PSDs cannot be negative" + rule;
  if (form == CountForm::above || (form == CountForm::integer && given > most))
    return path + "=" + value + ": past its limit of " + std::to_string(most) + rule;
  return "";
}

// The name of a property's own last segment ("NPOINTS" of "R.NPOINTS").
std::string LastName(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(dot + 1);
}
}  // namespace

std::string OptionProblem(const std::string& name, const QV_StrSetValue& members, const QV_StrSetValue& components) {
  const KnownOption* option = Named(kOptions, name);
  if (option == nullptr) {
    std::vector<std::string> names;
    for (const KnownOption& o : kOptions) names.emplace_back(o.name);
    const std::string nearest = hlx::NearestText(name, names);
    return "--option " + hlx::ShownName(name) + ": unknown option (" + (nearest.empty() ? "" : nearest + "; ") + "the options are " +
           Joined(names) + ")";
  }
  const std::string given = "--option " + name + "=" + Listed(members, ",") + ": ";
  switch (option->kind) {
    case OptionKind::Names:
    case OptionKind::Attributes: return "";
    case OptionKind::Count: {
      if (members.SetSize() != 1)
        return given + name + " is a count, one integer (" + std::to_string(members.SetSize()) + " members given)";
      const std::string_view text = members.String(0);
      if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        // A range, as --set gives a set of sites: named as --set names it.
        long long first = 0, last = 0;
        const bool range = ReadCount(text.substr(0, colon), &first) == CountForm::integer &&
                           ReadCount(text.substr(colon + 1), &last) == CountForm::integer;
        // The count that numbers the range's sites from 1 (none below 1).
        const long long most = std::max({first, last, 0LL});
        if (range)
          return given + "a range, not a count" +
                 (last < first ? " (the range " + std::string(text) + " ends below its start)" : "") + "; " + name +
                 " is a count, one integer from 0 up (" + name + "=" + std::to_string(most) +
                 (most == 0 ? " gives no sites)" : " numbers the sites 1 to " + std::to_string(most) + ")");
      }
      if (std::string why = CountProblem(name, text); !why.empty()) return given + why;
      return "";
    }
    case OptionKind::Switch: {
      std::vector<std::string> values;
      for (const char* value : option->values)
        if (value != nullptr) values.emplace_back(value);
      const bool one = members.SetSize() == 1;
      if (one && std::any_of(values.begin(), values.end(), [&](const std::string& v) {
            return hlx_stricmp(v.c_str(), members.String(0)) == 0;
          }))
        return "";
      const std::string nearest = one ? hlx::NearestText(members.String(0), values) : "";
      return given + (one ? "not a value of " + name : "one value, not " + std::to_string(members.SetSize())) +
             " (valid values: " + Joined(values) + (nearest.empty() ? "" : "; " + nearest) + ")";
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
  const KnownOption* option = Named(kOptions, name);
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
  const QV_Type* property = m_problem.Find(path);
  if (property == nullptr) return {nullptr, std::string(), spec};
  // A derivative is held where its variable is.
  const QV_Containable* instance = property;
  if (const auto* d = dynamic_cast<const QV_Derivative*>(property)) instance = d->Of();
  while (instance->Owner() != nullptr) instance = instance->Owner();
  return {instance, hlx::Problem::PathOf(property, instance), spec};
}

std::string SetsGiven::Twice(std::size_t i) {
  const Target mine = TargetOf(i);
  if (std::get<0>(mine) == nullptr) return "";
  const auto [first, added] = m_first.emplace(mine, i);
  if (added || first->second >= i) return "";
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
void Paths(const QV_Containable* object, const QV_Containable* top, std::vector<std::string>& out) {
  hlx::EachBelow(object, [&](QV_Type* child) { out.push_back(hlx::Problem::PathOf(child, top)); });
}
}  // namespace

std::string NoSuchProperty(const hlx::Problem& problem, const std::string& path) {
  std::string name = path;
  if (name.size() > 5 && hlx_stricmp(name.substr(name.size() - 5).c_str(), ".SPEC") == 0) name.resize(name.size() - 5);
  std::vector<std::string> paths;
  Paths(problem.Top(), problem.Top(), paths);
  std::string nearest = hlx::NearestText(name, paths);
  // Else a member of a sub-model by its own name (FLASHSMOOTHTOL, which
  // PFLASH2(1) holds), the nearest own names first.
  if (nearest.empty()) {
    std::vector<std::string> lastNames, members;
    for (const std::string& p : paths) lastNames.push_back(LastName(p));
    for (const std::string& near : hlx::NearestNames(LastName(name), lastNames))
      for (std::size_t i = 0; i < paths.size(); ++i)
        if (lastNames[i] == near && members.size() < 3) members.push_back(paths[i]);
    if (!members.empty()) nearest = "the nearest: " + Joined(members);
  }
  return "no property " + hlx::ShownName(path) +
         (nearest.empty() ? " (none has a name near it; a run without this --set lists the instance's properties "
                            "under \"Properties\")"
                          : " (" + nearest + ")");
}

namespace {
// The procedure routines' switches of the host's string type (no list of
// values), refused at --set as a switch's on every basis.
struct RoutineSwitch {
  const char* name;
  std::array<const char*, 2> values;
};
constexpr RoutineSwitch kRoutineSwitches[] = {
    {"RIGOR", {"DECANT", "FULL"}},
};

// Why a routines' switch is refused: given none of its values.
std::string SwitchProblem(const QV_Type* target, const std::string& path, const std::string& value) {
  const auto* text = dynamic_cast<const QV_STRINGPARAMETER*>(target);
  if (text == nullptr || text->QV_VALIDValue().SetSize() > 0) return "";
  const std::string name = LastName(path);
  for (const RoutineSwitch& s : kRoutineSwitches) {
    if (hlx_stricmp(s.name, name.c_str()) != 0) continue;
    for (const char* v : s.values)
      if (hlx_stricmp(v, value.c_str()) == 0) return "";
    const std::string nearest = hlx::NearestText(value, std::vector<std::string>(s.values.begin(), s.values.end()));
    return path + ": value rejected: " + hlx::ShownValue(value) + " (valid values: " + Joined(s.values) +
           (nearest.empty() ? "" : "; " + nearest) + ")";
  }
  return "";
}
}  // namespace

std::vector<std::string> RoutineSwitchValues(const std::string& name) {
  for (const RoutineSwitch& s : kRoutineSwitches)
    if (hlx_stricmp(s.name, name.c_str()) == 0) return {s.values.begin(), s.values.end()};
  return {};
}

std::string SetProblem(const hlx::Problem& problem, const std::string& path, const std::string& value) {
  if (std::string why = DerivativeProblem(problem, path, value); !why.empty()) return why;
  const QV_Type* target = problem.Find(path);
  if (target == nullptr) {
    const bool spec = path.size() > 5 && hlx_stricmp(path.substr(path.size() - 5).c_str(), ".SPEC") == 0;
    if (std::string why = UnmadeMember(problem, path, value); !why.empty()) return why;
    if (!spec || problem.Find(path.substr(0, path.size() - 5)) == nullptr) return NoSuchProperty(problem, path);
    return "";
  }
  if (std::string why = SwitchProblem(target, path, value); !why.empty()) return why;
  if (value.empty() && dynamic_cast<const QV_Set*>(target) != nullptr)
    return path + "=: an empty value for a set (give its members, or {} for the empty set)";
  const auto* integer = dynamic_cast<const QV_INTEGERPARAMETER*>(target);
  long long given = 0;
  const CountForm form = integer != nullptr ? ReadCount(value, &given) : CountForm::none;
  // A count (N...) that is no integer is the host's to refuse, as any.
  if (form == CountForm::none) return "";
  const std::string name = LastName(path);
  if (name.size() > 1 && (name[0] == 'N' || name[0] == 'n')) {
    // The bound its type gives it first: no budget would take a count past it.
    if (std::string why = BoundsProblem(*integer, path, value, form, given); !why.empty()) return why;
    if (std::string why = CountProblem(name, value); !why.empty()) return path + "=" + value + ": " + why;
  }
  if (const PsdCount* psd = Named(kPsdCounts, name))
    if (std::string why = PsdProblem(*psd, path, value, form, given); !why.empty()) return why;
  // Past any integer, the host names the range it takes.
  if (form == CountForm::integer && given >= INT_MIN && given <= INT_MAX)
    return BoundsProblem(*integer, path, value, CountForm::integer, given);
  return "";
}

std::pair<int, int> BoundsEnforced(const std::string& name, int lower, int upper) {
  if (const PsdCount* psd = Named(kPsdCounts, name))
    return {std::max(lower, 0), static_cast<int>(std::min<long long>(upper, kMostPsdPositions / PsdIntervals(*psd)))};
  if (name.size() > 1 && (name[0] == 'N' || name[0] == 'n'))
    return {std::max(lower, 0), static_cast<int>(std::min<long long>(upper, hlx::PropertyBudget()))};
  return {lower, upper};
}

namespace {
// The position of the bracket closing the one at text[open] (else the end).
std::size_t ClosingBracket(const std::string& text, std::size_t open) {
  std::size_t end = open;
  for (int depth = 0; end < text.size(); ++end)
    if ((depth += text[end] == '(' ? 1 : text[end] == ')' ? -1 : 0) == 0) break;
  return end;
}
}  // namespace

std::string CountsNamed(const std::string& message, const std::vector<std::string>& sets, const hlx::Problem& problem) {
  // The counts given (integer parameters named N...), the largest first.
  std::vector<std::pair<long long, std::string>> counts;
  for (const std::string& set : sets) {
    const std::size_t eq = set.find('=');
    const std::string path = set.substr(0, eq), name = LastName(path);
    long long given = 0;
    if (name.size() < 2 || (name[0] != 'N' && name[0] != 'n') ||
        dynamic_cast<const QV_INTEGERPARAMETER*>(problem.Find(path)) == nullptr ||
        ReadCount(set.substr(eq + 1), &given) != CountForm::integer)
      continue;
    counts.emplace_back(given, path);
  }
  std::sort(counts.rbegin(), counts.rend());
  if (counts.empty()) return message;
  const auto& [count, path] = counts.front();
  const std::string given = path + "=" + std::to_string(count);
  if (message.find("cannot take the value its statements give") != std::string::npos && count > hlx::kMaxSetMembers)
    return given + ": past its limit of " + std::to_string(hlx::kMaxSetMembers) + ", the most members of the set it " +
           "sizes (give " + path + " at most " + std::to_string(hlx::kMaxSetMembers) + "); " + message;
  if (const std::size_t over = message.find("over the budget of"); over != std::string::npos && count >= 2) {
    const long budget = hlx::PropertyBudget();
    const long share = budget / count;
    // The count leads, with the way out; the host's list of values given and
    // its word of the budget's option are left out, not said twice.
    std::string said = message;
    if (const std::size_t list = said.find(" (given ", over); list != std::string::npos)
      said.erase(list, ClosingBracket(said, list + 1) + 1 - list);
    const std::string option = " (--max-properties N raises the budget)";
    if (const std::size_t at = said.rfind(option); at != std::string::npos && at + option.size() == said.size())
      said.erase(at);
    return given + ": the " + std::to_string(count) + " things it counts have a share of " + std::to_string(share) +
           (share == 1 ? " property" : " properties") + " each of the budget of " + std::to_string(budget) +
           " properties, fewer than each needs (give " + path + " less, or raise the budget with --max-properties N); " +
           said;
  }
  return message;
}

std::string OptionsNamed(const std::string& message, const std::vector<std::string>& options) {
  const std::size_t over = message.find("over the budget of");
  if (over == std::string::npos) return message;
  std::string read;
  for (const std::string& option : options)
    if (hlx::OptionWasRead(option.substr(0, option.find('=')).c_str()))
      read += (read.empty() ? "" : ", ") + std::string("--option ") + option;
  if (read.empty()) return message;
  // Among the host's list of values given, else before its budget's word.
  std::string said = message;
  if (const std::size_t list = said.find(" (given ", over); list != std::string::npos)
    return said.insert(ClosingBracket(said, list + 1), ", " + read);
  const std::string option = " (--max-properties N raises the budget)";
  const std::size_t at = said.rfind(option);
  return said.insert(at == std::string::npos ? said.size() : at, " (given " + read + ")");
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

namespace {
// The sets given empty ("CFG.RXNSET={}"), their number and words ("the set
// given empty (...) may have left " + left + " (give it members)").
struct EmptySets {
  std::string given;
  std::size_t count = 0;
  std::string Said(const std::string& left) const {
    return (count == 1 ? "the set given empty (" : "the sets given empty (") + given + ") may have left " + left +
           " (give " + (count == 1 ? "it members" : "them members") + ")";
  }
};
EmptySets EmptySetsGiven(const hlx::Problem& problem, const std::vector<std::string>& sets) {
  EmptySets empty;
  for (const std::string& set : sets)
    if (const auto* members = dynamic_cast<const QV_Set*>(problem.Find(set.substr(0, set.find('='))));
        members != nullptr && members->v().SetSize() == 0) {
      empty.given += (empty.given.empty() ? "" : ", ") + set;
      ++empty.count;
    }
  return empty;
}
}  // namespace

void EmptySetsLeft(const hlx::Problem& problem, const std::vector<std::string>& sets, hlx::SolveReport* solved) {
  if (solved->equations == 0 || (solved->square && solved->inNoEquation.empty())) return;
  const EmptySets empty = EmptySetsGiven(problem, sets);
  if (empty.count == 0) return;
  const std::string left =
      solved->square ? "variables in no equation" : "the problem without the equations of its unknowns";
  if (solved->converged)
    Warn("converged, but " + empty.Said(left));
  else
    solved->message += "; " + empty.Said(left);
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
  // The switches given (not a structure reference, which selects nothing),
  // and the sets given empty, which leave a model no equation.
  std::string switches;
  for (const std::string& set : sets) {
    const QV_Type* target = problem.Find(set.substr(0, set.find('=')));
    if (dynamic_cast<const QV_STRINGPARAMETER*>(target) != nullptr &&
        dynamic_cast<const QV_GlobalStructureRefBase*>(target) == nullptr)
      switches += (switches.empty() ? "" : ", ") + set;
  }
  const EmptySets empty = EmptySetsGiven(problem, sets);
  if (switches.empty() && empty.count == 0) {
    hlx::Note("", "the model has no equations as it stands: nothing to solve");
    return;
  }
  std::string causes;
  if (empty.count != 0) causes = empty.Said("it none");
  if (!switches.empty())
    causes += (causes.empty() ? "" : "; ") + std::string("the switches given (") + switches +
              ") may have selected none; a switch without a list of valid values takes any text";
  Warn("the model has no equations, so nothing was solved: " + causes);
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
// The structure references in object and below: paths below top, names followed.
void References(const QV_Containable* object, const QV_Containable* top,
                std::vector<std::pair<std::string, std::string>>& out) {
  hlx::EachBelow(object, [&](QV_Type* child) {
    if (const auto* reference = dynamic_cast<const QV_GlobalStructureRefBase*>(child))
      out.emplace_back(hlx::Problem::PathOf(child, top), reference->String());
  });
}

// The inputs that name the --structure NAME=TYPE to the reference at path,
// where the model names it from an option ("": it does not).
std::string OptionNaming(const hlx::Problem& problem, const std::string& path, const std::string& structure) {
  const auto* reference = dynamic_cast<const QV_VarParam*>(problem.Find(path));
  const OptionNamed* named = OptionNamedReference(TypeOf(problem.Top()), path);
  if (reference == nullptr || named == nullptr || reference->IsUserAssigned() || reference->AssignmentCount() == 0)
    return "";
  return path + " is named by the model's own statements, " + named->prefix +
         " and the member of the component list's option " + named->option + ": give " +
         OptionNamedInputs(*named, structure.substr(0, structure.find('=')));
}
}  // namespace

std::string StructureNamedAsProperty(const hlx::Problem& problem, const std::string& type,
                                     const std::vector<std::string>& structures) {
  for (const std::string& structure : structures) {
    const std::string name = structure.substr(0, structure.find('=')), first = name.substr(0, name.find('.'));
    const QV_Type* property = problem.Top()->FindProperty(first.c_str());
    if (property == nullptr) continue;
    return "--structure " + structure + ": the structure's name " + name +
           (name.size() == first.size() ? " is also " : " begins with ") + type + "'s property " +
           hlx::Problem::PathOf(property, problem.Top()) + " (a " + property->KindName() +
           "), which a path reaches first, so no member of the structure (" + name +
           ".MEMBER) can be reached: give the structure another name";
  }
  return "";
}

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
    // The top model's own references, which its sub-models follow; one
    // that the model's own statements name from an option is given so.
    std::string paths, byOption;
    for (std::size_t i = 0; i < own; ++i)
      if (references[i].first.find('.') == std::string::npos) {
        const std::string said = OptionNaming(problem, references[i].first, structure);
        if (!said.empty()) byOption = said;
        else paths += (paths.empty() ? "" : ", ") + references[i].first;
      }
    if (paths.empty() && byOption.empty()) paths = references.front().first;
    const std::string set = paths.empty() ? "" : "set " + std::string(paths.find(',') == std::string::npos ? "" : "one of ") +
                                                     paths + " to it";
    Warn("--structure " + structure + ": no structure reference of " + type + " names " + name + " (" + set +
         (set.empty() || byOption.empty() ? "" : "; ") + byOption + "), so the structure changes nothing");
  }
}

namespace {
// The value given NAME in inputs (NAME=VALUE, in any case; "": none).
std::string GivenValue(const std::vector<std::string>& inputs, const std::string& name) {
  for (const std::string& input : inputs)
    if (const std::size_t eq = input.find('=');
        eq != std::string::npos && hlx_stricmp(input.substr(0, eq).c_str(), name.c_str()) == 0)
      return input.substr(eq + 1);
  return "";
}

// The members of option name in model's component list, as --option gives them.
std::string OptionGiven(QV_ModelType* model, const char* name) {
  const QV_COMPONENTLISTNAME* list = nullptr;
  if (const auto* m = dynamic_cast<const QV_GENERICMODEL*>(model)) list = &m->ComponentList;
  if (const auto* s = dynamic_cast<const QV_GENERICSTREAM*>(model)) list = &s->ComponentList;
  return list == nullptr ? "" : Listed(list->OptionArray()(name).v(), ",");
}

// Why model does not read the structure named from an option (set: the
// name its reference is given): the inputs given ("--option CHEMISTRY=CH
// and ..."), why ("MATERIALSTREAM reads its CHEMISTRY only with the options
// CHEMISTRY and TRUE-COMP=Yes (its TRUECOMPS is No)"), and what to give
// ("--option CHEMISTRY=CH --option TRUE-COMP=Yes --structure
// Chemistry.CH=CHEMISTRY"); false where it reads it.
struct Unread {
  std::string given, why, give;
  bool named = false;  // a structure was named, by the option or the reference
};
bool StructureUnread(const hlx::Problem& problem, QV_ModelType* model, const OptionNamed& named,
                     const std::string& set, Unread* out) {
  const auto* used = dynamic_cast<QV_STRINGPARAMETER*>(model->FindProperty(named.used));
  if (used == nullptr || hlx_stricmp(used->String(), "Yes") == 0) return false;
  const std::string at = PathBelow(problem, model);
  const std::string with = named.with, withName = with.substr(0, with.find('='));
  const std::string withGiven = OptionGiven(model, withName.c_str());
  std::string option = OptionGiven(model, named.option);
  if (hlx_stricmp(option.c_str(), "<none>") == 0) option.clear();  // the option's "no chemistry"
  const bool withOn = hlx_stricmp(withGiven.c_str(), with.substr(withName.size() + 1).c_str()) == 0;
  out->named = !option.empty() || !set.empty();
  for (const auto& [value, input] : {std::pair{option, "--option " + std::string(named.option)},
                                     std::pair{set, "--set " + at + named.reference},
                                     std::pair{withOn ? withGiven : "", "--option " + withName}})
    if (!value.empty()) out->given += (out->given.empty() ? "" : " and ") + input + "=" + value;
  // Both options given: the switch is what leaves it unread.
  const auto* where = dynamic_cast<QV_STRINGPARAMETER*>(model->FindProperty(named.where));
  const std::string switched = std::string(named.where) + " " + named.at;
  const bool bySwitch = !option.empty() && withOn && where != nullptr;
  out->why = TypeOf(model) + (at.empty() ? "" : " " + at.substr(0, at.size() - 1)) + " reads its " +
             named.structure + " only with the options " + named.option + " and " + with +
             (bySwitch ? " and " + switched + ", not " + where->String() : "") + " (its " + named.used + " is " +
             used->String() + ")";
  out->give = OptionNamedInputs(named, !option.empty() ? option : !set.empty() ? set : "NAME") +
              (bySwitch ? " at " + switched : "");
  return true;
}
}  // namespace

void WarnStructureNotUsed(const hlx::Problem& problem, const std::vector<std::string>& sets) {
  for (QV_ModelType* model : problem.Models()) {
    const OptionNamed* named = OptionNamedReference(TypeOf(model), "");
    const std::string at = PathBelow(problem, model);
    Unread unread;
    if (named == nullptr || !StructureUnread(problem, model, *named, GivenValue(sets, at + named->reference), &unread) ||
        unread.given.empty())
      continue;
    Warn(unread.given + ": " + unread.why + ", so " +
         (unread.named ? "the " + std::string(named->structure) + " given is not used" : "it changes nothing") +
         "; give " + unread.give);
  }
}

std::string UnmadeMember(const hlx::Problem& problem, const std::string& path, const std::string& value) {
  const std::size_t dot = path.rfind('.'), paren = path.find('(');
  const OptionNamed* named = OptionNamedReference(TypeOf(problem.Top()), "");
  Unread unread;
  if (named == nullptr || dot == std::string::npos || paren > dot ||
      hlx_stricmp(path.c_str() + dot + 1, named->reference) != 0 || problem.Find(path.substr(0, dot)) != nullptr ||
      problem.Find(path.substr(0, paren)) == nullptr || !StructureUnread(problem, problem.Top(), *named, value, &unread))
    return "";
  return "no property " + hlx::ShownName(path) + ": " + unread.why + ", and only then holds " + path.substr(0, dot) +
         ", which it hands its " + named->structure + " itself; give " + unread.give;
}

namespace {
// The last time the row keeps variable within bounds, to six digits (NaN:
// none): linear in the time, where it reaches bound; else (cycles past an
// int) the last before the run's, by halving.
double LastTimeWithin(const hlx::Problem& problem, int row, const QV_REALVARIABLE* variable, double bound, double time) {
  const auto at = [&](double t) { return RightSide(problem, row, variable, t); };
  const double value = at(time), at0 = at(0.0), at1 = at(1.0), at2 = at(2.0);
  const double slope = at1 - at0;
  const bool linear = std::fabs(at2 - 2.0 * at1 + at0) <= 1e-9 * std::fabs(at2) &&
                      (!std::isfinite(value) || std::fabs(at0 + slope * time - value) <= 1e-9 * std::fabs(value));
  const auto within = [&](double t) {
    const double v = at(t);
    return v >= variable->QV_LOWERValue() && v <= variable->QV_UPPERValue();
  };
  double last = linear && std::isfinite(slope) && slope != 0.0 ? (bound - at0) / slope : std::nan("");
  if (!linear && time > 0.0 && within(0.0)) last = EdgeOf(time, 0.0, within);
  if (!(last > 0.0) || !std::isfinite(last)) return std::nan("");
  const double scale = std::pow(10.0, 5.0 - std::floor(std::log10(last)));
  const double cut = std::floor(last * scale) / scale;
  return within(cut) ? cut : std::nan("");
}

// Why a cycled table's FRACTIME (CYCLE=Yes) lies past its bound: the cycles
// INT counts pass 2^31, where INT gives 0 and the fraction is the count;
// "" for another variable.
std::string CyclesPastAnInt(const QV_REALVARIABLE* variable, double value) {
  constexpr double kIntRange = 2147483648.0;  // 2^31, the first whole number past an int
  const QV_Containable* model = variable->Owner();
  const auto* cycle = model != nullptr ? dynamic_cast<const QV_STRINGPARAMETER*>(
                                             const_cast<QV_Containable*>(model)->FindProperty("CYCLE"))
                                       : nullptr;
  if (std::string(variable->Name()) != "FRACTIME" || cycle == nullptr || hlx_stricmp(cycle->String(), "Yes") != 0 ||
      !(value >= kIntRange))
    return "";
  return "the table has cycled " + hlx::NumberText(value, 3) + " times by then, past the 2^31 (" +
         hlx::NumberText(kIntRange) + ") whole cycles that INT counts (past them it gives 0, and FRACTIME is the " +
         "count itself); ";
}
}  // namespace

std::string TimePastBounds(hlx::Problem& problem, const std::string& type) {
  const double time = QV_REALVARIABLE::Time();
  // The rows of the values given (a failed build is the evaluation's).
  if (time == 0.0 || (problem.NeedsBuild() && problem.Build() != 0)) return "";
  for (int row = 0; row < static_cast<int>(problem.Rows().size()); ++row) {
    const QV_REALVARIABLE* variable = GivenByTime(problem, row);
    if (variable == nullptr) continue;
    const double value = RightSide(problem, row, variable, time);
    const double lower = variable->QV_LOWERValue(), upper = variable->QV_UPPERValue();
    // A value past every number is past its bounds, said alike.
    if (std::isnan(value) || (value >= lower && value <= upper)) continue;
    const bool below = value < lower;
    const double bound = below ? lower : upper;
    const std::string path = hlx::Problem::PathOf(variable, problem.Top());
    const double within = LastTimeWithin(problem, row, variable, bound, time);
    const std::string give = std::isnan(within) ? "give a time that keeps " + path + " within its bounds"
                                                : "give a time of at most " + hlx::NumberText(within);
    const std::string gives =
        std::isfinite(value) ? " = " + hlx::NumberText(value)
                             : " a value past the largest number, " +
                                   hlx::NumberText(std::copysign(std::numeric_limits<double>::max(), value)) + ",";
    return "--time " + hlx::NumberText(time) + ": " + type + "'s equation " +
           problem.Rows()[static_cast<std::size_t>(row)].label + " gives " + path + gives + " at that time, " +
           (below ? "below its lower" : "above its upper") + " bound " + hlx::NumberText(bound) +
           ", which no solve can pass: " + CyclesPastAnInt(variable, value) + give;
  }
  return "";
}

namespace {
// The arrays of a model's material by component (feed, flows) and their names.
struct MaterialArray {
  const char* name;
  const char* what;     // "composition"
  const char* is;       // its verb, "is" or "are"
  const char* each;     // "mole fraction"
  const char* give;     // the advice: values that make material
  std::array<const char*, 2> types{};  // only the models of these types, by the start of their names (none: any)
  // The switch making the flows ratios, the total given apart (a stream's
  // TOTFLOWSPEC, FR): a positive sum is a composition the model divides by
  // it (none: they are the material).
  const char* ratiosUnder = nullptr;
};
constexpr MaterialArray kMaterialArrays[] = {
    {"Z", "composition", "is", "mole fraction", "values that sum to 1"},
    {"ZR", "composition", "is", "mole fraction", "values that sum to 1"},
    {"ZMR", "composition", "is", "mass fraction", "values that sum to 1"},
    {"ZVLSTDR", "composition", "is", "standard-volume fraction", "values that sum to 1"},
    {"FCR", "component flows", "are", "flow", "a flow above 0", {}, "TOTFLOWSPEC"},
    {"FMCR", "component mass flows", "are", "flow", "a flow above 0", {}, "TOTFLOWSPEC"},
    {"FVLSTDCR", "component standard-volume flows", "are", "flow", "a flow above 0", {}, "TOTFLOWSPEC"},
    // A stream's concentrations, on Mole-Conc and Mass-Conc (no other's).
    {"C", "concentrations", "are", "concentration", "a concentration above 0", {"MATERIALSTREAM", "POLYMERSTREAM"}},
    {"CM", "mass concentrations", "are", "concentration", "a concentration above 0", {"MATERIALSTREAM", "POLYMERSTREAM"}},
};

// Whether the array's row applies to the model: any, or one of its types.
bool HoldsMaterialIn(const MaterialArray& material, const QV_ModelType* model) {
  if (material.types[0] == nullptr) return true;
  const std::string type = TypeOf(model);
  for (const char* t : material.types)
    if (t != nullptr && type.starts_with(t)) return true;
  return false;
}

// Whether the array's flows are ratios in the model (its switch on).
bool RatiosIn(const MaterialArray& material, QV_ModelType* model) {
  if (material.ratiosUnder == nullptr) return false;
  const auto* on = dynamic_cast<const QV_LOGICALPARAMETER*>(model->FindProperty(material.ratiosUnder));
  return on != nullptr && on->v();
}

// The least total of material the property system weighs: products of two
// amounts below it fall below the smallest normal number.
const double kLeastMaterial = std::sqrt(std::numeric_limits<double>::min());

// Ratios too small for a model's products of two are divided by their sum
// first, warned of with the values taken (given: "FCR sums to 1e-160 (FCR(A) = ...)").
void DivideRatios(const QV_Matrix& array, double total, const std::string& given) {
  std::string taken;
  for (QV_Type* element : array.ContainedObjects()) {
    auto* x = dynamic_cast<QV_REALVARIABLE*>(element);
    x->SetValue(x->NumericValue() / total);
    taken += (taken.empty() ? "" : ", ") + hlx::NumberText(x->NumericValue());
  }
  Warn(given + ", too little for the property system to weigh: they are ratios, the flow given apart, so each "
       "was divided by the sum, and the run takes " + taken + " (give ratios whose sum is " +
       hlx::NumberText(kLeastMaterial) + " or more to take them as given)");
}
}  // namespace

std::string NoMaterial(hlx::Problem& problem, const std::string& type) {
  // The models of the values given (a failed build is the solve's to report).
  if (problem.NeedsBuild() && problem.Build() != 0) return "";
  for (QV_ModelType* model : problem.Models())
    for (const MaterialArray& material : kMaterialArrays) {
      if (!HoldsMaterialIn(material, model)) continue;
      const auto* array = dynamic_cast<const QV_Matrix*>(model->FindProperty(material.name));
      if (array == nullptr || array->ContainedObjects().empty()) continue;
      std::string fixed;
      double total = 0.0;
      bool allFixed = true;
      for (const QV_Type* element : array->ContainedObjects()) {
        const auto* x = dynamic_cast<const QV_REALVARIABLE*>(element);
        allFixed = x != nullptr && !x->IsSolverVariable() && x->NumericValue() >= 0.0;
        if (!allFixed) break;
        total += x->NumericValue();
        fixed += (fixed.empty() ? "" : ", ") + hlx::Problem::PathOf(x, problem.Top()) + " = " +
                 hlx::NumberText(x->NumericValue());
      }
      if (!allFixed || !(total < kLeastMaterial)) continue;
      const std::string path = hlx::Problem::PathOf(array, problem.Top());
      if (total > 0.0 && RatiosIn(material, model)) {
        DivideRatios(*array, total, path + " sums to " + hlx::NumberText(total) + " (" + fixed + ")");
        continue;
      }
      const std::string given = type + "'s " + material.what + " " + path + " " + material.is + " fixed in every " + material.each +
                                ", at " + (total == 0.0 ? "0" : "a total of " + hlx::NumberText(total)) +
                                " (" + fixed + "): ";
      const std::string none = total == 0.0 ? "no material"
                                             : "too little material for the property system to weigh (it weighs a "
                                               "total of " + hlx::NumberText(kLeastMaterial) + " at least)";
      return given + none + ", which has no phases to find (a solve would end at a root of none); give " + path + " " +
             material.give;
    }
  return "";
}

namespace {
// "above its upper bound 1e+10", or below its lower one.
std::string PastBound(double value, double lower, double upper) {
  return value < lower ? "below its lower bound " + hlx::NumberText(lower)
                       : "above its upper bound " + hlx::NumberText(upper);
}

// The values given (fixed variables and real parameters), as the user
// named them; only a variable's value is tried in another's place.
using Given = std::vector<std::pair<QV_VarParam*, std::string>>;
QV_REALVARIABLE* VariableOf(const Given& given, std::size_t g) {
  return dynamic_cast<QV_REALVARIABLE*>(given[g].first);
}

// How a row is evaluated: by the host's expression, by its call (output,
// its first member, less the routine's value), or not (an alternative's).
enum class RowKind { expression, call, none };
RowKind KindOf(const hlx::Problem& problem, int row) {
  const hlx::Problem::RowInfo& info = problem.Rows()[static_cast<std::size_t>(row)];
  if (dynamic_cast<const QV_ModelExtensions*>(info.model) == nullptr) return RowKind::none;
  const hlx::EquationRecord& record = info.model->Equations()[static_cast<std::size_t>(info.index)];
  return record.procedure ? RowKind::call : record.alternative < 0 ? RowKind::expression : RowKind::none;
}

// The value a call's row gives its output as things stand (NaN: unevaluable).
double CallGives(hlx::Problem& problem, int row, const QV_REALVARIABLE& output) {
  std::vector<double> r;
  hlx::MessageHold hold;
  if (!problem.Residuals(r)) {
    hold.Drop();
    return std::nan("");
  }
  return output.NumericValue() - r[static_cast<std::size_t>(row)];
}

// How the checks solve a row for its unknown: to its root, past a bound too,
// by a slope over a step relative to the value; in a trial (Holds), again
// relative to the residual where that step is lost (1e-30, a range's end).
hlx::RowSolveOptions RootOptions(bool trial) {
  hlx::RowSolveOptions options;
  options.heldWithinBounds = false;
  options.slopeStep = hlx::RowSolveOptions::SlopeStep::relative;
  options.slopeByResidual = trial;
  return options;
}

// The row's root along v from its value (RootOptions; lost: relative to the
// residual too, X(72) = 1e+300 beside 0); NaN where none is found.
double RootAlong(const hlx::Problem& problem, int row, QV_REALVARIABLE& v, bool trial, bool lost = false) {
  return hlx::SolveRowFor(problem, row, &v, RootOptions(trial)) ||
                 (lost && hlx::SolveRowFor(problem, row, &v, RootOptions(true)))
             ? v.NumericValue()
             : std::nan("");
}

// What GivenForcePastBounds found: the cause said ("": none), the values given
// its chain started from (into given), the unknown put past its bound and that.
struct Forced {
  std::string cause;
  std::set<std::size_t> chain;
  std::string unknown;
  double bound = 0.0;
  bool above = false;
  // The unknowns the rows determined before it, their values, rows (its last).
  std::vector<std::pair<QV_REALVARIABLE*, double>> determined;
  std::vector<int> rows;
};

Forced GivenForcePastBounds(hlx::Problem& problem, const Given& given, bool trial);

// Whether given[g] at value leaves within bounds every unknown the fixed
// values determine from it (one others alone put past is theirs); *past:
// what is put past a bound.
bool Holds(hlx::Problem& problem, const Given& given, std::size_t g, double value, Forced* past = nullptr) {
  QV_REALVARIABLE* x = VariableOf(given, g);
  const double was = x->NumericValue();
  x->SetValue(value);
  Forced forced = GivenForcePastBounds(problem, given, true);
  x->SetValue(was);
  const bool holds = forced.cause.empty() || !forced.chain.contains(g);
  if (!holds && past != nullptr) *past = std::move(forced);
  return holds;
}

// The values tried in a range, ascending: its finite ends, 0, powers of ten within.
std::vector<double> ValuesTried(double from, double to) {
  std::vector<double> tried;
  for (const double end : {from, to})
    if (std::isfinite(end)) tried.push_back(end);
  if (from < 0.0 && to > 0.0) tried.push_back(0.0);
  for (int power = std::numeric_limits<double>::min_exponent10; power <= std::numeric_limits<double>::max_exponent10;
       ++power)
    for (const double sign : {-1.0, 1.0})
      if (const double p = sign * std::pow(10.0, power); p > from && p < to) tried.push_back(p);
  std::sort(tried.begin(), tried.end());
  tried.erase(std::unique(tried.begin(), tried.end()), tried.end());
  return tried;
}

// The first value of tried, from its start (or its end, backward), that
// holds, or NaN; *fails the last before it (NaN: none), *past what it does.
double FirstThatHolds(hlx::Problem& problem, const Given& given, std::size_t g, const std::vector<double>& tried,
                      bool backward, double* fails, Forced* past) {
  *fails = std::nan("");
  for (std::size_t i = 0; i < tried.size(); ++i) {
    const double value = tried[backward ? tried.size() - 1 - i : i];
    if (Holds(problem, given, g, value, past)) return value;
    *fails = value;
  }
  return std::nan("");
}

// x to digits significant digits, rounded up or down.
double Rounded(double x, int digits, bool up) {
  if (x == 0.0 || !std::isfinite(x)) return x;
  const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(x))) - (digits - 1));
  return (up ? std::ceil(x / unit) : std::floor(x / unit)) * unit;
}

// The figure for edge, the edge of the values that hold (up from it, or
// down): the fewest digits, 3 to 6, that say edge and hold (1995, 1e-05);
// else edge rounded toward them to as few as hold, each tried by holds.
std::string FigureThatHolds(double edge, bool up, const std::function<bool(double)>& holds) {
  for (int digits = 3; digits <= 6; ++digits) {
    const std::string text = hlx::NumberText(edge, digits);
    const double said = std::strtod(text.c_str(), nullptr);
    if (std::fabs(said - edge) <= 1e-9 * std::fabs(edge) && holds(said)) return text;
  }
  for (int digits = 3; digits <= 17; ++digits) {
    const std::string text = hlx::NumberText(Rounded(edge, digits, up), digits);
    if (holds(std::strtod(text.c_str(), nullptr))) return text;
  }
  return hlx::NumberText(edge);
}
// The figure of given[g]'s edge between fails and holds (EdgeOf), up from
// it or down; *past: what the nearest value that fails puts past.
std::string EdgeThatHolds(hlx::Problem& problem, const Given& given, std::size_t g, double fails, double holds,
                          bool up, Forced* past) {
  const double edge = EdgeOf(fails, holds, [&](double value) { return Holds(problem, given, g, value, past); });
  return FigureThatHolds(edge, up, [&](double value) { return Holds(problem, given, g, value); });
}

// "FR = 2e+08 is given, and with the other given values it makes FMR
// 1.7e+10, above its upper bound 1e+10": the chain putting path past.
std::string ChainMakes(const Given& given, const std::set<std::size_t>& chain, const std::string& path, double value,
                       double lower, double upper) {
  std::string values;
  std::size_t n = 0;
  for (const std::size_t g : chain)
    values += std::string(n++ == 0 ? "" : n == chain.size() ? " and " : ", ") + given[g].second + " = " +
              hlx::NumberText(given[g].first->NumericValue());
  return values + (chain.size() == 1 ? " is given, and with the other given values it makes "
                                     : " are given, and with the other given values they make ") +
         path + " " + hlx::NumberText(value, 3, value < lower ? lower : upper) + ", " + PastBound(value, lower, upper);
}

// The value of x, given in the row, at which the row, linear in it, puts v
// at bound (NaN: not linear, or outside x's bounds); v left at bound.
double LinearEstimate(const hlx::Problem& problem, int row, QV_REALVARIABLE* v, QV_REALVARIABLE* x, double bound) {
  const double at = x->NumericValue();
  v->SetValue(bound);
  const double r0 = problem.EvaluateRow(row);
  const double h = std::fabs(at) > 0.0 ? 1e-6 * std::fabs(at) : 1e-6;
  x->SetValue(at + h);
  const double slope = (problem.EvaluateRow(row) - r0) / h;
  const double limit = at - r0 / slope;
  x->SetValue(limit);
  const double left = problem.EvaluateRow(row);
  x->SetValue(at);
  const bool linear = std::isfinite(limit) && std::fabs(left) <= 1e-9 * std::fabs(r0);
  return linear && limit >= x->QV_LOWERValue() && limit <= x->QV_UPPERValue() ? limit : std::nan("");
}

// The most (or least) given[g] may be, from estimate (a row linear in it),
// moved inward until it holds: " (give FR at most 1.17e+08)"; "": none.
std::string LimitThatHolds(hlx::Problem& problem, const Given& given, std::size_t g, double estimate) {
  const QV_REALVARIABLE* x = VariableOf(given, g);
  const bool most = estimate < x->NumericValue();
  double fails = x->NumericValue(), holds = estimate;
  Forced past;
  if (!Holds(problem, given, g, estimate)) {
    const std::vector<double> tried =
        ValuesTried(most ? x->QV_LOWERValue() : estimate, most ? estimate : x->QV_UPPERValue());
    holds = FirstThatHolds(problem, given, g, tried, most, &fails, &past);
    if (std::isnan(holds)) return "";
  }
  return " (give " + given[g].second + (most ? " at most " : " at least ") +
         EdgeThatHolds(problem, given, g, fails, holds, !most, &past) + ")";
}

// The unknowns the fixed values determine row by row (hlx::RowsInTurn):
// the first past a bound, the values its chain started from, and outside a
// trial (Holds) the most (or least) one may be; the values stay as they are.
class ForcedPastBounds {
 public:
  ForcedPastBounds(hlx::Problem& problem, const Given& given, bool trial)
      : m_problem(problem), m_given(given), m_trial(trial), m_members(problem.Rows().size()) {
    for (std::size_t g = 0; g < given.size(); ++g) m_parameters = m_parameters || VariableOf(given, g) == nullptr;
    for (const hlx::PatternEntry& e : problem.Pattern()) {
      if (e.object == nullptr || e.row < 0 || static_cast<std::size_t>(e.row) >= m_members.size()) continue;
      auto& of = m_members[static_cast<std::size_t>(e.row)];
      if (std::find(of.begin(), of.end(), e.object) == of.end()) of.push_back(e.object);
    }
  }

  Forced Find() {
    if (m_given.empty()) return m_forced;
    std::vector<std::vector<QV_REALVARIABLE*>> unknownsOf(m_members.size());
    for (std::size_t row = 0; row < m_members.size(); ++row)
      for (const QV_VarParam* member : m_members[row])
        if (const auto* v = dynamic_cast<const QV_REALVARIABLE*>(member); v != nullptr && v->IsSolverVariable())
          unknownsOf[row].push_back(const_cast<QV_REALVARIABLE*>(v));
    hlx::RowsInTurn(unknownsOf, [this](int row, QV_REALVARIABLE* v) { return Visit(row, v); });
    if (!m_forced.cause.empty())
      for (std::size_t k = 0; k < m_before.size(); ++k) {
        QV_REALVARIABLE* v = m_before[k].first;
        if (k + 1 < m_before.size()) m_forced.determined.emplace_back(v, v->NumericValue());
        m_forced.rows.push_back(m_rowsSolved[k]);
      }
    for (auto it = m_before.rbegin(); it != m_before.rend(); ++it) it->first->SetValue(it->second);
    if (std::isfinite(m_estimate))
      m_forced.cause += LimitThatHolds(m_problem, m_given, *m_forced.chain.begin(), m_estimate);
    return m_forced;
  }

 private:
  // The row's one unknown v determined (a call's row gives its output alone),
  // its chain recorded; the walk stops where values given put it past a bound.
  hlx::RowTurn Visit(int row, QV_REALVARIABLE* v) {
    const RowKind kind = KindOf(m_problem, row);
    if (kind == RowKind::none || (kind == RowKind::call && v != m_members[static_cast<std::size_t>(row)].front()))
      return hlx::RowTurn::open;
    const double was = v->NumericValue();
    const double value =
        kind == RowKind::call ? CallGives(m_problem, row, *v) : RootAlong(m_problem, row, *v, m_trial, m_parameters);
    if (!std::isfinite(value)) return hlx::RowTurn::open;
    const bool past = value < v->QV_LOWERValue() || value > v->QV_UPPERValue();
    // A root past a bound determines v only where the row has none within
    // them (a row not linear in v may have one either side).
    const bool within = kind == RowKind::expression && past && RootWithinBounds(row, v);
    v->SetValue(within ? was : value);
    if (within) return hlx::RowTurn::open;
    m_before.emplace_back(v, was);
    m_rowsSolved.push_back(row);
    const std::set<std::size_t>& chain = ChainOf(row, v);
    if (chain.empty() || !past) return hlx::RowTurn::known;
    Past(row, kind, v, value, chain);
    return hlx::RowTurn::stop;
  }

  // Whether the row has a root along v within v's bounds, from either.
  bool RootWithinBounds(int row, QV_REALVARIABLE* v) const {
    const double lower = v->QV_LOWERValue(), upper = v->QV_UPPERValue();
    for (const double start : {lower, upper}) {
      if (!std::isfinite(start)) continue;
      v->SetValue(start);
      const double other = RootAlong(m_problem, row, *v, m_trial);
      if (other >= lower && other <= upper) return true;
    }
    return false;
  }

  // The values given v's chain starts from: the row's other members, and
  // their chains' (indices into given; one given twice is the first).
  const std::set<std::size_t>& ChainOf(int row, const QV_REALVARIABLE* v) {
    std::set<std::size_t>& chain = m_from[v];
    for (const QV_VarParam* member : m_members[static_cast<std::size_t>(row)]) {
      if (member == v) continue;
      if (const auto it = m_from.find(member); it != m_from.end()) chain.insert(it->second.begin(), it->second.end());
      for (std::size_t g = 0; g < m_given.size(); ++g)
        if (m_given[g].first == member) {
          chain.insert(g);
          break;
        }
    }
    return chain;
  }

  // v put past a bound by chain: what is found, and where that is one value
  // given, its estimate putting v at its bound: by the row, linear in it;
  // else up the chain in proportion (LimitThatHolds tries either).
  void Past(int row, RowKind kind, QV_REALVARIABLE* v, double value, const std::set<std::size_t>& chain) {
    const double lower = v->QV_LOWERValue(), upper = v->QV_UPPERValue();
    const std::string path = hlx::Problem::PathOf(v, m_problem.Top());
    m_forced.cause = ChainMakes(m_given, chain, path, value, lower, upper);
    m_forced.chain = chain;
    m_forced.unknown = path;
    m_forced.bound = value < lower ? lower : upper;
    m_forced.above = value > upper;
    const auto& of = m_members[static_cast<std::size_t>(row)];
    QV_REALVARIABLE* x = VariableOf(m_given, *chain.begin());
    if (m_trial || chain.size() != 1 || kind != RowKind::expression || x == nullptr) return;
    if (std::find(of.begin(), of.end(), x) != of.end()) {
      m_estimate = LinearEstimate(m_problem, row, v, x, m_forced.bound);
      return;
    }
    const double at = x->NumericValue(), proportional = at * m_forced.bound / value;
    if (std::isfinite(proportional) && (proportional > 0.0) == (at > 0.0) && proportional >= x->QV_LOWERValue() &&
        proportional <= x->QV_UPPERValue())
      m_estimate = proportional;
  }

  hlx::Problem& m_problem;
  const Given& m_given;
  const bool m_trial;
  bool m_parameters = false;  // whether a parameter is among the values given
  std::vector<std::vector<const QV_VarParam*>> m_members;  // each row's members, once each
  // Each unknown determined, its chain's values given, its value before.
  std::map<const QV_VarParam*, std::set<std::size_t>> m_from;
  std::vector<std::pair<QV_REALVARIABLE*, double>> m_before;
  std::vector<int> m_rowsSolved;  // the row each was determined by
  Forced m_forced;
  double m_estimate = std::nan("");  // the value given at which the row puts the unknown at its bound
};

Forced GivenForcePastBounds(hlx::Problem& problem, const Given& given, bool trial) {
  return ForcedPastBounds(problem, given, trial).Find();
}

// "PFLASH2(1).P's lower bound 1e-05": the bound a value given is put past.
std::string BoundOf(const Forced& past) {
  return past.unknown + "'s " + (past.above ? "upper" : "lower") + " bound " + hlx::NumberText(past.bound);
}

// "PFLASH2(1).P past its lower bound 1e-05".
std::string PastItsBound(const Forced& past) {
  return past.unknown + " past its " + (past.above ? "upper" : "lower") + " bound " + hlx::NumberText(past.bound);
}

// x's own bounds (ends), which the rows narrow neither, each solved at:
// where not converged, moved inward to the first of ValuesTried's 1st, 2nd,
// 4th, 8th, ... from that end that converges, then toward the end to three
// digits, rounded inward. *moved: whether one was; false: none converges.
bool EndsThatSolve(hlx::Problem& problem, QV_REALVARIABLE* x, std::string ends[2], bool* moved) {
  // Whether the run converges with x at value from the values as they stand, kept.
  const auto solves = [&](double value) {
    const std::vector<std::pair<QV_REALVARIABLE*, double>> start = UnknownValues(problem);
    const double was = x->NumericValue();
    x->SetValue(value);
    const bool converged = hlx::Solve(problem).converged;
    for (const auto& [v, at] : start) v->SetValue(at);
    x->SetValue(was);
    return converged;
  };
  const std::vector<double> tried =
      ValuesTried(std::strtod(ends[0].c_str(), nullptr), std::strtod(ends[1].c_str(), nullptr));
  for (const bool upper : {false, true}) {
    double fails = std::strtod(ends[upper].c_str(), nullptr), holds = std::nan("");
    // An infinite end is none of those tried, and no value to solve at.
    const std::size_t skip = std::isfinite(fails) ? 0 : 1;
    if (skip == 0 && solves(fails)) continue;
    for (std::size_t k = 1; k - skip < tried.size() && std::isnan(holds); k *= 2) {
      const double value = tried[upper ? tried.size() - 1 - (k - skip) : k - skip];
      (solves(value) ? holds : fails) = value;
    }
    if (std::isnan(holds)) return false;
    ends[upper] = FigureThatHolds(EdgeOf(fails, holds, solves, 1e-3), !upper, solves);
    *moved = true;
  }
  return true;
}

// The range for given[g], outside its own bounds: from each bound the first
// value that holds, moved until it just holds, and what holds it there (a
// stream's FR its FMR's upper bound), or where neither end narrows, its own
// bounds moved to where the run solves (EndsThatSolve); where none holds,
// that and what each bound puts past; "": no value tried solves.
std::string RangeThatHolds(hlx::Problem& problem, const Given& given, std::size_t g) {
  const QV_REALVARIABLE* x = VariableOf(given, g);
  const std::string& path = given[g].second;
  const double from = x->QV_LOWERValue(), to = x->QV_UPPERValue();
  const std::string own = hlx::NumberText(from) + " to " + hlx::NumberText(to);
  const std::vector<double> tried = ValuesTried(from, to);
  if (tried.empty()) return "no number lies within its own bounds " + own;
  std::string ends[2] = {hlx::NumberText(from), hlx::NumberText(to)};
  std::vector<Forced> held;  // what holds it at an end it was moved from
  for (const bool upper : {false, true}) {
    double fails = 0.0;
    Forced past;
    const double holds = FirstThatHolds(problem, given, g, tried, upper, &fails, &past);
    if (std::isnan(holds)) {
      Forced atFrom, atTo;
      Holds(problem, given, g, tried.front(), &atFrom);
      Holds(problem, given, g, tried.back(), &atTo);
      return "no value of " + path + " within its own bounds " + own + " holds with the other given values (at " +
             hlx::NumberText(tried.front()) + " it puts " + PastItsBound(atFrom) + ", at " +
             hlx::NumberText(tried.back()) + " " + PastItsBound(atTo) + "): change the values given with it";
    }
    if (std::isnan(fails)) continue;
    ends[upper] = EdgeThatHolds(problem, given, g, fails, holds, !upper, &past);
    held.push_back(past);
  }
  bool moved = false;
  if (held.empty() && !EndsThatSolve(problem, VariableOf(given, g), ends, &moved)) return "";
  if (held.empty() && !moved) return "give " + path + " from " + own;
  std::string by;
  if (held.size() == 2 && held[0].unknown == held[1].unknown && held[0].above != held[1].above) {
    // Its bounds in their order, whichever end of the range each holds.
    by = held[0].unknown + "'s bounds " + hlx::NumberText(std::min(held[0].bound, held[1].bound)) + " to " +
         hlx::NumberText(std::max(held[0].bound, held[1].bound));
  } else {
    for (const Forced& past : held) by += (by.empty() ? "" : " and ") + BoundOf(past);
  }
  return "give " + path + " from " + ends[0] + " to " + ends[1] + ": its own bounds are " + own +
         ", and with the other given values " +
         (moved ? "the run solves at these ends, not at the values tried beyond them (the runner solved it at each)"
                : "it is held there by " + by);
}
}  // namespace

std::vector<std::pair<QV_REALVARIABLE*, double>> UnknownValues(const hlx::Problem& problem) {
  std::vector<std::pair<QV_REALVARIABLE*, double>> values;
  std::set<const QV_VarParam*> seen;
  for (const hlx::PatternEntry& e : problem.Pattern()) {
    auto* v = const_cast<QV_REALVARIABLE*>(dynamic_cast<const QV_REALVARIABLE*>(e.object));
    if (v != nullptr && v->IsSolverVariable() && seen.insert(e.object).second) values.emplace_back(v, v->NumericValue());
  }
  return values;
}

namespace {
// The fixed real variables given, and with parameters the real parameters.
Given GivenValues(hlx::Problem& problem, const std::vector<std::string>& sets, bool parameters) {
  Given given;
  for (const std::string& set : sets) {
    const std::string path = set.substr(0, set.find('='));
    QV_Type* found = problem.Find(path);
    auto* x = dynamic_cast<QV_REALVARIABLE*>(found);
    if (auto* p = dynamic_cast<QV_REALPARAMETER*>(found); p != nullptr && parameters) given.emplace_back(p, path);
    if (x == nullptr || dynamic_cast<const QV_Derivative*>(x) != nullptr || x->IsSolverVariable()) continue;
    given.emplace_back(x, path);
  }
  return given;
}

// The first fixed value given outside its own bounds, with the range that holds.
std::string GivenOutsideItsBounds(hlx::Problem& problem, const Given& given) {
  for (std::size_t g = 0; g < given.size(); ++g) {
    const QV_REALVARIABLE* x = VariableOf(given, g);
    if (x == nullptr) continue;
    const std::string& path = given[g].second;
    const double value = x->NumericValue(), lower = x->QV_LOWERValue(), upper = x->QV_UPPERValue();
    if (value >= lower && value <= upper) continue;
    const std::string range = RangeThatHolds(problem, given, g);
    return path + " = " + hlx::NumberText(value) + " is given " + PastBound(value, lower, upper) +
           ", a value the run cannot take" + (range.empty() ? "" : " (" + range + ")");
  }
  return "";
}

// What judge says with the unknowns at start (a failed solve may end where
// nothing evaluates), the end put back after.
template <class Judge>
std::string JudgedAtStart(hlx::Problem& problem, const std::vector<std::pair<QV_REALVARIABLE*, double>>& start,
                          const Judge& judge) {
  const std::vector<std::pair<QV_REALVARIABLE*, double>> end = UnknownValues(problem);
  for (const auto& [v, value] : start) v->SetValue(value);
  std::string said = judge();
  for (const auto& [v, value] : end) v->SetValue(value);
  return said;
}
}  // namespace

std::string GivenPastBounds(hlx::Problem& problem, const std::vector<std::string>& sets,
                            const std::vector<std::pair<QV_REALVARIABLE*, double>>& start,
                            std::vector<std::string>* unsolved, bool parameters) {
  Forced determined;
  std::string cause = JudgedAtStart(problem, start, [&] {
    const Given given = GivenValues(problem, sets, parameters);
    const std::string outside = GivenOutsideItsBounds(problem, given);
    if (outside.empty()) determined = GivenForcePastBounds(problem, given, false);
    return outside.empty() ? determined.cause : outside;
  });
  // Rows holding before the cause are left holding (a failed solve may not).
  for (const auto& [v, value] : determined.determined) v->SetValue(value);
  if (unsolved == nullptr || determined.rows.empty()) return cause;
  const auto name = [&](int row) {
    const hlx::Problem::RowInfo& info = problem.Rows()[static_cast<std::size_t>(row)];
    return "row " + std::to_string(row) + " " + problem.RowLabel(row) +
           (info.model != problem.Top() ? " in " + hlx::Problem::PathOf(info.model, problem.Top()) : "");
  };
  std::erase_if(*unsolved, [&](const std::string& said) {
    return std::any_of(determined.rows.begin(), determined.rows.end() - 1,
                       [&](int row) { return said.starts_with(name(row) + ":"); });
  });
  const std::string broken = name(determined.rows.back()) + ":";
  std::erase_if(*unsolved, [&](const std::string& said) { return said.starts_with(broken); });
  unsolved->insert(unsolved->begin(), broken + " it holds only with " + PastItsBound(determined));
  return cause;
}

std::string FloorsOfAValueOutsideItsBounds(hlx::Problem& problem, const std::vector<std::string>& sets,
                                           const std::vector<std::pair<QV_REALVARIABLE*, double>>& start,
                                           hlx::SolveReport* solved) {
  if (!solved->converged || solved->heldToFloor.empty()) return "";
  const std::string cause =
      JudgedAtStart(problem, start, [&] { return GivenOutsideItsBounds(problem, GivenValues(problem, sets, false)); });
  if (cause.empty()) return "";
  solved->converged = false;
  solved->convergedBy = hlx::SolveReport::Rule::none;
  solved->message = "the solve ended where rows hold only to floors of the terms that value makes, which no state "
                    "within the other bounds meets";
  for (hlx::SolveAttempt& attempt : solved->attempts)
    if (attempt.ended == "converged") attempt.ended = "rows held only to their floors";
  solved->unsolvedEquations = std::move(solved->heldToFloor);
  solved->heldToFloor.clear();
  return cause;
}

namespace {
// The fractions a user gives that sum to 1: a property model's feed or
// single phase, a stream's on its bases (others', a driving force's, stay).
struct Fractions {
  const char* types;  // the types, by the start of their names
  std::array<const char*, 4> arrays;
};
constexpr Fractions kFractionArrays[] = {
    {"PROPS_", {"Z", "ZF", "X", "Y"}},
    {"MATERIALSTREAM", {"ZR", "ZMR", "ZVLSTDR"}},
    {"POLYMERSTREAM", {"ZR", "ZMR", "ZVLSTDR"}},
};
// How far a sum of fractions may lie from 1 and be taken as given.
constexpr double kSumTolerance = 1e-9;
}  // namespace

std::string Compositions(hlx::Problem& problem, const std::string& type) {
  if (problem.NeedsBuild() && problem.Build() != 0) return "";
  for (QV_ModelType* model : problem.Models()) {
    const std::string identity = TypeOf(model);
    for (const Fractions& kind : kFractionArrays) {
      if (!identity.starts_with(kind.types)) continue;
      for (const char* name : kind.arrays) {
        if (name == nullptr) continue;
        const auto* array = dynamic_cast<const QV_Matrix*>(model->FindProperty(name));
        if (array == nullptr || array->ContainedObjects().empty()) continue;
        const std::string path = hlx::Problem::PathOf(array, problem.Top());
        std::vector<QV_REALVARIABLE*> fixed;
        std::size_t elements = 0;
        double total = 0.0;
        for (QV_Type* element : array->ContainedObjects()) {
          auto* x = dynamic_cast<QV_REALVARIABLE*>(element);
          if (x == nullptr) continue;
          ++elements;
          if (x->IsSolverVariable()) continue;
          const double value = x->NumericValue();
          if (value < 0.0)
            return type + ": " + hlx::Problem::PathOf(x, problem.Top()) + " = " + hlx::NumberText(value) +
                   ": a fraction cannot be negative (give each element of " + path + " a value from 0 to 1, the " +
                   "elements summing to 1)";
          fixed.push_back(x);
          total += value;
        }
        // Only a whole composition given has a sum to hold to (fractions are
        // ratios); one of no material is NoMaterial's to refuse.
        if (elements == 0 || fixed.size() != elements || !(total > 0.0) || !std::isfinite(total) ||
            std::fabs(total - 1.0) <= kSumTolerance)
          continue;
        std::string given;
        for (QV_REALVARIABLE* x : fixed) {
          given += (given.empty() ? "" : ", ") + hlx::Problem::PathOf(x, problem.Top()) + " = " +
                   hlx::NumberText(x->NumericValue());
          x->SetValue(x->NumericValue() / total);
        }
        const std::string taken =
            Joined(fixed, ", ", [](const QV_REALVARIABLE* x) { return hlx::NumberText(x->NumericValue()); });
        Warn(path + " sums to " + hlx::NumberText(total) + ", not 1 (" + given + "): each fraction was divided by " +
             "the sum, and the run takes " + taken + " (give fractions that sum to 1 to take them as given)");
      }
    }
  }
  return "";
}

namespace {
// A stream's concentrations on the basis fixing them, and the warning's name.
struct ConcentrationBasis {
  const char* basis;      // COMPBASIS
  const char* array;      // "C"
  const char* unit;       // "kmol/m3"
  const char* density;    // "molar density"
  const char* fractions;  // the fractions they give, "mole fractions ZN"
  const char* frac;       // the basis of fractions to give them on
  bool mass;              // of mass, each component's over its molar mass in moles
};
constexpr ConcentrationBasis kConcentrationBases[] = {
    {"Mole-Conc", "C", "kmol/m3", "molar density", "mole fractions ZN", "Mole-Frac", false},
    {"Mass-Conc", "CM", "kg/m3", "mass density", "mass fractions ZMN", "Mass-Frac", true},
};
// The molar volume (m3/kmol) of z at T (C) and P (bar) in the phases
// VALIDPHASES allows, by the property system's flash; NAN where none.
double MixtureVolume(const propsys::System& system, const std::string& phases, double t, double p,
                     const std::vector<double>& z) {
  const auto inverse = [](propsys::Status st, const propsys::Value& v) {
    return st == propsys::Status::ok && v.value > 0.0 ? 1.0 / v.value : NAN;
  };
  propsys::Value v;
  const auto volume = [&](propsys::Phase phase, const std::vector<double>& x) {
    return inverse(system.property(propsys::Property::molar_density, phase, t, p, x, v, false), v);
  };
  const auto is = [&](const char* name) { return hlx_stricmp(phases.c_str(), name) == 0; };
  if (is("Vapor-Only")) return volume(propsys::Phase::vapour, z);
  if (is("Liquid-Only")) return volume(propsys::Phase::liquid, z);
  if (is("Solid-Only"))
    return inverse(system.solid_property(propsys::Property::molar_density, t, p, z, v, false), v);
  if (is("Vapor-Liquid")) {
    propsys::Flash2 f;
    if (system.flash2(propsys::Spec::tp, t, p, z, f, false) != propsys::Status::ok) return NAN;
    return (f.vf > 0.0 ? f.vf * volume(propsys::Phase::vapour, f.y) : 0.0) +
           (f.vf < 1.0 ? (1.0 - f.vf) * volume(propsys::Phase::liquid, f.x) : 0.0);
  }
  // Free water or two liquids beside the vapour (maybe absent).
  const bool decant = is("Vapor-Liquid-FreeWater") || is("Liquid-FreeWater");
  if (!decant && !is("Vapor-Liquid-Liquid")) return NAN;
  propsys::System flashing = system;
  if (decant && flashing.choose_water("WATER") != propsys::Status::ok) return NAN;
  propsys::Flash3 f;
  if (flashing.flash3(propsys::Spec::tp, t, p, z, decant ? propsys::Rigor::decant : propsys::Rigor::full,
                      propsys::LiquidId::density, {}, f, false) != propsys::Status::ok)
    return NAN;
  const double lf1 = 1.0 - f.vf - f.lf2;
  return (f.vf > 0.0 ? f.vf * volume(propsys::Phase::vapour, f.y) : 0.0) +
         (lf1 > 0.0 ? lf1 * volume(propsys::Phase::liquid, f.x1) : 0.0) +
         (f.lf2 > 0.0 ? f.lf2 * volume(propsys::Phase::liquid, f.x2) : 0.0);
}
}  // namespace

void WarnConcentrations(const hlx::Problem& problem, const QV_StrSetValue& components, bool reached) {
  const std::vector<std::string> names = Texts(components);
  propsys::System system;
  bool made = false, tried = false;
  for (QV_ModelType* model : problem.Models()) {
    const std::string type = TypeOf(model);
    if (!type.starts_with("MATERIALSTREAM") && !type.starts_with("POLYMERSTREAM")) continue;
    const auto* basis = dynamic_cast<const QV_STRINGPARAMETER*>(model->FindProperty("COMPBASIS"));
    const ConcentrationBasis* kind = nullptr;
    for (const ConcentrationBasis& b : kConcentrationBases)
      if (basis != nullptr && hlx_stricmp(basis->String(), b.basis) == 0) kind = &b;
    auto* array = kind != nullptr ? dynamic_cast<QV_Containable*>(model->FindProperty(kind->array)) : nullptr;
    const auto* t = dynamic_cast<const QV_REALVARIABLE*>(model->FindProperty("T"));
    const auto* p = dynamic_cast<const QV_REALVARIABLE*>(model->FindProperty("P"));
    if (array == nullptr || t == nullptr || p == nullptr || names.empty()) continue;
    // A given T and P are judged before the solve; one it reached, after.
    const bool given = !t->IsSolverVariable() && !p->IsSolverVariable();
    if (given == reached) continue;
    // The mixture of the concentrations' proportions, in mole fractions.
    if (!tried) {
      tried = true;
      made = propsys::System::make(names, system) == propsys::Status::ok;
    }
    if (!made) return;
    std::vector<double> z(names.size(), 0.0);
    double total = 0.0, moles = 0.0, mass = 0.0;
    std::string list;
    bool all = true;
    for (std::size_t i = 0; i < names.size() && all; ++i) {
      const auto* c = dynamic_cast<const QV_REALVARIABLE*>(array->FindProperty(names[i].c_str()));
      all = c != nullptr && !c->IsSolverVariable() && std::isfinite(c->fv()) && c->fv() >= 0.0;
      if (!all) break;
      const double mw = system.component(i).molar_mass;
      z[i] = kind->mass ? (mw > 0.0 ? c->fv() / mw : NAN) : c->fv();
      total += c->fv();
      list += (list.empty() ? "" : ", ") + hlx::Problem::PathOf(c, problem.Top()) + " = " + hlx::NumberText(c->fv());
    }
    if (!all || !(total > 0.0) || !std::isfinite(total)) continue;
    moles = std::accumulate(z.begin(), z.end(), 0.0);
    if (!(moles > 0.0) || !std::isfinite(moles)) continue;
    for (std::size_t i = 0; i < z.size(); ++i) {
      z[i] /= moles;
      mass += z[i] * system.component(i).molar_mass;
    }
    const auto* phases = dynamic_cast<const QV_STRINGPARAMETER*>(model->FindProperty("VALIDPHASES"));
    const double volume = MixtureVolume(system, phases != nullptr ? phases->String() : "Vapor-Liquid", t->fv(),
                                        p->fv(), z);
    if (!(volume > 0.0) || !std::isfinite(volume)) continue;
    const double density = (kind->mass ? mass : 1.0) / volume;
    const double sum = total / density;
    if (SumsToOne(sum)) continue;
    const std::string path = hlx::Problem::PathOf(array, problem.Top());
    const std::string scaled = Joined(names, ", ", [&](const std::string& name) {
      const auto* c = dynamic_cast<const QV_REALVARIABLE*>(array->FindProperty(name.c_str()));
      return hlx::Problem::PathOf(c, problem.Top()) + " = " + hlx::NumberText(c->fv() / sum);
    });
    Warn(type + ": " + path + " sums to " + hlx::NumberText(total) + " " + kind->unit + " (" + list +
         "), while the mixture of these proportions has a " + kind->density + " of " + hlx::NumberText(density) +
         " " + kind->unit + " at " + (given ? "" : "the T and P the solve reached, ") + "T " +
         hlx::NumberText(t->fv()) + " C and P " + hlx::NumberText(p->fv()) + " bar: the concentrations give " +
         kind->fractions + " that sum to " + hlx::NumberText(sum) + ", not 1, and the stream takes them as they " +
         "are (give concentrations that sum to its " + kind->density + ", " + scaled + ", or the composition on " +
         "COMPBASIS=" + kind->frac + ")");
  }
}

void WarnReplaced(const hlx::Problem& problem, const std::string& type, const std::vector<std::string>& sets) {
  for (const std::string& set : sets) {
    const std::string path = set.substr(0, set.find('='));
    const auto* target = dynamic_cast<const QV_VarParam*>(problem.Find(path));
    // A user's value stays until a prevailing assignment replaces it.
    if (target == nullptr || target->IsUserAssigned() || target->AssignmentCount() == 0) continue;
    Warn("--set " + set + ": " + type + "'s own statements replaced it (" + path + " is " + target->ValueText() +
         "), so it changes nothing");
  }
}

}  // namespace hlxrun
