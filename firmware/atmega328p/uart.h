// The serial line: interrupt-driven, buffered both ways, with the rig's time of every line's first
// byte and of one marked byte's hand-over to the transmitter.
#pragma once

#include <stdint.h>

void uart_init(void);

enum uart_take { UART_NONE, UART_LINE, UART_TOO_LONG };
// The next complete line without its line end (and without a carriage return before it), ended
// by a NUL, and when its first byte was received. A line longer than `size` - 1 is dropped whole
// and reported as UART_TOO_LONG.
enum uart_take uart_take_line(char* line, uint8_t size, uint32_t* first_byte_us);

enum uart_fault { UART_FAULT_OVERRUN = 1, UART_FAULT_FRAMING = 2 };
// Faults since the last call: received bytes lost for lack of room, or received garbled. After an
// overrun everything received so far is dropped and reading starts again at the next line.
uint8_t uart_faults(void);

// A line's bytes; uart_end_line() ends it with " *HH" (its CRC-8 in hex) and CR LF, marking the
// line feed (uart_mark_next) when asked.
void uart_put(char c);
void uart_puts(const char* text);
void uart_put_u32(uint32_t value);
void uart_end_line(uint8_t mark_line_end);
// The next byte put is marked: once the transmitter takes it, uart_mark_time() gives the rig time
// just before it did. One mark at a time; uart_mark_pending() is true until the byte went.
void uart_mark_next(void);
uint8_t uart_mark_pending(void);
uint32_t uart_mark_time(void);
