// Giving a model, and every model, port and structure below it, the
// component list, as a host gives an instance's; for the tests and the
// benchmarks alike.
#pragma once

#include "basalt/generic.h"
#include "hlxexp/value.h"

namespace brindle::testing {

inline void GiveComponents(QV_Containable* object, const QV_StrSetValue& components) {
  const QV_Value list(components, 1);
  if (auto* model = dynamic_cast<QV_GENERICMODEL*>(object)) model->ComponentList.AssignAlways(&list);
  if (auto* stream = dynamic_cast<QV_GENERICSTREAM*>(object)) stream->ComponentList.AssignAlways(&list);
  if (auto* port = dynamic_cast<QV_GENERICPORT*>(object)) port->ComponentList.AssignAlways(&list);
  if (auto* structure = dynamic_cast<QV_GENERICSTRUCTURE*>(object)) structure->ComponentList.AssignAlways(&list);
  for (QV_Type* child : object->ContainedObjects()) GiveComponents(child, components);
}

}  // namespace brindle::testing
