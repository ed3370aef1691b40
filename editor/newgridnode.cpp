/*
 * Creates a grid node with the given id and the default CPU power from the settings before the
 * base constructor places and names it.
 */
#include "editor/newgridnode.h"

#include "model/gridnode.h"
#include "model/windowtexts.h"
#include "settings/settingsstore.h"

namespace {

GridNode *createGridNode(int id)
{
    auto *node = new GridNode(nullptr, id);
    node->setPower(defaultCPUPower());
    return node;
}

} // namespace

NewGridNode::NewGridNode(EditingContext *context, double x, double y, int id, const QString &name)
    : NewComponent(context, createGridNode(id), x, y, name)
{
    setActionText(WindowTexts::tr("New Grid Node"));
}

GridNode *NewGridNode::gridNode() const
{
    // The cast holds because the component is always the GridNode created above.
    return static_cast<GridNode *>(component());
}
