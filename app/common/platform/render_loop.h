#pragma once

// Qt Quick's render loop, chosen before the first window exists.
//
// Builds made with MinGW-w64's GCC draw on the user-interface thread (Qt Quick's basic loop)
// unless QSG_RENDER_LOOP names another. There, thread_local objects live in GCC's emulated
// thread-local storage, and when a thread ends, winpthreads runs the destructor that frees that
// storage before the one that runs the objects' destructors (GCC bug 80816): those then run on
// freed memory. Qt Quick's render thread makes such an object (Qt's per-thread animation timer,
// when it installs its animation driver), so with Qt's default threaded loop every end of the
// render thread (the window's closing) ran a Qt destructor on freed memory. Under wine that
// faults inside the loader's thread-exit callbacks, which swallow the fault but leave winpthreads'
// key lock taken, and the process then hangs for good at exit, in libstdc++'s DLL detach
// (docs/windows.md has the evidence). The basic loop has no render thread. Linux and MSVC builds
// keep Qt's default.
void chooseRenderLoop();
