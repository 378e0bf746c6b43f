#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// How every figure the history keeps is written: its decimals and unit are the ones its page
// shows, and the list, the comparison, the stored views and the exports all write it so ("998.123
// Hz", "4.000 ms", "3.3 %", "128"). A figure of a new kind of run adds its row to the table in
// run_figures.cpp.
struct FigureFormat {
    int decimals = 0;
    // Written after the number: " Hz", " ms", " %" or "".
    QString unit;
    // False for a key the table does not hold (written as a whole number in texts).
    bool known = false;
};
[[nodiscard]] FigureFormat figureFormat(const QString& key);

// The text of a figure ("1000.000 Hz", "4.000 ms", "128", "3.5 %"), "----" for none; with
// `signedText` a leading "+" for a positive value (differences). A value that rounds to nothing
// has no sign.
[[nodiscard]] QString figureText(const QString& key, double value, bool signedText = false);
// The number alone, rounded as figureText rounds it, for the exports ("998.123", "3.5", "128");
// a key the table does not hold to 15 significant digits; empty for none.
[[nodiscard]] QByteArray figureNumber(const QString& key, double value);
// `figures` with every number of a known key rounded as its page shows it (the history's JSON).
[[nodiscard]] QJsonObject roundedFigures(const QJsonObject& figures);
// The catalogue label of a figure in the current language; the key itself for one it does not know.
[[nodiscard]] QString figureLabel(const QString& key);
