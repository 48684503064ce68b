// The runner as a user calls it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#if defined(_WIN32)
#define popen _popen
#define pclose _pclose
#else
#include <sys/wait.h>
#endif

namespace {

#if defined(_WIN32)
// The command processor takes paths with backslashes and answers the
// program's exit code.
std::string Native(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}
int ExitCode(int status) { return status; }
#else
std::string Native(std::string path) { return path; }
int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
#endif

struct Outcome {
  std::string out;
  int status;
};

Outcome Hlxrun(const std::string& args, const std::string& library = BRINDLE_LIBRARY_PATH) {
  std::string command = Native(HLXRUN_PATH) + " --library " + Native(library) + " " + args + " 2>&1";
  Outcome run{"", -1};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  int status = pclose(pipe);
  run.status = ExitCode(status);
  return run;
}

TEST(Hlxrun, ListsTheOfferedTypes) {
  Outcome r = Hlxrun("--list");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "HEATSTREAM\nWORKSTREAM\n");
}

TEST(Hlxrun, PrintsTheWorkedExampleAsJson) {
  Outcome r = Hlxrun(
      "WORKSTREAM --set W=5 --set IN_WS.W=3 --set OUT_WS.W=5 --set IN_WS.SPEED=3600 --set OUT_WS.SPEED=3000 --json");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("\"residuals\": [2, 0, 0, -600]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("{\"path\": \"SPEED\", \"kind\": \"RealVariable\", \"value\": \"3600\", \"spec\": \"Fixed\"}"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("{\"row\": 0, \"var\": \"W\", \"value\": 1}, {\"row\": 0, \"var\": \"IN_WS.W\", \"value\": -1}"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("{\"index\": 3, \"label\": \"QV_Eqn4\", \"group\": 4}"), std::string::npos) << r.out;
}

TEST(Hlxrun, ConnectingTheInletFreesTheStream) {
  Outcome r = Hlxrun("HEATSTREAM --connect IN_HS --json");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("{\"path\": \"Q\", \"kind\": \"RealVariable\", \"value\": \"1\", \"spec\": \"Free\"}"),
            std::string::npos)
      << r.out;
}

TEST(Hlxrun, RejectsBadTypesPathsAndValues) {
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"NOSUCHTYPE", "no type NOSUCHTYPE"},
      {"WORKSTREAM --set NOPE=1", "no property NOPE"},
      {"WORKSTREAM --set W=abc", "W: not a number: abc"},
      {"WORKSTREAM --set W", "--set needs PATH=VALUE"},
      {"WORKSTREAM --set W.SPEC=Tight", "not a specification"},
      {"WORKSTREAM --connect W", "no port W"},
      {"WORKSTREAM --bogus", "unexpected argument --bogus"},
      {"", "usage"},
  };
  for (const Case& c : cases) {
    Outcome r = Hlxrun(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << ": " << r.out;
  }
}

#if defined(PARAMS_FIXTURE_PATH)
// A client library's type that holds a parameter of every kind.
std::string JsonProperty(const char* path, const char* kind, const char* value) {
  return std::string("{\"path\": \"") + path + "\", \"kind\": \"" + kind + "\", \"value\": \"" + value + "\"";
}

TEST(Hlxrun, SetsAndShowsParametersOfEveryKind) {
  struct Case {
    const char* args;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"", // the model's own values
       {JsonProperty("FLASHBASIS", "StringParameter", "Equation"), JsonProperty("TIMESCALER", "RealParameter", "3600"),
        JsonProperty("NRXN", "IntegerParameter", "2"), JsonProperty("ACTIVE", "LogicalParameter", "true"),
        JsonProperty("KEYCOMPS", "Set", "{\\\"WATER\\\", \\\"METHANOL\\\"}"), JsonProperty("SITES", "Set", "{1, 2, 3}"),
        JsonProperty("SIZES(2)", "RealParameter", "1"), JsonProperty("GLOBALTIMESCALER", "RealParameter", "3600")}},
      {"--set FLASHBASIS=procedureph --set NRXN=3 --set ACTIVE=false --set \"KEYCOMPS={A, B}\" "
       "--set SITES=1:2,5 --set GLOBALTIMESCALER=7200 --set CATATTSET={}",
       {JsonProperty("FLASHBASIS", "StringParameter", "ProcedurePH"), JsonProperty("NRXN", "IntegerParameter", "3"),
        JsonProperty("ACTIVE", "LogicalParameter", "false"), JsonProperty("KEYCOMPS", "Set", "{\\\"A\\\", \\\"B\\\"}"),
        JsonProperty("SITES", "Set", "{1, 2, 5}"), JsonProperty("SIZES(3)", "RealParameter", "1"),
        // the model reads the global through its link
        JsonProperty("TIMESCALER", "RealParameter", "7200"), JsonProperty("GLOBALTIMESCALER", "RealParameter", "7200"),
        JsonProperty("CATATTSET", "Set", "{}")}},
  };
  for (const Case& c : cases) {
    Outcome r = Hlxrun(std::string("PARAMFIXTURE --json ") + c.args, PARAMS_FIXTURE_PATH);
    ASSERT_EQ(r.status, 0) << r.out;
    for (const std::string& shown : c.shown) EXPECT_NE(r.out.find(shown), std::string::npos) << shown << "\n" << r.out;
  }
}

TEST(Hlxrun, RefusesParameterValuesOutsideTheirKind) {
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"--set FLASHBASIS=Flash", "FLASHBASIS: value rejected: Flash"},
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
#endif

}  // namespace
