/*
 * Runs a simulation from the user's command to its report, on the GUI thread. run() clears the
 * last run, connects the simulation's signals, announces the run, then prepareRun saves, checks,
 * writes the platform, initializes Python and starts the thread. waitForRunEnd keeps the window
 * alive in a local event loop with a frame timer until simulationFinished, called on the
 * simulation thread, clears running and emits runEnded; reportEnd then writes the statistics and
 * status. Trace callbacks, also on the simulation thread, wrap their arguments in events and hand
 * them to hold, which calls present on the GUI thread; lines and requests the display leaves out
 * wait in a mutex-guarded list until the next shown event.
 */
#include "simulation/runcontroller.h"

#include <cmath>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFont>
#include <QMessageBox>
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
#include "simulation/traceevent.h"

namespace {

// How often the window shows the run: the simulated time, the output panel and the drawing.
constexpr int frameInterval = 50; // ms

// Six significant digits: 12.3456789 gives "12.3457" and 1234567 gives "1.23457e+06".
QString timeText(double t)
{
    return QString::number(t, 'g', 6);
}

} // namespace

// simulationObject needs host, and hold needs simulationObject; both are declared before the
// member that uses them, so they exist when it is built. Every event the hold passes to the GUI
// thread comes to present.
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
    , runAnalysis(document->scene())
    , hold(simulationObject.get(), [this](SimulationEvent *event) { present(event); })
{
    // Called directly on the simulation thread; it only writes atomics and emits runEnded, whose
    // link to the event loop is queued. The third argument is not used.
    connect(simulationObject.get(), &SimgridSimulation::simulationFinished, this,
            [this](bool stoppedFlag, bool errorFlag, int) { simulationFinished(stoppedFlag, errorFlag); },
            Qt::DirectConnection);
    // While a run goes on, the status bar switches between "Paused at" and "Simulating ..." as
    // soon as the state changes, without waiting for the next frame.
    connect(&hold, &RunHold::pausedChanged, this, [this](bool paused) {
        Q_EMIT pausedChanged(paused);
        if (running)
            updateSimulationTime();
    });
}

RunController::~RunController()
{
    // Also ends a run that is still going, so the thread does not outlive its controller.
    shutdown();
}

void RunController::run(const QString &tempEntry, const QString &scriptFile, const QString &deployFile)
{
    // waitForRunEnd spins an event loop inside run, so a second run command can arrive during a
    // run; it is ignored.
    if (busy)
        return;
    busy = true;
    output->setFontWeight(QFont::Normal);
    // Its result is not checked: busy was false, so no run is going on and the clear step takes
    // place.
    clear();
    Q_EMIT runningChanged(true);
    connectSimulationSignals(tempEntry);
    Q_EMIT statusMessage(WindowTexts::tr("Simulating ..."), 0);
    hold.release();
    simulationDisplay.fillComponents();
    // The record starts afresh before the run is prepared, so a run refused later still leaves an
    // empty record, not the last one.
    runAnalysis.begin();
    Q_EMIT recordReset();
    announceRun(tempEntry, scriptFile);
    if (openOutputWindow())
        Q_EMIT outputWanted();

    // A refused run undoes what run() set up, without reportEnd: no statistics, no end status.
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

    // error is also set by reportEnd for a run that never reached a finite time, so such a run
    // offers no graphs.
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
    // When the template entry cannot be read, the script's file name stands as the run's name.
    if (!readTemplateEntry(tempEntry, name, script))
        name = QFileInfo(scriptFile).fileName();
    const PlatformFolder folder;
    // The transcript is named after the process id (output-4242.txt for process 4242); when the
    // folder cannot be prepared the path is empty.
    panel.beginTranscript(folder.prepare() ? QDir(folder.path()).filePath(
                                                 QStringLiteral("output-%1.txt").arg(QCoreApplication::applicationPid()))
                                           : QString());
    panel.append(WindowTexts::tr("——— %1, %2 ———")
                     .arg(name, QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss"))),
                 true);
}

bool RunController::prepareRun(const QString &scriptFile, const QString &deployFile)
{
    // Each step runs only when the one before succeeded, and every failure returns before running
    // is set, so the caller never waits on a thread that was not started.
    panel.append(WindowTexts::tr("Saving network..."));
    // As File > Save does, without forcing: an untitled network asks for a file first.
    if (!documents->fileSave(false))
        return false;
    // When no check has been set, this step is skipped.
    if (platformCheck) {
        const QString refusal = platformCheck(deployFile);
        if (!refusal.isEmpty()) {
            panel.append(refusal, true);
            return false;
        }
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
    // Set before the thread starts: a run that ends at once clears it in simulationFinished, which
    // it could not do if it were set afterwards, and the event loop would then never quit.
    running = true;
    simulationObject->startSimulation(scriptFile, platformFile, deployFile);
    hold.start();
    lastTime = simulationObject->simulationTime();
    return true;
}

QString RunController::createPlatformFile()
{
    // Each progress step replaces the status message, which lasts ten seconds.
    PlatformGenerator generator(document->scene(), document->filePath(), [this](int percent) {
        Q_EMIT statusMessage(PlatformGenerator::progressMessage(percent), 10000);
    });
    generator.setRoutingRule(document->routingRule());
    const PlatformGenerator::Result result = generator.createPlatformFile();
    // A folder failure is shown as critical and a file failure as a warning; either way the path
    // comes back empty.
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
    // present notes changes to the throttle only while this pointer is set; it is reset before the
    // throttle on this stack frame goes away.
    paintThrottle = &throttle;
    QEventLoop loop;
    // Queued, because runEnded is emitted on the simulation thread.
    connect(this, &RunController::runEnded, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer timer;
    timer.setInterval(frameInterval);
    // One frame: the hold's frame, the time in the status bar, the panel trimmed, then
    // recordChanged at most once even when many events came in. The final test quits when the run
    // ended before exec started, whose runEnded was then missed.
    connect(&timer, &QTimer::timeout, &loop, [this, &loop, &throttle] {
        hold.frame();
        updateSimulationTime();
        panel.trim();
        if (runAnalysis.frame()) {
            throttle.noteChange();
            Q_EMIT recordChanged();
        }
        throttle.frame();
        if (!running)
            loop.quit();
    });
    timer.start();
    // A run already over needs no loop.
    if (running)
        loop.exec();
    timer.stop();
    paintThrottle = nullptr;
    // running still set after the loop means the loop ended for some other reason than the run's
    // end.
    if (running) {
        // The application is quitting, which ends every event loop: end the run here, as
        // nothing will show its events any more.
        shutdown();
    }
    // The thread is joined in every case, so reportEnd reads a final clock.
    simulationObject->wait();
    // The clock the run reached; the tools module keeps it until the next run starts.
    lastTime = simulationObject->simulationTime();
}

void RunController::updateSimulationTime()
{
    lastTime = hold.shownTime();
    if (hold.isPaused())
        Q_EMIT statusMessage(WindowTexts::tr("Paused at %1").arg(timeText(lastTime)), 0);
    else
        Q_EMIT statusMessage(WindowTexts::tr("Simulating ... %1").arg(timeText(lastTime)), 0);
}

void RunController::reportEnd()
{
    // Lines kept after the last shown event go into the record before finish closes it; otherwise
    // they would be lost.
    recordUnshown();
    runAnalysis.finish(lastTime);
    Q_EMIT recordChanged();
    // A run without trace events prints no statistics.
    if (runAnalysis.eventCount() > 0) {
        for (const QString &line : runAnalysis.summaryLines())
            panel.append(line);
    }
    if (stopped)
        simulationDisplay.appendLine(WindowTexts::tr("\nUser Break.\n"), true);
    else
        simulationDisplay.appendLine(WindowTexts::tr("\nSimulationTime: %1\n").arg(timeText(lastTime)), true);
    // A run that never reached a finite time has no result, whatever its script said.
    if (!stopped && !std::isfinite(lastTime)) {
        error = true;
        panel.append(RunRecorder::infiniteTimeText(), true);
    }
    // A run that the user stopped did not fail: its end says so, not "Finished with Errors".
    if (stopped)
        Q_EMIT statusMessage(WindowTexts::tr("Simulation Stopped"), 10000);
    else if (error)
        Q_EMIT statusMessage(WindowTexts::tr("Simulation Finished with Errors"), 10000);
    else
        Q_EMIT statusMessage(WindowTexts::tr("Simulation Finished"), 10000);
    // Frees a simulation thread still held at an event before the run commands come back.
    hold.release();
    Q_EMIT runningChanged(false);
}

void RunController::connectSimulationSignals(const QString &tempEntry)
{
    // Without this, a second run would keep the first run's connections too and get each event
    // twice.
    for (const QMetaObject::Connection &connection : std::as_const(simulationConnections))
        disconnect(connection);
    simulationConnections.clear();

    // The template's flags decide the debug mode of the simulation as well as what the display
    // shows; the function entry and exit callbacks are connected only in debug mode.
    const SimulationDisplay::Flags flags = SimulationDisplay::flagsFor(tempEntry);
    simulationObject->setDebugMode(flags.debugMode);
    simulationDisplay.setFlags(flags);

    // Direct connections: the events are built on the simulation thread, which then waits
    // until the GUI thread has shown them.
    SimgridSimulation *sim = simulationObject.get();
    // Every connection is kept, so the next run can undo exactly these.
    const auto link = [this, sim](auto signal, auto slot) {
        simulationConnections.append(connect(sim, signal, this, slot, Qt::DirectConnection));
    };
    // Trace events go to the run's analysis whatever the display shows of them.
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
    link(qOverload<const QString &, const QString &, const QString &, int, int>(&SimgridSimulation::processTerminate),
         &RunController::onProcessTerminate);
    link(qOverload<const QString &, const QString &, int>(&SimgridSimulation::processSuspend),
         &RunController::onProcessSuspend);
    link(qOverload<const QString &, const QString &, int>(&SimgridSimulation::processResume),
         &RunController::onProcessResume);
    link(qOverload<int, const QString &, const QString &, const QString &, double, const QStringList &>(
             &SimgridSimulation::transferStart),
         &RunController::onTransferStart);
    link(qOverload<int, const QString &>(&SimgridSimulation::transferEnd), &RunController::onTransferEnd);
    // Script text is connected only when the flags show it.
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
    // While paused, "run again" resumes the held run instead of starting a new one.
    if (hold.isPaused()) {
        changePauseState();
        return;
    }
    // Without a template run before, nothing happens.
    const QString entry = lastTemplateRun();
    if (!entry.isEmpty())
        run(entry, templateScript(entry), templateDeploy(entry));
}

// The run ends at once, whether or not it is held at an event: its child process is ended
// whatever the script does.
void RunController::stop()
{
    // Asked even when no run is going on; only a running one has a thread that can be held at an
    // event.
    simulationObject->stopSimulation();
    if (running)
        hold.release();
}

void RunController::changePauseState()
{
    if (running)
        hold.togglePause();
}

void RunController::step()
{
    if (running)
        hold.step();
}

bool RunController::clear()
{
    // The script can still reach the graphs while it runs.
    if (running)
        return false;
    simulationDisplay.clearComponents();
    host.deleteGraphics();
    runAnalysis.clear();
    Q_EMIT recordReset();
    Q_EMIT cleared();
    return true;
}

// Simulation thread: the flags are set before runEnded, so the GUI thread reads this run's result
// when it wakes.
void RunController::simulationFinished(bool stoppedFlag, bool errorFlag)
{
    stopped = stoppedFlag;
    error = errorFlag;
    running = false;
    Q_EMIT runEnded();
}

void RunController::present(SimulationEvent *event)
{
    // Kept items are recorded first, so the record holds them before this event, in the order the
    // run made them.
    recordUnshown();
    if (const auto *trace = dynamic_cast<const TraceEvent *>(event))
        runAnalysis.add(*trace);
    else
        recordRequest(*event);
    simulationDisplay.show(*event);
    if (paintThrottle)
        paintThrottle->noteChange();
}

void RunController::recordRequest(const SimulationEvent &event)
{
    // The run's clock is read here, when the event is shown, not when it was made.
    const double time = simulationObject->eventClock();
    switch (event.kind()) {
    case SimulationEvent::OutputLine:
    case SimulationEvent::ErrorLine:
        runAnalysis.addOutput(event.text(), time, event.kind() == SimulationEvent::ErrorLine);
        break;
    case SimulationEvent::ComponentMessage:
    case SimulationEvent::ComponentRedLevel:
    case SimulationEvent::IncComponentRedLevel:
    case SimulationEvent::DecComponentRedLevel:
        runAnalysis.addComponentRequest(event.kind(), event.name(), event.text(), event.value(), time);
        break;
    // Other kinds that are not trace events leave no trace in the record.
    default:
        break;
    }
}

void RunController::keepUnshown(int kind, const QString &name, const QString &text, int value)
{
    // The simulation thread appends while the GUI thread swaps the list out.
    const QMutexLocker lock(&unshownMutex);
    unshown.append({kind, name, text, value, simulationObject->eventClock()});
}

void RunController::recordUnshown()
{
    // The lock is held only for the swap; recording happens outside it, so the simulation thread
    // is never kept waiting on the record.
    QList<Unshown> taken;
    {
        const QMutexLocker lock(&unshownMutex);
        taken.swap(unshown);
    }
    for (const Unshown &u : std::as_const(taken)) {
        if (u.kind == SimulationEvent::OutputLine || u.kind == SimulationEvent::ErrorLine)
            runAnalysis.addOutput(u.text, u.time, u.kind == SimulationEvent::ErrorLine);
        else
            runAnalysis.addComponentRequest(u.kind, u.name, u.text, u.value, u.time);
    }
}

void RunController::scriptOutput(const QString &text)
{
    const bool shown = simulationDisplay.flags().showSimulationOutput;
    // Each line the buffer hands back is either shown or kept; text without a line end does not
    // reach the record here.
    const QStringList lines = outputLines.append(text);
    for (const QString &line : lines) {
        if (shown)
            deliver(new SimulationEvent(SimulationEvent::OutputLine, QString(), line));
        else
            keepUnshown(SimulationEvent::OutputLine, QString(), line);
    }
}

void RunController::scriptError(const QString &text)
{
    const bool shown = simulationDisplay.flags().showSimulationErrors;
    const QStringList lines = errorLines.append(text);
    for (const QString &line : lines) {
        if (shown)
            deliver(new SimulationEvent(SimulationEvent::ErrorLine, QString(), line));
        else
            keepUnshown(SimulationEvent::ErrorLine, QString(), line);
    }
}

void RunController::shutdown()
{
    // The hold is closed first, so that a thread held at an event is let go and what it delivers
    // afterwards is dropped.
    hold.close();
    // Bounded: closing the window never hangs on a run that will not end.
    if (simulationObject->isRunning() && !simulationObject->stopAndWait(2000))
        qWarning("The simulation did not end in time; the window closes all the same");
}

// ---- Trace callbacks ---------------------------------------------------------------------

void RunController::onTaskPut(const QString &who, const QString &dest, const QString &task, int)
{
    // The channel is not kept.
    deliver(TraceEvent::taskPut(who, dest, task));
}

void RunController::onTaskExecuteStart(const QString &host, const QString &procName, int procId, const QString &task)
{
    deliver(TraceEvent::executeStart(host, procName, procId, task));
}

void RunController::onTaskExecuteFinish(const QString &host, const QString &procName, int procId, const QString &task,
                                        const QString &errorStr)
{
    deliver(TraceEvent::executeFinish(host, procName, procId, task, errorStr));
}

void RunController::onProcessCreate(const QString &whoHost, const QString &fncName, const QString &destHost)
{
    deliver(TraceEvent::actorCreate(whoHost, fncName, destHost));
}

void RunController::onProcessStart(const QString &, const QString &host, const QString &procName, int procId)
{
    // The function name is dropped; only the host and the actor are kept.
    deliver(TraceEvent::actorEvent(SimulationEvent::ProcessStart, host, procName, procId));
}

void RunController::onProcessTerminate(const QString &, const QString &host, const QString &procName, int procId, int)
{
    // The return code is not kept.
    deliver(TraceEvent::actorEvent(SimulationEvent::ProcessTerminate, host, procName, procId));
}

void RunController::onProcessSuspend(const QString &host, const QString &procName, int procId)
{
    deliver(TraceEvent::actorEvent(SimulationEvent::ProcessSuspend, host, procName, procId));
}

void RunController::onProcessResume(const QString &host, const QString &procName, int procId)
{
    deliver(TraceEvent::actorEvent(SimulationEvent::ProcessResume, host, procName, procId));
}

void RunController::onFunctionEntry(const QString &fncName)
{
    deliver(TraceEvent::functionCall(SimulationEvent::FunctionEntry, fncName));
}

void RunController::onFunctionExit(const QString &fncName)
{
    deliver(TraceEvent::functionCall(SimulationEvent::FunctionExit, fncName));
}

void RunController::onTransferStart(int transfer, const QString &host, const QString &dest, const QString &task,
                                    double size, const QStringList &links)
{
    // The size and the links go along for the link load.
    deliver(TraceEvent::transferStart(transfer, host, dest, task, size, links));
}

void RunController::onTransferEnd(int transfer, const QString &host)
{
    deliver(TraceEvent::transferEnd(transfer, host));
}
