// The four exports of a type the host may create by name.
#pragma once

#include "frame/allocation.h"
#include "frame/api.h"
#include "hlxexp/model.h"

namespace brindle {
// _Compatibility<TYPE> followed directly by _JacData<TYPE>.
struct CompatibilityRecord {
  int compatibility;
  int jacData[22];
};
}  // namespace brindle

#if defined(_WIN32) && !defined(_WIN64)
#define BRINDLE_C_SYMBOL(NAME) "_" #NAME
#else
#define BRINDLE_C_SYMBOL(NAME) #NAME
#endif

// _JacData<TYPE> is a second name for the record's words after the first.
// On Windows the linker exports it by a directive, as the compiler does for
// dllexport'ed data (the export name is undecorated on both architectures).
#if defined(_WIN32)
#define BRINDLE_JACDATA_ALIAS(NAME)                                                              \
  asm(".globl " BRINDLE_C_SYMBOL(_JacData##NAME) "\n"                                            \
      ".set " BRINDLE_C_SYMBOL(_JacData##NAME) ", " BRINDLE_C_SYMBOL(_Compatibility##NAME) " + 4\n"); \
  [[gnu::section(".drectve"), gnu::used]] static const char JacDataExport##NAME[] =             \
      " -export:\"_JacData" #NAME "\",data";
#else
#define BRINDLE_JACDATA_ALIAS(NAME)                                                        \
  asm(".globl _JacData" #NAME "\n"                                                         \
      ".type _JacData" #NAME ", @object\n"                                                 \
      ".size _JacData" #NAME ", 88\n"                                                      \
      ".set _JacData" #NAME ", _Compatibility" #NAME " + 4\n");
#endif

// Factory, property-information integer and the compatibility record of
// QV_<NAME>, exported from the library that offers the type (this one, or a
// library built on it). The factory answers null when the object can't be
// made or built.
#define BRINDLE_OFFER(NAME)                                                           \
  BRINDLE_C_DEFINE QV_ModelType* NAME##Factory() {                                    \
    QV_##NAME* object = brindle::NewInstance<QV_##NAME>();                            \
    if (object != nullptr) object->AddRef();                                          \
    return object;                                                                    \
  }                                                                                   \
  BRINDLE_C_DEFINE int* NAME##PropertyInfo() {                                        \
    static int info = 0;                                                              \
    return &info;                                                                     \
  }                                                                                   \
  BRINDLE_C_DEFINE const brindle::CompatibilityRecord _Compatibility##NAME = {6, {}}; \
  BRINDLE_JACDATA_ALIAS(NAME)
