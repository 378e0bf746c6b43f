#pragma once

class QWindow;

// The drawer's exit action: kills every sampler child that has not ended, closes the window and
// ends the event loop with exit code 0, so that the app still tears down its worker and window.
void exitApp(QWindow* window);
