// libthreads-at-exit.so, preloaded (LD_PRELOAD) into a program under test: the moment its main()
// returns, before any exit handler or static destructor runs, it writes the threads the process
// still has besides the main thread to the file that THREADS_AT_EXIT names, one a line as
// "<tid> <name>" (the name the thread gave itself, or the program's). An empty file: every thread
// had ended and been joined. A thread still there at that point is one that exit handlers, static
// destructors or the C library's exit would meet running (on Windows: one that ExitProcess kills
// wherever it is, locks held, before the DLLs' detach code runs).
//
// It takes main() by wrapping the C library's __libc_start_main (found with RTLD_NEXT), so the
// program needs no change. A program that leaves by exit() or _exit() instead of returning from
// main() writes nothing.
#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Main = int (*)(int, char**, char**);
using StartMain = int (*)(Main, int, char**, void (*)(), void (*)(), void (*)(), void*);

Main realMain = nullptr;

std::string threadName(const std::string& tid) {
    std::string name;
    if (FILE* comm = std::fopen(("/proc/self/task/" + tid + "/comm").c_str(), "r")) {
        char buffer[64] = {};
        if (std::fgets(buffer, sizeof buffer, comm))
            name = buffer;
        std::fclose(comm);
    }
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
        name.pop_back();
    return name;
}

void writeThreads(const char* path) {
    FILE* out = std::fopen(path, "w");
    if (!out)
        return;
    const std::string self = std::to_string(::getpid());
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(tasks)) {
            const std::string tid = entry->d_name;
            if (tid == "." || tid == ".." || tid == self)
                continue;
            std::fprintf(out, "%s %s\n", tid.c_str(), threadName(tid).c_str());
        }
        ::closedir(tasks);
    }
    std::fclose(out);
}

int mainThenCount(int argc, char** argv, char** envp) {
    const int code = realMain(argc, argv, envp);
    // Only the program itself: children it starts inherit the preload and the variable.
    if (const char* path = std::getenv("THREADS_AT_EXIT"); path && *path) {
        const char* only = std::getenv("THREADS_AT_EXIT_PROGRAM");
        const char* name = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
        name = name ? name + 1 : (argc > 0 ? argv[0] : "");
        if (!only || !*only || std::strcmp(only, name) == 0)
            writeThreads(path);
    }
    return code;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int __libc_start_main(Main main, int argc, char** argv,
                                                                        void (*init)(), void (*fini)(),
                                                                        void (*rtldFini)(), void* stackEnd) {
    const auto real = reinterpret_cast<StartMain>(::dlsym(RTLD_NEXT, "__libc_start_main"));
    realMain = main;
    return real(mainThenCount, argc, argv, init, fini, rtldFini, stackEnd);
}
