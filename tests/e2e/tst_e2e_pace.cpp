// The pace page end to end (and the report-rate page where both wait alike): Save Data's outcomes, and
// still pads told to move while a run waits.
// The fixture, and how the app is started and read, are in e2e_case.h.
#include "e2e_case.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>

class TestE2ePace : public EndToEndCase {
    Q_OBJECT

private slots:
    // Save Data into a read-only desktop says so and keeps the run; Retry, once the desktop can be
    // written, saves it; a second save keeps the first file and writes "(2)" beside it.
    void saveDataOutcomes() {
        step(QStringLiteral("a pace run of 500 samples in an app that runs as an ordinary user"));
        // As root the app could write into any folder: it runs without CAP_DAC_OVERRIDE, so the
        // folder's mode counts as it does for a user.
        m_session.setChildSetup([] { ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0); });
        const bool started = startApp(kStillPads, {{QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("stickprobe")},
                                                   {QStringLiteral("PADSHIM_RATE"), QStringLiteral("1000")},
                                                   {QStringLiteral("PADSHIM_AXES"), QStringLiteral("0,1")},
                                                   {QStringLiteral("PADSHIM_START_MS"), QStringLiteral("50")}});
        m_session.setChildSetup({});
        QVERIFY(started);
        QVERIFY(reachTestScreen());
        dismissNotice();
        openPacePage();
        QVERIFY(press(ui::samples500));
        QVERIFY(press(ui::begin));
        QVERIFY(waitForConsole(QStringLiteral("Start subTask[resolution]")));
        QVERIFY(waitUntil([&] { return shows(ui::saveData); }, 60000));
        QVERIFY(waitForNoSampler());

        step(QStringLiteral("Save Data into a read-only desktop"));
        const QDir desktop(m_desktop);
        QVERIFY(QDir(m_desktop).removeRecursively() && QDir().mkpath(m_desktop));
        QCOMPARE(::chmod(QFile::encodeName(m_desktop).constData(), 0555), 0);
        const QString completion = notice();
        QVERIFY(press(ui::saveData));
        QVERIFY(waitForConsole(QStringLiteral("write path err: ") + m_desktop));
        QVERIFY(console().contains(QStringLiteral("Permission denied")));
        // The failure stays up, past the few seconds of a passing notice, in place of the
        // completion notice.
        QTest::qWait(6000);
        const QString failed = notice();
        QVERIFY(!failed.isEmpty());
        QVERIFY(failed != completion);
        QVERIFY(shows(ui::retry));
        QVERIFY(desktop.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

        step(QStringLiteral("Retry once the desktop can be written"));
        QCOMPARE(::chmod(QFile::encodeName(m_desktop).constData(), 0755), 0);
        QVERIFY(press(ui::retry));
        const QString first = desktop.filePath(QStringLiteral("Korvan_pace_data.txt"));
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(first); }, 20000));

        step(QStringLiteral("a second save keeps the first file"));
        // The confirmation, which offers to open the folder, stays until it is closed; then the
        // completion notice with Save Data is back.
        QTest::qWait(7000);
        QVERIFY(shows({ui::button, QStringLiteral("打开文件夹")}));
        dismissNotice();
        QVERIFY(press(ui::saveData));
        const QString second = desktop.filePath(QStringLiteral("Korvan_pace_data (2).txt"));
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(second); }, 20000));
        QFile a(first);
        QFile b(second);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray text = a.readAll();
        QCOMPARE(text.count('\n'), 500 + 4);
        QCOMPARE(b.readAll(), text);
        QCOMPARE(desktop.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("Korvan_pace_data (2).txt"), QStringLiteral("Korvan_pace_data.txt")}));
    }

    // Pads that rest in the sampler: after a while without a sample each test page tells the user
    // to move the stick, and the run waits (no stop, the sampler kept) until the pad moves; then the
    // instruction goes and the run ends as usual.
    void stillPadsAreTold() {
        step(QStringLiteral("pads that rest in the sampler until told to move"));
        QTemporaryDir goDir;
        QVERIFY(goDir.isValid());
        const QString go = goDir.filePath(QStringLiteral("go"));
        QVERIFY(startApp(kStillPads, {{QStringLiteral("PADSHIM_DRIVE_IN"), QStringLiteral("stickprobe")},
                                      {QStringLiteral("PADSHIM_RATE"), QStringLiteral("1000")},
                                      {QStringLiteral("PADSHIM_AXES"), QStringLiteral("0,1")},
                                      {QStringLiteral("PADSHIM_START_MS"), QStringLiteral("50")},
                                      {QStringLiteral("PADSHIM_GO_FILE"), go}}));
        QVERIFY(reachTestScreen());
        dismissNotice();

        step(QStringLiteral("Begin on the report-rate page with a still pad"));
        QVERIFY(press(ui::begin));
        QVERIFY(waitForSampler());
        const qint64 sampler = samplers().value(0);
        const QString moveTheStick = QStringLiteral("请持续转动左摇杆画圈：尚未收到回报。");
        QVERIFY(waitUntil([&] { return stillPadInstruction() == moveTheStick; }));

        step(QStringLiteral("the run keeps waiting"));
        QTest::qWait(3000);
        QCOMPARE(stillPadInstruction(), moveTheStick);
        QVERIFY(!shows(ui::begin));
        QCOMPARE(samplers(), QList<qint64>{sampler});
        QVERIFY(!console().contains(QStringLiteral("Sampler run stopped")));

        step(QStringLiteral("the pad moves: the instruction goes and the run ends"));
        QFile goFile(go);
        QVERIFY(goFile.open(QIODevice::WriteOnly));
        goFile.close();
        QVERIFY(waitForNotice([&] { return figure(ui::rateFigure).endsWith(QStringLiteral(" Hz")); }));
        QVERIFY(waitForNoSampler());
        QVERIFY(!console().contains(QStringLiteral("Sampler run stopped")));
        QVERIFY(stillPadInstruction().isEmpty());

        step(QStringLiteral("Begin on the pace page with a still pad"));
        QVERIFY(QFile::remove(go));
        openPacePage();
        QVERIFY(press(ui::samples500));
        QVERIFY(press(ui::begin));
        QVERIFY(waitForSampler());
        QVERIFY(waitUntil([&] { return !stillPadInstruction().isEmpty(); }));
        QTest::qWait(3000);
        QVERIFY(!stillPadInstruction().isEmpty());
        QVERIFY(!shows(ui::begin));
        QCOMPARE(samplers().size(), 1);
        QVERIFY(!console().contains(QStringLiteral("Sampler run stopped")));

        step(QStringLiteral("the pad moves: the pace run ends"));
        QVERIFY(goFile.open(QIODevice::WriteOnly));
        goFile.close();
        QVERIFY(waitForConsole(QStringLiteral("Start subTask[resolution]")));
        QVERIFY(waitUntil([&] { return shows(ui::saveData); }, 60000));
        QVERIFY(waitForNoSampler());
        QVERIFY(!console().contains(QStringLiteral("Sampler run stopped")));
        QVERIFY(stillPadInstruction().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestE2ePace)
#include "tst_e2e_pace.moc"
