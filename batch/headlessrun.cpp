#include "batch/headlessrun.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>

#include <csignal>
#include <memory>
#include <sys/types.h>
#include <unistd.h>

#include "model/windowtexts.h"
#include "simulation/simgridsimulation.h"
#include "simulation/traceevent.h"

HeadlessRun::HeadlessRun(const DisplayFlags &flags, LineHandler lines)
    : flags(flags)
    , lines(std::move(lines))
{
}

HeadlessRun::~HeadlessRun() = default;

RunVerdict HeadlessRun::run(const QString &script, const QString &platform, const QString &deployment,
                            const QStringList &hosts)
{
    recorder.begin(hosts);
    QEventLoop loop;
    QObject::connect(&session, &RunSession::ended, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    session.start(script, platform, deployment, flags.debugMode);
    if (session.isRunning())
        loop.exec();
    return session.finish();
}

// Each event goes into the record as it comes, and out as the output panel would show it: a
// printed line by the output flags, a progress line at its host, a function call.
void HeadlessRun::deliver(SimulationEvent *made)
{
    const std::unique_ptr<SimulationEvent> event(made);
    const QMutexLocker lock(&handling);
    session.record(*event);
    switch (event->kind()) {
    case SimulationEvent::OutputLine:
        if (flags.showSimulationOutput)
            lines(event->text(), false);
        return;
    case SimulationEvent::ErrorLine:
        if (flags.showSimulationErrors)
            lines(event->text(), true);
        return;
    case SimulationEvent::FunctionEntry:
    case SimulationEvent::FunctionExit:
        lines(static_cast<const TraceEvent &>(*event).shownText(), false);
        return;
    default:
        if (event->isProgress() && flags.showSimulationProgressOutputWindow) {
            const auto &trace = static_cast<const TraceEvent &>(*event);
            lines(WindowTexts::tr("%1: %2").arg(trace.name(), trace.shownText()), false);
        }
        return;
    }
}

void HeadlessRun::killChildProcesses()
{
    // Parents by process, from /proc; every descendant of this process goes.
    QHash<qint64, QList<qint64>> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The command name in parentheses may hold spaces: the parent follows the last ')'.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 1).simplified().split(' ');
        if (fields.size() > 1)
            children[fields[1].toLongLong()] << pid;
    }
    QList<qint64> pending = children.value(qint64(::getpid()));
    while (!pending.isEmpty()) {
        const qint64 pid = pending.takeLast();
        ::kill(pid_t(pid), SIGKILL);
        pending << children.value(pid);
    }
}

