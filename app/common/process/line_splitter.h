#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <utility>

// Cuts a child's output into lines. A read delivers whatever the pipe holds, so a chunk can end
// in the middle of a line: that tail is kept and joined with the next chunk, and every complete
// line is handed over exactly once, without its line feed (a carriage return before it stays).
// The last, unterminated piece ("exit|0") is handed over by finish() when the output closes.
// Lines are decoded as UTF-8; a line that is not valid UTF-8 is dropped and counted. So is a line
// longer than maxLineBytes: a child that writes without line feeds never makes the tail grow past
// that, however long it goes on.
class LineSplitter {
public:
    // Far above any line of the sampler (about 60 bytes).
    static constexpr qsizetype maxLineBytes = 4096;

    template <typename Sink> void feed(QByteArrayView chunk, Sink&& sink) {
        qsizetype from = 0;
        for (qsizetype end = chunk.indexOf('\n'); end >= 0; end = chunk.indexOf('\n', from)) {
            const QByteArrayView piece = chunk.sliced(from, end - from);
            if (m_overlong || m_tail.size() + piece.size() > maxLineBytes) {
                dropOverlong();
            } else if (m_tail.isEmpty()) {
                emitLine(piece, sink);
            } else {
                m_tail += piece;
                const QByteArray line = std::exchange(m_tail, {});
                emitLine(line, sink);
            }
            from = end + 1;
        }
        const QByteArrayView rest = chunk.sliced(from);
        if (m_overlong)
            return;
        if (m_tail.size() + rest.size() > maxLineBytes) {
            // The rest of this line, up to its line feed, is not kept either.
            m_tail = QByteArray();
            m_overlong = true;
            return;
        }
        m_tail += rest;
    }

    template <typename Sink> void finish(Sink&& sink) {
        if (m_overlong) {
            dropOverlong();
            return;
        }
        if (m_tail.isEmpty())
            return;
        const QByteArray line = std::exchange(m_tail, {});
        emitLine(line, sink);
    }

    // Bytes of an unfinished line waiting for the rest of it.
    [[nodiscard]] qsizetype pendingSize() const { return m_tail.size(); }
    // Lines dropped so far because they were not valid UTF-8.
    [[nodiscard]] int malformedLines() const { return m_malformed; }
    // Lines dropped so far because they were longer than maxLineBytes.
    [[nodiscard]] int overlongLines() const { return m_overlongLines; }

    // Sets `text` to the text of `line`; false when the line is not valid UTF-8.
    [[nodiscard]] static bool decode(QByteArrayView line, QString& text);

private:
    template <typename Sink> void emitLine(QByteArrayView bytes, Sink& sink) {
        QString line;
        if (decode(bytes, line))
            sink(line);
        else
            ++m_malformed;
    }

    void dropOverlong() {
        m_tail = QByteArray();
        m_overlong = false;
        ++m_overlongLines;
    }

    QByteArray m_tail;
    bool m_overlong = false; // inside a line that is already too long: skip to its line feed
    int m_malformed = 0;
    int m_overlongLines = 0;
};
