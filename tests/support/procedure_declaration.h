// A declaration class made from its row alone, for the tests' own routines:
// every policy and hook answers as the row says (the library's declaration
// classes are made by BRINDLE_PROCEDURE instead).
#pragma once

#include <cstddef>

#include "frame/procedures/procedure_template.h"

// Row is a template argument, so its counts, dimension slots, convention and level fix the base
// class at compile time, while the methods read its other fields when called. Hooks that Row
// switches off fall back to Base or do nothing.
template <class Self, const auto& Row, class Base = typename brindle::proc::ConventionBase<Row.cConvention>::type>
class QV_ProcedureDeclaration
    : public QV_ProcedureTemplate<Self, Row.nIn, Row.nOut, Row.DimSlots(), Base, Row.level> {
 public:
  explicit QV_ProcedureDeclaration(bool flag = true, int mode = 0) { this->SetMode(flag, mode); }
  QV_ProcedureDeclaration(bool flag, int mode, QV_COMPONENTLISTNAME* list) : componentList(list) {
    this->SetMode(flag, mode);
  }
  const char* ProcedureName() const override { return Row.routine; }
  const char* DLLName() const override { return Row.library; }
  // Null if the row asks for a list but the object was made by the constructor that takes none.
  QV_COMPONENTLISTNAME* ComponentListName() const override {
    return Row.componentList ? componentList : Base::ComponentListName();
  }
  int Precall(bool flag) override { return Row.precall ? this->CallFn(CallPre, flag) : Base::Precall(flag); }
  int Postcall(bool flag) override { return Row.postcall ? this->CallFn(CallPost, flag) : Base::Postcall(flag); }
  static int Type(int i) { return InRange(i) ? Row.args[static_cast<std::size_t>(i)].type : 0; }
  static int Dimensions(int i) { return InRange(i) ? Row.args[static_cast<std::size_t>(i)].dims : 0; }
  // Inputs come first in args: with nIn 3 and nOut 2, index 3 is an output, so this is false
  // though Type(3) still reads its entry; index 5 gives type 0.
  static bool IsVariableInput(int i) { return i >= 0 && i < Row.nIn && Row.args[static_cast<std::size_t>(i)].variable; }
  bool PresetOutputs() const { return Row.presetOutputs; }
  static bool PostsetInputs() { return Row.postsetInputs; }
  static bool AlwaysCall() { return Row.alwaysCall; }
  static bool ReturnsDerivatives() { return Row.returnsDerivatives; }
  void CreateDerivatives() {
    if (Row.returnsDerivatives) this->HandleDerivatives(false);
  }
  void NegateDerivatives() {
    if (Row.returnsDerivatives) this->HandleDerivatives(true);
  }

 private:
  static bool InRange(int i) { return i >= 0 && i < Row.nIn + Row.nOut; }
  // Borrowed: this class never deletes it.
  QV_COMPONENTLISTNAME* componentList = nullptr;
};
