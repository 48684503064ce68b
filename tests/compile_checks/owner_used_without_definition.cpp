// Must not compile: a unit of the library that calls an owner (a type's
// static default, frame/api.h) without its definition, which only the one
// source file of the type holds (tests/CMakeLists.txt checks the
// compiler's message). Inside the library the class declares the owner
// inline, so the compiler holds every unit to it.
#define BRINDLE_BUILD
#include "types/variables/variable_type.h"

BRINDLE_VARIABLE_TYPE(QV_OWNERCHECK, QV_REALVARIABLE, VALUE(2))

const QV_Value* DefaultOf(const QV_OWNERCHECK& v) { return v.QV_OWNERCHECK::QV_DefaultVALUE(); }
