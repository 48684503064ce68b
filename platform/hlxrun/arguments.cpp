// The runner's command line, read and checked for its form.
#include "arguments.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include <CLI/CLI.hpp>

#include "checks.h"
#include "hlxexp/budget.h"
#include "hlxexp/session.h"

#if defined(HLXRUN_INSTALLED_LIBRARY)
#include <unistd.h>

#include <filesystem>
#endif

#ifndef HLXRUN_DEFAULT_LIBRARY
#define HLXRUN_DEFAULT_LIBRARY "libBrindle220_1.so"
#endif

namespace hlxrun {

namespace {
// The values a flag takes after "=", any case (--help names them): on, then
// off; not the parser's others (2, -7, t, +, enable), like typing errors.
constexpr const char* kFlagValues[2][4] = {{"true", "yes", "on", "1"}, {"false", "no", "off", "0"}};

// Whether text is one of the values a flag takes (*on: which it is).
bool FlagValue(std::string_view text, bool* on) {
  for (const bool value : {true, false})
    for (const char* spelling : kFlagValues[value ? 0 : 1])
      if (text.size() == std::strlen(spelling) &&
          std::equal(text.begin(), text.end(), spelling, [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == b;
          })) {
        *on = value;
        return true;
      }
  return false;
}

// Why an argument is one its mode ignores: --list and --list-components
// print their list alone, --script the type's script.
std::string IgnoredByMode(const CLI::App& app, const Run& run) {
  struct Mode {
    bool on;
    const char* name;
    std::vector<std::string> takes;
    const char* does;
  };
  const Mode modes[] = {
      {run.listComponents, "--list-components", {"--list-components", "--json", "--library"},
       "it lists the property system's components"},
      {run.list, "--list", {"--list", "--json", "--library"}, "it lists the types the library offers"},
      {!run.describe.empty(), "--describe", {"--describe", "--json", "--library"},
       "it describes the type's switches, integers, ports, structure references and sub-models"},
      {run.version, "--version", {"--version", "--json", "--library"},
       "it says the runner's version, the library's and where the property data comes from"},
      {run.scriptGiven, "--script", {"--script", "TYPE", "--json", "--library"}, "it prints the type's script"},
  };
  for (const Mode& mode : modes) {
    if (!mode.on) continue;
    for (const CLI::Option* option : app.get_options()) {
      const std::string name = option->get_name();
      if (option->count() == 0 || std::find(mode.takes.begin(), mode.takes.end(), name) != mode.takes.end()) continue;
      // A flag is named alone, an option with its first value.
      const std::string given =
          option->get_expected_max() == 0 || option->results().empty() ? ""
                                                                        : " " + hlx::ShownValue(option->results().front());
      return std::string(mode.name) + " takes no " + name + given + ": " + mode.does + " and nothing else";
    }
  }
  return "";
}
}  // namespace

#ifdef HLXRUN_INSTALLED_LIBRARY
namespace {
// The library a run loads when it names none: the build tree's runner, the
// one this build makes; an installed one, that installed with it, wherever
// the prefix now lies, never the build tree's.
struct Default {
  std::string file;
  std::string runner;  // the runner's own file ("": it cannot tell)
  bool installed = true;
};
Default FindDefault() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path installed(HLXRUN_INSTALLED_LIBRARY);
  // Without its own file, its name, found by the engine's run path.
  if (error) return {installed.filename().string(), "", true};
  if (std::filesystem::equivalent(self.parent_path(), HLXRUN_BUILD_FOLDER, error))
    return {HLXRUN_DEFAULT_LIBRARY, self.string(), false};
  return {(self.parent_path() / installed).lexically_normal().string(), self.string(), true};
}
}  // namespace

std::string DefaultLibrary() { return FindDefault().file; }

std::string DefaultLibraryMissing() {
  const Default library = FindDefault();
  if (library.runner.empty() || access(library.file.c_str(), F_OK) == 0) return "";
  if (!library.installed)
    return "no model library at " + library.file + ", where the runner of the build tree loads the one this build "
           "makes; build it (cmake --build), or name a model library with --library PATH";
  return "no model library at " + library.file + ", where the installed runner " + library.runner +
         " loads the one installed with it; install the library there again (cmake --install with the runner's "
         "prefix), or name a model library with --library PATH";
}
#else
std::string DefaultLibrary() { return HLXRUN_DEFAULT_LIBRARY; }

// On Windows the DLL search finds it by name in the runner's folder, in the
// build tree and installed alike; a failed load names it.
std::string DefaultLibraryMissing() { return ""; }
#endif

namespace {
// The help's closing words: how a flag takes a value, and the examples.
void AddFooter(CLI::App& app) {
  // Every example runs as shown (the tests run them).
  app.footer(
      "A flag takes a value after \"=\" too: true, yes, on or 1 for on, false, no, off or 0 for off, in any "
      "case (--solve=no).\n\n"
      "Examples:\n"
      "  hlxrun WORKSTREAM --set W=5 --set IN_WS.W=3 --solve\n"
      "  hlxrun MATERIALSTREAM --components BENZENE,TOLUENE --set T=100 --set P.SPEC=Fixed --solve\n"
      "  hlxrun MATERIALSTREAM --components BENZENE --component-list NC1=NACL --component-list CI1=NACL "
      "--set SOLIDSPRESENT=Yes --set STREAMCLASS=MCINCPSD\n"
      "  hlxrun POLYMERSTREAM --components BENZENE,TOLUENE --option Segments=S1,S2 --option SITES=2 "
      "--set POLYMER_IN_STREAM=Yes\n"
      "  hlxrun ZOTRXNCFGMODEL --components BENZENE,TOLUENE --structure CFG=ZOTRXNCFG --set IRXNCFG=CFG\n"
      "  hlxrun ONOFFCONTROL --dynamic --time 0.5 --set PV=48.5 --solve\n"
      "  hlxrun ONOFFCONTROL --script Initialize\n"
      "  hlxrun --list\n"
      "  hlxrun --describe MATERIALSTREAM\n"
      "  hlxrun --version");
}

// The modes that print something other than an instance: a list, a
// description, the version; and the library every mode loads.
void AddModes(CLI::App& app, Run& run) {
  app.add_option("--library", run.library, "The model library to load")
      ->envname("HLXRUN_LIBRARY")
      ->type_name("PATH")
      ->default_str(run.library);
  app.add_flag("--version", run.version,
               "Say the runner's version, the library's file and its types' identity version, and where the "
               "property data comes from");
  app.add_flag("--list", run.list,
               "List the types the library offers, each with what it is: one that runs on its own, a sub-model "
               "(with the types that hold it) or a structure (with the types whose references take it)");
  app.add_option("--describe", run.describe,
                 "Describe a type: its switches with their values and defaults, its integers with their bounds, its "
                 "ports, its structure references and the sub-models its switches choose")
      ->type_name("TYPE");
  app.add_flag("--list-components", run.listComponents,
               "List the component names that --components takes (the property system's components)");
}

// What the instance is and what is given to it: its type, its values, its
// structures and connections; and the one script to print instead.
void AddInstance(CLI::App& app, Run& run) {
  app.add_option("TYPE", run.type, "The type to create");
  app.add_option("--set", run.sets,
                 "Set a user's value: W=5, W.SPEC=Free (a specification), X(A)=1, a text, true or false, a "
                 "set's members (\"KEYCOMPS={A, B}\", SITES=1:3,7, {}), or a global parameter "
                 "(GLOBALTIMESCALER=7200). A switch (a string parameter such as FLASHBASIS) takes one of its "
                 "valid values: a value it refuses lists them. Values are in the base units (C, bar, GJ/kmol, ...)")
      ->type_name("PATH=VALUE")
      ->allow_extra_args(false);
  app.add_option("--structure", run.structures,
                 "Create a global structure of a structure type under a name, before the instance: "
                 "CFG=ZOTRXNCFG. Its members are set as CFG.RXNSET={R1,R2}, and a structure reference of the "
                 "instance follows it when set to its name (IRXNCFG=CFG). A name may hold dots: a stream's "
                 "chemistry, which --option CHEMISTRY=CH names, is Chemistry.CH (--structure "
                 "Chemistry.CH=CHEMISTRY --set Chemistry.CH.NRXN=1)")
      ->type_name("NAME=TYPE")
      ->allow_extra_args(false);
  app.add_option("--connect", run.connects, "Connect a port")->type_name("PORT")->allow_extra_args(false);
  app.add_option("--connect-input", run.inputs,
                 "Connect a variable to a stream as its input (its ISCONNECTED is then true)")
      ->type_name("VARIABLE")
      ->allow_extra_args(false);
  app.add_option("--connect-output", run.outputs,
                 "Connect a variable to a stream as its output (its ISCONNECTEDASOUTPUT is then true)")
      ->type_name("VARIABLE")
      ->allow_extra_args(false);
  app.add_option("--script", run.script, "Print the type's script of that name (\"Initialize\") and nothing else")
      ->type_name("NAME");
}

// When the instance runs: the time and whether it runs dynamic.
void AddTime(CLI::App& app, Run& run) {
  app.add_option("--time", run.timeText, "The simulation time, in model time units (0 by default)")->type_name("T");
  app.add_flag("--dynamic", run.dynamic,
               "Run dynamic rather than steady state: derivatives (X') are unknowns, a variable specified Initial "
               "is fixed and one specified RateInitial has its derivative fixed");
}

// The components the instance and its models are given.
void AddComponents(CLI::App& app, Run& run) {
  app.add_option("--components", run.components,
                 "The instance's component list, given to it and to each model and port in it: WATER,BENZENE "
                 "(the names are those of --list-components)")
      ->type_name("NAMES")
      ->allow_extra_args(false);
  app.add_option("--option", run.options,
                 "An option of the component list, as a set of texts: Segments=S1,S2 (the options a model reads are "
                 "listed when a name is unknown)")
      ->type_name("NAME=VALUE")
      ->allow_extra_args(false);
  app.add_option("--component-list", run.lists,
                 "A component list the host keeps by name, which a model names to use it (the material stream's "
                 "solid substreams, NC1 and CI1): NC1=NACL")
      ->type_name("NAME=NAMES")
      ->allow_extra_args(false);
}

// Whether to solve, how large the instance may grow, and how the result is
// printed.
void AddSolveAndOutput(CLI::App& app, Run& run) {
  app.add_flag("--solve", run.solve,
               "Solve the instance by Newton's method before printing it (the problem must be square: as many "
               "free variables in its equations as equations; free variables in no equation keep their values and "
               "are counted, --verbose lists them); when it is not solved, it names the equations left and the "
               "variables held at a bound, and the exit status is 1");
  app.add_option("--max-properties", run.maxPropertiesText,
                 "The most properties (variables, parameters, sets, ports, sub-models) the instance may hold: a "
                 "count, set or option that would make more is refused before it is made")
      ->type_name("N")
      ->capture_default_str()
      // Its range in the help; read once, with the other inputs (FormProblem).
      ->check(CLI::Validator([](const std::string&) { return std::string(); },
                             "1 to " + std::to_string(hlx::MaxPropertyBudget())));
  app.add_flag("--verbose", run.verbose,
               "List every variable in no equation of a solve (the text lists the first few and their count)");
  app.add_flag("--json", run.json,
               "Print one JSON object instead of text (a list with --list and --list-components), the run's "
               "messages under \"messages\"; an error is {\"error\": MESSAGE, \"messages\": [...]} on standard "
               "output. Messages go to standard error in any case");
}
}  // namespace

void AddArguments(CLI::App& app, Run& run) {
  AddFooter(app);
  AddModes(app, run);
  AddInstance(app, run);
  AddTime(app, run);
  AddComponents(app, run);
  AddSolveAndOutput(app, run);
  app.allow_extras();
  // An option of one value given twice is refused after the parse, as others.
  for (CLI::Option* option : app.get_options())
    if (option->get_type_size() != 0 && option->get_expected_max() == 1 && !option->get_positional())
      option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

bool JsonAsked(int argc, char** argv) {
  bool json = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--json") json = true;
    if (!arg.starts_with("--json=")) continue;
    bool on = true;
    json = json || !FlagValue(arg.substr(7), &on) || on;
  }
  return json;
}

bool LibraryOnCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "--library" || arg.starts_with("--library=")) return true;
  }
  return false;
}

std::string AttachedValueProblem(const CLI::App& app, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") break;
    const std::size_t eq = arg.find('=');
    if (!arg.starts_with("--") || eq == std::string::npos) continue;
    const CLI::Option* option = app.get_option_no_throw(arg.substr(0, eq));
    if (option == nullptr) continue;
    const std::string name = option->get_name(), value = arg.substr(eq + 1);
    bool on = false;
    if (option->get_expected_max() == 0 && !FlagValue(value, &on))
      return name + "=" + hlx::ShownValue(value) + ": not a value of a flag (give " + name + " alone, or " + name +
             "=true or =false; yes, no, on, off, 1 and 0 are read too, in any case)";
    // An empty budget or time is read, and refused, as any other (FormProblem).
    if (option->get_expected_max() != 0 && value.empty() && name != "--max-properties" && name != "--time")
      return name + "=: an empty value (give " + name + " " + option->get_type_name() + "; --help says what it takes)";
  }
  return "";
}

std::string ArgumentsProblem(const CLI::App& app, const Run& run) {
  if (!app.remaining().empty()) return "unexpected argument " + app.remaining().front() + " (see --help)";
  for (const CLI::Option* option : app.get_options())
    if (option->get_type_size() != 0 && option->get_expected_max() == 1 && option->results().size() > 1)
      return option->get_name() + " given twice (" + hlx::ShownValue(option->results()[0]) + ", then " +
             hlx::ShownValue(option->results()[1]) + "): give it once";
  if (std::string why = IgnoredByMode(app, run); !why.empty()) return why;
  // A name given empty is none, not a call for the help.
  for (const auto& [name, value] : {std::pair{"TYPE", &run.type}, std::pair{"--describe", &run.describe}})
    if (app.count(name) != 0 && value->empty())
      return std::string(name) + ": an empty name is no type (give " + (name[0] == '-' ? "--describe TYPE" : "a TYPE") +
             ": hlxrun --list lists the types the library offers)";
  return "";
}

std::string FormProblem(Run& run) {
  struct Input {
    const char* option;
    const std::vector<std::string>& given;
    const char* form;
    enum { Valued, ValueNeeded, NameAlone } kind;
  };
  const Input inputs[] = {
      {"--set", run.sets, "PATH=VALUE", Input::Valued},
      {"--structure", run.structures, "NAME=TYPE", Input::ValueNeeded},
      {"--option", run.options, "NAME=VALUE", Input::Valued},
      {"--component-list", run.lists, "NAME=NAMES", Input::Valued},
      {"--connect", run.connects, "PORT", Input::NameAlone},
      {"--connect-input", run.inputs, "VARIABLE", Input::NameAlone},
      {"--connect-output", run.outputs, "VARIABLE", Input::NameAlone},
  };
  if (std::string why = ControlInName("TYPE", run.type); !why.empty()) return why;
  for (const Input& input : inputs) {
    for (const std::string& given : input.given) {
      const std::size_t eq = input.kind == Input::NameAlone ? given.size() : given.find('=');
      if (eq == std::string::npos || eq == 0 || (input.kind == Input::ValueNeeded && eq + 1 == given.size()))
        return std::string(input.option) + " needs " + input.form + ", not " + hlx::ShownValue(given);
      if (std::string why = ControlInName(input.option, given.substr(0, eq)); !why.empty()) return why;
    }
    // A name alone (--connect) here; values once their properties are known (SetsGiven).
    if (input.kind == Input::NameAlone)
      if (std::string why = GivenTwice(input.option, input.given); !why.empty()) return why;
  }
  if (std::string why = TimeProblem(run.timeText, &run.time); !why.empty()) return why;
  if (std::string why = BudgetProblem(run.maxPropertiesText, &run.maxProperties); !why.empty())
    return "--max-properties: " + why;
  return LibraryProblem(run.library, run.libraryNamedBy);
}

}  // namespace hlxrun
