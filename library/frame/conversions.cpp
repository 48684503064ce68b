#include "frame/conversions.h"

#include <cstdio>
#include <cstdlib>

#include "hlxexp/value.h"

namespace brindle {
namespace {
char g_integerText[40];

enum class Read { Text, TextElement, Integer, IntegerElement, Nothing };

Read Classify(const XJValue* value) {
  unsigned short kind = value->ValueType();
  if ((kind & 8) != 0 && value->SetSize() > 0) return (kind & 5) != 0 ? Read::TextElement : Read::IntegerElement;
  if (kind == 5) return Read::Text;
  if (kind == 2) return Read::Integer;
  return Read::Nothing;
}
}  // namespace

const char* IntegerToText(int value) {
  std::snprintf(g_integerText, sizeof g_integerText, "%d", value);
  return g_integerText;
}

int ValueToInteger(const XJValue* value) {
  switch (Classify(value)) {
    case Read::TextElement: return std::atoi(value->String(0));
    case Read::IntegerElement: return value->Integer(0);
    case Read::Text: return std::atoi(value->String());
    case Read::Integer: return value->Integer();
    case Read::Nothing: break;
  }
  return 0;
}

double ValueToReal(const XJValue* value) {
  switch (Classify(value)) {
    case Read::TextElement: return std::atof(value->String(0));
    case Read::IntegerElement: return value->Integer(0);
    case Read::Text: return std::atof(value->String());
    case Read::Integer: return value->Integer();
    case Read::Nothing: break;
  }
  return 0.0;
}

const char* ValueToText(const XJValue* value) {
  switch (Classify(value)) {
    case Read::TextElement: return value->String(0);
    case Read::IntegerElement: return IntegerToText(value->Integer(0));
    case Read::Text: return value->String();
    case Read::Integer: return IntegerToText(value->Integer());
    case Read::Nothing: break;
  }
  return "";
}
}  // namespace brindle
