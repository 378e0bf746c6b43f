// The button check page's logic: the checklist and chatter rule worked from timed button events,
// the trigger figures, the makers' labels, and the holder on the pad under test (which pad's
// events it takes, what it counts, what Reset and another pad do, and which checks it leaves in
// the run history).
#include "history/history_export.h"
#include "history/history_store.h"
#include "history/run_history.h"
#include "models/gamepad_model.h"
#include "providers/pad_under_test.h"
#include "providers/snapshot_feed.h"
#include "routes/gamepad_test/buttons/models/button_checklist.h"
#include "routes/gamepad_test/buttons/models/pad_labels.h"
#include "routes/gamepad_test/buttons/providers/button_check_provider.h"

#include <SDL.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// "<button>+<ms>" a press, "<button>-<ms>" a release, separated by spaces.
void play(ButtonChecklist& list, const QString& events) {
    for (const QString& e : events.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype sign = e.indexOf(QRegularExpression(QStringLiteral("[+-]")));
        list.take(e.left(sign).toInt(), e.at(sign) == u'+', e.mid(sign + 1).toUInt());
    }
}

constexpr int kPadA = 1;
constexpr int kPadB = 2;
constexpr quint32 kTriggers = (1U << SDL_CONTROLLER_AXIS_TRIGGERLEFT) | (1U << SDL_CONTROLLER_AXIS_TRIGGERRIGHT);

// Pad A: a mapped PS5 pad with A, B, X and the touchpad button and both triggers. Pad B: an
// unmapped device with three raw buttons.
PadState padA(int leftTrigger = 0) {
    PadState p;
    p.slot = 0;
    p.instanceId = kPadA;
    p.identity = QStringLiteral("guidA/#0");
    p.name = QStringLiteral("Pad A");
    p.leftTrigger = leftTrigger;
    p.mapped = true;
    p.padType = SDL_CONTROLLER_TYPE_PS5;
    p.buttonMask = 0b111 | (1U << SDL_CONTROLLER_BUTTON_TOUCHPAD);
    p.axisMask = 0x3f;
    p.rawButtons = 16;
    p.rawAxes = 6;
    p.hasGyro = true;
    p.hasAccel = true;
    p.gyroRate = 250;
    p.accelRate = 250;
    return p;
}

PadState padB() {
    PadState p;
    p.slot = 1;
    p.instanceId = kPadB;
    p.identity = QStringLiteral("guidB/#0");
    p.name = QStringLiteral("Stick B");
    p.rawButtons = 3;
    p.rawAxes = 2;
    return p;
}

Gamepad snapshot(QList<PadState> pads, int movedId = -1) {
    Gamepad g;
    g.pads = pads;
    g.instanceId = movedId;
    g.moved = movedId >= 0;
    return g;
}

void send(SnapshotFeed& feed, const QVariant& message) {
    if (message.metaType() == QMetaType::fromType<Gamepad>())
        feed.addLatest(message);
    else
        feed.add(message);
    QCoreApplication::processEvents();
}

QVariant press(int pad, int button, bool down, quint32 t, bool raw = false) {
    return QVariant::fromValue(PadButtonEvent{pad, button, down, raw, t});
}

} // namespace

class TestButtonCheck : public QObject {
    Q_OBJECT
private slots:
    // Buttons 0, 1 and 2 are on the list; 9 is a button the pad does not have.
    void checklist_data() {
        QTest::addColumn<QString>("events");
        QTest::addColumn<int>("checked");
        QTest::addColumn<bool>("firstChecked");
        QTest::addColumn<bool>("firstPressed");
        QTest::addColumn<int>("firstChatter");
        QTest::newRow("press and release") << "0+0 0-100" << 1 << true << false << 0;
        QTest::newRow("bounce of 2 ms") << "0+0 0-2 0+4 0-120" << 1 << true << false << 1;
        QTest::newRow("two bounces in one press") << "0+0 0-2 0+3 0-5 0+6 0-150" << 1 << true << false << 2;
        QTest::newRow("human double tap, 80 ms") << "0+0 0-40 0+120 0-160" << 1 << true << false << 0;
        QTest::newRow("release to press in 30 ms") << "0+0 0-50 0+80 0-150" << 1 << true << false << 1;
        QTest::newRow("release to press in 31 ms") << "0+0 0-50 0+81 0-150" << 1 << true << false << 0;
        QTest::newRow("press held") << "0+0" << 0 << false << true << 0;
        QTest::newRow("release without its press") << "0-10" << 0 << false << false << 0;
        QTest::newRow("bounce after an unseen press") << "0-10 0+12 0-200" << 1 << true << false << 1;
        QTest::newRow("a press again without release") << "0+0 0+5 0-50" << 1 << true << false << 0;
        QTest::newRow("button the pad lacks") << "9+0 9-50 9+52 9-90" << 0 << false << false << 0;
        QTest::newRow("other buttons in between") << "0+0 1+1 0-2 1-3 0+4 2+10 0-90" << 2 << true << false << 1;
        QTest::newRow("every button") << "0+0 0-60 1+100 1-160 2+200 2-260" << 3 << true << false << 0;
        QTest::newRow("clock wraps") << "0+4294967290 0-4294967294 0+2 0-60" << 1 << true << false << 1;
    }
    void checklist() {
        QFETCH(QString, events);
        ButtonChecklist list;
        list.setButtons({0, 1, 2});
        play(list, events);
        QTEST(list.checkedCount(), "checked");
        QTEST(list.status(0).checked, "firstChecked");
        QTEST(list.status(0).pressed, "firstPressed");
        QTEST(list.status(0).chatter, "firstChatter");
        QCOMPARE(list.total(), 3);
        QVERIFY(!list.has(9));
        QCOMPARE(list.status(9).chatter, 0);
        list.reset();
        QCOMPARE(list.checkedCount(), 0);
        QCOMPARE(list.chatterCount(), 0);
        QCOMPARE(list.total(), 3);
    }

    void triggers_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<double>("rest");
        QTest::addColumn<double>("max");
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("checked");
        QTest::newRow("rest at 0, full and back") << 0 << QList<int>{30000, 65535, 0} << 0.0 << 100.0 << true << true;
        QTest::newRow("rest at 5 %, full and back") << 3277 << QList<int>{20000, 65535, 40000, 3277} << 5.0 << 100.0
                                                   << true << true;
        QTest::newRow("never full") << 0 << QList<int>{40000, 63000, 0} << 0.0 << 96.1 << false << false;
        QTest::newRow("98 % is full") << 0 << QList<int>{64225, 0} << 0.0 << 98.0 << true << true;
        QTest::newRow("full and held") << 0 << QList<int>{65535} << 0.0 << 100.0 << true << false;
        QTest::newRow("full, back halfway") << 0 << QList<int>{65535, 30000} << 0.0 << 100.0 << true << false;
        QTest::newRow("full, back near rest") << 0 << QList<int>{65535, 1311} << 0.0 << 100.0 << true << true;
        QTest::newRow("full, back short of rest") << 0 << QList<int>{65535, 1400} << 0.0 << 100.0 << true << false;
        QTest::newRow("pulled when first seen") << 65535 << QList<int>{0} << 0.0 << 100.0 << true << true;
    }
    void triggers() {
        QFETCH(int, start);
        QFETCH(QList<int>, values);
        TriggerFigures t;
        t.reset(start);
        for (int v : values)
            t.take(v);
        QTEST(TriggerFigures::percent(t.rest()), "rest");
        QTEST(TriggerFigures::percent(t.max()), "max");
        QTEST(t.full(), "full");
        QTEST(t.checked(), "checked");
    }

    void labels_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("position");
        using namespace padlabels;
        QTest::newRow("Xbox A") << int(SDL_CONTROLLER_TYPE_XBOXONE) << int(SDL_CONTROLLER_BUTTON_A) << "A" << int(south);
        QTest::newRow("Xbox Y") << int(SDL_CONTROLLER_TYPE_XBOX360) << int(SDL_CONTROLLER_BUTTON_Y) << "Y" << int(north);
        QTest::newRow("PS4 A") << int(SDL_CONTROLLER_TYPE_PS4) << int(SDL_CONTROLLER_BUTTON_A) << "✕" << int(south);
        QTest::newRow("PS5 B") << int(SDL_CONTROLLER_TYPE_PS5) << int(SDL_CONTROLLER_BUTTON_B) << "○" << int(east);
        QTest::newRow("PS3 X") << int(SDL_CONTROLLER_TYPE_PS3) << int(SDL_CONTROLLER_BUTTON_X) << "□" << int(west);
        QTest::newRow("PS5 Y") << int(SDL_CONTROLLER_TYPE_PS5) << int(SDL_CONTROLLER_BUTTON_Y) << "△" << int(north);
        QTest::newRow("Switch A east") << int(SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO) << int(SDL_CONTROLLER_BUTTON_A)
                                       << "A" << int(east);
        QTest::newRow("Switch B south") << int(SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO) << int(SDL_CONTROLLER_BUTTON_B)
                                        << "B" << int(south);
        QTest::newRow("Joy-Con X north") << int(SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR)
                                         << int(SDL_CONTROLLER_BUTTON_X) << "X" << int(north);
        QTest::newRow("Switch Y west") << int(SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO) << int(SDL_CONTROLLER_BUTTON_Y)
                                       << "Y" << int(west);
        QTest::newRow("PS4 shoulder") << int(SDL_CONTROLLER_TYPE_PS4) << int(SDL_CONTROLLER_BUTTON_LEFTSHOULDER) << "L1"
                                      << int(notFace);
        QTest::newRow("Switch start") << int(SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO) << int(SDL_CONTROLLER_BUTTON_START)
                                      << "+" << int(notFace);
        QTest::newRow("virtual back") << int(SDL_CONTROLLER_TYPE_VIRTUAL) << int(SDL_CONTROLLER_BUTTON_BACK) << "Back"
                                      << int(notFace);
        QTest::newRow("Elite paddle 2 is P3") << int(SDL_CONTROLLER_TYPE_XBOXONE) << int(SDL_CONTROLLER_BUTTON_PADDLE2)
                                              << "P3" << int(notFace);
    }
    void labels() {
        QFETCH(int, type);
        QFETCH(int, button);
        QTEST(padlabels::buttonLabel(type, button), "label");
        QTEST(int(padlabels::facePosition(type, button)), "position");
    }

    // Readings every `step` ms from t = 1000, `updates` each: the rate counts from the first reading.
    void sensorRate_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("updates");
        QTest::addColumn<int>("readings");
        QTest::addColumn<double>("rate");
        QTest::newRow("one a reading, 4 ms apart") << 4 << 1 << 251 << 250.0;
        QTest::newRow("two a reading, 10 ms apart") << 10 << 2 << 101 << 200.0;
        QTest::newRow("not yet a second") << 10 << 2 << 100 << 0.0;
    }
    void sensorRate() {
        QFETCH(int, step);
        QFETCH(int, updates);
        QFETCH(int, readings);
        SensorRate rate;
        for (int i = 0; i < readings; ++i)
            rate.take(updates, quint32(1000 + i * step));
        QTEST(rate.perSecond(), "rate");
    }

    // The sensors of the pad under test run while the holder lives on it: turned on for a pad
    // that has them, off for another pad without, off when the holder goes. Its readings, in °/s.
    void sensorsFollowThePad() {
        SnapshotFeed feed;
        feed.addLatest(QVariant::fromValue(snapshot({padA(), padB()})));
        PadUnderTest pad(&feed);
        CommandInbox worker;
        const auto sent = [&worker] {
            QList<int> ids;
            for (const QVariant& m : worker.takeAll())
                if (m.metaType() == QMetaType::fromType<SensorTarget>())
                    ids << m.value<SensorTarget>().instanceId;
            return ids;
        };
        {
            ButtonCheckProvider holder(&pad, &feed);
            QCOMPARE(sent(), QList<int>{});
            holder.setCommands(worker.sender()); // the worker's channel comes later
            QCOMPARE(sent(), QList<int>{kPadA});
            send(feed, QVariant::fromValue(PadSensorReading{kPadA, true, 0.5F, 0, -1.0F, 3, 2000}));
            send(feed, QVariant::fromValue(PadSensorReading{kPadB, true, 9, 9, 9, 3, 2000}));
            const QVariantMap s = holder.sensors();
            QVERIFY(s[QStringLiteral("hasGyro")].toBool());
            QCOMPARE(s[QStringLiteral("gyroRate")].toDouble(), 250.0);
            const QVariantList gyro = s[QStringLiteral("gyro")].toList();
            QCOMPARE(qRound(gyro[0].toDouble() * 10), 286);
            QCOMPARE(qRound(gyro[2].toDouble() * 10), -573);
            pad.pick(kPadB);
            QCOMPARE(sent(), QList<int>{-1});
            QVERIFY(!holder.sensors()[QStringLiteral("hasGyro")].toBool());
            pad.pick(kPadA);
            QCOMPARE(sent(), QList<int>{kPadA});
        }
        QCOMPARE(sent(), QList<int>{-1});
    }

    // While the holder lives the input worker pumps SDL finely, so that a button event's stamp is
    // good to the millisecond against the 30 ms chatter rule; the holder's end (the page leaving)
    // puts it back to its normal pace. A new channel (a worker that announced itself again) is
    // asked afresh. The page states both figures.
    void finePumpsWhileShown() {
        SnapshotFeed feed;
        feed.addLatest(QVariant::fromValue(snapshot({padA()})));
        PadUnderTest pad(&feed);
        CommandInbox first;
        CommandInbox second;
        const auto pumps = [](CommandInbox& worker) {
            QList<int> intervals;
            for (const QVariant& m : worker.takeAll())
                if (m.metaType() == QMetaType::fromType<PumpInterval>())
                    intervals << m.value<PumpInterval>().microseconds;
            return intervals;
        };
        {
            ButtonCheckProvider holder(&pad, &feed);
            QCOMPARE(holder.chatterWindowMs(), 30);
            QVERIFY(holder.pumpMs() <= 1.0);
            holder.setCommands(first.sender());
            QCOMPARE(pumps(first), QList<int>{PumpInterval::kFineUs});
            holder.reset();
            pad.pick(kPadA);
            QCOMPARE(pumps(first), QList<int>{});
            holder.setCommands(second.sender());
            QCOMPARE(pumps(second), QList<int>{PumpInterval::kFineUs});
        }
        QCOMPARE(pumps(second), QList<int>{PumpInterval::kNormalUs});
        QCOMPARE(pumps(first), QList<int>{});
    }

    // Only the pad under test's events count, only of the kind its mapping gives, and only of the
    // buttons it has; the triggers count in the checklist; Reset clears it; another pad under
    // test starts a new checklist of its own buttons.
    void holderOnThePadUnderTest() {
        SnapshotFeed feed;
        feed.addLatest(QVariant::fromValue(snapshot({padA(), padB()})));
        PadUnderTest pad(&feed);
        ButtonCheckProvider holder(&pad, &feed);
        QVERIFY(holder.hasPad());
        QVERIFY(holder.mapped());
        QCOMPARE(holder.typeName(), QStringLiteral("PlayStation 5"));
        QCOMPARE(holder.totalCount(), 6); // A, B, X, touchpad and both triggers
        QCOMPARE(holder.checkedCount(), 0);
        const QVariantList buttons = holder.buttons();
        QCOMPARE(buttons.size(), int(SDL_CONTROLLER_BUTTON_MAX));
        QCOMPARE(buttons[0].toMap()[QStringLiteral("label")].toString(), QStringLiteral("✕"));
        QVERIFY(!buttons[SDL_CONTROLLER_BUTTON_Y].toMap()[QStringLiteral("has")].toBool());
        QVERIFY(buttons[SDL_CONTROLLER_BUTTON_TOUCHPAD].toMap()[QStringLiteral("has")].toBool());

        QSignalSpy changed(&holder, &ButtonCheckProvider::buttonsChanged);
        for (const QVariant& e : {press(kPadA, 0, true, 100), press(kPadA, 0, false, 102), press(kPadA, 0, true, 104),
                                  press(kPadA, 0, false, 180), press(kPadB, 1, true, 200, true),
                                  press(kPadB, 1, false, 260, true), press(kPadA, 1, true, 300, true),
                                  press(kPadA, 1, false, 360, true), press(kPadA, SDL_CONTROLLER_BUTTON_Y, true, 400),
                                  press(kPadA, SDL_CONTROLLER_BUTTON_Y, false, 460)})
            send(feed, e);
        QCOMPARE(changed.count(), 4); // pad A's four events of button A only
        QCOMPARE(holder.checkedCount(), 1);
        QCOMPARE(holder.chatterCount(), 1);
        QCOMPARE(holder.buttons()[0].toMap()[QStringLiteral("chatter")].toInt(), 1);

        send(feed, QVariant::fromValue(snapshot({padA(65535), padB()})));
        send(feed, QVariant::fromValue(snapshot({padA(0), padB()})));
        QVERIFY(holder.leftTrigger()[QStringLiteral("checked")].toBool());
        QCOMPARE(holder.leftTrigger()[QStringLiteral("max")].toDouble(), 100.0);
        QCOMPARE(holder.checkedCount(), 2);

        holder.reset();
        QCOMPARE(holder.checkedCount(), 0);
        QCOMPARE(holder.chatterCount(), 0);
        QVERIFY(!holder.leftTrigger()[QStringLiteral("full")].toBool());

        // The user picks the unmapped device: its raw buttons, by number, and no triggers.
        QSignalSpy info(&holder, &ButtonCheckProvider::padInfoChanged);
        pad.pick(kPadB);
        QCOMPARE(info.count(), 1);
        QVERIFY(!holder.mapped());
        QCOMPARE(holder.totalCount(), 3);
        QCOMPARE(holder.buttons().size(), 3);
        QCOMPARE(holder.buttons()[2].toMap()[QStringLiteral("label")].toString(), QStringLiteral("2"));
        QVERIFY(!holder.rightTrigger()[QStringLiteral("has")].toBool());
        send(feed, press(kPadB, 2, true, 500, true));
        send(feed, press(kPadB, 2, false, 560, true));
        send(feed, press(kPadB, 0, true, 600, false)); // not a raw event: not from this device
        QCOMPARE(holder.checkedCount(), 1);

        // Disposed, it takes nothing more.
        holder.dispose();
        send(feed, press(kPadB, 0, true, 700, true));
        send(feed, press(kPadB, 0, false, 760, true));
        QCOMPARE(holder.checkedCount(), 1);
    }

    // A check is written to the history when it ends with something checked: Reset, another pad
    // under test, the holder gone (the page left); named by the pad it was made on, with each
    // button's chatter and the triggers' figures. An empty check is not written.
    void checkEndsIntoTheHistory() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        RunHistory history(dir.filePath(QStringLiteral("history.sqlite")));
        SnapshotFeed feed;
        feed.addLatest(QVariant::fromValue(snapshot({padA(), padB()})));
        PadUnderTest pad(&feed);
        auto holder = std::make_unique<ButtonCheckProvider>(&pad, &feed);
        history.watchButtonCheck(holder.get());
        QSignalSpy recorded(&history, &RunHistory::recorded);
        holder->reset();
        QCOMPARE(recorded.count(), 0);

        // ✕ with one bounce, ○ once, the left trigger all the way and back.
        for (const QVariant& e : {press(kPadA, 0, true, 100), press(kPadA, 0, false, 102), press(kPadA, 0, true, 104),
                                  press(kPadA, 0, false, 180), press(kPadA, 1, true, 300), press(kPadA, 1, false, 360)})
            send(feed, e);
        send(feed, QVariant::fromValue(snapshot({padA(65535), padB()})));
        send(feed, QVariant::fromValue(snapshot({padA(0), padB()})));
        QCOMPARE(holder->checkedCount(), 3);
        const QVariantList shown = holder->buttons();
        pad.pick(kPadB);
        QCOMPARE(recorded.count(), 1);

        const auto first = history.store()->run(recorded[0][0].toLongLong());
        QVERIFY(first.has_value());
        QCOMPARE(first->kind, runkind::buttons);
        QCOMPARE(first->padName, QStringLiteral("Pad A"));
        QCOMPARE(first->padIdentity, QStringLiteral("guidA/#0"));
        QCOMPARE(first->method, QString());
        QCOMPARE(first->figures[QStringLiteral("checked")].toInt(), 3);
        QCOMPARE(first->figures[QStringLiteral("total")].toInt(), 6);
        QCOMPARE(first->figures[QStringLiteral("chatter")].toInt(), 1);
        QCOMPARE(first->figures[QStringLiteral("leftMax")].toDouble(), 100.0);
        QCOMPARE(first->figures[QStringLiteral("leftRest")].toDouble(), 0.0);
        QCOMPARE(first->figures[QStringLiteral("rightMax")].toDouble(), 0.0);
        // The four buttons the pad has, in the page's order, then the two triggers.
        QCOMPARE(first->samples.size(), 6);
        QStringList labels;
        for (const QVariant& entry : shown) {
            if (entry.toMap()[QStringLiteral("has")].toBool())
                labels << entry.toMap()[QStringLiteral("label")].toString();
        }
        for (int i = 0; i < 4; ++i) {
            const QJsonObject item = first->samples[i].toObject();
            QCOMPARE(item[QStringLiteral("label")].toString(), labels[i]);
            QCOMPARE(item[QStringLiteral("checked")].toBool(), i < 2);
            QCOMPARE(item[QStringLiteral("chatter")].toInt(), i == 0 ? 1 : 0);
        }
        const QJsonObject left = first->samples[4].toObject();
        QCOMPARE(left[QStringLiteral("trigger")].toString(), QStringLiteral("left"));
        QVERIFY(left[QStringLiteral("checked")].toBool());
        QVERIFY(!first->samples[5].toObject()[QStringLiteral("checked")].toBool());
        const RunExport file = runExport(*first);
        QCOMPARE(file.fileName, QStringLiteral("Korvan_buttons_data.csv"));
        const QList<QByteArray> rows = file.data.split('\n');
        QCOMPARE(rows[0], QByteArray("item,label,checked,chatter,rest_percent,max_percent"));
        QCOMPARE(rows[1], "0,\"" + labels[0].toUtf8() + "\",1,1,,");
        QCOMPARE(rows[5].left(5), QByteArray("left,"));
        QVERIFY(rows[5].endsWith(",1,,0.0,100.0"));

        // The unmapped device: Reset after one raw button, then the page left after another.
        send(feed, press(kPadB, 2, true, 500, true));
        send(feed, press(kPadB, 2, false, 560, true));
        holder->reset();
        QCOMPARE(recorded.count(), 2);
        send(feed, press(kPadB, 0, true, 600, true));
        send(feed, press(kPadB, 0, false, 660, true));
        holder.reset();
        QCOMPARE(recorded.count(), 3);
        const QList<RunRecord> runs = history.store()->runs({}, true);
        QCOMPARE(runs.size(), 3);
        for (const RunRecord& run : runs.mid(0, 2)) { // newest first
            QCOMPARE(run.padName, QStringLiteral("Stick B"));
            QCOMPARE(run.method, QStringLiteral("joystick"));
            QCOMPARE(run.figures[QStringLiteral("checked")].toInt(), 1);
            QCOMPARE(run.figures[QStringLiteral("total")].toInt(), 3);
            QVERIFY(run.figures[QStringLiteral("leftMax")].isNull());
            QCOMPARE(run.samples.size(), 3);
        }
        QVERIFY(runs[0].samples[0].toObject()[QStringLiteral("checked")].toBool());
        QVERIFY(runs[1].samples[2].toObject()[QStringLiteral("checked")].toBool());
    }
};

QTEST_GUILESS_MAIN(TestButtonCheck)
#include "tst_button_check.moc"
