// Running the runner, and other programs, as a user runs them from a shell:
// standard output and standard error kept apart. Under Wine the paths a
// command names are written with backslashes (Native), and a command that
// is a program with its arguments alone starts that program directly, as
// the Windows command processor would; any other goes to the command
// processor.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace brindle::testing {

struct HlxrunResult {
  int status = -1;  // the exit status; -1 when the program did not exit (a signal) or could not run
  std::string out, err;
};

// Runs hlxrun with args (the command line after the program, shell-quoted
// by the caller) on the model library the tests load.
HlxrunResult RunHlxrun(const std::string& args);

struct HlxrunOptions {
  // The library given with --library; "" gives none (the args give it, or
  // the runner finds its own: HLXRUN_LIBRARY, else its default).
  std::string library = BRINDLE_LIBRARY_PATH;
  // A shell prefix setting variables for the run ("HLXRUN_LIBRARY=x ").
  std::string environment = "";
};
HlxrunResult RunHlxrun(const std::string& args, const HlxrunOptions& options);

// Runs a whole shell command line.
HlxrunResult RunCommand(const std::string& command);

// A path as the shell takes it: with backslashes on Windows.
std::string Native(std::string path);

// run(0) to run(count - 1), atOnce side by side, each result in its place:
// a start of the runner waits on loading its libraries more than it
// computes (under Wine, on the Wine server), so that one at a time leaves
// the cores idle.
template <class Run>
auto SideBySide(std::size_t count, Run run, int atOnce = 8) {
  std::vector<std::invoke_result_t<Run&, std::size_t>> results(count);
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < atOnce; ++w)
    workers.emplace_back([&] {
      for (std::size_t k; (k = next++) < count;) results[k] = run(k);
    });
  for (std::thread& w : workers) w.join();
  return results;
}

}  // namespace brindle::testing
