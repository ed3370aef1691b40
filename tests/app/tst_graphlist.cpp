/*
 * Checks the list of graphs that a window's run session builds. Each createGraphic call appends a
 * new, empty graph. A Python script reaching the session through the SimgridSimulationInterface
 * singleton adds to the same list. displayGraphics shows every graph in a modal results window
 * parented to the main window. initTestCase runs once and puts the build folder on Python's module
 * path, so later snippets can import the script API module.
 */
#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "app/netsmith.h"
#include "graphs/simulationgraphic.h"
#include "graphs/simulationresults.h"
#include "rundisplay/runcontroller.h"
#include "simulation/runsession.h"
#include "support/pythonsnippet.h"
#include "support/testsettings.h"

// The graph list of the window's runs: what createGraphic adds, reached directly and by a script
// through the script API object.
class TstGraphList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void createGraphicAppends();
    void scriptGraphsLandInTheList();
    void displayGraphicsShowsEveryGraph();
};

void TstGraphList::initTestCase()
{
    resetTestSettings();
    PythonSnippet setup;
    // The snippet's result is expected to be empty when it runs without error.
    QCOMPARE(setup.run(QStringLiteral("import sys\nsys.path.insert(0, '" TARVELLO_BUILD_DIR "')\n")),
             QString());
}

void TstGraphList::createGraphicAppends()
{
    Netsmith window;
    QVERIFY(window.graphics().isEmpty());
    // Made through the session but read back through window.graphics(), which must list them in
    // the order they were made.
    SimulationGraphic *first = window.runController()->runSession().createGraphic();
    SimulationGraphic *second = window.runController()->runSession().createGraphic();
    QVERIFY(first && second && first != second);
    QCOMPARE(window.graphics(), (QList<SimulationGraphic *>{first, second}));
    QCOMPARE(first->curveCount(), 0);
    // A new graph has no curves and an empty title.
    QCOMPARE(first->title(), "");
}

void TstGraphList::scriptGraphsLandInTheList()
{
    Netsmith window;
    // The singleton points at this window's session only while the script runs. It is cleared
    // afterwards, so it does not refer to the window once this function destroys it.
    SimgridSimulationInterface::instance()->setImplementation(&window.runController()->runSession());
    PythonSnippet python;
    QCOMPARE(python.run(QStringLiteral(
                 "from sg_script_api import SimgridSimulationInterface\n"
                 "g = SimgridSimulationInterface.instance().createGraphic()\n"
                 "g.setTitle('from the script')\n"
                 "g.createCurve().addPoint(1, 2)\n")),
             QString());
    SimgridSimulationInterface::instance()->setImplementation(nullptr);
    QCOMPARE(window.graphics().size(), 1);
    QCOMPARE(window.graphics().first()->title(), "from the script");
    // The point added by the script arrives as a QPointF on the graph's first curve.
    QCOMPARE(window.graphics().first()->curve(0)->points(), QList<QPointF>{QPointF(1, 2)});
}

void TstGraphList::displayGraphicsShowsEveryGraph()
{
    Netsmith window;
    window.runController()->runSession().createGraphic()->setTitle("latency");
    window.runController()->runSession().createGraphic();

    bool shown = false;
    QWidget *parent = nullptr;
    QStringList tabTexts;
    // displayGraphics blocks in a modal loop, so this zero timer, queued before the call, inspects
    // and closes the dialog from inside that loop. If no results window is active when it fires,
    // it does nothing and shown stays false.
    QTimer::singleShot(0, &window, [&] {
        auto *results = qobject_cast<SimulationResults *>(QApplication::activeModalWidget());
        if (!results)
            return;
        shown = true;
        parent = results->parentWidget();
        auto *tabs = results->findChild<QTabWidget *>(QStringLiteral("graphsTab"));
        for (int i = 0; i < tabs->count(); ++i)
            tabTexts << tabs->tabText(i);
        // Clicking OK ends the modal loop, so displayGraphics returns.
        results->findChild<QPushButton *>(QStringLiteral("okBtn"))->click();
    });
    window.displayGraphics();

    QVERIFY(shown);
    QCOMPARE(parent, &window);
    // The untitled second graph is labelled "Graph 2", numbered by its place in the list.
    QCOMPARE(tabTexts, (QStringList{"latency", "Graph 2"}));
    // The window is gone once closed; the graphs stay for the next time.
    QVERIFY(window.findChildren<SimulationResults *>().isEmpty());
    // Closing the results window deletes it, but the session's graphs remain.
    QCOMPARE(window.graphics().size(), 2);
}

QTEST_MAIN(TstGraphList)
#include "tst_graphlist.moc"
