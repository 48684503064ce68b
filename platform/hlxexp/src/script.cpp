#include "hlxexp/script.h"

#include <cstring>
#include <new>

QV_Script::QV_Script(const char* const* table, int index, int length)
    : m_table(table), m_index(index), m_length(length) {}

QV_Script::~QV_Script() = default;

const char* QV_Script::Name() const { return m_table != nullptr && m_index >= 0 ? m_table[m_index] : nullptr; }

namespace {
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }
bool SameName(const char* a, const char16_t* b) {
  for (; *a != '\0' && *b != u'\0'; ++a, ++b)
    if (Lower(static_cast<char16_t>(static_cast<unsigned char>(*a))) != Lower(*b)) return false;
  return *a == '\0' && *b == u'\0';
}
}  // namespace

const char16_t* QV_Script::Script(QV_Script* list, const char16_t* name, int) {
  if (list == nullptr || name == nullptr) return nullptr;
  for (QV_Script* s = list; s->Name() != nullptr; ++s) {
    if (!SameName(s->Name(), name)) continue;
    if (s->m_text.empty()) {
      std::size_t length = 0;
      for (const char* const* line = s->m_table + s->m_index + 1; *line != nullptr; ++line) length += std::strlen(*line);
      if (length != static_cast<std::size_t>(s->m_length)) return nullptr;
      try {
        s->m_text.reserve(length);
        for (const char* const* line = s->m_table + s->m_index + 1; *line != nullptr; ++line)
          for (const char* c = *line; *c != '\0'; ++c) s->m_text.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
      } catch (const std::bad_alloc&) {
        s->m_text.clear();
        return nullptr;
      }
    }
    return s->m_text.c_str();
  }
  return nullptr;
}
