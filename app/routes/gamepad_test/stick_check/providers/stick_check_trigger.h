#pragma once

#include "routes/gamepad_test/stick_check/models/trigger_resolution.h"

#include <QObject>

// One trigger of the pad under test on the stick check page: its value live, and its resolution
// from one slow pull (trigger::TriggerPull). Its holder feeds it every value and lets it notify at
// most once per frame (publish()).
class StickCheckTrigger : public QObject {
    Q_OBJECT
    // The pad has this trigger (a mapped pad that SDL gives it, or a device with that many axes).
    Q_PROPERTY(bool has READ has NOTIFY changed)
    // The value now, % of full travel.
    Q_PROPERTY(double value READ value NOTIFY changed)
    // 0 not begun, 1 running, 2 done; while running 1 let go of the trigger first, 2 pulling.
    Q_PROPERTY(int state READ state NOTIFY changed)
    Q_PROPERTY(int phase READ phase NOTIFY changed)
    // The last pull was too fast: asked for again.
    Q_PROPERTY(bool retry READ retry NOTIFY changed)
    // Distinct values seen in the pull so far.
    Q_PROPERTY(int seen READ seen NOTIFY changed)
    // Once done: distinct values, levels and effective bits (at least these when finer), the step
    // (values on SDL's 0..65535 scale; 0 when finer), rest and largest value and the travel before
    // it reports (% of full travel, and in values).
    Q_PROPERTY(int distinct READ distinct NOTIFY changed)
    Q_PROPERTY(int levels READ levels NOTIFY changed)
    Q_PROPERTY(double bits READ bits NOTIFY changed)
    Q_PROPERTY(int step READ step NOTIFY changed)
    Q_PROPERTY(bool finer READ finer NOTIFY changed)
    Q_PROPERTY(double rest READ rest NOTIFY changed)
    Q_PROPERTY(double max READ max NOTIFY changed)
    Q_PROPERTY(double travel READ travel NOTIFY changed)
    Q_PROPERTY(int travelRaw READ travelRaw NOTIFY changed)

public:
    explicit StickCheckTrigger(QObject* parent = nullptr) : QObject(parent) {}

    [[nodiscard]] bool has() const { return has_; }
    [[nodiscard]] double value() const { return trigger::percent(value_); }
    [[nodiscard]] int state() const { return pull_.done() ? 2 : pull_.running() ? 1 : 0; }
    [[nodiscard]] int phase() const;
    [[nodiscard]] bool retry() const { return pull_.retryTooFast(); }
    [[nodiscard]] int seen() const {
        return pull_.phase() == trigger::TriggerPull::Phase::pulling ? pull_.seenSoFar() : 0;
    }
    [[nodiscard]] int distinct() const { return figures().distinct; }
    [[nodiscard]] int levels() const { return figures().levels; }
    [[nodiscard]] double bits() const { return figures().bits; }
    [[nodiscard]] int step() const { return figures().step; }
    [[nodiscard]] bool finer() const { return figures().finer; }
    [[nodiscard]] double rest() const { return trigger::percent(figures().rest); }
    [[nodiscard]] double max() const { return trigger::percent(figures().max); }
    [[nodiscard]] double travel() const { return trigger::percent(figures().travelBeforeReport); }
    [[nodiscard]] int travelRaw() const { return figures().travelBeforeReport; }
    [[nodiscard]] const trigger::TriggerPull& pull() const { return pull_; }

    // The holder's side: whether the pad has it, a value, Begin, Reset, a stored run.
    void setHas(bool has);
    void take(int value);
    void begin();
    void reset();
    void showStored(const trigger::TriggerPull& pull);
    void publish();
    [[nodiscard]] bool dirty() const { return dirty_; }

signals:
    void changed();

private:
    [[nodiscard]] trigger::PullFigures figures() const { return pull_.figures().value_or(trigger::PullFigures{}); }

    bool has_ = false;
    int value_ = 0;
    trigger::TriggerPull pull_;
    bool dirty_ = false;
};
