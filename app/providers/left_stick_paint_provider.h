#pragma once

#include "providers/pad_under_test.h"

#include <QObject>
#include <QPointer>

// The raw left-stick position of the pad under test, for the live stick drawing.
class LeftStickPaintProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(int lsX READ lsX NOTIFY positionChanged)
    Q_PROPERTY(int lsY READ lsY NOTIFY positionChanged)
public:
    explicit LeftStickPaintProvider(PadUnderTest* pad, QObject* parent = nullptr);

    [[nodiscard]] int lsX() const { return lsX_; }
    [[nodiscard]] int lsY() const { return lsY_; }

    // Stops following the pad and drops the observers.
    Q_INVOKABLE void dispose();

signals:
    void positionChanged();

private:
    void take();

    QPointer<PadUnderTest> pad_;
    int lsX_ = 0;
    int lsY_ = 0;
};
