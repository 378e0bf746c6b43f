#pragma once

#include "providers/tonal_palette.h"

#include <QRgb>

// The Material Design 3 "tonal spot" scheme (2021 design, standard contrast): five palettes that
// keep the seed's hue (the tertiary one turned by 60°) at fixed chromas, a fixed red error palette,
// and one tone per role and brightness.
class SchemeTonalSpot {
public:
    enum class Role {
        primary,
        onPrimary,
        primaryContainer,
        onPrimaryContainer,
        inversePrimary,
        secondary,
        onSecondary,
        secondaryContainer,
        onSecondaryContainer,
        tertiary,
        onTertiary,
        tertiaryContainer,
        onTertiaryContainer,
        error,
        onError,
        errorContainer,
        onErrorContainer,
        background,
        onBackground,
        surface,
        onSurface,
        surfaceDim,
        surfaceBright,
        surfaceContainerLowest,
        surfaceContainerLow,
        surfaceContainer,
        surfaceContainerHigh,
        surfaceContainerHighest,
        surfaceVariant,
        onSurfaceVariant,
        inverseSurface,
        inverseOnSurface,
        outline,
        outlineVariant,
        shadow,
        scrim,
        surfaceTint,
    };

    SchemeTonalSpot(QRgb seed, bool isDark);

    [[nodiscard]] QRgb argb(Role role) const;

private:
    bool m_isDark;
    TonalPalette m_primary;
    TonalPalette m_secondary;
    TonalPalette m_tertiary;
    TonalPalette m_neutral;
    TonalPalette m_neutralVariant;
    TonalPalette m_error;
};
