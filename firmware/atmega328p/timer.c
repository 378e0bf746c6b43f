// Timer 1 at F_CPU / 8 (2 MHz, 0.5 µs a tick) with its overflows counted in software makes the
// rig's clock. The output's edges are made in the compare interrupt at the scheduled tick and
// stamped right after the pin changed; the input's edges are latched by the input-capture unit in
// hardware, so their stamps carry no interrupt latency at all.
//
// Pins (Arduino Nano / Uno names): D7 (PD7) drives the optocoupler's LED, D13 (PB5, the board's
// LED) shows it, D8 (PB0, ICP1) is the input, pulled up: a closed contact reads low.

#include "timer.h"

#include <avr/interrupt.h>
#include <avr/io.h>

#ifndef RIG_CLOCK_START
// Overflows counted at reset. The simulated test builds with a count that wraps the 32-bit clock
// a few seconds after start.
#define RIG_CLOCK_START 0UL
#endif

enum { IDLE, WAIT_DOWN, WAIT_UP };

volatile uint32_t timer_overflows = RIG_CLOCK_START;

static volatile uint8_t state = IDLE;
static volatile uint32_t target;     // µs of the next output edge
static volatile uint32_t target_ovf; // the overflow count (17 bits) during which it comes
static uint32_t hold;
static uint32_t press_id;

static volatile uint8_t input_closed;

#define EVENTS 16 // a power of two
static struct rig_event events[EVENTS];
static volatile uint8_t ev_head, ev_tail, ev_lost;

uint32_t timer_now(void) {
    const uint8_t sreg = SREG;
    cli();
    const uint32_t now = timer_now_locked();
    SREG = sreg;
    return now;
}

static void push(uint8_t kind, uint32_t id, uint32_t t) {
    const uint8_t next = (ev_head + 1) & (EVENTS - 1);
    if (next == ev_tail) {
        if (ev_lost < 255)
            ev_lost++;
        return;
    }
    events[ev_head].kind = kind;
    events[ev_head].id = id;
    events[ev_head].t = t;
    ev_head = next;
}

static inline void output(uint8_t closed) {
    if (closed) {
        PORTD |= _BV(PD7);
        PORTB |= _BV(PB5);
    } else {
        PORTD &= ~_BV(PD7);
        PORTB &= ~_BV(PB5);
    }
}

// Interrupts off. The compare unit matches the low 16 bits of the target's tick once a period;
// the interrupt then checks the whole time. A target too close to be matched in this period is
// moved to the nearest one that can be.
static void arm(uint32_t at_us) {
    const uint32_t now = timer_now_locked();
    if ((int32_t)(at_us - now) < 20)
        at_us = now + 20;
    target = at_us;
    target_ovf = at_us >> 15;
    OCR1A = (uint16_t)(at_us << 1);
    TIMSK1 |= _BV(OCIE1A);
}

// Interrupts off: the compare interrupt, or a capture that cleared its flag (see below). Inline and
// short up to the pin change: the edge comes that long after its tick.
static inline __attribute__((always_inline)) void compare_match(void) {
    if (state == IDLE) {
        TIMSK1 &= ~_BV(OCIE1A);
        return;
    }
    uint32_t ovf = timer_overflows;
    if ((TIFR1 & _BV(TOV1)) && TCNT1 < 0x8000)
        ovf++;
    if ((ovf & 0x1ffffUL) != target_ovf)
        return; // the low bits matched in an earlier period
    if (state == WAIT_DOWN) {
        output(1);
        push(EV_DOWN, press_id, timer_now_locked());
        state = WAIT_UP;
        // From the tick that closed the output, not from its stamp: both edges then come the same
        // few µs after their ticks, exactly `hold` apart.
        arm(target + hold);
    } else {
        output(0);
        push(EV_UP, press_id, timer_now_locked());
        state = IDLE;
        TIMSK1 &= ~_BV(OCIE1A);
    }
}

ISR(TIMER1_OVF_vect) {
    timer_overflows++;
}

ISR(TIMER1_COMPA_vect) {
    compare_match();
}

ISR(TIMER1_CAPT_vect) {
    const uint16_t ticks = ICR1;
    const uint8_t flags = TIFR1;
    const uint32_t t = timer_stamp(ticks, flags);
    const uint8_t rising = TCCR1B & _BV(ICES1);
    TCCR1B ^= _BV(ICES1);
    // Changing the edge may raise a capture of its own, so the flag is cleared after it. The same
    // write takes the overflow and compare flags with it (and in simavr it clears every flag of
    // the timer whatever is written), so this interrupt does their work itself.
    TIFR1 = _BV(ICF1) | (flags & (_BV(TOV1) | _BV(OCF1A)));
    if (flags & _BV(TOV1))
        timer_overflows++;
    const uint8_t closed = rising ? 0 : 1;
    if (closed != input_closed) {
        input_closed = closed;
        push(closed ? EV_IN_CLOSED : EV_IN_OPEN, 0, t);
    }
    // An edge back before the edge select changed is not captured: the pin tells.
    const uint8_t pin_closed = (PINB & _BV(PB0)) ? 0 : 1;
    if (pin_closed != input_closed) {
        input_closed = pin_closed;
        push(pin_closed ? EV_IN_CLOSED : EV_IN_OPEN, 0, timer_now_locked());
        TCCR1B ^= _BV(ICES1);
    }
    if ((flags & _BV(OCF1A)) && (TIMSK1 & _BV(OCIE1A)))
        compare_match();
}

void timer_init(void) {
    DDRD |= _BV(PD7);
    DDRB |= _BV(PB5);
    output(0);
    DDRB &= ~_BV(PB0);
    PORTB |= _BV(PB0); // pull-up
    input_closed = (PINB & _BV(PB0)) ? 0 : 1;
    TCCR1A = 0;
    // Normal mode, clock / 8; capture the edge that changes the input from its present level.
    TCCR1B = _BV(CS11) | (input_closed ? _BV(ICES1) : 0);
    TIMSK1 = _BV(TOIE1) | _BV(ICIE1);
}

uint8_t timer_press(uint32_t id, uint32_t at_us, uint32_t hold_us) {
    const uint8_t sreg = SREG;
    cli();
    uint8_t started = 0;
    if (state == IDLE) {
        press_id = id;
        hold = hold_us;
        state = WAIT_DOWN;
        arm(at_us);
        started = 1;
    }
    SREG = sreg;
    return started;
}

void timer_stop(void) {
    const uint8_t sreg = SREG;
    cli();
    if (state == WAIT_UP) {
        output(0);
        push(EV_UP, press_id, timer_now_locked());
    }
    state = IDLE;
    TIMSK1 &= ~_BV(OCIE1A);
    push(EV_IDLE, 0, 0);
    SREG = sreg;
}

uint8_t timer_take_event(struct rig_event* event) {
    const uint8_t sreg = SREG;
    cli();
    uint8_t taken = 0;
    if (ev_tail != ev_head) {
        *event = events[ev_tail];
        ev_tail = (ev_tail + 1) & (EVENTS - 1);
        taken = 1;
    }
    SREG = sreg;
    return taken;
}

uint8_t timer_lost(void) {
    const uint8_t sreg = SREG;
    cli();
    const uint8_t lost = ev_lost;
    ev_lost = 0;
    SREG = sreg;
    return lost;
}
