// Contrast of the texts the screens draw, in every theme, from the theme's own colours: WCAG 2.1
// AA asks 4.5:1 for text and 3:1 for large text (the navigation labels, the login button's) and
// for the parts of a control a user must see (outlines, the stick dots).
#include "providers/theme_provider.h"
#include "screen_check.h"

#include <QTest>

namespace {

using Role = QColor ColorScheme::*;

// A colour as a screen draws it: a role, or a role at an opacity over another (a tinted list row,
// a text drawn at 75 %).
struct Paint {
    Role role;
    double alpha = 1.0;
    Role over = nullptr;

    [[nodiscard]] QColor in(const ColorScheme& scheme) const {
        const QColor top = scheme.*role;
        if (!over || alpha >= 1.0)
            return top;
        const QColor under = scheme.*over;
        return QColor::fromRgbF(float(alpha * top.redF() + (1 - alpha) * under.redF()),
                                float(alpha * top.greenF() + (1 - alpha) * under.greenF()),
                                float(alpha * top.blueF() + (1 - alpha) * under.blueF()));
    }
};
Paint role(Role r) {
    return {r};
}
Paint at(Role r, double alpha, Role over) {
    return {r, alpha, over};
}

struct Pair {
    const char* where;
    Paint text;
    Paint ground;
    double needs;
};

using C = ColorScheme;
// The interval list's every other row: secondary container at half over the surface.
const Paint stripe = at(&C::secondaryContainer, 0.5, &C::surface);

// Every text (or mark) colour the screens draw, on every colour it is drawn on. The screen tests
// (tests/ui, EveryScreen) measure the same on the pixels of each page and view in each theme.
const Pair pairs[] = {
    {"page texts", role(&C::onSurface), role(&C::surface), 4.5},
    {"texts on cards, lists, login fields", role(&C::onSurface), role(&C::surfaceContainerLow), 4.5},
    {"interval rows, every other one", role(&C::onSurface), stripe, 4.5},
    {"checked history rows", role(&C::onSurface), role(&C::secondaryContainer), 4.5},
    {"drawer subtitles, history heads and hints (75 %)", at(&C::onSurface, 0.75, &C::surface), role(&C::surface), 4.5},
    {"history note hint (70 %)", at(&C::onSurface, 0.7, &C::surfaceContainerLow), role(&C::surfaceContainerLow), 4.5},
    {"titles, headings, chosen options", role(&C::primary), role(&C::surface), 4.5},
    {"figures on cards (standard rate)", role(&C::primary), role(&C::surfaceContainerLow), 4.5},
    {"tips, pad names, options not chosen", role(&C::secondary), role(&C::surface), 4.5},
    {"login field labels", role(&C::secondary), role(&C::surfaceContainerLow), 4.5},
    {"errors, drifting, chatter", role(&C::error), role(&C::surface), 4.5},
    {"fast steps, lost samples on cards", role(&C::error), role(&C::surfaceContainerLow), 4.5},
    {"outliers on every other interval row", role(&C::error), stripe, 4.5},
    {"texts on filled primary buttons, badges", role(&C::onPrimary), role(&C::primary), 4.5},
    {"pace table head", role(&C::onPrimary), role(&C::primary), 4.5},
    {"login button and slogan (large)", role(&C::primaryContainer), role(&C::primary), 3.0},
    {"chosen motor button", role(&C::primaryContainer), role(&C::primary), 4.5},
    {"list heads, notices and their actions", role(&C::onSecondaryContainer), role(&C::secondaryContainer), 4.5},
    {"options and navigation buttons not chosen", role(&C::secondary), role(&C::secondaryContainer), 4.5},
    {"chosen option", role(&C::secondaryContainer), role(&C::secondary), 4.5},
    {"motor buttons not chosen", role(&C::primary), role(&C::primaryContainer), 4.5},
    {"an unplugged pad's badge, chatter badges", role(&C::surface), role(&C::error), 4.5},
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
            const double ratio = contrastRatio(pair.text.in(scheme), pair.ground.in(scheme));
            qInfo("%-50s %5.2f", pair.where, ratio);
            if (ratio < pair.needs)
                below << QStringLiteral("%1: %2 (needs %3)").arg(QString::fromLatin1(pair.where)).arg(ratio, 0, 'f', 2).arg(pair.needs);
        }
        QCOMPARE(below, QStringList());
    }

    // The ratio itself, on pairs with known answers.
    void ratio() {
        QCOMPARE(qRound(contrastRatio(Qt::black, Qt::white) * 100), 2100);
        QCOMPARE(contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white) >= 4.47, true);
        QCOMPARE(contrastRatio(Qt::white, Qt::white), 1.0);
    }
};

QTEST_GUILESS_MAIN(TestContrast)
#include "tst_contrast.moc"
