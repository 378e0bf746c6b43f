#include "run_figures.h"

#include "catalogue/s.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace {

struct FigureRow {
    int decimals;
    const char* unit;
    QString (S::*label)() const;
};

// Every figure of every kind: decimals and unit as its page shows it, and its label.
const QHash<QString, FigureRow>& figureTable() {
    static const QHash<QString, FigureRow> table{
        // Report rate: the distribution view's rates and the result card's intervals.
        {QStringLiteral("medianRateHz"), {3, " Hz", &S::medianRate}},
        {QStringLiteral("standardRateHz"), {0, " Hz", &S::historyStandardClass}},
        {QStringLiteral("received"), {0, "", &S::samples}},
        {QStringLiteral("rateHz"), {3, " Hz", &S::historyRate}},
        {QStringLiteral("meanMs"), {3, " ms", &S::avg}},
        {QStringLiteral("minMs"), {3, " ms", &S::min}},
        {QStringLiteral("maxMs"), {3, " ms", &S::max}},
        {QStringLiteral("outliers"), {0, "", &S::outliers}},
        {QStringLiteral("longIntervals"), {0, "", &S::longIntervals}},
        {QStringLiteral("bunchedIntervals"), {0, "", &S::bunchedIntervals}},
        // The two clocks' line of a run timed at rest.
        {QStringLiteral("padClockRateHz"), {1, " Hz", &S::clocksTitle}},
        {QStringLiteral("clockDifferenceSdMs"), {3, " ms", &S::clocksTitle}},
        // Pace: steps and levels are whole axis units.
        {QStringLiteral("avgPace"), {0, "", &S::avgPace}},
        {QStringLiteral("minPace"), {0, "", &S::minPace}},
        {QStringLiteral("maxPace"), {0, "", &S::maxPace}},
        {QStringLiteral("singleLevel"), {0, "", &S::minResolution}},
        {QStringLiteral("singleLevelAvg"), {0, "", &S::avgResolution}},
        // Stick check: % of full scale to a tenth, as its panel writes them.
        {QStringLiteral("driftMax"), {1, " %", &S::maxOffset}},
        {QStringLiteral("driftMean"), {1, " %", &S::meanOffset}},
        {QStringLiteral("circularityError"), {1, " %", &S::circularityError}},
        {QStringLiteral("sectorsReached"), {0, "", &S::sectors}},
        {QStringLiteral("turns"), {1, "", &S::turns}},
        {QStringLiteral("minX"), {1, " %", &S::xRange}},
        {QStringLiteral("maxX"), {1, " %", &S::xRange}},
        {QStringLiteral("minY"), {1, " %", &S::yRange}},
        {QStringLiteral("maxY"), {1, " %", &S::yRange}},
        {QStringLiteral("circularity48"), {1, " %", &S::circularity48}},
        {QStringLiteral("fullScaleSectors"), {0, "", &S::historyFullScaleSectors}},
        // The dead zones, per axis direction, as the table writes them; the shape's ratio to a
        // hundredth; snapback as its panel writes it.
        {QStringLiteral("deadZoneRight"), {1, " %", &S::historyDeadZoneRight}},
        {QStringLiteral("deadZoneLeft"), {1, " %", &S::historyDeadZoneLeft}},
        {QStringLiteral("deadZoneUp"), {1, " %", &S::historyDeadZoneUp}},
        {QStringLiteral("deadZoneDown"), {1, " %", &S::historyDeadZoneDown}},
        {QStringLiteral("firstStepRight"), {1, " %", &S::historyFirstStepRight}},
        {QStringLiteral("firstStepLeft"), {1, " %", &S::historyFirstStepLeft}},
        {QStringLiteral("firstStepUp"), {1, " %", &S::historyFirstStepUp}},
        {QStringLiteral("firstStepDown"), {1, " %", &S::historyFirstStepDown}},
        {QStringLiteral("fullScaleRight"), {1, " %", &S::historyFullScaleRight}},
        {QStringLiteral("fullScaleLeft"), {1, " %", &S::historyFullScaleLeft}},
        {QStringLiteral("fullScaleUp"), {1, " %", &S::historyFullScaleUp}},
        {QStringLiteral("fullScaleDown"), {1, " %", &S::historyFullScaleDown}},
        {QStringLiteral("deadZoneShape"), {0, "", &S::historyDeadZoneShape}},
        {QStringLiteral("deadZoneShapeRatio"), {2, "", &S::historyDeadZoneRatio}},
        {QStringLiteral("snapbackOvershoot"), {1, " %", &S::snapbackOvershoot}},
        {QStringLiteral("snapbackSettleMs"), {0, " ms", &S::snapbackSettle}},
        {QStringLiteral("snapbackOppositeMs"), {0, " ms", &S::snapbackOpposite}},
        {QStringLiteral("snapbackHeldDegrees"), {0, "°", &S::snapbackHeld}},
        // A trigger's resolution: counts, bits to a tenth, travel as the button check writes it.
        {QStringLiteral("triggerDistinct"), {0, "", &S::triggerDistinct}},
        {QStringLiteral("triggerBits"), {1, "", &S::triggerBits}},
        {QStringLiteral("triggerLevels"), {0, "", &S::triggerLevels}},
        {QStringLiteral("triggerStep"), {0, "", &S::historyTriggerStep}},
        {QStringLiteral("triggerRest"), {1, " %", &S::triggerRest}},
        {QStringLiteral("triggerMax"), {1, " %", &S::triggerMax}},
        {QStringLiteral("triggerTravel"), {1, " %", &S::triggerTravel}},
        {QStringLiteral("triggerFiner"), {0, "", &S::historyTriggerFiner}},
        // Button check: counts, and trigger travel to a tenth of a per cent as the page shows it.
        {QStringLiteral("checked"), {0, "", &S::buttonsCheckedMark}},
        {QStringLiteral("total"), {0, "", &S::buttonsCheckedMark}},
        {QStringLiteral("chatter"), {0, "", &S::buttonsChatter}},
        {QStringLiteral("leftMax"), {1, " %", &S::historyLeftTriggerMax}},
        {QStringLiteral("rightMax"), {1, " %", &S::historyRightTriggerMax}},
        {QStringLiteral("leftRest"), {1, " %", &S::historyLeftTriggerRest}},
        {QStringLiteral("rightRest"), {1, " %", &S::historyRightTriggerRest}},
        // Latency: ms to a hundredth as the page shows them, the bound to a µs.
        {QStringLiteral("pressMedianMs"), {2, " ms", &S::latencyPressMedian}},
        {QStringLiteral("pressMinMs"), {2, " ms", &S::latencyPressMin}},
        {QStringLiteral("pressMeanMs"), {2, " ms", &S::latencyPressMean}},
        {QStringLiteral("pressSdMs"), {2, " ms", &S::latencyPressSd}},
        {QStringLiteral("pressP90Ms"), {2, " ms", &S::latencyPressP90}},
        {QStringLiteral("pressP95Ms"), {2, " ms", &S::latencyPressP95}},
        {QStringLiteral("pressP99Ms"), {2, " ms", &S::latencyPressP99}},
        {QStringLiteral("pressIqrMs"), {2, " ms", &S::latencyPressIqr}},
        {QStringLiteral("pressMaxMs"), {2, " ms", &S::latencyPressMax}},
        {QStringLiteral("releaseMedianMs"), {2, " ms", &S::latencyReleaseMedian}},
        {QStringLiteral("releaseMinMs"), {2, " ms", &S::latencyReleaseMin}},
        {QStringLiteral("releaseMeanMs"), {2, " ms", &S::latencyReleaseMean}},
        {QStringLiteral("releaseSdMs"), {2, " ms", &S::latencyReleaseSd}},
        {QStringLiteral("releaseP90Ms"), {2, " ms", &S::latencyReleaseP90}},
        {QStringLiteral("releaseP95Ms"), {2, " ms", &S::latencyReleaseP95}},
        {QStringLiteral("releaseP99Ms"), {2, " ms", &S::latencyReleaseP99}},
        {QStringLiteral("releaseIqrMs"), {2, " ms", &S::latencyReleaseIqr}},
        {QStringLiteral("releaseMaxMs"), {2, " ms", &S::latencyReleaseMax}},
        {QStringLiteral("pressOnTime"), {1, " %", &S::latencyPressOnTime}},
        {QStringLiteral("releaseOnTime"), {1, " %", &S::latencyReleaseOnTime}},
        {QStringLiteral("earlyPresses"), {0, "", &S::latencyEarlyPresses}},
        {QStringLiteral("missedPresses"), {0, "", &S::latencyMissedPresses}},
        {QStringLiteral("earlyReleases"), {0, "", &S::latencyEarlyReleases}},
        {QStringLiteral("missedReleases"), {0, "", &S::latencyMissedReleases}},
        {QStringLiteral("notMade"), {0, "", &S::latencyNotMade}},
        {QStringLiteral("boundMs"), {3, " ms", &S::latencyBoundLabel}},
        {QStringLiteral("reportRateHz"), {0, " Hz", &S::latencyReportRate}},
        {QStringLiteral("driftPpm"), {1, " ppm", &S::latencyDrift}},
    };
    return table;
}

// A figure the table does not know: a whole number.
const FigureRow plainRow{0, "", nullptr};

const FigureRow& rowOf(const QString& key) {
    const auto it = figureTable().constFind(key);
    return it == figureTable().cend() ? plainRow : *it;
}

// `value` rounded to `decimals`, without a sign when it rounds to nothing ("-0.0" reads as a
// difference).
QString rounded(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    static const QRegularExpression nonZeroDigit(QStringLiteral("[1-9]"));
    if (text.startsWith(u'-') && !text.contains(nonZeroDigit))
        text.remove(0, 1);
    return text;
}

} // namespace

FigureFormat figureFormat(const QString& key) {
    const FigureRow& row = rowOf(key);
    return {row.decimals, QString::fromUtf8(row.unit), &row != &plainRow};
}

QString figureText(const QString& key, double value, bool signedText) {
    if (!std::isfinite(value))
        return QStringLiteral("----");
    const FigureFormat format = figureFormat(key);
    QString text = rounded(value, format.decimals);
    static const QRegularExpression nonZeroDigit(QStringLiteral("[1-9]"));
    if (signedText && value > 0.0 && text.contains(nonZeroDigit))
        text.prepend(u'+');
    return text + format.unit;
}

QByteArray figureNumber(const QString& key, double value) {
    if (!std::isfinite(value))
        return {};
    const FigureFormat format = figureFormat(key);
    return format.known ? rounded(value, format.decimals).toLatin1() : QByteArray::number(value, 'g', 15);
}

QJsonObject roundedFigures(const QJsonObject& figures) {
    QJsonObject result = figures;
    for (auto it = result.begin(); it != result.end(); ++it) {
        if (it.value().isDouble() && figureFormat(it.key()).known)
            it.value() = figureNumber(it.key(), it.value().toDouble()).toDouble();
    }
    return result;
}

QString figureLabel(const QString& key) {
    const FigureRow& row = rowOf(key);
    if (!row.label)
        return key;
    const S s;
    return (s.*row.label)();
}
