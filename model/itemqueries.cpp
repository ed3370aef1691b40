#include "model/itemqueries.h"

#include <QGraphicsScene>
#include <algorithm>
#include <utility>
#include <vector>

#include "model/connection.h"
#include "model/designercomponent.h"

namespace {

// The result is ordered by id, so the scene need not sort what it finds by stacking order.
// Qt's index takes -1 as "no order" and skips the sort, which on a large scene costs more than
// the rest of the query; were it ever ignored, the items would merely come sorted.
const Qt::SortOrder unsorted = Qt::SortOrder(-1);

} // namespace

namespace ItemQueries {

ItemSet itemsOfType(QGraphicsScene *scene, int type, const QRectF &rect)
{
    const QList<QGraphicsItem *> found = rect.isNull() ? scene->items(unsorted)
                                                       : scene->items(rect, Qt::IntersectsItemShape, unsorted);
    // Pictures, labels, segments and markers are plain Qt items at or below UserType.
    std::vector<std::pair<int, DesignerItem *>> kept;
    kept.reserve(found.size());
    for (QGraphicsItem *item : found) {
        if (DesignerItem::isNetworkItem(item) && (type == 0 || item->type() == type)) {
            auto *networkItem = static_cast<DesignerItem *>(item);
            kept.emplace_back(networkItem->id(), networkItem);
        }
    }
    // Sorting the ids first lets the set be built by appending, without a search per item.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    ItemSet result;
    for (const auto &[id, item] : kept)
        result.insert(result.cend(), id, item);
    return result;
}

void attachedConnections(QGraphicsScene *scene, ItemSet &set)
{
    ItemSet attached;
    for (DesignerItem *item : std::as_const(set)) {
        const DesignerComponent *component = DesignerComponent::fromItem(item);
        if (!component)
            continue;
        const QRectF area = component->mapToScene(component->boundingRect()).boundingRect();
        const ItemSet candidates = itemsOfType(scene, Connection::Type, area);
        for (DesignerItem *candidate : candidates) {
            const auto *connection = static_cast<Connection *>(candidate);
            if (connection->source() == component || connection->destination() == component)
                attached.insert(connection->id(), candidate);
        }
    }
    set.insert(attached);
}

} // namespace ItemQueries
