#pragma once

#include "editor/command.h"

class Connection;
class DesignerComponent;
class Netsmith;

// Joins two components with a new straight connection and makes it the only selected item.
class NewConnection : public Command
{
public:
    NewConnection(Netsmith *window, DesignerComponent *source, DesignerComponent *destination, int id);
    ~NewConnection() override;

    void redo() override;
    void undo() override;

    Connection *connection() const { return item; }

private:
    Netsmith *window;
    // Owned while the command is not done; it is then outside the scene.
    Connection *item;
    DesignerComponent *source;
    DesignerComponent *destination;
};
