#pragma once

#include <QRgb>

#include <array>

// Conversions between sRGB, linear RGB, CIE XYZ and L* that the colour-scheme code shares.
// Linear RGB and Y run from 0 to 100. Every function follows the published Material colour
// algorithms operation for operation, so that the results agree bit for bit with the reference.
namespace color_utils {

using Vec3 = std::array<double, 3>;

// Rounds halves upwards, as the reference implementation does (std::round rounds them away from zero).
[[nodiscard]] double roundHalfUp(double x);

[[nodiscard]] double linearized(int rgbComponent);
[[nodiscard]] int delinearized(double rgbComponent);
[[nodiscard]] QRgb argbFromLinrgb(const Vec3& linrgb);
[[nodiscard]] QRgb argbFromLstar(double lstar);
[[nodiscard]] double lstarFromArgb(QRgb argb);
[[nodiscard]] double yFromLstar(double lstar);
[[nodiscard]] double lstarFromY(double y);
[[nodiscard]] double sanitizeDegrees(double degrees);

} // namespace color_utils
