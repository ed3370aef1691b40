#include "components.h"

#include "painting.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

// A grid node: a stack of three server units, seen slightly from above and from the right.
QImage paintGridNode(int size, qreal ratio)
{
    QImage image = canvas(size, ratio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal k = size / 48.0;
    // Grid lines of the 48-pixel design, moved onto pixel centres at any size.
    const auto at = [k](qreal v) { return std::floor(v * k) + 0.5; };
    const qreal x0 = at(6), x1 = at(33), y0 = at(14), y1 = at(43);
    const qreal dx = std::round(8 * k), dy = std::round(7 * k);

    const QPainterPath front = polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    const QPainterPath top = polygon({{x0, y0}, {x0 + dx, y0 - dy}, {x1 + dx, y0 - dy}, {x1, y0}});
    const QPainterPath side = polygon({{x1, y0}, {x1 + dx, y0 - dy}, {x1 + dx, y1 - dy}, {x1, y1}});

    p.setPen(Qt::NoPen);
    p.setBrush(lit(top.boundingRect(), QColor(0xf7, 0xf9, 0xfb), steel.light));
    p.drawPath(top);
    p.setBrush(lit(side.boundingRect(), steel.base, steel.base.darker(135)));
    p.drawPath(side);
    p.setBrush(lit(front.boundingRect(), steel.light, steel.base));
    p.drawPath(front);

    // Three units: a separator line across the front and the side, a highlight under it,
    // a drive slot on the left and two status lights on the right.
    const QColor slot(0x3c, 0x4a, 0x5c);
    for (int unit = 0; unit < 3; ++unit) {
        const qreal uy = at(14 + unit * 29.0 / 3);
        const qreal uh = at(14 + (unit + 1) * 29.0 / 3) - uy;
        if (unit > 0) {
            p.setPen(outline(p, steel.edge));
            p.drawLine(QPointF(x0, uy), QPointF(x1, uy));
            p.drawLine(QPointF(x1, uy), QPointF(x1 + dx, uy - dy));
        }
        p.setPen(QPen(QColor(255, 255, 255, 150), 1));
        p.drawLine(QPointF(x0 + 1, uy + 1), QPointF(x1 - 1, uy + 1));
        const qreal mid = std::floor(uy + uh / 2 + 0.5);
        const qreal slotHeight = std::max<qreal>(1, std::round(2 * k));
        p.setPen(Qt::NoPen);
        p.setBrush(slot);
        const qreal slotLeft = std::round(x0 + 3 * k), slotWidth = std::round(10 * k);
        const qreal slotTop = mid - std::floor(slotHeight / 2 + 0.5);
        p.drawRect(QRectF(slotLeft, slotTop, slotWidth, slotHeight));
        p.setBrush(QColor(255, 255, 255, 110));
        p.drawRect(QRectF(slotLeft, slotTop + slotHeight, slotWidth, 1));
        const qreal r = std::max(1.0, 2 * k);
        p.setBrush(QColor(0x5f, 0xe0, 0x5a));
        p.drawEllipse(QPointF(std::round(29 * k), mid), r, r);
        p.setBrush(QColor(0x4d, 0xa6, 0xff));
        p.drawEllipse(QPointF(std::round(24 * k), mid), r, r);
    }

    p.setBrush(Qt::NoBrush);
    p.setPen(outline(p, steel.edge));
    p.drawPath(front.united(top).united(side).simplified());
    p.drawLine(QPointF(x1, y0), QPointF(x1 + dx, y0 - dy));
    p.drawLine(QPointF(x0, y0), QPointF(x1, y0));
    p.drawLine(QPointF(x1, y0), QPointF(x1, y1));
    return image;
}

QImage tintedRed(const QImage &source, qreal strength)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const auto mix = [](qreal a, qreal b, qreal t) { return a + (b - a) * t; };
    // The picture's cold blue cast fades three times faster than the red comes in: a
    // faint red over grey-blue would read as mauve, over grey it reads as red.
    const qreal fade = std::min<qreal>(1, 3 * strength);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QColor original = QColor::fromRgba(row[x]);
            const qreal grey = 0.299 * original.redF() + 0.587 * original.greenF() + 0.114 * original.blueF();
            // The target is a strong red as bright as the pixel, so outlines stay dark and
            // lit faces stay light; a straight blend toward it keeps every step in between.
            const QColor target = QColor::fromHsvF(0.0, 0.82, std::min(1.0, original.valueF() * 1.02));
            const auto channel = [&](qreal value, qreal goal) {
                return mix(mix(value, grey, fade), goal, strength);
            };
            row[x] = QColor::fromRgbF(channel(original.redF(), target.redF()),
                                      channel(original.greenF(), target.greenF()),
                                      channel(original.blueF(), target.blueF()), original.alphaF())
                         .rgba();
        }
    }
    return image;
}

// A network link: a router, a flat cylinder with four crossing arrows on its top.
QImage paintLink(int size, qreal ratio)
{
    QImage image = canvas(size, ratio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 48.0, size / 48.0);

    const QRectF topOval(4.5, 10.5, 39, 18);
    const qreal depth = 11;
    const QRectF bottomOval = topOval.translated(0, depth);
    QPainterPath body(QPointF(topOval.left(), topOval.center().y()));
    body.lineTo(bottomOval.left(), bottomOval.center().y());
    body.arcTo(bottomOval, 180, 180);
    body.lineTo(topOval.right(), topOval.center().y());
    body.closeSubpath();
    QPainterPath top;
    top.addEllipse(topOval);

    QLinearGradient wall(topOval.left(), 0, topOval.right(), 0);
    wall.setColorAt(0, blue.base);
    wall.setColorAt(0.22, blue.light.darker(108));
    wall.setColorAt(0.6, blue.base);
    wall.setColorAt(1, blue.base.darker(140));
    p.setPen(Qt::NoPen);
    p.setBrush(wall);
    p.drawPath(body);
    p.setBrush(lit(topOval, blue.light, blue.base.lighter(115)));
    p.drawPath(top);

    // The arrows lie on the top face: drawn on a circle, then flattened like the oval.
    const QTransform face = QTransform()
                                .translate(topOval.center().x(), topOval.center().y())
                                .scale(1, topOval.height() / topOval.width());
    const auto arrow = [](bool outward) {
        const qreal inner = 3, outer = 17.5, shaft = 2.2, head = 5.4, headLength = 7;
        if (outward)
            return polygon({{inner, -shaft}, {outer - headLength, -shaft}, {outer - headLength, -head},
                            {outer, 0}, {outer - headLength, head}, {outer - headLength, shaft},
                            {inner, shaft}});
        return polygon({{outer, -shaft}, {inner + headLength, -shaft}, {inner + headLength, -head},
                        {inner, 0}, {inner + headLength, head}, {inner + headLength, shaft},
                        {outer, shaft}});
    };
    for (int quarter = 0; quarter < 4; ++quarter) {
        const QTransform turn = QTransform().rotate(45 + 90 * quarter) * face;
        const QPainterPath shape = turn.map(arrow(quarter % 2 == 0));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1b, 0x46, 0x85, 170));
        p.drawPath(shape.translated(0, 1));
        p.setBrush(Qt::white);
        p.drawPath(shape);
    }

    p.setBrush(Qt::NoBrush);
    p.setPen(outline(p, blue.edge));
    p.drawPath(body.united(top));
    p.drawPath(top);
    return image;
}

qreal loadTint(int step)
{
    // The first step must already be plain to see on a busy drawing, and every later one
    // a little redder still: a cube-root curve jumps to over a third at once, then keeps
    // climbing more and more slowly until the node is fully red.
    return std::pow(qreal(step) / loadSteps, 1.0 / 3);
}
