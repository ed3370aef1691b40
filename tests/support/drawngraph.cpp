/*
 * Sorts the items of a graph view's scene into curves, axis items and legend items, and checks
 * that no position or shape in the drawing holds an infinite or NaN coordinate. The constructor
 * reads the scene once, so a DrawnGraph reflects the layout as it stood when it was built.
 * showLaidOut is meant to run first, so that the layout has filled the drawing area.
 */
#include "support/drawngraph.h"

#include <QGraphicsItemGroup>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "graphs/simulationgraphicview.h"

namespace {

bool finite(const QPointF &p)
{
    // Returns false for NaN as well as for infinity.
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

bool finite(const QRectF &r)
{
    return finite(r.topLeft()) && finite(r.bottomRight());
}

} // namespace

DrawnGraph::DrawnGraph(SimulationGraphicView &view)
    : scene(sceneOf(view))
{
    // Curves are found through their group: any path item yields the group, and the group's
    // children are then read in the group's own order rather than the stacking order that
    // scene->items() returns.
    QGraphicsItemGroup *curvesGroup = nullptr;
    const auto items = scene->items();
    for (QGraphicsItem *item : items) {
        const bool legend = !item->toolTip().isEmpty();
        if (auto *path = qgraphicsitem_cast<QGraphicsPathItem *>(item)) {
            curvesGroup = path->group();
        } else if (auto *line = qgraphicsitem_cast<QGraphicsLineItem *>(item)) {
            (legend ? legendLines : axisLines).append(line);
        } else if (auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item)) {
            (legend ? legendTexts : axisTexts).append(text);
        }
    }
    if (curvesGroup) {
        const auto children = curvesGroup->childItems();
        for (QGraphicsItem *child : children) {
            if (auto *path = qgraphicsitem_cast<QGraphicsPathItem *>(child))
                curves.append(path);
        }
    }
    // Legend entries are put in order by their y coordinate, so the first entry of each list is
    // the topmost.
    std::sort(legendLines.begin(), legendLines.end(), [](auto *a, auto *b) {
        return a->line().y1() < b->line().y1();
    });
    std::sort(legendTexts.begin(), legendTexts.end(), [](auto *a, auto *b) {
        return a->pos().y() < b->pos().y();
    });
}

QGraphicsTextItem *DrawnGraph::axisText(const QString &text) const
{
    QGraphicsTextItem *found = nullptr;
    for (QGraphicsTextItem *item : axisTexts) {
        if (item->toPlainText() != text)
            continue;
        // A second match returns null, so a test cannot pass by finding the wrong one of two equal
        // labels.
        if (found)
            return nullptr;
        found = item;
    }
    return found;
}

bool DrawnGraph::allFinite() const
{
    // Checks every item in the scene, including children of groups, and then the scene rectangle
    // itself.
    const auto items = scene->items();
    for (QGraphicsItem *item : items) {
        if (!finite(item->pos()) || !finite(item->sceneBoundingRect()))
            return false;
        if (auto *line = qgraphicsitem_cast<QGraphicsLineItem *>(item)) {
            if (!finite(line->line().p1()) || !finite(line->line().p2()))
                return false;
        }
        if (auto *path = qgraphicsitem_cast<QGraphicsPathItem *>(item)) {
            const QPainterPath p = path->path();
            for (int i = 0; i < p.elementCount(); ++i) {
                if (!finite(QPointF(p.elementAt(i))))
                    return false;
            }
        }
    }
    return finite(scene->sceneRect());
}

QGraphicsScene *sceneOf(SimulationGraphicView &view)
{
    // The form must contain a QGraphicsView named graphicsView.
    return view.findChild<QGraphicsView *>(QStringLiteral("graphicsView"))->scene();
}

QRectF drawingAreaFor(const QSize &size)
{
    // For example, a 400 by 300 widget gives a rectangle starting at x -20 and y 0, 375 wide and
    // 195 high.
    return QRectF(-20, 0, size.width() - 25, size.height() - 105);
}

bool showLaidOut(SimulationGraphicView &view, const QSize &size)
{
    view.resize(size);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return false;
    QGraphicsScene *scene = sceneOf(view);
    // qWaitFor polls until its default timeout and returns false if the scene never reaches this
    // size's drawing area with items in it.
    return QTest::qWaitFor([&] {
        return scene->sceneRect() == drawingAreaFor(size) && !scene->items().isEmpty();
    });
}
