/*
 * Limits the catalogue to two language codes and hands loading to the static S::load, keeping no
 * state itself.
 */
#include "catalogue/app_localization_delegate.h"

#include "catalogue/s.h"

bool AppLocalizationDelegate::isSupported(const AppLocale& locale) const {
    return locale.languageCode == u"en" || locale.languageCode == u"zh";
}

void AppLocalizationDelegate::load(const AppLocale& locale) const {
    S::load(locale);
}

bool AppLocalizationDelegate::shouldReload(const AppLocalizationDelegate& /*old*/) const {
    return false;
}
