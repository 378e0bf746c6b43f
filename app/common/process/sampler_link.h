#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class LineSplitter;
class OutputReader;

// A test holder's link to the sampler program: starts one child per run, turns its standard
// output into lines and stops it. Each holder owns one link; the child it started last is its
// `process`. Only that child's output is passed on, and only until it is killed: lines of a
// killed or replaced run that are still in the pipe are dropped. What a child writes on standard
// error goes to the app's console, line by line. On Linux the child's standard output is read on a
// thread of its own (OutputReader) and its lines are passed on once per frame, in order, at most
// one frame after they were written; when the child ends, every line it wrote is passed on before
// `ended`. The lines that come together (a frame's worth, or one read elsewhere) are passed on
// between batchStarted and batchDone, so that a receiver can tell its own observers once per
// batch. A child never outlives the app: on Linux the kernel kills it when the app ends
// (parent-death signal), on Windows a kill-on-close job does.
class SamplerLink : public QObject {
    Q_OBJECT
public:
    explicit SamplerLink(QObject* parent = nullptr);
    ~SamplerLink() override;

    // The sampler installed beside the app's own executable.
    [[nodiscard]] static QString defaultProgram();

    [[nodiscard]] QString program() const { return m_program; }
    // Absolute path of the sampler to start.
    void setProgram(const QString& program) { m_program = program; }
    // Environment of later children; without one they get the app's own.
    void setEnvironment(const QProcessEnvironment& environment) { m_environment = environment; }

    // Writes "Start subTask[<mode>]" and starts the sampler with `arguments`, the mode first. Returns at
    // once; the child's lines arrive as lineReceived. A child that cannot be started writes a
    // diagnostic line and sends nothing.
    void start(const QStringList& arguments);
    // Kills the current child and drops it from processList. Does nothing before the first start.
    void kill();

    // The child started last, also after it was killed or ended; null before the first start.
    [[nodiscard]] QProcess* process() const { return m_process; }

    // How the current child ended, when it was not killed through this link.
    enum class Ending { exited, crashed, failedToStart };
    Q_ENUM(Ending)

signals:
    void lineReceived(const QString& line);
    // Around the lineReceived of one batch; always in pairs, also when the batch is cut short.
    void batchStarted();
    void batchDone();
    // The current child ended by itself (after its last line was passed on), crashed, was ended
    // from outside, or could not be started. `exitCode` is its exit code when it exited.
    void ended(SamplerLink::Ending how, int exitCode);

private:
    void take(QProcess* child, LineSplitter& splitter, bool closed);
    void passBatch(QProcess* child, OutputReader& reader);
    static void relayErrors(QProcess* child, LineSplitter& splitter, bool closed);
    [[nodiscard]] bool isCurrent(const QProcess* child) const { return m_listening && child == m_process; }
    void release(QProcess* child);

    QString m_program;
    QProcessEnvironment m_environment;
    QPointer<QProcess> m_process;
    bool m_listening = false;
    // The reader of the current child's output, taken from once per frame while it runs.
    std::shared_ptr<OutputReader> m_reader;
    QTimer m_frame;
};
