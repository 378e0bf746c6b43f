#include "history_export.h"

#include "common/function/statistics.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_distribution.h"
#include "routes/gamepad_test/pollrate/providers/pollrate_export.h"
#include "routes/gamepad_test/resolution/models/resolution_model.h"
#include "routes/gamepad_test/resolution/providers/pace_export.h"
#include "routes/gamepad_test/resolution/providers/resolution_provider.h"

#include <QJsonDocument>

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
    QList<int> indexes(intervals.size());
    for (qsizetype i = 0; i < indexes.size(); ++i)
        indexes[i] = int(i);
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

QByteArray stickData(const RunRecord& run) {
    QByteArray text = "sector,from_deg,to_deg,radius\n";
    for (qsizetype i = 0; i < run.samples.size(); ++i) {
        const double radius = run.samples.at(i).toDouble(-1.0);
        text += QByteArray::number(i) + ',' + QByteArray::number(i * 10) + ',' + QByteArray::number(i * 10 + 10) + ',' +
                (radius < 0.0 ? QByteArray() : QByteArray::number(radius, 'f', 6)) + '\n';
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

// One CSV text field, quoted, with a formula's first character defused.
QByteArray csvText(const QString& value) {
    QString text = value;
    if (!text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.front()))
        text.prepend(u'\'');
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return '"' + text.toUtf8() + '"';
}

QByteArray csvNumber(const QJsonValue& value) {
    if (!value.isDouble())
        return {};
    const double number = value.toDouble();
    if (number == double(qint64(number)) && std::abs(number) < 1e15)
        return QByteArray::number(qint64(number));
    return QByteArray::number(number, 'g', 17);
}

QList<QString> allFigureKeys() {
    QList<QString> keys;
    for (const QString& kind : {runkind::pollrate, runkind::pace, runkind::stick, runkind::buttons}) {
        for (const QString& key : figureKeys(kind)) {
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
            text += ',' + (own.contains(key) ? csvNumber(run.figures.value(key)) : QByteArray());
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
            {QStringLiteral("figures"), run.figures},
            {QStringLiteral("samples"), run.samples},
        });
    }
    const QJsonObject document{{QStringLiteral("format"), QStringLiteral("padbench-history")},
                               {QStringLiteral("version"), 1},
                               {QStringLiteral("runs"), list}};
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}
