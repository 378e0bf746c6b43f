// Start-up and memory of padbench beside the toolkit it is built on. Each round starts, one after
// the other on the same X display:
//   - the toolkit window (bench_toolkit_window): a Qt Quick Controls window with one Chinese label;
//   - the same with one Qt Charts chart ("chart");
//   - padbench with a stored login, showing its test screen; after the idle time it is switched to
//     the pace page (a click on its navigation button) and measured again after the same idle time.
// For each: the time from process start to the window being mapped and to its first painted frame,
// and the resident memory (RSS, and its anonymous part) after idling. padbench's share is its
// figure minus that of the window with the chart. The median of each over the rounds is printed,
// and every round. Exit code 0 when the first frame and both shares are within their targets.
//
// Meant to run through bench/startup, which provides the throwaway keyring session with a seeded
// login, the Xvfb display and the virtual pads. Usage: bench_startup [runs] [idle seconds]
// Environment: PADBENCH_PROGRAM (default: the padbench of this build), TOOLKIT_PROGRAM (default:
// the bench_toolkit_window of this build), PADBENCH_PADSHIM (a shim library preloaded into padbench
// only), PADSHIM_* (passed on to padbench), XDOTOOL (default: xdotool, to press the pace button).
//
// First frame: the parent polls the X server every 2 ms. It first waits for the child's top-level
// window (_NET_WM_PID = child, at least 900 x 750) to be viewable, then reads three pixels of the
// window with XGetImage. padbench: a point of the title strip, a point inside the selected
// navigation button and a point beside the page at the window's left edge (the pages are centred
// and narrower than the window, so no page layout covers it); its test screen's first frame is there
// when the strip and the button show the same colour (the theme's primary) and it differs from the
// page's surface colour. Toolkit window: its strip and its surface show their own two colours. A
// mapped but unpainted window is black everywhere, and padbench's login page has no strip, so
// neither passes. The image is what the X server holds, i.e. after the frame was swapped.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Targets: padbench's share of the resident memory above the toolkit window with a chart, on the
// test screen and on the pace page, and its first frame against that window's.
constexpr double kShareTargetMB = 25.0;
constexpr double kSharePaceTargetMB = 30.0;
constexpr double kFrameRatioTarget = 1.3;

// Colours of the toolkit window (bench/toolkit_window.cpp).
constexpr unsigned long kStripColour = 0x415f91;
constexpr unsigned long kSurfaceColour = 0xfdfbff;

// Places in padbench's 900 x 800 window.
constexpr int kStripX = 300, kStripY = 20;       // title strip
// The navigation row holds five buttons of 150 px (x 35-185, 205-355, 375-525, 545-695, 715-865);
// y 130 lies between a button's icon and its label.
constexpr int kPollrateX = 45, kNavY = 130;      // selected navigation button 1, left of its icon and label
constexpr int kPaceX = 385;                      // navigation button 3, left of its icon and label
constexpr int kPaceClickX = 450;                 // where a user presses it: the button's middle
constexpr int kSurfaceX = 5, kSurfaceY = 450;    // beside the page, at the window's left edge

double nowSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void sleepMs(int ms) {
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
    }
}

int ignoreXErrors(Display*, XErrorEvent*) {
    return 0; // windows come and go while we look at them
}

std::optional<long> windowPid(Display* dpy, Window w) {
    static const Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", True);
    if (pidAtom == None)
        return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<long> pid;
    if (XGetWindowProperty(dpy, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && count == 1 && format == 32)
        pid = *reinterpret_cast<long*>(data);
    if (data)
        XFree(data);
    return pid;
}

// The viewable top-level window of `pid` of at least 900 x 750, or None.
Window findWindow(Display* dpy, pid_t pid) {
    Window root = DefaultRootWindow(dpy), parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy, root, &root, &parent, &children, &n))
        return None;
    Window found = None;
    for (unsigned int i = 0; i < n && found == None; ++i) {
        XWindowAttributes attrs{};
        if (!XGetWindowAttributes(dpy, children[i], &attrs) || attrs.map_state != IsViewable)
            continue;
        if (attrs.width >= 900 && attrs.height >= 750 && windowPid(dpy, children[i]) == long(pid))
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

std::optional<unsigned long> pixel(Display* dpy, Window w, int x, int y) {
    XImage* image = XGetImage(dpy, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return std::nullopt;
    const unsigned long value = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return value;
}

bool padbenchPainted(Display* dpy, Window w, int navX) {
    const auto strip = pixel(dpy, w, kStripX, kStripY);
    const auto button = pixel(dpy, w, navX, kNavY);
    const auto surface = pixel(dpy, w, kSurfaceX, kSurfaceY);
    return strip && button && surface && *strip == *button && *strip != *surface;
}

bool toolkitPainted(Display* dpy, Window w) {
    return pixel(dpy, w, kStripX, kStripY) == kStripColour && pixel(dpy, w, kSurfaceX, kSurfaceY) == kSurfaceColour;
}

struct Memory {
    double rssMB = -1;
    double anonMB = -1;
};

Memory memory(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    Memory m;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            m.rssMB = double(std::strtol(line.c_str() + 6, nullptr, 10)) / 1024.0;
        else if (line.rfind("RssAnon:", 0) == 0)
            m.anonMB = double(std::strtol(line.c_str() + 8, nullptr, 10)) / 1024.0;
    }
    return m;
}

void stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 500; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        sleepMs(10);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

struct Run {
    double mappedS = -1;
    double frameS = -1;
    Memory idle;
    Memory pace; // padbench only: after switching to the pace page
    bool ok = false;
};

pid_t start(const char* program, const char* argument, bool withShim) {
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGINT, SIG_DFL);
        // The virtual pads go into padbench only, not into this process.
        if (const char* shim = std::getenv("PADBENCH_PADSHIM"); withShim && shim && *shim)
            setenv("LD_PRELOAD", shim, 1);
        execl(program, program, argument, static_cast<char*>(nullptr));
        std::perror("exec");
        _exit(127);
    }
    if (pid < 0)
        std::perror("fork");
    return pid;
}

// Waits up to 30 s for the first frame that `painted` accepts; fills in the two times.
Window waitForFirstFrame(Display* dpy, pid_t pid, double t0, const std::function<bool(Window)>& painted, Run& run,
                         const char* name) {
    Window w = None;
    while (nowSeconds() - t0 < 30) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "%s ended before its first frame\n", name);
            return None;
        }
        if (w == None) {
            w = findWindow(dpy, pid);
            if (w != None)
                run.mappedS = nowSeconds() - t0;
        }
        if (w != None && painted(w)) {
            run.frameS = nowSeconds() - t0;
            return w;
        }
        sleepMs(2);
    }
    if (w == None)
        std::fprintf(stderr, "%s: no window within 30 s\n", name);
    else
        std::fprintf(stderr, "%s: window mapped, but no expected first frame within 30 s (pixels at (%d,%d) "
                             "(%d,%d) (%d,%d): %06lx %06lx %06lx)\n",
                     name, kStripX, kStripY, kPollrateX, kNavY, kSurfaceX, kSurfaceY,
                     pixel(dpy, w, kStripX, kStripY).value_or(0), pixel(dpy, w, kPollrateX, kNavY).value_or(0),
                     pixel(dpy, w, kSurfaceX, kSurfaceY).value_or(0));
    return None;
}

Run runToolkit(Display* dpy, const char* program, bool chart, int idleSeconds) {
    Run run;
    const double t0 = nowSeconds();
    const pid_t pid = start(program, chart ? "chart" : nullptr, false);
    if (pid < 0)
        return run;
    if (waitForFirstFrame(dpy, pid, t0, [&](Window w) { return toolkitPainted(dpy, w); }, run, "toolkit window") !=
        None) {
        sleepMs(idleSeconds * 1000);
        run.idle = memory(pid);
        run.ok = run.idle.rssMB > 0;
    }
    stop(pid);
    return run;
}

bool pressPace(Window w) {
    const char* xdotool = std::getenv("XDOTOOL") ? std::getenv("XDOTOOL") : "xdotool";
    const std::string command = std::string(xdotool) + " mousemove --sync --window " + std::to_string(w) + " " +
                                std::to_string(kPaceClickX) + " " + std::to_string(kNavY) +
                                " click 1 mousemove --sync --window " + std::to_string(w) + " " +
                                "5 790";
    return std::system(command.c_str()) == 0;
}

Run runPadbench(Display* dpy, const char* program, int idleSeconds) {
    Run run;
    const double t0 = nowSeconds();
    const pid_t pid = start(program, nullptr, true);
    if (pid < 0)
        return run;
    const Window w = waitForFirstFrame(dpy, pid, t0, [&](Window win) { return padbenchPainted(dpy, win, kPollrateX); },
                                       run, "padbench");
    if (w != None) {
        sleepMs(idleSeconds * 1000);
        run.idle = memory(pid);
        if (!pressPace(w)) {
            std::fprintf(stderr, "could not press the pace button (xdotool)\n");
        } else {
            const double pressed = nowSeconds();
            bool shown = false;
            while (!shown && nowSeconds() - pressed < 10) {
                shown = padbenchPainted(dpy, w, kPaceX);
                sleepMs(5);
            }
            if (!shown) {
                std::fprintf(stderr, "padbench: no pace page within 10 s of the press\n");
            } else {
                sleepMs(idleSeconds * 1000);
                run.pace = memory(pid);
                run.ok = run.idle.rssMB > 0 && run.pace.rssMB > 0;
            }
        }
    }
    stop(pid);
    return run;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? -1 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Series {
    std::vector<double> mapped, frame, rss, anon, paceRss, paceAnon;
    void add(const Run& r) {
        mapped.push_back(r.mappedS);
        frame.push_back(r.frameS);
        rss.push_back(r.idle.rssMB);
        anon.push_back(r.idle.anonMB);
        paceRss.push_back(r.pace.rssMB);
        paceAnon.push_back(r.pace.anonMB);
    }
};

void printRun(const char* name, int round, const Run& r) {
    std::printf("%3d  %-16s %8.3f s %9.3f s %9.1f MB %9.1f MB", round, name, r.mappedS, r.frameS, r.idle.rssMB,
                r.idle.anonMB);
    if (r.pace.rssMB > 0)
        std::printf("   pace page %6.1f MB %6.1f MB", r.pace.rssMB, r.pace.anonMB);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int idle = argc > 2 ? std::max(0, std::atoi(argv[2])) : 5;
    const char* padbench = std::getenv("PADBENCH_PROGRAM") ? std::getenv("PADBENCH_PROGRAM") : PADBENCH_PATH;
    const char* toolkit = std::getenv("TOOLKIT_PROGRAM") ? std::getenv("TOOLKIT_PROGRAM") : TOOLKIT_WINDOW_PATH;

    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "no X display (run through bench/startup)\n");
        return 2;
    }
    XSetErrorHandler(ignoreXErrors);

    Series controls, chart, app;
    std::printf("run  program          mapped     first frame  RSS after %d s  of it anonymous\n", idle);
    for (int i = 1; i <= runs; ++i) {
        const Run c = runToolkit(dpy, toolkit, false, idle);
        printRun("Quick Controls", i, c);
        sleepMs(300);
        const Run h = runToolkit(dpy, toolkit, true, idle);
        printRun("+ Charts", i, h);
        sleepMs(300);
        const Run p = runPadbench(dpy, padbench, idle);
        printRun("padbench", i, p);
        sleepMs(300);
        if (!c.ok || !h.ok || !p.ok) {
            XCloseDisplay(dpy);
            return 1;
        }
        controls.add(c);
        chart.add(h);
        app.add(p);
    }
    XCloseDisplay(dpy);

    const double shareTest = median(app.rss) - median(chart.rss);
    const double sharePace = median(app.paceRss) - median(chart.rss);
    std::printf("\n| Median of %d rounds | Qt Quick Controls window | with one chart | padbench | padbench's share |\n"
                "|---|---:|---:|---:|---:|\n",
                runs);
    std::printf("| Window mapped | %.3f s | %.3f s | %.3f s | ×%.2f |\n", median(controls.mapped), median(chart.mapped),
                median(app.mapped), median(app.mapped) / median(chart.mapped));
    std::printf("| First frame | %.3f s | %.3f s | %.3f s | ×%.2f |\n", median(controls.frame), median(chart.frame),
                median(app.frame), median(app.frame) / median(chart.frame));
    std::printf("| RSS after %d s idle (test screen) | %.1f MB | %.1f MB | %.1f MB | %+.1f MB |\n", idle,
                median(controls.rss), median(chart.rss), median(app.rss), shareTest);
    std::printf("| of it anonymous | %.1f MB | %.1f MB | %.1f MB | %+.1f MB |\n", median(controls.anon),
                median(chart.anon), median(app.anon), median(app.anon) - median(chart.anon));
    std::printf("| RSS after %d s on the pace page | | | %.1f MB | %+.1f MB |\n", idle, median(app.paceRss), sharePace);
    std::printf("| of it anonymous | | | %.1f MB | %+.1f MB |\n", median(app.paceAnon),
                median(app.paceAnon) - median(chart.anon));
    const double frameRatio = median(app.frame) / median(chart.frame);
    std::printf("\nTargets: first frame <= x%.1f (x%.2f); share <= %.0f MB on the test screen (%+.1f MB), "
                "<= %.0f MB on the pace page (%+.1f MB).\n",
                kFrameRatioTarget, frameRatio, kShareTargetMB, shareTest, kSharePaceTargetMB, sharePace);
    return frameRatio <= kFrameRatioTarget && shareTest <= kShareTargetMB && sharePace <= kSharePaceTargetMB ? 0 : 3;
}
