#pragma once

#include "catalogue/app_locale.h"

#include <QObject>

// The app-wide language: Chinese for China (the default at every start) or English.
class LanguageProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isZh READ isZh WRITE setIsZh NOTIFY isZhChanged)

public:
    explicit LanguageProvider(QObject* parent = nullptr);

    [[nodiscard]] bool isZh() const { return m_isZh; }
    void setIsZh(bool isZh);

    // The app's locale for the current choice: "zh_CN", or "en" without a country.
    [[nodiscard]] AppLocale locale() const;

signals:
    void isZhChanged();

private:
    bool m_isZh = true;
};
