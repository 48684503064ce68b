/*
 * Keeps one process-wide progress handler in a function-local static, built on first use; with
 * none set, a report does nothing.
 */
#include "hlxexp/progress.h"

#include <utility>

namespace {
hlx::ProgressHandler& Handler() {
  static hlx::ProgressHandler handler;
  return handler;
}
}  // namespace

void hlx::SetProgressHandler(ProgressHandler handler) { Handler() = std::move(handler); }

bool hlx::ProgressWanted() { return static_cast<bool>(Handler()); }

void hlx::ReportProgress(const Progress& progress) {
  if (Handler()) Handler()(progress);
}
