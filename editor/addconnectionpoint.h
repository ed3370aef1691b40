#pragma once

#include <QPointF>

#include "editor/command.h"

class Connection;
class EditingContext;

// Splits a connection's segment at a point, optionally moves the new point on to a final
// position, and leaves only that point selected.
class AddConnectionPoint : public Command
{
public:
    // A final position of (0, 0) means none: the point stays where it was inserted.
    AddConnectionPoint(EditingContext *context, Connection *connection, const QPointF &insertPos,
                       const QPointF &finalPos);

    void redo() override;
    void undo() override;

    // Where the new point ends up.
    QPointF targetPos() const { return finalPos.isNull() ? insertPos : finalPos; }

private:
    EditingContext *context;
    Connection *connection;
    QPointF insertPos;
    QPointF finalPos;
};
