// The runner's line of progress: on standard error, when that is a
// terminal (not with --json), once work has run for about a second,
// rewritten in place and erased before the result or a refusal is written.
// HLXRUN_PROGRESS_AFTER_MS replaces the second with that many milliseconds,
// and no redraw waits longer (0: every report is drawn), for the tests.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "hlxexp/progress.h"

namespace hlxrun {

class ProgressLine {
 public:
  // Shown when `wanted` and standard error is a terminal.
  explicit ProgressLine(bool wanted);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // What is being done now and how far ("building: 4096 of 1000000
  // elements of INPUT"); shown from the delay on, with the seconds taken.
  void Say(std::string text);
  // Erases the line, for good: the result comes next.
  void Clear();
  bool Shown() const { return m_wanted; }

 private:
  void Draw(std::unique_lock<std::mutex>& lock);
  void Tick();

  bool m_wanted = false;
  std::chrono::steady_clock::time_point m_start;
  std::chrono::steady_clock::duration m_delay;
  std::chrono::steady_clock::time_point m_drawnAt;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::string m_text, m_drawnText;
  bool m_drawn = false, m_stopped = false;
  std::thread m_ticker;
};

// The run's line of progress, in force while its scope lasts, however it
// ends: the host's reports go to `reported`, SayProgress and ClearProgress
// reach it; after, nothing, so a refusal after an exception never does.
class ProgressInForce {
 public:
  ProgressInForce(bool wanted, hlx::ProgressHandler reported);
  ~ProgressInForce();
  ProgressInForce(const ProgressInForce&) = delete;
  ProgressInForce& operator=(const ProgressInForce&) = delete;

 private:
  ProgressLine m_line;
};

// Says on the line in force, if there is one and it is shown, what is being
// done now.
void SayProgress(std::string text);
// Erases the line in force, if there is one: the result comes next.
void ClearProgress();
// Whether a line is in force (shown or not).
bool LineInForce();

}  // namespace hlxrun
