#include "toolicons.h"

#include "painting.h"

#include <cmath>

namespace {

// The front of a server unit with two drive slots.
void serverFront(QPainter &p, const QRectF &box)
{
    fillOutlined(p, sheet(box), steel);
    innerHighlight(p, sheet(box), 150);
    p.setPen(Qt::NoPen);
    p.setBrush(steel.edge);
    for (qreal y : {box.top() + 3, box.top() + 7})
        p.drawRect(QRectF(box.left() + 2.5, y, 5, 1.5));
}

// A green plus at a corner: one more of what is drawn under it.
void plusBadge(QPainter &p, QPointF centre)
{
    const QPainterPath plus = sheet(QRectF(centre.x() - 3.5, centre.y() - 1, 7, 2))
                                  .united(sheet(QRectF(centre.x() - 1, centre.y() - 3.5, 2, 7)));
    fillOutlined(p, plus.simplified(), green);
}

void paintDuplicate(QPainter &p)
{
    serverFront(p, QRectF(2.5, 6.5, 11, 11));
    serverFront(p, QRectF(7.5, 9.5, 11, 11));
    plusBadge(p, QPointF(17, 5));
}

// Run one step: the run triangle against a bar.
void paintStep(QPainter &p)
{
    const QPainterPath triangle = polygon({{3.5, 3.5}, {13.5, 11}, {3.5, 18.5}});
    fillOutlined(p, triangle, green);
    innerHighlight(p, triangle, 110);
    QPainterPath bar;
    bar.addRoundedRect(QRectF(14.5, 3.5, 4, 15), 1, 1);
    fillOutlined(p, bar, blue);
    innerHighlight(p, bar, 110);
}

// A speedometer: a dial from green through amber to red, the needle in the fast half.
void paintRunSpeed(QPainter &p)
{
    const QPointF centre(11, 14.5);
    const qreal radius = 9.5;
    QPainterPath dial(centre);
    dial.arcTo(QRectF(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)), 0, 180);
    dial.closeSubpath();
    dial.addRect(QRectF(centre.x() - radius, centre.y(), 2 * radius, 3));
    dial = dial.simplified();
    fillOutlined(p, dial, paper);
    const QRectF scale(centre - QPointF(7, 7), QSizeF(14, 14));
    const std::initializer_list<std::pair<int, QColor>> sectors{
        {180, green.base}, {120, amber.base}, {60, red.base}};
    for (const auto &[start, colour] : sectors) {
        p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::FlatCap));
        p.drawArc(scale, (start - 56) * 16, 52 * 16);
    }
    const qreal angle = qDegreesToRadians(40.0);
    const QPointF tip = centre + QPointF(std::cos(angle), -std::sin(angle)) * 7.5;
    fillOutlined(p, thick(line(centre, tip), 1.8, Qt::RoundCap), graphite);
    fillOutlined(p, circle(centre, 1.8), steel);
}

// The network that is checked, and a green tick over it.
void paintCheckNetwork(QPainter &p)
{
    const QPointF hub(8, 12);
    p.setPen(QPen(steel.edge, 1));
    p.drawLine(hub, QPointF(14, 12));
    smallNetwork(p, hub, 2.5, {{2.5, 3.5, 4, 4}, {2.5, 16.5, 4, 4}});
    const QPainterPath tick = thick(polyline({{10, 12}, {14, 16.5}, {20.5, 5}}), 3.2, Qt::RoundCap);
    fillOutlined(p, tick, green);
}

// A series of runs, one per value of a parameter: a run triangle before each result bar.
void paintRunSweep(QPainter &p)
{
    const qreal lengths[] = {5, 10, 7};
    for (int run = 0; run < 3; ++run) {
        const qreal y = 1.5 + 7 * run;
        fillOutlined(p, polygon({{2.5, y}, {8, y + 2.5}, {2.5, y + 5}}), green);
        fillOutlined(p, sheet(QRectF(10.5, y + 1, lengths[run], 3)), blue);
    }
}

// A white "i" on a blue disc.
void paintAbout(QPainter &p)
{
    const QPainterPath badge = circle({11, 11}, 9.5);
    fillOutlined(p, badge, blue);
    innerHighlight(p, badge, 110);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(11, 6.5), 1.7, 1.7);
    p.drawRoundedRect(QRectF(9.5, 9, 3, 8), 0.6, 0.6);
    p.drawRect(QRectF(8, 15.5, 6, 1.5));
}

// A keyboard: light keys on a dark case, a space bar on the bottom row.
void paintShortcuts(QPainter &p)
{
    QPainterPath keyboard;
    keyboard.addRoundedRect(QRectF(0.5, 5.5, 21, 12), 1.5, 1.5);
    fillOutlined(p, keyboard, Tone{steel.base, steel.edge.lighter(140), steel.edge});
    p.setPen(Qt::NoPen);
    p.setBrush(paper.light);
    for (int row = 0; row < 2; ++row)
        for (int key = 0; key < 6; ++key)
            p.drawRect(QRectF(2 + 3 * key + row, 7 + 3 * row, 2, 2));
    p.drawRect(QRectF(5, 13, 12, 2));
}

// An open book.
void paintUserGuide(QPainter &p)
{
    const QPainterPath cover = polygon({{11, 6}, {1.5, 4}, {1.5, 18}, {11, 20}, {20.5, 18}, {20.5, 4}});
    fillOutlined(p, cover, blue);
    for (qreal side : {-1.0, 1.0}) {
        const QPainterPath page = polygon({{11, 6}, {11 + side * 8.5, 3}, {11 + side * 8.5, 16}, {11, 18.5}});
        fillOutlined(p, page, paper);
        p.setPen(QPen(steel.base, 1));
        for (qreal y : {7.0, 9.5, 12.0})
            p.drawLine(QPointF(11 + side * 2.5, y + 0.5), QPointF(11 + side * 7, y - 1));
    }
}

// A document with a clock over its corner.
void paintRecentFiles(QPainter &p)
{
    const QPainterPath page = polygon({{3.5, 1.5}, {12.5, 1.5}, {16.5, 5.5}, {16.5, 19.5}, {3.5, 19.5}});
    fillOutlined(p, page, paper);
    fillOutlined(p, polygon({{12.5, 1.5}, {12.5, 5.5}, {16.5, 5.5}}), paper);
    p.setPen(QPen(steel.base, 1));
    for (qreal y : {6.5, 9.5, 12.5})
        p.drawLine(QPointF(5.5, y), QPointF(y < 8 ? 10.5 : 12.5, y));
    const QPointF centre(15, 15);
    fillOutlined(p, circle(centre, 6), blue);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(circle(centre, 4.3));
    p.setPen(QPen(steel.edge, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, centre + QPointF(0, -3));
    p.drawLine(centre, centre + QPointF(2.4, 0.8));
}

} // namespace

std::vector<std::pair<QString, QImage>> paintToolIcons(qreal ratio)
{
    return {
        {"duplicate-icon.png", paintIcon(22, ratio, paintDuplicate)},
        {"step-icon.png", paintIcon(22, ratio, paintStep)},
        {"run-speed-icon.png", paintIcon(22, ratio, paintRunSpeed)},
        {"check-network-icon.png", paintIcon(22, ratio, paintCheckNetwork)},
        {"run-sweep-icon.png", paintIcon(22, ratio, paintRunSweep)},
        {"about-icon.png", paintIcon(22, ratio, paintAbout)},
        {"shortcuts-icon.png", paintIcon(22, ratio, paintShortcuts)},
        {"user-guide-icon.png", paintIcon(22, ratio, paintUserGuide)},
        {"recent-files-icon.png", paintIcon(22, ratio, paintRecentFiles)},
    };
}
