/*
 * Keeps an XY series filled with a provider's chart points. A changed property or the end of QML
 * construction leads to rewire(), which drops the old connections and, once the element is
 * complete with both ends present, refills at once. In live mode the provider's signals then go
 * through schedule(), which folds them into one queued refresh().
 */
#include "pace_chart_feed.h"

#include "routes/gamepad_test/resolution/chart/chart_points.h"
#include "routes/gamepad_test/resolution/providers/resolution_provider.h"

#include <QXYSeries>

PaceChartFeed::PaceChartFeed(QObject* parent) : QObject(parent) {}

void PaceChartFeed::setProvider(ResolutionProvider* provider) {
    if (provider == m_provider)
        return;
    m_provider = provider;
    emit providerChanged();
    rewire();
}

void PaceChartFeed::setSeries(QObject* series) {
    if (series == m_series)
        return;
    m_series = series;
    emit seriesChanged();
    rewire();
}

void PaceChartFeed::setLive(bool live) {
    if (live == m_live)
        return;
    m_live = live;
    emit liveChanged();
    rewire();
}

void PaceChartFeed::componentComplete() {
    m_complete = true;
    rewire();
}

void PaceChartFeed::rewire() {
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (!m_complete || !m_provider || !qobject_cast<QXYSeries*>(m_series))
        return;

    if (m_live) {
        ResolutionProvider* p = m_provider;
        m_connections = {
            connect(p, &ResolutionProvider::receivedCountChanged, this, [this] { schedule(false); }),
            // A new table or another stick: every dot may differ.
            connect(p, &ResolutionProvider::testAxisChanged, this, [this] { schedule(true); }),
            connect(p->paceTable(), &QAbstractItemModel::modelReset, this, [this] { schedule(true); }),
        };
    }
    // The series may still hold points of an earlier provider or mode, so the first fill replaces
    // instead of appending.
    m_replaceAll = true;
    refresh();
}

void PaceChartFeed::schedule(bool replaceAll) {
    // A full replacement asked for while a refresh is queued sticks: later plain updates cannot
    // downgrade it.
    m_replaceAll = m_replaceAll || replaceAll;
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(this, &PaceChartFeed::refresh, Qt::QueuedConnection);
}

void PaceChartFeed::refresh() {
    m_pending = false;
    auto* series = qobject_cast<QXYSeries*>(m_series);
    if (!m_provider || !series)
        return;
    if (!m_live) {
        series->replace(allChartPoints(*m_provider));
        return;
    }

    const QList<QPointF> points = liveChartPoints(*m_provider);
    const qsizetype shown = series->count();
    // With 120 dots shown and 125 points due, only points 120 to 124 are appended; equal counts
    // change nothing unless a replacement is due.
    if (m_replaceAll || points.size() < shown)
        series->replace(points);
    else if (points.size() > shown)
        series->append(points.mid(shown));
    m_replaceAll = false;
}
