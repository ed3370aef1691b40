/*
 * Keeps a connection as a chain of child line segments, each starting where the one before it
 * ends, so the end of every segment but the last is an intermediate point and the last segment
 * ends at the destination's anchor. The segments draw themselves; the connection only keeps a
 * painter path rebuilt from them, which gives its bounds and shape. Selection and pins are keyed
 * by the segment that ends at a point, so they follow that point when segments are split, merged
 * or moved. The source's and destination's moved() signals rewrite only the first segment's start
 * and the last segment's end. setSource must come before setDestination when building by hand,
 * while load builds the whole chain at once.
 */
#include "model/connection.h"

#include <algorithm>

#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPainterPathStroker>
#include <QPen>

#include "model/designercomponent.h"
#include "model/elementwriter.h"
#include "model/numbertext.h"

namespace {

// Two points are the same point when both coordinates differ by less than 1e-11.
bool samePoint(const QPointF &a, const QPointF &b)
{
    // The tolerance is absolute, so (1, 2) and (1 + 5e-12, 2) match, at any size of coordinate.
    return qAbs(a.x() - b.x()) < 1e-11 && qAbs(a.y() - b.y()) < 1e-11;
}

// A linear scan, matching by samePoint rather than exact equality.
bool containsPoint(const QList<QPointF> &points, const QPointF &point)
{
    return std::any_of(points.cbegin(), points.cend(),
                       [&point](const QPointF &p) { return samePoint(p, point); });
}

// The two ends move independently; moveBy passes a zero offset for an end that stays put.
void translateLine(QGraphicsLineItem *segment, const QPointF &startBy, const QPointF &endBy)
{
    const QLineF line = segment->line();
    segment->setLine(QLineF(line.p1() + startBy, line.p2() + endBy));
}

// A segment of the polyline. Its bounding rectangle is the line's, widened by the pen width on
// every side, which holds the stroke with its round caps. QGraphicsLineItem strokes the whole
// outline for each call, and the scene's index asks for the rectangle of every segment it files
// or removes.
class Segment : public QGraphicsLineItem
{
public:
    using QGraphicsLineItem::QGraphicsLineItem;

    QRectF boundingRect() const override
    {
        // For a line from (0, 0) to (10, 0) and a pen 1.5 wide this gives (-1.5, -1.5) to (11.5,
        // 1.5).
        const qreal width = pen().widthF();
        const QLineF segment = line();
        // Normalizing first keeps the width and height positive for lines drawn leftwards or
        // upwards.
        return QRectF(segment.p1(), segment.p2()).normalized().adjusted(-width, -width, width, width);
    }

    // The line one unit wide, whatever the pen: clicks and the rubber band find a segment
    // where they always did, however wide it is drawn.
    QPainterPath shape() const override
    {
        QPainterPath path;
        path.moveTo(line().p1());
        path.lineTo(line().p2());
        QPainterPathStroker stroker;
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setWidth(1);
        QPainterPath outline = stroker.createStroke(path);
        outline.addPath(path);
        return outline;
    }
};

} // namespace

Connection::Connection(QGraphicsScene *scene, int id)
    : DesignerItem(scene, id)
{
    // Connections lie under the components, which sit at z 10000.
    setZValue(0);
}

// The segments and markers are child items and go with the connection.
Connection::~Connection() = default;

QGraphicsLineItem *Connection::newSegment()
{
    // As a child item the segment is deleted with the connection.
    auto *segment = new Segment(this);
    segment->setPen(pen());
    return segment;
}

QPointF Connection::anchor(const DesignerComponent *component)
{
    // The middle of the picture: the note under the name (Show Parameters) does not count.
    const int width = int(component->layoutWidth());
    // Both halves are truncated to whole units: a layout width of 45.7 gives 45 / 2 = 22, an icon
    // height of 33 gives 16.
    return QPointF(component->pos().x() + width / 2, component->pos().y() + component->iconHeight() / 2);
}

void Connection::setSource(DesignerComponent *component)
{
    // A null component is ignored, and the former source stays.
    if (!component)
        return;
    // The old source is disconnected only when it differs, and UniqueConnection stops a repeated
    // call with the same component from connecting twice.
    if (src && src != component)
        disconnect(src, &DesignerComponent::moved, this, &Connection::sourceMoved);
    src = component;
    connect(component, &DesignerComponent::moved, this, &Connection::sourceMoved, Qt::UniqueConnection);
    // The first end given creates the only segment; sourceMoved then sets its start.
    if (segmentList.isEmpty())
        segmentList.append(newSegment());
    sourceMoved();
}

void Connection::setDestination(DesignerComponent *component)
{
    if (!component)
        return;
    if (dst && dst != component)
        disconnect(dst, &DesignerComponent::moved, this, &Connection::destinationMoved);
    dst = component;
    connect(component, &DesignerComponent::moved, this, &Connection::destinationMoved, Qt::UniqueConnection);
    if (segmentList.isEmpty())
        segmentList.append(newSegment()); // left unpositioned: callers set the source first
    else
        destinationMoved();
}

void Connection::sourceMoved()
{
    // Without segments or a source only the markers are brought up to date.
    if (!segmentList.isEmpty() && src) {
        QGraphicsLineItem *first = segmentList.first();
        // Only the start moves; the segment's end, an intermediate point or the destination
        // anchor, stays.
        first->setLine(QLineF(anchor(src), first->line().p2()));
        rebuildPath();
    }
    // Drops the markers of an unselected connection, adds missing ones to a selected one.
    showSelectionMarkers(isSelected());
}

void Connection::destinationMoved()
{
    if (!segmentList.isEmpty() && dst) {
        QGraphicsLineItem *last = segmentList.last();
        last->setLine(QLineF(last->line().p1(), anchor(dst)));
        rebuildPath();
    }
    showSelectionMarkers(isSelected());
}

void Connection::setLooseEnd(const QPointF &point)
{
    if (!src || segmentList.isEmpty())
        return;
    QGraphicsLineItem *first = segmentList.first();
    first->setLine(QLineF(anchor(src), point));
    rebuildPath();
    // The first segment is shown, whatever its visibility was.
    first->setVisible(true);
}

void Connection::rebuildPath()
{
    // Called before the path changes, so the scene still sees the old bounds while it updates its
    // index.
    prepareGeometryChange();
    path = QPainterPath();
    // Each segment begins its own subpath, so the path is a set of separate lines.
    for (QGraphicsLineItem *segment : std::as_const(segmentList)) {
        const QLineF line = segment->line();
        path.moveTo(line.p1());
        path.lineTo(line.p2());
    }
}

QRectF Connection::boundingRect() const
{
    return path.boundingRect();
}

QPainterPath Connection::shape() const
{
    return path;
}

QPen Connection::pen()
{
    // Dark slate grey, one and a half pixels at any zoom: it reads on white and under the
    // pictures' colours, and stays lighter than the black of the texts.
    QPen pen(QColor(47, 79, 79), 1.5);
    // A cosmetic pen keeps its width in device pixels whatever the view's scale.
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void Connection::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
    // The segments are child items and draw themselves, each once.
}

QList<QPointF> Connection::points() const
{
    QList<QPointF> result;
    // The ends of all segments but the last: one segment gives an empty list, and so does none.
    for (qsizetype i = 0; i + 1 < segmentList.size(); ++i)
        result.append(segmentList.at(i)->line().p2());
    return result;
}

void Connection::setPoints(const QList<QPointF> &newPoints)
{
    if (segmentList.isEmpty())
        return;
    // Every marker goes, since the segments they belong to are rebuilt.
    for (QGraphicsRectItem *marker : std::as_const(selection))
        deleteMarker(marker);
    selection.clear();
    pinned.clear();
    // The outer ends are kept as they are, not recomputed from the anchors.
    const QPointF start = segmentList.first()->line().p1();
    const QPointF end = segmentList.last()->line().p2();
    const bool visible = segmentList.first()->isVisible();
    // The first segment is reused. With points {a, b} the chain becomes start→a, a→b and b→end,
    // three segments in all.
    while (segmentList.size() > 1)
        delete segmentList.takeLast();
    QGraphicsLineItem *segment = segmentList.first();
    QPointF from = start;
    for (const QPointF &point : newPoints) {
        segment->setLine(QLineF(from, point));
        segment = newSegment();
        // New segments take the first one's visibility, so a hidden chain stays hidden.
        segment->setVisible(visible);
        segmentList.append(segment);
        from = point;
    }
    // The last segment, or the sole one when no points are given, runs to the kept end.
    segment->setLine(QLineF(from, end));
    rebuildPath();
    showSelectionMarkers(isSelected());
}

QList<QPointF> Connection::selectedPoints() const
{
    QList<QPointF> result;
    // The map is ordered by segment pointer, so this order has nothing to do with the polyline.
    for (auto it = selection.cbegin(); it != selection.cend(); ++it)
        result.append(it.key()->line().p2());
    return result;
}

QList<QPointF> Connection::unselectedPoints() const
{
    // A point that matches a selected one within the tolerance is left out, even when a different
    // segment ends there.
    const QList<QPointF> selected = selectedPoints();
    QList<QPointF> result;
    for (const QPointF &point : points()) {
        if (!containsPoint(selected, point))
            result.append(point);
    }
    return result;
}

QList<QPointF> Connection::movablePoints() const
{
    QList<QPointF> result;
    for (qsizetype i = 0; i + 1 < segmentList.size(); ++i) {
        if (!pinned.contains(segmentList.at(i)))
            result.append(segmentList.at(i)->line().p2());
    }
    return result;
}

bool Connection::isPointSelected(const QPointF &point) const
{
    return containsPoint(selectedPoints(), point);
}

bool Connection::markerContains(const QPointF &point) const
{
    for (QGraphicsRectItem *marker : selection) {
        if (marker && marker->rect().contains(point))
            return true;
    }
    return false;
}

QGraphicsLineItem *Connection::segmentEndingAt(const QPointF &point, bool includeLast) const
{
    // The last segment ends at the destination anchor: selectPoint leaves it out so the anchor can
    // never be selected, deselectPoint takes it in.
    const qsizetype count = includeLast ? segmentList.size() : segmentList.size() - 1;
    for (qsizetype i = 0; i < count; ++i) {
        if (samePoint(segmentList.at(i)->line().p2(), point))
            return segmentList.at(i);
    }
    return nullptr;
}

bool Connection::findPoint(const QPointF &p, QPointF *found, bool remove, QPointF *middle)
{
    for (qsizetype i = 0; i + 1 < segmentList.size(); ++i) {
        QGraphicsLineItem *segment = segmentList.at(i);
        const QPointF end = segment->line().p2();
        // For a point at (10, 10) and p at (13, 12) the distance is about 3.6, so it matches.
        if (QLineF(end, p).length() > 4)
            continue;
        if (found)
            *found = end;
        if (remove) {
            // The matched segment absorbs the next one and keeps its own selection and pin.
            QGraphicsLineItem *next = segmentList.takeAt(i + 1);
            segment->setLine(QLineF(segment->line().p1(), next->line().p2()));
            if (middle)
                *middle = segment->line().pointAt(0.5);
            deleteMarker(selection.take(next));
            pinned.removeAll(next);
            delete next;
            rebuildPath();
        }
        return true;
    }
    return false;
}

bool Connection::removePoint(const QPointF &p, QPointF *middle)
{
    QPointF found;
    // The found point is not needed; only the removal and the middle are.
    return findPoint(p, &found, true, middle);
}

void Connection::pinPoints(const QList<QPointF> &points)
{
    pinWhereListed(points, true);
}

void Connection::setMovablePoints(const QList<QPointF> &points)
{
    pinWhereListed(points, false);
}

void Connection::pinWhereListed(const QList<QPointF> &points, bool listed)
{
    // Cleared first, so every point not chosen by the rule ends up unpinned.
    pinned.clear();
    for (qsizetype i = 0; i + 1 < segmentList.size(); ++i) {
        if (containsPoint(points, segmentList.at(i)->line().p2()) == listed)
            pinned.append(segmentList.at(i));
    }
}

void Connection::selectPoint(const QPointF &point)
{
    // The connection counts as selected even when no intermediate point matches.
    selectedFlag = true;
    QGraphicsLineItem *segment = segmentEndingAt(point, false);
    // The marker is left null here and created by showSelectionMarkers, which fills every null
    // entry.
    if (segment && !selection.contains(segment)) {
        selection.insert(segment, nullptr);
        showSelectionMarkers(true);
    }
}

void Connection::deselectPoint(const QPointF &point)
{
    QGraphicsLineItem *segment = segmentEndingAt(point, true);
    if (segment && selection.contains(segment))
        deleteMarker(selection.take(segment));
    // Deselecting the last selected point deselects the whole connection, which removes all
    // markers.
    if (!selection.isEmpty())
        showSelectionMarkers(true);
    else
        setSelected(false, QRectF());
}

void Connection::selectPoints(const QList<QPointF> &points)
{
    for (const QPointF &point : points)
        selectPoint(point);
    // selectPoint has already set the flag for a non-empty list, so this branch only fires for an
    // empty one and then removes every marker.
    const bool on = !points.isEmpty();
    if (on != selectedFlag) {
        selectedFlag = on;
        showSelectionMarkers(on);
    }
}

void Connection::splitSegment(QGraphicsLineItem *segment, const QPointF &p)
{
    // indexOf gives -1 for a segment of another connection.
    const qsizetype index = segmentList.indexOf(segment);
    if (index < 0)
        return;
    const QLineF old = segment->line();
    segment->setLine(QLineF(old.p1(), p));
    QGraphicsLineItem *added = newSegment();
    segmentList.insert(index + 1, added);
    added->setLine(QLineF(p, old.p2()));
    // The new half takes the connection's visibility, not the split segment's.
    added->setVisible(isVisible());
    rebuildPath();
}

void Connection::addPoint(const QPointF &p, const QPointF &to)
{
    if (!scene())
        return;
    QGraphicsLineItem *target = nullptr;
    // Items come topmost first, so the first of this connection's segments under p is split.
    // Segment keeps QGraphicsLineItem's type, so the cast finds it.
    const QList<QGraphicsItem *> hits = scene()->items(p);
    for (QGraphicsItem *item : hits) {
        auto *line = qgraphicsitem_cast<QGraphicsLineItem *>(item);
        if (line && hasSegment(line)) {
            target = line;
            break;
        }
    }
    if (!target)
        return;
    splitSegment(target, p);
    // A target of (0, 0) counts as no move.
    if (to.isNull())
        return;
    // Only the new point moves, whatever was pinned before.
    const QList<QGraphicsLineItem *> savedPins = pinned;
    setMovablePoints({p});
    // With only p movable, the offset to − p lands it on the target: p (10, 10) and to (30, 5)
    // give (20, −5).
    moveBy(to.x() - p.x(), to.y() - p.y());
    pinned = savedPins;
}

void Connection::setSelected(bool on, const QRectF &area)
{
    if (on) {
        // A null area selects every point; points outside a given area are not deselected.
        for (const QPointF &point : points()) {
            if (area.isNull() || area.contains(point))
                selectPoint(point);
        }
    }
    if (on != selectedFlag) {
        selectedFlag = on;
        showSelectionMarkers(on);
    }
}

void Connection::moveBy(qreal dx, qreal dy)
{
    // A straight connection has no intermediate point to move; only its middle marker is
    // recentred.
    if (segmentList.size() == 1) {
        if (isSelected())
            showSelectionMarkers(true);
        return;
    }
    // Every unpinned intermediate point moves with both segments that meet there; the outer
    // ends follow the components instead.
    const QPointF delta(dx, dy);
    // Tells whether the previous segment's end moved, so that this segment's start follows it.
    bool previousEndMoved = false;
    for (qsizetype i = 0; i < segmentList.size(); ++i) {
        QGraphicsLineItem *segment = segmentList.at(i);
        const QPointF startBy = previousEndMoved ? delta : QPointF();
        const bool last = i + 1 == segmentList.size();
        // With three segments and the middle one pinned, the first segment's end moves, the
        // second's start moves but not its end, and the third stays as it was.
        if (last || pinned.contains(segment)) {
            if (previousEndMoved)
                translateLine(segment, startBy, QPointF());
            previousEndMoved = false;
            continue;
        }
        translateLine(segment, startBy, delta);
        // The marker of a selected point moves with it; the map may hold a null marker.
        if (QGraphicsRectItem *marker = selection.value(segment))
            marker->setRect(marker->rect().translated(delta));
        previousEndMoved = true;
    }
    rebuildPath();
}

void Connection::showSelectionMarkers(bool on)
{
    if (!on) {
        for (QGraphicsRectItem *marker : std::as_const(selection))
            deleteMarker(marker);
        selection.clear();
        return;
    }
    if (segmentList.size() == 1) {
        // The marker of a straight connection sits at its middle, wherever the ends went.
        QGraphicsLineItem *segment = segmentList.first();
        const QLineF line = segment->line();
        // The corner is the midpoint less 1.5 on each axis: a line from (0, 0) to (10, 20) gives
        // (3.5, 8.5).
        const QPointF corner((line.x1() + line.x2() - 3) / 2, (line.y1() + line.y2() - 3) / 2);
        // An existing marker only moves and keeps its size; otherwise the segment enters the
        // selection with a new marker.
        if (QGraphicsRectItem *marker = selection.value(segment))
            marker->setRect(QRectF(corner, marker->rect().size()));
        else
            selection.insert(segment, createMarker(this, corner));
        return;
    }
    // Only missing markers are made; existing ones were already moved by moveBy. Each corner sits
    // one unit up and left of the point.
    for (auto it = selection.begin(); it != selection.end(); ++it) {
        if (!it.value())
            it.value() = createMarker(this, it.key()->line().p2() - QPointF(1, 1));
    }
}

Connection *Connection::copy(DesignerComponent *source, DesignerComponent *destination, bool pinUnselected)
{
    // The copy lives in the same scene under the same id.
    auto *result = new Connection(scene(), id());
    for (QGraphicsLineItem *segment : std::as_const(segmentList)) {
        // The segments are copied first, so setSource and setDestination find them and only move
        // the outer ends to the new components' anchors.
        QGraphicsLineItem *copied = result->newSegment();
        result->segmentList.append(copied);
        copied->setLine(segment->line());
        copied->setVisible(segment->isVisible());
    }
    result->setZValue(zValue());
    result->setSource(source);
    result->setDestination(destination);
    result->rebuildPath();
    // The pins come from this connection's selection, since the copy has none.
    if (pinUnselected)
        result->pinPoints(unselectedPoints());
    result->setVisible(isVisible());
    return result;
}

DesignerItem *Connection::clone()
{
    // The clones of the ends are taken to be components.
    auto *sourceClone = src ? static_cast<DesignerComponent *>(src->clone()) : nullptr;
    auto *destinationClone = dst ? static_cast<DesignerComponent *>(dst->clone()) : nullptr;
    // Pinning the unselected points makes a drag move only the selected ones.
    return copy(sourceClone, destinationClone, true);
}

bool Connection::load(DesignerComponent *source, DesignerComponent *destination, const QList<QPointF> &points)
{
    // Segments already present mean the connection is built, and load refuses.
    if (!source || !destination || !segmentList.isEmpty())
        return false;
    // A new connection is connected to each end once: a unique connection would search every
    // connection the end already has, and a link may end a great many.
    src = source;
    connect(source, &DesignerComponent::moved, this, &Connection::sourceMoved);
    dst = destination;
    connect(destination, &DesignerComponent::moved, this, &Connection::destinationMoved);
    segmentList.reserve(points.size() + 1);
    // The points are used as given, in the connection's coordinates, between the two anchors.
    QPointF from = anchor(source);
    for (const QPointF &point : points) {
        QGraphicsLineItem *segment = newSegment();
        segment->setLine(QLineF(from, point));
        segmentList.append(segment);
        from = point;
    }
    QGraphicsLineItem *last = newSegment();
    last->setLine(QLineF(from, anchor(destination)));
    segmentList.append(last);
    rebuildPath();
    return true;
}

void Connection::write(ElementWriter &writer) const
{
    // A connection whose ends did not both resolve on loading has no names to write: it is
    // left out of the document.
    if (!src || !dst)
        return;
    // Written as source and destination elements carrying the names, then a points element with
    // one point per intermediate point, left out when there are none.
    writer.startElement(typeName());
    writer.startElement(QStringLiteral("source"));
    writer.attribute(QStringLiteral("name"), src->name());
    writer.endElement();
    writer.startElement(QStringLiteral("destination"));
    writer.attribute(QStringLiteral("name"), dst->name());
    writer.endElement();
    const QList<QPointF> intermediate = points();
    if (!intermediate.isEmpty()) {
        writer.startElement(QStringLiteral("points"));
        for (const QPointF &p : intermediate) {
            writer.startElement(QStringLiteral("point"));
            // Each coordinate is written with numberText.
            writer.attribute(QStringLiteral("x"), numberText(p.x()));
            writer.attribute(QStringLiteral("y"), numberText(p.y()));
            writer.endElement();
        }
        writer.endElement();
    }
    writer.endElement();
}
