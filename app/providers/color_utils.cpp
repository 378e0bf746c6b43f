/*
 * Moves colour components between 8-bit sRGB codes, linear light and L*, with Y as the link
 * between colour and lightness. The functions keep no state, and each pair of inverses switches
 * between its straight and curved part at matching points.
 */
#include "providers/color_utils.h"

#include <algorithm>
#include <cmath>

namespace color_utils {

namespace {

double labF(double t) {
    constexpr double e = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    // Both branches meet here: at t = 216/24389 the line gives (8 + 16) / 116, about 0.207, which
    // is also the cube root.
    if (t > e) {
        return std::pow(t, 1.0 / 3.0);
    }
    return (kappa * t + 16) / 116;
}

double labInvf(double ft) {
    constexpr double e = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    const double ft3 = ft * ft * ft;
    // Tests the cube against labF's threshold, so both directions change branch at the same point.
    if (ft3 > e) {
        return ft3;
    }
    return (116 * ft - 16) / kappa;
}

} // namespace

// For example, -2.5 becomes -2.
double roundHalfUp(double x) {
    const double floor = std::floor(x);
    return x - floor >= 0.5 ? floor + 1.0 : floor;
}

double linearized(int rgbComponent) {
    const double normalized = rgbComponent / 255.0;
    if (normalized <= 0.040449936) {
        return normalized / 12.92 * 100.0;
    }
    return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

int delinearized(double rgbComponent) {
    const double normalized = rgbComponent / 100.0;
    double delinearized = 0.0;
    if (normalized <= 0.0031308) {
        delinearized = normalized * 12.92;
    } else {
        delinearized = 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
    }
    // The clamp turns linear values slightly outside 0 to 100 into valid codes.
    return static_cast<int>(std::clamp(roundHalfUp(delinearized * 255.0), 0.0, 255.0));
}

QRgb argbFromLinrgb(const Vec3& linrgb) {
    return qRgb(delinearized(linrgb[0]), delinearized(linrgb[1]), delinearized(linrgb[2]));
}

QRgb argbFromLstar(double lstar) {
    // L* 50 gives Y of about 18.4 and the grey code 119.
    const int component = delinearized(yFromLstar(lstar));
    return qRgb(component, component, component);
}

double lstarFromArgb(QRgb argb) {
    const double y =
        linearized(qRed(argb)) * 0.2126 + linearized(qGreen(argb)) * 0.7152 + linearized(qBlue(argb)) * 0.0722;
    return 116.0 * labF(y / 100.0) - 16.0;
}

double yFromLstar(double lstar) {
    return 100.0 * labInvf((lstar + 16.0) / 116.0);
}

double lstarFromY(double y) {
    return labF(y / 100.0) * 116.0 - 16.0;
}

double sanitizeDegrees(double degrees) {
    degrees = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its argument: -30 stays -30 and becomes 330 here.
    if (degrees < 0) {
        degrees = degrees + 360.0;
    }
    return degrees;
}

} // namespace color_utils
