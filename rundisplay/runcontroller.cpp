#include "rundisplay/runcontroller.h"

#include <algorithm>
#include <limits>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFont>
#include <QMessageBox>
#include <QScopeGuard>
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
#include "rundisplay/paintthrottle.h"
#include "simulation/displayflags.h"
#include "simulation/runverdict.h"
#include "simulation/simgridsimulation.h"
#include "simulation/simulationevent.h"
#include "simulation/traceevent.h"

namespace {

// How often the window shows the run: the simulated time, the output panel and the drawing.
constexpr int frameInterval = 50; // ms
// Lines and requests waiting for the GUI thread: at most this many (the run waits for room),
// shown for at most this long at a time, so that the window answers between batches.
constexpr int queueLimit = 5000;
constexpr qint64 queueBudgetNs = 15'000'000;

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
    , panel(output)
    , simulationDisplay(&panel, document->scene())
    , runAnalysis(document->scene())
    , hold(session.simulation(), [this](SimulationEvent *event) {
        // Whatever was printed before a trace event is shown before it.
        showQueued(std::numeric_limits<qint64>::max());
        present(event);
    })
{
    connect(&session, &RunSession::ended, this,
            [this] {
                waitUntilQueueShown();
                running = false;
                Q_EMIT runEnded();
            },
            Qt::DirectConnection);
    connect(&hold, &RunHold::pausedChanged, this, [this](bool paused) {
        Q_EMIT pausedChanged(paused);
        if (running)
            updateSimulationTime();
    });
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
    simulationDisplay.setFlags(DisplayFlags::forTemplate(tempEntry));
    Q_EMIT statusMessage(WindowTexts::tr("Simulating ..."), 0);
    hold.release();
    simulationDisplay.fillComponents();
    runAnalysis.begin();
    Q_EMIT recordReset();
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
                 true, OutputPanel::HeaderLine);
}

bool RunController::prepareRun(const QString &scriptFile, const QString &deployFile)
{
    panel.append(WindowTexts::tr("Saving network..."));
    // As File > Save does, without forcing: an untitled network asks for a file first.
    if (!documents->fileSave(false))
        return false;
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
    if (!session.prepare()) {
        QMessageBox::critical(dialogParent, WindowTexts::tr("Simgrid Simulation Error"), WindowTexts::tr("Cannot initialize."));
        return false;
    }
    panel.append(WindowTexts::tr("Done."));
    panel.append(WindowTexts::tr("Running..."));
    running = true;
    shownEvents = 0;
    lastEvent.clear();
    session.start(scriptFile, platformFile, deployFile, simulationDisplay.flags().debugMode);
    hold.start();
    lastTime = session.simulation()->simulationTime();
    return true;
}

QString RunController::createPlatformFile()
{
    PlatformGenerator generator(document->scene(), document->filePath(), [this](int percent) {
        Q_EMIT statusMessage(PlatformGenerator::progressMessage(percent), 10000);
    });
    generator.setRoutingRule(document->routingRule());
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
    if (running)
        loop.exec();
    timer.stop();
    paintThrottle = nullptr;
    if (running) {
        // The application is quitting, which ends every event loop: end the run here, as
        // nothing will show its events any more.
        shutdown();
    }
}

void RunController::updateSimulationTime()
{
    lastTime = hold.shownTime();
    if (hold.isPaused() && !lastEvent.isEmpty())
        Q_EMIT statusMessage(tr("Paused at %1, after event %2: %3").arg(timeText(lastTime)).arg(shownEvents).arg(lastEvent),
                             0);
    else if (hold.isPaused())
        Q_EMIT statusMessage(WindowTexts::tr("Paused at %1").arg(timeText(lastTime)), 0);
    else
        Q_EMIT statusMessage(WindowTexts::tr("Simulating ... %1").arg(timeText(lastTime)), 0);
}

void RunController::reportEnd()
{
    showQueued(std::numeric_limits<qint64>::max());
    const RunVerdict verdict = session.finish();
    lastTime = runAnalysis.simulatedSeconds();
    Q_EMIT recordChanged();
    if (runAnalysis.eventCount() > 0) {
        for (const QString &line : runAnalysis.summaryLines())
            panel.append(line);
    }
    if (verdict.stopped())
        simulationDisplay.appendLine(WindowTexts::tr("\nUser Break.\n"), true);
    else
        simulationDisplay.appendLine(WindowTexts::tr("\nSimulationTime: %1\n").arg(timeText(lastTime)), true);
    if (verdict.failed())
        panel.append(verdict.failureLine(), true);
    Q_EMIT statusMessage(verdict.statusText(), 10000);
    hold.release();
    Q_EMIT runningChanged(false);
    if (!verdict.failed() && !verdict.stopped() && !session.graphics().isEmpty())
        Q_EMIT graphicsReady();
}

void RunController::runAgain()
{
    if (hold.isPaused()) {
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
    session.stop();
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
    if (running)
        return false;
    simulationDisplay.clearComponents();
    session.deleteGraphics();
    runAnalysis.clear();
    Q_EMIT recordReset();
    Q_EMIT cleared();
    return true;
}

void RunController::deliver(SimulationEvent *event)
{
    if (dynamic_cast<TraceEvent *>(event)) {
        // The lines before a trace event are shown first, in batches that keep the window
        // answering; then the event is handed over and waited for.
        waitUntilQueueShown();
        hold.deliver(event);
        return;
    }
    if (QThread::currentThread() == thread()) {
        showQueued(std::numeric_limits<qint64>::max());
        present(event);
        delete event;
        return;
    }
    QMutexLocker locker(&queueMutex);
    while (queued.size() >= queueLimit && !closing)
        queueRoom.wait(&queueMutex);
    if (closing) {
        delete event;
        return;
    }
    queued.append(event);
    if (!showPosted) {
        showPosted = true;
        QMetaObject::invokeMethod(this, &RunController::showPostedBatch, Qt::QueuedConnection);
    }
}

void RunController::waitUntilQueueShown()
{
    if (QThread::currentThread() == thread())
        return;
    QMutexLocker locker(&queueMutex);
    while (!queued.isEmpty() && !closing)
        queueRoom.wait(&queueMutex);
}

void RunController::showPostedBatch()
{
    {
        const QMutexLocker locker(&queueMutex);
        showPosted = false;
    }
    showQueued(queueBudgetNs);
}

void RunController::showQueued(qint64 budgetNs)
{
    QElapsedTimer spent;
    spent.start();
    panel.beginBatch();
    const auto batchEnd = qScopeGuard([this] { panel.endBatch(); });
    for (;;) {
        SimulationEvent *event = nullptr;
        {
            const QMutexLocker locker(&queueMutex);
            if (queued.isEmpty())
                return;
            // What is left waits for the next turn of the event loop: the window answers meanwhile.
            if (spent.nsecsElapsed() >= budgetNs) {
                if (!showPosted) {
                    showPosted = true;
                    QMetaObject::invokeMethod(this, &RunController::showPostedBatch, Qt::QueuedConnection);
                }
                return;
            }
            event = queued.takeFirst();
            if (queued.size() == queueLimit - 1 || queued.isEmpty())
                queueRoom.wakeAll();
        }
        present(event);
        delete event;
    }
}

bool RunController::isShown(const SimulationEvent &event) const
{
    const DisplayFlags &flags = simulationDisplay.flags();
    switch (event.kind()) {
    case SimulationEvent::OutputLine:
        return flags.showSimulationOutput;
    case SimulationEvent::ErrorLine:
        return flags.showSimulationErrors;
    case SimulationEvent::ComponentMessage:
    case SimulationEvent::ComponentRedLevel:
    case SimulationEvent::IncComponentRedLevel:
    case SimulationEvent::DecComponentRedLevel:
        return flags.customSimulationProgress;
    default:
        return true; // the display shows trace events by the flags itself
    }
}

void RunController::present(SimulationEvent *event)
{
    if (const auto *trace = dynamic_cast<const TraceEvent *>(event)) {
        ++shownEvents;
        lastEvent = describe(*trace);
    }
    session.record(*event);
    if (isShown(*event)) {
        simulationDisplay.show(*event);
        if (paintThrottle)
            paintThrottle->noteChange();
    }
}

QString RunController::describe(const TraceEvent &event) const
{
    const TraceEvent::Detail &d = event.detail();
    switch (event.kind()) {
    case TraceEvent::TransferStart:
        return tr("%1 starts sending %2 to %3").arg(d.host, d.task, d.peer);
    case TraceEvent::TransferEnd:
        return tr("a transfer arrives at %1").arg(d.host);
    case SimulationEvent::FunctionEntry:
    case SimulationEvent::FunctionExit:
        return event.shownText();
    default:
        return WindowTexts::tr("%1: %2").arg(event.name(), event.shownText());
    }
}

void RunController::shutdown()
{
    {
        const QMutexLocker locker(&queueMutex);
        closing = true;
        queueRoom.wakeAll();
    }
    hold.close();
    // Bounded: closing the window never hangs on a run that will not end.
    if (session.isRunning() && !session.simulation()->stopAndWait(2000))
        qWarning("The simulation did not end in time; the window closes all the same");
}

