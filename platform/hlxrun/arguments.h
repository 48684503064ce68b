// The runner's command line read into a Run, and the refusals of arguments
// that do not go together or inputs not of their form.
#pragma once

#include <string>
#include <vector>

#include "hlxexp/array.h"

// The command-line parser (CLI11), which only the units that read the
// command line include: its header is costly to compile.
namespace CLI {
class App;
}

namespace hlxrun {

// The library loaded when none is named: an installed runner's, that
// installed with it (HLXRUN_INSTALLED_LIBRARY), even missing; else this build's.
std::string DefaultLibrary();
// Why that library cannot be loaded ("": its file is there): the file
// looked for, and what to do.
std::string DefaultLibraryMissing();

// What the command line gives a run.
struct Run {
  std::string library = DefaultLibrary();
  std::string libraryNamedBy = "--library";  // or HLXRUN_LIBRARY, which named it
  // The library as a message names it: with the variable that named it,
  // where the command line did not.
  std::string Library() const {
    return libraryNamedBy == "--library" ? library : library + " (named by the variable " + libraryNamedBy + ")";
  }
  std::string type;
  bool version = false;
  std::string describe;  // --describe TYPE
  bool list = false, listComponents = false, json = false, solve = false, dynamic = false, verbose = false;
  std::string timeText = "0";
  double time = 0.0;
  std::string maxPropertiesText = std::to_string(hlx::kDefaultPropertyBudget);
  long maxProperties = hlx::kDefaultPropertyBudget;
  std::string script;
  bool scriptGiven = false;  // --script, even with an empty name
  std::vector<std::string> sets;
  std::vector<std::string> connects;
  std::vector<std::string> inputs, outputs;
  std::vector<std::string> components;
  std::vector<std::string> options;  // NAME=VALUE
  std::vector<std::string> structures;  // NAME=TYPE
  std::vector<std::string> lists;       // NAME=MEMBERS, named component lists
};

// The runner's arguments, read into *run.
void AddArguments(CLI::App& app, Run& run);

// Whether the command line asks for JSON (--json, or --json=VALUE but a
// flag's off), its own errors then JSON too.
bool JsonAsked(int argc, char** argv);

// Whether the command line names the library (--library PATH or
// --library=PATH), which takes the place of HLXRUN_LIBRARY.
bool LibraryOnCommandLine(int argc, char** argv);

// Why a value after "=" is refused, in the runner's words: a flag's value
// --help names not (--json=maybe, --solve=2), an empty value (--script=;
// an empty budget or time is their own reading's to refuse).
std::string AttachedValueProblem(const CLI::App& app, int argc, char** argv);

// Why the arguments do not go together ("": they do): an argument no
// option takes, an option of one value given twice, one the mode ignores,
// a TYPE or --describe given an empty name.
std::string ArgumentsProblem(const CLI::App& app, const Run& run);

// Why an input's form is refused: a NAME=VALUE without name or '=', a name
// with a control character or twice, a time no number, no library file.
std::string FormProblem(Run& run);

}  // namespace hlxrun
