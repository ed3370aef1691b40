/*
 * Builds a curve's path in data coordinates point by point and maps it to the scene on demand.
 * addPoint breaks the path at undrawable points, with lineOpen as its only state. mappedPath
 * replays the path through a transform, breaking again where mapped points leave the drawable
 * range.
 */
#include "graphs/preparedcurve.h"

#include <QTransform>

#include <cmath>

namespace {

// QPainterPath ignores coordinates at or beyond this magnitude.
constexpr double DrawableLimit = 1e128;

// Radius of the circle that stands for a stretch of one scene point.
constexpr double LonePointRadius = 2.5;

} // namespace

bool PreparedCurve::isDrawable(double coordinate)
{
    return std::isfinite(coordinate) && std::fabs(coordinate) < DrawableLimit;
}

bool PreparedCurve::isDrawable(const QPointF &point)
{
    return isDrawable(point.x()) && isDrawable(point.y());
}

void PreparedCurve::addPoint(const QPointF &point)
{
    points.append(point);
    // The point stays in the table but closes the stretch, so the next drawable point begins with
    // moveTo.
    if (!isDrawable(point)) {
        lineOpen = false;
        return;
    }
    if (lineOpen)
        path.lineTo(point);
    else
        path.moveTo(point);
    lineOpen = true;
}

QPainterPath PreparedCurve::mappedPath(const QTransform &transform) const
{
    QPainterPath mapped;
    QList<QPointF> lonePoints;
    bool open = false;
    bool lone = false;
    QPointF start;
    auto closeStretch = [&] {
        if (open && lone)
            lonePoints.append(start);
        open = false;
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QPointF p = transform.map(QPointF(element.x, element.y));
        if (!isDrawable(p)) {
            closeStretch();
            continue;
        }
        // A lineTo after a gap has no open stretch to continue, so it starts a new one.
        if (element.isMoveTo() || !open) {
            closeStretch();
            mapped.moveTo(p);
            start = p;
            open = true;
            lone = true;
        } else {
            mapped.lineTo(p);
            // Example: a stretch of (3,4) then (3,4) stays lone and gets a circle; any other point
            // makes it a visible line.
            if (p != start)
                lone = false;
        }
    }
    closeStretch();
    for (const QPointF &p : lonePoints)
        mapped.addEllipse(p, LonePointRadius, LonePointRadius);
    return mapped;
}
