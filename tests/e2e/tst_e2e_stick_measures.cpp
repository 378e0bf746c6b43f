// The stick check's dead zones, snapback and trigger resolution end to end: a virtual pad whose
// firmware the shim models (tests/support/pad_model.h) is pushed, let go and pulled as the page
// asks, and the page's figures, read from the accessibility tree and the console, come within
// one step of the model's values.
// The fixture, and how the app is started and read, are in e2e_case.h.
#include "e2e_case.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// The pad's firmware. Left stick: a square dead zone over 6 % of the travel, the output starting
// at 15 % as it leaves it, full scale from 85 % on, in steps of 256 raw (0.78 % of full scale).
// Right stick: no dead zone, a swing of 30 % past the centre when let go, half as far back at
// every swing, 40 ms a swing. Triggers: 256 levels on the left; 64 on the right, with nothing over
// the first tenth of the travel.
const QString kStickModel = QStringLiteral("L:dz=0.06,square,land=0.15,outer=0.85,q=256;R:snap=0.3,snapms=40,q=256");
const QString kTriggerModel = QStringLiteral("L:steps=256;R:steps=64,dz=0.1");
constexpr int kStepRaw = 256;

const Control kDeadZones{ui::button, QStringLiteral("死区")};
const Control kSnapback{ui::button, QStringLiteral("回弹")};
const Control kTriggers{ui::button, QStringLiteral("扳机")};
const Control kLeftDeadZoneBegin{ui::button, QStringLiteral("开始, 左摇杆, 死区")};
const Control kRightSnapbackBegin{ui::button, QStringLiteral("开始, 右摇杆, 回弹")};
const Control kLeftTriggerBegin{ui::button, QStringLiteral("开始, 左扳机, 扳机分辨率")};
const Control kRightTriggerBegin{ui::button, QStringLiteral("开始, 右扳机, 扳机分辨率")};
const Control kExportRun{ui::button, QStringLiteral("导出")};

} // namespace

class TestE2eStickMeasures : public EndToEndCase {
    Q_OBJECT

    // Lets the shim's script go on past its next "go:" step.
    static void go(const QString& path) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // SDL's millisecond at which each value of every motion of this kind was taken, in order of
    // the motions (the shim's "<kind>_times" lines). A busy machine stretches a motion; the timed
    // figures are checked against the times it really had.
    [[nodiscard]] QList<QList<qint64>> motionTimes(const QString& kind) const {
        QList<QList<qint64>> motions;
        for (const QString& line : padLog()) {
            QStringList parts = line.split(u' ');
            if (parts.takeFirst() != kind + QStringLiteral("_times"))
                continue;
            QList<qint64> times;
            for (const QString& part : parts)
                times << part.toLongLong();
            motions << times;
        }
        return motions;
    }

    // The share of a push's time at full scale, from the tick that leaves 0 to letting go (the
    // first swing after the last tick), the time from the first tick at full scale on. Pushed in
    // `ticks` ticks, the model leaves 0 at tick ceil(ticks dz) and is at full scale from tick
    // ceil(ticks outer) on.
    static double fullScaleShare(const QList<qint64>& times, int ticks, double deadZone, double outer) {
        const qint64 leave = times.value(static_cast<int>(std::ceil(ticks * deadZone)) - 1);
        const qint64 full = times.value(static_cast<int>(std::ceil(ticks * outer)) - 1);
        const qint64 letGo = times.value(ticks);
        return 100.0 * static_cast<double>(letGo - full) / static_cast<double>(letGo - leave);
    }

private slots:
    void deadZonesSnapbackAndTriggers() {
        step(QStringLiteral("the stick check page with the modelled pad"));
        QTemporaryDir goDir;
        QVERIFY(goDir.isValid());
        const QString pushes = goDir.filePath(QStringLiteral("pushes"));
        const QString release = goDir.filePath(QStringLiteral("release"));
        const QString pulls = goDir.filePath(QStringLiteral("pulls"));
        QStringList script{QStringLiteral("go:") + pushes};
        // The directions in the order the page asks for them.
        for (int degrees : {0, 180, 90, 270, 45, 135, 225, 315})
            script << QStringLiteral("0.pushL@%1").arg(degrees);
        script << QStringLiteral("go:") + release << QStringLiteral("0.releaseR@90") << QStringLiteral("go:") + pulls
               << QStringLiteral("0.pullL") << QStringLiteral("0.pullR");
        QVERIFY(startApp(QStringLiteral("Korvan Pad"),
                         {{QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("padbench-e2e")},
                          {QStringLiteral("PADSHIM_STICK_MODEL"), kStickModel},
                          {QStringLiteral("PADSHIM_TRIGGER_MODEL"), kTriggerModel},
                          {QStringLiteral("PADSHIM_MOTION_TICKS"), QStringLiteral("128")},
                          {QStringLiteral("PADSHIM_SCRIPT"), script.join(u';')}}));
        QVERIFY(reachTestScreen());
        QVERIFY(openPage(ui::navStick, false));

        step(QStringLiteral("the left stick pushed slowly in each direction the page asks for"));
        QVERIFY(press(kDeadZones));
        QVERIFY(press(kLeftDeadZoneBegin));
        QVERIFY(waitFor(QStringLiteral("label"), QRegularExpression(QStringLiteral("向右缓慢推到边缘"))));
        go(pushes);
        const QRegularExpression sweep(
            QStringLiteral("Stick check: left stick dead zone: (.*); shape (\\w+) \\(([0-9.]+)\\)"));
        QVERIFY(QTest::qWaitFor([&] { return sweep.match(console()).hasMatch(); }, 90000));
        QVERIFY2(!console().contains(QStringLiteral("asked for again")), qPrintable(console()));
        const QRegularExpressionMatch found = sweep.match(console());
        // A square dead zone: the diagonals leave at √2 times the axes' radius, each leave within a
        // step of the model's (one step is 5 % of 15 %).
        QCOMPARE(found.captured(2), QStringLiteral("square"));
        QVERIFY2(std::abs(found.captured(3).toDouble() - std::sqrt(2.0)) <= std::sqrt(2.0) * 2 * kStepRaw / 4915,
                 qPrintable(found.captured()));
        const QRegularExpression direction(
            QStringLiteral("(right|left|up|down) ([0-9.]+) % \\((\\d+)\\), step x([0-9.]+), full scale ([0-9.]+) %"));
        // The pushes' times, in the script's order: right, left, up, down, then the diagonals (the
        // shim writes the last ones once its last tick is over, after the page has measured it).
        QList<QList<qint64>> pushTimes;
        QVERIFY(QTest::qWaitFor([&] { return (pushTimes = motionTimes(QStringLiteral("push"))).size() == 8; }, 10000));
        const QStringList axisOrder{QStringLiteral("right"), QStringLiteral("left"), QStringLiteral("up"),
                                    QStringLiteral("down")};
        int axes = 0;
        for (const QString& part : found.captured(1).split(QStringLiteral("; "))) {
            const QRegularExpressionMatch m = direction.match(part);
            if (!m.hasMatch() || part.contains(u'-'))
                continue;
            ++axes;
            // The output starts at 15 % (4915) as it leaves the dead zone: one jump, many steps of
            // the rest of the push; at full scale for the last 15 % of the travel, about 0.15 / 0.94
            // of the push after the leave (16 %), within 1 % of what the push's times give (the
            // page's placing of reports).
            QVERIFY2(std::abs(m.captured(3).toInt() - 4915) <= kStepRaw, qPrintable(part));
            QVERIFY2(m.captured(4).toDouble() >= 4, qPrintable(part));
            const QList<qint64>& times = pushTimes[axisOrder.indexOf(m.captured(1))];
            QCOMPARE(times.size(), 128 + 1); // the ticks, then letting go: back at 0 at once
            const double share = fullScaleShare(times, 128, 0.06, 0.85);
            QVERIFY2(std::abs(m.captured(5).toDouble() - share) <= 1.0,
                     qPrintable(part + QStringLiteral(", the push's times give %1 %").arg(share, 0, 'f', 2)));
        }
        QCOMPARE(axes, 4);
        // The table reads its rows out whole, in the page's language.
        QVERIFY(waitFor(
            QStringLiteral("label"),
            QRegularExpression(QStringLiteral("^向右：离开 0 于 1[45]\\.\\d % \\(\\d+\\)，首步为中位步长的 [0-9.]+ "
                                              "倍，跳变，满量程占推动时间 [0-9.]+ %$"))));
        QVERIFY(waitFor(QStringLiteral("label"), QRegularExpression(QStringLiteral("^形状: 方形"))));

        step(QStringLiteral("the right stick held up at the edge and let go"));
        QVERIFY(press(kSnapback));
        QVERIFY(press(kRightSnapbackBegin));
        go(release);
        const QRegularExpression snapback(
            QStringLiteral("Stick check: right stick snapback: overshoot ([0-9.]+) %, settled in (\\d+) ms, opposite "
                           "input (\\d+) ms, held at (\\d+)°"));
        QVERIFY(QTest::qWaitFor([&] { return snapback.match(console()).hasMatch(); }, 30000));
        const QRegularExpressionMatch s = snapback.match(console());
        // 30 % past the centre (9728 raw in steps of 256: 29.7 %); within the drift limit from the
        // fourth swing on, about 160 ms after letting go; the other way beyond it twice, about
        // 40 ms each. The times are those the swings really had (the hold, then 0.4 as it is let
        // go, -0.3, 0.15, -0.075, 0.0375 within the limit, …), within 10 ms: the page places a report at
        // SDL's stamp plus the smallest delivery delay seen so far, which can still shrink a little;
        // a swing counted wrong is 40 ms off.
        QVERIFY2(std::abs(s.captured(1).toDouble() - 30.0) <= 100.0 * kStepRaw / 32767, qPrintable(s.captured()));
        QList<QList<qint64>> releases;
        QVERIFY(QTest::qWaitFor([&] { return !(releases = motionTimes(QStringLiteral("release"))).isEmpty(); }, 10000));
        QCOMPARE(releases.size(), 1);
        const QList<qint64>& t = releases.first();
        QCOMPARE(t.size(), 8);
        const QString swings = s.captured() + QStringLiteral(", swings at ") + padLog().filter(QStringLiteral("release_times")).join(u' ');
        QVERIFY2(std::abs(s.captured(2).toInt() - (t[5] - t[1])) <= 10, qPrintable(swings));
        QVERIFY2(std::abs(s.captured(3).toInt() - (t[3] - t[2] + t[5] - t[4])) <= 10, qPrintable(swings));
        QCOMPARE(s.captured(4), QStringLiteral("90"));
        QVERIFY(waitFor(QStringLiteral("label"), QStringLiteral("过冲: ") + s.captured(1) + QStringLiteral(" %")));
        QVERIFY(
            waitFor(QStringLiteral("label"), QStringLiteral("反向输入: 有，") + s.captured(3) + QStringLiteral(" ms")));

        step(QStringLiteral("both triggers pulled slowly to the end and back"));
        QVERIFY(press(kTriggers));
        QVERIFY(press(kLeftTriggerBegin));
        QVERIFY(press(kRightTriggerBegin));
        go(pulls);
        const QRegularExpression trigger(QStringLiteral(
            "Stick check: (left|right) trigger: (\\d+) distinct values, ([0-9.]+) bits, (\\d+) levels, step "
            "(\\d+), rest ([0-9.]+) %, max ([0-9.]+) %, travel before it reports ([0-9.]+) %"));
        QVERIFY(QTest::qWaitFor([&] { return console().count(trigger) == 2; }, 30000));
        for (auto it = trigger.globalMatch(console()); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const bool right = m.captured(1) == QStringLiteral("right");
            // 256 levels, or 64 of which the first 6 lie in the dead zone; the output starts at
            // 6 / 63 = 9.5 % of the travel, the model's 10 % less than a step (1.6 %).
            QCOMPARE(m.captured(2).toInt(), right ? 59 : 256);
            QCOMPARE(m.captured(3), right ? QStringLiteral("6.0") : QStringLiteral("8.0"));
            QCOMPARE(m.captured(4).toInt(), right ? 64 : 256);
            QCOMPARE(m.captured(6), QStringLiteral("0.0"));
            QCOMPARE(m.captured(7), QStringLiteral("100.0"));
            QVERIFY2(std::abs(m.captured(8).toDouble() - (right ? 10.0 : 100.0 / 255)) <= (right ? 100.0 / 63 : 0.1),
                     qPrintable(m.captured()));
        }
        QVERIFY(waitFor(QStringLiteral("label"), QStringLiteral("有效位数: 6.0")));
        QVERIFY(waitFor(QStringLiteral("label"), QStringLiteral("不同数值: 256")));

        step(QStringLiteral("each measurement kept in the history, the dead zones exported with their rules"));
        QVERIFY(press(ui::menu));
        QVERIFY(press(ui::historyRow));
        // Newest first: the right trigger, the left one, the right stick's snapback, the left
        // stick's dead zones, each read with what it measured.
        const QRegularExpression anyRun(QStringLiteral("^[-0-9]+ [0-9]+:[0-9]+, Korvan Pad, 摇杆检测 · "));
        QList<AccessibleNode> rows;
        QVERIFY(waitUntil([&] {
            rows.clear();
            for (const AccessibleNode& node : tree())
                if (node.role == QStringLiteral("check box") && anyRun.match(node.name).hasMatch())
                    rows << node;
            std::sort(rows.begin(), rows.end(),
                      [](const AccessibleNode& a, const AccessibleNode& b) { return a.extents.y() < b.extents.y(); });
            return rows.size() == 4;
        }));
        QVERIFY2(rows[0].name.contains(QStringLiteral("摇杆检测 · 右扳机, 有效位数 6.0 · 不同数值 59")),
                 qPrintable(rows[0].name));
        QVERIFY2(rows[1].name.contains(QStringLiteral("摇杆检测 · 左扳机, 有效位数 8.0 · 不同数值 256")),
                 qPrintable(rows[1].name));
        QVERIFY2(rows[2].name.contains(QStringLiteral("摇杆检测 · 右摇杆, 过冲 ") + s.captured(1)),
                 qPrintable(rows[2].name));
        QVERIFY2(rows[3].name.contains(QStringLiteral("摇杆检测 · 左摇杆, 死区 方形 · ")), qPrintable(rows[3].name));
        m_session.click(rows[3].extents.center());
        m_session.park();
        QVERIFY(press(kExportRun));
        const QString exported = QDir(m_desktop).filePath(QStringLiteral("Korvan_stick_data.csv"));
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(exported); }, 10000));
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.value(0), QByteArray("figure,value,unit,rule"));
        QCOMPARE(lines.value(1), QByteArray("stick,left,,\"which stick of the pad\""));
        int directions = 0;
        for (const QByteArray& line : lines) {
            if (!line.startsWith("dead_zone_raw_"))
                continue;
            ++directions;
            const int raw = line.split(',').value(1).toInt();
            // The axes leave 0 near 15 %, the diagonals near 15 % on each axis (√2 times out).
            const int model = line.contains("_up_") || line.contains("_down_") ? 6951 : 4915;
            QVERIFY2(std::abs(raw - model) <= 2 * kStepRaw, line.constData());
        }
        QCOMPARE(directions, 8);
        QVERIFY(
            lines.contains(QByteArray("dead_zone_shape,square,,\"the diagonals' mean leave radius over the axes' mean "
                                      "dead zone: square from (1 + √2) / 2, round below; none when the axes "
                                      "leave 0 within 0.5 %\"")));
        QVERIFY(file.remove());
    }
};

QTEST_GUILESS_MAIN(TestE2eStickMeasures)
#include "tst_e2e_stick_measures.moc"
