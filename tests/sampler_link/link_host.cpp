// sampler-link-host: a stand-in for the app in lifetime tests. It starts one child through a
// SamplerLink (the program given as its first argument, with the remaining arguments), prints
// "child <pid>" once the child runs, and then runs its event loop with the app's SIGTERM/SIGINT
// handling installed, until it is signalled or killed.
#include "common/app_exit.h"
#include "common/process/sampler_link.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2)
        return 2;
    ExitOnSignals exitOnSignals;
    SamplerLink link;
    link.setProgram(args[1]);
    link.start(args.mid(2));
    if (!link.process() || !link.process()->waitForStarted(10000))
        return 3;
    std::printf("child %lld\n", static_cast<long long>(link.process()->processId()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
