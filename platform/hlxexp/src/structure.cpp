/*
 * Lets a string-valued reference name a globally registered structure and follow that name to the
 * structure's instance. Dereference looks the name up, checks the type and, if either step fails,
 * falls back to a placeholder that the reference makes once and keeps. The structure reached
 * remembers the reference as its way in, and reads its text and takes assignments through it. The
 * list of structures and the list of report lines are shared by the whole process. Both the list
 * and a reference's placeholder hold counted references, so each AddRef here is paired with a
 * later Release.
 */
#include "hlxexp/structure.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <typeinfo>

#include "hlxexp/array.h"
#include "hlxexp/budget.h"

#include "hlxexp/messages.h"
#include "hlxexp/value.h"
#include "internal.h"

namespace {
// Kept in order of registration. Each entry owns one reference to its instance.
std::vector<hlx::GlobalStructureEntry>& Registry() {
  static std::vector<hlx::GlobalStructureEntry> structures;
  return structures;
}
std::vector<std::string>& Reports() {
  static std::vector<std::string> reports;
  return reports;
}
// Forgets reference wherever an instance remembers it.
void Forget(QV_GlobalStructureRefBase* reference, QV_ModelType* placeholder) {
  // Only a structure whose Via() is this very reference is cleared. One since reached through
  // another reference keeps that newer link.
  auto forget = [&](QV_ModelType* m) {
    if (auto* s = dynamic_cast<QV_StructureType*>(m); s != nullptr && s->Via() == reference)
      s->ReachedThrough(nullptr);
  };
  for (auto& e : Registry()) forget(e.instance);
  if (placeholder != nullptr) forget(placeholder);
}
}  // namespace

QV_StructureType::~QV_StructureType() = default;

const QV_STRINGPARAMETER& QV_StructureType::v() const {
  static const QV_STRINGPARAMETER none(true);
  return m_via != nullptr ? static_cast<const QV_STRINGPARAMETER&>(*m_via) : none;
}

// The qualified call runs the precedence rules of QV_VarParamProp::Assign even if the reference's
// class declares its own Assign. A structure not reached through any reference rejects the value.
QV_AssignStatus QV_StructureType::Assign(const QV_Value* value) {
  return m_via != nullptr ? m_via->QV_VarParamProp::Assign(value) : QV_ASSIGNREJECTED;
}

QV_GlobalStructureRefBase::QV_GlobalStructureRefBase(QV_ModelType* model)
    : QV_STRINGPARAMETER(false), m_model(model) {
  InitializeSystemAttributes();
}
// Copies only the string parameter part. Model, placeholder and last reported name stay with this
// object; sharing the placeholder pointer would release it twice.
QV_GlobalStructureRefBase& QV_GlobalStructureRefBase::operator=(const QV_GlobalStructureRefBase& other) {
  QV_STRINGPARAMETER::operator=(other);
  return *this;
}
QV_GlobalStructureRefBase::~QV_GlobalStructureRefBase() {
  // Must come before the Release, which may delete the placeholder that Forget still examines.
  // Registered instances can outlive this reference and would otherwise keep a dangling link to
  // it.
  Forget(this, m_placeholder);
  if (m_placeholder != nullptr) m_placeholder->Release();
}

QV_GlobalStructureRefBase* QV_GlobalStructureRefBase::AddProperty(QV_Containable* owner, const char* name,
                                                                  const char* description, QV_Direction direction,
                                                                  bool flag) {
  QV_Type::AddProperty(owner, name, description, direction, flag);
  // A model given to the constructor wins. Otherwise the owner is used if it is a model, and if
  // not, m_model stays null.
  if (m_model == nullptr) m_model = dynamic_cast<QV_ModelType*>(owner);
  return this;
}

// The base matches no structure, so a derived class must override this before a name can bind.
bool QV_GlobalStructureRefBase::CheckCompatibleStructureType(QV_ModelType*) { return false; }

void QV_GlobalStructureRefBase::Report(const std::string& cause) {
  const std::string name = String();
  // The owner's path, or its type's name for the top (the identity's
  // first word after the kind, without its version).
  const std::string path = m_model != nullptr ? m_model->Path() : std::string();
  std::string owner = path;
  if (owner.empty() && m_model != nullptr) {
    // For an identity such as "Model Pump\t1", first is 6 and the tab is at 10, so the owner
    // becomes "Pump". Without a space, find gives npos, which wraps to 0 when 1 is added, and the
    // text is taken from its start.
    const std::string identity = m_model->QV_DefaultDESCRIPTION();
    const std::size_t first = identity.find(' ') + 1;
    owner = identity.substr(first, identity.find_first_of("\t ", first) - first);
  }
  std::string line = "Structure reference " + std::string(Name()) + " of " + (owner.empty() ? "a model" : owner) +
                     ": " + cause + "; it follows a placeholder with its type's defaults";
  // One message per reference name and cause, under the instance, counted
  // once per reference however often each is followed: a count that makes
  // a thousand references to a missing structure says so on one line.
  hlx::ReportOnceEach(hlx::Severity::Warning, "",
                      "Structure reference " + std::string(Name()) + ": " + cause +
                          "; each reference so named follows a placeholder with its type's defaults",
                      (path.empty() ? owner : path) + "." + Name(), "references");
  // Following the same bad name again adds no second line to Reports, while a changed name does.
  if (m_reported == name) return;
  m_reported = name;
  Reports().push_back(line);
}

// Made on first need and then reused. A refusal or a failed creation leaves the pointer null, so
// the next call tries again.
QV_ModelType* QV_GlobalStructureRefBase::Placeholder() {
  if (m_placeholder == nullptr) {
    // What the last placeholder of the reference's class made: a model
    // with a reference in each of many elements is refused at the budget
    // before the placeholders are made.
    static std::map<std::string, long> made;
    // typeid of the dereferenced object gives its dynamic class, so each derived reference class
    // has its own measured cost.
    const std::string kind = typeid(*this).name();
    const auto known = made.find(kind);
    if (!hlx::MakeWithinBudget(*this, "the placeholder of the structure reference",
                               known != made.end() ? known->second : 1))
      return nullptr;
    // The rise in live properties across the creation is the cost used for the next reference of
    // this class. The first one is estimated at 1, and a smaller measurement is raised to 1.
    const long before = hlx::LiveProperties();
    m_placeholder = CreateDummyInstance();
    if (m_placeholder != nullptr) {
      m_placeholder->AddRef();
      made[kind] = std::max(1L, hlx::LiveProperties() - before);
    }
  }
  return m_placeholder;
}

// Returns the registered structure if it fits, else the placeholder, and null only when no
// placeholder could be had. An empty name goes to the placeholder without a report.
QV_ModelType* QV_GlobalStructureRefBase::Dereference() {
  const std::string name = String();
  QV_ModelType* target = nullptr;
  if (!name.empty()) {
    QV_ModelType* global = hlx::FindGlobalStructure(name.c_str());
    // A name whose last part is "<none>" (an option naming nothing) is unreported.
    const std::size_t dot = name.rfind('.');
    if (global == nullptr) {
      if (hlx_stricmp(name.c_str() + (dot == std::string::npos ? 0 : dot + 1), "<none>") != 0)
        Report("no global structure is named \"" + name + "\"");
    } else if (!CheckCompatibleStructureType(global))
      Report("the global structure \"" + name + "\" is a " + global->QV_DefaultDESCRIPTION() +
             ", not of the reference's type");
    else
      target = global;
  }
  // Taken before Placeholder so that a null result can be told apart: if the count has risen, the
  // budget refused it; if not, the creation itself gave nothing and is noted as a shortage.
  const long refusals = hlx::BudgetRefusals();
  if (target == nullptr) target = Placeholder();
  if (target == nullptr && hlx::BudgetRefusals() == refusals) {
    m_lacksInstance = true;
    hlx::NoteShortage("the placeholder of the structure reference ", Name());
  }
  // A structure shared by several references remembers the last one followed, so this is set on
  // every call.
  if (auto* s = dynamic_cast<QV_StructureType*>(target)) s->ReachedThrough(this);
  return target;
}

// Answers by the same lookup and type check as Dereference, but makes no placeholder, reports
// nothing and leaves the structure's link alone.
bool QV_GlobalStructureRefBase::IsBound() {
  const std::string name = String();
  QV_ModelType* global = name.empty() ? nullptr : hlx::FindGlobalStructure(name.c_str());
  return global != nullptr && CheckCompatibleStructureType(global);
}

namespace hlx {
// Names are unique without regard to case, and the first registration wins. A refused call takes
// no reference, so the caller's count is unchanged.
bool AddGlobalStructure(const char* name, QV_ModelType* instance) {
  if (name == nullptr || *name == '\0' || instance == nullptr || FindGlobalStructure(name) != nullptr) return false;
  Registry().push_back(GlobalStructureEntry{name, instance});
  instance->AddRef();
  return true;
}

// Returns a borrowed pointer: no reference is added for the caller.
QV_ModelType* FindGlobalStructure(const char* name) {
  if (name == nullptr) return nullptr;
  for (const GlobalStructureEntry& e : Registry())
    if (hlx_stricmp(e.name.c_str(), name) == 0) return e.instance;
  return nullptr;
}

std::vector<GlobalStructureEntry> GlobalStructures() { return Registry(); }

void ReleaseGlobalStructures() {
  std::vector<GlobalStructureEntry> structures;
  // Emptied before any Release, because a destructor run by one may call Forget, which walks the
  // registry and would meet instances already deleted.
  structures.swap(Registry());
  Reports().clear();
  for (GlobalStructureEntry& e : structures) e.instance->Release();
}

std::vector<std::string> StructureReports() { return Reports(); }
}  // namespace hlx
