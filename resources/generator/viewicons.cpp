#include "viewicons.h"

#include "painting.h"

#include <tuple>

namespace {

const QPointF lensCentre(9, 9);

// A magnifying glass: a steel rim round a pale glass, the handle toward the bottom right.
// `mark` is drawn on the glass from rectangles on whole pixels, which stay sharp without an
// outline; a glass without a mark shows a glint instead.
void paintMagnifier(QPainter &p, std::initializer_list<QRectF> mark = {})
{
    fillOutlined(p, thick(line({14.5, 14.5}, {19.5, 19.5}), 3.8, Qt::RoundCap), graphite);
    const QPainterPath glass = circle(lensCentre, 5.6);
    p.setPen(Qt::NoPen);
    QLinearGradient pale(lensCentre - QPointF(5, 5), lensCentre + QPointF(5, 5));
    pale.setColorAt(0, Qt::white);
    pale.setColorAt(1, blue.light.lighter(112));
    p.setBrush(pale);
    p.drawPath(glass);
    fillOutlined(p, circle(lensCentre, 7.6).subtracted(glass), steel);
    if (mark.size() == 0) {
        p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(lensCentre - QPointF(3.6, 3.6), QSizeF(7.2, 7.2)), 100 * 16, 70 * 16);
        return;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(blue.edge);
    for (const QRectF &part : mark)
        p.drawRect(part);
}

void paintFind(QPainter &p)
{
    paintMagnifier(p);
}

void paintZoomIn(QPainter &p)
{
    paintMagnifier(p, {{6, 8, 6, 2}, {8, 6, 2, 6}});
}

void paintZoomOut(QPainter &p)
{
    paintMagnifier(p, {{6, 8, 6, 2}});
}

// "1:1" on the glass.
void paintActualSize(QPainter &p)
{
    paintMagnifier(p, {{6, 6, 1, 6}, {5, 7, 1, 1}, {12, 6, 1, 6}, {11, 7, 1, 1}, {9, 7, 1, 1.5}, {9, 10, 1, 1.5}});
}

// A small network inside the four corners of a frame.
void paintFitNetwork(QPainter &p)
{
    QPen corner(blue.base, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(corner);
    p.setBrush(Qt::NoBrush);
    for (const auto &[x, y, dx, dy] : {std::tuple{2, 2, 1, 1}, {20, 2, -1, 1}, {2, 20, 1, -1}, {20, 20, -1, -1}})
        p.drawPolyline(QPolygonF({QPointF(x, y + 4 * dy), QPointF(x, y), QPointF(x + 4 * dx, y)}));
    smallNetwork(p, {11, 14}, 2.3, {{5.5, 6.5, 4, 4}, {12.5, 6.5, 4, 4}});
}

// A picture of a network with an arrow carrying it out to the right.
void paintExportDrawing(QPainter &p)
{
    const QPainterPath frame = sheet(QRectF(1.5, 2.5, 14, 13));
    fillOutlined(p, frame, paper);
    innerHighlight(p, frame, 200);
    smallNetwork(p, {8.5, 11}, 2, {{3.5, 4.5, 3, 3}, {10.5, 4.5, 3, 3}});

    const QPainterPath shaft = thick(line({10, 17}, {16, 17}), 3);
    const QPainterPath head = polygon({{15, 12.5}, {20.5, 17}, {15, 21.5}});
    fillOutlined(p, shaft.united(head).simplified(), green);
}

// Three activities in time: bars over a time axis.
void paintTimeline(QPainter &p)
{
    fillOutlined(p, sheet(QRectF(5.5, 3.5, 9, 4)), blue);
    fillOutlined(p, sheet(QRectF(9.5, 8.5, 10, 4)), green);
    fillOutlined(p, sheet(QRectF(3.5, 13.5, 11, 4)), amber);
    p.setPen(QPen(steel.edge, 1));
    p.drawLine(QPointF(1.5, 1.5), QPointF(1.5, 20.5));
    p.drawLine(QPointF(1.5, 20.5), QPointF(21, 20.5));
    for (qreal x : {6.5, 11.5, 16.5})
        p.drawLine(QPointF(x, 19), QPointF(x, 20.5));
}

} // namespace

std::vector<std::pair<QString, QImage>> paintViewIcons(qreal ratio)
{
    return {
        {"zoom-in-icon.png", paintIcon(22, ratio, paintZoomIn)},
        {"zoom-out-icon.png", paintIcon(22, ratio, paintZoomOut)},
        {"zoom-actual-icon.png", paintIcon(22, ratio, paintActualSize)},
        {"zoom-fit-icon.png", paintIcon(22, ratio, paintFitNetwork)},
        {"find-icon.png", paintIcon(22, ratio, paintFind)},
        {"export-drawing-icon.png", paintIcon(22, ratio, paintExportDrawing)},
        {"timeline-icon.png", paintIcon(22, ratio, paintTimeline)},
    };
}
