// Cutting a child's output into lines: a line is handed over once and whole, wherever the reads
// happen to cut it.
#include "common/process/line_splitter.h"

#include <QtTest>

#include <algorithm>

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

    // A line over the limit is dropped whole, however the reads cut it; the lines around it are not
    // touched, and the bytes kept never exceed the limit.
    void overlongLines_data() {
        QTest::addColumn<qsizetype>("length"); // of the middle line
        QTest::addColumn<qsizetype>("read");   // bytes per read
        QTest::addColumn<bool>("terminated");  // the middle line ends in a line feed (else the output closes)
        QTest::addColumn<bool>("kept");
        const qsizetype max = LineSplitter::maxLineBytes;
        QTest::newRow("at the limit, one read") << max << qsizetype(1 << 20) << true << true;
        QTest::newRow("at the limit, small reads") << max << qsizetype(100) << true << true;
        QTest::newRow("at the limit, unterminated") << max << qsizetype(100) << false << true;
        QTest::newRow("one over, one read") << max + 1 << qsizetype(1 << 20) << true << false;
        QTest::newRow("one over, small reads") << max + 1 << qsizetype(100) << true << false;
        QTest::newRow("one over, read ends at the limit") << max + 1 << max + 2 << true << false;
        QTest::newRow("one over, unterminated") << max + 1 << qsizetype(100) << false << false;
        QTest::newRow("a megabyte without line feed") << qsizetype(1 << 20) << qsizetype(4000) << true << false;
    }
    void overlongLines() {
        QFETCH(qsizetype, length);
        QFETCH(qsizetype, read);
        QFETCH(bool, terminated);
        QFETCH(bool, kept);
        const QByteArray middle(length, 'x');
        const QByteArray output = "|0|8.0\r\n" + middle + (terminated ? "\n|1|8.5\r\n" : "");

        LineSplitter splitter;
        QStringList lines;
        const auto sink = [&lines](const QString& line) { lines << line; };
        qsizetype mostPending = 0;
        for (qsizetype from = 0; from < output.size(); from += read) {
            splitter.feed(QByteArrayView(output).sliced(from, std::min(read, output.size() - from)), sink);
            mostPending = std::max(mostPending, splitter.pendingSize());
        }
        splitter.finish(sink);

        QStringList expected{"|0|8.0\r"};
        if (kept)
            expected << QString::fromLatin1(middle);
        if (terminated)
            expected << "|1|8.5\r";
        QCOMPARE(lines, expected);
        QCOMPARE(splitter.overlongLines(), kept ? 0 : 1);
        QVERIFY(mostPending <= LineSplitter::maxLineBytes);
        QCOMPARE(splitter.pendingSize(), 0);
    }
};

QTEST_GUILESS_MAIN(TestLineSplitter)
#include "tst_line_splitter.moc"
