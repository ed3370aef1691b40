/*
 * Checks the graph and curve data classes without a GUI: the defaults of a new graph and curve,
 * looking up curves by position, setting colours with range checks, removing points, the four axis
 * limits with their set flags, and that texts are kept as copies. Each data-driven case pairs a
 * _data function, which fills the rows, with a test that reads its columns through QFETCH. Every
 * test builds its own graph, so no state carries over from one test to the next.
 */
#include <QtTest>

#include "graphs/simulationgraphic.h"

// The graph and curve classes that scripts fill during a run.
class TstSimulationGraphic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newCurveDefaults();
    void newGraphDefaults();
    void curveIndex_data();
    void curveIndex();
    void setColor_data();
    void setColor();
    void removePoint_data();
    void removePoint();
    void limitsSetOneAtATime_data();
    void limitsSetOneAtATime();
    void limitFlagNeverGoesBack();
    void textsAreCopied();
};

// A curve made by the graph starts with a solid gray pen one pixel wide, an empty text and no
// points.
void TstSimulationGraphic::newCurveDefaults()
{
    SimulationGraphic graph;
    SimulationGraphicCurve *curve = graph.createCurve();
    QCOMPARE(curve->pen().color(), QColor(Qt::gray));
    QCOMPARE(curve->pen().width(), 1);
    QCOMPARE(curve->pen().style(), Qt::SolidLine);
    QCOMPARE(curve->text(), "");
    QVERIFY(curve->points().isEmpty());
}

void TstSimulationGraphic::newGraphDefaults()
{
    SimulationGraphic graph;
    QCOMPARE(graph.title(), "");
    QCOMPARE(graph.xText(), "");
    QCOMPARE(graph.yText(), "");
    QCOMPARE(graph.curveCount(), 0);
    // All four set flags start false, so the view works out every limit from the points until one
    // is set.
    QVERIFY(!graph.maxXSet() && !graph.maxYSet() && !graph.minXSet() && !graph.minYSet());
}

void TstSimulationGraphic::curveIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("expected"); // position in creation order, -1 for none

    QTest::addRow("first") << 0 << 0;
    QTest::addRow("last") << 2 << 2;
    QTest::addRow("minus one") << -1 << -1;
    // An index equal to the curve count is one past the end, and the lookup must give null rather
    // than read past the list.
    QTest::addRow("count") << 3 << -1;
    QTest::addRow("far beyond") << 5 << -1;
}

void TstSimulationGraphic::curveIndex()
{
    QFETCH(int, index);
    QFETCH(int, expected);
    SimulationGraphic graph;
    QList<SimulationGraphicCurve *> created;
    for (int i = 0; i < 3; ++i)
        created.append(graph.createCurve());
    QCOMPARE(graph.curveCount(), 3);
    // The expected column picks the pointer that createCurve returned at that position, so the
    // lookup must keep the order of creation.
    QCOMPARE(graph.curve(index), expected < 0 ? nullptr : created.at(expected));
}

void TstSimulationGraphic::setColor_data()
{
    QTest::addColumn<QList<int>>("rgba");
    QTest::addColumn<QColor>("color");

    // Rows with three values call the overload without alpha, which must give an opaque colour.
    QTest::addRow("alpha defaults to opaque") << QList<int>{255, 0, 0} << QColor(255, 0, 0, 255);
    QTest::addRow("translucent") << QList<int>{0, 128, 255, 64} << QColor(0, 128, 255, 64);
    // Any component outside 0 to 255, alpha included, must leave the pen at its gray default.
    QTest::addRow("red above range") << QList<int>{300, 0, 0, 255} << QColor(Qt::gray);
    QTest::addRow("alpha above range") << QList<int>{0, 0, 0, 256} << QColor(Qt::gray);
    QTest::addRow("negative blue") << QList<int>{0, 0, -1} << QColor(Qt::gray);
}

void TstSimulationGraphic::setColor()
{
    QFETCH(QList<int>, rgba);
    QFETCH(QColor, color);
    SimulationGraphicCurve curve;
    // The width is set first so that the last check proves setColor changes only the colour, both
    // when it applies one and when it rejects one.
    curve.setWidth(4);
    if (rgba.size() == 3)
        curve.setColor(rgba[0], rgba[1], rgba[2]);
    else
        curve.setColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    QCOMPARE(curve.pen().color(), color);
    QCOMPARE(curve.pen().width(), 4);
}

void TstSimulationGraphic::removePoint_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<QPointF>("removed");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QList<QPointF>>("left");

    // Copies of (1, 2) sit both next to each other and apart, so that a removal which skips the
    // element after each erased one would leave a copy behind.
    const QList<QPointF> mixed{{1, 2}, {1, 2}, {3, 4}, {1, 2}};
    QTest::addRow("every copy, adjacent ones too")
        << mixed << QPointF(1, 2) << true << QList<QPointF>{{3, 4}};
    QTest::addRow("no such point") << mixed << QPointF(2, 1) << false << mixed;
    QTest::addRow("x matches, y does not") << mixed << QPointF(1, 4) << false << mixed;
    QTest::addRow("empty curve") << QList<QPointF>{} << QPointF(0, 0) << false << QList<QPointF>{};
    // In double arithmetic 0.1 + 0.2 is not exactly 0.3, so an exact comparison finds no match and
    // the point stays.
    QTest::addRow("exact comparison")
        << QList<QPointF>{{0.1 + 0.2, 1}} << QPointF(0.3, 1) << false
        << QList<QPointF>{{0.1 + 0.2, 1}};
}

void TstSimulationGraphic::removePoint()
{
    QFETCH(QList<QPointF>, points);
    QFETCH(QPointF, removed);
    QFETCH(bool, result);
    QFETCH(QList<QPointF>, left);
    SimulationGraphicCurve curve;
    for (const QPointF &p : points)
        curve.addPoint(p.x(), p.y());
    // The result tells whether anything was removed, and the remaining points keep their order.
    QCOMPARE(curve.removePoint(removed.x(), removed.y()), result);
    QCOMPARE(curve.points(), left);
}

void TstSimulationGraphic::limitsSetOneAtATime_data()
{
    QTest::addColumn<int>("which"); // 0 maxX, 1 maxY, 2 minX, 3 minY
    QTest::addRow("maxX") << 0;
    QTest::addRow("maxY") << 1;
    QTest::addRow("minX") << 2;
    QTest::addRow("minY") << 3;
}

void TstSimulationGraphic::limitsSetOneAtATime()
{
    QFETCH(int, which);
    SimulationGraphic graph;
    switch (which) {
    case 0: graph.setMaxX(5); QCOMPARE(graph.maxX(), 5.0); break;
    case 1: graph.setMaxY(-2.5); QCOMPARE(graph.maxY(), -2.5); break;
    case 2: graph.setMinX(0); QCOMPARE(graph.minX(), 0.0); break;
    case 3: graph.setMinY(1e-9); QCOMPARE(graph.minY(), 1e-9); break;
    }
    // Only the flag at the position of the limit that was set may be true.
    const QList<bool> flags{graph.maxXSet(), graph.maxYSet(), graph.minXSet(), graph.minYSet()};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(flags.at(i), i == which);
}

void TstSimulationGraphic::limitFlagNeverGoesBack()
{
    SimulationGraphic graph;
    graph.setMaxX(5);
    // Setting the limit again, this time to zero, keeps the flag set: zero counts as a value, not
    // as unset.
    graph.setMaxX(0);
    QVERIFY(graph.maxXSet());
    QCOMPARE(graph.maxX(), 0.0);
}

void TstSimulationGraphic::textsAreCopied()
{
    SimulationGraphic graph;
    SimulationGraphicCurve *curve = graph.createCurve();
    QByteArray title = "Débit";
    QByteArray name = "moyenne";
    graph.setTitle(title.constData());
    curve->setText(name.constData());
    // Both buffers are overwritten after the setters have run, so the comparisons pass only if the
    // graph and the curve keep their own copies of the text rather than the pointers.
    title.fill('x');
    name.fill('y');
    QCOMPARE(graph.title(), "Débit");
    QCOMPARE(curve->text(), "moyenne");
}

// These classes need no widgets, so the test runs under QCoreApplication.
QTEST_GUILESS_MAIN(TstSimulationGraphic)
#include "tst_simulationgraphic.moc"
