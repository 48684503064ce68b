#include "procedures/controller.h"

BRINDLE_PROCEDURE_DEFINITIONS(QVProc_PKESTREL, brindle::proc::kPKESTREL)

void QVProc_PKESTREL::InitializeCStrings() { QV_ProcedureDeclaration::InitializeCStrings(); }
