// Global structures of the host: named structure instances kept outside any
// one model (a reaction-set configuration, a chemistry), reached from a
// model through a structure reference (QV_GlobalStructureRefBase).
//
// Host rules (stand-in engine):
// - A global structure is made by the host (hlx::AddGlobalStructure, from a
//   library's factory) under a name, compared ignoring case; the host keeps
//   one reference until hlx::ReleaseGlobalStructures. A name is taken once.
// - A reference is a string parameter whose value names the global it
//   follows. Dereference answers that global when it exists and the
//   reference's CheckCompatibleStructureType accepts it. Otherwise (an empty
//   name, a name of no global, a global of another type) it answers the
//   reference's placeholder: an instance the reference makes once through
//   CreateDummyInstance and keeps (one reference) until it is destroyed, so
//   a model can always size and walk its members. A name whose last part is
//   "<none>" (an option naming nothing, "Chemistry.<none>") is followed as
//   an empty one, unreported, where no global has it. Another name that
//   finds no global, or a global the reference refuses, is reported once
//   per reference and name on standard error, naming the model, the
//   reference and the cause; the host keeps the reports
//   (hlx::StructureReports). Dereference answers null only when even the
//   placeholder cannot be made (memory short); the build of a problem that
//   holds the reference then fails, naming it.
// - The instance that Dereference answers remembers the reference it was
//   reached through. Its QV_StructureType::v() answers that reference (the
//   name it follows), and QV_StructureType::Assign assigns to that
//   reference: an assignment through a reference rebinds the reference and
//   never renames the shared instance. Reached through no reference,
//   v() answers an empty name and Assign refuses.
// - A problem (session.h) dimensions and assigns every global structure
//   before its own models, in rounds as it does its own, and builds again
//   when a member of a global structure changes structure.
#pragma once

#include <string>
#include <vector>

#include "hlxexp/api.h"
#include "hlxexp/model.h"
#include "hlxexp/parameter.h"

class HLXEXP_API QV_GlobalStructureRefBase : public QV_STRINGPARAMETER {
 public:
  explicit QV_GlobalStructureRefBase(QV_ModelType* model);
  QV_GlobalStructureRefBase& operator=(const QV_GlobalStructureRefBase& other);
  ~QV_GlobalStructureRefBase() override;

  const char* KindName() const override { return "StructureReference"; }
  // Registers the reference as a property of its owner (a string parameter
  // a user sets to a global's name); returns the reference.
  QV_GlobalStructureRefBase* AddProperty(QV_Containable* owner, const char* name, const char* description,
                                         QV_Direction direction, bool flag);
  // The global the name names, or the placeholder (see the header comment).
  QV_ModelType* Dereference();
  // Whether Dereference answered the named global (not the placeholder).
  bool IsBound();
  // Whether a Dereference answered null (no placeholder could be made)
  // since the host last cleared it; a problem clears it when a build
  // begins and fails the build when a reference below its top is so after
  // a dimensioning.
  bool LacksInstance() const { return m_lacksInstance; }
  void ClearLacksInstance() { m_lacksInstance = false; }
  // A new, unreferenced instance of the reference's type, or null.
  virtual QV_ModelType* CreateDummyInstance() { return nullptr; }
  // Whether candidate is of the reference's type or derived from it.
  virtual bool CheckCompatibleStructureType(QV_ModelType* candidate);

 private:
  QV_ModelType* Placeholder();
  void Report(const std::string& cause);
  QV_ModelType* m_model;
  QV_ModelType* m_placeholder = nullptr;
  std::string m_reported;  // the name last reported
  bool m_lacksInstance = false;
};

namespace hlx {
struct GlobalStructureEntry {
  std::string name;
  QV_ModelType* instance;
};
// Makes instance the global structure of name, taking one reference; false
// (nothing taken) for an empty name, a null instance or a name in use.
HLXEXP_API bool AddGlobalStructure(const char* name, QV_ModelType* instance);
// The global structure of a name, or null.
HLXEXP_API QV_ModelType* FindGlobalStructure(const char* name);
HLXEXP_API std::vector<GlobalStructureEntry> GlobalStructures();
// Gives back the host's reference of every global structure.
HLXEXP_API void ReleaseGlobalStructures();
// The reports of references that found no global, oldest first (kept
// until ReleaseGlobalStructures).
HLXEXP_API std::vector<std::string> StructureReports();
}  // namespace hlx
