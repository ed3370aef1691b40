#pragma once

#include <QPointF>

#include "editor/command.h"

class Connection;
class EditingContext;

// Removes an intermediate point of a connection, merging the two segments that met there.
class RemoveConnectionPoint : public Command
{
public:
    RemoveConnectionPoint(EditingContext *context, Connection *connection, const QPointF &pointPos);

    void redo() override;
    void undo() override;

private:
    EditingContext *context;
    Connection *connection;
    QPointF pointPos;
    // Middle of the merged segment, where undo splits it again; set by redo.
    QPointF mergeMidpoint;
};
