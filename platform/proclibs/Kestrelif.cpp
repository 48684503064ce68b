// The procedure library "Kestrelif": the link to the controller product.
// Its routine is called under the C convention: 0-based offsets, single
// texts as NUL-terminated 40-byte fields, string arrays as a table of
// element addresses followed by the fields (hlxexp/procedure.h). The
// library states level 2.
//
// "spkestrel": inputs 0 a tag (string), 1 to 6 string arrays, 7 to 9 real
// arrays, 10 an integer n, 11 a real s; output 12 a real array. Output
// element k is s * n * (a7[k] + a8[k] + a9[k]), a real array shorter than
// the output counting as 0 past its end. A pre-call (1) or post-call (2)
// leaves the outputs as the host preset them. Every text is read through
// its address; the call fails with flag 2 when a text is empty or a size is
// wrong, and with flag 4 when a table entry does not point at its
// element's field (the first unit after the table, 40 bytes apart).
//
// Exports `const char* HlxKestrelSeen(void)`: what the last call read, as
// "<call type> <tag> [<texts of array 1>, comma-separated] ... [<array 6>]".
#include <cstring>
#include <string>

#include "hlxexp/procedure.h"
#include "proclib_api.h"
#include "routines.h"

namespace brindle::proclibs {
namespace {

std::string g_seen;

constexpr int kField = 40;

// The text of a field: up to its NUL, at most the field.
std::string FieldText(const char* field) {
  const void* end = std::memchr(field, '\0', kField);
  return std::string(field, end != nullptr ? static_cast<const char*>(end) : field + kField);
}

int Kestrel(const Call& c) {
  g_seen = std::to_string(c.callType);
  const std::string tag = FieldText(c.Slot(0));
  if (tag.empty()) return 2;
  g_seen += " " + tag;
  if (c.inDims == nullptr || c.outDims == nullptr || c.outDims[0] != c.outputCount) return 2;
  for (int arg = 1; arg <= 6; ++arg) {
    const int n = c.inDims[arg - 1];
    if (n < 0) return 2;
    const char* table = c.Slot(arg);
    const char* first = table + 8 * QV_ProcedureType_C::AddressTableUnits(n);
    g_seen += " [";
    for (int k = 0; k < n; ++k) {
      const char* text = nullptr;
      std::memcpy(&text, table + k * static_cast<int>(sizeof text), sizeof text);
      if (text != first + k * kField) return 4;
      const std::string t = FieldText(text);
      if (t.empty()) return 2;
      g_seen += (k > 0 ? "," : "") + t;
    }
    g_seen += "]";
  }
  if (c.callType == 1 || c.callType == 2) return 0;
  int n = 0;
  std::memcpy(&n, c.Slot(10), sizeof n);
  const double scale = c.Input(11) * n;
  for (int k = 0; k < c.outputCount; ++k) {
    double sum = 0.0;
    for (int arg = 7; arg <= 9; ++arg)
      if (k < c.inDims[arg - 1]) sum += c.InputArray(arg)[k];
    c.Output(0)[k] = scale * sum;
  }
  return 0;
}

}  // namespace
}  // namespace brindle::proclibs

extern "C" PROCLIB_API const char* HlxKestrelSeen(void) { return brindle::proclibs::g_seen.c_str(); }

PROCLIB_ROUTINE(spkestrel, Kestrel, 0)
