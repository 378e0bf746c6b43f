// padbench latency rig, ATmega328P (Arduino Nano / Uno, 16 MHz): reads the host's commands, makes
// the presses and reports every edge with the rig's own time. The protocol is docs/latency-rig.md.

#include "protocol.h"
#include "timer.h"
#include "uart.h"

#include <avr/interrupt.h>
#include <stdint.h>
#include <string.h>

// The ping whose "sent" line waits for its pong's line end to go out.
static uint8_t ping_open;
static uint32_t ping_id;

static void line_end(void) {
    uart_end_line(0);
}

static void hello(void) {
    uart_puts("padbench-rig " RIG_PROTOCOL " " RIG_BOARD " " RIG_FIRMWARE);
    line_end();
}

// "error <code> <word>", the word being the refused line's command when it is one we could name.
static void error(const char* code, const char* word) {
    uart_puts("error ");
    uart_puts(code);
    uart_put(' ');
    uart_puts(word);
    line_end();
}

// A decimal number below 2^32 followed by a space or the end; advances *text past it.
static uint8_t number(const char** text, uint32_t* value) {
    const char* p = *text;
    uint32_t v = 0;
    uint8_t digits = 0;
    while (*p >= '0' && *p <= '9') {
        const uint8_t d = (uint8_t)(*p - '0');
        if (v > 429496729UL || (v == 429496729UL && d > 5))
            return 0;
        v = v * 10 + d;
        ++p;
        ++digits;
    }
    if (digits == 0 || (*p != ' ' && *p != 0))
        return 0;
    if (*p == ' ')
        ++p;
    *text = p;
    *value = v;
    return 1;
}

// Sends the "sent" line of the open ping once its pong's line end has gone to the transmitter.
static void finish_ping(uint8_t wait) {
    if (!ping_open)
        return;
    if (uart_mark_pending()) {
        if (!wait)
            return;
        while (uart_mark_pending()) {
        }
    }
    ping_open = 0;
    uart_puts("sent ");
    uart_put_u32(ping_id);
    uart_put(' ');
    uart_put_u32(uart_mark_time());
    line_end();
}

static void report(const struct rig_event* e) {
    switch (e->kind) {
    case EV_DOWN:
    case EV_UP:
        uart_puts(e->kind == EV_DOWN ? "down " : "up ");
        uart_put_u32(e->id);
        break;
    case EV_IN_CLOSED:
    case EV_IN_OPEN:
        uart_puts(e->kind == EV_IN_CLOSED ? "in 1" : "in 0");
        break;
    default:
        uart_puts("idle");
        line_end();
        return;
    }
    uart_put(' ');
    uart_put_u32(e->t);
    line_end();
}

static uint8_t starts_with(const char* line, const char* word) {
    const uint8_t n = (uint8_t)strlen(word);
    return strncmp(line, word, n) == 0 && (line[n] == ' ' || line[n] == 0);
}

static void command(const char* line, uint32_t first_byte_us) {
    if (line[0] == 0)
        return; // an empty line lets the host end whatever it sent before
    if (strcmp(line, "version") == 0) {
        hello();
        return;
    }
    if (strcmp(line, "stop") == 0) {
        timer_stop();
        return;
    }
    const char* p = line;
    if (starts_with(line, "ping")) {
        p += 5;
        uint32_t id;
        if (line[4] != ' ' || !number(&p, &id) || *p != 0) {
            error("syntax", "ping");
            return;
        }
        finish_ping(1);
        uart_puts("pong ");
        uart_put_u32(id);
        uart_put(' ');
        uart_put_u32(first_byte_us);
        // Its line end is marked: the "sent" line tells when it went to the transmitter.
        uart_end_line(1);
        ping_open = 1;
        ping_id = id;
        return;
    }
    if (starts_with(line, "press")) {
        p += 6;
        uint32_t id, delay, hold;
        if (line[5] != ' ' || !number(&p, &id) || !number(&p, &delay) || !number(&p, &hold) || *p != 0) {
            error("syntax", "press");
            return;
        }
        if (delay > RIG_DELAY_MAX_US || hold < RIG_HOLD_MIN_US || hold > RIG_HOLD_MAX_US) {
            error("range", "press");
            return;
        }
        if (!timer_press(id, first_byte_us + delay, hold))
            error("busy", "press");
        return;
    }
    // Only a known word is echoed: whatever else came might not be printable.
    error("unknown", "-");
}

int main(void) {
    timer_init();
    uart_init();
    sei();
    hello();

    char line[RIG_LINE_MAX + 1];
    for (;;) {
        const uint8_t faults = uart_faults();
        if (faults & UART_FAULT_OVERRUN)
            error("overrun", "-");
        if (faults & UART_FAULT_FRAMING)
            error("framing", "-");
        if (timer_lost())
            error("overrun", "edges");

        uint32_t first_byte_us;
        const enum uart_take taken = uart_take_line(line, sizeof line, &first_byte_us);
        if (taken == UART_LINE)
            command(line, first_byte_us);
        else if (taken == UART_TOO_LONG)
            error("long", "-");

        struct rig_event e;
        while (timer_take_event(&e))
            report(&e);
        finish_ping(0);
    }
}
