#include "stick_plot.h"

#include <QQuickWindow>
#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Children of the plot's root node, bottom to top.
enum Layer {
    coverageLayer,
    axesLayer,
    circleLayer,
    guideLayer,
    outlineLayer,
    leavesLayer,
    traceLayer,
    dotLayer,
    layerCount
};

constexpr float kThin = 1.0f;
constexpr float kOutline = 2.0f;
constexpr float kTrace = 1.5f;
constexpr float kDotRadius = 5.0f;
constexpr float kLeaveRadius = 3.5f;
constexpr float kGuide = 6.0f;
constexpr int kCircleSegments = 144;
constexpr int kArcSegments = 4; // per 10° sector

QSGGeometryNode* makeNode() {
    auto* node = new QSGGeometryNode;
    auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 0);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    node->setGeometry(geometry);
    node->setMaterial(new QSGFlatColorMaterial);
    node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    return node;
}

// Triangles, six vertices for every quad or pair of triangles, written into a node's geometry.
class Triangles {
public:
    void line(QPointF a, QPointF b, float width) {
        const QPointF d = b - a;
        const double length = std::hypot(d.x(), d.y());
        if (length <= 0)
            return;
        const QPointF n(-d.y() / length * width / 2, d.x() / length * width / 2);
        quad(a + n, b + n, b - n, a - n);
    }
    void quad(QPointF p, QPointF q, QPointF r, QPointF s) {
        triangle(p, q, r);
        triangle(p, r, s);
    }
    void triangle(QPointF a, QPointF b, QPointF c) { points_ << a << b << c; }
    void disc(QPointF centre, float radius) {
        constexpr int kSteps = 16;
        for (int i = 0; i < kSteps; ++i) {
            const double a = 2 * std::numbers::pi * i / kSteps;
            const double b = 2 * std::numbers::pi * (i + 1) / kSteps;
            triangle(centre, centre + QPointF(std::cos(a), std::sin(a)) * radius,
                     centre + QPointF(std::cos(b), std::sin(b)) * radius);
        }
    }
    void writeTo(QSGGeometryNode* node, const QColor& color) const {
        QSGGeometry* geometry = node->geometry();
        geometry->allocate(int(points_.size()));
        QSGGeometry::Point2D* v = geometry->vertexDataAsPoint2D();
        for (const QPointF& p : points_)
            (v++)->set(float(p.x()), float(p.y()));
        node->markDirty(QSGNode::DirtyGeometry);
        auto* material = static_cast<QSGFlatColorMaterial*>(node->material());
        if (material->color() != color) {
            material->setColor(color);
            node->markDirty(QSGNode::DirtyMaterial);
        }
    }

private:
    QList<QPointF> points_;
};

} // namespace

StickPlot::StickPlot(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
    m_sectors.fill(-1.0);
}

void StickPlot::setProvider(StickCheckProvider* provider) {
    if (m_provider == provider)
        return;
    disconnect(m_pendingConnection);
    m_provider = provider;
    if (m_provider)
        m_pendingConnection = connect(m_provider, &StickCheckProvider::pending, this, [this] {
            if (isVisible())
                polish();
        });
    polish();
    emit providerChanged();
}

void StickPlot::setStick(int stick) {
    if (m_stick == stick)
        return;
    m_stick = stick;
    polish();
    emit stickChanged();
}

void StickPlot::setMode(int mode) {
    if (m_mode == mode)
        return;
    m_mode = mode;
    polish();
    emit modeChanged();
}

void StickPlot::setColor(QColor& member, const QColor& c) {
    if (member == c)
        return;
    member = c;
    m_staticDirty = true;
    update();
    emit colorsChanged();
}

StickCheckStick* StickPlot::currentStick() const {
    if (!m_provider)
        return nullptr;
    return m_stick == 1 ? m_provider->right() : m_provider->left();
}

int StickPlot::outlineSectors() const {
    if (!m_rangeActive)
        return 0;
    int reached = 0;
    for (double r : m_sectors)
        reached += r >= 0 ? 1 : 0;
    return reached;
}

void StickPlot::itemChange(ItemChange change, const ItemChangeData& data) {
    // A plot of a section not shown draws nothing until it is shown again.
    if (change == ItemVisibleHasChanged && data.boolValue)
        polish();
    if (change == ItemSceneChange) {
        disconnect(m_frameConnection);
        if (data.window)
            m_frameConnection = connect(data.window, &QQuickWindow::afterAnimating, this, &StickPlot::onFrame);
    }
    QQuickItem::itemChange(change, data);
}

void StickPlot::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    m_staticDirty = true;
    update();
}

// Every frame: a trace that still holds young positions must age, though nothing reports.
void StickPlot::onFrame() {
    const StickCheckStick* s = currentStick();
    if (s && isVisible() && (!m_trace.isEmpty() || s->dirty()))
        polish();
}

void StickPlot::updatePolish() {
    StickCheckStick* s = currentStick();
    if (!s)
        return;
    m_provider->publish();
    const qint64 now = m_provider->nowMs();
    m_position = s->position();
    m_trace = s->trace(now);
    m_rangeActive = m_mode == 0 && s->rangeState() != 0;
    m_sectors = s->range().sectorRadii();
    m_leaves.clear();
    m_guide = -1;
    if (m_mode == 1) {
        for (const auto& push : s->deadZone()->sweep().pushes())
            if (push)
                m_leaves << push->leave;
        m_guide = s->deadZone()->direction();
        m_guideProgress = s->deadZone()->progress();
    }
    ++m_polishes;
    update();
    emit drawn();
}

QSGNode* StickPlot::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    QSGNode* root = old;
    if (!root) {
        root = new QSGNode;
        for (int i = 0; i < layerCount; ++i)
            root->appendChildNode(makeNode());
        m_staticDirty = true;
    }
    const auto layer = [root](Layer l) { return static_cast<QSGGeometryNode*>(root->childAtIndex(l)); };

    // Full scale on each axis fills the square, less room for the dot.
    const double half = std::min(width(), height()) / 2;
    const QPointF centre(width() / 2, height() / 2);
    const double scale = std::max(1.0, half - kDotRadius);
    const auto at = [&](double x, double y) { return centre + QPointF(x * scale, -y * scale); };
    const auto polar = [&](double r, double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        return at(r * std::cos(a), r * std::sin(a));
    };

    if (m_staticDirty) {
        Triangles axes;
        axes.line(at(-1, 0), at(1, 0), kThin);
        axes.line(at(0, -1), at(0, 1), kThin);
        axes.writeTo(layer(axesLayer), m_axisColor);
        Triangles circle;
        for (int i = 0; i < kCircleSegments; ++i)
            circle.line(polar(1, 360.0 * i / kCircleSegments), polar(1, 360.0 * (i + 1) / kCircleSegments), kThin);
        circle.writeTo(layer(circleLayer), m_circleColor);
        m_staticDirty = false;
    }

    // The coverage is the sectors the counter counts, each filled out to the largest radius
    // reached in it; a sector not reached is left empty.
    Triangles coverage;
    Triangles outline;
    if (m_rangeActive) {
        for (int i = 0; i < stick::kSectors; ++i) {
            const double from = i * stick::kSectorDegrees;
            const double r = m_sectors[std::size_t(i)];
            if (r < 0)
                continue;
            for (int k = 0; k < kArcSegments; ++k) {
                const double a = from + stick::kSectorDegrees * k / kArcSegments;
                const double b = from + stick::kSectorDegrees * (k + 1) / kArcSegments;
                coverage.triangle(centre, polar(r, a), polar(r, b));
                outline.line(polar(r, a), polar(r, b), kOutline);
            }
            // A step to the next sector's radius where both are reached.
            const double next = m_sectors[std::size_t((i + 1) % stick::kSectors)];
            if (r >= 0 && next >= 0)
                outline.line(polar(r, from + stick::kSectorDegrees), polar(next, from + stick::kSectorDegrees),
                             kOutline);
        }
    }
    coverage.writeTo(layer(coverageLayer), m_coverageColor);
    outline.writeTo(layer(outlineLayer), m_outlineColor);

    // The guide: a band from the centre to the edge in the direction asked for, filled as far as
    // the stick is out along it.
    Triangles guide;
    if (m_guide >= 0) {
        const double degrees = stick::directionDegrees(m_guide);
        guide.line(polar(0, degrees), polar(1, degrees), kThin * 2);
        guide.line(polar(0, degrees), polar(std::clamp(m_guideProgress, 0.0, 1.0), degrees), kGuide);
    }
    QColor guideColor = m_outlineColor;
    guideColor.setAlpha(110);
    guide.writeTo(layer(guideLayer), guideColor);
    Triangles leaves;
    for (const stick::Position& p : m_leaves)
        leaves.disc(at(p.x, p.y), kLeaveRadius);
    leaves.writeTo(layer(leavesLayer), m_outlineColor);

    Triangles trace;
    for (qsizetype i = 1; i < m_trace.size(); ++i)
        trace.line(at(m_trace[i - 1].x, m_trace[i - 1].y), at(m_trace[i].x, m_trace[i].y), kTrace);
    trace.writeTo(layer(traceLayer), m_traceColor);

    Triangles dot;
    dot.disc(at(m_position.x, m_position.y), kDotRadius);
    dot.writeTo(layer(dotLayer), m_dotColor);
    return root;
}
