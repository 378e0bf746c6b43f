// The button check's latency mode end to end: the rig emulator on a pseudo-terminal (in this test's
// process), wired through the shim's button pipe to a virtual pad that the app's own sampler reads,
// with a known latency (3 ms, the next of the pad's 1 ms reports, 0.2 ms). The user types the rig's
// port, runs the self-test, rewires and runs a pad; the figures the app shows must match what the
// emulator injected within the bound the app states. A port that is no rig is refused with a
// notice, and the app goes on.
// The fixture, and how the app is started and read, are in e2e_case.h.
#include "e2e_case.h"

#include "rig_emulator.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

#include <sys/stat.h>

namespace {

inline const Control modeLatency{ui::button, QStringLiteral("输入延迟")};
inline const Control selfTest{ui::button, QStringLiteral("自检")};
inline const Control presses100{ui::button, QStringLiteral("按压次数 100")};
const QString kPortBox = QStringLiteral("combo box");

double percentile(QList<double> v, double p) {
    std::sort(v.begin(), v.end());
    const double h = double(v.size() - 1) * p;
    const auto lo = qsizetype(std::floor(h));
    return lo + 1 < v.size() ? v[lo] + (h - lo) * (v[lo + 1] - v[lo]) : v[lo];
}

// "中位数：按下 3.71 ms，松开 3.64 ms" → (3.71, 3.64)
std::optional<std::pair<double, double>> figureRow(const QList<AccessibleNode>& nodes, const QString& figure) {
    const QRegularExpression row(
        QStringLiteral("^%1：按下 ([0-9.]+) ms，松开 ([0-9.]+) ms$").arg(QRegularExpression::escape(figure)));
    for (const AccessibleNode& n : nodes) {
        const auto m = row.match(n.name);
        if (m.hasMatch())
            return std::pair{m.captured(1).toDouble(), m.captured(2).toDouble()};
    }
    return std::nullopt;
}

} // namespace

class TestE2eLatency : public EndToEndCase {
    Q_OBJECT

    QTemporaryDir m_pipes;
    QString m_fifo;

    bool startWithRig(RigEmulator& rig) {
        m_fifo = m_pipes.filePath(QStringLiteral("buttons-%1").arg(m_stepNumber));
        ::mkfifo(m_fifo.toLocal8Bit().constData(), 0600);
        if (!rig.start())
            return false;
        return startApp(QStringLiteral("Korvan Pad"),
                        {{QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("stickprobe")},
                         {QStringLiteral("PADSHIM_BUTTON_FIFO"), m_fifo}});
    }

    // Types `port` into the port box, as a user whose rig the system does not list.
    bool typePort(const QString& port) {
        const auto box = waitFor(kPortBox, QRegularExpression(QStringLiteral("^测试板端口")));
        if (!box)
            return false;
        m_session.click(box->extents.center() - QPoint(40, 0));
        m_session.pressKeys({QStringLiteral("ctrl+a")});
        m_session.typeText(port);
        m_session.pressKeys({QStringLiteral("Return")});
        return waitFor(kPortBox, QStringLiteral("测试板端口: ") + port).has_value();
    }

    // The latency mode with the rig's port typed into its box.
    bool openLatency(const QString& port) {
        return reachTestScreen() && openPage(ui::navButtons) && press(modeLatency) && typePort(port);
    }

private slots:
    void selfTestThenPadRun() {
        RigEmulatorOptions o;
        o.padFifo = m_pipes.filePath(QStringLiteral("buttons-0"));
        o.clockStartUs = 4'294'950'000u; // the rig's clock wraps during the run
        o.lineDelayUs = 60;
        o.driftPpm = 60;
        step(QStringLiteral("the app with a rig on a terminal"));
        ::mkfifo(o.padFifo.toLocal8Bit().constData(), 0600);
        RigEmulator rig(o);
        QVERIFY(rig.start());
        QVERIFY(
            startApp(QStringLiteral("Korvan Pad"), {{QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("stickprobe")},
                                                    {QStringLiteral("PADSHIM_BUTTON_FIFO"), o.padFifo}}));
        QVERIFY(openLatency(rig.portName()));
        QVERIFY(press(presses100));

        step(QStringLiteral("Begin before a self-test is refused"));
        QVERIFY(press(ui::begin));
        QVERIFY(waitForNotice([this] { return notice().startsWith(QStringLiteral("请先在此端口上自检")); }));
        dismissNotice();

        step(QStringLiteral("the self-test"));
        rig.setLoopback(true);
        QVERIFY(press(selfTest));
        QVERIFY(waitFor(QStringLiteral("label"),
                        QRegularExpression(QStringLiteral("^自检通过：测试板自身延迟 6 µs（按下）、25 µs（松开）")),
                        90000));
        dismissNotice();

        step(QStringLiteral("a pad run of 100 presses"));
        rig.setLoopback(false);
        QVERIFY(press(ui::begin));
        QVERIFY(waitForNotice([this] { return notice().startsWith(QStringLiteral("已测 100 次按压")); }, 120000));
        QVERIFY(waitForNoSampler());

        step(QStringLiteral("the figures against the injected latency"));
        const QList<AccessibleNode> nodes = tree();
        saveTree(QStringLiteral("result"));
        const auto median = figureRow(nodes, QStringLiteral("中位数"));
        const auto p90 = figureRow(nodes, QStringLiteral("P90"));
        QVERIFY(median && p90 && p90->first >= median->first);
        const auto bound =
            find(nodes, QStringLiteral("label"), QRegularExpression(QStringLiteral("^时钟映射误差 ±([0-9.]+) ms")));
        QVERIFY(bound);
        const double boundMs =
            QRegularExpression(QStringLiteral("±([0-9.]+) ms")).match(bound->name).captured(1).toDouble();
        QVERIFY(boundMs >= 0.06); // never below one way of the line
        QList<double> truePress, trueRelease;
        const QList<RigEmulator::Press> injected = rig.presses();
        for (const RigEmulator::Press& p : injected.mid(injected.size() - 100)) {
            truePress << p.pressLatencyNs / 1e6;
            trueRelease << p.releaseLatencyNs / 1e6;
        }
        // Within the stated bound, and what the sampler adds itself (see tst_latency_provider; the
        // tail, which a loaded machine's stalls make, is bench_latency_recovery's).
        const auto within = [boundMs](double shown, double truth, double readingMs) {
            return std::abs(shown - truth) <= boundMs + readingMs + 0.005; // the shown figure's rounding
        };
        QVERIFY2(within(median->first, percentile(truePress, 0.5), 0.1),
                 qPrintable(
                     QStringLiteral("press median %1 against %2").arg(median->first).arg(percentile(truePress, 0.5))));
        QVERIFY(within(median->second, percentile(trueRelease, 0.5), 0.1));
        QVERIFY(find(nodes, QStringLiteral("label"),
                     QRegularExpression(QStringLiteral("^手柄每 1.000 ms 回报一次（1000 Hz）$"))));
        QVERIFY(find(
            nodes, QStringLiteral("label"),
            QRegularExpression(QStringLiteral("^提前（误触发）：按下 0，松开 0 · 漏报：按下 0，松开 0 · 未执行：0$"))));
        QVERIFY(find(nodes, QStringLiteral("chart"), QRegularExpression(QStringLiteral("^延迟分布$"))));
        QVERIFY2(unnamedControls(nodes).isEmpty(), qPrintable(unnamedControls(nodes).join(u'|')));

        step(QStringLiteral("the run in the history: its line, and opened in its page's view"));
        dismissNotice();
        QVERIFY(press(ui::menu));
        QVERIFY(press(ui::historyRow));
        const QString headline = QStringLiteral("按下中位数 %1 ms · 松开中位数 %2 ms, 100 次按压 · 有线")
                                     .arg(median->first, 0, 'f', 2)
                                     .arg(median->second, 0, 'f', 2);
        const auto row = waitFor(QStringLiteral("check box"),
                                 QRegularExpression(QStringLiteral("^[-0-9]+ [0-9]+:[0-9]+, Korvan Pad, 输入延迟, ") +
                                                    QRegularExpression::escape(headline) + u'$'));
        QVERIFY2(row, qPrintable(headline));
        m_session.click(row->extents.center());
        m_session.park();
        QVERIFY(press(ui::button, QStringLiteral("打开")));
        QVERIFY(waitFor(QStringLiteral("label"), QStringLiteral("中位数：按下 %1 ms，松开 %2 ms")
                                                     .arg(median->first, 0, 'f', 2)
                                                     .arg(median->second, 0, 'f', 2)));
        QVERIFY(waitFor(QStringLiteral("label"), bound->name));
        QVERIFY(press(ui::button, QStringLiteral("返回")));
    }

    void portThatIsNoRig() {
        RigEmulatorOptions o;
        o.greeting = RigEmulatorOptions::Greeting::notARig;
        step(QStringLiteral("another device on the port"));
        RigEmulator rig(o);
        QVERIFY(startWithRig(rig));
        QVERIFY(openLatency(rig.portName()));
        QVERIFY(press(selfTest));
        QVERIFY(waitForNotice([this, &rig] {
            return notice() == QStringLiteral("%1 上没有测试板应答：请确认这是测试板的端口，且已刷入测试板固件。")
                                   .arg(rig.portName());
        }));

        step(QStringLiteral("a port that does not exist"));
        dismissNotice();
        QVERIFY(typePort(QStringLiteral("/dev/padbench-none")));
        QVERIFY(press(selfTest));
        QVERIFY(
            waitForNotice([this] { return notice().startsWith(QStringLiteral("无法打开端口 /dev/padbench-none")); }));
        // The page still answers: the checklist comes back.
        QVERIFY(press(ui::button, QStringLiteral("按键清单")));
        QVERIFY(waitFor(ui::button, QStringLiteral("输入延迟")));
    }
};

QTEST_MAIN(TestE2eLatency)
#include "tst_e2e_latency.moc"
