#pragma once

#include <QVariantList>

class QQuickItem;

// Every text item drawn under `root` (visible, not transparent, with a text), each as a map of
// "text", "path" (object names, else class names, from `root` down), "truncated" (elided by Qt),
// "overflow" (wider than its item without eliding) and "shrunk" (fitted to a width it does not have).
[[nodiscard]] QVariantList shownTexts(QQuickItem* root);
