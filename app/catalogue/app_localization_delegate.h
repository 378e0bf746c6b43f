#pragma once

#include "catalogue/app_locale.h"

// Loads the app's own catalogue for a locale, beside Qt's translations of its standard controls.
class AppLocalizationDelegate {
public:
    // True for English and Chinese, whatever the country.
    [[nodiscard]] bool isSupported(const AppLocale& locale) const;
    void load(const AppLocale& locale) const;
    // The catalogue has nothing to fetch, so a new delegate never needs to load again.
    [[nodiscard]] bool shouldReload(const AppLocalizationDelegate& old) const;
};
