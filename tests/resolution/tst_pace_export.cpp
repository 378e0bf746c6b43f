// The export of a pace run to "Korvan_pace_data.txt" on the desktop.
#include "console_capture.h"
#include "export_case.h"

#include "routes/gamepad_test/resolution/providers/pace_export.h"
#include "routes/gamepad_test/resolution/providers/resolution_provider.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

QString line(int index, int value, const QString& speed) {
    return QStringLiteral("|%1|%2|0|0|0|%3\r").arg(index).arg(value).arg(speed);
}

} // namespace

class TestPaceExport : public ExportCase {
    Q_OBJECT
public:
    TestPaceExport() : ExportCase(QStringLiteral("Korvan_pace_data.txt")) {}

private slots:

    void fourEntriesMatchGoldenFile() {
        ResolutionProvider provider;
        provider.setSampleCount(4);
        provider.reset();
        provider.listData(line(0, 100, "0.500000"));
        provider.listData(line(1, 104, "0.250000"));
        provider.listData(line(2, 104, "0.000000"));
        provider.listData(line(3, 96, "1.125000"));
        QSignalSpy saved(&provider, &ResolutionProvider::dataSaved);

        QVERIFY(provider.saveDataToLocal());
        QCOMPARE(readAll(target()), readAll(GOLDEN_DIR "/pace_export_four_entries.txt"));
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.at(0).at(0).toString(), target());
    }

    // Entries without a line are lost samples: the file leaves a gap in the indexes, never a row
    // of placeholders; the frequencies count the steps the figures count, neither the first value
    // (300) nor the row after the gap (-1).
    void lostEntriesLeaveAGap() {
        ResolutionProvider provider;
        provider.listData(line(0, -300, "2.000000"));
        provider.listData(line(1, -310, "2.000000"));
        provider.listData(line(2, -310, "fast"));
        provider.listData(line(3, -330, "2.000000"));
        provider.listData(line(4, -334, "2.000000"));
        QVERIFY(provider.saveDataToLocal());
        const QByteArray text = readAll(target());
        QVERIFY(text.endsWith('\n'));
        QVERIFY(!text.contains('\r'));
        QVERIFY(!text.contains("-65535"));
        const QList<QByteArray> lines = text.chopped(1).split('\n');
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines[1], "0,-300,300,2.0");
        QCOMPARE(lines[2], "1,-310,10,2.0");
        QCOMPARE(lines[3], "3,-330,-1,2.0"); // no step across the gap
        QCOMPARE(lines[4], "4,-334,4,2.0");
        QCOMPARE(lines[5], "----------result----------");
        QCOMPARE(lines[6], "minPace: 4,  maxPace: 10,  avgPace: 7");
        QCOMPARE(lines[7], "Least common: 4: 1, 10: 1");
    }

    // A save keeps an earlier file as it is and goes beside it, under the next number.
    void keepsAnEarlierFile() {
        {
            QFile old(target());
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(200000, 'x'));
        }
        ResolutionProvider provider;
        provider.setSampleCount(500);
        provider.reset();
        provider.listData(line(0, 5, "1.500000"));
        QVERIFY(provider.saveDataToLocal());
        QCOMPARE(readAll(target()), QByteArray(200000, 'x'));
        QCOMPARE(readAll(desktop() + "/Korvan_pace_data (2).txt"), paceExportText(provider.model()));
        QCOMPARE(QDir(desktop()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 (QStringList{"Korvan_pace_data (2).txt", "Korvan_pace_data.txt"}));
    }

    void failure_data() {
        QTest::addColumn<bool>("desktopExists");
        QTest::newRow("no desktop folder") << false;
        QTest::newRow("target is a folder") << true;
    }
    void failure() {
        QFETCH(bool, desktopExists);
        if (desktopExists)
            QVERIFY(QDir().mkpath(target()));
        else
            QVERIFY(QDir(desktop()).removeRecursively());
        ResolutionProvider provider;
        QSignalSpy saved(&provider, &ResolutionProvider::dataSaved);
        QString console;
        bool written = true;
        {
            ConsoleCapture capture;
            written = provider.saveDataToLocal();
            console = capture.text();
        }
        QVERIFY(!written);
        QCOMPARE(saved.count(), 0);
        QVERIFY2(console.startsWith("write path err: ") && console.count('\n') == 1, qPrintable(console));
        QCOMPARE(QFileInfo(target()).isDir(), desktopExists);
        QVERIFY(!QFileInfo(target()).isFile());
    }

    void speed_data() {
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("whole number") << "2.000000" << QByteArray("2.0");
        QTest::newRow("zero") << "0.000000" << QByteArray("0.0");
        QTest::newRow("placeholder") << "-1.0" << QByteArray("-1.0");
        QTest::newRow("half") << "0.500000" << QByteArray("0.5");
        QTest::newRow("all six decimals") << "12.345678" << QByteArray("12.345678");
        QTest::newRow("smallest step") << "0.000001" << QByteArray("0.000001");
        QTest::newRow("hundreds") << "315.789474" << QByteArray("315.789474");
        QTest::newRow("tens") << "100.000000" << QByteArray("100.0");
    }
    void speed() {
        QFETCH(QString, printed);
        QTEST(paceSpeedText(printed.toDouble()), "written");
    }
};

QTEST_GUILESS_MAIN(TestPaceExport)
#include "tst_pace_export.moc"
