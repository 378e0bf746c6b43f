#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>

class QColor;
class QQuickItem;

// The contrast ratio of two opaque colours, as WCAG 2.1 defines it: 1 to 21.
[[nodiscard]] double contrastRatio(const QColor& a, const QColor& b);

// What the screen tests check on whatever a window shows, as a user with eyes or with a screen
// reader meets it: every text in view is in the accessibility tree under a name that says it,
// every text stands out from what is drawn under it (WCAG 2.1 AA), and all texts share one font
// family. Registered for QML as the singleton ScreenCheck of PadbenchTest.
class ScreenCheck : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The texts drawn under `root` (see shown_texts.h).
    Q_INVOKABLE QVariantList shownTexts(QQuickItem* root) const;
    // The texts in view under `root` (visible, inside every clipping parent, not under a popup)
    // that no object of the window's accessibility tree names: "path: text" each. An object names
    // a text when its name holds the text's words (white space and word joiners aside).
    Q_INVOKABLE QStringList unnamedTexts(QQuickItem* root) const;
    // The names of every showing object of the accessibility tree of `root`'s window, depth first.
    Q_INVOKABLE QStringList accessibleNames(QQuickItem* root) const;
    // The texts in view under `root` whose colour (with its opacity) stands out from the colour
    // most drawn behind it, in the window as it is now, by less than 4.5:1 (3:1 for large text:
    // 24 px, or 18.66 px bold): "path: text, ratio (#text on #ground)" each. Disabled controls'
    // texts are left out, as WCAG leaves them.
    Q_INVOKABLE QStringList lowContrastTexts(QQuickItem* root) const;
    // The font families the texts in view under `root` are drawn in, as the font database
    // resolves them, each once.
    Q_INVOKABLE QStringList fontFamilies(QQuickItem* root) const;
};
