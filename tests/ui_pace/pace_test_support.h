#pragma once

#include "temporary_home.h"

#include <QObject>
#include <QString>

#include <memory>

// What the pace page tests need beyond QML: the environment that the page's sampler children
// inherit (the virtual-pad shim and its pattern) and a desktop folder of their own.
class PaceTestSupport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Sampler children started from now on read a virtual pad whose left stick moves both axes
    // to ((k * step) mod 60001) - 30000 at tick k, `rateHz` ticks a second.
    Q_INVOKABLE void padForChildren(int rateHz, int step);
    // Children started from now on get no pad at all.
    Q_INVOKABLE void noPadForChildren();
    // The shim for later sampler children, with these pads (PADSHIM_PADS; "," for none) sitting still.
    Q_INVOKABLE void stillPadsForChildren(const QString& pads);
    // Points the desktop folder at a new empty folder and returns its path.
    Q_INVOKABLE QString freshDesktop();
    // The whole text of a file, or "" when it cannot be read.
    Q_INVOKABLE QString readText(const QString& path) const;

private:
    std::unique_ptr<TemporaryHome> m_home;
};
