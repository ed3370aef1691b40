/*
 * Drives one run of the script. Trace callbacks, printed text and script API requests all pass
 * through deliver, which stamps each with the simulated clock and hands it to the presenter.
 * Events that were shown come back through record into the RunRecorder. When the simulation
 * signals its end, retCode is stored and ended is emitted on that thread. finish then waits for
 * the thread, closes the record at the clock reached and builds the RunVerdict. Graphs the script
 * creates stay owned here until deleteGraphics.
 */
#include "simulation/runsession.h"

#include <QPointF>

#include "graphs/csvwriter.h"
#include "graphs/simulationgraphic.h"
#include "simulation/runpresenter.h"
#include "simulation/runrecorder.h"
#include "simulation/simgridsimulation.h"
#include "simulation/traceevent.h"

RunSession::RunSession(RunPresenter *presenter, RunRecorder *recorder)
    : presenter(presenter)
    , recorder(recorder)
    , sim(std::make_unique<SimgridSimulation>(this))
{
    // Trace callbacks of the run arrive in traceEvent below.
    sim->setTraceListener(this);
    // The simulation object's own messages (a template that cannot be imported, ...) come as
    // its output and error signals; the script's printed text comes through the script API.
    connect(sim.get(), &SimgridSimulation::scriptOutput, this, [this](const QString &t) { addText(t, false); },
            Qt::DirectConnection);
    connect(sim.get(), &SimgridSimulation::scriptError, this, [this](const QString &t) { addText(t, true); },
            Qt::DirectConnection);
    // Direct connections run these lambdas on the emitting thread, the simulation thread, so
    // retCode is stored before ended is emitted and finish() reads it afterwards; the signal's two
    // flags are not used.
    connect(sim.get(), &SimgridSimulation::simulationFinished, this,
            [this](bool, bool, int code) {
                retCode = code;
                Q_EMIT ended();
            },
            Qt::DirectConnection);
}

RunSession::~RunSession()
{
    // The thread ends before the graphs go: the script may still reach them.
    sim.reset();
    deleteGraphics();
}

bool RunSession::prepare()
{
    return sim->initPython();
}

void RunSession::start(const QString &script, const QString &platform, const QString &deployment, bool debugMode)
{
    // Reset so that a code left by the previous run never reaches this run's verdict; -1 means
    // main gave no whole number.
    retCode = -1;
    sim->setDebugMode(debugMode);
    sim->startSimulation(script, platform, deployment);
}

void RunSession::stop()
{
    sim->stopSimulation();
}

bool RunSession::isRunning() const
{
    return sim->isRunning();
}

double RunSession::clock() const
{
    return sim->eventClock();
}

RunVerdict RunSession::finish()
{
    // Waiting first makes the clock and retCode final before they are read.
    sim->wait();
    // The clock the run reached; the tools module keeps it until the next run starts.
    const double end = clock();
    recorder->finish(end);
    return RunVerdict(sim->ending(), retCode, end);
}

void RunSession::record(const SimulationEvent &event)
{
    switch (event.kind()) {
    case SimulationEvent::OutputLine:
    case SimulationEvent::ErrorLine:
        recorder->addOutput(event.text(), event.time(), event.kind() == SimulationEvent::ErrorLine);
        break;
    case SimulationEvent::ComponentMessage:
    case SimulationEvent::ComponentRedLevel:
    case SimulationEvent::IncComponentRedLevel:
    case SimulationEvent::DecComponentRedLevel:
        recorder->addComponentRequest(event.kind(), event.name(), event.text(), event.value(), event.time());
        break;
    // Any other kind is recorded only when it is a TraceEvent; other events are not kept.
    default:
        if (const auto *trace = dynamic_cast<const TraceEvent *>(&event))
            recorder->add(*trace);
        break;
    }
}

void RunSession::deliver(SimulationEvent *event)
{
    // Every event, whatever its source, gets the simulated time of the last delivered event at the
    // moment it is made.
    event->setTime(clock());
    presenter->deliver(event);
}

void RunSession::traceEvent(TraceEvent *event)
{
    deliver(event);
}

void RunSession::addText(const QString &text, bool error)
{
    // Output and error text are buffered apart, so a partial line of one never joins a line of the
    // other; each line that append returns is delivered as its own event.
    const QStringList lines = (error ? errorLines : outputLines).append(text);
    for (const QString &line : lines)
        deliver(new SimulationEvent(error ? SimulationEvent::ErrorLine : SimulationEvent::OutputLine, QString(), line));
}

void RunSession::request(int kind, const char *name, const QString &text, int value)
{
    deliver(new SimulationEvent(kind, QString::fromUtf8(name), text, value));
}

// ---- Script API ------------------------------------------------------------------------------

void RunSession::setComponentMessage(const char *name, const char *message)
{
    request(SimulationEvent::ComponentMessage, name, QString::fromUtf8(message));
}

void RunSession::setComponentRedLevel(const char *name, int level)
{
    request(SimulationEvent::ComponentRedLevel, name, QString(), level);
}

void RunSession::incComponentRedLevel(const char *name)
{
    // No level is carried: the kind alone says which way the component's red level moves.
    request(SimulationEvent::IncComponentRedLevel, name);
}

void RunSession::decComponentRedLevel(const char *name)
{
    request(SimulationEvent::DecComponentRedLevel, name);
}

void RunSession::scriptStdoutMsg(const char *msg)
{
    addText(QString::fromUtf8(msg), false);
}

void RunSession::scriptStderrMsg(const char *msg)
{
    addText(QString::fromUtf8(msg), true);
}

SimulationGraphic *RunSession::createGraphic()
{
    // The session owns the graph until deleteGraphics; the script only gets the pointer.
    graphicList.append(new SimulationGraphic);
    return graphicList.last();
}

void RunSession::deleteGraphics()
{
    qDeleteAll(graphicList);
    graphicList.clear();
}

bool RunSession::writeGraphsCsv(QIODevice *device) const
{
    CsvWriter csv(device);
    // One header row, then one row per point: a graph with one curve of two points gives three
    // rows in all.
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
    // False when the device refused any of the writes above.
    return csv.ok();
}
