#include "pace_export.h"

#include "routes/gamepad_test/resolution/models/pace_frequencies.h"

#include <array>
#include <charconv>
#include <cmath>

QByteArray paceSpeedText(double speed) {
    // Fixed notation has no exponent to shorten it, so 1e300 alone takes 301 characters.
    std::array<char, 400> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), speed, std::chars_format::fixed);
    if (error != std::errc())
        return QByteArray::number(speed, 'g', 17);
    // to_chars writes no terminator; the length comes from the end pointer it returns.
    QByteArray text(buffer.data(), end - buffer.data());
    // The shortest form of 2.0 is "2", which becomes "2.0" here; infinities and NaN have no point
    // either and stay as they are.
    if (std::isfinite(speed) && !text.contains('.'))
        text += ".0";
    return text;
}

QByteArray paceExportText(const ResolutionModel& model) {
    QByteArray text;
    text.reserve(64 + model.entries.size() * 32);
    text += "index,value,pace,speed\n";

    QList<qint64> paces;
    paces.reserve(model.entries.size());
    for (qsizetype i = 0; i < model.entries.size(); ++i) {
        const PaceState& entry = model.entries[i];
        // A lost sample leaves a gap in the indexes, never a row of placeholders.
        if (entry.value == PaceState::noValue)
            continue;
        text += QByteArray::number(i) + ',' + QByteArray::number(entry.value) + ',' + QByteArray::number(entry.pace) +
                ',' + paceSpeedText(entry.speed) + '\n';
        // The frequencies count the steps the figures count: not the first value (its "pace" is
        // where the stick started), nor a row without a step (the one before it was lost).
        if (i > 0 && entry.pace != PaceState::noPace)
            paces << entry.pace;
    }

    text += "----------result----------\n";
    text += "minPace: " + QByteArray::number(model.minPace) + ",  maxPace: " + QByteArray::number(model.maxPace) +
            ",  avgPace: " + QByteArray::number(model.avgPace) + '\n';
    const auto frequencies = findTopAndBottomFrequencies(paces);
    text += "Least common: " + formatEntries(frequencies.value(QStringLiteral("least_common"))).toUtf8() + '\n';
    return text;
}
