// The runner's line of progress, seen as a user at a terminal sees it: the
// runner runs on a pseudo-terminal, its standard error (and, where a case
// says so, its standard output) the terminal's, and what the terminal
// received is read back. HLXRUN_PROGRESS_AFTER_MS is the runner's knob for
// the tests (platform/hlxrun/progress.h): at 0 the line shows from the
// first report on, so the cases do not hang on the machine's speed.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "hlxexp/progress.h"
#include "progress.h"
#include "support/hlxrun.h"

namespace {

// A run that an exception ends (one from Print, say) leaves no line in
// force: the refusal written after it clears none, and the host's reports
// reach nothing, not the line and the handler the unwinding destroyed.
TEST(HlxrunProgress, AnExceptionFromTheRunLeavesNoLineInForce) {
  int reported = 0;
  EXPECT_THROW(
      {
        const hlxrun::ProgressInForce progress(true, [&reported](const hlx::Progress&) { ++reported; });
        EXPECT_TRUE(hlxrun::LineInForce());
        throw std::runtime_error("Print failed");
      },
      std::runtime_error);
  EXPECT_FALSE(hlxrun::LineInForce());
  EXPECT_FALSE(hlx::ProgressWanted());
  hlxrun::ClearProgress();
  hlxrun::SayProgress("refused");
  hlx::ReportProgress(hlx::Progress{});
  EXPECT_EQ(reported, 0);
}

}  // namespace

#if !defined(_WIN32)
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

struct TerminalRun {
  std::string terminal;  // what the terminal received
  std::string out;       // standard output, when it went to a file
  int status = -1;
};

// Runs hlxrun on the tests' model library with args (split at spaces) on a
// pseudo-terminal of that many columns, HLXRUN_PROGRESS_AFTER_MS set to
// after; standard output to a file unless outputOnTerminal.
TerminalRun RunOnTerminal(const std::string& args, const std::string& after, bool outputOnTerminal,
                          unsigned short columns) {
  static std::atomic<int> runs{0};
  const std::string outFile =
      ::testing::TempDir() + "progress-out-" + std::to_string(getpid()) + "-" + std::to_string(++runs) + ".txt";
  // Everything the child needs is made before the fork.
  std::vector<std::string> words{HLXRUN_PATH, "--library", BRINDLE_LIBRARY_PATH};
  for (std::size_t from = 0; from < args.size();) {
    const std::size_t space = std::min(args.find(' ', from), args.size());
    if (space > from) words.push_back(args.substr(from, space - from));
    from = space + 1;
  }
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("HLXRUN_", 0) != 0) environment.emplace_back(*e);
  environment.push_back("HLXRUN_PROGRESS_AFTER_MS=" + after);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  TerminalRun run;
  winsize size{};
  size.ws_row = 24;
  size.ws_col = columns;
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, &size);
  if (child < 0) return run;
  if (child == 0) {
    if (!outputOnTerminal) {
      const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out < 0 || dup2(out, STDOUT_FILENO) < 0) _exit(126);
      close(out);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(terminal, buffer, sizeof buffer);
    if (n > 0) {
      run.terminal.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // the child closed the terminal (EIO) or ended
    }
  }
  close(terminal);
  int status = 0;
  if (waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  if (!outputOnTerminal) {
    std::ifstream in(outFile, std::ios::binary);
    run.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove(outFile.c_str());
  }
  return run;
}

const std::string kErase = "\x1b[K";

// The lines of progress drawn: each text between a carriage return and the
// erase that ends it.
std::vector<std::string> LinesDrawn(const std::string& terminal) {
  std::vector<std::string> lines;
  for (std::size_t at = terminal.find(kErase); at != std::string::npos; at = terminal.find(kErase, at + 1)) {
    const std::size_t from = terminal.rfind('\r', at);
    if (from != std::string::npos && from + 1 < at) lines.push_back(terminal.substr(from + 1, at - from - 1));
  }
  return lines;
}

// Long work on a terminal: the line says what is done and how far, fits the
// terminal, and is erased before the result or the refusal (what the
// terminal shows last, where standard output is the terminal's too).
TEST(HlxrunProgress, ALineOnATerminalSaysHowFarAndIsErasedBeforeTheResult) {
  struct Case {
    const char* args;
    bool outputOnTerminal;
    unsigned short columns;
    std::vector<const char*> said;  // words of the lines drawn, in order
    const char* last;                // what the terminal shows after the line is erased ("": nothing)
    int status;
  } cases[] = {
      {"LOGICGATE --set NINPUTS=10000", false, 200,
       {"hlxrun: LOGICGATE: building: 4096 of 10000 elements of INPUT_ (", "building: 8192 of 10000",
        "building: 10000 of 10000", "setting up the equations: model 1 of 1", "listing the properties: 4096 so far",
        "listing the properties: 8192 so far"},
       "", 0},
      {"WORKSTREAM --set W=5 --set IN_WS.W=3 --solve", false, 200,
       {"hlxrun: WORKSTREAM: building: round 1 of the assignments (", "setting up the equations: model 1 of ",
        "solving: iteration 0, largest scaled residual ", "solving: iteration 1, largest scaled residual 0"},
       "", 0},
      {"--list", false, 200, {"hlxrun: listing the types: 0 of ", "listing the types: 1 of "}, "", 0},
      {"LOGICGATE --set NINPUTS=10000", true, 200, {"building: 4096 of 10000"}, "LOGICGATE (Model LOGICGATE", 0},
      {"LOGICGATE --set NINPUTS=10000 --set NOPE=1", true, 200, {"building: 4096 of 10000"}, "hlxrun: ", 2},
      // A narrow terminal: the line is cut to fit it, never wrapped.
      {"LOGICGATE --set NINPUTS=10000", false, 24, {"hlxrun: LOGICGATE: buil"}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args + std::string(c.outputOnTerminal ? ", output on the terminal" : ""));
    const TerminalRun run = RunOnTerminal(c.args, "0", c.outputOnTerminal, c.columns);
    EXPECT_EQ(run.status, c.status) << run.terminal.substr(0, 2000);
    const std::vector<std::string> lines = LinesDrawn(run.terminal);
    ASSERT_FALSE(lines.empty()) << run.terminal.substr(0, 2000);
    std::size_t next = 0;
    for (const std::string& line : lines) {
      EXPECT_LT(line.size(), c.columns) << line;
      if (next < c.said.size() && line.find(c.said[next]) != std::string::npos) ++next;
    }
    EXPECT_EQ(next, c.said.size()) << "not drawn: " << (next < c.said.size() ? c.said[next] : "")
                                   << "\ndrawn: " << run.terminal.substr(0, 3000);
    // Erased last: nothing of the line after its last erase but the result.
    const std::string after = run.terminal.substr(run.terminal.rfind(kErase) + kErase.size());
    EXPECT_EQ(run.terminal.substr(run.terminal.rfind(kErase) - 1, 1), "\r") << "the line is not erased";
    EXPECT_EQ(after.rfind(c.last, 0), 0u) << after.substr(0, 300);
    if (*c.last == '\0') {
      EXPECT_EQ(after, "") << after.substr(0, 300);
    }
    EXPECT_EQ(after.find("hlxrun: LOGICGATE: "), std::string::npos);
    // The output in a file holds the result alone.
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
  }
}

// No line: with --json, work shorter than the delay, standard error that is
// no terminal.
TEST(HlxrunProgress, NoLineWithJsonShortWorkOrNoTerminal) {
  for (const auto& [args, after] : {std::pair{"LOGICGATE --set NINPUTS=10000 --json", "0"},
                                    std::pair{"WORKSTREAM --set W=5 --set IN_WS.W=3 --solve --json", "0"},
                                    std::pair{"--list --json", "0"},
                                    std::pair{"LOGICGATE --set NINPUTS=10000", "600000"}}) {
    SCOPED_TRACE(args);
    const TerminalRun run = RunOnTerminal(args, after, false, 200);
    EXPECT_EQ(run.status, 0) << run.terminal.substr(0, 2000);
    EXPECT_EQ(run.terminal, "");
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
  }
  const brindle::testing::HlxrunResult piped =
      brindle::testing::RunHlxrun("LOGICGATE --set NINPUTS=10000 --solve", {BRINDLE_LIBRARY_PATH, "HLXRUN_PROGRESS_AFTER_MS=0 "});
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.err.find('\x1b'), std::string::npos) << piped.err.substr(0, 300);
  EXPECT_EQ(piped.err.find("building:"), std::string::npos) << piped.err.substr(0, 300);
  EXPECT_EQ(piped.out.find('\x1b'), std::string::npos);
}

}  // namespace
#endif
