// Feeds arbitrary command-line values to the runner's checks and to the
// host's reading of a user's value, as hlxrun does for --set, --option and
// --component-list. The first byte chooses the option; the rest is its
// argument (NAME=VALUE or PATH=VALUE). The model has a property of each
// kind a value is given to: a real variable with bounds, a count, a
// switch, a set of integers and a set of texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "basalt/generic.h"
#include "checks.h"
#include "escaping.h"
#include "hlxexp/parameter.h"
#include "hlxexp/session.h"
#include "hlxexp/variable.h"

namespace {

class QV_FUZZMODEL : public QV_GENERICMODEL {
 public:
  QV_FUZZMODEL() : QV_GENERICMODEL(false) {
    QV_GENERICMODEL::Construct();
    x.AddProperty(this, "X", nullptr, QV_DIRNONE, false);
    n.AddProperty(this, "NPOINTS", nullptr, QV_DIRNONE, false);
    mode.AddProperty(this, "MODE", nullptr, QV_DIRNONE, false);
    points.AddProperty(this, "POINTS", nullptr, QV_DIRNONE, false);
    names.AddProperty(this, "NAMES", nullptr, QV_DIRNONE, false);
    QV_Value lower(0.0, 0u), upper(1.0, 0u);
    x.LOWER().Assign(&lower);
    x.UPPER().Assign(&upper);
  }
  QV_REALVARIABLE x;
  QV_INTEGERPARAMETER n;
  QV_STRINGPARAMETER mode;
  QV_Set points{false};
  QV_Set names{true};
};

// A message as the runner shows it: one line, no control character, no
// word past the echo limit and its stated length (but in a command line
// shown as it is, after kShownAsIs, which a user's value may carry). A
// word is counted in characters as the runner cuts it: a UTF-8 sequence
// or an escape (\\, \n, \xHH, \uHHHH, \UHHHHHHHH) is one.
void Show(const std::string& message) {
  const std::string shown = hlxrun::Readable(message);
  for (const char c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') std::abort();
  const std::string cut = hlxrun::Readable(message.substr(0, message.find(hlxrun::kShownAsIs)));
  std::size_t word = 0;
  for (std::size_t at = 0; at < cut.size(); ++at) {
    const auto c = static_cast<unsigned char>(cut[at]);
    if (c == ' ') {
      word = 0;
      continue;
    }
    if ((c & 0xC0) == 0x80) continue;  // within a character
    if (c == '\\' && at + 1 < cut.size()) {
      const char e = cut[at + 1];
      at += e == 'x' ? 3 : e == 'u' ? 5 : e == 'U' ? 9 : 1;
    }
    if (++word > hlxrun::kEchoLimit + 32) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string argument(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t eq = argument.find('=');
  if (eq == std::string::npos || eq == 0) return 0;  // the runner refuses these first
  const std::string name = argument.substr(0, eq), value = argument.substr(eq + 1);
  switch (data[0] % 3) {
    case 0: {  // --set PATH=VALUE
      hlx::Problem problem(new QV_FUZZMODEL());
      std::string why = hlxrun::SetProblem(problem, name, value);
      if (why.empty() && !problem.SetValue(name, value, &why)) Show(why);
      Show(why);
      break;
    }
    case 1: {  // --option NAME=VALUE
      QV_StrSetValue set;
      std::string why = hlxrun::AddMembers(value, "--option " + name, &set);
      // The instance's components, which a component option's members must
      // be among.
      QV_StrSetValue components;
      components += "BENZENE";
      components += "TOLUENE";
      if (why.empty()) why = hlxrun::OptionProblem(name, set, components);
      Show(why);
      break;
    }
    default: {  // --component-list NAME=NAMES
      QV_StrSetValue set;
      std::string why = hlxrun::AddMembers(value, "--component-list " + name, &set);
      if (why.empty()) why = hlxrun::UnknownComponent("--component-list " + name, set);
      Show(why);
      break;
    }
  }
  return 0;
}
