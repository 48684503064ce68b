// The link to the controller product: a call of the routine "spkestrel" in
// the procedure library "Kestrelif", under the C calling convention. It
// passes a tag, six string arrays, three real arrays, an integer and a
// real, and receives one real array; the output variables' values go to
// the routine with every call. No type of this library makes the call; it
// is offered to model libraries built on this one.
#pragma once

#include "frame/api.h"
#include "frame/procedures/procedure_template.h"

namespace brindle::proc {

// Tag; six string arrays; three real arrays; an integer; a real that is
// never written back; the output array.
inline constexpr Declaration<12, 1> kPKESTREL{
    .routine = "spkestrel",
    .library = "Kestrelif",
    .level = 2,
    .args = {Arg{5, 0, true}, Arg{5, 1, true}, Arg{5, 1, true}, Arg{5, 1, true}, Arg{5, 1, true}, Arg{5, 1, true},
             Arg{5, 1, true}, Arg{4, 1, true}, Arg{4, 1, true}, Arg{4, 1, true}, Arg{2, 0, true}, Arg{4, 0, false},
             Arg{4, 1, false}},
    .presetOutputs = true,
    .precall = true,
    .postcall = true,
    .cConvention = true};

}  // namespace brindle::proc

// The declaration class of the row: it presets its outputs and calls the
// routine from Precall and Postcall.
BRINDLE_PROCEDURE(QVProc_PKESTREL, brindle::proc::kPKESTREL, PresetOutputs, Precall, Postcall)
