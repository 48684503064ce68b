#include "procedures/controller.h"

QVProc_PKESTREL::QVProc_PKESTREL(bool flag, int mode) : Template(flag, mode) {}

QVProc_PKESTREL::~QVProc_PKESTREL() = default;

const char* QVProc_PKESTREL::ProcedureName() const { return brindle::proc::kPKESTREL.routine; }

const char* QVProc_PKESTREL::DLLName() const { return brindle::proc::kPKESTREL.library; }

int QVProc_PKESTREL::Precall(bool flag) { return CallFn(CallPre, flag); }

int QVProc_PKESTREL::Postcall(bool flag) { return CallFn(CallPost, flag); }

void QVProc_PKESTREL::InitializeCStrings() { Template::InitializeCStrings(); }
