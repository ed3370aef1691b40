// tarvello-run: runs Tarvello's simulations without a window (see RunCommand and
// `tarvello-run --help`). The program proper, a module that tarvello-run's launcher loads
// (see launcher.cpp), built from the same libraries as the application. Like the application,
// it finds the Python side of a run from its executable: in the build folder or, installed,
// under share/tarvello.
#include <QApplication>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

#include "batch/interruptsignal.h"
#include "batch/runcommand.h"
#include "platform/platformfolder.h"
#include "simulation/earlychild.h"
#include "simulation/installlayout.h"
#include "simulation/waitingchild.h"

namespace {

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform complains of a missing XDG_RUNTIME_DIR, which it does not need; the
// error stream is kept for what the user must read.
void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    defaultHandler(type, context, message);
}

} // namespace

// The launcher's `child` was started ahead of a run, if the command line looked like one.
extern "C" __attribute__((visibility("default"))) int tarvelloRunMain(int argc, char *argv[], EarlyChild *child)
{
    defaultHandler = qInstallMessageHandler(messageHandler);
    // The network's scene items are graphics items, which need a GUI application; the minimal
    // platform gives one without a display, whatever DISPLAY says. Nothing is drawn here, so
    // no font database is loaded either (the freetype engine finds no fonts to read): reading
    // a network takes about a third of the time without it.
    qputenv("QT_QPA_PLATFORM", "minimal:fontengine=freetype");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvello-run"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVELLO_RUN_VERSION));

    InstallLayout::ofApplication().addPythonSideToSearchPath();
    const bool runsTemplate = RunCommand::runsTemplate(QCoreApplication::arguments());
    if (runsTemplate)
        WaitingChild::adopt(*child);
    else
        child->letGo();

    QTextStream out(stdout);
    QTextStream err(stderr);
    RunCommand command(&out, &err);
    InterruptSignal interrupts;
    QObject::connect(&interrupts, &InterruptSignal::interrupted, &app, [&command] { command.interrupt(); });
    const int code = command.exec(QCoreApplication::arguments());
    out.flush();
    err.flush();
    // The platform files and run log of this process are of no use once it ends.
    PlatformFolder().removeOwnFiles();
    // A run has written and closed its files by now. Taking the interpreter and Qt down would
    // only lengthen it (a Slurm array task is one run): a run ends here.
    if (runsTemplate) {
        std::fflush(nullptr);
        ::_exit(code);
    }
    return code;
}
