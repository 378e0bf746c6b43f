#pragma once

#include "routes/gamepad_test/stick_check/providers/stick_check_provider.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <array>

// The live square plot of one stick, drawn into the scene graph from C++: the axes and the ideal
// circle (full scale), the trace of the last seconds and the present position, and what the
// measurement of its mode shows: for the range, while it runs, the coverage (each sector reached,
// filled out to the largest radius reached in it: the sectors the counter counts) with its
// outline; for the dead zones, the direction asked for (a guide out to the edge, filled as far as
// the stick is out along it) and, for each push that counted, the point where the output left 0.
//
// It redraws once per frame at most, however often the stick reports: the holder's pending()
// asks for a polish, and the polish, which runs once per frame, publishes the holder's figures and
// copies what the plot draws. While the trace still holds young positions the plot keeps asking
// for frames, so the trace fades out after the stick stops.
class StickPlot : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StickCheckProvider* provider READ provider WRITE setProvider NOTIFY providerChanged)
    // 0 the left stick, 1 the right one.
    Q_PROPERTY(int stick READ stick WRITE setStick NOTIFY stickChanged)
    // What it draws besides the stick: 0 the range coverage, 1 the dead zones, 2 nothing more.
    Q_PROPERTY(int mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(QColor axisColor MEMBER m_axisColor WRITE setAxisColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor circleColor MEMBER m_circleColor WRITE setCircleColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor coverageColor MEMBER m_coverageColor WRITE setCoverageColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor outlineColor MEMBER m_outlineColor WRITE setOutlineColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor traceColor MEMBER m_traceColor WRITE setTraceColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor dotColor MEMBER m_dotColor WRITE setDotColor NOTIFY colorsChanged)
    // What the latest polish took for drawing: trace positions, the sectors drawn as covered (with
    // their outline), and how many polishes there were.
    Q_PROPERTY(int tracePoints READ tracePoints NOTIFY drawn)
    Q_PROPERTY(int outlineSectors READ outlineSectors NOTIFY drawn)
    Q_PROPERTY(int coveredSectors READ outlineSectors NOTIFY drawn)
    // Dead-zone mode: the points drawn where pushes left 0, and the direction of the guide (-1 none).
    Q_PROPERTY(int leavePoints READ leavePoints NOTIFY drawn)
    Q_PROPERTY(int guideDirection READ guideDirection NOTIFY drawn)
    Q_PROPERTY(int polishes READ polishes NOTIFY drawn)

public:
    explicit StickPlot(QQuickItem* parent = nullptr);

    [[nodiscard]] StickCheckProvider* provider() const { return m_provider; }
    void setProvider(StickCheckProvider* provider);
    [[nodiscard]] int stick() const { return m_stick; }
    void setStick(int stick);
    [[nodiscard]] int mode() const { return m_mode; }
    void setMode(int mode);
    void setAxisColor(const QColor& c) { setColor(m_axisColor, c); }
    void setCircleColor(const QColor& c) { setColor(m_circleColor, c); }
    void setCoverageColor(const QColor& c) { setColor(m_coverageColor, c); }
    void setOutlineColor(const QColor& c) { setColor(m_outlineColor, c); }
    void setTraceColor(const QColor& c) { setColor(m_traceColor, c); }
    void setDotColor(const QColor& c) { setColor(m_dotColor, c); }

    [[nodiscard]] int tracePoints() const { return int(m_trace.size()); }
    [[nodiscard]] int outlineSectors() const;
    [[nodiscard]] int leavePoints() const { return int(m_leaves.size()); }
    [[nodiscard]] int guideDirection() const { return m_guide; }
    [[nodiscard]] int polishes() const { return m_polishes; }

signals:
    void providerChanged();
    void stickChanged();
    void modeChanged();
    void colorsChanged();
    void drawn();

protected:
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void setColor(QColor& member, const QColor& c);
    void onFrame();
    [[nodiscard]] StickCheckStick* currentStick() const;

    QPointer<StickCheckProvider> m_provider;
    int m_stick = 0;
    int m_mode = 0;
    QMetaObject::Connection m_pendingConnection;
    QMetaObject::Connection m_frameConnection;

    QColor m_axisColor = Qt::gray;
    QColor m_circleColor = Qt::gray;
    QColor m_coverageColor = Qt::lightGray;
    QColor m_outlineColor = Qt::blue;
    QColor m_traceColor = Qt::blue;
    QColor m_dotColor = Qt::blue;

    // Copied on the UI thread in updatePolish, read by updatePaintNode while that thread waits.
    stick::Position m_position;
    QList<stick::Position> m_trace;
    std::array<double, stick::kSectors> m_sectors{};
    bool m_rangeActive = false;
    QList<stick::Position> m_leaves;
    int m_guide = -1;
    double m_guideProgress = 0;
    bool m_staticDirty = true; // size or colours changed: axes and circle are built again
    int m_polishes = 0;
};
