/*
 * Builds a complete theme from one seed colour. The seed and the light or dark choice go into a
 * single SchemeTonalSpot, and each field is then read from it under the role of the same name, so
 * all the colours belong to one palette.
 */
#include "providers/color_scheme.h"

#include "providers/scheme_tonal_spot.h"

ColorScheme ColorScheme::fromSeed(QColor seed, bool isDark) {
    using Role = SchemeTonalSpot::Role;
    // rgb() drops the seed's alpha, so a translucent seed gives the same theme as an opaque one.
    const SchemeTonalSpot scheme(seed.rgb(), isDark);
    // Captures the scheme by reference, so the lambda must not outlive this call.
    const auto color = [&scheme](Role role) { return QColor::fromRgb(scheme.argb(role)); };
    // The fields start as invalid QColors. A role that is not assigned below would stay invalid
    // instead of taking some fallback colour.
    ColorScheme s;
    s.primary = color(Role::primary);
    s.onPrimary = color(Role::onPrimary);
    s.primaryContainer = color(Role::primaryContainer);
    s.onPrimaryContainer = color(Role::onPrimaryContainer);
    s.inversePrimary = color(Role::inversePrimary);
    s.secondary = color(Role::secondary);
    s.onSecondary = color(Role::onSecondary);
    s.secondaryContainer = color(Role::secondaryContainer);
    s.onSecondaryContainer = color(Role::onSecondaryContainer);
    s.tertiary = color(Role::tertiary);
    s.onTertiary = color(Role::onTertiary);
    s.tertiaryContainer = color(Role::tertiaryContainer);
    s.onTertiaryContainer = color(Role::onTertiaryContainer);
    s.error = color(Role::error);
    s.onError = color(Role::onError);
    s.errorContainer = color(Role::errorContainer);
    s.onErrorContainer = color(Role::onErrorContainer);
    s.background = color(Role::background);
    s.onBackground = color(Role::onBackground);
    s.surface = color(Role::surface);
    s.onSurface = color(Role::onSurface);
    s.surfaceDim = color(Role::surfaceDim);
    s.surfaceBright = color(Role::surfaceBright);
    s.surfaceContainerLowest = color(Role::surfaceContainerLowest);
    s.surfaceContainerLow = color(Role::surfaceContainerLow);
    s.surfaceContainer = color(Role::surfaceContainer);
    s.surfaceContainerHigh = color(Role::surfaceContainerHigh);
    s.surfaceContainerHighest = color(Role::surfaceContainerHighest);
    s.surfaceVariant = color(Role::surfaceVariant);
    s.onSurfaceVariant = color(Role::onSurfaceVariant);
    s.inverseSurface = color(Role::inverseSurface);
    s.inverseOnSurface = color(Role::inverseOnSurface);
    s.outline = color(Role::outline);
    s.outlineVariant = color(Role::outlineVariant);
    s.shadow = color(Role::shadow);
    s.scrim = color(Role::scrim);
    s.surfaceTint = color(Role::surfaceTint);
    return s;
}
