#include "support/hlxrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>

#if defined(_WIN32)
#include <process.h>
#define popen _popen
#define pclose _pclose
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace brindle::testing {

namespace {

#if defined(_WIN32)
// The command processor answers the program's exit code.
int ExitCode(int status) { return status; }
int ProcessId() { return _getpid(); }
#else
int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
int ProcessId() { return static_cast<int>(getpid()); }
#endif

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::string Native(std::string path) {
#if defined(_WIN32)
  std::replace(path.begin(), path.end(), '/', '\\');
#endif
  return path;
}

namespace {

// Standard error goes to a file of its own, named for the process and the
// run (runs may go side by side, in threads or in test processes).
HlxrunResult RunCommandOnce(const std::string& command) {
  static std::atomic<int> runs{0};
  const std::string errors =
      ::testing::TempDir() + "run-stderr-" + std::to_string(ProcessId()) + "-" + std::to_string(++runs) + ".txt";
  HlxrunResult run;
  FILE* pipe = popen((command + " 2>" + Native(errors)).c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  run.status = ExitCode(pclose(pipe));
  run.err = ReadAll(errors);
#if defined(_WIN32)
  // The pipe reads standard output in text mode; the file of standard
  // error keeps the program's line ends as written.
  run.err.erase(std::remove(run.err.begin(), run.err.end(), '\r'), run.err.end());
#endif
  std::remove(errors.c_str());
  return run;
}

}  // namespace

HlxrunResult RunCommand(const std::string& command) {
  HlxrunResult run = RunCommandOnce(command);
#if defined(_WIN32)
  // With many programs starting at once, Wine's command processor now and
  // then fails to start one that is there ("Can't recognize '...' as an
  // internal or external command"), or the pipe to it fails, or it ends
  // with neither output nor error: the program never ran, so it runs
  // again. Every command of the tests names a program that exists, and
  // every program they run says why it fails (a program that Windows stops
  // has Wine say so on standard error).
  const auto notStarted = [](const HlxrunResult& r) {
    return r.status != 0 && ((r.out.empty() && r.err.empty()) ||
                             (r.out + r.err).find("as an internal or external command") != std::string::npos);
  };
  for (int again = 0; again < 3 && notStarted(run); ++again) run = RunCommandOnce(command);
#endif
  return run;
}

HlxrunResult RunHlxrun(const std::string& args) { return RunHlxrun(args, HlxrunOptions{}); }

HlxrunResult RunHlxrun(const std::string& args, const HlxrunOptions& options) {
  const std::string library = options.library.empty() ? "" : " --library " + Native(options.library);
  return RunCommand(options.environment + Native(HLXRUN_PATH) + library + " " + args);
}

}  // namespace brindle::testing
