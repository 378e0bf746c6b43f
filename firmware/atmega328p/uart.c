// USART0 at RIG_BAUD (double speed: 1 Mbaud is exact at 16 MHz). Received bytes go to a ring
// with the time of each line's first byte beside it; sent bytes leave from a ring through the
// data-register-empty interrupt, which also stamps the one marked byte as it hands it over.

#include "uart.h"

#include "protocol.h"
#include "timer.h"

#include <avr/interrupt.h>
#include <avr/io.h>

#define RX_SIZE 128 // powers of two
#define STARTS 8
#define TX_SIZE 256

static volatile uint8_t rx[RX_SIZE];
static volatile uint8_t rx_head, rx_tail;
static volatile uint32_t starts[STARTS];
static volatile uint8_t st_head, st_tail;
static volatile uint8_t at_line_start = 1;
static volatile uint8_t faults;

static volatile uint8_t tx[TX_SIZE];
static volatile uint8_t tx_head, tx_tail; // wrap at 256 by themselves
static volatile uint8_t mark_at, mark_armed;
static volatile uint32_t mark_us;

// The line being put together in uart_take_line.
static uint8_t assembled;
static uint8_t too_long;
static uint8_t skip_to_line_end;

ISR(USART_RX_vect) {
    const uint8_t status = UCSR0A;
    const uint8_t byte = UDR0;
    if (status & (_BV(FE0) | _BV(DOR0) | _BV(UPE0)))
        faults |= (status & _BV(DOR0)) ? UART_FAULT_OVERRUN : UART_FAULT_FRAMING;
    if (at_line_start) {
        const uint8_t next = (st_head + 1) & (STARTS - 1);
        if (next == st_tail) {
            faults |= UART_FAULT_OVERRUN;
            return;
        }
        starts[st_head] = timer_now_locked();
        st_head = next;
        at_line_start = 0;
    }
    const uint8_t next = (rx_head + 1) & (RX_SIZE - 1);
    if (next == rx_tail) {
        faults |= UART_FAULT_OVERRUN;
        return;
    }
    rx[rx_head] = byte;
    rx_head = next;
    if (byte == '\n')
        at_line_start = 1;
}

ISR(USART_UDRE_vect) {
    if (tx_head == tx_tail) {
        UCSR0B &= ~_BV(UDRIE0);
        return;
    }
    const uint8_t at = tx_tail;
    // Stamped before the hand-over: the byte cannot reach the host any earlier.
    if (mark_armed && at == mark_at) {
        mark_us = timer_now_locked();
        mark_armed = 0;
    }
    UDR0 = tx[at];
    tx_tail = at + 1;
}

void uart_init(void) {
    const uint16_t ubrr = (uint16_t)(F_CPU / (8UL * RIG_BAUD) - 1);
    // Double speed before the divider: the chip does not mind, and simavr times its bytes from the
    // divider's write.
    UCSR0A = _BV(U2X0);
    UBRR0H = (uint8_t)(ubrr >> 8);
    UBRR0L = (uint8_t)ubrr;
    UCSR0C = _BV(UCSZ01) | _BV(UCSZ00); // 8N1
    UCSR0B = _BV(RXEN0) | _BV(TXEN0) | _BV(RXCIE0);
}

uint8_t uart_faults(void) {
    const uint8_t sreg = SREG;
    cli();
    const uint8_t f = faults;
    faults = 0;
    if (f & UART_FAULT_OVERRUN) {
        // The ring and the line times no longer pair up: start again at the next line.
        rx_tail = rx_head;
        st_tail = st_head;
        at_line_start = 0;
        skip_to_line_end = 1;
        assembled = 0;
        too_long = 0;
    }
    SREG = sreg;
    return f;
}

enum uart_take uart_take_line(char* line, uint8_t size, uint32_t* first_byte_us) {
    for (;;) {
        const uint8_t sreg = SREG;
        cli();
        if (rx_tail == rx_head) {
            SREG = sreg;
            return UART_NONE;
        }
        const uint8_t byte = rx[rx_tail];
        rx_tail = (rx_tail + 1) & (RX_SIZE - 1);
        uint32_t start = 0;
        const uint8_t ended = byte == '\n';
        if (ended && !skip_to_line_end) {
            start = starts[st_tail];
            st_tail = (st_tail + 1) & (STARTS - 1);
        }
        SREG = sreg;

        if (skip_to_line_end) {
            // The rest of a line whose start was lost: its first byte's time is gone with it.
            if (ended)
                skip_to_line_end = 0;
            continue;
        }
        if (!ended) {
            if (assembled < size - 1)
                line[assembled++] = (char)byte;
            else
                too_long = 1;
            continue;
        }
        if (assembled > 0 && line[assembled - 1] == '\r')
            assembled--;
        line[assembled] = 0;
        assembled = 0;
        *first_byte_us = start;
        if (too_long) {
            too_long = 0;
            return UART_TOO_LONG;
        }
        return UART_LINE;
    }
}

// The CRC-8 (polynomial 0x07, CRC-8/SMBUS) of the line being put, over its bytes before " *".
static uint8_t line_crc;

static uint8_t crc8(uint8_t crc, uint8_t byte) {
    crc ^= byte;
    for (uint8_t i = 0; i < 8; ++i)
        crc = (crc & 0x80) ? (uint8_t)((crc << 1) ^ 0x07) : (uint8_t)(crc << 1);
    return crc;
}

static void put_raw(char c) {
    const uint8_t next = tx_head + 1;
    while (next == tx_tail) {
    }
    tx[tx_head] = (uint8_t)c;
    tx_head = next;
    UCSR0B |= _BV(UDRIE0);
}

void uart_put(char c) {
    line_crc = crc8(line_crc, (uint8_t)c);
    put_raw(c);
}

void uart_end_line(uint8_t mark_line_end) {
    static const char hex[] = "0123456789ABCDEF";
    const uint8_t crc = line_crc;
    put_raw(' ');
    put_raw('*');
    put_raw(hex[crc >> 4]);
    put_raw(hex[crc & 15]);
    put_raw('\r');
    if (mark_line_end)
        uart_mark_next();
    put_raw('\n');
    line_crc = 0;
}

void uart_puts(const char* text) {
    while (*text)
        uart_put(*text++);
}

void uart_put_u32(uint32_t value) {
    // Subtraction by powers of ten: no 32-bit division on an 8-bit core.
    static const uint32_t powers[] = {1000000000UL, 100000000UL, 10000000UL, 1000000UL, 100000UL,
                                      10000UL,      1000UL,      100UL,      10UL,      1UL};
    uint8_t started = 0;
    for (uint8_t i = 0; i < sizeof powers / sizeof powers[0]; ++i) {
        char digit = '0';
        while (value >= powers[i]) {
            value -= powers[i];
            digit++;
        }
        if (digit != '0' || started || i == 9) {
            uart_put(digit);
            started = 1;
        }
    }
}

void uart_mark_next(void) {
    while (mark_armed) {
    }
    const uint8_t sreg = SREG;
    cli();
    mark_at = tx_head;
    mark_armed = 1;
    SREG = sreg;
}

uint8_t uart_mark_pending(void) {
    return mark_armed;
}

uint32_t uart_mark_time(void) {
    const uint8_t sreg = SREG;
    cli();
    const uint32_t t = mark_us;
    SREG = sreg;
    return t;
}
