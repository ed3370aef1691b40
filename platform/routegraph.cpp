/*
 * Builds the vertex numbering and neighbour lists that RouteGraph's search walks. The constructor
 * reads each connection once and appends to each attached end the component at its other end.
 * Components are numbered through indexOf as they are first met.
 */
#include "platform/routegraph.h"

#include "model/connection.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/link.h"
#include "platform/platformwriter.h"

RouteGraph::RouteGraph(QGraphicsScene *scene)
{
    const ItemSet connections = ItemQueries::itemsOfType(scene, Connection::Type);
    for (DesignerItem *item : connections) {
        const auto *connection = static_cast<Connection *>(item);
        DesignerComponent *source = connection->source();
        DesignerComponent *destination = connection->destination();
        // A connection between two different components adds each to the other's list, so edges
        // run both ways; one with a missing end, or with both ends on one component, adds nothing.
        for (DesignerComponent *end : {source, destination}) {
            if (!end)
                continue;
            if (DesignerComponent *next = otherEnd(source, destination, end)) {
                // Both first: numbering a new vertex may move the others.
                const int from = indexOf(end);
                const int to = indexOf(next);
                vertices[size_t(from)].next.push_back(to);
            }
        }
    }
}

int RouteGraph::indexOf(DesignerComponent *component)
{
    const auto found = index.constFind(component);
    if (found != index.cend())
        return *found;
    // The new vertex's number is the count before it, so vertices stay numbered 0, 1, 2 and on, in
    // order of first use.
    const int added = int(vertices.size());
    index.insert(component, added);
    Vertex vertex;
    vertex.item = component;
    vertex.gridNode = component->type() == GridNode::Type;
    vertex.link = component->type() == Link::Type;
    // The escaped name is kept with the vertex, so every route line reuses it.
    vertex.name = PlatformWriter::attributeText(component->name());
    vertices.push_back(vertex);
    return added;
}

DesignerComponent *RouteGraph::otherEnd(DesignerComponent *source, DesignerComponent *destination,
                                        const DesignerComponent *component)
{
    if (source && source != component)
        return source;
    if (destination && destination != component)
        return destination;
    return nullptr;
}
