#include "settings.h"

#include "common/console.h"
#include "common/settings_preferences.h"
#include "providers/language_provider.h"
#include "providers/theme_provider.h"

#include <QLocale>
#include <QMetaEnum>
#include <QObject>
#include <QSettings>

#include <memory>

namespace {

// One object per operation, as for "loginTime": QSettings keeps the first error it meets for the
// object's whole life.
std::unique_ptr<QSettings> openPreferences() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("padbench"),
                                       QStringLiteral("padbench"));
}

const QString zhName = QStringLiteral("zh_CN");
const QString enName = QStringLiteral("en");

QString themeName(ThemeProvider::ThemeType type) {
    return QString::fromLatin1(QMetaEnum::fromType<ThemeProvider::ThemeType>().valueToKey(int(type)));
}

void write(const char* key, const QString& value) {
    const auto settings = openPreferences();
    settings->setValue(QLatin1String(key), value);
    settings->sync();
    if (settings->status() != QSettings::NoError)
        consoleLine(QStringLiteral("The preference store could not be written: ") + settings->fileName());
}

} // namespace

bool uiPreferences::isZhLocaleName(const QString& localeName) {
    // language[_territory][.codeset][@modifier], or a Qt/BCP 47 name with "-".
    QString language = localeName.section(u'.', 0, 0).section(u'@', 0, 0);
    language = language.section(u'_', 0, 0).section(u'-', 0, 0);
    return language.compare(QLatin1String("zh"), Qt::CaseInsensitive) == 0;
}

bool uiPreferences::systemPrefersZh() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return isZhLocaleName(value);
    }
    return QLocale::system().language() == QLocale::Chinese;
}

void uiPreferences::restore(ThemeProvider& theme, LanguageProvider& language) {
    const auto settings = openPreferences();
    const QString storedLanguage = settings->value(QLatin1String(languageKey)).toString();
    if (storedLanguage == zhName || storedLanguage == enName)
        language.setIsZh(storedLanguage == zhName);
    else
        language.setIsZh(systemPrefersZh());

    const QString storedTheme = settings->value(QLatin1String(themeKey)).toString();
    bool known = false;
    const int type =
        QMetaEnum::fromType<ThemeProvider::ThemeType>().keyToValue(storedTheme.toLatin1().constData(), &known);
    if (known && !storedTheme.isEmpty())
        theme.setTheme(ThemeProvider::ThemeType(type));
}

void uiPreferences::keep(ThemeProvider& theme, LanguageProvider& language) {
    QObject::connect(&language, &LanguageProvider::isZhChanged, &theme, [&language] {
        write(languageKey, language.isZh() ? zhName : enName);
    });
    QObject::connect(&theme, &ThemeProvider::themeChanged, &language,
                     [&theme] { write(themeKey, themeName(theme.themeType())); });
}
