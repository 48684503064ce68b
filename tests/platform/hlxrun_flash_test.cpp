// The flashes the runner solves on their equation basis, from their
// defaults and from the README's starts: each ends at the property
// system's equilibrium, or the runner warns that it does not (a phase held
// absent that would form, two liquids of one composition) and names a
// start from which the equation basis reaches the equilibrium.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#if !defined(_WIN32) && defined(PARAMS_FIXTURE_PATH)
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Json = nlohmann::json;

struct Solved {
  int status = -1;
  std::string out, err;
  Json json;
};

// hlxrun with args on library, --solve --json added.
Solved Solve(const std::string& args, const std::string& library) {
  static std::atomic<int> runs{0};
  const std::string errors = ::testing::TempDir() + "hlxrun-flash-" + std::to_string(getpid()) + "-" +
                             std::to_string(++runs) + ".txt";
  Solved run;
  FILE* pipe = popen((std::string(HLXRUN_PATH) + " --library " + library + " " + args + " --solve --json 2>" + errors)
                         .c_str(),
                     "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errors);
  std::ostringstream text;
  text << in.rdbuf();
  run.err = text.str();
  std::remove(errors.c_str());
  run.json = Json::parse(run.out, nullptr, false);
  return run;
}

double Value(const Json& run, const std::string& path) {
  if (run.is_object() && run.contains("properties"))
    for (const Json& p : run["properties"])
      if (p.value("path", "") == path && p["value"].is_number()) return p["value"].get<double>();
  return std::nan("");
}

// The warnings of a solve that say the flash is no equilibrium.
std::vector<std::string> FlashWarnings(const Json& run) {
  std::vector<std::string> out;
  if (run.is_object() && run.contains("solve") && run["solve"].contains("warnings"))
    for (const Json& w : run["solve"]["warnings"])
      if (w.get<std::string>().find("which is not the stable state") != std::string::npos) out.push_back(w);
  return out;
}

// The README's hlxrun command that holds key, continuation lines joined,
// as arguments of the runner (its library and --solve taken out).
std::string ReadmeArgs(const std::string& key) {
  std::ifstream in(BRINDLE_README);
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find("./build/platform/hlxrun ");
    if (line.rfind("    ", 0) != 0 || at == std::string::npos) continue;
    std::string command = line.substr(at + std::string("./build/platform/hlxrun ").size());
    while (!command.empty() && command.back() == '\\' && std::getline(in, line))
      command = command.substr(0, command.size() - 1) + line;
    if (command.find(key) == std::string::npos) continue;
    for (const std::string drop : {"--library build/tests/libbrindle_params_fixture.so", "--solve"})
      if (const std::size_t from = command.find(drop); from != std::string::npos) command.erase(from, drop.size());
    return command;
  }
  return "";
}

struct Case {
  const char* name;
  bool fixture;           // a type of the fixture library
  std::string args;       // the instance (without --solve); "README:" a key of the README's command
  std::string procedure;  // the --set that solves it by the property system's flash ("": none)
  std::vector<std::string> fractions;  // the phase fractions compared
  bool warned;            // ends where the runner must warn
};

// Water and benzene at 25 C and 1.01325 bar, 40 % water, on a flash's own state.
const std::string kWaterBenzene =
    " --components WATER,BENZENE --set T.SPEC=Fixed --set T=25 --set P.SPEC=Fixed --set P=1.01325 "
    "--set 'Z(WATER).SPEC=Fixed' --set 'Z(BENZENE).SPEC=Fixed' --set 'Z(WATER)=0.4' --set 'Z(BENZENE)=0.6'";
const std::vector<std::string> kVapourLiquid{"VF"}, kThreePhases{"VF", "LF1", "LF2"}, kLiquids{"LF1", "LF2"};

const Case kCases[] = {
    // The streams from their defaults: 25 C, 1 bar, equal flows.
    {"StreamVapourLiquid", false, "MATERIALSTREAM --components WATER,BENZENE", "FLASHBASIS=Procedure",
     kVapourLiquid, true},
    {"StreamFreeWater", false, "MATERIALSTREAM --components WATER,BENZENE --set VALIDPHASES=Vapor-Liquid-FreeWater",
     "FLASHBASIS=Procedure", kThreePhases, true},
    {"StreamThreePhases", false, "MATERIALSTREAM --components WATER,BENZENE --set VALIDPHASES=Vapor-Liquid-Liquid",
     "FLASHBASIS=Procedure", kThreePhases, true},
    {"StreamLiquidFreeWater", false, "MATERIALSTREAM --components WATER,BENZENE --set VALIDPHASES=Liquid-FreeWater",
     "", kLiquids, false},
    {"PolymerStreamVapourLiquid", false, "POLYMERSTREAM --components WATER,BENZENE", "FLASHBASIS=Procedure",
     kVapourLiquid, true},
    {"PolymerStreamFreeWater", false,
     "POLYMERSTREAM --components WATER,BENZENE --set VALIDPHASES=Vapor-Liquid-FreeWater", "FLASHBASIS=Procedure",
     kThreePhases, true},
    // The flashes from their own defaults, at the state and feed above.
    {"VapourLiquid", false, "PROPS_FLASH2" + kWaterBenzene, "FLASHBASIS=Procedure", {"VF", "LF"}, false},
    {"VapourLiquidWithEntropies", false, "PROPS_FLASH2_ENTR" + kWaterBenzene, "FLASHBASIS=Procedure",
     {"VF", "LF"}, false},
    {"ThreePhases", false, "PROPS_FLASH3" + kWaterBenzene, "FLASHBASIS=Procedure", kThreePhases, true},
    {"ThreePhasesWithEntropies", false, "PROPS_FLASH3_ENTR" + kWaterBenzene, "FLASHBASIS=Procedure", kThreePhases,
     true},
    {"LiquidLiquid", false, "PROPS_LLE" + kWaterBenzene, "", kLiquids, true},
    {"LiquidFreeWater", false, "PROPS_LWE" + kWaterBenzene, "", kLiquids, false},
    // A sodium chloride solution below its boiling point, started from the
    // liquid as the README says.
    {"Electrolyte", false,
     "PROPS_EFLASH --components WATER,NACL,NA+,CL- --structure CH=CHEMISTRY --set CH.NRXN=1 --set CH.NSRXN=1 "
     "--set 'CH.RXN_TYPE(1)=Salt' --set 'CH.REAC(1)={NACL}' --set 'CH.PROD(1)={NA+,CL-}' "
     "--set 'CH.STOIC(1,NACL)=-1' --set 'CH.STOIC(1,NA+)=1' --set 'CH.STOIC(1,CL-)=1' --set 'CH.CTYPE(NACL)=Salt' "
     "--set 'CH.CTYPE(NA+)=Ion' --set 'CH.CTYPE(CL-)=Ion' --set 'CH.CSALT(NACL)=1' --set CHEMISTRYNAME=CH "
     "--set VALIDPHASES=Vapor-Liquid --set MATERIALBALANCE=Yes --set T.SPEC=Fixed --set P.SPEC=Fixed --set T=25 "
     "--set P=1.01325 --set 'ZF(WATER)=0.992' --set 'ZF(NACL)=0.008' --set 'ZF(NA+)=0' --set 'ZF(CL-)=0' "
     "--set 'ZF(WATER).SPEC=Fixed' --set 'ZF(NACL).SPEC=Fixed' --set 'ZF(NA+).SPEC=Fixed' --set 'ZF(CL-).SPEC=Fixed' "
     "--set VF=0 --set VF1=0 --set LF1=1 --set 'Y(WATER)=1' --set 'Y(NACL)=0' --set 'X(WATER)=0.984' "
     "--set 'X(NA+)=0.008' --set 'X(CL-)=0.008' --set 'X(NACL)=0'",
     "", {"VF", "LF"}, false},
    // The README's flashes and streams, from its starts.
    {"ReadmeVapourLiquid", false, "README:PROPS_FLASH2 --components BENZENE,TOLUENE --set T.SPEC",
     "FLASHBASIS=Procedure", {"VF", "LF"}, false},
    {"ReadmeLocalVapourLiquid", false, "README:--set PROPMODE=Local", "", {"VF", "LF"}, false},
    {"ReadmeFreeWater", false, "README:PROPS_FLASH2W --components", "FLASHBASIS=ProcedurePV", kThreePhases, false},
    {"ReadmeThreePhases", false, "README:PROPS_FLASH3 --components", "FLASHBASIS=Procedure", kThreePhases, false},
    {"ReadmeLiquidLiquid", false, "README:PROPS_LLE --components", "", kLiquids, false},
    {"ReadmeStream", false, "README:--set 'FCR(BENZENE)=4'", "FLASHBASIS=Procedure", kVapourLiquid, false},
    {"ReadmeStreamFreeWater", false, "README:--set VALIDPHASES=Vapor-Liquid-FreeWater", "FLASHBASIS=Procedure",
     kThreePhases, false},
    {"ReadmeStreamLiquidFreeWater", false, "README:--set VALIDPHASES=Liquid-FreeWater", "", kLiquids, false},
    {"ReadmePolymerStream", false, "README:POLYMERSTREAM --components WATER,BENZENE,TOLUENE", "FLASHBASIS=Procedure",
     kVapourLiquid, false},
    {"ReadmeEnclosedVapourLiquid", true, "README:FLASH2ENCLOSURE", "FLASH.FLASHBASIS=Procedure", {"VF", "LF"}, false},
    {"ReadmeEnclosedThreePhases", true, "README:FLASH3ENCLOSURE", "FLASH.FLASHBASIS=Procedure", kThreePhases, false},
    {"ReadmeEnclosedElectrolyte", true, "README:EFLASHENCLOSURE", "", {"FLASH.LF"}, false},
    {"ReadmeFourPhases", true, "README:FLASH4ENCLOSURE", "", {"LF1", "LF2"}, false},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Flash : public ::testing::TestWithParam<Case> {};

// The fractions of a run, as the case names them.
std::vector<double> Fractions(const Json& run, const Case& c) {
  std::vector<double> out;
  for (const std::string& f : c.fractions) out.push_back(Value(run, f));
  return out;
}

TEST_P(Flash, EndsAtTheEquilibriumOrSaysWhereItIs) {
  const Case& c = GetParam();
  const std::string library = c.fixture ? PARAMS_FIXTURE_PATH : BRINDLE_LIBRARY_PATH;
  std::string args = c.args;
  if (args.rfind("README:", 0) == 0) args = ReadmeArgs(args.substr(7));
  ASSERT_FALSE(args.empty()) << c.args;
  const Solved run = Solve(args, library);
  ASSERT_EQ(run.status, 0) << args << "\n" << run.out << run.err;
  const std::vector<std::string> warnings = FlashWarnings(run.json);
  ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u) << args << "\n" << run.err;
  // The same said on standard error.
  if (c.warned) {
    EXPECT_NE(run.err.find(warnings[0].substr(0, 60)), std::string::npos) << run.err;
  }

  // The property system's flash, through the procedure basis.
  std::vector<double> expected;
  if (!c.procedure.empty()) {
    const Solved procedure = Solve(args + " --set " + c.procedure, library);
    ASSERT_EQ(procedure.status, 0) << procedure.out << procedure.err;
    expected = Fractions(procedure.json, c);
  }
  if (!c.warned) {
    for (std::size_t i = 0; i < expected.size(); ++i)
      EXPECT_NEAR(Fractions(run.json, c)[i], expected[i], 1e-6) << c.fractions[i];
    return;
  }
  // The start the warning names reaches the equilibrium it names, and the
  // procedure basis's, without a warning.
  const std::string from = "reaches it from the start";
  const std::size_t at = warnings[0].find(from);
  ASSERT_NE(at, std::string::npos) << warnings[0];
  const std::string start = warnings[0].substr(at + from.size());
  const Solved restarted = Solve(args + start, library);
  ASSERT_EQ(restarted.status, 0) << start << "\n" << restarted.out << restarted.err;
  EXPECT_EQ(FlashWarnings(restarted.json).size(), 0u) << restarted.err;
  EXPECT_FALSE(restarted.json["solve"].contains("warnings")) << restarted.err;
  const std::vector<double> reached = Fractions(restarted.json, c), was = Fractions(run.json, c);
  bool moved = false;
  for (std::size_t i = 0; i < reached.size(); ++i) {
    moved = moved || std::fabs(reached[i] - was[i]) > 1e-3;
    if (i < expected.size()) {
      EXPECT_NEAR(reached[i], expected[i], 1e-6) << c.fractions[i];
    }
    // The warning's own answer, to its six digits.
    const std::string said = "=";
    const std::size_t named = start.find("'" + c.fractions[i] + said);
    if (named == std::string::npos) continue;
    EXPECT_NEAR(reached[i], std::strtod(start.c_str() + named + c.fractions[i].size() + 2, nullptr), 1e-5)
        << c.fractions[i];
  }
  EXPECT_TRUE(moved) << "the start reached the state warned of";
}

INSTANTIATE_TEST_SUITE_P(Hlxrun, Flash, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The free-water flash of the material stream from starts of liquid 1 and
// the vapour across their range: the water in liquid 1 decides whether the
// equation basis finds the two liquids or a vapour beside free water alone;
// every converged end is the split or is warned of.
TEST(HlxrunFlash, EveryStartOfTheFreeWaterStreamEndsAtTheSplitOrIsWarnedOf) {
  for (const char* water : {"0.01", "0.3", "0.9"})
    for (const char* vapour : {"0", "0.7"}) {
      const std::string args = "MATERIALSTREAM --components WATER,BENZENE --set VALIDPHASES=Vapor-Liquid-FreeWater "
                               "--set 'PFLASH2W(1).X1(WATER)=" + std::string(water) +
                               "' --set 'PFLASH2W(1).X1(BENZENE)=" + std::to_string(1 - std::stod(water)) +
                               "' --set 'PFLASH2W(1).VF=" + vapour + "'";
      const Solved run = Solve(args, BRINDLE_LIBRARY_PATH);
      if (run.status != 0) continue;  // no end to judge
      const bool split = std::fabs(Value(run.json, "LF1") - 0.501405) < 5e-7 && Value(run.json, "VF") < 1e-9;
      EXPECT_NE(split, !FlashWarnings(run.json).empty()) << args << "\n" << run.err;
    }
}

// What the README says of water and benzene in the streams from their
// defaults, and of the split the procedure basis finds there, is what the
// runner gives.
TEST(HlxrunFlash, TheReadmeSaysWhereTheStreamsEnd) {
  std::ifstream in(BRINDLE_README);
  std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (char& ch : readme)
    if (ch == '\n') ch = ' ';
  const std::string stream = "MATERIALSTREAM --components WATER,BENZENE",
                    freeWater = stream + " --set VALIDPHASES=Vapor-Liquid-FreeWater",
                    threePhases = stream + " --set VALIDPHASES=Vapor-Liquid-Liquid";
  struct Said {
    const char* text;
    std::string args;
    const char* path;
    double value, within;
  };
  const Said said[] = {
      {"vapour fraction of 0.5144 in the material stream", stream, "VF", 0.5144, 5e-5},
      {"(0.428 in the polymer stream)", "POLYMERSTREAM --components WATER,BENZENE", "VF", 0.428, 5e-4},
      {"root without the hydrocarbon liquid (`VF` 0.5163,", freeWater, "VF", 0.5163, 5e-5},
      {"trivial root `X1` = `X2` = 0.5/0.5", threePhases, "X1(WATER)", 0.5, 1e-6},
      {"trivial root `X1` = `X2` = 0.5/0.5", threePhases, "X2(WATER)", 0.5, 1e-6},
      {"`LF1` 0.501405 and `LF2` 0.498595", freeWater + " --set FLASHBASIS=Procedure", "LF1", 0.501405, 5e-7},
      {"`LF1` 0.501405 and `LF2` 0.498595", freeWater + " --set FLASHBASIS=Procedure", "LF2", 0.498595, 5e-7},
      {"(`X1(WATER)` 0.0028012)", freeWater + " --set FLASHBASIS=Procedure", "X1(WATER)", 0.0028012, 5e-8},
      {"`LF1` 0.50120 and `LF2` 0.49880", threePhases + " --set FLASHBASIS=Procedure", "LF1", 0.50120, 5e-6},
      {"`LF1` 0.50120 and `LF2` 0.49880", threePhases + " --set FLASHBASIS=Procedure", "LF2", 0.49880, 5e-6},
  };
  for (const Said& s : said) {
    EXPECT_NE(readme.find(s.text), std::string::npos) << s.text;
    const Solved run = Solve(s.args, BRINDLE_LIBRARY_PATH);
    ASSERT_EQ(run.status, 0) << s.args << "\n" << run.err;
    EXPECT_NEAR(Value(run.json, s.path), s.value, s.within) << s.args << ": " << s.path;
  }
}

}  // namespace

#endif
