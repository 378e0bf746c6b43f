// Timer 1: the rig's microsecond clock, the output pin's scheduled edges and the input pin's
// captured ones.
#pragma once

#include <avr/io.h>
#include <stdint.h>

enum rig_event_kind {
    EV_DOWN,      // the output closed the pad's contact (press)
    EV_UP,        // the output opened it again (release)
    EV_IN_CLOSED, // the input pin saw its contact close
    EV_IN_OPEN,   // ... and open
    EV_IDLE,      // a stop left no press behind
};

struct rig_event {
    uint8_t kind;
    uint32_t id; // the press's id (EV_DOWN, EV_UP)
    uint32_t t;  // rig time, µs
};

void timer_init(void);
// The rig's time in µs, wrapping at 2^32.
uint32_t timer_now(void);

// The overflows of timer 1 counted so far; only for timer_now_locked().
extern volatile uint32_t timer_overflows;

// 2^15 µs per overflow of the 16-bit tick counter (0.5 µs a tick): (ovf << 15) | (ticks >> 1),
// modulo 2^32, put together from byte moves and one shift (an 8-bit core shifts a long by 15 in
// a loop). A tick value read just after an overflow the interrupt has not counted yet belongs to
// the next period; one read just before it (0xffff) does not.
static inline uint32_t timer_stamp(uint16_t ticks, uint8_t tifr) {
    uint32_t ovf = timer_overflows;
    if ((tifr & (1 << TOV1)) && ticks < 0x8000)
        ovf++;
    uint32_t us = ((uint32_t)(uint16_t)ovf << 16) | ticks;
    us >>= 1;
    if (ovf & 0x10000UL)
        us |= 0x80000000UL;
    return us;
}

// timer_now() with interrupts off (in an interrupt), inline so that a stamp costs few cycles.
static inline uint32_t timer_now_locked(void) {
    const uint16_t ticks = TCNT1;
    return timer_stamp(ticks, TIFR1);
}

// Starts a press: the output closes at `at_us` (or as soon as possible when that has passed) and
// opens `hold_us` after it really closed. False while a press is still under way.
uint8_t timer_press(uint32_t id, uint32_t at_us, uint32_t hold_us);
// Ends the press under way: the output opens now (an EV_UP follows) or never closes; then EV_IDLE.
void timer_stop(void);

// The oldest edge not yet taken; false when there is none. timer_lost() counts events the queue
// had no room for since the last call.
uint8_t timer_take_event(struct rig_event* event);
uint8_t timer_lost(void);
