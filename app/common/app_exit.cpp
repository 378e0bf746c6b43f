#include "common/app_exit.h"

#include "common/process/process_list.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWindow>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

void exitApp(QWindow* window) {
    killUnendedProcesses();
    if (window)
        window->close();
    QCoreApplication::exit(0);
}

#ifdef Q_OS_UNIX
namespace {

// [0] is written by the signal handler, [1] read by the event loop.
int g_signalPipe[2] = {-1, -1};
struct sigaction g_previous[2];
constexpr int kSignals[2] = {SIGTERM, SIGINT};

extern "C" void onTerminationSignal(int signal) {
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    // Non-blocking: a full pipe already holds a pending exit.
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[0], &byte, 1);
    errno = saved;
}

} // namespace
#endif

ExitOnSignals::ExitOnSignals(QObject* parent) : QObject(parent) {
#ifdef Q_OS_UNIX
    if (g_signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    ::fcntl(g_signalPipe[0], F_SETFL, ::fcntl(g_signalPipe[0], F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ExitOnSignals::onSignal);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 2; ++i)
        ::sigaction(kSignals[i], &action, &g_previous[i]);
#endif
}

ExitOnSignals::~ExitOnSignals() {
#ifdef Q_OS_UNIX
    if (!m_notifier)
        return;
    for (int i = 0; i < 2; ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(g_signalPipe[0]);
    ::close(g_signalPipe[1]);
    g_signalPipe[0] = g_signalPipe[1] = -1;
#endif
}

void ExitOnSignals::onSignal() {
#ifdef Q_OS_UNIX
    char bytes[16];
    while (::read(g_signalPipe[1], bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes)) {
    }
    QWindow* window = nullptr;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        for (QWindow* candidate : QGuiApplication::topLevelWindows()) {
            if (candidate->isVisible()) {
                window = candidate;
                break;
            }
        }
    }
    exitApp(window);
#endif
}
