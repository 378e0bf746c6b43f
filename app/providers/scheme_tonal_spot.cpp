#include "providers/scheme_tonal_spot.h"

#include "providers/color_utils.h"
#include "providers/hct.h"

SchemeTonalSpot::SchemeTonalSpot(QRgb seed, bool isDark)
    : m_isDark(isDark), m_primary(Hct::fromArgb(seed).hue(), 36.0), m_secondary(m_primary.hue(), 16.0),
      m_tertiary(color_utils::sanitizeDegrees(m_primary.hue() + 60.0), 24.0), m_neutral(m_primary.hue(), 6.0),
      m_neutralVariant(m_primary.hue(), 8.0), m_error(25.0, 84.0) {}

// The tone of each role, light and dark. The published algorithm then moves a tone until the role
// reaches its contrast ratio against the surface it is drawn on and stays 10 tones away from its
// container; at standard contrast these tones already meet every such constraint, whatever the
// seed, so nothing moves (only raised or lowered contrast, which the app does not offer, would).
QRgb SchemeTonalSpot::argb(Role role) const {
    const auto pick = [this](const TonalPalette& palette, double light, double dark) {
        return palette.tone(m_isDark ? dark : light);
    };
    using R = Role;
    switch (role) {
    case R::primary:
        return pick(m_primary, 40, 80);
    case R::onPrimary:
        return pick(m_primary, 100, 20);
    case R::primaryContainer:
        return pick(m_primary, 90, 30);
    case R::onPrimaryContainer:
        return pick(m_primary, 30, 90);
    case R::inversePrimary:
        return pick(m_primary, 80, 40);
    case R::surfaceTint:
        return pick(m_primary, 40, 80);
    case R::secondary:
        return pick(m_secondary, 40, 80);
    case R::onSecondary:
        return pick(m_secondary, 100, 20);
    case R::secondaryContainer:
        return pick(m_secondary, 90, 30);
    case R::onSecondaryContainer:
        return pick(m_secondary, 30, 90);
    case R::tertiary:
        return pick(m_tertiary, 40, 80);
    case R::onTertiary:
        return pick(m_tertiary, 100, 20);
    case R::tertiaryContainer:
        return pick(m_tertiary, 90, 30);
    case R::onTertiaryContainer:
        return pick(m_tertiary, 30, 90);
    case R::error:
        return pick(m_error, 40, 80);
    case R::onError:
        return pick(m_error, 100, 20);
    case R::errorContainer:
        return pick(m_error, 90, 30);
    case R::onErrorContainer:
        return pick(m_error, 30, 90);
    case R::background:
    case R::surface:
        return pick(m_neutral, 98, 6);
    case R::onBackground:
    case R::onSurface:
        return pick(m_neutral, 10, 90);
    case R::surfaceDim:
        return pick(m_neutral, 87, 6);
    case R::surfaceBright:
        return pick(m_neutral, 98, 24);
    case R::surfaceContainerLowest:
        return pick(m_neutral, 100, 4);
    case R::surfaceContainerLow:
        return pick(m_neutral, 96, 10);
    case R::surfaceContainer:
        return pick(m_neutral, 94, 12);
    case R::surfaceContainerHigh:
        return pick(m_neutral, 92, 17);
    case R::surfaceContainerHighest:
        return pick(m_neutral, 90, 22);
    case R::inverseSurface:
        return pick(m_neutral, 20, 90);
    case R::inverseOnSurface:
        return pick(m_neutral, 95, 20);
    case R::shadow:
    case R::scrim:
        return pick(m_neutral, 0, 0);
    case R::surfaceVariant:
        return pick(m_neutralVariant, 90, 30);
    case R::onSurfaceVariant:
        return pick(m_neutralVariant, 30, 80);
    case R::outline:
        return pick(m_neutralVariant, 50, 60);
    case R::outlineVariant:
        return pick(m_neutralVariant, 80, 30);
    }
    Q_UNREACHABLE();
}
