// What reaches the history and what the history view draws: a completed report-rate or pace run is
// written once with the figures its card shows and its raw samples, a stopped one never; a failed
// write leaves the run on screen; the comparison of two runs as a table; the list's ticks, notes
// and deletes; a stored run of each kind opened again as the page had it.

#include "catalogue/app_localization_delegate.h"
#include "common/function/statistics.h"
#include "common/platform/desktop_folder.h"
#include "common/storage/export_file.h"
#include "history/histogram_overlay.h"
#include "history/history_export.h"
#include "history/history_list_model.h"
#include "history/run_comparison.h"
#include "history/run_history.h"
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

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Interval lines as the sampler prints them, `ms` each.
QStringList lines(const QList<double>& ms) {
    QStringList printed;
    for (qsizetype i = 0; i < ms.size(); ++i)
        printed << QStringLiteral("|%1|%2\r").arg(i).arg(ms[i] / 1.025641, 0, 'f', 6);
    return printed;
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
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QStringList>("difference");

        const RunRecord usb = runOf(
            runkind::pollrate, {{"rateHz", 1000.0}, {"meanMs", 1.0}, {"minMs", 0.5}, {"maxMs", 2.25}, {"outliers", 0}},
            t0.addDays(1), 2);
        const RunRecord bluetooth =
            runOf(runkind::pollrate,
                  {{"rateHz", 250.0}, {"meanMs", 4.0}, {"minMs", 3.9}, {"maxMs", 4.1}, {"outliers", 2}}, t0, 1);
        QTest::newRow("same run twice") << usb << usb
                                        << QStringList{"1000.000 Hz", "1.000 ms", "0.500 ms", "2.250 ms", "0"}
                                        << QStringList{"1000.000 Hz", "1.000 ms", "0.500 ms", "2.250 ms", "0"}
                                        << QStringList{"0.000 Hz", "0.000 ms", "0.000 ms", "0.000 ms", "0"};
        QTest::newRow("cable after Bluetooth")
            << bluetooth << usb << QStringList{"250.000 Hz", "4.000 ms", "3.900 ms", "4.100 ms", "2"}
            << QStringList{"1000.000 Hz", "1.000 ms", "0.500 ms", "2.250 ms", "0"}
            << QStringList{"+750.000 Hz", "-3.000 ms", "-3.400 ms", "-1.850 ms", "-2"};
        QTest::newRow("pace, smaller steps")
            << runOf(
                   runkind::pace,
                   {{"avgPace", 130}, {"minPace", 64}, {"maxPace", 256}, {"singleLevel", 512}, {"singleLevelAvg", 252}},
                   t0)
            << runOf(
                   runkind::pace,
                   {{"avgPace", 128}, {"minPace", 64}, {"maxPace", 200}, {"singleLevel", 512}, {"singleLevelAvg", 256}},
                   t0.addSecs(60))
            << QStringList{"130", "64", "256", "512", "252"} << QStringList{"128", "64", "200", "512", "256"}
            << QStringList{"-2", "0", "-56", "0", "+4"};
        // A figure one run lacks has no difference; a difference that rounds to nothing has no sign.
        QTest::newRow("stick, one without a full sweep")
            << runOf(runkind::stick,
                     {{"driftMax", 3.504}, {"driftMean", 1.25}, {"circularityError", none}, {"sectorsReached", 30}}, t0)
            << runOf(runkind::stick,
                     {{"driftMax", 3.5}, {"driftMean", 2.0}, {"circularityError", 4.5}, {"sectorsReached", 36}},
                     t0.addSecs(1))
            << QStringList{"3.50 %", "1.25 %", "----", "30"} << QStringList{"3.50 %", "2.00 %", "4.50 %", "36"}
            << QStringList{"0.00 %", "+0.75 %", "----", "+6"};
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
            << QStringList{"15", "0", "100.0 %", "100.0 %", "0.0 %", "0.0 %"}
            << QStringList{"14", "3", "96.1 %", "----", "5.0 %", "----"}
            << QStringList{"-1", "+3", "-3.9 %", "----", "+5.0 %", "----"};
    }
    // Older first, whichever way round the runs are given; newer minus older.
    void comparisonRows() {
        QFETCH(RunRecord, older);
        QFETCH(RunRecord, newer);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QStringList, difference);
        for (bool swapped : {false, true}) {
            RunComparisonModel model;
            swapped ? model.setRuns(newer, older) : model.setRuns(older, newer);
            QCOMPARE(model.rowCount(), figureKeys(older.kind).size());
            QStringList labels, firsts, seconds, differences;
            for (int row = 0; row < model.rowCount(); ++row) {
                labels << model.text(row, "label");
                firsts << model.text(row, "first");
                seconds << model.text(row, "second");
                differences << model.text(row, "difference");
            }
            QCOMPARE(firsts, first);
            QCOMPARE(seconds, second);
            QCOMPARE(differences, difference);
            QVERIFY(!labels.contains(QString()));
            // Every figure has a label of its own, not its key.
            for (const QString& key : figureKeys(older.kind))
                QVERIFY2(!labels.contains(key), qPrintable(key));
            QVERIFY(model.firstTitle().endsWith(older.padName));
        }
        if (older.finishedAt == newer.finishedAt) {
            for (const ComparisonRow& row : compareRuns(older, newer))
                QCOMPARE(row.difference, 0.0);
        }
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
        QVERIFY(history.record(runOf(runkind::pollrate, {{"rateHz", 250.0}}, t0)));
        QVERIFY(history.record(runOf(runkind::pace, {{"avgPace", 128}}, t0.addSecs(10))));
        QVERIFY(history.record(runOf(runkind::pollrate, {{"rateHz", 1000.0}}, t0.addSecs(20))));
        list.reload();
        QCOMPARE(list.rowCount(), 3);
        QCOMPARE(list.get(0, "headline").toString(), QStringLiteral("1000.000 Hz"));
        QCOMPARE(list.get(1, "headline").toString(), QStringLiteral("128"));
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
        QCOMPARE(list.comparison()->text(0, "difference"), QStringLiteral("+750.000 Hz"));

        QVERIFY(list.setNote(1, QStringLiteral("  Bluetooth ")));
        QVERIFY(list.remove(0));
        QCOMPARE(list.rowCount(), 1);
        QCOMPARE(list.checkedCount(), 1);
        QVERIFY(!list.canCompare());

        // A run written while a view shows the list is in it at once; while none does, it waits
        // for the next reload.
        list.setShown(true);
        QVERIFY(history.record(runOf(runkind::pollrate, {{"rateHz", 500.0}}, t0.addSecs(30))));
        QCOMPARE(list.rowCount(), 2);
        QCOMPARE(list.get(0, "headline").toString(), QStringLiteral("500.000 Hz"));
        list.setShown(false);
        QVERIFY(history.record(runOf(runkind::pollrate, {{"rateHz", 125.0}}, t0.addSecs(40))));
        QCOMPARE(list.rowCount(), 2);
        QVERIFY(history.store()->remove(list.get(0, "runId").toLongLong()).written);
        QVERIFY(history.store()->remove(history.store()->runs().first().id).written);

        HistoryStore again;
        QVERIFY(again.open(path).opened);
        const QList<RunRecord> left = again.runs();
        QCOMPARE(left.size(), 2);
        QCOMPARE(left[1].note, QStringLiteral("Bluetooth"));
        QCOMPARE(left[1].headline(), 250.0);
    }

    void padFilter_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("pad");
        QTest::addColumn<QStringList>("headlines");
        QTest::newRow("every pad, every kind")
            << ""
            << "" << QStringList{"125.000 Hz", "64", "500.000 Hz", "250.000 Hz", "1000.000 Hz"};
        QTest::newRow("pad a") << ""
                               << "pad-a" << QStringList{"64", "250.000 Hz", "1000.000 Hz"};
        QTest::newRow("pad a, report rate") << "pollrate"
                                            << "pad-a" << QStringList{"250.000 Hz", "1000.000 Hz"};
        QTest::newRow("pad b") << ""
                               << "pad-b" << QStringList{"500.000 Hz"};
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
        QVERIFY(history.record(runOf(runkind::pollrate, {{"rateHz", 1000.0}}, t0, 0, "Pad A (old name)", "pad-a")));
        QVERIFY(history.record(runOf(runkind::pollrate, {{"rateHz", 250.0}}, t0.addSecs(10), 0, "Pad A", "pad-a")));
        QVERIFY(history.record(runOf(runkind::pollrate, {{"rateHz", 500.0}}, t0.addSecs(20), 0, "Pad B", "pad-b")));
        QVERIFY(history.record(runOf(runkind::pace, {{"avgPace", 64}}, t0.addSecs(30), 0, "Pad A", "pad-a")));
        QVERIFY(history.record(runOf(runkind::pollrate, {{"rateHz", 125.0}}, t0.addSecs(40), 0, "Unknown pad", "")));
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
        QTest::addColumn<QList<double>>("intervals");
        QTest::addColumn<bool>("lost");
        QList<double> steady(400, 1.0);
        QList<double> stalls = steady;
        stalls[17] = 9.0;
        stalls[300] = 0.05;
        QList<double> mixed;
        for (int i = 0; i < 333; ++i)
            mixed << (i % 3 == 0 ? 8.0 : i % 3 == 1 ? 7.5 : 8.25);
        QTest::newRow("steady 1000 Hz") << steady << false;
        QTest::newRow("with stalls (outliers both sides)") << stalls << false;
        QTest::newRow("125 Hz, three intervals") << mixed << false;
        QTest::newRow("a lost sample") << stalls << true;
    }
    // A stored report-rate run opened again gives the figures, histogram and export the page gave
    // for the same intervals (a lost sample: same figures, the export numbers its rows without
    // the gap).
    void reopenedDistributionEqualsThePage() {
        QFETCH(QList<double>, intervals);
        QFETCH(bool, lost);
        RunHistory history(freshPath());
        HistoryListModel list(&history);
        PollrateProvider provider;
        history.watchPollrate(&provider, nullptr);
        provider.setSampleCount(int(intervals.size()));
        provider.reset();
        QStringList printed = lines(intervals);
        if (lost)
            printed[5] = QStringLiteral("|5|nan\r");
        for (const QString& line : printed)
            provider.listData(line);
        provider.listData(QStringLiteral("exit|0"));
        QVERIFY(provider.complete());
        list.reload();
        QCOMPARE(list.rowCount(), 1);
        QSignalSpy opened(&list, &HistoryListModel::openedChanged);
        QCOMPARE(list.openRun(0), runkind::pollrate);
        QCOMPARE(opened.count(), 1);
        QVERIFY(list.openedTitle().endsWith(QStringLiteral(" · ")));

        const PollrateDistribution& page = *provider.distribution();
        const PollrateDistribution& again = *list.openedDistribution();
        QVERIFY(again.ready());
        for (const char* name :
             {"count", "outlierCount", "outliersText", "medianText", "p1Text", "p99Text", "standardDeviationText",
              "jitterText", "stabilityText", "medianRateText", "standardRateText", "rateDistanceText"})
            QCOMPARE(again.property(name), page.property(name));
        QCOMPARE(again.outliersText(), provider.outliersText());
        QCOMPARE(again.intervals(), page.intervals());
        QCOMPARE(again.outliers(), page.outliers());
        QCOMPARE(again.histogram().bins.size(), page.histogram().bins.size());
        for (qsizetype i = 0; i < page.histogram().bins.size(); ++i) {
            QCOMPARE(again.histogram().bins[i].count, page.histogram().bins[i].count);
            QCOMPARE(again.histogram().bins[i].from, page.histogram().bins[i].from);
            QCOMPARE(again.histogram().bins[i].outlier, page.histogram().bins[i].outlier);
        }

        // The page's Save Data, then the stored run's export beside it under the next name.
        QVERIFY(provider.distribution()->saveDataToLocal());
        QSignalSpy saved(&list, &HistoryListModel::saveFinished);
        QVERIFY(list.exportRun(0));
        QCOMPARE(saved.count(), 1);
        QVERIFY(saved[0][0].toBool());
        const QString second = QDir(desktopFolder()).filePath(QStringLiteral("Korvan_pollrate_data (2).csv"));
        QVERIFY(saved[0][1].toString().endsWith(QDir::toNativeSeparators(second)));
        const QByteArray pageFile = readAll(QDir(desktopFolder()).filePath(PollrateDistribution::exportFileName));
        const QByteArray storedFile = readAll(second);
        if (!lost) {
            QCOMPARE(storedFile, pageFile);
        } else {
            QCOMPARE(storedFile.count('\n'), pageFile.count('\n'));
            QVERIFY(storedFile != pageFile);
        }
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
        qint64 now = 0;
        // Resting off the centre, then an edge of radius 0.8 to 0.95 as the angle goes round.
        stick.take(now, 1500, -700);
        if (centre) {
            stick.beginCentre(now);
            stick.take(now += 100, 1200, -600);
            QVERIFY(stick.closeCentreIfDue(now += stick::kCentreWindowMs));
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
        QCOMPARE(stick.rangeState(), turns > 3.0 ? 2 : turns > 0.0 ? 1 : 0);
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
        RunRecord rate = runOf(runkind::pollrate, {{"rateHz", 1000.0}, {"meanMs", 1.0}, {"outliers", 0}}, t0, 0,
                               "Pad \"A\", wired", "pad-a");
        rate.samples = QJsonArray{1.0, 0.75, 1.25};
        rate.sampleCount = 3;
        rate.note = QStringLiteral("=HYPERLINK(\"x\")");
        RunRecord stick = runOf(runkind::stick, {{"driftMax", 3.5}, {"circularityError", none}}, t0.addSecs(60), 0,
                                "手柄 B", "pad-b");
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
            QVERIFY(rows[0].startsWith("id,finished_at,kind,pad_name,pad_identity,method,sample_count,note,rateHz,"));
            QVERIFY2(rows[1].startsWith("2,2026-12-01T20:01:00.000Z,\"stick\",\"手柄 B\",\"pad-b\",\"left\",0,\"\","),
                     rows[1].constData());
            QVERIFY2(
                rows[2].startsWith("1,2026-12-01T20:00:00.000Z,\"pollrate\",\"Pad \"\"A\"\", wired\",\"pad-a\",\"\",3,"
                                   "\"'=HYPERLINK(\"\"x\"\")\",1000,1,,,0,"),
                rows[2].constData());
            // Every row has every column; the stick's missing circularity is empty.
            const int columns = int(rows[0].count(',')) + 1;
            QCOMPARE(columns, 8 + 5 + 5 + 4 + 6);
            // The stick's figures, then the button check's six, empty.
            QVERIFY(rows[1].endsWith(",3.5,,," + QByteArray(6, ',')));
            QCOMPARE(rows[3], QByteArray());
        } else {
            const QJsonObject document = QJsonDocument::fromJson(data).object();
            QCOMPARE(document["format"].toString(), QStringLiteral("padbench-history"));
            const QJsonArray runs = document["runs"].toArray();
            QCOMPARE(runs.size(), 2);
            QCOMPARE(runs[0].toObject()["padName"].toString(), QStringLiteral("手柄 B"));
            QCOMPARE(runs[1].toObject()["samples"].toArray(), rate.samples);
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
