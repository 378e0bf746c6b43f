/*
 * Keeps one shared list of children; entries whose QProcess was deleted read as null and are
 * skipped.
 */
#include "process_list.h"

QList<QPointer<QProcess>>& processList() {
    static QList<QPointer<QProcess>> list;
    return list;
}

void killUnendedProcesses() {
    for (const QPointer<QProcess>& child : std::as_const(processList())) {
        if (child && child->state() != QProcess::NotRunning)
            child->kill();
    }
}
