#include "line_splitter.h"

#include <QStringDecoder>

bool LineSplitter::decode(QByteArrayView line, QString& text) {
    // Sampler lines are plain ASCII; only other text needs the full decoder.
    bool ascii = true;
    for (char c : line) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        text = QString::fromLatin1(line);
        return true;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = decoder.decode(line);
    return !decoder.hasError();
}
