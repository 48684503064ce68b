// The kinds of characters the runner's text tells apart: shown as they are
// (one terminal column, none, or two), or as escapes, in messages and values.
#pragma once

namespace hlxrun {

enum class TextKind {
  shown,      // printed as it is, one column wide
  combining,  // printed as it is, on the column before it (a combining mark)
  wide,       // printed as it is, two columns wide (East Asian wide or full-width)
  control,    // a control character (C0, DEL, C1)
  direction,  // a format character that changes the direction of what follows it
  format,     // another format character, invisible
  separator,  // a line or paragraph separator
  space,      // a space other than the blank
  ignorable,  // another default-ignorable code point: invisible
};

inline const char* TextKindName(TextKind kind) {
  switch (kind) {
    case TextKind::shown: return "shown";
    case TextKind::combining: return "combining";
    case TextKind::wide: return "wide";
    case TextKind::control: return "control";
    case TextKind::direction: return "direction";
    case TextKind::format: return "format";
    case TextKind::separator: return "separator";
    case TextKind::space: return "space";
    case TextKind::ignorable: return "ignorable";
  }
  return "shown";
}

#if defined(U_ICU_VERSION_MAJOR_NUM)
// The kind of c by its Unicode properties (with ICU's uchar.h included
// first: the generator of the table and its test).
inline TextKind KindFromUnicode(UChar32 c) {
  switch (u_charType(c)) {
    case U_CONTROL_CHAR: return TextKind::control;
    case U_FORMAT_CHAR: return u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL) ? TextKind::direction : TextKind::format;
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR: return TextKind::separator;
    case U_SPACE_SEPARATOR: return c == 0x20 ? TextKind::shown : TextKind::space;
    default: break;
  }
  if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) return TextKind::ignorable;
  const auto type = u_charType(c);
  if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK) return TextKind::combining;
  const auto width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
  if (width == U_EA_WIDE || width == U_EA_FULLWIDTH) return TextKind::wide;
  return TextKind::shown;
}
#endif

}  // namespace hlxrun
