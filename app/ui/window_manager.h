#pragma once

class QWindow;

// Prepares and shows the main window: no system title bar, no full-screen, maximised or
// minimised state left over, 900 x 800, centred on the visible area of the display under the
// mouse pointer (the primary display when none is), shown active with the keyboard focus.
void initializeWindowManager(QWindow* window);
