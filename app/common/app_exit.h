#pragma once

#include <QObject>

class QSocketNotifier;
class QWindow;

// The drawer's exit action: kills every sampler child that has not ended, closes the window and
// ends the event loop with exit code 0, so that the app still tears down its worker and window.
void exitApp(QWindow* window);

// Makes SIGTERM and SIGINT end the app the way the drawer's exit action does (kill the samplers,
// close the window, exit code 0) instead of killing it on the spot with its samplers left running.
// The signal handler only writes the signal's number to a pipe; the event loop reads it and runs
// exitApp with the app's visible window. One instance for the app's lifetime; on platforms
// without these signals it does nothing.
class ExitOnSignals : public QObject {
    Q_OBJECT
public:
    explicit ExitOnSignals(QObject* parent = nullptr);
    ~ExitOnSignals() override;

private:
    void onSignal();

    QSocketNotifier* m_notifier = nullptr;
};
