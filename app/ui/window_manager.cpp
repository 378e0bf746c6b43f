/*
 * Sets up the window's flags, state, size and position in that order, and only then shows it, so
 * it first appears in its final place.
 */
#include "ui/window_manager.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

void initializeWindowManager(QWindow* window) {
    // The app draws its own title bar; the frameless window keeps its taskbar entry.
    window->setFlags((window->flags() & ~Qt::WindowType_Mask) | Qt::Window | Qt::FramelessWindowHint);
    const Qt::WindowStates states = window->windowStates();
    if (states & (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized))
        window->setWindowStates(Qt::WindowNoState);
    // Must precede the centring below, which uses the new width and height.
    window->resize(900, 800);

    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        QRect area = screen->availableGeometry();
        if (area.isEmpty())
            area = screen->geometry();
        window->setScreen(screen);
        // For an area of 1920 x 1040 at the origin, the centre (959, 519) less (450, 400) gives
        // (509, 119).
        window->setPosition(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }

    window->showNormal();
    window->raise();
    window->requestActivate();
}
