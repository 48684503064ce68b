// The list of the polymer stream's summation members (its class declares
// them, its table defines them: streams/polymer_stream_tables.h).
#pragma once

#include "hlxexp/parameter.h"

// The stream's exported summation members Sigma<n>: each evaluates one sum
// of the table for the current values, at the element of the caller's loop
// where the sum stands inside one (c or k, read or not: the signature is
// part of the exported name). Columns: the number, the argument (NONE,
// TEXT: a string-set iterator, INTEGER: an integer-set iterator), the sum
// (of PolymerTable<S>, named t).
#define BRINDLE_POLYMER_SIGMAS(X)                                  \
  X(143385040, NONE, t::template ZnVlstdc<0>)                       \
  X(143387496, TEXT, t::template ZnVlstdc<1>)                       \
  X(143388296, TEXT, t::template Zn<1>)                             \
  X(143389496, TEXT, (t::template Over<1, &S::FCR>(t::FEEDINDEX)))  \
  X(143391640, TEXT, t::FeedMassToMoles)                            \
  X(143393448, TEXT, (t::template Over<1, &S::FVLSTDCR>(t::FEEDINDEX))) \
  X(143395272, TEXT, t::template OwnFeed<&S::ZR>)                   \
  X(143395944, TEXT, (t::template Assays<&S::ZR, &QV_ASSAY::ZN>))   \
  X(143396888, TEXT, (t::template Blends<&S::ZR, &QV_BLEND::ZN>))   \
  X(143397984, TEXT, (t::template Over<1, &S::Z>(t::CL)))           \
  X(143398592, TEXT, (t::template Over<1, &S::ZR>(t::FEEDINDEX)))   \
  X(143399976, TEXT, t::template OwnFeed<&S::ZMR>)                  \
  X(143400648, TEXT, (t::template Assays<&S::ZMR, &QV_ASSAY::ZMN>)) \
  X(143401592, TEXT, (t::template Blends<&S::ZMR, &QV_BLEND::ZMN>)) \
  X(143402688, TEXT, (t::template Over<1, &S::ZM>(t::CL)))          \
  X(143403296, TEXT, (t::template Over<1, &S::ZMR>(t::FEEDINDEX)))  \
  X(143404680, TEXT, t::template OwnFeed<&S::ZVLSTDR>)              \
  X(143405360, TEXT, (t::template Assays<&S::ZVLSTDR, &QV_ASSAY::ZVLSTDN>)) \
  X(143406304, TEXT, (t::template Blends<&S::ZVLSTDR, &QV_BLEND::ZVLSTDN>)) \
  X(143407400, TEXT, (t::template Over<1, &S::ZVLSTD>(t::FEEDINDEX1)))  \
  X(143408008, TEXT, (t::template Over<1, &S::ZVLSTDR>(t::FEEDINDEX)))  \
  X(143409392, TEXT, t::template OwnFeed<&S::FCR>)                  \
  X(143410064, TEXT, (t::template Assays<&S::FCR, &QV_ASSAY::ZN>))  \
  X(143411008, TEXT, (t::template Blends<&S::FCR, &QV_BLEND::ZN>))  \
  X(143412104, TEXT, (t::template Over<1, &S::FC>(t::CL)))          \
  X(143412864, TEXT, (t::template Over<1, &S::FCR>(t::FEEDINDEX)))  \
  X(143414400, TEXT, t::template OwnFeed<&S::FCR>)                  \
  X(143415072, TEXT, (t::template Assays<&S::FCR, &QV_ASSAY::ZN>))  \
  X(143416016, TEXT, (t::template Blends<&S::FCR, &QV_BLEND::ZN>))  \
  X(143417808, NONE, (t::template Over<0, &S::FCN>(t::CL)))         \
  X(143419040, TEXT, t::template OwnFeed<&S::FMCR>)                 \
  X(143419712, TEXT, (t::template Assays<&S::FMCR, &QV_ASSAY::ZMN>)) \
  X(143420656, TEXT, (t::template Blends<&S::FMCR, &QV_BLEND::ZMN>)) \
  X(143421752, TEXT, (t::template Over<1, &S::FMC>(t::CL)))         \
  X(143422512, TEXT, (t::template Over<1, &S::FMCR>(t::FEEDINDEX))) \
  X(143424048, TEXT, t::template OwnFeed<&S::FMCR>)                 \
  X(143424720, TEXT, (t::template Assays<&S::FMCR, &QV_ASSAY::ZMN>)) \
  X(143425664, TEXT, (t::template Blends<&S::FMCR, &QV_BLEND::ZMN>)) \
  X(143427456, NONE, (t::template Over<0, &S::FMCN>(t::CL)))        \
  X(143428688, TEXT, t::template OwnFeed<&S::FVLSTDCR>)             \
  X(143429368, TEXT, (t::template Assays<&S::FVLSTDCR, &QV_ASSAY::ZVLSTDN>)) \
  X(143430320, TEXT, (t::template Blends<&S::FVLSTDCR, &QV_BLEND::ZVLSTDN>)) \
  X(143431424, TEXT, (t::template Over<1, &S::FVLSTDC>(t::FEEDINDEX1)))  \
  X(143432184, TEXT, (t::template Over<1, &S::FVLSTDCR>(t::FEEDINDEX)))  \
  X(143433720, TEXT, t::template OwnFeed<&S::FVLSTDCR>)             \
  X(143434400, TEXT, (t::template Assays<&S::FVLSTDCR, &QV_ASSAY::ZVLSTDN>)) \
  X(143435352, TEXT, (t::template Blends<&S::FVLSTDCR, &QV_BLEND::ZVLSTDN>)) \
  X(143437152, NONE, (t::template Over<0, &S::FVLSTDCN>(t::FEEDINDEX1))) \
  X(143440928, NONE, t::InletZMwc)                                  \
  X(143442232, NONE, t::InletZ)                                     \
  X(143445424, TEXT, t::template ZnMwc<1>)                          \
  X(143447096, NONE, (t::template Over<0, &S::FMCN>(t::CL)))        \
  X(143677728, INTEGER, t::InletSegmentFlow)                        \
  X(143678536, INTEGER, t::InletSiteSegmentFlow)

// The declarations, for the stream's class body.
#define BRINDLE_POLYMER_SIGMA_ARGUMENT_NONE
#define BRINDLE_POLYMER_SIGMA_ARGUMENT_TEXT QV_StringSetIter& c
#define BRINDLE_POLYMER_SIGMA_ARGUMENT_INTEGER QV_IntegerSetIter& k
#define BRINDLE_POLYMER_SIGMA_DECLARATION(N, KIND, SUM) double Sigma##N(BRINDLE_POLYMER_SIGMA_ARGUMENT_##KIND);
#define BRINDLE_POLYMER_SIGMA_DECLARATIONS BRINDLE_POLYMER_SIGMAS(BRINDLE_POLYMER_SIGMA_DECLARATION)

