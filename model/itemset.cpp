#include "model/itemset.h"

#include <QDomElement>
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
    qDeleteAll(*this);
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

bool ItemSet::loadItems(QGraphicsScene *scene, const std::function<int()> &takeNextId, const QDomElement &first)
{
    for (QDomElement element = first; !element.isNull(); element = element.nextSiblingElement()) {
        DesignerComponent *component = nullptr;
        if (element.tagName() == QLatin1String("GridNode"))
            component = new GridNode(scene, takeNextId());
        else if (element.tagName() == QLatin1String("Link"))
            component = new Link(scene, takeNextId());
        else
            continue;
        component->load(*this, element);
        insert(component->id(), component);
    }

    // Connections come second so that they can name components written after them. Each end
    // is looked up once in an index of the first component, in id order, of every name: the
    // component findComponentByName would return, without a search through the whole set for
    // every connection. The connection then resolves its ends in a set of just those two.
    QHash<QString, DesignerItem *> firstByName;
    for (DesignerItem *item : std::as_const(*this)) {
        if (const DesignerComponent *component = DesignerComponent::fromItem(item)) {
            const QString name = component->name();
            if (!firstByName.contains(name))
                firstByName.insert(name, item);
        }
    }
    const QString connectionTag = QStringLiteral("Connection");
    QDomElement element = first;
    if (!element.isNull() && element.tagName() != connectionTag)
        element = element.nextSiblingElement(connectionTag);
    for (; !element.isNull(); element = element.nextSiblingElement(connectionTag)) {
        ItemSet ends;
        for (const char *end : {"source", "destination"}) {
            const QDomElement endElement = element.firstChildElement(QLatin1String(end));
            if (DesignerItem *component = firstByName.value(endElement.attribute(QStringLiteral("name"))))
                ends.insert(component->id(), component);
        }
        auto *connection = new Connection(scene, takeNextId());
        // A connection whose ends did not both resolve has nothing to join and no names to be
        // written with: it is left out rather than kept as a dangling line.
        if (connection->load(ends, element))
            insert(connection->id(), connection);
        else
            delete connection;
    }
    return true;
}
