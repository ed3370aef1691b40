#pragma once

#include <QString>

#include "editor/command.h"

class GridNode;
class Netsmith;

// Gives a grid node a new name and power; undo restores the values it had before.
class ChangeNodeProperties : public Command
{
public:
    // The window is not kept; the power is a whole number, as the property dialog reads it.
    ChangeNodeProperties(Netsmith *window, GridNode *node, const QString &name, quint32 power);

    void redo() override;
    void undo() override;

private:
    GridNode *node;
    QString newName;
    QString oldName;
    double newPower;
    double oldPower = 0;
};
