#pragma once

#include "interval_plot_item.h"

// The scatter of the distribution view: one dot per sample, its index across and its interval up.
// The y scale spans the intervals that are not outliers; an outlier beyond it is drawn as a
// triangle at the edge it passes, in the outlier colour, so that one stall does not flatten the rest.
class IntervalScatterItem : public IntervalPlotItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit IntervalScatterItem(QQuickItem* parent = nullptr);

    // Where the dot of sample `index` (from 0) is drawn, and whether it lies beyond the y scale.
    Q_INVOKABLE QPointF dotPosition(int index) const;
    Q_INVOKABLE bool dotOffScale(int index) const;

protected:
    void paintData(QPainter* painter, const QRectF& area) override;
    [[nodiscard]] YAxis yAxis() const override;

private:
    [[nodiscard]] qreal xPosition(qsizetype index, const QRectF& area) const;
};
