#include <QCheckBox>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QPushButton>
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

struct Limits
{
    double minX, maxX, minY, maxY;
};

const QSize ViewSize(700, 600);

// Where a data point must land for the given limits: minX on the vertical axis at scene
// x 20, the maximum plus 10 per cent on the right edge, minY on the bottom edge and the
// maximum plus 10 per cent on the top edge.
QPointF expectedScenePoint(const QPointF &p, const Limits &l, const QSize &size)
{
    const double w = size.width() - 25;
    const double h = size.height() - 105;
    const double maxXs = l.maxX > 0 ? 1.1 * l.maxX : l.maxX;
    const double maxYs = l.maxY > 0 ? 1.1 * l.maxY : l.maxY;
    return QPointF(20 + (p.x() - l.minX) * (w - 20) / (maxXs - l.minX),
                   (maxYs - p.y()) * h / (maxYs - l.minY));
}

bool near(const QPointF &a, const QPointF &b)
{
    return std::fabs(a.x() - b.x()) < 1e-6 && std::fabs(a.y() - b.y()) < 1e-6;
}

QString text(double value)
{
    return QString::number(value, 'g', 6);
}

// Checks the four end values: the vertical ones centred on the height of their data value at
// the left edge, the horizontal ones centred under theirs.
void verifyEndValues(const DrawnGraph &drawn, const Limits &l, const QSize &size)
{
    const QList<QPair<double, QPointF>> vertical{
        {l.minY, expectedScenePoint({l.minX, l.minY}, l, size)},
        {l.maxY, expectedScenePoint({l.minX, l.maxY}, l, size)}};
    for (const auto &[value, at] : vertical) {
        const QList<QGraphicsTextItem *> candidates = drawn.axisTexts;
        const bool found = std::any_of(candidates.begin(), candidates.end(), [&](auto *item) {
            return item->toPlainText() == text(value) && item->pos().x() == -20.0
                && std::fabs(item->sceneBoundingRect().center().y() - at.y()) < 1e-6;
        });
        QVERIFY2(found, qPrintable(text(value)));
    }
    const QList<QPair<double, QPointF>> horizontal{
        {l.minX, expectedScenePoint({l.minX, l.minY}, l, size)},
        {l.maxX, expectedScenePoint({l.maxX, l.minY}, l, size)}};
    for (const auto &[value, at] : horizontal) {
        const QList<QGraphicsTextItem *> candidates = drawn.axisTexts;
        const bool found = std::any_of(candidates.begin(), candidates.end(), [&](auto *item) {
            return item->toPlainText() == text(value)
                && std::fabs(item->sceneBoundingRect().center().x() - at.x()) < 1e-6
                && std::fabs(item->pos().y() - (at.y() + 13)) < 1e-6;
        });
        QVERIFY2(found, qPrintable(text(value)));
    }
}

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
    void legendRowPerCurve();
    void legendEndsInEllipsisRow();
    void hiddenLegendStaysHidden();
    void firstLayoutRunsAtOnce();
    void pendingLayoutUsesLatestSize();
    void unchangedSizeKeepsLayout();
    void resizeWhilePendingSchedulesNothing();
    void graphGivenToShownView();
    void degenerateGraphs_data();
    void degenerateGraphs();
    void undrawablePointLeavesGap();
    void viewResultsOpensPointTable();
    void viewResultsWithoutGraph();
};

void TstSimulationGraphicView::mapsPoints_data()
{
    QTest::addColumn<GraphSetup>("setup");
    QTest::addColumn<Limits>("limits");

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
    QCOMPARE(drawn.curves.size(), graphic.curveCount());
    for (int c = 0; c < graphic.curveCount(); ++c) {
        const QList<QPointF> data = graphic.curve(c)->points();
        const QList<QPointF> scene = pathPoints(drawn.curves.at(c));
        QCOMPARE(scene.size(), data.size());
        for (int i = 0; i < data.size(); ++i) {
            const QPointF expected = expectedScenePoint(data.at(i), limits, ViewSize);
            QVERIFY2(near(scene.at(i), expected),
                     qPrintable(QStringLiteral("curve %1 point %2: (%3, %4) instead of (%5, %6)")
                                    .arg(c).arg(i).arg(scene.at(i).x()).arg(scene.at(i).y())
                                    .arg(expected.x()).arg(expected.y())));
        }
        QCOMPARE(drawn.curves.at(c)->pen(), graphic.curve(c)->pen());
    }
    verifyEndValues(drawn, limits, ViewSize);
}

void TstSimulationGraphicView::legendRowPerCurve()
{
    SimulationGraphic graphic;
    const QList<QByteArray> names{"first", "", "third"};
    for (const QByteArray &name : names) {
        auto *c = graphic.createCurve();
        c->setText(name.constData());
        c->setColor(10, 20, 30 + int(name.size()));
        c->addPoint(1, 1);
        c->addPoint(2, 3);
    }
    SimulationGraphicView view;
    view.setGraphic(&graphic);
    QVERIFY(showLaidOut(view, ViewSize));

    const DrawnGraph drawn(view);
    const int lx = 4 * ViewSize.width() / 5;
    const int ly = ViewSize.height() / 2;
    // The unnamed curve keeps its row empty: the third curve is two rows down.
    QCOMPARE(drawn.legendLines.size(), 2);
    QCOMPARE(drawn.legendLines.at(0)->line(), QLineF(lx, ly, lx + 10, ly));
    QCOMPARE(drawn.legendLines.at(1)->line(), QLineF(lx, ly + 30, lx + 10, ly + 30));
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
        QCOMPARE(item->pos().x(), lx + 15.0);
        QCOMPARE(item->sceneBoundingRect().center().y(), ly + 30.0 * i);
    }
}

void TstSimulationGraphicView::legendEndsInEllipsisRow()
{
    SimulationGraphic graphic;
    for (int k = 0; k < 40; ++k) {
        auto *c = graphic.createCurve();
        c->setText(QByteArray("curve ").append(QByteArray::number(k)).constData());
        c->addPoint(0, k);
        c->addPoint(1, k + 1);
    }
    SimulationGraphicView view;
    view.setGraphic(&graphic);
    QVERIFY(showLaidOut(view, ViewSize));

    // Rows at 300 + 15 k; the horizontal axis is at the bottom edge, 495. Rows up to 465 are
    // full, the row at 480 lies within 15 pixels of the axis and shows "...", later rows
    // would reach the axis and show nothing.
    const DrawnGraph drawn(view);
    QCOMPARE(drawn.legendLines.size(), 12);
    QCOMPARE(drawn.legendLines.last()->line().y1(), 465.0);
    QCOMPARE(drawn.legendTexts.size(), 13);
    QCOMPARE(drawn.legendTexts.at(11)->toPlainText(), QStringLiteral("curve 11"));
    const QGraphicsTextItem *ellipsis = drawn.legendTexts.last();
    QCOMPARE(ellipsis->toPlainText(), QStringLiteral("..."));
    QCOMPARE(ellipsis->toolTip(), QStringLiteral("curve 12"));
    QCOMPARE(ellipsis->sceneBoundingRect().center().y(), 480.0 - 5);
    QCOMPARE(ellipsis->font().pointSize(), 8);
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
    auto *check = view.findChild<QCheckBox *>(QStringLiteral("showRefCheck"));
    QVERIFY(check->isChecked());
    QVERIFY(DrawnGraph(view).legendTexts.first()->isVisible());

    check->setChecked(false);
    {
        const DrawnGraph drawn(view);
        QVERIFY(!drawn.legendTexts.first()->isVisible());
        QVERIFY(!drawn.legendLines.first()->isVisible());
        QVERIFY(drawn.curves.first()->isVisible());
    }

    const QSize larger(760, 640);
    view.resize(larger);
    QTRY_COMPARE(sceneOf(view)->sceneRect(), drawingAreaFor(larger));
    {
        const DrawnGraph drawn(view);
        QCOMPARE(drawn.legendTexts.size(), 1);
        QVERIFY(!drawn.legendTexts.first()->isVisible());
        QVERIFY(!drawn.legendLines.first()->isVisible());
    }

    check->setChecked(true);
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
    DrawnGraph(view).curves.first()->setData(0, QStringLiteral("before"));

    QElapsedTimer clock;
    clock.start();
    view.resize(720, 620);
    QCoreApplication::processEvents();
    const QSize last(740, 650);
    view.resize(last);
    QCoreApplication::processEvents();
    if (clock.elapsed() < 150) {
        // Still the layout from before the resizes.
        QCOMPARE(scene->sceneRect(), drawingAreaFor(ViewSize));
        QCOMPARE(DrawnGraph(view).curves.first()->data(0).toString(), QStringLiteral("before"));
    }
    QTRY_COMPARE(scene->sceneRect(), drawingAreaFor(last));
    QVERIFY(clock.elapsed() >= 190);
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
    QTest::qWait(400);
    QCOMPARE(scene->sceneRect(), drawingAreaFor(ViewSize));
    {
        const DrawnGraph drawn(view);
        QCOMPARE(drawn.curves.size(), 1);
        QCOMPARE(drawn.curves.first()->data(0).toString(), QStringLiteral("before"));
    }

    // The skipped layout left nothing pending: the next resize still redraws.
    const QSize next(640, 580);
    view.resize(next);
    QTRY_COMPARE(scene->sceneRect(), drawingAreaFor(next));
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

    // A resize while a layout is pending must not schedule a second one: such a second
    // layout would run 200 ms after that resize and draw a later size before its own delay.
    QElapsedTimer clock;
    clock.start();
    view.resize(720, 620);
    QTest::qWait(100);
    const qint64 secondResize = clock.elapsed();
    const QSize second(740, 650);
    view.resize(second);
    QTRY_COMPARE(scene->sceneRect(), drawingAreaFor(second));
    const QSize third(680, 590);
    view.resize(third);
    const qint64 thirdResize = clock.elapsed();
    // Past the moment a second layout would have run, before the third size is due.
    QTest::qWait(int(std::max<qint64>(secondResize + 250 - clock.elapsed(), 0)));
    if (clock.elapsed() >= thirdResize + 190)
        QSKIP("The machine was too busy to keep the timing this check needs");
    QCOMPARE(scene->sceneRect(), drawingAreaFor(second));
    QTRY_COMPARE(scene->sceneRect(), drawingAreaFor(third));
}

void TstSimulationGraphicView::graphGivenToShownView()
{
    // Shown and resized before it has a graph: the layout that the resize scheduled finds
    // nothing to draw, and must not stay pending for good.
    SimulationGraphicView view;
    view.resize(ViewSize);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.resize(ViewSize + QSize(10, 10));
    QTest::qWait(300);
    QVERIFY(sceneOf(view)->items().isEmpty());

    SimulationGraphic first;
    auto *a = first.createCurve();
    a->setText("first");
    a->addPoint(0, 0);
    a->addPoint(1, 1);
    view.setGraphic(&first);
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
    QVERIFY(drawn.axisText(QStringLiteral("2")));
}

void TstSimulationGraphicView::degenerateGraphs_data()
{
    QTest::addColumn<GraphSetup>("setup");
    QTest::addColumn<Limits>("limits");
    // The drawable points of the only curve; a curve of one scene point shows as a dot.
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<bool>("dot");

    const QList<QPointF> none;
    QTest::addRow("no curve, no limit")
        << GraphSetup([](SimulationGraphic &) {}) << Limits{0, 1, 0, 1} << none << false;
    QTest::addRow("curve without points")
        << GraphSetup([](SimulationGraphic &g) { g.createCurve()->setText("empty"); })
        << Limits{0, 1, 0, 1} << none << false;
    QTest::addRow("only maximum y set, no points")
        << GraphSetup([](SimulationGraphic &g) { g.setMaxY(10); }) << Limits{0, 1, 0, 10} << none
        << false;
    QTest::addRow("only minimum x set, no points")
        << GraphSetup([](SimulationGraphic &g) { g.setMinX(-4); }) << Limits{-4, 0, 0, 1} << none
        << false;
    QTest::addRow("single point") << GraphSetup([](SimulationGraphic &g) {
        g.createCurve()->addPoint(3, 4);
    }) << Limits{1.5, 4.5, 2, 6} << QList<QPointF>{{3, 4}} << true;
    QTest::addRow("all points equal") << GraphSetup([](SimulationGraphic &g) {
        auto *c = g.createCurve();
        for (int i = 0; i < 3; ++i)
            c->addPoint(2, 2);
    }) << Limits{1, 3, 1, 3} << QList<QPointF>{{2, 2}} << true;
    QTest::addRow("every x is zero") << GraphSetup([](SimulationGraphic &g) {
        auto *c = g.createCurve();
        c->addPoint(0, 1);
        c->addPoint(0, 3);
    }) << Limits{-1, 1, 1, 3} << QList<QPointF>{{0, 1}, {0, 3}} << false;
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
    QTest::addRow("undrawable points") << GraphSetup([](SimulationGraphic &g) {
        auto *c = g.createCurve();
        c->addPoint(qQNaN(), 1);
        c->addPoint(1, qInf());
        c->addPoint(2, 2);
        c->addPoint(3, 3);
        c->addPoint(1e200, 5);
        c->addPoint(4, -qInf());
    }) << Limits{2, 3, 2, 3} << QList<QPointF>{{2, 2}, {3, 3}} << false;
    QTest::addRow("undrawable set limits") << GraphSetup([](SimulationGraphic &g) {
        auto *c = g.createCurve();
        c->addPoint(0, 0);
        c->addPoint(10, 5);
        g.setMaxX(qInf());
        g.setMinY(qQNaN());
    }) << Limits{0, 10, 0, 5} << QList<QPointF>{{0, 0}, {10, 5}} << false;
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
    QVERIFY(drawn.allFinite());
    verifyEndValues(drawn, limits, ViewSize);
    QCOMPARE(drawn.axisLines.size(), 2 * 21 + 2); // ticks and the two axis lines
    QCOMPARE(drawn.curves.size(), graphic.curveCount());
    if (graphic.curveCount() == 0)
        return;
    const QPainterPath path = drawn.curves.first()->path();
    if (points.isEmpty()) {
        QVERIFY(path.isEmpty());
        return;
    }

    // The path spans exactly the drawable points, which lie within the drawing area; a dot
    // is a small circle around its point.
    QPolygonF scenePoints;
    for (const QPointF &p : std::as_const(points))
        scenePoints << expectedScenePoint(p, limits, ViewSize);
    const QRectF spanned = scenePoints.boundingRect();
    const QRectF area(20, 0, ViewSize.width() - 25 - 20, ViewSize.height() - 105);
    for (const QPointF &p : std::as_const(scenePoints))
        QVERIFY(area.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(p));
    const QRectF bounds = path.boundingRect();
    if (dot) {
        QVERIFY(bounds.width() >= 3 && bounds.height() >= 3 && bounds.width() < 8);
        QVERIFY(near(bounds.center(), spanned.center()));
    } else {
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
    c->addPoint(qQNaN(), 0.5);
    c->addPoint(2, 0);
    c->addPoint(3, 1);
    SimulationGraphicView view;
    view.setGraphic(&graphic);
    QVERIFY(showLaidOut(view, ViewSize));

    const QPainterPath path = DrawnGraph(view).curves.first()->path();
    QList<QPainterPath::ElementType> types;
    for (int i = 0; i < path.elementCount(); ++i)
        types << path.elementAt(i).type;
    // Two stretches: no line joins (1, 1) to (2, 0) across the point that cannot be drawn.
    QCOMPARE(types, (QList<QPainterPath::ElementType>{
                        QPainterPath::MoveToElement, QPainterPath::LineToElement,
                        QPainterPath::MoveToElement, QPainterPath::LineToElement}));
    const Limits limits{0, 3, 0, 1};
    QVERIFY(near(path.elementAt(2), expectedScenePoint({2, 0}, limits, ViewSize)));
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
    QTimer::singleShot(0, &view, [&] {
        auto *dialog = qobject_cast<ShowPoints *>(QApplication::activeModalWidget());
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
    QCOMPARE(parent, &view);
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
    QCoreApplication::processEvents();
    QVERIFY(!dialogShown);
    QVERIFY(sceneOf(view)->items().isEmpty());
}

QTEST_MAIN(TstSimulationGraphicView)
#include "tst_simulationgraphicview.moc"
