/*
 * Builds a legend of graphics items for the named curves and places it in the inner corner of the
 * plot that the curve lines cross least. layOut measures names in an 8 point font, limits the rows
 * to the plot's height, sizes the box, asks emptiestCorner for its position, then adds a sample
 * line and a text item per row and a frame behind them.
 */
#include "graphs/graphlegend.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGraphicsItemGroup>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QPen>
#include <QTextDocument>

#include <algorithm>
#include <limits>

#include "graphs/preparedcurve.h"

namespace {

// Space between the plot's edges and the box, and between the box and its rows.
constexpr double Inset = 6;
constexpr double Padding = 4;
constexpr int SampleLength = 10;
// Distance from a row's left edge to the start of its name, leaving room for the sample line.
constexpr int TextOffset = 15;

bool crosses(const QLineF &segment, const QRectF &box)
{
    // An end point inside the box counts even when the whole segment lies inside and meets no
    // edge.
    if (box.contains(segment.p1()) || box.contains(segment.p2()))
        return true;
    const QLineF edges[] = {{box.topLeft(), box.topRight()},
                            {box.topRight(), box.bottomRight()},
                            {box.bottomRight(), box.bottomLeft()},
                            {box.bottomLeft(), box.topLeft()}};
    for (const QLineF &edge : edges) {
        // Only a bounded intersection counts: the segment itself must meet the edge, not just its
        // extension.
        if (segment.intersects(edge, nullptr) == QLineF::BoundedIntersection)
            return true;
    }
    return false;
}

int crossings(const QRectF &box, const QVector<QVector<QPolygonF>> &curveLines)
{
    int count = 0;
    for (const QVector<QPolygonF> &stretches : curveLines) {
        for (const QPolygonF &stretch : stretches) {
            // A stretch of one point has no segments, so it counts once when it lies inside the
            // box.
            if (stretch.size() == 1 && box.contains(stretch.first()))
                ++count;
            // Each segment counts once however many edges it crosses, so a line straight through
            // the box counts as one.
            for (int i = 1; i < stretch.size(); ++i) {
                if (crosses(QLineF(stretch.at(i - 1), stretch.at(i)), box))
                    ++count;
            }
        }
    }
    return count;
}

} // namespace

QPointF GraphLegend::emptiestCorner(const QSizeF &box, const QRectF &plot,
                                    const QVector<QVector<QPolygonF>> &curveLines)
{
    const double left = plot.left() + Inset;
    const double right = plot.right() - Inset - box.width();
    const double top = plot.top() + Inset;
    const double bottom = plot.bottom() - Inset - box.height();
    // The order sets the tie-break: only a strictly smaller count replaces best, so on equal
    // counts the earlier corner stays.
    const QPointF corners[] = {{right, top}, {left, top}, {right, bottom}, {left, bottom}};
    QPointF best = corners[0];
    int fewest = std::numeric_limits<int>::max();
    for (const QPointF &corner : corners) {
        const int count = crossings(QRectF(corner, box), curveLines);
        if (count < fewest) {
            fewest = count;
            best = corner;
        }
    }
    return best;
}

void GraphLegend::layOut(QGraphicsItemGroup *group, const QVector<PreparedCurve *> &curves,
                         const QVector<QVector<QPolygonF>> &curveLines, const QRectF &plot)
{
    QVector<const PreparedCurve *> named;
    for (const PreparedCurve *curve : curves) {
        if (!curve->text.isEmpty())
            named.append(curve);
    }
    if (named.isEmpty())
        return;

    QFont font;
    font.setPointSize(PointSize);
    const QFontMetrics metrics(font);
    // A QGraphicsTextItem pads its text by this document margin on every side, so the box is
    // widened by it and each text is placed that far to the left.
    const double margin = QTextDocument().documentMargin();
    // A name takes at most half the plot's width; a longer one is cut short and its tool tip
    // keeps it whole.
    const int longest = int(plot.width() / 2);
    int textWidth = 0;
    for (const PreparedCurve *curve : std::as_const(named))
        textWidth = std::max(textWidth, std::min(metrics.horizontalAdvance(curve->text), longest));

    // Example: a plot 100 high leaves 100 - 12 - 8 = 80 for rows, and 80 / 15 gives 5 rows; at
    // least one row is kept however small the plot is.
    const int fitting = std::max(1, int((plot.height() - 2 * Inset - 2 * Padding) / RowHeight));
    const bool cut = named.size() > fitting;
    // When cut, the last row is the '...' row, so rows - 1 curves are named and the rest share its
    // tool tip.
    const int rows = cut ? fitting : int(named.size());
    if (cut)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(QStringLiteral("...")));
    const QSizeF box(2 * Padding + TextOffset + textWidth + 2 * margin,
                     2 * Padding + rows * RowHeight);
    const QPointF corner = emptiestCorner(box, plot, curveLines);

    const double lx = corner.x() + Padding;
    for (int row = 0; row < rows; ++row) {
        const double ly = corner.y() + Padding + RowHeight / 2.0 + row * RowHeight;
        auto *text = new QGraphicsTextItem;
        text->setFont(font);
        if (cut && row == rows - 1) {
            QStringList left;
            for (int i = row; i < named.size(); ++i)
                left << named.at(i)->text;
            text->setPlainText(QCoreApplication::translate("SimulationGraphicView", "..."));
            text->setToolTip(left.join(QLatin1Char('\n')));
        } else {
            const PreparedCurve *curve = named.at(row);
            auto *sample = new QGraphicsLineItem(lx, ly, lx + SampleLength, ly);
            sample->setPen(curve->pen);
            sample->setToolTip(curve->text);
            group->addToGroup(sample);
            // The name is cut at the same width that capped textWidth, so its text stays within
            // the box.
            text->setPlainText(metrics.elidedText(curve->text, Qt::ElideRight, longest));
            text->setToolTip(curve->text);
        }
        text->setPos(lx + TextOffset - margin, ly - text->boundingRect().height() / 2);
        group->addToGroup(text);
    }

    // A light box behind the rows keeps them readable where a curve still passes under them.
    auto *frame = new QGraphicsRectItem(QRectF(corner, box));
    frame->setPen(QPen(QColor(200, 200, 200), 1));
    frame->setBrush(QColor(255, 255, 255, 230));
    // A negative z value keeps the frame behind the rows within the group.
    frame->setZValue(-1);
    group->addToGroup(frame);
}
