/*
 * Paints the action icons as images from vector paths, each painter drawing in a 16 by 16 space.
 * The painters build shapes with the shared path helpers and fill them with the palette colours.
 * paintActionIcons pairs each file name with the image paintIcon makes at the given ratio.
 */
#include "actionicons.h"

#include "painting.h"

#include <QTransform>

namespace {

void paintStop(QPainter &p)
{
    QPainterPath square;
    // An 11-unit square from 2.5 to 13.5, centred in the 16-unit space.
    square.addRoundedRect(QRectF(2.5, 2.5, 11, 11), 2, 2);
    fillOutlined(p, square, red);
    innerHighlight(p, square, 110);
}

void paintRun(QPainter &p)
{
    // Pointing right, with its apex at (13.5, 8), halfway down.
    const QPainterPath triangle = polygon({{4.5, 2.5}, {13.5, 8}, {4.5, 13.5}});
    fillOutlined(p, triangle, green);
    innerHighlight(p, triangle, 110);
}

void paintPause(QPainter &p)
{
    // Two 4-unit bars at x 3.5 and 9.5 leave a 2-unit gap, from 7.5 to 9.5.
    for (qreal x : {3.5, 9.5}) {
        QPainterPath bar;
        bar.addRoundedRect(QRectF(x, 2.5, 4, 11), 1, 1);
        fillOutlined(p, bar, blue);
        innerHighlight(p, bar, 110);
    }
}

void paintDelete(QPainter &p)
{
    // Both strokes go into one path before thickening, so a single outline goes round the cross.
    QPainterPath cross = line({4.5, 4.5}, {11.5, 11.5});
    cross.addPath(line({11.5, 4.5}, {4.5, 11.5}));
    fillOutlined(p, thick(cross, 3.6, Qt::RoundCap), red);
}

// The undo arrow: a hook that comes back to the left; redo is its mirror image.
QPainterPath undoArrow()
{
    QPainterPath hook(QPointF(5.5, 5.5));
    hook.lineTo(9, 5.5);
    // The rectangle spans x 5.25 to 12.75; from the top (90°), a sweep of -180° turns clockwise to
    // the bottom at y 13.
    hook.arcTo(QRectF(5.25, 5.5, 7.5, 7.5), 90, -180); // down round the right side
    hook.lineTo(5, 13);
    const QPainterPath head = polygon({{1.5, 5.5}, {6.5, 1.0}, {6.5, 10.0}});
    // Uniting and simplifying merges stroke and head into one outline.
    return thick(hook, 2.6).united(head).simplified();
}

void paintUndo(QPainter &p)
{
    fillOutlined(p, undoArrow(), blue);
}

void paintRedo(QPainter &p)
{
    // The transform maps x to 16 - x, so the tip at (1.5, 5.5) goes to (14.5, 5.5).
    const QPainterPath mirrored = QTransform(-1, 0, 0, 1, 16, 0).map(undoArrow());
    fillOutlined(p, mirrored, blue);
}

// A connection being drawn: from a connection end to the arrow at the pointer.
void paintConnection(QPainter &p)
{
    // The shaft ends inside the head, whose tip is (14.5, 1.5). The square drawn after covers the
    // shaft's start.
    const QPainterPath shaft = thick(line({4, 12}, {10.5, 5.5}), 2.2);
    const QPainterPath head = polygon({{14.5, 1.5}, {12.9, 7.7}, {8.3, 3.1}});
    fillOutlined(p, shaft.united(head).simplified(), blue);
    fillOutlined(p, sheet(QRectF(1.5, 10.5, 4, 4)), steel);
}

// The pencil: pointer mode.
void paintPencil(QPainter &p)
{
    // Around the centre, -45° lays the pencil's axis (x from -10 to 10) diagonally: the tip at -10
    // lands near (0.9, 15.1), lower left.
    p.translate(8, 8);
    p.rotate(-45);
    const qreal w = 2.7;
    const QPainterPath wood = polygon({{-10, 0}, {-5.5, -w}, {-5.5, w}});
    const QPainterPath lead = polygon({{-10, 0}, {-8.2, -1.1}, {-8.2, 1.1}});
    QPainterPath body;
    body.addRect(QRectF(-5.5, -w, 11, 2 * w));
    QPainterPath ferrule;
    ferrule.addRect(QRectF(5.5, -w, 1.8, 2 * w));
    QPainterPath eraser;
    eraser.addRoundedRect(QRectF(6.3, -w, 3.7, 2 * w), 1.2, 1.2);

    // The parts are filled without a pen; a single outline is drawn around their union afterwards.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf2, 0xd6, 0xa8));
    p.drawPath(wood);
    p.setBrush(steel.edge);
    p.drawPath(lead);
    QLinearGradient across(0, -w, 0, w);
    across.setColorAt(0, amber.light);
    across.setColorAt(0.45, amber.base);
    across.setColorAt(1, amber.base.darker(120));
    p.setBrush(across);
    p.drawPath(body);
    QLinearGradient rubber(0, -w, 0, w);
    rubber.setColorAt(0, red.light);
    rubber.setColorAt(1, red.base);
    p.setBrush(rubber);
    p.drawPath(eraser);
    QLinearGradient metal(0, -w, 0, w);
    metal.setColorAt(0, steel.light);
    metal.setColorAt(1, steel.base);
    p.setBrush(metal);
    p.drawPath(ferrule);

    p.setBrush(Qt::NoBrush);
    p.setPen(outline(p, amber.edge.darker(120)));
    p.drawPath(wood.united(body).united(ferrule).united(eraser).simplified());
}

// Horizontal 1-unit lines from left to right at each y, standing for text.
void textLines(QPainter &p, qreal left, qreal right, std::initializer_list<qreal> ys)
{
    p.setPen(QPen(steel.base.darker(115), 1));
    for (qreal y : ys)
        p.drawLine(QPointF(left, y), QPointF(right, y));
}

void paintCopy(QPainter &p)
{
    fillOutlined(p, sheet(QRectF(1.5, 1.5, 8, 10)), paper);
    textLines(p, 3, 6, {4.5, 6.5, 8.5});
    // The front sheet, painted second, covers part of the back one.
    fillOutlined(p, sheet(QRectF(6.5, 4.5, 8, 10)), paper);
    textLines(p, 8, 13, {7.5, 9.5, 11.5});
}

void paintPaste(QPainter &p)
{
    QPainterPath board;
    board.addRoundedRect(QRectF(1.5, 2.5, 12, 12.5), 1.5, 1.5);
    fillOutlined(p, board, amber);
    fillOutlined(p, sheet(QRectF(5.5, 6.5, 9, 9)), paper);
    textLines(p, 7, 13, {8.5, 10.5, 12.5});
    // The clip is painted last so it sits over the board's top edge.
    QPainterPath clip;
    clip.addRoundedRect(QRectF(4.5, 0.5, 6, 4), 1, 1);
    fillOutlined(p, clip, steel);
}

void paintCut(QPainter &p)
{
    const QPainterPath bladeA = thick(line({5.5, 10}, {11.5, 1.5}), 2.4, Qt::RoundCap);
    const QPainterPath bladeB = thick(line({10.5, 10}, {4.5, 1.5}), 2.4, Qt::RoundCap);
    // Blade B goes first so that A crosses over it.
    fillOutlined(p, bladeB, steel);
    fillOutlined(p, bladeA, steel);
    for (qreal x : {4.5, 11.5})
        fillOutlined(p, circle({x, 12.5}, 3).subtracted(circle({x, 12.5}, 1.4)), red);
    p.setPen(Qt::NoPen);
    p.setBrush(steel.edge);
    // The blades cross on x = 8 at y ≈ 6.46, where the pivot dot sits.
    p.drawEllipse(QPointF(8, 6.4), 0.9, 0.9);
}

// A new network: a blank page with a folded corner and a small network on it.
void paintNewNetwork(QPainter &p)
{
    const QPainterPath page = polygon({{2.5, 0.5}, {10.5, 0.5}, {13.5, 3.5}, {13.5, 15.5}, {2.5, 15.5}});
    fillOutlined(p, page, paper);
    // The fold triangle is drawn over the page's cut top-right corner.
    fillOutlined(p, polygon({{10.5, 0.5}, {10.5, 3.5}, {13.5, 3.5}}), paper);
    const QPointF hub(8, 9);
    p.setPen(QPen(steel.edge, 1));
    // The line joins the centres of the two squares, (5, 12) and (11, 6), and passes through the
    // hub at (8, 9).
    p.drawLine(QPointF(5, 12), QPointF(11, 6));
    fillOutlined(p, sheet(QRectF(3.5, 10.5, 3, 3)), steel);
    fillOutlined(p, sheet(QRectF(9.5, 4.5, 3, 3)), steel);
    fillOutlined(p, circle(hub, 2), blue);
}

} // namespace

std::vector<std::pair<QString, QImage>> paintActionIcons(qreal ratio)
{
    // Every icon is 16 units square; only the file names tell the icons apart.
    return {
        {"arrow-icon.png", paintIcon(16, ratio, paintConnection)},
        {"stop-icon.png", paintIcon(16, ratio, paintStop)},
        {"delete-icon.png", paintIcon(16, ratio, paintDelete)},
        {"undo-icon.png", paintIcon(16, ratio, paintUndo)},
        {"redo-icon.png", paintIcon(16, ratio, paintRedo)},
        {"edit-icon.png", paintIcon(16, ratio, paintPencil)},
        {"copy-icon.png", paintIcon(16, ratio, paintCopy)},
        {"paste-icon.png", paintIcon(16, ratio, paintPaste)},
        {"cut-icon.png", paintIcon(16, ratio, paintCut)},
        {"run-icon.png", paintIcon(16, ratio, paintRun)},
        {"pause.png", paintIcon(16, ratio, paintPause)},
        {"new_net.png", paintIcon(16, ratio, paintNewNetwork)},
    };
}
