// Reading a host variant value as an integer, a real or a text.
#pragma once

class XJValue;

namespace brindle {
// A text reads as its leading integer, held to the int range.
int ValueToInteger(const XJValue* value);
double ValueToReal(const XJValue* value);
// The host's text itself, or the shared buffer of IntegerToText.
const char* ValueToText(const XJValue* value);
// Formats into one shared 40-character buffer; the next call overwrites it.
const char* IntegerToText(int value);
}  // namespace brindle
