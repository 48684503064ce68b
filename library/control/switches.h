// What the control blocks share: switch tests and the refusal of a switch
// that holds none of the texts a block's statements know.
#pragma once

#include <iterator>
#include <string>

#include "frame/print.h"
#include "hlxexp/value.h"

// The lines every block's "Initialize" script begins with.
#define BRINDLE_INITIALIZE_PREAMBLE                                                                    \
  "' Initialize controller parameters using steady state values\n", "' of measured and manipulated variables\n", \
      "\n", "On Error Resume Next\n"

namespace brindle::control {

// The text of a switch (a string parameter) and whether it holds text,
// ignoring case.
template <class P>
const char* TextOf(P& p) {
  const char* t = (*p).String();
  return t != nullptr ? t : "";
}
template <auto Member>
constexpr auto SwitchIs(const char* text) {
  return [text](auto& m) { return XJValue::CompareCI(TextOf(m.*Member), text) == 0; };
}

// The type's name, from its identity "Model <NAME>\tV7.0".
template <class M>
std::string TypeName(M&) {
  std::string identity = M::QV_ContainerId();
  const auto first = identity.find(' ') + 1;
  return identity.substr(first, identity.find('\t') - first);
}

template <auto Member, const auto& Texts>
struct OneOf {
  template <class M>
  bool operator()(M& m) const {
    for (const char* t : Texts)
      if (XJValue::CompareCI(TextOf(m.*Member), t) == 0) return true;
    return false;
  }
};
template <auto Member, const auto& Texts>
struct ReportNoneOf {
  const char* name;
  template <class M>
  void operator()(M& m) const {
    std::string known;
    for (const char* t : Texts) known += std::string(known.empty() ? "\"" : ", \"") + t + "\"";
    brindle::XjPrint(-1, "%s: %s \"%s\" is none of %s; the model would have no equations for it\n", TypeName(m).c_str(), name,
            TextOf(m.*Member), known.c_str());
  }
};

}  // namespace brindle::control
