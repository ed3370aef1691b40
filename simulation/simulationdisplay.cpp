/*
 * Turns the events of a run into what the window shows: lines in the output panel, and messages
 * and red levels on the scene's grid nodes and links. The flags picked by flagsFor and stored with
 * setFlags decide which trace events appear and where. fillComponents builds the name lookup that
 * every component request and trace event goes through, so events shown before it, or after
 * clearComponents, change no component. show is the single entry: it sorts an event by kind and
 * hands it to the panel or to one of the two private helpers.
 */
#include "simulation/runrecorder.h"
#include "simulation/simulationdisplay.h"

#include <QGraphicsScene>

#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/link.h"
#include "model/windowtexts.h"
#include "settings/settingsstore.h"
#include "settings/templatestore.h"
#include "simulation/outputpanel.h"
#include "simulation/simulationevent.h"

SimulationDisplay::SimulationDisplay(OutputPanel *output, QGraphicsScene *scene)
    : output(output)
    , scene(scene)
{
}

SimulationDisplay::Flags SimulationDisplay::flagsFor(const QString &tempEntry)
{
    Flags flags;
    // A template with its own preferences takes all seven flags from its entry, and none comes
    // from the global preferences.
    if (templateCustomPrefs(tempEntry)) {
        flags.debugMode = templateDebugMode(tempEntry);
        flags.changeNodesColor = templateChangeNodesColor(tempEntry);
        flags.customSimulationProgress = templateCustomSimulationProgress(tempEntry);
        flags.showSimulationProgressNetwork = templateShowSimulationProgressNetwork(tempEntry);
        flags.showSimulationProgressOutputWindow = templateShowSimulationProgressOutputWindow(tempEntry);
        flags.showSimulationOutput = templateShowSimulationOutput(tempEntry);
        flags.showSimulationErrors = templateShowSimulationErrors(tempEntry);
    } else {
        flags.debugMode = debugMode();
        flags.changeNodesColor = changeNodesColor();
        flags.customSimulationProgress = customSimulationProgress();
        flags.showSimulationProgressNetwork = showSimulationProgressNetwork();
        flags.showSimulationProgressOutputWindow = showSimulationProgressOutputWindow();
        flags.showSimulationOutput = showSimulationOutput();
        flags.showSimulationErrors = showSimulationErrors();
    }
    return flags;
}

bool SimulationDisplay::showsProgress() const
{
    return runFlags.showSimulationProgressOutputWindow || runFlags.showSimulationProgressNetwork
        || runFlags.changeNodesColor;
}

void SimulationDisplay::fillComponents()
{
    // Cleared first so that no name from an earlier run survives.
    componentsByName.clear();
    // Grid nodes go in before links, and QMap::insert replaces, so when a node and a link are both
    // named "A", only the link stays under "A".
    for (int type : {int(GridNode::Type), int(Link::Type)}) {
        const ItemSet items = ItemQueries::itemsOfType(scene, type);
        for (DesignerItem *item : items) {
            auto *component = static_cast<DesignerComponent *>(item);
            componentsByName.insert(component->name(), component);
        }
    }
}

void SimulationDisplay::clearComponents()
{
    for (const QPointer<DesignerComponent> &component : std::as_const(componentsByName)) {
        // A guarded pointer becomes null once its component is deleted, and such entries are
        // skipped.
        if (!component)
            continue;
        component->setMessage(QString());
        component->setRedLevel(0);
    }
    componentsByName.clear();
}

DesignerComponent *SimulationDisplay::component(const QString &name) const
{
    // A name that was never inserted gives a default QPointer, which is null, just as a deleted
    // component does.
    return componentsByName.value(name);
}

QString SimulationDisplay::progressText(int kind, const QString &argument, const QString &second)
{
    QString text;
    // Kinds outside the ten trace kinds return the argument unchanged, so kind 0 with "hello"
    // gives "hello".
    switch (kind) {
    case SimulationEvent::TaskPut:
        text = WindowTexts::tr("Put task %1 in host %2").arg(argument, second);
        break;
    case SimulationEvent::TaskExecuteStart:
        text = WindowTexts::tr("Executing task %1").arg(argument);
        break;
    case SimulationEvent::TaskExecuteFinish:
        text = WindowTexts::tr("Finished task %1").arg(argument);
        break;
    case SimulationEvent::ProcessCreate:
        text = WindowTexts::tr("Process created in host %1").arg(argument);
        break;
    case SimulationEvent::ProcessStart:
        text = WindowTexts::tr("Process started");
        break;
    case SimulationEvent::ProcessTerminate:
        text = WindowTexts::tr("Process terminated");
        break;
    case SimulationEvent::ProcessSuspend:
        text = WindowTexts::tr("Process suspended");
        break;
    case SimulationEvent::ProcessResume:
        text = WindowTexts::tr("Process resumed");
        break;
    case SimulationEvent::FunctionEntry:
        text = WindowTexts::tr("Function Entry: %1").arg(argument);
        break;
    case SimulationEvent::FunctionExit:
        text = WindowTexts::tr("Function Exit: %1").arg(argument);
        break;
    default:
        text = argument;
        break;
    }
    return text;
}

void SimulationDisplay::appendLine(const QString &text, bool bold, int kind)
{
    output->append(text, bold, kind);
}

void SimulationDisplay::show(const SimulationEvent &event)
{
    // Output, function trace and error lines reach the panel whatever the flags are. Only the
    // progress kinds 2 to 9 go through showProgress's flags, and any other kind, such as 32 or 33,
    // shows nothing.
    switch (event.kind()) {
    case SimulationEvent::OutputLine:
        appendLine(event.text(), false, OutputPanel::ScriptLine);
        break;
    case SimulationEvent::FunctionEntry:
    case SimulationEvent::FunctionExit:
        appendLine(event.text(), false, OutputPanel::TraceLine);
        break;
    case SimulationEvent::ErrorLine:
        // Errors are the only lines written in bold.
        appendLine(event.text(), true, OutputPanel::ErrorLine);
        break;
    case SimulationEvent::ComponentMessage:
    case SimulationEvent::ComponentRedLevel:
    case SimulationEvent::IncComponentRedLevel:
    case SimulationEvent::DecComponentRedLevel:
        showComponentRequest(event);
        break;
    default:
        if (event.isProgress())
            showProgress(event);
        break;
    }
}

void SimulationDisplay::showComponentRequest(const SimulationEvent &event)
{
    DesignerComponent *target = component(event.name());
    // A request that names no component known at the run's start is dropped without a repaint.
    if (!target)
        return;
    switch (event.kind()) {
    case SimulationEvent::ComponentMessage:
        target->setMessage(event.text());
        break;
    case SimulationEvent::ComponentRedLevel:
    case SimulationEvent::IncComponentRedLevel:
    case SimulationEvent::DecComponentRedLevel:
        // The new level is computed by RunRecorder::redLevelAfter from the kind, the current level
        // and the event's value.
        target->setRedLevel(RunRecorder::redLevelAfter(event.kind(), target->redLevel(), event.value()));
        break;
    }
    // A null QRectF asks QGraphicsScene to repaint the whole scene, so the changed component is
    // redrawn wherever it is.
    scene->update(QRectF());
}

void SimulationDisplay::showProgress(const SimulationEvent &event)
{
    // The component is looked up only when one of these two flags is set. A trace event at an
    // unknown host still reaches the output window below.
    if (runFlags.showSimulationProgressNetwork || runFlags.changeNodesColor) {
        if (DesignerComponent *target = component(event.name())) {
            if (runFlags.changeNodesColor) {
                // Each task start adds 5 and its finish takes 5 off: a host at 0 running two tasks
                // goes to 5, then 10, then back through 5 to 0.
                if (event.kind() == SimulationEvent::TaskExecuteStart)
                    target->setRedLevel(target->redLevel() + 5);
                else if (event.kind() == SimulationEvent::TaskExecuteFinish)
                    target->setRedLevel(target->redLevel() - 5);
            }
            if (runFlags.showSimulationProgressNetwork)
                target->setMessage(event.text());
            scene->update(QRectF());
        }
    }
    // The panel line reads "host: text", for example "h1: Executing task t3".
    if (runFlags.showSimulationProgressOutputWindow)
        output->append(WindowTexts::tr("%1: %2").arg(event.name(), event.text()), false, OutputPanel::TraceLine);
}
