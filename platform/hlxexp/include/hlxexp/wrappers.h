// Reference wrappers of the host: links to a property of an enclosing model
// (externals) and replaceable slots with a default instance (virtuals).
//
// Host rules (stand-in engine):
// - An external is linked either explicitly (Bind) or, on first use, by
//   name: the host walks up from the external's owner and takes the first
//   enclosing container's property of the same name that is not the
//   external itself, whose identity (QV_DefaultDESCRIPTION, or the kind
//   identity of a variable) equals the wrapper's ExternalTypeName and which
//   the wrapper takes as its target (ExternalTargetFits: the model library's
//   wrapper of a class takes an object of that class or one derived from it,
//   so an array of a derived type where an array of its base is asked for,
//   and no array of another type). Unbound, ExternalLink answers null, and a
//   model's set-up that needs it names the link ("its link Z has no target
//   in an enclosing model").
// - A virtual answers VirtualLink with its current instance; when it has
//   none it makes one with NewDefaultVirtual and keeps it. A virtual owns the
//   instances it made and releases them when it is destroyed or replaced.
// - The instance stands in the slot's place: its owner is the slot's owner
//   and its name the slot's, so paths read through the slot ("IRXNMODEL.T",
//   "IRXNCFGMODEL(1).MWS(A)"), the host walks it as the slot's one
//   contained object (a walk makes the default instance), and the links of
//   the models inside it look for their targets above the slot's owner. A
//   link whose name finds a slot takes the slot's instance as its
//   candidate, so a link to an array reaches the array a slot holds.
#pragma once

#include "hlxexp/api.h"
#include "hlxexp/parameter.h"
#include "hlxexp/type.h"

class HLXEXP_API QV_ExternalBase : public QV_Containable {
 public:
  explicit QV_ExternalBase(QV_Containable* container);
  QV_ExternalBase(const QV_ExternalBase& other);
  QV_ExternalBase& operator=(const QV_ExternalBase& other);
  ~QV_ExternalBase() override;

  const char* KindName() const override { return "External"; }
  // Registers the link under its owner, as the owner's global links are
  // (named, owned, not one of the owner's properties); returns the link.
  QV_ExternalBase* AddProperty(QV_Containable* owner, const char* name, const char* description,
                               QV_Direction direction, bool flag);
  QV_Type* ExternalLink() const;
  void Bind(QV_Type* target) { m_link = target; }
  virtual const char* ExternalTypeName() const { return ""; }
  // Whether the link takes candidate, a property of its name and identity,
  // as its target (every one, unless the wrapper says otherwise).
  virtual bool ExternalTargetFits(const QV_Type* candidate) const;

 private:
  QV_Containable* m_container;
  mutable QV_Type* m_link = nullptr;
};

class HLXEXP_API QV_VirtualBase : public QV_STRINGPARAMETER {
 public:
  explicit QV_VirtualBase(QV_Type* type);
  QV_VirtualBase& operator=(const QV_VirtualBase& other);
  ~QV_VirtualBase() override;

  const char* KindName() const override { return "Virtual"; }
  QV_Type* VirtualLink();
  // Puts another instance in the slot (the slot takes one reference).
  void Replace(QV_Type* instance);
  // The instance's property of that name (through the slot, as a path reads).
  QV_Type* FindProperty(const char* name) override;
  // The instance, made if there is none yet (none when memory is short).
  std::vector<QV_Type*> ContainedObjects() const override;
  // Whether the slot failed to make an instance since the mark was cleared
  // (the next build fails then, even where a later attempt made one, and
  // clears it).
  bool LacksInstance() const { return m_lacksInstance; }
  void ClearLacksInstance() { m_lacksInstance = false; }
  virtual QV_Type* NewDefaultVirtual() { return nullptr; }
  virtual const char* VirtualBaseType() const { return ""; }

 private:
  void Drop();
  void Place();
  QV_Type* m_instance;
  bool m_owned = false;
  bool m_lacksInstance = false;
};
