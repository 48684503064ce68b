// The runner as a user calls it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support/hlxrun.h"
#include "support/offered.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace {

// The command with its first "from" written as "to" (a value the command
// gives once, given otherwise).
std::string Replaced(std::string command, const std::string& from, const std::string& to) {
  const std::size_t at = command.find(from);
  if (at != std::string::npos) command.replace(at, from.size(), to);
  return command;
}

// The whole of a file, read in one stream copy.
[[maybe_unused]] std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

using brindle::testing::Native;
using brindle::testing::SideBySide;

struct Outcome {
  std::string out;  // standard output, then standard error
  int status;
  std::string stdOut, stdErr;
};

Outcome OutcomeOf(brindle::testing::HlxrunResult r) {
  return {r.out + r.err, r.status, std::move(r.out), std::move(r.err)};
}

// Runs a shell command: its standard output and error apart.
Outcome RunCommand(const std::string& command) { return OutcomeOf(brindle::testing::RunCommand(command)); }

// Runs hlxrun with args on library; environment, if any, is a shell
// prefix that sets variables for the run.
Outcome Hlxrun(const std::string& args, const std::string& library = BRINDLE_LIBRARY_PATH,
               const std::string& environment = "") {
  return OutcomeOf(brindle::testing::RunHlxrun(args, {library, environment}));
}

using Json = nlohmann::json;

// The run's standard output as JSON; discarded when it is not.
Json JsonOf(const Outcome& r) { return Json::parse(r.stdOut, nullptr, false); }

// The entry of an array of objects whose field is value.
Json Entry(const Json& array, const char* field, const std::string& value) {
  for (const Json& entry : array)
    if (entry.value(field, "") == value) return entry;
  return nullptr;
}

// The names --list gives, one a line: the first word of each of its lines.
std::string ListedNames(const std::string& out) {
  std::istringstream in(out);
  std::string names;
  for (std::string line; std::getline(in, line);) names += line.substr(0, line.find(' ')) + "\n";
  return names;
}

// The library's offered types, one a line, in byte order.
std::string OfferedList() {
  std::vector<std::string> types = brindle::testing::OfferedTypeNames();
  std::sort(types.begin(), types.end());
  std::string out;
  for (const std::string& t : types) out += t + "\n";
  return out;
}

// Building the runner alone builds every library its examples load.
TEST(Hlxrun, BuildingTheRunnerBuildsTheLibrariesItLoads) {
  const std::string dependencies = std::string(",") + HLXRUN_DEPENDENCIES + ",";
  std::string loads = HLXRUN_LOADS;
  for (std::size_t start = 0; start < loads.size();) {
    std::size_t comma = std::min(loads.find(',', start), loads.size());
    const std::string name = loads.substr(start, comma - start);
    EXPECT_NE(dependencies.find("," + name + ","), std::string::npos) << name << " is not built with hlxrun";
    start = comma + 1;
  }
}

// A property's value in a run's JSON, as a number (NaN when there is none).
// A value of the JSON output: a number, or a text that is no finite number.
double Number(const Json& value) {
  return value.is_number() ? value.get<double>() : std::strtod(value.get<std::string>().c_str(), nullptr);
}

// A JSON value as the text shows it: a number in its shortest text.
std::string Text(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  char text[40];
  const auto end = std::to_chars(text, text + sizeof text, value.get<double>()).ptr;
  return std::string(text, end);
}

double ValueOf(const Json& run, const std::string& path) {
  const Json p = Entry(run["properties"], "path", path);
  return p.is_object() ? Number(p["value"]) : std::nan("");
}

#if !defined(_WIN32)
// The hlxrun commands of a README (the run at the end of one that builds
// first too), continuation lines joined.
std::vector<std::string> ReadmeCommands(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> commands;
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find("./build/platform/hlxrun ");
    if (line.rfind("    ", 0) != 0 || at == std::string::npos) continue;
    std::string command = line.substr(at);
    while (!command.empty() && command.back() == '\\' && std::getline(in, line))
      command = command.substr(0, command.size() - 1) + line;
    commands.push_back(command);
  }
  return commands;
}

// Every hlxrun command of the two READMEs runs as it stands there (its
// paths those of the build tree) and succeeds; with --json it prints one
// object, without messages but the flash check's (a flash not compared, a phase that
// would form where the text says so), holding the values that the text names (to the digits it gives).
TEST(Hlxrun, RunsTheReadmeExamples) {
  const std::string readme = BRINDLE_README;
  std::vector<std::string> commands = ReadmeCommands(readme);
  const std::vector<std::string> platform =
      ReadmeCommands(readme.substr(0, readme.size() - std::string("README.md").size()) + "platform/README.md");
  ASSERT_GE(commands.size(), 30u);
  ASSERT_GE(platform.size(), 1u);
  commands.insert(commands.end(), platform.begin(), platform.end());
  // The values the text names: a part of the command, then paths and
  // values, each to within half its last digit.
  struct Named {
    const char* command;
    std::vector<std::tuple<const char*, double, double>> values;
  };
  const std::vector<Named> named = {
      {"WORKSTREAM --set W=5 --set IN_WS.W=3",
       {{"OUT_WS.W", 10, 0}, {"IN_WS.SPEED", 5000, 0}, {"OUT_WS.SPEED", 5000, 0}, {"SPEED", 3600, 0}}},
      {"PROPS_FLASH2W --components WATER,BENZENE", {{"T", 69.2, 0.05}}},
      {"MATERIALSTREAM --components BENZENE,TOLUENE --set T=100", {{"VF", 0.7203, 0.00005}}},
      {"MATERIALSTREAM --components WATER,BENZENE --set VALIDPHASES=Vapor-Liquid-FreeWater", {{"VF", 0.8059, 0.00005}, {"LF2", 0.1941, 0.00005}}},
      {"MATERIALSTREAM --components WATER,BENZENE --set VALIDPHASES=Liquid-FreeWater",
       {{"PLIQW(1).X1(WATER)", 0.00381, 0.000005}, {"PLIQW(1).KLW", 262.45, 0.005}, {"LF2", 0.4981, 0.00005}}},
      {"ZOTRXNRATE --components", {{"RATE(BENZENE)", -2880, 1e-6}, {"RATE(TOLUENE)", 2880, 1e-6}}},
      {"POLYMERSTREAM --components BENZENE,TOLUENE --option Segments=A,B", {{"VF", 0, 1e-8}}},
      // All liquid: the incipient vapour's salt fraction K x = 0, and with no salt
      // phase the salt-free liquid XS is the liquid X.
      {"--set CHEMISTRYNAME=CH --set T.SPEC=Fixed --set T=25",
       {{"VF", 0, 1e-9}, {"Y(NACL)", 0, 1e-12}, {"XS(WATER)", 0.99, 1e-9}}},
      {"--set 'KLLSPEC=KLL correlation'", {{"X2(WATER)", 0.99331, 0.000005}}},
      // The brine of the stream's own chemistry at 100.6 C: x_water = P / Psat
      // from water's vapour-pressure constants, the liquid holding both ions.
      {"--option CHEMISTRY=CH", {{"VF", 0.072525, 0.0000005}, {"PEFLASH2(1).X(NA+)", 0.0106752, 0.00000005}}},
  };
  std::size_t found = 0;
  for (std::string command : commands) {
    const std::string shown = command;
    auto replace = [&](const std::string& from, const std::string& to) {
      if (std::size_t at = command.find(from); at != std::string::npos) command.replace(at, from.size(), to);
    };
    replace("./build/platform/hlxrun", HLXRUN_PATH);
    replace("build/library/libBrindle220_1.so", BRINDLE_LIBRARY_PATH);
#if defined(PARAMS_FIXTURE_PATH)
    replace("build/tests/libbrindle_params_fixture.so", PARAMS_FIXTURE_PATH);
#endif
    const Outcome text = RunCommand(command);
    EXPECT_EQ(text.status, 0) << shown << "\n" << text.out;
    // The flash check's notes of a flash it does not compare, and its
    // warning where the README says the runner warns, are all it says.
    const bool warned = shown.find("POLYMERSTREAM --components WATER,BENZENE,TOLUENE --solve") != std::string::npos;
    const auto said = [&](const std::string& message) {
      return message.find("the flash's state was not compared with the property system's") != std::string::npos ||
             (warned && message.find("would form") != std::string::npos);
    };
    std::string unsaid;
    std::istringstream lines(text.stdErr);
    for (std::string line; std::getline(lines, line);)
      if (!said(line)) unsaid += line + "\n";
    EXPECT_EQ(unsaid, "") << shown;
    const Outcome json = RunCommand(command + " --json");
    const Json run = JsonOf(json);
    if (shown.find("--list") != std::string::npos) {
      EXPECT_TRUE(run.is_array()) << shown << "\n" << json.out;
      continue;
    }
    ASSERT_TRUE(run.is_object()) << shown << "\n" << json.out;
    Json messages = Json::array();
    for (const Json& m : run.value("messages", Json::array()))
      if (!said(m.value("text", ""))) messages.push_back(m);
    EXPECT_EQ(messages, Json::array()) << shown;
    // What is printed is the point solved: a solve that converged prints
    // residuals that hold, each to 1e-8 of its row's largest term (a local
    // property block fitted at the point printed as at the point solved).
    if (run.contains("solve") && run["solve"]["converged"] == true) {
      std::map<std::string, double> values;
      for (const Json& p : run["properties"])
        if (p["value"].is_number()) values[p["path"].get<std::string>()] = p["value"].get<double>();
      std::vector<double> size(run["residuals"].size(), 1.0);
      for (const Json& e : run["jacobian"]) {
        const auto v = values.find(e["var"].get<std::string>());
        if (v != values.end() && e["value"].is_number())
          size.at(e["row"].get<std::size_t>()) =
              std::max(size.at(e["row"].get<std::size_t>()), std::fabs(e["value"].get<double>() * v->second));
      }
      for (std::size_t i = 0; i < size.size(); ++i) {
        if (!run["residuals"][i].is_number()) continue;
        EXPECT_LE(std::fabs(run["residuals"][i].get<double>()), 1e-8 * size[i]) << shown << ": row " << i;
      }
    }
    for (const Named& n : named) {
      if (shown.find(n.command) == std::string::npos) continue;
      ++found;
      for (const auto& [path, value, within] : n.values)
        EXPECT_NEAR(ValueOf(run, path), value, within) << shown << ": " << path;
    }
  }
  EXPECT_EQ(found, named.size());
}

// A run a README shows: a block whose first line is the command as typed
// after the prompt, "$ ./build/platform/hlxrun ..." (continued on the next
// line after a '\'), and whose other lines are what the runner writes to
// standard output.
struct ShownRun {
  std::string command, output;
  std::size_t line;  // the README's line of the command
};

// The runs of a README. The block's output is taken as it stands, its
// indentation of 4 spaces off and the blank lines that end the block (which
// Markdown does not show) left out; a tab is a tab. Headings of the
// runner's text output outside such a block land in *loose.
std::vector<ShownRun> ReadmeRuns(const std::string& path, std::vector<std::size_t>* loose) {
  std::ifstream in(path);
  std::vector<ShownRun> runs;
  const std::string indent = "    ", prompt = indent + "$ ";
  const std::set<std::string> headings = {"Properties", "Equations", "Residuals", "Jacobian"};
  bool inRun = false;
  std::size_t number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.rfind(prompt, 0) == 0) {
      runs.push_back({line.substr(prompt.size()), "", number});
      while (!runs.back().command.empty() && runs.back().command.back() == '\\' && std::getline(in, line)) {
        ++number;
        runs.back().command.pop_back();
        runs.back().command += line;
      }
      inRun = true;
      continue;
    }
    const bool inBlock = line.empty() || line.rfind(indent, 0) == 0;
    inRun = inRun && inBlock;
    if (inRun) runs.back().output += (line.empty() ? "" : line.substr(indent.size())) + "\n";
    else if (inBlock && !line.empty() && headings.count(line.substr(indent.size())) != 0) loose->push_back(number);
  }
  for (ShownRun& run : runs)
    while (run.output.size() >= 2 && run.output.compare(run.output.size() - 2, 2, "\n\n") == 0) run.output.pop_back();
  return runs;
}

// Every run the READMEs show writes what they show, to the byte, and
// nothing on standard error (a terminal would show it beside the block);
// no output of the runner stands in a README without its command.
TEST(Hlxrun, WritesWhatTheReadmesShow) {
  const std::string readme = BRINDLE_README;
  std::size_t shown = 0;
  for (const std::string& path :
       {readme, readme.substr(0, readme.size() - std::string("README.md").size()) + "platform/README.md"}) {
    std::vector<std::size_t> loose;
    for (const ShownRun& run : ReadmeRuns(path, &loose)) {
      ++shown;
      std::string command = Replaced(run.command, "./build/platform/hlxrun", HLXRUN_PATH);
      // A library named on the command line is named so in the output.
      command = Replaced(command, "build/library/libBrindle220_1.so", BRINDLE_LIBRARY_PATH);
      const std::string output = Replaced(run.output, "build/library/libBrindle220_1.so", BRINDLE_LIBRARY_PATH);
#if defined(PARAMS_FIXTURE_PATH)
      command = Replaced(command, "build/tests/libbrindle_params_fixture.so", PARAMS_FIXTURE_PATH);
#endif
      const Outcome r = RunCommand(command);
      EXPECT_EQ(r.stdOut, output) << path << ":" << run.line << ": " << run.command;
      EXPECT_EQ(r.stdErr, "") << path << ":" << run.line << ": " << run.command;
    }
    for (std::size_t line : loose) ADD_FAILURE() << path << ":" << line << ": the runner's output without its command";
  }
  EXPECT_GE(shown, 1u);
}

// Output that cannot be written is an error of its own: to a full device or
// with standard output closed a run fails (exit status 2) with one line on
// standard error, as text and as JSON, whether the output fits the stream's
// buffer or not (--list and the large time table fill it many times over).
// Written where it can be, the same runs succeed.
TEST(Hlxrun, SaysWhenItsOutputIsLost) {
  for (const char* args : {"WORKSTREAM", "WORKSTREAM --json", "--list", "TIMEDATA --set NPTS=2000 --json"}) {
    for (const char* to : {">/dev/full", ">&-"}) {
      const Outcome r = Hlxrun(std::string(args) + " " + to);
      EXPECT_EQ(r.status, 2) << args << " " << to << "\n" << r.out;
      EXPECT_EQ(std::count(r.stdErr.begin(), r.stdErr.end(), '\n'), 1) << args << " " << to << "\n" << r.stdErr;
      EXPECT_EQ(r.stdErr.rfind("hlxrun: ", 0), 0u) << r.stdErr;
      EXPECT_NE(r.stdErr.find("standard output"), std::string::npos) << r.stdErr;
    }
    const Outcome r = Hlxrun(std::string(args) + " >/dev/null");
    EXPECT_EQ(r.status, 0) << args << "\n" << r.out;
    EXPECT_EQ(r.stdErr, "") << args;
  }
}
#endif

TEST(Hlxrun, ListsTheOfferedTypes) {
  Outcome r = Hlxrun("--list");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(ListedNames(r.out), OfferedList()) << r.out;
}

// --list says what each type is, read from the types: the sub-models (their
// links reach into an enclosing model) with the types that hold them, the
// structures with the types whose references take them. A sub-model run on
// its own is refused, naming a holder that runs on its own.
TEST(Hlxrun, ListsWhatEachTypeIs) {
  const Outcome r = Hlxrun("--list --json");
  const Json list = JsonOf(r);
  ASSERT_TRUE(list.is_array()) << r.out;
  std::map<std::string, Json> types;
  for (const Json& t : list) types[t.value("name", "")] = t;
  const std::pair<const char*, const char*> known[] = {
      {"WORKSTREAM", "runs on its own"}, {"MATERIALSTREAM", "runs on its own"}, {"PROPS_FLASH2", "runs on its own"},
      {"ASSAY", "sub-model"},            {"CALCKEQ", "sub-model"},              {"STRMSENSOR", "sub-model"},
      {"PROPS_FLASH2_EXT", "sub-model"}, {"PROPS_LLE_EXT", "sub-model"},        {"ZOTRXNCFG", "structure"}};
  for (const auto& [name, kind] : known) EXPECT_EQ(types[name].value("kind", ""), kind) << name;
  EXPECT_TRUE(Entry(types["STRMSENSOR"]["held_by"], "type", "MATERIALSTREAM").is_object()) << types["STRMSENSOR"];
  EXPECT_TRUE(Entry(types["ZOTRXNCFG"]["held_by"], "type", "ZOTRXNCFGMODEL").is_object()) << types["ZOTRXNCFG"];
  const Outcome text = Hlxrun("--list");
  std::vector<std::string> held;  // the sub-models and structures
  std::map<std::string, std::string> unheld;  // the sub-models no type of it holds, with their refusals
  for (const auto& [name, t] : types)
    if (t.value("kind", "") != "runs on its own") held.push_back(name);
  const std::vector<Outcome> runsAlone = SideBySide(held.size(), [&](std::size_t k) { return Hlxrun(held[k]); });
  for (const auto& [name, t] : types) {
    const std::string kind = t.value("kind", "");
    EXPECT_NE(("\n" + text.stdOut).find("\n" + name + " "), std::string::npos) << name;
    if (kind == "runs on its own") {
      EXPECT_FALSE(t.contains("held_by")) << t;
    }
    if (kind == "runs on its own") continue;
    // Run on its own, a sub-model or a structure is refused, naming a
    // holder that runs on its own where it has one: of those, one that
    // holds it nearest its top (the fewest members on the way), with the
    // member it holds it as.
    const Outcome& alone = runsAlone[static_cast<std::size_t>(std::find(held.begin(), held.end(), name) - held.begin())];
    EXPECT_EQ(alone.status, 2) << name;
    EXPECT_EQ(alone.stdOut, "") << name;
    EXPECT_NE(alone.out.find(name + " is a " + kind + ", "), std::string::npos) << alone.out;
    // A reference its type's own statements name from the component list's
    // options is given by them (the stream's chemistry, with the true
    // components it takes it with).
    const std::map<std::string, std::string> byOptions{
        {"MATERIALSTREAM CHEMISTRYNAME",
         " --option CHEMISTRY=NAME --option TRUE-COMP=Yes --structure Chemistry.NAME=CHEMISTRY "}};
    std::vector<std::pair<long, std::string>> runs;  // the holders that run on their own: depth, as named
    for (const Json& holder : t["held_by"]) {
      const std::string type = holder.value("type", ""), path = holder.value("path", "");
      if (types[type].value("kind", "") != "runs on its own") continue;
      const auto options = byOptions.find(type + " " + path);
      runs.emplace_back(std::count(path.begin(), path.end(), '.'),
                        ": run " + type +
                            (kind == "sub-model"          ? ", which holds it as " + path + " "
                             : options != byOptions.end() ? options->second
                                                          : " --structure NAME=" + name + " --set " + path + "=NAME "));
    }
    std::sort(runs.begin(), runs.end());
    bool named = false;
    for (const auto& [depth, said] : runs)
      named = named || (depth == runs.front().first && alone.out.find(said) != std::string::npos);
    EXPECT_TRUE(runs.empty() || named) << alone.out;
    if (kind == "sub-model" && t["held_by"].empty()) unheld[name] = alone.out;
  }
  // A sub-model no type of this library holds is refused with a pointer to
  // the README's table, which names it with the type of the test fixtures'
  // library that holds it (one the fixture library offers) or with none.
  ASSERT_FALSE(unheld.empty());
#if defined(PARAMS_FIXTURE_PATH)
  const std::string readme = ReadAll(BRINDLE_README);
  const Json fixtures = JsonOf(Hlxrun("--list --json", PARAMS_FIXTURE_PATH));
  for (const auto& [name, refused] : unheld) {
    EXPECT_NE(refused.find(name + " is a sub-model, which runs only inside a model that holds it: no type of this "
                                  "library holds it (README.md's table of sub-models names the type of the test "
                                  "fixtures' library that holds it, where one does)"),
              std::string::npos)
        << refused;
    const std::size_t row = readme.find("| `" + name + "` |");
    ASSERT_NE(row, std::string::npos) << name;
    const std::size_t from = readme.find('|', row + name.size() + 4) + 1;
    const std::string holder = readme.substr(from, readme.find('|', from) - from);
    if (holder.find("none") != std::string::npos) continue;
    std::istringstream quoted(holder);
    std::vector<std::string> parts;
    for (std::string part; std::getline(quoted, part, '`');) parts.push_back(part);
    ASSERT_GE(parts.size(), 2u) << holder;
    for (std::size_t k = 1; k < parts.size(); k += 2)
      EXPECT_TRUE(Entry(fixtures, "name", parts[k]).is_object()) << name << " held by " << parts[k];
  }
#endif
}

// --version: the runner's version, the library's file and the identity
// version its types carry (read from each), and the property data's format,
// size and sources, as text and as JSON alike.
TEST(Hlxrun, SaysItsVersion) {
  // The library's file as the loader names it (on Windows with its
  // backslashes).
  std::string file = BRINDLE_LIBRARY_PATH;
#if defined(_WIN32)
  std::replace(file.begin(), file.end(), '/', '\\');
#endif
  const Outcome text = Hlxrun("--version");
  EXPECT_EQ(text.status, 0) << text.out;
  const Outcome json = Hlxrun("--version --json");
  const Json version = JsonOf(json);
  ASSERT_TRUE(version.is_object()) << json.out;
  const std::string runner = version["runner"].value("version", "");
  EXPECT_EQ(std::count(runner.begin(), runner.end(), '.'), 3) << runner;
  EXPECT_EQ(text.stdOut.rfind("hlxrun " + runner + "\nlibrary: " + file + "\n", 0), 0u)
      << text.stdOut;
  EXPECT_EQ(version["library"]["file"], file);
  std::vector<std::string> types = brindle::testing::OfferedTypeNames();
  std::sort(types.begin(), types.end());
  EXPECT_EQ(version["library"]["identities"], Json({{"V7.0", types}}));
  EXPECT_NE(text.stdOut.find("  identity V7.0 (the version of the identity strings of all " +
                             std::to_string(types.size()) + " types)\n"),
            std::string::npos)
      << text.stdOut;
  const Json& data = version["property_data"];
  const Json components = JsonOf(Hlxrun("--list-components --json"));
  EXPECT_EQ(data["components"], components.size());
  ASSERT_FALSE(data["sources"].empty());
  for (const auto& [key, source] : data["sources"].items()) {
    EXPECT_NE(source.get<std::string>(), "") << key;
    EXPECT_NE(text.stdOut.find("\n  " + key + ": " + source.get<std::string>() + "\n"), std::string::npos) << key;
  }
}

// --describe reads what a type offers from the type: its switches with
// their values and defaults, its integers with their bounds, its ports, its
// structure references and the sub-models its switches choose.
TEST(Hlxrun, DescribesAType) {
  const Outcome r = Hlxrun("--describe MATERIALSTREAM --json");
  EXPECT_EQ(r.status, 0) << r.out;
  const Json stream = JsonOf(r);
  ASSERT_TRUE(stream.is_object()) << r.out;
  EXPECT_EQ(stream["kind"], "runs on its own");
  const Json phases = Entry(stream["switches"], "name", "VALIDPHASES");
  EXPECT_EQ(phases["default"], "Vapor-Liquid") << phases;
  EXPECT_NE(std::find(phases["values"].begin(), phases["values"].end(), "Vapor-Only"), phases["values"].end());
  EXPECT_TRUE(Entry(stream["ports"], "name", "IN_F").is_object()) << stream["ports"];
  EXPECT_EQ(Entry(stream["submodels"], "path", "PFLASH2(1)")["type"], "PROPS_FLASH2") << stream["submodels"];
  // SENSORACTIVE=Yes adds the sensor; another phase list puts another flash
  // in the two-phase flash's place.
  bool sensor = false, vapour = false;
  for (const Json& c : stream["choices"]) {
    sensor = sensor || (c["switch"] == "SENSORACTIVE" && Entry(c["makes"], "path", "SSENSOR(1)").is_object());
    vapour = vapour || (c["switch"] == "VALIDPHASES" && c["value"] == "Vapor-Only" &&
                        Entry(c["drops"], "path", "PFLASH2(1)").is_object() && !c["makes"].empty());
  }
  EXPECT_TRUE(sensor) << stream["choices"];
  EXPECT_TRUE(vapour) << stream["choices"];
  // Each value of a switch shows the sub-models it chooses, those too whose
  // set-up needs more of a run's inputs (a free-water flash, water).
  for (const auto& [phases, made] : {std::pair{"Vapor-Liquid-FreeWater", "PFLASH2W(1)"},
                                     std::pair{"Liquid-FreeWater", "PLIQW(1)"}})
    for (const Json& type : {stream, JsonOf(Hlxrun("--describe POLYMERSTREAM --json"))}) {
      bool chosen = false;
      for (const Json& c : type["choices"])
        chosen = chosen || (c["switch"] == "VALIDPHASES" && c["value"] == phases && Entry(c["makes"], "path", made).is_object());
      EXPECT_TRUE(chosen) << phases << ": " << type["choices"];
    }
  // The bounds of an integer are those a run enforces: its type's, a count's
  // (from 0 to the budget of properties), a count of PSDs' (to the positions
  // of a substream over its 10 intervals).
  const struct {
    const char* type;
    const char* name;
    int lower, upper;
  } bounds[] = {{"TIMEDATA", "NPTS", 1, 32767},       {"LOGICGATE", "NINPUTS", 0, 100000},
                {"SIGNALSELECTOR", "NSIGNAL", 0, 100000}, {"ZOTPLUGRXNRATE", "NPOINTS", 0, 100000},
                {"MATERIALSTREAM", "PSDNC", 0, 10000}, {"POLYMERSTREAM", "NSITES", 0, 100000}};
  for (const auto& b : bounds) {
    const Json integer = Entry(JsonOf(Hlxrun(std::string("--describe ") + b.type + " --json"))["integers"], "name", b.name);
    EXPECT_EQ(integer["lower"], b.lower) << b.type << ": " << integer;
    EXPECT_EQ(integer["upper"], b.upper) << b.type << ": " << integer;
  }
  const Json model = JsonOf(Hlxrun("--describe ZOTRXNCFGMODEL --json"));
  EXPECT_EQ(Entry(model["structures"], "name", "IRXNCFG")["type"], "ZOTRXNBASECFG") << model;
  const Json flash = JsonOf(Hlxrun("--describe PROPS_FLASH3 --json"));
  const Json rigor = Entry(flash["switches"], "name", "RIGOR");
  EXPECT_EQ(rigor["values"], Json({"DECANT", "FULL"})) << flash["switches"];
  const Json sensorAlone = JsonOf(Hlxrun("--describe STRMSENSOR --json"));
  EXPECT_EQ(sensorAlone["kind"], "sub-model");
  EXPECT_TRUE(Entry(sensorAlone["held_by"], "type", "MATERIALSTREAM").is_object()) << sensorAlone;
  const Outcome text = Hlxrun("--describe MATERIALSTREAM");
  EXPECT_EQ(text.status, 0);
  for (const char* line : {"\nSwitches\n", "\nIntegers\n", "\nPorts\n", "\nStructure references\n",
                           "\nSub-models\n", "  the defaults ", "  PSDNC  0        0 to 10000\n",
                           "  VALIDPHASES=Vapor-Liquid-FreeWater  PFLASH2W(1)"})
    EXPECT_NE(text.stdOut.find(line), std::string::npos) << line << " is not in\n" << text.stdOut;
}

// The loader finds a library named without a folder: on Windows beside the
// runner, elsewhere on the library path. Its types come from the file the
// loader took.
TEST(Hlxrun, ListsTheTypesOfALibraryNamedWithoutAFolder) {
  const std::string path = BRINDLE_LIBRARY_PATH;
  const std::size_t slash = path.find_last_of("/\\");
#if defined(_WIN32)
  Outcome r = Hlxrun("--list", path.substr(slash + 1));
#else
  Outcome r = Hlxrun("--list", path.substr(slash + 1), "LD_LIBRARY_PATH=" + path.substr(0, slash) + " ");
#endif
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(ListedNames(r.out), OfferedList()) << r.out;
}

TEST(Hlxrun, PrintsTheWorkedExampleAsJson) {
  Outcome r = Hlxrun(
      "WORKSTREAM --set W=5 --set IN_WS.W=3 --set OUT_WS.W=5 --set IN_WS.SPEED=3600 --set OUT_WS.SPEED=3000 --json");
  ASSERT_EQ(r.status, 0) << r.out;
  Json j = JsonOf(r);
  ASSERT_FALSE(j.is_discarded()) << r.out;
  EXPECT_EQ(j["type"], "WORKSTREAM");
  EXPECT_EQ(j["identity"], "Model WORKSTREAM\tV7.0");
  EXPECT_EQ(j["residuals"], Json::array({2, 0, 0, -600}));
  EXPECT_EQ(Entry(j["properties"], "path", "SPEED"),
            (Json{{"path", "SPEED"}, {"kind", "RealVariable"}, {"value", 3600.0}, {"spec", "Fixed"}}));
  ASSERT_EQ(j["jacobian"].size(), 8u);
  EXPECT_EQ(j["jacobian"][0], (Json{{"row", 0}, {"var", "W"}, {"value", 1}}));
  EXPECT_EQ(j["jacobian"][1], (Json{{"row", 0}, {"var", "IN_WS.W"}, {"value", -1}}));
  ASSERT_EQ(j["equations"].size(), 4u);
  EXPECT_EQ(j["equations"][3], (Json{{"index", 3}, {"label", "QV_Eqn4"}, {"group", 4}}));
}

TEST(Hlxrun, ConnectingTheInletFreesTheStream) {
  Outcome r = Hlxrun("HEATSTREAM --connect IN_HS --json");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Entry(JsonOf(r)["properties"], "path", "Q"),
            (Json{{"path", "Q"}, {"kind", "RealVariable"}, {"value", 1.0}, {"spec", "Free"}}))
      << r.out;
}

// The work stream's outlet follows from its fixed work and speed; with the
// work freed it has one free variable too many, and says which.
TEST(Hlxrun, SolvesASquareInstanceAndNamesWhatIsNot) {
  Outcome r = Hlxrun("WORKSTREAM --set W=25 --solve --json");
  ASSERT_EQ(r.status, 0) << r.out;
  Json out = JsonOf(r);
  EXPECT_EQ(out["solve"]["converged"], true) << r.out;
  EXPECT_EQ(out["solve"]["iterations"].back()["residual"], 0.0);
  EXPECT_EQ(Entry(out["properties"], "path", "OUT_WS.W")["value"], 25);
  for (const double v : out["residuals"]) EXPECT_EQ(v, 0.0);

  r = Hlxrun("WORKSTREAM --set W.SPEC=Free --solve");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("Solve: 4 equations, 5 free variables\n  no equation for "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  not solved: the problem is not square: 4 equations, 5 free variables\n"), std::string::npos)
      << r.out;

  // A flash of two liquids from its defaults (equal liquids) that is not
  // square is told what to fix, not how to start them.
  r = Hlxrun("PROPS_LLE --components WATER,BENZENE --solve");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("  not solved: the problem is not square: 23 equations, 27 free variables\n"), std::string::npos)
      << r.out;
}

// One equation or one free variable is counted in the singular, in the
// solve's heading and in the words of a problem that is not square.
TEST(Hlxrun, CountsOneEquationOrVariableInTheSingular) {
  const struct {
    const char* args;
    const char* said;
  } cases[] = {
      {"LOGICCOMPARE --solve", "\nSolve: 1 equation, 1 free variable\n"},
      {"LOGICCOMPARE --set OUTPUT_.SPEC=Fixed --solve",
       "  not solved: the problem is not square: 1 equation, 0 free variables\n"},
      {"HEATSTREAM --set IN_HS.Q.SPEC=Fixed --solve",
       "  not solved: the problem is not square: 2 equations, 1 free variable\n"},
      {"HEATSTREAM --set IN_HS.Q.SPEC=Fixed --solve", "\nSolve: 2 equations, 1 free variable\n"},
  };
  for (const auto& c : cases) {
    const Outcome r = Hlxrun(c.args);
    EXPECT_NE(r.stdOut.find(c.said), std::string::npos) << c.args << "\n" << r.out;
  }
}

#if !defined(_WIN32)
// The free-water flash with local properties evaluates from a fresh start
// (its block is pre-called before the local calls read the handle), both
// for printing and for a solve, which converges: the block stays as the
// step's pre-call fitted it, so every evaluation of the solve sees the same
// local properties (refitted at each value call, the local calls, which
// come before it, saw the previous point's and the solve stalled near
// 1e-4).
TEST(Hlxrun, EvaluatesTheLocalFreeWaterFlashFromAFreshStart) {
  const std::string run =
      "PROPS_FLASH2W --components WATER,BENZENE --set PROPMODE=Local --set P.SPEC=Fixed --set P=1.01325 "
      "--set VF.SPEC=Fixed --set VF=0.3 --set 'Z(WATER).SPEC=Fixed' --set 'Z(BENZENE).SPEC=Fixed' --set 'Z(WATER)=0.4' "
      "--set 'Z(BENZENE)=0.6' --set T=70 --set 'X1(WATER)=0.01' --set 'X1(BENZENE)=0.99' --set 'X2(WATER)=1' "
      "--set 'X2(BENZENE)=0' --set 'Y(WATER)=0.3' --set 'Y(BENZENE)=0.7'";
  Outcome r = Hlxrun(run);
  EXPECT_EQ(r.status, 0) << r.out;
  r = Hlxrun(run + " --solve");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Solve: 31 equations, 31 free variables"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("not solved"), std::string::npos) << r.out;
  // Its block fitted at the point solved, the local properties are the
  // rigorous ones there: the three phases stand at the rigorous flash's
  // temperature.
  const std::string rigorous = Replaced(run, " --set PROPMODE=Local", "");
  const auto t = [](const Outcome& o) { return Number(Entry(JsonOf(o)["properties"], "path", "T")["value"]); };
  EXPECT_NEAR(t(Hlxrun(run + " --solve --json")), t(Hlxrun(rigorous + " --solve --json")), 1e-8);
}
#endif

// The liquid-liquid split of water and benzene: from liquids started apart
// it is found; from the defaults' equal liquids the solve reaches the
// trivial root, which converges but is said to be no split.
TEST(Hlxrun, WarnsOfALiquidLiquidSplitOfOneLiquid) {
  const std::string feed =
      "PROPS_LLE --components WATER,BENZENE --set T.SPEC=Fixed --set T=25 --set P.SPEC=Fixed --set P=1.01325 "
      "--set \"Z(WATER).SPEC=Fixed\" --set \"Z(BENZENE).SPEC=Fixed\" --set \"Z(WATER)=0.4\" --set \"Z(BENZENE)=0.6\" --solve";
  // Each liquid stays on the side it was started on (the model's equations
  // are alike in the two): the split of the README either way round.
  for (const bool waterFirst : {false, true}) {
    const char* first = waterFirst ? "WATER" : "BENZENE";
    const char* second = waterFirst ? "BENZENE" : "WATER";
    const Outcome r = Hlxrun(feed + " --set \"X1(" + first + ")=0.99\" --set \"X1(" + second + ")=0.01\" --set \"X2(" +
                             second + ")=0.99\" --set \"X2(" + first + ")=0.01\" --json");
    ASSERT_EQ(r.status, 0) << r.out;
    Json out = JsonOf(r);
    ASSERT_FALSE(out.is_discarded()) << r.out;
    EXPECT_EQ(out["solve"]["converged"], true);
    EXPECT_FALSE(out["solve"].contains("warnings")) << r.out;
    auto value = [&](const std::string& path) {
      return Number(Entry(out["properties"], "path", path)["value"]);
    };
    EXPECT_NEAR(value(std::string("X1(") + first + ")"), waterFirst ? 0.9996 : 0.9972, 5e-5) << first;
    EXPECT_NEAR(value(std::string("X2(") + second + ")"), waterFirst ? 0.9972 : 0.9996, 5e-5) << second;
  }

  Outcome r = Hlxrun(feed);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("  converged"), std::string::npos) << r.out;
  // The trivial root, from which a water liquid would form.
  EXPECT_NE(r.out.find("PROPS_LLE: warning: the Equation basis converged at T 25 and P 1.01325 to LF1 "),
            std::string::npos)
      << r.out;
  // (the last digit of X2(BENZENE) is the rounding's.)
  EXPECT_NE(r.out.find("(X1 {WATER 0.4, BENZENE 0.6}, X2 {WATER 0.4, BENZENE 0.6"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("}), from which a liquid of WATER 0.9997"), std::string::npos) << r.out;
}

// The free-water flash through the three-phase procedure settles the same
// free water on its polymer basis as on its plain one: one temperature.
TEST(Hlxrun, TheFreeWaterFlashSettlesFreeWaterOnEitherProcedureBasis) {
  const std::string start =
      "PROPS_FLASH2W --components WATER,BENZENE --set P.SPEC=Fixed --set P=1.01325 --set VF.SPEC=Fixed --set VF=0.3 "
      "--set \"Z(WATER).SPEC=Fixed\" --set \"Z(BENZENE).SPEC=Fixed\" --set \"Z(WATER)=0.4\" --set \"Z(BENZENE)=0.6\" "
      "--set T=70 --set \"X1(WATER)=0.01\" --set \"X1(BENZENE)=0.99\" --set \"X2(WATER)=1\" --set \"X2(BENZENE)=0\" "
      "--set \"Y(WATER)=0.3\" --set \"Y(BENZENE)=0.7\" --set FLASHBASIS=ProcedurePV --solve --json";
  std::vector<double> temperatures;
  for (const std::string polymer : {"", " --set POLYMERPROP=Yes --set ZMOMC.SPEC=Fixed --set SMOMC.SPEC=Fixed"}) {
    Outcome r = Hlxrun(start + polymer);
    ASSERT_EQ(r.status, 0) << polymer << r.out;
    Json out = JsonOf(r);
    ASSERT_FALSE(out.is_discarded()) << r.out;
    temperatures.push_back(Number(Entry(out["properties"], "path", "T")["value"]));
    EXPECT_NEAR(Number(Entry(out["properties"], "path", "X2(BENZENE)")["value"]), 0.0, 1e-12)
        << polymer;
  }
  EXPECT_NEAR(temperatures[0], 69.2280, 5e-5);
  EXPECT_NEAR(temperatures[1], temperatures[0], 1e-6);
}

// A type whose equations hang on a switch it has no default for (the
// mixture entropy's phases) takes it before its first build; without it,
// the model has no equations and is printed all the same.
TEST(Hlxrun, GivesASwitchBeforeTheFirstBuild) {
  Outcome r = Hlxrun("PROPS_ENTR --components WATER,BENZENE --set VALIDPHASES=Vapor-Liquid --json");
  ASSERT_EQ(r.status, 0) << r.out;
  Json out = JsonOf(r);
  EXPECT_EQ(out["equations"].size(), 3u) << r.out;
  EXPECT_EQ(out["equations"].back()["label"], "Molar_Entropy") << r.out;

  r = Hlxrun("PROPS_ENTR --components BENZENE,TOLUENE --json");
  ASSERT_EQ(r.status, 0) << r.out;
  out = JsonOf(r);
  EXPECT_EQ(out["equations"].size(), 0u) << r.out;
  EXPECT_EQ(r.out.find("SetUpEquations"), std::string::npos) << r.out;

  // Solved as it stands, it has nothing to solve: no convergence, said in
  // a note (no switch was given that could have chosen otherwise).
  r = Hlxrun("PROPS_ENTR --components BENZENE,TOLUENE --solve --json");
  ASSERT_EQ(r.status, 0) << r.out;
  out = JsonOf(r);
  EXPECT_EQ(out["solve"]["converged"], false) << r.out;
  EXPECT_EQ(out["solve"]["message"], "the model has no equations, so nothing was solved") << r.out;
  ASSERT_EQ(out["messages"].size(), 1u) << r.out;
  EXPECT_EQ(out["messages"][0]["severity"], "note") << r.out;
  r = Hlxrun("PROPS_ENTR --components BENZENE,TOLUENE --solve");
  EXPECT_EQ(r.stdOut.find("converged"), std::string::npos) << r.out;
  EXPECT_NE(r.stdOut.find("  not solved: the model has no equations"), std::string::npos) << r.out;
}

// T and P fixed with the flash procedure that takes the vapour fraction, at a
// superheated state: no vapour fraction within its bounds meets the
// procedure; the runner names the equations left and what is held.
TEST(Hlxrun, NamesTheEquationsLeftAndTheVariablesHeldAtABound) {
  const std::string superheated =
      "PROPS_FLASH2 --components BENZENE,TOLUENE --set FLASHBASIS=ProcedurePV --set T.SPEC=Fixed --set P.SPEC=Fixed "
      "--set T=150 --set P=1.01325 --set \"Z(BENZENE).SPEC=Fixed\" --set \"Z(TOLUENE).SPEC=Fixed\" "
      "--set \"Z(BENZENE)=0.4\" --set \"Z(TOLUENE)=0.6\" --solve";
  Outcome r = Hlxrun(superheated);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("\n  not solved: row 6 Proc_flashPV[1]: scaled residual "), std::string::npos) << r.out;
  // With the fixed values of its equations, which may be what hold it there.
  EXPECT_NE(r.out.find("\n  held: VF at its upper bound 1 (its equations hold the fixed T = 150)\n"),
            std::string::npos)
      << r.out;

  r = Hlxrun(superheated + " --json");
  EXPECT_EQ(r.status, 1) << r.out;
  const Json solve = JsonOf(r)["solve"];
  EXPECT_EQ(solve["converged"], false);
  const Json& held = solve["at_bound"];
  EXPECT_NE(std::find(held.begin(), held.end(), "VF at its upper bound 1 (its equations hold the fixed T = 150)"),
            held.end())
      << r.out;
  EXPECT_FALSE(solve["unsolved_equations"].empty()) << r.out;
  EXPECT_NE(solve["message"].get<std::string>().find("no solution within the bounds"), std::string::npos);
}

TEST(Hlxrun, TextKeepsTabsAndLabelsItsColumns) {
  Outcome r = Hlxrun("WORKSTREAM --set W=5 --set IN_WS.W=3");
  ASSERT_EQ(r.status, 0) << r.out;
  for (const char* part : {
           "WORKSTREAM (Model WORKSTREAM\tV7.0)\n",
           "Properties\n  Path      ",
           "Specification\n  IN_WS     ",
           "Equations\n   Row  Label                Group\n     0  QV_Eqn1              1\n",
           "Residuals\n   Row  Residual\n     0  2\n     1  5\n",
           "Jacobian\n   Row  Variable                     Value\n     0  W                            1\n",
       })
    EXPECT_NE(r.out.find(part), std::string::npos) << part << " is not in\n" << r.out;
}

TEST(Hlxrun, TakesEveryFiniteNumber) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"5", 5}, {"+5", 5}, {"-0.25", -0.25}, {"1e-310", 1e-310}, {"1.7976931348623157e308", 1.7976931348623157e308},
  };
  for (const Case& c : cases) {
    Outcome r = Hlxrun(std::string("WORKSTREAM --set IN_WS.W=0 --set W=") + c.text + " --json");
    ASSERT_EQ(r.status, 0) << c.text << ": " << r.out;
    // The first equation is W = IN_WS.W. (A value past W's bounds is kept
    // with a warning, on standard error and in the object's messages.)
    const Json out = Json::parse(r.stdOut, nullptr, false);
    ASSERT_TRUE(out.is_object()) << r.out;
    EXPECT_EQ(out["residuals"][0].get<double>(), c.value) << c.text;
  }
}

TEST(Hlxrun, HelpDescribesTheCommandLine) {
  Outcome r = Hlxrun("--help");
  EXPECT_EQ(r.status, 0);
  for (const char* option : {"--library PATH", "--list", "--describe TYPE", "--version", "--set PATH=VALUE",
                             "--connect PORT", "--json", "TYPE",
                             "--list-components", "(the names are those of --list-components)",
                             "a value it refuses lists them"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option << " is not in\n" << r.out;
}

TEST(Hlxrun, ListsTheComponentNames) {
  Outcome r = Hlxrun("--list-components");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\nBENZENE\n"), std::string::npos) << r.out;
  r = Hlxrun("--list-components --json");
  EXPECT_EQ(r.status, 0);
  const Json names = JsonOf(r);
  ASSERT_TRUE(names.is_array()) << r.out;
  EXPECT_NE(std::find(names.begin(), names.end(), "TOLUENE"), names.end()) << r.out;
}

// With --json the lists are JSON and so are errors; the exit status is as
// without it.
TEST(Hlxrun, WritesListsAndErrorsAsJson) {
  Outcome r = Hlxrun("--list --json");
  EXPECT_EQ(r.status, 0);
  std::vector<std::string> types = brindle::testing::OfferedTypeNames();
  std::sort(types.begin(), types.end());
  std::vector<std::string> listed;
  for (const Json& t : JsonOf(r)) listed.push_back(t.value("name", ""));
  EXPECT_EQ(listed, types) << r.out;
  for (const char* args : {"NOSUCHTYPE --json", "WORKSTREAM --set W=abc --json", "--json", "WORKSTREAM --bogus --json",
                           "PROPS_FLASH2 --json", "NOSUCHTYPE --json=true", "WORKSTREAM --bogus --json=yes"}) {
    r = Hlxrun(args);
    EXPECT_EQ(r.status, 2) << args;
    const Json error = JsonOf(r);
    ASSERT_TRUE(error.is_object()) << args << ": " << r.out;
    EXPECT_EQ(error.size(), 2u) << r.out;
    EXPECT_TRUE(error["error"].is_string()) << r.out;
    EXPECT_TRUE(error["messages"].is_array()) << r.out;
  }
}

#if !defined(_WIN32)
// The command line is read by the same code on every system: these tables
// of many short runs are not repeated in the Windows build, where each run
// starts a process under Wine.

// Runs each command (the runner's arguments after --library), four at a
// time.
std::vector<Outcome> HlxrunEach(const std::vector<std::string>& commands) {
  return SideBySide(commands.size(), [&](std::size_t k) { return Hlxrun(commands[k]); }, 4);
}

// Each flag takes a value after "=": every spelling of true and false that
// --help names, in small and capital letters, as the flag alone and as its
// absence; any other (a number the parser would read, 2 as on and -7 as
// off) is refused, the spellings listed. --json is read twice: for the run
// and for an error of the command line itself.
TEST(Hlxrun, ReadsEverySpellingOfAFlagsValue) {
  enum class Reading { off, on, refused };
  struct Spelling {
    const char* text;
    Reading reading;
  };
  const Spelling spellings[] = {
      {"true", Reading::on},   {"TRUE", Reading::on},   {"True", Reading::on},     {"false", Reading::off},
      {"FALSE", Reading::off}, {"False", Reading::off}, {"yes", Reading::on},      {"YES", Reading::on},
      {"Yes", Reading::on},    {"no", Reading::off},    {"NO", Reading::off},      {"No", Reading::off},
      {"on", Reading::on},     {"ON", Reading::on},     {"On", Reading::on},       {"off", Reading::off},
      {"OFF", Reading::off},   {"Off", Reading::off},   {"1", Reading::on},        {"0", Reading::off},
      {"00", Reading::refused}, {"2", Reading::refused}, {"-7", Reading::refused},
  };
  const Outcome help = Hlxrun("--help");
  EXPECT_NE(help.out.find("true, yes, on or 1 for on, false, no, off or 0 for off, in any case"), std::string::npos)
      << help.out;
  struct Flag {
    const char* what;
    std::string args;  // VALUE stands for the spelling
    std::function<bool(const Outcome&)> on;
  };
  const auto json = [](const Outcome& r) { return JsonOf(r).is_object(); };
  const Flag flags[] = {
      {"--json of a run", "WORKSTREAM --json=VALUE", json},
      {"--json of an error of the command line", "WORKSTREAM --max-properties 0 --json=VALUE", json},
      {"--list", "--list=VALUE",
       [](const Outcome& r) { return r.status == 0 && r.stdOut.find("\nWORKSTREAM ") != std::string::npos; }},
      {"--list-components", "--list-components=VALUE",
       [](const Outcome& r) { return r.status == 0 && r.stdOut.find("BENZENE\n") != std::string::npos; }},
      {"--solve", "WORKSTREAM --json --solve=VALUE", [](const Outcome& r) { return JsonOf(r).contains("solve"); }},
      // A derivative is a value of a dynamic run only.
      {"--dynamic", "ONOFFCONTROL --set \"OPMAN'=0\" --dynamic=VALUE", [](const Outcome& r) { return r.status == 0; }},
  };
  std::vector<std::string> commands;
  for (const Flag& flag : flags)
    for (const Spelling& spelling : spellings) commands.push_back(Replaced(flag.args, "VALUE", spelling.text));
  const std::vector<Outcome> outcomes = HlxrunEach(commands);
  std::size_t k = 0;
  for (const Flag& flag : flags)
    for (const Spelling& spelling : spellings) {
      const Outcome& r = outcomes[k];
      if (spelling.reading == Reading::refused) {
        EXPECT_EQ(r.status, 2) << flag.what << ": " << commands[k] << "\n" << r.out.substr(0, 2000);
        EXPECT_NE(r.out.find("=" + std::string(spelling.text) + ": not a value of a flag (give --"), std::string::npos)
            << flag.what << ": " << commands[k] << "\n" << r.out.substr(0, 2000);
        EXPECT_NE(r.out.find("=true or =false; yes, no, on, off, 1 and 0 are read too, in any case)"),
                  std::string::npos)
            << flag.what << ": " << commands[k] << "\n" << r.out.substr(0, 2000);
      } else {
        EXPECT_EQ(flag.on(r), spelling.reading == Reading::on)
            << flag.what << ": " << commands[k] << "\n" << r.out.substr(0, 2000);
      }
      ++k;
    }
}

// The bounds of each count, set, range and time the command line takes:
// the least accepted and the next, the largest accepted and one past it
// (those refused, with their reasons, are rows of
// data/refused_inputs.tsv). The largest budget is what --help states.
TEST(Hlxrun, TakesEachCountFromItsLeastToItsLargest) {
  const Outcome help = Hlxrun("--help");
  const std::size_t from = help.out.find("N:1 to ");
  ASSERT_NE(from, std::string::npos) << help.out;
  const long long most = std::stoll(help.out.substr(from + 7));
  ASSERT_GE(most, 100000) << help.out;
  struct Row {
    std::string args;
    int status;
    const char* said;  // in the output, when not null
  };
  const Row rows[] = {
      {"WORKSTREAM --max-properties " + std::to_string(most), 0, nullptr},
      {"WORKSTREAM --max-properties " + std::to_string(most + 1), 2, "is no budget"},
      {"WORKSTREAM --max-properties 1", 2, "budget of 1 "},
      {"POLYMERSTREAM --components BENZENE --set POLYMER_IN_STREAM=Yes --option SITES=0", 0, nullptr},
      {"POLYMERSTREAM --components BENZENE --set POLYMER_IN_STREAM=Yes --option SITES=1", 0, nullptr},
      {"ZOTRXNBASECFGMODEL --structure CFG=ZOTRXNBASECFG --set IRXNCFG=CFG --set CFG.NRXN=0", 0, nullptr},
      {"ZOTRXNBASECFGMODEL --structure CFG=ZOTRXNBASECFG --set IRXNCFG=CFG --set CFG.NRXN=1", 0, nullptr},
      {"WORKSTREAM --time 0", 0, nullptr},
      {"WORKSTREAM --time -0", 0, nullptr},
      {"WORKSTREAM --time 1.7976931348623157e308", 0, nullptr},
      {"POLYMERSTREAM --components BENZENE --set SITES=0:0", 0, nullptr},
      {"POLYMERSTREAM --components BENZENE --set SITES=5:5", 0, nullptr},
      {"POLYMERSTREAM --components BENZENE --set SITES=-3:-1", 0, nullptr},
      {"POLYMERSTREAM --components BENZENE --set SITES=-2147483648:-2147483648,2147483647", 0, nullptr},
      {"POLYMERSTREAM --components BENZENE --set SITES={}", 0, nullptr},
  };
  std::vector<std::string> commands;
  for (const Row& row : rows) commands.push_back(row.args + " --json");
  const std::vector<Outcome> outcomes = HlxrunEach(commands);
  for (std::size_t k = 0; k < commands.size(); ++k) {
    const Outcome& r = outcomes[k];
    EXPECT_EQ(r.status, rows[k].status) << commands[k] << "\n" << r.out.substr(0, 2000);
    if (rows[k].said != nullptr) {
      EXPECT_NE(r.out.find(rows[k].said), std::string::npos) << commands[k] << "\n" << r.out;
    }
    EXPECT_TRUE(JsonOf(r).is_object()) << commands[k] << "\n" << r.out.substr(0, 2000);
  }
}
#endif

// A failed evaluation names its cause: the routine, its library, its
// failure flag and the routine's reason, or a list the runner refuses.
TEST(Hlxrun, NamesTheCauseOfAFailure) {
  const std::string flash = "PROPS_FLASH2 --components BENZENE,TOLUENE --set T.SPEC=Fixed --set P.SPEC=Fixed "
                            "--set \"Z(BENZENE).SPEC=Fixed\" --set \"Z(TOLUENE).SPEC=Fixed\" --set \"X(BENZENE)=0.3\" "
                            "--set \"Y(BENZENE)=0.6\" ";
  struct Case {
    std::string args;
    std::vector<std::string> messages;
  } cases[] = {
      {"PROPS_FLASH2",
       {"PROPS_FLASH2 needs a component list: give it with --components NAMES (hlxrun --list-components lists the "
        "known names); PROPS_FLASH2 could not evaluate its equations: vpq routine ",
        " failed (failure flag 2): no component list (the calling model's component list is empty)"}},
      {"PROPS_FLASH2 --components BENZENE,UNOBTAINIUM",
       {"--components: unknown component UNOBTAINIUM (hlxrun --list-components lists the known names)"}},
      {"PROPS_FLASH2 --components \" BENZENE,TOLUENE\"",
       {"--components: a name with spaces around it: \" BENZENE\""}},
      {"PROPS_FLASH2 --components \"\"", {"--components: an empty list"}},
      {"PROPS_FLASH2 --components BENZENE,,TOLUENE", {"--components: an empty name in BENZENE,,TOLUENE"}},
      {"PROPS_FLASH2 --components BENZENE --components benzene", {"--components: benzene given twice"}},
      {"WORKSTREAM --option NAMES=A,,B", {"--option NAMES: an empty name in A,,B"}},
      {flash + "--set T=-300 --set P=1.01325 --set \"Z(BENZENE)=0.4\" --set \"Z(TOLUENE)=0.6\" --solve",
       {"PROPS_FLASH2 could not evaluate its equations: vpq routine ",
        " failed (failure flag 3): the property system's vapour ", " at T = -300 C, P = 1.01325 bar ",
        "failed: bad input"}},
      // A vapour of the salt alone: it has no ideal-gas state.
      {"PROPS_EFLASH --components WATER,NACL --set \"Y(WATER)=0\" --set \"Y(NACL)=1\"",
       {"vpq routine XJ55IF_gpidvhx failed (failure flag 3): the property system's vapour enthalpy at T = 25 C, "
        "P = 1 bar (composition summing to 1) failed: no data for this property: NACL has no ideal-gas state, so it "
        "cannot be in a vapour"}},
      {flash + "--set T=100 --set P=0 --set \"Z(BENZENE)=0.4\" --set \"Z(TOLUENE)=0.6\" --solve",
       {"PROPS_FLASH2 could not evaluate its equations: vpq routine ", " failed (failure flag 3): the property system's ",
        " at T = 100 C, P = 0 bar"}},
      {flash + "--set FLASHBASIS=Procedure --set T=100 --set P=1.01325 --set \"Z(BENZENE)=0\" --set \"Z(TOLUENE)=0\"",
       {"PROPS_FLASH2 could not evaluate its equations: vpq routine XJ55IF_gpi2fe failed (failure flag 3): the property "
        "system's flash at T = 100 C, P = 1.01325 bar (composition summing to 0) failed: "}},
  };
  for (const Case& c : cases) {
    Outcome r = Hlxrun(c.args);
    EXPECT_EQ(r.status, 2) << c.args << ": " << r.out;
    for (const std::string& message : c.messages)
      EXPECT_NE(r.out.find(message), std::string::npos) << c.args << ": " << r.out;
  }
}

TEST(Hlxrun, RejectsBadTypesPathsValuesAndLibraries) {
  struct Case {
    const char* args;
    const char* message;
    const char* library = BRINDLE_LIBRARY_PATH;
  } cases[] = {
      {"NOSUCHTYPE", "no type NOSUCHTYPE"},
      {"WORKSTREAM --set NOPE=1", "no property NOPE"},
      {"WORKSTREAM --set W=abc", "W: not a number: abc"},
      {"WORKSTREAM --set W=nan", "W: not a finite number: nan"},
      {"WORKSTREAM --set W=-inf", "W: not a finite number: -inf"},
      {"WORKSTREAM --set W=0x10", "W: not a number: 0x10"},
      {"WORKSTREAM --set \"W= 5\"", "W: not a number: \" 5\" (a blank before it)"},
      {"WORKSTREAM --set W=5x", "W: not a number: 5x"},
      {"WORKSTREAM --set W=1e400", "W: out of range: 1e400 (its size is above the largest number, "
                                   "1.7976931348623157e+308)"},
      {"WORKSTREAM --set W=-1e-400", "W: out of range: -1e-400 (its size is below the smallest number other than 0, "
                                     "5e-324: give 0"},
      {"WORKSTREAM --set W", "--set needs PATH=VALUE"},
      {"WORKSTREAM --set", "--set"},
      {"WORKSTREAM --set W.SPEC=Tight", "not a specification"},
      {"WORKSTREAM --connect W", "no port W"},
      {"WORKSTREAM --bogus", "unexpected argument --bogus"},
      {"WORKSTREAM HEATSTREAM", "unexpected argument HEATSTREAM"},
      {"", "Usage: hlxrun"},
      {"--list", "has no KHInitialize", BASALT_LIBRARY_PATH},
      // A flash on external state alone: no enclosing model offers its
      // state, and none of this library holds it.
      {"PROPS_FLASH2_EXT --components BENZENE,TOLUENE",
       "PROPS_FLASH2_EXT is a sub-model, which runs only inside a model that holds it: no type of this library "
       "holds it"},
  };
  for (const Case& c : cases) {
    Outcome r = Hlxrun(c.args, c.library);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << ": " << r.out;
  }
}

#if defined(PARAMS_FIXTURE_PATH)
// A client library's type that holds a parameter of every kind: what
// --json shows of each property and global, as path -> "kind value".
std::map<std::string, std::string> Shown(const std::string& out) {
  std::map<std::string, std::string> shown;
  nlohmann::json json = nlohmann::json::parse(out);
  for (const char* list : {"properties", "globals"})
    for (const auto& p : json.at(list))
      shown[p.at("path").get<std::string>()] = p.at("kind").get<std::string>() + " " + Text(p.at("value"));
  return shown;
}

TEST(Hlxrun, SetsAndShowsParametersOfEveryKind) {
  struct Case {
    const char* args;
    std::map<std::string, std::string> shown;
  };
  const Case cases[] = {
      {"",  // the model's own values
       {{"FLASHBASIS", "StringParameter Equation"},
        {"TIMESCALER", "RealParameter 3600"},
        {"NRXN", "IntegerParameter 2"},
        {"ACTIVE", "LogicalParameter true"},
        {"KEYCOMPS", "Set {WATER, METHANOL}"},
        {"SITES", "Set {1, 2, 3}"},
        {"SIZES(2)", "RealParameter 1"},
        {"GLOBALTIMESCALER", "RealParameter 3600"},
        {"CATATTSET", "Set {CDSFLOW, CPSFLOW}"}}},
      {"--set FLASHBASIS=procedureph --set NRXN=3 --set ACTIVE=false --set \"KEYCOMPS={A, B}\" "
       "--set SITES=1:2,5 --set GLOBALTIMESCALER=7200 --set CATATTSET={}",
       {{"FLASHBASIS", "StringParameter ProcedurePH"},
        {"NRXN", "IntegerParameter 3"},
        {"ACTIVE", "LogicalParameter false"},
        {"KEYCOMPS", "Set {A, B}"},
        {"SITES", "Set {1, 2, 5}"},
        {"SIZES(3)", "RealParameter 1"},
        // the model reads the global through its link
        {"TIMESCALER", "RealParameter 7200"},
        {"GLOBALTIMESCALER", "RealParameter 7200"},
        {"CATATTSET", "Set {}"}}},
  };
  for (const Case& c : cases) {
    Outcome r = Hlxrun(std::string("PARAMFIXTURE --json ") + c.args, PARAMS_FIXTURE_PATH);
    ASSERT_EQ(r.status, 0) << r.out;
    std::map<std::string, std::string> shown = Shown(r.stdOut);
    for (const auto& [path, value] : c.shown) EXPECT_EQ(shown[path], value) << path;
  }
}

TEST(Hlxrun, GivesEveryPortTheComponentListAndShowsItsOptions) {
  Outcome r = Hlxrun("PORTFIXTURE --json --connect IN_F --components WATER,BENZENE --components TOLUENE "
                     "--option SUBSTREAM-NAMES=CISOLID,NC",
                     PARAMS_FIXTURE_PATH);
  ASSERT_EQ(r.status, 0) << r.out;
  nlohmann::json json = nlohmann::json::parse(r.stdOut);
  EXPECT_EQ(json.at("components"), nlohmann::json({"WATER", "BENZENE", "TOLUENE"}));
  EXPECT_EQ(json.at("options"), nlohmann::json({{"SUBSTREAM-NAMES", {"CISOLID", "NC"}}}));
  // The ports' arrays over the components use them; no model reads the
  // option, which is taken with a warning.
  ASSERT_EQ(json.at("messages").size(), 1u) << r.out;
  EXPECT_EQ(json.at("messages")[0].at("text"),
            "--option SUBSTREAM-NAMES=CISOLID,NC: no model of PORTFIXTURE reads the option SUBSTREAM-NAMES, so it "
            "changes nothing");
  std::map<std::string, std::string> shown = Shown(r.stdOut);
  const std::string third = "RealVariable " + std::to_string(1.0 / 3).substr(0, 6);
  for (const char* path : {"IN_F.Z(WATER)", "IN_F.ZREV(TOLUENE)"})
    EXPECT_EQ(shown[path].substr(0, third.size()), third) << path;
  EXPECT_EQ(shown["IN_F.CONNECTED"], "LogicalParameter true");
  EXPECT_EQ(shown["IN_F.AVREV"], "RealVariable 1");
  EXPECT_EQ(shown["EXPORT.EXPORTAS"], "StringParameter MoleFractionPort");
  EXPECT_EQ(shown.count("EXPORT.Z(BENZENE)"), 1u);
  EXPECT_EQ(shown.count("EXPORT.Z(XYLENE)"), 0u);

  Outcome bad = Hlxrun("PORTFIXTURE --option NOVALUE", PARAMS_FIXTURE_PATH);
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.out.find("--option needs NAME=VALUE"), std::string::npos) << bad.out;
}

TEST(Hlxrun, RefusesParameterValuesOutsideTheirKind) {
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"--set FLASHBASIS=Flash", "FLASHBASIS: value rejected: Flash (valid values: Equation, "},
      {"--set \"KEYCOMPS={A,B\"", "KEYCOMPS: not a set of texts: {A,B (a brace that does not enclose the whole set)"},
      {"--set \"KEYCOMPS=A,B}\"", "KEYCOMPS: not a set of texts: A,B} (a brace that does not enclose the whole set)"},
      {"--set KEYCOMPS=A,,B", "KEYCOMPS: not a set of texts: A,,B (an empty member)"},
      {"--set KEYCOMPS=A,", "KEYCOMPS: not a set of texts: A, (an empty member)"},
      {"--set KEYCOMPS=A,b,a", "KEYCOMPS: not a set of texts: A,b,a (member a given twice)"},
      {"--set SITES=1,,2", "SITES: not a set of integers: 1,,2 (an empty member; members separated by commas"},
      // a count past the budget of properties
      {"--set NRXN=100000000", "NRXN=100000000: NRXN is a count past the budget of 100000 properties"},
      {"--set TIMESCALER=0", "TIMESCALER: value rejected: 0"},
      {"--set NRXN=2.5", "NRXN: not an integer: 2.5"},
      {"--set ACTIVE=maybe", "ACTIVE: not a logical value: maybe"},
      {"--set SITES=1:2000000000", "SITES: not a set of integers: 1:2000000000"},
      {"--set SITES=a,b", "SITES: not a set of integers"},
  };
  for (const Case& c : cases) {
    Outcome r = Hlxrun(std::string("PARAMFIXTURE ") + c.args, PARAMS_FIXTURE_PATH);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << ": " << r.out;
  }
}

// The flash on external state solved inside its enclosure: the variables
// the active path does not use (the K-values of the rigorous equation path,
// the handle of the local one) are no unknowns and are named.
TEST(Hlxrun, SolvesTheEnclosedFlashAndNamesVariablesInNoEquation) {
  const std::string fixed =
      "FLASH2ENCLOSURE --components BENZENE,TOLUENE --set T.SPEC=Fixed --set P.SPEC=Fixed --set T=100 "
      "--set P=1.01325 --set \"FLASH.Z(BENZENE).SPEC=Fixed\" --set \"FLASH.Z(TOLUENE).SPEC=Fixed\" "
      "--set \"FLASH.Z(BENZENE)=0.4\" --set \"FLASH.Z(TOLUENE)=0.6\" --set \"X(BENZENE)=0.3\" "
      "--set \"Y(BENZENE)=0.6\" --solve";
  Outcome r = Hlxrun(fixed + " --verbose", PARAMS_FIXTURE_PATH);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Solve: 18 equations, 18 free variables\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n  in no equation: FLASH.K(BENZENE)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n  converged: every equation holds to the tolerance of its own size\n"), std::string::npos)
      << r.out;

  r = Hlxrun(fixed + " --json", PARAMS_FIXTURE_PATH);
  ASSERT_EQ(r.status, 0) << r.out;
  const Json solve = JsonOf(r)["solve"];
  EXPECT_EQ(solve["converged"], true) << r.out;
  const Json& names = solve["in_no_equation"];
  EXPECT_NE(std::find(names.begin(), names.end(), "FLASH.DSID"), names.end()) << r.out;
  EXPECT_EQ(std::find(names.begin(), names.end(), "FLASH.VFR"), names.end()) << r.out;
}

#if !defined(_WIN32)
// The equilibrium-constant calculator solved inside the reaction enclosure
// by each method, against ln K worked out by hand (the configuration type
// comes from the model library the fixture library stands on).
TEST(Hlxrun, SolvesTheEnclosedEquilibriumConstant) {
  const std::string reaction =
      "RXNENCLOSURE --structure CFG=ZOTRXNCFG --set CFG.RXNSET={R1} --set \"CFG.RXNPARAM(R1).REVERSIBLE=Yes\" "
      "--set \"CFG.RXNPARAM(R1).REVPARAMCALC=Automatic\" --set \"CFG.RXNPARAM(R1).DTEQ(1)=0\" "
      "--set CALCKEQSET=1 --set \"EQUILCALC(1).IRXNCFG=CFG\" --set IRXN=R1 --set RXNS={R1} --set T=100 --set T.SPEC=Fixed --solve --json ";
  // Component c's coefficient in R1, in the vapour.
  const auto coef = [](const std::string& c, int nu) {
    return "--set \"CFG.CSTOICH(Vapor," + c + ").ACTIVERXN={R1}\" --set \"CFG.CSTOICH(Vapor," + c +
           ").COEF(R1)=" + std::to_string(nu) + "\" ";
  };
  const auto value = [](const Json& run, const std::string& path) {
    return Number(Entry(run["properties"], "path", path)["value"]);
  };
  const double tk = 373.15;
  // The correlation ln K = 1 - 1000 / T_K.
  Outcome r = Hlxrun(reaction + "--components METHANOL,ETHANOL --set \"CFG.RXNPARAM(R1).KEQCOEF(1,1)=1\" "
                                "--set \"CFG.RXNPARAM(R1).KEQCOEF(1,2)=-1000\"",
                     PARAMS_FIXTURE_PATH);
  ASSERT_EQ(r.status, 0) << r.out;
  Json run = JsonOf(r);
  EXPECT_NEAR(value(run, "LNKEQ(R1)"), 1 - 1000 / tk, 1e-12);
  EXPECT_NEAR(value(run, "KEQ(R1)"), std::exp(1 - 1000 / tk), 1e-12);

  // Ideal-gas Gibbs energies: ln K = -DG_0 * 1e6 / (R * T_K), DG_0 the
  // coefficients' sum of the routine's G_0.
  const std::string rigorous = reaction + "--set \"CFG.RXNPARAM(R1).KEQMETHOD=Rigorous\" ";
  r = Hlxrun(rigorous + "--components METHANOL,ETHANOL,ACETONE,WATER --set \"CFG.RXNPARAM(R1).HASIONS=No\" " +
                 "--set \"CFG.RXNPARAM(R1).REACTANTS={ACETONE,WATER}\" --set \"CFG.RXNPARAM(R1).PRODUCTS={METHANOL,ETHANOL}\" " +
                 coef("METHANOL", 1) + coef("ETHANOL", 1) + coef("ACETONE", -1) + coef("WATER", -1),
             PARAMS_FIXTURE_PATH);
  ASSERT_EQ(r.status, 0) << r.out;
  run = JsonOf(r);
  const double dg = value(run, "EQUILCALC(1).G_0(METHANOL)") + value(run, "EQUILCALC(1).G_0(ETHANOL)") -
                    value(run, "EQUILCALC(1).G_0(ACETONE)") - value(run, "EQUILCALC(1).G_0(WATER)");
  EXPECT_NEAR(value(run, "LNKEQ(R1)"), -dg * 1e6 / (8.31433 * tk), 1e-9);
  EXPECT_NEAR(value(run, "KEQ(R1)") / std::exp(value(run, "LNKEQ(R1)")), 1.0, 1e-9);

  // The electrolyte routine's K for the salt's dissolution; ln K follows it.
  r = Hlxrun(rigorous + "--components WATER,NACL,NA+,CL- --set \"CFG.RXNPARAM(R1).HASIONS=Yes\" " +
                 "--set \"CFG.RXNPARAM(R1).REACTANTS={NACL}\" --set \"CFG.RXNPARAM(R1).PRODUCTS={NA+,CL-}\" " +
                 coef("NACL", -1) + coef("NA+", 1) + coef("CL-", 1),
             PARAMS_FIXTURE_PATH);
  ASSERT_EQ(r.status, 0) << r.out;
  run = JsonOf(r);
  EXPECT_EQ(run["solve"]["converged"], true) << r.out;
  EXPECT_GT(value(run, "LNKEQ(R1)"), 0) << "the salt dissolves";
  EXPECT_NEAR(value(run, "KEQ(R1)") / std::exp(value(run, "LNKEQ(R1)")), 1.0, 1e-9);
}

// The material stream at 100 C and 1.01325 bar (all vapour) and FCR 1:1
// at total flows FR from 1e-300 to 1e6: every output of the solve agrees
// with its own formula to 1e-9 relative, its flows with the total (F = FR,
// FV = F / RHO, FM = F MW, FCN = F ZN, FMCN = FCN MWC) and its intensive
// values with those at FR = 1 (C = Z RHO, CM = C MWC, RHOM = RHO MW).
TEST(Hlxrun, SolvesAStreamRightAtEveryMagnitudeOfItsFlow) {
  const std::string stream =
      "MATERIALSTREAM --components BENZENE,TOLUENE --set T=100 --set P=1.01325 --set 'FCR(BENZENE)=1' "
      "--set 'FCR(TOLUENE)=1' --solve --json --set FR=";
  const auto solved = [&](const std::string& fr) {
    const Outcome r = Hlxrun(stream + fr);
    EXPECT_EQ(r.status, 0) << fr << "\n" << r.out.substr(0, 3000);
    return JsonOf(r);
  };
  const Json unit = solved("1");
  ASSERT_TRUE(unit.is_object());
  const auto at = [](const Json& run, const std::string& path) {
    return Number(Entry(run["properties"], "path", path)["value"]);
  };
  const auto agrees = [](double value, double formula, const std::string& what) {
    EXPECT_NEAR(value, formula, 1e-9 * std::fabs(formula)) << what;
  };
  const std::vector<std::string> intensive = {"RHO", "MW", "RHOM", "H", "VF", "RHOV", "MWV", "Y(BENZENE)",
                                              "Y(TOLUENE)", "ZN(BENZENE)", "C(BENZENE)", "CM(TOLUENE)"};
  for (const double fr : {1e-300, 1e-20, 1e-12, 1.0, 1e6}) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", fr);
    SCOPED_TRACE(text);
    const Json run = solved(text);
    ASSERT_TRUE(run.is_object());
    EXPECT_EQ(run["solve"]["converged"], true);
    const double f = at(run, "F"), rho = at(run, "RHO"), mw = at(run, "MW");
    agrees(f, fr, "F");
    agrees(at(run, "FV"), f / rho, "FV");
    agrees(at(run, "FVR"), f / rho, "FVR");
    agrees(at(run, "FM"), f * mw, "FM");
    agrees(at(run, "FMR"), f * mw, "FMR");
    agrees(mw, 0.5 * at(run, "MWC(BENZENE)") + 0.5 * at(run, "MWC(TOLUENE)"), "MW");
    agrees(at(run, "RHOM"), rho * mw, "RHOM");
    for (const std::string c : {"BENZENE", "TOLUENE"}) {
      agrees(at(run, "FCN(" + c + ")"), f * at(run, "ZN(" + c + ")"), "FCN");
      agrees(at(run, "FMCN(" + c + ")"), at(run, "FCN(" + c + ")") * at(run, "MWC(" + c + ")"), "FMCN");
      agrees(at(run, "C(" + c + ")"), at(run, "ZN(" + c + ")") * rho, "C");
      agrees(at(run, "CM(" + c + ")"), at(run, "C(" + c + ")") * at(run, "MWC(" + c + ")"), "CM");
    }
    for (const std::string& name : intensive) agrees(at(run, name), at(unit, name), name);
  }
}

// A feed that does not sum to 1 is divided by its sum, alike on both bases:
// Z 0.2 and 0.3 (and 0.8 and 1.2) split as Z 0.4 and 0.6 does (X(BENZENE)
// 0.25647 at 100 C), with a warning that names the sum.
TEST(Hlxrun, DividesAFeedByItsSumOnEveryBasis) {
  const std::string flash =
      "PROPS_FLASH2 --components BENZENE,TOLUENE --set T.SPEC=Fixed --set P.SPEC=Fixed --set T=100 --set P=1.01325 "
      "--set 'Z(BENZENE).SPEC=Fixed' --set 'Z(TOLUENE).SPEC=Fixed' --set 'X(BENZENE)=0.3' --set 'Y(BENZENE)=0.6' "
      "--solve --json ";
  const auto x = [](const Outcome& r) {
    return Number(Entry(JsonOf(r)["properties"], "path", "X(BENZENE)")["value"]);
  };
  const Outcome given = Hlxrun(flash + "--set 'Z(BENZENE)=0.4' --set 'Z(TOLUENE)=0.6'");
  ASSERT_EQ(given.status, 0) << given.out;
  EXPECT_EQ(given.stdErr, "");
  const double split = x(given);
  EXPECT_NEAR(split, 0.25647, 1e-5);
  for (const std::string basis : {"Equation", "Procedure"})
    for (const auto& [z, sum] : {std::pair{"0.2' --set 'Z(TOLUENE)=0.3'", "0.5"}, {"0.8' --set 'Z(TOLUENE)=1.2'", "2"},
                                 {"2e-200' --set 'Z(TOLUENE)=3e-200'", "5e-200"}}) {
      const Outcome r = Hlxrun(flash + "--set FLASHBASIS=" + basis + " --set 'Z(BENZENE)=" + z);
      SCOPED_TRACE(basis + " " + z);
      ASSERT_EQ(r.status, 0) << r.out;
      EXPECT_NEAR(x(r), split, 1e-8);
      EXPECT_NE(r.stdErr.find("warning: Z sums to " + std::string(sum) + ", not 1"), std::string::npos) << r.stdErr;
    }
}

// The rate models of methanol + ethanol <=> acetone solved inside the
// reaction enclosure at fixed mole fractions (0.3, 0.2, 0.1) and 100 C:
// K = 2 T_K^0.5 exp(-1e4 / (R T_K)), the power-law rate 3600 (K 0.3 0.2 -
// KREV 0.1), KREV = K / KEQ from the calculator's ln K = 2 when reversible.
// The LHHW rate divides it by (e 0.3 0.1^0.5)^2, its one adsorption term
// (ln KADS = 1) over methanol and acetone (exponents 1 and 0.5); the
// generalised LHHW rate by the same term of its class. The equilibrium
// rate is 1000 (KEQ - 0.1 / (0.3 0.2)) / KEQ, KEQ = e^2.
TEST(Hlxrun, SolvesTheEnclosedRateModels) {
  const auto reaction = [](const std::string& model, const std::string& rxnclass) {
    std::string r = "RXNENCLOSURE --components METHANOL,ETHANOL,ACETONE --structure CFG=ZOTRXNCFG --set " + model +
                    "SET=1 --set \"" + model + "(1).IRXNCFG=CFG\" --set CFGSET=1 --set ICFG=1 "
                    "--set \"IRXNCFGMODEL(1).IRXNCFG=CFG\" "
                    "--set \"IRXNCFGMODEL(1).CALCHEATOFREACTION=No\" --set CONCSET=1 --set IRXNCONCTYPE=1 --set IRXN=R1 "
                    "--set RXNS={R1} --set PHASES={Vapor} --set T=100 --set T.SPEC=Fixed --set CFG.RXNSET={R1} "
                    "--set CFG.CALCHEATOFREACTION=No --set \"CFG.RXNPARAM(R1).RXNCLASS=" + rxnclass + "\" "
                    "--set \"CFG.RXNPARAM(R1).REACTANTS={METHANOL,ETHANOL}\" --set \"CFG.RXNPARAM(R1).PRODUCTS={ACETONE}\" "
                    "--set \"CFG.RXNPARAM(R1).ACTIVECOMPS={METHANOL,ETHANOL}\" --set \"CFG.RXNPARAM(R1).PRE_EXP=2\" "
                    "--set \"CFG.RXNPARAM(R1).ACT_ENERGY=0.01\" --set \"CFG.RXNPARAM(R1).TEMP_EXP=0.5\" "
                    "--set \"DRVFORCE(1).CBASIS=Mole fraction\" ";
    for (const auto& [c, nu, z] : std::vector<std::tuple<std::string, int, double>>{
             {"METHANOL", -1, 0.3}, {"ETHANOL", -1, 0.2}, {"ACETONE", 1, 0.1}})
      r += "--set \"CFG.CSTOICH(Vapor," + c + ").ACTIVERXN={R1}\" --set \"CFG.CSTOICH(Vapor," + c +
           ").COEF(R1)=" + std::to_string(nu) + "\" --set \"DRVFORCE(1).Z(" + c + ")=" + std::to_string(z) +
           "\" --set \"DRVFORCE(1).Z(" + c + ").SPEC=Fixed\" ";
    return r;
  };
  const std::string adsorption =
      "--set \"CFG.RXNPARAM(R1).LHHW(1).NADSTERM=1\" --set \"CFG.RXNPARAM(R1).LHHW(1).ADS_POWER=2\" "
      "--set \"CFG.RXNPARAM(R1).LHHW(1).KADSCOEF(1,1)=1\" "
      "--set \"CFG.RXNPARAM(R1).LHHW(1).ADSPARAM(1).ACTIVECOMPS={METHANOL,ACETONE}\" "
      "--set \"CFG.RXNPARAM(R1).LHHW(1).ADSPARAM(1).EXPONENT(METHANOL)=1\" "
      "--set \"CFG.RXNPARAM(R1).LHHW(1).ADSPARAM(1).EXPONENT(ACETONE)=0.5\" ";
  // The same term as the adsorption expression of the reaction's class.
  const std::string classTerms =
      "--set ICLS=1 --set ISUBCLS=1 --set CLSSET=1 --set \"CLSDIST(1).IRXNCFG=CFG\" --set \"CLSDIST(1).ICLS=1\" "
      "--set \"CFG.CLSSET={1}\" --set CFG.NCONCTYPE=1 --set \"CFG.ACTIVECONCTYPE(1,1)=Vapor\" "
      "--set \"CFG.ACTIVECONCTYPE(1,2)=Mole fraction\" --set \"CFG.CLSPARAM(1).RXNCLASS=GLHHW\" "
      "--set \"CFG.CLSPARAM(1).NSUBCLS=1\" --set \"CFG.CLSPARAM(1).GLHHW(1).NADSTERM=1\" "
      "--set \"CFG.CLSPARAM(1).GLHHW(1).PHASE=Vapor\" --set \"CFG.CLSPARAM(1).GLHHW(1).CBASIS=Mole fraction\" "
      "--set \"CFG.CLSPARAM(1).GLHHW(1).CONCUNITCONV1=1\" --set \"CFG.CLSPARAM(1).GLHHW(1).ADS_POWER=2\" "
      "--set \"CFG.CLSPARAM(1).GLHHW(1).KADSCOEF(1,1)=1\" "
      "--set \"CFG.CLSPARAM(1).GLHHW(1).ADSPARAM(1).ACTIVECOMPS={METHANOL,ACETONE}\" "
      "--set \"CFG.CLSPARAM(1).GLHHW(1).ADSPARAM(1).EXPONENT(METHANOL)=1\" "
      "--set \"CFG.CLSPARAM(1).GLHHW(1).ADSPARAM(1).EXPONENT(ACETONE)=0.5\" ";
  const std::string equilibriumClass =
      "--set ICLS=1 --set \"CFG.CLSSET={1}\" --set \"CFG.CLSPARAM(1).RXNCLASS=Equil\" "
      "--set \"CFG.CLSPARAM(1).EQUIL(1).K=1000\" ";
  const auto value = [](const Json& run, const std::string& path) {
    return Number(Entry(run["properties"], "path", path)["value"]);
  };
  const double tk = 373.15, k = 2 * std::sqrt(tk) * std::exp(-1e4 / (8.31433 * tk));
  const double ads = std::pow(std::exp(1.0) * 0.3 * std::sqrt(0.1), 2);
  struct Case {
    std::string model, settings;
    double rate;
  };
  for (const Case& c : std::vector<Case>{
           {reaction("POWERLAW", "PowerLaw"), "REVERSIBLE=No\" ", 3600 * k * 0.06},
           {reaction("POWERLAW", "PowerLaw"), "REVERSIBLE=Yes\" --set \"CFG.RXNPARAM(R1).KEQCOEF(1,1)=2\" ",
            3600 * (k * 0.06 - k / std::exp(2.0) * 0.1)},
           {reaction("LHHW", "LHHW") + adsorption, "REVERSIBLE=No\" ", 3600 * k * 0.06 / ads},
           {reaction("LHHW", "LHHW") + adsorption, "REVERSIBLE=Yes\" --set \"CFG.RXNPARAM(R1).KEQCOEF(1,1)=2\" ",
            3600 * (k * 0.06 - k / std::exp(2.0) * 0.1) / ads},
           {reaction("GLHHW", "GLHHW") + classTerms, "REVERSIBLE=No\" ", 3600 * k * 0.06 / ads},
           {reaction("GLHHW", "GLHHW") + classTerms, "REVERSIBLE=Yes\" --set \"CFG.RXNPARAM(R1).KEQCOEF(1,1)=2\" ",
            3600 * (k * 0.06 - k / std::exp(2.0) * 0.1) / ads},
           {reaction("EQUIL", "Equil") + equilibriumClass, "KEQCOEF(1,1)=2\" ",
            1000 * (std::exp(2.0) - 0.1 / 0.06) / std::exp(2.0)}}) {
    SCOPED_TRACE(c.model.substr(0, 60) + c.settings);
    Outcome r = Hlxrun(c.model + "--set \"CFG.RXNPARAM(R1)." + c.settings + "--solve --json", PARAMS_FIXTURE_PATH);
    ASSERT_EQ(r.status, 0) << r.out;
    const Json run = JsonOf(r);
    EXPECT_EQ(run["solve"]["converged"], true) << r.out;
    EXPECT_NEAR(value(run, "RATE(R1)"), c.rate, 1e-9 * c.rate);
  }
  // The equilibrium rate on activities of the vapour (KEQ from the ideal-gas
  // Gibbs energies) of acetone + water <=> methanol + ethanol at 1 bar: the
  // fugacity factors cancel, CONCPROD = 0.3 0.2 / (0.1 0.4) = 1.5.
  std::string activities =
      "RXNENCLOSURE --components METHANOL,ETHANOL,ACETONE,WATER --structure CFG=ZOTRXNCFG --set EQUILSET=1 "
      "--set \"EQUIL(1).IRXNCFG=CFG\" --set CFGSET=1 --set ICFG=1 --set \"IRXNCFGMODEL(1).IRXNCFG=CFG\" "
      "--set \"IRXNCFGMODEL(1).CALCHEATOFREACTION=No\" --set CONCSET=1 --set IRXNCONCTYPE=1 --set IRXN=R1 "
      "--set RXNS={R1} --set PHASES={Vapor} --set T=100 --set T.SPEC=Fixed --set P=1 --set P.SPEC=Fixed "
      "--set CFG.RXNSET={R1} --set CFG.CALCHEATOFREACTION=No --set \"CFG.RXNPARAM(R1).RXNCLASS=Equil\" "
      "--set \"CFG.RXNPARAM(R1).REACTANTS={ACETONE,WATER}\" --set \"CFG.RXNPARAM(R1).PRODUCTS={METHANOL,ETHANOL}\" "
      "--set \"CFG.RXNPARAM(R1).KEQMETHOD=Rigorous\" --set \"CFG.RXNPARAM(R1).HASIONS=No\" --set \"DRVFORCE(1).CBASIS=Mole "
      "fraction\" " +
      equilibriumClass;
  for (const auto& [c, nu, z] : std::vector<std::tuple<std::string, int, double>>{
           {"METHANOL", 1, 0.3}, {"ETHANOL", 1, 0.2}, {"ACETONE", -1, 0.1}, {"WATER", -1, 0.4}}) {
    activities += "--set \"CFG.CSTOICH(Vapor," + c + ").ACTIVERXN={R1}\" --set \"CFG.CSTOICH(Vapor," + c +
                  ").COEF(R1)=" + std::to_string(nu) + "\" ";
    for (const std::string& at : {"Z(Vapor," + c + ")", "DRVFORCE(1).Z(" + c + ")"})
      activities += "--set \"" + at + "=" + std::to_string(z) + "\" --set \"" + at + ".SPEC=Fixed\" ";
  }
  Outcome r = Hlxrun(activities + "--solve --json", PARAMS_FIXTURE_PATH);
  ASSERT_EQ(r.status, 0) << r.out;
  const Json run = JsonOf(r);
  EXPECT_EQ(run["solve"]["converged"], true) << r.out;
  EXPECT_NEAR(value(run, "EQUIL(1).CONCPROD"), 1.5, 1e-12);
  const double keq = value(run, "KEQ(R1)");
  EXPECT_NEAR(value(run, "RATE(R1)"), 1000 * (keq - 1.5) / std::max(keq, 1e-5), 1e-3);
}
#endif
// The assays of an enclosure are made by the build for the names given:
// they get the component list too, and their fractions solve.
TEST(Hlxrun, SolvesTheAssaysMadeForTheNamesGiven) {
  Outcome r = Hlxrun(
      "ASSAYENCLOSURE --components BENZENE,TOLUENE --set \"ASSAYNAMES={A1}\" --set FLOWBASIS=StdVol "
      "--set \"ASSAYS(A1).ZN(BENZENE)=0.5\" --set \"ASSAYS(A1).ZN(TOLUENE)=0.5\" --set \"MWC(BENZENE)=2\" "
      "--set \"MWC(TOLUENE)=6\" --set \"MWC(BENZENE).SPEC=Fixed\" --set \"MWC(TOLUENE).SPEC=Fixed\" "
      "--set \"VLSTDC(TOLUENE)=0.15\" --set \"VLSTDC(BENZENE).SPEC=Fixed\" --set \"VLSTDC(TOLUENE).SPEC=Fixed\" "
      "--solve --json",
      PARAMS_FIXTURE_PATH);
  ASSERT_EQ(r.status, 0) << r.out;
  const Json out = JsonOf(r);
  EXPECT_EQ(out["solve"]["converged"], true) << r.out;
  for (const auto& [path, value] : {std::pair{"ASSAYS(A1).ZMN(TOLUENE)", 0.75}, {"ASSAYS(A1).ZVLSTDN(BENZENE)", 0.25}}) {
    const Json entry = Entry(out["properties"], "path", path);
    ASSERT_TRUE(entry.is_object()) << path << ": " << r.out;
    EXPECT_NEAR(Number(entry["value"]), value, 1e-12) << path;
  }
}
#endif

#if !defined(_WIN32)
// A procedure library that cannot be loaded is named with the reason.
TEST(Hlxrun, NamesAProcedureLibraryThatCannotBeLoaded) {
  const std::string flash = "PROPS_FLASH2 --components BENZENE,TOLUENE --set FLASHBASIS=Procedure";
  struct Case {
    std::string environment;
    std::string message;
  } cases[] = {
      {"HLXEXP_PROCEDURE_LIBRARIES=/no-such-folder ",
       "PROPS_FLASH2 could not evaluate its equations: procedure library QVPropMod cannot be loaded: no file "
       "libQVPropMod.so in /no-such-folder"},
      {"BRINDLE_PROCLIB_REFUSE=vpq ", "procedure library vpq cannot be loaded: "},
  };
  for (const Case& c : cases) {
    Outcome r = Hlxrun(flash, BRINDLE_LIBRARY_PATH, c.environment);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.environment << ": " << r.out;
  }
}

// A 64-bit little-endian ELF library's bytes, with the places a damage
// test changes.
struct ElfImage {
  std::string bytes;
  template <class T>
  T Get(std::uint64_t at) const {
    T v{};
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
  }
  template <class T>
  void Put(std::uint64_t at, T v) {
    std::memcpy(bytes.data() + at, &v, sizeof v);
  }
  // The file offset of the first entry of entry bytes in [table, table +
  // size) that matches, or 0.
  std::uint64_t First(std::uint64_t table, std::uint64_t size, std::uint64_t entry,
                      const std::function<bool(std::uint64_t)>& matches) const {
    for (std::uint64_t at = table; at + entry <= table + size; at += entry)
      if (matches(at)) return at;
    return 0;
  }
  // The file offset of the first program header of a type.
  std::uint64_t Header(std::uint32_t type) const {
    return First(Get<std::uint64_t>(0x20), 56u * Get<std::uint16_t>(0x38), 56,
                 [&](std::uint64_t at) { return Get<std::uint32_t>(at) == type; });
  }
  // The file offset of the dynamic entry with a tag.
  std::uint64_t Dynamic(std::int64_t tag) const {
    const std::uint64_t dynamic = Header(2);  // PT_DYNAMIC
    return First(Get<std::uint64_t>(dynamic + 8), Get<std::uint64_t>(dynamic + 32), 16,
                 [&](std::uint64_t at) { return Get<std::int64_t>(at) == tag; });
  }
  // The file offset of the first section header of a type.
  std::uint64_t Section(std::uint32_t type) const {
    return First(Get<std::uint64_t>(0x28), 64u * Get<std::uint16_t>(0x3c), 64,
                 [&](std::uint64_t at) { return Get<std::uint32_t>(at + 4) == type; });
  }
  // The file offset of the dynamic symbol of a name.
  std::uint64_t Symbol(const std::string& name) const {
    const std::uint64_t symbols = Section(11);  // SHT_DYNSYM
    const auto names = Get<std::uint64_t>(Get<std::uint64_t>(0x28) + 64u * Get<std::uint32_t>(symbols + 0x28) + 0x18);
    return First(Get<std::uint64_t>(symbols + 0x18), Get<std::uint64_t>(symbols + 0x20), 24, [&](std::uint64_t at) {
      return bytes.compare(names + Get<std::uint32_t>(at), name.size() + 1, name.c_str(), name.size() + 1) == 0;
    });
  }
  // The file offset of the relocation (of .rela.dyn) that writes at an
  // address.
  std::uint64_t RelocationAt(std::uint64_t address) const {
    const std::uint64_t relocations = Section(4);  // SHT_RELA
    return First(Get<std::uint64_t>(relocations + 0x18), Get<std::uint64_t>(relocations + 0x20), 24,
                 [&](std::uint64_t at) { return Get<std::uint64_t>(at) == address; });
  }
};

// A damaged library is refused with a message before the loader maps it
// (the loader would crash on each of these). The damaged copies are of the
// small fixture library: the check reads the same structures in every
// library, and the main library of a sanitizer build is some 600 MB.
TEST(Hlxrun, RefusesADamagedLibraryFile) {
  const ElfImage whole{ReadAll(PARAMS_FIXTURE_PATH)};
  ASSERT_GT(whole.bytes.size(), 4096u);
  ASSERT_NE(whole.Header(1), 0u);
  ASSERT_NE(whole.Dynamic(5), 0u);  // DT_STRTAB
  struct Case {
    const char* damage;
    std::function<void(ElfImage&)> make;
    const char* message;
  } cases[] = {
      {"truncated to 1 KiB", [](ElfImage& e) { e.bytes.resize(1024); }, "lies past the end of the file (1024 bytes)"},
      {"a segment's offset", [](ElfImage& e) { e.Put<std::uint64_t>(e.Header(1) + 8, 0x7ffffffff000u); },
       "lies past the end of the file"},
      {"the program headers' offset", [](ElfImage& e) { e.Put<std::uint64_t>(0x20, 0xfffffffffff0u); },
       "bad program header table"},
      {"the string table's address", [](ElfImage& e) { e.Put<std::uint64_t>(e.Dynamic(5) + 8, 0x7fff0000000u); },
       "the dynamic string table lies outside the segments"},
      {"a needed library's name", [](ElfImage& e) { e.Put<std::uint64_t>(e.Dynamic(1) + 8, 0x7fffffffu); },
       "a needed library's name lies outside the string table"},
      {"a relocation's place",
       [](ElfImage& e) {
         const auto table = e.Get<std::uint64_t>(e.Dynamic(7) + 8);  // DT_RELA, an address
         const std::uint64_t load = e.Header(1);
         e.Put<std::uint64_t>(table - e.Get<std::uint64_t>(load + 16) + e.Get<std::uint64_t>(load + 8),
                              0x7ffff0000000u);
       },
       "a relocation in the relocation table writes outside the segments"},
  };
  const std::string path = ::testing::TempDir() + "hlxrun-damaged-lib-" + std::to_string(getpid()) + ".so";
  for (const Case& c : cases) {
    ElfImage image = whole;
    c.make(image);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << image.bytes;
    Outcome r = Hlxrun("--list", path);
    EXPECT_EQ(r.status, 2) << c.damage;
    EXPECT_NE(r.out.find("cannot load " + path + ": damaged library file: "), std::string::npos) << c.damage << ": "
                                                                                               << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.damage << ": " << r.out;
    EXPECT_NE(r.out.find(" (give the path of a whole copy of it: build or install the library again)"),
              std::string::npos)
        << c.damage << ": " << r.out;
  }
  std::remove(path.c_str());
}

// One byte of the headers and tables that the loader reads changed: each
// such library is refused (one JSON error object, naming what is damaged),
// or, where the loader does not read what changed, runs. Each case would
// crash the loader or end it without a word.
TEST(Hlxrun, ALibraryWithOneByteChangedIsRefusedOrRuns) {
  const ElfImage whole{ReadAll(PARAMS_FIXTURE_PATH)};
  ASSERT_NE(whole.Section(11), 0u);
  ASSERT_NE(whole.Dynamic(12), 0u);  // DT_INIT
  ASSERT_NE(whole.Dynamic(23), 0u);  // DT_JMPREL
  const auto initArray = whole.Get<std::uint64_t>(whole.Dynamic(25) + 8);  // DT_INIT_ARRAY, an address
  ASSERT_NE(whole.RelocationAt(initArray), 0u);
  ASSERT_NE(whole.Symbol("PARAMFIXTUREFactory"), 0u);
  using At = std::function<std::uint64_t(const ElfImage&)>;
  const auto value = [](std::int64_t tag, int byte) { return At([=](const ElfImage& e) { return e.Dynamic(tag) + 8 + byte; }); };
  struct Case {
    const char* change;
    At at;
    int add;           // to the byte
    const char* says;  // the refusal's words; null: the library runs
  } cases[] = {
      {"the machine type", [](const ElfImage&) { return std::uint64_t{0x12}; }, 1, "a library for another machine (machine type 63"},
      {"DT_SYMTAB moved by 8", value(6, 0), 8, "the dynamic symbol table is not where the section table has it"},
      {"DT_GNU_HASH moved by 8", value(0x6ffffef5, 0), 8, "the dynamic GNU hash table is not where the section table has it"},
      {"DT_RELASZ shortened by an entry", value(8, 0), -24, "the dynamic relocation table"},
      {"DT_RELASZ shortened by a byte", value(8, 0), -1, "no whole number of entries of 24"},
      {"DT_INIT moved by 1", value(12, 0), 1, "initialisation function lies inside the section .init"},
      {"DT_RELAENT's tag", [](const ElfImage& e) { return e.Dynamic(9); }, 1, "a dynamic relocation table without its entry size"},
      {"the addend of init_array[0]'s relocation", [=](const ElfImage& e) { return e.RelocationAt(initArray) + 16 + 3; },
       0x10, "points outside the segments"},
      {"the low byte of the addend of init_array[0]'s relocation",
       [=](const ElfImage& e) { return e.RelocationAt(initArray) + 16; }, 1,
       "entry 0 of the initialiser array points in"},
      {"DT_JMPREL's tag, its size and kind left", [](const ElfImage& e) { return e.Dynamic(23); }, 1,
       "the dynamic procedure relocation table's size"},
      {"a relocation's type", [=](const ElfImage& e) { return e.RelocationAt(initArray) + 8; }, 1,
       "is of a type the loader does not know (9)"},
      {"the type's factory's value", [](const ElfImage& e) { return e.Symbol("PARAMFIXTUREFactory") + 8 + 3; }, 0x10,
       "the dynamic symbol PARAMFIXTUREFactory"},
      {"the first symbol", [](const ElfImage& e) { return e.Get<std::uint64_t>(e.Section(11) + 0x18); }, 1,
       "the first dynamic symbol is not the empty one"},
      {"the GNU hash table's filter size", [](const ElfImage& e) { return e.Get<std::uint64_t>(e.Section(0x6ffffff6) + 0x18) + 8 + 3; },
       0x10, "bad GNU hash table header"},
      {"the code segment's size", [](const ElfImage& e) { return e.Header(1) + 40 + 3; }, 0x10, "overlaps the segment before it"},
      {"the read-only part's address", [](const ElfImage& e) { return e.Header(0x6474e552) + 16 + 3; }, 0x10,
       "the read-only part after relocation lies outside the segments"},
      {"the dynamic segment's address", [](const ElfImage& e) { return e.Header(2) + 16; }, 8, "the dynamic section"},
      {"a segment's physical address", [](const ElfImage& e) { return e.Header(1) + 24; }, 1, nullptr},
  };
  const std::string path = ::testing::TempDir() + "hlxrun-flipped-lib-" + std::to_string(getpid()) + ".so";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    ElfImage image = whole;
    const std::uint64_t at = c.at(whole);
    ASSERT_LT(at, image.bytes.size());
    image.bytes[at] = static_cast<char>(static_cast<unsigned char>(image.bytes[at]) + c.add);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << image.bytes;
    const Outcome r = Hlxrun("PARAMFIXTURE --json", path);
    const Json j = JsonOf(r);
    ASSERT_TRUE(j.is_object()) << r.out;
    if (c.says == nullptr) {
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_EQ(j.value("type", ""), "PARAMFIXTURE") << r.out;
      continue;
    }
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(j.value("error", "").find("damaged library file: "), std::string::npos) << r.out;
    EXPECT_NE(j.value("error", "").find(c.says), std::string::npos) << r.out;
  }
  std::remove(path.c_str());
}

// The loader reads no section table, so a library whose table is damaged,
// or cut off with the end of the file, loads; listing its types (--list,
// and --version, which counts them) must then fail cleanly, naming the
// file as damaged and what to do, as a library the loader refuses is.
TEST(Hlxrun, ListingALibraryWithADamagedSectionTableFails) {
  const std::string whole = ReadAll(PARAMS_FIXTURE_PATH);
  ASSERT_GT(whole.size(), 64u);
  std::uint64_t table = 0;
  std::memcpy(&table, whole.data() + 0x28, sizeof table);  // the section table's offset, at the file's end
  ASSERT_GT(table, 64u);
  ASSERT_LT(table, whole.size());
  struct Case {
    const char* damage;
    std::function<void(std::string&)> make;
  } cases[] = {
      {"the section table's offset past any file",
       [](std::string& image) {
         const std::uint64_t offset = 0xffffffffffffff00u;
         std::memcpy(image.data() + 0x28, &offset, sizeof offset);
       }},
      {"the section table's offset 8 bytes before the end",
       [](std::string& image) {
         const std::uint64_t offset = image.size() - 8;
         std::memcpy(image.data() + 0x28, &offset, sizeof offset);
       }},
      {"the file cut where its section table starts", [&](std::string& image) { image.resize(table); }},
  };
  // A name of this process's own: a library being rewritten under a
  // loader that maps it can crash the runner.
  const std::string path = ::testing::TempDir() + "hlxrun-damaged-" + std::to_string(getpid()) + ".so";
  for (const Case& c : cases) {
    std::string image = whole;
    c.make(image);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << image;
    for (const char* mode : {"--list", "--version"}) {
      SCOPED_TRACE(std::string(c.damage) + ", " + mode);
      const Outcome r = Hlxrun(mode, path);
      EXPECT_EQ(r.status, 2) << r.out;
      EXPECT_NE(r.out.find("cannot list the types of " + path + ": damaged library file: bad section table (give "
                           "the path of a whole copy of it: build or install the library again)"),
                std::string::npos)
          << r.out;
    }
  }
  std::remove(path.c_str());
}
#endif

}  // namespace

namespace {

// A configuration structure made by name, its members set, and a
// configuration model bound to it: the model's equations follow the
// configuration's reactions and activity classes.
TEST(Hlxrun, BindsAModelToAGlobalStructure) {
  const std::string cfg =
      "--structure CFG=ZOTRXNCFG --set \"CFG.RXNSET={R1}\" --set \"CFG.RXNACTDEF={A1,A2}\" "
      "--set \"CFG.ACTIVEACT(R1)={A1,A2}\" --set \"CFG.RXNACT(A1)=0.5\" --set \"CFG.RXNACT(A2)=0.8\" "
      "--set CFG.CALCHEATOFREACTION=No --set IRXNCFG=CFG --set \"TOTALACT(R1)=0\" ";
  Outcome r = Hlxrun(cfg + "ZOTRXNCFGMODEL --json");
  ASSERT_EQ(r.status, 0) << r.out;
  Json j = JsonOf(r);
  ASSERT_EQ(j["equations"].size(), 1u) << r.out;
  EXPECT_EQ(j["equations"][0]["label"], "QV_Eqn1");
  EXPECT_EQ(j["residuals"], Json::array({-0.4}));
  EXPECT_EQ(Entry(j["properties"], "path", "CFG.NRXN")["value"], 1) << "the structure\"s own assignments ran";

  r = Hlxrun(cfg + "ZOTRXNCFGMODEL --solve --json");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NEAR(Number(Entry(JsonOf(r)["properties"], "path", "TOTALACT(R1)")["value"]), 0.4, 1e-12);

  // A reference that names no structure follows a placeholder and says so.
  r = Hlxrun("ZOTRXNCFGMODEL --set IRXNCFG=NOSUCH");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Structure reference IRXNCFG"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("no global structure is named \"NOSUCH\""), std::string::npos) << r.out;

  // A name may hold dots, as the stream's chemistry does: its members are
  // set under it, and the stream's reference binds to it.
  const std::string stream = "MATERIALSTREAM --components WATER,NACL,NA+,CL- --option TRUE-COMP=Yes ";
  r = Hlxrun(stream + "--option CHEMISTRY=CH --structure Chemistry.CH=CHEMISTRY --set Chemistry.CH.NRXN=1 "
             "--set \"Chemistry.CH.CTYPE(NA+)=Ion\" --json");
  ASSERT_EQ(r.status, 0) << r.out;
  j = JsonOf(r);
  EXPECT_EQ(Entry(j["properties"], "path", "Chemistry.CH.NRXN")["value"], "{1}") << r.out;
  EXPECT_EQ(Entry(j["properties"], "path", "Chemistry.CH.CTYPE(NA+)")["value"], "Ion") << r.out;
  EXPECT_EQ(Entry(j["properties"], "path", "CHEMISTRYNAME")["value"], "Chemistry.CH") << r.out;
  EXPECT_EQ(r.stdErr, "");
  // A structure the stream's reference does not name is told the option
  // that names it, which the stream's own statements read: never a --set
  // of the reference, which they replace.
  for (const char* given : {"--option CHEMISTRY=CH --structure CH=CHEMISTRY", "--structure Chemistry.CH=CHEMISTRY"}) {
    r = Hlxrun(stream + given);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.stdErr.find("give --option CHEMISTRY=CH --option TRUE-COMP=Yes --structure Chemistry.CH=CHEMISTRY), "
                            "so the structure changes nothing"),
              std::string::npos)
        << given << ": " << r.stdErr;
    EXPECT_EQ(r.stdErr.find("set CHEMISTRYNAME"), std::string::npos) << given << ": " << r.stdErr;
  }

  for (const auto& [args, message] : std::vector<std::pair<std::string, std::string>>{
           {"--structure CFG=NOSUCHTYPE WORKSTREAM", "--structure: no type NOSUCHTYPE"},
           {"--structure CFG=WORKSTREAM WORKSTREAM", "--structure: WORKSTREAM is no structure type"},
           {"--structure CFG=ZOTRXNCFG --structure cfg=ZOTRXNCFG WORKSTREAM", "--structure: cfg is given twice"},
           {"--structure CFG WORKSTREAM", "--structure needs NAME=TYPE"}}) {
    r = Hlxrun(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.out.find(message), std::string::npos) << args << ": " << r.out;
  }
}

#if !defined(_WIN32)
// (Its arguments are quoted for a POSIX shell.)
// The stream takes its chemistry only with true components (its TRUECOMPS
// Yes: the option CHEMISTRY naming it, TRUE-COMP=Yes, VALIDPHASES
// Liquid-Only or Vapor-Liquid). A chemistry or true components given where
// it does not keep its state as its model gives it, and say so, naming what
// makes it used; the inputs that --describe CHEMISTRY names for the stream,
// given the README's sodium chloride chemistry, reach the brine's state
// without a word: at 100.6 C the liquid's water fraction is P / Psat(100.6
// C) = 1.01325 / 1.035353 = 0.978650, its ions 0.02 of the 1.01 true moles,
// so VF = 1 - (0.02 / (1 - 0.978650)) / 1.01 = 0.072525.
TEST(Hlxrun, SaysWhereAStreamsChemistryIsNotUsed) {
  const std::string described = Hlxrun("--describe CHEMISTRY").out;
  const std::string hint = "run MATERIALSTREAM --option CHEMISTRY=NAME --option TRUE-COMP=Yes --structure "
                           "Chemistry.NAME=CHEMISTRY (hlxrun --list";
  ASSERT_NE(described.find(hint), std::string::npos) << described;
  const auto members = [](const std::string& ch) {
    std::string out;
    for (const char* m : {"NRXN=1", "NSRXN=1", "RXN_TYPE(1)=Salt", "REAC(1)={NACL}", "PROD(1)={NA+,CL-}",
                          "STOIC(1,NACL)=-1", "STOIC(1,NA+)=1", "STOIC(1,CL-)=1", "CTYPE(NACL)=Salt",
                          "CTYPE(NA+)=Ion", "CTYPE(CL-)=Ion", "CSALT(NACL)=1"})
      out += " --set '" + ch + "." + m + "'";
    return out;
  };
  const std::string stream = "MATERIALSTREAM --components WATER,NACL,NA+,CL- --set T=100.6 --set P=1.01325 "
                             "--set 'FCR(WATER)=99' --set 'FCR(NACL)=1' --set 'FCR(NA+)=0' --set 'FCR(CL-)=0' "
                             "--solve --json ";
  std::string given = hint.substr(hint.find("--option"), hint.find(" (hlxrun") - hint.find("--option"));
  for (std::size_t at; (at = given.find("NAME")) != std::string::npos;) given.replace(at, 4, "CH");
  const Outcome used = Hlxrun(stream + given + members("Chemistry.CH"));
  ASSERT_EQ(used.status, 0) << used.out;
  EXPECT_EQ(used.stdErr, "");
  EXPECT_NEAR(Number(Entry(JsonOf(used)["properties"], "path", "VF")["value"]), 0.072525, 5e-6) << used.out;
  EXPECT_EQ(Entry(JsonOf(used)["properties"], "path", "TRUECOMPS")["value"], "Yes");

  const std::string works = "; give --option CHEMISTRY=CH --option TRUE-COMP=Yes --structure Chemistry.CH=CHEMISTRY";
  struct Case {
    std::string args, said;
  };
  for (const Case& c : {
           Case{"--structure CH=CHEMISTRY --set CHEMISTRYNAME=CH" + members("CH"),
                "--set CHEMISTRYNAME=CH: MATERIALSTREAM reads its CHEMISTRY only with the options CHEMISTRY and "
                "TRUE-COMP=Yes (its TRUECOMPS is No), so the CHEMISTRY given is not used" + works},
           Case{"--option CHEMISTRY=CH --structure Chemistry.CH=CHEMISTRY" + members("Chemistry.CH"),
                "--option CHEMISTRY=CH: MATERIALSTREAM reads its CHEMISTRY only with the options CHEMISTRY and "
                "TRUE-COMP=Yes (its TRUECOMPS is No), so the CHEMISTRY given is not used" + works},
           Case{"--option TRUE-COMP=Yes",
                "--option TRUE-COMP=Yes: MATERIALSTREAM reads its CHEMISTRY only with the options CHEMISTRY and "
                "TRUE-COMP=Yes (its TRUECOMPS is No), so it changes nothing; give --option CHEMISTRY=NAME --option "
                "TRUE-COMP=Yes --structure Chemistry.NAME=CHEMISTRY"},
           Case{given + members("Chemistry.CH") + " --set VALIDPHASES=Liquid-FreeWater",
                "--option CHEMISTRY=CH and --option TRUE-COMP=Yes: MATERIALSTREAM reads its CHEMISTRY only with the "
                "options CHEMISTRY and TRUE-COMP=Yes and VALIDPHASES Liquid-Only or Vapor-Liquid, not "
                "Liquid-FreeWater (its TRUECOMPS is No), so the CHEMISTRY given is not used" + works +
                    " at VALIDPHASES Liquid-Only or Vapor-Liquid"},
       }) {
    SCOPED_TRACE(c.args);
    const Outcome r = Hlxrun(stream + c.args);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Entry(JsonOf(r)["properties"], "path", "TRUECOMPS")["value"], "No");
    EXPECT_NE(r.stdErr.find("warning: " + c.said + "\n"), std::string::npos) << r.stdErr;
    const Json json = JsonOf(r);
    bool inJson = false;
    for (const Json& m : json["messages"]) inJson = inJson || m.value("text", "") == c.said;
    EXPECT_TRUE(inJson) << r.stdOut;
  }
  // The option's own word for no chemistry gives none, and names no
  // structure to find (the stream's CHEMISTRYNAME is Chemistry.<none>).
  const Outcome none = Hlxrun(stream + "--option 'CHEMISTRY=<none>'");
  EXPECT_EQ(none.stdErr.find("reads its CHEMISTRY only"), std::string::npos) << none.stdErr;
  const Outcome noneTrue = Hlxrun(stream + "--option 'CHEMISTRY=<none>' --option TRUE-COMP=Yes");
  ASSERT_EQ(noneTrue.status, 0) << noneTrue.out;
  EXPECT_EQ(Entry(JsonOf(noneTrue)["properties"], "path", "CHEMISTRYNAME")["value"], "Chemistry.<none>");
  EXPECT_EQ(noneTrue.stdErr.find("no global structure"), std::string::npos) << noneTrue.stdErr;
  EXPECT_NE(noneTrue.stdErr.find("--option TRUE-COMP=Yes: MATERIALSTREAM reads its CHEMISTRY only"), std::string::npos)
      << noneTrue.stdErr;
}
#endif

// The stream hands its FLASHBASIS to the flashes its statements set it for,
// not to its electrolyte flash: no word of a run names the stream's
// FLASHBASIS as one that would act on that flash.
TEST(Hlxrun, NamesNoFlashBasisThatDoesNotReachTheFlash) {
  const std::string chemistry =
      "--set Chemistry.CH.NRXN=1 --set Chemistry.CH.NSRXN=1 --set \"Chemistry.CH.RXN_TYPE(1)=Salt\" "
      "--set \"Chemistry.CH.REAC(1)={NACL}\" --set \"Chemistry.CH.PROD(1)={NA+,CL-}\" "
      "--set \"Chemistry.CH.STOIC(1,NACL)=-1\" --set \"Chemistry.CH.STOIC(1,NA+)=1\" "
      "--set \"Chemistry.CH.STOIC(1,CL-)=1\" --set \"Chemistry.CH.CTYPE(NACL)=Salt\" "
      "--set \"Chemistry.CH.CTYPE(NA+)=Ion\" --set \"Chemistry.CH.CTYPE(CL-)=Ion\" "
      "--set \"Chemistry.CH.CSALT(NACL)=1\" ";
  const Outcome r = Hlxrun(
      "MATERIALSTREAM --components WATER,NACL,NA+,CL- --option CHEMISTRY=CH --option TRUE-COMP=Yes "
      "--structure Chemistry.CH=CHEMISTRY " + chemistry + "--set \"PEFLASH2(1).CHEMISTRYNAME=Chemistry.CH\" "
      "--set \"FCR(WATER)=99\" --set \"FCR(NACL)=1\" --set \"FCR(NA+)=0\" --set \"FCR(CL-)=0\" "
      "--set T.SPEC=Free --set VF.SPEC=Fixed --set VF=0 --set T=100 --set P=1.01325 --solve");
  EXPECT_EQ(r.stdErr.find("--set FLASHBASIS="), std::string::npos) << r.stdErr;
  EXPECT_EQ(r.stdOut.find("--set FLASHBASIS="), std::string::npos) << r.stdOut;
}

// The material stream is made with the sub-models its options select, and
// they with the component list; it serves its reconcile script.
TEST(Hlxrun, MakesTheMaterialStreamWithItsSubModels) {
  Outcome r = Hlxrun("MATERIALSTREAM --components BENZENE,TOLUENE --set SENSORACTIVE=Yes --json");
  ASSERT_EQ(r.status, 0) << r.out;
  const Json out = JsonOf(r);
  for (const auto& [path, value] : {std::pair{"QV_PFLASH2_SET1", "{1}"}, {"PFLASH2(1).FLASHBASIS", "Equation"},
                                    {"PFLASH2(1).Z(TOLUENE)", "0.5"}, {"SSENSOR(1).VALIDPHASES", "Vapor-Liquid"},
                                    {"FR", "10"}}) {
    const Json entry = Entry(out["properties"], "path", path);
    ASSERT_TRUE(entry.is_object()) << path << ": " << r.out;
    EXPECT_EQ(Text(entry["value"]), value) << path;
  }
  EXPECT_EQ(Entry(out["properties"], "path", "FR")["spec"], "Fixed");
  // Solids over the component lists the runner names.
  // The stand-in property system's one solid, which the substreams' property
  // procedures evaluate.
  r = Hlxrun("MATERIALSTREAM --components BENZENE --component-list NC1=NACL --component-list CI1=NACL "
             "--set SOLIDSPRESENT=Yes --set STREAMCLASS=MCINCPSD --json");
  ASSERT_EQ(r.status, 0) << r.out;
  const Json solids = JsonOf(r);
  EXPECT_EQ(Entry(solids["properties"], "path", "IN_F.CISOLIDS")["value"], "{NACL}") << r.out;
  EXPECT_EQ(Entry(solids["properties"], "path", "IN_F.PSD_NC(1,10)")["spec"], "Fixed") << r.out;
  EXPECT_EQ(Hlxrun("MATERIALSTREAM --component-list NC1").status, 2);
  r = Hlxrun("MATERIALSTREAM --script Reconcile");
  EXPECT_EQ(r.status, 0) << r.out;
  std::erase(r.out, '\r');  // a text stream's line ends on Windows
  EXPECT_EQ(r.out.size(), 656u) << r.out;
}

// A value given to an element of an array over a set that the stream's
// first pass of assignments empties and its second fills again stays when a
// switch makes the stream build anew, whichever way the switch is given.
TEST(Hlxrun, AValueGivenSurvivesTheBuildsASwitchCauses) {
  for (const char* runs : {"--set \"FCR(BENZENE)=4\" --set FLOWBASIS=Mole", "--set VALIDPHASES=Vapor-Only --set \"FCR(BENZENE)=4\""}) {
    const Outcome r = Hlxrun(std::string("MATERIALSTREAM --components BENZENE,TOLUENE ") + runs + " --json");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Entry(JsonOf(r)["properties"], "path", "FCR(BENZENE)")["value"], 4) << runs;
  }
}

// A block's script as it stands, the run mode and time, and a variable
// connected as an output.
TEST(Hlxrun, PrintsScriptsAndRunsDynamicallyAtAGivenTime) {
  Outcome r = Hlxrun("LOGICCOMPARE --script Initialize");
  EXPECT_EQ(r.status, 0) << r.out;
  std::erase(r.out, '\r');  // a text stream's line ends on Windows
  EXPECT_EQ(r.out.size(), 478u) << r.out;
  EXPECT_TRUE(r.out.starts_with("' Initialize controller parameters using steady state values\n")) << r.out;
  r = Hlxrun("TIMEDATA --script Initialize");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("TIMEDATA has no script Initialize"), std::string::npos) << r.out;
  r = Hlxrun("ONOFFCONTROL --connect-output OP --json");
  EXPECT_EQ(JsonOf(r)["equations"].size(), 11u);
  r = Hlxrun("ONOFFCONTROL --dynamic --time 0.5 --set PV=51.5 --solve --json");
  ASSERT_EQ(r.status, 0) << r.out;
  const Json run = JsonOf(r);
  const Json* derivative = nullptr;
  for (const Json& p : run["properties"])
    if (p.value("path", "") == "OPMAN'") derivative = &p;
  ASSERT_NE(derivative, nullptr) << r.out;
  EXPECT_EQ((*derivative)["spec"], "Free");
  EXPECT_GT(Number((*derivative)["value"]), 0.0) << "driven towards the maximum";
  r = Hlxrun("WORKSTREAM --connect-input NOSUCH");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("no variable NOSUCH"), std::string::npos) << r.out;
}
}  // namespace

#if defined(PARAMS_FIXTURE_PATH)
// Every type the library and the fixture library offer, with a component
// list, printed and solved with --json: standard output is one JSON object
// (the instance or the error), its messages under "messages". The runs go
// four at a time.
TEST(Hlxrun, PrintsEveryTypeAsOneJsonObject) {
  struct Case {
    std::string library, type;
  };
  std::vector<Case> cases;
  for (const char* library : {BRINDLE_LIBRARY_PATH, PARAMS_FIXTURE_PATH}) {
    const Json types = JsonOf(Hlxrun("--list --json", library));
    ASSERT_TRUE(types.is_array()) << library;
    for (const Json& type : types) cases.push_back(Case{library, type.value("name", "")});
  }
  ASSERT_GT(cases.size(), 80u);
  std::vector<std::string> commands;
  for (const Case& c : cases) {
    // The electrolyte models read a salt and its ions.
    const std::string components =
        c.type.find("EFLASH") != std::string::npos ? "WATER,NACL,NA+,CL-" : "WATER,BENZENE,TOLUENE";
    for (const char* solve : {"", " --solve"})
      commands.push_back(c.type + " --components " + components + " --json" + solve + " --library " +
                         Native(c.library));
  }
  const std::vector<Outcome> outcomes = SideBySide(
      commands.size(), [&](std::size_t k) { return RunCommand(Native(HLXRUN_PATH) + " " + commands[k]); });
  for (std::size_t k = 0; k < commands.size(); ++k) {
    const Outcome& r = outcomes[k];
    const Json out = JsonOf(r);
    ASSERT_TRUE(out.is_object()) << commands[k] << "\nexit status " << r.status << "\n" << r.out;
    EXPECT_TRUE(out.contains("messages") && out["messages"].is_array()) << commands[k];
    EXPECT_EQ(out.contains("error"), r.status == 2) << commands[k] << "\n" << r.out;
  }
}
#endif

// Messages go to standard error, each once with its count, and with --json
// into "messages" ({source, severity, text, count}); standard output holds
// the result alone. A build pass that the runner repeats (sub-models
// without their lists yet) says nothing, nor does a model in its default
// state. A model's reason for refusing is said once, in the error.
TEST(Hlxrun, GivesMessagesOnStandardErrorAndInTheJsonObject) {
  // The chemistry refuses its assignments: the error states its reason,
  // once, and nothing else is said.
  const std::string chemistry =
      "PROPS_EFLASH --components WATER,NACL --structure CH=CHEMISTRY --set CHEMISTRYNAME=CH --set CH.XTOL=0";
  Outcome r = Hlxrun(chemistry + " --json");
  EXPECT_EQ(r.status, 2) << r.out;
  const Json out = JsonOf(r);
  const std::string error = out["error"].get<std::string>();
  const std::string reason = "refused its values: CHEMISTRY: XTOL must be positive, not 0";
  EXPECT_TRUE(error.starts_with("the global structure CH: ") && error.ends_with(reason)) << error;
  EXPECT_EQ(out["messages"], Json::array()) << r.out;
  EXPECT_EQ(r.stdErr, "");
  r = Hlxrun(chemistry);
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_EQ(r.stdErr, "hlxrun: " + error + "\n");

  for (const char* quiet : {"MATERIALSTREAM --components WATER,BENZENE --set VALIDPHASES=Vapor-Liquid-FreeWater",
                            "ZOTRXNRATE --components BENZENE,TOLUENE", "PROPS_FLASH2W --components WATER,BENZENE"}) {
    r = Hlxrun(std::string(quiet) + " --json");
    EXPECT_EQ(r.status, 0) << quiet << "\n" << r.out;
    EXPECT_EQ(JsonOf(r)["messages"], Json::array()) << quiet;
    EXPECT_EQ(r.stdErr, "") << quiet;
  }
}

// A sub-model run on its own is refused before it is set up: the error
// says what to run instead, and nothing of the set-up it would fail (its
// links without a target, which the flash's own tests state) is said.
TEST(Hlxrun, RefusesASubModelBeforeItsSetUp) {
  Outcome r = Hlxrun("PROPS_FLASH3_EXT --components WATER,BENZENE --json");
  EXPECT_EQ(r.status, 2) << r.out;
  const Json out = JsonOf(r);
  const std::string error = out["error"].get<std::string>();
  EXPECT_EQ(error.rfind("PROPS_FLASH3_EXT is a sub-model, which runs only inside a model that holds it: ", 0), 0u)
      << r.out;
  EXPECT_EQ(error.find("set up"), std::string::npos) << r.out;
  EXPECT_EQ(out["messages"], Json::array()) << r.out;
  EXPECT_EQ(r.stdErr, "");
}

// A value a parameter's bounds refuse names them.
TEST(Hlxrun, NamesTheBoundsAValueLiesOutside) {
  Outcome r = Hlxrun("ZOTRXNCFGMODEL --structure CFG=ZOTRXNCFG --set CFG.NCLS=1 "
                     "--set \"CFG.CLSPARAM(1).RXNCLASS=GLHHW\" --set \"CFG.CLSPARAM(1).NSUBCLS=2\" --set IRXNCFG=CFG");
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("CFG.CLSPARAM(1).NSUBCLS: value rejected: 2 (outside its bounds 1 to 1)"), std::string::npos)
      << r.out;
}

// A stream's H given past its own bounds (-1000 to 1000), which no row
// narrows (its flash's equations are one block), is told a range the run
// solves at: each end tried, the upper the stream's H where its flash's T
// reaches its upper bound 1995 (0.532168, as a run at that T gives it),
// rounded down to three digits.
TEST(Hlxrun, ARangeTheRowsDoNotNarrowIsOneTheRunSolvesAt) {
  const std::string stream = "MATERIALSTREAM --components BENZENE,TOLUENE --set P=1.01325 ";
  const Json atBound = JsonOf(Hlxrun(stream + "--set T=1995 --solve --json"));
  ASSERT_TRUE(atBound.is_object());
  const double most = ValueOf(atBound, "H");
  const Outcome r = Hlxrun(stream + "--set T.SPEC=Free --set H.SPEC=Fixed --set H=1e6 --solve");
  const std::string lead = "a value the run cannot take (give H from ";
  const std::size_t at = r.out.find(lead);
  ASSERT_NE(at, std::string::npos) << r.out;
  const std::string range = r.out.substr(at + lead.size(), r.out.find(':', at) - at - lead.size());
  const std::size_t to = range.find(" to ");
  ASSERT_NE(to, std::string::npos) << range;
  EXPECT_EQ(std::stod(range.substr(to + 4)), std::floor(most * 1000.0) / 1000.0) << range;
  EXPECT_NE(r.out.find("its own bounds are -1000 to 1000, and with the other given values the run solves at these "
                       "ends"), std::string::npos) << r.out;
  for (const std::string& end : {range.substr(0, to), range.substr(to + 4)}) {
    const Outcome solved = Hlxrun(stream + "--set T.SPEC=Free --set H.SPEC=Fixed --set H=" + end + " --solve --json");
    EXPECT_EQ(solved.status, 0) << end << "\n" << solved.out.substr(0, 2000);
  }
}

// The user's specifications are in force when the assignments first run:
// the stream fixes T and P only while no vapour fraction is fixed.
TEST(Hlxrun, GivesSpecificationsBeforeTheAssignmentsRun) {
  Outcome r = Hlxrun("POLYMERSTREAM --components BENZENE,TOLUENE --set VFR.SPEC=Fixed --set VFR=0.5 --set T=90 "
                     "--set P=1.01325 --set P.SPEC=Fixed --solve --json");
  ASSERT_EQ(r.status, 0) << r.out;
  const Json run = JsonOf(r);
  EXPECT_EQ(run["solve"]["converged"], true) << r.out;
  EXPECT_EQ(Entry(run["properties"], "path", "T")["spec"], "Free");
  EXPECT_NEAR(ValueOf(run, "VF"), 0.5, 1e-9);
}

// A failure names its cause: the element a set-up misses, the components a
// vapour cannot hold, segments beyond the component list; a name of the
// sensor's PROPERTYLIST that is none of its valid properties is warned of.
TEST(Hlxrun, NamesTheCauseOfARefusal) {
  struct Case {
    std::string args, library, text;
    int status;
  };
  const std::vector<Case> cases = {
      {"PROPS_EFLASH --components WATER,NACL,NA+,CL- --set \"Y(WATER)=0\" --json", BRINDLE_LIBRARY_PATH,
       "has no ideal-gas state, so it cannot be in a vapour", 2},
      {"POLYMERSTREAM --components WATER,BENZENE --option Segments=A,B,C --option SITES=1 "
       "--option POLY-ATT=SZMOM,SSFLOW,SSMOM --option Polymer=BENZENE --set POLYMER_IN_STREAM=Yes --json",
       BRINDLE_LIBRARY_PATH, "3 segments but 2 components: each segment is one component of the list", 2},
#if defined(PARAMS_FIXTURE_PATH)
#if !defined(_WIN32)
      // The structure type is the library's, which the fixture links: a
      // lookup in an ELF library reaches it, one in a DLL's exports not.
      {"RXNENCLOSURE --components METHANOL,ETHANOL --structure CFG=ZOTRXNCFG --set CALCKEQSET=1 "
       "--set \"EQUILCALC(1).IRXNCFG=CFG\" --set IRXN=R1 --set RXNS={R1} --json",
       PARAMS_FIXTURE_PATH, "RXNPARAM(R1) is missing: the equations read it", 2},
#endif
      {"SENSORENCLOSURE --components BENZENE,TOLUENE --set \"SSENSOR(1).PROPERTYLIST={Bogus}\" --json",
       PARAMS_FIXTURE_PATH,
       "STRMSENSOR: PROPERTYLIST names \\\"Bogus\\\", which is none of its valid properties (VALIDPROPERTIES lists "
       "them); it asks for nothing",
       0},
#endif
  };
  for (const Case& c : cases) {
    Outcome r = Hlxrun(c.args, c.library);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    ASSERT_TRUE(JsonOf(r).is_object()) << c.args << "\n" << r.out;
    EXPECT_NE(r.stdOut.find(c.text), std::string::npos) << c.args << "\n" << r.out;
  }
}

#if !defined(_WIN32) && defined(PARAMS_FIXTURE_PATH)
// The README's command that holds part, as this build runs it.
std::string ReadmeCommandWith(const std::string& part) {
  for (std::string command : ReadmeCommands(BRINDLE_README)) {
    if (command.find(part) == std::string::npos) continue;
    command.replace(command.find("./build/platform/hlxrun"), std::string("./build/platform/hlxrun").size(),
                    HLXRUN_PATH);
    const std::string fixture = "build/tests/libbrindle_params_fixture.so";
    if (const std::size_t at = command.find(fixture); at != std::string::npos)
      command.replace(at, fixture.size(), PARAMS_FIXTURE_PATH);
    return command;
  }
  return "";
}
// The README's command for a type of the fixture library.
std::string ReadmeCommandFor(const std::string& type) { return ReadmeCommandWith(" " + type + " "); }

// The four-phase flash converges through trial points whose logarithms
// have no value: they are counted in the solve summary, not reported.
TEST(Hlxrun, CountsTheTrialPointsThatCannotBeEvaluated) {
  const std::string command = ReadmeCommandFor("FLASH4ENCLOSURE");
  ASSERT_FALSE(command.empty());
  Outcome r = RunCommand(command + " --json");
  ASSERT_EQ(r.status, 0) << r.out;
  const Json run = JsonOf(r);
  EXPECT_EQ(run["solve"]["converged"], true);
  EXPECT_GT(run["solve"]["failed_trials"].get<int>(), 0) << r.out;
  // The one message: the flash check does not compare a polymer phase.
  const std::string note =
      "FLASH: the flash's state was not compared with the property system's: the property system has no model of "
      "its polymer phase";
  EXPECT_EQ(run["messages"], Json::array({{{"count", 1}, {"severity", "note"}, {"source", "FLASH4ENCLOSURE"},
                                           {"text", note}}}));
  // Its rows are local calls whatever its PROPMODE, which says so.
  const Json mode = Entry(run["properties"], "path", "FLASH.PROPMODE");
  EXPECT_EQ(mode["value"], "Rigorous");
  EXPECT_EQ(mode.value("rows_use", ""), "Local");
  EXPECT_FALSE(Entry(run["properties"], "path", "GLOBALPROPMODE").contains("rows_use"));
  r = RunCommand(command);
  EXPECT_NE(r.stdOut.find(" trial point(s) could not be evaluated\n"), std::string::npos) << r.out;
  EXPECT_NE(r.stdOut.find("Rigorous                            its rows use Local (the local block DSID)\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.stdErr, "FLASH4ENCLOSURE: note: " + note + "\n");
}

// A row of a run-time alternative shows the label of the branch in force:
// the sensor's cumulative flows are held (QV_Eqn120) in the steady state
// and integrated (QV_Eqn123) in a dynamic run.
TEST(Hlxrun, LabelsAConditionalRowByTheBranchInForce) {
  const std::string command =
      ReadmeCommandFor("SENSORENCLOSURE") + " --set \"SSENSOR(1).PROPERTYLIST={Cumulative flows}\" --json";
  for (const auto& [mode, label, other] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"", "QV_Eqn120", "QV_Eqn123"}, {" --dynamic", "QV_Eqn123", "QV_Eqn120"}}) {
    Outcome r = RunCommand(command + mode);
    const Json run = JsonOf(r);
    ASSERT_TRUE(run.is_object()) << mode << "\n" << r.out;
    EXPECT_NE(Entry(run["equations"], "label", label), nullptr) << mode;
    EXPECT_EQ(Entry(run["equations"], "label", other), nullptr) << mode;
  }
}
#endif

namespace {

// The lines of a text output's section, from its title to the next blank
// line.
std::vector<std::string> Section(const std::string& out, const std::string& title) {
  std::vector<std::string> lines;
  std::istringstream in(out.substr(std::min(out.find("\n" + title + "\n"), out.size())));
  std::string line;
  std::getline(in, line);
  std::getline(in, line);  // the title
  std::getline(in, line);  // the column heads
  while (std::getline(in, line) && !line.empty()) lines.push_back(line);
  return lines;
}

// Each line of standard error differs from the others, says no count and
// holds no tab.
void ExpectEachMessageOnce(const Outcome& r, const std::string& what) {
  std::istringstream in(r.stdErr);
  std::vector<std::string> seen;
  for (std::string line; std::getline(in, line);) {
    EXPECT_EQ(std::find(seen.begin(), seen.end(), line), seen.end()) << what << ": twice: " << line;
    EXPECT_EQ(line.find(" times)"), std::string::npos) << what << ": " << line;
    EXPECT_EQ(line.find('\t'), std::string::npos) << what << ": " << line;
    EXPECT_EQ(line.find("()"), std::string::npos) << what << ": an empty key: " << line;
    // "SOURCE: warning: SOURCE: ..." says its source twice.
    const std::size_t colon = line.find(": ");
    if (const std::size_t text = line.find(": ", colon + 2); colon != std::string::npos && text != std::string::npos) {
      EXPECT_NE(line.compare(text + 2, colon + 2, line, 0, colon + 2), 0) << what << ": " << line;
    }
    seen.push_back(line);
  }
}

// The stream's free variables that no equation contains keep their
// defaults: the text output marks them, beside the solved ones, as the
// solve's list names them.
TEST(Hlxrun, MarksTheVariablesNoEquationDetermines) {
  const std::string stream = "MATERIALSTREAM --components METHANOL,WATER --set T=85 --set P=1.01325 "
                             "--set \"FCR(METHANOL)=30\" --set \"FCR(WATER)=70\" --solve";
  const Outcome json = Hlxrun(stream + " --json");
  ASSERT_EQ(json.status, 0) << json.out;
  const Json run = JsonOf(json);
  const Json& names = run["solve"]["in_no_equation"];
  ASSERT_FALSE(names.empty()) << json.out;
  const Outcome text = Hlxrun(stream);
  ASSERT_EQ(text.status, 0) << text.out;
  EXPECT_EQ(text.stdErr, "");
  std::size_t marked = 0;
  for (const std::string& line : Section(text.stdOut, "Properties")) {
    const std::string path = line.substr(2, line.find(' ', 2) - 2);
    const bool none = std::find(names.begin(), names.end(), path) != names.end();
    EXPECT_EQ(line.ends_with("Free, in no equation"), none) << line;
    marked += none ? 1 : 0;
  }
  EXPECT_EQ(marked, names.size());
  // The JSON entry of each carries the mark, and no other entry does.
  for (const Json& p : run["properties"]) {
    const bool none = std::find(names.begin(), names.end(), p["path"]) != names.end();
    EXPECT_EQ(p.value("in_no_equation", false), none) << p.dump();
    EXPECT_EQ(p.contains("spec"), true) << p.dump();
  }
  // The solved ones are no such: the vapour fraction of the flash.
  EXPECT_EQ(std::find(names.begin(), names.end(), "VF"), names.end());
}

// The text's Jacobian is the matrix the solver uses, one value per row and
// variable, the sum of the entries registered for it, which --json keeps
// as they are; no zero is printed with a sign.
TEST(Hlxrun, PrintsTheJacobianTheSolverUses) {
  for (const std::string run : {"MATERIALSTREAM --components BENZENE,TOLUENE", "ONOFFCONTROL --set PV=48.5"}) {
    const Outcome json = Hlxrun(run + " --json");
    ASSERT_EQ(json.status, 0) << json.out;
    std::map<std::pair<int, std::string>, double> sums;
    std::vector<std::pair<int, std::string>> order;
    std::size_t entries = 0;
    const Json registered = JsonOf(json);
    for (const Json& e : registered["jacobian"]) {
      const std::pair<int, std::string> at{e["row"].get<int>(), e["var"].get<std::string>()};
      if (sums.count(at) == 0) order.push_back(at);
      sums[at] += e["value"].get<double>();
      ++entries;
    }
    EXPECT_LT(order.size(), entries) << run << ": no entry registered twice";
    const Outcome text = Hlxrun(run);
    ASSERT_EQ(text.status, 0) << text.out;
    const std::vector<std::string> lines = Section(text.stdOut, "Jacobian");
    ASSERT_EQ(lines.size(), order.size()) << run;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      std::istringstream line(lines[k]);
      int row = -1;
      std::string variable, value;
      line >> row >> variable >> value;
      EXPECT_EQ(std::pair(row, variable), order[k]) << run;
      EXPECT_NE(value, "-0") << run << ": " << lines[k];
      EXPECT_EQ(std::stod(value), sums[order[k]]) << run << ": " << lines[k];
    }
    EXPECT_EQ(text.stdOut.find(" -0\n"), std::string::npos) << run;
  }
}

#if !defined(_WIN32)
// (Its arguments are quoted for a POSIX shell.)
// Each Jacobian entry is named by the path of the property it stands for,
// in the text and in --json alike: a path the properties list, a global
// structure's member under the structure's name, a member of a reference's
// placeholder (listed nowhere) under the reference. The index of the time
// data's sum over its points is no property and is not listed.
TEST(Hlxrun, NamesEachJacobianEntryByItsPath) {
  const std::string chemistry =
      "PROPS_EFLASH --components WATER,NACL,NA+,CL- --structure CH=CHEMISTRY --set CH.NRXN=1 --set CH.NSRXN=1 "
      "--set 'CH.RXN_TYPE(1)=Salt' --set 'CH.REAC(1)={NACL}' --set 'CH.PROD(1)={NA+,CL-}' "
      "--set 'CH.STOIC(1,NACL)=-1' --set 'CH.STOIC(1,NA+)=1' --set 'CH.STOIC(1,CL-)=1' --set 'CH.CTYPE(NACL)=Salt' "
      "--set 'CH.CTYPE(NA+)=Ion' --set 'CH.CTYPE(CL-)=Ion' --set 'CH.CSALT(NACL)=1' --set CHEMISTRYNAME=CH";
  const struct {
    std::string args;
    std::set<std::string> named;  // names the rows read, some listed nowhere
  } cases[] = {
      {"TIMEDATA --set NPTS=3 --set 'X(0)=10' --set 'X(36)=20' --set 'X(72)=30'", {"X(0)", "X(36)", "X(72)", "NPTS"}},
      {chemistry, {"CH.ESCALE", "CH.STOIC(1,NACL)", "CH.STOIC(1,NA+)", "CH.STOIC(1,CL-)"}},
      {"PROPS_EFLASH --components WATER,NACL,NA+,CL-", {"CHEM.ESCALE"}},
  };
  for (const auto& c : cases) {
    const Outcome json = Hlxrun(c.args + " --json"), text = Hlxrun(c.args);
    ASSERT_EQ(json.status, 0) << c.args << "\n" << json.out;
    ASSERT_EQ(text.status, 0) << c.args << "\n" << text.out;
    const Json run = JsonOf(json);
    std::set<std::string> listed = c.named, inJson, inText;
    for (const char* list : {"properties", "globals"})
      for (const Json& p : run[list]) listed.insert(p["path"].get<std::string>());
    for (const Json& e : run["jacobian"]) inJson.insert(e["var"].get<std::string>());
    for (const std::string& line : Section(text.stdOut, "Jacobian")) {
      std::istringstream in(line);
      std::string row, name;
      if (in >> row >> name) inText.insert(name);
    }
    for (const std::set<std::string>* names : {&inJson, &inText}) {
      for (const std::string& name : *names) EXPECT_EQ(listed.count(name), 1u) << c.args << ": " << name;
      for (const std::string& name : c.named) EXPECT_EQ(names->count(name), 1u) << c.args << ": " << name;
    }
  }
}
#endif

// Each message once: a reference that names no structure is reported once
// per reference and name, under one source, its owner named without a tab;
// a refused set-up is said in the error alone, its element named with its
// key, a count past the budget with its share of it before any solve, a
// negative fraction without a word of its bound first; the warning of a
// trivial liquid-liquid root only where a solve split two liquids.
TEST(Hlxrun, GivesEachMessageOnce) {
  struct Case {
    std::string args;
    int status;
    std::vector<std::string> said;  // each once in the whole output
  };
  const std::vector<Case> cases = {
      {"ZOTRXNCFGMODEL --components BENZENE,TOLUENE --set IRXNCFG=NOPE", 0,
       {"ZOTRXNCFGMODEL: warning: Structure reference IRXNCFG: no global structure is named \"NOPE\"; each reference "
        "so named follows a placeholder with its type's defaults"}},
      {"ZOTPLUGRXNRATE --set NPOINTS=3000", 2, {"over the budget"}},
      {"ZOTPLUGRXNRATE --set NPOINTS=500 --solve", 2, {"ZOTPLUGRXNRATE needs a component list: give it with --components"}},
      {"ZOTPLUGRXNRATE --components BENZENE,TOLUENE --structure CFG=ZOTRXNCFG --set IRXNCFG=CFG --set NPOINTS=1000 --solve",
       2,
       {"NPOINTS=1000: the 1000 things it counts have a share of 100 properties each of the budget of 100000 "
        "properties, fewer than each needs (give NPOINTS less, or raise the budget with --max-properties N); "}},
      {"ZOTPLUGRXNRATE --components BENZENE,TOLUENE --set NPOINTS=500 --max-properties 50000 --solve", 2,
       {"NPOINTS=500: the 500 things it counts have a share of 100 properties each of the budget of 50000 properties"}},
      {"SIGNALSELECTOR --set NSIGNAL=99999", 2,
       {"NSIGNAL=99999: the 99999 things it counts have a share of 1 property each of the budget of 100000 properties",
        "NSIGNAL=99999", "--max-properties"}},
      {"TIMEDATA --set NPTS=32768", 2, {"NPTS: value rejected: 32768 (outside its bounds 1 to 32767"}},
      {"TIMEDATA --set NPTS=0", 2, {"NPTS: value rejected: 0 (outside its bounds 1 to 32767)"}},
      {"PROPS_FLASH2 --components BENZENE,TOLUENE --set \"Z(BENZENE).SPEC=Fixed\" --set \"Z(TOLUENE).SPEC=Fixed\" "
       "--set \"Z(BENZENE)=-0.2\" --set \"Z(TOLUENE)=1.2\" --solve",
       2, {"Z(BENZENE) = -0.2: a fraction cannot be negative"}},
      {"PROPS_EFLASH --components WATER,NACL --set CHEMISTRYNAME=NOPE --set \"Y(WATER)=1\" --set \"Y(NACL)=0\"", 0,
       {"no global structure is named \"NOPE\""}},
      {"CALCKEQ --components BENZENE,TOLUENE", 2, {"CALCKEQ is a sub-model, which runs only inside a model"}},
      {"PROPS_FLASH3_EXT --components WATER,BENZENE", 2, {"PROPS_FLASH3_EXT is a sub-model", "no type of this library"}},
      {"PROPS_ENTR --components BENZENE,TOLUENE --solve", 0, {"note: the model has no equations as it stands"}},
      // Concentrations that a liquid of benzene and toluene at 25 C holds
      // (molar volumes 0.08941 and 0.10685 m3/kmol there, the data's
      // reference: 2 x 0.5 / (0.5 x 0.08941 + 0.5 x 0.10685) = 10.1905635
      // kmol/m3) solve without a word; the default's, 0.5 each, are warned of
      // once, and its flash is said to hold that feed, no untrue note.
      {"MATERIALSTREAM --components BENZENE,TOLUENE --set COMPBASIS=Mole-Conc --set \"C(BENZENE)=5.0952817691\" "
       "--set \"C(TOLUENE)=5.0952817691\" --solve",
       0, {}},
      {"MATERIALSTREAM --components BENZENE,TOLUENE --set COMPBASIS=Mole-Conc --solve", 0,
       {"warning: C sums to 1 kmol/m3", "its feed Z sums to 0.0981"}},
  };
  // A refusal of a count names only what the user gave: not the host's
  // list of the values that sized the work (the runner's own among them),
  // nor a failure the count caused.
  const std::vector<std::pair<std::string, std::string>> unsaid = {
      {"MATERIALSTREAM --components BENZENE,TOLUENE --set COMPBASIS=Mole-Conc --solve", "holds material"},
      {"ZOTPLUGRXNRATE --components BENZENE,TOLUENE --structure CFG=ZOTRXNCFG --set IRXNCFG=CFG --set NPOINTS=1000 --solve",
       "ICFG"},
      {"SIGNALSELECTOR --set NSIGNAL=99999", "(given "},
      {"TIMEDATA --set NPTS=0", "could not set up its equations"},
  };
  for (const auto& [args, word] : unsaid) {
    const Outcome r = Hlxrun(args);
    EXPECT_EQ(r.out.find(word), std::string::npos) << args << ": " << word << "\n" << r.out;
  }
  for (const Case& c : cases) {
    const Outcome r = Hlxrun(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    ExpectEachMessageOnce(r, c.args);
    for (const std::string& said : c.said) {
      const std::size_t at = r.out.find(said);
      EXPECT_NE(at, std::string::npos) << c.args << ": " << said << "\n" << r.out;
      EXPECT_EQ(r.out.find(said, at + 1), std::string::npos) << c.args << ": twice: " << said << "\n" << r.out;
    }
    // A refusal is the one thing said: no word of a solve before it.
    if (c.status == 2) {
      EXPECT_EQ(r.stdErr.find("warning"), std::string::npos) << c.args << "\n" << r.out;
      EXPECT_EQ(r.out.find("no equations"), std::string::npos) << c.args << "\n" << r.out;
    }
    if (c.said.empty()) {
      EXPECT_EQ(r.stdErr, "") << c.args;
    }
  }
  // A composition divided by its sum is judged as taken: within its bounds.
  const Outcome divided = Hlxrun("PROPS_FLASH2 --components BENZENE,TOLUENE --set \"Z(BENZENE).SPEC=Fixed\" --set "
                                 "\"Z(TOLUENE).SPEC=Fixed\" --set \"Z(BENZENE)=0.8\" --set \"Z(TOLUENE)=1.2\"");
  EXPECT_EQ(divided.status, 0) << divided.out;
  EXPECT_NE(divided.stdErr.find("Z sums to 2, not 1"), std::string::npos) << divided.stdErr;
  EXPECT_EQ(divided.stdErr.find("bound"), std::string::npos) << divided.stdErr;
  // 2N + 3 references of N points to one missing structure: one line.
  const Outcome points = Hlxrun("ZOTPLUGRXNRATE --components BENZENE,TOLUENE --set NPOINTS=100 --set IRXNCFG=NOPE");
  EXPECT_EQ(points.status, 0) << points.out;
  const std::string said = "no global structure is named \"NOPE\"";
  const std::size_t at = points.stdErr.find(said);
  EXPECT_NE(at, std::string::npos) << points.stdErr;
  EXPECT_EQ(points.stdErr.find(said, at + 1), std::string::npos) << points.stdErr;
  EXPECT_NE(points.stdErr.find("defaults (203 references)\n"), std::string::npos) << points.stdErr;
}

// A message says what to do: give the components the model needs, the
// input at fault, the variables any of which may be fixed, the components'
// own names.
TEST(Hlxrun, SaysTheCauseAndTheNextStep) {
  const std::string flash = "PROPS_FLASH2 --components BENZENE,TOLUENE --set T.SPEC=Fixed --set P.SPEC=Fixed "
                            "--set \"Z(BENZENE).SPEC=Fixed\" --set \"Z(TOLUENE).SPEC=Fixed\" --set \"Z(BENZENE)=0.4\" "
                            "--set \"Z(TOLUENE)=0.6\" --set \"X(BENZENE)=0.3\" --set \"Y(BENZENE)=0.6\" --solve ";
  struct Case {
    std::string args;
    int status;
    std::vector<std::string> said;
  };
  const std::vector<Case> cases = {
      {"PROPS_FLASH2W", 2, {"give it with --components NAMES with WATER among them"}},
      {"PROPS_FLASH2W_ENTR", 2, {"give it with --components NAMES with WATER among them"}},
      {"PROPS_LWE", 2, {"give it with --components NAMES with WATER among them"}},
      {flash + "--set T=100 --set P=0", 2, {"bad input: P = 0 bar is not above 0"}},
      {flash + "--set T=-300 --set P=1.01325", 2, {"bad input: T = -300 C is below absolute zero (-273.15 C)"}},
      // Z freed: the pairing leaves one variable over, and Z is among those
      // any of which may be fixed.
      {Replaced(flash, "Z(BENZENE).SPEC=Fixed", "Z(BENZENE).SPEC=Free") + "--set T=100 --set P=1.01325", 1,
       {"\n  any of these may be fixed in their place: ", "Z(BENZENE)"}},
      {"PROPS_VAPOR --components benzene,toluene --json", 0, {"\"Y(BENZENE)\"", "\"BENZENE\""}},
  };
  for (const Case& c : cases) {
    const Outcome r = Hlxrun(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    for (const std::string& said : c.said) EXPECT_NE(r.out.find(said), std::string::npos) << c.args << "\n" << r.out;
    EXPECT_EQ(r.out.find("benzene"), std::string::npos) << c.args;
    ExpectEachMessageOnce(r, c.args);
  }
}

#if !defined(_WIN32) && defined(PARAMS_FIXTURE_PATH)

// The solve shows each attempt and why it ended: the README's stream
// beside free water, whose Newton's method from the start fails and whose
// restart by substitution converges.
TEST(Hlxrun, ShowsEachAttemptOfASolve) {
  const std::string command = ReadmeCommandWith("--set VALIDPHASES=Liquid-FreeWater");
  ASSERT_FALSE(command.empty());
  Outcome r = RunCommand(command + " --json");
  ASSERT_EQ(r.status, 0) << r.out;
  const Json solve = JsonOf(r)["solve"];
  ASSERT_EQ(solve["attempts"].size(), 2u) << r.out;
  EXPECT_EQ(solve["attempts"][0]["method"], "Newton's method from the start");
  EXPECT_NE(solve["attempts"][0]["ended"], "converged");
  EXPECT_EQ(solve["attempts"][1]["ended"], "converged");
  EXPECT_EQ(solve["iterations"][0]["attempt"], 1);
  EXPECT_GT(solve["iterations"][0]["residual"].get<double>(), 1.0) << "the start is far from the solution";
  EXPECT_EQ(solve["iterations"].back()["attempt"], 2);
  r = RunCommand(command);
  EXPECT_EQ(r.stdErr, "");
  for (const char* said : {"\n  Attempt 1, Newton's method from the start:\n  Iter  Largest residual",
                           "\n  Attempt 1 ended: ", "\n  Attempt 2, successive substitution of the property calls settled in ",
                           "\n  Attempt 2 ended: converged\n"})
    EXPECT_NE(r.stdOut.find(said), std::string::npos) << said << "\n" << r.out;
}

// The README's package list is CI's but for the sanitizer and fuzz builds'
// compiler, which it names; its quick start builds every library its
// examples load.
TEST(Hlxrun, TheReadmesSetUpIsCis) {
  const std::string readme = ReadAll(BRINDLE_README);
  const std::string root = std::string(BRINDLE_README).substr(0, std::string(BRINDLE_README).size() - 9);
  const std::string ci = ReadAll(root + ".ci/run");
  auto words = [](const std::string& text, const std::string& from, const std::string& to) {
    std::set<std::string> out;
    const std::size_t start = text.find(from);
    if (start == std::string::npos) return out;
    std::istringstream in(text.substr(start + from.size(), text.find(to, start) - start - from.size()));
    for (std::string w; in >> w;)
      if (w != "\\") out.insert(w);
    return out;
  };
  std::set<std::string> listed = words(readme, "apt-get install -y ", "\n\n");
  std::set<std::string> needed = words(ci, "need=(", ")");
  ASSERT_FALSE(needed.empty());
  for (const char* compiler : {"clang", "libclang-rt-14-dev"}) {
    EXPECT_EQ(needed.erase(compiler), 1u) << compiler;
    EXPECT_NE(readme.find(std::string("`") + compiler + "`"), std::string::npos) << compiler;
  }
  EXPECT_EQ(listed, needed);
  // The quick start's targets: the runner, and the fixture library that the
  // examples name.
  const std::string fixture = PARAMS_FIXTURE_PATH;
  const std::string name = fixture.substr(fixture.rfind('/') + 4, fixture.rfind('.') - fixture.rfind('/') - 4);
  const std::set<std::string> targets = words(readme, "--target ", "\n");
  EXPECT_EQ(targets, (std::set<std::string>{"hlxrun", name}));
  EXPECT_NE(readme.find("--library build/tests/lib" + name + ".so"), std::string::npos);
}

// Where the README states a value a command can show: the configuration
// model's heat of reaction from the component heat capacities per kilogram
// (HREAC = MW CPMC dT), the rate constant's reference temperature only
// with KMETHOD "Reference", the stream's total flow apart from its flow
// ratios, the solid stream's NC density in g/cm3.
TEST(Hlxrun, ChecksTheReadmesStatements) {
  // A command's value; its standard error empty but for the note said.
  const auto value = [](const std::string& command, const std::string& path, const std::string& noted = "") {
    const Outcome r = RunCommand(command + " --json");
    EXPECT_EQ(r.status, 0) << command << "\n" << r.out;
    if (noted.empty())
      EXPECT_EQ(r.stdErr, "") << command;
    else
      EXPECT_EQ(r.stdErr.rfind(noted, 0), 0u) << command << "\n" << r.stdErr;
    return ValueOf(JsonOf(r), path);
  };
  const std::string simple = ReadmeCommandWith("CFG.PROPOPTION=Simple");
  ASSERT_FALSE(simple.empty());
  const double cpmc = value(simple, "CPMC(BENZENE)"), tref = value(simple, "CFG.RXNPARAM(R1).TREF_DH");
  EXPECT_NEAR(value(simple, "HREACTION(R1)"), -0.01 + (92.14 - 78.11) * cpmc * (35 - tref) / 1e6, 1e-12);
  // The rigorous recipe: the example without simple properties, with the
  // starts the text gives.
  std::string rigorous = simple;
  const std::string option = " --set CFG.PROPOPTION=Simple";
  rigorous.erase(rigorous.find(option), option.size());
  rigorous += " --set 'CALCDHRXN(1).ZREAC(R1,BENZENE)=1' --set 'CALCDHRXN(1).ZPROD(R1,TOLUENE)=1' "
              "--set 'CALCDHRXN(1).SUMREAC(R1)=-1'";
  EXPECT_NEAR(value(rigorous, "DHRXNREF(R1)"), -0.03271, 5e-6);

  const std::string rate = ReadmeCommandWith("ZOTRXNRATE --components");
  ASSERT_FALSE(rate.empty());
  const std::string reference = " --set 'CFG.RXNPARAM(R1).TREF=50'";
  EXPECT_NEAR(value(rate + reference, "RATE(TOLUENE)"), 2880, 1e-6);
  EXPECT_NEAR(value(rate + reference + " --set 'CFG.RXNPARAM(R1).KMETHOD=Reference' "
                                       "--set 'CFG.RXNPARAM(R1).TEMP_EXP=1'",
                    "RATE(TOLUENE)"),
              2880 * 373.15 / 323.15, 1e-6);

  // The standard form's units: ACT_ENERGY in GJ/kmol over the rate
  // models' R, 8.31433 kJ/kmol/K (the property system's 8.314462618 moves
  // the rate in its fifth digit).
  EXPECT_NEAR(value(rate + " --set 'CFG.RXNPARAM(R1).ACT_ENERGY=0.01'", "RATE(TOLUENE)"),
              2880 * std::exp(-0.01e6 / (8.31433 * 373.15)), 1e-7 * 2880);
  std::string text = ReadAll(BRINDLE_README);
  std::replace(text.begin(), text.end(), '\n', ' ');
  for (const char* said : {"`ACT_ENERGY` is in GJ/kmol", "8.31433 kJ/kmol/K", "8.314462618 J/mol/K"})
    EXPECT_NE(text.find(said), std::string::npos) << said;

  // The bubble point on the equation basis: VF 5e-6 and its temperature
  // against the bubble-point model's, as the text gives them.
  const std::string bubble = ReadmeCommandWith("PROPS_BUB2 --components");
  ASSERT_FALSE(bubble.empty());
  const std::string flash =
      Replaced(Replaced(ReadmeCommandWith("PROPS_FLASH2 --components BENZENE,TOLUENE --set T.SPEC=Fixed"),
                        "--set T.SPEC=Fixed", "--set VFR.SPEC=Fixed --set VFR=0"),
               "--set T=100 ", "");
  const double bubbleT = value(bubble, "T");
  EXPECT_NEAR(bubbleT, 95.14170, 5e-6);
  EXPECT_NEAR(value(flash, "VF"), 5e-6, 5e-8);
  EXPECT_NEAR(value(flash, "T"), 95.14156, 5e-6);
  // The smoothed switch holds that state off equilibrium by design: the
  // check says so and does not judge it.
  const std::string smoothed =
      "PROPS_FLASH2: note: the flash's state was not compared with the property system's: FLASHBASIS is "
      "SmoothEquation (FLASHSMOOTHTOL 1e-06): its equations smooth the switch between the phases, which holds it off "
      "equilibrium by design (its Y sums to 0.9995";
  EXPECT_NEAR(value(flash + " --set FLASHBASIS=SmoothEquation", "VF", smoothed), 5e-4, 5e-6);
  EXPECT_NEAR(value(flash + " --set FLASHBASIS=SmoothEquation", "T", smoothed), 95.1281, 5e-5);
  for (const char* said : {"`VF` 5e-6 and 95.14156 C", "against 95.14170 C", "`VF` 5e-4 and 95.1281 C"})
    EXPECT_NE(text.find(said), std::string::npos) << said;

  // A procedure basis given another pair than it reads seeks that pair:
  // ProcedurePV at the flash's T and P, within the two-phase region, finds
  // its VF, by Raoult's law and Antoine's vapour pressures at 100 C the
  // binary's Rachford-Rice root (z1 (K1 - 1) + z2 (K2 - 1)) / ((1 - K1)
  // (K2 - 1)). At 90 C, short of the bubble point, the procedure basis of T
  // and P reaches the liquid, VF 0, and the advice names the bubble point,
  // where the T it frees ends.
  const std::string twoPhase = ReadmeCommandWith("PROPS_FLASH2 --components BENZENE,TOLUENE --set T.SPEC=Fixed");
  ASSERT_FALSE(twoPhase.empty());
  const auto k = [](double a, double b, double c) {
    return std::pow(10.0, a - b / (100 + c)) * 133.322368e-5 / 1.01325;
  };
  const double k1 = k(6.90565, 1211.033, 220.79), k2 = k(6.95464, 1344.8, 219.482);
  const double vf = (0.4 * (k1 - 1) + 0.6 * (k2 - 1)) / ((1 - k1) * (k2 - 1));
  EXPECT_NEAR(vf, 0.720313, 5e-7);
  EXPECT_NEAR(value(twoPhase + " --set FLASHBASIS=ProcedurePV", "VF"), vf, 1e-6);
  const Outcome cold = RunCommand(Replaced(twoPhase, "--set T=100 ", "--set T=90 ") + " --set FLASHBASIS=ProcedurePV --json");
  EXPECT_EQ(cold.status, 1) << cold.out;
  const std::string advice = JsonOf(cold)["solve"].value("message", "");
  const std::string reached = " converges (the runner tried it), to T ";
  const std::size_t to = advice.find(reached);
  ASSERT_NE(to, std::string::npos) << advice;
  EXPECT_NEAR(std::stod(advice.substr(to + reached.size())), bubbleT, 5e-6) << advice;
  EXPECT_NE(advice.find(", the bubble point (VF 0), not the 90 given"), std::string::npos) << advice;
  for (const char* said : {"converges to `VF` 0.720313", "`to T 95.1417..., the bubble point (VF 0), not the 90 given`"})
    EXPECT_NE(text.find(said), std::string::npos) << said;

  // --json writes a byte that is no UTF-8 as U+FFFD, with a warning that
  // names the value that held it.
  const Outcome byte = Hlxrun("PROPS_FLASH2 --components BENZENE --set \"$(printf 'VALIDPHASES=a\\377')\" --json");
  EXPECT_EQ(byte.status, 0) << byte.out;
  const Json shown = JsonOf(byte);
  EXPECT_EQ(Entry(shown["properties"], "path", "VALIDPHASES").value("value", ""), "a\xEF\xBF\xBD");
  bool warned = false;
  for (const Json& m : shown["messages"])
    warned = warned || m.value("text", "").find("--set VALIDPHASES=a\\xFF: the value holds the byte 0xFF, which is no "
                                                "UTF-8 and no JSON text holds: --json writes it as U+FFFD") !=
                           std::string::npos;
  EXPECT_TRUE(warned) << byte.stdOut;
  EXPECT_NE(text.find("it writes as U+FFFD, the replacement character, and a warning names the value that held it"),
            std::string::npos);

  // The rule a solve converged by, in the words the text quotes: the
  // material stream at 100 C and the free-water flash, whose X2(BENZENE)
  // = 0 (FW_Constraint) ends at 0, hold every equation to its own size.
  // The words of a point converged by its step are the text's too.
  EXPECT_NE(text.find("`  converged by its step: "), std::string::npos);
  const std::string line = "  converged: every equation holds to the tolerance of its own size";
  EXPECT_NE(text.find("`" + line), std::string::npos) << line;
  for (const char* with :
       {"MATERIALSTREAM --components BENZENE,TOLUENE --set T=100", "PROPS_FLASH2W --components WATER,BENZENE --set P.SPEC=Fixed"}) {
    const std::string command = ReadmeCommandWith(with);
    ASSERT_FALSE(command.empty()) << with;
    const Outcome shown = RunCommand(command);
    EXPECT_NE(shown.out.find("\n" + line), std::string::npos) << with << "\n" << shown.out;
    const Json solve = JsonOf(RunCommand(command + " --json"))["solve"];
    EXPECT_EQ(solve.value("converged_by", ""), "own size") << with;
    EXPECT_TRUE(solve.value("held_to_floor", Json::array()).empty()) << with;
  }

  // The Debian release the package line is for has the CMake the build
  // needs. Each release's CMake, from its archive: 11 3.18, 12 3.25, 13 3.31.
  const std::map<int, std::pair<int, int>> cmakeOf = {{11, {3, 18}}, {12, {3, 25}}, {13, {3, 31}}};
  const std::size_t debian = text.find("On a fresh Debian ");
  ASSERT_NE(debian, std::string::npos);
  const int release = std::atoi(text.c_str() + debian + std::string("On a fresh Debian ").size());
  ASSERT_TRUE(cmakeOf.count(release)) << release;
  const std::string lists = ReadAll(std::string(BRINDLE_README).substr(0, std::string(BRINDLE_README).size() - 9) +
                                    "CMakeLists.txt");
  const std::size_t minimum = lists.find("cmake_minimum_required(VERSION ");
  ASSERT_NE(minimum, std::string::npos);
  int major = 0, minor = 0;
  ASSERT_EQ(std::sscanf(lists.c_str() + minimum, "cmake_minimum_required(VERSION %d.%d", &major, &minor), 2);
  EXPECT_GE(cmakeOf.at(release), std::pair(major, minor)) << "Debian " << release;

  const std::string stream = ReadmeCommandWith("--set 'FCR(BENZENE)=4'");
  ASSERT_FALSE(stream.empty());
  // Ratios too small to weigh are a composition all the same, divided by
  // their sum first (to the smallest sum a double holds).
  const std::string divided = "MATERIALSTREAM: warning: FCR sums to ";
  for (const auto& [ratios, benzene, noted] :
       {std::tuple{"'FCR(BENZENE)=4' --set 'FCR(TOLUENE)=6'", 0.4, ""},
        {"'FCR(BENZENE)=40' --set 'FCR(TOLUENE)=60'", 0.4, ""},
        {"'FCR(BENZENE)=1' --set 'FCR(TOLUENE)=3'", 0.25, ""},
        {"'FCR(BENZENE)=1e-161' --set 'FCR(TOLUENE)=3e-161'", 0.25, divided.c_str()},
        {"'FCR(BENZENE)=4e-320' --set 'FCR(TOLUENE)=6e-320'", 0.4, divided.c_str()}}) {
    const std::string given = Replaced(stream, "'FCR(BENZENE)=4' --set 'FCR(TOLUENE)=6'", ratios);
    EXPECT_NEAR(value(given, "F", noted), 10, 1e-9) << ratios;
    EXPECT_NEAR(value(given, "ZR(BENZENE)", noted), benzene, 1e-9) << ratios;
  }

  const std::string solids = ReadmeCommandWith("--set STREAMCLASS=MCINCPSD");
  ASSERT_FALSE(solids.empty());
  const double rho = value(solids, "RHOM_NC");
  EXPECT_NEAR(rho, 2.16, 0.01);
  EXPECT_NEAR(value(solids, "OUT_P.VM_NC(1)"), 0.001 / rho, 1e-12);

  // The bytes a property costs, as the runner's range of budgets reckons
  // them (bench/refused_inputs.py measures them).
  const Outcome budget = Hlxrun("WORKSTREAM --max-properties 0");
  const std::string about = "at about ";
  const std::size_t at = budget.out.find(about);
  ASSERT_NE(at, std::string::npos) << budget.out;
  std::string figure = budget.out.substr(at + about.size(), budget.out.find(' ', at + about.size()) - at - about.size());
  if (figure.size() > 3) figure.insert(figure.size() - 3, ",");
  EXPECT_NE(ReadAll(BRINDLE_README).find("at about " + figure + " bytes a property"), std::string::npos) << figure;
}

// The lines of a text after the line that is heading, up to the first
// empty line.
std::vector<std::string> Block(const std::string& text, const std::string& heading) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (inside && line.empty()) break;
    if (inside) lines.push_back(line);
    inside = inside || line == heading;
  }
  return lines;
}

// Every example --help shows runs as shown, without a warning; and an
// option taken once is not drawn as one to repeat.
TEST(Hlxrun, RunsEveryExampleOfItsHelp) {
  const Outcome help = Hlxrun("--help");
  ASSERT_EQ(help.status, 0);
  const std::vector<std::string> examples = Block(help.stdOut, "Examples:");
  ASSERT_GE(examples.size(), 6u) << help.stdOut;
  for (const std::string& example : examples) {
    ASSERT_EQ(example.rfind("  hlxrun ", 0), 0u) << example;
    const Outcome r = Hlxrun(example.substr(9));
    EXPECT_EQ(r.status, 0) << example << "\n" << r.out;
    EXPECT_EQ(r.stdErr, "") << example;
  }
  for (const char* once : {"--library PATH", "--time T", "--max-properties N", "--script NAME"}) {
    const std::size_t at = help.stdOut.find(once);
    ASSERT_NE(at, std::string::npos) << once;
    EXPECT_EQ(help.stdOut.substr(at, help.stdOut.find('\n', at) - at).find(" ..."), std::string::npos) << once;
  }
}

// A name with a control, invisible or direction-changing character (or a
// byte that is no UTF-8) is refused, the character named by its code
// point, and every echo of one shows it escaped: each message stays one
// line. (printf writes U+200B as \342\200\213, U+202E as \342\200\256,
// U+0085 as \302\205.)
TEST(Hlxrun, EscapesControlCharactersInEveryEcho) {
  const struct {
    std::string args;
    const char* said;
  } cases[] = {
      {"MATERIALSTREAM --components BENZENE,TOLUENE --component-list \"$(printf 'A\\nB=TOLUENE')\"",
       "--component-list: the name \"A\\nB\" holds U+000A, a control character"},
      {"PROPS_FLASH2 --components \"$(printf 'BEN\\rZENE')\"", "the name \"BEN\\rZENE\" holds U+000D"},
      {"WORKSTREAM --set \"$(printf 'W\\033=5')\"", "the name \"W\\x1B\" holds U+001B, a control character"},
      {"WORKSTREAM --connect \"$(printf 'IN\\tWS')\"", "\"IN\\tWS\" holds U+0009"},
      {"\"$(printf 'NO\\nTYPE')\"", "TYPE: the name \"NO\\nTYPE\" holds U+000A"},
      {"WORKSTREAM --set \"$(printf 'W\\342\\200\\213=5')\"",
       "--set: the name \"W\\u200B\" holds U+200B, an invisible character (a format character), which no "
       "name holds: type the name again without it"},
      {"WORKSTREAM --set \"$(printf 'W\\342\\200\\256X=5')\"",
       "the name \"W\\u202EX\" holds U+202E, a direction control (a mark, embedding, override or isolate)"},
      {"PROPS_FLASH2 --components \"$(printf 'BEN\\302\\205ZENE')\"",
       "--components: the name \"BEN\\u0085ZENE\" holds U+0085, a control character"},
      {"WORKSTREAM --option \"$(printf 'SEG\\357\\273\\277MENTS=A')\"", "holds U+FEFF"},
      {"WORKSTREAM --set \"$(printf 'W\\377=5')\"", "the name \"W\\xFF\" holds the byte 0xFF, which is no UTF-8"},
      // Cut at 100 characters as given, each shown whole as its escape: the
      // line stays short.
      {"'" + std::string(300, '\x1b') + "'", "\\x1B... (300 characters)\" holds U+001B"},
      {"\"$(printf 'W%.0s\\342\\200\\256' $(seq 300))\"", "\\u202E... (600 characters)\" holds U+202E"},
  };
  for (const auto& c : cases) {
    const Outcome r = Hlxrun(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.stdErr.find(c.said), std::string::npos) << c.args << "\n" << r.stdErr;
    EXPECT_EQ(std::count(r.stdErr.begin(), r.stdErr.end(), '\n'), 1) << c.args << "\n" << r.stdErr;
    EXPECT_EQ(r.stdErr.find('\r'), std::string::npos) << c.args;
    EXPECT_LT(r.stdErr.size(), 800u) << r.stdErr;
  }
}

// What a run prints of a value holding control, invisible or
// direction-changing characters: the text output and the messages show
// each as an escape (a table row stays one row, no escape sequence reaches
// the terminal); --json is valid JSON in ASCII that gives the value back
// as it was given.
TEST(Hlxrun, EscapesEveryValueItPrints) {
  // Bytes a terminal would act on or hide: C0 controls but the line feed
  // (the tab too), DEL, and the UTF-8 of U+0085, U+200B and U+202E.
  const auto raw = [](const std::string& out) {
    for (const char c : out)
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == '\x7f') return true;
    for (const char* hidden : {"\xc2\x85", "\xe2\x80\x8b", "\xe2\x80\xae"})
      if (out.find(hidden) != std::string::npos) return true;
    return false;
  };
  const struct {
    std::string args, path, given, shown;
  } cases[] = {
      {"MATERIALSTREAM --components BENZENE --set \"$(printf 'FEEDCOMPS={BEN\\033[31mZENE}')\"", "FEEDCOMPS",
       "{BEN\x1b[31mZENE}", "{BEN\\x1B[31mZENE}"},
      {"ZOTPLUGRXNRATE --components BENZENE,TOLUENE --set NPOINTS=3 --set \"$(printf 'IRXNCFG=CF\\nG')\"", "IRXNCFG",
       "CF\nG", "CF\\nG"},
      {"ZOTPLUGRXNRATE --components BENZENE,TOLUENE --set NPOINTS=3 --set "
       "\"$(printf 'IRXNCFG=A\\342\\200\\256B\\342\\200\\213C\\302\\205D\\tE')\"",
       "IRXNCFG", "A\xe2\x80\xae" "B\xe2\x80\x8b" "C\xc2\x85" "D\tE", "A\\u202EB\\u200BC\\u0085D\\tE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome text = Hlxrun(c.args);
    // (The first line is the host's identity, a tab in it.)
    EXPECT_FALSE(raw(text.stdOut.substr(text.stdOut.find('\n')))) << text.stdOut.substr(0, 3000);
    EXPECT_FALSE(raw(text.stdErr)) << text.stdErr;
    // Its row: one line, the value escaped.
    bool found = false;
    for (const std::string& line : Block(text.stdOut, "Properties"))
      if (line.rfind("  " + c.path + " ", 0) == 0) found = line.find(" " + c.shown) != std::string::npos;
    EXPECT_TRUE(found) << text.stdOut.substr(0, 3000);

    const Outcome json = Hlxrun(c.args + " --json");
    EXPECT_EQ(json.status, text.status);
    EXPECT_TRUE(std::all_of(json.stdOut.begin(), json.stdOut.end(),
                            [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }));
    EXPECT_FALSE(raw(json.stdErr)) << json.stdErr;
    const Json run = JsonOf(json);
    ASSERT_TRUE(run.is_object()) << json.stdOut.substr(0, 2000);
    EXPECT_EQ(Entry(run["properties"], "path", c.path)["value"], c.given);
  }
}

// A value prints in the shortest text that reads back the same value: a
// number so, and in --json as a JSON number; a set of texts as --set
// reads it, so that the text printed given back gives the same set.
TEST(Hlxrun, PrintsEachValueAsItReadsBack) {
  const std::string flash = "PROPS_FLASH2 --components BENZENE,TOLUENE --set 'Z(BENZENE)=0.4' --set 'Z(TOLUENE)=0.6'";
  const Outcome text = Hlxrun(flash);
  ASSERT_EQ(text.status, 0) << text.out;
  EXPECT_NE(text.stdOut.find(" 0.4 "), std::string::npos) << text.stdOut;
  for (const char* long_ : {"0.40000000000000002", "9.9999999999999995e-07", "1.0000000000000001e-05"})
    EXPECT_EQ(text.stdOut.find(long_), std::string::npos) << long_;
  const Json run = JsonOf(Hlxrun(flash + " --json"));
  ASSERT_TRUE(run.is_object());
  const Json z = Entry(run["properties"], "path", "Z(BENZENE)")["value"];
  ASSERT_TRUE(z.is_number_float()) << z;
  EXPECT_EQ(z.get<double>(), 0.4);
  for (const Json& p : run["properties"]) {
    const std::string kind = p["kind"].get<std::string>();
    if (kind == "RealVariable" || kind == "RealParameter" || kind == "IntegerParameter") {
      EXPECT_TRUE(p["value"].is_number()) << p;
    }
    if (kind == "IntegerParameter") {
      EXPECT_TRUE(p["value"].is_number_integer()) << p;
    }
  }

  const auto keycomps = [](const std::string& given) {
    const Outcome r = Hlxrun("PARAMFIXTURE --set \"KEYCOMPS=" + given + "\"", PARAMS_FIXTURE_PATH);
    EXPECT_EQ(r.status, 0) << given << "\n" << r.out;
    for (const std::string& line : Block(r.stdOut, "Properties"))
      if (line.rfind("  KEYCOMPS ", 0) == 0) return line.substr(line.find('{'), line.rfind('}') - line.find('{') + 1);
    return std::string("(none)");
  };
  const std::string shown = keycomps("{A1, B 2}");
  EXPECT_EQ(shown, "{A1, B 2}");
  EXPECT_EQ(keycomps(shown), shown);
}

// What the text says of a run: that it was not solved, once, above the
// properties; the variables in no equation of a solve counted on one line
// (all of them with --verbose); columns as wide as their longest entry
// within their bounds.
TEST(Hlxrun, TheTextSaysWhatItsValuesAre) {
  const std::string unsolved = "PROPS_VAPOR --components BENZENE,TOLUENE";
  const Outcome plain = Hlxrun(unsolved);
  ASSERT_EQ(plain.status, 0) << plain.out;
  const std::size_t note = plain.stdOut.find("Not solved");
  ASSERT_NE(note, std::string::npos) << plain.stdOut;
  EXPECT_LT(note, plain.stdOut.find("Properties"));
  EXPECT_EQ(plain.stdOut.find("Not solved", note + 1), std::string::npos);

  const std::string sensor = ReadmeCommandFor("SENSORENCLOSURE");
  ASSERT_FALSE(sensor.empty());
  const auto inNoEquation = [](const std::string& out) {
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = out.find("\n  in no equation:", at)) != std::string::npos; ++at) ++lines;
    return lines;
  };
  const Outcome solved = RunCommand(sensor);
  ASSERT_EQ(solved.status, 0) << solved.out;
  EXPECT_EQ(solved.stdOut.find("Not solved"), std::string::npos);
  EXPECT_EQ(inNoEquation(solved.stdOut), 1u) << solved.stdOut;
  EXPECT_NE(solved.stdOut.find("--verbose lists them all"), std::string::npos);
  const Json run = JsonOf(RunCommand(sensor + " --json"));
  ASSERT_TRUE(run.is_object());
  const std::size_t all = run["solve"]["in_no_equation"].size();
  EXPECT_GT(all, 3u);
  EXPECT_EQ(inNoEquation(RunCommand(sensor + " --verbose").stdOut), all);

  // The sensor's paths run past 28 characters: every row's kind starts
  // where the heading's does, after a blank (a long value, on its own line
  // below its row, aside).
  const std::vector<std::string> rows = Block(solved.stdOut, "Properties");
  ASSERT_FALSE(rows.empty());
  const std::size_t kind = rows.front().find("Kind");
  std::size_t longest = 0;
  for (const std::string& row : rows) {
    if (row.rfind("    {", 0) == 0) continue;
    longest = std::max(longest, row.find(' ', 2) - 2);
    ASSERT_GT(row.size(), kind) << row;
    EXPECT_EQ(row[kind - 1], ' ') << row;
    EXPECT_NE(row[kind], ' ') << row;
  }
  EXPECT_GT(longest, 28u);
}

// A long entry widens no other row: a path past its column's bound stands
// on a line of its own above the rest of its row, a value past its bound on
// one below its row; every other line keeps the headings' columns. The
// text grows with the instance: four times the inputs, four times the text.
TEST(Hlxrun, ALongEntryWidensNoOtherRow) {
  const std::string name(60, 'A');
  const Outcome r = Hlxrun("ASSAYENCLOSURE --components BENZENE,TOLUENE --set 'ASSAYNAMES={" + name + "}'",
                           PARAMS_FIXTURE_PATH);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> properties = Block(r.stdOut, "Properties");
  ASSERT_FALSE(properties.empty());
  const std::string& heads = properties.front();
  const std::size_t kind = heads.find("Kind"), spec = heads.find("Specification");
  ASSERT_EQ(kind, 31u) << heads;
  bool pathAbove = false, valueBelow = false;
  for (std::size_t i = 1; i < properties.size(); ++i) {
    const std::string& line = properties[i];
    if (line == "    {" + name + "}") {  // the set's value, below its row
      EXPECT_EQ(properties[i - 1], "  ASSAYNAMES                   Set");
      valueBelow = true;
    } else if (line.rfind("  ASSAYS(" + name + ")", 0) == 0) {  // a path, above its row
      EXPECT_EQ(line.find(' ', 2), std::string::npos) << line;
      ASSERT_LT(i + 1, properties.size());
      const std::string& rest = properties[i + 1];
      EXPECT_EQ(rest.find_first_not_of(' '), kind) << rest;
      pathAbove = true;
      ++i;
    } else {
      EXPECT_EQ(line.find(name), std::string::npos) << line;
      ASSERT_GT(line.size(), kind) << line;
      EXPECT_EQ(line[kind - 1], ' ') << line;
      EXPECT_NE(line[kind], ' ') << line;
      EXPECT_LE(line.size(), spec + std::string("Free, in no equation").size()) << line;
    }
  }
  EXPECT_TRUE(pathAbove && valueBelow) << r.stdOut;
  // In the Jacobian a long variable's value goes on below it, in its column.
  const std::vector<std::string> jacobian = Block(r.stdOut, "Jacobian");
  ASSERT_FALSE(jacobian.empty());
  const std::size_t at = jacobian.front().find("Value");
  bool below = false;
  for (std::size_t i = 1; i + 1 < jacobian.size(); ++i)
    if (jacobian[i].find(name) != std::string::npos) {
      EXPECT_EQ(jacobian[i + 1].find_first_not_of(' '), at) << jacobian[i + 1];
      below = true;
    }
  EXPECT_TRUE(below) << r.stdOut;

  const auto size = [](int inputs) {
    const Outcome gate = Hlxrun("LOGICGATE --set NINPUTS=" + std::to_string(inputs));
    EXPECT_EQ(gate.status, 0) << inputs;
    return static_cast<double>(gate.stdOut.size());
  };
  EXPECT_LT(size(4000) / size(1000), 4.2);
}

// The columns of the text take the terminal's measure of a name: a name of
// eight letters of two bytes each is eight columns, not sixteen, and every
// row's kind starts in the heading's column (counted in characters). Eight
// is within the paths' least width, so no row stands apart.
TEST(Hlxrun, AlignsNamesOfNonAsciiLetters) {
  const std::string name = "\xc3\x84\xc3\x96\xc3\x9c\xc3\x9f\xc3\xa9\xc3\xa8\xc3\xa7\xc3\xb1";  // ÄÖÜßéèçñ
  const Outcome r = Hlxrun("ASSAYENCLOSURE --components BENZENE,TOLUENE --set 'ASSAYNAMES={" + name + "}'",
                           PARAMS_FIXTURE_PATH);
  ASSERT_EQ(r.status, 0) << r.out;
  // The characters of a text: its bytes but the continuations of UTF-8.
  const auto characters = [](const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
  };
  const std::vector<std::string> rows = Block(r.stdOut, "Properties");
  ASSERT_FALSE(rows.empty());
  const std::size_t kind = rows.front().find("Kind");
  std::size_t named = 0;
  for (const std::string& row : rows) {
    // A long value below its row, a long path above it.
    if (row.rfind("    ", 0) == 0) continue;
    const std::size_t end = row.find(' ', 2);
    if (end == std::string::npos) continue;
    const std::size_t start = row.find_first_not_of(' ', end);
    EXPECT_EQ(characters(row.substr(0, start)), kind) << row;
    named += row.find(name) != std::string::npos ? 1 : 0;
  }
  EXPECT_GT(named, 1u) << r.stdOut;
}
#endif

#if !defined(_WIN32)
// A library named by HLXRUN_LIBRARY that is no library is refused naming
// the variable, as one named by --library names the option.
TEST(Hlxrun, NamesWhatNamedTheLibrary) {
  const Outcome byVariable = RunCommand("HLXRUN_LIBRARY=/etc/passwd " + std::string(HLXRUN_PATH) + " WORKSTREAM");
  EXPECT_EQ(byVariable.status, 2) << byVariable.out;
  EXPECT_NE(byVariable.stdErr.find("HLXRUN_LIBRARY /etc/passwd: a file that is no library"), std::string::npos)
      << byVariable.stdErr;
  const Outcome byOption =
      RunCommand("HLXRUN_LIBRARY=/etc/passwd " + std::string(HLXRUN_PATH) + " --library /etc/hostname WORKSTREAM");
  EXPECT_NE(byOption.stdErr.find("--library /etc/hostname: a file that is no library"), std::string::npos)
      << byOption.stdErr;
  // Past the check of the file: what the loader and the entry points say
  // names the variable too, in text and in JSON.
  const std::string named = " (named by the variable HLXRUN_LIBRARY)";
  const struct {
    std::string library, args, said;
  } cases[] = {
      {"/nonexistent/lib.so", "WORKSTREAM", "cannot load /nonexistent/lib.so" + named + ": "},
      {"libNoSuchBrindle.so", "WORKSTREAM --json", "cannot load libNoSuchBrindle.so" + named + ": "},
      {BASALT_LIBRARY_PATH, "WORKSTREAM", std::string(BASALT_LIBRARY_PATH) + named + " has no KHInitialize"},
      {BASALT_LIBRARY_PATH, "--list --json", std::string(BASALT_LIBRARY_PATH) + named + " has no KHInitialize"},
      {BRINDLE_LIBRARY_PATH, "NOTYPE", "no type NOTYPE in " + std::string(BRINDLE_LIBRARY_PATH) + named},
  };
  for (const auto& c : cases) {
    const Outcome r = RunCommand("HLXRUN_LIBRARY=" + c.library + " " + std::string(HLXRUN_PATH) + " " + c.args);
    EXPECT_EQ(r.status, 2) << c.args << ": " << r.out;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << c.library << " " << c.args << ": " << r.out;
  }
}

// Output lost on a full device says the system's reason in every case, the
// help's too, and a refusal that only the lost output carried (--json) is
// said on standard error with it.
TEST(Hlxrun, ALostOutputSaysWhatItCarried) {
  const Outcome refused = Hlxrun("NOTYPE --json >/dev/full");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(std::count(refused.stdErr.begin(), refused.stdErr.end(), '\n'), 1) << refused.stdErr;
  EXPECT_NE(refused.stdErr.find("is lost"), std::string::npos) << refused.stdErr;
  EXPECT_NE(refused.stdErr.find("it carried the error: no type NOTYPE"), std::string::npos) << refused.stdErr;
  const std::string reason = "(" + std::string(std::strerror(ENOSPC)) + ")";
  EXPECT_NE(refused.stdErr.find(reason), std::string::npos) << refused.stdErr;
  for (const char* args : {"--help", "WORKSTREAM", "--list"}) {
    const Outcome r = Hlxrun(std::string(args) + " >/dev/full");
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.stdErr.find(reason), std::string::npos) << args << ": " << r.stdErr;
  }
}

// The time-data source at times in each interval, at its points, past its
// last point and in later cycles, stepping and ramping, with and without
// cycling: X = 10, 20, 30 at 0, 36 and 72 s, a cycle of 108 s. A time given
// exactly at a point takes that point's value, between points stepping
// takes the value of the point before and ramping runs on to the next, from
// the last point on the last value holds. Each run starts from the type's
// defaults, so that the interval of a cycled time is found although the
// truncation that finds it has the derivative 0.
TEST(Hlxrun, ATimeDataSourcePlaysItsTableAtAnyTime) {
  const std::string table =
      "TIMEDATA --set NPTS=3 --set 'X(0)=10' --set 'X(36)=20' --set 'X(72)=30' --solve --json --set MODE=";
  struct Case {
    const char* mode;
    const char* more;  // cycling, and the time in hours, or in seconds with a scaler of 1
    double timesec, output;
  } cases[] = {
      {"Step", "--time 0.01", 36, 20},
      {"Step", "--time 0.015", 54, 20},
      {"Step", "--time 0.02", 72, 30},
      {"Step", "--time 0.005", 18, 10},
      {"Ramp", "--set GLOBALTIMESCALER=1 --time 18", 18, 15},
      {"Ramp", "--set GLOBALTIMESCALER=1 --time 50", 50, 20 + 14.0 / 36 * 10},
      {"Ramp", "--set GLOBALTIMESCALER=1 --time 72", 72, 30},
      {"Step", "--set GLOBALTIMESCALER=1 --time 130", 130, 30},
      {"Ramp", "--set GLOBALTIMESCALER=1 --time 130", 130, 30},
      // Cycling: 50.00004 s in the second interval, 14.00004 s into it.
      {"Ramp", "--set CYCLE=Yes --time 0.0138889", 50.00004, 20 + 14.00004 / 36 * 10},
      {"Step", "--set CYCLE=Yes --set GLOBALTIMESCALER=1 --time 18", 18, 10},
      {"Ramp", "--set CYCLE=Yes --set GLOBALTIMESCALER=1 --time 36", 36, 20},
      {"Step", "--set CYCLE=Yes --set GLOBALTIMESCALER=1 --time 50", 50, 20},
      {"Ramp", "--set CYCLE=Yes --set GLOBALTIMESCALER=1 --time 54", 54, 25},
      {"Step", "--set CYCLE=Yes --set GLOBALTIMESCALER=1 --time 72", 72, 30},
      {"Ramp", "--set CYCLE=Yes --set GLOBALTIMESCALER=1 --time 72", 72, 30},
      {"Ramp", "--set CYCLE=Yes --set GLOBALTIMESCALER=1 --time 90", 90, 30},
      // The second cycle: 130 s is 22 s into it.
      {"Step", "--set CYCLE=Yes --set GLOBALTIMESCALER=1 --time 130", 22, 10},
      {"Ramp", "--set CYCLE=Yes --set GLOBALTIMESCALER=1 --time 130", 22, 10 + 22.0 / 36 * 10},
      {"Step", "--set CYCLE=Yes --set GLOBALTIMESCALER=1 --time 162", 54, 20},
      {"Ramp", "--set CYCLE=Yes --set GLOBALTIMESCALER=1 --time 162", 54, 25},
      {"Step", "--set CYCLE=Yes --set GLOBALTIMESCALER=1 --time 180", 72, 30},
      {"Step", "--set CYCLE=Yes --set GLOBALTIMESCALER=1 --time 198", 90, 30},
      // The third cycle's start.
      {"Ramp", "--set CYCLE=Yes --set GLOBALTIMESCALER=1 --time 216", 0, 10},
  };
  std::vector<std::string> commands;
  for (const Case& c : cases) commands.push_back(table + c.mode + " " + c.more);
  const std::vector<Outcome> runs = HlxrunEach(commands);
  for (std::size_t k = 0; k < commands.size(); ++k) {
    SCOPED_TRACE(commands[k]);
    const Outcome& r = runs[k];
    EXPECT_EQ(r.status, 0) << r.out.substr(0, 3000);
    const Json run = JsonOf(r);
    if (!run.is_object()) {
      ADD_FAILURE() << r.stdOut.substr(0, 2000);
      continue;
    }
    EXPECT_NEAR(Entry(run["properties"], "path", "TIMESEC")["value"].get<double>(), cases[k].timesec, 1e-9);
    EXPECT_NEAR(Entry(run["properties"], "path", "OUTPUT_")["value"].get<double>(), cases[k].output, 1e-9);
  }
}

// A data point that puts the output past its bound (1e20) is named with
// the value it makes, and the rows of the time, which hold whatever the
// output, are left holding: 50 s is 14 s into the second interval, whose
// ramp from 0 to 1e300 gives 14 / 36 1e300; 72 s is the last point.
TEST(Hlxrun, ADataPointThatPutsTheOutputPastItsBoundIsNamed) {
  const std::string table = "TIMEDATA --set NPTS=3 --set 'X(72)=1e300' --solve --set GLOBALTIMESCALER=1 --json ";
  const struct {
    const char* more;
    double timesec, time1;
    const char* made;
  } cases[] = {
      {"--set CYCLE=Yes --time 50", 50, 36, "3.89e+299"},
      {"--time 50", 50, 36, "3.89e+299"},
      {"--time 72", 72, 72, "1e+300"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.more);
    const Outcome r = Hlxrun(table + c.more);
    EXPECT_EQ(r.status, 1) << r.out;
    const Json run = JsonOf(r);
    ASSERT_TRUE(run.is_object()) << r.out;
    EXPECT_TRUE(run["solve"]["message"].get<std::string>().starts_with(
        std::string("X(72) = 1e+300 is given, and with the other given values it makes OUTPUT_ ") + c.made +
        ", above its upper bound 1e+20; "))
        << run["solve"]["message"];
    EXPECT_EQ(run["solve"]["unsolved_equations"].size(), 1u) << run["solve"]["unsolved_equations"];
    EXPECT_NEAR(Entry(run["properties"], "path", "TIMESEC")["value"].get<double>(), c.timesec, 1e-9);
    EXPECT_NEAR(Entry(run["properties"], "path", "TIME1")["value"].get<double>(), c.time1, 1e-9);
    EXPECT_NEAR(Entry(run["properties"], "path", "TIME2")["value"].get<double>(), c.timesec - c.time1, 1e-9);
  }
}

// Memory that runs short says so once, and leaves nothing half printed,
// wherever it runs short: an element of a gate's 100000 inputs under an
// address space of some 110 MB, the walk of its pattern (read as a count
// of entries that disagrees with the set-up's) under 158 MB, its --json
// object (which ended the runner from a destructor) under 226 MB, the
// fixture's million sites under some 100 MB (past what the budget of
// properties, which counts the machine's memory, refuses).
// (GCC says it builds with the address sanitizer by a macro, clang by a
// feature.)
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HLXRUN_TEST_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define HLXRUN_TEST_ADDRESS_SANITIZER 1
#endif
TEST(Hlxrun, MemoryThatRunsShortIsSaidOnceWithNothingHalfPrinted) {
#if defined(HLXRUN_TEST_ADDRESS_SANITIZER)
  GTEST_SKIP() << "the sanitizer's shadow memory takes more address space than the limits leave";
#endif
  const std::string gate = "LOGICGATE --set NINPUTS=100000 --max-properties 2000000";
  const struct {
    const char* limit;
    const char* library;
    std::string args;
    const char* type;
    const char* given;
  } cases[] = {
      {"110000", BRINDLE_LIBRARY_PATH, gate, "LOGICGATE", "NINPUTS=100000"},
      {"158000", BRINDLE_LIBRARY_PATH, gate + " --solve", "LOGICGATE", "NINPUTS=100000"},
      {"226000", BRINDLE_LIBRARY_PATH, gate + " --solve --json", "LOGICGATE", "NINPUTS=100000"},
      {"100000", PARAMS_FIXTURE_PATH, "PARAMFIXTURE --set SITES=1:1048576 --max-properties 2000000", "PARAMFIXTURE",
       "SITES=1:1048576"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args + " under " + c.limit + " KB");
    const Outcome r = RunCommand(std::string("ulimit -v ") + c.limit + "; " + Native(HLXRUN_PATH) + " --library " +
                                 Native(c.library) + " " + c.args);
    const std::string said = std::string(c.type) +
                             ": the memory ran short (the system refused an allocation) before the run was done (given " +
                             c.given + "): give smaller sets or counts, or a budget of properties (--max-properties N) "
                             "small enough to refuse them before they are made";
    EXPECT_EQ(r.status, 2) << r.out.substr(0, 2000);
    if (c.args.ends_with("--json")) {
      EXPECT_EQ(r.stdErr, "");
      EXPECT_EQ(JsonOf(r), Json({{"error", said}, {"messages", Json::array()}})) << r.stdOut.substr(0, 2000);
    } else {
      EXPECT_EQ(r.stdOut.substr(0, 2000), "");
      EXPECT_EQ(r.stdErr, "hlxrun: " + said + "\n");
    }
  }
}
#endif

}  // namespace
