#pragma once

// Runs the real stickprobe binary with the virtual-pad shim preloaded and collects what it writes.

#include <QByteArray>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>

#include <csignal>
#include <functional>

struct ProbeResult {
    QByteArray out;
    QByteArray err;
    int exitCode = -1;
    bool finished = false;

    // The lines that begin with `tag` (e.g. "pad|"), without their line ends.
    [[nodiscard]] QByteArrayList tagged(const QByteArray& tag) const {
        QByteArrayList lines;
        for (const QByteArray& line : out.split('\n'))
            if (line.startsWith(tag))
                lines << line;
        return lines;
    }

    // The data lines ("|…"), without their line ends.
    [[nodiscard]] QByteArrayList dataLines() const {
        QByteArrayList lines;
        for (const QByteArray& line : out.split('\n'))
            if (line.startsWith('|'))
                lines << line;
        return lines;
    }
};

class ProbeRunner {
public:
    explicit ProbeRunner(QMap<QString, QString> shimEnv = {}, bool withShim = true) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (withShim)
            env.insert("LD_PRELOAD", PADSHIM_PATH);
        env.insert("SDL_VIDEODRIVER", "dummy");
        for (auto it = shimEnv.cbegin(); it != shimEnv.cend(); ++it)
            env.insert(it.key(), it.value());
        process_.setProcessEnvironment(env);
        // A child started from a background job may inherit SIGINT as ignored; SDL then installs
        // no handler and the quit path could not be reached.
        process_.setChildProcessModifier([] { ::signal(SIGINT, SIG_DFL); });
    }

    void start(const QStringList& args, const QString& program = QStringLiteral(STICKPROBE_PATH)) {
        process_.start(program, args);
        QVERIFY2(process_.waitForStarted(10000), qPrintable(process_.errorString()));
    }

    // Waits until stdout holds at least `lines` line ends.
    bool waitForLines(int lines, int timeoutMs = 20000) {
        QElapsedTimer timer;
        timer.start();
        while (out_.count('\n') < lines && timer.elapsed() < timeoutMs) {
            process_.waitForReadyRead(100);
            out_ += process_.readAllStandardOutput();
            if (process_.state() == QProcess::NotRunning)
                break;
        }
        return out_.count('\n') >= lines;
    }

    void interrupt() { ::kill(pid_t(process_.processId()), SIGINT); }

    ProbeResult finish(int timeoutMs = 30000) {
        ProbeResult r;
        r.finished = process_.waitForFinished(timeoutMs);
        if (!r.finished) {
            process_.kill();
            process_.waitForFinished(5000);
        }
        out_ += process_.readAllStandardOutput();
        r.out = out_;
        r.err = process_.readAllStandardError();
        r.exitCode = process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
        return r;
    }

    ProbeResult run(const QStringList& args, int timeoutMs = 30000) {
        start(args);
        return finish(timeoutMs);
    }

private:
    QProcess process_;
    QByteArray out_;
};

// The pad identities (as the app computes them) of the shim's pads `pads` (PADSHIM_PADS), in order.
inline QStringList padIdentities(const QString& pads) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", PADSHIM_PATH);
    env.insert("SDL_VIDEODRIVER", "dummy");
    env.insert("PADSHIM_PADS", pads);
    p.setProcessEnvironment(env);
    p.start(PADSHIM_GUID_PATH, {"--identity"});
    if (!p.waitForFinished(20000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// A script that moves `pad`'s `axis` through `values`, `gapMs` apart, after `leadMs`.
inline QString axisScript(const QList<int>& values, int pad = 0, int axis = 0, int gapMs = 12, int leadMs = 20) {
    QStringList steps{QStringLiteral("w%1").arg(leadMs)};
    for (int v : values)
        steps << QStringLiteral("%1.%2=%3").arg(pad).arg(axis).arg(v) << QStringLiteral("w%1").arg(gapMs);
    return steps.join(';');
}

inline QList<int> ramp(int n, int from = 100, int step = 37) {
    QList<int> values;
    for (int i = 0; i < n; ++i)
        values << from + i * step;
    return values;
}
