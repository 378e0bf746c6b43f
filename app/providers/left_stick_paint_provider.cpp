#include "left_stick_paint_provider.h"

LeftStickPaintProvider::LeftStickPaintProvider(PadUnderTest* pad, QObject* parent) : QObject(parent), pad_(pad) {
    // Starts from the present: a stick held still sends nothing more.
    take();
    connect(pad_, &PadUnderTest::valuesChanged, this, &LeftStickPaintProvider::take);
}

void LeftStickPaintProvider::take() {
    if (!pad_)
        return;
    const bool changed = pad_->lsX() != lsX_ || pad_->lsY() != lsY_;
    lsX_ = pad_->lsX();
    lsY_ = pad_->lsY();
    if (changed)
        emit positionChanged();
}

void LeftStickPaintProvider::dispose() {
    if (pad_)
        disconnect(pad_, nullptr, this, nullptr);
    pad_ = nullptr;
    disconnect(this, nullptr, nullptr, nullptr);
}
