#include "providers/tonal_palette.h"

#include "providers/hct.h"

QRgb TonalPalette::tone(double tone) const {
    return Hct::from(m_hue, m_chroma, tone).toArgb();
}
