#include "procedures/controller.h"

BRINDLE_PROCEDURE_TABLES(QVProc_PKESTREL, brindle::proc::kPKESTREL)

QVProc_PKESTREL::QVProc_PKESTREL(bool flag, int mode) : QV_ProcedureDeclaration(flag, mode) {}

QVProc_PKESTREL::~QVProc_PKESTREL() = default;

const char* QVProc_PKESTREL::ProcedureName() const { return QV_ProcedureDeclaration::ProcedureName(); }

const char* QVProc_PKESTREL::DLLName() const { return QV_ProcedureDeclaration::DLLName(); }

int QVProc_PKESTREL::Precall(bool flag) { return QV_ProcedureDeclaration::Precall(flag); }

int QVProc_PKESTREL::Postcall(bool flag) { return QV_ProcedureDeclaration::Postcall(flag); }

void QVProc_PKESTREL::InitializeCStrings() { QV_ProcedureDeclaration::InitializeCStrings(); }
