// The runner's output on standard output: lines of escaped text, JSON, and
// the instance as a run prints it, as columns of text or as one JSON object.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "arguments.h"
#include "escaping.h"
#include "flashcheck.h"
#include "hlxexp/session.h"
#include "hlxexp/solver.h"
#include "hlxexp/value.h"

namespace hlxrun {

using Json = nlohmann::ordered_json;

// A text the text output prints, its control, invisible and direction-changing
// characters escaped (a value holds what a user gave); numbers as they are.
template <typename T>
auto Printable(T value) {
  if constexpr (std::is_convertible_v<T, const char*>)
    return Escaped(value);
  else
    return value;
}
template <typename T>
auto Passed(const T& value) {
  if constexpr (std::is_same_v<T, std::string>)
    return value.c_str();
  else
    return value;
}

// Text for standard output, kept while a HeldOutput is in force (an output
// failing half made leaves none behind), else written at once.
void Out(const std::string& text);
class HeldOutput {
 public:
  HeldOutput();
  ~HeldOutput();
  HeldOutput(const HeldOutput&) = delete;
  HeldOutput& operator=(const HeldOutput&) = delete;
  // Writes what was kept, whole.
  void Write() const;
};

// One line of the text output, printf-formatted, without the padding that
// empty last columns leave; every text it is given escaped (Printable).
template <typename... Args>
void Line(const char* format, Args... args) {
  std::string line;
  if constexpr (sizeof...(Args) == 0) {
    line = format;
  } else {
    const auto printed = std::make_tuple(Printable(args)...);
    std::apply(
        [&](const auto&... a) {
          line.assign(static_cast<std::size_t>(std::snprintf(nullptr, 0, format, Passed(a)...)), ' ');
          std::snprintf(line.data(), line.size() + 1, format, Passed(a)...);
        },
        printed);
  }
  line.erase(line.find_last_not_of(' ') + 1);
  Out(line + "\n");
}

// JSON as the runner writes it: indented, every character past ASCII
// written as an escape (\u202E reorders no terminal's line), a text that
// is no UTF-8 with U+FFFD in its place.
std::string JsonText(const Json& json);

// A number of the text output: as messages show it, a zero without its sign.
std::string Shown(double v);

// A property as the output lists it.
struct Property {
  std::string path, kind, value, spec;
  Json json;  // the value in --json (null: none)
  // Of a property mode that its model's rows do not follow, what they use
  // ("Local": they read the local block DSID though it says "Rigorous").
  std::string rowsUse = {};
  // A free variable that no equation contains: its value is its start or
  // default, nothing the equations determine.
  bool inNoEquation = false;
};

// What the output lists: the instance's properties (then the global
// structures' members; the derivatives last), and the globals reached.
struct Listing {
  std::vector<Property> properties, globals;
};
// The listing of the instance; say hears of the progress of a long one.
Listing ListProperties(const hlx::Problem& problem, const std::function<void(const std::string&)>& say);

// The point printed: residuals and the Jacobian's entries.
struct Point {
  std::vector<double> residuals, jacobian;
};

// Everything a run prints.
struct Outcome {
  const hlx::Problem& problem;
  const QV_StrSetValue& components;
  const std::vector<std::pair<std::string, QV_StrSetValue>>& options;
  const hlx::SolveReport& solved;
  const std::vector<std::string>& warnings;  // of the solve's result (the flashes' warnings)
  const std::vector<FlashVerdict>& flashes;
  const Point& point;
  const Listing& listing;
};

// The run as one JSON object on standard output.
void PrintJson(const Run& run, const Outcome& o);
// The run as columns of text on standard output.
void PrintText(const Run& run, const Outcome& o);

}  // namespace hlxrun
