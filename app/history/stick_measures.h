#pragma once

#include "routes/gamepad_test/stick_check/models/dead_zone.h"
#include "routes/gamepad_test/stick_check/models/snapback.h"
#include "routes/gamepad_test/stick_check/models/trigger_resolution.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class StickCheckStick;
class StickCheckTrigger;

// What the history keeps of the stick check's dead-zone, snapback and trigger measurements, and
// how it gets them back. A stick's run keeps, once each was done:
//   the range's 48-bin circularity and sectors at full scale: "circularity48", "fullScaleSectors";
//   the dead zones, per axis direction (Right, Left, Up, Down): "deadZone<Dir>" (% of full scale
//   where the output leaves 0; 0 for a stick that rests off 0), "firstStep<Dir>" (% of full scale)
//   and "fullScale<Dir>" (% of the push's time at full scale); the shape, "deadZoneShape" (1 none,
//   2 round, 3 square) with "deadZoneShapeRatio"; and in its details "deadZone", one object a
//   direction (all eight) with every figure of its push;
//   snapback: "snapbackOvershoot" (%), "snapbackSettleMs" (none when it did not settle),
//   "snapbackOppositeMs" (0: no input the other way), "snapbackHeldDegrees".
// A trigger's run (method "leftTrigger" or "rightTrigger") keeps "triggerDistinct", "triggerBits",
// "triggerLevels", "triggerStep", "triggerRest", "triggerMax", "triggerTravel" (% of full travel)
// and "triggerFiner" (1 when the figures are at least these), and in its details "trigger": the
// rest, largest and first values as SDL gave them (0..65535), {rest, max, travel}.
namespace stickmeasures {

inline const QString leftTrigger = QStringLiteral("leftTrigger");
inline const QString rightTrigger = QStringLiteral("rightTrigger");

// The axis directions' names in the keys, in the order the page asks for them.
[[nodiscard]] const QList<QString>& axisDirections();

// The figure keys, in the order the exports list them.
[[nodiscard]] QList<QString> stickKeys();
[[nodiscard]] QList<QString> triggerKeys();
// The figures a comparison of two runs lists, of a stick's measurements and a trigger's.
[[nodiscard]] QList<QString> comparedKeys();

// Adds what `stick` measured (only what was done) to a run's figures and details.
void store(const StickCheckStick& stick, QJsonObject& figures, QJsonObject& details);
// A trigger's figures and details, once its pull was measured.
void storeTrigger(const StickCheckTrigger& trigger, QJsonObject& figures, QJsonObject& details);
// Whether `key` is a figure of these measurements: a comparison leaves it out where neither run
// made the measurement (a stick's run has no trigger figures, a trigger's no stick figures).
[[nodiscard]] bool measureKey(const QString& key);
// Whether the run is of a trigger.
[[nodiscard]] inline bool isTrigger(const QString& method) {
    return method == leftTrigger || method == rightTrigger;
}

// The measurements again from what was kept, for a stored run shown anew; none when it was not done.
[[nodiscard]] std::optional<stick::DeadZoneSweep> deadZone(const QJsonObject& details);
[[nodiscard]] std::optional<stick::SnapbackWatch> snapback(const QJsonObject& figures);
[[nodiscard]] std::optional<trigger::TriggerPull> triggerPull(const QJsonObject& figures, const QJsonObject& details);

// The rows of the stick check's export for these measurements, "figure,value,unit,rule", each
// with the rule it was measured by; `number` writes a figure's value as the history rounds it.
using NumberText = std::function<QByteArray(const QString& key, double value)>;
[[nodiscard]] QByteArray stickRows(const QJsonObject& figures, const QJsonObject& details, const NumberText& number);
[[nodiscard]] QByteArray triggerRows(const QJsonObject& figures, const NumberText& number);

} // namespace stickmeasures
