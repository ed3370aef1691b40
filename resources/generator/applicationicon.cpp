#include "applicationicon.h"

#include "painting.h"

#include <vector>

QImage paintApplicationIcon(int size)
{
    QImage image = canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Designed on a 32 x 32 grid; outlines stay one device pixel wide at every size.
    p.scale(size / 32.0, size / 32.0);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);
    fillOutlined(p, tile, blue);
    innerHighlight(p, tile, 110);

    // Node boxes centred on whole x and half y coordinates keep their edges sharp.
    const QPointF hub(16, 16);
    const std::vector<QPointF> nodes{{8, 8.5}, {24, 8.5}, {16, 24.5}};
    p.setPen(QPen(Qt::white, 1.6));
    for (const QPointF &node : nodes)
        p.drawLine(hub, node);
    for (const QPointF &node : nodes) {
        QPainterPath box;
        box.addRoundedRect(QRectF(node.x() - 3.5, node.y() - 3, 7, 6), 1, 1);
        fillOutlined(p, box, paper);
        p.setPen(QPen(steel.base, 1));
        p.drawLine(QPointF(node.x() - 1.5, node.y() + 1), QPointF(node.x() + 1.5, node.y() + 1));
    }
    fillOutlined(p, circle(hub, 3.5), green);
    innerHighlight(p, circle(hub, 3.5), 140);
    return image;
}
