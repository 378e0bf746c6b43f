#include "stick_figures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace stick {

double normalise(int raw) {
    return std::clamp(raw / kFullScale, -1.0, 1.0);
}

Position fromRaw(int rawX, int rawY) {
    return {normalise(rawX), -normalise(rawY)};
}

double radius(Position p) {
    return std::hypot(p.x, p.y);
}

double angleDegrees(Position p) {
    double degrees = std::atan2(p.y, p.x) * 180.0 / std::numbers::pi;
    if (degrees < 0)
        degrees += 360.0;
    // atan2 of a tiny negative y gives -0.0…, which rounds up to exactly 360.
    return degrees >= 360.0 ? 0.0 : degrees;
}

int sectorOf(Position p) {
    return std::min(kSectors - 1, static_cast<int>(angleDegrees(p) / kSectorDegrees));
}

void CentreWindow::begin(std::int64_t startMs, Position held) {
    startMs_ = startMs;
    lastMs_ = startMs;
    lastRadius_ = radius(held);
    maxRadius_ = lastRadius_;
    weighted_ = 0;
    running_ = true;
    done_ = false;
}

void CentreWindow::add(std::int64_t atMs, Position p) {
    if (!running_ || closeIfDue(atMs))
        return;
    // A clock never runs backwards here, but a stamp before the last one must not weigh negative.
    weighted_ += lastRadius_ * static_cast<double>(std::max<std::int64_t>(0, atMs - lastMs_));
    lastMs_ = std::max(lastMs_, atMs);
    lastRadius_ = radius(p);
    maxRadius_ = std::max(maxRadius_, lastRadius_);
}

bool CentreWindow::closeIfDue(std::int64_t nowMs) {
    if (running_ && nowMs >= endMs())
        close();
    return done_;
}

void CentreWindow::close() {
    weighted_ += lastRadius_ * static_cast<double>(endMs() - lastMs_);
    lastMs_ = endMs();
    running_ = false;
    done_ = true;
}

double CentreWindow::meanPercent() const {
    // While running: the mean so far, the held value counted up to the last report.
    const std::int64_t span = (done_ ? endMs() : lastMs_) - startMs_;
    if (span <= 0)
        return lastRadius_ * 100.0;
    return weighted_ / static_cast<double>(span) * 100.0;
}

CentreWindow CentreWindow::stored(double meanPercent, double maxPercent) {
    CentreWindow window;
    window.done_ = true;
    window.weighted_ = meanPercent / 100.0 * static_cast<double>(kCentreWindowMs);
    window.maxRadius_ = maxPercent / 100.0;
    return window;
}

RangeSweep RangeSweep::stored(const std::array<double, kSectors>& radii, double turns, double minXPercent,
                              double maxXPercent, double minYPercent, double maxYPercent, double circularity48Percent) {
    RangeSweep sweep;
    sweep.stored_ = true;
    sweep.stored48_ = circularity48Percent;
    sweep.sectors_ = radii;
    sweep.reached_ = static_cast<int>(std::count_if(radii.begin(), radii.end(), [](double r) { return r >= 0.0; }));
    sweep.swept_ = turns * 360.0;
    sweep.any_ = true;
    sweep.minX_ = minXPercent / 100.0;
    sweep.maxX_ = maxXPercent / 100.0;
    sweep.minY_ = minYPercent / 100.0;
    sweep.maxY_ = maxYPercent / 100.0;
    return sweep;
}

void RangeSweep::add(Position p) {
    if (complete())
        return;
    if (!any_) {
        minX_ = maxX_ = p.x;
        minY_ = maxY_ = p.y;
        any_ = true;
    }
    minX_ = std::min(minX_, p.x);
    maxX_ = std::max(maxX_, p.x);
    minY_ = std::min(minY_, p.y);
    maxY_ = std::max(maxY_, p.y);

    const double r = radius(p);
    double& bin =
        bins48_[static_cast<std::size_t>(std::min(kBins48 - 1, static_cast<int>(angleDegrees(p) / (360.0 / kBins48))))];
    bin = std::max(bin, r);
    if (r < kEdgeRadius) {
        // Back from the edge: the next turn starts afresh where the stick comes out again.
        lastAngle_ = -1;
        return;
    }
    double& sector = sectors_[static_cast<std::size_t>(sectorOf(p))];
    if (sector < 0)
        ++reached_;
    sector = std::max(sector, r);

    const double angle = angleDegrees(p);
    if (lastAngle_ >= 0) {
        // The shorter way between two successive positions, unless the stick went through the
        // middle between them: a jump across the centre, or one of half a turn or more, which
        // is either way round, turns it neither way.
        double step = angle - lastAngle_;
        if (step > 180.0)
            step -= 360.0;
        else if (step <= -180.0)
            step += 360.0;
        if (std::abs(step) < 180.0 && !crossesCentre(last_, p))
            swept_ += step;
    }
    lastAngle_ = angle;
    last_ = p;
}

bool RangeSweep::crossesCentre(Position a, Position b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    if (length == 0)
        return false;
    // Both ends lie at the edge; the straight way between them comes nearest the centre inside the
    // segment only if the centre lies between them along it.
    const double along = -(a.x * dx + a.y * dy) / (length * length);
    if (along <= 0 || along >= 1)
        return false;
    return std::abs(a.x * b.y - a.y * b.x) / length < kEdgeRadius;
}

double RangeSweep::turns() const {
    return std::abs(swept_) / 360.0;
}

double RangeSweep::circularityErrorPercent() const {
    if (!allSectorsReached())
        return -1.0;
    double mean = 0;
    for (double r : sectors_)
        mean += r;
    mean /= kSectors;
    double squares = 0;
    for (double r : sectors_) {
        const double d = r / mean - 1.0;
        squares += d * d;
    }
    return std::sqrt(squares / kSectors) * 100.0;
}

double RangeSweep::circularity48Percent() const {
    if (!allSectorsReached())
        return -1.0;
    if (stored_)
        return stored48_;
    double squares = 0;
    int counted = 0;
    for (double r : bins48_) {
        if (r <= kBin48MinRadius)
            continue;
        squares += (r - 1.0) * (r - 1.0);
        ++counted;
    }
    return counted ? std::sqrt(squares / counted) * 100.0 : -1.0;
}

int RangeSweep::sectorsAtFullScale() const {
    return static_cast<int>(
        std::count_if(sectors_.begin(), sectors_.end(), [](double r) { return r >= 1.0 - kFullScaleTolerance; }));
}

double RangeSweep::lowestSectorRadius() const {
    double lowest = -1.0;
    for (double r : sectors_)
        if (r >= 0 && (lowest < 0 || r < lowest))
            lowest = r;
    return lowest;
}

} // namespace stick
