// Every offered type's assignments against its tables (assignment_table.h):
// each case's instance is made from the loaded library and built as the
// host builds it, and every property whose value an assignment statement of
// the models set is compared, both ways, with the one source that pins it:
// the instance's own and the host's globals with the case's entries, the
// members of the global structures the case makes with the structure
// type's own case, and an enclosure's members the instance's links reach
// are checked to be the enclosure's own.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "assignments/assignment_table.h"
#include "fixtures/reaction_enclosure.h"
#include "frame/allocation.h"
#include "hlxexp/global.h"
#include "hlxexp/init.h"
#include "hlxexp/messages.h"
#include "hlxexp/parameter.h"
#include "hlxexp/procedure.h"
#include "hlxexp/session.h"
#include "hlxexp/structure.h"
#include "hlxexp/wrappers.h"
#include "support/components.h"
#include "support/offered.h"
#include "support/offered_hosting.h"

namespace {

using brindle::testing::Assigned;
using brindle::testing::AssignmentCase;

// The library's own messages are no part of what is compared.
struct Silent : PrintHandler {
  int PrintLine(const char*) override { return 0; }
  int EndMessage(int) override { return 0; }
};

// The library as a host loads it, once for the test program.
const hlx::Library& Loaded() {
  static const hlx::Library* library = [] {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    static hlx::Library loaded;
    static Silent silent;
    DLLInitializationData record{1, &silent, nullptr, nullptr};
    if (!loaded.Open(BRINDLE_LIBRARY_PATH) || loaded.Initialize(&record) != 1) return static_cast<hlx::Library*>(nullptr);
    return &loaded;
  }();
  if (library == nullptr) throw std::runtime_error("the library did not load: " BRINDLE_LIBRARY_PATH);
  return *library;
}

// The case as its report names it: the type, the component list, the
// settings.
std::string Named(const AssignmentCase& c) {
  std::string name = c.type;
  if (!c.components.empty()) name += " over " + c.components;
  for (std::size_t i = 0; i < c.settings.size(); ++i)
    name += (i == 0 ? " with " : ", ") + c.settings[i].first + (c.settings[i].first.starts_with("--") ? " " : "=") +
            c.settings[i].second;
  return name;
}

// A case's instance built. The problem holds the top (the enclosure of a
// type driven in one); a driven type is held apart, and given back after
// the enclosure that lists it.
struct Built {
  std::unique_ptr<hlx::Problem> problem;
  QV_ModelType* instance = nullptr;
  QV_ModelType* held = nullptr;
  Built() = default;
  Built(const Built&) = delete;
  Built& operator=(const Built&) = delete;
  ~Built() {
    problem.reset();
    if (held != nullptr) held->Release();
  }
};

// The host gives each reaction model its configuration's position (ICFG,
// which no model assigns): 1, the one configuration of a run, as the runner
// does.
void ConfigurationIndices(const QV_Containable* object, const QV_Containable* top, std::vector<std::string>& paths) {
  for (const QV_Type* child : object->ContainedObjects()) {
    if (dynamic_cast<const QV_INTEGERPARAMETER*>(child) != nullptr && std::string(child->Name()) == "ICFG")
      paths.push_back(hlx::Problem::PathOf(child, top));
    ConfigurationIndices(child, top, paths);
  }
}

// How the type is hosted: as the offered-type checks drive it; the types
// whose links only a reaction model fills, inside the tests' reaction
// enclosure.
brindle::testing::Hosting HostingOf(const std::string& type) {
  if (!brindle::testing::RunsOnlyEnclosedByAClient(type)) return brindle::testing::OfferedHosting(type);
  brindle::testing::Hosting hosting;
  hosting.makeEnclosure = []() -> QV_ModelType* {
    auto* enclosure = brindle::NewInstance<QV_RXNENCLOSURE>();
    if (enclosure != nullptr) enclosure->AddRef();  // as a factory does
    return enclosure;
  };
  return hosting;
}

// The members of a list given as "A,B" ("" gives none).
QV_StrSetValue Members(const std::string& list) {
  QV_StrSetValue members;
  for (std::size_t start = 0; start < list.size();) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    members += list.substr(start, comma - start).c_str();
    start = comma + 1;
  }
  return members;
}

// Makes the case's instance and builds it as the runner does, as the host
// does (hlx::BuildAsTheHostDoes): values whose properties exist and the
// component list to every model, port and structure; then every value is
// given and, where that changed the structure, the instance is built once
// more.
// Settings whose path starts "--" are the runner's options: --option
// NAME=A,B (an option of the component list), --connect PORT,
// --connect-input VARIABLE, --structure NAME=TYPE. Answers why it failed ("": it did not).
std::string Build(const AssignmentCase& c, Built& b) {
  const hlx::Library& library = Loaded();
  const brindle::testing::Hosting hosting = HostingOf(c.type);
  b.instance = library.Create(c.type);
  if (b.instance == nullptr) return "the library makes no " + c.type;
  QV_ModelType* top = b.instance;
  std::string prefix;  // of the instance's paths from the top
  if (!hosting.enclosure.empty() || hosting.makeEnclosure) {
    b.held = b.instance;
    top = hosting.makeEnclosure ? hosting.makeEnclosure() : library.Create(hosting.enclosure);
    if (top == nullptr) return "no enclosure for " + c.type;
    b.instance->AddProperty(top, c.type.c_str(), nullptr, QV_DIRNONE, false);
    prefix = c.type + ".";
  }
  b.problem = std::make_unique<hlx::Problem>(top);
  top->Release();
  hlx::Problem& problem = *b.problem;

  std::vector<std::pair<std::string, std::string>> values;
  brindle::testing::ListOptions options;
  std::string error;
  for (const auto& [path, value] : c.settings) {
    if (path == "--option") {
      const std::size_t eq = value.find('=');
      if (eq == std::string::npos) return "--option " + value + ": give NAME=MEMBER,MEMBER";
      options.emplace_back(value.substr(0, eq), Members(value.substr(eq + 1)));
    } else if (path == "--connect") {
      if (!problem.ConnectPort(prefix + value, &error)) return "--connect " + value + ": " + error;
    } else if (path == "--connect-input") {
      if (!problem.ConnectVariable(prefix + value, false, &error)) return "--connect-input " + value + ": " + error;
    } else if (path == "--structure") {
      const std::size_t eq = value.find('=');
      QV_ModelType* structure = eq == std::string::npos ? nullptr : library.Create(value.substr(eq + 1));
      if (structure == nullptr) return "--structure " + value + ": no such structure type";
      const bool added = hlx::AddGlobalStructure(value.substr(0, eq).c_str(), structure);
      structure->Release();
      if (!added) return "--structure " + value + ": the name is taken";
    } else if (path.starts_with("--")) {
      return path + ": the cases take --option, --connect, --connect-input and --structure";
    } else {
      values.emplace_back(path, value);
    }
  }
  const QV_StrSetValue components = Members(c.components);
  const auto giveComponents = [&] {
    if (c.components.empty()) return;
    brindle::testing::GiveComponents(top, components, options);
    for (const hlx::GlobalStructureEntry& g : hlx::GlobalStructures())
      brindle::testing::GiveComponents(g.instance, components, options);
  };
  // A setting's path from the top: of the instance's property, else of the
  // enclosure's ("": neither holds it yet).
  const auto resolved = [&](const std::string& path) -> std::string {
    const bool spec = path.size() > 5 && hlx_stricmp(path.substr(path.size() - 5).c_str(), ".SPEC") == 0;
    const std::string property = spec ? path.substr(0, path.size() - 5) : path;
    if (problem.Find(prefix + property) != nullptr) return prefix + path;
    if (!prefix.empty() && problem.Find(property) != nullptr) return path;
    return "";
  };
  const auto giveExisting = [&] {
    std::size_t given = 0;
    std::vector<std::string> indices;
    ConfigurationIndices(top, top, indices);
    for (const std::string& path : indices) given += problem.SetValue(path, "1", &error) ? 1 : 0;
    for (const auto& [path, value] : values) {
      const std::string at = resolved(path);
      if (!at.empty() && problem.SetValue(at, value, &error)) ++given;
    }
    return given;
  };

  if (hlx::BuildAsTheHostDoes(problem, {giveExisting, giveComponents}) != 0)
    return "the build failed: " + problem.Error();
  for (const auto& [path, value] : values) {
    const std::string at = resolved(path);
    if (at.empty()) return "setting " + path + ": no property " + path;
    if (!problem.SetValue(at, value, &error)) return "setting " + path + ": " + error;
  }
  if (problem.NeedsBuild() && problem.Build() != 0) return "the build failed: " + problem.Error();
  return "";
}

// Whether an assignment statement of the models set the property's current
// value: the host records (context, level, statement) of the assignment
// that prevailed, and the statements are numbered from 1. Neither a user's
// value nor the host's own (a component list, a connection's name) is one.
bool ModelAssigned(const QV_VarParamProp& p) {
  return p.AssignmentCount() > 0 && !p.IsUserAssigned() && p.AssignedStatement() > 0;
}

// A property's value in the runner's text.
std::string Shown(const QV_Type& object) {
  if (const auto* set = dynamic_cast<const QV_Set*>(&object)) return hlx::ShownText(set->v());
  if (const auto* value = dynamic_cast<const QV_VarParam*>(&object)) return value->ValueText();
  return "(no value)";
}

// One property an assignment set, as the walk reached it: its path as a
// case names it, its value, and where it is (under the instance's type, a
// global or a global structure), which tells two properties of one path
// apart.
struct Reached {
  std::string path;
  std::string value;
  std::string where;
};

// A property's assigned value and attributes (paths from path; where: what
// holds it): its value, SPEC, bounds, RECORD and VALID, each where a
// model's assignment set it.
void NoteAssigned(QV_Type& p, const std::string& path, const std::string& where, std::vector<Reached>& out) {
  const auto note = [&](const QV_VarParamProp& q, const std::string& suffix, const std::string& value) {
    if (ModelAssigned(q)) out.push_back({path + suffix, value, where + suffix});
  };
  note(p, "", Shown(p));
  if (auto* v = dynamic_cast<QV_Variable*>(&p)) note(v->SPEC(), ".SPEC", QV_SpecName(v->SPEC().Spec()));
  if (auto* r = dynamic_cast<QV_REALVARIABLE*>(&p)) {
    note(r->LOWER(), ".LOWER", hlx::NumberText(r->Lower()));
    note(r->UPPER(), ".UPPER", hlx::NumberText(r->Upper()));
    note(r->RECORD(), ".RECORD", r->RECORD().Peek() ? "true" : "false");
  }
  const auto bounds = [&](auto* parameter) {
    if (parameter == nullptr) return;
    note(parameter->LOWER(), ".LOWER", hlx::ShownText(parameter->LOWER().v()));
    note(parameter->UPPER(), ".UPPER", hlx::ShownText(parameter->UPPER().v()));
  };
  bounds(dynamic_cast<QV_INTEGERPARAMETER*>(&p));
  bounds(dynamic_cast<QV_REALPARAMETER*>(&p));
  if (auto* s = dynamic_cast<QV_STRINGPARAMETER*>(&p)) note(s->VALID(), ".VALID", hlx::ShownText(s->VALID().v()));
}

// Every model-assigned property below object, its attributes included, in
// the order of the walk: by its path from `from`, prefixed by `under` (as a
// case names it), and by `within` (what holds it).
void CollectAssigned(const QV_Containable& object, const QV_Containable& from, const std::string& under,
                     const std::string& within, std::vector<Reached>& out) {
  for (QV_Type* child : object.ContainedObjects()) {
    const std::string path = hlx::Problem::PathOf(child, &from);
    NoteAssigned(*child, under + path, within + path, out);
    if (auto* v = dynamic_cast<QV_Variable*>(child); v != nullptr && v->DerivativeIfMade() != nullptr)
      NoteAssigned(*v->DerivativeIfMade(), under + path + "'", within + path + "'", out);
    CollectAssigned(*child, from, under, within, out);
  }
}

// Every model-assigned global, by its name (the path --set takes), and
// what is below it. The globals are the host's, made afresh for each case:
// a case's problem gives them back when it ends.
void CollectAssignedGlobals(std::vector<Reached>& out) {
  for (const hlx::GlobalEntry& g : hlx::Globals()) {
    if (g.global == nullptr) continue;
    NoteAssigned(*g.global, g.name, "the global " + g.name, out);
    CollectAssigned(*g.global, *g.global, g.name + ".", "the global " + g.name + ".", out);
  }
}

// Two texts of one value: the same text, the same number however written
// ("1e+05" and "100000"), or the same members in the same order however
// spaced ("{A,B}" and "{A, B}").
bool SameValue(const std::string& expected, const std::string& got) {
  if (expected == got) return true;
  const auto number = [](const std::string& text, double* out) {
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return status == std::errc() && end == text.data() + text.size();
  };
  double a = 0, b = 0;
  if (number(expected, &a) && number(got, &b)) return a == b;
  const auto members = [](const std::string& text) {
    std::string out;
    for (char ch : text)
      if (ch != ' ') out += ch;
    return out;
  };
  return expected.starts_with('{') && got.starts_with('{') && members(expected) == members(got);
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char ch : text) {
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + "\"";
}

// A case as a table writes one, with the entries given.
std::string CaseText(const std::string& type, const std::string& components,
                     const std::vector<std::pair<std::string, std::string>>& settings,
                     const std::vector<Reached>& entries) {
  std::string given;
  for (const auto& [path, value] : settings)
    given += (given.empty() ? "" : ", ") + std::string("{") + Quoted(path) + ", " + Quoted(value) + "}";
  std::string text = "{" + Quoted(type) + ", " + Quoted(components) + ", {" + given + "}, {\n";
  for (const Reached& a : entries) text += "    {" + Quoted(a.path) + ", " + Quoted(a.value) + "},\n";
  return text + "}},\n";
}

// Compares what a walk reached with the entries that pin it, both ways:
// every entry is assigned, with its value, and nothing else is; two
// properties of one path fail, naming both. holding(path): what the
// property of an entry no assignment set holds ("": none is found).
void Compare(const std::string& name, const std::vector<Assigned>& expected, const std::vector<Reached>& got,
             const std::function<std::string(const std::string&)>& holding) {
  std::map<std::string, const Reached*> gotByPath;
  for (const Reached& a : got)
    if (const auto [at, added] = gotByPath.emplace(a.path, &a); !added)
      ADD_FAILURE() << name << ": two properties an assignment set have the path " << a.path << ": "
                    << at->second->where << " = " << at->second->value << " and " << a.where << " = " << a.value;
  std::set<std::string> named;
  for (const Assigned& e : expected) {
    if (!named.insert(e.path).second) {
      ADD_FAILURE() << name << ": the case names " << e.path << " twice";
      continue;
    }
    const auto at = gotByPath.find(e.path);
    if (at == gotByPath.end()) {
      const std::string held = holding(e.path);
      ADD_FAILURE() << name << ": " << e.path << ": expected " << e.value << ", but no assignment set it"
                    << (held.empty() ? "" : " (it holds " + held + ")");
    } else if (!SameValue(e.value, at->second->value)) {
      ADD_FAILURE() << name << ": " << e.path << ": expected " << e.value << ", got " << at->second->value;
    }
  }
  for (const Reached& a : got)
    if (named.count(a.path) == 0)
      ADD_FAILURE() << name << ": an assignment set " << a.path << " = " << a.value << ", which the case does not name";
}

// A global structure a case makes (--structure NAME=TYPE) and the settings
// the case gives its members (NAME.PATH, by PATH).
struct CaseStructure {
  std::string name;
  std::string type;
  std::vector<std::pair<std::string, std::string>> settings;
};

std::vector<CaseStructure> StructuresOf(const AssignmentCase& c) {
  std::vector<CaseStructure> out;
  for (const auto& [path, value] : c.settings)
    if (const std::size_t eq = value.find('='); path == "--structure" && eq != std::string::npos)
      out.push_back({value.substr(0, eq), value.substr(eq + 1),
                     brindle::testing::StructureSettings(value.substr(0, eq), c.settings)});
  return out;
}

// A global structure's members are what its type's assignments give: the
// case of that type's own table over the same components and with the
// settings the structure was given pins them, whatever model links the
// structure. Each structure the case made is compared with that case, and
// a structure no case pins fails, giving the case to add.
void CheckStructures(const AssignmentCase& c, const std::string& name, const hlx::Problem& problem) {
  const std::vector<CaseStructure> made = StructuresOf(c);
  // A structure the host holds that the case did not make would go
  // unchecked.
  for (const hlx::GlobalStructureEntry& g : hlx::GlobalStructures()) {
    bool ours = false;
    for (const CaseStructure& s : made) ours = ours || hlx_stricmp(s.name.c_str(), g.name.c_str()) == 0;
    if (!ours)
      ADD_FAILURE() << name << ": the host holds a global structure " << g.name << " that the case did not make";
  }
  for (const CaseStructure& s : made) {
    QV_ModelType* instance = hlx::FindGlobalStructure(s.name.c_str());
    if (instance == nullptr) {
      ADD_FAILURE() << name << ": no global structure " << s.name;
      continue;
    }
    std::vector<Reached> got;
    CollectAssigned(*instance, *instance, "", "the global structure " + s.name + ".", got);
    const AssignmentCase* pinning = nullptr;
    for (const AssignmentCase& t : brindle::testing::AssignmentCases())
      if (t.type == s.type && t.components == c.components && t.settings == s.settings) pinning = &t;
    if (pinning == nullptr) {
      ADD_FAILURE() << name << ": no case of " << s.type << "'s table pins the global structure " << s.name
                    << "; its members are, to be written from the type's description:\n"
                    << CaseText(s.type, c.components, s.settings, got);
      continue;
    }
    // The globals the structure's models assign are the host's, compared
    // with the case's own.
    std::vector<Assigned> members;
    for (const Assigned& e : pinning->assigned)
      if (hlx::FindGlobal(e.path.c_str()) == nullptr) members.push_back(e);
    Compare(name + ": the global structure " + s.name + " against the case " + Named(*pinning), members, got,
            [&](const std::string& path) {
              const QV_Type* property = problem.Find(s.name + "." + path);
              return property != nullptr ? Shown(*property) : std::string();
            });
  }
}

// Whether object lies within (or is) the container.
bool Within(const QV_Containable* object, const QV_Containable& container) {
  while (object != nullptr && object != &container) object = object->Owner();
  return object != nullptr;
}

// An enclosure's member that a link of the instance (or of a model below
// it) reaches is the enclosure's own: what the enclosure's type gives it is
// pinned by the enclosure's table, not listed again under each model that
// links it. Here each such link must reach the enclosure's member of the
// link's name (as the arrays between them map it; a slot's instance), the
// one object the instance then reads through it; a link that reaches
// nothing where the enclosure has a member of its name fails too.
void CheckLinks(const QV_Containable& object, const QV_Containable& instance, QV_ModelType& enclosure,
                const std::string& name) {
  if (const auto* container = dynamic_cast<const QV_Container*>(&object))
    for (const QV_ExternalBase* link : container->Links()) {
      const QV_Type* target = link->ExternalLink();
      if (target != nullptr && Within(target, instance)) continue;  // the instance's own, walked with it
      const char* named = link->Name();
      for (const QV_Containable* up = &object; up != nullptr && up != &enclosure; up = up->Owner())
        named = up->MappedExternal(named);
      QV_Type* member = enclosure.FindProperty(named);
      if (auto* slot = dynamic_cast<QV_VirtualBase*>(member)) member = slot->VirtualLink();
      const std::string owner = hlx::Problem::PathOf(&object, &enclosure);
      const std::string linkPath = (owner.empty() ? "" : owner + ".") + link->Name();
      if (target == nullptr && member != nullptr)
        ADD_FAILURE() << name << ": the link " << linkPath << " reaches nothing, though the enclosure has " << named
                      << " (" << Shown(*member) << ")";
      else if (target != nullptr && target != member)
        ADD_FAILURE() << name << ": the link " << linkPath << " reaches " << hlx::Problem::PathOf(target, &enclosure)
                      << " (" << Shown(*target) << "), not the enclosure's " << named
                      << (member != nullptr ? " (" + Shown(*member) + ")" : std::string(", which it lacks"));
    }
  for (const QV_Type* child : object.ContainedObjects()) CheckLinks(*child, instance, enclosure, name);
}

// Checks one case. Every property an assignment set is compared with one
// source: the instance's own and the host's globals with the case's
// entries (a global's from the catalogue of global defaults); a global
// structure's with its type's own table (CheckStructures); an enclosure's
// member that a link reaches with the enclosure's (CheckLinks).
void CheckCase(const AssignmentCase& c) {
  const std::string name = Named(c);
  Built built;
  if (const std::string failed = Build(c, built); !failed.empty()) {
    const brindle::testing::Hosting hosting = HostingOf(c.type);
    std::string hint;
    for (const auto& [path, value] : hosting.settings) hint += (hint.empty() ? "" : ", ") + path + "=" + value;
    ADD_FAILURE() << name << ": " << failed
                  << (hint.empty() ? "" : " (the offered-type checks give it " + hint + ")");
    return;
  }
  QV_ModelType& top = *built.problem->Top();
  const std::string instancePath = built.held != nullptr ? hlx::Problem::PathOf(built.instance, &top) + "." : "";
  std::vector<Reached> got;
  CollectAssigned(*built.instance, *built.instance, "", c.type + ".", got);
  CollectAssignedGlobals(got);
  // For diagnosing a table, not for writing one (a table is written from
  // the model descriptions): with BRINDLE_PRINT_ASSIGNMENTS set, each case
  // prints what the instance's assignments set, in the table's syntax, to
  // diff against the case.
  if (std::getenv("BRINDLE_PRINT_ASSIGNMENTS") != nullptr)
    std::printf("%s", CaseText(c.type, c.components, c.settings, got).c_str());
  Compare(name, c.assigned, got, [&](const std::string& path) {
    const QV_Type* property = built.problem->Find(instancePath + path);
    return property != nullptr ? Shown(*property) : std::string();
  });
  CheckStructures(c, name, *built.problem);
  if (built.held != nullptr) CheckLinks(*built.instance, *built.instance, top, name);
}

class AssignmentTable : public ::testing::TestWithParam<std::string> {};

TEST_P(AssignmentTable, EachCaseGivesWhatItsTableSays) {
  bool any = false;
  for (const AssignmentCase& c : brindle::testing::AssignmentCases())
    if (c.type == GetParam()) {
      any = true;
      CheckCase(c);
    }
  if (!any) GTEST_SKIP() << "no case of " << GetParam() << " (AssignmentTables.EveryOfferedTypeHasACase)";
}

INSTANTIATE_TEST_SUITE_P(OfferedTypes, AssignmentTable, ::testing::ValuesIn(brindle::testing::OfferedTypeNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The messages of the failures run reports, which count for nothing else.
std::vector<std::string> FailuresOf(const std::function<void()>& run) {
  ::testing::TestPartResultArray results;
  {
    const ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    run();
  }
  std::vector<std::string> messages;
  for (int i = 0; i < results.size(); ++i) messages.emplace_back(results.GetTestPartResult(i).message());
  return messages;
}

// The harness's own refusals: each fails the case once, naming what a
// table's author needs.
TEST(AssignmentHarness, TwoPropertiesOfOnePathFailNamingBoth) {
  const std::vector<std::string> failures = FailuresOf([] {
    Compare("CASE", {{"R", "8.31433"}},
            {{"R", "8.31433", "the global R"}, {"R", "2", "POWERLAWRXNRATE.R"}},
            [](const std::string&) { return std::string(); });
  });
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("two properties an assignment set have the path R: the global R = 8.31433 and "
                             "POWERLAWRXNRATE.R = 2"),
            std::string::npos)
      << failures[0];
}

TEST(AssignmentHarness, AGlobalStructureNoCaseOfItsTypePinsFailsGivingTheCaseToAdd) {
  // Three reactions: the configuration's table has no case of them.
  const AssignmentCase c{"ZOTRXNBASEMODEL",
                         "BENZENE,TOLUENE",
                         {{"--structure", "CFG=ZOTRXNCFG"}, {"IRXNCFG", "CFG"}, {"CFG.RXNSET", "{R1, R2, R3}"}},
                         {}};
  Built built;
  ASSERT_EQ(Build(c, built), "");
  const std::vector<std::string> failures = FailuresOf([&] { CheckStructures(c, "CASE", *built.problem); });
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("CASE: no case of ZOTRXNCFG's table pins the global structure CFG"), std::string::npos)
      << failures[0];
  // The case to add, its members the structure's, for its author to write
  // from the type's description.
  EXPECT_NE(failures[0].find("{\"ZOTRXNCFG\", \"BENZENE,TOLUENE\", {{\"RXNSET\", \"{R1, R2, R3}\"}}, {"),
            std::string::npos)
      << failures[0];
  EXPECT_NE(failures[0].find("{\"RXNPARAM(R3).PRE_EXP.UPPER\", \"1e+15\"}"), std::string::npos) << failures[0];
}

TEST(AssignmentHarness, ALinkThatReachesAnotherMemberThanTheEnclosuresOfItsNameFails) {
  const AssignmentCase* c = nullptr;
  for (const AssignmentCase& each : brindle::testing::AssignmentCases())
    if (c == nullptr && each.type == "PROPS_FLASH2_EXT") c = &each;
  ASSERT_NE(c, nullptr);
  Built built;
  ASSERT_EQ(Build(*c, built), "");
  QV_ModelType& enclosure = *built.problem->Top();
  QV_ExternalBase* link = nullptr;
  for (QV_ExternalBase* each : built.instance->Links())
    if (std::string(each->Name()) == "T") link = each;
  ASSERT_NE(link, nullptr);
  QV_Type* own = link->ExternalLink();
  ASSERT_EQ(own, enclosure.FindProperty("T"));
  link->Bind(enclosure.FindProperty("P"));
  const std::vector<std::string> failures =
      FailuresOf([&] { CheckLinks(*built.instance, *built.instance, enclosure, "CASE"); });
  link->Bind(own);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("CASE: the link PROPS_FLASH2_EXT.T reaches P ("), std::string::npos) << failures[0];
  EXPECT_NE(failures[0].find("not the enclosure's T ("), std::string::npos) << failures[0];
}

TEST(AssignmentTables, EveryOfferedTypeHasACaseAndEveryCaseIsOfAnOfferedType) {
  std::set<std::string> cased;
  for (const AssignmentCase& c : brindle::testing::AssignmentCases()) cased.insert(c.type);
  const std::vector<std::string>& offered = brindle::testing::OfferedTypeNames();
  for (const std::string& type : offered) EXPECT_TRUE(cased.count(type) != 0) << type << " has no case";
  const std::set<std::string> types(offered.begin(), offered.end());
  for (const std::string& type : cased) EXPECT_TRUE(types.count(type) != 0) << "a case of " << type << ", which the library does not offer";
}

}  // namespace
