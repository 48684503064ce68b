// The host's object chain that every property of a model stands on:
// IUnknown, IDispatch, QV_PtrVectorObject, QV_Update, QV_Containable,
// QV_VarParamProp, QV_Type.
//
// Host rules (stand-in engine):
// - Reference counts start at 0. Release() that brings the count to 0
//   destroys the object with a virtual delete, so the most derived class's
//   own operator delete gives the memory back. Objects held by value as
//   members are never released.
// - Every object of the chain comes from the host allocator: IUnknown's
//   class-level allocation operators (hlxexp/memory.h) take the block from
//   MyAllocate and give it back to MyFree, unless a class declares its own.
// - AddProperty registers the object as the next property of its owner, in
//   call order, and records name, description and direction. Names are
//   looked up ignoring case. Registering a second property of the same name
//   on one owner replaces the lookup entry but keeps both in the list.
// - Direction codes: 0 none, 4 input, 8 output.
// - PortCount and GetPort walk the ports an object is or holds: an object
//   that is no port and holds none counts 0 and answers null. GetPort takes
//   one off the index for each port it passes and answers the port at
//   which the index was 0.
// - Which assignment prevails (QV_VarParamProp::Assign). A user's value
//   replaces anything, and no model assignment replaces it until it is
//   retracted. A model assignment carries (context, level, statement): one
//   of a newer context (a later assignment pass) replaces any model value;
//   within one context, it replaces the value unless that value was
//   assigned at a higher level (a derived type's statements at level L
//   prevail over its base's at L - 1, whichever runs last); at equal levels
//   the later assignment prevails. A refused value changes nothing.
//   A default value (QV_Value::IsDefault) assigned to a property that takes
//   default values (a real variable) while it holds its default value (no
//   assignment recorded, not set by the user) moves the value and records
//   no assignment: the property still holds a default value.
// - Structure changes. A value assigned to anything but a real variable or
//   its bounds (a parameter, a set, a specification) may change which
//   equations a model has: each such assignment counts one change on the
//   root of the object's owner chain (StructureChanges). A problem notes the
//   count of its top model when it is built and builds again before the
//   next evaluation when the count has moved (session.h). A specification
//   counts on its variable's chain.
// - An external (a link to a property of an enclosing model) is registered
//   with AddExternalToContainer: it gets its name and owner but is not one of
//   the owner's properties.
// - Externals map. A container may tell the host that a link of its
//   contents is known above it by another name (ExternalsMap): an array
//   over sensors of a stream passes "TSTREAM", and a sensor's link TSTREAM
//   then finds the stream's T (array.h). Other containers take no map.
#pragma once

#include <string>
#include <vector>

#include "hlxexp/api.h"
#include "hlxexp/memory.h"

class QV_Value;
class QV_Containable;
class QV_Type;

enum QV_Direction : int {
  QV_DIRNONE = 0,
  QV_DIRINPUT = 4,
  QV_DIROUTPUT = 8,
};

// The host's port type code handed to a port after registration.
enum QV_HostPortType : int {
  QV_HOSTPORTNONE = 0,
  QV_HOSTPORTMATERIAL = 1,
  QV_HOSTPORTENERGY = 2,
};

// QV_ASSIGNINCOMPLETE: the value was taken, but an array dimensioned over
// the set assigned could not make every element (memory short); it tries
// again when it next follows its sets.
enum QV_AssignStatus : int {
  QV_ASSIGNED = 0,
  QV_ASSIGNIGNORED = 1,
  QV_ASSIGNREJECTED = -1,
  QV_ASSIGNINCOMPLETE = -2,
};

class HLXEXP_API IUnknown {
 public:
  virtual long QueryInterface(const char* iid, void** out);
  virtual unsigned long AddRef() { return ++m_refs; }
  virtual unsigned long Release();
  HLX_HOST_ALLOCATION_OPERATORS

 protected:
  IUnknown() = default;
  IUnknown(const IUnknown&) {}
  IUnknown& operator=(const IUnknown&) { return *this; }
  virtual ~IUnknown();

 private:
  unsigned long m_refs = 0;
};

class HLXEXP_API IDispatch : public IUnknown {
 public:
  virtual int GetTypeInfoCount() { return 0; }
};

class HLXEXP_API QV_PtrVectorObject : public IDispatch {};
class HLXEXP_API QV_Update : public QV_PtrVectorObject {};

class HLXEXP_API QV_Containable : public QV_Update {
 public:
  QV_Containable();
  QV_Containable(const QV_Containable& other);
  QV_Containable& operator=(const QV_Containable& other);
  ~QV_Containable() override;

  // Identity as a property of its owner.
  const char* Name() const { return m_name.c_str(); }
  const char* Description() const { return m_description.c_str(); }
  // Whether it was registered with a description (a null one reads "").
  bool HasDescription() const { return m_hasDescription; }
  QV_Containable* Owner() const { return m_owner; }
  bool IsRegistered() const { return m_registered; }
  // Dotted path from the top object ("IN_WS.W"); an element of an array
  // is written with its key after the array's name ("X(A).W").
  std::string Path() const;
  virtual bool IsAnArray() const { return false; }
  // Changes of structure counted on this object as the root of an owner
  // chain (see the header comment).
  unsigned long StructureChanges() const { return m_structureChanges; }
  // A part held by holder without being its property (a specification)
  // counts its structure changes on holder's chain.
  void SetHolder(QV_Containable* holder) { m_holder = holder; }
  // Counts one structure change on the root of the owner chain.
  void CountStructureChange();

  // Properties held by this object, in registration order.
  virtual bool AddPropertyToContainer(QV_Type* property);
  // Registers a link to a property of an enclosing model under a name.
  void AddExternalToContainer(const char* name, QV_Containable* external);
  virtual QV_Type* FindProperty(const char* name);
  virtual std::vector<QV_Type*> ContainedObjects() const { return {}; }
  // Names under which links of the contents are found above this object
  // (see the header comment); ignored here.
  virtual void ExternalsMap(const char* map);
  // The name under which a link named name, of an object below, is looked
  // for above this object: name itself unless the map renames it.
  virtual const char* MappedExternal(const char* name) const { return name; }

  // Kind name the host prints for the object ("RealVariable", "Port" ...).
  virtual const char* KindName() const { return "Object"; }

  // Puts this object in a replaceable slot's place: it stands under the
  // slot's owner by the slot's name, as the slot's property would.
  void StandIn(const QV_Containable& slot);

 protected:
  friend class QV_Type;
  QV_Containable* m_owner = nullptr;
  // The object whose owner chain an unregistered part (a specification)
  // counts its structure changes on.
  QV_Containable* m_holder = nullptr;
  unsigned long m_structureChanges = 0;
  std::string m_name;
  std::string m_description;
  bool m_hasDescription = false;
  bool m_registered = false;
};

// Anything that a value can be assigned to.
class HLXEXP_API QV_VarParamProp : public QV_Containable {
 public:
  // Applies a value under the rule of the header comment; answers
  // QV_ASSIGNIGNORED when an earlier assignment prevails.
  QV_AssignStatus Assign(const QV_Value* value);
  // Identity of the assignment that set the current value.
  bool IsUserAssigned() const { return m_userAssigned; }
  int AssignedStatement() const { return m_statement; }
  unsigned int AssignedContext() const { return m_context; }
  unsigned int AssignedLevel() const { return m_level; }
  int AssignmentCount() const { return m_assignments; }
  // The host's own: applies a value whatever assignment came before (an
  // internal index set's value); a refused value changes nothing.
  QV_AssignStatus AssignAlways(const QV_Value* value);
  // Forgets that the user set the value, so model assignments apply again.
  void RetractUserAssignment() { m_userAssigned = false; }

 protected:
  // Stores the value; answers QV_ASSIGNREJECTED for a value of the wrong kind.
  virtual QV_AssignStatus ApplyValue(const QV_Value& value);
  // Whether a default value moves the value while it is a default (above).
  virtual bool TakesDefaultValues() const { return false; }
  // Whether an assigned value can change a model's equations (above).
  virtual bool SelectsStructure() const { return true; }

 private:
  bool m_userAssigned = false;
  int m_statement = 0;
  unsigned int m_context = 0;
  unsigned int m_level = 0;
  int m_assignments = 0;
};

class HLXEXP_API QV_Type : public QV_VarParamProp {
 public:
  QV_Type();
  QV_Type(const QV_Type& other);
  QV_Type& operator=(const QV_Type& other);
  ~QV_Type() override;

  // Registers this object as a property of owner; returns this object.
  QV_Type* AddProperty(QV_Containable* owner, const char* name, const char* description,
                       QV_Direction direction, bool flag);

  virtual const char* QV_DefaultDESCRIPTION() const { return ""; }
  virtual bool ContainerDerivesFrom(const char* identity);
  virtual void SetDims();

  virtual void SetDirection(QV_Direction direction) { m_direction = direction; }
  virtual QV_Direction Direction() const { return m_direction; }
  virtual bool IsToBeExported() const { return m_toBeExported; }
  virtual void UnsetIsToBeExported() { m_toBeExported = false; }
  virtual void HostPortType(QV_HostPortType code);
  virtual QV_HostPortType HostPortType() const { return m_hostPortType; }
  int HostPortTypeCalls() const { return m_hostPortTypeCalls; }

  virtual int PortCount(bool flag) const;
  virtual QV_Type* GetPort(int& index, bool flag);

 private:
  QV_Direction m_direction = QV_DIRNONE;
  QV_HostPortType m_hostPortType = QV_HOSTPORTNONE;
  int m_hostPortTypeCalls = 0;
  bool m_toBeExported = true;
};

// Case-insensitive comparison as the host's C run time does it (0 when
// equal); a null text reads as the empty text.
HLXEXP_API int hlx_stricmp(const char* a, const char* b);
