#include "settings.h"

#include "common/console.h"
#include "common/settings_preferences.h"

#include <QLocale>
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

std::optional<bool> uiPreferences::storedIsZh() {
    const QString stored = openPreferences()->value(QLatin1String(languageKey)).toString();
    if (stored == zhName || stored == enName)
        return stored == zhName;
    return std::nullopt;
}

QString uiPreferences::storedThemeName() {
    return openPreferences()->value(QLatin1String(themeKey)).toString();
}

void uiPreferences::storeIsZh(bool isZh) {
    write(languageKey, isZh ? zhName : enName);
}

void uiPreferences::storeThemeName(const QString& name) {
    write(themeKey, name);
}
