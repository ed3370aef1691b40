// tarvello-run: runs Tarvello's simulations without a window (see RunCommand and
// `tarvello-run --help`). It is built from the same libraries as the application and, like
// it, finds the Python side of a run from its executable: in the build folder or, installed,
// under share/tarvello.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

#include "batch/interruptsignal.h"
#include "batch/runcommand.h"
#include "simulation/installlayout.h"
#include "simulation/waitingchild.h"

namespace {

// A run's simulation child takes longer to start (its interpreter, SimGrid) than this program
// takes to be ready for it. It is started first of all, before the interpreter and the other
// static initialisers of the program (the priority sees to that), so that both starts overlap;
// the run takes it when it begins (see WaitingChild).
struct EarlySimulationChild {
    EarlySimulationChild()
    {
        QFile commandLine(QStringLiteral("/proc/self/cmdline"));
        if (!commandLine.open(QIODevice::ReadOnly))
            return;
        QStringList arguments;
        for (const QByteArray &argument : commandLine.readAll().split('\0'))
            arguments << QString::fromLocal8Bit(argument);
        arguments.removeLast(); // after the last argument's terminator
        runsTemplate = RunCommand::runsTemplate(arguments);
        if (!runsTemplate)
            return;
        // Runs happen in the program's folder (see RunCommand), where the Python side is found.
        const QString folder = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
        WaitingChild::start(QFile::encodeName(InstallLayout(folder).pythonFolder()), QFile::encodeName(folder));
    }

    // Whether the command line runs a template.
    bool runsTemplate = false;
} earlySimulationChild __attribute__((init_priority(101)));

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

int main(int argc, char *argv[])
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

    QTextStream out(stdout);
    QTextStream err(stderr);
    RunCommand command(&out, &err);
    InterruptSignal interrupts;
    QObject::connect(&interrupts, &InterruptSignal::interrupted, &app, [&command] { command.interrupt(); });
    const int code = command.exec(QCoreApplication::arguments());
    out.flush();
    err.flush();
    // A run has written and closed its files by now. Taking the interpreter and Qt down would
    // only lengthen every run (a sweep starts this program once per run): a run ends here.
    if (earlySimulationChild.runsTemplate) {
        std::fflush(nullptr);
        ::_exit(code);
    }
    return code;
}
