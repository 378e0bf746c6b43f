// Cutting a child's output into lines: a line is handed over once and whole, wherever the reads
// happen to cut it.
#include "common/process/line_splitter.h"

#include <QtTest>

namespace {

QStringList split(const QList<QByteArray>& chunks, bool close = true) {
    LineSplitter splitter;
    QStringList lines;
    const auto sink = [&lines](const QString& line) { lines << line; };
    for (const QByteArray& chunk : chunks)
        splitter.feed(chunk, sink);
    if (close)
        splitter.finish(sink);
    return lines;
}

// What the sampler writes on Windows for a two-sample run.
const QByteArray run = "start|0\r\nresolution test\r\n|0|1200|-300|0|0|2.500000\r\n"
                       "|1|1201|-300|0|0|2.500000\r\nexit|0";
const QStringList runLines{"start|0\r", "resolution test\r", "|0|1200|-300|0|0|2.500000\r",
                           "|1|1201|-300|0|0|2.500000\r", "exit|0"};

} // namespace

class TestLineSplitter : public QObject {
    Q_OBJECT

private slots:
    void chunks_data() {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<bool>("close");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("two lines in one read")
            << QList<QByteArray>{"|0|8.0\r\n|1|8.5\r\n"} << true << QStringList{"|0|8.0\r", "|1|8.5\r"};
        QTest::newRow("empty lines are lines") << QList<QByteArray>{"a\n\nb\n"} << true << QStringList{"a", "", "b"};
        QTest::newRow("tail waits for its line feed")
            << QList<QByteArray>{"|0|8.0\r\n|1|8"} << false << QStringList{"|0|8.0\r"};
        QTest::newRow("tail handed over when the output closes")
            << QList<QByteArray>{"|0|8.0\r\nexit", "|0"} << true << QStringList{"|0|8.0\r", "exit|0"};
        QTest::newRow("line feed alone completes the tail")
            << QList<QByteArray>{"|0|8.0\r", "\n"} << true << QStringList{"|0|8.0\r"};
        QTest::newRow("nothing pending at close") << QList<QByteArray>{"a\n", ""} << true << QStringList{"a"};
        QTest::newRow("no output") << QList<QByteArray>{} << true << QStringList{};
    }
    void chunks() {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(bool, close);
        QFETCH(QStringList, lines);
        QCOMPARE(split(chunks, close), lines);
    }

    // Every way two reads can cut the run, also inside the line end and inside "exit|0".
    void everyCut() {
        for (qsizetype first = 0; first <= run.size(); ++first) {
            for (qsizetype second = first; second <= run.size(); ++second) {
                const QStringList lines = split({run.left(first), run.mid(first, second - first), run.mid(second)});
                QVERIFY2(lines == runLines, qPrintable(QStringLiteral("cut at %1 and %2").arg(first).arg(second)));
            }
        }
    }

    // Byte by byte, as a slow pipe could deliver it.
    void oneByteReads() {
        QList<QByteArray> bytes;
        for (char c : run)
            bytes << QByteArray(1, c);
        QCOMPARE(split(bytes), runLines);
    }

    void utf8() {
        LineSplitter splitter;
        QStringList lines;
        const auto sink = [&lines](const QString& line) { lines << line; };
        // "é" cut between its two bytes, then a line that is no UTF-8 at all.
        splitter.feed("caf\xc3", sink);
        splitter.feed("\xa9\n\xff\xfe|0|1\n|1|2\n", sink);
        splitter.finish(sink);
        QCOMPARE(lines, (QStringList{QStringLiteral("caf\u00e9"), "|1|2"}));
        QCOMPARE(splitter.malformedLines(), 1);
    }
};

QTEST_GUILESS_MAIN(TestLineSplitter)
#include "tst_line_splitter.moc"
