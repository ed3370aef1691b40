#include "simulation/runcontroller.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFont>
#include <QMessageBox>
#include <QMutexLocker>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include "editor/documentcontroller.h"
#include "editor/editingcontext.h"
#include "model/windowtexts.h"
#include "platform/platformfolder.h"
#include "platform/platformgenerator.h"
#include "settings/settingsstore.h"
#include "settings/templatestore.h"
#include "simulation/paintthrottle.h"
#include "simulation/simgridsimulation.h"
#include "simulation/simulationevent.h"

namespace {

// How often the window shows the run: the simulated time, the output panel and the drawing.
constexpr int frameInterval = 50; // ms

QString timeText(double t)
{
    return QString::number(t, 'g', 6);
}

} // namespace

RunController::RunController(EditingContext *document, DocumentController *documents, QTextEdit *output,
                             QWidget *drawingView, QWidget *dialogParent)
    : document(document)
    , documents(documents)
    , output(output)
    , drawingView(drawingView)
    , dialogParent(dialogParent)
    , simulationObject(std::make_unique<SimgridSimulation>(&host))
    , panel(output)
    , simulationDisplay(&panel, document->scene())
{
    connect(simulationObject.get(), &SimgridSimulation::simulationFinished, this,
            [this](bool stoppedFlag, bool errorFlag, int) { simulationFinished(stoppedFlag, errorFlag); },
            Qt::DirectConnection);
}

RunController::~RunController()
{
    shutdown();
}

void RunController::run(const QString &tempEntry, const QString &scriptFile, const QString &deployFile)
{
    if (busy)
        return;
    busy = true;
    output->setFontWeight(QFont::Normal);
    clear();
    Q_EMIT runningChanged(true);
    connectSimulationSignals(tempEntry);
    Q_EMIT statusMessage(WindowTexts::tr("Simulating ..."), 0);
    stopRequested = false;
    pauseRequested = false;
    setPaused(false);
    simulationDisplay.fillComponents();
    announceRun(tempEntry, scriptFile);
    if (openOutputWindow())
        Q_EMIT outputWanted();

    if (!prepareRun(scriptFile, deployFile)) {
        // Nothing ran: the run commands come back and "Simulating ..." goes.
        Q_EMIT statusMessage(QString(), 0);
        Q_EMIT runningChanged(false);
        panel.endTranscript();
        busy = false;
        return;
    }
    waitForRunEnd();
    reportEnd();
    panel.endTranscript();
    busy = false;

    if (!host.graphics().isEmpty() && !error)
        Q_EMIT graphicsReady();
}

// Each run starts with a line naming its template and the time of day, so that nobody takes
// an earlier run's messages for this one's; its whole output also goes to a transcript file in
// the private folder.
void RunController::announceRun(const QString &tempEntry, const QString &scriptFile)
{
    QString name;
    QString script;
    if (!readTemplateEntry(tempEntry, name, script))
        name = QFileInfo(scriptFile).fileName();
    const PlatformFolder folder;
    panel.beginTranscript(folder.prepare() ? QDir(folder.path()).filePath(
                                                 QStringLiteral("output-%1.txt").arg(QCoreApplication::applicationPid()))
                                           : QString());
    panel.append(WindowTexts::tr("——— %1, %2 ———")
                     .arg(name, QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss"))),
                 true);
}

bool RunController::prepareRun(const QString &scriptFile, const QString &deployFile)
{
    panel.append(WindowTexts::tr("Saving network..."));
    // As File > Save does, without forcing: an untitled network asks for a file first.
    if (!documents->fileSave(false))
        return false;
    if (platformCheck && !platformCheck(deployFile)) {
        panel.append(WindowTexts::tr("The network has errors: the run does not start."), true);
        return false;
    }
    panel.append(WindowTexts::tr("Building Platform file..."));
    const QString platformFile = createPlatformFile();
    if (platformFile.isEmpty()) {
        panel.append(WindowTexts::tr("Error creating Platform file."));
        return false;
    }
    panel.append(WindowTexts::tr("Done."));
    panel.append(WindowTexts::tr("Initializing Python..."));
    if (!simulationObject->initPython()) {
        QMessageBox::critical(dialogParent, WindowTexts::tr("Simgrid Simulation Error"), WindowTexts::tr("Cannot initialize."));
        return false;
    }
    panel.append(WindowTexts::tr("Done."));
    panel.append(WindowTexts::tr("Running..."));
    running = true;
    simulationObject->startSimulation(scriptFile, platformFile, deployFile);
    lastTime = simulationObject->simulationTime();
    return true;
}

QString RunController::createPlatformFile()
{
    PlatformGenerator generator(document->scene(), document->filePath(), [this](int percent) {
        Q_EMIT statusMessage(PlatformGenerator::progressMessage(percent), 10000);
    });
    const PlatformGenerator::Result result = generator.createPlatformFile();
    if (result.failure == PlatformGenerator::Failure::Folder)
        QMessageBox::critical(dialogParent, WindowTexts::tr("Simgrid Simulation Error"), result.error);
    else if (result.failure == PlatformGenerator::Failure::File)
        QMessageBox::warning(dialogParent, QStringLiteral("Tarvello"), result.error);
    // Said once, before the run, so that a failed transfer later is no surprise.
    for (const QString &line : result.unreachable.messageLines())
        panel.append(line, true);
    return result.path;
}

// Keeps the window working while the thread runs: a local event loop that ends with the run,
// and a timer that shows the simulated time and paints what the events changed, in frames.
void RunController::waitForRunEnd()
{
    PaintThrottle throttle({output, drawingView}, output);
    paintThrottle = &throttle;
    QEventLoop loop;
    connect(this, &RunController::runEnded, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer timer;
    timer.setInterval(frameInterval);
    connect(&timer, &QTimer::timeout, &loop, [this, &loop, &throttle] {
        // A run asked to pause holds at the next event it shows, or where its child holds,
        // whichever comes first: a run that shows no events is held all the same.
        if (pauseRequested && simulationObject->heldAt()) {
            pauseRequested = false;
            setPaused(true);
        }
        updateSimulationTime();
        panel.trim();
        throttle.frame();
        if (!running)
            loop.quit();
    });
    timer.start();
    if (running)
        loop.exec();
    timer.stop();
    paintThrottle = nullptr;
    if (running) {
        // The application is quitting, which ends every event loop: end the run here, as
        // nothing will show its events any more.
        shutdown();
    }
    simulationObject->wait();
    // The clock the run reached; the tools module keeps it until the next run starts.
    lastTime = simulationObject->simulationTime();
}

void RunController::updateSimulationTime()
{
    lastTime = simulationObject->simulationTime();
    if (paused)
        Q_EMIT statusMessage(WindowTexts::tr("Paused at %1").arg(timeText(lastTime)), 0);
    else
        Q_EMIT statusMessage(WindowTexts::tr("Simulating ... %1").arg(timeText(lastTime)), 0);
}

void RunController::setPaused(bool value)
{
    if (paused == value)
        return;
    paused = value;
    Q_EMIT pausedChanged(value);
    if (running)
        updateSimulationTime();
}

void RunController::reportEnd()
{
    if (stopped)
        simulationDisplay.appendLine(WindowTexts::tr("\nUser Break.\n"), true);
    else
        simulationDisplay.appendLine(WindowTexts::tr("\nSimulationTime: %1\n").arg(timeText(lastTime)), true);
    // A run that the user stopped did not fail: its end says so, not "Finished with Errors".
    if (stopped)
        Q_EMIT statusMessage(WindowTexts::tr("Simulation Stopped"), 10000);
    else if (error)
        Q_EMIT statusMessage(WindowTexts::tr("Simulation Finished with Errors"), 10000);
    else
        Q_EMIT statusMessage(WindowTexts::tr("Simulation Finished"), 10000);
    stopRequested = false;
    pauseRequested = false;
    setPaused(false);
    Q_EMIT runningChanged(false);
}

void RunController::connectSimulationSignals(const QString &tempEntry)
{
    for (const QMetaObject::Connection &connection : std::as_const(simulationConnections))
        disconnect(connection);
    simulationConnections.clear();

    const SimulationDisplay::Flags flags = SimulationDisplay::flagsFor(tempEntry);
    simulationObject->setDebugMode(flags.debugMode);
    simulationDisplay.setFlags(flags);

    // Direct connections: the events are built on the simulation thread, which then waits
    // until the GUI thread has shown them.
    SimgridSimulation *sim = simulationObject.get();
    const auto link = [this, sim](auto signal, auto slot) {
        simulationConnections.append(connect(sim, signal, this, slot, Qt::DirectConnection));
    };
    if (simulationDisplay.showsProgress()) {
        link(qOverload<const QString &, const QString &, const QString &, int>(&SimgridSimulation::taskPut),
             &RunController::onTaskPut);
        link(qOverload<const QString &, const QString &, int, const QString &>(&SimgridSimulation::taskExecuteStart),
             &RunController::onTaskExecuteStart);
        link(qOverload<const QString &, const QString &, int, const QString &, const QString &>(
                 &SimgridSimulation::taskExecuteFinish),
             &RunController::onTaskExecuteFinish);
        link(qOverload<const QString &, const QString &, const QString &>(&SimgridSimulation::processCreate),
             &RunController::onProcessCreate);
        link(qOverload<const QString &, const QString &, const QString &, int>(&SimgridSimulation::processStart),
             &RunController::onProcessStart);
        link(qOverload<const QString &, const QString &, const QString &, int, int>(
                 &SimgridSimulation::processTerminate),
             &RunController::onProcessTerminate);
        link(qOverload<const QString &, const QString &, int>(&SimgridSimulation::processSuspend),
             &RunController::onProcessSuspend);
        link(qOverload<const QString &, const QString &, int>(&SimgridSimulation::processResume),
             &RunController::onProcessResume);
    }
    if (flags.showSimulationOutput)
        link(&SimgridSimulation::scriptOutput, &RunController::scriptOutput);
    if (flags.showSimulationErrors)
        link(&SimgridSimulation::scriptError, &RunController::scriptError);
    if (flags.debugMode) {
        link(qOverload<const QString &>(&SimgridSimulation::functionEntry), &RunController::onFunctionEntry);
        link(qOverload<const QString &>(&SimgridSimulation::functionExit), &RunController::onFunctionExit);
    }
}

void RunController::runAgain()
{
    if (paused) {
        changePauseState();
        return;
    }
    const QString entry = lastTemplateRun();
    if (!entry.isEmpty())
        run(entry, templateScript(entry), templateDeploy(entry));
}

// The run ends at once, whether or not it is held at an event: its child process is ended
// whatever the script does.
void RunController::stop()
{
    stopRequested = true;
    pauseRequested = false;
    simulationObject->stopSimulation();
    if (paused) {
        setPaused(false);
        releaseHeldThread();
    }
}

void RunController::changePauseState()
{
    // The simulation child itself holds, not only the display: while paused it makes no
    // progress at all. Pause toggles: pressed again before the run is held, it takes the
    // request back.
    if (paused) {
        simulationObject->resume();
        setPaused(false);
        releaseHeldThread();
    } else if (pauseRequested) {
        pauseRequested = false;
        simulationObject->resume();
    } else {
        pauseRequested = true;
        simulationObject->pause();
    }
}

bool RunController::clear()
{
    if (running)
        return false;
    simulationDisplay.clearComponents();
    host.deleteGraphics();
    Q_EMIT cleared();
    return true;
}

void RunController::simulationFinished(bool stoppedFlag, bool errorFlag)
{
    stopped = stoppedFlag;
    error = errorFlag;
    running = false;
    Q_EMIT runEnded();
}

void RunController::deliver(SimulationEvent *event)
{
    if (QThread::currentThread() == thread()) {
        QCoreApplication::sendEvent(this, event);
        delete event;
        return;
    }
    QMutexLocker locker(&waitMutex);
    if (closing) {
        delete event;
        return;
    }
    event->setMutex(&waitMutex);
    event->setWaitCondition(&waitCondition);
    eventHeld = true;
    QCoreApplication::postEvent(this, event);
    while (eventHeld && !closing)
        waitCondition.wait(&waitMutex);
}

void RunController::showEvent(SimulationEvent *event)
{
    simulationDisplay.show(*event);
    if (paintThrottle)
        paintThrottle->noteChange();
    if (!event->mutex())
        return; // shown synchronously on this thread: nobody waits for it
    // A pause holds the run also after a stop request that the script did not follow.
    if (pauseRequested) {
        pauseRequested = false;
        setPaused(true);
        return;
    }
    releaseHeldThread();
}

void RunController::releaseHeldThread()
{
    QMutexLocker locker(&waitMutex);
    eventHeld = false;
    waitCondition.wakeOne();
}

void RunController::scriptOutput(const QString &text)
{
    if (!simulationDisplay.flags().showSimulationOutput)
        return;
    const QStringList lines = outputLines.append(text);
    for (const QString &line : lines)
        deliver(new SimulationEvent(SimulationEvent::OutputLine, QString(), line));
}

void RunController::scriptError(const QString &text)
{
    if (!simulationDisplay.flags().showSimulationErrors)
        return;
    const QStringList lines = errorLines.append(text);
    for (const QString &line : lines)
        deliver(new SimulationEvent(SimulationEvent::ErrorLine, QString(), line));
}

void RunController::shutdown()
{
    {
        QMutexLocker locker(&waitMutex);
        closing = true;
        eventHeld = false;
        waitCondition.wakeAll();
    }
    setPaused(false);
    pauseRequested = false;
    // Bounded: closing the window never hangs on a run that will not end.
    if (simulationObject->isRunning() && !simulationObject->stopAndWait(2000))
        qWarning("The simulation did not end in time; the window closes all the same");
}

void RunController::customEvent(QEvent *event)
{
    if (event->type() == QEvent::Type(SimulationEvent::Type))
        showEvent(static_cast<SimulationEvent *>(event));
    else
        QObject::customEvent(event);
}

// ---- Trace callbacks ---------------------------------------------------------------------

void RunController::onTaskPut(const QString &who, const QString &dest, const QString &task, int)
{
    deliver(SimulationDisplay::progressEvent(SimulationEvent::TaskPut, who, task, dest));
}

void RunController::onTaskExecuteStart(const QString &host, const QString &, int, const QString &task)
{
    deliver(SimulationDisplay::progressEvent(SimulationEvent::TaskExecuteStart, host, task));
}

void RunController::onTaskExecuteFinish(const QString &host, const QString &, int, const QString &task,
                                        const QString &)
{
    deliver(SimulationDisplay::progressEvent(SimulationEvent::TaskExecuteFinish, host, task));
}

void RunController::onProcessCreate(const QString &whoHost, const QString &, const QString &destHost)
{
    deliver(SimulationDisplay::progressEvent(SimulationEvent::ProcessCreate, whoHost, destHost));
}

void RunController::onProcessStart(const QString &, const QString &host, const QString &, int)
{
    deliver(SimulationDisplay::progressEvent(SimulationEvent::ProcessStart, host));
}

void RunController::onProcessTerminate(const QString &, const QString &host, const QString &, int, int)
{
    deliver(SimulationDisplay::progressEvent(SimulationEvent::ProcessTerminate, host));
}

void RunController::onProcessSuspend(const QString &host, const QString &, int)
{
    deliver(SimulationDisplay::progressEvent(SimulationEvent::ProcessSuspend, host));
}

void RunController::onProcessResume(const QString &host, const QString &, int)
{
    deliver(SimulationDisplay::progressEvent(SimulationEvent::ProcessResume, host));
}

void RunController::onFunctionEntry(const QString &fncName)
{
    deliver(SimulationDisplay::progressEvent(SimulationEvent::FunctionEntry, QString(), fncName));
}

void RunController::onFunctionExit(const QString &fncName)
{
    deliver(SimulationDisplay::progressEvent(SimulationEvent::FunctionExit, QString(), fncName));
}
