// The material stream's main group written by hand (material_stream_hand.cpp).
#pragma once

#include "streams/material_stream.h"

// Writes the main group's residuals of a stream with its defaults from
// position p and answers the position after them, or -1 for a stream
// whose switches take another arm.
int HandMainGroup(QV_MATERIALSTREAM& s, double* r, int p);
