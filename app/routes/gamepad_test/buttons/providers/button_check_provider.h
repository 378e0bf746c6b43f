#pragma once

#include "input/message_channel.h"
#include "models/gamepad_model.h"
#include "providers/pad_under_test.h"
#include "providers/snapshot_feed.h"
#include "routes/gamepad_test/buttons/models/button_checklist.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

// State of the button check page: every button of the pad under test, live, with its checklist
// and chatter count, and both triggers' figures. Buttons are taken from the input worker's button
// events (with SDL's timestamps), never from sampled state, so a bounce that comes and goes
// within one pass of the worker is still counted. Events and values of any other pad never reach
// it. Created with the page; when the pad under test becomes another pad, everything starts again
// for that pad.
//
// A pad that SDL maps is checked by its game-controller buttons (those it has) and its triggers;
// an unmapped device only by its raw joystick buttons, by number.
//
// Console lines: "Button check: chatter on <label> (<n> in all on it)" for each bounce seen, and
// "Button check: <n> of <m> checked" when the checklist becomes complete.
//
// A check ends when it is cleared (Reset), when the pad under test becomes another pad, or when
// the holder goes (the page is left): if anything was checked by then, checkEnded() is emitted
// first, while the holder still holds the check, named by the pad it was made on.
class ButtonCheckProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(PadUnderTest* pad READ pad NOTIFY padInfoChanged)
    Q_PROPERTY(bool hasPad READ hasPad NOTIFY padInfoChanged)
    Q_PROPERTY(bool mapped READ mapped NOTIFY padInfoChanged)
    // SDL_GameControllerType of the pad, its name ("" when SDL does not know the type) and family:
    // 0 other, 1 Xbox, 2 PlayStation, 3 Nintendo.
    Q_PROPERTY(int padType READ padType NOTIFY padInfoChanged)
    Q_PROPERTY(QString typeName READ typeName NOTIFY padInfoChanged)
    Q_PROPERTY(int family READ family NOTIFY padInfoChanged)
    // Mapped pad: one entry per SDL game-controller button, by its number; unmapped device: one per
    // raw button. Each: button, has, label, face (0 south, 1 east, 2 west, 3 north, -1 not a face
    // button), pressed, checked, chatter.
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY buttonsChanged)
    // Checked and to check: the buttons the pad has, and its triggers.
    Q_PROPERTY(int checkedCount READ checkedCount NOTIFY buttonsChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY buttonsChanged)
    Q_PROPERTY(int chatterCount READ chatterCount NOTIFY buttonsChanged)
    // Each: has, label, value, rest, max (per cent of full travel), full, deadZone, checked.
    Q_PROPERTY(QVariantMap leftTrigger READ leftTrigger NOTIFY triggersChanged)
    Q_PROPERTY(QVariantMap rightTrigger READ rightTrigger NOTIFY triggersChanged)
    // The motion sensors: hasGyro, hasAccel, gyro (°/s) and accel (m/s²) as [x, y, z], the rates
    // SDL states (gyroRate, accelRate) and those measured from the updates (gyroMeasured,
    // accelMeasured), per second.
    Q_PROPERTY(QVariantMap sensors READ sensors NOTIFY sensorsChanged)
    // The chatter rule and how finely the events it judges are timed while the page is shown: the
    // input worker pumps every pumpMs (SDL stamps each event to the millisecond).
    Q_PROPERTY(int chatterWindowMs READ chatterWindowMs CONSTANT)
    Q_PROPERTY(double pumpMs READ pumpMs CONSTANT)

public:
    explicit ButtonCheckProvider(PadUnderTest* pad = nullptr, SnapshotFeed* feed = nullptr, QObject* parent = nullptr);
    ~ButtonCheckProvider() override;

    // Starts from the pad's present state; replaces an earlier pad.
    void setPad(PadUnderTest* pad);
    // Takes the button events of this feed (the input worker's); replaces an earlier feed.
    void setFeed(SnapshotFeed* feed);
    // The input worker's command channel: while the holder lives, the worker pumps SDL every
    // PumpInterval::kFineUs and the sensors of the pad under test are enabled; when it is
    // disposed, the sensors go off and the worker goes back to its normal pace.
    void setCommands(const CommandSender& commands);
    [[nodiscard]] static int chatterWindowMs() { return int(ButtonChecklist::kChatterMs); }
    [[nodiscard]] static double pumpMs() { return PumpInterval::kFineUs / 1000.0; }

    [[nodiscard]] PadUnderTest* pad() const { return pad_; }
    [[nodiscard]] bool hasPad() const { return instanceId_ >= 0; }
    [[nodiscard]] bool mapped() const { return info_.mapped; }
    [[nodiscard]] int padType() const { return info_.padType; }
    [[nodiscard]] QString typeName() const;
    [[nodiscard]] int family() const;
    [[nodiscard]] QVariantList buttons() const;
    [[nodiscard]] int checkedCount() const;
    [[nodiscard]] int totalCount() const;
    [[nodiscard]] int chatterCount() const { return checklist_.chatterCount(); }
    [[nodiscard]] QVariantMap leftTrigger() const { return triggerMap(false); }
    [[nodiscard]] QVariantMap rightTrigger() const { return triggerMap(true); }
    [[nodiscard]] const ButtonChecklist& checklist() const { return checklist_; }
    [[nodiscard]] QVariantMap sensors() const;
    // The pad the present check is of, as it was named when the check began.
    [[nodiscard]] QString checkedPadName() const { return padName_; }
    [[nodiscard]] QString checkedPadIdentity() const { return padIdentity_; }
    // One sensor reading of the input worker; readings of other pads are ignored.
    void take(const PadSensorReading& reading);

    // One button event of the input worker; events of other pads are ignored.
    void take(const PadButtonEvent& event);

    // Clears the checklist, the chatter counts and the trigger figures.
    Q_INVOKABLE void reset();
    // Stops listening to the pad and the feed. Idempotent.
    Q_INVOKABLE void dispose();

signals:
    void padInfoChanged();
    void buttonsChanged();
    void triggersChanged();
    void sensorsChanged();
    // A check with at least one button or trigger checked is about to be cleared.
    void checkEnded();

private:
    void padChanged();
    void takeValues();
    [[nodiscard]] bool hasLeftTrigger() const;
    [[nodiscard]] bool hasRightTrigger() const;
    [[nodiscard]] QVariantMap triggerMap(bool right) const;
    [[nodiscard]] QString labelOf(int button) const;
    void tellIfComplete();
    void endCheck();
    void targetSensors(int instanceId);

    QPointer<PadUnderTest> pad_;
    std::unique_ptr<SnapshotFeed::Subscription> events_;
    // The pad the checklist is of (its instance id), -1 for none, and what it has.
    int instanceId_ = -1;
    PadState info_;
    QString padName_;
    QString padIdentity_;
    ButtonChecklist checklist_;
    TriggerFigures left_;
    TriggerFigures right_;
    // The checklist was complete at the last change (told once on the console).
    bool complete_ = false;
    CommandSender commands_;
    // The pad whose sensors should run and the one last told to the worker (-1 none, -2 not yet).
    int sensorWanted_ = -1;
    int sensorSent_ = -1;
    // Fine pumps were asked for on the present channel.
    bool finePumps_ = false;
    PadSensorReading gyro_;
    PadSensorReading accel_;
    SensorRate gyroRate_;
    SensorRate accelRate_;
};
