// Feeds arbitrary formats to XjPrint. The first bytes of the input are the
// value every argument points at (followed by zeros, so that it also reads
// as a short text of characters or of 16-bit characters); the rest is the
// format. Each "%" takes at most one argument, so a format is cut before
// the first "%" that could need more arguments than are passed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "frame/initialisation.h"
#include "frame/print.h"

namespace {

constexpr std::size_t kArguments = 64;
constexpr std::size_t kValueBytes = 16;

// Checks each line as the host receives it.
class CheckingHandler final : public PrintHandler {
 public:
  int PrintLine(const char* line) override {
    if (std::strlen(line) > 256) std::abort();
    return 0;
  }
  int EndMessage(int) override { return 0; }
};

CheckingHandler g_handler;

template <std::size_t... I>
void Print(int level, const char* format, const void* argument, std::index_sequence<I...>) {
  brindle::XjPrint(level, format, ((void)I, argument)...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool installed = [] {
    DLLInitializationData record{1, &g_handler, nullptr, nullptr};
    return KHInitialize(&record) == 1;
  }();
  if (!installed || size < kValueBytes + 1) return 0;

  alignas(8) unsigned char value[2 * kValueBytes] = {};
  std::memcpy(value, data, kValueBytes);
  int level = (data[kValueBytes] & 1) != 0 ? -1 : 0;

  std::string format(reinterpret_cast<const char*>(data + kValueBytes + 1), size - kValueBytes - 1);
  format.resize(std::strlen(format.c_str()));
  std::size_t percents = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && ++percents > kArguments) {
      format.resize(i);
      break;
    }
  }
  Print(level, format.c_str(), value, std::make_index_sequence<kArguments>{});
  return 0;
}
