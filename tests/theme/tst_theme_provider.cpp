#include "catalogue/s.h"
#include "providers/language_provider.h"
#include "providers/theme_provider.h"

#include "scheme_fixture.h"

#include <QSignalSpy>
#include <QTest>

using ThemeType = ThemeProvider::ThemeType;

class TestThemeProvider : public QObject {
    Q_OBJECT

private slots:
    void startsLightWithoutNames() {
        const ThemeProvider provider;
        QCOMPARE(provider.themeType(), ThemeType::light);
        QVERIFY(!provider.isDark());
        QVERIFY(!provider.themeData().isDark);
        QCOMPARE(provider.themeNames(), QStringList(5));
    }

    // Each theme's roles match the reference implementation. A fresh provider is light, so the
    // light row checks the initial theme, and setting it again must not notify.
    void setTheme_data() {
        QTest::addColumn<ThemeType>("type");
        QTest::addColumn<bool>("isDark");
        QTest::addColumn<QJsonObject>("roles");
        const QJsonArray themes = readSchemeFixture().value(u"themes").toArray();
        QCOMPARE(themes.size(), 5);
        const QMetaEnum types = QMetaEnum::fromType<ThemeType>();
        for (const QJsonValue& value : themes) {
            const QJsonObject row = value.toObject();
            const QByteArray name = row.value(u"themeType").toString().toLatin1();
            bool ok = false;
            const auto type = static_cast<ThemeType>(types.keyToValue(name, &ok));
            QVERIFY2(ok, name);
            QTest::newRow(name) << type << row.value(u"isDark").toBool() << row.value(u"roles").toObject();
        }
    }

    void setTheme() {
        QFETCH(ThemeType, type);
        QFETCH(bool, isDark);
        QFETCH(QJsonObject, roles);

        ThemeProvider provider;
        QSignalSpy changed(&provider, &ThemeProvider::themeChanged);
        provider.setTheme(type);
        QCOMPARE(changed.count(), type == ThemeType::light ? 0 : 1);
        provider.setTheme(type);
        QCOMPARE(changed.count(), type == ThemeType::light ? 0 : 1);

        QCOMPARE(provider.themeType(), type);
        QCOMPARE(provider.isDark(), isDark);
        const ThemeData& theme = provider.themeData();
        QCOMPARE(theme.isDark, isDark);
        const QStringList mismatches = schemeMismatches(theme.colorScheme, roles);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(u'\n')));

        // All three body styles are the medium one in bold.
        QCOMPARE(theme.bodyMedium.weight(), QFont::Bold);
        QCOMPARE(theme.bodyMedium.pixelSize(), 14);
        QCOMPARE(theme.bodyLarge, theme.bodyMedium);
        QCOMPARE(theme.bodySmall, theme.bodyMedium);
    }

    void setThemeMap_data() {
        QTest::addColumn<bool>("isZh");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("Chinese") << true << QStringList{"预设", "暗色", "紫色", "粉色", "绿色"};
        QTest::newRow("English") << false << QStringList{"Default", "Dark", "Purple", "Pink", "Green"};
    }

    // The names follow the language chosen by LanguageProvider; filling them never notifies a
    // theme change, and notifies a names change only when a name changes.
    void setThemeMap() {
        QFETCH(bool, isZh);
        QFETCH(QStringList, names);

        LanguageProvider language;
        language.setIsZh(isZh);
        S::load(language.locale());
        S catalogue;
        ThemeProvider provider;
        QSignalSpy themeChanged(&provider, &ThemeProvider::themeChanged);
        QSignalSpy namesChanged(&provider, &ThemeProvider::themeNamesChanged);

        provider.setThemeMap(&catalogue);
        provider.setThemeMap(&catalogue);
        QCOMPARE(provider.themeNames(), names);
        QCOMPARE(namesChanged.count(), 1);
        QCOMPARE(themeChanged.count(), 0);
    }
};

QTEST_MAIN(TestThemeProvider)
#include "tst_theme_provider.moc"
