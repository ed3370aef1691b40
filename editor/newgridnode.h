#pragma once

#include "editor/newcomponent.h"

class GridNode;

// Places a grid node with the default CPU power of the settings.
class NewGridNode : public NewComponent
{
public:
    NewGridNode(EditingContext *context, double x, double y, int id, const QString &name);

    GridNode *gridNode() const;
};
