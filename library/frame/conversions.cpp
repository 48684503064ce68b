#include "frame/conversions.h"

#include <climits>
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

// The leading integer of a text, as atoi reads it, held to the int range:
// a count written too large reads as the largest int (which no set or array
// accepts) rather than as whatever an overflow gives.
int TextToInteger(const char* text) {
  long long v = std::strtoll(text, nullptr, 10);
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

const char* IntegerToText(int value) {
  std::snprintf(g_integerText, sizeof g_integerText, "%d", value);
  return g_integerText;
}

int ValueToInteger(const XJValue* value) {
  switch (Classify(value)) {
    case Read::TextElement: return TextToInteger(value->String(0));
    case Read::IntegerElement: return value->Integer(0);
    case Read::Text: return TextToInteger(value->String());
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
