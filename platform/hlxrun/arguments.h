// The runner's command line: its options and what each takes, read into a
// Run, and the refusals of a command line whose arguments do not go
// together or whose inputs are not of their form.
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

// The library loaded when none is named: an installed runner's is the one
// installed with it (HLXRUN_INSTALLED_LIBRARY), even where it is missing;
// the build tree's runner's, the one this build makes.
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

// Whether the command line asks for JSON (--json, or --json=VALUE of any
// value but a flag's off, a value no flag takes too): its own errors are
// then JSON too.
bool JsonAsked(int argc, char** argv);

// Whether the command line names the library (--library PATH or
// --library=PATH), which takes the place of HLXRUN_LIBRARY.
bool LibraryOnCommandLine(int argc, char** argv);

// Why an option given a value after "=" is refused ("": none is), in the
// runner's words rather than the parser's: a flag's value that is none of
// those --help names (--json=maybe, --solve=2), an empty value (--script=; an empty budget or time
// is the budget's or the time's own reading to refuse).
std::string AttachedValueProblem(const CLI::App& app, int argc, char** argv);

// Why the arguments do not go together ("": they do): an argument no
// option takes, an option of one value given twice, one the mode ignores,
// a TYPE or --describe given an empty name.
std::string ArgumentsProblem(const CLI::App& app, const Run& run);

// Why an input's form is refused ("": none is): a NAME=VALUE without its
// name or '=', a name with a control character or given twice, a time that
// is no number, a library that is no library file.
std::string FormProblem(Run& run);

}  // namespace hlxrun
