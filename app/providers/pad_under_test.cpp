#include "pad_under_test.h"

#include <algorithm>
#include <utility>

namespace {

bool sameValues(const PadState& a, const PadState& b) {
    return a.lsX == b.lsX && a.lsY == b.lsY && a.rsX == b.rsX && a.rsY == b.rsY && a.leftTrigger == b.leftTrigger &&
           a.rightTrigger == b.rightTrigger;
}

} // namespace

PadUnderTest::PadUnderTest(SnapshotFeed* feed, QObject* parent) : QObject(parent) {
    // Starts from the present: pads that sit still send nothing more.
    take(feed->latest());
    messages_ = feed->listen([this](const QVariant& message) { take(message); });
}

PadUnderTest::~PadUnderTest() {
    dispose();
}

void PadUnderTest::take(const QVariant& message) {
    if (message.metaType() != QMetaType::fromType<Gamepad>())
        return;
    const Gamepad gamepad = message.value<Gamepad>();
    const PadState before = pad_;
    const bool wasPresent = present_;
    const bool wasPicked = picked_;
    const QList<PadState> previousPads = std::exchange(pads_, gamepad.pads);

    bool wentAway = false;
    if (present_) {
        if (const PadState* pad = gamepad.pad(pad_.instanceId)) {
            pad_ = *pad; // its identity too: the ordinal part may have changed
        } else {
            present_ = false;
            wentAway = true;
        }
    } else if (!pad_.identity.isEmpty()) {
        // Back when a pad with its identity is plugged in again: a new instance, since a pad that
        // was already there and now has its identity only moved up among pads of the same model.
        for (const PadState& pad : gamepad.pads) {
            const bool isNew = std::none_of(previousPads.begin(), previousPads.end(),
                                            [&pad](const PadState& p) { return p.instanceId == pad.instanceId; });
            if (pad.identity == pad_.identity && isNew) {
                pad_ = pad;
                present_ = true;
                break;
            }
        }
    }

    if (!picked_ && holders_.isEmpty()) {
        const PadState* moved = gamepad.moved ? gamepad.pad(gamepad.instanceId) : nullptr;
        if (moved && !(present_ && moved->instanceId == pad_.instanceId)) {
            pad_ = *moved;
            present_ = true;
        } else if (pad_.identity.isEmpty() && !gamepad.pads.isEmpty()) {
            pad_ = gamepad.pads.first();
            present_ = true;
        }
    }
    // The time of this pad's report, when this snapshot is one (another pad's leaves it).
    if (present_ && gamepad.instanceId == pad_.instanceId && gamepad.timestampMs != 0)
        eventMs_ = gamepad.timestampMs;
    else if (!present_ || before.instanceId != pad_.instanceId)
        eventMs_ = 0;
    publish(before, wasPresent, wasPicked, wentAway);
}

void PadUnderTest::pick(int instanceId) {
    const auto it = std::find_if(pads_.begin(), pads_.end(),
                                 [instanceId](const PadState& p) { return p.instanceId == instanceId; });
    if (it == pads_.end())
        return;
    const PadState before = pad_;
    const bool wasPresent = present_;
    const bool wasPicked = picked_;
    if (it->instanceId != pad_.instanceId)
        eventMs_ = 0; // its values are from its last report, whose time this snapshot did not say
    pad_ = *it;
    present_ = true;
    picked_ = true;
    publish(before, wasPresent, wasPicked, false);
}

void PadUnderTest::follow() {
    if (!picked_)
        return;
    picked_ = false;
    emit padChanged();
}

void PadUnderTest::publish(const PadState& before, bool wasPresent, bool wasPicked, bool wentAway) {
    const bool padDiffers = before.instanceId != pad_.instanceId || before.identity != pad_.identity ||
                            before.name != pad_.name || before.slot != pad_.slot || wasPresent != present_ ||
                            before.hasGyro != pad_.hasGyro || before.hasAccel != pad_.hasAccel ||
                            before.sensorUnreachable != pad_.sensorUnreachable || wasPicked != picked_;
    if (padDiffers)
        emit padChanged();
    if (wentAway)
        emit unplugged();
    if (!sameValues(before, pad_))
        emit valuesChanged();
}

void PadUnderTest::hold(QObject* by) {
    if (!by || holders_.contains(by))
        return;
    const bool wasHeld = held();
    holders_.insert(by);
    connect(by, &QObject::destroyed, this, [this, by] { release(by); });
    if (!wasHeld)
        emit heldChanged();
}

void PadUnderTest::release(QObject* by) {
    if (!holders_.remove(by))
        return;
    disconnect(by, nullptr, this, nullptr);
    if (!held())
        emit heldChanged();
}

void PadUnderTest::dispose() {
    if (messages_)
        messages_->cancel();
    messages_.reset();
}
