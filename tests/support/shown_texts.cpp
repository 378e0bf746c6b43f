/*
 * Walks a Qt Quick item tree depth-first, parents before children, and records every visible,
 * non-blank text item as a map with its text, its path of names and flags about its layout. A null
 * root gives an empty list.
 */
#include "shown_texts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QQuickItem>

#include <algorithm>
#include <functional>

QVariantList shownTexts(QQuickItem* root) {
    QVariantList shown;
    std::function<void(QQuickItem*, const QString&)> walk = [&](QQuickItem* item, const QString& path) {
        // Opacity carries over to children, so a hidden or fully transparent item ends the walk
        // for its whole subtree.
        if (!item->isVisible() || item->opacity() <= 0.0)
            return;
        // The class name of a QML-defined type carries a generated suffix: "Title_QMLTYPE_12"
        // becomes "Title".
        const QString name = item->objectName().isEmpty()
                                 ? QString::fromLatin1(item->metaObject()->className()).section(u'_', 0, 0)
                                 : item->objectName();
        const QString here = path.isEmpty() ? name : path + u'/' + name;
        const QString text = item->property("text").toString();
        if (item->inherits("QQuickText") && !text.trimmed().isEmpty()) {
            const qreal width = item->width();
            const bool elides = item->property("elide").toInt() != 0;
            const bool fits = item->property("fontSizeMode").toInt() != 0;
            const QFontMetricsF metrics(item->property("font").value<QFont>());
            // The widest line of the text at its own font size, against the item's width.
            qreal widest = 0;
            // Measured line by line, as horizontalAdvance() does not break at newlines.
            for (const QString& line : text.split(u'\n'))
                widest = std::max(widest, metrics.horizontalAdvance(line));
            const bool wraps = item->property("wrapMode").toInt() != 0;
            QVariantMap entry;
            entry.insert(QStringLiteral("text"), text);
            entry.insert(QStringLiteral("path"), here);
            entry.insert(QStringLiteral("truncated"), item->property("truncated").toBool());
            entry.insert(QStringLiteral("overflow"),
                         !elides && item->property("contentWidth").toReal() > width + 0.5);
            // Wrapping text is left out, since it can be wider than the item without shrinking. At
            // width 100, a line of 100.4 passes and one of 101 counts as shrunk.
            entry.insert(QStringLiteral("shrunk"), fits && !wraps && widest > width + 0.5);
            shown.append(entry);
        }
        for (QQuickItem* child : item->childItems())
            walk(child, here);
    };
    if (root)
        walk(root, {});
    return shown;
}
