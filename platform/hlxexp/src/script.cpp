/*
 * Finds a script by name in an array ended by an entry with a null name, and widens its text on
 * the first request. The entry caches and owns that text until destroyed, so callers only borrow
 * the pointer. A lookup also notes its list per thread, which is how the names get listed.
 */
#include "hlxexp/script.h"

#include <cstring>

#include "hlxexp/memory.h"
#include "hlxexp/model.h"

QV_Script::QV_Script(const char* const* table, int index, int length)
    : m_table(table), m_index(index), m_length(length) {}

QV_Script::~QV_Script() { MyFree(m_text); }


namespace {
// The list the last request consulted (see hlx::ScriptNames).
thread_local const QV_Script* g_consulted = nullptr;

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }
bool SameName(const char* a, const char16_t* b) {
  for (; *a != '\0' && *b != u'\0'; ++a, ++b)
    if (Lower(static_cast<char16_t>(static_cast<unsigned char>(*a))) != Lower(*b)) return false;
  return *a == '\0' && *b == u'\0';
}
}  // namespace

const char16_t* QV_Script::Script(QV_Script* list, const char16_t* name, int) {
  if (list == nullptr || name == nullptr) return nullptr;
  // Set before the search, so a name that matches nothing still leaves the list for ScriptNames.
  g_consulted = list;
  for (QV_Script* s = list; s->Name() != nullptr; ++s) {
    if (!SameName(s->Name(), name)) continue;
    if (s->m_text == nullptr) {
      std::size_t length = 0;
      // With m_index 4 the text starts at m_table[5] and runs to the next null pointer.
      for (const char* const* line = s->m_table + s->m_index + 1; *line != nullptr; ++line) length += std::strlen(*line);
      // A total other than m_length ends the search with null, and nothing is cached.
      if (length != static_cast<std::size_t>(s->m_length)) return nullptr;
      auto* text = static_cast<char16_t*>(MyAllocate((length + 1) * sizeof(char16_t)));
      if (text == nullptr) return nullptr;
      std::size_t at = 0;
      // Through unsigned char, byte 0xE9 becomes U+00E9; a signed char would widen to 0xFFE9.
      for (const char* const* line = s->m_table + s->m_index + 1; *line != nullptr; ++line)
        for (const char* c = *line; *c != '\0'; ++c) text[at++] = static_cast<char16_t>(static_cast<unsigned char>(*c));
      text[at] = u'\0';
      s->m_text = text;
    }
    return s->m_text;
  }
  return nullptr;
}

std::vector<std::string> hlx::ScriptNames(QV_ModelType* type) {
  std::vector<std::string> names;
  if (type == nullptr) return names;
  // A name no script has: the type consults its list and finds nothing.
  g_consulted = nullptr;
  type->Script(u"", 0);
  for (const QV_Script* s = g_consulted; s != nullptr && s->Name() != nullptr; ++s) names.emplace_back(s->Name());
  g_consulted = nullptr;
  return names;
}
