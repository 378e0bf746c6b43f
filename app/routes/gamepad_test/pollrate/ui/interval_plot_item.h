#pragma once

#include "routes/gamepad_test/pollrate/providers/pollrate_distribution.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqml.h>

// What the two charts of the distribution view share: the distribution they draw, the colours
// and font they take from the theme, the axis titles, and the frame of axes, labels and titles
// around the plot area. Each chart draws its whole picture in one paint, whatever the number of
// samples, and only when its distribution, its size or its look changes.
class IntervalPlotItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(PollrateDistribution* distribution READ distribution WRITE setDistribution NOTIFY distributionChanged)
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY lookChanged)
    Q_PROPERTY(QColor outlierColor MEMBER m_outlierColor NOTIFY lookChanged)
    Q_PROPERTY(QColor axisColor MEMBER m_axisColor NOTIFY lookChanged)
    Q_PROPERTY(QColor textColor MEMBER m_textColor NOTIFY lookChanged)
    Q_PROPERTY(QFont font MEMBER m_font NOTIFY lookChanged)
    Q_PROPERTY(QString xTitle MEMBER m_xTitle NOTIFY lookChanged)
    Q_PROPERTY(QString yTitle MEMBER m_yTitle NOTIFY lookChanged)
    // Where the data is drawn, in item coordinates (inside the axes).
    Q_PROPERTY(QRectF plotArea READ plotArea NOTIFY layoutChanged)

public:
    explicit IntervalPlotItem(QQuickItem* parent = nullptr);
    // A label text for `value` with as many decimals as the step between labels needs.
    [[nodiscard]] static QString tickText(double value, double step);

    [[nodiscard]] PollrateDistribution* distribution() const { return m_distribution; }
    void setDistribution(PollrateDistribution* distribution);
    [[nodiscard]] QRectF plotArea() const;

    void paint(QPainter* painter) override;

signals:
    void distributionChanged();
    void lookChanged();
    void layoutChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

    // Draws the data inside plotArea(), its own x labels included; the frame is drawn around it.
    virtual void paintData(QPainter* painter, const QRectF& area) = 0;

    // The y axis: its range and labels, set by the chart before each paint.
    struct YAxis {
        double min = 0.0;
        double max = 1.0;
        QList<double> ticks;
    };
    [[nodiscard]] virtual YAxis yAxis() const = 0;

    [[nodiscard]] double yPosition(const YAxis& axis, double value, const QRectF& area) const;
    // An x label with its tick mark, unless it would touch a label already drawn in this paint
    // (the ones drawn first win); returns whether it was drawn.
    bool paintXTick(QPainter* painter, const QRectF& area, double x, const QString& text);

    [[nodiscard]] const QColor& color() const { return m_color; }
    [[nodiscard]] const QColor& outlierColor() const { return m_outlierColor; }
    [[nodiscard]] const QColor& axisColor() const { return m_axisColor; }
    [[nodiscard]] const QColor& textColor() const { return m_textColor; }
    [[nodiscard]] const QFont& labelFont() const { return m_font; }
    [[nodiscard]] bool hasData() const { return m_distribution && m_distribution->ready(); }

    static constexpr qreal kTickLength = 4;

private:
    QPointer<PollrateDistribution> m_distribution;
    QMetaObject::Connection m_changed;
    QColor m_color = Qt::darkBlue;
    QColor m_outlierColor = Qt::red;
    QColor m_axisColor = Qt::gray;
    QColor m_textColor = Qt::black;
    QFont m_font;
    QString m_xTitle;
    QString m_yTitle;
    // The x labels drawn in the current paint, as left and right ends.
    QList<std::pair<qreal, qreal>> m_xLabels;
};
