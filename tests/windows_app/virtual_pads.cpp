// Virtual game pads linked into a test-only build of padbench.exe and stickprobe.exe, for runs
// under wine, where the Linux shim (a preloaded library) cannot reach the programs.
//
// The programs are linked with -Wl,--wrap for SDL_Init, SDL_InitSubSystem, SDL_QuitSubSystem and
// SDL_Quit, so their own calls land here first: once SDL's joystick subsystem is up, the pads are
// attached through SDL's virtual joystick API (which the real SDL code paths treat as devices),
// and a driver thread moves pad 0's left stick at a fixed rate. As in the Linux shim, the driver
// never calls into SDL for a value: it leaves the next one in a mailbox that the pad's Update
// callback, run by SDL on the program's polling thread, applies.
//
// The environment variables are a subset of the Linux shim's (tests/support/padshim.h), with the
// same meaning:
//   PADSHIM_PADS      comma-separated names of the pads attached at start (default "Virtual Pad")
//   PADSHIM_RATE      reports per second on pad 0's left stick X (0 or unset: the pads sit still)
//   PADSHIM_DRIVE_IN  programs (comma-separated names without ".exe") that move the stick; in
//                     others the pads sit still. Unset: every program.
//   PADSHIM_START_MS  delay before the first movement (default 100)
//   PADSHIM_STEP      value of tick k is ((k * step) mod 60001) - 30000 (default 7)
//   PADSHIM_GO_FILE   the first movement waits until this file exists as well
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

extern "C" {
int __real_SDL_Init(Uint32 flags);
int __real_SDL_InitSubSystem(Uint32 flags);
void __real_SDL_QuitSubSystem(Uint32 flags);
void __real_SDL_Quit(void);
}

namespace {

constexpr int kAxes = 6;
constexpr int kButtons = 15;
constexpr int kMaxPads = 8;
constexpr Sint32 kEmpty = INT32_MIN;

struct Pad {
    std::atomic<SDL_JoystickID> instance{-1};
    std::atomic<Sint32> mailbox[kAxes];
    std::string name;
};

long envLong(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : text + ',') {
        if (c == ',') {
            if (!current.empty())
                parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    return parts;
}

// This program's file name without folder and ".exe".
std::string programName() {
#ifdef _WIN32
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name = path;
#else
    std::string name = "program";
#endif
    name = name.substr(name.find_last_of("\\/") + 1);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0)
        name.resize(name.size() - 4);
    return name;
}

class VirtualPads {
public:
    ~VirtualPads() { stopDriver(); }

    void afterInit() {
        std::lock_guard lock(mutex_);
        if (active_ || !(SDL_WasInit(SDL_INIT_JOYSTICK) & SDL_INIT_JOYSTICK))
            return;
        active_ = true;
        const char* names = std::getenv("PADSHIM_PADS");
        padCount_ = 0;
        for (const std::string& name : names ? split(names) : std::vector<std::string>{"Virtual Pad"}) {
            if (padCount_ == kMaxPads)
                break;
            attach(padCount_++, name);
        }
        rate_ = drivesHere() ? envLong("PADSHIM_RATE", 0) : 0;
        startDriver();
    }

    // SDL counts subsystem references: only when the joystick subsystem is really down are the
    // pads gone. The driver stops first, so that it never runs while SDL frees them.
    template <typename Quit> void quitAround(Quit&& realQuit) {
        stopDriver();
        std::lock_guard lock(mutex_);
        realQuit();
        if (active_ && !(SDL_WasInit(SDL_INIT_JOYSTICK) & SDL_INIT_JOYSTICK))
            active_ = false;
        else if (active_)
            startDriver();
    }

private:
    void startDriver() {
        if (rate_ <= 0 || padCount_ == 0 || driver_.joinable())
            return;
        stop_ = false;
        driver_ = std::thread([this, rate = rate_] { drive(rate); });
    }

    void stopDriver() {
        stop_ = true;
        if (driver_.joinable())
            driver_.join();
    }

    void attach(int index, const std::string& name) {
        Pad& pad = pads_[index];
        pad.name = name;
        for (auto& slot : pad.mailbox)
            slot.store(kEmpty);
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = kAxes;
        desc.nbuttons = kButtons;
        // The Linux shim's ids: the same pad has the same GUID on both systems.
        desc.vendor_id = 0x1209;
        desc.product_id = static_cast<Uint16>(0x7000 + index);
        desc.name = pad.name.c_str();
        desc.userdata = &pad;
        desc.Update = [](void* userdata) {
            Pad& p = *static_cast<Pad*>(userdata);
            SDL_Joystick* joystick = SDL_JoystickFromInstanceID(p.instance.load());
            if (!joystick)
                return;
            for (int axis = 0; axis < kAxes; ++axis) {
                const Sint32 value = p.mailbox[axis].exchange(kEmpty);
                if (value != kEmpty)
                    SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(value));
            }
        };
        const int device = SDL_JoystickAttachVirtualEx(&desc);
        pad.instance = device < 0 ? -1 : SDL_JoystickGetDeviceInstanceID(device);
    }

    bool drivesHere() const {
        const char* only = std::getenv("PADSHIM_DRIVE_IN");
        if (!only)
            return true;
        const std::string me = programName();
        for (const std::string& name : split(only))
            if (name == me)
                return true;
        return false;
    }

    // Pad 0's left stick X changes on every tick, on an absolute schedule.
    void drive(long rate) {
#ifdef _WIN32
        timeBeginPeriod(1);
#endif
        const long step = envLong("PADSHIM_STEP", 7);
        const auto period = std::chrono::nanoseconds(1000000000L / rate);
        auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(envLong("PADSHIM_START_MS", 100));
        if (const char* go = std::getenv("PADSHIM_GO_FILE"); go && *go) {
            std::error_code error;
            while (!stop_ && !std::filesystem::exists(go, error))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            next = std::max(next, std::chrono::steady_clock::now());
        }
        for (long k = 1; !stop_; ++k) {
            std::this_thread::sleep_until(next);
            next += period;
            pads_[0].mailbox[0].store(static_cast<Sint32>((k * step) % 60001 - 30000));
        }
#ifdef _WIN32
        timeEndPeriod(1);
#endif
    }

    std::mutex mutex_;
    bool active_ = false;
    int padCount_ = 0;
    long rate_ = 0;
    Pad pads_[kMaxPads];
    std::atomic<bool> stop_{true};
    std::thread driver_;
};

VirtualPads& pads() {
    static VirtualPads instance;
    return instance;
}

} // namespace

extern "C" {

int __wrap_SDL_Init(Uint32 flags) {
    const int rc = __real_SDL_Init(flags);
    if (rc == 0)
        pads().afterInit();
    return rc;
}

int __wrap_SDL_InitSubSystem(Uint32 flags) {
    const int rc = __real_SDL_InitSubSystem(flags);
    if (rc == 0)
        pads().afterInit();
    return rc;
}

void __wrap_SDL_QuitSubSystem(Uint32 flags) {
    pads().quitAround([flags] { __real_SDL_QuitSubSystem(flags); });
}

void __wrap_SDL_Quit(void) {
    pads().quitAround([] { __real_SDL_Quit(); });
}
}
