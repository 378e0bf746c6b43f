#pragma once

#include "interval_plot_item.h"

// The histogram of the distribution view: one bar per bin of the run's IntervalHistogram, the
// regular bins side by side over their own scale of milliseconds, an outlier bin (in the outlier
// colour) at either end beyond a break of the axis, labelled with the range of its intervals.
class IntervalHistogramItem : public IntervalPlotItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit IntervalHistogramItem(QQuickItem* parent = nullptr);

    // The bars as drawn, for checks: their number, and the rectangle and colour role of one.
    Q_INVOKABLE int barCount() const;
    Q_INVOKABLE QRectF barRect(int bin) const;
    Q_INVOKABLE bool barIsOutlier(int bin) const;

protected:
    void paintData(QPainter* painter, const QRectF& area) override;
    [[nodiscard]] YAxis yAxis() const override;

private:
    // The horizontal slots: where each bin's bar goes, and where the regular bins start and end.
    struct Layout {
        QList<QRectF> bars;
        qreal regularLeft = 0;
        qreal regularRight = 0;
        QList<qreal> breaks; // x of the axis breaks
    };
    [[nodiscard]] Layout layout(const QRectF& area) const;
};
