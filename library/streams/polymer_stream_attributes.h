// The polymer stream's own attribute statements: the catalyst attributes of
// a stream without polymer, the live segments and catalyst sites of a
// connected multi-site inlet, the derived attributes (polymer mass flow,
// composite and per-site moments, averages, branching, catalyst site
// flows) and the moment links of the property sub-model and the sensor.
//
// Each block is a member of PolymerAttributeBlocks<S, Sums>, Sums being
// the table's terms and sums (PolymerSums<S>); the stream's table composes
// them in its groups 82 and 83.
#pragma once

#include "frame/equations/statements.h"
#include "properties/family.h"
#include "streams/polymer_stream.h"

namespace brindle::streams::polymer {

// Statement numbers held for blocks still to be written.
template <int Count>
struct Reserved : brindle::props::Nothing {
  static constexpr int numbers = Count;
};

template <class S, class Sums>
struct PolymerAttributeBlocks : Sums {
  // Group 82, a stream without polymer: 179 to 196.
  static constexpr auto noPolymer = Reserved<18>{};
  // Group 82, a connected multi-site inlet, after its site loop: 297 to 308.
  static constexpr auto connectedSites = Reserved<12>{};
  // Group 82, derived attributes whatever the inlet's connection: 309 to 394.
  static constexpr auto derived = Reserved<86>{};
  // Group 83: 395 to 423.
  static constexpr auto momentLinks = Reserved<29>{};
};

}  // namespace brindle::streams::polymer
