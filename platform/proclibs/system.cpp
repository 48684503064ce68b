/*
 * Turns the host's current component list into a property system and words the reasons when that
 * system fails. The built system stays in static storage and is reused while the list is
 * unchanged. For failures, a state is noted before a property call, and the refusal afterwards
 * reads that note together with the property system's own failure texts, then clears them all.
 */
#include "system.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "hlxexp/procedure.h"

namespace brindle::proclibs {

namespace {
// Why the property system refuses a component list.
std::string Refused(const std::vector<std::string>& names) {
  const propsys::Database& data = propsys::Database::builtin();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (data.find(names[i]) == nullptr) return "unknown component \"" + names[i] + "\"";
    // Compares database entries rather than spellings, so two names that find the same entry count
    // as a duplicate. Every earlier name is already known to be found here.
    for (std::size_t j = 0; j < i; ++j)
      if (data.find(names[j]) == data.find(names[i]))
        return "component \"" + names[i] + "\" named twice in the component list";
  }
  return "the property system refuses the component list";
}
}  // namespace

const propsys::System* CurrentSystem() {
  static std::vector<std::string> names;
  static propsys::System system;
  static bool valid = false;
  const char* const* list = nullptr;
  const int n = HlxProcedureComponents(&list);
  if (n <= 0 || list == nullptr) {
    Reason("no component list (the calling model's component list is empty)");
    return nullptr;
  }
  std::vector<std::string> now;
  now.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) now.emplace_back(list[i] != nullptr ? list[i] : "");
  // A list that failed is tried again on each call. The system is rebuilt in place, so a pointer
  // returned earlier then refers to the new list's system.
  if (now != names || !valid) {
    names = now;
    valid = propsys::System::make(names, system) == propsys::Status::ok;
  }
  if (!valid) Reason(Refused(names));
  return valid ? &system : nullptr;
}

namespace {
// The cause of bad input in the noted state ("" when none is seen).
std::string g_badInput;
}  // namespace

void NoteState(double t, double p, const std::vector<double>* x) {
  char text[160];
  g_badInput.clear();
  double sum = 0;
  bool negative = false;
  if (x != nullptr)
    for (double v : *x) {
      sum += v;
      negative = negative || v < 0;
    }
  // Only the first fault is kept, in the order T, P, composition: T = -300 with P = 0 reports T
  // alone. NaN passes as not given, while an infinite T is caught here and reworded below.
  if (!std::isnan(t) && !(std::isfinite(t) && t >= -273.15)) {
    std::snprintf(text, sizeof text, "T = %g C is below absolute zero (-273.15 C)", t);
    if (!std::isfinite(t)) std::snprintf(text, sizeof text, "T = %g C is not a finite number", t);
  } else if (!std::isnan(p) && !(std::isfinite(p) && p > 0)) {
    std::snprintf(text, sizeof text, "P = %g bar is not above 0", p);
  } else if (x != nullptr && negative) {
    std::snprintf(text, sizeof text, "the composition has a negative fraction");
  } else if (x != nullptr && !(sum > 0)) {
    std::snprintf(text, sizeof text, "the composition sums to %g", sum);
  } else {
    return;
  }
  g_badInput = text;
}

std::string AtState(double t, double p, const std::vector<double>* x) {
  NoteState(t, p, x);
  char text[160];
  double sum = 0;
  if (x != nullptr)
    for (double v : *x) sum += v;
  if (x != nullptr)
    std::snprintf(text, sizeof text, "at T = %g C, P = %g bar (composition summing to %g)", t, p, sum);
  else
    std::snprintf(text, sizeof text, "at T = %g C, P = %g bar", t, p);
  return text;
}

int Refused(propsys::Status status, const std::string& what) {
  std::string why = propsys::describe(status);
  if (status == propsys::Status::no_data && !propsys::missing_data().empty()) why += ": " + propsys::missing_data();
  // The noted fault replaces the general description, whereas the other causes are appended to it.
  if (status == propsys::Status::bad_input && !g_badInput.empty()) why = "bad input: " + g_badInput;
  if ((status == propsys::Status::no_solution || status == propsys::Status::not_converged) &&
      !propsys::failure().empty())
    why += ": " + propsys::failure();
  // Cleared only after the text is built, so that a later failure cannot repeat this one's cause.
  g_badInput.clear();
  propsys::forget_missing_data();
  propsys::forget_failure();
  Reason("the property system's " + what + " failed: " + why);
  return 3;
}

}  // namespace brindle::proclibs
