// The rig's side of the padbench rig protocol, version 1 (docs/latency-rig.md). These numbers are
// the protocol's, not this board's: a second firmware takes them from the document, not from here.
#pragma once

#define RIG_PROTOCOL "1"
#define RIG_BOARD "atmega328p"
#define RIG_FIRMWARE "1.0"

#define RIG_BAUD 1000000UL
// Longest line either side may send, without its line end (and, from the rig, without its " *HH").
#define RIG_LINE_MAX 63
// press <id> <delay_us> <hold_us>
#define RIG_DELAY_MAX_US 10000000UL
#define RIG_HOLD_MIN_US 1000UL
#define RIG_HOLD_MAX_US 10000000UL
