#pragma once

#include "history/run_history.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariantList>

#include <memory>

// What the screen tests need beyond QML: moving the virtual pads and reading a QR code back.
class TestSupport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TestSupport() override;

    // Sets a raw axis value (-32768..32767) of a virtual pad.
    Q_INVOKABLE bool setAxis(int pad, int axis, int value);
    // Presses or releases a raw button of a virtual pad; presses one with `count` bounces.
    Q_INVOKABLE bool setButton(int pad, int button, bool pressed);
    Q_INVOKABLE bool bounce(int pad, int button, int count);
    // Unplugs a virtual pad (its index among the pads the shim made); plugs in a new one with
    // `name`, returning its index or -1.
    Q_INVOKABLE bool detach(int pad);
    // Attaches a pad (a plain joystick that SDL does not map when `gameController` is false).
    Q_INVOKABLE int attach(const QString& name, bool gameController = true);
    // Turns a stick of a virtual pad along a circle (raw axes xAxis and yAxis, radius in raw units),
    // `ticks` values at `rate` a second, `ticksPerTurn` a turn; false while another circle runs.
    Q_INVOKABLE bool circle(int pad, int xAxis, int yAxis, int radius, int ticksPerTurn, int ticks, int rate);
    // The firmware of a virtual pad's stick (0 left, 1 right) or trigger, as in PADSHIM_STICK_MODEL
    // ("dz=0.1,square,land=0.15,outer=0.85,q=256,snap=0.3,snapms=40"; "" none) and
    // PADSHIM_TRIGGER_MODEL ("steps=64,dz=0.1").
    Q_INVOKABLE bool stickModel(int pad, int stick, const QString& model);
    Q_INVOKABLE bool triggerModel(int pad, int trigger, const QString& model);
    // A hand moving the pad through those models, on a thread of the shim's (false while another
    // motion runs): a slow push out to the edge towards `degrees` in `ticks` ticks and letting go;
    // held at the edge for `holdMs` and let go; a trigger pulled slowly to the end and back. The
    // pads' log gets "push_done", "release_done" or "pull_done" at the end.
    Q_INVOKABLE bool push(int pad, int stick, double degrees, int ticks, int rate);
    Q_INVOKABLE bool release(int pad, int stick, double degrees, int holdMs);
    Q_INVOKABLE bool pull(int pad, int trigger, int ticks, int rate);
    // Sets (or, with an empty value, removes) a variable of this process's environment, which
    // the sampler children started after it inherit.
    Q_INVOKABLE void setEnv(const QString& name, const QString& value);
    // Sampler processes that are children of this process and still alive.
    Q_INVOKABLE int samplerChildren() const;
    // Kills them with SIGKILL, as a crash or the task manager would; returns how many.
    Q_INVOKABLE int killSamplers();
    // The lines of the virtual pads' log (PADSHIM_LOG) so far.
    Q_INVOKABLE QStringList padLog() const;
    // Points the desktop folder (HOME, with an empty XDG config) at a new empty folder and returns it.
    Q_INVOKABLE QString freshDesktop();
    // The whole file at `path` as UTF-8 text, or "" when it cannot be read.
    Q_INVOKABLE QString readText(const QString& path) const;
    // The text of the QR code in `image` (dark modules on a transparent background), or "".
    Q_INVOKABLE QString decodeQr(const QImage& image);
    // Makes or removes a folder (with all it holds).
    Q_INVOKABLE bool makeFolder(const QString& path);
    Q_INVOKABLE bool removeFolder(const QString& path);
    // From now on file URLs that the app asks the desktop to open are noted here instead.
    Q_INVOKABLE void catchOpenedFiles();
    Q_INVOKABLE QList<QUrl> openedFiles() const { return m_opened; }
    // The text of the QR code that `item` shows, read from the pixels of its window around it (as a
    // phone would see the screen, with no ground put under it), or "".
    Q_INVOKABLE QString decodeQrOnScreen(QQuickItem* item);
    // Every text item drawn under `root` (visible all the way up, not fully transparent, with a
    // text): one map each with "text", "path" (object names or types from `root` down), "truncated"
    // (elided or cut by its line limit), "overflow" (its text is wider than the item and not elided,
    // so it runs over its neighbours) and "shrunk" (set smaller than its font to fit).
    Q_INVOKABLE QVariantList shownTexts(QQuickItem* root) const;

    // The app's run history, for storeRun().
    void setHistory(RunHistory* history) { m_history = history; }
    // Writes a finished run of `kind` to the app's history as its page would have: finished now,
    // of pad `padName` ("pad-" + padName its identity), with `figures`, `samples` and `details` as
    // kept. True when it was written.
    Q_INVOKABLE bool storeRun(const QString& kind, const QString& method, const QString& padName,
                              const QVariantMap& figures, const QVariantList& samples, const QVariantMap& details = {});

public slots:
    void noteOpened(const QUrl& url) { m_opened << url; }

private:
    QPointer<RunHistory> m_history;
    [[nodiscard]] QList<qint64> samplerPids() const;

    std::unique_ptr<QTemporaryDir> m_home;
    QList<QUrl> m_opened;
    // Taken at start: the tests change the environment for the children they start.
    const QString m_padLog = qEnvironmentVariable("PADSHIM_LOG");
};
