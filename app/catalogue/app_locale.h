#pragma once

#include <QString>

// A locale as the catalogue looks it up: a language code and an optional country code. QLocale
// cannot stand in for it, because QLocale always settles on a country ("zh" becomes "zh_CN").
struct AppLocale {
    QString languageCode;
    QString countryCode;

    // "zh_CN" with a country, "en" without one.
    [[nodiscard]] QString name() const {
        return countryCode.isEmpty() ? languageCode : languageCode + u'_' + countryCode;
    }

    bool operator==(const AppLocale&) const = default;
};
