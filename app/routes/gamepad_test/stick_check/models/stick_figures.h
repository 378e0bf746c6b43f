#pragma once

#include <array>
#include <cstdint>

// The figures of the stick check, free of Qt and of any clock: the caller passes time stamps.
//
// Scale: a raw stick axis runs from -32768 to 32767. Full scale is 32767, the deflection that both
// directions reach, so a normalised axis value is raw / 32767, clamped to -1..1 (raw -32768 gives
// -1). Percentages are of full scale. Y is normalised with up positive (SDL's raw Y grows
// downwards), so angles run anticlockwise from the right as the user sees the stick move.
// A position's radius is the length of its normalised vector: 1 on the ideal circle that touches
// full scale on both axes, up to √2 in the corners of a square gate.
namespace stick {

constexpr double kFullScale = 32767.0;

// A resting stick further than this from the centre (largest distance, % of full scale) drifts:
// a game's usual small dead zone no longer hides it.
constexpr double kDriftLimitPercent = 5.0;

// How long the centre is watched after Begin.
constexpr std::int64_t kCentreWindowMs = 3000;

constexpr int kSectors = 36; // 10° each, sector i covering [10i, 10i + 10) degrees
constexpr double kSectorDegrees = 360.0 / kSectors;
// Only positions at least this far out (normalised radius) count as reaching the edge: a sector
// is reached, and the stick turns, only out there.
constexpr double kEdgeRadius = 0.5;
// Whole turns along the edge that complete a range measurement (besides every sector reached).
constexpr double kTurnsToComplete = 3.0;

// The circularity convention other public tools quote: 48 bins of 7.5°, the largest radius in
// each over every position, and the root mean square of (radius - 1) over the bins whose radius
// is above 0.2. It is measured against full scale, not against the mean radius as ours is.
constexpr int kBins48 = 48;
constexpr double kBin48MinRadius = 0.2;

// A radius within this share of full scale counts as full scale (an outer dead zone holds the
// stick there): 0.2 %, less than one step of a 9-bit stick.
constexpr double kFullScaleTolerance = 0.002;

// Normalised position: x to the right, y up, each -1..1.
struct Position {
    double x = 0;
    double y = 0;
};

[[nodiscard]] double normalise(int raw);
// The position of raw axis values (Y growing downwards, as SDL reports it).
[[nodiscard]] Position fromRaw(int rawX, int rawY);
[[nodiscard]] double radius(Position p);
// Angle in degrees, 0 <= angle < 360, anticlockwise from the right.
[[nodiscard]] double angleDegrees(Position p);
[[nodiscard]] int sectorOf(Position p);

// Centre drift: where the released stick rests during a fixed window from Begin. The mean is
// weighted by time, because a pad reports only when a value changes: the value held when the
// window opens counts until the first report, each report until the next, the last one until the
// window closes. A report at or after the window's end is not part of it.
class CentreWindow {
public:
    // Opens the window at `startMs` with the position the stick holds then.
    void begin(std::int64_t startMs, Position held);
    // A new position at `atMs`; closes the window first when `atMs` is at or past its end.
    void add(std::int64_t atMs, Position p);
    // Closes the window once `nowMs` has reached its end; true when it is (or already was) closed.
    bool closeIfDue(std::int64_t nowMs);

    [[nodiscard]] bool running() const { return running_; }
    [[nodiscard]] bool done() const { return done_; }
    [[nodiscard]] std::int64_t endMs() const { return startMs_ + kCentreWindowMs; }
    // Distances from the centre in % of full scale; the mean is final once done.
    [[nodiscard]] double meanPercent() const;
    [[nodiscard]] double maxPercent() const { return maxRadius_ * 100.0; }
    // The largest distance lies within the drift limit.
    [[nodiscard]] bool withinLimit() const { return maxPercent() <= kDriftLimitPercent; }

    // A closed window that gives these figures again (a stored run shown anew).
    [[nodiscard]] static CentreWindow stored(double meanPercent, double maxPercent);

private:
    void close();

    std::int64_t startMs_ = 0;
    std::int64_t lastMs_ = 0;
    double lastRadius_ = 0;
    double weighted_ = 0; // radius × ms
    double maxRadius_ = 0;
    bool running_ = false;
    bool done_ = false;
};

// Range and circularity: the stick turned along its edge. Per 10° sector the largest radius
// reached, the turns made along the edge, and each axis' extremes. A turn is counted only where the
// stick goes round: the angle swept between two successive positions at the edge, signed, summed.
// A step back from the edge starts afresh, and so does a jump whose straight way between the two
// positions passes closer to the centre than the edge (a flick across, left to right say) or one
// of 180° or more: it sweeps no angle either way. The circularity error is the
// root mean square of (sector radius / mean sector radius - 1), in %; it exists only once every
// sector is reached. The sweep is complete once every sector is reached and the stick has turned
// kTurnsToComplete times; a complete sweep takes no more positions.
class RangeSweep {
public:
    void add(Position p);

    [[nodiscard]] int sectorsReached() const { return reached_; }
    [[nodiscard]] bool allSectorsReached() const { return reached_ == kSectors; }
    // Largest radius of sector i; negative while it is not reached.
    [[nodiscard]] double sectorRadius(int i) const { return sectors_[static_cast<std::size_t>(i)]; }
    [[nodiscard]] const std::array<double, kSectors>& sectorRadii() const { return sectors_; }
    // Whole and partial turns along the edge, either way round.
    [[nodiscard]] double turns() const;
    [[nodiscard]] bool complete() const { return allSectorsReached() && turns() >= kTurnsToComplete; }
    [[nodiscard]] bool hasPositions() const { return any_; }
    // Circularity error in %; negative while a sector is missing.
    [[nodiscard]] double circularityErrorPercent() const;
    // The same by the 48-bin convention (kBins48), in %; negative while a sector is missing, so
    // that both figures come together.
    [[nodiscard]] double circularity48Percent() const;
    // Largest radius of 7.5° bin i over every position; negative while none fell in it.
    [[nodiscard]] double binRadius(int i) const { return bins48_[static_cast<std::size_t>(i)]; }
    // Sectors whose largest radius is at full scale (kFullScaleTolerance), and the smallest largest
    // radius of a reached sector (negative while none is reached): how far the stick gets where
    // it gets least far.
    [[nodiscard]] int sectorsAtFullScale() const;
    [[nodiscard]] double lowestSectorRadius() const;
    // Extremes of each axis over every position taken, in % of full scale (y up).
    [[nodiscard]] double minXPercent() const { return minX_ * 100.0; }
    [[nodiscard]] double maxXPercent() const { return maxX_ * 100.0; }
    [[nodiscard]] double minYPercent() const { return minY_ * 100.0; }
    [[nodiscard]] double maxYPercent() const { return maxY_ * 100.0; }

    // Whether the straight way from `a` to `b` passes closer to the centre than the edge radius.
    [[nodiscard]] static bool crossesCentre(Position a, Position b);

    // A sweep that holds these figures again (a stored run shown anew): the sector radii
    // (negative: not reached), the turns and the axis extremes in % of full scale.
    [[nodiscard]] static RangeSweep stored(const std::array<double, kSectors>& radii, double turns, double minXPercent,
                                           double maxXPercent, double minYPercent, double maxYPercent,
                                           double circularity48Percent = -1.0);

private:
    std::array<double, kSectors> sectors_ = filled<kSectors>(-1.0);
    std::array<double, kBins48> bins48_ = filled<kBins48>(-1.0);
    double stored48_ = -1.0; // a stored run's 48-bin figure (its bins are not kept)
    bool stored_ = false;
    int reached_ = 0;
    double swept_ = 0;      // signed degrees along the edge
    double lastAngle_ = -1; // of the previous position at the edge; negative: none
    Position last_;         // that position
    bool any_ = false;
    double minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;

    template <std::size_t N> static constexpr std::array<double, N> filled(double v) {
        std::array<double, N> a{};
        for (double& x : a)
            x = v;
        return a;
    }
};

} // namespace stick
