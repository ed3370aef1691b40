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
// and are handled here with the thread waiting, as the window does.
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
    connect(sim, qOverload<const QString &, const QString &, const QString &, int>(&SimgridSimulation::taskPut), this,
            [this](const QString &who, const QString &dest, const QString &task, int) {
                handle([&] {
                    runRecord.addTaskPut(who, dest, task, now());
                    progress(SimulationEvent::TaskPut, who, task, dest);
                });
            },
            Qt::DirectConnection);
    connect(sim, qOverload<const QString &, const QString &, int, const QString &>(&SimgridSimulation::taskExecuteStart),
            this,
            [this](const QString &host, const QString &actor, int actorId, const QString &task) {
                handle([&] {
                    runRecord.addExecutionStart(host, actor, actorId, task, now());
                    progress(SimulationEvent::TaskExecuteStart, host, task);
                });
            },
            Qt::DirectConnection);
    connect(sim,
            qOverload<const QString &, const QString &, int, const QString &, const QString &>(
                &SimgridSimulation::taskExecuteFinish),
            this,
            [this](const QString &host, const QString &actor, int actorId, const QString &task, const QString &) {
                handle([&] {
                    runRecord.addExecutionFinish(host, actor, actorId, task, now());
                    progress(SimulationEvent::TaskExecuteFinish, host, task);
                });
            },
            Qt::DirectConnection);
    connect(sim, qOverload<const QString &, const QString &, const QString &>(&SimgridSimulation::processCreate), this,
            [this](const QString &whoHost, const QString &function, const QString &destHost) {
                handle([&] {
                    runRecord.addActorEvent(RunRecord::ActorCreate, destHost, function, -1, now(), whoHost);
                    progress(SimulationEvent::ProcessCreate, whoHost, destHost);
                });
            },
            Qt::DirectConnection);
    const auto actorEvent = [this](RunRecord::Kind kind, int event) {
        return [this, kind, event](const QString &host, const QString &actor, int actorId) {
            handle([&] {
                runRecord.addActorEvent(kind, host, actor, actorId, now());
                progress(event, host);
            });
        };
    };
    const auto start = actorEvent(RunRecord::ActorStart, SimulationEvent::ProcessStart);
    connect(sim, qOverload<const QString &, const QString &, const QString &, int>(&SimgridSimulation::processStart),
            this, [start](const QString &, const QString &host, const QString &actor, int actorId) {
                start(host, actor, actorId);
            },
            Qt::DirectConnection);
    const auto terminate = actorEvent(RunRecord::ActorTerminate, SimulationEvent::ProcessTerminate);
    connect(sim,
            qOverload<const QString &, const QString &, const QString &, int, int>(&SimgridSimulation::processTerminate),
            this, [terminate](const QString &, const QString &host, const QString &actor, int actorId, int) {
                terminate(host, actor, actorId);
            },
            Qt::DirectConnection);
    connect(sim, qOverload<const QString &, const QString &, int>(&SimgridSimulation::processSuspend), this,
            actorEvent(RunRecord::ActorSuspend, SimulationEvent::ProcessSuspend), Qt::DirectConnection);
    connect(sim, qOverload<const QString &, const QString &, int>(&SimgridSimulation::processResume), this,
            actorEvent(RunRecord::ActorResume, SimulationEvent::ProcessResume), Qt::DirectConnection);
    if (flags.debugMode) {
        connect(sim, qOverload<const QString &>(&SimgridSimulation::functionEntry), this,
                [this](const QString &function) {
                    handle([&] { lines(WindowTexts::tr("Function Entry: %1").arg(function), false); });
                },
                Qt::DirectConnection);
        connect(sim, qOverload<const QString &>(&SimgridSimulation::functionExit), this,
                [this](const QString &function) {
                    handle([&] { lines(WindowTexts::tr("Function Exit: %1").arg(function), false); });
                },
                Qt::DirectConnection);
    }
}

void HeadlessRun::progress(int kind, const QString &host, const QString &argument, const QString &second)
{
    if (!flags.showSimulationProgressOutputWindow)
        return;
    lines(WindowTexts::tr("%1: %2").arg(host, SimulationDisplay::progressText(kind, argument, second)), false);
}

// Every line goes into the record; the display flags decide which are shown.
void HeadlessRun::outputText(const QString &text, bool error)
{
    const bool shown = error ? flags.showSimulationErrors : flags.showSimulationOutput;
    const QStringList complete = (error ? errorLines : outputLines).append(text);
    for (const QString &line : complete) {
        handle([&] {
            runRecord.addOutput(line, now(), error);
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
    runRecord.finish(outcome.simulatedTime);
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
    const QString component = QString::fromUtf8(name);
    const QString text = QString::fromUtf8(message);
    handle([&] { runRecord.addMessage(component, text, now()); });
}

void HeadlessRun::setComponentRedLevel(const char *name, int level)
{
    const QString component = QString::fromUtf8(name);
    handle([&] {
        // A component's level never goes below 0, as on the drawing.
        redLevels[component] = qMax(level, 0);
        runRecord.addRedLevel(component, redLevels[component], now());
    });
}

void HeadlessRun::incComponentRedLevel(const char *name)
{
    const QString component = QString::fromUtf8(name);
    handle([&] {
        const int level = redLevels.value(component) + 5;
        redLevels[component] = level;
        runRecord.addRedLevel(component, level, now());
    });
}

void HeadlessRun::decComponentRedLevel(const char *name)
{
    const QString component = QString::fromUtf8(name);
    handle([&] {
        const int level = qMax(redLevels.value(component) - 5, 0);
        redLevels[component] = level;
        runRecord.addRedLevel(component, level, now());
    });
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
