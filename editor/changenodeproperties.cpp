#include "editor/changenodeproperties.h"

#include "model/gridnode.h"
#include "model/windowtexts.h"

namespace {

// A new name changes the component's width and with it the anchor of its connections; an
// empty move makes them meet it again.
void followRename(DesignerComponent *component)
{
    component->moveBy(0, 0);
}

} // namespace

ChangeNodeProperties::ChangeNodeProperties(GridNode *node, const QString &name, double power)
    : node(node)
    , newName(name)
    , newPower(power)
{
    setActionText(WindowTexts::tr("Grid Node Properties"));
}

void ChangeNodeProperties::redo()
{
    oldName = node->name();
    oldPower = node->power();
    node->setName(newName);
    followRename(node);
    node->setPower(newPower);
    done = true;
}

void ChangeNodeProperties::undo()
{
    node->setName(oldName);
    followRename(node);
    node->setPower(oldPower);
    done = false;
}
