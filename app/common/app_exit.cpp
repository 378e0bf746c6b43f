#include "common/app_exit.h"

#include "common/process/process_list.h"

#include <QCoreApplication>
#include <QWindow>

void exitApp(QWindow* window) {
    killUnendedProcesses();
    if (window)
        window->close();
    QCoreApplication::exit(0);
}
