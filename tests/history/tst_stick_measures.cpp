// What the history keeps of the stick check's dead zones, snapback and trigger resolution: the
// figures and details a finished measurement leaves, the measurement drawn again from them, and
// the export's rows with their rules.
#include "../stick_check/stick_model.h"
#include "history/stick_measures.h"
#include "routes/gamepad_test/stick_check/providers/stick_check_stick.h"
#include "routes/gamepad_test/stick_check/providers/stick_check_trigger.h"

#include <QJsonArray>
#include <QtTest>

#include <cmath>

using namespace stickmeasures;

namespace {

// The eight pushes of a stick with this firmware, as the page measures them.
std::array<std::optional<stick::PushFigures>, stick::kPushDirections> pushesOf(const stickmodel::Model& model) {
    std::array<std::optional<stick::PushFigures>, stick::kPushDirections> pushes;
    for (int d = 0; d < stick::kPushDirections; ++d)
        pushes[std::size_t(d)] = stick::measurePush(d, stickmodel::push(model, stick::directionDegrees(d))).figures;
    return pushes;
}

QByteArray numberText(const QString&, double value) {
    return std::isfinite(value) ? QByteArray::number(value, 'f', 1) : QByteArray();
}

} // namespace

class TestStickMeasures : public QObject {
    Q_OBJECT
private slots:
    // A stick whose dead zones and snapback were measured keeps both, and gives them back as they
    // were; one that measured neither keeps none of their figures.
    void stickRoundTrip() {
        StickCheckStick stick;
        const auto pushes = pushesOf({.deadZone = 0.06, .square = true, .land = 0.15, .outer = 0.85});
        stick::SnapbackFigures snap{26.6, 120, true, 40, 90.0};
        stick.showStored({}, {}, stick::DeadZoneSweep::stored(pushes), stick::SnapbackWatch::stored(snap));

        QJsonObject figures;
        QJsonObject details;
        store(stick, figures, details);
        for (const QString& key : stickKeys())
            QVERIFY2(figures.contains(key), qPrintable(key));
        QVERIFY(figures.value(QStringLiteral("circularity48")).isNull()); // no range measured
        QCOMPARE(figures.value(QStringLiteral("deadZoneRight")).toDouble(), pushes[0]->deadZone * 100.0);
        QCOMPARE(figures.value(QStringLiteral("deadZoneUp")).toDouble(), pushes[2]->deadZone * 100.0);
        QCOMPARE(figures.value(QStringLiteral("fullScaleLeft")).toDouble(), pushes[4]->saturatedShare * 100.0);
        QCOMPARE(figures.value(QStringLiteral("deadZoneShape")).toInt(), 3);
        QCOMPARE(figures.value(QStringLiteral("snapbackSettleMs")).toDouble(), 120.0);
        QCOMPARE(figures.value(QStringLiteral("snapbackOppositeMs")).toDouble(), 40.0);
        QCOMPARE(details.value(QStringLiteral("deadZone")).toArray().size(), 8);

        const auto sweep = deadZone(details);
        QVERIFY(sweep);
        QVERIFY(sweep->done());
        for (int d = 0; d < stick::kPushDirections; ++d) {
            QCOMPARE(sweep->push(d)->deadZoneRaw, pushes[std::size_t(d)]->deadZoneRaw);
            QCOMPARE(sweep->push(d)->jump, pushes[std::size_t(d)]->jump);
            QCOMPARE(sweep->push(d)->leave.x, pushes[std::size_t(d)]->leave.x);
        }
        QCOMPARE(int(sweep->shape().shape), int(stick::DeadZoneShape::square));
        const auto watch = snapback(figures);
        QVERIFY(watch);
        QCOMPARE(watch->figures()->overshootPercent, 26.6);
        QCOMPARE(watch->figures()->oppositeMs, 40);
        QVERIFY(watch->figures()->oppositeInput);

        StickCheckStick nothing;
        QJsonObject none;
        QJsonObject noDetails;
        store(nothing, none, noDetails);
        QVERIFY(!none.contains(QStringLiteral("deadZoneRight")));
        QVERIFY(!none.contains(QStringLiteral("snapbackOvershoot")));
        QVERIFY(noDetails.isEmpty());
        QVERIFY(!deadZone(noDetails));
        QVERIFY(!snapback(none));
        // A stick that did not settle keeps no settle time, and says so when shown again.
        stick.showStored({}, {}, {}, stick::SnapbackWatch::stored({8.0, -1, true, 2980, 0.0}));
        QJsonObject unsettled;
        store(stick, unsettled, noDetails);
        QVERIFY(unsettled.value(QStringLiteral("snapbackSettleMs")).isNull());
        QCOMPARE(snapback(unsettled)->figures()->settleMs, -1);
    }

    // A trigger's pull: its figures as the page shows them, and the values behind them.
    void triggerRoundTrip() {
        StickCheckTrigger trigger;
        trigger::PullFigures pulled;
        pulled.distinct = 59;
        pulled.step = 1040;
        pulled.levels = 64;
        pulled.bits = 6.0;
        pulled.rest = 0;
        pulled.max = 65535;
        pulled.travelBeforeReport = 6243;
        trigger.showStored(trigger::TriggerPull::stored(pulled));
        QJsonObject figures;
        QJsonObject details;
        storeTrigger(trigger, figures, details);
        for (const QString& key : triggerKeys())
            QVERIFY2(figures.contains(key) && measureKey(key), qPrintable(key));
        QVERIFY(!measureKey(QStringLiteral("driftMax")));
        QCOMPARE(figures.value(QStringLiteral("triggerTravel")).toDouble(), 9.5);
        QCOMPARE(figures.value(QStringLiteral("triggerFiner")).toInt(), 0);
        const auto again = triggerPull(figures, details);
        QVERIFY(again);
        QCOMPARE(again->figures()->travelBeforeReport, 6243);
        QCOMPARE(again->figures()->max, 65535);
        QCOMPARE(again->figures()->levels, 64);
        QJsonObject none;
        storeTrigger(StickCheckTrigger{}, none, details);
        QVERIFY(none.isEmpty());
        QVERIFY(!triggerPull({}, {}));
        QVERIFY(isTrigger(leftTrigger) && !isTrigger(QStringLiteral("left")));
    }

    // The export's rows: a figure, its value, its unit and the rule it was measured by, one a
    // line; the dead zones by direction, all eight.
    void exportRows() {
        StickCheckStick stick;
        stick.showStored({}, {}, stick::DeadZoneSweep::stored(pushesOf({.deadZone = 0.0995})),
                         stick::SnapbackWatch::stored({26.6, 120, true, 40, 90.0}));
        QJsonObject figures;
        QJsonObject details;
        store(stick, figures, details);
        const QList<QByteArray> rows = stickRows(figures, details, numberText).split('\n');
        QCOMPARE(rows.last(), QByteArray()); // ends with a line feed
        QCOMPARE(rows.size() - 1, 8 * 6 + 2 + 4);
        for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
            const QByteArray& line = rows[i];
            QVERIFY2(line.count(',') >= 3 && line.contains(",\"") && line.endsWith('"'), line.constData());
        }
        QVERIFY(rows[0].startsWith("dead_zone_right,10.0,%,\"where the output leaves 0"));
        QVERIFY(rows.contains(
            QByteArray("dead_zone_raw_up_right,3277,,\"the same in SDL's raw values (full scale 32767)\"")));
        QVERIFY(
            rows.contains(QByteArray("dead_zone_shape,round,,\"the diagonals' mean leave radius over the axes' mean "
                                     "dead zone: square from (1 + √2) / 2, round below; none when the axes leave 0 "
                                     "within 0.5 %\"")));
        QVERIFY(rows.contains(QByteArray("snapback_opposite_ms,40.0,ms,\"time beyond the drift limit on the other side "
                                         "of the centre, as a game with a dead zone of 5 % sees it; 0: no input the "
                                         "other way\"")));
        QVERIFY(stickRows({}, {}, numberText).isEmpty());
        QVERIFY(triggerRows({}, numberText).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStickMeasures)
#include "tst_stick_measures.moc"
