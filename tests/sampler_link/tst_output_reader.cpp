// The reader of a child's output on a thread of its own: lines cut as the splitter cuts them,
// complete and in order however the writes fall, handed over as batches, and a reader that never
// waits on a pipe somebody else still holds.
#include "common/process/output_reader.h"

#include <QTest>

#include <thread>
#include <unistd.h>

namespace {

// A write end of the reader's pipe that the test holds (the reader closes its own copy).
int holdWriteEnd(OutputReader& reader) {
    const int fd = ::dup(reader.writeEnd());
    reader.startReading();
    return fd;
}

void writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        QVERIFY(n > 0);
        done += n;
    }
}

} // namespace

class TestOutputReader : public QObject {
    Q_OBJECT

private slots:
    // Pieces that end in the middle of lines, taken while they come and after the end.
    void linesAcrossWritesAndBatches() {
        OutputReader reader;
        QVERIFY(reader.valid());
        const int fd = holdWriteEnd(reader);
        QStringList lines;
        for (const QByteArray& piece : {QByteArray("start|0\r\n|0|7."), QByteArray("995000\r\n|1|8.0"),
                                        QByteArray("00000\r\n"), QByteArray("exit|0")}) {
            writeAll(fd, piece);
            QTest::qWait(20);
            const OutputReader::Batch batch = reader.take();
            QVERIFY(!batch.ended);
            lines += batch.lines;
        }
        ::close(fd);
        QVERIFY(reader.waitForEnd(10000));
        const OutputReader::Batch last = reader.take();
        QVERIFY(last.ended);
        lines += last.lines;
        QCOMPARE(lines, (QStringList{"start|0\r", "|0|7.995000\r", "|1|8.000000\r", "exit|0"}));
    }

    // 10 000 lines written at once (more than the pipe holds) come whole and in order, and all
    // that has come is one batch: the taker never gets them a line at a time.
    void burstIsOneBatch() {
        OutputReader reader;
        const int fd = holdWriteEnd(reader);
        QByteArray burst;
        for (int i = 0; i < 10000; ++i)
            burst += "|" + QByteArray::number(i) + "|1.000000\n";
        std::thread writer([fd, &burst] {
            writeAll(fd, burst);
            ::close(fd);
        });
        QVERIFY(reader.waitForEnd(20000));
        writer.join();
        const OutputReader::Batch batch = reader.take();
        QCOMPARE(batch.lines.size(), 10000);
        for (int i = 0; i < 10000; i += 999)
            QCOMPARE(batch.lines[i], QStringLiteral("|%1|1.000000").arg(i));
        QCOMPARE(batch.lines.last(), QStringLiteral("|9999|1.000000"));
        QVERIFY(reader.take().lines.isEmpty());
    }

    // Dropped lines are counted once, in the batch after they came.
    void droppedLinesAreCounted() {
        OutputReader reader;
        const int fd = holdWriteEnd(reader);
        writeAll(fd, QByteArray("|0|1.0\n\xff\xfe\n") + QByteArray(5000, 'x') + "\n|1|1.0\n");
        ::close(fd);
        QVERIFY(reader.waitForEnd(10000));
        const OutputReader::Batch batch = reader.take();
        QCOMPARE(batch.lines, (QStringList{"|0|1.0", "|1|1.0"}));
        QCOMPARE(batch.malformed, 1);
        QCOMPARE(batch.overlong, 1);
        const OutputReader::Batch next = reader.take();
        QCOMPARE(next.malformed, 0);
        QCOMPARE(next.overlong, 0);
    }

    // Another process may keep the write end open after the child is gone: the output has not
    // ended, and the reader still stops when it is dropped.
    void heldPipeDoesNotHoldTheReader() {
        int fd = -1;
        {
            OutputReader reader;
            fd = holdWriteEnd(reader);
            writeAll(fd, "|0|1.0\n");
            QVERIFY(!reader.waitForEnd(100));
            QCOMPARE(reader.take().lines, QStringList{"|0|1.0"});
        }
        ::close(fd);
    }
};

QTEST_GUILESS_MAIN(TestOutputReader)
#include "tst_output_reader.moc"
