#pragma once

#include <QList>
#include <QPair>

#include "editor/command.h"
#include "editor/propertychecks.h"

class DesignerComponent;

// Gives one value (a CPU power, a bandwidth or a latency) to any number of grid nodes or links
// at once, as one step of the history; undo gives each component its own value back. Names
// and positions stay as they are, so that the drawing changes only where the scene shows the
// values (View > Show Parameters). Components that have the value already are left out.
class ChangeValues : public Command
{
public:
    // The components are all grid nodes for a power, all links for a bandwidth or a latency.
    ChangeValues(const QList<DesignerComponent *> &components, PropertyChecks::Field field, double value);

    // The number of components the command changes: 0 when all have the value already.

    void redo() override;
    void undo() override;
    std::optional<QRectF> changedArea() const override;

    int size() const { return int(entries.size()); }
    PropertyChecks::Field field() const { return changedField; }

    // A grid node's power, a link's bandwidth or latency.
    static double valueOf(const DesignerComponent *component, PropertyChecks::Field field);

private:
    static void setValue(DesignerComponent *component, PropertyChecks::Field field, double value);

    PropertyChecks::Field changedField;
    double newValue;
    // Each component with the value it had before the command.
    QList<QPair<DesignerComponent *, double>> entries;
};
