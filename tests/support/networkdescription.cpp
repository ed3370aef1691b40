/*
 * Writes every item of a scene as one line of text, with names, positions and numbers formatted
 * through numberText, so that equal networks give equal text. Connections name each end by its
 * name and position and then list their bend points.
 */
#include "networkdescription.h"

#include <QStringList>

#include "model/connection.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/link.h"
#include "model/numbertext.h"

namespace {

QString num(double v)
{
    return numberText(v);
}

QString point(const QPointF &p)
{
    return QStringLiteral("(%1, %2)").arg(num(p.x()), num(p.y()));
}

QString end(const DesignerComponent *component)
{
    // A missing end prints as "none", so a connection without a source or destination still gets a
    // line.
    if (!component)
        return QStringLiteral("none");
    return QStringLiteral("\"%1\"@%2").arg(component->name(), point(component->pos()));
}

} // namespace

QString describeNetwork(QGraphicsScene *scene)
{
    QStringList lines;
    const ItemSet items = ItemQueries::itemsOfType(scene, 0);
    for (DesignerItem *item : items) {
        if (item->type() == GridNode::Type) {
            auto *node = static_cast<GridNode *>(item);
            lines << QStringLiteral("GridNode \"%1\" at %2 power %3")
                         .arg(node->name(), point(node->pos()), num(node->power()));
        } else if (item->type() == Link::Type) {
            auto *link = static_cast<Link *>(item);
            lines << QStringLiteral("Link \"%1\" at %2 latency %3 bandwidth %4")
                         .arg(link->name(), point(link->pos()), num(link->latency()), num(link->bandwidth()));
        } else if (item->type() == Connection::Type) {
            auto *connection = static_cast<Connection *>(item);
            QString line = QStringLiteral("Connection %1 -> %2")
                               .arg(end(connection->source()), end(connection->destination()));
            const QList<QPointF> points = connection->points();
            // Bend points are printed only when there are some, so a straight connection's line
            // ends right after its destination.
            if (!points.isEmpty()) {
                line += QStringLiteral(" via");
                for (const QPointF &p : points)
                    line += QLatin1Char(' ') + point(p);
            }
            lines << line;
        } else {
            // Items of unknown type still appear by their type number, so an extra item makes two
            // descriptions differ instead of being skipped.
            lines << QStringLiteral("item of type %1").arg(item->type());
        }
    }
    // Lines are joined with no trailing newline, and an empty scene gives an empty string.
    return lines.join(QLatin1Char('\n'));
}
