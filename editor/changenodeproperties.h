#pragma once

#include <QPointF>
#include <QString>

#include "editor/command.h"

class GridNode;

// Gives a grid node a new name and power; undo restores the values and
// the position it had before.
class ChangeNodeProperties : public Command
{
public:
    // The power is a whole number, as the property dialog reads it; it is carried as a double
    // so that powers of 2^32 flops and more are kept whole.
    ChangeNodeProperties(GridNode *node, const QString &name, double power);

    void redo() override;
    void undo() override;

private:
    GridNode *node;
    QString newName;
    QString oldName;
    QPointF oldPosition;
    double newPower;
    double oldPower = 0;
};
