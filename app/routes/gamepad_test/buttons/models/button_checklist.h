#pragma once

#include <QList>
#include <QtGlobal>

#include <map>

// The checklist of a pad's buttons, worked from button events and their timestamps.
//
// A button counts as checked after one press and release that were both seen. A release followed
// by a press of the same button within kChatterMs is chatter: a worn switch bounces, so one press
// arrives as press–release–press a few milliseconds apart, while a human tap cycle takes 60 ms or
// more. Events of a button that is not on the list (one the pad does not have) are ignored.
class ButtonChecklist {
public:
    static constexpr quint32 kChatterMs = 30;

    struct Status {
        bool pressed = false;
        bool checked = false;
        int chatter = 0;
        bool released = false; // a release was seen, at releasedAt
        quint32 releasedAt = 0;
    };

    // The buttons to check; clears every status.
    void setButtons(const QList<int>& buttons);
    // Clears every status, keeps the buttons.
    void reset();

    // A press (`down`) or release of `button` at `timestampMs`. True when it changed anything.
    bool take(int button, bool down, quint32 timestampMs);

    [[nodiscard]] QList<int> buttons() const;
    [[nodiscard]] bool has(int button) const { return statuses_.contains(button); }
    // The status of `button`; a default one for a button that is not on the list.
    [[nodiscard]] Status status(int button) const;
    [[nodiscard]] int total() const { return static_cast<int>(statuses_.size()); }
    [[nodiscard]] int checkedCount() const;
    [[nodiscard]] int chatterCount() const;

private:
    std::map<int, Status> statuses_;
};

// The figures of one trigger, values 0 (at rest) .. 65535 (fully pulled): where it rests (the
// lowest value seen: a trigger that does not come back to 0 has a dead zone to report), the
// largest value reached, whether full travel (≥ 98 %) was reached, and checked: full travel and
// then back to rest (within kRestBand of the lowest value, and below full travel).
class TriggerFigures {
public:
    static constexpr int kRange = 65535;
    static constexpr int kFull = 64225; // the smallest value ≥ 98 % of the range
    static constexpr int kRestBand = 1311; // 2 % of the range

    // Starts again from `value`, as if the trigger had only just been seen there.
    void reset(int value);
    // A new value; true when any figure changed.
    bool take(int value);

    [[nodiscard]] int value() const { return value_; }
    [[nodiscard]] int rest() const { return rest_; }
    [[nodiscard]] int max() const { return max_; }
    [[nodiscard]] bool full() const { return full_; }
    [[nodiscard]] bool checked() const { return checked_; }

    // A value in per cent of full travel, to one decimal.
    [[nodiscard]] static double percent(int value);

private:
    int value_ = 0;
    int rest_ = 0;
    int max_ = 0;
    bool full_ = false;
    bool checked_ = false;
};

// The update rate of a motion sensor measured from its readings: the updates that arrived over
// at least a second of SDL's event time, counted from the first reading (whose updates came before
// the count began). 0 until a second has passed.
class SensorRate {
public:
    // `updates` readings arrived, the last at `timestampMs`.
    void take(int updates, quint32 timestampMs);
    void reset() { *this = SensorRate{}; }
    [[nodiscard]] double perSecond() const { return rate_; }

private:
    bool started_ = false;
    quint32 since_ = 0;
    long long count_ = 0;
    double rate_ = 0;
};
