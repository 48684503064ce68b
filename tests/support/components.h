// Giving a model, and every model, port and structure below it, the
// component list, as a host gives an instance's; for the tests and the
// benchmarks alike.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "basalt/generic.h"
#include "hlxexp/value.h"

namespace brindle::testing {

// A component list's options, by name: {"Segments", {S1, S2}}.
using ListOptions = std::vector<std::pair<std::string, QV_StrSetValue>>;

// False when some list could not take it (memory short). The options, if
// any, go to every list with it.
inline bool GiveComponents(QV_Containable* object, const QV_StrSetValue& components, const ListOptions& options = {}) {
  const QV_Value list(components, 1);
  bool given = true;
  auto give = [&](QV_COMPONENTLISTNAME& l) {
    given = l.AssignAlways(&list) >= 0 && given;
    for (const auto& [name, set] : options) l.OptionArray().SetOption(name.c_str(), set);
  };
  if (auto* model = dynamic_cast<QV_GENERICMODEL*>(object)) give(model->ComponentList);
  if (auto* stream = dynamic_cast<QV_GENERICSTREAM*>(object)) give(stream->ComponentList);
  if (auto* port = dynamic_cast<QV_GENERICPORT*>(object)) give(port->ComponentList);
  if (auto* structure = dynamic_cast<QV_GENERICSTRUCTURE*>(object)) give(structure->ComponentList);
  for (QV_Type* child : object->ContainedObjects()) given = GiveComponents(child, components, options) && given;
  return given;
}

}  // namespace brindle::testing
