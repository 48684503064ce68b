// Scripts of model types: named texts in the host's script language that a
// type hands to the host on request.
//
// Host rules (stand-in engine):
// - A script table is an array of NUL-terminated 8-bit strings: element 0
//   the script's name, then its lines (each ending in a line feed), then a
//   null pointer. QV_Script(table, index, length) makes one entry of a
//   type's script list: the script whose name is table[index], of length
//   characters; an entry with index -1 ends the list.
// - QV_Script::Script(list, name, option) answers the text of the script of
//   that name (compared ignoring case) in 16-bit characters, or null when
//   the list has none such, when its table's lines do not add up to the
//   length the entry was given, or when memory is short. The text comes
//   from the host allocator on the first request and stays valid as long as
//   the list, which gives it back. The option is passed on by the model and
//   not used by the host.
// - QV_ModelType::Script answers null: a type without scripts.
// - hlx::ScriptNames(type) answers the names of the scripts a type offers:
//   those of the list its Script consults, none when it consults none.
#pragma once

#include <string>
#include <vector>

#include "hlxexp/api.h"

class QV_ModelType;

class HLXEXP_API QV_Script {
 public:
  QV_Script(const char* const* table, int index, int length);
  ~QV_Script();
  QV_Script(const QV_Script&) = delete;
  QV_Script& operator=(const QV_Script&) = delete;

  static const char16_t* Script(QV_Script* list, const char16_t* name, int option);

  // The entry's name (null for the end of the list) and its length.
  const char* Name() const { return m_table != nullptr && m_index >= 0 ? m_table[m_index] : nullptr; }
  int Length() const { return m_length; }

 private:
  const char* const* m_table;
  int m_index;
  int m_length;
  char16_t* m_text = nullptr;  // made on the first request
};

namespace hlx {
HLXEXP_API std::vector<std::string> ScriptNames(QV_ModelType* type);
}  // namespace hlx
