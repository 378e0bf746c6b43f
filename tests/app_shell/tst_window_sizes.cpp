// The main window's sizes on displays of several heights: it opens at 900 x 800 where the visible
// area has room, never taller than the area, and may shrink to 900 x 640.
#include "ui/window_manager.h"

#include <QTest>

class TestWindowSizes : public QObject {
    Q_OBJECT

private slots:
    void sizes_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("opening");
        QTest::addColumn<QSize>("minimum");
        QTest::newRow("1920 x 1080, a task bar of 40") << QRect(0, 0, 1920, 1040) << QSize(900, 800) << QSize(900, 640);
        QTest::newRow("exactly 800 high") << QRect(0, 0, 1280, 800) << QSize(900, 800) << QSize(900, 640);
        QTest::newRow("1366 x 768 laptop, a panel of 32") << QRect(0, 32, 1366, 736) << QSize(900, 736)
                                                          << QSize(900, 640);
        QTest::newRow("1024 x 600 netbook") << QRect(0, 0, 1024, 576) << QSize(900, 576) << QSize(900, 576);
        QTest::newRow("no area known") << QRect() << QSize(900, 800) << QSize(900, 640);
    }
    void sizes() {
        QFETCH(QRect, available);
        const WindowSizes sizes = windowSizes(available);
        QTEST(sizes.opening, "opening");
        QTEST(sizes.minimum, "minimum");
    }
};

QTEST_GUILESS_MAIN(TestWindowSizes)
#include "tst_window_sizes.moc"
