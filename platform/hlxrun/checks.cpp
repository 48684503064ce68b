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
#include "hlxexp/parameter.h"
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

std::string TimeProblem(double time) {
  const std::string shown = hlx::NumberText(time);
  if (!std::isfinite(time)) return "--time " + shown + ": the time must be a finite number";
  if (time < 0) return "--time " + shown + ": the time cannot be negative (a run starts at 0)";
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
// of names, or a count (one integer, 0 or more).
enum class OptionKind { Names, Count };
struct KnownOption {
  const char* name;
  OptionKind kind;
};
constexpr KnownOption kOptions[] = {
    {"CATA-ATT", OptionKind::Names},  {"Catalyst", OptionKind::Names}, {"CHEMISTRY", OptionKind::Names},
    {"POLY-ATT", OptionKind::Names},  {"Polymer", OptionKind::Names},  {"Segments", OptionKind::Names},
    {"SITES", OptionKind::Count},     {"SUBSTREAM-NAMES", OptionKind::Names}, {"TRUE-COMP", OptionKind::Names},
};

bool Integer(std::string_view text, long long* out) {
  auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return status == std::errc() && end == text.data() + text.size();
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

std::string OptionProblem(const std::string& name, const QV_StrSetValue& members) {
  for (const KnownOption& option : kOptions) {
    if (hlx_stricmp(option.name, name.c_str()) != 0) continue;
    if (option.kind == OptionKind::Names) return "";
    long long count = 0;
    if (members.SetSize() != 1 || !Integer(members.String(0), &count))
      return "--option " + name + ": a count, one integer (" + std::to_string(members.SetSize()) + " members given)";
    if (count < 0) return "--option " + name + "=" + members.String(0) + ": a count cannot be negative";
    if (count > hlx::PropertyBudget()) return "--option " + name + "=" + members.String(0) + ": " + PastBudget();
    return "";
  }
  std::string known;
  for (const KnownOption& option : kOptions) known += (known.empty() ? "" : ", ") + std::string(option.name);
  return "--option " + name + ": unknown option (the options are " + known + ")";
}

std::string SetProblem(const hlx::Problem& problem, const std::string& path, const std::string& value) {
  const QV_Type* target = problem.Find(path);
  if (target == nullptr) return "";
  if (dynamic_cast<const QV_INTEGERPARAMETER*>(target) != nullptr) {
    const std::string name = LastName(path);
    long long count = 0;
    if (name.size() > 1 && (name[0] == 'N' || name[0] == 'n') && Integer(value, &count)) {
      if (count < 0) return path + "=" + value + ": " + name + " is a count, which cannot be negative";
      if (count > hlx::PropertyBudget()) return path + "=" + value + ": " + name + " is a count " + PastBudget();
    }
    return "";
  }
  const auto* set = dynamic_cast<const QV_Set*>(target);
  if (set == nullptr || set->v().ValueType() == XJValue::kTextSet) return "";
  // The ranges first:last of an integer set, between commas (braces and
  // blanks aside).
  for (std::size_t start = 0; start < value.size();) {
    std::size_t comma = value.find(',', start);
    if (comma == std::string::npos) comma = value.size();
    std::string member = value.substr(start, comma - start);
    std::erase_if(member, [](char c) { return c == '{' || c == '}' || c == ' '; });
    const std::size_t colon = member.find(':');
    long long first = 0, last = 0;
    if (colon != std::string::npos && Integer(std::string_view(member).substr(0, colon), &first) &&
        Integer(std::string_view(member).substr(colon + 1), &last) && last < first)
      return path + "=" + value + ": the range " + member + " ends below its start (write first:last, first <= last)";
    start = comma + 1;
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

}  // namespace hlxrun
