#pragma once

#include <QRgb>

// A colour in the HCT space of Material Design 3: hue and chroma from the CAM16 colour appearance
// model (default viewing conditions), tone as CIE L*. Tone is what contrast depends on, so a scheme
// picks tones for its roles and keeps hue and chroma from the seed.
class Hct {
public:
    [[nodiscard]] static Hct fromArgb(QRgb argb);
    // The sRGB colour nearest to the requested one: the tone is kept exactly, the chroma is reduced
    // as far as needed to fit into sRGB, the hue is kept as closely as sRGB allows.
    [[nodiscard]] static Hct from(double hue, double chroma, double tone);

    [[nodiscard]] double hue() const { return m_hue; }
    [[nodiscard]] double chroma() const { return m_chroma; }
    [[nodiscard]] double tone() const { return m_tone; }
    [[nodiscard]] QRgb toArgb() const { return m_argb; }

private:
    explicit Hct(QRgb argb);

    double m_hue = 0;
    double m_chroma = 0;
    double m_tone = 0;
    QRgb m_argb = 0;
};
