// A stream shaped like the material stream, for the benchmarks: 150
// groups, about 400 statements: 140 sub-model link groups under selection
// sets (scalar links, and component links over the product of the
// sub-model's component list with the stream's), one main group of 270
// statements (products and quotients, sums over the 20 components inside
// loops over them, maxima, chains of structural conditions, run-time
// alternatives, ABS, hops to a sub-model at a constant index) and nine
// groups over the feed components.
//
// QV_SYNTHSTREAM takes its four operations from its statement table
// (synthetic_stream_table.cpp, one translation unit whose compile cost the
// note reports); QV_SYNTHHAND writes the same residuals and Jacobian by hand
// (synthetic_stream_hand.cpp).
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "hlxexp/session.h"
#include "support/variable_bank.h"
#include "types/variables/string_arrays.h"
#include "types/variables/variable_types.h"

namespace synthetic {
constexpr int kComponents = 20;
constexpr int kFeed = 15;
constexpr int kLinks = 140;      // groups 1 .. 140
constexpr int kMain = 200;       // statement forms of group 141
constexpr int kFeedGroups = 9;   // groups 142 .. 150
constexpr int kScalars = 64;
// The scalar variables V(1 .. 64) the forms of main form m use.
constexpr int A(int m) { return m % kScalars + 1; }
constexpr int B(int m) { return (m * 7 + 3) % kScalars + 1; }
constexpr int C(int m) { return (m * 13 + 5) % kScalars + 1; }
constexpr int D(int m) { return (m * 29 + 11) % kScalars + 1; }
// Main forms of kind 7 up to this one are run-time alternatives.
constexpr int kLastAlternative = 97;
}  // namespace synthetic

using SYNTHBANK = brindle::testing::VariableBank<QV_POWER, synthetic::kScalars>;

#define QV_SYNTHPART_MEMBERS(M)                \
  M(Prop, QV_STRINGSET, CL, "Components")      \
  M(Prop, QV_POWER, T, "Temperature")          \
  M(Prop, QV_POWER, VF, "Vapour fraction")     \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, X, "Composition", CL)

class QV_SYNTHPART : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, SYNTHPART, QV_GENERICMODEL, QV_SYNTHPART_MEMBERS)
};

#define QV_SYNTHSTREAM_MEMBERS(M)                                        \
  M(Prop, QV_STRINGSET, CL, "Components")                                \
  M(Prop, QV_STRINGSET, FEED, "Feed components")                         \
  M(Prop, QV_INTEGERSET, PARTS, "Parts")                                 \
  M(Prop, QV_INTEGERPARAMETER, MODE, "Mode")                             \
  M(Prop, QV_LOGICALPARAMETER, REVERSE, "Reverse flow")                  \
  M(Prop, SYNTHBANK, V, "Scalars")                                       \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, Z, "Mole fractions", CL)    \
  M(Array, brindle::ArrayS<QV_MASSFRACTION>, ZM, "Mass fractions", CL)   \
  M(Array, brindle::ArrayS<QV_MOLWEIGHT>, MW, "Molar weights", CL)       \
  M(Array, brindle::ArrayS<QV_NOTYPE>, GEN, "Generation", CL)            \
  M(Array, brindle::ArrayS<QV_FLOW_MOL_REV>, FR, "Feed flows", FEED)     \
  M(Array, brindle::ArrayI<QV_SYNTHPART>, PART, "Parts", PARTS)

class QV_SYNTHSTREAM : public QV_GENERICSTREAM {
  BRINDLE_CONTAINER(Model, SYNTHSTREAM, QV_GENERICSTREAM, QV_SYNTHSTREAM_MEMBERS)
};

class QV_SYNTHHAND : public QV_SYNTHSTREAM {
 public:
  int Residuals(double* r, int group, int pos) override;
  int Jacobian(double* values, int group, int pos) override;
};

// Gives the stream 20 components, 15 of them fed, and part 1 (whose list
// shares 15 components with the stream's), then builds it and sets values
// away from ties and switch points. False when the build fails.
bool PrepareSyntheticStream(QV_SYNTHSTREAM& stream, hlx::Problem& problem);
