/*
 * Shows a run's events in the window. Lines go to the output panel, while component requests and
 * progress events set messages and red levels on the scene's hosts and links. Components are found
 * by name in a map that fillComponents builds from the scene's GridNode and Link items, so it must
 * run before events are shown. An event that names no component in the map changes nothing in the
 * drawing. clearComponents resets what a run left on the components and empties the map, and
 * runFlags choose where progress events appear.
 */
#include "simulation/runrecorder.h"
#include "rundisplay/simulationdisplay.h"

#include <QGraphicsScene>

#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/link.h"
#include "model/windowtexts.h"
#include "rundisplay/outputpanel.h"
#include "simulation/simulationevent.h"
#include "simulation/traceevent.h"

SimulationDisplay::SimulationDisplay(OutputPanel *output, QGraphicsScene *scene)
    : output(output)
    , scene(scene)
{
}

void SimulationDisplay::fillComponents()
{
    // The map is cleared first, so a component removed or renamed since the last build is not
    // found under its old name. If two components share a name, the last one inserted wins.
    componentsByName.clear();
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
    // The QPointer turns null when a component was deleted meanwhile, and that entry is skipped.
    for (const QPointer<DesignerComponent> &component : std::as_const(componentsByName)) {
        if (!component)
            continue;
        component->setMessage(QString());
        component->setRedLevel(0);
    }
    // Once the map is empty, requests find no target until fillComponents runs again.
    componentsByName.clear();
}

DesignerComponent *SimulationDisplay::component(const QString &name) const
{
    return componentsByName.value(name);
}

void SimulationDisplay::appendLine(const QString &text, bool bold, int kind)
{
    output->append(text, bold, kind);
}

void SimulationDisplay::show(const SimulationEvent &event)
{
    switch (event.kind()) {
    case SimulationEvent::OutputLine:
        appendLine(event.text(), false, OutputPanel::ScriptLine);
        break;
    case SimulationEvent::FunctionEntry:
    case SimulationEvent::FunctionExit:
        appendLine(shownText(event), false, OutputPanel::TraceLine);
        break;
    case SimulationEvent::ErrorLine:
        appendLine(event.text(), true, OutputPanel::ErrorLine);
        break;
    case SimulationEvent::ComponentMessage:
    case SimulationEvent::ComponentRedLevel:
    case SimulationEvent::IncComponentRedLevel:
    case SimulationEvent::DecComponentRedLevel:
        showComponentRequest(event);
        break;
    default:
        // Kinds not listed above are shown only when they are progress events; the others are
        // dropped.
        if (event.isProgress())
            showProgress(event);
        break;
    }
}

void SimulationDisplay::showComponentRequest(const SimulationEvent &event)
{
    DesignerComponent *target = component(event.name());
    if (!target)
        return;
    switch (event.kind()) {
    case SimulationEvent::ComponentMessage:
        target->setMessage(event.text());
        break;
    case SimulationEvent::ComponentRedLevel:
    case SimulationEvent::IncComponentRedLevel:
    case SimulationEvent::DecComponentRedLevel:
        // The new level comes from RunRecorder::redLevelAfter, given the request's kind, the
        // component's current level and the event's value.
        target->setRedLevel(RunRecorder::redLevelAfter(event.kind(), target->redLevel(), event.value()));
        break;
    }
    // A null QRectF makes the scene repaint all of itself.
    scene->update(QRectF());
}

void SimulationDisplay::showProgress(const SimulationEvent &event)
{
    // The name lookup is skipped when neither flag needs the drawing. The output-panel line below
    // depends only on its own flag.
    if (runFlags.showSimulationProgressNetwork || runFlags.changeNodesColor) {
        if (DesignerComponent *target = component(event.name())) {
            // A task start counts as one increase request and its finish as one decrease, both
            // with value 0.
            if (runFlags.changeNodesColor) {
                // A host grows redder while it computes, as a script's own requests make it.
                if (event.kind() == SimulationEvent::TaskExecuteStart)
                    target->setRedLevel(RunRecorder::redLevelAfter(SimulationEvent::IncComponentRedLevel,
                                                                   target->redLevel(), 0));
                else if (event.kind() == SimulationEvent::TaskExecuteFinish)
                    target->setRedLevel(RunRecorder::redLevelAfter(SimulationEvent::DecComponentRedLevel,
                                                                   target->redLevel(), 0));
            }
            if (runFlags.showSimulationProgressNetwork)
                target->setMessage(shownText(event));
            scene->update(QRectF());
        }
    }
    if (runFlags.showSimulationProgressOutputWindow)
        output->append(WindowTexts::tr("%1: %2").arg(event.name(), shownText(event)), false, OutputPanel::TraceLine);
}

QString SimulationDisplay::shownText(const SimulationEvent &event)
{
    const auto *trace = dynamic_cast<const TraceEvent *>(&event);
    // A trace event gives its own shown text; any other event gives its plain text.
    return trace ? trace->shownText() : event.text();
}
