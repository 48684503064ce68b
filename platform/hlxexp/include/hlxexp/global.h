// Global parameters of the host: named values kept outside any one model,
// reached from a model through a link (QV_GlobalBase).
//
// Host rules (stand-in engine):
// - Globals are shared by name, compared ignoring case: every link of one
//   name, in whatever model, resolves to the same object, so a value set
//   through one link is seen through every other.
// - GlobalLink answers the global of the link's registered name. The first
//   link of a name to resolve makes the global through its own
//   NewDefaultGlobal; the host keeps it (one reference) until
//   hlx::ReleaseGlobals. A link not registered, or whose NewDefaultGlobal
//   answers null, resolves to null (and a later call tries again).
// - Every link of one name must be of one type (the global's type); the host
//   does not check it.
// - Values given to a global follow the assignment rule of every property
//   (type.h): several models assigning one global in one pass leave the
//   value of the highest level, the last of equal levels.
// - A host holds the globals of a model before it builds it: a problem
//   makes those that the links in its instance name when it first builds,
//   or first finds a global by name (session.h), whichever comes first, so
//   a value given to one before the first build is in force when the
//   models' first assignments read it. The links of sub-models that a build
//   makes resolve when first read.
// - A link is registered with AddProperty: it gets its name, description and
//   owner (like an external, it is none of the owner's properties), and the
//   owner lists it among its global links (GlobalLinks, in registration
//   order).
#pragma once

#include <string>
#include <vector>

#include "hlxexp/api.h"
#include "hlxexp/type.h"

class HLXEXP_API QV_GlobalBase : public QV_Containable {
 public:
  explicit QV_GlobalBase(QV_Containable* container);
  QV_GlobalBase& operator=(const QV_GlobalBase& other);
  ~QV_GlobalBase() override;

  const char* KindName() const override { return "Global"; }
  QV_GlobalBase* AddProperty(QV_Containable* owner, const char* name, const char* description,
                             QV_Direction direction, bool flag);
  QV_Type* GlobalLink() const;
  // A new object of the global's type for the host, or null.
  virtual QV_Type* NewDefaultGlobal() { return nullptr; }

 private:
  // Kept for the host: the model the link belongs to.
  [[maybe_unused]] QV_Containable* m_container;
};

namespace hlx {
// The global of a name, or null when none has been made.
HLXEXP_API QV_Type* FindGlobal(const char* name);
// The globals in the order they were made, with their names.
struct GlobalEntry {
  std::string name;
  QV_Type* global;
};
HLXEXP_API std::vector<GlobalEntry> Globals();
// Gives back the host's reference of every global (before the library that
// made them is unloaded).
HLXEXP_API void ReleaseGlobals();
// The global links registered on an owner, in registration order.
HLXEXP_API std::vector<QV_GlobalBase*> GlobalLinks(const QV_Containable* owner);
}  // namespace hlx
