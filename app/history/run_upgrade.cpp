#include "run_upgrade.h"

#include "routes/gamepad_test/pollrate/models/interval_figures.h"

void upgradeStoredRun(RunRecord& run) {
    if (run.kind != runkind::pollrate)
        return;
    QList<double> intervals;
    intervals.reserve(run.samples.size());
    for (const QJsonValue& value : std::as_const(run.samples))
        intervals << value.toDouble();
    const IntervalFigures f = computeIntervalFigures(intervals);
    run.figures.insert(QStringLiteral("medianRateHz"), f.medianRate > 0.0 ? QJsonValue(f.medianRate) : QJsonValue());
    run.figures.insert(QStringLiteral("standardRateHz"),
                       f.standardRate > 0 ? QJsonValue(f.standardRate) : QJsonValue());
    run.figures.insert(QStringLiteral("received"), int(intervals.size()));
    run.figures.insert(QStringLiteral("longIntervals"), int(f.longCount));
    run.figures.insert(QStringLiteral("bunchedIntervals"), int(f.bunchedCount));
    run.figures.insert(QStringLiteral("ratesByPadClock"), false);
    if (run.method == QLatin1String("sensor"))
        run.details.insert(QStringLiteral("clock"), QStringLiteral("notKept"));
}
