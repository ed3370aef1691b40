#include "editor/changenodeproperties.h"

#include "model/gridnode.h"
#include "model/windowtexts.h"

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
    oldPosition = node->pos();
    oldPower = node->power();
    // The picture stays where it is; connections follow the label's new width.
    node->rename(newName);
    node->setPower(newPower);
    done = true;
}

void ChangeNodeProperties::undo()
{
    // Exactly where it was: the position that renaming worked out again could differ in the
    // last bit.
    node->setName(oldName);
    node->moveTo(oldPosition);
    node->setPower(oldPower);
    done = false;
}
