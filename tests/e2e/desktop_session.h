#pragma once

#include <QImage>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// A private X display (Xvfb, no window manager) and one program on it at a time, driven from
// outside as a user would: pointer and keyboard through xdotool at places of its window, and what
// is on the screen read back from screenshots.
class DesktopSession {
public:
    DesktopSession() = default;
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Starts Xvfb on the first free display.
    bool start(QString* error);
    [[nodiscard]] QString display() const { return m_display; }

    // Starts `program` with the session's environment plus `env`, its console going to `logPath`,
    // and waits for its window. False (with `error`) when it ends first or shows no window.
    bool startProgram(const QString& program, const QMap<QString, QString>& env, const QString& logPath,
                      QString* error);
    // Run in the child between fork and exec by the programs started from now on (none: empty).
    void setChildSetup(std::function<void()> setup) { m_childSetup = std::move(setup); }
    [[nodiscard]] QProcess* program() const { return m_program.get(); }
    [[nodiscard]] qint64 pid() const { return m_program ? m_program->processId() : 0; }
    // The program's window on the screen.
    [[nodiscard]] QRect window() const { return m_window; }
    // Waits for the program to end by itself; its exit code, or nullopt if it did not end normally.
    std::optional<int> waitForExit(int timeoutMs);
    // Ends the program if it still runs.
    void stopProgram();

    // Real input events.
    void click(const QPoint& screenPoint);
    void click(const QRect& screenRect) { click(screenRect.center()); }
    void typeText(const QString& text);
    void pressKeys(const QStringList& keys);
    // Turns the wheel at `screenPoint` by `clicks` notches, up (negative) or down.
    void wheel(const QPoint& screenPoint, int clicks);
    // Presses the left button at `from`, moves in small steps to `to` and lets go there.
    void drag(const QPoint& from, const QPoint& to);
    // Rests the pointer on an empty spot of the window (tooltips open where it lingers).
    void park();

    // The whole screen, and the program's window alone (a null image when it cannot be read).
    [[nodiscard]] QImage screenshot() const;
    [[nodiscard]] QImage windowImage() const;
    bool saveScreenshot(const QString& path) const;
    // Takes window images until `predicate` holds for one; false when the time runs out.
    bool waitForWindow(const std::function<bool(const QImage&)>& predicate, int timeoutMs = 30000) const;

private:
    bool runTool(const QString& tool, const QStringList& args, QByteArray* out = nullptr) const;

    QProcess m_xvfb;
    QString m_display;
    std::unique_ptr<QProcess> m_program;
    std::function<void()> m_childSetup;
    QRect m_window;
};

// The ids of the running (not zombie) processes named `name` whose parent is `parent`.
[[nodiscard]] QList<qint64> childProcesses(qint64 parent, const QByteArray& name);
// The ids of the running (not zombie) processes of any parent whose command line holds `text`.
[[nodiscard]] QList<qint64> processesWith(const QByteArray& text);
