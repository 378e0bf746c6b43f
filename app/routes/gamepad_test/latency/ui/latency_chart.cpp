#include "latency_chart.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBins = 40;

// A "nice" step (1, 2 or 5 times a power of ten) for about `count` labels over `span`.
double niceStep(double span, int count) {
    if (span <= 0)
        return 1;
    const double raw = span / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (raw <= m * power)
            return m * power;
    }
    return 10 * power;
}

// The body of a distribution: the quartiles widened by `iqrs` interquartile ranges (at least a
// little), within the values' own range. Values beyond are drawn at its edges.
std::pair<double, double> body(QList<double> values, double iqrs) {
    std::sort(values.begin(), values.end());
    const auto at = [&values](double p) { return values[qsizetype(double(values.size() - 1) * p)]; };
    const double q1 = at(0.25), q3 = at(0.75);
    const double spread = std::max(q3 - q1, 0.02);
    return {std::max(values.front(), q1 - iqrs * spread), std::min(values.back(), q3 + iqrs * spread)};
}

QString label(double v, double step) {
    const int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step)));
    return QString::number(v, 'f', std::min(decimals, 3));
}

} // namespace

LatencyChart::LatencyChart(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(this, &LatencyChart::lookChanged, this, [this] { update(); });
}

void LatencyChart::setProvider(LatencyProvider* provider) {
    if (provider == m_provider)
        return;
    if (m_provider)
        m_provider->disconnect(this);
    m_provider = provider;
    if (m_provider)
        connect(m_provider, &LatencyProvider::resultChanged, this, [this] { update(); });
    emit providerChanged();
    update();
}

LatencyChart::Bins LatencyChart::bins() const {
    Bins b;
    if (!m_provider || !m_provider->hasResult())
        return b;
    const LatencyOutcome& out = m_provider->outcome();
    const QList<double> press = out.selfTest ? out.serialMs : out.pressMs;
    const QList<double> release = out.selfTest ? QList<double>{} : out.releaseMs;
    const QList<double> all = press + release;
    if (all.isEmpty())
        return b;
    // The body of the distribution; a stall's few far latencies go into the end bins.
    const auto [lo, hi] = body(all, 3.0);
    b.from = lo;
    b.width = hi > lo ? (hi - lo) / kBins : 0.01;
    b.press = QList<int>(kBins, 0);
    b.release = QList<int>(kBins, 0);
    const auto binOf = [&b](double v) { return std::clamp(int((v - b.from) / b.width), 0, kBins - 1); };
    for (double v : press)
        ++b.press[binOf(v)];
    for (double v : release)
        ++b.release[binOf(v)];
    for (int i = 0; i < kBins; ++i)
        b.largest = std::max({b.largest, b.press[i], b.release[i]});
    return b;
}

QList<QPointF> LatencyChart::dots() const {
    QList<QPointF> points;
    if (!m_provider || !m_provider->hasResult())
        return points;
    for (const LatencySample& s : m_provider->outcome().samples) {
        if (s.press == Verdict::timed && s.pressPhase >= 0)
            points << QPointF(s.pressPhase, s.pressMs);
    }
    return points;
}

int LatencyChart::barCount() const {
    const Bins b = bins();
    int n = 0;
    for (int i = 0; i < b.press.size(); ++i)
        n += b.press[i] > 0 || b.release[i] > 0 ? 1 : 0;
    return n;
}

int LatencyChart::dotCount() const {
    return int(dots().size());
}

void LatencyChart::paint(QPainter* painter) {
    painter->setFont(m_font);
    const QFontMetricsF fm(m_font);
    // Room for the y labels and title at the left, the x labels and title below.
    const QRectF area(fm.height() + fm.horizontalAdvance(QStringLiteral("00.00")) + 10, 6,
                      width() - fm.height() - fm.horizontalAdvance(QStringLiteral("00.00")) - 18,
                      height() - 2 * fm.height() - 16);
    if (area.width() < 20 || area.height() < 20)
        return;
    if (m_scatter)
        paintScatter(painter, area);
    else
        paintHistogram(painter, area);
}

void LatencyChart::paintFrame(QPainter* painter, const QRectF& area, double xFrom, double xTo, double yFrom,
                              double yTo) {
    const QFontMetricsF fm(m_font);
    painter->setPen(QPen(m_axisColor, 1));
    painter->drawLine(area.bottomLeft(), area.bottomRight());
    painter->drawLine(area.bottomLeft(), area.topLeft());
    painter->setPen(m_textColor);
    const double xStep = niceStep(xTo - xFrom, 5);
    for (double x = std::ceil(xFrom / xStep) * xStep; x <= xTo + 1e-9; x += xStep) {
        const double px = area.left() + (x - xFrom) / (xTo - xFrom) * area.width();
        const QString text = label(x, xStep);
        painter->drawText(QRectF(px - 40, area.bottom() + 3, 80, fm.height()), Qt::AlignHCenter | Qt::AlignTop, text);
    }
    const double yStep = niceStep(yTo - yFrom, 4);
    for (double y = std::ceil(yFrom / yStep) * yStep; y <= yTo + 1e-9; y += yStep) {
        const double py = area.bottom() - (y - yFrom) / (yTo - yFrom) * area.height();
        painter->drawText(QRectF(0, py - fm.height() / 2, area.left() - 4, fm.height()),
                          Qt::AlignRight | Qt::AlignVCenter, label(y, yStep));
    }
    painter->drawText(QRectF(area.left(), area.bottom() + fm.height() + 4, area.width(), fm.height()), Qt::AlignHCenter,
                      m_xTitle);
    painter->save();
    painter->translate(0, area.center().y());
    painter->rotate(-90);
    painter->drawText(QRectF(-area.height() / 2, 0, area.height(), fm.height()), Qt::AlignHCenter, m_yTitle);
    painter->restore();
}

void LatencyChart::paintHistogram(QPainter* painter, const QRectF& area) {
    const Bins b = bins();
    if (b.largest == 0) {
        paintFrame(painter, area, 0, 1, 0, 1);
        return;
    }
    const double xTo = b.from + b.width * kBins;
    paintFrame(painter, area, b.from, xTo, 0, b.largest);
    const double w = area.width() / kBins;
    for (int i = 0; i < kBins; ++i) {
        const double x = area.left() + i * w;
        const double hp = double(b.press[i]) / b.largest * area.height();
        const double hr = double(b.release[i]) / b.largest * area.height();
        painter->fillRect(QRectF(x + 1, area.bottom() - hp, w - 2, hp), m_color);
        if (hr > 0) {
            painter->setPen(QPen(m_secondColor, 1.5));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(QRectF(x + 1, area.bottom() - hr, w - 2, hr));
        }
    }
}

void LatencyChart::paintScatter(QPainter* painter, const QRectF& area) {
    const QList<QPointF> points = dots();
    if (points.isEmpty()) {
        paintFrame(painter, area, 0, 1, 0, 1);
        painter->setPen(m_textColor);
        painter->drawText(area.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, m_emptyText);
        return;
    }
    QList<double> ys;
    for (const QPointF& p : points)
        ys << p.y();
    const auto [lo, hi] = body(ys, 1.5);
    const double pad = std::max((hi - lo) * 0.05, 0.01);
    const double yFrom = lo - pad, yTo = hi + pad;
    paintFrame(painter, area, 0, 1, yFrom, yTo);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    for (const QPointF& p : points) {
        const double y = std::clamp(p.y(), yFrom, yTo);
        const QPointF at(area.left() + p.x() * area.width(),
                         area.bottom() - (y - yFrom) / (yTo - yFrom) * area.height());
        painter->drawEllipse(at, 2.2, 2.2);
    }
}
