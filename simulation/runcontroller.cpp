#include "simulation/runcontroller.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QEventLoop>
#include <QFont>
#include <QGraphicsView>
#include <QMessageBox>
#include <QMutexLocker>
#include <QStatusBar>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include "app/netsmith.h"
#include "settings/settingsstore.h"
#include "settings/templatestore.h"
#include "simulation/paintthrottle.h"
#include "simulation/simgridsimulation.h"
#include "simulation/simulationevent.h"

namespace {

// How often the window shows the run: the simulated time, the output panel and the drawing.
constexpr int frameInterval = 50; // ms

QString tr(const char *text)
{
    return QCoreApplication::translate("Netsmith", text);
}

QString timeText(double t)
{
    return QString::number(t, 'g', 6);
}

} // namespace

RunController::RunController(Netsmith *window, SimgridSimulation *simulation)
    : QObject(window)
    , window(window)
    , simulation(simulation)
    , simulationDisplay(window->ui().outputEdit, window->scene())
{
}

RunController::~RunController() = default;

bool RunController::saveDocument()
{
    if (window->filePath().isNull())
        return window->fileSaveAs();
    return !window->isDirty() || window->writeDocument();
}

void RunController::run(const QString &tempEntry, const QString &scriptFile, const QString &deployFile)
{
    if (busy)
        return;
    busy = true;
    NetsmithUi &ui = window->ui();
    ui.outputEdit->setFontWeight(QFont::Normal);
    window->clearSimulation();
    setRunActions(true);
    connectSimulationSignals(tempEntry);
    window->statusBar()->showMessage(tr("Simulating ..."));
    stopRequested = false;
    pauseRequested = false;
    paused = false;
    ui.actionDisplay_Graphics->setEnabled(false);
    simulationDisplay.fillComponents();
    if (openOutputWindow())
        ui.dockOutput->show();

    if (!prepareRun(scriptFile, deployFile)) {
        setRunActions(false);
        busy = false;
        return;
    }
    waitForRunEnd();
    reportEnd();
    busy = false;

    if (!window->graphics().isEmpty() && !error) {
        ui.actionDisplay_Graphics->setEnabled(true);
        if (QMessageBox::information(window, tr("Simulation Finished"), tr("Do you want to display results?"),
                                     QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes)
            window->displayGraphics();
    }
}

bool RunController::prepareRun(const QString &scriptFile, const QString &deployFile)
{
    QTextEdit *output = window->ui().outputEdit;
    output->append(tr("Saving network..."));
    if (!saveDocument())
        return false;
    output->append(tr("Building Platform file..."));
    const QString platformFile = window->createPlatformFile();
    if (platformFile.isEmpty()) {
        output->append(tr("Error creating Platform file."));
        return false;
    }
    output->append(tr("Done."));
    output->append(tr("Initializing Python..."));
    if (!simulation->initPython()) {
        QMessageBox::critical(window, tr("Simgrid Simulation Error"), tr("Cannot initialize."));
        return false;
    }
    output->append(tr("Done."));
    output->append(tr("Running..."));
    running = true;
    simulation->startSimulation(scriptFile, platformFile, deployFile);
    lastTime = simulation->simulationTime();
    return true;
}

// Keeps the window working while the thread runs: a local event loop that ends with the run,
// and a timer that shows the simulated time and paints what the events changed, in frames.
void RunController::waitForRunEnd()
{
    PaintThrottle throttle({window->ui().outputEdit, window->ui().graphicsView}, window->ui().outputEdit);
    paintThrottle = &throttle;
    QEventLoop loop;
    connect(this, &RunController::runEnded, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer timer;
    timer.setInterval(frameInterval);
    connect(&timer, &QTimer::timeout, &loop, [this, &loop, &throttle] {
        if (stopRequested)
            simulation->stopSimulation(); // the script may not have been able to stop yet
        updateSimulationTime();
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
    simulation->wait();
    // The clock the run reached; the tools module keeps it until the next run starts.
    lastTime = simulation->simulationTime();
}

void RunController::updateSimulationTime()
{
    lastTime = simulation->simulationTime();
    window->statusBar()->showMessage(tr("Simulating ... %1").arg(timeText(lastTime)));
}

void RunController::reportEnd()
{
    if (stopped)
        simulationDisplay.appendLine(tr("\nUser Break.\n"), true);
    else
        simulationDisplay.appendLine(tr("\nSimulationTime: %1\n").arg(timeText(lastTime)), true);
    window->statusBar()->showMessage(error ? tr("Simulation Finished with Errors") : tr("Simulation Finished"),
                                     10000);
    stopRequested = false;
    pauseRequested = false;
    paused = false;
    setRunActions(false);
}

void RunController::setRunActions(bool runGoingOn)
{
    NetsmithUi &ui = window->ui();
    ui.actionRun->setEnabled(!runGoingOn);
    ui.actionRunAgain->setEnabled(!runGoingOn);
    ui.actionPause->setEnabled(runGoingOn);
    ui.actionStop->setEnabled(runGoingOn);
    ui.actionClear->setEnabled(!runGoingOn);
}

void RunController::connectSimulationSignals(const QString &tempEntry)
{
    SimgridSimulation *sim = simulation;
    disconnect(sim, qOverload<const QString &, const QString &, const QString &, int>(&SimgridSimulation::taskPut),
               window, &Netsmith::onTaskPut);
    disconnect(sim,
               qOverload<const QString &, const QString &, int, const QString &>(&SimgridSimulation::taskExecuteStart),
               window, &Netsmith::onTaskExecuteStart);
    disconnect(sim,
               qOverload<const QString &, const QString &, int, const QString &, const QString &>(
                   &SimgridSimulation::taskExecuteFinish),
               window, &Netsmith::onTaskExecuteFinish);
    disconnect(sim, qOverload<const QString &, const QString &, const QString &>(&SimgridSimulation::processCreate),
               window, &Netsmith::onProcessCreate);
    disconnect(sim,
               qOverload<const QString &, const QString &, const QString &, int>(&SimgridSimulation::processStart),
               window, &Netsmith::onProcessStart);
    disconnect(sim,
               qOverload<const QString &, const QString &, const QString &, int, int>(
                   &SimgridSimulation::processTerminate),
               window, &Netsmith::onProcessTerminate);
    disconnect(sim, qOverload<const QString &, const QString &, int>(&SimgridSimulation::processSuspend), window,
               &Netsmith::onProcessSuspend);
    disconnect(sim, qOverload<const QString &, const QString &, int>(&SimgridSimulation::processResume), window,
               &Netsmith::onProcessResume);
    disconnect(sim, &SimgridSimulation::scriptOutput, window, &Netsmith::scriptOutput);
    disconnect(sim, &SimgridSimulation::scriptError, window, &Netsmith::scriptError);
    disconnect(sim, qOverload<const QString &>(&SimgridSimulation::functionEntry), window,
               &Netsmith::onFunctionEntry);
    disconnect(sim, qOverload<const QString &>(&SimgridSimulation::functionExit), window, &Netsmith::onFunctionExit);

    const SimulationDisplay::Flags flags = SimulationDisplay::flagsFor(tempEntry);
    simulation->setDebugMode(flags.debugMode);
    simulationDisplay.setFlags(flags);

    const Qt::ConnectionType direct = Qt::DirectConnection;
    if (simulationDisplay.showsProgress()) {
        connect(sim,
                qOverload<const QString &, const QString &, const QString &, int>(&SimgridSimulation::taskPut),
                window, &Netsmith::onTaskPut, direct);
        connect(sim,
                qOverload<const QString &, const QString &, int, const QString &>(
                    &SimgridSimulation::taskExecuteStart),
                window, &Netsmith::onTaskExecuteStart, direct);
        connect(sim,
                qOverload<const QString &, const QString &, int, const QString &, const QString &>(
                    &SimgridSimulation::taskExecuteFinish),
                window, &Netsmith::onTaskExecuteFinish, direct);
        connect(sim,
                qOverload<const QString &, const QString &, const QString &>(&SimgridSimulation::processCreate),
                window, &Netsmith::onProcessCreate, direct);
        connect(sim,
                qOverload<const QString &, const QString &, const QString &, int>(
                    &SimgridSimulation::processStart),
                window, &Netsmith::onProcessStart, direct);
        connect(sim,
                qOverload<const QString &, const QString &, const QString &, int, int>(
                    &SimgridSimulation::processTerminate),
                window, &Netsmith::onProcessTerminate, direct);
        connect(sim, qOverload<const QString &, const QString &, int>(&SimgridSimulation::processSuspend), window,
                &Netsmith::onProcessSuspend, direct);
        connect(sim, qOverload<const QString &, const QString &, int>(&SimgridSimulation::processResume), window,
                &Netsmith::onProcessResume, direct);
    }
    if (flags.showSimulationOutput)
        connect(sim, &SimgridSimulation::scriptOutput, window, &Netsmith::scriptOutput, direct);
    if (flags.showSimulationErrors)
        connect(sim, &SimgridSimulation::scriptError, window, &Netsmith::scriptError, direct);
    if (flags.debugMode) {
        connect(sim, qOverload<const QString &>(&SimgridSimulation::functionEntry), window,
                &Netsmith::onFunctionEntry, direct);
        connect(sim, qOverload<const QString &>(&SimgridSimulation::functionExit), window,
                &Netsmith::onFunctionExit, direct);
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

// The script is asked to stop at once, whether or not its thread is held at an event: a run
// that shows no events could not be stopped otherwise.
void RunController::stop()
{
    stopRequested = true;
    simulation->stopSimulation();
    if (paused) {
        paused = false;
        releaseHeldThread();
    }
}

void RunController::changePauseState()
{
    if (paused) {
        paused = false;
        releaseHeldThread();
    } else {
        pauseRequested = true;
    }
}

bool RunController::clear()
{
    if (running)
        return false;
    window->ui().dockOutput->hide();
    simulationDisplay.clearComponents();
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
    if (QThread::currentThread() == window->thread()) {
        QCoreApplication::sendEvent(window, event);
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
    QCoreApplication::postEvent(window, event);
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
    if (stopRequested)
        simulation->stopSimulation();
    if (pauseRequested && !stopRequested) {
        pauseRequested = false;
        paused = true;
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
    paused = false;
    pauseRequested = false;
    if (simulation->isRunning()) {
        simulation->stopSimulation();
        simulation->wait();
    }
}
