// Contrast of the texts the screens draw, in every theme, from the theme's own colours: WCAG 2.1
// AA asks 4.5:1 for text and 3:1 for large text (the navigation labels, the login button's) and
// for the parts of a control a user must see (outlines, the stick dots).
#include "providers/theme_provider.h"

#include <QTest>

#include <cmath>

namespace {

double channel(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& color) {
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

using Role = QColor ColorScheme::*;

struct Pair {
    const char* where;
    Role text;
    Role ground;
    double needs;
};

// Each pair as a screen draws it: a text (or mark) colour on the colour under it.
const Pair pairs[] = {
    {"page texts", &ColorScheme::onSurface, &ColorScheme::surface, 4.5},
    {"texts on the cards and lists", &ColorScheme::onSurface, &ColorScheme::surfaceContainerLow, 4.5},
    {"titles, links and chosen options", &ColorScheme::primary, &ColorScheme::surface, 4.5},
    {"options not chosen, pad names' marks", &ColorScheme::secondary, &ColorScheme::surface, 4.5},
    {"errors, drifting, fast steps", &ColorScheme::error, &ColorScheme::surface, 4.5},
    {"texts on filled primary buttons", &ColorScheme::onPrimary, &ColorScheme::primary, 4.5},
    {"login button and slogan (large)", &ColorScheme::primaryContainer, &ColorScheme::primary, 3.0},
    {"list and table headers", &ColorScheme::onSecondaryContainer, &ColorScheme::secondaryContainer, 4.5},
    {"sample-count cells not chosen", &ColorScheme::secondary, &ColorScheme::secondaryContainer, 4.5},
    {"motor buttons not chosen", &ColorScheme::primary, &ColorScheme::primaryContainer, 4.5},
    {"an unplugged pad's card", &ColorScheme::surface, &ColorScheme::error, 4.5},
};

} // namespace

class TestContrast : public QObject {
    Q_OBJECT

private slots:
    void everyPairInEveryTheme_data() {
        QTest::addColumn<int>("theme");
        const char* names[] = {"light", "dark", "purple", "pink", "green"};
        for (int theme = 0; theme < 5; ++theme)
            QTest::newRow(names[theme]) << theme;
    }
    void everyPairInEveryTheme() {
        QFETCH(int, theme);
        ThemeProvider provider;
        provider.setTheme(ThemeProvider::ThemeType(theme));
        const ColorScheme& scheme = provider.themeData().colorScheme;
        QStringList below;
        for (const Pair& pair : pairs) {
            const double ratio = contrast(scheme.*(pair.text), scheme.*(pair.ground));
            qInfo("%-40s %5.2f", pair.where, ratio);
            if (ratio < pair.needs)
                below << QStringLiteral("%1: %2 (needs %3)").arg(QString::fromLatin1(pair.where)).arg(ratio, 0, 'f', 2).arg(pair.needs);
        }
        QCOMPARE(below, QStringList());
    }

    // The ratio itself, on pairs with known answers.
    void ratio() {
        QCOMPARE(qRound(contrast(Qt::black, Qt::white) * 100), 2100);
        QCOMPARE(contrast(QColor(0x77, 0x77, 0x77), Qt::white) >= 4.47, true);
        QCOMPARE(contrast(Qt::white, Qt::white), 1.0);
    }
};

QTEST_GUILESS_MAIN(TestContrast)
#include "tst_contrast.moc"
