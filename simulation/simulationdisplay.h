#pragma once

#include <QMap>
#include <QPointer>
#include <QString>

#include "model/designercomponent.h"

class OutputPanel;
class QGraphicsScene;
class SimulationEvent;

// What a run shows and where: the display flags of the run, the components found by name,
// and the rules that turn a SimulationEvent into output lines, messages and red levels.
// GUI thread only, except that the flags are read by the slots that build events; they are
// written only before a run starts.
class SimulationDisplay
{
public:
    struct Flags
    {
        bool showSimulationProgressOutputWindow = false;
        bool showSimulationProgressNetwork = false;
        bool changeNodesColor = false;
        bool customSimulationProgress = false;
        bool showSimulationOutput = false;
        bool showSimulationErrors = false;
        bool debugMode = false;
    };

    SimulationDisplay(OutputPanel *output, QGraphicsScene *scene);

    // The template's own flags when it has custom preferences, else the global preferences.
    static Flags flagsFor(const QString &tempEntry);
    const Flags &flags() const { return runFlags; }
    void setFlags(const Flags &flags) { runFlags = flags; }
    // Whether trace events of tasks and processes are shown anywhere.
    bool showsProgress() const;

    // Every grid node, then every link, each in ascending id, under its name: a later
    // component replaces an earlier one of the same name.
    void fillComponents();
    // Takes messages and red levels off the components and forgets them.
    void clearComponents();
    // Null when no component of that name was found at the run's start, or it has since been
    // deleted.
    DesignerComponent *component(const QString &name) const;

    // The event of a trace callback, built on the simulation thread: argument (and second,
    // for a task put) fill the event's text.
    static SimulationEvent *progressEvent(int kind, const QString &name,
                                          const QString &argument = QString(),
                                          const QString &second = QString());

    void show(const SimulationEvent &event);
    void appendLine(const QString &text, bool bold = false);

private:
    void showProgress(const SimulationEvent &event);
    void showComponentRequest(const SimulationEvent &event);

    OutputPanel *output;
    QGraphicsScene *scene;
    Flags runFlags;
    // Guarded pointers: commands that delete components may run while a run goes on.
    QMap<QString, QPointer<DesignerComponent>> componentsByName;
};
