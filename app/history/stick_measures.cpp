#include "stick_measures.h"

#include "routes/gamepad_test/stick_check/providers/stick_check_stick.h"
#include "routes/gamepad_test/stick_check/providers/stick_check_trigger.h"

#include <QJsonArray>

#include <cmath>

namespace stickmeasures {

namespace {

// The axis directions of stick::kPushOrder's first four, as the keys name them.
constexpr int kAxisDirection[4] = {0, 4, 2, 6};
const char* const kDirectionNames[stick::kPushDirections] = {"right", "up_right",  "up",   "up_left",
                                                             "left",  "down_left", "down", "down_right"};

double numberOr(const QJsonObject& object, const QString& key, double none) {
    const QJsonValue value = object.value(key);
    return value.isDouble() ? value.toDouble() : none;
}

// One CSV row: a figure, its value, its unit and its rule (quoted: it has commas).
QByteArray row(const QByteArray& figure, const QByteArray& value, const char* unit, const char* rule) {
    QByteArray quoted = rule;
    quoted.replace('"', "\"\"");
    return figure + ',' + value + ',' + unit + ",\"" + quoted + "\"\n";
}

} // namespace

const QList<QString>& axisDirections() {
    static const QList<QString> names{QStringLiteral("Right"), QStringLiteral("Left"), QStringLiteral("Up"),
                                      QStringLiteral("Down")};
    return names;
}

QList<QString> stickKeys() {
    QList<QString> keys{QStringLiteral("circularity48"), QStringLiteral("fullScaleSectors")};
    for (const QString& prefix : {QStringLiteral("deadZone"), QStringLiteral("firstStep"), QStringLiteral("fullScale")})
        for (const QString& direction : axisDirections())
            keys << prefix + direction;
    keys << QStringLiteral("deadZoneShape") << QStringLiteral("deadZoneShapeRatio")
         << QStringLiteral("snapbackOvershoot") << QStringLiteral("snapbackSettleMs")
         << QStringLiteral("snapbackOppositeMs") << QStringLiteral("snapbackHeldDegrees");
    return keys;
}

QList<QString> triggerKeys() {
    return {QStringLiteral("triggerDistinct"), QStringLiteral("triggerBits"), QStringLiteral("triggerLevels"),
            QStringLiteral("triggerStep"),     QStringLiteral("triggerRest"), QStringLiteral("triggerMax"),
            QStringLiteral("triggerTravel"),   QStringLiteral("triggerFiner")};
}

void store(const StickCheckStick& stick, QJsonObject& figures, QJsonObject& details) {
    const double circularity48 = stick.circularity48();
    figures.insert(QStringLiteral("circularity48"), circularity48 >= 0.0 ? QJsonValue(circularity48) : QJsonValue());
    figures.insert(QStringLiteral("fullScaleSectors"),
                   stick.rangeState() != 0 ? QJsonValue(stick.fullScaleSectors()) : QJsonValue());

    const stick::DeadZoneSweep& sweep = stick.deadZone()->sweep();
    if (sweep.done()) {
        for (int i = 0; i < 4; ++i) {
            const stick::PushFigures& push = *sweep.push(kAxisDirection[i]);
            const QString direction = axisDirections()[i];
            figures.insert(QStringLiteral("deadZone") + direction, push.deadZone * 100.0);
            figures.insert(QStringLiteral("firstStep") + direction, push.firstStep * 100.0);
            figures.insert(QStringLiteral("fullScale") + direction, push.saturatedShare * 100.0);
        }
        const stick::ShapeFigures shape = sweep.shape();
        figures.insert(QStringLiteral("deadZoneShape"), shape.shape == stick::DeadZoneShape::square  ? 3
                                                        : shape.shape == stick::DeadZoneShape::round ? 2
                                                                                                     : 1);
        figures.insert(QStringLiteral("deadZoneShapeRatio"), shape.ratio);
        QJsonArray pushes;
        for (int d = 0; d < stick::kPushDirections; ++d) {
            const stick::PushFigures& push = *sweep.push(d);
            pushes.append(QJsonObject{
                {QStringLiteral("direction"), d},
                {QStringLiteral("deadZoneRaw"), push.deadZoneRaw},
                {QStringLiteral("deadZone"), push.deadZone},
                {QStringLiteral("restsAtZero"), push.restsAtZero},
                {QStringLiteral("leaveX"), push.leave.x},
                {QStringLiteral("leaveY"), push.leave.y},
                {QStringLiteral("firstStep"), push.firstStep},
                {QStringLiteral("medianStep"), push.medianStep},
                {QStringLiteral("stepRatio"), push.stepRatio},
                {QStringLiteral("jump"), push.jump},
                {QStringLiteral("saturatedShare"), push.saturatedShare},
                {QStringLiteral("peak"), push.peak},
                {QStringLiteral("peakDegrees"), push.peakDegrees},
            });
        }
        details.insert(QStringLiteral("deadZone"), pushes);
    }

    if (const auto& f = stick.snapback()->watch().figures(); f && stick.snapback()->watch().done()) {
        figures.insert(QStringLiteral("snapbackOvershoot"), f->overshootPercent);
        figures.insert(QStringLiteral("snapbackSettleMs"),
                       f->settleMs >= 0 ? QJsonValue(static_cast<double>(f->settleMs)) : QJsonValue());
        figures.insert(QStringLiteral("snapbackOppositeMs"), static_cast<double>(f->oppositeInput ? f->oppositeMs : 0));
        figures.insert(QStringLiteral("snapbackHeldDegrees"), f->heldDegrees);
    }
}

QList<QString> comparedKeys() {
    QList<QString> keys = stickKeys();
    // A code and a direction: the ratio and the figures say what they tell.
    keys.removeAll(QStringLiteral("deadZoneShape"));
    keys.removeAll(QStringLiteral("snapbackHeldDegrees"));
    QList<QString> trigger = triggerKeys();
    trigger.removeAll(QStringLiteral("triggerFiner"));
    return keys + trigger;
}

bool measureKey(const QString& key) {
    static const QList<QString> keys = stickKeys() + triggerKeys();
    return keys.contains(key);
}

void storeTrigger(const StickCheckTrigger& trigger, QJsonObject& figures, QJsonObject& details) {
    const auto& f = trigger.pull().figures();
    if (!f)
        return;
    const QJsonObject measured{
        {QStringLiteral("triggerDistinct"), f->distinct},
        {QStringLiteral("triggerBits"), f->bits},
        {QStringLiteral("triggerLevels"), f->levels},
        {QStringLiteral("triggerStep"), f->step},
        {QStringLiteral("triggerRest"), trigger::percent(f->rest)},
        {QStringLiteral("triggerMax"), trigger::percent(f->max)},
        {QStringLiteral("triggerTravel"), trigger::percent(f->travelBeforeReport)},
        {QStringLiteral("triggerFiner"), f->finer ? 1 : 0},
    };
    for (auto it = measured.begin(); it != measured.end(); ++it)
        figures.insert(it.key(), it.value());
    // The values themselves, for the view shown again (the figures above are rounded).
    details.insert(QStringLiteral("trigger"), QJsonObject{{QStringLiteral("rest"), f->rest},
                                                          {QStringLiteral("max"), f->max},
                                                          {QStringLiteral("travel"), f->travelBeforeReport}});
}

std::optional<stick::DeadZoneSweep> deadZone(const QJsonObject& details) {
    const QJsonArray pushes = details.value(QStringLiteral("deadZone")).toArray();
    if (pushes.size() != stick::kPushDirections)
        return std::nullopt;
    std::array<std::optional<stick::PushFigures>, stick::kPushDirections> kept;
    for (const QJsonValue& value : pushes) {
        const QJsonObject o = value.toObject();
        const int d = o.value(QStringLiteral("direction")).toInt(-1);
        if (d < 0 || d >= stick::kPushDirections)
            return std::nullopt;
        stick::PushFigures f;
        f.direction = d;
        f.deadZoneRaw = o.value(QStringLiteral("deadZoneRaw")).toInt();
        f.deadZone = o.value(QStringLiteral("deadZone")).toDouble();
        f.restsAtZero = o.value(QStringLiteral("restsAtZero")).toBool();
        f.leave = {o.value(QStringLiteral("leaveX")).toDouble(), o.value(QStringLiteral("leaveY")).toDouble()};
        f.firstStep = o.value(QStringLiteral("firstStep")).toDouble();
        f.medianStep = o.value(QStringLiteral("medianStep")).toDouble();
        f.stepRatio = o.value(QStringLiteral("stepRatio")).toDouble();
        f.jump = o.value(QStringLiteral("jump")).toBool();
        f.saturatedShare = o.value(QStringLiteral("saturatedShare")).toDouble();
        f.peak = o.value(QStringLiteral("peak")).toDouble();
        f.peakDegrees = o.value(QStringLiteral("peakDegrees")).toDouble();
        kept[static_cast<std::size_t>(d)] = f;
    }
    for (const auto& push : kept)
        if (!push)
            return std::nullopt;
    return stick::DeadZoneSweep::stored(kept);
}

std::optional<stick::SnapbackWatch> snapback(const QJsonObject& figures) {
    const double overshoot = numberOr(figures, QStringLiteral("snapbackOvershoot"), -1.0);
    if (overshoot < 0)
        return std::nullopt;
    stick::SnapbackFigures f;
    f.overshootPercent = overshoot;
    f.settleMs = static_cast<std::int64_t>(std::llround(numberOr(figures, QStringLiteral("snapbackSettleMs"), -1.0)));
    f.oppositeMs =
        static_cast<std::int64_t>(std::llround(numberOr(figures, QStringLiteral("snapbackOppositeMs"), 0.0)));
    f.oppositeInput = f.oppositeMs > 0;
    f.heldDegrees = numberOr(figures, QStringLiteral("snapbackHeldDegrees"), 0.0);
    return stick::SnapbackWatch::stored(f);
}

std::optional<trigger::TriggerPull> triggerPull(const QJsonObject& figures, const QJsonObject& details) {
    const double distinct = numberOr(figures, QStringLiteral("triggerDistinct"), -1.0);
    if (distinct < 0)
        return std::nullopt;
    trigger::PullFigures f;
    f.distinct = static_cast<int>(distinct);
    f.bits = numberOr(figures, QStringLiteral("triggerBits"), 0.0);
    f.levels = static_cast<int>(numberOr(figures, QStringLiteral("triggerLevels"), 0.0));
    f.step = static_cast<int>(numberOr(figures, QStringLiteral("triggerStep"), 0.0));
    const QJsonObject values = details.value(QStringLiteral("trigger")).toObject();
    f.rest = values.value(QStringLiteral("rest")).toInt();
    f.max = values.value(QStringLiteral("max")).toInt();
    f.travelBeforeReport = values.value(QStringLiteral("travel")).toInt();
    f.finer = numberOr(figures, QStringLiteral("triggerFiner"), 0.0) != 0.0;
    return trigger::TriggerPull::stored(f);
}

QByteArray stickRows(const QJsonObject& figures, const QJsonObject& details, const NumberText& number) {
    QByteArray text;
    const auto figure = [&](const QString& key) { return number(key, numberOr(figures, key, std::nan(""))); };
    if (figures.value(QStringLiteral("circularity48")).isDouble())
        text += row("circularity_48", figure(QStringLiteral("circularity48")), "%",
                    "48-bin convention: the largest radius in each 7.5° bin over every position, the root mean "
                    "square of (radius - 1) over the bins whose radius is above 0.2 (against full scale)");
    if (figures.value(QStringLiteral("fullScaleSectors")).isDouble())
        text += row("full_scale_sectors", figure(QStringLiteral("fullScaleSectors")), "",
                    "10° sectors whose largest radius is within 0.2 % of full scale or beyond");
    const QJsonArray pushes = details.value(QStringLiteral("deadZone")).toArray();
    if (pushes.size() == stick::kPushDirections) {
        for (const QJsonValue& value : pushes) {
            const QJsonObject o = value.toObject();
            const int d = std::clamp(o.value(QStringLiteral("direction")).toInt(), 0, stick::kPushDirections - 1);
            const QByteArray name = kDirectionNames[d];
            text += row("dead_zone_" + name,
                        QByteArray::number(o.value(QStringLiteral("deadZone")).toDouble() * 100.0, 'f', 1), "%",
                        stick::isDiagonal(d)
                            ? "where the output leaves 0 in a slow push from the centre: the radius of the first "
                              "report after the last with an axis at 0; 0 for a stick that rests off 0"
                            : "where the output leaves 0 in a slow push from the centre: the pushed axis at the "
                              "first report after the last at 0; 0 for a stick that rests off 0");
            text += row("dead_zone_raw_" + name, QByteArray::number(o.value(QStringLiteral("deadZoneRaw")).toInt()), "",
                        "the same in SDL's raw values (full scale 32767)");
            text += row("first_step_" + name,
                        QByteArray::number(o.value(QStringLiteral("firstStep")).toDouble() * 100.0, 'f', 1), "%",
                        "the step from the last report at 0 to the first after it (on a diagonal, of the axis "
                        "that moved further)");
            text += row("first_step_ratio_" + name,
                        QByteArray::number(o.value(QStringLiteral("stepRatio")).toDouble(), 'f', 1), "",
                        "the first step over the median step of the rest of the push up to the edge");
            text += row("jump_" + name, o.value(QStringLiteral("jump")).toBool() ? "1" : "0", "",
                        "anti-dead zone: 1 when the first step is at least 4 times the median step and 0.5 % of "
                        "full scale");
            text += row("full_scale_" + name,
                        QByteArray::number(o.value(QStringLiteral("saturatedShare")).toDouble() * 100.0, 'f', 1), "%",
                        "outer dead zone: the share of the push's time, from leaving 0 to letting go, within 0.2 % "
                        "of full scale");
        }
        const int shape = static_cast<int>(numberOr(figures, QStringLiteral("deadZoneShape"), 0.0));
        text += row("dead_zone_shape",
                    shape == 3   ? "square"
                    : shape == 2 ? "round"
                                 : "none",
                    "",
                    "the diagonals' mean leave radius over the axes' mean dead zone: square from (1 + √2) / 2, "
                    "round below; none when the axes leave 0 within 0.5 %");
        text += row("dead_zone_shape_ratio", figure(QStringLiteral("deadZoneShapeRatio")), "",
                    "the diagonals' mean leave radius over the axes' mean dead zone");
    }
    if (figures.value(QStringLiteral("snapbackOvershoot")).isDouble()) {
        text += row("snapback_overshoot", figure(QStringLiteral("snapbackOvershoot")), "%",
                    "after letting go from the edge: the furthest past the centre to the other side, along the "
                    "direction held");
        text += row("snapback_settle_ms", figure(QStringLiteral("snapbackSettleMs")), "ms",
                    "from the first report below 90 % of full scale to the first within the drift limit (5 %) "
                    "after which it stays within it for 0.5 s; empty when not within 3 s");
        text += row("snapback_opposite_ms", figure(QStringLiteral("snapbackOppositeMs")), "ms",
                    "time beyond the drift limit on the other side of the centre, as a game with a dead zone of "
                    "5 % sees it; 0: no input the other way");
        text += row("snapback_held_deg", figure(QStringLiteral("snapbackHeldDegrees")), "°",
                    "the direction held, anticlockwise from the right");
    }
    return text;
}

QByteArray triggerRows(const QJsonObject& figures, const NumberText& number) {
    if (!figures.value(QStringLiteral("triggerDistinct")).isDouble())
        return {};
    const auto figure = [&](const QString& key) { return number(key, numberOr(figures, key, std::nan(""))); };
    QByteArray text;
    text += row("trigger_distinct", figure(QStringLiteral("triggerDistinct")), "",
                "distinct values SDL reported over one slow pull from rest to the end and back");
    text += row("trigger_bits", figure(QStringLiteral("triggerBits")), "bits",
                "log2 of the levels, at most the 15 bits of SDL's reading; at least this when finer");
    text += row("trigger_levels", figure(QStringLiteral("triggerLevels")), "",
                "full travel over the trigger's step, plus one; the step is the one whose multiples from rest the "
                "values lie on, within SDL's rounding");
    text += row("trigger_step", figure(QStringLiteral("triggerStep")), "",
                "in SDL's values, 0 at rest to 65535 fully pulled (SDL passes 16-bit values; a pad's own "
                "resolution may be coarser); 0 when finer");
    text += row("trigger_rest", figure(QStringLiteral("triggerRest")), "%", "the smallest value of the pull");
    text += row("trigger_max", figure(QStringLiteral("triggerMax")), "%", "the largest value of the pull");
    text += row("trigger_travel", figure(QStringLiteral("triggerTravel")), "%",
                "travel before it reports: the first value above rest, less rest");
    text += row("trigger_finer", figure(QStringLiteral("triggerFiner")), "",
                "1: the values lie on no step, or finer than 12 bits: the pull could not show every level, and the "
                "figures are at least these");
    return text;
}

} // namespace stickmeasures
