#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A QR code of `text` (error-correction level L, the smallest version that holds it), drawn as
// square modules in `color` on an opaque `background` that fills the item. The quiet zone around
// the symbol is `quietZone` units and never less than 4 modules, as scanners need; modules are
// whole pixels wide and the symbol is centred. Scanners want dark modules on a light ground: keep
// `color` dark and `background` light in every theme.
class QrCode : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor background READ background WRITE setBackground NOTIFY backgroundChanged)
    Q_PROPERTY(qreal quietZone READ quietZone WRITE setQuietZone NOTIFY quietZoneChanged)
    // Modules per side of the current symbol; 0 when the text cannot be encoded.
    Q_PROPERTY(int moduleCount READ moduleCount NOTIFY textChanged)
public:
    explicit QrCode(QQuickItem* parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString& text);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor& color);
    [[nodiscard]] QColor background() const { return m_background; }
    void setBackground(const QColor& background);
    [[nodiscard]] qreal quietZone() const { return m_quietZone; }
    void setQuietZone(qreal quietZone);
    [[nodiscard]] int moduleCount() const { return int(m_modules.size()); }

    void paint(QPainter* painter) override;

signals:
    void textChanged();
    void colorChanged();
    void backgroundChanged();
    void quietZoneChanged();

private:
    QString m_text;
    QColor m_color = Qt::black;
    QColor m_background = Qt::white;
    qreal m_quietZone = 10;
    std::vector<std::vector<bool>> m_modules;
};
