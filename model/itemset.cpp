#include "model/itemset.h"

#include <QHash>
#include <QGraphicsScene>

#include "model/connection.h"
#include "model/designercomponent.h"
#include "model/gridnode.h"
#include "model/link.h"

void ItemSet::moveBy(qreal dx, qreal dy)
{
    for (DesignerItem *item : std::as_const(*this))
        item->moveBy(dx, dy);
}

void ItemSet::removeFromScene()
{
    for (DesignerItem *item : std::as_const(*this)) {
        if (QGraphicsScene *scene = item->scene())
            scene->removeItem(item);
    }
}

void ItemSet::addToScene(QGraphicsScene *scene)
{
    for (DesignerItem *item : std::as_const(*this)) {
        if (item->scene() != scene)
            scene->addItem(item);
    }
}

void ItemSet::deleteAll()
{
    // Newest first: a scene takes its newest top-level item off the end of its list, while
    // removing the oldest first would move the rest of the list along each time.
    for (auto it = cend(); it != cbegin();)
        delete *--it;
    clear();
}

DesignerItem *ItemSet::findComponentByName(const QString &name) const
{
    for (DesignerItem *item : *this) {
        const DesignerComponent *component = DesignerComponent::fromItem(item);
        if (component && component->name() == name)
            return item;
    }
    return nullptr;
}

PointsByConnection ItemSet::movablePointsByConnection() const
{
    return pointsByConnection(&Connection::movablePoints);
}

PointsByConnection ItemSet::selectedPointsByConnection() const
{
    return pointsByConnection(&Connection::selectedPoints);
}

PointsByConnection ItemSet::pointsByConnection(QList<QPointF> (Connection::*pointsOf)() const) const
{
    PointsByConnection result;
    for (DesignerItem *item : *this) {
        if (Connection *connection = qgraphicsitem_cast<Connection *>(item)) {
            const QList<QPointF> points = (connection->*pointsOf)();
            if (!points.isEmpty())
                result.insert(connection, points);
        }
    }
    return result;
}

void ItemSet::pinPoints(const PointsByConnection &movable)
{
    for (DesignerItem *item : std::as_const(*this)) {
        Connection *connection = qgraphicsitem_cast<Connection *>(item);
        if (!connection)
            continue;
        const auto it = movable.constFind(connection);
        if (it != movable.cend())
            connection->setMovablePoints(it.value());
        else
            connection->pinPoints(connection->points());
    }
}

void ItemSet::selectPoints(const PointsByConnection &selected)
{
    for (DesignerItem *item : std::as_const(*this)) {
        Connection *connection = qgraphicsitem_cast<Connection *>(item);
        if (!connection)
            continue;
        connection->selectPoints({});
        const auto it = selected.constFind(connection);
        if (it != selected.cend())
            connection->selectPoints(it.value());
    }
}

bool ItemSet::hasMovableContent() const
{
    for (DesignerItem *item : *this) {
        const Connection *connection = qgraphicsitem_cast<Connection *>(item);
        if (!connection || !connection->movablePoints().isEmpty())
            return true;
    }
    return false;
}

ItemSet ItemSet::cloneSet(bool pinUnselected) const
{
    ItemSet result;
    for (auto it = cbegin(); it != cend(); ++it) {
        if (DesignerItem::isComponentItem(it.value()))
            result.insert(it.key(), it.value()->clone());
    }
    const auto cloneOf = [&result](DesignerComponent *end) -> DesignerComponent * {
        if (!end)
            return nullptr;
        DesignerComponent *clone = DesignerComponent::fromItem(result.value(end->id()));
        return clone ? clone : end;
    };
    for (auto it = cbegin(); it != cend(); ++it) {
        if (Connection *connection = qgraphicsitem_cast<Connection *>(it.value()))
            result.insert(it.key(), connection->copy(cloneOf(connection->source()),
                                                     cloneOf(connection->destination()), pinUnselected));
    }
    return result;
}

bool ItemSet::loadItems(QGraphicsScene *scene, const std::function<int()> &takeNextId,
                        const NetworkContent &content, const LoadProgress &progress)
{
    const qint64 total = content.components.size() + content.connections.size();
    qint64 done = 0;
    // Asked after every so many items: often enough for a responsive cancel.
    const auto goOn = [&]() {
        if (!progress || ++done % 1024 != 0 || progress(done, total))
            return true;
        deleteAll();
        return false;
    };

    // Connections come second so that they can name components written after them. Each end
    // is looked up in an index of the first component, in document order, of every name.
    QHash<QString, DesignerComponent *> firstByName;
    firstByName.reserve(content.components.size());
    for (const NetworkContent::Component &element : content.components) {
        // Each item is made outside the scene and added once complete: every change to an item
        // in a scene (its name, its position, each segment) would update the scene's records.
        DesignerComponent *component;
        if (element.kind == NetworkContent::Component::GridNode)
            component = new GridNode(nullptr, takeNextId());
        else
            component = new Link(nullptr, takeNextId());
        component->load(element);
        if (scene)
            scene->addItem(component);
        // Ids come in ascending order: the end is where each one goes.
        insert(cend(), component->id(), component);
        const QString name = component->name();
        if (!firstByName.contains(name))
            firstByName.insert(name, component);
        if (!goOn())
            return false;
    }

    for (const NetworkContent::Connection &element : content.connections) {
        const int id = takeNextId();
        DesignerComponent *source = element.hasSource ? firstByName.value(element.source) : nullptr;
        DesignerComponent *destination = element.hasDestination ? firstByName.value(element.destination) : nullptr;
        // A connection whose ends did not both resolve has nothing to join and no names to be
        // written with: it is left out rather than kept as a dangling line.
        if (source && destination) {
            auto *connection = new Connection(nullptr, id);
            connection->load(source, destination, element.points);
            if (scene)
                scene->addItem(connection);
            insert(cend(), id, connection);
        }
        if (!goOn())
            return false;
    }
    if (progress && !progress(total, total)) {
        deleteAll();
        return false;
    }
    return true;
}
