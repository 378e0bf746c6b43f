#include "providers/language_provider.h"

LanguageProvider::LanguageProvider(QObject* parent) : QObject(parent) {}

void LanguageProvider::setIsZh(bool isZh) {
    if (isZh == m_isZh) {
        return;
    }
    m_isZh = isZh;
    emit isZhChanged();
}

AppLocale LanguageProvider::locale() const {
    return m_isZh ? AppLocale{QStringLiteral("zh"), QStringLiteral("CN")} : AppLocale{QStringLiteral("en"), {}};
}
