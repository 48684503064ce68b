/*
 * Records what a model tells of itself (groups, equations, procedure calls, pattern entries and
 * the terms of its expressions) and evaluates those expressions at the current values.
 * ResetExpressionsImpl opens a description; equations are then registered before their terms,
 * which are kept as prefix trees. Equations that stand in alternatives are also kept as leaves,
 * one for each branch: AlternativeReader works out the conditions over each leaf, LeafIndexOf
 * caches that, and LeafInForce picks the leaf that EquationValueAt evaluates. The ends of the
 * pattern buffers and the count of overflows are shared by all models.
 */
#include "hlxexp/model.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "hlxexp/parameter.h"
#include "hlxexp/procedure.h"
#include "hlxexp/session.h"
#include "hlxexp/variable.h"
#include "internal.h"

namespace {
// Forgets what was read of a model's alternatives (below).
void ForgetLeafIndex(const QV_ModelType* model);
}  // namespace

namespace {
// One past the last place of each pattern buffer: an entry is written only while both cursors are
// below these.
int* g_rowsEnd = nullptr;
int* g_colsEnd = nullptr;
int g_overflows = 0;
}  // namespace

int QV_ModelType::m_stLastGroup = 0;

QV_Container::QV_Container() = default;
QV_Container::QV_Container(const QV_Container& other) : QV_Type(other) {}
QV_Container& QV_Container::operator=(const QV_Container& other) {
  QV_Type::operator=(other);
  return *this;
}
QV_Container::~QV_Container() = default;

bool QV_Container::AddPropertyToContainer(QV_Type* property) {
  m_properties.push_back(property);
  return true;
}

QV_Type* QV_Container::FindProperty(const char* name) {
  // Searched from the last added back, so a later property hides an earlier one of the same name,
  // case ignored.
  for (auto it = m_properties.rbegin(); it != m_properties.rend(); ++it)
    if (hlx_stricmp((*it)->Name(), name) == 0) return *it;
  return nullptr;
}


long QV_Container::ExecuteAssignments(int, int) { return 0; }

QV_AssignStatus QV_Container::InitialiseInternalIndexSet(QV_Set& set, QV_Value* value, int pass) {
  if (pass != 0 && pass != 1) return QV_ASSIGNREJECTED;
  const QV_AssignStatus r = set.AssignAlways(value);
  // m_refusedSets holds a set at most once, and only while its latest assignment was refused: a
  // refusal in pass 0 is forgotten when pass 1 succeeds.
  auto kept = std::find(m_refusedSets.begin(), m_refusedSets.end(), &set);
  if (r == QV_ASSIGNED && kept != m_refusedSets.end()) m_refusedSets.erase(kept);
  if (r != QV_ASSIGNED && kept == m_refusedSets.end()) m_refusedSets.push_back(&set);
  return r;
}

QV_ModelType::QV_ModelType() = default;
// Copying takes the base's part alone. Were the calls and procedure equations copied too,
// ClearProcedures of both models would release and delete the same objects.
QV_ModelType::QV_ModelType(const QV_ModelType& other) : QV_Container(other) {}
QV_ModelType& QV_ModelType::operator=(const QV_ModelType& other) {
  QV_Container::operator=(other);
  return *this;
}
QV_ModelType::~QV_ModelType() {
  ClearProcedures();
  // The index is kept under the model's address, which a later model may be given.
  ForgetLeafIndex(this);
}

// These defaults serve a model without equations: pos comes back unmoved, so the next model's rows
// or entries follow on directly.
int QV_ModelType::JacPattern(int*&, int*&, QV_EquationType**) { return 0; }
int QV_ModelType::Residuals(double*, int, int pos) { return pos; }
int QV_ModelType::Jacobian(double*, int, int pos) { return pos; }
QV_PortType* QV_ModelType::CreateConnectionPort(const char*, unsigned int) { return nullptr; }
QV_PortType* QV_ModelType::FindConnectionPort(const char*) { return nullptr; }
const char16_t* QV_ModelType::Script(const char16_t*, int) { return nullptr; }

// Starts the layout from nothing, but leaves the equations and their expressions, which
// ResetExpressionsImpl clears. With m_describing false, AddConditional records ranges of entries
// instead of closing a described branch.
void QV_ModelType::BeginSetUp() {
  m_groups.clear();
  m_nonZeros.clear();
  m_branches.clear();
  m_currentGroup = 0;
  m_eqnCount = 0;
  m_NZTally = 0;
  m_branchStart = 0;
  m_describing = false;
}

// Makes the group's record where there is none. The reference is for use at once, as a later call
// may append to the records.
hlx::GroupRecord& QV_ModelType::Group(int group) {
  for (auto& g : m_groups)
    if (g.group == group) return g;
  m_groups.push_back(hlx::GroupRecord{group, 0, 0});
  return m_groups.back();
}

const hlx::GroupRecord* QV_ModelType::FindGroup(int group) const {
  for (const auto& g : m_groups)
    if (g.group == group) return &g;
  return nullptr;
}

void QV_ModelType::SetGroupLimits(int group) {
  m_currentGroup = group;
  Group(group);
  // The highest group number that any model has set; nothing here lowers it.
  if (group > m_stLastGroup) m_stLastGroup = group;
}

void QV_ModelType::AddNonZero(QV_VarParam* variable) {
  m_nonZeros.push_back(variable);
  ++m_NZTally;
}

void QV_ModelType::AddNonZero(QV_SetIter&) {
  // A null holds the place of an entry that names no variable, so that m_nonZeros and m_NZTally
  // stay in step.
  m_nonZeros.push_back(nullptr);
  ++m_NZTally;
}

int QV_ModelType::SetLocalEqnCount(int count) {
  m_eqnCount = count;
  return count;
}

void QV_ModelType::AddConditional() {
  if (m_describing) {
    m_described.push_back(hlx::DescribedItem{hlx::DescribedItem::Close, 0});
    m_secondBranch = -1;  // after the first branch the condition follows
    return;
  }
  // A branch owns the entries tallied since the last close: with 3 entries added before the first
  // call and 2 more before the second, the ranges are 0 to 3 and 3 to 5.
  m_branches.push_back(hlx::BranchRecord{m_currentGroup, m_branchStart, m_NZTally});
  m_branchStart = m_NZTally;
}

int QV_ModelType::ContainsGroup(int group) const {
  return group == 0 || FindGroup(group) != nullptr ? 1 : 0;
}

void QV_ModelType::AddEqnsInGroup(int group, int& pos) const {
  if (const hlx::GroupRecord* g = FindGroup(group)) pos += g->equations;
}

void QV_ModelType::AddNZsandProcsInGroup(int group, int& pos) const {
  // Stepping over a group must also move the two cursors past its branches and calls, or the next
  // SetConditionalNZCount or ProcedureEquation would answer with those of the skipped group.
  if (const hlx::GroupRecord* g = FindGroup(group)) pos += g->entries;
  while (m_branchCursor < m_branches.size() && m_branches[m_branchCursor].group == group)
    ++m_branchCursor;
  while (m_procCursor < m_procCalls.size() && m_procCalls[m_procCursor].group == group) ++m_procCursor;
}

void QV_ModelType::SetConditionalNZCount(double*, int& pos) {
  if (m_branchCursor >= m_branches.size()) return;
  // Moves pos to the end of the next recorded branch, whichever branch wrote its entries: with
  // m_firstEntry 10 and an end of 3, pos becomes 13. Each call uses up one record, so the calls
  // must come in the order in which the branches were closed.
  pos = m_firstEntry + m_branches[m_branchCursor++].endEntry;
}

void QV_ModelType::AddEquation(const char* name, int& count, int group) {
  // A negative count registers nothing and only steps up: from -2, two calls are passed over and
  // the third registers equation 0.
  if (count < 0) {
    ++count;
    return;
  }
  const auto index = static_cast<std::size_t>(count);
  while (m_equations.size() <= index) {
    m_equations.emplace_back();
    // Group -1 marks a place filled only to reach the index; no group counts it.
    m_equations.back().group = -1;
  }
  hlx::EquationRecord& e = m_equations[index];
  // An index registered again leaves its old group's count first, so an equation with two branches
  // is counted once.
  if (e.group >= 0) --Group(e.group).equations;
  // A record of this same alternative keeps what the first branch left in it (firstExpr, inFirst)
  // and only empties expr for the new terms; any other record is begun afresh.
  if (m_secondBranch >= 0) {
    // The second branch of an alternative shares the first's equations.
    if (e.alternative != m_secondBranch) e = hlx::EquationRecord{};
    e.alternative = m_secondBranch;
    e.inSecond = true;
    e.expr.clear();
  } else {
    e = hlx::EquationRecord{};
  }
  e.label = name != nullptr ? name : "";
  e.group = group;
  ++Group(group).equations;
  // Each registration while describing makes a new leaf, so an equation in both branches has two.
  // m_leafOf points at the latest, which is where AddTermImpl puts the terms that follow.
  if (m_describing) {
    if (m_leafOf.size() <= index) m_leafOf.resize(index + 1, -1);
    m_leafOf[index] = static_cast<int>(m_leaves.size());
    m_described.push_back(hlx::DescribedItem{hlx::DescribedItem::Leaf, static_cast<int>(m_leaves.size())});
    m_leaves.push_back(hlx::LeafRecord{count, {}, e.label});
  }
  ++count;
}

// To be called before a pattern is filled, since it also sets the count of overflows back to 0.
void QV_ModelType::SetPatternBuffer(int* rowsEnd, int* colsEnd) {
  g_rowsEnd = rowsEnd;
  g_colsEnd = colsEnd;
  g_overflows = 0;
}
int QV_ModelType::PatternOverflows() { return g_overflows; }

// Gives back the references that AddProcCall took and deletes the procedure equations, which the
// model owns once they are passed to AddEquation. A call described only in part is dropped with
// them.
void QV_ModelType::ClearProcedures() {
  for (auto& c : m_procCalls)
    if (c.procedure != nullptr) c.procedure->Release();
  m_procCalls.clear();
  for (QV_ProcedureEquationType* e : m_procEquations) delete e;
  m_procEquations.clear();
  m_pendingCall = nullptr;
  m_pendingFirst = -1;
  m_procCursor = 0;
}

void QV_ModelType::AddEquation(QV_ProcedureEquationType* eqn, int& count, int group) {
  // Taken before the call below, which moves count on.
  const int index = count;
  const char* name = eqn != nullptr ? eqn->EquationName() : nullptr;
  AddEquation(name, count, group);
  if (eqn == nullptr) return;
  // Kept even where a negative count registered no equation, so that ClearProcedures deletes it in
  // that case too.
  m_procEquations.push_back(eqn);
  if (index >= 0 && index < static_cast<int>(m_equations.size())) {
    m_equations[static_cast<std::size_t>(index)].procedure = true;
    m_equations[static_cast<std::size_t>(index)].callId = eqn->CallId();
  }
}

void QV_ModelType::AddProcExpression(QV_ProcedureType* procedure, int, int eqn, const char*) {
  // Only the first equation of a run for the same procedure is kept; AddProcCall takes it as the
  // call's first equation and ends the run.
  if (procedure != m_pendingCall || m_pendingFirst < 0) {
    m_pendingCall = procedure;
    m_pendingFirst = eqn;
  }
}

void QV_ModelType::AddProcCall(QV_ProcedureType* procedure, int group) {
  hlx::ProcCallRecord r;
  r.procedure = procedure;
  r.group = group;
  if (procedure != nullptr && procedure == m_pendingCall && m_pendingFirst >= 0 &&
      m_pendingFirst < static_cast<int>(m_equations.size())) {
    r.firstEquation = m_pendingFirst;
    // The call takes its id from its first equation, so that equation has to be registered before
    // this.
    r.callId = m_equations[static_cast<std::size_t>(m_pendingFirst)].callId;
  }
  if (procedure != nullptr) procedure->AddRef();
  m_procCalls.push_back(r);
  m_pendingCall = nullptr;
  m_pendingFirst = -1;
}

QV_ProcedureType* QV_ModelType::ProcedureEquation(int position, int callId) const {
  // With both arguments 0 the calls are answered one after another from the cursor. Otherwise
  // position is a row counted from 1 over the whole problem: with m_firstRow 5, position 8 means
  // equation 2 of this model. The procedure is answered without a reference added for the caller.
  if (position == 0 && callId == 0) {
    if (m_procCursor >= m_procCalls.size()) return nullptr;
    return m_procCalls[m_procCursor++].procedure;
  }
  const int first = position - 1 - m_firstRow;
  for (const auto& c : m_procCalls)
    if (c.procedure != nullptr && c.firstEquation == first && c.callId == callId) return c.procedure;
  return nullptr;
}

void QV_ModelType::ResetExpressionsImpl() {
  // A new description may have as many leaves, items and conditions as the last, even at the same
  // address, and LeafIndexOf could not tell the two apart.
  ForgetLeafIndex(this);
  ClearProcedures();
  m_equations.clear();
  m_entryTerms.clear();
  m_conditions.clear();
  m_described.clear();
  m_leaves.clear();
  m_leafOf.clear();
  m_condition = -1;
  m_secondBranch = -1;
  m_describing = true;
  // The groups themselves stay, as the layout set them; only their counts start again.
  for (auto& g : m_groups) g.equations = g.entries = 0;
}

void QV_ModelType::AddOpImpl(int code, int eqn) {
  hlx::ExprNode n{hlx::ExprNode::Op, code, nullptr, 0, 0.0, {}};
  AddTermImpl(n, eqn);
}

void QV_ModelType::AddTermImpl(const hlx::ExprNode& node, int eqn) {
  // Between AddCondExpress and EndCondExpress every node belongs to the
  // condition being described.
  if (m_condition >= 0) {
    m_conditions[static_cast<std::size_t>(m_condition)].tree.push_back(node);
    return;
  }
  // A term for an equation not yet registered is dropped, so AddEquation must come before the
  // terms.
  if (eqn < 0 || eqn >= static_cast<int>(m_equations.size())) return;
  // The term goes to the equation and to its latest leaf. The leaf keeps the tree of its own
  // branch after AddCondExpressImpl has moved the equation's away.
  m_equations[static_cast<std::size_t>(eqn)].expr.push_back(node);
  if (static_cast<std::size_t>(eqn) < m_leafOf.size() && m_leafOf[static_cast<std::size_t>(eqn)] >= 0)
    m_leaves[static_cast<std::size_t>(m_leafOf[static_cast<std::size_t>(eqn)])].expr.push_back(node);
}

void QV_ModelType::AddVariableTermImpl(QV_VarParam* v, int*& rows, int*& cols, int eqn) {
  AddEntryTermImpl(hlx::ExprNode{hlx::ExprNode::Variable, 0, v, 0, 0.0, {}}, v != nullptr ? v->Column() : -1, rows, cols,
                   eqn);
}

void QV_ModelType::AddEntryTermImpl(const hlx::ExprNode& n, int column, int*& rows, int*& cols, int eqn) {
  AddTermImpl(n, eqn);
  if (m_condition >= 0) return;  // condition terms are not entries
  // Counted before the room is checked, so a group's count of entries is right even where the
  // buffers are too short.
  if (eqn >= 0 && eqn < static_cast<int>(m_equations.size())) {
    int group = m_equations[static_cast<std::size_t>(eqn)].group;
    if (group >= 0) ++Group(group).entries;
  }
  // A refused entry moves neither cursor and is left out of m_entryTerms, which so matches the
  // written places one for one.
  if (rows == nullptr || cols == nullptr || rows >= g_rowsEnd || cols >= g_colsEnd) {
    ++g_overflows;
    return;
  }
  m_entryTerms.push_back(n);
  *rows++ = m_firstRow + eqn;
  *cols++ = column;
}

void QV_ModelType::AddCondExpressImpl(int start, const char* label, int depth) {
  // The equations registered since start are the first branch.
  m_conditions.push_back(hlx::ConditionRecord{start, label != nullptr ? label : "", {}, depth});
  m_condition = static_cast<int>(m_conditions.size()) - 1;
  m_described.push_back(hlx::DescribedItem{hlx::DescribedItem::Condition, m_condition});
  for (std::size_t i = start < 0 ? 0 : static_cast<std::size_t>(start); i < m_equations.size(); ++i) {
    hlx::EquationRecord& e = m_equations[i];
    // An equation already claimed by an inner alternative keeps that one here; the full nesting is
    // read from the described items instead. With start 2 and five equations, 2, 3 and 4 are
    // looked at.
    if (e.alternative >= 0) continue;
    e.alternative = m_condition;
    e.inFirst = true;
    // The first branch's tree is set aside so that expr is free for the second's terms.
    e.firstExpr = std::move(e.expr);
    e.expr.clear();
  }
}

// From here on, equations registered belong to the second branch, until AddConditional closes it.
// The whole order is: first branch, AddConditional, AddCondExpress, the condition's terms,
// EndCondExpress, second branch, AddConditional.
void QV_ModelType::EndCondExpressImpl(int) {
  m_secondBranch = m_condition;
  m_condition = -1;
}

QV_ModelExtensions::~QV_ModelExtensions() = default;
void QV_ModelExtensions::ResetExpressions() { m_model->ResetExpressionsImpl(); }
void QV_ModelExtensions::AddOp(EOp code, int eqn) { m_model->AddOpImpl(code, eqn); }
void QV_ModelExtensions::AddTerm(const char* text, int eqn) {
  m_model->AddTermImpl(hlx::ExprNode{hlx::ExprNode::Text, 0, nullptr, 0, 0.0, text != nullptr ? text : ""}, eqn);
}
void QV_ModelExtensions::AddTerm(double value, int eqn) {
  m_model->AddTermImpl(hlx::ExprNode{hlx::ExprNode::Real, 0, nullptr, 0, value, {}}, eqn);
}
void QV_ModelExtensions::AddTerm(int value, int eqn) {
  m_model->AddTermImpl(hlx::ExprNode{hlx::ExprNode::Integer, 0, nullptr, value, 0.0, {}}, eqn);
}
void QV_ModelExtensions::AddTerm(QV_VarParam* variable, int*& rows, int*& cols, int eqn) {
  m_model->AddVariableTermImpl(variable, rows, cols, eqn);
}
void QV_ModelExtensions::AddTerm(QV_IntegerSetIter& index, int*& rows, int*& cols, int eqn) {
  // The index's value is read now and fixed in the node, and its entry has column -1, as it
  // belongs to no variable.
  m_model->AddEntryTermImpl(hlx::ExprNode{hlx::ExprNode::Index, 0, nullptr, index.fv(), 0.0, {}}, -1, rows, cols, eqn);
}
void QV_ModelExtensions::AddCondExpress(int start, const char* label, int flag) {
  m_model->AddCondExpressImpl(start, label, flag);
}
void QV_ModelExtensions::EndCondExpress(int eqn) { m_model->EndCondExpressImpl(eqn); }

namespace {
// Declared ahead because OperandsEqual and EvaluateNode call each other.
double EvaluateNode(const std::vector<hlx::ExprNode>& nodes, std::size_t& i, double time);

// The text of the leaf at nodes[i] (a text constant, or a string
// parameter's value), advancing i; false, leaving i, for anything else.
bool TextLeaf(const std::vector<hlx::ExprNode>& nodes, std::size_t& i, std::string& text) {
  if (i >= nodes.size()) return false;
  const hlx::ExprNode& n = nodes[i];
  if (n.kind == hlx::ExprNode::Text) {
    text = n.text;
  } else if (const auto* p = n.kind == hlx::ExprNode::Variable ? dynamic_cast<const QV_STRINGPARAMETER*>(n.variable)
                                                                 : nullptr) {
    text = p->String() != nullptr ? p->String() : "";
  } else {
    return false;
  }
  ++i;
  return true;
}

// Equality of two operands (8; not equal, 13): two texts compare ignoring
// case; a text against a number is unequal; otherwise the numbers.
bool OperandsEqual(const std::vector<hlx::ExprNode>& nodes, std::size_t& i, double time) {
  const std::size_t start = i;
  std::string a, b;
  if (TextLeaf(nodes, i, a)) {
    if (TextLeaf(nodes, i, b)) return hlx_stricmp(a.c_str(), b.c_str()) == 0;
    // The value is not wanted, but i must pass the whole operand, or the enclosing operator would
    // go on reading in the middle of it.
    EvaluateNode(nodes, i, time);
    return false;
  }
  i = start;
  const double x = EvaluateNode(nodes, i, time);
  if (TextLeaf(nodes, i, b)) return false;
  return x == EvaluateNode(nodes, i, time);
}

// Rounds halves away from zero (17).
double RoundHalfAway(double x) { return x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5); }

// An INT, as the models' own equations take it: an int, toward zero; 0
// outside the range of an int (and for NaN).
double IntOf(double x) { return x > -2147483649.0 && x < 2147483648.0 ? std::trunc(x) : 0.0; }

// Evaluates the prefix expression starting at nodes[i] at the simulation
// time given (what TIME reads); advances i.
double EvaluateNode(const std::vector<hlx::ExprNode>& nodes, std::size_t& i, double time) {
  // A tree that ends too soon reads as NaN instead of running past the end.
  if (i >= nodes.size()) return std::nan("");
  // i moves past the node first, so each operand read below starts where the one before it ended.
  // For Plus, 2, Times, 3, 4 the outer call reads 2, the inner one gives 12, and the answer is 14
  // with i at 5.
  const hlx::ExprNode& n = nodes[i++];
  switch (n.kind) {
    case hlx::ExprNode::Variable: return n.variable != nullptr ? n.variable->NumericValue() : 0.0;
    case hlx::ExprNode::Integer:
    case hlx::ExprNode::Index: return n.integer;
    case hlx::ExprNode::Real: return n.real;
    case hlx::ExprNode::Text: return 0.0;  // a text only compares (8, 13)
    case hlx::ExprNode::Op: break;
  }
  // Combines operands up to the closing EOp_End, or the end of the nodes. An empty list answers
  // its start: 0 for a sum, 1 for a product, DBL_MAX for the least and -DBL_MAX for the greatest.
  auto list = [&](double start, auto combine) {
    double acc = start;
    bool first = true;
    while (i < nodes.size() && !(nodes[i].kind == hlx::ExprNode::Op && nodes[i].code == EOp_End)) {
      double v = EvaluateNode(nodes, i, time);
      acc = first ? combine(start, v, true) : combine(acc, v, false);
      first = false;
    }
    ++i;  // the closing 0
    return acc;
  };
  switch (n.code) {
    case EOp_Time: return time;
    // Equality is settled before the two operands are read as numbers below, where every text
    // would count as 0 and so equal any other.
    case EOp_Equal: return OperandsEqual(nodes, i, time) ? 1.0 : 0.0;
    case EOp_NotEqual: return OperandsEqual(nodes, i, time) ? 0.0 : 1.0;
    case EOp_Round: return RoundHalfAway(EvaluateNode(nodes, i, time));
    case EOp_Int: return IntOf(EvaluateNode(nodes, i, time));
    case EOp_MinList: return list(DBL_MAX, [](double acc, double v, bool) { return v >= acc ? acc : v; });
    case EOp_Value: return EvaluateNode(nodes, i, time);
    case EOp_Negate: return -EvaluateNode(nodes, i, time);
    case EOp_Sqrt: return std::sqrt(EvaluateNode(nodes, i, time));
    case EOp_Exp: return std::exp(EvaluateNode(nodes, i, time));
    case EOp_Ln: return std::log(EvaluateNode(nodes, i, time));
    case EOp_Abs: return std::fabs(EvaluateNode(nodes, i, time));
    case EOp_Square: {
      double a = EvaluateNode(nodes, i, time);
      return a * a;
    }
    case EOp_Sum: return list(0.0, [](double acc, double v, bool) { return acc + v; });
    case EOp_Product: return list(1.0, [](double acc, double v, bool) { return acc * v; });
    case EOp_MaxList:
      return list(-DBL_MAX, [](double acc, double v, bool) { return v <= acc ? acc : v; });
    default: break;
  }
  // Two separate statements fix the order: both calls advance i, and inside one expression C++
  // would not promise that the left operand is read first.
  double a = EvaluateNode(nodes, i, time);
  double b = EvaluateNode(nodes, i, time);
  switch (n.code) {
    case EOp_Plus: return a + b;
    case EOp_Minus: return a - b;
    case EOp_Times: return a * b;
    case EOp_Divide: return a / b;
    case EOp_Power: return std::pow(a, b);
    // Where either operand is NaN the comparison fails and b is answered; EOp_Min does the same.
    case EOp_Max: return b <= a ? a : b;
    case EOp_Min: return b >= a ? a : b;
    case EOp_Delay: return a;  // the signal; the host keeps no history
    // Both operands have been read by now, so skipping the second test leaves i where it should
    // be. NaN counts as false here and in EOp_Or.
    case EOp_And: return a != 0.0 && b != 0.0 && !std::isnan(a) && !std::isnan(b) ? 1.0 : 0.0;
    case EOp_Or: return (a != 0.0 && !std::isnan(a)) || (b != 0.0 && !std::isnan(b)) ? 1.0 : 0.0;
    case EOp_Greater: return a > b ? 1.0 : 0.0;
    case EOp_GreaterEqual: return a >= b ? 1.0 : 0.0;
    case EOp_Less: return a < b ? 1.0 : 0.0;
    case EOp_LessEqual: return a <= b ? 1.0 : 0.0;
    default: return std::nan("");
  }
}
}  // namespace

namespace {
// Reads the described items into the conditions each leaf stands under:
// an alternative of depth d is its first branch, its condition, its second
// branch; a branch is a run of leaves, or one alternative of depth d + 1,
// and ends with its close.
class AlternativeReader {
 public:
  using Path = std::vector<std::pair<int, bool>>;
  AlternativeReader(const std::vector<hlx::DescribedItem>& items, const std::vector<hlx::ConditionRecord>& conditions,
                    const std::vector<hlx::LeafRecord>& leaves)
      : under(leaves.size()), m_items(items), m_conditions(conditions),
        m_nextNonLeaf(items.size() + 1, items.size()), m_nextCondition(items.size() + 1, items.size()) {
    // Where the next item that is no leaf, and the next condition, stand
    // from each item on: each look ahead takes a step, not a walk.
    for (std::size_t q = items.size(); q-- > 0;) {
      // Filled from the back, with the number of items in the extra last place meaning that none
      // follows.
      m_nextNonLeaf[q] = items[q].kind == hlx::DescribedItem::Leaf ? m_nextNonLeaf[q + 1] : q;
      m_nextCondition[q] = items[q].kind == hlx::DescribedItem::Condition ? q : m_nextCondition[q + 1];
    }
    // An alternative starts at the first leaf of an equation at or past its
    // outermost condition's start; a leaf before is a plain equation.
    while (m_at < m_items.size()) {
      const hlx::DescribedItem& item = m_items[m_at];
      const int c = item.kind == hlx::DescribedItem::Leaf && NodeStarts(1, m_at) ? ConditionAhead(1, m_at) : -1;
      const std::size_t before = m_at;
      if (c >= 0 && Index(item.index) < leaves.size() && leaves[Index(item.index)].equation >= m_conditions[Index(c)].start)
        Alternative(1, {});
      // Steps over whatever started no alternative, so that the loop always ends.
      if (m_at == before) ++m_at;
    }
  }
  // By leaf: the conditions it stands under, outermost first, each with true for the first branch
  // and false for the second. Leaf 0, close, condition 0, leaf 1, close gives (0, true) for leaf 0
  // and (0, false) for leaf 1. A plain equation's path is empty.
  std::vector<Path> under;

 private:
  // Bounds the recursion between Alternative and Branch, which goes one level down for each nested
  // alternative.
  static constexpr int kDeepest = 64;
  static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
  int Depth(const hlx::DescribedItem& item) const {
    return item.index >= 0 && Index(item.index) < m_conditions.size() ? m_conditions[Index(item.index)].depth : 0;
  }
  // Whether an alternative of depth d starts at item q: its innermost first
  // branch's leaves and close are followed by a condition of depth d or
  // deeper (a run of leaves that ends a branch is followed by a close, a
  // shallower condition, a leaf of a later equation or the end).
  bool NodeStarts(int d, std::size_t q) const {
    q = q < m_items.size() ? m_nextNonLeaf[q] : q;
    if (q >= m_items.size() || m_items[q].kind != hlx::DescribedItem::Close) return false;
    ++q;
    // Deeper conditions count as well: where the first branch is itself an alternative, the inner
    // condition comes before the outer one.
    return q < m_items.size() && m_items[q].kind == hlx::DescribedItem::Condition && Depth(m_items[q]) >= d;
  }
  // The condition of the alternative of depth d that starts at item q, or
  // -1 when a shallower condition (or the end) comes first.
  int ConditionAhead(int d, std::size_t q) const {
    // Passes over the conditions of nested alternatives, which are deeper than d. Looking up q + 1
    // is within bounds even at the last item, as the tables are one longer than the items.
    for (q = q < m_items.size() ? m_nextCondition[q] : q; q < m_items.size(); q = m_nextCondition[q + 1]) {
      if (Depth(m_items[q]) < d) return -1;
      if (Depth(m_items[q]) == d) return m_items[q].index;
    }
    return -1;
  }
  void Alternative(int d, const Path& path) {
    const int c = ConditionAhead(d, m_at);
    if (c < 0 || d > kDeepest) return;
    Path first = path, second = path;
    first.emplace_back(c, true);
    second.emplace_back(c, false);
    Branch(d + 1, first);
    // The condition was only looked up above; once the first branch is consumed, m_at stands on
    // it.
    if (m_at < m_items.size() && m_items[m_at].kind == hlx::DescribedItem::Condition) ++m_at;
    Branch(d + 1, second);
  }
  void Branch(int d, const Path& path) {
    if (NodeStarts(d, m_at) && ConditionAhead(d, m_at) >= 0) {
      Alternative(d, path);
    } else {
      for (; m_at < m_items.size() && m_items[m_at].kind == hlx::DescribedItem::Leaf; ++m_at)
        if (Index(m_items[m_at].index) < under.size()) under[Index(m_items[m_at].index)] = path;
    }
    // This close is the branch's own: a nested alternative has already consumed those of its two
    // branches.
    if (m_at < m_items.size() && m_items[m_at].kind == hlx::DescribedItem::Close) ++m_at;
  }
  // Held by reference, so a reader must not outlive the vectors it was given; LeafIndexOf keeps
  // only its under.
  const std::vector<hlx::DescribedItem>& m_items;
  const std::vector<hlx::ConditionRecord>& m_conditions;
  std::vector<std::size_t> m_nextNonLeaf, m_nextCondition;
  std::size_t m_at = 0;
};

bool ConditionHolds(const hlx::ConditionRecord& c, double time) {
  std::size_t i = 0;
  const double h = EvaluateNode(c.tree, i, time);
  // A condition that comes to NaN does not hold, which puts the second branch in force.
  return h != 0.0 && !std::isnan(h);
}
}  // namespace

namespace {
// The conditions each leaf of a model stands under and the leaves of each
// equation, read once for the model's equations (until they are reset):
// finding an equation's leaf in force then takes time in proportion to its
// own leaves, not to the model's.
struct LeafIndex {
  // What it was read from.
  const void* leaves;
  // With the address of the leaves, these sizes tell whether the description has grown since the
  // index was read.
  std::size_t leafCount, itemCount, conditionCount, equationCount;
  std::vector<AlternativeReader::Path> under;
  // By equation, its leaves in the order described, which is the order LeafInForce tries them in.
  std::vector<std::vector<std::size_t>> ofEquation;
};
std::mutex g_leafIndexLock;
// Shared and constant, so a caller can go on reading its index while another thread replaces or
// forgets the entry.
std::unordered_map<const QV_ModelType*, std::shared_ptr<const LeafIndex>> g_leafIndex;

void ForgetLeafIndex(const QV_ModelType* model) {
  const std::lock_guard<std::mutex> lock(g_leafIndexLock);
  g_leafIndex.erase(model);
}

std::shared_ptr<const LeafIndex> LeafIndexOf(const QV_ModelType& model) {
  const auto& leaves = model.Leaves();
  const auto& conditions = model.Conditions();
  const auto& items = model.Described();
  const std::size_t equations = model.Equations().size();
  {
    const std::lock_guard<std::mutex> lock(g_leafIndexLock);
    const auto known = g_leafIndex.find(&model);
    if (known != g_leafIndex.end()) {
      const LeafIndex& i = *known->second;
      if (i.leaves == leaves.data() && i.leafCount == leaves.size() && i.itemCount == items.size() &&
          i.conditionCount == conditions.size() && i.equationCount == equations)
        return known->second;
    }
  }
  // Built with the lock released. Two threads may both build one for the same model; each uses its
  // own, and the one stored last stays.
  auto index = std::make_shared<LeafIndex>();
  *index = LeafIndex{leaves.data(), leaves.size(), items.size(), conditions.size(), equations,
                     AlternativeReader(items, conditions, leaves).under, {}};
  index->ofEquation.resize(equations);
  for (std::size_t k = 0; k < leaves.size(); ++k)
    if (leaves[k].equation >= 0 && static_cast<std::size_t>(leaves[k].equation) < equations)
      index->ofEquation[static_cast<std::size_t>(leaves[k].equation)].push_back(k);
  const std::lock_guard<std::mutex> lock(g_leafIndexLock);
  g_leafIndex[&model] = index;
  return index;
}

// The leaf of equation eqn in the branch whose conditions hold at the
// time given; -1 when the equation is of an alternative and no branch of
// it holds, -2 when it is of none.
long LeafInForce(const QV_ModelType& model, int eqn, double time) {
  const auto& conditions = model.Conditions();
  // A model without conditions is answered here, before any index is built.
  if (conditions.empty() || eqn < 0) return -2;
  const std::shared_ptr<const LeafIndex> index = LeafIndexOf(model);
  if (static_cast<std::size_t>(eqn) >= index->ofEquation.size()) return -2;
  bool alternative = false;
  for (const std::size_t k : index->ofEquation[static_cast<std::size_t>(eqn)]) {
    // A leaf under no condition is a plain equation's, and the caller reads that from the equation
    // itself.
    if (index->under[k].empty()) continue;
    alternative = true;
    bool holds = true;
    // Each condition must come out as the leaf's side of it asks: under (0, true) and (1, false),
    // condition 0 must hold and condition 1 must not. After the first that fails, the rest are not
    // evaluated.
    for (const auto& [c, first] : index->under[k])
      holds = holds && c >= 0 && static_cast<std::size_t>(c) < conditions.size() &&
              ConditionHolds(conditions[static_cast<std::size_t>(c)], time) == first;
    if (holds) return static_cast<long>(k);
  }
  return alternative ? -1 : -2;
}
}  // namespace

double hlx::EquationValueAt(const QV_ModelType& model, int eqn, double time, bool* inForce) {
  if (inForce != nullptr) *inForce = true;
  const auto& eqns = model.Equations();
  if (eqn < 0 || eqn >= static_cast<int>(eqns.size())) return std::nan("");
  const long leaf = LeafInForce(model, eqn, time);
  std::size_t i = 0;
  // The leaf's own tree is read because the equation's expr holds only the branch described last.
  if (leaf >= 0) return EvaluateNode(model.Leaves()[static_cast<std::size_t>(leaf)].expr, i, time);
  if (leaf == -1 && inForce != nullptr) *inForce = false;
  // Here -2 means a plain equation, whose tree is its own expr.
  return leaf == -1 ? 0.0 : EvaluateNode(eqns[static_cast<std::size_t>(eqn)].expr, i, time);
}

double QV_ModelExtensions::Evaluate(int eqn) const { return hlx::EquationValueAt(*m_model, eqn, QV_Variable::Time()); }

std::string QV_ModelExtensions::LabelInForce(int eqn) const {
  const auto& eqns = m_model->Equations();
  if (eqn < 0 || eqn >= static_cast<int>(eqns.size())) return {};
  const long leaf = LeafInForce(*m_model, eqn, QV_Variable::Time());
  // Where no leaf is in force, the label is the one the equation was last registered with.
  return leaf >= 0 ? m_model->Leaves()[static_cast<std::size_t>(leaf)].label : eqns[static_cast<std::size_t>(eqn)].label;
}

// Finds the first division, in the order of the tree, whose divisor is 0 at the current values,
// and adds the variables of that divisor to reads, leaving out those already there. reads must not
// be null; it is left as it is where the answer is false.
bool hlx::ZeroDivisor(const QV_ModelType& model, int eqn, std::vector<const QV_VarParam*>* reads) {
  const auto& eqns = model.Equations();
  if (eqn < 0 || eqn >= static_cast<int>(eqns.size())) return false;
  const double time = QV_Variable::Time();
  const long leaf = LeafInForce(model, eqn, time);
  if (leaf == -1) return false;  // no branch holds: the equation reads 0
  const std::vector<hlx::ExprNode>& nodes =
      leaf >= 0 ? model.Leaves()[static_cast<std::size_t>(leaf)].expr : eqns[static_cast<std::size_t>(eqn)].expr;
  // Each operator starts a subtree of the prefix expression: a division's
  // dividend follows it, then its divisor.
  for (std::size_t at = 0; at < nodes.size(); ++at) {
    if (nodes[at].kind != hlx::ExprNode::Op || nodes[at].code != EOp_Divide) continue;
    std::size_t i = at + 1;
    // Evaluated only to bring i past the dividend to the start of the divisor.
    EvaluateNode(nodes, i, time);
    const std::size_t from = i;
    if (EvaluateNode(nodes, i, time) != 0.0) continue;
    // From here up to i is the divisor's subtree: in Divide, x, Minus, y, 2 with y at 2 it is
    // nodes 2 to 4, so y is added and x is not.
    for (std::size_t k = from; k < i && k < nodes.size(); ++k)
      if (const QV_VarParam* v = nodes[k].variable; nodes[k].kind == hlx::ExprNode::Variable && v != nullptr &&
                                                     std::find(reads->begin(), reads->end(), v) == reads->end())
        reads->push_back(v);
    return true;
  }
  return false;
}

QV_ModelDiscontinuity::~QV_ModelDiscontinuity() = default;
QV_ModelExtensions2::~QV_ModelExtensions2() = default;

QV_ModelTypeEx::QV_ModelTypeEx() : QV_ModelType(), QV_ModelExtensions(this) {}
// The extensions are bound to the new object, not copied from other: they pass every term to the
// model they hold, which would otherwise be the one copied from.
QV_ModelTypeEx::QV_ModelTypeEx(const QV_ModelTypeEx& other)
    : QV_ModelType(other), QV_ModelExtensions(this), QV_ModelDiscontinuity(other) {}
QV_ModelTypeEx& QV_ModelTypeEx::operator=(const QV_ModelTypeEx& other) {
  QV_ModelType::operator=(other);
  // The extensions are not assigned, so they stay bound to this model.
  return *this;
}
QV_ModelTypeEx::~QV_ModelTypeEx() = default;
QV_ModelTypeEx2::~QV_ModelTypeEx2() = default;

QV_PortType::QV_PortType() = default;
QV_PortType::QV_PortType(const QV_PortType& other) : QV_ModelType(other) {}
QV_PortType& QV_PortType::operator=(const QV_PortType& other) {
  QV_ModelType::operator=(other);
  return *this;
}
QV_PortType::~QV_PortType() = default;
int QV_PortType::PortCount(bool) const { return 1; }
// index counts down across the holders of ports asked in turn: at 0 this port is the one sought,
// and otherwise the next holder is asked with one less. It is lowered on a match too, to -1.
QV_Type* QV_PortType::GetPort(int& index, bool) { return index-- == 0 ? this : nullptr; }

QV_PortTypeEx::QV_PortTypeEx() : QV_PortType(), QV_ModelExtensions(this) {}
QV_PortTypeEx::QV_PortTypeEx(const QV_PortTypeEx& other) : QV_PortType(other), QV_ModelExtensions(this) {}
QV_PortTypeEx& QV_PortTypeEx::operator=(const QV_PortTypeEx& other) {
  QV_PortType::operator=(other);
  return *this;
}
QV_PortTypeEx::~QV_PortTypeEx() = default;

QV_StructureTypeEx::QV_StructureTypeEx() : QV_StructureType(), QV_ModelExtensions(this) {}
// As in the model types above, the extensions belong to the copy itself, while the discontinuity
// part is taken from other.
QV_StructureTypeEx::QV_StructureTypeEx(const QV_StructureTypeEx& other)
    : QV_StructureType(other), QV_ModelExtensions(this), QV_ModelDiscontinuity(other) {}
QV_StructureTypeEx& QV_StructureTypeEx::operator=(const QV_StructureTypeEx& other) {
  QV_StructureType::operator=(other);
  return *this;
}
QV_StructureTypeEx::~QV_StructureTypeEx() = default;
