#include "checks.h"

#include "hlxexp/messages.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "hlxexp/array.h"
#include "hlxexp/global.h"
#include "hlxexp/parameter.h"
#include "hlxexp/procedure.h"
#include "hlxexp/session.h"
#include "hlxexp/type.h"
#include "hlxexp/variable.h"
#include "propsys/propsys.h"

namespace hlxrun {

std::string Readable(const std::string& message) {
  std::string out;
  out.reserve(message.size() < 4096 ? message.size() : 4096);
  std::size_t start = 0;
  while (start < message.size()) {
    std::size_t end = message.find_first_of(" \t\n", start);
    if (end == std::string::npos) end = message.size();
    const std::size_t length = end - start;
    if (length > kEchoLimit)
      out.append(message, start, kEchoLimit).append("... (" + std::to_string(length) + " characters)");
    else
      out.append(message, start, length);
    if (end < message.size()) out += message[end];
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

std::string Explained(const std::string& said, const std::string& type) {
  const std::string message = KeysNamed(said);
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

std::string AddMembers(const std::string& list, const std::string& what, QV_StrSetValue* set) {
  if (list.empty()) return what + ": an empty list";
  for (std::size_t start = 0; start <= list.size();) {
    std::size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    const std::string name = list.substr(start, comma - start);
    if (name.empty()) return what + ": an empty name in " + list;
    if (name.front() == ' ' || name.back() == ' ') return what + ": a name with spaces around it: \"" + name + "\"";
    if (set->Contains(name.c_str())) return what + ": " + name + " given twice";
    *set += name.c_str();
    start = comma + 1;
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
bool Integer(const std::string& text, long long* out) { return hlx::ReadInteger(text, out).empty(); }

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
      if (!Integer(members.String(0), &count))
        return given + "not an integer (" + name + " is a count, one integer from 0 up)";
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
  if (what == "--library" && inputs.size() > 1)
    return "--library given twice (" + inputs[0] + ", then " + inputs[1] + "): give one library";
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

std::string SetTwice(const hlx::Problem& problem, const std::vector<std::string>& sets, std::size_t i) {
  // The property a --set names, its specification apart.
  const auto target = [&](const std::string& set) {
    std::string path = set.substr(0, set.find('='));
    const bool spec = path.size() > 5 && hlx_stricmp(path.substr(path.size() - 5).c_str(), ".SPEC") == 0;
    if (spec) path.resize(path.size() - 5);
    return std::pair{problem.Find(path), spec};
  };
  const auto mine = target(sets[i]);
  if (mine.first == nullptr) return "";
  for (std::size_t j = 0; j < i; ++j)
    if (target(sets[j]) == mine)
      return "--set " + sets[i] + ": " + sets[i].substr(0, sets[i].find('=')) + " is given twice (--set " + sets[j] +
             " before): give each value once";
  return "";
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

std::string SetProblem(const hlx::Problem& problem, const std::string& path, const std::string& value) {
  if (std::string why = DerivativeProblem(problem, path, value); !why.empty()) return why;
  const QV_Type* target = problem.Find(path);
  if (target == nullptr) return "";
  if (dynamic_cast<const QV_INTEGERPARAMETER*>(target) != nullptr) {
    const std::string name = LastName(path);
    long long count = 0;
    if (name.size() > 1 && (name[0] == 'N' || name[0] == 'n') && Integer(value, &count)) {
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

}  // namespace hlxrun
