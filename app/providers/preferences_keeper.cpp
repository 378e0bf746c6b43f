#include "providers/preferences_keeper.h"

#include "common/settings_preferences.h"
#include "providers/language_provider.h"
#include "providers/theme_provider.h"

#include <QMetaEnum>
#include <QObject>

namespace {

// The theme's name in the store is its ThemeType key: "light", "dark", ...
QString themeName(ThemeProvider::ThemeType type) {
    return QString::fromLatin1(QMetaEnum::fromType<ThemeProvider::ThemeType>().valueToKey(int(type)));
}

} // namespace

void uiPreferences::restore(ThemeProvider& theme, LanguageProvider& language) {
    language.setIsZh(storedIsZh().value_or(systemPrefersZh()));

    const QString storedTheme = storedThemeName();
    bool known = false;
    const int type =
        QMetaEnum::fromType<ThemeProvider::ThemeType>().keyToValue(storedTheme.toLatin1().constData(), &known);
    if (known && !storedTheme.isEmpty())
        theme.setTheme(ThemeProvider::ThemeType(type));
}

void uiPreferences::keep(ThemeProvider& theme, LanguageProvider& language) {
    QObject::connect(&language, &LanguageProvider::isZhChanged, &theme,
                     [&language] { storeIsZh(language.isZh()); });
    QObject::connect(&theme, &ThemeProvider::themeChanged, &language,
                     [&theme] { storeThemeName(themeName(theme.themeType())); });
}
