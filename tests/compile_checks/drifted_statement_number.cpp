// Must not compile: the second statement is written as number 3 but is
// number 2 (tests/CMakeLists.txt checks the compiler's message).
#include "frame/equations/statements.h"

using namespace brindle::st;

constexpr auto kDrifted = Table(Group(No<1>(Residual(Lit<double>{1.0})), No<3>(Residual(Lit<double>{2.0}))));
