#pragma once

#include <QList>
#include <QPointF>

#include <vector>

#include "editor/command.h"

class Connection;
class DesignerComponent;
class EditingContext;

// Network > Arrange: lays the whole network out again, as an import lays out a platform. The
// layout is computed once, when the command is made; redo puts every component in its place
// and runs every connection straight, undo puts back every position and every intermediate
// point exactly as they were.
class ArrangeNetwork : public Command
{
public:
    explicit ArrangeNetwork(EditingContext *context);

    // Whether applying the command would change nothing (an empty network, or one arranged
    // already).
    bool changesNothing() const;

    void redo() override;
    void undo() override;

private:
    // Moves the component to exactly this position; its connections follow.
    static void place(DesignerComponent *component, const QPointF &position);

    EditingContext *context;
    // The network's items, in the scene whenever the command is applied or undone.
    std::vector<DesignerComponent *> components;
    std::vector<QPointF> before;
    std::vector<QPointF> after;
    std::vector<Connection *> connections;
    // The intermediate points of each connection before, in polyline order.
    std::vector<QList<QPointF>> bends;
};
