#include "hlxexp/session.h"

#include "hlxexp/structure.h"
#include "hlxexp/progress.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <system_error>
#include <type_traits>

#include "hlxexp/array.h"
#include "hlxexp/budget.h"
#include "hlxexp/global.h"
#include "hlxexp/messages.h"
#include "hlxexp/names.h"
#include "hlxexp/parameter.h"
#include "hlxexp/procedure.h"
#include "hlxexp/structure.h"
#include "hlxexp/wrappers.h"

#include "internal.h"

#if defined(_WIN32)
// Lean: the host's own IUnknown and IDispatch are not the system's.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <dlfcn.h>
#include <link.h>
#endif

namespace hlx {

// ---------------------------------------------------------------- Library

#if defined(_WIN32)
constexpr const char* kFolderSeparators = "/\\:";
#else
constexpr const char* kFolderSeparators = "/";
#endif

Library::~Library() {
  ReleaseGlobals();  // the library made them
  ReleaseGlobalStructures();
#if defined(_WIN32)
  if (m_handle != nullptr) FreeLibrary(static_cast<HMODULE>(m_handle));
#else
  if (m_handle != nullptr) dlclose(m_handle);
#endif
}

bool Library::Open(const std::string& path) {
  m_path = path;
  // A damaged file can crash the loader: its structure is checked first.
  // A name without a folder is the loader's to search, and is not.
  if (path.find_first_of(kFolderSeparators) != std::string::npos) {
    if (std::string why = LibraryFileDamage(path); !why.empty()) {
      m_error = "damaged library file: " + why;
      return false;
    }
  }
#if defined(_WIN32)
  m_handle = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
  if (m_handle == nullptr) m_error = "cannot load " + path;
#else
  m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (m_handle == nullptr) m_error = dlerror();
#endif
  if (m_handle == nullptr) TryMemoryOfFile(path);
  return m_handle != nullptr;
}

void* Library::Symbol(const std::string& name) const {
  if (m_handle == nullptr) return nullptr;
#if defined(_WIN32)
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(m_handle), name.c_str()));
#else
  return dlsym(m_handle, name.c_str());
#endif
}

int Library::Initialize(DLLInitializationData* record) {
  using Init = int (*)(DLLInitializationData*);
  auto init = reinterpret_cast<Init>(Symbol("KHInitialize"));
  return init != nullptr ? init(record) : -1;
}

namespace {
// The file the loader took for a library opened by path or by name.
std::string LoadedFile(void* handle, const std::string& path) {
#if defined(_WIN32)
  std::string file(32768, '\0');
  DWORD length = GetModuleFileNameA(static_cast<HMODULE>(handle), file.data(), static_cast<DWORD>(file.size()));
  if (length == 0 || length >= file.size()) return path;
  file.resize(length);
  return file;
#else
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr || *map->l_name == '\0')
    return path;
  return map->l_name;
#endif
}
}  // namespace

std::vector<std::string> Library::OfferedTypes(std::string* error) const {
  std::vector<std::string> types;
  static const std::string suffix = "Factory";
  const std::string file = m_handle != nullptr ? LoadedFile(m_handle, m_path) : m_path;
  for (const std::string& name : ExportedSymbolsEndingIn(file, suffix, error)) {
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      types.push_back(name.substr(0, name.size() - suffix.size()));
  }
  std::sort(types.begin(), types.end());
  types.erase(std::unique(types.begin(), types.end()), types.end());
  return types;
}

QV_ModelType* Library::Create(const std::string& type) const {
  using Factory = QV_ModelType* (*)();
  auto factory = reinterpret_cast<Factory>(Symbol(type + "Factory"));
  return factory != nullptr ? factory() : nullptr;
}

// ---------------------------------------------------------------- Problem

Problem::Problem(QV_ModelType* top) : m_top(top) {
  if (m_top != nullptr) m_top->AddRef();
}

Problem::~Problem() {
  EndStep();  // nobody is left to hear of a failed post-call
  if (m_top != nullptr) m_top->Release();
  if (m_nested) return;
  ReleaseGlobals();
  ReleaseGlobalStructures();
}

namespace {
// The first object of type T below object that meets test, or null.
template <class T, class Test>
T* FirstBelow(const QV_Containable* object, const Test& test) {
  T* found = nullptr;
  const auto meets = [&](QV_Type* child) { return (found = dynamic_cast<T*>(child)) != nullptr && test(*found); };
  return EachBelow(object, meets) ? found : nullptr;
}

// Clears the no-instance mark of every structure reference below object.
void ClearReferenceMarks(QV_Containable* object) {
  EachBelow(object, [](QV_Type* child) {
    if (auto* reference = dynamic_cast<QV_GlobalStructureRefBase*>(child)) reference->ClearLacksInstance();
  });
}

// The first replaceable slot below object that holds no instance, or that
// could make none at some time since a build last reported it (memory
// short: a walk before the build, giving component lists, may have met
// the failure, and a later attempt made the instance), or null. The marks
// of every slot below are cleared: the build that reports them fails once.
const QV_VirtualBase* EmptySlot(const QV_Containable* object) {
  const QV_VirtualBase* found = nullptr;
  EachBelow(object, [&](QV_Type* child) {
    auto* slot = dynamic_cast<QV_VirtualBase*>(child);
    if (slot != nullptr && found == nullptr && (slot->LacksInstance() || slot->VirtualLink() == nullptr)) found = slot;
    if (slot != nullptr) slot->ClearLacksInstance();
  });
  return found;
}

// Every array below object with its number of elements, in pre-order.
struct ArraySize {
  const QV_Matrix* array;
  std::size_t elements;
  bool operator==(const ArraySize&) const = default;
};
std::vector<ArraySize> ArraySizes(const QV_Containable* object) {
  std::vector<ArraySize> sizes;
  EachBelow(object, [&](QV_Type* child) {
    if (auto* array = dynamic_cast<const QV_Matrix*>(child))
      sizes.push_back(ArraySize{array, array->ContainedObjects().size()});
  });
  return sizes;
}

// A model as the host's messages name it.
std::string NameOf(const QV_ModelType* model, const QV_ModelType* top) {
  return model == top ? std::string("the top model") : Problem::PathOf(model, top);
}

// The links of a model that reach no property of an enclosing model, named
// after a failed set-up ("": every link has its target, or the model's own
// reasons name each).
std::string UnlinkedLinks(const QV_ModelType& model, const std::string& reasons) {
  std::vector<std::string> names;
  bool named = true;
  for (const QV_ExternalBase* link : model.Links())
    if (link->ExternalLink() == nullptr) {
      names.emplace_back(link->Name());
      named = named && reasons.find(names.back()) != std::string::npos;
    }
  if (names.empty() || named) return "";
  std::string text = names.size() == 1 ? ": its link " : ": its links ";
  for (std::size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : ", ") + names[i];
  return text + (names.size() == 1 ? " has" : " have") + " no target in an enclosing model";
}

// An internal index set whose value the model's statements could not give,
// named after a model's assignments ("": none).
std::string RefusedIndexSet(const QV_ModelType& model, const QV_ModelType* top) {
  if (model.RefusedIndexSets().empty()) return "";
  const QV_Set* set = model.RefusedIndexSets().front();
  return ": its index set " + Problem::PathOf(set, top) + " cannot take the value its statements give (a set holds at most " +
         std::to_string(kMaxSetMembers) + " members; a count that sizes it may be too large); it keeps " +
         set->ValueText();
}

// The model's own reasons for a failure, as ": reasons" (the warnings it
// printed since mark; "": none).
std::string Reasons(std::size_t mark) {
  const std::string reasons = ReasonsSince(mark);
  return reasons.empty() ? reasons : ": " + reasons;
}

// What the procedure layer knows of a failed evaluation, as ": cause" ("":
// no procedure call failed since the evaluation began).
std::string ProcedureCause() {
  const ProcedureFailure* f = LastProcedureFailure();
  return f != nullptr ? ": " + f->Text() : std::string();
}
}  // namespace

// Every derivative an equation registered becomes a column after the
// others, in the order of registration; in the steady state it is 0.
void Problem::AddDerivativeColumns() {
  std::set<const QV_VarParam*> added;
  const bool steady = HlxRunMode() != HlxDynamic;
  for (QV_ModelType* m : m_models)
    for (const QV_VarParam* v : m->NonZeros()) {
      auto* d = dynamic_cast<QV_Derivative*>(const_cast<QV_VarParam*>(v));
      if (d == nullptr || !added.insert(d).second) continue;
      d->SetColumn(static_cast<int>(m_columns.size()));
      m_columns.push_back(d);
      if (steady) d->SetValue(0.0);
    }
}

void Problem::Collect() {
  m_models.clear();
  m_columns.clear();
  if (m_top == nullptr) return;
  m_models.push_back(m_top);
  EachBelow(m_top, [&](QV_Type* child) {
    if (auto* v = dynamic_cast<QV_VarParam*>(child)) m_columns.push_back(v);
    if (auto* m = dynamic_cast<QV_ModelType*>(child)) m_models.push_back(m);
  });
}

std::string Problem::PathOf(const QV_Containable* object, const QV_Containable* top) {
  if (const auto* d = dynamic_cast<const QV_Derivative*>(object)) return PathOf(d->Of(), top) + "'";
  std::string path;
  for (const QV_Containable* o = object; o != nullptr && o != top; o = o->Owner()) {
    // An element of an array: NAME(key), as Find takes it.
    const QV_Containable* up = o->Owner();
    bool element = up != nullptr && up != top && up->IsAnArray();
    std::string segment = element ? std::string(up->Name()) + "(" + o->Name() + ")" : std::string(o->Name());
    path = path.empty() ? segment : segment + "." + path;
    if (element) o = up;
  }
  return path;
}

// The structure changes of the top and of every global structure.
unsigned long Problem::Changes() const {
  unsigned long changes = m_top != nullptr ? m_top->StructureChanges() : 0;
  if (!m_nested)
    for (const GlobalStructureEntry& g : GlobalStructures()) changes += g.instance->StructureChanges();
  return changes;
}

void Problem::MakeGlobals() const {
  if (m_globalsMade || m_top == nullptr) return;
  m_globalsMade = true;
  MakeLinkedGlobals(m_top);
}

namespace {
// The models, streams and ports of object and below it: each holds a
// component list.
std::size_t ListHolders(const QV_Containable* object) {
  if (object == nullptr) return 0;
  std::size_t n = dynamic_cast<const QV_ModelType*>(object) != nullptr &&
                          dynamic_cast<const QV_StructureType*>(object) == nullptr
                      ? 1
                      : 0;
  for (const QV_Type* child : object->ContainedObjects()) n += ListHolders(child);
  return n;
}
}  // namespace

int BuildAsTheHostDoes(Problem& problem, const HostInputs& inputs) {
  inputs.lists();
  std::size_t given = inputs.values();
  for (int build = 1;; ++build) {
    MessageHold hold;
    const std::size_t holders = ListHolders(problem.Top());
    const int built = problem.Build();
    const std::size_t before = given;
    given = inputs.values();
    const bool grew = ListHolders(problem.Top()) != holders || given != before;
    inputs.lists();
    if (!grew || build == kHostBuilds) return built;
    hold.Drop();
  }
}


// SetDims over every model, again for those that appear meanwhile; fails
// while an array lacks an element.
int Problem::Dimension() {
  std::set<QV_ModelType*> done;
  for (bool grew = true; grew;) {
    grew = false;
    Collect();
    for (QV_ModelType* m : std::vector<QV_ModelType*>(m_models)) {
      if (!done.insert(m).second) continue;
      MessageSource source(m, m_top);
      m->SetDims();
      grew = true;
    }
  }
  if (const std::string refusal = TakeBudgetRefusal(); !refusal.empty()) {
    m_error = BudgetFailure("SetDims: ", refusal);
    return -1;
  }
  const auto incomplete = [](const QV_Matrix& a) { return a.MissingElements() > 0; };
  if (const auto* array = FirstBelow<const QV_Matrix>(m_top, incomplete)) {
    m_error = "SetDims left " + std::to_string(array->MissingElements()) + " element(s) of " + PathOf(array, m_top) +
              " unmade";
    return -1;
  }
  // What a dimensioning or the assignments before it could not make
  // (memory short): the model that asked went on without it, though it may
  // since be gone.
  if (const std::string shortage = TakeShortage(); !shortage.empty()) {
    m_error = "SetDims: memory short for " + shortage;
    return -1;
  }
  if (const QV_VirtualBase* slot = EmptySlot(m_top)) {
    m_error = "SetDims: the slot " + PathOf(slot, m_top) + " holds no instance (none could be made: memory short)";
    return -1;
  }
  if (const auto* reference = FirstBelow<const QV_GlobalStructureRefBase>(
          m_top, [](const QV_GlobalStructureRefBase& r) { return r.LacksInstance(); })) {
    m_error = "SetDims: the structure reference " + PathOf(reference, m_top) +
              " has no instance to follow (no placeholder could be made: memory short)";
    return -1;
  }
  return 0;
}

int Problem::Build() {
  m_error.clear();
  if (m_top == nullptr) {
    m_error = "no model";
    return -1;
  }
  // The procedure objects of the step are replaced by the build's.
  if (EndStep() != 0) return -1;
  // A global that the first build could not make (memory short) fails it:
  // the build after makes it.
  if (!m_nested && !m_globalsMade) {
    TakeShortage();  // one of before the build is no failure of it
    MakeGlobals();
    if (const std::string shortage = TakeShortage(); !shortage.empty()) {
      m_globalsMade = false;
      m_error = "memory short for " + shortage;
      return -1;
    }
  }
  // A reference that finds no instance during the build fails it (below).
  ClearReferenceMarks(m_top);
  TakeBudgetRefusal();  // one of before the build is no failure of it
  // The global structures first, each as the top of a problem of its own
  // that keeps the globals: the models below read them.
  if (!m_nested)
    for (const GlobalStructureEntry& g : GlobalStructures()) {
      Problem structure(g.instance);
      structure.m_nested = true;
      structure.m_builtFor = this;
      structure.m_context = m_context;
      int r = structure.Settle();
      m_context = structure.m_context;
      if (r != 0) {
        // A count above its bound is named as its user gave it.
        m_error = structure.m_countRefused ? structure.m_error : "the global structure " + g.name + ": " + structure.m_error;
        return r;
      }
    }
  int settled = Settle();
  if (settled != 0) return settled;
  // What no count made: the models themselves.
  if (!m_nested && !AliveWithinBudget("the instance")) {
    m_error = BudgetFailure("", TakeBudgetRefusal());
    return -1;
  }
  for (std::size_t i = 0; i < m_columns.size(); ++i) m_columns[i]->SetColumn(static_cast<int>(i));
  int r = SetUp();
  if (r == 0) {
    m_dirty = false;
    m_builtChanges = Changes();
  }
  return r;
}

namespace {
// The outermost object that holds object.
const QV_Containable* InstanceOf(const QV_Containable* object) {
  while (object->Owner() != nullptr) object = object->Owner();
  return object;
}

// A problem's watch over one model's assignments (the host rule of
// session.h): it keeps every count a user gave that the assignments bound
// below its value, each once, in the order they were bound, and hands the
// list back when it closes. Another problem's assignments may run within
// these: a count is kept by the innermost watch on the thread (its model
// made the assignment), and a set asks every open watch for a count of its
// own instance.
class AssignmentsWatch;
thread_local AssignmentsWatch* tInnermostWatch = nullptr;

class AssignmentsWatch {
 public:
  AssignmentsWatch(std::vector<const QV_INTEGERPARAMETER*>& handBack, const QV_Containable* model,
                   Problem::AssignmentRecord& record)
      : m_handBack(handBack), m_outer(tInnermostWatch), m_model(model), m_record(record) {
    tInnermostWatch = this;
  }
  ~AssignmentsWatch() {
    tInnermostWatch = m_outer;
    m_handBack = std::move(m_counts);
  }
  AssignmentsWatch(const AssignmentsWatch&) = delete;
  AssignmentsWatch& operator=(const AssignmentsWatch&) = delete;

  void Keep(const QV_INTEGERPARAMETER& count) {
    if (std::find(m_counts.begin(), m_counts.end(), &count) == m_counts.end()) m_counts.push_back(&count);
  }
  // Whether a count of instance is kept by this watch or one it runs within.
  bool KeepsCountOf(const QV_Containable* instance) const {
    for (const AssignmentsWatch* w = this; w != nullptr; w = w->m_outer)
      for (const QV_INTEGERPARAMETER* count : w->m_counts)
        if (InstanceOf(count) == instance) return true;
    return false;
  }
  void SwitchSet(const QV_STRINGPARAMETER& parameter) { m_record.switchesSetBy[&parameter] = m_model; }
  // Whether a model that holds this watch's model assigned property.
  bool FromAbove(const QV_VarParamProp& property) const {
    const auto found = m_record.setFromAbove.find(&property);
    return found != m_record.setFromAbove.end() && found->second != m_model && Holds(found->second, m_model);
  }
  // Whether this watch's model holds the model of property and none of its
  // own statements set it yet: what the models within gave, at any level,
  // gives way to it.
  bool Encloses(const QV_VarParamProp& property) const {
    const auto found = m_record.setFromAbove.find(&property);
    return HoldsModelOf(property) && (found == m_record.setFromAbove.end() || found->second != m_model);
  }
  // Notes property as assigned by this watch's model where that model holds
  // the model that property belongs to: the outermost that assigned it is
  // kept, and a round that changes it is followed by another.
  void Assigned(const QV_VarParamProp& property) {
    if (!HoldsModelOf(property)) return;
    const auto [at, made] = m_record.setFromAbove.emplace(&property, m_model);
    if (!made && (at->second == m_model || Holds(at->second, m_model))) return;
    at->second = m_model;
    m_record.anotherRound = true;
    if (m_record.lastRound) m_record.assignedLast = Problem::PathOf(&property, InstanceOf(&property));
  }

 private:
  std::vector<const QV_INTEGERPARAMETER*>& m_handBack;
  AssignmentsWatch* m_outer;
  const QV_Containable* m_model;
  Problem::AssignmentRecord& m_record;

  static bool Holds(const QV_Containable* outer, const QV_Containable* inner) {
    for (const QV_Containable* at = inner->Owner(); at != nullptr; at = at->Owner())
      if (at == outer) return true;
    return false;
  }
  bool HoldsModelOf(const QV_VarParamProp& property) const {
    const QV_Containable* own = property.Owner();
    while (own != nullptr && dynamic_cast<const QV_ModelType*>(own) == nullptr) own = own->Owner();
    return own != nullptr && own != m_model && Holds(m_model, own);
  }
  std::vector<const QV_INTEGERPARAMETER*> m_counts;
};
}  // namespace

void NoteCountAboveBound(const QV_INTEGERPARAMETER& count) {
  if (tInnermostWatch != nullptr) tInnermostWatch->Keep(count);
}

void NoteSwitchSet(const QV_STRINGPARAMETER& parameter) {
  if (tInnermostWatch != nullptr) tInnermostWatch->SwitchSet(parameter);
}

bool AssignedFromAbove(const QV_VarParamProp& property) {
  return tInnermostWatch != nullptr && tInnermostWatch->FromAbove(property);
}

bool EnclosingModelAssigns(const QV_VarParamProp& property) {
  return tInnermostWatch != nullptr && tInnermostWatch->Encloses(property);
}

void NoteModelAssigned(const QV_VarParamProp& property) {
  if (tInnermostWatch != nullptr) tInnermostWatch->Assigned(property);
}

const QV_Containable* Problem::SwitchSetBy(const QV_STRINGPARAMETER& parameter) const {
  const auto found = m_assigned.switchesSetBy.find(&parameter);
  return found == m_assigned.switchesSetBy.end() || parameter.IsUserAssigned() ? nullptr : found->second;
}

bool CountAboveBoundIn(const QV_Containable& object) {
  return tInnermostWatch != nullptr && tInnermostWatch->KeepsCountOf(InstanceOf(&object));
}

int Problem::Settle() {
  // Elements that a first pass takes away and a second brings back stay
  // what they were (the values a user gave them included).
  hlx::ElementKeeping keeping;
  m_countRefused = false;
  m_assigned = AssignmentRecord{};
  TakeShortage();
  if (Dimension() != 0) return -1;
  // Rounds of assignments and dimensioning until a round leaves every array
  // as large as the round before it did.
  std::vector<ArraySize> before = ArraySizes(m_top);
  for (int round = 1;; ++round) {
    ++m_context;
    m_assigned.anotherRound = false;
    m_assigned.lastRound = round == kMaxAssignmentRounds;
    if (!m_nested) {
      Progress progress;
      progress.stage = Progress::Stage::assigning;
      progress.done = round;
      ReportProgress(progress);
    }
    for (auto it = m_models.rbegin(); it != m_models.rend(); ++it) {
      const std::size_t mark = MessageMark();
      long r = 0;
      std::vector<const QV_INTEGERPARAMETER*> aboveBounds;
      {
        MessageSource source(*it, m_top);
        const AssignmentsWatch watch(aboveBounds, *it, m_assigned);
        r = (*it)->ExecuteAssignments(100, m_context);
      }
      // A bound the assignments set comes before the arrays a count sizes:
      // no set took a value once the count lay above its bound.
      if (std::string outside = GivenOutsideBounds(aboveBounds); !outside.empty()) {
        TakeBudgetRefusal();
        m_error = outside;
        m_countRefused = true;
        return -1;
      }
      // A refusal of the budget is the cause of a failure it comes with.
      if (const std::string refusal = TakeBudgetRefusal(); !refusal.empty()) {
        m_error = BudgetFailure("ExecuteAssignments of " + NameOf(*it, m_top) + ": ", refusal);
        return -1;
      }
      if (r < 0) {
        m_error = "ExecuteAssignments of " + NameOf(*it, m_top) + " failed with " + std::to_string(r) +
                  Reasons(mark);
        return static_cast<int>(r);
      }
      if (std::string refused = RefusedIndexSet(**it, m_top); !refused.empty()) {
        m_error = "ExecuteAssignments of " + NameOf(*it, m_top) + refused;
        return -1;
      }
    }
    if (Dimension() != 0) return -1;
    std::vector<ArraySize> after = ArraySizes(m_top);
    if (after == before && !m_assigned.anotherRound) break;
    if (round == kMaxAssignmentRounds && after == before) {
      m_error = "the enclosing models' statements did not settle: in each of " +
                std::to_string(kMaxAssignmentRounds) +
                " rounds of assignments an enclosing model assigned a member of a model within it that no model "
                "as far out had assigned before (the last " + m_assigned.assignedLast + ")";
      return -1;
    }
    if (round == kMaxAssignmentRounds) {
      std::size_t k = 0;
      while (k < before.size() && k < after.size() && before[k] == after[k]) ++k;
      m_error = "the arrays did not settle: each of " + std::to_string(kMaxAssignmentRounds) +
                " rounds of assignments and dimensioning changed them (the last change in " +
                (k < after.size() ? PathOf(after[k].array, m_top) : std::string("an array that went")) + ")";
      return -1;
    }
    before = std::move(after);
  }
  return 0;
}

int Problem::SetUp() {
  QV_ModelType::m_stLastGroup = 0;
  m_rows = 0;
  int entries = 0;
  std::vector<int> counts;
  // The set-up's start, then every kModelsReported models (progress.h).
  Progress progress;
  progress.stage = Progress::Stage::settingUp;
  progress.total = static_cast<long>(m_models.size());
  for (QV_ModelType* m : m_models) {
    if (progress.done++ % kModelsReported == 0) ReportProgress(progress);
    m->BeginSetUp();
    m->SetFirstRow(m_rows);
    m->SetFirstEntry(entries);
    const std::size_t mark = MessageMark();
    int n = 0;
    {
      MessageSource source(m, m_top);
      n = m->SetUpEquations();
    }
    const std::string name = NameOf(m, m_top);
    if (n < 0) {
      const std::string reasons = Reasons(mark);
      m_error = "SetUpEquations of " + name + " failed with " + std::to_string(n) + UnlinkedLinks(*m, reasons) + reasons;
      return n;
    }
    if (m->EquationCount() != n) {
      m_error = "SetUpEquations of " + name + " returned " + std::to_string(n) + " but recorded " +
                std::to_string(m->EquationCount()) + " equations";
      return -1;
    }
    const int modelEntries = m->m_NZTally;
    counts.push_back(modelEntries);
    m_rows += n;
    entries += modelEntries;
  }
  AddDerivativeColumns();
  std::vector<int> rows(static_cast<std::size_t>(entries)), cols(static_cast<std::size_t>(entries));
  QV_ModelType::SetPatternBuffer(rows.data() + entries, cols.data() + entries);
  int* rp = rows.data();
  int* cp = cols.data();
  m_rowInfo.clear();
  for (std::size_t i = 0; i < m_models.size(); ++i) {
    QV_ModelType* m = m_models[i];
    int* start = rp;
    const std::size_t mark = MessageMark();
    MessageSource source(m, m_top);
    int n = m->JacPattern(rp, cp, nullptr);
    const std::string name = NameOf(m, m_top);
    // A walk that failed (memory short) stopped where it was: its count of
    // entries is no mismatch.
    if (n < 0) {
      m_error = "JacPattern of " + name + " failed with " + std::to_string(n) + Reasons(mark);
      return n;
    }
    if (QV_ModelType::PatternOverflows() > 0 || rp - start != counts[i]) {
      m_error = "JacPattern of " + name + " described " +
                std::to_string(rp - start + QV_ModelType::PatternOverflows()) + " entries, SetUpEquations " +
                std::to_string(counts[i]);
      return -1;
    }
    int grouped = 0;
    for (const GroupRecord& g : m->Groups()) grouped += g.equations;
    if (n != m->EquationCount() || static_cast<int>(m->Equations().size()) != n || grouped != n) {
      m_error = "JacPattern of " + name + " registered " + std::to_string(m->Equations().size()) + " equations (" +
                std::to_string(grouped) + " in groups), SetUpEquations " + std::to_string(m->EquationCount());
      return -1;
    }
    for (std::size_t k = 0; k < m->Equations().size(); ++k)
      m_rowInfo.push_back(RowInfo{m, static_cast<int>(k), m->Equations()[k].label, m->Equations()[k].group});
  }
  m_pattern.clear();
  for (QV_ModelType* m : m_models)
    for (const ExprNode& term : m->EntryTerms()) {
      const auto k = m_pattern.size();
      m_pattern.push_back(PatternEntry{rows[k], cols[k], term.variable, term.integer});
    }
  QV_ModelType::SetPatternBuffer(nullptr, nullptr);
  return 0;
}

namespace {
// What a walk leaves in a row or an entry it does not write: a NaN with a
// payload no arithmetic makes, told apart from a model's NaN by its bits.
// A quiet NaN: the x87 unit of a 32-bit x86 build quietens a signalling NaN
// as it copies it (setting the quiet bit), which would change the mark.
constexpr std::uint64_t kUnwrittenBits = 0x7ffcdead0000beefULL;
double Unwritten() { return std::bit_cast<double>(kUnwrittenBits); }
bool IsUnwritten(double v) { return std::bit_cast<std::uint64_t>(v) == kUnwrittenBits; }
// After a failed walk: what was written stays, the rest reads 0.
void ClearUnwritten(std::vector<double>& out) {
  for (double& v : out)
    if (IsUnwritten(v)) v = 0.0;
}
// ", group G" for a request of one group; nothing for all of them.
std::string GroupText(int group) { return group == 0 ? std::string() : ", group " + std::to_string(group); }
}  // namespace

namespace {
// Of a residual that is infinite and divides by no 0: ": it reads ..."
// naming the values its trees read, each once ("" when it reads
// none), where a value is too large for the arithmetic.
std::string ValuesRead(const Problem::RowInfo& info, const QV_ModelType* top) {
  if (info.model == nullptr) return "";
  const EquationRecord& record = info.model->Equations()[static_cast<std::size_t>(info.index)];
  std::vector<const QV_VarParam*> reads;
  for (const std::vector<ExprNode>* tree : {&record.firstExpr, &record.expr})
    for (const ExprNode& node : *tree)
      if (node.kind == ExprNode::Variable && node.variable != nullptr &&
          std::find(reads.begin(), reads.end(), node.variable) == reads.end())
        reads.push_back(node.variable);
  if (reads.empty()) return "";
  std::string values;
  for (const QV_VarParam* v : reads)
    values += (values.empty() ? "" : ", ") + Problem::PathOf(v, top) + " = " + NumberText(v->NumericValue());
  return ": it reads " + values + " (give values whose terms stay within the largest number, " +
         NumberText(std::numeric_limits<double>::max()) + ")";
}
}  // namespace

std::string Problem::ZeroDivisorText(int row) const {
  const RowInfo& info = m_rowInfo[static_cast<std::size_t>(row)];
  std::vector<const QV_VarParam*> reads;
  if (info.model == nullptr || !ZeroDivisor(*info.model, info.index, &reads)) return "";
  if (reads.empty()) return ": it divides by 0";
  std::string values;
  for (const QV_VarParam* v : reads)
    values += (values.empty() ? "" : ", ") + PathOf(v, m_top) + " = " + NumberText(v->NumericValue());
  return ": it divides by " + (reads.size() == 1 ? values : "a term of " + values + " that is 0") +
         " (give " + (reads.size() == 1 ? "it a value that keeps" : "them values that keep") + " the divisor from 0)";
}

bool Problem::CheckWritten(std::vector<double>& out, int group, bool rows, const char* what,
                           const std::vector<bool>* kept) {
  auto fail = [&](std::size_t k, const std::string& why) {
    const RowInfo& info = m_rowInfo[static_cast<std::size_t>(rows ? k : m_pattern[k].row)];
    m_error = what + std::string(" of ") + NameOf(info.model, m_top) + GroupText(group) + ": equation " +
              std::to_string(info.index) + " \"" + info.label + "\" (group " + std::to_string(info.group) + ")" +
              (rows ? std::string() : " by " + EntryName(k)) + why;
    return false;
  };
  for (std::size_t k = 0; k < out.size(); ++k) {
    const int row = rows ? static_cast<int>(k) : m_pattern[k].row;
    if (kept != nullptr && (row < 0 || !(*kept)[static_cast<std::size_t>(row)])) {
      out[k] = 0.0;
      continue;
    }
    const bool asked = group == 0 || m_rowInfo[static_cast<std::size_t>(row)].group == group;
    if (IsUnwritten(out[k])) {
      if (asked && rows) return fail(k, " was not written: the walk disagrees with its set-up");
      out[k] = 0.0;
    } else if (!asked) {
      return fail(k, " was written though not asked: the walk disagrees with its set-up");
    } else if (!std::isfinite(out[k])) {
      std::string cause = ZeroDivisorText(row);
      // A residual past every number: the values that made it so.
      if (cause.empty() && rows && std::isinf(out[k])) cause = ValuesRead(m_rowInfo[static_cast<std::size_t>(row)], m_top);
      return fail(k, std::string(std::isnan(out[k]) ? " is NaN" : " is infinite") + cause);
    }
  }
  return true;
}

namespace {
// Whether model m owns one of the rows kept marks.
bool OwnsKept(const QV_ModelType& m, const std::vector<bool>& kept) {
  for (int row = m.FirstRow(); row < m.FirstRow() + m.EquationCount(); ++row)
    if (row >= 0 && static_cast<std::size_t>(row) < kept.size() && kept[static_cast<std::size_t>(row)]) return true;
  return false;
}
}  // namespace

bool Problem::Residuals(std::vector<double>& r, int group) { return Evaluate(r, group, true); }
bool Problem::Jacobian(std::vector<double>& values, int group) { return Evaluate(values, group, false); }
bool Problem::Residuals(std::vector<double>& r, const std::vector<bool>& kept) { return Evaluate(r, 0, true, &kept); }
bool Problem::Jacobian(std::vector<double>& values, const std::vector<bool>& kept) {
  return Evaluate(values, 0, false, &kept);
}

int Problem::BeginStep() {
  if (NeedsBuild() && Build() != 0) return -1;
  if (EndStep() != 0) return -1;
  m_inStep = true;
  const int r = CallProcedures(true);
  if (r != 0) m_inStep = false;
  return r;
}

int Problem::EndStep() {
  if (!m_inStep) return 0;
  m_inStep = false;
  return CallProcedures(false);
}

int Problem::CallProcedures(bool pre) {
  for (QV_ModelType* m : m_models)
    for (const ProcCallRecord& call : m->ProcCalls()) {
      QV_ProcedureType* p = call.procedure;
      if (p == nullptr) continue;
      ClearProcedureFailure();
      MessageSource source(m, m_top);
      const int r = pre ? p->Precall(true) : p->Postcall(true);
      if (r < 0) {
        const auto& equations = m->Equations();
        const bool labelled = call.firstEquation >= 0 && static_cast<std::size_t>(call.firstEquation) < equations.size();
        m_error = std::string(pre ? "Precall" : "Postcall") + " of " + NameOf(m, m_top) + " (" +
                  (labelled ? equations[static_cast<std::size_t>(call.firstEquation)].label + ", " : std::string()) +
                  (p->ProcedureName() != nullptr ? p->ProcedureName() : "") + ") returned " + std::to_string(r) +
                  ProcedureCause();
        return r;
      }
      // Only a call that ran with call type 1 has outputs of this step.
      if (!pre || !p->LastCall(CallPre)) continue;
      for (int i = 0; i < p->outputCount; ++i)
        if (QV_VarParam* v = p->OutputVar(i); v != nullptr && v->IsSolverVariable())
          v->SetCurrentValue(p->OutputValue(i));
    }
  return 0;
}

bool Problem::Evaluate(std::vector<double>& out, int group, bool rows, const std::vector<bool>* kept) {
  if (NeedsBuild() && Build() != 0) return false;
  if (!m_inStep && BeginStep() != 0) return false;
  Progress progress;
  progress.stage = Progress::Stage::evaluating;
  progress.what = rows ? "the residuals" : "the Jacobian";
  ReportProgress(progress);
  const char* what = rows ? "Residuals" : "Jacobian";
  const std::size_t size = rows ? static_cast<std::size_t>(m_rows) : m_pattern.size();
  // The models write into a buffer with a guard behind it, so that a walk
  // that runs past the end is told, not written into the host's memory.
  std::vector<double> buffer(size + kGuard, Unwritten());
  // What the models wrote, the guard cut off; after a failure what was not
  // written reads 0.
  auto give = [&](bool ok) {
    buffer.resize(size);
    if (!ok) ClearUnwritten(buffer);
    out.swap(buffer);
    return ok;
  };
  for (std::size_t i = 0; i < m_models.size(); ++i) {
    QV_ModelType* m = m_models[i];
    const int start = rows ? m->FirstRow() : m->FirstEntry();
    const int end = rows ? start + m->EquationCount()
                         : (i + 1 < m_models.size() ? m_models[i + 1]->FirstEntry() : static_cast<int>(size));
    if (kept != nullptr && !OwnsKept(*m, *kept)) continue;
    int p = 0;
    ClearProcedureFailure();
    const std::size_t mark = MessageMark();
    MessageSource source(m, m_top);
    if (rows) {
      p = m->Residuals(buffer.data(), group, start);
    } else {
      m->BeginEvaluation();
      p = m->Jacobian(buffer.data(), group, start);
    }
    if (p < 0 || p != end) {
      m_error = what + std::string(" of ") + NameOf(m, m_top) + GroupText(group) + " returned " +
                std::to_string(p) +
                (p < 0 ? std::string()
                       : ", its set-up registered " + std::string(rows ? "rows " : "entries ") + std::to_string(start) +
                             " to " + std::to_string(end)) +
                Reasons(mark) + ProcedureCause();
      return give(false);
    }
  }
  for (std::size_t k = size; k < buffer.size(); ++k)
    if (!IsUnwritten(buffer[k])) {
      m_error = what + GroupText(group) + ": a model wrote past the last " + (rows ? "row" : "entry");
      return give(false);
    }
  buffer.resize(size);
  return give(CheckWritten(buffer, group, rows, what, kept));
}

std::string Problem::EntryName(std::size_t k) const {
  const PatternEntry& e = m_pattern.at(k);
  if (e.column >= 0 && e.column < static_cast<int>(m_columns.size()))
    return PathOf(m_columns[static_cast<std::size_t>(e.column)], m_top);
  if (e.object == nullptr) return "#" + std::to_string(e.member);
  const std::string path = e.object->Path();
  return path.empty() ? std::string(e.object->Name()) : path;
}


bool Problem::RowValue(int row, double& value) const {
  const RowInfo& info = m_rowInfo.at(static_cast<std::size_t>(row));
  if (dynamic_cast<const QV_ModelExtensions*>(info.model) == nullptr) return false;
  bool inForce = true;
  value = EquationValueAt(*info.model, info.index, QV_Variable::Time(), &inForce);
  return inForce;
}

double Problem::EvaluateRowAt(int row, double time) const {
  const RowInfo& info = m_rowInfo.at(static_cast<std::size_t>(row));
  return dynamic_cast<const QV_ModelExtensions*>(info.model) != nullptr
             ? EquationValueAt(*info.model, info.index, time)
             : 0.0;
}

std::string Problem::RowLabel(int row) const {
  const RowInfo& info = m_rowInfo.at(static_cast<std::size_t>(row));
  auto* ext = dynamic_cast<QV_ModelExtensions*>(info.model);
  return ext != nullptr ? ext->LabelInForce(info.index) : info.label;
}

namespace {
// The global structure whose name leads path before a dot, the longest
// such name where several do (a name may hold dots: "Chemistry.CH"), and
// where that dot stands (*dot); null where none does.
QV_ModelType* LeadingGlobalStructure(const std::string& path, std::size_t* dot) {
  QV_ModelType* found = nullptr;
  for (const GlobalStructureEntry& g : GlobalStructures()) {
    const std::size_t end = g.name.size();
    if (end < path.size() && path[end] == '.' && (found == nullptr || end > *dot) &&
        hlx_stricmp(path.substr(0, end).c_str(), g.name.c_str()) == 0) {
      found = g.instance;
      *dot = end;
    }
  }
  return found;
}
}  // namespace

QV_Type* Problem::Find(const std::string& path) const {
  if (path.size() > 1 && path.back() == '\'') {
    auto* v = dynamic_cast<QV_Variable*>(Find(path.substr(0, path.size() - 1)));
    return v != nullptr ? &v->DERIVATIVE() : nullptr;
  }
  QV_Containable* at = m_top;
  std::size_t start = 0;
  while (at != nullptr && start <= path.size()) {
    // The next dot outside an element's key.
    std::size_t dot = start;
    for (int depth = 0; dot < path.size() && (path[dot] != '.' || depth > 0); ++dot)
      depth += path[dot] == '(' ? 1 : path[dot] == ')' ? -1 : 0;
    if (dot == path.size()) dot = std::string::npos;
    std::string segment = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    std::size_t paren = segment.find('(');
    QV_Type* next = nullptr;
    if (paren != std::string::npos && segment.back() == ')') {
      QV_Type* array = at->FindProperty(segment.substr(0, paren).c_str());
      std::string key = segment.substr(paren + 1, segment.size() - paren - 2);
      next = array != nullptr ? array->FindProperty(key.c_str()) : nullptr;
    } else {
      next = at->FindProperty(segment.c_str());
    }
    if (dot == std::string::npos) {
      if (next != nullptr || start > 0) return next;
      MakeGlobals();
      return FindGlobal(path.c_str());
    }
    // A first name that is no property may name a global structure, whose
    // name may hold dots ("Chemistry.CH.NRXN").
    if (next == nullptr && start == 0 && paren == std::string::npos) next = LeadingGlobalStructure(path, &dot);
    at = next;
    start = dot + 1;
  }
  return nullptr;
}

namespace {
std::string Trimmed(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
// How a user's text fails to be a number of its kind.
enum class Fault { none, form, range, infinite };
// A user's number: the whole text is one decimal number, an optional sign
// and digits with an optional fraction and exponent; no spaces, no
// hexadecimal, no infinity or NaN. Answers how it is not one.
template <typename T>
Fault ParseNumber(const std::string& text, T* out) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+' && last - first > 1 && first[1] != '-' && first[1] != '+') ++first;
  auto [end, status] = std::from_chars(first, last, *out);
  if (status == std::errc::result_out_of_range) return Fault::range;
  if (status != std::errc() || end != last) return Fault::form;
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(*out)) return Fault::infinite;
  }
  return Fault::none;
}
// The words of a fault, for an integer or a real number.
std::string FaultText(Fault fault, bool integer) {
  switch (fault) {
    case Fault::none: return "";
    case Fault::form: return integer ? "not an integer" : "not a number";
    case Fault::range: return "out of range";
    case Fault::infinite: return "not a finite number";
  }
  return "";
}
// A member of a user's integer set: an integer, or a range first:last with
// first <= last. Answers why not ("" when it is one).
std::string ParseIntegerMember(const std::string& member, int* first, int* last) {
  const std::size_t colon = member.find(':');
  const std::string a = member.substr(0, colon), b = colon == std::string::npos ? a : member.substr(colon + 1);
  const Fault whyFirst = ParseNumber(a, first), why = whyFirst == Fault::none ? ParseNumber(b, last) : whyFirst;
  if (why == Fault::range)
    return "member " + member + " is out of range: a member is an integer from " + std::to_string(INT_MIN) + " to " +
           std::to_string(INT_MAX);
  if (why != Fault::none) return "member " + member + " is no integer" + (colon == std::string::npos ? "" : " range");
  if (*last < *first) return "the range " + member + " ends below its start";
  return "";
}
// Why a user's integer set holds a member twice ("" when it does not): a
// member given twice or ranges that overlap, found in n log n.
std::string RepeatedMember(std::vector<std::pair<std::pair<int, int>, std::string>> ranges) {
  std::sort(ranges.begin(), ranges.end());
  for (std::size_t i = 1; i < ranges.size(); ++i) {
    const auto& [before, beforeText] = ranges[i - 1];
    const auto& [range, text] = ranges[i];
    if (range.first > before.second) continue;
    const std::string member = std::to_string(range.first);
    return "member " + member + " given twice" +
           (beforeText == member && text == member ? "" : ", in " + beforeText + " and " + text);
  }
  return "";
}
// A set as a user writes it: members separated by commas, in braces or
// not ("{A, B}", "1:3,7"); "{}" is the empty set. A member of an integer
// set may be a range first:last. Answers why the text is no set ("" when
// it is one): a brace that does not enclose the whole set, an empty
// member, a member given twice (a text ignoring case, as a set holds it;
// an integer also within a range) or a text holding a quote, a member of
// an integer set that is no integer or range, a range whose end is below
// its start, or an integer set the value layer refuses (*out is then
// invalid, and the caller names the rules).
std::string ParseSet(const std::string& text, bool ofTexts, XJValue* out) {
  std::string body = Trimmed(text);
  if (body.size() >= 2 && body.front() == '{' && body.back() == '}') body = body.substr(1, body.size() - 2);
  if (body.find_first_of("{}") != std::string::npos) return "a brace that does not enclose the whole set";
  std::string stored;
  XJValue members = XJValue::TextSet();  // the texts so far, through the set's index
  std::vector<std::pair<std::pair<int, int>, std::string>> ranges;  // of an integer set, with their texts
  if (!Trimmed(body).empty()) {
    std::size_t start = 0;
    for (;;) {
      std::size_t comma = body.find(',', start);
      std::string member = Trimmed(body.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (member.empty()) return "an empty member";
      if (member.find('"') != std::string::npos) return "a quote in member " + member;
      if (ofTexts) {
        if (members.Contains(member.c_str())) return "member " + member + " given twice";
        members += member.c_str();
        stored += member + '"';
      } else {
        int first = 0, last = 0;
        if (std::string why = ParseIntegerMember(member, &first, &last); !why.empty()) return why;
        ranges.push_back({{first, last}, member});
        stored += std::to_string(first) + (first == last ? "" : ":" + std::to_string(last)) + '"';
      }
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  if (ofTexts) {
    *out = std::move(members);
    return "";
  }
  if (std::string why = RepeatedMember(std::move(ranges)); !why.empty()) return why;
  *out = QV_IntSetValue(stored.c_str());
  return out->IsSet() ? "" : "not a set of integers";
}
// Why an object that holds members (an array, a port, a sub-model) takes
// no user's value, with the path of the first value below it.
std::string TakesNoValue(const QV_Type* target, const QV_Containable* top) {
  std::string kind;
  for (const char* c = target->KindName(); *c != '\0'; ++c) {
    if (std::isupper(static_cast<unsigned char>(*c)) && !kind.empty()) kind += ' ';
    kind += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  }
  const QV_Type* value = FirstBelow<const QV_VarParam>(target, [](const QV_VarParam&) { return true; });
  return std::string(std::strchr("aeiou", kind[0]) != nullptr ? "an " : "a ") + kind +
         " takes no value of its own" +
         (value != nullptr ? "; give its members theirs, as " + Problem::PathOf(value, top) + "=VALUE" : "");
}
}  // namespace

namespace {
// Of a decimal number out of range (ParseNumber's form): whether its size
// is too large or too small, told by the place of its first significant
// digit (its digits and exponent, read as written: no locale reads them),
// and the limit.
std::string RealRange(const std::string& text) {
  // The power of ten of the first significant digit as the digits place
  // it (123.4: 2; 0.00123: -3), then with the exponent.
  long long place = 0;
  bool seen = false, point = false;
  std::size_t at = text.find_first_not_of("+-");
  for (; at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.'); ++at) {
    if (text[at] == '.') {
      point = true;
    } else if (seen) {
      place += point ? 0 : 1;
    } else if (text[at] != '0') {
      seen = true;
    } else if (point) {
      --place;
    }
  }
  if (seen && point && place <= 0 && text.find_first_not_of("0.+-") > text.find('.')) --place;
  long long exponent = 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    const std::string digits = text.substr(at + 1);
    const bool negative = !digits.empty() && digits[0] == '-';
    const std::size_t from = digits.find_first_not_of("+-");
    // An exponent past a long long is past every number's, in its direction.
    long long e = 0;
    const auto result = std::from_chars(digits.data() + from, digits.data() + digits.size(), e);
    exponent = result.ec == std::errc() ? (negative ? -e : e) : (negative ? LLONG_MIN / 2 : LLONG_MAX / 2);
  }
  if (seen && place + exponent < 0)
    return "its size is below the smallest number other than 0, " +
           NumberText(std::numeric_limits<double>::denorm_min()) + ": give 0 or a number of a larger size";
  return "its size is above the largest number, " + NumberText(std::numeric_limits<double>::max());
}
}  // namespace

std::string ShownValue(const std::string& text) {
  const bool before = !text.empty() && std::isspace(static_cast<unsigned char>(text.front()));
  const bool after = !text.empty() && std::isspace(static_cast<unsigned char>(text.back()));
  if (text.empty()) return "\"\" (an empty value)";
  if (!before && !after) return text;
  return "\"" + text + "\" (" + (before && after ? "blanks around it" : before ? "a blank before it" : "a blank after it") +
         ")";
}

std::string ShownName(const std::string& name) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  const auto first = std::find_if_not(name.begin(), name.end(), blank);
  const auto last = std::find_if_not(name.rbegin(), name.rend(), blank).base();
  const auto inside = first < last ? std::find_if(first, last, blank) : last;
  if (inside == last) return ShownValue(name);
  std::vector<std::string> where;
  if (first != name.begin()) where.push_back("before it");
  where.push_back("after \"" + std::string(name.begin(), inside) + "\"");
  if (last != name.end()) where.push_back("after it");
  std::string said;
  for (std::size_t i = 0; i < where.size(); ++i)
    said += (i == 0 ? "" : i + 1 == where.size() ? " and " : ", ") + where[i];
  return "\"" + name + "\" (" + (where.size() == 1 ? "a blank " : "blanks ") + said + ")";
}

std::string ReadNumber(const std::string& text, double* out) {
  const Fault fault = ParseNumber(text, out);
  return fault == Fault::range ? "out of range: " + RealRange(text) : FaultText(fault, false);
}
std::string ReadInteger(const std::string& text, long long* out) { return FaultText(ParseNumber(text, out), true); }

namespace {
// The specification a text names, put into the variable's SPEC ("": it
// names one; otherwise why not).
std::string ReadSpec(QV_Type* target, const std::string& path, const std::string& text, XJValue* value,
                     QV_VarParamProp** into) {
  auto* v = dynamic_cast<QV_Variable*>(target);
  if (v == nullptr) return path + ": only a variable has a specification";
  int code = 0;
  for (int c : {QV_SPECFREE, QV_SPECINITIAL, QV_SPECFIXED, QV_SPECRATEINITIAL})
    if (hlx_stricmp(text.c_str(), QV_SpecName(c)) == 0) code = c;
  if (code == 0) return path + ": not a specification: " + ShownValue(text) + " (Free, Fixed, Initial, RateInitial)";
  *value = XJValue(static_cast<QV_SpecType>(code));
  *into = &v->SPEC();
  return "";
}

// The members a text gives a set ("": it gives them; otherwise why not).
std::string ReadSetValue(QV_Set* set, const std::string& path, const std::string& text, XJValue* value) {
  bool ofTexts = set->v().ValueType() == XJValue::kTextSet;
  const std::string why = ParseSet(text, ofTexts, value);
  if (why.empty()) return "";
  if (ofTexts) return path + ": not a set of texts: " + ShownValue(text) + " (" + why + ")";
  return path + ": not a set of integers: " + ShownValue(text) + " (" +
         (why == "not a set of integers" ? std::string() : why + "; ") +
         "members separated by commas, integers or ranges first:last (first <= last), at most " +
         std::to_string(kMaxSetMembers) + ")";
}

// The value a text gives a property of the target's kind ("": it gives
// one; otherwise why not). Only a real variable's value leaves the
// problem's structure as it is (*structural false).
std::string ReadOwnValue(QV_Type* target, const QV_Containable* top, const std::string& path, const std::string& text,
                         XJValue* value, bool* structural) {
  if (dynamic_cast<QV_REALVARIABLE*>(target) != nullptr || dynamic_cast<QV_REALPARAMETER*>(target) != nullptr) {
    double d = 0;
    if (const Fault fault = ParseNumber(text, &d); fault != Fault::none)
      return path + ": " + FaultText(fault, false) + ": " + ShownValue(text) +
             (fault == Fault::range ? " (" + RealRange(text) + ")" : "");
    *value = XJValue(d);
    *structural = dynamic_cast<QV_REALPARAMETER*>(target) != nullptr;
  } else if (const auto* integer = dynamic_cast<QV_INTEGERPARAMETER*>(target)) {
    long long i = 0;
    const Fault fault = ParseNumber(text, &i);
    // Past an int it is past the parameter's bounds too: they are named.
    if (fault == Fault::range || (fault == Fault::none && (i < INT_MIN || i > INT_MAX)))
      return path + ": out of range: " + ShownValue(text) + " (it takes an integer from " +
             std::to_string(integer->Lower()) + " to " + std::to_string(integer->Upper()) + ")";
    if (fault != Fault::none) return path + ": " + FaultText(fault, true) + ": " + ShownValue(text);
    *value = XJValue(static_cast<int>(i));
  } else if (dynamic_cast<QV_LOGICALPARAMETER*>(target) != nullptr) {
    if (hlx_stricmp(text.c_str(), "true") == 0 || text == "1")
      *value = XJValue(true);
    else if (hlx_stricmp(text.c_str(), "false") == 0 || text == "0")
      *value = XJValue(false);
    else
      return path + ": not a logical value: " + ShownValue(text) + " (true or false)";
  } else if (dynamic_cast<QV_STRINGPARAMETER*>(target) != nullptr) {
    *value = XJValue(text.c_str());
  } else if (auto* set = dynamic_cast<QV_Set*>(target)) {
    return ReadSetValue(set, path, text, value);
  } else {
    return path + ": " + TakesNoValue(target, top);
  }
  return "";
}

// What a refused value is told beside its refusal: a switch the values it
// takes, a number the bounds it lies outside ("": nothing).
std::string RefusalDetail(QV_Type* target, bool spec, const std::string& text, const XJValue& value) {
  std::string valid;
  if (auto* s = dynamic_cast<QV_STRINGPARAMETER*>(target); s != nullptr && !spec) {
    const QV_SetValue list = s->QV_VALIDValue();
    std::vector<std::string> values;
    for (int i = 0; i < list.SetSize(); ++i) values.emplace_back(list.String(i));
    for (const std::string& v : values) valid += (valid.empty() ? " (valid values: " : ", ") + v;
    if (const std::string nearest = NearestText(text, values); !nearest.empty()) valid += "; " + nearest;
    if (!valid.empty()) valid += ")";
  }
  auto bounds = [&](auto* p) {
    if (p != nullptr && (value.ValueType() == XJValue::kInteger || value.ValueType() == XJValue::kReal) &&
        (value.Real() < p->Lower() || value.Real() > p->Upper()))
      valid = " (outside its bounds " + NumberText(p->Lower()) + " to " + NumberText(p->Upper()) + ")";
  };
  if (!spec) {
    bounds(dynamic_cast<QV_INTEGERPARAMETER*>(target));
    bounds(dynamic_cast<QV_REALPARAMETER*>(target));
  }
  return valid;
}
}  // namespace

bool Problem::SetValue(const std::string& path, const std::string& text, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  static const std::string specSuffix = ".SPEC";
  bool spec = path.size() > specSuffix.size() &&
              hlx_stricmp(path.substr(path.size() - specSuffix.size()).c_str(), specSuffix.c_str()) == 0;
  QV_Type* target = Find(spec ? path.substr(0, path.size() - specSuffix.size()) : path);
  if (target == nullptr) return fail("no property " + ShownName(path));
  XJValue value;
  QV_VarParamProp* into = target;
  bool structural = true;
  const std::string unread = spec ? ReadSpec(target, path, text, &value, &into)
                                  : ReadOwnValue(target, m_top, path, text, &value, &structural);
  if (!unread.empty()) return fail(unread);
  QV_Value user = QV_Value::User(value);
  TakeBudgetRefusal();
  const QV_AssignStatus status = into->Assign(&user);
  if (const std::string refusal = TakeBudgetRefusal(); !refusal.empty()) return fail(path + ": " + refusal);
  if (status != QV_ASSIGNED)
    return fail(path + ": value rejected: " + ShownValue(text) + RefusalDetail(target, spec, text, value));
  if (structural) m_dirty = true;
  if (dynamic_cast<QV_INTEGERPARAMETER*>(target) != nullptr || dynamic_cast<QV_Set*>(target) != nullptr) {
    std::erase_if(m_sizesGiven, [&](const auto& given) { return given.first == path; });
    m_sizesGiven.emplace_back(path, text);
  }
  return true;
}

std::string Problem::GivenOutsideBounds(const std::vector<const QV_INTEGERPARAMETER*>& counts) const {
  // A later statement of the same assignments may have raised the bound
  // again. Below its bounds a count makes little; the models say why it is
  // refused when they set up.
  std::vector<const QV_INTEGERPARAMETER*> above;
  for (const QV_INTEGERPARAMETER* count : counts)
    if (count->v() > count->Upper()) above.push_back(count);
  if (above.empty()) return "";
  // The first given, by the path and the text its user gave (a global
  // structure's member by the user of the problem it is built for).
  const Problem& user = m_builtFor != nullptr ? *m_builtFor : *this;
  const auto refused = [](const std::string& path, const std::string& text, const QV_INTEGERPARAMETER& count) {
    return path + ": value rejected: " + ShownValue(text) + " (outside its bounds " + std::to_string(count.Lower()) + " to " +
           std::to_string(count.Upper()) + ", refused before anything is made of it)";
  };
  for (const auto& [path, text] : user.m_sizesGiven) {
    const QV_Type* found = user.Find(path);
    const auto at = std::find_if(above.begin(), above.end(), [&](const QV_Type* count) { return count == found; });
    if (at != above.end()) return refused(path, text, **at);
  }
  return refused(PathOf(above.front(), m_top), std::to_string(above.front()->v()), *above.front());
}

// A refusal of the budget, with the counts and sets given that made it.
// Values given alike to every element of arrays (each reaction model's
// ICFG=1) are named once, their keys as "*", with their number.
std::string Problem::BudgetFailure(const std::string& where, const std::string& refusal) const {
  std::vector<std::pair<std::string, std::size_t>> alike;  // PATH(*)=VALUE, how many
  for (const auto& [path, value] : m_sizesGiven) {
    std::string pattern;
    int depth = 0;
    for (const char c : path) {
      if (c == ')') --depth;
      if (depth == 0) pattern += c;
      if (c == '(' && depth++ == 0) pattern += '*';
    }
    // A long value cut after 100 characters, never within one (a byte
    // that continues a UTF-8 sequence is no character's start).
    std::size_t cut = 0;
    for (int characters = 0; cut < value.size() && characters <= 100; ++cut)
      if ((static_cast<unsigned char>(value[cut]) & 0xC0) != 0x80 && ++characters > 100) break;
    pattern += "=" + (cut < value.size() ? value.substr(0, cut) + "..." : value);
    const auto found = std::find_if(alike.begin(), alike.end(), [&](const auto& a) { return a.first == pattern; });
    if (found != alike.end())
      ++found->second;
    else
      alike.emplace_back(pattern, 1);
  }
  std::string given;
  for (const auto& [pattern, count] : alike)
    given += (given.empty() ? " (given " : ", ") + pattern + (count > 1 ? " (" + std::to_string(count) + " of them)" : "");
  return where + refusal + (given.empty() ? "" : given + ")");
}

bool Problem::ConnectPort(const std::string& path, std::string* error) {
  auto* port = dynamic_cast<QV_PortType*>(Find(path));
  if (port == nullptr) {
    if (error != nullptr) {
      std::vector<std::string> ports;
      EachBelow(m_top, [&](QV_Type* child) {
        if (dynamic_cast<QV_PortType*>(child) != nullptr) ports.push_back(PathOf(child, m_top));
      });
      const std::string nearest = NearestText(path, ports);
      std::string all;
      for (const std::string& p : ports) all += (all.empty() ? "" : ", ") + p;
      *error = "no port " + ShownName(path) + " (" + (nearest.empty() ? "" : nearest + "; ") +
               (ports.empty() ? std::string("the instance has no ports") : "the ports: " + all) + ")";
    }
    return false;
  }
  port->Connect();
  m_dirty = true;
  return true;
}

bool Problem::ConnectVariable(const std::string& path, bool asOutput, std::string* error) {
  auto* v = dynamic_cast<QV_REALVARIABLE*>(Find(path));
  if (v == nullptr || dynamic_cast<QV_Derivative*>(v) != nullptr) {
    if (error != nullptr) *error = "no variable " + ShownName(path);
    return false;
  }
  v->Connect(asOutput);
  m_dirty = true;
  return true;
}

}  // namespace hlx
