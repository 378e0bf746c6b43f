#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// One finished measurement as the history keeps it.
//
// `figures` holds the numbers the result card showed, under the keys of figureKeys(kind), in the
// units the card shows them (Hz, ms, axis units, % of full scale). `samples` holds the raw data
// the figures came from, so that a view can be drawn again:
//   "pollrate"  the true interval of every sample received, ms, in index order
//   "pace"      one array per table entry: [pace, left X, left Y, right X, right Y, speed]
//   "stick"     the largest radius of every 10° sector (negative: not reached), 0..1; its figures
//               also hold the axis extremes of the range sweep ("minX" … "maxY", % of full scale)
//   "buttons"   one object per button the pad has, {button, label, checked, chatter}, then one per
//               trigger it has, {trigger: "left"/"right", label, checked, rest, max} (% of travel);
//               its figures also hold "total", the buttons and triggers there were to check
struct RunRecord {
    qint64 id = 0;        // given by the store; 0 before the run is stored
    QDateTime finishedAt; // UTC
    QString kind;
    QString padName;
    QString padIdentity;
    // How the run was made: the tested axis of a pace run ("lsX" …), the stick of a stick check
    // ("left", "right"), "joystick" for a button check of a device SDL has no mapping for (its raw
    // buttons by number), "" otherwise.
    QString method;
    int sampleCount = 0;
    QJsonObject figures;
    QJsonArray samples;
    QString note;

    // The figure that sums a run up in the list: the mean report rate, the average step, the
    // largest drift, the buttons and triggers checked.
    [[nodiscard]] double headline() const;
};

namespace runkind {
inline const QString pollrate = QStringLiteral("pollrate");
inline const QString pace = QStringLiteral("pace");
inline const QString stick = QStringLiteral("stick");
inline const QString buttons = QStringLiteral("buttons");
} // namespace runkind

// The figures of a kind in the order the views list them; the first is the headline.
[[nodiscard]] QList<QString> figureKeys(const QString& kind);
