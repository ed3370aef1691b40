/*
 * Draws the route between two selected grid nodes as marks on the scene, and keeps them only until
 * something changes. showRoute takes the two hosts in selection order, asks HostRoute for the
 * route and reports it through statusMessage. It then hands each link and each connection between
 * them to outline, which adds a path item to the scene and records it in marks and shownIds. clear
 * deletes those items before every new route, on the context's gesturesInterrupted and
 * aboutToClear signals, on destruction, and from the event filter.
 */
#include "editor/routeview.h"

#include <QAction>
#include <QEvent>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPainterPath>

#include "editor/editingcontext.h"
#include "model/connection.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "platform/hostroute.h"

namespace {

// The graphics-item data key of selection markers, which hit tests skip; the outlines carry it.
constexpr int markerKey = 2321;
const QColor routeColor(20, 120, 220);
// Connections are at 0, components at 10000.
constexpr qreal ConnectionMarkZ = 5000;
// Above the components at 10000, below the layer of drag copies at 20000.
constexpr qreal LinkMarkZ = 19000;

} // namespace

RouteView::RouteView(EditingContext *document, QGraphicsView *view, QObject *parent)
    : QObject(parent)
    , document(document)
    , view(view)
    , action(new QAction(this))
{
    action->setObjectName(QStringLiteral("actionShow_Route"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
    retranslate();
    connect(action, &QAction::triggered, this, &RouteView::showRoute);
    // Every edit, undo, redo, save and new or opened network passes here first.
    connect(document, &EditingContext::gesturesInterrupted, this, &RouteView::clear);
    connect(document, &EditingContext::aboutToClear, this, &RouteView::clear);
    // The view receives the Escape key presses; the viewport receives the mouse presses, which
    // eventFilter takes only from the viewport.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
}

RouteView::~RouteView()
{
    // Deletes the marks, which would otherwise stay in the scene after this object is gone.
    clear();
}

void RouteView::retranslate()
{
    action->setText(tr("Show &Route"));
    action->setToolTip(tr("Show the route a run takes from the first selected host to the second"));
}

void RouteView::showRoute()
{
    clear();
    // Only grid nodes count, taken in selection order, so that hosts[0] is the one selected first.
    QList<GridNode *> hosts;
    const ItemSet &selected = document->selection().items();
    for (int id : document->selection().selectionOrder()) {
        if (DesignerItem *item = selected.value(id); item && item->type() == GridNode::Type)
            hosts << static_cast<GridNode *>(item);
    }
    // Exactly two items must be selected, both grid nodes: a third item of any type fails as well.
    // The message stays for ten seconds.
    if (hosts.size() != 2 || selected.size() != 2) {
        Q_EMIT statusMessage(tr("Select two grid nodes, the start of the route first, to show the route between "
                                "them."),
                             10000);
        return;
    }
    const HostRoute route = HostRoute::between(document->scene(), document->routingRule(), hosts[0], hosts[1]);
    // Shown with no timeout, even when no route was found; clear blanks it.
    Q_EMIT statusMessage(route.description(hosts[0]->name(), hosts[1]->name()), 0);
    if (!route.found)
        return;

    // The connection that joins each item of the route to the next, the first one drawn where
    // several do.
    const ItemSet connections = ItemQueries::itemsOfType(document->scene(), Connection::Type);
    // The chain is the start host, the route's links in order, then the end host. Each
    // neighbouring pair is looked up among all connections in either direction: host A, links L1
    // and L2, host B gives the pairs A with L1, L1 with L2, and L2 with B.
    QList<DesignerComponent *> chain{hosts[0]};
    chain += route.links;
    chain << hosts[1];
    for (qsizetype i = 0; i + 1 < chain.size(); ++i) {
        for (DesignerItem *item : connections) {
            const auto *connection = static_cast<Connection *>(item);
            const bool joins = (connection->source() == chain[i] && connection->destination() == chain[i + 1])
                || (connection->source() == chain[i + 1] && connection->destination() == chain[i]);
            if (joins) {
                outline(item);
                break;
            }
        }
    }
    // Links are outlined after the connections, so shownIds lists the connections first.
    for (DesignerComponent *link : route.links)
        outline(link);
}

void RouteView::outline(DesignerItem *item)
{
    // A connection gets a line along each segment, in scene coordinates. A component gets a
    // rounded rectangle 5 units larger on every side than its picture. An item of neither kind
    // gets an empty path, which is still added and recorded.
    QPainterPath path;
    if (auto *connection = qgraphicsitem_cast<Connection *>(item)) {
        for (const QGraphicsLineItem *segment : connection->segments()) {
            path.moveTo(segment->mapToScene(segment->line().p1()));
            path.lineTo(segment->mapToScene(segment->line().p2()));
        }
    } else if (auto *component = DesignerComponent::fromItem(item)) {
        path.addRoundedRect(component->pictureItem()->sceneBoundingRect().adjusted(-5, -5, 5, 5), 6, 6);
    }
    const bool line = qgraphicsitem_cast<Connection *>(item) != nullptr;
    auto *mark = new QGraphicsPathItem(path);
    QPen pen(routeColor, line ? 5 : 3);
    pen.setCapStyle(Qt::RoundCap);
    mark->setPen(pen);
    mark->setOpacity(0.75);
    // A connection's mark goes over the connections, under the pictures it joins; a link's
    // outline goes over everything.
    mark->setZValue(line ? ConnectionMarkZ : LinkMarkZ);
    mark->setData(markerKey, true);
    // Takes no mouse buttons, so presses pass to the items beneath the mark.
    mark->setAcceptedMouseButtons(Qt::NoButton);
    document->scene()->addItem(mark);
    marks << mark;
    shownIds << item->id();
}

void RouteView::clear()
{
    // Nothing shown: returns without emitting, so the frequent gesturesInterrupted signals do not
    // blank other status messages.
    if (marks.isEmpty())
        return;
    qDeleteAll(marks);
    marks.clear();
    shownIds.clear();
    Q_EMIT statusMessage(QString(), 0);
}

bool RouteView::eventFilter(QObject *watched, QEvent *event)
{
    // With marks shown, a press on the viewport clears them and still goes on to the scene, so the
    // click acts as well. Escape on either watched object clears them and is consumed. Without
    // marks, every event passes unchanged.
    if (!marks.isEmpty()) {
        if (event->type() == QEvent::MouseButtonPress && watched == view->viewport()) {
            clear();
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            clear();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
