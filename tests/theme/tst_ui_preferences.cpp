#include "common/settings_preferences.h"
#include "providers/language_provider.h"
#include "providers/theme_provider.h"
#include "providers/preferences_keeper.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The stored language and theme, and the first-start rule that follows the system's language.
class TestUiPreferences : public QObject {
    Q_OBJECT

    static std::unique_ptr<QSettings> preferences() {
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("padbench"),
                                           QStringLiteral("padbench"));
    }
    static void setLocaleEnvironment(const QString& lcAll, const QString& lcMessages, const QString& lang) {
        const auto set = [](const char* name, const QString& value) {
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value.toLocal8Bit());
        };
        set("LC_ALL", lcAll);
        set("LC_MESSAGES", lcMessages);
        set("LANG", lang);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_config.isValid());
        // Before the first QSettings of the process, which fixes where the user's files are.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }

    void init() {
        preferences()->clear();
    }

    void localeNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("zh");
        QTest::newRow("zh_CN.UTF-8") << "zh_CN.UTF-8" << true;
        QTest::newRow("zh_TW") << "zh_TW" << true;
        QTest::newRow("zh") << "zh" << true;
        QTest::newRow("zh_HK.Big5@modifier") << "zh_HK.Big5@x" << true;
        QTest::newRow("zh-Hans-CN") << "zh-Hans-CN" << true;
        QTest::newRow("en_US.UTF-8") << "en_US.UTF-8" << false;
        QTest::newRow("C") << "C" << false;
        QTest::newRow("POSIX") << "POSIX" << false;
        QTest::newRow("C.UTF-8") << "C.UTF-8" << false;
        QTest::newRow("de_DE") << "de_DE" << false;
        QTest::newRow("zu_ZA (not zh)") << "zu_ZA" << false;
    }
    void localeNames() {
        QFETCH(QString, name);
        QFETCH(bool, zh);
        QCOMPARE(uiPreferences::isZhLocaleName(name), zh);
    }

    // LC_ALL over LC_MESSAGES over LANG; an empty variable counts as unset.
    void systemLanguage_data() {
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lcMessages");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("zh");
        QTest::newRow("LANG zh") << "" << "" << "zh_CN.UTF-8" << true;
        QTest::newRow("LANG en") << "" << "" << "en_GB.UTF-8" << false;
        QTest::newRow("LC_ALL over LANG") << "en_US.UTF-8" << "" << "zh_CN.UTF-8" << false;
        QTest::newRow("LC_ALL zh over LANG en") << "zh_CN.UTF-8" << "" << "en_US.UTF-8" << true;
        QTest::newRow("LC_MESSAGES over LANG") << "" << "zh_TW.UTF-8" << "en_US.UTF-8" << true;
        QTest::newRow("LC_ALL over LC_MESSAGES") << "C" << "zh_CN.UTF-8" << "zh_CN.UTF-8" << false;
    }
    void systemLanguage() {
        QFETCH(QString, lcAll);
        QFETCH(QString, lcMessages);
        QFETCH(QString, lang);
        QFETCH(bool, zh);
        setLocaleEnvironment(lcAll, lcMessages, lang);
        QCOMPARE(uiPreferences::systemPrefersZh(), zh);

        // Nothing stored: the first start follows it, with the light theme.
        ThemeProvider theme;
        LanguageProvider language;
        language.setIsZh(!zh);
        uiPreferences::restore(theme, language);
        QCOMPARE(language.isZh(), zh);
        QCOMPARE(theme.themeType(), ThemeProvider::ThemeType::light);
    }

    // What the user chose comes back at the next start, whatever the system's language then.
    void choicesSurviveARestart_data() {
        QTest::addColumn<bool>("zh");
        QTest::addColumn<ThemeProvider::ThemeType>("type");
        QTest::addColumn<QString>("languageText");
        QTest::addColumn<QString>("themeText");
        QTest::newRow("en, purple") << false << ThemeProvider::ThemeType::purple << "en" << "purple";
        QTest::newRow("zh, dark") << true << ThemeProvider::ThemeType::dark << "zh_CN" << "dark";
        QTest::newRow("en, green") << false << ThemeProvider::ThemeType::green << "en" << "green";
    }
    void choicesSurviveARestart() {
        QFETCH(bool, zh);
        QFETCH(ThemeProvider::ThemeType, type);
        QFETCH(QString, languageText);
        QFETCH(QString, themeText);
        // The system says the other language.
        setLocaleEnvironment({}, {}, zh ? QStringLiteral("en_US.UTF-8") : QStringLiteral("zh_CN.UTF-8"));
        {
            ThemeProvider theme;
            LanguageProvider language;
            uiPreferences::restore(theme, language);
            QCOMPARE(language.isZh(), !zh);
            uiPreferences::keep(theme, language);
            language.setIsZh(zh);
            theme.setTheme(type);
        }
        QCOMPARE(preferences()->value(uiPreferences::languageKey).toString(), languageText);
        QCOMPARE(preferences()->value(uiPreferences::themeKey).toString(), themeText);

        ThemeProvider theme;
        LanguageProvider language;
        uiPreferences::restore(theme, language);
        QCOMPARE(language.isZh(), zh);
        QCOMPARE(theme.themeType(), type);
        QCOMPARE(theme.isDark(), type == ThemeProvider::ThemeType::dark || type == ThemeProvider::ThemeType::purple);
    }

    // A value the app never writes counts as not stored.
    void unknownValuesAreIgnored() {
        setLocaleEnvironment({}, {}, QStringLiteral("zh_CN.UTF-8"));
        {
            const auto stored = preferences();
            stored->setValue(uiPreferences::languageKey, QStringLiteral("fr"));
            stored->setValue(uiPreferences::themeKey, QStringLiteral("mauve"));
        }
        ThemeProvider theme;
        theme.setTheme(ThemeProvider::ThemeType::pink);
        LanguageProvider language;
        language.setIsZh(false);
        uiPreferences::restore(theme, language);
        QVERIFY(language.isZh());
        QCOMPARE(theme.themeType(), ThemeProvider::ThemeType::pink);
    }

private:
    QTemporaryDir m_config;
};

QTEST_GUILESS_MAIN(TestUiPreferences)
#include "tst_ui_preferences.moc"
