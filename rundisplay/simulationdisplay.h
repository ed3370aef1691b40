#pragma once

#include <QMap>
#include <QPointer>
#include <QString>

#include "model/designercomponent.h"
#include "simulation/displayflags.h"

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
    using Flags = DisplayFlags;

    SimulationDisplay(OutputPanel *output, QGraphicsScene *scene);

    const Flags &flags() const { return runFlags; }
    void setFlags(const Flags &flags) { runFlags = flags; }

    // Every grid node, then every link, each in ascending id, under its name: a later
    // component replaces an earlier one of the same name.
    void fillComponents();
    // Takes messages and red levels off the components and forgets them.
    void clearComponents();
    // Null when no component of that name was found at the run's start, or it has since been
    // deleted.
    DesignerComponent *component(const QString &name) const;

    void show(const SimulationEvent &event);
    void appendLine(const QString &text, bool bold = false, int kind = 0);

private:
    void showProgress(const SimulationEvent &event);
    void showComponentRequest(const SimulationEvent &event);
    // The text shown of an event: a trace event's is made from its detail.
    static QString shownText(const SimulationEvent &event);

    OutputPanel *output;
    QGraphicsScene *scene;
    Flags runFlags;
    // Guarded pointers: commands that delete components may run while a run goes on.
    QMap<QString, QPointer<DesignerComponent>> componentsByName;
};
