/*
 * Gives the work and heat ports empty tables, then expands their member lists into definitions.
 */
#include "ports/energy_ports.h"

template <>
struct brindle::Tables<QV_WORKPORT> : brindle::NoTables {};
template <>
struct brindle::Tables<QV_HEATPORT> : brindle::NoTables {};

BRINDLE_CONTAINER_DEFINITIONS(WORKPORT, QV_WORKPORT_MEMBERS)
BRINDLE_CONTAINER_DEFINITIONS(HEATPORT, QV_HEATPORT_MEMBERS)
