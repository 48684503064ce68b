// The runner's line of progress on a terminal, drawn by a thread of its own.
#include "progress.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#if !defined(_WIN32)
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace hlxrun {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A redraw of the same words waits this long (the seconds move); new words
// kRedraw, or the delay where shorter (the tests' 0 draws every report).
constexpr milliseconds kTick{250};
constexpr milliseconds kRedraw{100};

// Whether standard error is a terminal; its width in columns (else 80).
bool ErrorIsTerminal() {
#if defined(_WIN32)
  return false;
#else
  return isatty(STDERR_FILENO) == 1;
#endif
}
std::size_t TerminalWidth() {
#if !defined(_WIN32)
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
#endif
  return 80;
}

// The delay before the line shows: a second, or the tests' knob.
Clock::duration Delay() {
  const char* knob = std::getenv("HLXRUN_PROGRESS_AFTER_MS");
  if (knob == nullptr || *knob == '\0') return std::chrono::seconds(1);
  char* end = nullptr;
  const long ms = std::strtol(knob, &end, 10);
  return *end == '\0' && ms >= 0 ? Clock::duration(milliseconds(ms)) : Clock::duration(std::chrono::seconds(1));
}

}  // namespace

ProgressLine::ProgressLine(bool wanted) : m_wanted(wanted && ErrorIsTerminal()), m_start(Clock::now()), m_delay(Delay()) {
  if (m_wanted) m_ticker = std::thread([this] { Tick(); });
}

ProgressLine::~ProgressLine() { Clear(); }

void ProgressLine::Say(std::string text) {
  if (!m_wanted) return;
  std::unique_lock<std::mutex> lock(m_mutex);
  if (m_stopped) return;
  m_text = std::move(text);
  const Clock::time_point now = Clock::now();
  if (now - m_start >= m_delay && (!m_drawn || now - m_drawnAt >= std::min<Clock::duration>(kRedraw, m_delay)))
    Draw(lock);
}

void ProgressLine::Clear() {
  if (!m_wanted) return;
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_stopped) return;
    m_stopped = true;
    if (m_drawn) {
      std::fputs("\r\x1b[K", stderr);
      std::fflush(stderr);
    }
  }
  m_wake.notify_all();
  if (m_ticker.joinable()) m_ticker.join();
}

// Writes the line over the last, cut to the terminal's width (a wrapped one stays).
void ProgressLine::Draw(std::unique_lock<std::mutex>&) {
  if (m_text.empty()) return;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - m_start).count();
  std::string line = "hlxrun: " + m_text + " (" + std::to_string(seconds) + " s)";
  const std::size_t width = TerminalWidth();
  if (line.size() >= width) line.resize(width > 1 ? width - 1 : 0);
  std::fputs(("\r" + line + "\x1b[K").c_str(), stderr);
  std::fflush(stderr);
  m_drawn = true;
  m_drawnText = m_text;
  m_drawnAt = Clock::now();
}

// Shows the line once the delay passed without a report, its seconds moving.
void ProgressLine::Tick() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_wake.wait_until(lock, m_start + m_delay, [this] { return m_stopped; });
  while (!m_stopped) {
    if (!m_drawn || Clock::now() - m_drawnAt >= kTick || m_drawnText != m_text) Draw(lock);
    m_wake.wait_for(lock, kTick, [this] { return m_stopped; });
  }
}

namespace {
// The line of the ProgressInForce alive (null: none).
ProgressLine* g_inForce = nullptr;
}  // namespace

ProgressInForce::ProgressInForce(bool wanted, hlx::ProgressHandler reported) : m_line(wanted) {
  g_inForce = &m_line;
  if (m_line.Shown()) hlx::SetProgressHandler(std::move(reported));
}

ProgressInForce::~ProgressInForce() {
  hlx::SetProgressHandler({});
  m_line.Clear();
  g_inForce = nullptr;
}

void SayProgress(std::string text) {
  if (g_inForce != nullptr && g_inForce->Shown()) g_inForce->Say(std::move(text));
}

void ClearProgress() {
  if (g_inForce != nullptr) g_inForce->Clear();
}

bool LineInForce() { return g_inForce != nullptr; }

}  // namespace hlxrun
