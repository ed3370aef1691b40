#pragma once

#include <QString>

#include "editor/command.h"

class DesignerComponent;
class EditingContext;

// Places a new component, centred on the click, and makes it the only selected item. The
// subclasses create the item with the settings' default values.
class NewComponent : public Command
{
public:
    ~NewComponent() override;

    void redo() override;
    void undo() override;

    DesignerComponent *component() const { return item; }

protected:
    // Takes ownership of the component, which must not be in a scene yet.
    NewComponent(EditingContext *context, DesignerComponent *component, double x, double y, const QString &name);

private:
    EditingContext *context;
    // Owned while the command is not done; it is then outside the scene.
    DesignerComponent *item;
    double x;
    double y;
};
