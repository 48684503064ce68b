// Must not compile: a declaration that is no parameter block names an
// AlwaysCall that its row does not have (tests/CMakeLists.txt checks the
// compiler's message). Only the parameter-block declarations do, and the
// host answers for them.
#include "frame/procedures/procedure_template.h"

inline constexpr brindle::proc::Declaration<1, 1> kNotABlock{
    .routine = "XJ55IF_gpidlmx", .library = "vpq", .level = 2,
    .args = {brindle::proc::Arg{4, 0, true}, brindle::proc::Arg{4, 0, false}}};

BRINDLE_PROCEDURE(QVProc_PNOTABLOCK, kNotABlock, AlwaysCall)
