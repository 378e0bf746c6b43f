// What reaches the history and what the history view draws: a completed report-rate or pace run is
// written once with the figures its card shows and its raw samples, a stopped one never; a failed
// write leaves the run on screen; runs finished while another program holds the file are kept and
// written once it is free; the comparison of two runs as a table; the list's ticks, notes
// and deletes; a stored run of each kind opened again as the page had it.

#include "catalogue/app_localization_delegate.h"
#include "catalogue/s.h"
#include "common/function/statistics.h"
#include "common/platform/desktop_folder.h"
#include "common/storage/export_file.h"
#include "fake_sampler.h"
#include "history/histogram_overlay.h"
#include "history/history_export.h"
#include "history/history_list_model.h"
#include "history/run_comparison.h"
#include "history/run_history.h"
#include "history/run_kinds.h"
#include "lock_holder.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_provider.h"
#include "routes/gamepad_test/resolution/chart/chart_points.h"
#include "routes/gamepad_test/resolution/providers/resolution_provider.h"
#include "routes/gamepad_test/stick_check/providers/stick_check_provider.h"
#include "routes/gamepad_test/stick_check/providers/stick_check_stick.h"
#include "temporary_home.h"
#include "write_limits.h"

#include <QDir>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <numbers>
#include <numeric>
#include <sys/stat.h>

Q_DECLARE_METATYPE(RunRecord)

namespace {

using Figures = QList<std::pair<QString, double>>;

RunRecord runOf(const QString& kind, const Figures& figures, const QDateTime& at, qint64 id = 0,
                const QString& pad = QStringLiteral("Pad A"), const QString& identity = {}) {
    RunRecord run;
    run.padIdentity = identity;
    run.id = id;
    run.kind = kind;
    run.finishedAt = at;
    run.padName = pad;
    for (const auto& [key, value] : figures)
        run.figures.insert(key, std::isnan(value) ? QJsonValue() : QJsonValue(value));
    return run;
}

const QDateTime t0(QDate(2026, 12, 1), QTime(20, 0), Qt::UTC);

// A report-rate run whose median rate is `hz`, as the page stores it.
RunRecord rateRun(double hz, const QDateTime& at, const QString& pad = QStringLiteral("Pad A"),
                  const QString& identity = {}) {
    return runOf(runkind::pollrate,
                 {{"medianRateHz", hz}, {"standardRateHz", nearestStandardRate(hz)}, {"rateHz", hz * 0.99}}, at, 0, pad,
                 identity);
}
// Its headline in the list.
QString rateHeadline(double hz) {
    return QStringLiteral("Median %1 Hz · class %2 Hz").arg(hz, 0, 'f', 3).arg(nearestStandardRate(hz));
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

constexpr double none = std::numeric_limits<double>::quiet_NaN();

} // namespace

class TstHistoryModels : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<TemporaryHome> m_home;
    int m_files = 0;
    QString freshPath() { return m_dir.filePath(QStringLiteral("h%1/history.sqlite").arg(++m_files)); }

    // A pace run of the left stick's Y axis with six entries, index 3 lost; the right stick rests at
    // (rx, ry). True when the run completed.
    static bool completeSixEntryPaceRun(ResolutionProvider& provider, int rx, int ry) {
        provider.setTestAxis(1);
        provider.setSampleCount(6);
        provider.reset();
        for (const auto& [index, value] : QList<std::pair<int, int>>{{0, -100}, {1, -96}, {2, -96}, {4, -80}, {5, -77}})
            provider.listData(QStringLiteral("|%1|7|%2|%3|%4|0.250000\r").arg(index).arg(value).arg(rx).arg(ry));
        provider.listData(QStringLiteral("exit|0"));
        return provider.complete();
    }

    // Measures `stick` as a user would: resting off the centre for its drift when `centre`, then
    // `turns` turns (0: no range measurement) along an edge of radius 0.8 to 0.95.
    static bool measure(StickCheckStick& stick, bool centre, double turns) {
        qint64 now = 0;
        stick.take(now, 1500, -700);
        if (centre) {
            stick.beginCentre(now);
            stick.take(now += 100, 1200, -600);
            if (!stick.closeCentreIfDue(now += stick::kCentreWindowMs))
                return false;
        }
        if (turns > 0.0) {
            stick.beginRange();
            for (int step = 0; step <= int(turns * 72); ++step) {
                const double angle = step * 5.0 * std::numbers::pi / 180.0;
                const double r = 0.8 + 0.15 * std::abs(std::sin(angle * 1.5));
                stick.take(now += 2, int(std::lround(32767 * r * std::cos(angle))),
                           int(std::lround(-32767 * r * std::sin(angle))));
            }
        }
        return stick.rangeState() == (turns > 3.0 ? 2 : turns > 0.0 ? 1 : 0);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(m_home->isValid());
        AppLocalizationDelegate().load(AppLocale{QStringLiteral("en"), QStringLiteral("US")});
    }
    void init() { QVERIFY(m_home->emptyDesktop()); }

    // A run completes: one record with the card's figures, the samples received, the measured pad.
    // A run that stops before its count is not a run of the history.
    void completedPollrateRunIsWrittenOnce() {
        RunHistory history(freshPath());
        PollrateProvider provider;
        history.watchPollrate(&provider, nullptr);
        provider.setSampleCount(6);
        provider.reset();
        provider.listData(QStringLiteral("pad|054c:0ce6:usb-1"));
        const QList<QString> printed{"7.800000", "7.800000", "nan", "0.975000", "7.800000", "15.600000"};
        for (int i = 0; i < printed.size(); ++i)
            provider.listData(QStringLiteral("|%1|%2\r").arg(i).arg(printed[i]));
        QVERIFY(history.store()->runs().isEmpty());
        QSignalSpy recorded(&history, &RunHistory::recorded);
        provider.listData(QStringLiteral("exit|0"));
        QVERIFY(provider.complete());
        QCOMPARE(recorded.count(), 1);

        const auto run = history.store()->run(recorded[0][0].toLongLong());
        QVERIFY(run.has_value());
        QCOMPARE(run->kind, runkind::pollrate);
        QCOMPARE(run->padIdentity, QStringLiteral("054c:0ce6:usb-1"));
        QCOMPARE(run->sampleCount, 6);
        QCOMPARE(run->samples, (QJsonArray{8.0, 8.0, 1.0, 8.0, 16.0}));
        // The sampler's indexes, since one was lost (index 2 refused).
        QCOMPARE(run->details["indexes"].toArray(), (QJsonArray{0, 1, 3, 4, 5}));
        const PollrateDistribution& d = *provider.distribution();
        QCOMPARE(figureText("medianRateHz", run->figures["medianRateHz"].toDouble()), d.medianRateText());
        QCOMPARE(figureText("standardRateHz", run->figures["standardRateHz"].toDouble()), d.standardRateText());
        QCOMPARE(run->figures["received"].toInt(), 5);
        QCOMPARE(run->figures["longIntervals"].toInt(), d.longCount());
        QCOMPARE(run->figures["bunchedIntervals"].toInt(), d.bunchedCount());
        QCOMPARE(run->figures["longIntervals"].toInt(), 1);
        QCOMPARE(run->figures["bunchedIntervals"].toInt(), 1);
        QCOMPARE(run->figures["ratesByPadClock"].toBool(), false);
        QCOMPARE(runSummary(*run).headline, QStringLiteral("Median 125.000 Hz · class 125 Hz"));
        QCOMPARE(runSummary(*run).detail, QStringLiteral("Stick movement · 5 of 6 samples"));
        QCOMPARE(figureText("rateHz", run->figures["rateHz"].toDouble()), provider.rateText());
        QCOMPARE(figureText("meanMs", run->figures["meanMs"].toDouble()), provider.avgText());
        QCOMPARE(figureText("minMs", run->figures["minMs"].toDouble()), provider.minText());
        QCOMPARE(figureText("maxMs", run->figures["maxMs"].toDouble()), provider.maxText());
        QCOMPARE(run->figures["outliers"].toInt(), provider.outliers().size());
        QVERIFY(std::abs(run->finishedAt.secsTo(QDateTime::currentDateTimeUtc())) < 600);

        // A reset is no second run; a run stopped by the pad going away is none either.
        provider.reset();
        provider.listData(QStringLiteral("|0|7.800000\r"));
        provider.padGone();
        QVERIFY(!provider.complete());
        QCOMPARE(recorded.count(), 1);
        QCOMPARE(history.store()->runs().size(), 1);
    }

    // The pace table goes in row for row, placeholders of lost entries included.
    void completedPaceRunIsWritten() {
        RunHistory history(freshPath());
        ResolutionProvider provider;
        history.watchPace(&provider, nullptr);
        provider.setTestAxis(2);
        provider.setSampleCount(4);
        provider.reset();
        for (const auto& [index, value] : QList<std::pair<int, int>>{{0, 100}, {1, 104}, {3, 120}})
            provider.listData(QStringLiteral("|%1|0|0|%2|0|1.500000\r").arg(index).arg(value));
        provider.listData(QStringLiteral("exit|0"));
        const QList<RunRecord> runs = history.store()->runs({}, true);
        QCOMPARE(runs.size(), 1);
        const RunRecord& run = runs[0];
        QCOMPARE(run.kind, runkind::pace);
        QCOMPARE(run.method, QStringLiteral("rsX"));
        QCOMPARE(run.figures["avgPace"].toInteger(), provider.avgPace());
        QCOMPARE(run.figures["minPace"].toInteger(), provider.minPace());
        QCOMPARE(run.figures["maxPace"].toInteger(), provider.maxPace());
        QCOMPARE(run.samples.size(), 4);
        QCOMPARE(run.samples[1].toArray()[0].toInteger(), 4);
        QCOMPARE(run.samples[1].toArray()[3].toInteger(), 104);
        QCOMPARE(run.samples[2].toArray()[0].toInteger(), PaceState::noPace);
        QCOMPARE(run.samples[3].toArray()[5].toDouble(), 1.5);
    }

    // The history folder cannot be written: the failure is told once, the run stays as it is.
    void failedWriteLeavesTheRunOnScreen() {
        const QString path = freshPath();
        const QString folder = QFileInfo(path).absolutePath();
        QVERIFY(QDir().mkpath(folder));
        WithoutDacOverride asUser;
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        RunHistory history(path);
        PollrateProvider provider;
        history.watchPollrate(&provider, nullptr);
        QSignalSpy failed(&history, &RunHistory::writeFailed);
        provider.setSampleCount(2);
        provider.reset();
        provider.listData(QStringLiteral("|0|3.900000\r"));
        provider.listData(QStringLiteral("|1|3.900000\r"));
        provider.listData(QStringLiteral("exit|0"));
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        QCOMPARE(failed.count(), 1);
        QVERIFY(!failed[0][0].toString().isEmpty());
        QVERIFY(provider.complete());
        QCOMPARE(provider.rateText(), QStringLiteral("250.000 Hz"));
        QCOMPARE(provider.durationList()->rowCount(), 2);
    }

    // Another program holds the history file, first so that nobody else may read it, then so that
    // nobody else may write: the runs finished meanwhile are kept and told about once, the list
    // says why it shows nothing instead of showing an empty history, and once the file is free the
    // kept runs go in, in their order, with nothing moved aside and no run lost.
    void busyHistoryKeepsTheRuns() {
        const QString path = freshPath();
        {
            HistoryStore first;
            QVERIFY(first.open(path).opened);
            QVERIFY(first.add(runOf(runkind::pollrate, {{"rateHz", 500}}, t0)).written);
        }
        auto other = std::make_unique<LockHolder>();
        QVERIFY(other->start(path, QStringLiteral("exclusive")));
        RunHistory history(path);
        QSignalSpy busy(&history, &RunHistory::busy);
        QSignalSpy recorded(&history, &RunHistory::recorded);
        QSignalSpy failed(&history, &RunHistory::writeFailed);
        QSignalSpy moved(&history, &RunHistory::movedAside);
        HistoryListModel list(&history);
        list.setShown(true);
        list.reload();
        QVERIFY2(list.readError().contains(QStringLiteral("locked")), qPrintable(list.readError()));
        QCOMPARE(list.rowCount(), 0);

        QVERIFY(!history.record(runOf(runkind::pollrate, {{"rateHz", 250}}, t0.addSecs(1))));
        QVERIFY(!history.record(runOf(runkind::pollrate, {{"rateHz", 125}}, t0.addSecs(2))));
        QCOMPARE(history.keptCount(), 2);
        QCOMPARE(busy.count(), 1);

        // Readable again, but still not to be written: the list shows what is stored, the runs
        // stay kept through a try or two.
        QVERIFY(other->release());
        other = std::make_unique<LockHolder>();
        QVERIFY(other->start(path, QStringLiteral("writer")));
        QTest::qWait(RunHistory::retryIntervalMs + 500);
        QCOMPARE(history.keptCount(), 2);
        QCOMPARE(recorded.count(), 0);
        list.reload();
        QCOMPARE(list.readError(), QString());
        QCOMPARE(list.rowCount(), 3); // the first run and the other program's two copies of it

        QVERIFY(other->release());
        QTRY_COMPARE_WITH_TIMEOUT(recorded.count(), 2, 4 * RunHistory::retryIntervalMs);
        QCOMPARE(history.keptCount(), 0);
        QCOMPARE(busy.count(), 1);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(moved.count(), 0);
        const auto older = history.store()->run(recorded[0][0].toLongLong());
        const auto newer = history.store()->run(recorded[1][0].toLongLong());
        QVERIFY(older && newer);
        QCOMPARE(older->figures["rateHz"].toDouble(), 250.0);
        QCOMPARE(newer->figures["rateHz"].toDouble(), 125.0);
        QVERIFY(newer->id > older->id);
        QCOMPARE(list.rowCount(), 5);
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("*.damaged.*")}).size(), 0);
        // The next run goes in at once.
        QVERIFY(history.record(runOf(runkind::pollrate, {{"rateHz", 1000}}, t0.addSecs(3))));
    }

    // A stick's record holds only what was measured: no drift before the centre window closed
    // (never a 0 % that was not measured), no circularity while sectors are missing.
    void stickRecordHoldsWhatWasMeasured() {
        StickCheckStick stick;
        stick.take(0, 3277, 0); // resting a tenth of full scale to the right
        RunRecord before = stickRecord(stick, 1, QStringLiteral("Pad A"), QStringLiteral("pad-a"));
        QVERIFY(before.figures["driftMax"].isNull());
        QCOMPARE(before.method, QStringLiteral("right"));
        stick.beginCentre(0);
        QVERIFY(stick.closeCentreIfDue(stick::kCentreWindowMs));
        const RunRecord after = stickRecord(stick, 0, QStringLiteral("Pad A"), QStringLiteral("pad-a"));
        QCOMPARE(after.method, QStringLiteral("left"));
        QCOMPARE(after.figures["driftMax"].toDouble(), stick.driftMax());
        QVERIFY(std::abs(after.headline() - 10.0) < 0.01);
        QVERIFY(after.figures["circularityError"].isNull());
        QCOMPARE(after.samples.size(), stick::kSectors);
        QCOMPARE(after.samples[0].toDouble(), -1.0);
    }

    void comparisonRows_data() {
        QTest::addColumn<RunRecord>("older");
        QTest::addColumn<RunRecord>("newer");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QStringList>("difference");
        QTest::addColumn<QString>("note");

        const auto rate = [](double median, int standard, int received, double mean, int outliers, int longs,
                             int bunched, const QDateTime& at, qint64 id) {
            RunRecord run = runOf(runkind::pollrate,
                                  {{"medianRateHz", median},
                                   {"standardRateHz", standard},
                                   {"received", received},
                                   {"rateHz", mean},
                                   {"outliers", outliers},
                                   {"longIntervals", longs},
                                   {"bunchedIntervals", bunched}},
                                  at, id);
            run.method = QStringLiteral("stick");
            run.sampleCount = 1000;
            return run;
        };
        const RunRecord usb = rate(1000.0, 1000, 1000, 998.2, 0, 2, 0, t0.addDays(1), 2);
        const RunRecord bluetooth = rate(250.0, 250, 998, 249.1, 2, 11, 3, t0, 1);
        const QStringList rateKeys{"method", "medianRateHz", "standardRateHz", "received",
                                   "rateHz", "outliers",     "longIntervals",  "bunchedIntervals"};
        QTest::newRow("same run twice") << usb << usb << rateKeys
                                        << QStringList{"Stick movement", "1000.000 Hz", "1000 Hz", "1000",
                                                       "998.200 Hz",     "0",           "2",       "0"}
                                        << QStringList{"Stick movement", "1000.000 Hz", "1000 Hz", "1000",
                                                       "998.200 Hz",     "0",           "2",       "0"}
                                        << QStringList{"", "0.000 Hz", "0 Hz", "0", "0.000 Hz", "0", "0", "0"} << "";
        QTest::newRow("cable after Bluetooth")
            << bluetooth << usb << rateKeys
            << QStringList{"Stick movement", "250.000 Hz", "250 Hz", "998", "249.100 Hz", "2", "11", "3"}
            << QStringList{"Stick movement", "1000.000 Hz", "1000 Hz", "1000", "998.200 Hz", "0", "2", "0"}
            << QStringList{"", "+750.000 Hz", "+750 Hz", "+2", "+749.100 Hz", "-2", "-9", "-3"} << "";
        // The issue's own run: a median of 500.010 Hz (class 500) whose mean reads 496.3 Hz.
        RunRecord resting = rate(500.01, 500, 1000, 496.3, 1, 3, 4, t0.addDays(2), 3);
        resting.method = QStringLiteral("sensor");
        resting.figures.insert("ratesByPadClock", true);
        QTest::newRow("by the stick against at rest, by the pad's clock")
            << usb << resting << rateKeys
            << QStringList{"Stick movement", "1000.000 Hz", "1000 Hz", "1000", "998.200 Hz", "0", "2", "0"}
            << QStringList{"At rest (sensor) · pad's clock",
                           "500.010 Hz",
                           "500 Hz",
                           "1000",
                           "496.300 Hz",
                           "1",
                           "3",
                           "4"}
            << QStringList{"", "-499.990 Hz", "-500 Hz", "0", "-501.900 Hz", "+1", "+1", "+4"}
            << S().historyMethodsDiffer();
        RunRecord computer = resting;
        computer.finishedAt = t0.addDays(3);
        computer.id = 4;
        computer.figures.insert("ratesByPadClock", false);
        QTest::newRow("at rest both, by two clocks")
            << resting << computer << rateKeys << QStringList{"At rest (sensor) · pad's clock",
                                                              "500.010 Hz",
                                                              "500 Hz",
                                                              "1000",
                                                              "496.300 Hz",
                                                              "1",
                                                              "3",
                                                              "4"}
            << QStringList{"At rest (sensor) · this computer's clock",
                           "500.010 Hz",
                           "500 Hz",
                           "1000",
                           "496.300 Hz",
                           "1",
                           "3",
                           "4"}
            << QStringList{"", "0.000 Hz", "0 Hz", "0", "0.000 Hz", "0", "0", "0"} << S().historyClocksDiffer();
        RunRecord paceOld = runOf(
            runkind::pace,
            {{"avgPace", 130}, {"minPace", 64}, {"maxPace", 256}, {"singleLevel", 512}, {"singleLevelAvg", 252}}, t0);
        paceOld.method = QStringLiteral("lsX");
        RunRecord paceNew =
            runOf(runkind::pace,
                  {{"avgPace", 128}, {"minPace", 64}, {"maxPace", 200}, {"singleLevel", 512}, {"singleLevelAvg", 256}},
                  t0.addSecs(60));
        paceNew.method = QStringLiteral("rsY");
        QTest::newRow("pace, smaller steps on another axis")
            << paceOld << paceNew
            << QStringList{"method", "avgPace", "minPace", "maxPace", "singleLevel", "singleLevelAvg"}
            << QStringList{"Left stick X", "130", "64", "256", "512", "252"}
            << QStringList{"Right stick Y", "128", "64", "200", "512", "256"}
            << QStringList{"", "-2", "0", "-56", "0", "+4"} << "";
        // A figure one run lacks has no difference; a difference that rounds to nothing has no sign.
        QTest::newRow("stick, one without a full sweep")
            << runOf(runkind::stick,
                     {{"driftMax", 3.504},
                      {"driftMean", 1.25},
                      {"circularityError", none},
                      {"sectorsReached", 30},
                      {"turns", 1.04}},
                     t0)
            << runOf(runkind::stick,
                     {{"driftMax", 3.5},
                      {"driftMean", 2.0},
                      {"circularityError", 4.5},
                      {"sectorsReached", 36},
                      {"turns", 3.2}},
                     t0.addSecs(1))
            << QStringList{"method", "driftMax", "driftMean", "circularityError", "sectorsReached", "turns"}
            << QStringList{"Left stick", "3.5 %", "1.3 %", "----", "30", "1.0"}
            << QStringList{"Left stick", "3.5 %", "2.0 %", "4.5 %", "36", "3.2"}
            << QStringList{"", "0.0 %", "+0.8 %", "----", "+6", "+2.2"} << "";
        QTest::newRow("buttons, a worn pad against a pad without a right trigger")
            << runOf(runkind::buttons,
                     {{"checked", 15},
                      {"total", 17},
                      {"chatter", 0},
                      {"leftMax", 100.0},
                      {"rightMax", 100.0},
                      {"leftRest", 0.0},
                      {"rightRest", 0.0}},
                     t0)
            << runOf(runkind::buttons,
                     {{"checked", 14},
                      {"total", 16},
                      {"chatter", 3},
                      {"leftMax", 96.1},
                      {"rightMax", none},
                      {"leftRest", 5.0},
                      {"rightRest", none}},
                     t0.addSecs(1))
            << QStringList{"checked", "chatter", "leftMax", "rightMax", "leftRest", "rightRest"}
            << QStringList{"15", "0", "100.0 %", "100.0 %", "0.0 %", "0.0 %"}
            << QStringList{"14", "3", "96.1 %", "----", "5.0 %", "----"}
            << QStringList{"-1", "+3", "-3.9 %", "----", "+5.0 %", "----"} << "";
    }
    // Older first, whichever way round the runs are given; newer minus older; the method row first
    // where the kind tells one; the note when the two do not compare like for like.
    void comparisonRows() {
        QFETCH(RunRecord, older);
        QFETCH(RunRecord, newer);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QStringList, difference);
        QFETCH(QString, note);
        for (bool swapped : {false, true}) {
            RunComparisonModel model;
            swapped ? model.setRuns(newer, older) : model.setRuns(older, newer);
            QStringList got, labels, firsts, seconds, differences;
            for (int row = 0; row < model.rowCount(); ++row) {
                got << model.text(row, "key");
                labels << model.text(row, "label");
                firsts << model.text(row, "first");
                seconds << model.text(row, "second");
                differences << model.text(row, "difference");
            }
            QCOMPARE(got, keys);
            QCOMPARE(firsts, first);
            QCOMPARE(seconds, second);
            QCOMPARE(differences, difference);
            QCOMPARE(model.note(), note);
            QVERIFY(!labels.contains(QString()));
            // Every row has a label of its own, not its key.
            for (const QString& key : keys)
                QVERIFY2(!labels.contains(key), qPrintable(key));
            QVERIFY(model.firstTitle().endsWith(older.padName));
        }
        if (older.finishedAt == newer.finishedAt) {
            for (const ComparisonRow& row : compareRuns(older, newer))
                QCOMPARE(row.difference, 0.0);
        }
    }

    void summaries_data() {
        QTest::addColumn<RunRecord>("run");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("detail");
        const auto with = [](RunRecord run, const QString& method, int samples) {
            run.method = method;
            run.sampleCount = samples;
            return run;
        };
        const RunRecord median =
            with(runOf(runkind::pollrate,
                       {{"medianRateHz", 500.01}, {"standardRateHz", 500}, {"received", 1000}, {"rateHz", 496.3}}, t0),
                 "stick", 1000);
        QTest::newRow("report rate: the median and class, not the mean") << median << "en"
                                                                         << "Median 500.010 Hz · class 500 Hz"
                                                                         << "Stick movement · 1000 samples";
        QTest::newRow("report rate, Chinese") << median << "zh"
                                              << "中位 500.010 Hz · 标准档位 500 Hz"
                                              << "摇杆移动 · 1000 个样本";
        RunRecord resting =
            with(runOf(runkind::pollrate, {{"medianRateHz", 1000.0}, {"standardRateHz", 1000}, {"received", 998}}, t0),
                 "sensor", 1000);
        resting.figures.insert("ratesByPadClock", true);
        QTest::newRow("report rate at rest, by the pad's clock, samples lost")
            << resting << "en"
            << "Median 1000.000 Hz · class 1000 Hz"
            << "At rest (sensor) · pad's clock · 998 of 1000 samples";
        QTest::newRow("report rate at rest, Chinese") << resting << "zh"
                                                      << "中位 1000.000 Hz · 标准档位 1000 Hz"
                                                      << "静置（传感器） · 手柄时钟 · 998 / 1000 个样本";
        QTest::newRow("report rate without a median (no interval above 0)")
            << with(runOf(runkind::pollrate, {{"medianRateHz", none}, {"rateHz", none}}, t0), "", 3) << "en"
            << "Mean rate ----"
            << "Stick movement · 3 samples";
        QTest::newRow("pace") << with(runOf(runkind::pace,
                                            {{"avgPace", 128}, {"singleLevelAvg", 256}, {"received", 1001}}, t0),
                                      "rsY", 1001)
                              << "en"
                              << "Avg step 128 · Avg resolution 256"
                              << "Right stick Y · 1001 samples";
        const RunRecord drift = with(runOf(runkind::stick,
                                           {{"driftMax", 100.0},
                                            {"driftMean", 99.99528770000004},
                                            {"circularityError", none},
                                            {"sectorsReached", 0},
                                            {"turns", 0.0},
                                            {"minX", none}},
                                           t0),
                                     "left", 36);
        QTest::newRow("stick, drift only: a drifting stick, not a perfect one")
            << drift << "en"
            << "Max offset 100.0 % · Drifting"
            << "Centre (drift) · Mean offset 100.0 %";
        QTest::newRow("stick, drift only, Chinese") << drift << "zh"
                                                    << "最大偏移 100.0 % · 存在漂移"
                                                    << "回中（漂移） · 平均偏移 100.0 %";
        QTest::newRow("stick, a complete range only") << with(runOf(runkind::stick,
                                                                    {{"driftMax", none},
                                                                     {"circularityError", 4.52},
                                                                     {"sectorsReached", 36},
                                                                     {"turns", 3.24},
                                                                     {"minX", -98.0}},
                                                                    t0),
                                                              "right", 36)
                                                      << "en"
                                                      << "Circularity error 4.5 %"
                                                      << "Turns 3.2";
        QTest::newRow("stick, a range not completed") << with(runOf(runkind::stick,
                                                                    {{"driftMax", none},
                                                                     {"circularityError", none},
                                                                     {"sectorsReached", 30},
                                                                     {"turns", 0.8},
                                                                     {"minX", -98.0}},
                                                                    t0),
                                                              "right", 36)
                                                      << "en"
                                                      << "Sectors 30/36 · Incomplete"
                                                      << "Turns 0.8";
        QTest::newRow("stick, both measurements") << with(runOf(runkind::stick,
                                                                {{"driftMax", 3.26},
                                                                 {"driftMean", 1.24},
                                                                 {"circularityError", 10.0},
                                                                 {"sectorsReached", 36},
                                                                 {"turns", 3.2},
                                                                 {"minX", -95.5}},
                                                                t0),
                                                          "left", 36)
                                                  << "en"
                                                  << "Max offset 3.3 % · No drift"
                                                  << "Circularity error 10.0 %";
        QTest::newRow("buttons") << with(runOf(runkind::buttons, {{"checked", 15}, {"total", 17}, {"chatter", 3}}, t0),
                                         "", 17)
                                 << "en"
                                 << "15 of 17 checked"
                                 << "Chatter 3";
        RunRecord latency = with(runOf(runkind::latency, {{"pressMedianMs", 3.712}, {"releaseMedianMs", 3.6849}}, t0),
                                 "bluetooth", 1000);
        latency.details.insert("buttonLabel", "A");
        QTest::newRow("latency") << latency << "en"
                                 << "Press median 3.71 ms · release median 3.68 ms"
                                 << "1000 presses · Bluetooth";
        QTest::newRow("latency, zh") << latency << "zh"
                                     << "按下中位数 3.71 ms · 松开中位数 3.68 ms"
                                     << "1000 次按压 · 蓝牙";
    }
    // The list sums up each kind in words and units: what it measured, and how.
    void summaries() {
        QFETCH(RunRecord, run);
        QFETCH(QString, language);
        if (language == QLatin1String("zh"))
            AppLocalizationDelegate().load(AppLocale{QStringLiteral("zh"), QStringLiteral("CN")});
        const RunSummary summary = runSummary(run);
        AppLocalizationDelegate().load(AppLocale{QStringLiteral("en"), QStringLiteral("US")});
        QTEST(summary.headline, "headline");
        QTEST(summary.detail, "detail");
    }

    void runsOfDifferentKindsHaveNoComparison() {
        QVERIFY(
            compareRuns(runOf(runkind::pollrate, {{"rateHz", 1000}}, t0), runOf(runkind::pace, {{"avgPace", 1}}, t0))
                .isEmpty());
    }

    // Ticks pick what can be compared and follow their runs across filters; notes and deletes go
    // to the file at once.
    void listTicksNotesAndDeletes() {
        const QString path = freshPath();
        RunHistory history(path);
        HistoryListModel list(&history);
        QVERIFY(history.record(rateRun(250.0, t0)));
        QVERIFY(history.record(runOf(runkind::pace, {{"avgPace", 128}, {"singleLevelAvg", 256}}, t0.addSecs(10))));
        QVERIFY(history.record(rateRun(1000.0, t0.addSecs(20))));
        list.reload();
        QCOMPARE(list.rowCount(), 3);
        QCOMPARE(list.get(0, "headline").toString(), rateHeadline(1000.0));
        QCOMPARE(list.get(1, "headline").toString(), QStringLiteral("Avg step 128 · Avg resolution 256"));
        QCOMPARE(list.get(1, "kindText").toString(), QStringLiteral("Resolution test"));

        list.setChecked(0, true);
        list.setChecked(1, true);
        QVERIFY(!list.canCompare()); // a report-rate run and a pace run
        QVERIFY(!list.compare());
        list.setChecked(1, false);
        list.setKindFilter(runkind::pollrate);
        QCOMPARE(list.rowCount(), 2);
        QCOMPARE(list.checkedCount(), 1);
        QVERIFY(list.get(0, "checked").toBool());
        list.setChecked(1, true);
        QVERIFY(list.canCompare());
        QVERIFY(list.compare());
        QCOMPARE(list.comparison()->text(1, "key"), QStringLiteral("medianRateHz"));
        QCOMPARE(list.comparison()->text(1, "difference"), QStringLiteral("+750.000 Hz"));

        QVERIFY(list.setNote(1, QStringLiteral("  Bluetooth ")));
        QVERIFY(list.remove(0));
        QCOMPARE(list.rowCount(), 1);
        QCOMPARE(list.checkedCount(), 1);
        QVERIFY(!list.canCompare());

        // A run written while a view shows the list is in it at once; while none does, it waits
        // for the next reload.
        list.setShown(true);
        QVERIFY(history.record(rateRun(500.0, t0.addSecs(30))));
        QCOMPARE(list.rowCount(), 2);
        QCOMPARE(list.get(0, "headline").toString(), rateHeadline(500.0));
        list.setShown(false);
        QVERIFY(history.record(rateRun(125.0, t0.addSecs(40))));
        QCOMPARE(list.rowCount(), 2);
        QVERIFY(history.store()->remove(list.get(0, "runId").toLongLong()).written);
        QVERIFY(history.store()->remove(history.store()->runs().first().id).written);

        HistoryStore again;
        QVERIFY(again.open(path).opened);
        const QList<RunRecord> left = again.runs();
        QCOMPARE(left.size(), 2);
        QCOMPARE(left[1].note, QStringLiteral("Bluetooth"));
        QCOMPARE(left[1].headline(), 250.0); // the median rate
    }

    void padFilter_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("pad");
        QTest::addColumn<QStringList>("headlines");
        const QString pace = QStringLiteral("Avg step 64 · Avg resolution 512");
        QTest::newRow("every pad, every kind")
            << ""
            << "" << QStringList{rateHeadline(125), pace, rateHeadline(500), rateHeadline(250), rateHeadline(1000)};
        QTest::newRow("pad a") << ""
                               << "pad-a" << QStringList{pace, rateHeadline(250), rateHeadline(1000)};
        QTest::newRow("pad a, report rate") << "pollrate"
                                            << "pad-a" << QStringList{rateHeadline(250), rateHeadline(1000)};
        QTest::newRow("pad b") << ""
                               << "pad-b" << QStringList{rateHeadline(500)};
        QTest::newRow("pad b, pace") << "pace"
                                     << "pad-b" << QStringList{};
        QTest::newRow("a pad never measured") << ""
                                              << "pad-z" << QStringList{};
    }
    // The pad filter beside the kind filter; the pads are listed once each, the one measured last
    // first under the name of its latest run; a run without identity is under "every pad" only.
    void padFilter() {
        QFETCH(QString, kind);
        QFETCH(QString, pad);
        QFETCH(QStringList, headlines);
        RunHistory history(freshPath());
        HistoryListModel list(&history);
        QVERIFY(history.record(rateRun(1000.0, t0, "Pad A (old name)", "pad-a")));
        QVERIFY(history.record(rateRun(250.0, t0.addSecs(10), "Pad A", "pad-a")));
        QVERIFY(history.record(rateRun(500.0, t0.addSecs(20), "Pad B", "pad-b")));
        QVERIFY(history.record(
            runOf(runkind::pace, {{"avgPace", 64}, {"singleLevelAvg", 512}}, t0.addSecs(30), 0, "Pad A", "pad-a")));
        QVERIFY(history.record(rateRun(125.0, t0.addSecs(40), "Unknown pad", "")));
        list.reload();
        list.setKindFilter(kind);
        list.setPadFilter(pad);
        QCOMPARE(list.padFilter(), pad);
        QStringList shown;
        for (int row = 0; row < list.rowCount(); ++row)
            shown << list.get(row, "headline").toString();
        QCOMPARE(shown, headlines);
        const QVariantList pads = list.pads();
        QCOMPARE(pads.size(), 2);
        QCOMPARE(pads[0].toMap()["identity"].toString(), QStringLiteral("pad-a"));
        QCOMPARE(pads[0].toMap()["name"].toString(), QStringLiteral("Pad A"));
        QCOMPARE(pads[1].toMap()["identity"].toString(), QStringLiteral("pad-b"));
        // Back to every pad.
        list.setPadFilter({});
        QCOMPARE(list.rowCount(), kind.isEmpty() ? 5 : (kind == runkind::pollrate ? 4 : 1));
    }

    void reopenedDistributionEqualsThePage_data() {
        QTest::addColumn<QList<double>>("intervals"); // true ms, this computer's clock
        QTest::addColumn<QList<double>>("pad");       // the pad's own, for a run at rest on both clocks
        QTest::addColumn<QString>("clock");           // "" by the stick, "pad" or "sdl" at rest
        QTest::addColumn<QString>("floor");           // the sampler's floor line, "" for none
        QTest::addColumn<int>("lost");                // an index whose line is refused, -1 for none
        QList<double> steady(400, 1.0);
        QList<double> stalls = steady;
        stalls[17] = 9.0;
        stalls[300] = 0.05;
        QList<double> mixed;
        for (int i = 0; i < 333; ++i)
            mixed << (i % 3 == 0 ? 8.0 : i % 3 == 1 ? 7.5 : 8.25);
        // Reports made every 2 ms by the pad and passed on in pairs: 0.05 and 3.95 ms here.
        QList<double> pairs;
        for (int i = 0; i < 300; ++i)
            pairs << (i % 2 ? 0.05 : 3.95);
        const QList<double> even(300, 2.0);
        QList<double> skipping = even;
        skipping[40] = skipping[41] = 4.0;
        QList<double> stood = even;
        stood[7] = 0.0;
        stood[8] = -2.0;
        const QString fine = QStringLiteral("floor|0.200|0.500|40.000|10000000");
        QTest::newRow("steady 1000 Hz, at the priority asked for")
            << steady << QList<double>{} << ""
            << "floor|0.200|0.500|40.000|10000000|nice-20|nice-20" << -1;
        QTest::newRow("with stalls (outliers both sides), no floor") << stalls << QList<double>{} << ""
                                                                     << "" << -1;
        QTest::newRow("125 Hz, three intervals, a coarse floor") << mixed << QList<double>{} << ""
                                                                 << "floor|0.200|2500.000|9000.000|3579545" << -1;
        QTest::newRow("a lost sample") << stalls << QList<double>{} << "" << fine << 5;
        QTest::newRow("at rest, bursts on the way, the pad's clock even") << pairs << even << "pad" << fine << -1;
        QTest::newRow("at rest, the pad skips, the sampler stalled at a priority it was refused")
            << skipping << skipping << "pad"
            << "floor|0.200|0.500|3000.000|10000000|high|realtime" << -1;
        QTest::newRow("at rest, the pad's clock stood still and went back") << even << stood << "pad" << fine << 9;
        QTest::newRow("at rest, SDL's own stamps") << pairs << QList<double>{} << "sdl" << fine << -1;
    }
    // A stored report-rate run opened again shows what its page's distribution view showed: every
    // figure and text, the clocks of a run at rest, the floor line and its warnings, the histogram;
    // and its export is the page's Save Data byte for byte (lost samples and the pad clock's
    // column included).
    void reopenedDistributionEqualsThePage() {
        QFETCH(QList<double>, intervals);
        QFETCH(QList<double>, pad);
        QFETCH(QString, clock);
        QFETCH(QString, floor);
        QFETCH(int, lost);
        QStringList out{QStringLiteral("start|0"),
                        clock.isEmpty() ? QStringLiteral("duration test") : QStringLiteral("sensor test"),
                        QStringLiteral("pad|pad-x")};
        if (!clock.isEmpty())
            out << QStringLiteral("sensor|gyro|500.0|1|") + clock;
        for (qsizetype i = 0; i < intervals.size(); ++i) {
            QString line = QStringLiteral("|%1|%2").arg(i).arg(
                i == lost ? QStringLiteral("nan") : QString::number(intervals[i] * 0.975, 'f', 6));
            if (clock == QLatin1String("pad"))
                line += u'|' + QString::number(pad.value(i), 'f', 6);
            else if (clock == QLatin1String("sdl"))
                line += QStringLiteral("|2.000000");
            out << line;
        }
        if (!floor.isEmpty())
            out << floor;
        out << QStringLiteral("exit|0");
        QTemporaryDir lines;
        QVERIFY(writeAll(lines.filePath(QStringLiteral("out")), out.join(u'\n').toUtf8()));
        FakeSampler fake(QStringLiteral("cat '%1'").arg(lines.filePath(QStringLiteral("out"))));

        RunHistory history(freshPath());
        HistoryListModel list(&history);
        PollrateProvider provider;
        history.watchPollrate(&provider, nullptr);
        provider.setSamplerProgram(fake.program());
        provider.setSamplerEnvironment(fake.environment());
        provider.setMethod(clock.isEmpty() ? QStringLiteral("stick") : QStringLiteral("sensor"));
        provider.setSampleCount(int(intervals.size()));
        provider.reset();
        provider.getStd();
        QTRY_VERIFY_WITH_TIMEOUT(provider.complete(), 20000);
        list.reload();
        QCOMPARE(list.rowCount(), 1);
        QSignalSpy opened(&list, &HistoryListModel::openedChanged);
        QCOMPARE(list.openRun(0), runkind::pollrate);
        QCOMPARE(opened.count(), 1);
        QVERIFY(list.openedTitle().endsWith(QStringLiteral(" · ")));

        const PollrateDistribution& page = *provider.distribution();
        const PollrateDistribution& again = *list.openedDistribution();
        QVERIFY(again.ready());
        QCOMPARE(page.sensorRun(), !clock.isEmpty());
        QCOMPARE(page.hasFloor(), !floor.isEmpty());
        QCOMPARE(page.clocksVerdict().isEmpty(), clock.isEmpty());
        QCOMPARE(page.clocksText().isEmpty(), clock != QLatin1String("pad"));
        QCOMPARE(page.ratesByPadClock(), clock == QLatin1String("pad"));
        for (const char* name : {"count",         "outlierCount",   "outliersText",          "longCount",
                                 "bunchedCount",  "longText",       "bunchedText",           "medianText",
                                 "p1Text",        "p99Text",        "standardDeviationText", "jitterText",
                                 "stabilityText", "medianRateText", "standardRateText",      "rateDistanceText",
                                 "hasFloor",      "floorText",      "floorWarning",          "sensorRun",
                                 "clocksText",    "clocksVerdict",  "ratesByPadClock"})
            QCOMPARE(again.property(name), page.property(name));
        QCOMPARE(again.outliersText(), provider.outliersText());
        QCOMPARE(again.intervals(), page.intervals());
        QCOMPARE(again.indexes(), page.indexes());
        QCOMPARE(again.outliers(), page.outliers());
        QCOMPARE(again.hasPadClock(), page.hasPadClock());
        QCOMPARE(again.histogram().bins.size(), page.histogram().bins.size());
        for (qsizetype i = 0; i < page.histogram().bins.size(); ++i) {
            QCOMPARE(again.histogram().bins[i].count, page.histogram().bins[i].count);
            QCOMPARE(again.histogram().bins[i].from, page.histogram().bins[i].from);
            QCOMPARE(again.histogram().bins[i].outlier, page.histogram().bins[i].outlier);
        }
        // The list quotes the median rate and class the view quotes, by the clock it goes by.
        const QString headline = list.get(0, "headline").toString();
        QVERIFY2(headline.contains(page.medianRateText()) && headline.contains(page.standardRateText()),
                 qPrintable(headline));
        QVERIFY2(list.get(0, "detail").toString().contains(page.ratesByPadClock() ? "pad's clock" : ""),
                 qPrintable(list.get(0, "detail").toString()));

        // The page's Save Data, then the stored run's export beside it under the next name.
        QVERIFY(provider.distribution()->saveDataToLocal());
        QSignalSpy saved(&list, &HistoryListModel::saveFinished);
        QVERIFY(list.exportRun(0));
        QCOMPARE(saved.count(), 1);
        QVERIFY(saved[0][0].toBool());
        const QString second = QDir(desktopFolder()).filePath(QStringLiteral("Korvan_pollrate_data (2).csv"));
        QVERIFY(saved[0][1].toString().endsWith(QDir::toNativeSeparators(second)));
        const QByteArray pageFile = readAll(QDir(desktopFolder()).filePath(PollrateDistribution::exportFileName));
        QCOMPARE(readAll(second), pageFile);
        QCOMPARE(pageFile.startsWith("index,interval_ms,outlier,pad_interval_ms\n"), clock == QLatin1String("pad"));
    }

    // A run at rest stored by an earlier version (its pad clock not kept): the view says so, and
    // goes by this computer's clock as the list does.
    void reopenedRunWithoutPadClock() {
        RunHistory history(freshPath());
        HistoryListModel list(&history);
        RunRecord run = runOf(runkind::pollrate, {{"medianRateHz", 500.0}, {"standardRateHz", 500}}, t0);
        run.method = QStringLiteral("sensor");
        run.sampleCount = 300;
        run.samples = QJsonArray();
        for (int i = 0; i < 300; ++i)
            run.samples.append(2.0);
        run.details = {{"clock", "notKept"}};
        QVERIFY(history.record(run));
        list.reload();
        QCOMPARE(list.openRun(0), runkind::pollrate);
        const PollrateDistribution& again = *list.openedDistribution();
        QVERIFY(again.sensorRun());
        QVERIFY(!again.ratesByPadClock());
        QCOMPARE(again.clocksVerdict(), S().clocksNotKept());
        QCOMPARE(again.clocksText(), QString());
        QCOMPARE(again.medianRateText(), QStringLiteral("500.000 Hz"));
        QCOMPARE(list.get(0, "detail").toString(),
                 QStringLiteral("At rest (sensor) · this computer's clock · 300 samples"));
    }

    // A stored pace run exports the text the page's Save Data wrote, lost entries and all.
    void paceRunExportsAsThePage() {
        RunHistory history(freshPath());
        HistoryListModel list(&history);
        ResolutionProvider provider;
        history.watchPace(&provider, nullptr);
        QVERIFY(completeSixEntryPaceRun(provider, 0, 0));
        QVERIFY(provider.saveDataToLocal());
        list.reload();
        QVERIFY(list.exportRun(0));
        const QDir desk(desktopFolder());
        const QByteArray pageFile = readAll(desk.filePath(QStringLiteral("Korvan_pace_data.txt")));
        QVERIFY(pageFile.contains("Least common"));
        QCOMPARE(readAll(desk.filePath(QStringLiteral("Korvan_pace_data (2).txt"))), pageFile);
    }

    // A stored pace run opened again: the holder of the large chart has the page's table, entry
    // for entry (a lost one included), its figures and its chart points.
    void reopenedPaceRunEqualsThePage() {
        RunHistory history(freshPath());
        HistoryListModel list(&history);
        ResolutionProvider provider;
        history.watchPace(&provider, nullptr);
        QVERIFY(completeSixEntryPaceRun(provider, -3, 9));
        list.reload();
        QCOMPARE(list.openRun(0), runkind::pace);

        ResolutionProvider& again = *list.openedPace();
        QCOMPARE(again.testAxis(), 1);
        QCOMPARE(again.sampleCount(), 6);
        QCOMPARE(again.receivedCount(), provider.receivedCount());
        QCOMPARE((std::array{again.minPace(), again.maxPace(), again.avgPace()}),
                 (std::array{provider.minPace(), provider.maxPace(), provider.avgPace()}));
        QCOMPARE(again.model().entries.size(), provider.model().entries.size());
        for (qsizetype i = 0; i < provider.model().entries.size(); ++i) {
            const PaceState& a = again.model().entries[i];
            const PaceState& b = provider.model().entries[i];
            QCOMPARE(a.pace, b.pace);
            QCOMPARE(a.axes, b.axes);
            QCOMPARE(a.speed, b.speed);
            QCOMPARE(a.value, b.value);
        }
        QCOMPARE(allChartPoints(again), allChartPoints(provider));
        QCOMPARE(again.paceTable()->rowCount(), provider.paceTable()->rowCount());
        QVERIFY(!again.complete());
    }

    // A stored stick-check run opened again: its stick has the figures and sectors the page's stick
    // had, and the measurement that was not made is not begun.
    void reopenedStickRunEqualsThePage_data() {
        QTest::addColumn<bool>("centre");
        QTest::addColumn<double>("turns"); // along the edge; 0: no range measurement
        QTest::addColumn<int>("which");
        QTest::newRow("centre only, left") << true << 0.0 << 0;
        QTest::newRow("range incomplete, right") << false << 0.5 << 1;
        QTest::newRow("both, range complete") << true << 3.3 << 1;
    }
    void reopenedStickRunEqualsThePage() {
        QFETCH(bool, centre);
        QFETCH(double, turns);
        QFETCH(int, which);
        StickCheckStick stick;
        QVERIFY(measure(stick, centre, turns));
        RunHistory history(freshPath());
        QVERIFY(history.record(stickRecord(stick, which, QStringLiteral("Pad A"), QStringLiteral("pad-a"))));
        HistoryListModel list(&history);
        list.reload();
        QCOMPARE(list.openRun(0), runkind::stick);
        QCOMPARE(list.openedStickIndex(), which);

        StickCheckProvider* holder = list.openedStick();
        const StickCheckStick& again = which == 1 ? *holder->right() : *holder->left();
        const StickCheckStick& other = which == 1 ? *holder->left() : *holder->right();
        QCOMPARE(again.centreState(), stick.centreState());
        QCOMPARE(again.rangeState(), stick.rangeState());
        const auto near = [](double a, double b) { return std::abs(a - b) < 1e-9; };
        QVERIFY(near(again.driftMean(), stick.driftMean()));
        QVERIFY(near(again.driftMax(), stick.driftMax()));
        QCOMPARE(again.driftOk(), stick.driftOk());
        QCOMPARE(again.sectorsReached(), stick.sectorsReached());
        QCOMPARE(again.range().sectorRadii(), stick.range().sectorRadii());
        QVERIFY(near(again.turns(), stick.turns()));
        QVERIFY(near(again.circularityError(), stick.circularityError()));
        for (const char* name : {"minX", "maxX", "minY", "maxY"})
            QVERIFY2(near(again.property(name).toDouble(), stick.property(name).toDouble()), name);
        QVERIFY(holder->pad() == nullptr);
        QCOMPARE(other.centreState(), 0);
        QCOMPARE(other.rangeState(), 0);
    }

    void stickRunExport_data() {
        QTest::addColumn<bool>("centre");
        QTest::addColumn<double>("turns");
        QTest::addColumn<QStringList>("figures"); // the figure rows after "stick"
        QTest::addColumn<int>("sectorRows");
        QTest::newRow("centre only: its drift, no sector rows")
            << true << 0.0 << QStringList{"drift_mean", "drift_max", "drift_limit", "drift_verdict"} << 0;
        QTest::newRow("range not completed: every sector, some empty")
            << false << 0.5
            << QStringList{"circularity_error", "sectors_reached", "turns", "x_min", "x_max", "y_min", "y_max",
                           "full_scale_sectors"}
            << 36;
        QTest::newRow("both") << true << 3.3 << QStringList{"drift_mean",
                                                            "drift_max",
                                                            "drift_limit",
                                                            "drift_verdict",
                                                            "circularity_error",
                                                            "sectors_reached",
                                                            "turns",
                                                            "x_min",
                                                            "x_max",
                                                            "y_min",
                                                            "y_max",
                                                            "circularity_48",
                                                            "full_scale_sectors"}
                              << 36;
    }
    // A stick check exports the figures it measured, written as its panel writes them, and the
    // sectors only when the range was measured.
    void stickRunExport() {
        QFETCH(bool, centre);
        QFETCH(double, turns);
        QFETCH(QStringList, figures);
        QFETCH(int, sectorRows);
        StickCheckStick stick;
        QVERIFY(measure(stick, centre, turns));
        const RunRecord run = stickRecord(stick, 1, QStringLiteral("Pad A"), QStringLiteral("pad-a"));
        const RunExport file = runExport(run);
        QCOMPARE(file.fileName, QStringLiteral("Korvan_stick_data.csv"));
        QVERIFY(file.data.endsWith('\n'));
        const QList<QByteArray> rows = file.data.chopped(1).split('\n');
        QCOMPARE(rows[0], QByteArray("figure,value,unit,rule"));
        QCOMPARE(rows[1], QByteArray("stick,right,,\"which stick of the pad\""));
        QStringList names;
        QHash<QString, QByteArray> values;
        qsizetype at = 2;
        for (; at < rows.size() && !rows[at].isEmpty(); ++at) {
            // Three fields, then the rule, quoted.
            const QList<QByteArray> fields = rows[at].split(',');
            QVERIFY2(fields.size() >= 4 && fields[3].startsWith('"') && rows[at].endsWith('"'), rows[at].constData());
            names << QString::fromUtf8(fields[0]);
            values.insert(QString::fromUtf8(fields[0]), fields[1]);
        }
        QCOMPARE(names, figures);
        if (centre) {
            QCOMPARE(values["drift_max"], figureNumber("driftMax", stick.driftMax()));
            QCOMPARE(values["drift_mean"], figureNumber("driftMean", stick.driftMean()));
            QCOMPARE(values["drift_limit"], QByteArray("5.0"));
            QCOMPARE(values["drift_verdict"], stick.driftOk() ? QByteArray("no drift") : QByteArray("drifting"));
        }
        if (turns > 0.0) {
            QCOMPARE(values["sectors_reached"], QByteArray::number(stick.sectorsReached()));
            QCOMPARE(values["turns"], QByteArray::number(stick.turns(), 'f', 1));
            QCOMPARE(values["circularity_error"], stick.circularityError() < 0.0
                                                      ? QByteArray()
                                                      : QByteArray::number(stick.circularityError(), 'f', 1));
            QCOMPARE(values["x_min"], QByteArray::number(stick.minX(), 'f', 1));
        }
        if (sectorRows == 0) {
            QCOMPARE(at, rows.size());
            return;
        }
        QCOMPARE(rows[at], QByteArray());
        QCOMPARE(rows[at + 1], QByteArray("sector,from_deg,to_deg,radius_percent"));
        QCOMPARE(rows.size() - (at + 2), sectorRows);
        int empty = 0;
        for (int i = 0; i < sectorRows; ++i) {
            const QList<QByteArray> fields = rows[at + 2 + i].split(',');
            QCOMPARE(fields[0], QByteArray::number(i));
            const double radius = stick.range().sectorRadius(i);
            QCOMPARE(fields[3], radius < 0.0 ? QByteArray() : QByteArray::number(radius * 100.0, 'f', 1));
            empty += fields[3].isEmpty() ? 1 : 0;
        }
        QCOMPARE(empty, stick::kSectors - stick.sectorsReached());
    }

    void exportHistory_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("csv") << "csv" << historyCsvFileName;
        QTest::newRow("json") << "json" << historyJsonFileName;
    }
    // The whole history, whatever the filters, newest first; never over an earlier export; a
    // note that a spreadsheet would run as a formula is written as text.
    void exportHistory() {
        QFETCH(QString, format);
        QFETCH(QString, fileName);
        RunHistory history(freshPath());
        HistoryListModel list(&history);
        // Figures as worked out, with all their digits: the CSV rounds each as its page shows it.
        RunRecord rate = runOf(runkind::pollrate,
                               {{"medianRateHz", 1000.0004},
                                {"standardRateHz", 1000},
                                {"rateHz", 500.0117},
                                {"meanMs", 1.9999528770000004},
                                {"outliers", 0}},
                               t0, 0, "Pad \"A\", wired", "pad-a");
        rate.figures.insert("ratesByPadClock", true);
        rate.method = QStringLiteral("sensor");
        rate.details = {{"clock", "sdl"}};
        rate.samples = QJsonArray{1.0, 0.75, 1.25};
        rate.sampleCount = 3;
        rate.note = QStringLiteral("=HYPERLINK(\"x\")");
        RunRecord stick =
            runOf(runkind::stick, {{"driftMax", 3.5}, {"driftMean", 99.99528770000004}, {"circularityError", none}},
                  t0.addSecs(60), 0, "手柄 B", "pad-b");
        stick.method = QStringLiteral("left");
        QVERIFY(history.record(rate));
        QVERIFY(history.record(stick));
        list.setKindFilter(runkind::stick);
        QVERIFY(writeAll(QDir(desktopFolder()).filePath(fileName), "earlier"));
        QSignalSpy saved(&list, &HistoryListModel::saveFinished);
        QVERIFY(list.exportHistory(format));
        QCOMPARE(saved.count(), 1);
        QVERIFY(saved[0][0].toBool());
        QCOMPARE(readAll(QDir(desktopFolder()).filePath(fileName)), QByteArray("earlier"));
        const QByteArray data = readAll(QDir(desktopFolder()).filePath(numberedFileName(fileName, 2)));
        if (format == QLatin1String("csv")) {
            const QList<QByteArray> rows = data.split('\n');
            QCOMPARE(rows.size(), 4);
            QVERIFY(
                rows[0].startsWith("id,finished_at,kind,pad_name,pad_identity,method,sample_count,note,medianRateHz,"
                                   "standardRateHz,ratesByPadClock,received,rateHz,"));
            QVERIFY2(rows[1].startsWith("2,2026-12-01T20:01:00.000Z,\"stick\",\"手柄 B\",\"pad-b\",\"left\",0,\"\","),
                     rows[1].constData());
            QVERIFY2(rows[2].startsWith(
                         "1,2026-12-01T20:00:00.000Z,\"pollrate\",\"Pad \"\"A\"\", wired\",\"pad-a\",\"sensor\",3,"
                         "\"'=HYPERLINK(\"\"x\"\")\",1000.000,1000,1,,500.012,2.000,,,0,,,"),
                     rows[2].constData());
            // Every row has every column, each figure once: the report rate's eleven, the pace's
            // five more (it shares "received"), the stick check's nine of the centre and range,
            // twenty of the 48-bin circularity, dead zones and snapback and eight of a trigger,
            // the button check's seven, the latency run's 28.
            const int columns = int(rows[0].count(',')) + 1;
            QCOMPARE(columns, 8 + 11 + 5 + 9 + 20 + 8 + 7 + 28);
            QCOMPARE(rows[1].count(','), columns - 1);
            QCOMPARE(rows[2].count(','), columns); // one in the quoted pad name
            // The stick's figures rounded as its panel shows them, the missing ones empty (the
            // rest of its nine, then its twenty-eight more), then the button check's seven and the
            // latency run's 28, empty.
            QVERIFY2(rows[1].endsWith(",3.5,100.0" + QByteArray(7 + 28, ',') + QByteArray(7, ',') + QByteArray(28, ',')),
                     rows[1].constData());
            QVERIFY(!data.contains("99.995"));
            QVERIFY(!data.contains("1.99995"));
            QCOMPARE(rows[3], QByteArray());
        } else {
            const QJsonObject document = QJsonDocument::fromJson(data).object();
            QCOMPARE(document["format"].toString(), QStringLiteral("padbench-history"));
            const QJsonArray runs = document["runs"].toArray();
            QCOMPARE(runs.size(), 2);
            QCOMPARE(runs[0].toObject()["padName"].toString(), QStringLiteral("手柄 B"));
            QCOMPARE(runs[1].toObject()["samples"].toArray(), rate.samples);
            QCOMPARE(runs[1].toObject()["details"].toObject(), rate.details);
            // The figures rounded as the CSV rounds them; the samples as they were.
            const QJsonObject figures = runs[1].toObject()["figures"].toObject();
            QCOMPARE(figures["meanMs"].toDouble(), 2.0);
            QCOMPARE(figures["medianRateHz"].toDouble(), 1000.0);
            QCOMPARE(figures["rateHz"].toDouble(), 500.012);
            QCOMPARE(figures["ratesByPadClock"].toBool(), true);
            QVERIFY(!data.contains("1.99995"));
            QCOMPARE(runs[1].toObject()["note"].toString(), rate.note);
            QCOMPARE(runs[1].toObject()["finishedAt"].toString(), QStringLiteral("2026-12-01T20:00:00.000Z"));
        }
        // No desktop folder: nothing written, the failure told.
        QVERIFY(QDir(desktopFolder()).removeRecursively());
        QVERIFY(!list.exportHistory(format));
        QCOMPARE(saved.count(), 2);
        QVERIFY(!saved[1][0].toBool());
        QVERIFY(!saved[1][1].toString().isEmpty());
    }

    void overlayOfTwoRuns_data() {
        QTest::addColumn<QList<double>>("first");
        QTest::addColumn<QList<double>>("second");
        QTest::addColumn<int>("firstOutliers");
        QList<double> spread;
        for (int i = 0; i < 500; ++i)
            spread << 0.9 + (i % 21) * 0.01;
        QList<double> stalled = spread;
        stalled[250] = 40.0;
        QTest::newRow("same run twice") << spread << spread << 0;
        QTest::newRow("1 ms against 2 ms, all equal") << QList<double>(300, 1.0) << QList<double>(200, 2.0) << 0;
        QTest::newRow("a stall left out of the bins") << stalled << QList<double>(200, 1.0) << 1;
    }
    // The shares of each run add up to what is not an outlier; the two runs share one set of bins
    // that holds both; the same run twice gives the same bars.
    void overlayOfTwoRuns() {
        QFETCH(QList<double>, first);
        QFETCH(QList<double>, second);
        QFETCH(int, firstOutliers);
        PollrateDistribution a, b;
        QVERIFY(overlayHistograms(a, b).isEmpty());
        a.takeRun(first, findOutliers(first));
        QVERIFY(overlayHistograms(a, b).isEmpty());
        b.takeRun(second, findOutliers(second));
        const HistogramOverlay overlay = overlayHistograms(a, b);
        QVERIFY(overlay.binCount() >= 1 && overlay.binCount() <= HistogramOverlay::kMaxBins);
        QCOMPARE(overlay.firstOutliers, firstOutliers);
        const auto sum = [](const QList<double>& shares) { return std::accumulate(shares.begin(), shares.end(), 0.0); };
        QVERIFY(std::abs(sum(overlay.firstShares) - double(first.size() - firstOutliers) / first.size()) < 1e-9);
        QVERIFY(std::abs(sum(overlay.secondShares) - 1.0) < 1e-9);
        QCOMPARE(overlay.from, std::min(a.histogram().regularLow, b.histogram().regularLow));
        QVERIFY(overlay.to() >= std::max(a.histogram().regularHigh, b.histogram().regularHigh) - 1e-9);
        if (first == second)
            QCOMPARE(overlay.firstShares, overlay.secondShares);
        if (QTest::currentDataTag() == QByteArray("1 ms against 2 ms, all equal")) {
            QCOMPARE(overlay.firstShares.first(), 1.0);
            QCOMPARE(overlay.secondShares.last(), 1.0);
        }
    }
};

QTEST_GUILESS_MAIN(TstHistoryModels)
#include "tst_history_models.moc"
