#pragma once

#include <QList>
#include <QPointer>
#include <QProcess>

// The app-wide list of started sampler children. A holder adds its child when it starts one and
// removes it when it kills it; a child that ended by itself stays in the list (not running) until
// then. Only the user-interface thread touches the list.
[[nodiscard]] QList<QPointer<QProcess>>& processList();

// The exit routine: kills every listed child that has not ended yet.
void killUnendedProcesses();
