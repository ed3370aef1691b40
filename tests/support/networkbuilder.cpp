/*
 * Creates grid nodes, links and connections in a scene from the compact text form, and finds
 * components in a scene by name.
 */
#include "support/networkbuilder.h"

#include <QGraphicsScene>
#include <QMap>
#include <QStringList>

#include "model/connection.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/link.h"

void buildNetwork(QGraphicsScene *scene, const QString &description)
{
    QMap<QString, DesignerComponent *> byName;
    int id = 0;
    const QStringList items = description.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        const QStringList f = item.trimmed().split(QLatin1Char(' '));
        // Six items fit in a row, spaced 120 apart; for example, id 7 lands at (160, 160).
        const QPointF at(40 + 120 * (id % 6), 40 + 120 * (id / 6));
        if (f.value(0) == QLatin1String("N")) {
            auto *node = new GridNode(scene, id++);
            node->setName(f.value(1));
            node->setPower(f.value(2).toDouble());
            node->setPos(at);
            // A later item with the same name replaces the earlier one in the map, so connections
            // named after it attach to the later item.
            byName.insert(f.value(1), node);
        } else if (f.value(0) == QLatin1String("L")) {
            auto *link = new Link(scene, id++);
            link->setName(f.value(1));
            link->setBandwidth(f.value(2).toDouble());
            link->setLatency(f.value(3).toDouble());
            link->setPos(at);
            byName.insert(f.value(1), link);
        } else if (f.value(0) == QLatin1String("C")) {
            auto *connection = new Connection(scene, id++);
            // A name missing from the map, such as "-", gives null for that end.
            connection->setSource(byName.value(f.value(1)));
            connection->setDestination(byName.value(f.value(2)));
        } else {
            // qFatal aborts the whole test program when an item starts with an unknown letter.
            qFatal("buildNetwork: cannot read \"%s\"", qPrintable(item));
        }
    }
}

DesignerComponent *findComponent(QGraphicsScene *scene, const QString &name)
{
    return DesignerComponent::fromItem(ItemQueries::itemsOfType(scene, 0).findComponentByName(name));
}
