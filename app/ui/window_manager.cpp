#include "ui/window_manager.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

WindowSizes windowSizes(const QRect& available) {
    constexpr QSize opening(900, 800);
    constexpr QSize smallest(900, 640);
    // An area we know nothing of (no screen): the usual size.
    if (available.isEmpty())
        return {opening, smallest};
    const int height = std::min(opening.height(), available.height());
    return {QSize(opening.width(), height), QSize(smallest.width(), std::min(smallest.height(), height))};
}

void initializeWindowManager(QWindow* window) {
    // The app draws its own title bar; the frameless window keeps its taskbar entry.
    window->setFlags((window->flags() & ~Qt::WindowType_Mask) | Qt::Window | Qt::FramelessWindowHint);
    const Qt::WindowStates states = window->windowStates();
    if (states & (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized))
        window->setWindowStates(Qt::WindowNoState);

    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QRect area;
    if (screen) {
        area = screen->availableGeometry();
        if (area.isEmpty())
            area = screen->geometry();
    }
    const WindowSizes sizes = windowSizes(area);
    window->setMinimumSize(sizes.minimum);
    window->resize(sizes.opening);
    if (screen) {
        window->setScreen(screen);
        // Centred, and never above the area's top (where the title bar would be out of reach).
        QPoint position = area.center() - QPoint(sizes.opening.width() / 2, sizes.opening.height() / 2);
        position.setY(std::max(position.y(), area.top()));
        window->setPosition(position);
    }

    window->showNormal();
    window->raise();
    window->requestActivate();
}
