// What a model library is handed when the host initialises it: the
// initialisation record, the print handler and the solver-options handler.
#pragma once

#include "hlxexp/api.h"

// Receives the lines a model library prints.
class PrintHandler {
 public:
  virtual int PrintLine(const char* line) = 0;
  virtual int EndMessage(int level) = 0;

 protected:
  ~PrintHandler() = default;
};

// Answers the solver-options requests. -1 means "not handled".
class HLXOptionsHandler {
 public:
  virtual int Request(int code, int* intValue, double* realValue, const char** textValue) = 0;

 protected:
  ~HLXOptionsHandler() = default;
};

// The host's services interface (version 2 on); model libraries only keep it.
class HLXServices;

struct DLLInitializationData {
  int version;
  PrintHandler* printHandler;
  HLXOptionsHandler* optionsHandler;
  HLXServices* services;
};
