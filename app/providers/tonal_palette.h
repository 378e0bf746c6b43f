#pragma once

#include <QRgb>

// All tones of one hue and chroma: the colours a scheme picks its roles from.
class TonalPalette {
public:
    TonalPalette(double hue, double chroma) : m_hue(hue), m_chroma(chroma) {}

    // The colour of this hue and chroma at the given tone (0 black … 100 white); where sRGB cannot
    // hold that chroma at that tone, the most chromatic colour it can hold.
    [[nodiscard]] QRgb tone(double tone) const;

    [[nodiscard]] double hue() const { return m_hue; }
    [[nodiscard]] double chroma() const { return m_chroma; }

private:
    double m_hue;
    double m_chroma;
};
