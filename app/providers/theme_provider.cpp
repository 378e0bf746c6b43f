#include "providers/theme_provider.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace {

struct ThemeRow {
    QColor seed;
    bool isDark;
};

// Seeds are the Material 500 shades of blue, purple, pink and green.
ThemeRow themeRow(ThemeProvider::ThemeType type) {
    using T = ThemeProvider::ThemeType;
    switch (type) {
    case T::light:
        return {QColor(0x21, 0x96, 0xF3), false};
    case T::dark:
        return {QColor(0x21, 0x96, 0xF3), true};
    case T::purple:
        return {QColor(0x9C, 0x27, 0xB0), true};
    case T::pink:
        return {QColor(0xE9, 0x1E, 0x63), false};
    case T::green:
        return {QColor(0x4C, 0xAF, 0x50), false};
    }
    Q_UNREACHABLE();
}

} // namespace

QString ThemeProvider::bodyFamily() {
    // One family for Latin and Chinese text alike, in both languages. Left to the system, the
    // family follows the language the app starts in (DejaVu Sans after an English start, Noto Sans
    // CJK after a Chinese one), and the Latin letters change with it. Noto Sans CJK SC comes with
    // fonts-noto-cjk, which the package depends on; Windows has Microsoft YaHei UI. Without a
    // font database (no GUI) the first is named.
    static const QStringList wanted{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Microsoft YaHei UI"),
                                    QStringLiteral("Microsoft YaHei"), QStringLiteral("PingFang SC")};
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return wanted.first();
    for (const QString& family : wanted) {
        if (QFontDatabase::hasFamily(family))
            return family;
    }
    return QFont().family();
}

ThemeProvider::ThemeProvider(QObject* parent) : QObject(parent), m_themeNames(5) {
    const ThemeRow row = themeRow(m_themeType);
    m_themeData = _themeCustom(row.seed, row.isDark);
}

void ThemeProvider::setTheme(ThemeType type) {
    if (type == m_themeType) {
        return;
    }
    const ThemeRow row = themeRow(type);
    m_themeType = type;
    m_themeData = _themeCustom(row.seed, row.isDark);
    m_isDark = row.isDark;
    emit themeChanged();
}

void ThemeProvider::setThemeMap(S* catalogue) {
    if (!catalogue) {
        return;
    }
    const QStringList names{catalogue->normal(), catalogue->dark(), catalogue->purple(), catalogue->pink(),
                            catalogue->green()};
    if (names != m_themeNames) {
        m_themeNames = names;
        emit themeNamesChanged();
    }
}

ThemeData ThemeProvider::_themeCustom(QColor seed, bool isDark) {
    // The medium body style of Material Design 3 (14 px, 0.25 px letter spacing) in bold stands in
    // for all three body sizes. Labels keep the case they are written in (the Material style sets
    // its buttons in capitals).
    QFont body;
    body.setFamily(bodyFamily());
    body.setCapitalization(QFont::MixedCase);
    body.setPixelSize(14);
    body.setLetterSpacing(QFont::AbsoluteSpacing, 0.25);
    body.setWeight(QFont::Bold);

    ThemeData theme;
    theme.isDark = isDark;
    theme.colorScheme = ColorScheme::fromSeed(seed, isDark);
    theme.bodyLarge = body;
    theme.bodyMedium = body;
    theme.bodySmall = body;
    return theme;
}
