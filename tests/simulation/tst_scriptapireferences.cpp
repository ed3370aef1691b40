/*
 * Measures, inside an embedded Python interpreter, how reference counts and allocated memory
 * blocks change when one statement against the compiled-in script API modules runs thousands of
 * times. initTestCase installs a RecordingScriptHost behind the simulation interface singleton,
 * then defines shared Python state: an interface object, a graphic, a curve, the ten objects whose
 * counts are watched, and a measure helper. Each data row names one statement.
 * repeatedCallsKeepNothing hands it to measure, requires every watched count to be unchanged and,
 * where the allocator is counted, requires block growth to stay small.
 */
#include <QtTest>

#include "simulation/simgridsimulationinterface.h"
#include "support/pythonsnippet.h"
#include "support/recordingscripthost.h"

// Reference counting of the compiled-in modules: calling a function many times, on its good
// path and on its error paths, must neither keep objects alive (a missing release) nor take
// references away (a release too many).
class TstScriptApiReferences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void repeatedCallsKeepNothing_data();
    void repeatedCallsKeepNothing();

private:
    // Stands behind SimgridSimulationInterface::instance() from initTestCase on, so calls made
    // from the Python modules reach it.
    RecordingScriptHost host;
    PythonSnippet python;
};

void TstScriptApiReferences::initTestCase()
{
    // Done before the snippet below, whose createGraphic and createCurve calls go through the
    // singleton.
    SimgridSimulationInterface::instance()->setImplementation(&host);
    // measure runs the statement 100 times first so one-time caches settle. It then compares the
    // ten watched counts and sys.getallocatedblocks() before and after times more runs; a release
    // missing once per call would show as 3000 in that object's slot of changed. name is joined at
    // run time, so it is a string object of its own rather than a constant of compiled code.
    QCOMPARE(python.run(QStringLiteral(
                 "import sys\n"
                 "sys.path.insert(0, '" TARVELLO_BUILD_DIR "')\n"
                 "import _sg_script_api as raw, _sg_interceptor as ic, sg_script_api as api\n"
                 "s = raw.SimgridSimulationInterface_instance()\n"
                 "g = s.createGraphic()\n"
                 "c = g.createCurve()\n"
                 "name = ''.join(['no', 'eud'])\n"
                 "watched = [api.SimgridSimulationInterface, api.SimulationGraphic,\n"
                 "           api.SimulationGraphicCurve, s, g, c, s.this, g.this, c.this, name]\n"
                 "def references():\n"
                 "    return [sys.getrefcount(o) for o in watched]\n"
                 "def measure(statement, times=3000):\n"
                 "    code = compile(statement, '<repeated>', 'exec')\n"
                 "    scope = dict(globals())\n"
                 "    for _ in range(100):\n"
                 "        exec(code, scope)\n"
                 "    refs, blocks = references(), sys.getallocatedblocks()\n"
                 "    for _ in range(times):\n"
                 "        exec(code, scope)\n"
                 "    grown = sys.getallocatedblocks() - blocks\n"
                 "    changed = [b - a for a, b in zip(refs, references())]\n"
                 "    return grown, changed\n")),
             QString());
    // Under an allocator that Python does not count (PYTHONMALLOC=malloc, as in sanitizer
    // runs) lost objects cannot be seen; lost and extra references still can.
    QCOMPARE(python.run(QStringLiteral("kept = []\n"
                                       "counted = measure('kept.append(object())')[0] >= 3000\n"
                                       "del kept[:]\n")),
             QString());
}

void TstScriptApiReferences::repeatedCallsKeepNothing_data()
{
    QTest::addColumn<QString>("statement");

    QTest::addRow("instance") << "raw.SimgridSimulationInterface_instance()";
    QTest::addRow("message") << "s.setComponentMessage(name, 'busy')";
    QTest::addRow("red level") << "s.setComponentRedLevel(name, 3)";
    QTest::addRow("inc and dec") << "s.incComponentRedLevel(name); s.decComponentRedLevel(name)";
    QTest::addRow("output") << "s.scriptStdoutMsg(name); s.scriptStderrMsg(name)";
    QTest::addRow("graph getters")
        << "g.title(); g.xText(); g.yText(); g.curveCount(); g.maxX(); g.maxXSet(); g.minY()";
    QTest::addRow("graph setters") << "g.setTitle(name); g.setXText(name); g.setMaxX(1.5)";
    QTest::addRow("curve lookup") << "g.curve(0); g.curve(7)";
    QTest::addRow("createCurve") << "g.createCurve()";
    QTest::addRow("curve calls")
        << "c.addPoint(1, 2); c.removePoint(1, 2); c.setText(name); c.text(); c.setWidth(2)";
    QTest::addRow("setColor forms") << "c.setColor(1, 2, 3); c.setColor(1, 2, 3, 4)";
    // The graphic's setTitle is called on a curve, so the check of the first argument fails; the
    // exception is caught so the loop goes on and only what the failing call leaves behind is
    // counted.
    QTest::addRow("wrong object")
        << "try:\n    raw.SimulationGraphic_setTitle(c, name)\nexcept TypeError:\n    pass";
    QTest::addRow("wrong argument")
        << "try:\n    s.setComponentRedLevel(name, 1.5)\nexcept TypeError:\n    pass";
    // setColor accepts three or four values, as the row above shows; two must end in
    // NotImplementedError.
    QTest::addRow("overload refused")
        << "try:\n    c.setColor(1, 2)\nexcept NotImplementedError:\n    pass";
    QTest::addRow("interceptor refused")
        << "try:\n    ic.functionEntry(g, name)\nexcept ValueError:\n    pass";
}

void TstScriptApiReferences::repeatedCallsKeepNothing()
{
    QFETCH(QString, statement);
    // The statement is pasted between triple quotes, so it may span lines as the try rows do, but
    // it must not itself hold three double quotes.
    QCOMPARE(python.run(QStringLiteral("grown, changed = measure(\"\"\"%1\"\"\")").arg(statement)),
             QString());
    // One zero per watched object: any other number is a reference taken or released too many over
    // 3000 runs.
    QCOMPARE(python.eval(QStringLiteral("changed")),
             QStringLiteral("[0, 0, 0, 0, 0, 0, 0, 0, 0, 0]"));
    // counted was set in initTestCase; when the allocator is not counted, only the reference check
    // above applies.
    if (python.eval(QStringLiteral("counted")) == QLatin1String("True"))
        // A lost object per call would add 3000 blocks; free lists and caches add a few.
        QVERIFY2(python.eval(QStringLiteral("grown < 1000")) == QLatin1String("True"),
                 qPrintable(python.eval(QStringLiteral("grown"))));
}

QTEST_GUILESS_MAIN(TstScriptApiReferences)
#include "tst_scriptapireferences.moc"
