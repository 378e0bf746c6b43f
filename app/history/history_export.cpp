#include "history_export.h"

#include "common/function/statistics.h"
#include "history/run_figures.h"
#include "history/run_kinds.h"
#include "history/stick_measures.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_distribution.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_export.h"
#include "routes/gamepad_test/resolution/models/resolution_model.h"
#include "routes/gamepad_test/resolution/providers/pace_export.h"
#include "routes/gamepad_test/resolution/providers/resolution_provider.h"
#include "routes/gamepad_test/stick_check/models/stick_figures.h"

#include <QJsonDocument>

#include <cmath>

namespace {

const QString stickFileName = QStringLiteral("Korvan_stick_data.csv");

int axisOf(const QString& method) {
    static const QList<QString> axes{QStringLiteral("lsX"), QStringLiteral("lsY"), QStringLiteral("rsX"),
                                     QStringLiteral("rsY")};
    return std::max(0, int(axes.indexOf(method)));
}

QList<double> doublesOf(const QJsonArray& samples) {
    QList<double> values;
    values.reserve(samples.size());
    for (const QJsonValue& value : samples)
        values << value.toDouble();
    return values;
}

QByteArray pollrateData(const RunRecord& run) {
    const QList<double> intervals = doublesOf(run.samples);
    // The sampler's indexes where the run kept them (it lost samples), else 0, 1, 2 …
    QList<int> indexes;
    for (const QJsonValue& index : run.details.value(QStringLiteral("indexes")).toArray())
        indexes << index.toInt();
    if (indexes.size() != intervals.size()) {
        indexes = QList<int>(intervals.size());
        for (qsizetype i = 0; i < indexes.size(); ++i)
            indexes[i] = int(i);
    }
    if (run.details.value(QStringLiteral("clock")).toString() == QLatin1String("pad")) {
        QList<double> pad;
        for (const QJsonValue& value : run.details.value(QStringLiteral("padIntervals")).toArray())
            pad << (value.isDouble() ? value.toDouble() : std::nan(""));
        return pollrateExportText(indexes, intervals, findOutliers(intervals), &pad);
    }
    return pollrateExportText(indexes, intervals, findOutliers(intervals));
}

QByteArray paceData(const RunRecord& run) {
    const int axis = axisOf(run.method);
    ResolutionModel model;
    model.entries.reserve(run.samples.size());
    for (const QJsonValue& row : run.samples) {
        const QJsonArray fields = row.toArray();
        PaceState entry;
        entry.pace = fields.at(0).toInteger(PaceState::noPace);
        for (int a = 0; a < 4; ++a)
            entry.axes[a] = fields.at(1 + a).toInteger(PaceState::noValue);
        entry.speed = fields.at(5).toDouble(PaceState::noSpeed);
        entry.value = entry.axes[axis];
        model.entries << entry;
    }
    model.minPace = run.figures.value(QStringLiteral("minPace")).toInteger();
    model.maxPace = run.figures.value(QStringLiteral("maxPace")).toInteger();
    model.avgPace = run.figures.value(QStringLiteral("avgPace")).toInteger();
    return paceExportText(model);
}

double figureOf(const RunRecord& run, const QString& key) {
    const QJsonValue value = run.figures.value(key);
    return value.isDouble() ? value.toDouble() : std::nan("");
}

// One row of the stick check's export: the rule quoted, for its commas.
QByteArray ruled(const QByteArray& figure, const QByteArray& value, const char* unit, const char* rule) {
    return figure + ',' + value + ',' + unit + ",\"" + rule + "\"\n";
}

// "figure,value,unit,rule": which stick (or trigger), then the figures of each measurement that was
// made, as its panel writes them, each with the rule it was measured by; then, when the range was
// measured, "sector,from_deg,to_deg,radius_percent", a row a 10° sector (its largest radius in % of
// full scale, empty when not reached).
QByteArray stickData(const RunRecord& run) {
    const auto number = [](const QString& key, double value) { return figureNumber(key, value); };
    QByteArray text = "figure,value,unit,rule\n";
    if (stickmeasures::isTrigger(run.method)) {
        text += ruled("trigger", run.method == stickmeasures::rightTrigger ? "right" : "left", "",
                      "which trigger of the pad");
        return text + stickmeasures::triggerRows(run.figures, number);
    }
    text += ruled("stick", run.method == QLatin1String("right") ? "right" : "left", "", "which stick of the pad");
    const auto figure = [&](const char* name, const QString& key, const char* unit, const char* rule) {
        text += ruled(name, figureNumber(key, figureOf(run, key)), unit, rule);
    };
    const double driftMax = figureOf(run, QStringLiteral("driftMax"));
    if (std::isfinite(driftMax)) {
        figure("drift_mean", QStringLiteral("driftMean"), "%",
               "the mean distance from the centre over the 3 s after Begin, weighted by time");
        figure("drift_max", QStringLiteral("driftMax"), "%", "the largest distance from the centre over those 3 s");
        text += ruled("drift_limit", figureNumber(QStringLiteral("driftMax"), stick::kDriftLimitPercent), "%",
                      "the distance a game's usual small dead zone still hides");
        text += ruled("drift_verdict", driftMax <= stick::kDriftLimitPercent ? "no drift" : "drifting", "",
                      "no drift while drift_max is within drift_limit");
    }
    bool reached = false;
    for (const QJsonValue& radius : std::as_const(run.samples))
        reached = reached || radius.toDouble(-1.0) >= 0.0;
    const bool swept =
        !run.figures.value(QStringLiteral("minX")).isNull() || reached || figureOf(run, QStringLiteral("turns")) > 0.0;
    if (swept) {
        figure("circularity_error", QStringLiteral("circularityError"), "%",
               "the root mean square of (sector radius / mean sector radius - 1) over the 36 sectors of 10°, from "
               "the true centre; empty while a sector is missing");
        figure("sectors_reached", QStringLiteral("sectorsReached"), "",
               "10° sectors reached beyond half of full scale");
        figure("turns", QStringLiteral("turns"), "",
               "turns along the edge; a jump across the centre or of 180° or more counts nothing");
        figure("x_min", QStringLiteral("minX"), "%", "the axis' smallest value over the range measurement");
        figure("x_max", QStringLiteral("maxX"), "%", "the axis' largest value over the range measurement");
        figure("y_min", QStringLiteral("minY"), "%",
               "the axis' smallest value over the range measurement, up positive");
        figure("y_max", QStringLiteral("maxY"), "%", "the axis' largest value over the range measurement, up positive");
    }
    // The dead zones and snapback, and the range's 48-bin figure and full-scale sectors.
    text += stickmeasures::stickRows(run.figures, run.details, number);
    if (!swept)
        return text;
    text += "\nsector,from_deg,to_deg,radius_percent\n";
    for (qsizetype i = 0; i < run.samples.size(); ++i) {
        const double radius = run.samples.at(i).toDouble(-1.0);
        text += QByteArray::number(i) + ',' + QByteArray::number(i * 10) + ',' + QByteArray::number(i * 10 + 10) + ',' +
                (radius < 0.0 ? QByteArray() : QByteArray::number(radius * 100.0, 'f', 1)) + '\n';
    }
    return text;
}

const QString buttonsFileName = QStringLiteral("Korvan_buttons_data.csv");

QByteArray csvText(const QString& value);

// "item,label,checked,chatter,rest_percent,max_percent": a row for each button (its number, no
// trigger figures), then one for each trigger ("left"/"right", no chatter).
QByteArray buttonsData(const RunRecord& run) {
    QByteArray text = "item,label,checked,chatter,rest_percent,max_percent\n";
    for (const QJsonValue& value : run.samples) {
        const QJsonObject item = value.toObject();
        const bool trigger = item.contains(QStringLiteral("trigger"));
        text +=
            (trigger ? item.value(QStringLiteral("trigger")).toString().toUtf8()
                     : QByteArray::number(item.value(QStringLiteral("button")).toInt())) +
            ',' + csvText(item.value(QStringLiteral("label")).toString()) + ',' +
            (item.value(QStringLiteral("checked")).toBool() ? "1" : "0") + ',' +
            (trigger ? QByteArray() : QByteArray::number(item.value(QStringLiteral("chatter")).toInt())) + ',' +
            (trigger ? QByteArray::number(item.value(QStringLiteral("rest")).toDouble(), 'f', 1) : QByteArray()) + ',' +
            (trigger ? QByteArray::number(item.value(QStringLiteral("max")).toDouble(), 'f', 1) : QByteArray()) + '\n';
    }
    return text;
}

const QString latencyFileName = QStringLiteral("Korvan_latency_data.csv");

QByteArray csvNumber(const QString& key, const QJsonValue& value);

// Two tables: the run's figures under the names public latency tables use (min, avg and max
// latency of the presses, their jitter as the SD, the report rate where one was found, the
// connection as the user named it), with the medians, percentiles, counts and bound beside; then,
// after an empty line, every press with its verdicts.
QByteArray latencyData(const RunRecord& run) {
    const auto n = [&run](const char* key) { return csvNumber(QLatin1String(key), run.figures.value(QLatin1String(key))); };
    QByteArray text = "min_latency_ms,avg_latency_ms,max_latency_ms,jitter_ms,polling_rate_hz,connection,presses,"
                      "median_latency_ms,p95_latency_ms,p99_latency_ms,release_avg_latency_ms,release_median_latency_ms,"
                      "early,missed,not_made,mapping_bound_ms\n";
    text += n("pressMinMs") + ',' + n("pressMeanMs") + ',' + n("pressMaxMs") + ',' + n("pressSdMs") + ',' +
            n("reportRateHz") + ',' + csvText(run.method) + ',' + QByteArray::number(run.sampleCount) + ',' +
            n("pressMedianMs") + ',' + n("pressP95Ms") + ',' + n("pressP99Ms") + ',' + n("releaseMeanMs") + ',' +
            n("releaseMedianMs") + ',' + n("earlyPresses") + ',' + n("missedPresses") + ',' + n("notMade") + ',' +
            n("boundMs") + "\n\n";
    text += "press,press_verdict,press_ms,release_verdict,release_ms,bound_ms,phase\n";
    const auto ms = [](const QJsonValue& v, int decimals) {
        return v.isDouble() ? QByteArray::number(v.toDouble(), 'f', decimals) : QByteArray();
    };
    for (const QJsonValue& value : run.samples) {
        const QJsonArray a = value.toArray();
        if (a.size() < 7)
            continue;
        text += QByteArray::number(a[0].toInteger()) + ',' + a[1].toString().toUtf8() + ',' + ms(a[2], 3) + ',' +
                a[3].toString().toUtf8() + ',' + ms(a[4], 3) + ',' + ms(a[5], 3) + ',' +
                (a[6].toDouble(-1) >= 0 ? ms(a[6], 3) : QByteArray()) + '\n';
    }
    return text;
}

// One CSV text field, quoted, with a formula's first character defused.
QByteArray csvText(const QString& value) {
    QString text = value;
    if (!text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.front()))
        text.prepend(u'\'');
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return '"' + text.toUtf8() + '"';
}

// A figure rounded to the decimals its page shows (run_figures.h); true and false as 1 and 0.
QByteArray csvNumber(const QString& key, const QJsonValue& value) {
    if (value.isBool())
        return value.toBool() ? "1" : "0";
    return value.isDouble() ? figureNumber(key, value.toDouble()) : QByteArray();
}

QList<QString> allFigureKeys() {
    QList<QString> keys;
    for (const RunKindInfo& kind : runKinds()) {
        for (const QString& key : kind.figures) {
            if (!keys.contains(key))
                keys << key;
        }
    }
    return keys;
}

} // namespace

RunExport runExport(const RunRecord& run) {
    if (run.kind == runkind::pollrate)
        return {PollrateDistribution::exportFileName, pollrateData(run)};
    if (run.kind == runkind::pace)
        return {ResolutionProvider::exportFileName, paceData(run)};
    if (run.kind == runkind::stick)
        return {stickFileName, stickData(run)};
    if (run.kind == runkind::buttons)
        return {buttonsFileName, buttonsData(run)};
    if (run.kind == runkind::latency)
        return {latencyFileName, latencyData(run)};
    return {};
}

QByteArray historyCsv(const QList<RunRecord>& runs) {
    const QList<QString> keys = allFigureKeys();
    QByteArray text = "id,finished_at,kind,pad_name,pad_identity,method,sample_count,note";
    for (const QString& key : keys)
        text += ',' + key.toUtf8();
    text += '\n';
    for (const RunRecord& run : runs) {
        text += QByteArray::number(run.id) + ',' + run.finishedAt.toUTC().toString(Qt::ISODateWithMs).toUtf8() + ',' +
                csvText(run.kind) + ',' + csvText(run.padName) + ',' + csvText(run.padIdentity) + ',' +
                csvText(run.method) + ',' + QByteArray::number(run.sampleCount) + ',' + csvText(run.note);
        const QList<QString> own = figureKeys(run.kind);
        for (const QString& key : keys)
            text += ',' + (own.contains(key) ? csvNumber(key, run.figures.value(key)) : QByteArray());
        text += '\n';
    }
    return text;
}

QByteArray historyJson(const QList<RunRecord>& runs) {
    QJsonArray list;
    for (const RunRecord& run : runs) {
        list.append(QJsonObject{
            {QStringLiteral("id"), run.id},
            {QStringLiteral("finishedAt"), run.finishedAt.toUTC().toString(Qt::ISODateWithMs)},
            {QStringLiteral("kind"), run.kind},
            {QStringLiteral("padName"), run.padName},
            {QStringLiteral("padIdentity"), run.padIdentity},
            {QStringLiteral("method"), run.method},
            {QStringLiteral("sampleCount"), run.sampleCount},
            {QStringLiteral("note"), run.note},
            {QStringLiteral("figures"), roundedFigures(run.figures)},
            {QStringLiteral("samples"), run.samples},
            {QStringLiteral("details"), run.details},
        });
    }
    const QJsonObject document{{QStringLiteral("format"), QStringLiteral("padbench-history")},
                               {QStringLiteral("version"), 1},
                               {QStringLiteral("runs"), list}};
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}
