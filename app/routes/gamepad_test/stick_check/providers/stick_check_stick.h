#pragma once

#include "routes/gamepad_test/stick_check/models/stick_figures.h"
#include "routes/gamepad_test/stick_check/providers/stick_dead_zone.h"
#include "routes/gamepad_test/stick_check/providers/stick_snapback.h"

#include <QList>
#include <QObject>

#include <optional>

#include <vector>

// One stick of the stick check page: where it is, the trace of its last moves, and its
// measurements, each begun and reset on its own: the centre (drift while released), the range
// (sectors, circularity and axis extremes while turned along the edge), the dead zones (guided
// slow pushes) and snapback (let go from the edge).
//
// The figures notify at most once per frame: take() only marks the stick as changed, and its
// holder's publish() (run by the views once per frame) emits figuresChanged.
class StickCheckStick : public QObject {
    Q_OBJECT
    // 0 not begun, 1 running, 2 done (centre) or complete (range).
    Q_PROPERTY(int centreState READ centreState NOTIFY figuresChanged)
    Q_PROPERTY(int rangeState READ rangeState NOTIFY figuresChanged)
    // Distances from the centre in % of full scale, and whether the largest lies within the limit.
    Q_PROPERTY(double driftMean READ driftMean NOTIFY figuresChanged)
    Q_PROPERTY(double driftMax READ driftMax NOTIFY figuresChanged)
    Q_PROPERTY(bool driftOk READ driftOk NOTIFY figuresChanged)
    Q_PROPERTY(double driftLimit READ driftLimit CONSTANT)
    Q_PROPERTY(int sectorsReached READ sectorsReached NOTIFY figuresChanged)
    Q_PROPERTY(int sectorCount READ sectorCount CONSTANT)
    Q_PROPERTY(double turns READ turns NOTIFY figuresChanged)
    // Circularity error in %, ours and by the 48-bin convention; negative while a sector is missing.
    Q_PROPERTY(double circularityError READ circularityError NOTIFY figuresChanged)
    Q_PROPERTY(double circularity48 READ circularity48 NOTIFY figuresChanged)
    // The outer dead zone along the edge: sectors whose largest radius is at full scale, and the
    // smallest largest radius of a reached sector in % of full scale (negative: none reached).
    Q_PROPERTY(int fullScaleSectors READ fullScaleSectors NOTIFY figuresChanged)
    Q_PROPERTY(double lowestSector READ lowestSector NOTIFY figuresChanged)
    // Axis extremes of the range measurement in % of full scale (Y up).
    Q_PROPERTY(double minX READ minX NOTIFY figuresChanged)
    Q_PROPERTY(double maxX READ maxX NOTIFY figuresChanged)
    Q_PROPERTY(double minY READ minY NOTIFY figuresChanged)
    Q_PROPERTY(double maxY READ maxY NOTIFY figuresChanged)
    Q_PROPERTY(StickDeadZone* deadZone READ deadZone CONSTANT)
    Q_PROPERTY(StickSnapback* snapback READ snapback CONSTANT)
    // The present position, normalised (-1..1, Y up).
    Q_PROPERTY(double x READ x NOTIFY figuresChanged)
    Q_PROPERTY(double y READ y NOTIFY figuresChanged)

public:
    // How far back the trace reaches.
    static constexpr qint64 kTraceMs = 2000;

    explicit StickCheckStick(QObject* parent = nullptr);

    [[nodiscard]] int centreState() const;
    [[nodiscard]] int rangeState() const;
    [[nodiscard]] double driftMean() const { return centreState() ? centre_.meanPercent() : 0.0; }
    [[nodiscard]] double driftMax() const { return centreState() ? centre_.maxPercent() : 0.0; }
    [[nodiscard]] bool driftOk() const { return centre_.withinLimit(); }
    [[nodiscard]] static double driftLimit() { return stick::kDriftLimitPercent; }
    [[nodiscard]] int sectorsReached() const { return range_.sectorsReached(); }
    [[nodiscard]] static int sectorCount() { return stick::kSectors; }
    [[nodiscard]] double turns() const { return range_.turns(); }
    [[nodiscard]] double circularityError() const { return range_.circularityErrorPercent(); }
    [[nodiscard]] double circularity48() const { return range_.circularity48Percent(); }
    [[nodiscard]] int fullScaleSectors() const { return range_.sectorsAtFullScale(); }
    [[nodiscard]] double lowestSector() const {
        const double r = range_.lowestSectorRadius();
        return r < 0 ? -1.0 : r * 100.0;
    }
    [[nodiscard]] StickDeadZone* deadZone() { return &deadZone_; }
    [[nodiscard]] const StickDeadZone* deadZone() const { return &deadZone_; }
    [[nodiscard]] StickSnapback* snapback() { return &snapback_; }
    [[nodiscard]] const StickSnapback* snapback() const { return &snapback_; }
    [[nodiscard]] double minX() const { return range_.minXPercent(); }
    [[nodiscard]] double maxX() const { return range_.maxXPercent(); }
    [[nodiscard]] double minY() const { return range_.minYPercent(); }
    [[nodiscard]] double maxY() const { return range_.maxYPercent(); }
    [[nodiscard]] double x() const { return position_.x; }
    [[nodiscard]] double y() const { return position_.y; }

    [[nodiscard]] stick::Position position() const { return position_; }
    [[nodiscard]] const stick::RangeSweep& range() const { return range_; }
    // The positions of the last kTraceMs before `nowMs`, oldest first.
    [[nodiscard]] QList<stick::Position> trace(qint64 nowMs) const;
    // Whether the trace still holds a position younger than kTraceMs at `nowMs`.
    [[nodiscard]] bool traceFresh(qint64 nowMs) const;

    // The holder's side: a new raw position at `nowMs`; false when it is the one already held.
    bool take(qint64 nowMs, int rawX, int rawY);
    void beginCentre(qint64 nowMs);
    void beginRange();
    void beginDeadZone(qint64 nowMs);
    void beginSnapback(qint64 nowMs);
    void resetCentre();
    void resetRange();
    void resetDeadZone();
    void resetSnapback();
    // Forgets the trace: the positions were another pad's.
    void clearTrace();
    // Closes the centre window once its time is up; true when that changed something.
    bool closeCentreIfDue(qint64 nowMs);
    // When the running centre window ends; -1 when none runs.
    [[nodiscard]] qint64 centreEndMs() const { return centre_.running() ? centre_.endMs() : -1; }

    // Shows a stored run: each measurement it has, the others not begun, the trace empty and the
    // stick at rest. Notifies at once.
    void showStored(const std::optional<stick::CentreWindow>& centre, const std::optional<stick::RangeSweep>& range,
                    const std::optional<stick::DeadZoneSweep>& deadZone = {},
                    const std::optional<stick::SnapbackWatch>& snapback = {});

    // Emits figuresChanged (and the measurements' own signals) when something changed since the
    // last call.
    void publish();
    [[nodiscard]] bool dirty() const { return dirty_ || deadZone_.dirty() || snapback_.dirty(); }

signals:
    void figuresChanged();

private:
    struct TracePoint {
        qint64 ms;
        stick::Position p;
    };
    void addTrace(qint64 nowMs, stick::Position p);

    int rawX_ = 0;
    int rawY_ = 0;
    stick::Position position_;
    stick::CentreWindow centre_;
    stick::RangeSweep range_;
    bool rangeRunning_ = false;
    StickDeadZone deadZone_{this};
    StickSnapback snapback_{this};
    bool dirty_ = false;
    // A ring of the latest positions, at most one per millisecond: 2048 cover the trace's 2 s at
    // any report rate.
    std::vector<TracePoint> trace_;
    std::size_t traceHead_ = 0; // next slot to write once the ring is full
};
