// The pace holder: its line handler, the paces and figures, the frequency functions, the pace
// table model and the sampler child it starts.
#include "console_capture.h"
#include "fake_sampler.h"

#include "routes/gamepad_test/resolution/models/pace_frequencies.h"
#include "routes/gamepad_test/resolution/providers/resolution_provider.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The diagnostic without its line end; listData() adds the newline when it compares the whole
// console text.
const QString err = QStringLiteral("Deal pollRateListData err");

// A sample line in which only left X moves.
QString leftX(int index, int value, const QString& speed = "1.000000") {
    return QStringLiteral("|%1|%2|0|0|0|%3\r").arg(index).arg(value).arg(speed);
}

// How many entries hold anything but their placeholders.
int filledEntries(const ResolutionProvider& provider) {
    // A default-constructed state supplies the placeholders. An entry counts as soon as one of its
    // four fields differs, so a refused line that was stored only in part would show up too.
    const PaceState placeholder;
    int filled = 0;
    for (const PaceState& e : provider.model().entries)
        filled += (e.pace != placeholder.pace || e.axes != placeholder.axes || e.speed != placeholder.speed ||
                   e.value != placeholder.value);
    return filled;
}

QString cell(ResolutionProvider& provider, int row, PaceTableModel::Role role) {
    return provider.paceTable()->index(row).data(role).toString();
}

} // namespace

// Each test builds its own holder, and most feed lines straight to listData(), so no process or
// timing is involved. Only runThroughTheLink() starts a child.
class TestResolutionProvider : public QObject {
    Q_OBJECT

private slots:
    void initialState() {
        ResolutionProvider provider;
        // The valid indexes are therefore 0 to 1000.
        QCOMPARE(provider.sampleCount(), 1001);
        QCOMPARE(provider.testAxis(), 0);
        QCOMPARE(provider.receivedCount(), 0);
        QCOMPARE(provider.model().entries.size(), 1001);
        QCOMPARE(filledEntries(provider), 0);
        // The placeholder lies below the lowest 16-bit axis value, -32768, so an empty entry
        // cannot be mistaken for a stick resting at 0.
        QCOMPARE(provider.model().entries[0].axes, (std::array<qint64, 4>{-65535, -65535, -65535, -65535}));
        QCOMPARE(provider.paceTable()->rowCount(), 1001);
        QCOMPARE(cell(provider, 1000, PaceTableModel::ValueTextRole), "----");
        // Before any line the minimum reads 0. Once a first value has arrived without a step it
        // reads 65535, as the "first value only" row of paces_data() shows.
        QCOMPARE(provider.minPace(), 0);
        QCOMPARE(provider.singleLevel(), 0);
        QCOMPARE(provider.singleLevelAvg(), 0);
        QCOMPARE(provider.process(), nullptr);
    }

    // Fields are counted with the empty one before the leading bar, so a full sample has seven.
    // Lines of up to three fields are passed over in silence, because status lines and banners
    // look like that; longer ones that do not fit are refused with the diagnostic.
    void listData_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("axis");
        QTest::addColumn<int>("index"); // -1: nothing is stored
        QTest::addColumn<QList<qint64>>("axes");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<double>("speed");
        QTest::addColumn<bool>("diagnostic");
        const QList<qint64> none;
        // Both Y axes are stored negated, so -300 becomes 300, while the X axes keep their sign.
        // The value is then taken from the stored axis under test.
        QTest::newRow("left X") << "|0|1200|-300|0|0|2.500000\r" << 0 << 0 << QList<qint64>{1200, 300, 0, 0}
                                << qint64(1200) << 2.5 << false;
        // Negating the lowest 16-bit value gives 32768, which no longer fits in 16 bits.
        QTest::newRow("left Y negated") << "|0|0|-32768|0|0|0.000000\r" << 1 << 0 << QList<qint64>{0, 32768, 0, 0}
                                        << qint64(32768) << 0.0 << false;
        QTest::newRow("right X") << "|0|1|2|-3|4|1.0" << 2 << 0 << QList<qint64>{1, -2, -3, -4} << qint64(-3) << 1.0
                                 << false;
        QTest::newRow("right Y negated") << "|0|1|2|3|-4|1.0" << 3 << 0 << QList<qint64>{1, -2, 3, 4} << qint64(4)
                                         << 1.0 << false;
        // Index 7 is the only entry filled, yet receivedCount() must be 8, since it follows the
        // highest index and not the number of samples.
        QTest::newRow("spaces around fields")
            << "| 7 | 5 |0|0|0| 1.5 \r" << 0 << 7 << QList<qint64>{5, 0, 0, 0} << qint64(5) << 1.5 << false;
        QTest::newRow("start line") << "start|0\r" << 0 << -1 << none << qint64(0) << 0.0 << false;
        QTest::newRow("banner") << "resolution test\r" << 0 << -1 << none << qint64(0) << 0.0 << false;
        QTest::newRow("exit line") << "exit|0" << 0 << -1 << none << qint64(0) << 0.0 << false;
        QTest::newRow("empty piece") << "" << 0 << -1 << none << qint64(0) << 0.0 << false;
        // The longest line that is still ignored without a message; one more field, as in the next
        // row, makes it a damaged sample.
        QTest::newRow("three fields") << "|0|5" << 0 << -1 << none << qint64(0) << 0.0 << false;
        QTest::newRow("four fields") << "|0|5|6" << 0 << -1 << none << qint64(0) << 0.0 << true;
        QTest::newRow("six fields") << "|0|5|6|7|8" << 0 << -1 << none << qint64(0) << 0.0 << true;
        QTest::newRow("index no number") << "|a|1|2|3|4|1.0" << 0 << -1 << none << qint64(0) << 0.0 << true;
        QTest::newRow("axis no number") << "|0|1|2|x|4|1.0" << 0 << -1 << none << qint64(0) << 0.0 << true;
        QTest::newRow("speed no number") << "|0|1|2|3|4|fast" << 0 << -1 << none << qint64(0) << 0.0 << true;
        // With 1001 samples the last valid index is 1000, so this is the first one beyond the
        // table.
        QTest::newRow("index = sample count") << "|1001|1|2|3|4|1.0" << 0 << -1 << none << qint64(0) << 0.0 << true;
        QTest::newRow("negative index") << "|-1|1|2|3|4|1.0" << 0 << -1 << none << qint64(0) << 0.0 << true;
        QTest::newRow("speed nan") << "|0|1|2|3|4|nan" << 0 << -1 << none << qint64(0) << 0.0 << true;
        QTest::newRow("speed -inf") << "|0|1|2|3|4|-inf\r" << 0 << -1 << none << qint64(0) << 0.0 << true;
        // This is 2 to the power of 32, which would wrap to a plausible 0 if it were cut to 32
        // bits; it has to be refused instead.
        QTest::newRow("axis beyond int") << "|0|4294967296|2|3|4|1.0" << 0 << -1 << none << qint64(0) << 0.0 << true;
        QTest::newRow("axis just beyond int")
            << "|0|1|2|3|-2147483649|1.0" << 0 << -1 << none << qint64(0) << 0.0 << true;
        // Negating -2147483648 gives 2147483648, one more than a 32-bit int can hold, which is why
        // the axes and the value are 64-bit.
        QTest::newRow("axis at the int limits")
            << "|0|2147483647|-2147483648|0|0|1.0" << 1 << 0 << QList<qint64>{2147483647, 2147483648, 0, 0}
            << qint64(2147483648) << 1.0 << false;
        // Numbers that parse but are no speed.
        QTest::newRow("infinite speed") << "|0|1|2|3|4|inf" << 0 << -1 << none << qint64(0) << 0.0 << true;
        QTest::newRow("negative infinite speed") << "|0|1|2|3|4|-inf" << 0 << -1 << none << qint64(0) << 0.0 << true;
        QTest::newRow("nan speed") << "|0|1|2|3|4|nan" << 0 << -1 << none << qint64(0) << 0.0 << true;
        QTest::newRow("overflowing speed") << "|0|1|2|3|4|1e999" << 0 << -1 << none << qint64(0) << 0.0 << true;
    }
    void listData() {
        QFETCH(QString, line);
        QFETCH(int, axis);
        QFETCH(int, index);
        QFETCH(QList<qint64>, axes);
        QFETCH(qint64, value);
        QFETCH(double, speed);
        QFETCH(bool, diagnostic);
        ResolutionProvider provider;
        provider.setTestAxis(axis);
        provider.reset();
        QSignalSpy rows(provider.paceTable(), &QAbstractItemModel::dataChanged);
        QString console;
        {
            ConsoleCapture capture;
            provider.listData(line);
            console = capture.text();
        }
        QCOMPARE(console, diagnostic ? err + '\n' : QString());
        // For refused and ignored lines the index is -1, so the expected count is 0.
        QCOMPARE(provider.receivedCount(), index + 1);
        QCOMPARE(filledEntries(provider), index >= 0 ? 1 : 0);
        QCOMPARE(rows.count(), index >= 0 ? 1 : 0);
        // Without a stored sample there is no entry to compare, and -1 is no valid list index.
        if (index < 0)
            return;
        const PaceState& entry = provider.model().entries[index];
        QCOMPARE(QList<qint64>(entry.axes.begin(), entry.axes.end()), axes);
        QCOMPARE(entry.value, value);
        QCOMPARE(entry.speed, speed);
        // Only entry 0 takes its absolute value as its pace. The row with index 7 has no
        // predecessor and so no step to check.
        if (index == 0)
            QCOMPARE(entry.pace, qAbs(value));
    }

    // A pace is the absolute difference from the entry before; an equal value repeats the previous
    // pace, and -1 marks an entry whose predecessor is missing. The figures leave out entry 0 and
    // every -1. The expected levels equal 32768 divided by the minimum or the rounded average
    // pace, rounded in turn.
    void paces_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<qint64>>("paces"); // of the first entries
        QTest::addColumn<qint64>("minPace");
        QTest::addColumn<qint64>("maxPace");
        QTest::addColumn<qint64>("avgPace");
        QTest::addColumn<qint64>("singleLevel");
        QTest::addColumn<qint64>("singleLevelAvg");
        // The steps are 4, 4 and 8, so the average is 16 / 3, rounded to 5. The levels are 32768 /
        // 4 = 8192 and 32768 / 5 = 6553.6, rounded to 6554.
        QTest::newRow("repeated value takes the previous pace")
            << QStringList{leftX(0, 100), leftX(1, 104), leftX(2, 104), leftX(3, 96)} << QList<qint64>{100, 4, 4, 8}
            << qint64(4) << qint64(8) << qint64(5) << qint64(8192) << qint64(6554);
        // With no step the minimum stays at its start value 65535, and 32768 / 65535 rounds up to
        // 1. The average is 0, and its level must come out as 0 instead of a division by zero.
        QTest::newRow("first value only") << QStringList{leftX(0, 1234)} << QList<qint64>{1234} << qint64(65535)
                                          << qint64(0) << qint64(0) << qint64(1) << qint64(0);
        // Entry 1 copies the pace 250 from entry 0, and as a step of its own it does count in the
        // figures: 32768 / 250 = 131.07 gives 131.
        QTest::newRow("repeat of the first value takes its absolute value")
            << QStringList{leftX(0, -250), leftX(1, -250)} << QList<qint64>{250, 250} << qint64(250) << qint64(250)
            << qint64(250) << qint64(131) << qint64(131);
        // The steps 1 and 2 average 1.5, which becomes 2. The second level is 32768 / 2 = 16384,
        // so it is built on the rounded average. The pace 0 of entry 0 does not lower the minimum.
        QTest::newRow("average half rounds away from zero")
            << QStringList{leftX(0, 0), leftX(1, 1), leftX(2, 3)} << QList<qint64>{0, 1, 2} << qint64(1) << qint64(2)
            << qint64(2) << qint64(32768) << qint64(16384);
        // Entry 1 never arrives (a lost sample): entry 2 has no step, none is made up from a
        // placeholder, and the figures count only the steps between samples received.
        QTest::newRow("missing previous entry")
            << QStringList{leftX(0, 10), leftX(2, 20)} << QList<qint64>{10, -1, -1} << qint64(65535) << qint64(0)
            << qint64(0) << qint64(1) << qint64(0);
        // Entry 2 is lost, so entry 3 has no step, but entry 4 can be measured against it again:
        // 28 - 20 = 8. The average of 4 and 8 is 6, and 32768 / 6 gives 5461.
        QTest::newRow("steps after a gap")
            << QStringList{leftX(0, 10), leftX(1, 14), leftX(3, 20), leftX(4, 28)} << QList<qint64>{10, 4, -1, -1, 8}
            << qint64(4) << qint64(8) << qint64(6) << qint64(8192) << qint64(5461);
        // Entry 2 has no step (entry 1 was lost) and entry 3 repeats its value: still no step, and
        // no negative placeholder in the figures.
        QTest::newRow("repeat of a value without a step")
            << QStringList{leftX(0, 10), leftX(2, 20), leftX(3, 20), leftX(4, 26)} << QList<qint64>{10, -1, -1, -1, 6}
            << qint64(6) << qint64(6) << qint64(6) << qint64(5461) << qint64(5461);
        // The absolute-value rule belongs to index 0, not to the first sample that arrives, so
        // entry 1 gets no pace here.
        QTest::newRow("first value lost")
            << QStringList{leftX(1, 10), leftX(2, 14)} << QList<qint64>{-1, -1, 4} << qint64(4) << qint64(4)
            << qint64(4) << qint64(8192) << qint64(8192);
    }
    void paces() {
        QFETCH(QStringList, lines);
        QFETCH(QList<qint64>, paces);
        ResolutionProvider provider;
        QSignalSpy figures(&provider, &ResolutionProvider::figuresChanged);
        for (const QString& line : lines)
            provider.listData(line);
        QList<qint64> got;
        for (qsizetype i = 0; i < paces.size(); ++i)
            got << provider.model().entries[i].pace;
        QCOMPARE(got, paces);
        QTEST(provider.minPace(), "minPace");
        QTEST(provider.maxPace(), "maxPace");
        QTEST(provider.avgPace(), "avgPace");
        QTEST(provider.singleLevel(), "singleLevel");
        QTEST(provider.singleLevelAvg(), "singleLevelAvg");
        // Holds for the rows with gaps as well, because each row's last line carries the highest
        // index.
        QCOMPARE(provider.receivedCount(), paces.size());
        QVERIFY(figures.count() >= 1);
    }

    // Reset empties the table and the running sum (a run whose first value is lost must not add
    // to the last run's sum); the run completes when the sampler says so.
    void reset() {
        ResolutionProvider provider;
        // The tester watches the model while rows change and while it is reset, and fails the test
        // if its signals and its row count disagree.
        QAbstractItemModelTester tester(provider.paceTable(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (const QString& line : {leftX(0, 100), leftX(1, 104), leftX(2, 104), leftX(3, 96)})
            provider.listData(line);
        // 4 + 4 + 8; the 100 of entry 0 is left out of the sum.
        QCOMPARE(provider.paceSum(), 16);
        QSignalSpy modelReset(provider.paceTable(), &QAbstractItemModel::modelReset);
        QSignalSpy figures(&provider, &ResolutionProvider::figuresChanged);
        provider.setSampleCount(500);
        provider.reset();
        // One model reset and one change of the figures are expected, so views are not rebuilt
        // twice.
        QCOMPARE(modelReset.count(), 1);
        QCOMPARE(figures.count(), 1);
        QCOMPARE(provider.receivedCount(), 0);
        QCOMPARE(provider.paceTable()->rowCount(), 500);
        QCOMPARE(filledEntries(provider), 0);
        QCOMPARE(provider.maxPace(), 0);
        QCOMPARE(provider.paceSum(), 0);
        // A first value is no step, so the sum stays 0. A leftover 16 from the run before would
        // show here.
        provider.listData(leftX(0, 7));
        QCOMPARE(provider.paceSum(), 0);
        // The last index of 500 does not complete the run. Its predecessor is missing, so it adds
        // no step either.
        provider.listData(leftX(499, 9));
        QVERIFY(!provider.complete());
        provider.listData("exit|0");
        QVERIFY(provider.complete());
        QCOMPARE(provider.samplesIn(), 2);
        // Entries that never arrived count as refused once the run has ended: 500 - 2 = 498.
        QCOMPARE(provider.refusedCount(), 498);
    }

    void tableRows() {
        ResolutionProvider provider;
        QAbstractItemModelTester tester(provider.paceTable(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy rows(provider.paceTable(), &QAbstractItemModel::dataChanged);
        provider.listData(leftX(0, -1234, "10.000000"));
        provider.listData(leftX(1, -1240, "10.004000"));
        QCOMPARE(rows.count(), 2);
        // The signal has to name the changed row, otherwise a view would repaint the wrong one.
        QCOMPARE(rows.at(1).at(0).toModelIndex().row(), 1);
        QCOMPARE(cell(provider, 0, PaceTableModel::ValueTextRole), "-1234");
        QCOMPARE(cell(provider, 0, PaceTableModel::PaceTextRole), "1234");
        QCOMPARE(cell(provider, 0, PaceTableModel::SpeedTextRole), "10.00");
        QCOMPARE(provider.paceTable()->index(0).data(PaceTableModel::FastRole).toBool(), false);
        QCOMPARE(cell(provider, 1, PaceTableModel::PaceTextRole), "6");
        QCOMPARE(cell(provider, 1, PaceTableModel::SpeedTextRole), "10.00");
        // Both speeds print as 10.00, but 10.004 is fast and exactly 10 is not, so the flag must
        // come from the unrounded speed.
        QCOMPARE(provider.paceTable()->index(1).data(PaceTableModel::FastRole).toBool(), true);
        QCOMPARE(cell(provider, 2, PaceTableModel::ValueTextRole), "----");
        QCOMPARE(cell(provider, 2, PaceTableModel::PaceTextRole), "----");
        QCOMPARE(cell(provider, 2, PaceTableModel::SpeedTextRole), "----");
        // The raw role still hands out the placeholder; only the text roles turn it into dashes.
        QCOMPARE(provider.paceTable()->index(2).data(PaceTableModel::ValueRole).toLongLong(), -65535);
    }

    // Both lists hold at most five pairs of value and count. The least common list is the full
    // most common order read from its end, so among equal counts the value seen last comes first.
    void frequencies_data() {
        QTest::addColumn<QList<qint64>>("values");
        QTest::addColumn<QList<PaceFrequency>>("most");
        QTest::addColumn<QList<PaceFrequency>>("least");
        QTest::addColumn<QString>("leastText");
        // By count and then first occurrence the order is 4, 100, 8; read backwards it is 8, 100,
        // 4.
        QTest::newRow("three distinct") << QList<qint64>{100, 4, 4, 8} << QList<PaceFrequency>{{4, 2}, {100, 1}, {8, 1}}
                                        << QList<PaceFrequency>{{8, 1}, {100, 1}, {4, 2}} << "8: 1, 100: 1, 4: 2";
        // Equal counts keep the order of first occurrence.
        QTest::newRow("more than five distinct")
            << QList<qint64>{1, 2, 2, 3, 3, 3, 4, 5, 6, 7}
            << QList<PaceFrequency>{{3, 3}, {2, 2}, {1, 1}, {4, 1}, {5, 1}}
            << QList<PaceFrequency>{{7, 1}, {6, 1}, {5, 1}, {4, 1}, {1, 1}} << "7: 1, 6: 1, 5: 1, 4: 1, 1: 1";
        QTest::newRow("empty") << QList<qint64>{} << QList<PaceFrequency>{} << QList<PaceFrequency>{} << "";
    }
    void frequencies() {
        QFETCH(QList<qint64>, values);
        const auto found = findTopAndBottomFrequencies(values);
        QTEST(found.value("most_common"), "most");
        QTEST(found.value("least_common"), "least");
        QTEST(formatEntries(found.value("least_common")), "leastText");
        // The formatter keeps the order it is given and does not sort by value or count.
        QCOMPARE(formatEntries({{3, 1}, {12, 1}, {7, 2}}), "3: 1, 12: 1, 7: 2");
    }

    // With the initial settings the sampler gets "resolution 1001 0". A line cut inside its
    // speed is taken in whole, with the full speed.
    void runThroughTheLink() {
        // The pauses make the output arrive in pieces. The first cut leaves "|0|1200|-300|0|0|1",
        // which already has seven fields and would pass as a sample with speed 1, so the link has
        // to wait for the line end. The second cut splits the value 1205.
        FakeSampler fake(R"(printf '%s\n' "$@" > "$MARKER.args"
printf 'start|0\r\nresolution test\r\n|0|1200|-300|0|0|1'
sleep 0.3
printf '2.500000\r\n|1|12'
sleep 0.3
printf '05|-300|0|0|12.500000\r\nexit|0')");
        ResolutionProvider provider;
        provider.setSamplerProgram(fake.program());
        provider.setSamplerEnvironment(fake.environment());
        ConsoleCapture console;
        provider.getStd();
        QTRY_COMPARE_WITH_TIMEOUT(provider.process()->state(), QProcess::NotRunning, 20000);

        QCOMPARE(console.count("Start subTask[resolution]"), 1);
        // Had the second line been handled in two parts, its tail of five fields would have raised
        // the diagnostic.
        QVERIFY(!console.text().contains(err));
        QFile args(fake.marker() + ".args");
        QVERIFY(args.open(QIODevice::ReadOnly));
        // The script writes one argument per line: the subtask, the sample count and the axis.
        QCOMPARE(args.readAll(), QByteArray("resolution\n1001\n0\n"));
        QCOMPARE(provider.receivedCount(), 2);
        // The joined text is 12.500000; a line taken in too early would have left 1.0 here.
        QCOMPARE(provider.model().entries[0].speed, 12.5);
        QCOMPARE(provider.model().entries[1].value, 1205);
        // 1205 - 1200 = 5, so the step is also taken between lines that came in pieces.
        QCOMPARE(provider.model().entries[1].pace, 5);
    }
};

QTEST_GUILESS_MAIN(TestResolutionProvider)
#include "tst_resolution_provider.moc"
