// rig-sim: runs the rig firmware in simavr, in real time, with its serial line on a pseudo-terminal
// and its output pin wired back to its input pin as the loopback of a self-test does (through an
// optocoupler: closing the output pulls the input low after --on-us, opening it lets the input
// rise after --off-us).
//
//   rig-sim <firmware.elf> [--on-us N] [--off-us N]
//
// Standard output, one line each, cycles of the 16 MHz core counted from reset:
//   pty <path>              the terminal to open, first
//   rx <cycle>              the first byte of a line from the host went into the UART
//   tx-lf <cycle>           the firmware handed a line feed to its transmitter
//   pin out <0|1> <cycle>   the output pin changed (1: the contact is closed)
//   pin in <0|1> <cycle>    the input pin was driven (0: pulled low, the contact closed)
// It runs until its standard input closes or it gets SIGTERM.

extern "C" {
#include <simavr/avr_ioport.h>
#include <simavr/avr_uart.h>
#include <simavr/sim_avr.h>
#include <simavr/sim_elf.h>
#include <simavr/sim_irq.h>
}

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr unsigned long kHz = 16000000;

volatile std::sig_atomic_t stopping = 0;

struct Rig {
    avr_t* avr = nullptr;
    int master = -1;
    std::deque<uint8_t> toRig;
    bool room = true;
    bool lineStart = true;
    avr_irq_t* uartIn = nullptr;
    avr_irq_t* inputPin = nullptr;
    avr_cycle_count_t onCycles = 0;
    avr_cycle_count_t offCycles = 0;
    uint8_t pendingLevel = 1;
};

Rig rig;

unsigned long long cycleOf(avr_t* avr) {
    return static_cast<unsigned long long>(avr->cycle);
}

void fromRig(avr_irq_t*, uint32_t value, void*) {
    const uint8_t byte = static_cast<uint8_t>(value);
    if (byte == '\n')
        std::printf("tx-lf %llu\n", cycleOf(rig.avr));
    // The host may be slow to read; a pseudo-terminal holds several kilobytes.
    if (::write(rig.master, &byte, 1) != 1 && errno != EAGAIN)
        std::fprintf(stderr, "rig-sim: write to the terminal failed: %s\n", std::strerror(errno));
}

void xon(avr_irq_t*, uint32_t value, void*) {
    if (value)
        rig.room = true;
}

void xoff(avr_irq_t*, uint32_t value, void*) {
    if (value)
        rig.room = false;
}

// The input's level, as an external driver: simavr re-raises a pulled-up input pin to 1 on
// every write to its port register (the LED on the same port) unless the pin is driven from outside.
void setInput(avr_t* avr, uint8_t level) {
    avr_ioport_external_t external{};
    external.mask = 1;
    external.value = level;
    avr_ioctl(avr, AVR_IOCTL_IOPORT_SET_EXTERNAL('B'), &external);
    avr_raise_irq(rig.inputPin, level);
}

avr_cycle_count_t driveInput(avr_t* avr, avr_cycle_count_t when, void*) {
    std::printf("pin in %u %llu\n", rig.pendingLevel, static_cast<unsigned long long>(when));
    setInput(avr, rig.pendingLevel);
    return 0;
}

void outputPin(avr_irq_t* irq, uint32_t value, void*) {
    (void)irq;
    const unsigned level = value ? 1 : 0;
    std::printf("pin out %u %llu\n", level, cycleOf(rig.avr));
    // The optocoupler's transistor pulls the pulled-up input low while its LED is lit.
    rig.pendingLevel = level ? 0 : 1;
    avr_cycle_timer_register(rig.avr, level ? rig.onCycles : rig.offCycles, driveInput, nullptr);
}

void feed() {
    uint8_t buffer[256];
    for (;;) {
        const ssize_t n = ::read(rig.master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        rig.toRig.insert(rig.toRig.end(), buffer, buffer + n);
    }
    while (rig.room && !rig.toRig.empty()) {
        const uint8_t byte = rig.toRig.front();
        rig.toRig.pop_front();
        if (rig.lineStart)
            std::printf("rx %llu\n", cycleOf(rig.avr));
        rig.lineStart = byte == '\n';
        avr_raise_irq(rig.uartIn, byte);
    }
}

long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

bool inputClosed() {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0)
        return false;
    char c;
    return ::read(STDIN_FILENO, &c, 1) <= 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: rig-sim <firmware.elf> [--on-us N] [--off-us N]\n");
        return 2;
    }
    double onUs = 6.0, offUs = 21.0;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--on-us") == 0)
            onUs = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--off-us") == 0)
            offUs = std::atof(argv[i + 1]);
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::signal(SIGTERM, [](int) { stopping = 1; });

    // simavr tells what it loaded on standard output, which is this program's protocol.
    const int protocolOut = ::dup(STDOUT_FILENO);
    if (const int null = ::open("/dev/null", O_WRONLY); null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
    elf_firmware_t firmware{};
    if (elf_read_firmware(argv[1], &firmware) != 0) {
        std::fprintf(stderr, "rig-sim: cannot read %s\n", argv[1]);
        return 1;
    }
    std::strcpy(firmware.mmcu, "atmega328p");
    firmware.frequency = kHz;
    rig.avr = avr_make_mcu_by_name(firmware.mmcu);
    if (!rig.avr || avr_init(rig.avr) != 0) {
        std::fprintf(stderr, "rig-sim: no atmega328p in this simavr\n");
        return 1;
    }
    rig.avr->log = LOG_ERROR;
    avr_load_firmware(rig.avr, &firmware);
    std::fflush(stdout);
    ::dup2(protocolOut, STDOUT_FILENO);
    ::close(protocolOut);
    rig.onCycles = static_cast<avr_cycle_count_t>(onUs * kHz / 1e6);
    rig.offCycles = static_cast<avr_cycle_count_t>(offUs * kHz / 1e6);

    int slave = -1;
    char name[128] = {};
    if (openpty(&rig.master, &slave, name, nullptr, nullptr) != 0) {
        std::fprintf(stderr, "rig-sim: no pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    termios tio{};
    tcgetattr(rig.master, &tio);
    cfmakeraw(&tio);
    tcsetattr(rig.master, TCSANOW, &tio);
    tcgetattr(slave, &tio);
    cfmakeraw(&tio);
    tcsetattr(slave, TCSANOW, &tio);
    ::fcntl(rig.master, F_SETFL, ::fcntl(rig.master, F_GETFL) | O_NONBLOCK);
    // The slave stays open here too, so that the master never reads a hang-up between two openers.

    uint32_t flags = 0;
    avr_ioctl(rig.avr, AVR_IOCTL_UART_GET_FLAGS('0'), &flags);
    flags &= ~AVR_UART_FLAG_STDIO;
    avr_ioctl(rig.avr, AVR_IOCTL_UART_SET_FLAGS('0'), &flags);
    rig.uartIn = avr_io_getirq(rig.avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_INPUT);
    avr_irq_register_notify(avr_io_getirq(rig.avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUTPUT), fromRig, nullptr);
    avr_irq_register_notify(avr_io_getirq(rig.avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUT_XON), xon, nullptr);
    avr_irq_register_notify(avr_io_getirq(rig.avr, AVR_IOCTL_UART_GETIRQ('0'), UART_IRQ_OUT_XOFF), xoff, nullptr);
    avr_irq_register_notify(avr_io_getirq(rig.avr, AVR_IOCTL_IOPORT_GETIRQ('D'), 7), outputPin, nullptr);
    rig.inputPin = avr_io_getirq(rig.avr, AVR_IOCTL_IOPORT_GETIRQ('B'), 0);
    setInput(rig.avr, 1); // pulled up: the contact is open

    std::printf("pty %s\n", name);

    // Real time: the core runs until it has caught up with the wall clock, then the terminal is
    // served and the loop waits a little.
    const long long start = monotonicNs();
    while (!stopping) {
        const auto due = static_cast<avr_cycle_count_t>((monotonicNs() - start) * 2 / 125);
        while (rig.avr->cycle < due) {
            const int state = avr_run(rig.avr);
            if (state == cpu_Done || state == cpu_Crashed) {
                std::fprintf(stderr, "rig-sim: the core stopped (state %d)\n", state);
                return 1;
            }
        }
        feed();
        if (inputClosed())
            break;
        const timespec pause{0, 50000};
        nanosleep(&pause, nullptr);
    }
    avr_terminate(rig.avr);
    ::close(slave);
    ::close(rig.master);
    return 0;
}
