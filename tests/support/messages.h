// Records what the library prints through the host's print handler while it
// lives, and puts the library's initialisation state back afterwards.
#pragma once

#include <string>

#include "frame/initialisation.h"

namespace brindle::testing {

class PrintedMessages final : public PrintHandler {
 public:
  PrintedMessages()
      : m_saved(*GetDLLInitializationData()),
        m_savedPrint(brindle::PrintHandlerInUse()),
        m_savedOptions(brindle::OptionsHandlerInUse()) {
    Install(this);
  }
  ~PrintedMessages() {
    Install(m_savedPrint);
    *GetDLLInitializationData() = m_saved;
  }
  PrintedMessages(const PrintedMessages&) = delete;
  PrintedMessages& operator=(const PrintedMessages&) = delete;

  int PrintLine(const char* line) override {
    text += line;
    text += '\n';
    return 0;
  }
  int EndMessage(int level) override {
    text += "<end " + std::to_string(level) + ">\n";
    return 0;
  }

  std::string text;

 private:
  void Install(PrintHandler* handler) {
    DLLInitializationData record{1, handler, m_savedOptions, m_saved.services};
    KHInitialize(&record);
  }
  DLLInitializationData m_saved;
  PrintHandler* m_savedPrint;
  HLXOptionsHandler* m_savedOptions;
};

}  // namespace brindle::testing
