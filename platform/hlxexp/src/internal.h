// The host's own functions that one of its files defines and others call:
// none is exported, and no client sees them.
#pragma once

#include <string>

class QV_Containable;
class QV_INTEGERPARAMETER;
class QV_STRINGPARAMETER;
class QV_VarParamProp;
class QV_ModelType;

namespace hlx {

// Notes what could not be made for lack of memory (a global, a structure
// reference's placeholder); TakeShortage answers what was last noted and
// forgets it ("" for nothing). A problem's build reads it (global.cpp).
void NoteShortage(const char* what, const char* name);
std::string TakeShortage();

// After a library file could not be mapped or read (the loader and libelf
// allocate outside the C++ allocator): an allocation of the file's size,
// given back at once, so that where the memory is too short for it, as it
// may be for what failed, the program's handler of refusals hears of it as
// of any other (memory.cpp).
void TryMemoryOfFile(const std::string& file);

// Makes the global of every link whose owner is top or lies below it (the
// links registered before, in registration order): a problem's first build
// does, for its instance (global.cpp).
void MakeLinkedGlobals(const QV_Containable* top);

// While a problem runs a model's assignments (the host rule of session.h):
// notes a count a user gave that an assignment just bounded below its value
// (parameter.cpp, as a bound is assigned); whether such a count of object's
// own instance was noted (parameter.cpp asks, for a set). Both session.cpp.
void NoteCountAboveBound(const QV_INTEGERPARAMETER& count);
// Notes that the model whose assignments run set the string parameter
// (parameter.cpp, as a model's value is applied; session.cpp).
void NoteSwitchSet(const QV_STRINGPARAMETER& parameter);
// An enclosing model's statements prevail over those of the models it holds
// (the host rule of session.h): whether the model whose assignments run is
// held by a model whose statements assigned property in an earlier round of
// this build (its value stays); whether that model holds the model of
// property and has not assigned it yet (its statement replaces the value at
// any level); and the note, once a model's statement assigned property, of
// an enclosing model's first assignment of it (type.cpp asks and notes, for
// a model's value; session.cpp keeps them).
bool AssignedFromAbove(const QV_VarParamProp& property);
bool EnclosingModelAssigns(const QV_VarParamProp& property);
void NoteModelAssigned(const QV_VarParamProp& property);
bool CountAboveBoundIn(const QV_Containable& object);

// The value of equation eqn of model, its tree in force read at the current
// values and at the simulation time given (what TIME and the conditions of
// its alternatives read), the time in force left as it is (model.cpp). 0
// for an equation of an alternative no branch of which holds, which sets
// inForce (when given) false.
double EquationValueAt(const QV_ModelType& model, int eqn, double time, bool* inForce = nullptr);

}  // namespace hlx
