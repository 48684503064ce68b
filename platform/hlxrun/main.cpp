// hlxrun: the stand-in host's runner. Loads a model library, creates one
// instance of a type, drives it through the host's passes and prints what
// the host sees, as text or as one JSON object. Here: the run's steps, the
// modes other than a run's and the refusal that ends a run.
#include <algorithm>
#include <charconv>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "advice.h"
#include "arguments.h"
#include "basalt/generic.h"
#include "catalogue.h"
#include "checks.h"
#include "columns.h"
#include "describe.h"
#include "escaping.h"
#include "flashcheck.h"
#include "hlxexp/array.h"
#include "hlxexp/budget.h"
#include "hlxexp/global.h"
#include "hlxexp/messages.h"
#include "hlxexp/names.h"
#include "hlxexp/procedure.h"
#include "hlxexp/progress.h"
#include "hlxexp/script.h"
#include "hlxexp/session.h"
#include "hlxexp/solver.h"
#include "hlxexp/structure.h"
#include "output.h"
#include "progress.h"
#include "propsys/propsys.h"
#include "report.h"
#include "start_values.h"
#include "whole_state.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

#ifndef HLXRUN_VERSION
#define HLXRUN_VERSION "unknown"
#endif

namespace {

using hlxrun::JsonText;
using hlxrun::Line;
using hlxrun::Run;
using hlxrun::Shown;

// The host's solver options: nothing is configured here.
class NoOptions : public HLXOptionsHandler {
 public:
  int Request(int, int*, double*, const char**) override { return -1; }
};

using Json = nlohmann::ordered_json;

// Whether errors are written as JSON (--json).
bool g_json = false;
// The type run, which the messages about the instance name.
std::string g_type;

// The refusal a run's output carries (with --json, on standard output):
// said on standard error too when that output is lost.
std::string g_refusal;

// The line of progress of the run (hlxrun::ProgressInForce) is erased
// before the result or a refusal is written.
using hlxrun::ClearProgress;
// Says on the line of progress what the run does now ("" for the type:
// the type's name leads).
void SayProgress(const std::string& what) { hlxrun::SayProgress((g_type.empty() ? "" : g_type + ": ") + what); }

// The system's refusals of an allocation so far. A model or a step of the
// host that meets one may answer only that it failed, or read what it could
// not make as another fault: a run that fails after one says the memory
// ran short (g_memoryShort), whatever its step said.
long g_refusals = 0;
std::string g_memoryShort;
void CountRefusal() {
  ++g_refusals;
  throw std::bad_alloc();
}

// What an error writes: with --json the object {"error": message,
// "messages": [...]} for standard output, else a line for standard error.
std::string ErrorText(const std::string& message, const Json& messages) {
  return g_json ? JsonText(Json{{"error", message}, {"messages", messages}}) + "\n" : "hlxrun: " + message + "\n";
}

// An error, after the run's messages on standard error. Exit status 2.
int Fail(const std::string& given) {
  ClearProgress();
  const std::string message = hlxrun::Readable(g_refusals > 0 && !g_memoryShort.empty() ? g_memoryShort : given);
  g_refusal = message;
  hlxrun::WriteMessages(g_type, message);
  std::fputs(ErrorText(message, g_json ? hlxrun::MessagesJson(g_type, message) : Json()).c_str(),
             g_json ? stdout : stderr);
  return 2;
}

// Where the memory ran short inside a destructor (the JSON library's
// destructors allocate as they take a container apart), which ends the
// program: the error said as Fail says it, in words made before the run.
std::string g_lastWords;
std::terminate_handler g_terminate = nullptr;
[[noreturn]] void EndShortOfMemory() {
  const std::exception_ptr thrown = std::current_exception();
  try {
    if (thrown && !g_lastWords.empty()) std::rethrow_exception(thrown);
  } catch (const std::bad_alloc&) {
    std::fputs(g_lastWords.c_str(), g_json ? stdout : stderr);
    std::fflush(nullptr);
    std::_Exit(2);
  } catch (...) {
  }
  if (g_terminate != nullptr) g_terminate();
  std::abort();
}

// The command line after the program, which the check of a flash runs
// again to try a start or a basis before it advises them.
std::vector<std::string> g_arguments;

// How the check of a flash tries its advice: this program on the command
// line (none within such a trial).
hlxrun::FlashRerun FlashTrials() {
  if (std::getenv("HLXRUN_FLASH_TRIAL") != nullptr) return {"", {}, "this run is itself a trial of advice"};
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {"", {}, "the runner cannot find its own program (" + error.message() + ")"};
  return {self.string(), g_arguments, ""};
}

const char* const kComponentsHint = "hlxrun --list-components lists the known names";

// The property system's components, one a line, or as a JSON list.
int ListComponents(bool json) {
  const propsys::Database& data = propsys::Database::builtin();
  Json names = Json::array();
  for (std::size_t i = 0; i < data.size(); ++i) names.push_back(data.component(i).name);
  if (json)
    std::puts(JsonText(names).c_str());
  else
    for (const auto& name : names) std::printf("%s\n", name.get<std::string>().c_str());
  return 0;
}

// The components of a list the property system knows, under the names it
// knows them by (the letters as --list-components gives them): the
// elements of the arrays over the list are printed by these names.
QV_StrSetValue KnownNames(const QV_StrSetValue& given) {
  if (given.SetSize() == 0) return given;
  QV_StrSetValue names;
  for (int i = 0; i < given.SetSize(); ++i) names += hlxrun::KnownName(given.String(i)).c_str();
  return names;
}

// Calls use with the component list of object and of every model, stream,
// structure and port in it.
template <typename Use>
void ForEachComponentList(QV_Containable* object, const Use& use) {
  const auto of = [&](QV_Containable* o) {
    if (auto* model = dynamic_cast<QV_GENERICMODEL*>(o)) use(model->ComponentList);
    if (auto* stream = dynamic_cast<QV_GENERICSTREAM*>(o)) use(stream->ComponentList);
    if (auto* structure = dynamic_cast<QV_GENERICSTRUCTURE*>(o)) use(structure->ComponentList);
    if (auto* port = dynamic_cast<QV_GENERICPORT*>(o); port != nullptr && o != object) use(port->ComponentList);
  };
  of(object);
  hlx::EachBelow(object, of);
}

// The host gives each reaction model its configuration's position in the
// configuration models (ICFG, which no model assigns): the runner's
// instances have one configuration, at position 1. Appends the paths of
// those ICFG parameters to paths.
void ConfigurationIndices(const QV_Containable* object, const QV_Containable* top, std::vector<std::string>& paths) {
  hlx::EachBelow(object, [&](QV_Type* child) {
    if (dynamic_cast<QV_INTEGERPARAMETER*>(child) != nullptr && std::string_view(child->Name()) == "ICFG")
      paths.push_back(hlx::Problem::PathOf(child, top));
  });
}

// The host gives the instance, and every model and port in it, the
// instance's component list.
void UseComponentList(QV_Containable* object, const QV_StrSetValue& components,
                      const std::vector<std::pair<std::string, QV_StrSetValue>>& options) {
  ForEachComponentList(object, [&](QV_COMPONENTLISTNAME& list) {
    QV_Value value(components, 1);
    list.AssignAlways(&value);
    for (const auto& [name, set] : options) list.OptionArray().SetOption(name.c_str(), set);
  });
}

// What to do about a damaged library file, said wherever one is refused.
const char* const kDamagedLibraryAdvice = "give the path of a whole copy of it: build or install the library again";

// The refusal of a library whose types cannot be listed (--list,
// --version): a file whose section table is damaged loads, and only the
// list of its exports shows the damage. The error's leading file name,
// which the refusal names already, is left out.
std::string UnlistedTypes(const hlx::Library& library, const Run& run, std::string error) {
  for (const std::string& file : {library.Path(), run.library})
    if (error.starts_with(file + ": ")) {
      error.erase(0, file.size() + 2);
      break;
    }
  if (error == "cannot be read") return "cannot list the types of " + run.Library() + ": the file cannot be read";
  return "cannot list the types of " + run.Library() + ": damaged library file: " + error + " (" +
         kDamagedLibraryAdvice + ")";
}

// The types that hold a type, each with its path in the holder.
Json HoldersJson(const std::vector<hlxrun::Holder>& holders) {
  Json out = Json::array();
  for (const hlxrun::Holder& h : holders) out.push_back({{"type", h.type}, {"path", h.path}});
  return out;
}

int List(hlx::Library& library, const Run& run) {
  std::string error;
  const std::vector<hlxrun::TypeEntry> types =
      hlxrun::Catalogue(library, &error, [](std::size_t done, std::size_t total, const std::string& name) {
        SayProgress("listing the types: " + std::to_string(done) + " of " + std::to_string(total) + " (" + name + ")");
      });
  if (!error.empty()) return Fail(UnlistedTypes(library, run, error));
  ClearProgress();
  if (run.json) {
    Json list = Json::array();
    for (const hlxrun::TypeEntry& t : types) {
      Json entry{{"name", t.name}, {"kind", hlxrun::KindName(t.kind)}};
      if (t.kind != hlxrun::TypeKind::own) entry["held_by"] = HoldersJson(t.holders);
      list.push_back(entry);
    }
    std::puts(JsonText(list).c_str());
    return 0;
  }
  std::size_t width = 0;
  for (const hlxrun::TypeEntry& t : types) width = std::max(width, t.name.size());
  for (const hlxrun::TypeEntry& t : types) {
    std::string what = hlxrun::KindName(t.kind);
    if (t.kind != hlxrun::TypeKind::own) {
      const std::string holders = hlxrun::Joined(t.holders, ", ", [](const hlxrun::Holder& h) { return h.type; });
      what += holders.empty() ? ", held by no type of this library" : ", held by " + holders;
    }
    Line("%-*s  %s", static_cast<int>(width), t.name, what);
  }
  return 0;
}

// A type the library does not offer, with the nearest it does.
std::string NoType(const hlx::Library& library, const Run& run, const std::string& type) {
  const std::string nearest = hlx::NearestText(type, library.OfferedTypes());
  return "no type " + hlx::ShownName(type) + " in " + run.Library() + " (" + (nearest.empty() ? "" : nearest + "; ") +
         "hlxrun --list lists the types it offers)";
}

// What runs: the runner's version, the library loaded (its file and the
// identity its types carry, "V7.0" of "Model WORKSTREAM\tV7.0", read from
// each type) and where the property system's data comes from.
int Version(hlx::Library& library, const Run& run) {
  std::string error;
  const std::vector<std::string> types = library.OfferedTypes(&error);
  if (!error.empty()) return Fail(UnlistedTypes(library, run, error));
  std::map<std::string, std::vector<std::string>> versions;  // identity version: its types
  for (const std::string& type : types) {
    QV_ModelType* instance = library.Create(type);
    const std::string identity = instance != nullptr ? instance->QV_DefaultDESCRIPTION() : "";
    if (instance != nullptr) instance->Release();
    const std::size_t tab = identity.rfind('\t');
    versions[tab == std::string::npos ? "none" : identity.substr(tab + 1)].push_back(type);
  }
  const propsys::Database& data = propsys::Database::builtin();
  ClearProgress();
  if (run.json) {
    Json identities = Json::object();
    for (const auto& [version, named] : versions) identities[version] = named;
    Json sources = Json::object();
    for (const std::string& key : data.source_keys()) sources[key] = data.source(key);
    std::puts(JsonText(Json{{"runner", {{"name", "hlxrun"}, {"version", HLXRUN_VERSION}}},
                            {"library", {{"file", library.Path()}, {"types", types.size()}, {"identities", identities}}},
                            {"property_data",
                             {{"format", data.format()}, {"components", data.size()}, {"sources", sources}}}})
                  .c_str());
    return 0;
  }
  Line("hlxrun %s", std::string(HLXRUN_VERSION));
  Line("library: %s", run.Library());
  for (const auto& [version, named] : versions) {
    std::string which = named.size() == types.size() ? "all " + std::to_string(types.size()) + " types" : "";
    for (std::size_t i = 0; which.empty() && i < named.size(); ++i)
      which += (i == 0 ? "" : ", ") + named[i];
    Line("  identity %s (the version of the identity strings of %s)", version, which);
  }
  Line("property data: the property system's own, data format %d, %zu components, from:", data.format(), data.size());
  for (const std::string& key : data.source_keys()) Line("  %s: %s", key, data.source(key));
  return 0;
}

// A type's bounds of an integer as --describe says them.
std::string BoundsText(int lower, int upper) {
  if (lower == INT_MIN && upper == INT_MAX) return "none";
  if (lower == INT_MIN) return "up to " + std::to_string(upper);
  if (upper == INT_MAX) return "from " + std::to_string(lower);
  return std::to_string(lower) + " to " + std::to_string(upper);
}

// Rows under a heading, as columns as wide as their longest entry (the
// last column unpadded); "none" for no rows.
void Section(const char* heading, const std::vector<std::string>& columns,
             const std::vector<std::vector<std::string>>& rows) {
  Line("");
  Line("%s", std::string(heading));
  if (rows.empty()) {
    Line("  none");
    return;
  }
  std::vector<std::size_t> widths(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    widths[c] = hlxrun::Width(columns[c]);
    for (const auto& row : rows) widths[c] = std::max(widths[c], hlxrun::Width(hlxrun::Escaped(row[c])));
  }
  const auto line = [&](const std::vector<std::string>& fields) {
    std::string text;
    for (std::size_t c = 0; c < fields.size(); ++c) {
      const std::string field = hlxrun::Escaped(fields[c]);
      text += "  " + field;
      if (c + 1 < fields.size()) text += std::string(widths[c] - hlxrun::Width(field), ' ');
    }
    Line("%s", text);
  };
  line(columns);
  for (const auto& row : rows) line(row);
}

// What a type offers (--describe TYPE), read from an instance of it: as
// text, or as one JSON object.
int DescribeType(hlx::Library& library, const Run& run) {
  QV_ModelType* instance = library.Create(run.describe);
  if (instance == nullptr) return Fail(NoType(library, run, run.describe));
  const std::string type = hlxrun::IdentityName(instance->QV_DefaultDESCRIPTION());
  const hlxrun::Described d = hlxrun::Describe(instance);
  std::vector<hlxrun::Holder> holders;
  std::string alone;
  if (d.kind != hlxrun::TypeKind::own) {
    const std::vector<hlxrun::TypeEntry> catalogue = hlxrun::Catalogue(library, nullptr);
    if (const hlxrun::TypeEntry* entry = hlxrun::Entry(catalogue, type)) {
      holders = entry->holders;
      alone = hlxrun::NotOnItsOwn(catalogue, *entry);
    }
  }
  ClearProgress();
  if (run.json) {
    const auto members = [](const std::vector<hlxrun::Described::Member>& list, const char* key) {
      Json out = Json::array();
      for (const auto& m : list) out.push_back({{key, m.path}, {"type", m.type}});
      return out;
    };
    Json out{{"type", type}, {"identity", d.identity}, {"kind", hlxrun::KindName(d.kind)}};
    if (d.kind != hlxrun::TypeKind::own) out["held_by"] = HoldersJson(holders);
    Json switches = Json::array(), integers = Json::array(), choices = Json::array();
    for (const auto& s : d.switches) switches.push_back({{"name", s.name}, {"default", s.value}, {"values", s.values}});
    for (const auto& i : d.integers)
      integers.push_back({{"name", i.name}, {"default", i.value}, {"lower", i.lower}, {"upper", i.upper}});
    for (const auto& c : d.choices)
      choices.push_back({{"switch", c.name}, {"value", c.value}, {"makes", members(c.makes, "path")},
                         {"drops", members(c.drops, "path")}});
    out["switches"] = switches;
    out["integers"] = integers;
    out["ports"] = members(d.ports, "name");
    out["structures"] = members(d.structures, "name");
    out["submodels"] = members(d.submodels, "path");
    out["choices"] = choices;
    if (!d.notBuilt.empty()) out["not_built"] = hlxrun::Readable(d.notBuilt);
    std::puts(JsonText(out).c_str());
    return 0;
  }
  Line("%s (%s)", type, d.identity);
  Line("%s", d.kind == hlxrun::TypeKind::own ? std::string("It runs on its own.") : alone);
  std::vector<std::vector<std::string>> rows;
  for (const auto& s : d.switches) rows.push_back({s.name, s.value, hlxrun::Joined(s.values)});
  Section("Switches", {"Name", "Default", "Values"}, rows);
  rows.clear();
  for (const auto& i : d.integers) rows.push_back({i.name, std::to_string(i.value), BoundsText(i.lower, i.upper)});
  Section("Integers", {"Name", "Default", "Bounds"}, rows);
  rows.clear();
  for (const auto& p : d.ports) rows.push_back({p.path, p.type});
  Section("Ports", {"Name", "Type"}, rows);
  rows.clear();
  for (const auto& s : d.structures) rows.push_back({s.path, s.type});
  Section("Structure references", {"Name", "Takes"}, rows);
  rows.clear();
  if (!d.notBuilt.empty()) {
    Line("");
    Line("Sub-models");
    Line("  not known: its build with the defaults fails (%s)", hlxrun::Readable(d.notBuilt));
    return 0;
  }
  for (const auto& m : d.submodels) rows.push_back({"the defaults", m.path, m.type, ""});
  for (const auto& c : d.choices) {
    const std::string drops = hlxrun::Joined(c.drops, ", ", [](const auto& m) { return m.path; });
    if (c.makes.empty()) rows.push_back({c.name + "=" + c.value, "none", "", drops});
    for (const auto& m : c.makes) rows.push_back({c.name + "=" + c.value, m.path, m.type, drops});
  }
  Section("Sub-models", {"Chosen by", "Path", "Type", "In place of"}, rows);
  return 0;
}

// A failed evaluation's message; a type whose procedures found no
// component list is told to get one.
std::string EvaluationFailure(const Run& run, const hlx::Problem& problem) {
  const hlx::ProcedureFailure* cause = hlx::LastProcedureFailure();
  if (cause == nullptr || !cause->noComponents || !run.components.empty())
    return hlxrun::Explained(problem.Error(), run.type);
  return run.type + " needs a component list: give it with --components NAMES (" + kComponentsHint + "); " +
         hlxrun::Explained(problem.Error(), run.type);
}

// A refused build of a run without components whose model says it lacks
// something of its component list: how to give one (with the component
// the global WATERID names, where the model says it is missing).
std::string BuildFailure(const Run& run, const hlx::Problem& problem) {
  const std::string message = hlxrun::OptionsNamed(
      hlxrun::CountsNamed(hlxrun::Explained(problem.Error(), run.type), run.sets, problem), run.options);
  if (!run.components.empty() || message.find("component list") == std::string::npos) return message;
  const std::optional<std::string> water = hlxrun::WaterIdIn(message);
  const std::string among = water ? " with " + *water + " among them" : "";
  return message + "; " + run.type + " needs a component list: give it with --components NAMES" + among + " (" +
         kComponentsHint + ")";
}

// The type's script of the name --script gives, as its text stands; an
// empty name is none, and is refused with the scripts the type has.
int PrintScript(const Run& run, QV_ModelType* instance) {
  std::u16string name;
  for (char c : run.script) name.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  const char16_t* text = name.empty() ? nullptr : instance->Script(name.c_str(), 0);
  std::string out;
  for (const char16_t* c = text; c != nullptr && *c != u'\0'; ++c)
    out.push_back(*c < 0x80 ? static_cast<char>(*c) : '?');
  const std::vector<std::string> scripts = hlx::ScriptNames(instance);
  instance->Release();
  ClearProgress();
  if (text == nullptr) {
    const std::string offered = hlxrun::Joined(scripts);
    return Fail((run.script.empty() ? "--script: an empty name is no script of " + run.type
                                    : run.type + " has no script " + hlx::ShownName(run.script)) +
                (offered.empty() ? " (it has no scripts)" : " (its scripts: " + offered + ")"));
  }
  if (g_json)
    std::puts(JsonText(Json{{"type", run.type}, {"script", run.script}, {"text", out}}).c_str());
  else
    std::fputs(out.c_str(), stdout);
  return 0;
}

// Creates the global structures that --structure names, before the
// instance: its references name them. Why one is refused ("": none is).
std::string CreateGlobalStructures(const Run& run, hlx::Library& library) {
  for (const std::string& s : run.structures) {
    const std::size_t eq = s.find('=');
    const std::string name = s.substr(0, eq), type = s.substr(eq + 1);
    if (hlx::FindGlobalStructure(name.c_str()) != nullptr) return "--structure: " + name + " is given twice";
    QV_ModelType* structure = library.Create(type);
    if (structure == nullptr) return "--structure: " + NoType(library, run, type);
    if (dynamic_cast<QV_StructureType*>(structure) == nullptr) {
      structure->Release();
      return "--structure: " + type + " is no structure type";
    }
    hlx::AddGlobalStructure(name.c_str(), structure);
    structure->Release();  // the host keeps its own reference
  }
  return "";
}

// What the command line gives the instance's component lists: the
// components under their known names, and the options.
struct ListInputs {
  QV_StrSetValue components;
  std::vector<std::pair<std::string, QV_StrSetValue>> options;
};

// Reads --components, --option and --component-list into *inputs (the
// named lists go to the host). Why one is refused ("": none is).
std::string ReadListInputs(const Run& run, ListInputs* inputs) {
  QV_StrSetValue& components = inputs->components;
  for (const std::string& c : run.components)
    if (std::string why = hlxrun::AddMembers(c, "--components", &components); !why.empty()) return why;
  if (std::string why = hlxrun::UnknownComponent("--components", components); !why.empty()) return why;
  if (std::string why = hlxrun::ComponentTwice("--components", components); !why.empty()) return why;
  components = KnownNames(components);
  if (std::string why = hlxrun::GivenTwice("--option", run.options); !why.empty()) return why;
  for (const std::string& o : run.options) {
    const std::size_t eq = o.find('=');
    QV_StrSetValue set;
    if (std::string why = hlxrun::AddMembers(o.substr(eq + 1), "--option " + o.substr(0, eq), &set); !why.empty())
      return why;
    if (std::string why = hlxrun::OptionProblem(o.substr(0, eq), set, components); !why.empty()) return why;
    inputs->options.emplace_back(o.substr(0, eq), set);
  }
  if (std::string why = hlxrun::GivenTwice("--component-list", run.lists); !why.empty()) return why;
  for (const std::string& l : run.lists) {
    const std::size_t eq = l.find('=');
    QV_StrSetValue set;
    if (std::string why = hlxrun::AddMembers(l.substr(eq + 1), "--component-list " + l.substr(0, eq), &set);
        !why.empty())
      return why;
    if (std::string why = hlxrun::UnknownComponent("--component-list " + l.substr(0, eq), set); !why.empty())
      return why;
    if (std::string why = hlxrun::ComponentTwice("--component-list " + l.substr(0, eq), set); !why.empty())
      return why;
    hlx::DefineComponentList(l.substr(0, eq).c_str(), KnownNames(set));
  }
  return "";
}

// Gives the instance and every global structure the component list.
void GiveComponentLists(const hlx::Problem& problem, const ListInputs& inputs) {
  UseComponentList(problem.Top(), inputs.components, inputs.options);
  for (const hlx::GlobalStructureEntry& g : hlx::GlobalStructures())
    UseComponentList(g.instance, inputs.components, inputs.options);
}

// Connects the ports and variables --connect, --connect-input and
// --connect-output name. Why one is refused ("": none is).
std::string Connect(const Run& run, hlx::Problem& problem) {
  std::string error;
  for (const std::string& port : run.connects)
    if (!problem.ConnectPort(port, &error)) return error;
  for (const std::string& variable : run.inputs)
    if (!problem.ConnectVariable(variable, false, &error)) return error;
  for (const std::string& variable : run.outputs)
    if (!problem.ConnectVariable(variable, true, &error)) return error;
  return "";
}

// Gives the values whose properties exist now, the host's own first (each
// reaction model's ICFG) so that a user's --set wins; one the checks refuse
// is left to GiveValues. Answers how many found their property (X.SPEC is
// there when X is).
std::size_t GiveExistingValues(const Run& run, hlx::Problem& problem) {
  const auto exists = [&](std::string path) {
    static const std::string spec = ".SPEC";
    if (path.size() > spec.size() && hlx_stricmp(path.substr(path.size() - spec.size()).c_str(), spec.c_str()) == 0)
      path.resize(path.size() - spec.size());
    return problem.Find(path) != nullptr;
  };
  std::string error;
  std::size_t given = 0;
  std::vector<std::string> indices;
  ConfigurationIndices(problem.Top(), problem.Top(), indices);
  for (const std::string& path : indices)
    if (problem.SetValue(path, "1", &error)) ++given;
  for (const std::string& set : run.sets) {
    const std::size_t eq = set.find('=');
    if (exists(set.substr(0, eq)) && hlxrun::SetProblem(problem, set.substr(0, eq), set.substr(eq + 1)).empty()) {
      problem.SetValue(set.substr(0, eq), set.substr(eq + 1), &error);
      ++given;
    }
  }
  return given;
}

// Runs a build; why it failed ("": it did not). A value the build's
// assignments bound (a count within its type's bounds) is refused for its
// rule alone: what the build said of it is its consequence.
template <class BuildIt>
std::string Built(const Run& run, hlx::Problem& problem, const BuildIt& build) {
  hlx::MessageHold said;
  if (build() == 0) return "";
  for (const std::string& set : run.sets) {
    const std::size_t eq = set.find('=');
    if (std::string why = hlxrun::SetProblem(problem, set.substr(0, eq), set.substr(eq + 1)); !why.empty()) {
      said.Drop();
      return why;
    }
  }
  return BuildFailure(run, problem);
}

// Builds the instance as the host does (hlxexp/session.h): values whose
// properties exist before the first build are given first (a global's is in
// force when the first assignments read it, a switch may be needed to build
// at all), and sub-models a build makes get the list too. Why the build
// failed ("": it did not).
std::string Build(const Run& run, hlx::Problem& problem, const ListInputs& inputs) {
  const hlx::HostInputs give{[&] { return GiveExistingValues(run, problem); },
                             [&] { UseComponentList(problem.Top(), inputs.components, inputs.options); }};
  return Built(run, problem, [&] { return hlx::BuildAsTheHostDoes(problem, give); });
}

// Gives every --set value after the build, which reports those that fail.
// Why one is refused ("": none is).
std::string GiveValues(const Run& run, hlx::Problem& problem) {
  std::string error;
  hlxrun::SetsGiven given(problem, run.sets);
  for (std::size_t i = 0; i < run.sets.size(); ++i) {
    const std::string& set = run.sets[i];
    const std::size_t eq = set.find('=');
    if (std::string why = given.Twice(i); !why.empty()) return why;
    if (std::string why = hlxrun::SetProblem(problem, set.substr(0, eq), set.substr(eq + 1)); !why.empty())
      return why;
    if (!problem.SetValue(set.substr(0, eq), set.substr(eq + 1), &error)) return hlxrun::Explained(error, run.type);
  }
  return "";
}

// Warns of each value given that lies outside its bounds as the run takes
// it: after the compositions are checked, so a fraction refused is not
// first said to be kept, and one divided by its sum is judged as taken.
void WarnGivenOutsideBounds(const Run& run, const hlx::Problem& problem) {
  for (const std::string& set : run.sets) hlxrun::WarnOutsideBounds(problem, set.substr(0, set.find('=')));
}

// Evaluates the point to print, a solution step of its own: the first
// evaluation pre-calls the procedure objects, and they are post-called once
// it has been evaluated. Why it failed ("": it did not).
std::string Evaluate(const Run& run, hlx::Problem& problem, hlxrun::Point* point) {
  if (!problem.Residuals(point->residuals) || !problem.Jacobian(point->jacobian) || problem.EndStep() != 0)
    return EvaluationFailure(run, problem);
  return "";
}

// After the evaluation: why an input the models did not take as given is
// refused (a connection or attribute no model read); warnings of the rest.
std::string CheckInputsTaken(const Run& run, const hlx::Problem& problem, const ListInputs& inputs) {
  for (const auto& [paths, asOutput] : {std::pair{&run.inputs, false}, std::pair{&run.outputs, true}})
    for (const std::string& variable : *paths)
      if (std::string why = hlxrun::UnreadConnection(problem, variable, asOutput); !why.empty()) return why;
  for (const auto& [name, set] : inputs.options)
    if (std::string why = hlxrun::OptionAfterBuild(name, set); !why.empty()) return why;
  hlxrun::WarnUnread(run.type, hlx::ComponentListUsed(), inputs.components, run.options, run.lists);
  hlxrun::WarnUnreferenced(problem, run.type, run.structures);
  hlxrun::WarnStructureNotUsed(problem, run.sets);
  hlxrun::WarnReplaced(problem, run.type, run.sets);
  return "";
}

// Why the instance may not run on its own ("": it may): a sub-model or a
// structure runs inside a type that holds it, never on its own, and is
// refused before anything is made of it, naming that type. A refused
// instance is released.
std::string NotOwnType(const Run& run, hlx::Library& library, QV_ModelType* instance) {
  const hlxrun::TypeKind kind = hlxrun::KindOf(*instance);
  if (kind == hlxrun::TypeKind::own) return "";
  instance->Release();
  const std::vector<hlxrun::TypeEntry> catalogue = hlxrun::Catalogue(library, nullptr);
  if (const hlxrun::TypeEntry* entry = hlxrun::Entry(catalogue, run.type))
    return hlxrun::NotOnItsOwn(catalogue, *entry);
  // A type the library makes but does not list: refused all the same (the
  // instance is gone).
  return run.type + " is a " + hlxrun::KindName(kind) + ", which runs only inside a type that holds it";
}

// Why the command line's inputs cannot make the problem to run ("": they
// make it): its lists, connections, build, values, time and compositions.
std::string GiveInputs(const Run& run, hlx::Problem& problem, ListInputs* inputs) {
  if (std::string why = ReadListInputs(run, inputs); !why.empty()) return why;
  GiveComponentLists(problem, *inputs);
  if (std::string why = Connect(run, problem); !why.empty()) return why;
  if (std::string why = Build(run, problem, *inputs); !why.empty()) return why;
  if (std::string why = hlxrun::StructureNamedAsProperty(problem, run.type, run.structures); !why.empty()) return why;
  if (std::string why = GiveValues(run, problem); !why.empty()) return why;
  // The values given may change what the build made (a count sizes arrays):
  // built again now, a failure is the build's, said with the count that
  // caused it, not a solve's of no equations nor an evaluation's.
  if (std::string why = problem.NeedsBuild() ? Built(run, problem, [&] { return problem.Build(); }) : "";
      !why.empty())
    return why;
  if (std::string why = hlxrun::TimePastBounds(problem, run.type); !why.empty()) return why;
  if (std::string why = hlxrun::Compositions(problem, run.type); !why.empty()) return why;
  WarnGivenOutsideBounds(run, problem);
  if (run.json) hlxrun::WarnNoUtf8(run.sets);
  return run.solve ? hlxrun::NoMaterial(problem, run.type) : "";
}

// The solve's report, with what it says of a failure: a value given that
// no solve can take first, else what to try instead, in the host's words.
hlx::SolveReport SolveAndExplain(const Run& run, hlx::Problem& problem, const ListInputs& inputs) {
  hlxrun::WarnConcentrations(problem, inputs.components, false);
  hlxrun::StartAtTheTime(problem);
  const std::vector<hlxrun::EqualStart> equalLiquids = hlxrun::EqualLiquids(problem);
  const std::vector<std::pair<QV_REALVARIABLE*, double>> start = hlxrun::UnknownValues(problem);
  hlx::SolveReport solved = hlx::Solve(problem);
  hlxrun::SolveFromFreeWaterState(problem, inputs.components, start, &solved);
  hlxrun::NoEquations(problem, run.sets, &solved);
  hlxrun::ReachWholeState(problem, FlashTrials(), &solved);
  hlxrun::EmptySetsLeft(problem, run.sets, &solved);
  // A value given that no solve can take is the cause, said first; what
  // else to try would not mend it. A parameter given is judged so where
  // the advice has no word of its own.
  std::string cause = solved.converged
                          ? hlxrun::FloorsOfAValueOutsideItsBounds(problem, run.sets, start, &solved)
                          : hlxrun::GivenPastBounds(problem, run.sets, start, &solved.unsolvedEquations, false);
  if (cause.empty()) {
    const std::string advised = solved.message;
    hlxrun::Advise(problem, inputs.components, equalLiquids, FlashTrials(), &solved);
    if (!solved.converged && solved.message == advised)
      cause = hlxrun::GivenPastBounds(problem, run.sets, start, &solved.unsolvedEquations, true);
  }
  if (!cause.empty()) solved.message = cause + "; " + solved.message;
  hlxrun::FromTheTypesStart(problem, FlashTrials(), &solved);
  solved.message = hlxrun::HostWords(solved.message, run.type);
  for (hlx::SolveAttempt& attempt : solved.attempts) attempt.ended = hlxrun::HostWords(attempt.ended, run.type);
  hlxrun::NoVapourOfASalt(problem, inputs.components, &solved);
  if (solved.converged) hlxrun::WarnConcentrations(problem, inputs.components, true);
  return solved;
}

// The verdicts on a converged solve's flashes: a warning is said and kept
// (*warnings), a flash not compared is noted.
std::vector<hlxrun::FlashVerdict> SayFlashVerdicts(const Run& run, hlx::Problem& problem, const ListInputs& inputs,
                                                   std::vector<std::string>* warnings) {
  const std::vector<hlxrun::FlashVerdict> flashes = hlxrun::JudgeFlashes(problem, inputs.components, FlashTrials());
  for (const hlxrun::FlashVerdict& flash : flashes) {
    if (flash.verdict == hlxrun::Verdict::warned) {
      hlxrun::Warn(hlxrun::FlashSaid(flash));
      warnings->push_back(hlxrun::FlashSaid(flash));
    } else if (flash.verdict == hlxrun::Verdict::notCompared) {
      hlx::Note("", (flash.path.empty() ? run.type : flash.path) + ": the flash's state was not compared with the "
                    "property system's: " + flash.said);
    }
  }
  return flashes;
}

// Runs the type: creates it, gives it its inputs, solves when asked and
// prints. Exit status 1 when a solve asked for did not converge.
int Print(const Run& run, hlx::Library& library) {
  if (std::string why = CreateGlobalStructures(run, library); !why.empty()) return Fail(why);
  QV_ModelType* instance = library.Create(run.type);
  if (instance == nullptr) return Fail(NoType(library, run, run.type));
  if (run.scriptGiven) return PrintScript(run, instance);
  if (std::string why = NotOwnType(run, library, instance); !why.empty()) return Fail(why);
  hlx::Problem problem(instance);
  instance->Release();  // the problem holds its own reference

  ListInputs inputs;
  if (std::string why = GiveInputs(run, problem, &inputs); !why.empty()) return Fail(why);
  const hlx::SolveReport solved = run.solve ? SolveAndExplain(run, problem, inputs) : hlx::SolveReport();
  // A solve that failed where the memory ran short failed for it.
  if (run.solve && !solved.converged && g_refusals > 0) return Fail(g_memoryShort);
  std::vector<std::string> warnings;
  const std::vector<hlxrun::FlashVerdict> flashes =
      run.solve && solved.converged ? SayFlashVerdicts(run, problem, inputs, &warnings)
                                    : std::vector<hlxrun::FlashVerdict>();
  hlxrun::Point point;
  if (std::string why = Evaluate(run, problem, &point); !why.empty())
    return Fail(hlxrun::HoldTwoLiquids(why, problem, inputs.components, FlashTrials()));
  if (std::string why = CheckInputsTaken(run, problem, inputs); !why.empty()) return Fail(why);

  const hlxrun::Listing listing = hlxrun::ListProperties(problem, SayProgress);
  const hlxrun::Outcome outcome{problem, inputs.components, inputs.options, solved, warnings, flashes, point, listing};
  ClearProgress();
  if (run.json)
    hlxrun::PrintJson(run, outcome);
  else
    hlxrun::PrintText(run, outcome);
  // A model with no equations and nothing free is not solved, and nothing failed.
  return run.solve && !solved.converged && solved.equations + solved.unknowns > 0 ? 1 : 0;
}

// The words of the host's reports of progress (hlxexp/progress.h). A
// solve's iteration is kept: the evaluations within it are said after it.
struct HostProgress {
  bool solving = false;
  std::string iteration;
  std::string Text(const hlx::Progress& p) {
    using Stage = hlx::Progress::Stage;
    switch (p.stage) {
      case Stage::making:
        return "building: " + std::to_string(p.done) + " of " + std::to_string(p.total) + " elements of " + p.what;
      case Stage::assigning:
        solving = false;
        return "building: round " + std::to_string(p.done) + " of the assignments";
      case Stage::settingUp:
        solving = false;
        return "setting up the equations: model " + std::to_string(p.done) + " of " + std::to_string(p.total);
      case Stage::evaluating:
        return solving ? iteration + "; evaluating " + p.what : "evaluating " + p.what;
      case Stage::solving:
        solving = true;
        iteration = "solving: iteration " + std::to_string(p.done) + ", largest scaled residual " + Shown(p.scaled);
        return iteration;
    }
    return "";
  }
};

// Loads and initialises the library as the host does, then lists its
// types or runs the type.
int LoadAndRun(const Run& run) {
  hlx::SetPropertyBudget(run.maxProperties);
  hlx::SetTime(run.time);
  hlx::SetRunMode(run.dynamic ? HlxDynamic : HlxSteadyState);
  // Made while the memory holds it, said when the run ran short.
  std::string given;
  for (const std::string& set : run.sets) given += (given.empty() ? " (given " : ", ") + set;
  g_memoryShort = (run.type.empty() ? std::string("the run") : run.type) + ": " + hlxrun::kMemoryRanShort +
                  " before the run was done" + given + (given.empty() ? "" : ")") +
                  ": give smaller sets or counts, or a budget of properties (--max-properties N) small enough to "
                  "refuse them before they are made";
  g_lastWords = ErrorText(hlxrun::Readable(g_memoryShort), Json::array());
  try {
    hlx::Library library;
    if (!library.Open(run.library))
      return Fail("cannot load " + run.Library() + ": " + library.Error() +
                  (library.Error().starts_with("damaged library file: ") ? std::string(" (") + kDamagedLibraryAdvice + ")"
                                                                         : ""));
    if (library.Symbol("KHInitialize") == nullptr)
      return Fail(run.Library() + " has no KHInitialize: it is not a model library");
    hlx::MessagePrintHandler printer;
    NoOptions options;
    DLLInitializationData record{3, &printer, &options, nullptr};
    if (library.Initialize(&record) != 1) return Fail(run.Library() + " refused its initialisation");
    g_type = run.type;
    int status = 0;
    {
      // Ended here, or by an exception before its refusal is written.
      const hlxrun::ProgressInForce progress(
          !run.json, [reported = HostProgress()](const hlx::Progress& p) mutable { SayProgress(reported.Text(p)); });
      status = run.version             ? Version(library, run)
               : !run.describe.empty() ? DescribeType(library, run)
               : run.list              ? List(library, run)
                                       : Print(run, library);
    }
    hlxrun::WriteMessages(g_type);
    return status;
  } catch (const std::bad_alloc&) {
    return Fail(g_memoryShort);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}

// Why standard output cannot take the output ("": it can): a closed one,
// which a file the run opens could take the place of.
std::string StandardOutputProblem() {
#if !defined(_WIN32)
  if (fcntl(STDOUT_FILENO, F_GETFD) == -1 && errno == EBADF)
    return "standard output is closed: the output would be lost; run hlxrun with standard output open";
#endif
  return "";
}

// The exit status once the output is written: a write or the last flush
// that failed (a full disk, a closed stream) lost the output, an error of
// its own, said on one line of standard error.
int Delivered(int status) {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  int error = errno;
  if (flushed && std::ferror(stdout) == 0) return status;
  // A write that failed before (a buffer filled) left no reason: one more
  // byte to the stream that refuses them finds it.
  if (error == 0) {
    std::clearerr(stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    error = errno;
  }
  const std::string of = g_type.empty() ? "" : " of " + g_type;
  const std::string reason = error == 0 ? "" : " (" + std::string(std::strerror(error)) + ")";
  const std::string carried = g_json && !g_refusal.empty() ? "; it carried the error: " + g_refusal : "";
  std::fprintf(stderr, "hlxrun: the output%s is lost: writing it to standard output failed%s; give hlxrun an output "
               "it can write to%s\n", of.c_str(), reason.c_str(), carried.c_str());
  return 2;
}

int Main(int argc, char** argv) {
  g_arguments.assign(argv + 1, argv + argc);
  Run run;
  CLI::App app(
      "Loads a model library as the host does, creates one of its types, sets it up and prints its "
      "properties, equations, residuals and Jacobian.",
      "hlxrun");
  hlxrun::AddArguments(app, run);
  g_json = hlxrun::JsonAsked(argc, argv);
  if (std::string why = hlxrun::AttachedValueProblem(app, argc, argv); !why.empty()) return Fail(why);
  // An empty budget or time after "=" is given as an empty value, which
  // the parser takes and FormProblem reads, and refuses, as any other.
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool empty = arg == "--max-properties=" || arg == "--time=";
    args.push_back(empty ? arg.substr(0, arg.size() - 1) : arg);
    if (empty) args.emplace_back();
  }
  std::vector<char*> pointers;
  for (std::string& arg : args) pointers.push_back(arg.data());
  try {
    app.parse(static_cast<int>(pointers.size()), pointers.data());
  } catch (const CLI::CallForHelp&) {
    // Through the C streams, as every output: a failed write is told with
    // the system's reason (Delivered).
    std::fputs(app.help().c_str(), stdout);
    return 0;
  } catch (const CLI::ParseError& e) {
    return Fail(std::string(e.what()) + " (see --help)");
  }
  g_json = run.json;
  run.scriptGiven = app.count("--script") != 0;
  if (!hlxrun::LibraryOnCommandLine(argc, argv) && std::getenv("HLXRUN_LIBRARY") != nullptr) run.libraryNamedBy = "HLXRUN_LIBRARY";
  if (std::string why = hlxrun::ArgumentsProblem(app, run); !why.empty()) return Fail(why);
  if (run.listComponents) return ListComponents(run.json);
  if (!run.version && run.describe.empty() && !run.list && run.type.empty()) {
    if (!g_json) std::fputs(app.help().c_str(), stderr);
    return Fail("give a TYPE, --list, --list-components, --describe TYPE or --version");
  }
  if (std::string why = hlxrun::FormProblem(run); !why.empty()) return Fail(why);
  const bool libraryNamed = hlxrun::LibraryOnCommandLine(argc, argv) || std::getenv("HLXRUN_LIBRARY") != nullptr;
  if (std::string why = libraryNamed ? "" : hlxrun::DefaultLibraryMissing(); !why.empty()) return Fail(why);
  return LoadAndRun(run);
}

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(CountRefusal);
  g_terminate = std::set_terminate(EndShortOfMemory);
  if (const std::string why = StandardOutputProblem(); !why.empty()) {
    std::fprintf(stderr, "hlxrun: %s\n", why.c_str());
    return 2;
  }
  return Delivered(Main(argc, argv));
}
