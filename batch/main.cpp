// tarvello-run: runs Tarvello's simulations without a window (see RunCommand and
// `tarvello-run --help`). It is built from the same libraries as the application and, like
// it, finds the Python side of a run from its executable: in the build folder or, installed,
// under share/tarvello.
#include <QApplication>
#include <QTextStream>

#include "batch/interruptsignal.h"
#include "batch/runcommand.h"
#include "simulation/installlayout.h"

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

int main(int argc, char *argv[])
{
    defaultHandler = qInstallMessageHandler(messageHandler);
    // The network's scene items are graphics items, which need a GUI application; the
    // offscreen platform gives one without a display, whatever DISPLAY says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvello-run"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVELLO_RUN_VERSION));

    InstallLayout::ofApplication().addPythonSideToSearchPath();

    QTextStream out(stdout);
    QTextStream err(stderr);
    RunCommand command(&out, &err);
    InterruptSignal interrupts;
    QObject::connect(&interrupts, &InterruptSignal::interrupted, &app, [&command] { command.interrupt(); });
    return command.exec(QCoreApplication::arguments());
}
