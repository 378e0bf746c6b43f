#include "screen_check.h"

#include "shown_texts.h"

#include <QAccessible>
#include <QFont>
#include <QFontInfo>
#include <QHash>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// A text item as it is in view: where (in the window), what is above it, how it is drawn.
struct TextInView {
    QQuickItem* item = nullptr;
    QString path;
    QRectF rect;    // the part of the item inside every clipping parent, in window coordinates
    qreal opacity = 1.0;
    bool enabled = true;
    bool covered = false; // under a popup that lies over it
};

QString words(const QString& text) {
    QString plain = text;
    plain.remove(QChar(0x2060));
    return plain.simplified();
}

// The root's popups (the overlay's children) in the order they stack, the topmost last.
QList<QQuickItem*> popupsOf(QQuickItem* windowRoot) {
    QList<QQuickItem*> popups;
    for (QQuickItem* child : windowRoot->childItems()) {
        if (!child->inherits("QQuickOverlay"))
            continue;
        for (QQuickItem* popup : child->childItems())
            if (popup->isVisible() && popup->opacity() > 0.0)
                popups << popup;
        std::stable_sort(popups.begin(), popups.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
    }
    return popups;
}

QList<TextInView> textsInView(QQuickItem* root) {
    QList<TextInView> texts;
    if (!root || !root->window())
        return texts;
    QQuickItem* windowRoot = root->window()->contentItem();
    while (windowRoot->parentItem())
        windowRoot = windowRoot->parentItem();
    const QList<QQuickItem*> popups = popupsOf(windowRoot);
    const QRectF windowRect(0, 0, root->window()->width(), root->window()->height());

    // The clip and opacity of root's parents.
    QRectF clip = windowRect;
    qreal opacity = 1.0;
    for (QQuickItem* up = root->parentItem(); up; up = up->parentItem()) {
        opacity *= up->opacity();
        if (up->clip())
            clip &= up->mapRectToScene(up->boundingRect());
    }

    std::function<void(QQuickItem*, const QString&, QRectF, qreal, int)> walk =
        [&](QQuickItem* item, const QString& path, QRectF clipRect, qreal alpha, int layer) {
            if (!item->isVisible() || item->opacity() <= 0.0)
                return;
            alpha *= item->opacity();
            const int here = int(popups.indexOf(item));
            if (here >= 0)
                layer = here;
            const QString name = item->objectName().isEmpty()
                                     ? QString::fromLatin1(item->metaObject()->className()).section(u'_', 0, 0)
                                     : item->objectName();
            const QString itemPath = path.isEmpty() ? name : path + u'/' + name;
            const QRectF box = item->mapRectToScene(item->boundingRect());
            if (item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty()) {
                const QRectF shown = box & clipRect;
                if (!shown.isEmpty()) {
                    TextInView text;
                    text.item = item;
                    text.path = itemPath;
                    text.rect = shown;
                    text.opacity = alpha;
                    text.enabled = item->isEnabled();
                    for (int p = layer + 1; p < popups.size(); ++p)
                        if (popups.at(p)->mapRectToScene(popups.at(p)->boundingRect()).intersects(shown))
                            text.covered = true;
                    texts << text;
                }
            }
            if (item->clip())
                clipRect &= box;
            for (QQuickItem* child : item->childItems())
                walk(child, itemPath, clipRect, alpha, layer);
        };
    // A root inside a popup lies in that popup's layer.
    int layer = -1;
    for (QQuickItem* up = root; up && layer < 0; up = up->parentItem())
        layer = int(popups.indexOf(up));
    walk(root, {}, clip, opacity, layer);
    return texts;
}

void collectNames(QAccessibleInterface* node, QStringList* names, int depth) {
    if (!node || !node->isValid() || depth > 100 || node->state().invisible)
        return;
    const QString name = words(node->text(QAccessible::Name));
    if (!name.isEmpty())
        names->append(name);
    for (int i = 0; i < node->childCount(); ++i)
        collectNames(node->child(i), names, depth + 1);
}


// The colour drawn most in `area` of `image`.
QColor groundOf(const QImage& image, const QRect& area) {
    QHash<QRgb, int> counts;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    QRgb most = 0;
    int best = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > best) {
            best = it.value();
            most = it.key();
        }
    return QColor::fromRgb(most);
}

} // namespace

QVariantList ScreenCheck::shownTexts(QQuickItem* root) const {
    return ::shownTexts(root);
}

QStringList ScreenCheck::accessibleNames(QQuickItem* root) const {
    QStringList names;
    if (!root || !root->window())
        return names;
    // Without a screen reader nobody turns the tree on; the controls name themselves once it is.
    if (!QAccessible::isActive())
        QAccessible::setActive(true);
    collectNames(QAccessible::queryAccessibleInterface(root->window()), &names, 0);
    return names;
}

QStringList ScreenCheck::unnamedTexts(QQuickItem* root) const {
    const QStringList names = accessibleNames(root);
    QStringList unnamed;
    for (const TextInView& text : textsInView(root)) {
        if (text.covered)
            continue;
        const QString said = words(text.item->property("text").toString());
        const bool named = std::any_of(names.cbegin(), names.cend(), [&](const QString& n) { return n.contains(said); });
        if (!named)
            unnamed << text.path + QStringLiteral(": ") + said;
    }
    return unnamed;
}

QStringList ScreenCheck::lowContrastTexts(QQuickItem* root) const {
    QStringList low;
    if (!root || !root->window())
        return low;
    const QImage image = root->window()->grabWindow().convertToFormat(QImage::Format_RGB32);
    const qreal dpr = image.devicePixelRatio();
    for (const TextInView& text : textsInView(root)) {
        if (text.covered || !text.enabled)
            continue;
        const QRect area = QRectF(text.rect.topLeft() * dpr, text.rect.size() * dpr).toAlignedRect();
        const QColor ground = groundOf(image, area);
        QColor ink = text.item->property("color").value<QColor>();
        const double a = ink.alphaF() * text.opacity;
        ink = QColor::fromRgbF(float(a * ink.redF() + (1 - a) * ground.redF()),
                               float(a * ink.greenF() + (1 - a) * ground.greenF()),
                               float(a * ink.blueF() + (1 - a) * ground.blueF()));
        const QFont font = text.item->property("font").value<QFont>();
        const qreal px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
        const bool large = px >= 24.0 || (px >= 18.66 && font.weight() >= QFont::Bold);
        const double ratio = contrastRatio(ink, ground);
        if (ratio < (large ? 3.0 : 4.5))
            low << QStringLiteral("%1: %2, %3 (%4 on %5)")
                       .arg(text.path, words(text.item->property("text").toString()))
                       .arg(ratio, 0, 'f', 2)
                       .arg(ink.name(), ground.name());
    }
    return low;
}

QStringList ScreenCheck::fontFamilies(QQuickItem* root) const {
    QStringList families;
    for (const TextInView& text : textsInView(root)) {
        const QString family = QFontInfo(text.item->property("font").value<QFont>()).family();
        if (!families.contains(family))
            families << family;
    }
    return families;
}

namespace {

double channel(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& color) {
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
