#include "batch/headlessrun.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QThread>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

#include "graphs/csvwriter.h"
#include "graphs/simulationgraphic.h"
#include "model/windowtexts.h"
#include "simulation/simgridsimulation.h"
#include "simulation/simulationevent.h"
#include "simulation/traceevent.h"

HeadlessRun::HeadlessRun(const SimulationDisplay::Flags &flags, LineHandler lines)
    : flags(flags)
    , lines(std::move(lines))
    , simulation(std::make_unique<SimgridSimulation>(this))
{
    simulation->setDebugMode(flags.debugMode);
    connectSimulation();
}

HeadlessRun::~HeadlessRun()
{
    simulation.reset();
    qDeleteAll(graphicList);
}

bool HeadlessRun::prepare()
{
    return simulation->initPython();
}

bool HeadlessRun::isRunning() const
{
    return simulation->isRunning();
}

void HeadlessRun::handle(const std::function<void()> &work)
{
    const QMutexLocker lock(&handling);
    work();
}

double HeadlessRun::now() const
{
    return simulation->eventClock();
}

// Signals come on the simulation thread (or, while the script side is prepared, on this one)
// and are handled here with the thread waiting, as the window does: each becomes the trace
// event the window's record takes, at the run's clock.
void HeadlessRun::connectSimulation()
{
    SimgridSimulation *sim = simulation.get();
    connect(sim, &SimgridSimulation::simulationFinished, this,
            [this](bool stopped, bool error, int retCode) {
                finishedStopped = stopped;
                finishedError = error;
                finishedRetCode = retCode;
            },
            Qt::DirectConnection);
    connect(sim, &SimgridSimulation::scriptOutput, this, [this](const QString &text) { outputText(text, false); },
            Qt::DirectConnection);
    connect(sim, &SimgridSimulation::scriptError, this, [this](const QString &text) { outputText(text, true); },
            Qt::DirectConnection);
    const auto on = [this, sim](auto signal, auto make) {
        connect(sim, signal, this, [this, make](auto... arguments) { trace(make(arguments...)); },
                Qt::DirectConnection);
    };
    on(qOverload<const QString &, const QString &, const QString &, int>(&SimgridSimulation::taskPut),
       [](const QString &who, const QString &dest, const QString &task, int) {
           return TraceEvent::taskPut(who, dest, task);
       });
    on(qOverload<const QString &, const QString &, int, const QString &>(&SimgridSimulation::taskExecuteStart),
       &TraceEvent::executeStart);
    on(qOverload<const QString &, const QString &, int, const QString &, const QString &>(
           &SimgridSimulation::taskExecuteFinish),
       &TraceEvent::executeFinish);
    on(qOverload<const QString &, const QString &, const QString &>(&SimgridSimulation::processCreate),
       &TraceEvent::actorCreate);
    on(qOverload<const QString &, const QString &, const QString &, int>(&SimgridSimulation::processStart),
       [](const QString &, const QString &host, const QString &actor, int actorId) {
           return TraceEvent::actorEvent(SimulationEvent::ProcessStart, host, actor, actorId);
       });
    on(qOverload<const QString &, const QString &, const QString &, int, int>(&SimgridSimulation::processTerminate),
       [](const QString &, const QString &host, const QString &actor, int actorId, int) {
           return TraceEvent::actorEvent(SimulationEvent::ProcessTerminate, host, actor, actorId);
       });
    on(qOverload<const QString &, const QString &, int>(&SimgridSimulation::processSuspend),
       [](const QString &host, const QString &actor, int actorId) {
           return TraceEvent::actorEvent(SimulationEvent::ProcessSuspend, host, actor, actorId);
       });
    on(qOverload<const QString &, const QString &, int>(&SimgridSimulation::processResume),
       [](const QString &host, const QString &actor, int actorId) {
           return TraceEvent::actorEvent(SimulationEvent::ProcessResume, host, actor, actorId);
       });
    on(qOverload<int, const QString &, const QString &, const QString &, double, const QStringList &>(
           &SimgridSimulation::transferStart),
       &TraceEvent::transferStart);
    on(qOverload<int, const QString &>(&SimgridSimulation::transferEnd), &TraceEvent::transferEnd);
    if (flags.debugMode) {
        on(qOverload<const QString &>(&SimgridSimulation::functionEntry), [](const QString &function) {
            return TraceEvent::functionCall(SimulationEvent::FunctionEntry, function);
        });
        on(qOverload<const QString &>(&SimgridSimulation::functionExit), [](const QString &function) {
            return TraceEvent::functionCall(SimulationEvent::FunctionExit, function);
        });
    }
}

// What the output panel shows of a trace event: a progress line at its host, a function call.
void HeadlessRun::trace(TraceEvent *made)
{
    const std::unique_ptr<TraceEvent> event(made);
    handle([&] {
        event->setTime(now());
        recorder.add(*event);
        const int kind = event->kind();
        if (event->isProgress() && flags.showSimulationProgressOutputWindow)
            lines(WindowTexts::tr("%1: %2").arg(event->name(), event->text()), false);
        else if (kind == SimulationEvent::FunctionEntry || kind == SimulationEvent::FunctionExit)
            lines(event->text(), false);
    });
}

// Every line goes into the record; the display flags decide which are shown.
void HeadlessRun::outputText(const QString &text, bool error)
{
    const bool shown = error ? flags.showSimulationErrors : flags.showSimulationOutput;
    const QStringList complete = (error ? errorLines : outputLines).append(text);
    for (const QString &line : complete) {
        handle([&] {
            recorder.addOutput(line, now(), error);
            if (shown)
                lines(line, error);
        });
    }
}

HeadlessRun::Outcome HeadlessRun::run(const QString &script, const QString &platform, const QString &deployment)
{
    finishedError = true;
    finishedStopped = false;
    finishedRetCode = -1;
    recorder.begin(hostNames);
    QEventLoop loop;
    connect(simulation.get(), &QThread::finished, &loop, &QEventLoop::quit);
    simulation->startSimulation(script, platform, deployment);
    if (simulation->isRunning())
        loop.exec();
    simulation->wait();

    Outcome outcome;
    outcome.error = finishedError;
    outcome.stopped = finishedStopped;
    outcome.retCode = finishedRetCode;
    // The clock the run reached; the tools module keeps it until the next run starts.
    outcome.simulatedTime = now();
    recorder.finish(outcome.simulatedTime);
    return outcome;
}

void HeadlessRun::stop()
{
    simulation->stopSimulation();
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

bool HeadlessRun::writeGraphsCsv(QIODevice *device) const
{
    CsvWriter csv(device);
    csv.writeRow({QStringLiteral("graph"), QStringLiteral("curve"), QStringLiteral("x"), QStringLiteral("y")});
    for (SimulationGraphic *graph : graphicList) {
        const QString title = QString::fromUtf8(graph->title());
        for (int c = 0; c < graph->curveCount(); ++c) {
            SimulationGraphicCurve *curve = graph->curve(c);
            const QString name = QString::fromUtf8(curve->text());
            for (const QPointF &point : curve->points()) {
                csv.field(title).field(name).field(point.x()).field(point.y());
                csv.endRow();
            }
        }
    }
    return csv.ok();
}

// ---- Script API ------------------------------------------------------------------------------

void HeadlessRun::setComponentMessage(const char *name, const char *message)
{
    request(SimulationEvent::ComponentMessage, name, QString::fromUtf8(message));
}

void HeadlessRun::setComponentRedLevel(const char *name, int level)
{
    request(SimulationEvent::ComponentRedLevel, name, QString(), level);
}

void HeadlessRun::incComponentRedLevel(const char *name)
{
    request(SimulationEvent::IncComponentRedLevel, name);
}

void HeadlessRun::decComponentRedLevel(const char *name)
{
    request(SimulationEvent::DecComponentRedLevel, name);
}

void HeadlessRun::request(int kind, const char *name, const QString &text, int value)
{
    const QString component = QString::fromUtf8(name);
    handle([&] { recorder.addComponentRequest(kind, component, text, value, now()); });
}

void HeadlessRun::scriptStdoutMsg(const char *msg)
{
    outputText(QString::fromUtf8(msg), false);
}

void HeadlessRun::scriptStderrMsg(const char *msg)
{
    outputText(QString::fromUtf8(msg), true);
}

SimulationGraphic *HeadlessRun::createGraphic()
{
    graphicList.append(new SimulationGraphic);
    return graphicList.last();
}
