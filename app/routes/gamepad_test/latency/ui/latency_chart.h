#pragma once

#include "routes/gamepad_test/latency/providers/latency_provider.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqml.h>

// The latency page's two charts, painted whole from the holder's last result: the histogram of
// the press latencies (filled) with the releases' (outlined) over the same bins, or the scatter
// of each press's latency against its phase in the pad's report interval, where the polling share
// shows as a slope of one interval from phase 0 to 1. A self-test draws its line's delays.
class LatencyChart : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LatencyProvider* provider READ provider WRITE setProvider NOTIFY providerChanged)
    // false: the histogram; true: the scatter.
    Q_PROPERTY(bool scatter MEMBER m_scatter NOTIFY lookChanged)
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY lookChanged)
    Q_PROPERTY(QColor secondColor MEMBER m_secondColor NOTIFY lookChanged)
    Q_PROPERTY(QColor axisColor MEMBER m_axisColor NOTIFY lookChanged)
    Q_PROPERTY(QColor textColor MEMBER m_textColor NOTIFY lookChanged)
    Q_PROPERTY(QFont font MEMBER m_font NOTIFY lookChanged)
    Q_PROPERTY(QString xTitle MEMBER m_xTitle NOTIFY lookChanged)
    Q_PROPERTY(QString yTitle MEMBER m_yTitle NOTIFY lookChanged)
    // Written across the plot when there is nothing to draw.
    Q_PROPERTY(QString emptyText MEMBER m_emptyText NOTIFY lookChanged)

public:
    explicit LatencyChart(QQuickItem* parent = nullptr);

    [[nodiscard]] LatencyProvider* provider() const { return m_provider; }
    void setProvider(LatencyProvider* provider);

    // What is drawn, for checks: the histogram's bins with anything in them, the scatter's dots.
    Q_INVOKABLE int barCount() const;
    Q_INVOKABLE int dotCount() const;

    void paint(QPainter* painter) override;

signals:
    void providerChanged();
    void lookChanged();

private:
    struct Bins {
        double from = 0, width = 1;
        QList<int> press, release;
        int largest = 0;
    };
    [[nodiscard]] Bins bins() const;
    [[nodiscard]] QList<QPointF> dots() const; // (phase, ms)
    void paintHistogram(QPainter* painter, const QRectF& area);
    void paintScatter(QPainter* painter, const QRectF& area);
    void paintFrame(QPainter* painter, const QRectF& area, double xFrom, double xTo, double yFrom, double yTo);

    QPointer<LatencyProvider> m_provider;
    bool m_scatter = false;
    QColor m_color = Qt::darkBlue;
    QColor m_secondColor = Qt::darkGray;
    QColor m_axisColor = Qt::gray;
    QColor m_textColor = Qt::black;
    QFont m_font;
    QString m_xTitle;
    QString m_yTitle;
    QString m_emptyText;
};
