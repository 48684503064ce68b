// Scripts of a type: named texts in the host's script language, handed to
// the host on request (the host's QV_Script, hlxexp/script.h).
//
// A script table lists the script's name, its lines (each ending in a line
// feed) and a null pointer. A scripted type declares BRINDLE_SCRIPTED in
// its class and defines BRINDLE_SCRIPT_DEFINITIONS(NAME, table, length) in
// its source; the build checks the length against the table. The list of
// the host's script objects over the table is built on the first request,
// from any instance, and destroyed when the library unloads.
#pragma once

#include "frame/guard.h"
#include "hlxexp/script.h"

namespace brindle {

// The length of a script table's text: the lengths of its lines added.
constexpr int ScriptLength(const char* const* table) {
  int n = 0;
  for (const char* const* line = table + 1; *line != nullptr; ++line)
    for (const char* c = *line; *c != '\0'; ++c) ++n;
  return n;
}

// The type's one script, served from its list.
template <const char* const* Table, int Length>
const char16_t* ServeScript(const char16_t* name, int option) {
  static_assert(ScriptLength(Table) == Length, "the script's lines do not add up to its stated length");
  static QV_Script list[2] = {QV_Script(Table, 0, Length), QV_Script(Table, -1, 0)};
  return QV_Script::Script(&list[0], name, option);
}

}  // namespace brindle

#define BRINDLE_SCRIPTED                                                    \
  const char16_t* Script(const char16_t* name, int option) override;       \
  static const char16_t* StaticScript(const char16_t* name, int option);

#define BRINDLE_SCRIPT_DEFINITIONS(NAME, TABLE, LENGTH)                                                   \
  const char16_t* QV_##NAME::StaticScript(const char16_t* name, int option) {                             \
    return brindle::Guarded<const char16_t*>([&] { return brindle::ServeScript<TABLE, LENGTH>(name, option); }, nullptr); \
  }                                                                                                       \
  const char16_t* QV_##NAME::Script(const char16_t* name, int option) { return StaticScript(name, option); }
