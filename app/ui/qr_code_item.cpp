/*
 * Encodes a text into a square matrix of modules and paints that matrix as whole-pixel squares.
 * Encoding happens once, in setText, and the result stays in m_modules; paint only reads it, so
 * colour, margin and size changes never encode again. Each setter ignores an equal value,
 * otherwise stores it, emits its signal and schedules a repaint with update().
 */
#include "ui/qr_code_item.h"

#include <QPainter>

#include <qrcodegen.hpp>

#include <cmath>

QrCode::QrCode(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(false);
}

void QrCode::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    // Cleared before encoding, so a text that is too long leaves moduleCount at 0 and not the
    // previous symbol.
    m_modules.clear();
    // Inside this block QrCode means the encoder's class, hiding the item class of the same name.
    try {
        using qrcodegen::QrCode;
        const QByteArray utf8 = text.toUtf8();
        // Level L as asked, not raised to a higher level that happens to fit the same version.
        const QrCode code = QrCode::encodeSegments(qrcodegen::QrSegment::makeSegments(utf8.constData()),
                                                   QrCode::Ecc::LOW, qrcodegen::QrCode::MIN_VERSION,
                                                   qrcodegen::QrCode::MAX_VERSION, -1, false);
        const int size = code.getSize();
        m_modules.assign(std::size_t(size), std::vector<bool>(std::size_t(size)));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                m_modules[std::size_t(y)][std::size_t(x)] = code.getModule(x, y);
    } catch (const qrcodegen::data_too_long&) {
        // Nothing is drawn for a text that no symbol can hold.
    }
    // Emitted after the matrix is filled, because moduleCount shares this signal and is read from
    // the matrix.
    emit textChanged();
    update();
}

void QrCode::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void QrCode::setBackground(const QColor& background) {
    if (background == m_background)
        return;
    m_background = background;
    emit backgroundChanged();
    update();
}

void QrCode::setQuietZone(qreal quietZone) {
    if (qFuzzyCompare(quietZone, m_quietZone))
        return;
    m_quietZone = quietZone;
    emit quietZoneChanged();
    update();
}

void QrCode::paint(QPainter* painter) {
    painter->fillRect(QRectF(0, 0, width(), height()), m_background);
    const int size = moduleCount();
    if (size == 0)
        return;
    // Whole-pixel modules, as large as fit beside a quiet zone of `quietZone` units and at least
    // 4 modules on each side.
    constexpr int minimumQuietModules = 4;
    const qreal side = std::min(width(), height());
    // The smaller of two limits wins. With side 200, quiet zone 10 and 21 modules, 180 / 21 gives
    // 8.57 and 200 / 29 gives 6.89, so step is 6 and the symbol is 126 wide.
    const int step = int(std::floor(std::min((side - 2 * m_quietZone) / size, side / (size + 2 * minimumQuietModules))));
    if (step < 1)
        return;
    // Rounded so that modules start on whole units; a width of 200 with a 126-wide symbol starts
    // at 37.
    const qreal originX = std::round((width() - size * step) / 2);
    const qreal originY = std::round((height() - size * step) / 2);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (m_modules[std::size_t(y)][std::size_t(x)])
                painter->drawRect(QRectF(originX + x * step, originY + y * step, step, step));
        }
    }
}
