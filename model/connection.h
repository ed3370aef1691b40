#pragma once

#include <QList>
#include <QMap>
#include <QPainterPath>
#include <QPen>
#include <QPointer>
#include <QPointF>

#include "model/designeritem.h"

class DesignerComponent;
class QGraphicsLineItem;

// Joins a source and a destination component with a polyline of child line segments. The
// points where consecutive segments meet are the intermediate points the user edits; the two
// outer ends follow the components through their moved() signal.
class Connection : public DesignerItem
{
    Q_OBJECT

public:
    enum { Type = UserType + 2 };

    Connection(QGraphicsScene *scene, int id);
    ~Connection() override;

    int type() const override { return Type; }
    QString typeName() const override { return QStringLiteral("Connection"); }

    // Joins the two ends through the points of a document's element, in time linear in the
    // number of points; false, with nothing changed, unless both ends are given.
    bool load(DesignerComponent *source, DesignerComponent *destination, const QList<QPointF> &points);
    // Nothing for a connection whose ends did not both resolve on loading.
    void write(ElementWriter &writer) const override;
    void setSelected(bool on, const QRectF &area = QRectF()) override;
    // A drag preview joining clones of both ends; the unselected points are pinned.
    DesignerItem *clone() override;
    void moveBy(qreal dx, qreal dy) override;
    void showSelectionMarkers(bool on) override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    void setSource(DesignerComponent *component);
    void setDestination(DesignerComponent *component);
    DesignerComponent *source() const { return src; }
    DesignerComponent *destination() const { return dst; }
    // While a connection is drawn: runs the first segment from the source anchor to the point.
    void setLooseEnd(const QPointF &point);

    // The pen every segment is drawn with.
    static QPen pen();
    // Where a connection meets a component: the middle of its width, half its picture down.
    static QPointF anchor(const DesignerComponent *component);

    const QList<QGraphicsLineItem *> &segments() const { return segmentList; }
    bool hasSegment(QGraphicsLineItem *segment) const { return segmentList.contains(segment); }

    QList<QPointF> points() const;
    // Runs the polyline from the source's anchor through these intermediate points to the
    // destination's, dropping the points it had; the points' selection and pins go with them.
    // Nothing on a connection without segments.
    void setPoints(const QList<QPointF> &points);
    // In the order of the selection map (by segment identity), not along the polyline.
    QList<QPointF> selectedPoints() const;
    QList<QPointF> unselectedPoints() const;
    QList<QPointF> movablePoints() const;
    bool isPointSelected(const QPointF &point) const;
    bool markerContains(const QPointF &point) const;
    // Finds the first intermediate point within 4 units of p; with remove set, merges the two
    // segments that meet there and sets middle to the middle of the merged segment.
    bool findPoint(const QPointF &p, QPointF *found, bool remove = false, QPointF *middle = nullptr);

    void pinPoints(const QList<QPointF> &points);
    void setMovablePoints(const QList<QPointF> &points);
    void selectPoint(const QPointF &point);
    void deselectPoint(const QPointF &point);
    void selectPoints(const QList<QPointF> &points);
    bool removePoint(const QPointF &p, QPointF *middle = nullptr);
    // Nothing unless the segment is one of this connection's.
    void splitSegment(QGraphicsLineItem *segment, const QPointF &p);
    // Splits the segment under p there; unless `to` is (0, 0), then moves the new point to `to`.
    void addPoint(const QPointF &p, const QPointF &to = QPointF());

    // A copy with the same id and segments joining the given ends; the selection is not copied.
    Connection *copy(DesignerComponent *source, DesignerComponent *destination, bool pinUnselected);

public Q_SLOTS:
    void sourceMoved();
    void destinationMoved();

private:
    // A segment in the connection's pen, not yet in the segment list.
    QGraphicsLineItem *newSegment();
    QGraphicsLineItem *segmentEndingAt(const QPointF &point, bool includeLast) const;
    void rebuildPath();
    // Pins exactly the intermediate points that are (listed) or are not (!listed) in points.
    void pinWhereListed(const QList<QPointF> &points, bool listed);

    QList<QGraphicsLineItem *> segmentList;
    QPointer<DesignerComponent> src;
    QPointer<DesignerComponent> dst;
    // Selected intermediate points, each named by the segment that ends there; the marker is
    // null until showSelectionMarkers creates it. Entries travel with their segment's end.
    QMap<QGraphicsLineItem *, QGraphicsRectItem *> selection;
    // Segments whose end point moveBy leaves in place.
    QList<QGraphicsLineItem *> pinned;
    QPainterPath path;
};
