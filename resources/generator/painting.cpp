/*
 * Makes the transparent canvases every picture is painted on and the shared style helpers.
 * fillOutlined combines the one-pixel outline pen with the top-left lit gradient, and smallNetwork
 * builds on it with sheet and circle. The path builders return shapes that other code fills,
 * outlines or widens with thick.
 */
#include "painting.h"

#include <QPainterPathStroker>

QImage canvas(int size, qreal ratio)
{
    // Rounded pixel count: size 22 at ratio 2 gives a 44-pixel square, and the device pixel ratio
    // keeps the painter's coordinates at 0 to 22.
    const int pixels = qRound(size * ratio);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage's pixels are uninitialised, so it is cleared to transparent before anything is
    // drawn.
    image.fill(Qt::transparent);
    return image;
}

QImage paintIcon(int size, qreal ratio, const std::function<void(QPainter &)> &draw)
{
    QImage image = canvas(size, ratio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return image;
}

QPen outline(const QPainter &p, const QColor &color)
{
    // A cosmetic pen is measured in device pixels, so it is widened by the canvas's ratio.
    QPen pen(color, p.device()->devicePixelRatioF());
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

QLinearGradient lit(const QRectF &box, const QColor &light, const QColor &base)
{
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, light);
    gradient.setColorAt(0.65, base);
    // Beyond 0.65 the body shade darkens slightly, with darker(108) dividing its value by 1.08, so
    // the bottom-right corner reads as shadow.
    gradient.setColorAt(1, base.darker(108));
    return gradient;
}

void fillOutlined(QPainter &p, const QPainterPath &shape, const Tone &tone)
{
    p.setPen(outline(p, tone.edge));
    p.setBrush(lit(shape.boundingRect(), tone.light, tone.base));
    p.drawPath(shape);
}

void innerHighlight(QPainter &p, const QPainterPath &shape, int alpha)
{
    // The clip and translation are undone by restore, so later drawing by the caller is neither
    // clipped nor shifted.
    p.save();
    p.setClipPath(shape);
    // The outline moved one pixel down and right, clipped to the shape, shows only along
    // the top and left edges.
    p.translate(1, 1);
    p.setPen(QPen(QColor(255, 255, 255, alpha), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    p.restore();
}

void smallNetwork(QPainter &p, QPointF hub, qreal hubRadius, std::initializer_list<QRectF> nodes)
{
    // Lines are drawn before the boxes and the hub, so their ends are hidden under those shapes.
    p.setPen(QPen(steel.edge, 1));
    for (const QRectF &node : nodes)
        p.drawLine(hub, node.center());
    for (const QRectF &node : nodes)
        fillOutlined(p, sheet(node), steel);
    fillOutlined(p, circle(hub, hubRadius), blue);
}

QPainterPath thick(const QPainterPath &centre, qreal width, Qt::PenCapStyle cap)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // simplified merges overlapping stroke pieces, so an outline drawn around the result shows no
    // inner seams.
    return stroker.createStroke(centre).simplified();
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QVector<QPointF>(points)));
    path.closeSubpath();
    return path;
}

QPainterPath line(QPointF from, QPointF to)
{
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    // Unlike polygon, the path is left open, so thick strokes only its segments and adds no
    // closing edge.
    path.addPolygon(QPolygonF(QVector<QPointF>(points)));
    return path;
}

QPainterPath circle(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath sheet(const QRectF &rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}
