#pragma once

#include "history/histogram_overlay.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_distribution.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqml.h>

// The histograms of two report-rate runs in one chart (histogram_overlay.h): in each bin the first
// run's bar and the second run's beside it, each in its colour, the share of the run's intervals
// on the y axis, and a legend above naming each run by its title and, when it has any, the
// outliers left out. Painted whole whenever a run, the size or the look changes.
class HistogramOverlayItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PollrateDistribution* first READ first WRITE setFirst NOTIFY runsChanged)
    Q_PROPERTY(PollrateDistribution* second READ second WRITE setSecond NOTIFY runsChanged)
    Q_PROPERTY(QString firstTitle MEMBER m_firstTitle NOTIFY lookChanged)
    Q_PROPERTY(QString secondTitle MEMBER m_secondTitle NOTIFY lookChanged)
    Q_PROPERTY(QColor firstColor MEMBER m_firstColor NOTIFY lookChanged)
    Q_PROPERTY(QColor secondColor MEMBER m_secondColor NOTIFY lookChanged)
    Q_PROPERTY(QColor axisColor MEMBER m_axisColor NOTIFY lookChanged)
    Q_PROPERTY(QColor textColor MEMBER m_textColor NOTIFY lookChanged)
    Q_PROPERTY(QFont font MEMBER m_font NOTIFY lookChanged)
    Q_PROPERTY(QString xTitle MEMBER m_xTitle NOTIFY lookChanged)
    Q_PROPERTY(QString yTitle MEMBER m_yTitle NOTIFY lookChanged)
    // "%1 outliers left out" style text of the legend, %1 the count; "" to leave it out.
    Q_PROPERTY(QString outliersLeftOut MEMBER m_outliersLeftOut NOTIFY lookChanged)
    Q_PROPERTY(int binCount READ binCount NOTIFY runsChanged)
public:
    explicit HistogramOverlayItem(QQuickItem* parent = nullptr);

    [[nodiscard]] PollrateDistribution* first() const { return m_first; }
    [[nodiscard]] PollrateDistribution* second() const { return m_second; }
    void setFirst(PollrateDistribution* run);
    void setSecond(PollrateDistribution* run);
    [[nodiscard]] int binCount() const { return m_overlay.binCount(); }

    // The bars as drawn, for checks: run 0 or 1, bin `bin`; an empty rectangle for an empty bin.
    Q_INVOKABLE QRectF barRect(int run, int bin) const;
    // The legend's text for run 0 or 1 as drawn (elided to its room).
    Q_INVOKABLE QString legendText(int run) const;

    void paint(QPainter* painter) override;

signals:
    void runsChanged();
    void lookChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void watch(QPointer<PollrateDistribution>& slot, QMetaObject::Connection& connection, PollrateDistribution* run);
    void rebuild();
    [[nodiscard]] QRectF plotArea() const;
    [[nodiscard]] double yTop() const;
    [[nodiscard]] QString legendLine(int run) const;

    QPointer<PollrateDistribution> m_first;
    QPointer<PollrateDistribution> m_second;
    QMetaObject::Connection m_firstChanged;
    QMetaObject::Connection m_secondChanged;
    HistogramOverlay m_overlay;
    QString m_firstTitle;
    QString m_secondTitle;
    QColor m_firstColor = Qt::darkBlue;
    QColor m_secondColor = Qt::darkRed;
    QColor m_axisColor = Qt::gray;
    QColor m_textColor = Qt::black;
    QFont m_font;
    QString m_xTitle;
    QString m_yTitle;
    QString m_outliersLeftOut;
};
