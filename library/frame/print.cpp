#include "frame/print.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "frame/allocation.h"
#include "frame/initialisation.h"

namespace brindle {
namespace {

constexpr int kLineCapacity = 256;
constexpr int kDirectiveArea = 64;  // one directive's text and its terminating zero
constexpr int kMaxWidth = 512;
constexpr int kWidthWhenNone = 40;  // sizes the scratch buffer only
constexpr int kScratchMargin = 20;
constexpr int kDirectiveLimit = 9999;
// The exact decimal expansion of any double has fewer significant digits
// than this, so a larger precision changes nothing a conversion prints.
constexpr int kPrecisionBeyondAnyDouble = 800;

constexpr std::string_view kFlagLetters = "-+0 #";

// ------------------------------------------------------------- the language

enum class Conversion { Real, Integer, Character, Text, Address, Continuation };

struct TypeRow {
  std::string_view letters;
  Conversion conversion;
};

constexpr TypeRow kTypes[] = {
    {"eEfgG", Conversion::Real},     {"diouxX", Conversion::Integer}, {"c", Conversion::Character},
    {"s", Conversion::Text},         {"p", Conversion::Address},      {"&", Conversion::Continuation},
};

enum class Size { None, Short, Wide, Integer64 };

struct SizeRow {
  std::string_view spelling;
  Size size;
};

constexpr SizeRow kSizes[] = {{"h", Size::Short}, {"l", Size::Wide}, {"L", Size::Wide}, {"I64", Size::Integer64}};

enum class Fault { None, WidthTooLarge, WidthDigits, PrecisionDigits, UnknownType, TooMany, CheckFormat, Exception };

// What stands in the line in place of a faulty directive, by Fault.
constexpr const char* kMarkers[] = {
    "",
    "BAD FORMATTING (width exceeds 512 characters)>>>",
    "BAD FORMATTING (width digits expected)>>>",
    "BAD FORMATTING (precision digits expected)>>>",
    "BAD FORMATTING (unrecognized type specifier)>>>",
    "BAD FORMATTING (too many format specifiers)>>>",
    "BAD FORMATTING (check format string)>>>",
    "Exception in XjPrint()",
};

struct Diagnostic {
  const char* format;
  int line;
};
constexpr Diagnostic kTooManyDiagnostic = {"XjPrint() Bad format at line %d\n", 657};
constexpr Diagnostic kExceptionDiagnostic = {"XjPrint() Exception caught at line %d\n", 646};

struct Directive {
  std::string_view flags;
  int width = -1;      // -1: none
  int precision = -1;  // -1: none; saturates at INT_MAX
  Size size = Size::None;
  char type = 0;
  Conversion conversion = Conversion::Continuation;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const TypeRow* FindType(char letter) {
  if (letter == '\0') return nullptr;
  for (const TypeRow& row : kTypes)
    if (row.letters.find(letter) != std::string_view::npos) return &row;
  return nullptr;
}

// Reads the directive whose "%" p points at; on success p is left after its
// type letter. The directive's text must fit the work area: one longer is
// faulty like any other.
Fault ReadDirective(const char*& p, Directive& d) {
  const char* start = p;
  auto take = [&](std::size_t count) {
    p += count;
    return p - start <= kDirectiveArea - 1;
  };
  take(1);
  while (*p != '\0' && kFlagLetters.find(*p) != std::string_view::npos)
    if (!take(1)) return Fault::CheckFormat;
  d.flags = std::string_view(start + 1, p - start - 1);
  if (*p == '*') return Fault::WidthDigits;
  if (IsDigit(*p)) {
    // The first digit is never 0 (that is a flag), so stopping as soon as
    // the value passes the limit also keeps it far from overflowing.
    d.width = 0;
    while (IsDigit(*p)) {
      d.width = d.width * 10 + (*p - '0');
      if (d.width > kMaxWidth) return Fault::WidthTooLarge;
      if (!take(1)) return Fault::CheckFormat;
    }
  }
  if (*p == '.') {
    if (!take(1)) return Fault::CheckFormat;
    if (!IsDigit(*p)) return Fault::PrecisionDigits;
    d.precision = 0;
    while (IsDigit(*p)) {
      int digit = *p - '0';
      d.precision = d.precision > (INT_MAX - digit) / 10 ? INT_MAX : d.precision * 10 + digit;
      if (!take(1)) return Fault::CheckFormat;
    }
  }
  for (const SizeRow& row : kSizes) {
    if (std::string_view(p).starts_with(row.spelling)) {
      d.size = row.size;
      if (!take(row.spelling.size())) return Fault::CheckFormat;
      break;
    }
  }
  const TypeRow* type = FindType(*p);
  if (type == nullptr) return Fault::UnknownType;
  d.type = *p;
  d.conversion = type->conversion;
  if (!take(1)) return Fault::CheckFormat;
  return Fault::None;
}

// ------------------------------------------------------------ static state

struct Line {
  char text[kLineCapacity + 1] = {};
  int length = 0;
  bool pending = false;
};

Line g_line;
char* g_scratch = nullptr;
std::size_t g_scratchCapacity = 0;

int CLibraryWrite(char* buffer, std::size_t capacity, const PrintConversion& c) {
  switch (c.kind) {
    case PrintConversion::Kind::Integer: return std::snprintf(buffer, capacity, c.directive, c.integer);
    case PrintConversion::Kind::Integer64: return std::snprintf(buffer, capacity, c.directive, c.integer64);
    case PrintConversion::Kind::Real: return std::snprintf(buffer, capacity, c.directive, c.real);
    case PrintConversion::Kind::Text: return std::snprintf(buffer, capacity, c.directive, c.text);
    case PrintConversion::Kind::Address: return std::snprintf(buffer, capacity, c.directive, c.address);
  }
  return -1;
}

PrintBoundedWrite g_write = &CLibraryWrite;

// The scratch buffer is kept from one conversion to the next, and goes back
// to the host when the library is unloaded (a host that loads the library
// again would otherwise lose it each time).
struct ScratchRelease {
  ~ScratchRelease() {
    FreeArray(g_scratch);
    g_scratch = nullptr;
    g_scratchCapacity = 0;
  }
} g_scratchRelease;

// Grows the scratch buffer to at least `needed` characters. The new block
// is taken before the old one is given back, so that when the host has no
// memory the old buffer stays and a conversion that does not fit it fails.
void GrowScratch(std::size_t needed) {
  if (g_scratchCapacity >= needed) return;
  auto* block = static_cast<char*>(AllocateArray(needed));
  if (block == nullptr) return;
  FreeArray(g_scratch);
  g_scratch = block;
  g_scratchCapacity = needed;
}

// A block of the host allocator, taken on demand, that goes back when the
// scope ends.
struct ArrayBlock {
  ArrayBlock() = default;
  ~ArrayBlock() {
    if (text != nullptr) FreeArray(text);
  }
  ArrayBlock(const ArrayBlock&) = delete;
  ArrayBlock& operator=(const ArrayBlock&) = delete;
  char* Take(std::size_t bytes) { return text = static_cast<char*>(AllocateArray(bytes)); }
  char* text = nullptr;
};

// The value an argument points at. The caller's addresses are those of
// real objects of the type; the copy only keeps alignment out of it.
template <class T>
T ValueAt(const void* argument) {
  T value;
  std::memcpy(&value, argument, sizeof value);
  return value;
}

std::size_t WideLength(const void* text) {
  std::size_t n = 0;
  while (ValueAt<char16_t>(static_cast<const char*>(text) + 2 * n) != 0) ++n;
  return n;
}

// One byte for a 16-bit character below 256; false for any other.
bool NarrowCharacter(char16_t wide, char& narrow) {
  if (wide > 0xFF) return false;
  narrow = static_cast<char>(static_cast<unsigned char>(wide));
  return true;
}

// The directive as the C library spells it: flags and width as written, the
// precision limited where it can make no difference (so the C library never
// works through a huge one), and only the sizes that keep their meaning
// there. Never longer than the directive's own text.
void SpellForCLibrary(const Directive& d, std::size_t capacity, char (&out)[kDirectiveArea]) {
  char* at = out;
  char* end = out + kDirectiveArea - 1;
  auto append = [&](std::string_view s) {
    std::size_t n = std::min<std::size_t>(s.size(), end - at);
    std::memcpy(at, s.data(), n);
    at += n;
  };
  auto appendNumber = [&](long long value) { at = std::to_chars(at, end, value).ptr; };
  append("%");
  append(d.flags);
  if (d.width >= 0) appendNumber(d.width);
  if (d.precision >= 0) {
    append(".");
    long long limit = std::max<long long>(static_cast<long long>(capacity), kPrecisionBeyondAnyDouble);
    appendNumber(std::min<long long>(d.precision, limit));
  }
  if (d.conversion == Conversion::Integer) {
    if (d.size == Size::Short) append("h");
    if (d.size == Size::Integer64) append("ll");
  }
  append(std::string_view(&d.type, 1));
  *at = '\0';
}

// ---------------------------------------------------------------- one call

class Call {
 public:
  Call(int level, va_list* args) : m_level(level), m_handler(PrintHandlerInUse()), m_args(args) {}

  void Run(const char* format) {
    if (m_handler == nullptr && m_level < 0) std::fputs("Error: ", stdout);
    g_line.pending = true;
    bool directives = true;
    const char* p = format;
    while (*p != '\0') {
      if (p[0] == '\\' && p[1] == 'n') {
        Put('\n');
        p += 2;
      } else if (p[0] != '%' || !directives) {
        Put(*p++);
      } else if (p[1] == '%') {
        Put('%');
        p += 2;
      } else {
        Directive d;
        const char* end = p;
        Fault fault = ReadDirective(end, d);
        if (fault == Fault::None) fault = Perform(d);
        if (fault == Fault::None) {
          p = end;
        } else {
          // The directive and everything after it are plain text now.
          PutText(kMarkers[static_cast<int>(fault)]);
          directives = false;
        }
      }
    }
    if (g_line.pending) Emit(g_line.length);
    if (m_handler != nullptr) m_handler->EndMessage(m_level);
  }

 private:
  Fault Perform(const Directive& d) {
    GrowScratch(static_cast<std::size_t>(d.width >= 0 ? d.width : kWidthWhenNone) + kScratchMargin);
    if (d.conversion == Conversion::Continuation) {
      g_line.pending = false;
      return Fault::None;
    }
    if (m_formatted == kDirectiveLimit) return Report(kTooManyDiagnostic, Fault::TooMany);
    ++m_formatted;
    const void* argument = va_arg(*m_args, const void*);
    int length = 0;
    try {
      Fault fault = Format(d, argument, length);
      if (fault != Fault::None) return fault;
    } catch (...) {
      return Report(kExceptionDiagnostic, Fault::Exception);
    }
    if (length > 0) PutText(g_scratch);
    return Fault::None;
  }

  static Fault Report(const Diagnostic& diagnostic, Fault fault) {
    std::printf(diagnostic.format, diagnostic.line);
    std::fflush(stdout);
    return fault;
  }

  // Converts the value the argument points at into the scratch buffer.
  static Fault Format(const Directive& d, const void* argument, int& length) {
    PrintConversion c{};
    bool nothingIsFine = false;  // an empty text or the zero character
    bool wide = d.size == Size::Wide;
    ArrayBlock narrowed;
    switch (d.conversion) {
      case Conversion::Real:
        c.kind = PrintConversion::Kind::Real;
        c.real = ValueAt<double>(argument);
        break;
      case Conversion::Integer:
        c.kind = PrintConversion::Kind::Integer;
        if (d.size == Size::Integer64) {
          c.kind = PrintConversion::Kind::Integer64;
          c.integer64 = ValueAt<std::int64_t>(argument);
        } else if (d.size == Size::Short) {
          c.integer = ValueAt<short>(argument);
        } else {
          c.integer = ValueAt<int>(argument);
        }
        break;
      case Conversion::Character: {
        c.kind = PrintConversion::Kind::Integer;
        char narrow = 0;
        if (!wide) {
          c.integer = ValueAt<signed char>(argument);
        } else if (NarrowCharacter(ValueAt<char16_t>(argument), narrow)) {
          c.integer = static_cast<unsigned char>(narrow);
        } else {
          return Fault::CheckFormat;
        }
        nothingIsFine = c.integer == 0;
        break;
      }
      case Conversion::Text: {
        c.kind = PrintConversion::Kind::Text;
        std::size_t characters = 0;
        if (!wide) {
          c.text = static_cast<const char*>(argument);
          characters = std::strlen(c.text);
          GrowScratch(characters + 1);
        } else {
          const auto* text = static_cast<const char*>(argument);
          characters = WideLength(text);
          GrowScratch(2 * characters + 1);
          if (narrowed.Take(characters + 1) == nullptr) return Fault::CheckFormat;
          for (std::size_t i = 0; i < characters; ++i)
            if (!NarrowCharacter(ValueAt<char16_t>(text + 2 * i), narrowed.text[i])) return Fault::CheckFormat;
          narrowed.text[characters] = '\0';
          c.text = narrowed.text;
        }
        nothingIsFine = characters == 0;
        break;
      }
      case Conversion::Address:
        c.kind = PrintConversion::Kind::Address;
        c.address = argument;
        break;
      case Conversion::Continuation:
        return Fault::None;
    }
    char directive[kDirectiveArea];
    SpellForCLibrary(d, g_scratchCapacity, directive);
    c.directive = directive;
    length = g_write(g_scratch, g_scratchCapacity, c);
    if (length < 0 || static_cast<std::size_t>(length) >= g_scratchCapacity) return Fault::CheckFormat;
    if (length == 0 && !nothingIsFine) return Fault::CheckFormat;
    return Fault::None;
  }

  void PutText(const char* text) {
    while (*text != '\0') Put(*text++);
  }

  void Put(char c) {
    if (c == '\n') {
      Emit(g_line.length);
      return;
    }
    if (g_line.length == kLineCapacity) Break();
    g_line.text[g_line.length++] = c;
    g_line.pending = true;
  }

  // A full line is broken at its last blank, else at its last other
  // character that is no letter or digit, never inside a double-quoted
  // stretch and never at its first character; without any, after 256.
  void Break() {
    int lastBlank = 0;
    int lastOther = 0;
    bool quoted = false;
    for (int i = 0; i < kLineCapacity; ++i) {
      char c = g_line.text[i];
      if (c == '"') {
        quoted = !quoted;
        continue;
      }
      if (quoted || i == 0 || std::isalnum(static_cast<unsigned char>(c))) continue;
      lastOther = i;
      if (c == ' ') lastBlank = i;
    }
    Emit(lastBlank > 0 ? lastBlank : lastOther > 0 ? lastOther : kLineCapacity);
  }

  // Outputs the first `count` characters of the line as one line and keeps
  // the rest (the break character first) as the start of the next.
  void Emit(int count) {
    char kept = g_line.text[count];
    g_line.text[count] = '\0';
    if (m_handler != nullptr) {
      m_handler->PrintLine(g_line.text);
    } else {
      std::printf("%s\n", g_line.text);
      std::fflush(stdout);
    }
    g_line.text[count] = kept;
    g_line.length -= count;
    std::memmove(g_line.text, g_line.text + count, g_line.length);
    g_line.text[g_line.length] = '\0';
    g_line.pending = g_line.length > 0;
  }

  int m_level;
  PrintHandler* m_handler;
  va_list* m_args;
  int m_formatted = 0;
};

}  // namespace

int XjPrint(int level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  Call(level, &args).Run(format);
  va_end(args);
  return 0;
}

PrintBoundedWrite SetPrintBoundedWrite(PrintBoundedWrite write) {
  PrintBoundedWrite before = g_write;
  g_write = write != nullptr ? write : &CLibraryWrite;
  return before;
}

}  // namespace brindle
