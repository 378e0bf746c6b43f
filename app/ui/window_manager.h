#pragma once

#include <QRect>
#include <QSize>

class QWindow;

// The main window's sizes on a display whose visible area (without task bars and docks) is
// `available`: it opens at 900 x 800 where the area is that tall, else as tall as the area; it
// may be made as small as 900 x 640 (or the area's height where that is less), where every page
// stays usable (what does not fit scrolls).
struct WindowSizes {
    QSize opening;
    QSize minimum;
};
[[nodiscard]] WindowSizes windowSizes(const QRect& available);

// Prepares and shows the main window: no system title bar, no full-screen, maximised or
// minimised state left over, sized by windowSizes() and centred on the visible area of the
// display under the mouse pointer (the primary display when none is), shown active with the
// keyboard focus.
void initializeWindowManager(QWindow* window);
