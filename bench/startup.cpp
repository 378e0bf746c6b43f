// Start-up of padbench with a stored login: the time from starting the process to the first frame
// of the test screen, and the resident memory after some idle time. Runs padbench N times (default
// 5) on the X display in DISPLAY and prints the median and each run.
//
// Meant to run through bench/startup, which provides the throwaway keyring session with a seeded
// login, the Xvfb display and the virtual pads. Usage: bench_startup [runs] [idle seconds]
// Environment: PADBENCH_PROGRAM (default: the padbench of this build), PADBENCH_PADSHIM (a shim
// library preloaded into padbench only), PADSHIM_* (passed on to padbench).
//
// First frame: the parent polls the X server every 2 ms. It first waits for padbench's top-level
// window (WM_CLASS "padbench", _NET_WM_PID = child) to be viewable, then reads three pixels of the
// window with XGetImage: a point of the title strip, a point inside the selected navigation button
// and a point of the empty page below. The test screen's first frame is there when the strip and
// the button show the same colour (the theme's primary) and it differs from the page's surface
// colour. A mapped but unpainted window is black everywhere, and the login page has no strip, so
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
#include <optional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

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

bool isPadbench(Display* dpy, Window w) {
    XClassHint hint{};
    if (!XGetClassHint(dpy, w, &hint))
        return false;
    const bool match = hint.res_class && std::strcmp(hint.res_class, "padbench") == 0;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return match;
}

// The viewable top-level window of `pid`, or None.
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
        if (isPadbench(dpy, children[i]) && windowPid(dpy, children[i]) == long(pid) && attrs.width >= 900 &&
            attrs.height >= 750)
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

bool testScreenPainted(Display* dpy, Window w) {
    const auto strip = pixel(dpy, w, 300, 20);    // title strip
    const auto button = pixel(dpy, w, 220, 130);  // selected navigation button, left of its label
    const auto surface = pixel(dpy, w, 450, 700); // empty page
    // Black: a part of the window not painted yet (the window first shows a plain waiting page,
    // painted in pieces).
    return strip && button && surface && *strip == *button && *strip != *surface && *strip != 0 && *surface != 0;
}

long rssKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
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
    long rss = -1;
};

Run runOnce(Display* dpy, const char* program, int idleSeconds) {
    Run run;
    const double t0 = nowSeconds();
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGINT, SIG_DFL);
        // The virtual pads go into padbench only, not into this process.
        if (const char* shim = std::getenv("PADBENCH_PADSHIM"); shim && *shim)
            setenv("LD_PRELOAD", shim, 1);
        execl(program, program, static_cast<char*>(nullptr));
        std::perror("exec padbench");
        _exit(127);
    }
    if (pid < 0) {
        std::perror("fork");
        return run;
    }
    Window w = None;
    while (nowSeconds() - t0 < 30) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "padbench ended before its first frame\n");
            return run;
        }
        if (w == None) {
            w = findWindow(dpy, pid);
            if (w != None)
                run.mappedS = nowSeconds() - t0;
        }
        if (w != None && testScreenPainted(dpy, w)) {
            run.frameS = nowSeconds() - t0;
            break;
        }
        sleepMs(2);
    }
    if (run.frameS >= 0) {
        sleepMs(idleSeconds * 1000);
        run.rss = rssKiB(pid);
    } else {
        std::fprintf(stderr, "no test screen within 30 s\n");
    }
    stop(pid);
    return run;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? -1 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int idle = argc > 2 ? std::max(0, std::atoi(argv[2])) : 5;
    const char* program = std::getenv("PADBENCH_PROGRAM") ? std::getenv("PADBENCH_PROGRAM") : PADBENCH_PATH;

    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "no X display (run through bench/startup)\n");
        return 2;
    }
    XSetErrorHandler(ignoreXErrors);

    std::vector<double> mapped, frame, rss;
    std::printf("run  window mapped  first frame  RSS after %d s idle\n", idle);
    for (int i = 0; i < runs; ++i) {
        const Run r = runOnce(dpy, program, idle);
        std::printf("%3d  %10.3f s  %9.3f s  %9.1f MB\n", i + 1, r.mappedS, r.frameS, double(r.rss) / 1024.0);
        std::fflush(stdout);
        if (r.frameS < 0 || r.rss < 0) {
            XCloseDisplay(dpy);
            return 1;
        }
        mapped.push_back(r.mappedS);
        frame.push_back(r.frameS);
        rss.push_back(double(r.rss) / 1024.0);
        sleepMs(500);
    }
    XCloseDisplay(dpy);

    const double medFrame = median(frame), medRss = median(rss);
    std::printf("\n| Measure (median of %d runs) | Result | Target |\n|---|---|---|\n", runs);
    std::printf("| Window mapped | %.3f s | |\n", median(mapped));
    std::printf("| First frame of the test screen | %.3f s | <= 1.0 s |\n", medFrame);
    std::printf("| RSS after %d s idle | %.1f MB | <= 150 MB |\n", idle, medRss);
    return medFrame <= 1.0 && medRss <= 150.0 ? 0 : 3;
}
