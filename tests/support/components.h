// Giving a model, and every model, port and structure below it, the
// component list, as a host gives an instance's; for the tests and the
// benchmarks alike.
#pragma once

#include "basalt/generic.h"
#include "hlxexp/value.h"

namespace brindle::testing {

// False when some list could not take it (memory short).
inline bool GiveComponents(QV_Containable* object, const QV_StrSetValue& components) {
  const QV_Value list(components, 1);
  bool given = true;
  auto give = [&](QV_COMPONENTLISTNAME& l) { given = l.AssignAlways(&list) >= 0 && given; };
  if (auto* model = dynamic_cast<QV_GENERICMODEL*>(object)) give(model->ComponentList);
  if (auto* stream = dynamic_cast<QV_GENERICSTREAM*>(object)) give(stream->ComponentList);
  if (auto* port = dynamic_cast<QV_GENERICPORT*>(object)) give(port->ComponentList);
  if (auto* structure = dynamic_cast<QV_GENERICSTRUCTURE*>(object)) give(structure->ComponentList);
  for (QV_Type* child : object->ContainedObjects()) given = GiveComponents(child, components) && given;
  return given;
}

}  // namespace brindle::testing
