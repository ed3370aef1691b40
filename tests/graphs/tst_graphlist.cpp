/*
 * Tests Netsmith's list of graphics, first by calling createGraphic on the window and then from
 * Python through sg_script_api, with the window set as the SimgridSimulationInterface
 * implementation. initTestCase resets the test settings and puts the build directory on Python's
 * sys.path so that the module can be imported. The later slots depend on it having run first.
 */
#include <QAction>
#include <QtTest>

#include "app/netsmith.h"
#include "graphs/simulationgraphic.h"
#include "simulation/simgridsimulationinterface.h"
#include "support/pythonsnippet.h"
#include "support/testsettings.h"

// The main window's graph list: what createGraphic adds, reached directly and by a script
// through the script API object.
class TstGraphList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void createGraphicAppends();
    void scriptGraphsLandInTheList();
};

void TstGraphList::initTestCase()
{
    resetTestSettings();
    // PythonSnippet::run is expected to return empty text, and any other text fails the comparison
    // and appears in the failure message.
    PythonSnippet setup;
    QCOMPARE(setup.run(QStringLiteral("import sys\nsys.path.insert(0, '" TARVELLO_BUILD_DIR "')\n")),
             QString());
}

void TstGraphList::createGraphicAppends()
{
    Netsmith window;
    QVERIFY(window.graphics().isEmpty());
    SimulationGraphic *first = window.createGraphic();
    SimulationGraphic *second = window.createGraphic();
    QVERIFY(first && second && first != second);
    // Both graphics are in the list, in the order they were created.
    QCOMPARE(window.graphics(), (QList<SimulationGraphic *>{first, second}));
    QCOMPARE(first->curveCount(), 0);
    QCOMPARE(first->title(), "");
}

void TstGraphList::scriptGraphsLandInTheList()
{
    Netsmith window;
    // The script's createGraphic reaches this window only through the singleton. It is reset to
    // nullptr below, before the window goes out of scope.
    SimgridSimulationInterface::instance()->setImplementation(&window);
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
    QCOMPARE(window.graphics().first()->curve(0)->points(), QList<QPointF>{QPointF(1, 2)});
}

QTEST_MAIN(TstGraphList)
#include "tst_graphlist.moc"
