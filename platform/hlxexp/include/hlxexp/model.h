// Containers of the host: models, streams, ports and structures, with the
// equation bookkeeping the model libraries call into.
//
// Host rules (stand-in engine), where the protocol leaves the host open:
// - Groups. m_stLastGroup is the last group number in use in the problem
//   being set up; the host resets it to 0 before a set-up pass over all
//   models. SetGroupLimits(g) opens group g, or extends it when it is open
//   already: a type may call it once per group or once per equation
//   instance. It raises m_stLastGroup to g when g is higher. A group
//   belongs to the model that opened it. The sizes of a group are what the
//   model registers in it, not the number of SetGroupLimits calls: its
//   equations are those JacPattern registers with AddEquation, its entries
//   the pattern entries of their variable terms.
// - Non-zero tally. m_NZTally counts the entries the model registered in
//   its last SetUpEquations: AddNonZero adds one, and the model adds the
//   count of each procedure call itself. JacPattern must describe exactly
//   as many pattern entries.
// - Entries that are no unknown. A term may be a parameter, a global, a
//   member of a global structure (AddNonZero and AddTerm with the object) or
//   the current member of an integer loop (AddNonZero and AddTerm with the
//   loop's iterator). Each is a pattern entry like any other, with a Jacobian
//   value at its place; its column is the object's column when the object
//   lies below the problem's top model and -1 otherwise (a global, a
//   structure member, a loop index). A loop index stands in the expression as
//   its integer value at the time it was described. The problem keeps, for
//   every entry, the object or the loop value it stands for (EntryTerms).
// - Run-time alternatives. In SetUpEquations, AddConditional closes a branch
//   and records where its entries end (counted from the model's first entry,
//   by the tally); each branch keeps its own entries, so the group holds the
//   entries of both, first branch first. In JacPattern the branches share
//   their equations: AddEquation after the count was reset overwrites the
//   record at that index. The host keeps both trees of a shared equation and
//   evaluates the one the alternative's condition selects (the first while it
//   holds); a row that only the other branch has evaluates to 0.
// - ContainsGroup(g) is nonzero for 0 and for every group opened by this
//   model since its last set-up began.
// - AddEqnsInGroup and AddNZsandProcsInGroup advance a position by the
//   equations and entries of a group; for a group unknown to the model they
//   leave it unchanged.
// - SetConditionalNZCount(values, pos) moves pos to the end of the branch
//   just closed, so the next branch starts at its own place; entries of a
//   branch not written stay 0. The host finds the branch by walking the
//   model's branches in order: BeginEvaluation starts the walk, each call
//   takes the next branch, and AddNZsandProcsInGroup passes the branches of
//   a skipped group.
// - Expressions. ResetExpressions forgets the model's equations.
//   AddEquation registers one equation at index count under its label and
//   group and raises the count; equation index i of AddOp and AddTerm is the
//   position in the model's own list. AddTerm of a variable appends its
//   pattern entry at the cursors (row: the model's first row + i; column:
//   the variable's column) and advances both; when the pattern buffer the
//   host gave is full the entry is counted as an overflow and the cursors
//   stay. AddCondExpress(start, label, flag) opens the condition of the
//   alternative whose first branch starts at equation start (the equations
//   registered since are its first branch); every node up to EndCondExpress
//   belongs to the condition, and its variables are not entries.
// - Nested alternatives. A branch may hold an alternative of its own; the
//   depth passed to AddCondExpress (1 outermost) tells the nesting. Each
//   branch, a branch holding an alternative included, is closed by one
//   AddConditional (SetConditionalNZCount in Jacobian); a condition is
//   described after its first branch's close. The host evaluates an
//   equation by the tree of the branch whose conditions hold, from the
//   outermost in (0 when no branch of it holds there).
// - The model's equation count is what it last passed to SetLocalEqnCount.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hlxexp/api.h"
#include "hlxexp/type.h"

class QV_VarParam;
class QV_Set;
class QV_PortType;
class QV_ModelType;
class QV_ProcedureType;
class QV_ExternalBase;
class QV_SetIter;
class QV_IntegerSetIter;
class QV_ProcedureEquationType;

// Operator codes of prefix expressions.
enum EOp : int {
  EOp_End = 0,
  EOp_Value = 1,
  EOp_And = 5,
  EOp_Or = 6,
  EOp_Equal = 8,
  EOp_Greater = 9,
  EOp_Less = 10,
  EOp_GreaterEqual = 11,
  EOp_LessEqual = 12,
  EOp_NotEqual = 13,
  EOp_Negate = 15,
  EOp_Round = 17,
  EOp_Int = 18,
  EOp_Plus = 19,
  EOp_Minus = 20,
  EOp_Times = 21,
  EOp_Divide = 22,
  EOp_Power = 24,
  EOp_Sqrt = 35,
  EOp_Exp = 36,
  EOp_Ln = 37,
  EOp_Abs = 39,
  EOp_Square = 40,
  EOp_Sum = 44,
  EOp_Product = 45,
  EOp_MaxList = 46,
  EOp_MinList = 47,
  EOp_Time = 55,
  EOp_Delay = 57,
  EOp_Max = 98,
  EOp_Min = 99,
};

// The host's record of one equation (opaque to model libraries).
struct QV_EquationType;

namespace hlx {
// One node of a recorded prefix expression.
struct ExprNode {
  // Index: the current member of an integer loop, held in `integer`.
  enum Kind { Op, Variable, Integer, Real, Text, Index } kind;
  int code = 0;
  const QV_VarParam* variable = nullptr;
  int integer = 0;
  double real = 0.0;
  std::string text;  // a Text node's text
};
struct EquationRecord {
  std::string label;
  int group = 0;
  std::vector<ExprNode> expr;
  // An equation of a run-time alternative: the alternative (an index into
  // Conditions()), and the tree of the first branch when it has one; expr
  // is the second branch's tree then.
  int alternative = -1;
  bool inFirst = false;
  bool inSecond = false;
  std::vector<ExprNode> firstExpr;
  // An equation of a procedure call: the call's identifier.
  bool procedure = false;
  int callId = 0;
};
// A registered procedure call: the object (or none), its group, its first
// equation (the model's own index, -1 without equations) and identifier.
struct ProcCallRecord {
  QV_ProcedureType* procedure = nullptr;
  int group = 0;
  int firstEquation = -1;
  int callId = 0;
};
// The condition of a run-time alternative, declared at its first equation.
struct ConditionRecord {
  int start = 0;
  std::string label;
  std::vector<ExprNode> tree;
  int depth = 1;  // 1 for an outermost alternative, one more per nesting
};
// What JacPattern described, in order (nested alternatives): an equation's
// tree (a leaf: the equation and its tree), the close of a branch
// (AddConditional) or a condition.
struct DescribedItem {
  enum Kind { Leaf, Close, Condition } kind = Leaf;
  int index = 0;  // the leaf's or the condition's
};
struct LeafRecord {
  int equation = 0;
  std::vector<ExprNode> expr;
  std::string label;  // the label its branch gave the equation
};
struct GroupRecord {
  int group = 0;
  int equations = 0;
  int entries = 0;
};
// One branch of a run-time alternative: its group and its entries, counted
// from the model's first entry.
struct BranchRecord {
  int group = 0;
  int firstEntry = 0;
  int endEntry = 0;
};
}  // namespace hlx

class HLXEXP_API QV_Container : public QV_Type {
 public:
  QV_Container();
  QV_Container(const QV_Container& other);
  QV_Container& operator=(const QV_Container& other);
  ~QV_Container() override;

  bool AddPropertyToContainer(QV_Type* property) override;
  QV_Type* FindProperty(const char* name) override;
  std::vector<QV_Type*> ContainedObjects() const override { return m_properties; }
  const char* KindName() const override { return "Container"; }

  virtual long ExecuteAssignments(int level, int context);

  // Gives an internal index set its value, in one of the two passes of a
  // type's index-set statements (0, then 1). The host applies the value in
  // both passes, whatever was assigned before (the set is the model's own,
  // never the user's), so the value of pass 1 stands; it keeps the identity
  // of the statement. Answers QV_ASSIGNREJECTED (and the set keeps its value)
  // for a value that is no set of the set's kind, or a pass other than 0 and
  // 1. The sets whose last value was refused are kept (RefusedIndexSets): a
  // build with one fails, naming it. The arrays the set indexes follow it at
  // once, in either pass: their new elements are made and dimensioned before
  // this returns (array.h), so the type's next statement finds them; they get
  // their own defaults in the build's next round of assignments (session.h).
  QV_AssignStatus InitialiseInternalIndexSet(QV_Set& set, QV_Value* value, int pass);
  const std::vector<const QV_Set*>& RefusedIndexSets() const { return m_refusedSets; }

  // The links to enclosing models' properties registered under this
  // container (QV_ExternalBase::AddProperty notes each), in registration
  // order: the host names those without a target when a set-up fails.
  void AddLinkToContainer(QV_ExternalBase* link) { m_links.push_back(link); }
  const std::vector<QV_ExternalBase*>& Links() const { return m_links; }

 private:
  std::vector<QV_Type*> m_properties;
  std::vector<QV_ExternalBase*> m_links;
  std::vector<const QV_Set*> m_refusedSets;
};

class HLXEXP_API QV_ModelType : public QV_Container {
 public:
  QV_ModelType();
  QV_ModelType(const QV_ModelType& other);
  QV_ModelType& operator=(const QV_ModelType& other);
  ~QV_ModelType() override;

  const char* KindName() const override { return "Model"; }

  // The equation operations; the host's own write and register nothing.
  virtual int SetUpEquations() { return 0; }
  virtual int JacPattern(int*& rows, int*& cols, QV_EquationType** eqns);
  virtual int Residuals(double* r, int group, int pos);
  virtual int Jacobian(double* values, int group, int pos);

  virtual QV_PortType* CreateConnectionPort(const char* name, unsigned int context);
  virtual QV_PortType* FindConnectionPort(const char* name);
  // The text of the type's script of that name (script.h); none here.
  virtual const char16_t* Script(const char16_t* name, int option);

  // Set-up bookkeeping.
  static int m_stLastGroup;
  void SetGroupLimits(int group);
  void AddNonZero(QV_VarParam* variable);
  // One occurrence of a loop index (the iterator's current member).
  void AddNonZero(QV_SetIter& index);
  int SetLocalEqnCount(int count);
  void AddConditional();
  // The entries registered in the last SetUpEquations (see above).
  int m_NZTally = 0;

  // Evaluation bookkeeping.
  int ContainsGroup(int group) const;
  void AddEqnsInGroup(int group, int& pos) const;
  void AddNZsandProcsInGroup(int group, int& pos) const;
  void SetConditionalNZCount(double* values, int& pos);

  // Pattern bookkeeping.
  void AddEquation(const char* name, int& count, int group);

  // Procedure calls. AddEquation registers a procedure equation (or none: the
  // equation is still counted, without a name) and takes ownership of it;
  // AddProcExpression records that equation eqn is output element `element`
  // of the call; AddProcCall registers the call (or none, which keeps its
  // slot) in the group and takes a reference to it. The registry is emptied,
  // and its references released, by ResetExpressions and when the model goes.
  void AddEquation(QV_ProcedureEquationType* eqn, int& count, int group);
  void AddProcExpression(QV_ProcedureType* procedure, int element, int eqn, const char* stem);
  void AddProcCall(QV_ProcedureType* procedure, int group);
  const std::vector<hlx::ProcCallRecord>& ProcCalls() const { return m_procCalls; }

  // What the host has recorded (for the host's own use and for tests).
  int EquationCount() const { return m_eqnCount; }
  const std::vector<hlx::GroupRecord>& Groups() const { return m_groups; }
  // The objects of the entries registered in SetUpEquations (null for a
  // loop index), and what each pattern entry described in JacPattern stands
  // for (a Variable node: its object; an Index node: the loop's member).
  const std::vector<const QV_VarParam*>& NonZeros() const { return m_nonZeros; }
  const std::vector<hlx::ExprNode>& EntryTerms() const { return m_entryTerms; }
  const std::vector<hlx::EquationRecord>& Equations() const { return m_equations; }
  const std::vector<hlx::ConditionRecord>& Conditions() const { return m_conditions; }
  const std::vector<hlx::DescribedItem>& Described() const { return m_described; }
  const std::vector<hlx::LeafRecord>& Leaves() const { return m_leaves; }
  const hlx::GroupRecord* FindGroup(int group) const;
  // Called by the host before a set-up pass of this model.
  void BeginSetUp();
  // Where this model's rows start in the problem, and the pattern buffer.
  void SetFirstRow(int row) { m_firstRow = row; }
  int FirstRow() const { return m_firstRow; }
  void SetFirstEntry(int entry) { m_firstEntry = entry; }
  int FirstEntry() const { return m_firstEntry; }
  // Called by the host before each Jacobian evaluation of this model.
  void BeginEvaluation() const {
    m_branchCursor = 0;
    m_procCursor = 0;
  }
  const std::vector<hlx::BranchRecord>& Branches() const { return m_branches; }
  static void SetPatternBuffer(int* rowsEnd, int* colsEnd);
  static int PatternOverflows();

  // The registered procedure call, for Residuals and Jacobian:
  // - (position + 1, callId): the call with that identifier whose first
  //   equation lies at that position (the host passes FirstRow() as the
  //   position of the model's first equation); none if there is no such call.
  // - (0, 0): the next call in registration order, from a cursor that
  //   BeginEvaluation resets and AddNZsandProcsInGroup moves past the calls
  //   of a skipped group; a call registered without an object answers none
  //   and keeps its slot; none after the last.
  QV_ProcedureType* ProcedureEquation(int position, int callId) const;

 protected:
  friend class QV_ModelExtensions;
  void ResetExpressionsImpl();
  void AddOpImpl(int code, int eqn);
  void AddTermImpl(const hlx::ExprNode& node, int eqn);
  void AddVariableTermImpl(QV_VarParam* v, int*& rows, int*& cols, int eqn);
  void AddEntryTermImpl(const hlx::ExprNode& node, int column, int*& rows, int*& cols, int eqn);
  void AddCondExpressImpl(int start, const char* label, int flag);
  void EndCondExpressImpl(int eqn);

 private:
  hlx::GroupRecord& Group(int group);
  std::vector<hlx::GroupRecord> m_groups;
  std::vector<const QV_VarParam*> m_nonZeros;
  std::vector<hlx::ExprNode> m_entryTerms;
  std::vector<hlx::EquationRecord> m_equations;
  std::vector<hlx::ConditionRecord> m_conditions;
  std::vector<hlx::DescribedItem> m_described;
  std::vector<hlx::LeafRecord> m_leaves;
  std::vector<int> m_leafOf;  // the latest leaf of each equation
  std::vector<hlx::BranchRecord> m_branches;
  int m_currentGroup = 0;
  int m_eqnCount = 0;
  int m_firstRow = 0;
  int m_firstEntry = 0;
  int m_branchStart = 0;      // entry where the open branch began
  bool m_describing = false;  // in JacPattern (after ResetExpressions)
  int m_condition = -1;       // the condition being described
  int m_secondBranch = -1;    // the alternative whose second branch is open
  mutable std::size_t m_branchCursor = 0;
  void ClearProcedures();
  std::vector<hlx::ProcCallRecord> m_procCalls;
  std::vector<QV_ProcedureEquationType*> m_procEquations;
  QV_ProcedureType* m_pendingCall = nullptr;  // the call being registered
  int m_pendingFirst = -1;
  mutable std::size_t m_procCursor = 0;
};

// The expression interface of a model: its own virtual table.
class HLXEXP_API QV_ModelExtensions {
 public:
  explicit QV_ModelExtensions(QV_ModelType* model) : m_model(model) {}
  QV_ModelExtensions(const QV_ModelExtensions&) = delete;
  QV_ModelExtensions& operator=(const QV_ModelExtensions&) { return *this; }
  virtual ~QV_ModelExtensions();

  virtual int Compatibility() const { return 6; }
  virtual void ResetExpressions();
  virtual void AddOp(EOp code, int eqn);
  virtual void AddTerm(const char* text, int eqn);
  virtual void AddTerm(double value, int eqn);
  virtual void AddTerm(int value, int eqn);
  virtual void AddTerm(QV_VarParam* variable, int*& rows, int*& cols, int eqn);
  // The current member of an integer loop as a term (an entry that is no
  // unknown; see the header comment).
  virtual void AddTerm(QV_IntegerSetIter& index, int*& rows, int*& cols, int eqn);
  virtual void AddCondExpress(int start, const char* label, int flag);
  virtual void EndCondExpress(int eqn);
  // Value of the recorded prefix expression of equation eqn of the model.
  virtual double Evaluate(int eqn) const;
  // The label of equation eqn in the branch in force at the current values
  // (of a run-time alternative, whose branches label a shared equation each
  // their own way); the last label registered when no branch holds.
  std::string LabelInForce(int eqn) const;

 private:
  QV_ModelType* m_model;
};

class HLXEXP_API QV_ModelDiscontinuity {
 public:
  virtual ~QV_ModelDiscontinuity();
  virtual int HasDiscontinuity() { return 0; }
};
class HLXEXP_API QV_ModelExtensions2 {
 public:
  virtual ~QV_ModelExtensions2();
  virtual int Evaluate2() { return 0; }
};

class HLXEXP_API QV_ModelTypeEx : public QV_ModelType,
                                  public QV_ModelExtensions,
                                  public QV_ModelDiscontinuity {
 public:
  QV_ModelTypeEx();
  QV_ModelTypeEx(const QV_ModelTypeEx& other);
  QV_ModelTypeEx& operator=(const QV_ModelTypeEx& other);
  ~QV_ModelTypeEx() override;
};
class HLXEXP_API QV_ModelTypeEx2 : public QV_ModelTypeEx, public QV_ModelExtensions2 {
 public:
  QV_ModelTypeEx2() = default;
  QV_ModelTypeEx2(const QV_ModelTypeEx2& other) = default;
  QV_ModelTypeEx2& operator=(const QV_ModelTypeEx2& other) = default;
  ~QV_ModelTypeEx2() override;
};

class HLXEXP_API QV_PortType : public QV_ModelType {
 public:
  QV_PortType();
  QV_PortType(const QV_PortType& other);
  QV_PortType& operator=(const QV_PortType& other);
  ~QV_PortType() override;
  const char* KindName() const override { return "Port"; }
  // Connection by the host; the system library's generic port keeps a flag.
  virtual void Connect() { m_connected = true; }
  virtual void Disconnect() { m_connected = false; }
  virtual bool IsConnected() const { return m_connected; }
  int PortCount(bool flag) const override;
  QV_Type* GetPort(int& index, bool flag) override;
  virtual void DumpStructure() {}

 private:
  bool m_connected = false;
};
class HLXEXP_API QV_PortTypeEx : public QV_PortType, public QV_ModelExtensions {
 public:
  QV_PortTypeEx();
  QV_PortTypeEx(const QV_PortTypeEx& other);
  QV_PortTypeEx& operator=(const QV_PortTypeEx& other);
  ~QV_PortTypeEx() override;
};

// A structure keeps its groups, equations and procedure calls as a model
// does (a reaction structure may own calls): a procedure's registration with
// a QV_StructureTypeEx owner goes through the same bookkeeping.
//
// Reached through a structure reference (structure.h), a structure answers
// v() with that reference, whose text is the name it follows, and Assign
// assigns to that reference (it rebinds the reference; the shared instance
// keeps its name). Reached through none, v() is an empty name and Assign
// refuses (QV_ASSIGNREJECTED).
class QV_GlobalStructureRefBase;
class QV_STRINGPARAMETER;
class HLXEXP_API QV_StructureType : public QV_ModelType {
 public:
  QV_StructureType() = default;
  QV_StructureType(const QV_StructureType& other) : QV_ModelType(other) {}
  QV_StructureType& operator=(const QV_StructureType& other) {
    QV_ModelType::operator=(other);
    return *this;
  }
  ~QV_StructureType() override;
  const char* KindName() const override { return "Structure"; }
  const QV_STRINGPARAMETER& v() const;
  QV_AssignStatus Assign(const QV_Value* value);
  // The host's: the reference this instance was last reached through.
  void ReachedThrough(QV_GlobalStructureRefBase* reference) { m_via = reference; }
  QV_GlobalStructureRefBase* Via() const { return m_via; }

 private:
  QV_GlobalStructureRefBase* m_via = nullptr;
};
class HLXEXP_API QV_StructureTypeEx : public QV_StructureType,
                                      public QV_ModelExtensions,
                                      public QV_ModelDiscontinuity {
 public:
  QV_StructureTypeEx();
  QV_StructureTypeEx(const QV_StructureTypeEx& other);
  QV_StructureTypeEx& operator=(const QV_StructureTypeEx& other);
  ~QV_StructureTypeEx() override;
};
