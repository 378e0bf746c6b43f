#include "sampler_link.h"

#include "common/console.h"
#include "common/platform/program_file.h"
#include "common/process/line_splitter.h"
#include "common/process/output_reader.h"
#include "common/process/process_list.h"

#include <memory>

#if defined(Q_OS_LINUX)
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <qt_windows.h>
#endif

namespace {

// A sampler busy-polls a core until it is killed: it must never outlive the app, also when the
// app itself is killed or crashes.
#if defined(Q_OS_LINUX)
// The kernel kills the child when the thread that started it ends (the user-interface thread,
// which lives as long as the app). If the app was already gone before the child got that far, the
// child has a new parent and ends at once. The kernel clears that signal at the exec of a program
// with file capabilities (a sampler given cap_sys_nice for its priority): the sampler sets it
// again itself, and ends when its parent is no longer the process STICKPROBE_PARENT names.
// `output`, when not -1, becomes the child's standard output.
void tieToParent(QProcess* child, int output) {
    const pid_t parent = ::getpid();
    QProcessEnvironment environment = child->processEnvironment();
    if (environment.isEmpty())
        environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("STICKPROBE_PARENT"), QString::number(parent));
    child->setProcessEnvironment(environment);
    child->setChildProcessModifier([parent, output] {
        if (output >= 0)
            ::dup2(output, STDOUT_FILENO);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    });
}
#elif defined(Q_OS_WIN)
// Every child goes into one job object that kills its processes when its last handle closes; the
// app holds that handle until it ends, however it ends.
HANDLE samplerJob() {
    static const HANDLE job = [] {
        HANDLE h = CreateJobObjectW(nullptr, nullptr);
        if (h) {
            JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
            limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
            SetInformationJobObject(h, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        }
        return h;
    }();
    return job;
}

void tieToParent(QProcess* child, int) {
    QObject::connect(child, &QProcess::started, child, [child] {
        const HANDLE job = samplerJob();
        HANDLE process = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, DWORD(child->processId()));
        if (!job || !process || !AssignProcessToJobObject(job, process))
            consoleLine(QStringLiteral("Sampler not tied to the app: %1").arg(GetLastError()));
        if (process)
            CloseHandle(process);
    });
}
#else
void tieToParent(QProcess*, int) {}
#endif


// A frame of a 60 Hz display: lines are passed on at this pace while a child runs.
constexpr int framePeriodMs = 16;

} // namespace

SamplerLink::SamplerLink(QObject* parent) : QObject(parent), m_program(defaultProgram()) {
    m_frame.setInterval(framePeriodMs);
    connect(&m_frame, &QTimer::timeout, this, [this] {
        if (m_reader && m_process)
            passBatch(m_process, *m_reader);
    });
}

SamplerLink::~SamplerLink() {
    const QList<QProcess*> children = findChildren<QProcess*>(Qt::FindDirectChildrenOnly);
    for (QProcess* child : children) {
        processList().removeAll(child);
        if (child->state() != QProcess::NotRunning) {
            // A killed child is gone at once; this only collects its exit status, which the
            // QProcess destructor would otherwise wait for with a warning.
            child->disconnect(this);
            child->kill();
            child->waitForFinished(3000);
        }
    }
}

QString SamplerLink::defaultProgram() {
    return programBesideApp(QStringLiteral("stickprobe"));
}

void SamplerLink::start(const QStringList& arguments) {
    consoleLine(QStringLiteral("Start subTask[%1]").arg(arguments.value(0)));

    auto* child = new QProcess(this);
    if (!m_environment.isEmpty())
        child->setProcessEnvironment(m_environment);
    // One reader (or splitter) per child: a tail left by one run must never be joined with the next.
    auto reader = std::make_shared<OutputReader>();
    if (reader->valid())
        child->setStandardOutputFile(QProcess::nullDevice()); // replaced by the reader's pipe in the child
    tieToParent(child, reader->writeEnd());

    auto splitter = std::make_shared<LineSplitter>();
    auto errors = std::make_shared<LineSplitter>();
    if (!reader->valid())
        connect(child, &QProcess::readyReadStandardOutput, this,
                [this, child, splitter] { take(child, *splitter, false); });
    connect(child, &QProcess::readyReadStandardError, this, [child, errors] { relayErrors(child, *errors, false); });
    connect(child, &QProcess::finished, this,
            [this, child, splitter, errors, reader](int exitCode, QProcess::ExitStatus status) {
                if (reader->valid()) {
                    // The child has ended, so its output closes now (later only if a process it
                    // started still holds it; then what came so far is passed on).
                    reader->waitForEnd(1000);
                    passBatch(child, *reader);
                    if (m_reader == reader) {
                        m_frame.stop();
                        m_reader.reset();
                    }
                } else {
                    take(child, *splitter, true);
                }
                relayErrors(child, *errors, true);
                if (isCurrent(child))
                    emit ended(status == QProcess::CrashExit ? Ending::crashed : Ending::exited, exitCode);
                if (child != m_process)
                    release(child);
            });
    connect(child, &QProcess::errorOccurred, this, [this, child, reader](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        processList().removeAll(child);
        if (m_reader == reader) {
            m_frame.stop();
            m_reader.reset();
        }
        if (isCurrent(child)) {
            consoleLine(QStringLiteral("Cannot start the sampler %1: %2").arg(m_program, child->errorString()));
            emit ended(Ending::failedToStart, -1);
        }
        if (child != m_process)
            release(child);
    });

    const QPointer<QProcess> previous = m_process;
    m_process = child;
    m_listening = true;
    // The previous child stays until it has ended; a running one is released when it finishes.
    if (previous && previous->state() == QProcess::NotRunning)
        release(previous);

    processList().append(child);
    child->start(m_program, arguments);
    if (reader->valid()) {
        reader->startReading();
        m_reader = reader;
        m_frame.start();
    } else {
        m_reader.reset();
        m_frame.stop();
    }
}

void SamplerLink::kill() {
    if (!m_process)
        return;
    m_listening = false;
    m_frame.stop();
    m_reader.reset();
    m_process->kill();
    processList().removeAll(m_process);
}

void SamplerLink::take(QProcess* child, LineSplitter& splitter, bool closed) {
    const QByteArray chunk = child->readAllStandardOutput();
    if (!isCurrent(child))
        return;
    const int malformed = splitter.malformedLines();
    const int overlong = splitter.overlongLines();
    // A receiver may reset the holder in the middle of a chunk; from then on nothing more of
    // this child is passed on.
    const auto pass = [this, child](const QString& line) {
        if (isCurrent(child))
            emit lineReceived(line);
    };
    emit batchStarted();
    splitter.feed(chunk, pass);
    if (closed)
        splitter.finish(pass);
    emit batchDone();
    if (splitter.malformedLines() != malformed)
        consoleLine(QStringLiteral("Sampler output is not UTF-8, line dropped"));
    if (splitter.overlongLines() != overlong)
        consoleLine(QStringLiteral("Sampler output line too long, dropped"));
}

void SamplerLink::passBatch(QProcess* child, OutputReader& reader) {
    const OutputReader::Batch batch = reader.take();
    if (!isCurrent(child))
        return;
    // A receiver may reset the holder in the middle of a batch; from then on nothing more of
    // this child is passed on.
    if (!batch.lines.isEmpty()) {
        emit batchStarted();
        bool cut = false;
        for (const QString& line : batch.lines) {
            if (!isCurrent(child)) {
                cut = true;
                break;
            }
            emit lineReceived(line);
        }
        emit batchDone();
        if (cut)
            return;
    }
    if (batch.malformed > 0)
        consoleLine(QStringLiteral("Sampler output is not UTF-8, line dropped"));
    if (batch.overlong > 0)
        consoleLine(QStringLiteral("Sampler output line too long, dropped"));
}

void SamplerLink::relayErrors(QProcess* child, LineSplitter& splitter, bool closed) {
    const auto relay = [](const QString& line) {
        QString text = line;
        if (text.endsWith(u'\r'))
            text.chop(1);
        if (!text.isEmpty())
            consoleLine(QStringLiteral("stickprobe: ") + text);
    };
    splitter.feed(child->readAllStandardError(), relay);
    if (closed)
        splitter.finish(relay);
}

void SamplerLink::release(QProcess* child) {
    processList().removeAll(child);
    child->deleteLater();
}
