// What a type offers a user, from an instance and each switch value's build.
#include "describe.h"

#include <algorithm>

#include "checks.h"
#include "hlxexp/messages.h"
#include "hlxexp/parameter.h"
#include "hlxexp/structure.h"
#include "hlxexp/wrappers.h"

namespace hlxrun {

namespace {

// The sub-models after a build by path: all but ports, structures, their holdings.
std::vector<Described::Member> SubModels(const hlx::Problem& problem) {
  std::vector<Described::Member> out;
  for (const QV_ModelType* model : problem.Models()) {
    if (model == problem.Top() || dynamic_cast<const QV_StructureType*>(model) != nullptr) continue;
    bool inPort = false;
    for (const QV_Containable* o = model; o != nullptr && o != problem.Top() && !inPort; o = o->Owner())
      inPort = dynamic_cast<const QV_PortType*>(o) != nullptr;
    if (!inPort) out.push_back({hlx::Problem::PathOf(model, problem.Top()), TypeOf(model)});
  }
  return out;
}

bool Holds(const std::vector<Described::Member>& members, const Described::Member& m) {
  return std::any_of(members.begin(), members.end(), [&](const Described::Member& o) { return o.path == m.path; });
}

}  // namespace

Described Describe(QV_ModelType* instance) {
  Described d;
  d.identity = instance->QV_DefaultDESCRIPTION();
  d.kind = KindOf(*instance);
  hlx::Problem problem(instance);
  instance->Release();  // the problem holds its own reference
  if (problem.Build() < 0) d.notBuilt = problem.Error();
  for (QV_Type* member : problem.Top()->ContainedObjects()) {
    const std::string name = member->Name();
    if (auto* reference = dynamic_cast<QV_GlobalStructureRefBase*>(member)) {
      std::string type;
      if (QV_ModelType* placeholder = reference->CreateDummyInstance()) {
        placeholder->AddRef();
        type = TypeOf(placeholder);
        placeholder->Release();
      }
      d.structures.push_back({name, type});
    } else if (dynamic_cast<QV_PortType*>(member) != nullptr) {
      d.ports.push_back({name, TypeOf(member)});
    } else if (auto* integer = dynamic_cast<QV_INTEGERPARAMETER*>(member)) {
      const auto [lower, upper] = BoundsEnforced(name, integer->Lower(), integer->Upper());
      d.integers.push_back({name, integer->v(), lower, upper});
    } else if (auto* text = dynamic_cast<QV_STRINGPARAMETER*>(member);
               text != nullptr && dynamic_cast<QV_VirtualBase*>(member) == nullptr) {
      std::vector<std::string> values = Texts(text->QV_VALIDValue());
      if (values.empty()) values = RoutineSwitchValues(name);
      if (!values.empty()) d.switches.push_back({name, text->ValueText(), values});
    }
  }
  if (!d.notBuilt.empty()) {
    hlx::ClearMessages();  // the build's words are the type's, not the description's
    return d;
  }
  d.submodels = SubModels(problem);
  // Each other value of each switch, the others at their defaults.
  for (const Described::Switch& s : d.switches) {
    for (const std::string& value : s.values) {
      if (hlx_stricmp(value.c_str(), s.value.c_str()) == 0) continue;
      std::string error;
      if (!problem.SetValue(s.name, value, &error)) continue;
      // A value whose sub-models need more inputs to set up (a free-water
      // flash without water) still chooses them: its failed build made them.
      const bool built = problem.Build() >= 0;
      Described::Choice choice{s.name, value, {}, {}};
      const std::vector<Described::Member> made = SubModels(problem);
      for (const Described::Member& m : made)
        if (!Holds(d.submodels, m)) choice.makes.push_back(m);
      for (const Described::Member& m : d.submodels)
        if (!Holds(made, m)) choice.drops.push_back(m);
      if (!choice.makes.empty() || (built && !choice.drops.empty())) d.choices.push_back(choice);
    }
    std::string error;
    problem.SetValue(s.name, s.value, &error);
  }
  problem.Build();
  hlx::ClearMessages();
  return d;
}

}  // namespace hlxrun
