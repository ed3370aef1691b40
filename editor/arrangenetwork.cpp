/*
 * Lays out every component of the scene anew as one undoable step. The constructor records each
 * component's position and size and each connection's bends, turns the connections into index
 * pairs, and asks the graph layout for new positions. Redo drops the bends and applies those
 * positions; undo restores both.
 */
#include "editor/arrangenetwork.h"

#include <QHash>

#include "editor/editingcontext.h"
#include "model/connection.h"
#include "model/designercomponent.h"
#include "model/itemqueries.h"
#include "model/windowtexts.h"
#include "platform/graphlayout.h"

ArrangeNetwork::ArrangeNetwork(EditingContext *context)
    : context(context)
{
    setActionText(WindowTexts::tr("Arrange"));
    QHash<const DesignerComponent *, int> indexOf;
    std::vector<QSizeF> boxes;
    const ItemSet items = ItemQueries::itemsOfType(context->scene(), 0);
    for (DesignerItem *item : items) {
        if (DesignerComponent *component = DesignerComponent::fromItem(item)) {
            // A component's index in components is also its index in before, boxes and after.
            indexOf.insert(component, int(components.size()));
            components.push_back(component);
            before.push_back(component->pos());
            // The whole component, its name included, which starts at its origin.
            boxes.push_back(component->boundingRect().size());
        } else if (auto *connection = qgraphicsitem_cast<Connection *>(item)) {
            connections.push_back(connection);
            bends.push_back(connection->points());
        }
    }
    std::vector<std::pair<int, int>> edges;
    edges.reserve(connections.size());
    for (const Connection *connection : connections)
        edges.emplace_back(indexOf.value(connection->source(), -1), indexOf.value(connection->destination(), -1));
    after = GraphLayout::arrange(boxes, edges);
}

bool ArrangeNetwork::changesNothing() const
{
    // Any bend counts as a change, since redo removes every bend even when no position moves.
    for (const QList<QPointF> &points : bends) {
        if (!points.isEmpty())
            return false;
    }
    return before == after;
}

void ArrangeNetwork::place(DesignerComponent *component, const QPointF &position)
{
    // Set directly, the position is exact; a move by nothing then tells the connections.
    component->setPos(position);
    component->moveBy(0, 0);
}

void ArrangeNetwork::redo()
{
    context->selection().clearSelection();
    // Only connections that had bends are touched; the others keep their empty point lists.
    for (size_t i = 0; i < connections.size(); ++i) {
        if (!bends[i].isEmpty())
            connections[i]->setPoints({});
    }
    for (size_t i = 0; i < components.size(); ++i)
        place(components[i], after[i]);
    done = true;
}

void ArrangeNetwork::undo()
{
    done = false;
    context->selection().clearSelection();
    for (size_t i = 0; i < components.size(); ++i)
        place(components[i], before[i]);
    // Undo runs redo's steps in reverse order: positions first, then bends.
    for (size_t i = 0; i < connections.size(); ++i) {
        if (!bends[i].isEmpty())
            connections[i]->setPoints(bends[i]);
    }
}
