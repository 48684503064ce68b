// Variables and parameters of the host.
//
// Host rules (stand-in engine):
// - A variable's value, bounds and specification come from its virtual
//   defaults when InitializeSystemAttributes runs; until then a variable
//   holds the host's own defaults below. The constructors never call it: the
//   most derived constructor of a model library's type does.
// - Host defaults of QV_REALVARIABLE: VALUE 1, LOWER -1e20, UPPER 1e20,
//   PHYSICALQUANTITY "Unknown", BASEUOMNAME "", SCALE 1, SPEC free (1);
//   QV_VarParam::QV_PQRow and QV_PQCol answer 0.
// - Values assigned to a variable may be integers or reals; a
//   variable is fixed or freed through its fixed-or-free status property, the lower bound of
//   a real variable through its LOWER property and the upper bound through
//   its UPPER property (integers or reals).
// - Each variable and parameter can be a column of the Jacobian; the host
//   numbers them when it builds a problem (Column(), -1 before).
// - Time and derivatives. Time() is the simulation time in model time units
//   (hlx::SetTime; 0 until set). A variable's DERIVATIVE (X') is made on
//   first use; a problem makes each derivative that an equation registers a
//   column of its own, after the problem's other columns. In the steady
//   state (HlxRunMode, procedure.h) every derivative is 0 and no unknown,
//   and a variable specified Initial or RateInitial is free. In a dynamic
//   run a variable specified Initial is fixed with its derivative unknown,
//   one specified RateInitial is free with its derivative fixed (at its
//   value, 0 unless set), and the derivative of a free or fixed variable is
//   unknown.
// - Attributes: RECORD (logical, assignable), ISCONNECTED and
//   ISCONNECTEDASOUTPUT (set by the host when it connects the variable to a
//   stream of the flowsheet, as its input or as its output), ISMATCHED
//   (true when either is). A logical attribute knows whether a model read
//   it (WasRead; ISMATCHED reads the one it answers): a connection whose
//   attribute no model reads after a build changes nothing, and the runner
//   refuses it.
#pragma once

#include <new>
#include <string>

#include "hlxexp/api.h"
#include "hlxexp/type.h"
#include "hlxexp/value.h"

class HLXEXP_API QV_VarParam : public QV_Type {
 public:
  QV_VarParam();
  QV_VarParam(const QV_VarParam& other);
  QV_VarParam& operator=(const QV_VarParam& other);
  ~QV_VarParam() override;

  virtual int QV_PQRow() const { return 0; }
  virtual int QV_PQCol() const { return 0; }
  // The value as a double, as the solver sees it (parameters included).
  virtual double NumericValue() const { return 0.0; }
  virtual std::string ValueText() const { return std::string(); }

  // Services of procedure calls. A solver variable is a real variable whose
  // specification is free; fixed variables, parameters and constants are
  // not. A default assignment is a value no assignment has set yet.
  // SetCurrentValue changes a real variable's value and nothing of its
  // assignment record (other kinds ignore it); the bounds of anything but a
  // real variable are -1e20 and 1e20. A procedure call moves an input that
  // holds a default value with Assign of a default value (a QV_Value of
  // (value, context), reset to each new value), which keeps it a default
  // (type.h), and any other input with SetCurrentValue; it moves the input
  // back the same way.
  bool IsSolverVariable() const;
  double Real() const { return NumericValue(); }
  int Integer() const { return static_cast<int>(NumericValue()); }
  bool IsDefaultAssignment() const { return AssignmentCount() == 0 && !IsUserAssigned(); }
  void SetCurrentValue(double value);
  double QV_LOWERValue() const;
  double QV_UPPERValue() const;

  int Column() const { return m_column; }
  void SetColumn(int column) { m_column = column; }

 private:
  int m_column = -1;
};

// The specification property of a variable: assignable like a value.
class HLXEXP_API QV_KORVOSpecVarParamProp : public QV_VarParamProp {
 public:
  QV_KORVOSpecVarParamProp() = default;
  int Spec() const { return m_spec; }
  void SetSpec(int spec) { m_spec = spec; }
  const char* KindName() const override { return "Specification"; }

 protected:
  QV_AssignStatus ApplyValue(const QV_Value& value) override;

 private:
  int m_spec = QV_SPECFREE;
};

// A real-valued attribute of a variable (its lower bound): assignable like
// a value, taking integers and reals.
class HLXEXP_API QV_RealAttributeProp : public QV_VarParamProp {
 public:
  explicit QV_RealAttributeProp(double value = 0.0) : m_value(value) {}
  double v() const { return m_value; }
  void Set(double value) { m_value = value; }
  const char* KindName() const override { return "Attribute"; }

 protected:
  QV_AssignStatus ApplyValue(const QV_Value& value) override;
  bool SelectsStructure() const override { return false; }

 private:
  double m_value;
};

// A logical attribute of a variable (RECORD, ISCONNECTED): assignable like a
// value, taking logicals and integers.
class HLXEXP_API QV_LogicalAttributeProp : public QV_VarParamProp {
 public:
  explicit QV_LogicalAttributeProp(bool value = false) : m_value(value) {}
  // Reading the value marks it read (WasRead): the host tells a connection
  // that no model looks at from one that matters.
  bool v() const {
    m_read = true;
    return m_value;
  }
  bool fv() const { return v(); }
  bool Peek() const { return m_value; }
  bool WasRead() const { return m_read; }
  void Set(bool value) { m_value = value; }
  const char* KindName() const override { return "Attribute"; }

 protected:
  QV_AssignStatus ApplyValue(const QV_Value& value) override;
  bool SelectsStructure() const override { return false; }

 private:
  bool m_value;
  mutable bool m_read = false;
};

class QV_Derivative;

class HLXEXP_API QV_Variable : public QV_VarParam {
 public:
  explicit QV_Variable(bool constructNow = true);
  QV_Variable(const QV_Variable& other);
  QV_Variable& operator=(const QV_Variable& other);
  ~QV_Variable() override;

  // Reads the virtual defaults into the variable's attributes.
  void InitializeSystemAttributes();
  int SystemAttributeInitializations() const { return m_initializations; }

  QV_KORVOSpecVarParamProp& SPEC() { return m_spec; }
  const QV_KORVOSpecVarParamProp& SPEC() const { return m_spec; }

  virtual const QV_Value* QV_DefaultSPEC() const { return nullptr; }

  // The simulation time in model time units.
  static double Time();
  // The time derivative X' of this variable, made on first use.
  QV_Derivative& DERIVATIVE();
  // The derivative when it was made, else null.
  QV_Derivative* DerivativeIfMade() const { return m_derivative; }

 protected:
  virtual void ReadDefaults() {}

 private:
  QV_KORVOSpecVarParamProp m_spec;
  int m_initializations = 0;
  QV_Derivative* m_derivative = nullptr;
};

class HLXEXP_API QV_REALVARIABLE : public QV_Variable {
 public:
  explicit QV_REALVARIABLE(bool constructNow = true);
  QV_REALVARIABLE(const QV_REALVARIABLE& other);
  QV_REALVARIABLE& operator=(const QV_REALVARIABLE& other);
  ~QV_REALVARIABLE() override;

  static const char* QV_ContainerId() { return "Variable REALVARIABLE\tV7.0"; }
  const char* QV_DefaultDESCRIPTION() const override { return QV_ContainerId(); }
  const char* KindName() const override { return "RealVariable"; }

  double fv() const { return m_value; }
  void SetValue(double value) { m_value = value; }
  double Lower() const { return m_lower.v(); }
  QV_RealAttributeProp& LOWER() { return m_lower; }
  double Upper() const { return m_upper.v(); }
  QV_RealAttributeProp& UPPER() { return m_upper; }
  double Scale() const { return m_scale; }
  const char* PhysicalQuantity() const { return m_quantity.c_str(); }
  const char* BaseUnit() const { return m_unit.c_str(); }
  double NumericValue() const override { return m_value; }
  std::string ValueText() const override;

  virtual const QV_Value* QV_DefaultVALUE() const { return nullptr; }
  virtual const QV_Value* QV_DefaultLOWER() const { return nullptr; }
  virtual const QV_Value* QV_DefaultPHYSICALQUANTITY() const { return nullptr; }
  virtual const QV_Value* QV_DefaultBASEUOMNAME() const { return nullptr; }
  virtual const QV_Value* QV_DefaultSCALE() const { return nullptr; }
  virtual const QV_Value* QV_DefaultUPPER() const { return nullptr; }

  // The value as an assignment target (a value assigned to it is the
  // variable's value).
  QV_REALVARIABLE& VALUE() { return *this; }
  QV_LogicalAttributeProp& RECORD() { return m_record; }
  // Whether the host matched the variable with one of the flowsheet (it
  // connected it to a stream, as its input or as its output).
  const QV_LogicalAttributeProp& ISMATCHED() const {
    return m_connected.Peek() ? m_connected : m_connectedAsOutput;
  }
  const QV_LogicalAttributeProp& ISCONNECTED() const { return m_connected; }
  const QV_LogicalAttributeProp& ISCONNECTEDASOUTPUT() const { return m_connectedAsOutput; }
  // The host connects the variable to a stream of the flowsheet.
  void Connect(bool asOutput) { (asOutput ? m_connectedAsOutput : m_connected).Set(true); }

 protected:
  QV_AssignStatus ApplyValue(const QV_Value& value) override;
  bool TakesDefaultValues() const override { return true; }
  bool SelectsStructure() const override { return false; }
  void ReadDefaults() override;

 private:
  double m_value = 1.0;
  QV_RealAttributeProp m_lower{-1e20};
  QV_RealAttributeProp m_upper{1e20};
  double m_scale = 1.0;
  std::string m_quantity = "Unknown";
  std::string m_unit;
  QV_LogicalAttributeProp m_record;
  QV_LogicalAttributeProp m_connected;
  QV_LogicalAttributeProp m_connectedAsOutput;
};

// The time derivative of a variable (see the header comment): a real
// variable whose value starts at 0.
class HLXEXP_API QV_Derivative : public QV_REALVARIABLE {
 public:
  explicit QV_Derivative(QV_Variable* of);
  // The host makes and deletes a variable's derivative itself, from its
  // own heap: no model library makes or frees one.
  static void* operator new(std::size_t bytes) { return ::operator new(bytes); }
  static void operator delete(void* block) noexcept { ::operator delete(block); }
  QV_Variable* Of() const { return m_of; }
  const char* KindName() const override { return "Derivative"; }

 private:
  QV_Variable* m_of;
};

namespace hlx {
// Sets the simulation time (model time units) that QV_Variable::Time answers.
HLXEXP_API void SetTime(double time);
}  // namespace hlx
