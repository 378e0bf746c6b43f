#pragma once

#include "routes/gamepad_test/resolution/providers/resolution_provider.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>
#include <QtQml/qqmlparserstatus.h>

// Keeps the scatter series of a pace chart filled from the page's holder, in C++: handing the
// points over one by one from QML would cost a second per thousand dots.
//
// Live (the small chart): the series follows every accepted line, one dot per entry from 1 to the
// latest, and a reset empties it. New lines are appended in one batch per pass of the event loop;
// only a reset or a shrinking run replaces the whole list.
// Not live (the large chart): the series takes every entry from 1 on, once, when the feed is
// complete; later lines do not reach it.
class PaceChartFeed : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(ResolutionProvider* provider READ provider WRITE setProvider NOTIFY providerChanged)
    // A QXYSeries (ScatterSeries in QML); anything else is ignored.
    Q_PROPERTY(QObject* series READ series WRITE setSeries NOTIFY seriesChanged)
    Q_PROPERTY(bool live READ live WRITE setLive NOTIFY liveChanged)

public:
    explicit PaceChartFeed(QObject* parent = nullptr);

    [[nodiscard]] ResolutionProvider* provider() const { return m_provider; }
    void setProvider(ResolutionProvider* provider);
    [[nodiscard]] QObject* series() const { return m_series; }
    void setSeries(QObject* series);
    [[nodiscard]] bool live() const { return m_live; }
    void setLive(bool live);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void providerChanged();
    void seriesChanged();
    void liveChanged();

private:
    void rewire();
    void schedule(bool replaceAll);
    void refresh();

    QPointer<ResolutionProvider> m_provider;
    QPointer<QObject> m_series;
    bool m_live = true;
    bool m_complete = false;
    bool m_pending = false;
    bool m_replaceAll = true;
    QList<QMetaObject::Connection> m_connections;
};
