#include "providers/color_scheme.h"
#include "providers/hct.h"

#include "scheme_fixture.h"

#include <QSet>
#include <QTest>

#include <cmath>

class TestColorScheme : public QObject {
    Q_OBJECT

private slots:
    // CAM16 hue and chroma and L* tone of every seed, the five themes' included.
    void seedHct_data() {
        QTest::addColumn<QColor>("seed");
        QTest::addColumn<QJsonObject>("hct");
        const QJsonObject fixture = readSchemeFixture();
        QSet<QString> seen;
        for (const auto* list : {u"themes", u"seeds"}) {
            for (const QJsonValue& value : fixture.value(QStringView(list)).toArray()) {
                const QJsonObject row = value.toObject();
                const QString seed = row.value(u"seed").toString();
                if (!seen.contains(seed)) {
                    seen.insert(seed);
                    QTest::newRow(qPrintable(seed)) << QColor::fromString(seed) << row.value(u"hct").toObject();
                }
            }
        }
    }

    void seedHct() {
        QFETCH(QColor, seed);
        QFETCH(QJsonObject, hct);
        const Hct actual = Hct::fromArgb(seed.rgb());
        QVERIFY(std::abs(actual.hue() - hct.value(u"hue").toDouble()) < 1e-9);
        QVERIFY(std::abs(actual.chroma() - hct.value(u"chroma").toDouble()) < 1e-9);
        QVERIFY(std::abs(actual.tone() - hct.value(u"tone").toDouble()) < 1e-9);
        QCOMPARE(actual.toArgb(), seed.rgb());
    }

    // Seeds beyond the app's own five themes, each light and dark: black, white and grey (no
    // chroma), and the most saturated colours of sRGB.
    void fromSeed_data() {
        QTest::addColumn<QColor>("seed");
        QTest::addColumn<bool>("isDark");
        QTest::addColumn<QJsonObject>("roles");
        const QJsonArray seeds = readSchemeFixture().value(u"seeds").toArray();
        QVERIFY(!seeds.isEmpty());
        for (const QJsonValue& value : seeds) {
            const QJsonObject row = value.toObject();
            const QString seed = row.value(u"seed").toString();
            const bool isDark = row.value(u"isDark").toBool();
            QTest::addRow("%s %s", qPrintable(seed), isDark ? "dark" : "light")
                << QColor::fromString(seed) << isDark << row.value(u"roles").toObject();
        }
    }

    void fromSeed() {
        QFETCH(QColor, seed);
        QFETCH(bool, isDark);
        QFETCH(QJsonObject, roles);
        const QStringList mismatches = schemeMismatches(ColorScheme::fromSeed(seed, isDark), roles);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestColorScheme)
#include "tst_color_scheme.moc"
