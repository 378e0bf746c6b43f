#pragma once

#include "providers/color_scheme.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QStringList>

// color_schemes.json: the roles that the reference implementation derives from each seed.
inline QJsonObject readSchemeFixture() {
    QFile file(QStringLiteral(COLOR_SCHEMES_JSON));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot open %s", COLOR_SCHEMES_JSON);
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

// One line per role that differs from the fixture, or that one of the two does not have.
inline QStringList schemeMismatches(const ColorScheme& scheme, const QJsonObject& roles) {
    QStringList mismatches;
    const QMetaObject& mo = ColorScheme::staticMetaObject;
    for (int i = 0; i < mo.propertyCount(); ++i) {
        const QString role = QString::fromLatin1(mo.property(i).name());
        if (!roles.contains(role)) {
            mismatches.append(role + QStringLiteral(": not in the fixture"));
        }
    }
    for (auto it = roles.begin(); it != roles.end(); ++it) {
        const int index = mo.indexOfProperty(it.key().toLatin1());
        if (index < 0) {
            mismatches.append(it.key() + QStringLiteral(": no such role"));
            continue;
        }
        const QString actual = mo.property(index).readOnGadget(&scheme).value<QColor>().name().toUpper();
        if (actual != it.value().toString()) {
            mismatches.append(QStringLiteral("%1: %2, expected %3").arg(it.key(), actual, it.value().toString()));
        }
    }
    return mismatches;
}
