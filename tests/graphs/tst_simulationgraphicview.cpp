/*
 * Checks how SimulationGraphicView draws a SimulationGraphic into its scene. Each test fills a
 * graph, hands it to a view, shows the view at a fixed size and reads the scene back through
 * DrawnGraph, which sorts the items into curves, axis lines and texts, and legend lines and texts.
 * The helpers in the anonymous namespace restate the mapping that the view must follow: a drawing
 * area 25 pixels narrower and 105 pixels lower than the view, whose left edge is the vertical
 * axis, with 10 per cent of headroom added to every positive maximum. The tests also cover the 200
 * ms relayout timer, Ctrl+wheel zoom and the double-click that undoes it, degenerate data, the
 * point table dialog, and the saved PNG and SVG pictures.
 */
#include <QCheckBox>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QPainterPathStroker>
#include <QWheelEvent>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QtTest>

#include <cmath>
#include <functional>

#include "graphs/showpoints.h"
#include "graphs/simulationgraphic.h"
#include "graphs/simulationgraphicview.h"
#include "support/drawngraph.h"

namespace {

using GraphSetup = std::function<void(SimulationGraphic &)>;

// A data range in graph units, before the view adds its headroom to the maxima.
struct Limits
{
    double minX, maxX, minY, maxY;
};

// With this size the drawing area is 675 pixels wide and 495 pixels high.
const QSize ViewSize(700, 600);

// Scene x of the vertical axis: 20 while its labels fit left of it, further right when they
// are wider. It is the dark line that runs up the whole drawing area.
double plotLeft(const DrawnGraph &drawn, const QSize &size)
{
    // h is the bottom edge of the drawing area. The axis runs from there up to 0, and its dark
    // gray colour sets it apart from the light grid lines.
    const double h = size.height() - 105;
    for (const QGraphicsLineItem *line : drawn.axisLines) {
        const QLineF l = line->line();
        if (line->pen().color() == QColor(Qt::darkGray) && l.x1() == l.x2() && l.y1() == h
            && l.y2() == 0)
            return l.x1();
    }
    // NaN when no such line is found, so every comparison made with the result fails.
    return qQNaN();
}

// Where a data point must land for the given limits: minX on the vertical axis, the maximum
// plus 10 per cent on the right edge, minY on the bottom edge and the maximum plus 10 per
// cent on the top edge.
QPointF expectedScenePoint(const QPointF &p, const Limits &l, const QSize &size, double left)
{
    const double w = size.width() - 25;
    const double h = size.height() - 105;
    // Only a positive maximum gets headroom: a limit of 10 gives a right edge at 11, while 0 or
    // -9.5 stays as it is.
    const double maxXs = l.maxX > 0 ? 1.1 * l.maxX : l.maxX;
    const double maxYs = l.maxY > 0 ? 1.1 * l.maxY : l.maxY;
    // For instance, with limits {0, 10, 0, 5}, left at 20 and ViewSize, the point (10, 5) lands at
    // x = 20 + 10 * 655 / 11 ≈ 615.45 and y = (5.5 - 5) * 495 / 5.5 = 45.
    return QPointF(left + (p.x() - l.minX) * (w - left) / (maxXs - l.minX),
                   (maxYs - p.y()) * h / (maxYs - l.minY));
}

bool near(const QPointF &a, const QPointF &b)
{
    // An absolute tolerance of 1e-6 scene units on each coordinate.
    return std::fabs(a.x() - b.x()) < 1e-6 && std::fabs(a.y() - b.y()) < 1e-6;
}

struct TickLabels
{
    QList<const QGraphicsTextItem *> vertical;   // bottom to top
    QList<const QGraphicsTextItem *> horizontal; // left to right
};

// The tick labels of both axes: the texts that read as numbers, below the plot for the
// horizontal axis and left of it for the vertical one.
TickLabels tickLabels(const DrawnGraph &drawn, const QSize &size)
{
    TickLabels labels;
    const double h = size.height() - 105;
    for (const QGraphicsTextItem *item : drawn.axisTexts) {
        bool number = false;
        item->toPlainText().toDouble(&number);
        if (!number)
            continue;
        (item->pos().y() > h ? labels.horizontal : labels.vertical).append(item);
    }
    // Scene y grows downwards, so sorting by falling y puts the bottom label first.
    std::sort(labels.vertical.begin(), labels.vertical.end(),
              [](auto *a, auto *b) { return a->pos().y() > b->pos().y(); });
    std::sort(labels.horizontal.begin(), labels.horizontal.end(),
              [](auto *a, auto *b) { return a->pos().x() < b->pos().x(); });
    return labels;
}

QStringList texts(const QList<const QGraphicsTextItem *> &items)
{
    QStringList list;
    for (const QGraphicsTextItem *item : items)
        list << item->toPlainText();
    return list;
}

// Checks the tick labels of both axes: several on each, at equal steps of 1, 2 or 5 times a
// power of ten, covering the plot, each centred on the place where its value lands.
void verifyTickLabels(const DrawnGraph &drawn, const Limits &l, const QSize &size)
{
    const double left = plotLeft(drawn, size);
    const TickLabels labels = tickLabels(drawn, size);
    const double maxXs = l.maxX > 0 ? 1.1 * l.maxX : l.maxX;
    const double maxYs = l.maxY > 0 ? 1.1 * l.maxY : l.maxY;
    auto check = [&](const QList<const QGraphicsTextItem *> &items, double low, double high,
                     bool horizontal) {
        QVERIFY2(items.size() >= 3, qPrintable(texts(items).join(' ')));
        // The step is taken from the first two labels, and the loop below checks that every later
        // gap equals it.
        const double step = items.at(1)->toPlainText().toDouble() - items.at(0)->toPlainText().toDouble();
        // The 1e-9 keeps a log10 that comes out just under a whole number from dropping a power of
        // ten. A step of 0.2 gives log10 ≈ -0.699, a magnitude of 0.1 and a mantissa of 2, while a
        // step of 50 gives a magnitude of 10 and a mantissa of 5.
        const double magnitude = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        const double mantissa = step / magnitude;
        QVERIFY2(std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6
                     || std::fabs(mantissa - 5) < 1e-6,
                 qPrintable(QString::number(step)));
        for (int i = 0; i < items.size(); ++i) {
            const double value = items.at(i)->toPlainText().toDouble();
            // The slack is relative to the step, so that rounding in the printed value does not
            // push the end labels out of range.
            QVERIFY(value >= low - step * 1e-6 && value <= high + step * 1e-6);
            if (i > 0) {
                const double previous = items.at(i - 1)->toPlainText().toDouble();
                QVERIFY(std::fabs(value - previous - step) < step * 1e-6);
            }
            const QPointF at = horizontal ? expectedScenePoint({value, l.minY}, l, size, left)
                                          : expectedScenePoint({l.minX, value}, l, size, left);
            const QRectF r = items.at(i)->sceneBoundingRect();
            if (horizontal) {
                QVERIFY(std::fabs(r.center().x() - at.x()) < 0.5);
                // A horizontal label's value sits at minY, which maps to the bottom edge h, and
                // the top of its text item must lie exactly 13 pixels below that edge.
                QVERIFY(std::fabs(items.at(i)->pos().y() - (at.y() + 13)) < 1e-6);
            } else {
                QVERIFY(std::fabs(r.center().y() - at.y()) < 0.5);
                // Vertical labels must lie wholly left of the axis and go no further than 20
                // pixels past the scene's left edge.
                QVERIFY(r.left() >= -20 && r.right() <= left);
            }
        }
        // No stretch of the axis longer than two steps is left without a label.
        QVERIFY(items.first()->toPlainText().toDouble() - low < 2 * step);
        QVERIFY(high - items.last()->toPlainText().toDouble() < 2 * step);
    };
    // The ranges run up to the maxima with headroom added, because that is where the drawn axes
    // end.
    check(labels.horizontal, l.minX, maxXs, true);
    check(labels.vertical, l.minY, maxYs, false);
}

// One entry per path element, which for a polyline means the position of each moveTo and lineTo in
// order.
QList<QPointF> pathPoints(const QGraphicsPathItem *item)
{
    QList<QPointF> points;
    const QPainterPath path = item->path();
    for (int i = 0; i < path.elementCount(); ++i)
        points.append(path.elementAt(i));
    return points;
}

} // namespace

// The graph view: where points and axes land, the legend, and the debounced relayout.
class TstSimulationGraphicView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mapsPoints_data();
    void mapsPoints();
    void ticksReadWell();
    void gridLineAtEachTick();
    void markersOnShortCurves_data();
    void markersOnShortCurves();
    void legendRowPerNamedCurve();
    void legendInEmptiestCorner_data();
    void legendInEmptiestCorner();
    void legendEndsInEllipsisRow();
    void hiddenLegendStaysHidden();
    void firstLayoutRunsAtOnce();
    void pendingLayoutUsesLatestSize();
    void unchangedSizeKeepsLayout();
    void resizeWhilePendingSchedulesNothing();
    void ctrlWheelZoomsHorizontalRange();
    void doubleClickRestoresRange();
    void graphGivenToShownView();
    void degenerateGraphs_data();
    void degenerateGraphs();
    void undrawablePointLeavesGap();
    void viewResultsOpensPointTable();
    void viewResultsWithoutGraph();
    void axisTextStandsClear();
    void savedPicturesCarryTheTitle_data();
    void savedPicturesCarryTheTitle();
};

void TstSimulationGraphicView::mapsPoints_data()
{
    QTest::addColumn<GraphSetup>("setup");
    QTest::addColumn<Limits>("limits");

    // Without set limits, the range is the smallest and largest coordinate over all points.
    QTest::addRow("limits from the points") << GraphSetup([](SimulationGraphic &g) {
        auto *c = g.createCurve();
        c->addPoint(0, 0);
        c->addPoint(10, 5);
    }) << Limits{0, 10, 0, 5};
    QTest::addRow("minimum y set") << GraphSetup([](SimulationGraphic &g) {
        auto *c = g.createCurve();
        c->addPoint(0, 0);
        c->addPoint(10, 5);
        g.setMinY(-5);
    }) << Limits{0, 10, -5, 5};
    // The second curve's points widen the range to -3 on the left and 9 at the top, which shows
    // that every curve is scanned from its first point on.
    QTest::addRow("first point of the second curve counts") << GraphSetup([](SimulationGraphic &g) {
        auto *a = g.createCurve();
        a->addPoint(1, 1);
        a->addPoint(2, 2);
        auto *b = g.createCurve();
        b->addPoint(-3, 9);
        b->addPoint(4, 0.5);
    }) << Limits{-3, 4, 0.5, 9};
    QTest::addRow("all four limits set") << GraphSetup([](SimulationGraphic &g) {
        auto *c = g.createCurve();
        c->addPoint(1, 1);
        c->addPoint(3, 2);
        g.setMinX(-10);
        g.setMaxX(20);
        g.setMinY(-1);
        g.setMaxY(100);
    }) << Limits{-10, 20, -1, 100};
    // A set maximum wins even below the data, so (10, 5) maps past the right edge by the same
    // straight-line mapping, with no clamping.
    QTest::addRow("set maximum below the points") << GraphSetup([](SimulationGraphic &g) {
        auto *c = g.createCurve();
        c->addPoint(0, 0);
        c->addPoint(10, 5);
        g.setMaxX(8);
    }) << Limits{0, 8, 0, 5};
}

void TstSimulationGraphicView::mapsPoints()
{
    QFETCH(GraphSetup, setup);
    QFETCH(Limits, limits);
    SimulationGraphic graphic;
    setup(graphic);
    SimulationGraphicView view;
    view.setGraphic(&graphic);
    QVERIFY(showLaidOut(view, ViewSize));

    const DrawnGraph drawn(view);
    const double left = plotLeft(drawn, ViewSize);
    QVERIFY(left >= 20); // further right only where the labels need the room
    // There is one path item per curve, in the order the curves were created.
    QCOMPARE(drawn.curves.size(), graphic.curveCount());
    for (int c = 0; c < graphic.curveCount(); ++c) {
        const QList<QPointF> data = graphic.curve(c)->points();
        const QList<QPointF> scene = pathPoints(drawn.curves.at(c));
        QCOMPARE(scene.size(), data.size());
        for (int i = 0; i < data.size(); ++i) {
            const QPointF expected = expectedScenePoint(data.at(i), limits, ViewSize, left);
            QVERIFY2(near(scene.at(i), expected),
                     qPrintable(QStringLiteral("curve %1 point %2: (%3, %4) instead of (%5, %6)")
                                    .arg(c).arg(i).arg(scene.at(i).x()).arg(scene.at(i).y())
                                    .arg(expected.x()).arg(expected.y())));
        }
        // Each curve is drawn with its own pen.
        QCOMPARE(drawn.curves.at(c)->pen(), graphic.curve(c)->pen());
    }
    verifyTickLabels(drawn, limits, ViewSize);
}

void TstSimulationGraphicView::ticksReadWell()
{
    // The graph whose vertical axis once showed only 0 and 1.00716.
    SimulationGraphic graphic;
    auto *c = graphic.createCurve();
    for (int i = 0; i <= 20; ++i)
        c->addPoint(i * 7.5, 1.00716 * std::sin(i / 20.0 * 1.5707963));
    SimulationGraphicView view;
    view.setGraphic(&graphic);
    QVERIFY(showLaidOut(view, ViewSize));

    const DrawnGraph drawn(view);
    const TickLabels labels = tickLabels(drawn, ViewSize);
    // For that range the expected step is 0.1, printed with one decimal on every label including
    // 0.0 and 1.0, while the horizontal axis steps by 50.
    QCOMPARE(texts(labels.vertical),
             (QStringList{"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9",
                          "1.0", "1.1"}));
    QCOMPARE(texts(labels.horizontal),
             (QStringList{"0", "50", "100", "150"}));
    verifyTickLabels(drawn, Limits{0, 150, 0, 1.00716}, ViewSize);
    // Labels never overlap one another.
    const QList<QGraphicsTextItem *> all = drawn.axisTexts;
    for (int i = 0; i < all.size(); ++i) {
        for (int j = i + 1; j < all.size(); ++j) {
            const double m = 4; // the items' empty margin
            QVERIFY(!all.at(i)->sceneBoundingRect().adjusted(m, m, -m, -m).intersects(
                all.at(j)->sceneBoundingRect().adjusted(m, m, -m, -m)));
        }
    }
}

void TstSimulationGraphicView::gridLineAtEachTick()
{
    SimulationGraphic graphic;
    auto *c = graphic.createCurve();
    c->addPoint(0, 0);
    c->addPoint(10, 5);
    SimulationGraphicView view;
    view.setGraphic(&graphic);
    QVERIFY(showLaidOut(view, ViewSize));

    // Every label but the one on the axis itself has a light line across the whole plot.
    const DrawnGraph drawn(view);
    const double left = plotLeft(drawn, ViewSize);
    // right and bottom are the far edges of the drawing area, where every grid line must end.
    const double right = ViewSize.width() - 25;
    const double bottom = ViewSize.height() - 105;
    const TickLabels labels = tickLabels(drawn, ViewSize);
    auto gridAt = [&](double x, double y) {
        return std::any_of(drawn.axisLines.begin(), drawn.axisLines.end(), [&](auto *item) {
            const QLineF l = item->line();
            const bool light = item->pen().color().lightness() > 200;
            // A NaN y asks for a vertical grid line at x, and anything else asks for a horizontal
            // one at y.
            if (std::isnan(y))
                return light && std::fabs(l.x1() - x) < 0.5 && l.x1() == l.x2()
                    && std::min(l.y1(), l.y2()) == 0 && std::max(l.y1(), l.y2()) == bottom;
            return light && std::fabs(l.y1() - y) < 0.5 && l.y1() == l.y2() && l.x1() == left
                && l.x2() == right;
        });
    };
    // The first label of each axis sits on the other axis, where no grid line is drawn.
    for (const QGraphicsTextItem *label : labels.horizontal.mid(1))
        QVERIFY2(gridAt(label->sceneBoundingRect().center().x(), qQNaN()),
                 qPrintable(label->toPlainText()));
    for (const QGraphicsTextItem *label : labels.vertical.mid(1))
        QVERIFY2(gridAt(qQNaN(), label->sceneBoundingRect().center().y()),
                 qPrintable(label->toPlainText()));
    // The grid lies under the curves.
    QVERIFY(drawn.curves.first()->group()->zValue() > drawn.axisLines.first()->group()->zValue());
}

void TstSimulationGraphicView::markersOnShortCurves_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("marked");
    // The row counts put the limit for markers somewhere above thirty points and at or below five
    // hundred.
    QTest::addRow("five points") << 5 << true;
    QTest::addRow("thirty points") << 30 << true;
    QTest::addRow("five hundred points") << 500 << false;
}

void TstSimulationGraphicView::markersOnShortCurves()
{
    QFETCH(int, points);
    QFETCH(bool, marked);
    SimulationGraphic graphic;
    auto *c = graphic.createCurve();
    c->setColor(200, 0, 0);
    for (int i = 0; i < points; ++i)
        c->addPoint(i, i % 3);
    SimulationGraphicView view;
    view.setGraphic(&graphic);
    QVERIFY(showLaidOut(view, ViewSize));

    const DrawnGraph drawn(view);
    const QList<QGraphicsItem *> children = drawn.curves.first()->childItems();
    QCOMPARE(!children.isEmpty(), marked);
    if (!marked)
        return;
    // The markers form one path item, the first child of the curve's item, drawn with the curve's
    // colour.
    auto *markers = qgraphicsitem_cast<QGraphicsPathItem *>(children.first());
    QVERIFY(markers);
    QCOMPARE(markers->pen().color(), QColor(200, 0, 0));
    // One closed marker around each point of the curve.
    const QList<QPolygonF> rings = markers->path().toSubpathPolygons();
    QCOMPARE(rings.size(), points);
    const QList<QPointF> line = pathPoints(drawn.curves.first());
    for (int i = 0; i < points; ++i)
        QVERIFY(near(rings.at(i).boundingRect().center(), line.at(i)));
}

void TstSimulationGraphicView::legendRowPerNamedCurve()
{
    SimulationGraphic graphic;
    const QList<QByteArray> names{"first", "", "third"};
    for (const QByteArray &name : names) {
        auto *c = graphic.createCurve();
        c->setText(name.constData());
        // The blue component depends on each name's length, so the unnamed curve's pen differs
        // from the pens of the named ones.
        c->setColor(10, 20, 30 + int(name.size()));
        c->addPoint(1, 1);
        c->addPoint(2, 1.2);
    }
    SimulationGraphicView view;
    view.setGraphic(&graphic);
    QVERIFY(showLaidOut(view, ViewSize));

    // The unnamed curve gets no row: the third curve's row follows the first one's.
    const DrawnGraph drawn(view);
    QCOMPARE(drawn.legendLines.size(), 2);
    const QLineF first = drawn.legendLines.at(0)->line();
    // Rows are 15 pixels apart and the second row's line is the first's moved straight down, so
    // the rows are aligned.
    QCOMPARE(drawn.legendLines.at(1)->line(), first.translated(0, 15));
    // Each legend line is a 10 pixel long sample of the curve's pen.
    QCOMPARE(first.length(), 10.0);
    QCOMPARE(drawn.legendLines.at(0)->pen(), graphic.curve(0)->pen());
    QCOMPARE(drawn.legendLines.at(1)->pen(), graphic.curve(2)->pen());
    QCOMPARE(drawn.legendTexts.size(), 2);
    const QStringList expected{QStringLiteral("first"), QStringLiteral("third")};
    for (int i = 0; i < 2; ++i) {
        const QGraphicsTextItem *item = drawn.legendTexts.at(i);
        QCOMPARE(item->toPlainText(), expected.at(i));
        QCOMPARE(item->toolTip(), expected.at(i));
        QCOMPARE(drawn.legendLines.at(i)->toolTip(), expected.at(i));
        QCOMPARE(item->font().pointSize(), 8);
        // Each text is centred vertically on its row's line.
        QCOMPARE(item->sceneBoundingRect().center().y(), first.y1() + 15.0 * i);
        // The 4 makes up for the text item's empty margin: the glyphs start to the right of the
        // line's end.
        QVERIFY(item->sceneBoundingRect().left() + 4 > first.x2());
    }
}

void TstSimulationGraphicView::legendInEmptiestCorner_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<Qt::Corner>("corner");
    // The limits are set to 10, so that the plot ends at 11 and these lines reach its corners.
    QTest::addRow("falling curve leaves the top right free")
        << QList<QPointF>{{0, 11}, {11, 0}} << Qt::TopRightCorner;
    QTest::addRow("rising curve leaves the top left free")
        << QList<QPointF>{{0, 0}, {11, 11}} << Qt::TopLeftCorner;
    QTest::addRow("curve along the top leaves the bottom right free")
        << QList<QPointF>{{11, 10.5}, {0, 10.5}, {0, 0}} << Qt::BottomRightCorner;
}

void TstSimulationGraphicView::legendInEmptiestCorner()
{
    QFETCH(QList<QPointF>, points);
    QFETCH(Qt::Corner, corner);
    SimulationGraphic graphic;
    auto *c = graphic.createCurve();
    // A long name makes the legend wide enough that it only fits in a corner the curve leaves
    // free.
    c->setText("a curve with a long name");
    for (const QPointF &p : std::as_const(points))
        c->addPoint(p.x(), p.y());
    graphic.setMinX(0);
    graphic.setMinY(0);
    graphic.setMaxX(10);
    graphic.setMaxY(10);
    SimulationGraphicView view;
    view.setGraphic(&graphic);
    QVERIFY(showLaidOut(view, ViewSize));

    const DrawnGraph drawn(view);
    QRectF box = drawn.legendLines.first()->sceneBoundingRect();
    for (const QGraphicsTextItem *text : drawn.legendTexts)
        box |= text->sceneBoundingRect().adjusted(4, 4, -4, -4);
    const QRectF plot(QPointF(plotLeft(drawn, ViewSize), 0),
                      QPointF(ViewSize.width() - 25, ViewSize.height() - 105));
    QVERIFY(plot.contains(box));
    // The corner is judged by which side of the plot's centre the legend's centre lies on.
    const bool top = box.center().y() < plot.center().y();
    const bool leftSide = box.center().x() < plot.center().x();
    const Qt::Corner found = top ? (leftSide ? Qt::TopLeftCorner : Qt::TopRightCorner)
                                 : (leftSide ? Qt::BottomLeftCorner : Qt::BottomRightCorner);
    QCOMPARE(found, corner);
    // No stretch of the curve passes under the legend.
    const QList<QPointF> line = pathPoints(drawn.curves.first());
    for (int i = 1; i < line.size(); ++i) {
        QPainterPath segment(line.at(i - 1));
        segment.lineTo(line.at(i));
        QPainterPathStroker stroker;
        // A default stroker makes a one pixel wide outline of each segment, so even a line that
        // passes just along the legend counts.
        QVERIFY(!stroker.createStroke(segment).intersects(box));
    }
}

void TstSimulationGraphicView::legendEndsInEllipsisRow()
{
    SimulationGraphic graphic;
    for (int k = 0; k < 40; ++k) {
        auto *c = graphic.createCurve();
        // The forty names are all different, which lets the tooltip of the last row be checked
        // name by name.
        c->setText(QByteArray("curve ").append(QByteArray::number(k)).constData());
        c->addPoint(0, k);
        c->addPoint(1, k + 1);
    }
    SimulationGraphicView view;
    view.setGraphic(&graphic);
    QVERIFY(showLaidOut(view, ViewSize));

    // The plot is 495 pixels high: with the legend's margins 31 rows of 15 pixels fit, the
    // last of them a "..." row that names the curves left out.
    const DrawnGraph drawn(view);
    QCOMPARE(drawn.legendLines.size(), 30);
    // The last text has no line of its own: only the first thirty rows carry a line sample.
    QCOMPARE(drawn.legendTexts.size(), 31);
    QCOMPARE(drawn.legendTexts.at(29)->toPlainText(), QStringLiteral("curve 29"));
    const QGraphicsTextItem *ellipsis = drawn.legendTexts.last();
    QCOMPARE(ellipsis->toPlainText(), QStringLiteral("..."));
    QStringList left;
    for (int k = 30; k < 40; ++k)
        left << QStringLiteral("curve %1").arg(k);
    // The tooltip lists the ten left-out names, one per line in the order the curves were made.
    QCOMPARE(ellipsis->toolTip(), left.join('\n'));
    QCOMPARE(ellipsis->font().pointSize(), 8);
    // The last row must end above the bottom of the drawing area.
    QVERIFY(ellipsis->sceneBoundingRect().bottom() < ViewSize.height() - 105);
}

void TstSimulationGraphicView::hiddenLegendStaysHidden()
{
    SimulationGraphic graphic;
    auto *c = graphic.createCurve();
    c->setText("named");
    c->addPoint(0, 0);
    c->addPoint(1, 1);
    SimulationGraphicView view;
    view.setGraphic(&graphic);
    QVERIFY(showLaidOut(view, ViewSize));
    // The legend's check box starts checked, and unchecking it hides the legend at once, with no
    // relayout.
    auto *check = view.findChild<QCheckBox *>(QStringLiteral("showRefCheck"));
    QVERIFY(check->isChecked());
    QVERIFY(DrawnGraph(view).legendTexts.first()->isVisible());

    check->setChecked(false);
    {
        const DrawnGraph drawn(view);
        QVERIFY(!drawn.legendTexts.first()->isVisible());
        QVERIFY(!drawn.legendLines.first()->isVisible());
        // Only the legend is hidden; the curves stay visible.
        QVERIFY(drawn.curves.first()->isVisible());
    }

    const QSize larger(760, 640);
    view.resize(larger);
    // QTRY waits until the debounced relayout has drawn the larger size.
    QTRY_COMPARE(sceneOf(view)->sceneRect(), drawingAreaFor(larger));
    {
        const DrawnGraph drawn(view);
        // The relayout rebuilds the legend, but the new items must still follow the unchecked box.
        QCOMPARE(drawn.legendTexts.size(), 1);
        QVERIFY(!drawn.legendTexts.first()->isVisible());
        QVERIFY(!drawn.legendLines.first()->isVisible());
    }

    check->setChecked(true);
    // Checking the box again shows the legend without waiting for any relayout.
    QVERIFY(DrawnGraph(view).legendTexts.first()->isVisible());
}

void TstSimulationGraphicView::firstLayoutRunsAtOnce()
{
    SimulationGraphic graphic;
    graphic.createCurve()->addPoint(1, 1);
    SimulationGraphicView view;
    view.setGraphic(&graphic);
    QVERIFY(sceneOf(view)->items().isEmpty()); // giving the graph lays nothing out
    view.resize(ViewSize);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // No 200 ms wait before the first layout: one pass of the event loop lays it out.
    QCoreApplication::processEvents();
    // The scene rectangle already matches the drawing area for the shown size.
    QCOMPARE(sceneOf(view)->sceneRect(), drawingAreaFor(ViewSize));
    QVERIFY(!DrawnGraph(view).curves.isEmpty());
}

void TstSimulationGraphicView::pendingLayoutUsesLatestSize()
{
    SimulationGraphic graphic;
    graphic.createCurve()->addPoint(1, 1);
    SimulationGraphicView view;
    view.setGraphic(&graphic);
    QVERIFY(showLaidOut(view, ViewSize));
    QGraphicsScene *scene = sceneOf(view);
    auto *timer = view.findChild<QTimer *>(QStringLiteral("relayoutTimer"));
    QVERIFY(timer);
    QVERIFY(!timer->isActive());
    // Data set on an item marks it: an item rebuilt by a later layout comes back with no data at
    // key 0.
    DrawnGraph(view).curves.first()->setData(0, QStringLiteral("before"));

    view.resize(720, 620);
    // A resize of a view that is already drawn starts the 200 ms timer rather than laying out at
    // once.
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 200);
    const QSize last(740, 650);
    view.resize(last);
    QCoreApplication::processEvents();
    // The checks only hold while the timer is still running, because a slow machine may have let
    // it fire during processEvents.
    if (timer->isActive()) {
        // While the layout is pending the scene still holds the one from before the resizes.
        QCOMPARE(scene->sceneRect(), drawingAreaFor(ViewSize));
        QCOMPARE(DrawnGraph(view).curves.first()->data(0).toString(), QStringLiteral("before"));
    }
    QTRY_COMPARE(scene->sceneRect(), drawingAreaFor(last));
    QVERIFY(!timer->isActive());
    // The marker is gone, so the curve item was rebuilt rather than moved.
    QVERIFY(DrawnGraph(view).curves.first()->data(0).isNull());
}

void TstSimulationGraphicView::unchangedSizeKeepsLayout()
{
    SimulationGraphic graphic;
    graphic.createCurve()->addPoint(1, 1);
    SimulationGraphicView view;
    view.setGraphic(&graphic);
    QVERIFY(showLaidOut(view, ViewSize));
    QGraphicsScene *scene = sceneOf(view);
    DrawnGraph(view).curves.first()->setData(0, QStringLiteral("before"));

    // Shrunk and grown back within the delay: the pending layout finds the drawn size and
    // leaves the scene as it is.
    view.resize(650, 560);
    view.resize(ViewSize);
    // 400 ms is twice the timer's interval, so the pending layout has had time to run.
    QTest::qWait(400);
    QCOMPARE(scene->sceneRect(), drawingAreaFor(ViewSize));
    {
        const DrawnGraph drawn(view);
        QCOMPARE(drawn.curves.size(), 1);
        // The marked item survives, so the scene was not rebuilt.
        QCOMPARE(drawn.curves.first()->data(0).toString(), QStringLiteral("before"));
    }

    // The skipped layout left nothing pending: the next resize still redraws.
    const QSize next(640, 580);
    view.resize(next);
    QTRY_COMPARE(scene->sceneRect(), drawingAreaFor(next));
    // A missing marker proves the scene was rebuilt for the new size.
    QVERIFY(DrawnGraph(view).curves.first()->data(0).isNull());
}

void TstSimulationGraphicView::resizeWhilePendingSchedulesNothing()
{
    SimulationGraphic graphic;
    graphic.createCurve()->addPoint(1, 1);
    SimulationGraphicView view;
    view.setGraphic(&graphic);
    QVERIFY(showLaidOut(view, ViewSize));
    QGraphicsScene *scene = sceneOf(view);
    auto *timer = view.findChild<QTimer *>(QStringLiteral("relayoutTimer"));

    // A resize while a layout is pending must not put that layout off: under a stream of
    // resizes it would never run. The sleep processes no events, so the timer cannot fire
    // in between; a restarted timer would have its whole delay left again.
    view.resize(720, 620);
    QVERIFY(timer->isActive());
    // Both resizes happen without returning to the event loop, so the timer cannot fire between
    // them.
    const int remaining = timer->remainingTime();
    QTest::qSleep(40);
    const QSize second(740, 650);
    view.resize(second);
    QVERIFY(timer->isActive());
    // The 40 ms sleep must show in the remaining time, with 10 ms of slack for timer resolution; a
    // timer restarted by the second resize would have about the whole 200 ms left.
    QVERIFY2(timer->remainingTime() <= remaining - 30,
             qPrintable(QStringLiteral("%1 ms left, %2 ms before")
                            .arg(timer->remainingTime()).arg(remaining)));
    QTRY_COMPARE(scene->sceneRect(), drawingAreaFor(second));
    QVERIFY(!timer->isActive());

    // Once drawn, the next resize schedules a layout again.
    const QSize third(680, 590);
    view.resize(third);
    QVERIFY(timer->isActive());
    // Right after the third resize the scene still has the previous size, because the layout waits
    // for the timer.
    QCOMPARE(scene->sceneRect(), drawingAreaFor(second));
    QTRY_COMPARE(scene->sceneRect(), drawingAreaFor(third));
}

void TstSimulationGraphicView::ctrlWheelZoomsHorizontalRange()
{
    SimulationGraphic graphic;
    auto *c = graphic.createCurve();
    c->setColor(200, 0, 0);
    // Points lie every 0.1 from 0 to 10, with y cycling from 0 to 6, so the full range with
    // headroom is 0 to 11 wide and the index of a point is ten times its x.
    for (int i = 0; i <= 100; ++i)
        c->addPoint(i / 10.0, i % 7);
    SimulationGraphicView view;
    view.setGraphic(&graphic);
    QVERIFY(showLaidOut(view, ViewSize));
    auto *graphicsView = view.findChild<QGraphicsView *>(QStringLiteral("graphicsView"));
    const Limits full{0, 10, 0, 6};
    const double left = plotLeft(DrawnGraph(view), ViewSize);
    // The pointer is placed where x = 5 lands on the bottom edge.
    const QPointF anchorScene = expectedScenePoint({5, 0}, full, ViewSize, left);
    const QPoint anchor = graphicsView->mapFromScene(anchorScene);
    auto wheel = [&](Qt::KeyboardModifiers modifiers, int notches) {
        // 120 units of angleDelta make one wheel notch.
        QWheelEvent event(anchor, graphicsView->viewport()->mapToGlobal(anchor), QPoint(),
                          QPoint(0, 120 * notches), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(graphicsView->viewport(), &event);
    };

    wheel(Qt::NoModifier, 1); // without Ctrl the wheel does not zoom
    QVERIFY(!view.isZoomed());
    QCOMPARE(view.shownMaxX(), 11.0);

    wheel(Qt::ControlModifier, 1);
    QVERIFY(view.isZoomed());
    // One notch shrinks the shown width to 0.8 of what it was: 11 becomes 8.8.
    QCOMPARE(view.shownMaxX() - view.shownMinX(), 11 * 0.8);
    // The value under the pointer stays under it.
    auto sceneXOf = [&](double x) {
        const double lo = view.shownMinX();
        const double hi = view.shownMaxX();
        return left + (x - lo) * (ViewSize.width() - 25 - left) / (hi - lo);
    };
    const double pointerScene = graphicsView->mapToScene(anchor).x();
    const double plotWidth = ViewSize.width() - 25 - left;
    // Before the zoom the range started at 0 and was 11 wide; after it, it starts at shownMinX and
    // is 8.8 wide. The value under the pointer must come out the same in both.
    QVERIFY(std::fabs((pointerScene - left) * 11 / plotWidth
                      - (view.shownMinX() + (pointerScene - left) * (11 * 0.8) / plotWidth))
            < 1e-9);
    // Point 50 is (5, 1). Its x follows the zoomed range, while y keeps the full vertical range,
    // since the zoom only changes the horizontal range.
    QVERIFY(near(pathPoints(DrawnGraph(view).curves.first()).at(50),
                 QPointF(sceneXOf(5), expectedScenePoint({5, 1}, full, ViewSize, left).y())));

    // Five more notches: under thirty points are shown, and they get their markers.
    wheel(Qt::ControlModifier, 5);
    const double lo = view.shownMinX();
    const double hi = view.shownMaxX();
    // After six notches in all the width is 11 * 0.8^6 ≈ 2.88.
    QVERIFY(hi - lo < 3);
    QVERIFY(lo < 5 && hi > 5);
    const DrawnGraph drawn(view);
    QVERIFY(!drawn.curves.first()->childItems().isEmpty());
    for (const QGraphicsTextItem *label : tickLabels(drawn, ViewSize).horizontal) {
        const double value = label->toPlainText().toDouble();
        // Every horizontal tick label lies inside the zoomed range.
        QVERIFY(value >= lo && value <= hi);
    }
    QVERIFY(tickLabels(drawn, ViewSize).horizontal.size() >= 3);
    // The curve is cut at the axes: nothing of it shows left of the vertical axis.
    const QImage shown = graphicsView->viewport()->grab().toImage();
    const int axis = graphicsView->mapFromScene(QPointF(left, 0)).x();
    for (int y = 0; y < shown.height(); ++y) {
        // The column just left of the axis is skipped, where antialiasing of the axis itself may
        // tint pixels.
        for (int x = 0; x < axis - 1; ++x) {
            const QColor pixel = shown.pixelColor(x, y);
            // The curve's colour is (200, 0, 0), so a strong red pixel left of the axis means a
            // piece of the curve that was not cut off.
            QVERIFY2(!(pixel.red() > 150 && pixel.green() < 100 && pixel.blue() < 100),
                     qPrintable(QStringLiteral("curve at %1, %2").arg(x).arg(y)));
        }
    }

    // Zooming out past the whole range shows the whole range again, not more.
    wheel(Qt::ControlModifier, -20);
    QVERIFY(!view.isZoomed());
    QCOMPARE(view.shownMinX(), 0.0);
    // Twenty notches out would far exceed the full range, which is where the range must stop.
    QCOMPARE(view.shownMaxX(), 11.0);
}

void TstSimulationGraphicView::doubleClickRestoresRange()
{
    SimulationGraphic graphic;
    auto *c = graphic.createCurve();
    c->addPoint(0, 0);
    c->addPoint(10, 5);
    SimulationGraphicView view;
    view.setGraphic(&graphic);
    QVERIFY(showLaidOut(view, ViewSize));
    auto *graphicsView = view.findChild<QGraphicsView *>(QStringLiteral("graphicsView"));
    const QPoint middle = graphicsView->viewport()->rect().center();
    // 360 units are three notches with Ctrl held, about the middle of the viewport.
    QWheelEvent event(middle, graphicsView->viewport()->mapToGlobal(middle), QPoint(),
                      QPoint(0, 360), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(graphicsView->viewport(), &event);
    QVERIFY(view.isZoomed());

    QTest::mouseDClick(graphicsView->viewport(), Qt::LeftButton, {}, middle);
    QVERIFY(!view.isZoomed());
    const DrawnGraph drawn(view);
    // After the double-click, the ticks and the points map by the full range again.
    verifyTickLabels(drawn, Limits{0, 10, 0, 5}, ViewSize);
    QVERIFY(near(pathPoints(drawn.curves.first()).at(1),
                 expectedScenePoint({10, 5}, Limits{0, 10, 0, 5}, ViewSize,
                                    plotLeft(drawn, ViewSize))));
}

void TstSimulationGraphicView::graphGivenToShownView()
{
    // Shown and resized before it has a graph: the layout that the resize scheduled finds
    // nothing to draw, and must not stay pending for good.
    SimulationGraphicView view;
    view.resize(ViewSize);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The extra 10 pixels make the resize schedule a layout while there is no graph yet.
    view.resize(ViewSize + QSize(10, 10));
    QTest::qWait(300);
    // Without a graph that layout puts nothing into the scene.
    QVERIFY(sceneOf(view)->items().isEmpty());

    SimulationGraphic first;
    auto *a = first.createCurve();
    a->setText("first");
    a->addPoint(0, 0);
    a->addPoint(1, 1);
    view.setGraphic(&first);
    // QTRY allows the layout to run through the event loop after the graph is given to the view.
    QTRY_VERIFY(!DrawnGraph(view).curves.isEmpty());
    QCOMPARE(DrawnGraph(view).legendTexts.first()->toPlainText(), QStringLiteral("first"));

    // A second graph replaces the first one's drawing entirely.
    SimulationGraphic second;
    auto *b = second.createCurve();
    b->setText("second");
    b->addPoint(0, 0);
    b->addPoint(2, 1);
    view.setGraphic(&second);
    QTRY_VERIFY(!DrawnGraph(view).curves.isEmpty());
    const DrawnGraph drawn(view);
    QCOMPARE(drawn.curves.size(), 1);
    QCOMPARE(drawn.legendTexts.size(), 1);
    QCOMPARE(drawn.legendTexts.first()->toPlainText(), QStringLiteral("second"));
    // A tick label reading 2.0 shows that the axes now follow the second graph's range, whose
    // largest x is 2.
    QVERIFY(drawn.axisText(QStringLiteral("2.0")));
}

void TstSimulationGraphicView::degenerateGraphs_data()
{
    QTest::addColumn<GraphSetup>("setup");
    QTest::addColumn<Limits>("limits");
    // The drawable points of the only curve; a curve of one scene point shows as a dot.
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<bool>("dot");

    const QList<QPointF> none;
    // With nothing to scale, each axis falls back to the range 0 to 1.
    QTest::addRow("no curve, no limit")
        << GraphSetup([](SimulationGraphic &) {}) << Limits{0, 1, 0, 1} << none << false;
    QTest::addRow("curve without points")
        << GraphSetup([](SimulationGraphic &g) { g.createCurve()->setText("empty"); })
        << Limits{0, 1, 0, 1} << none << false;
    // A single set limit keeps its value, and the other end of that axis falls back to 0 or 1.
    QTest::addRow("only maximum y set, no points")
        << GraphSetup([](SimulationGraphic &g) { g.setMaxY(10); }) << Limits{0, 1, 0, 10} << none
        << false;
    QTest::addRow("only minimum x set, no points")
        << GraphSetup([](SimulationGraphic &g) { g.setMinX(-4); }) << Limits{-4, 0, 0, 1} << none
        << false;
    // When a range has no extent, the view widens it by half the value on each side: x = 3 gives
    // 1.5 to 4.5 and y = 4 gives 2 to 6.
    QTest::addRow("single point") << GraphSetup([](SimulationGraphic &g) {
        g.createCurve()->addPoint(3, 4);
    }) << Limits{1.5, 4.5, 2, 6} << QList<QPointF>{{3, 4}} << true;
    QTest::addRow("all points equal") << GraphSetup([](SimulationGraphic &g) {
        auto *c = g.createCurve();
        for (int i = 0; i < 3; ++i)
            c->addPoint(2, 2);
    }) << Limits{1, 3, 1, 3} << QList<QPointF>{{2, 2}} << true;
    // When that value is 0, half of it would add nothing, so the range becomes -1 to 1.
    QTest::addRow("every x is zero") << GraphSetup([](SimulationGraphic &g) {
        auto *c = g.createCurve();
        c->addPoint(0, 1);
        c->addPoint(0, 3);
    }) << Limits{-1, 1, 1, 3} << QList<QPointF>{{0, 1}, {0, 3}} << false;
    // Set limits given the wrong way round are swapped, to 2 to 5, while maxY still comes from the
    // point.
    QTest::addRow("set limits the wrong way round") << GraphSetup([](SimulationGraphic &g) {
        g.createCurve()->addPoint(3, 1);
        g.setMinX(5);
        g.setMaxX(2);
        g.setMinY(0);
    }) << Limits{2, 5, 0, 1} << QList<QPointF>{{3, 1}} << true;
    QTest::addRow("negative maxima get no headroom") << GraphSetup([](SimulationGraphic &g) {
        auto *c = g.createCurve();
        c->addPoint(-10, -10);
        c->addPoint(-9.5, -9.8);
    }) << Limits{-10, -9.5, -10, -9.8} << QList<QPointF>{{-10, -10}, {-9.5, -9.8}} << false;
    // NaN, the infinities and 1e200 are all skipped, both for the range and for the path, which
    // leaves (2, 2) and (3, 3) to set the limits.
    QTest::addRow("undrawable points") << GraphSetup([](SimulationGraphic &g) {
        auto *c = g.createCurve();
        c->addPoint(qQNaN(), 1);
        c->addPoint(1, qInf());
        c->addPoint(2, 2);
        c->addPoint(3, 3);
        c->addPoint(1e200, 5);
        c->addPoint(4, -qInf());
    }) << Limits{2, 3, 2, 3} << QList<QPointF>{{2, 2}, {3, 3}} << false;
    // Set limits that are not finite are ignored, and the points decide the range on those axes.
    QTest::addRow("undrawable set limits") << GraphSetup([](SimulationGraphic &g) {
        auto *c = g.createCurve();
        c->addPoint(0, 0);
        c->addPoint(10, 5);
        g.setMaxX(qInf());
        g.setMinY(qQNaN());
    }) << Limits{0, 10, 0, 5} << QList<QPointF>{{0, 0}, {10, 5}} << false;
    // Subnormal values give an extent too small to scale by, so x gets the same -1 to 1 as zero
    // would.
    QTest::addRow("extent too small to scale") << GraphSetup([](SimulationGraphic &g) {
        auto *c = g.createCurve();
        c->addPoint(1e-320, 1);
        c->addPoint(2e-320, 2);
    }) << Limits{-1, 1, 1, 2} << QList<QPointF>{{1e-320, 1}, {2e-320, 2}} << false;
}

void TstSimulationGraphicView::degenerateGraphs()
{
    QFETCH(GraphSetup, setup);
    QFETCH(Limits, limits);
    QFETCH(QList<QPointF>, points);
    QFETCH(bool, dot);
    SimulationGraphic graphic;
    setup(graphic);
    SimulationGraphicView view;
    view.setGraphic(&graphic);
    QVERIFY(showLaidOut(view, ViewSize));

    const DrawnGraph drawn(view);
    // The drawing holds no NaN or infinite coordinates, however degenerate the input.
    QVERIFY(drawn.allFinite());
    verifyTickLabels(drawn, limits, ViewSize);
    const double left = plotLeft(drawn, ViewSize);
    QCOMPARE(drawn.curves.size(), graphic.curveCount());
    if (graphic.curveCount() == 0)
        return;
    const QPainterPath path = drawn.curves.first()->path();
    if (points.isEmpty()) {
        // A curve with no drawable points leaves an empty path, but it is still one item per
        // curve.
        QVERIFY(path.isEmpty());
        return;
    }

    // The path spans exactly the drawable points, which lie within the drawing area; a dot
    // is a small circle around its point.
    QPolygonF scenePoints;
    for (const QPointF &p : std::as_const(points))
        scenePoints << expectedScenePoint(p, limits, ViewSize, left);
    const QRectF spanned = scenePoints.boundingRect();
    const QRectF area(left, 0, ViewSize.width() - 25 - left, ViewSize.height() - 105);
    for (const QPointF &p : std::as_const(scenePoints))
        QVERIFY(area.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(p));
    const QRectF bounds = path.boundingRect();
    if (dot) {
        // A dot is between 3 and 8 pixels wide and centred on its single scene point.
        QVERIFY(bounds.width() >= 3 && bounds.height() >= 3 && bounds.width() < 8);
        QVERIFY(near(bounds.center(), spanned.center()));
    } else {
        // Otherwise the path's bounds must match the corners of the mapped points exactly.
        QVERIFY(near(bounds.topLeft(), spanned.topLeft()));
        QVERIFY(near(bounds.bottomRight(), spanned.bottomRight()));
    }
}

void TstSimulationGraphicView::undrawablePointLeavesGap()
{
    SimulationGraphic graphic;
    auto *c = graphic.createCurve();
    c->addPoint(0, 0);
    c->addPoint(1, 1);
    // The NaN x is skipped, so the range is 0 to 3 by 0 to 1, as the limits below state.
    c->addPoint(qQNaN(), 0.5);
    c->addPoint(2, 0);
    c->addPoint(3, 1);
    SimulationGraphicView view;
    view.setGraphic(&graphic);
    QVERIFY(showLaidOut(view, ViewSize));

    const DrawnGraph drawn(view);
    const QPainterPath path = drawn.curves.first()->path();
    QList<QPainterPath::ElementType> types;
    for (int i = 0; i < path.elementCount(); ++i)
        types << path.elementAt(i).type;
    // Two stretches: no line joins (1, 1) to (2, 0) across the point that cannot be drawn.
    QCOMPARE(types, (QList<QPainterPath::ElementType>{
                        QPainterPath::MoveToElement, QPainterPath::LineToElement,
                        QPainterPath::MoveToElement, QPainterPath::LineToElement}));
    const Limits limits{0, 3, 0, 1};
    // The second stretch starts with a moveTo at the scene position of (2, 0).
    QVERIFY(near(path.elementAt(2),
                 expectedScenePoint({2, 0}, limits, ViewSize, plotLeft(drawn, ViewSize))));
}

void TstSimulationGraphicView::viewResultsOpensPointTable()
{
    SimulationGraphic graphic;
    graphic.setXText("time");
    graphic.setYText("load");
    auto *c = graphic.createCurve();
    c->setText("server");
    c->addPoint(1, 2);
    c->addPoint(2, 4);
    SimulationGraphicView view;
    view.setGraphic(&graphic);
    QVERIFY(showLaidOut(view, ViewSize));

    bool opened = false;
    QWidget *parent = nullptr;
    QStringList cells;
    // The click runs the dialog's own modal event loop, and a zero timer fires inside that loop;
    // it reads the table and then clicks OK so that the click returns.
    QTimer::singleShot(0, &view, [&] {
        auto *dialog = qobject_cast<ShowPoints *>(QApplication::activeModalWidget());
        // If no ShowPoints dialog is modal, opened stays false and the check after the click
        // fails.
        if (!dialog)
            return;
        opened = true;
        parent = dialog->parentWidget();
        auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("pointTable"));
        cells << table->horizontalHeaderItem(0)->text() << table->horizontalHeaderItem(1)->text();
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < 2; ++column)
                cells << (table->item(row, column) ? table->item(row, column)->text() : QString());
        }
        dialog->findChild<QPushButton *>(QStringLiteral("okBtn"))->click();
    });
    view.findChild<QPushButton *>(QStringLiteral("viewResultsBtn"))->click();
    QVERIFY(opened);
    // The dialog is made with the view as its parent.
    QCOMPARE(parent, &view);
    // The headers are the axis texts, the first row holds the curve's name, and each later row
    // holds one point as x then y.
    QCOMPARE(cells, (QStringList{"time", "load", "server", "3", "1", "2", "2", "4"}));
}

void TstSimulationGraphicView::viewResultsWithoutGraph()
{
    SimulationGraphicView view;
    view.resize(ViewSize);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    bool dialogShown = false;
    // Closes a dialog that should not be there, so that the test fails instead of hanging.
    QTimer::singleShot(0, &view, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            dialogShown = true;
            modal->close();
        }
    });
    view.findChild<QPushButton *>(QStringLiteral("viewResultsBtn"))->click();
    // A pass of the event loop gives the zero timer its chance to run, in case a dialog was opened
    // without a modal loop.
    QCoreApplication::processEvents();
    QVERIFY(!dialogShown);
    // Without a graph the button draws nothing either.
    QVERIFY(sceneOf(view)->items().isEmpty());
}

// The vertical axis's text once sat inside the plot: the legend covered it and the axis line
// ran through it.
void TstSimulationGraphicView::axisTextStandsClear()
{
    SimulationGraphic graphic;
    graphic.setXText("number of workers");
    graphic.setYText("simulated time (s)");
    auto *c = graphic.createCurve();
    c->setText("a curve with a long name");
    // A rising line leaves the top left corner, next to the axis's text, to the legend.
    c->addPoint(0, 0);
    c->addPoint(11, 11);
    graphic.setMinX(0);
    graphic.setMinY(0);
    graphic.setMaxX(10);
    graphic.setMaxY(10);
    SimulationGraphicView view;
    view.setGraphic(&graphic);
    QVERIFY(showLaidOut(view, ViewSize));

    const DrawnGraph drawn(view);
    const QGraphicsTextItem *yText = drawn.axisText("simulated time (s)");
    QVERIFY(yText);
    const double m = 4; // the item's empty margin
    // Only the glyphs count, not the item's empty margin.
    const QRectF glyphs = yText->sceneBoundingRect().adjusted(m, m, -m, -m);
    QRectF legend = drawn.legendLines.first()->sceneBoundingRect();
    for (const QGraphicsTextItem *text : drawn.legendTexts)
        legend |= text->sceneBoundingRect().adjusted(m, m, -m, -m);
    QVERIFY2(!legend.intersects(glyphs), qPrintable(QStringLiteral("legend at %1, %2").arg(legend.left()).arg(legend.top())));
    for (const QGraphicsLineItem *line : drawn.axisLines)
        QVERIFY2(!line->sceneBoundingRect().intersects(glyphs),
                 qPrintable(QStringLiteral("line at %1, %2").arg(line->line().x1()).arg(line->line().y1())));
    QVERIFY(!drawn.curves.first()->sceneBoundingRect().intersects(glyphs));
    // The plot starts below the text, and the top of its range lands on its top edge.
    double axisTop = qQNaN();
    for (const QGraphicsLineItem *line : drawn.axisLines) {
        const QLineF l = line->line();
        // The vertical axis is the dark gray vertical line that starts at the bottom of the
        // drawing area, and its other end is the plot's top.
        if (line->pen().color() == QColor(Qt::darkGray) && l.x1() == l.x2() && l.y1() == ViewSize.height() - 105)
            axisTop = l.y2();
    }
    QVERIFY(axisTop > glyphs.bottom());
    // The last point is (11, 11), which is maxY 10 with its headroom, so it must land exactly on
    // the axis's top.
    QCOMPARE(pathPoints(drawn.curves.first()).last().y(), axisTop);
}

void TstSimulationGraphicView::savedPicturesCarryTheTitle_data()
{
    QTest::addColumn<QString>("format");
    QTest::addRow("PNG") << "png";
    QTest::addRow("SVG") << "svg";
}

// A saved picture is seen without the window whose title bar names the graph: the title goes
// above the drawing.
void TstSimulationGraphicView::savedPicturesCarryTheTitle()
{
    QFETCH(QString, format);
    // Builds a graph with the given title, saves it in the row's format and returns the result as
    // an RGB32 image. An SVG is drawn onto a white image at its default size, so that both formats
    // can be compared pixel by pixel.
    auto picture = [&format](const QByteArray &title, QByteArray *bytes) {
        SimulationGraphic graphic;
        graphic.setTitle(title.constData());
        graphic.setXText("workers");
        auto *c = graphic.createCurve();
        c->addPoint(1, 4);
        c->addPoint(2, 2.5);
        SimulationGraphicView view;
        view.setGraphic(&graphic);
        if (!showLaidOut(view, ViewSize))
            return QImage();
        *bytes = format == "png" ? view.pngData() : view.svgData();
        if (format == "png")
            return QImage::fromData(*bytes, "PNG").convertToFormat(QImage::Format_RGB32);
        QSvgRenderer renderer(*bytes);
        QImage image(renderer.defaultSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    };
    QByteArray titledBytes;
    QByteArray plainBytes;
    const QImage titled = picture("Simulated time against workers", &titledBytes);
    // An empty title must add no band, so this picture is the plain drawing to compare with.
    const QImage plain = picture("", &plainBytes);
    QVERIFY(!titled.isNull() && !plain.isNull());
    QCOMPARE(titled.width(), plain.width());
    const int band = titled.height() - plain.height();
    // The title adds a band at least 12 pixels high on top, and the width stays the same.
    QVERIFY2(band >= 12, qPrintable(QString::number(band)));
    // The band holds text, about the middle of the picture ...
    int inkLeft = titled.width();
    int inkRight = -1;
    for (int y = 0; y < band; ++y) {
        for (int x = 0; x < titled.width(); ++x) {
            // Pixels darker than mid-gray count as ink.
            if (titled.pixelColor(x, y).lightness() < 128) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
        }
    }
    QVERIFY(inkRight > inkLeft);
    // The midpoint of the ink must lie within 10 pixels of the picture's middle, so the title is
    // centred.
    QVERIFY(std::abs((inkLeft + inkRight) / 2 - titled.width() / 2) < 10);
    // ... above the very drawing that a graph without a title saves.
    if (format == "png")
        QCOMPARE(titled.copy(0, band, plain.width(), plain.height()), plain);
    else
        QVERIFY(titledBytes.contains(">Simulated time against workers</text>"));
}

QTEST_MAIN(TstSimulationGraphicView)
#include "tst_simulationgraphicview.moc"
