#pragma once

#include "providers/color_scheme.h"

#include <QFont>
#include <QObject>

// One theme of the app: light or dark, its colour scheme, and the body text styles. Every other
// text style is the platform's default for the brightness.
class ThemeData {
    Q_GADGET
    Q_PROPERTY(bool isDark MEMBER isDark CONSTANT)
    Q_PROPERTY(ColorScheme colorScheme MEMBER colorScheme CONSTANT)
    Q_PROPERTY(QFont bodyLarge MEMBER bodyLarge CONSTANT)
    Q_PROPERTY(QFont bodyMedium MEMBER bodyMedium CONSTANT)
    Q_PROPERTY(QFont bodySmall MEMBER bodySmall CONSTANT)

public:
    bool operator==(const ThemeData&) const = default;

    bool isDark = false;
    ColorScheme colorScheme;
    QFont bodyLarge;
    QFont bodyMedium;
    QFont bodySmall;
};
