// Starts a program a number of times, its standard output to /dev/null, and
// prints the median wall time from its start to its end (microseconds) and
// the median of its peak resident memory (KB), separated by a space:
//   startup_timer RUNS PROGRAM [ARGUMENT...]
// The time runs from just before the program is spawned to the moment its
// end is reaped, and the memory is what the kernel reports for the ended
// process: no other program (a shell, a timing tool) is started and counted.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

template <class T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc >= 3 ? std::atoi(argv[1]) : 0;
  if (runs < 1) {
    std::fprintf(stderr, "usage: startup_timer RUNS PROGRAM [ARGUMENT...] (RUNS at least 1)\n");
    return 2;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<long long> walls;  // microseconds
  std::vector<long> peaks;       // KB
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[2], &actions, nullptr, argv + 2, environ);
    if (spawned != 0) {
      std::fprintf(stderr, "startup_timer: cannot start %s: %s\n", argv[2], std::strerror(spawned));
      return 2;
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
      if (errno != EINTR) {
        std::fprintf(stderr, "startup_timer: cannot wait for %s: %s\n", argv[2], std::strerror(errno));
        return 2;
      }
    }
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "startup_timer: %s ended with status %d\n", argv[2], status);
      return 2;
    }
    walls.push_back(std::chrono::duration_cast<std::chrono::microseconds>(end - start).count());
    peaks.push_back(usage.ru_maxrss);
  }
  posix_spawn_file_actions_destroy(&actions);
  std::printf("%lld %ld\n", Median(walls), Median(peaks));
  return 0;
}
