#include "support/hlxrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>

#if defined(_WIN32)
#include <process.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <mutex>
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

#if defined(_WIN32)
// The inheritable handles of a program started here (RunDirectly's, and
// the command processor's of popen) are made and handed over under this
// lock, so that a program started side by side inherits none of another's
// (the other's standard output would stay open until both end).
std::mutex starting;

// A command that is a program with its arguments and nothing the command
// processor would read (redirections, pipes, command separators, escapes,
// variables) is started directly, without the command processor: under
// Wine each Windows program started costs a start of its own, and the
// runner's tests start hundreds. The program's command line is the
// command, as the command processor would have handed it over; its
// standard output comes through a pipe, its standard error into the file
// errors. False: the command is not such a program, or it could not be
// started (the command processor then runs it).
bool RunDirectly(const std::string& command, const std::string& errors, HlxrunResult& run) {
  const std::size_t programEnd = command.find(' ');
  const std::string program = command.substr(0, programEnd);
  if (program.size() < 4 || _stricmp(program.c_str() + program.size() - 4, ".exe") != 0 ||
      program.find_first_of("\"()") != std::string::npos || command.find_first_of("&|<>^%\r\n") != std::string::npos)
    return false;
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE outRead = nullptr, outWrite = nullptr;
  PROCESS_INFORMATION process{};
  {
    std::lock_guard<std::mutex> lock(starting);
    if (!CreatePipe(&outRead, &outWrite, &inherited, 0)) return false;
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    HANDLE errWrite = CreateFileA(errors.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (errWrite == INVALID_HANDLE_VALUE) {
      CloseHandle(outRead);
      CloseHandle(outWrite);
      return false;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    std::string line = command;
    const bool started =
        CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    if (!started) {
      CloseHandle(outRead);
      return false;
    }
  }
  char buffer[4096];
  for (DWORD n; ReadFile(outRead, buffer, sizeof buffer, &n, nullptr) && n > 0;) run.out.append(buffer, n);
  CloseHandle(outRead);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  run.status = GetExitCodeProcess(process.hProcess, &code) ? static_cast<int>(code) : -1;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // As the command processor's pipe reads it, in text mode.
  std::string text;
  for (std::size_t k = 0; k < run.out.size(); ++k)
    if (run.out[k] != '\r' || k + 1 == run.out.size() || run.out[k + 1] != '\n') text += run.out[k];
  run.out = std::move(text);
  return true;
}

FILE* OpenPipe(const std::string& command) {
  std::lock_guard<std::mutex> lock(starting);
  return popen(command.c_str(), "r");
}
#else
bool RunDirectly(const std::string&, const std::string&, HlxrunResult&) { return false; }
FILE* OpenPipe(const std::string& command) { return popen(command.c_str(), "r"); }
#endif

// Standard error goes to a file of its own, named for the process and the
// run (runs may go side by side, in threads or in test processes).
HlxrunResult RunCommandOnce(const std::string& command) {
  static std::atomic<int> runs{0};
  const std::string errors =
      ::testing::TempDir() + "run-stderr-" + std::to_string(ProcessId()) + "-" + std::to_string(++runs) + ".txt";
  HlxrunResult run;
  if (!RunDirectly(command, errors, run)) {
    FILE* pipe = OpenPipe(command + " 2>" + Native(errors));
    if (pipe == nullptr) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    run.status = ExitCode(pclose(pipe));
  }
  run.err = ReadAll(errors);
#if defined(_WIN32)
  // The pipe reads standard output in text mode (RunDirectly reads it
  // alike); the file of standard error keeps the program's line ends as
  // written.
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
