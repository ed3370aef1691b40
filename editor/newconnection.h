#pragma once

#include "editor/command.h"

class Connection;
class DesignerComponent;
class EditingContext;

// Joins two components with a new straight connection and makes it the only selected item.
class NewConnection : public Command
{
public:
    NewConnection(EditingContext *context, DesignerComponent *source, DesignerComponent *destination, int id);
    ~NewConnection() override;

    void redo() override;
    void undo() override;

    Connection *connection() const { return item; }

private:
    EditingContext *context;
    // Owned while the command is not done; it is then outside the scene.
    Connection *item;
    DesignerComponent *source;
    DesignerComponent *destination;
};
