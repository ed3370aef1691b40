/*
 * Drives the compiled-in module _sg_script_api and its proxy module from Python through
 * PythonSnippet, with a RecordingScriptHost installed as the implementation behind
 * SimgridSimulationInterface, so every request that gets through shows up in host.calls() and
 * every graph in host.graphics(). init makes the Python names, clears the host and makes the graph
 * again, so each test starts with exactly one recorded createGraphic() call and one graph holding
 * one curve; cleanup drops the snippet and clears the host. The tests cover argument conversion
 * and the exact TypeError texts, setColor overload dispatch, the line-style constants, the
 * identity of the interface object, and delete functions and garbage collection dropping only
 * wrappers. The last two tests hold the module against the member table in gridsim.apitable.
 */
#include <QColor>
#include <QDir>
#include <QtTest>

#include "graphs/simulationgraphic.h"
#include "simulation/simgridsimulationinterface.h"
#include "support/pythonsnippet.h"
#include "support/recordingscripthost.h"

// The compiled-in module _sg_script_api and its proxy module, driven from Python as scripts
// use them. Each test gets the script API object `s`, a new graph `g` with one curve `c`,
// the raw module `raw` and the proxy module `api`.
class TstScriptApiModule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void requestsReachTheImplementation_data();
    void requestsReachTheImplementation();
    void graphFunctions_data();
    void graphFunctions();
    void wrongArguments_data();
    void wrongArguments();
    void setColorOverloads_data();
    void setColorOverloads();
    void setStyleUsesTheConstants_data();
    void setStyleUsesTheConstants();
    void instanceIsTheOneObject();
    void constants();
    void pointsReachTheCurve();
    void deleteFunctionsCannotDestroyApplicationObjects();
    void droppingWrappersKeepsObjects();
    void moduleMatchesTheMemberTable();
    void overloadsMatchTheMemberTable();

private:
    // The first graph the host recorded, or a null pointer if it holds none; tests that use it
    // rely on init having made one.
    SimulationGraphic *graph() const { return host.graphics().value(0); }

    // Set as the implementation in initTestCase, so it has to live as long as the test object.
    RecordingScriptHost host;
    // A new snippet for each test function, null between tests.
    PythonSnippet *python = nullptr;
};

void TstScriptApiModule::initTestCase()
{
    // Every interface request from Python is forwarded to host from here on.
    SimgridSimulationInterface::instance()->setImplementation(&host);
    PythonSnippet setup;
    // The build folder goes first on sys.path, so modules there are found before any others with
    // the same names.
    QCOMPARE(setup.run(QStringLiteral("import sys\nsys.path.insert(0, %1)\n")
                           .arg(QLatin1String("'" TARVELLO_BUILD_DIR "'"))),
             QString());
}

void TstScriptApiModule::init()
{
    python = new PythonSnippet;
    QCOMPARE(python->run(QStringLiteral("import _sg_script_api as raw\n"
                                        "import sg_script_api as api\n"
                                        "s = raw.SimgridSimulationInterface_instance()\n"
                                        "g = s.createGraphic()\n"
                                        "c = g.createCurve()\n")),
             QString());
    // Forgets the calls and graphs recorded while the fixture names were made.
    host.clear();
    // clear() deleted the graph; make the fixture's graph again.
    QCOMPARE(python->run(QStringLiteral("g = s.createGraphic()\nc = g.createCurve()\n")),
             QString());
    // Only createGraphic() is recorded, not createCurve(); tests that compare host.calls() with
    // this one-item list rely on it.
    QCOMPARE(host.calls(), QStringList{QStringLiteral("createGraphic()")});
}

void TstScriptApiModule::cleanup()
{
    // The snippet goes first, then the host forgets its graph and calls.
    delete python;
    python = nullptr;
    host.clear();
}

void TstScriptApiModule::requestsReachTheImplementation_data()
{
    // code is run, and call is the one request the host must record, in the form name(arguments
    // separated by commas).
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("call");

    // A non-ASCII name reaches the host unchanged.
    QTest::addRow("message, non-ASCII name")
        << "raw.SimgridSimulationInterface_setComponentMessage(s, 'nœud-é', 'busy')"
        << "setComponentMessage(nœud-é,busy)";
    QTest::addRow("message through the proxy")
        << "s.setComponentMessage('n1', '')" << "setComponentMessage(n1,)";
    QTest::addRow("red level") << "s.setComponentRedLevel('n1', 7)" << "setComponentRedLevel(n1,7)";
    // -2**31 is the smallest int and is accepted, while 2**31 is refused among the wrong
    // arguments.
    QTest::addRow("red level, smallest int")
        << "s.setComponentRedLevel('n1', -2**31)" << "setComponentRedLevel(n1,-2147483648)";
    // A Python bool is an int, so True arrives as 1.
    QTest::addRow("red level, bool counts as int")
        << "s.setComponentRedLevel('n1', True)" << "setComponentRedLevel(n1,1)";
    QTest::addRow("inc") << "s.incComponentRedLevel('link 2')" << "incComponentRedLevel(link 2)";
    // The raw function also takes the bare pointer object s.this, not only the proxy.
    QTest::addRow("dec on the bare pointer")
        << "raw.SimgridSimulationInterface_decComponentRedLevel(s.this, 'x')"
        << "decComponentRedLevel(x)";
    // The doubled backslash makes Python see \n, so a real line feed is passed and recorded.
    QTest::addRow("stdout") << "s.scriptStdoutMsg('line\\n')" << "scriptStdoutMsg(line\n)";
    QTest::addRow("stderr") << "s.scriptStderrMsg('oops')" << "scriptStderrMsg(oops)";
    QTest::addRow("proxy class instance()")
        << "api.SimgridSimulationInterface.instance().incComponentRedLevel('a')"
        << "incComponentRedLevel(a)";
}

void TstScriptApiModule::requestsReachTheImplementation()
{
    QFETCH(QString, code);
    QFETCH(QString, call);
    // Drops the createGraphic() made by init, so only this row's request is compared.
    host.clear();
    QCOMPARE(python->run(code), QString());
    QCOMPARE(host.calls(), QStringList{call});
}

void TstScriptApiModule::graphFunctions_data()
{
    // code is run first, then expression is evaluated and its text compared with value.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("value");

    // A title never set comes back as an empty string, not None.
    QTest::addRow("title never set") << "" << "repr(g.title())" << "''";
    QTest::addRow("title round trip") << "g.setTitle('Débit ✓')" << "g.title()" << "Débit ✓";
    QTest::addRow("x text") << "g.setXText('time (s)')" << "g.xText()" << "time (s)";
    QTest::addRow("y text") << "g.setYText('load')" << "g.yText()" << "load";
    // Each bound setter marks only its own bound as set, and an int argument comes back as a
    // float.
    QTest::addRow("max x only")
        << "g.setMaxX(5)" << "(g.maxX(), g.maxXSet(), g.maxYSet(), g.minXSet(), g.minYSet())"
        << "(5.0, True, False, False, False)";
    QTest::addRow("max y only")
        << "g.setMaxY(2.5)" << "(g.maxY(), g.maxXSet(), g.maxYSet(), g.minXSet(), g.minYSet())"
        << "(2.5, False, True, False, False)";
    QTest::addRow("min x only")
        << "g.setMinX(-1)" << "(g.minX(), g.maxXSet(), g.maxYSet(), g.minXSet(), g.minYSet())"
        << "(-1.0, False, False, True, False)";
    // 10**20 is beyond a 64-bit integer, yet it is taken as a double.
    QTest::addRow("min y from a big int")
        << "g.setMinY(10**20)" << "(g.minY(), g.maxXSet(), g.maxYSet(), g.minXSet(), g.minYSet())"
        << "(1e+20, False, False, False, True)";
    // curve(i) returns wrappers that compare equal to the ones createCurve gave.
    QTest::addRow("curves by index")
        << "c2 = g.createCurve()"
        << "(g.curveCount(), g.curve(0) == c, g.curve(1) == c2, g.curve(0) == c2)"
        << "(2, True, True, False)";
    // The init curve plus this one make two, so indexes 2, 5 and -1 are all out of range and give
    // None.
    QTest::addRow("curve index out of range")
        << "g.createCurve()" << "(g.curve(5), g.curve(2), g.curve(-1))" << "(None, None, None)";
    // removePoint(1, 2) takes both matching points at once and returns True; a second call finds
    // none and returns False.
    QTest::addRow("remove point")
        << "c.addPoint(1, 2); c.addPoint(1, 2.0); c.addPoint(3.5, 4)"
        << "(c.removePoint(1, 2), c.removePoint(1, 2), c.removePoint(3.5, 4))"
        << "(True, False, True)";
    QTest::addRow("curve name") << "c.setText('débit moyen')" << "c.text()" << "débit moyen";
    QTest::addRow("new curve has no name") << "" << "repr(c.text())" << "''";
    QTest::addRow("results are proxies")
        << "" << "(type(s).__name__, type(g).__name__, type(c).__name__)"
        << "('SimgridSimulationInterface', 'SimulationGraphic', 'SimulationGraphicCurve')";
    // The pointer object's repr names its C++ type.
    QTest::addRow("pointer objects carry their type")
        << "" << "repr(g.this).startswith(\"<Swig Object of type 'SimulationGraphic *' at 0x\")"
        << "True";
    // Calling __init__ on a bare instance raises, so the proxy classes cannot be built from
    // Python; eval reports a raised exception as "raised" followed by its text.
    QTest::addRow("no constructor from Python")
        << "" << "api.SimulationGraphic.__new__(api.SimulationGraphic).__init__()"
        << "raised AttributeError: No constructor defined";
}

void TstScriptApiModule::graphFunctions()
{
    QFETCH(QString, code);
    QFETCH(QString, expression);
    QFETCH(QString, value);
    QCOMPARE(python->run(code), QString());
    QCOMPARE(python->eval(expression), value);
}

void TstScriptApiModule::wrongArguments_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("raised");

    // Builds the usual refusal text: the flat function name, the argument position counting the
    // object as 1, and the declared C++ type.
    const auto typeError = [](const char *function, int argument, const char *type) {
        return QStringLiteral("TypeError: in method '%1', argument %2 of type '%3'")
            .arg(QLatin1String(function))
            .arg(argument)
            .arg(QLatin1String(type));
    };
    const char interface[] = "SimgridSimulationInterface *";
    const char graphic[] = "SimulationGraphic *";
    const char constGraphic[] = "SimulationGraphic const *";
    const char curve[] = "SimulationGraphicCurve *";
    const char text[] = "char const *";
    // Any setColor call that fits neither form gets this one text, whatever was wrong with it:
    // count, object, a float or a number too big.
    const QString overload = QStringLiteral(
        "NotImplementedError: Wrong number of arguments for overloaded function "
        "'SimulationGraphicCurve_setColor'.\n  Possible C/C++ prototypes are:\n"
        "    setColor(int,int,int,int)\n    setColor(int,int,int)\n");

    QTest::addRow("instance with an argument")
        << "raw.SimgridSimulationInterface_instance(s)"
        << "TypeError: SimgridSimulationInterface_instance() takes exactly 0 arguments (1 given)";
    QTest::addRow("delete interface: graph")
        << "raw.delete_SimgridSimulationInterface(g)"
        << typeError("delete_SimgridSimulationInterface", 1, interface);
    QTest::addRow("message: graph as object")
        << "raw.SimgridSimulationInterface_setComponentMessage(g, 'a', 'b')"
        << typeError("SimgridSimulationInterface_setComponentMessage", 1, interface);
    QTest::addRow("message: int name")
        << "raw.SimgridSimulationInterface_setComponentMessage(s, 1, 'b')"
        << typeError("SimgridSimulationInterface_setComponentMessage", 2, text);
    QTest::addRow("message: bytes message")
        << "raw.SimgridSimulationInterface_setComponentMessage(s, 'a', b'b')"
        << typeError("SimgridSimulationInterface_setComponentMessage", 3, text);
    // A lone surrogate cannot be encoded as UTF-8, so it is refused as if it were not text at all.
    QTest::addRow("message: lone surrogate")
        << "raw.SimgridSimulationInterface_setComponentMessage(s, '\\udc80', 'b')"
        << typeError("SimgridSimulationInterface_setComponentMessage", 2, text);
    QTest::addRow("message: too few arguments")
        << "raw.SimgridSimulationInterface_setComponentMessage(s, 'a')"
        << "TypeError: SimgridSimulationInterface_setComponentMessage() takes exactly 3 "
           "arguments (2 given)";
    QTest::addRow("red level: None as object")
        << "raw.SimgridSimulationInterface_setComponentRedLevel(None, 'a', 1)"
        << typeError("SimgridSimulationInterface_setComponentRedLevel", 1, interface);
    QTest::addRow("red level: None name")
        << "raw.SimgridSimulationInterface_setComponentRedLevel(s, None, 1)"
        << typeError("SimgridSimulationInterface_setComponentRedLevel", 2, text);
    QTest::addRow("red level: float level")
        << "raw.SimgridSimulationInterface_setComponentRedLevel(s, 'a', 1.5)"
        << typeError("SimgridSimulationInterface_setComponentRedLevel", 3, "int");
    // 2**31 is one more than the largest int.
    QTest::addRow("red level: level beyond int")
        << "raw.SimgridSimulationInterface_setComponentRedLevel(s, 'a', 2**31)"
        << typeError("SimgridSimulationInterface_setComponentRedLevel", 3, "int");
    QTest::addRow("red level: text level")
        << "s.setComponentRedLevel('a', '5')"
        << typeError("SimgridSimulationInterface_setComponentRedLevel", 3, "int");
    QTest::addRow("inc: curve as object")
        << "raw.SimgridSimulationInterface_incComponentRedLevel(c, 'a')"
        << typeError("SimgridSimulationInterface_incComponentRedLevel", 1, interface);
    QTest::addRow("inc: int name")
        << "raw.SimgridSimulationInterface_incComponentRedLevel(s, 3)"
        << typeError("SimgridSimulationInterface_incComponentRedLevel", 2, text);
    QTest::addRow("dec: int as object")
        << "raw.SimgridSimulationInterface_decComponentRedLevel(1, 'a')"
        << typeError("SimgridSimulationInterface_decComponentRedLevel", 1, interface);
    QTest::addRow("dec: None name")
        << "raw.SimgridSimulationInterface_decComponentRedLevel(s, None)"
        << typeError("SimgridSimulationInterface_decComponentRedLevel", 2, text);
    QTest::addRow("stdout: text as object")
        << "raw.SimgridSimulationInterface_scriptStdoutMsg('x', 'y')"
        << typeError("SimgridSimulationInterface_scriptStdoutMsg", 1, interface);
    QTest::addRow("stdout: int message")
        << "raw.SimgridSimulationInterface_scriptStdoutMsg(s, 5)"
        << typeError("SimgridSimulationInterface_scriptStdoutMsg", 2, text);
    QTest::addRow("stderr: graph as object")
        << "raw.SimgridSimulationInterface_scriptStderrMsg(g, 'x')"
        << typeError("SimgridSimulationInterface_scriptStderrMsg", 1, interface);
    QTest::addRow("stderr: list message")
        << "raw.SimgridSimulationInterface_scriptStderrMsg(s, ['x'])"
        << typeError("SimgridSimulationInterface_scriptStderrMsg", 2, text);
    QTest::addRow("createGraphic: curve as object")
        << "raw.SimgridSimulationInterface_createGraphic(c)"
        << typeError("SimgridSimulationInterface_createGraphic", 1, interface);

    QTest::addRow("addPoint: graph as object")
        << "raw.SimulationGraphicCurve_addPoint(g, 1, 2)"
        << typeError("SimulationGraphicCurve_addPoint", 1, curve);
    QTest::addRow("addPoint: text x")
        << "c.addPoint('1', 2)" << typeError("SimulationGraphicCurve_addPoint", 2, "double");
    QTest::addRow("addPoint: None y")
        << "c.addPoint(1, None)" << typeError("SimulationGraphicCurve_addPoint", 3, "double");
    // 10**400 does not fit in a double, and it is refused rather than turned into infinity.
    QTest::addRow("addPoint: int beyond double")
        << "c.addPoint(10**400, 0)" << typeError("SimulationGraphicCurve_addPoint", 2, "double");
    QTest::addRow("removePoint: interface as object")
        << "raw.SimulationGraphicCurve_removePoint(s, 1, 2)"
        << typeError("SimulationGraphicCurve_removePoint", 1, curve);
    QTest::addRow("removePoint: text y")
        << "c.removePoint(1, '2')" << typeError("SimulationGraphicCurve_removePoint", 3, "double");
    QTest::addRow("setColor: two numbers") << "c.setColor(1, 2)" << overload;
    QTest::addRow("setColor: five numbers") << "c.setColor(1, 2, 3, 4, 5)" << overload;
    QTest::addRow("setColor: graph as object")
        << "raw.SimulationGraphicCurve_setColor(g, 1, 2, 3)" << overload;
    QTest::addRow("setColor: float component") << "c.setColor(1.5, 2, 3)" << overload;
    QTest::addRow("setColor: component beyond int") << "c.setColor(1, 2, 3, 2**40)" << overload;
    QTest::addRow("setStyle: graph as object")
        << "raw.SimulationGraphicCurve_setStyle(g, 1)"
        << typeError("SimulationGraphicCurve_setStyle", 1, curve);
    // For setStyle the declared type is the enum, and it is named in full.
    QTest::addRow("setStyle: float style")
        << "c.setStyle(1.0)"
        << typeError("SimulationGraphicCurve_setStyle", 2, "SimulationGraphicCurve::LineStyle");
    QTest::addRow("setWidth: None as object")
        << "raw.SimulationGraphicCurve_setWidth(None, 2)"
        << typeError("SimulationGraphicCurve_setWidth", 1, curve);
    QTest::addRow("setWidth: text width")
        << "c.setWidth('2')" << typeError("SimulationGraphicCurve_setWidth", 2, "int");
    QTest::addRow("setText: graph as object")
        << "raw.SimulationGraphicCurve_setText(g, 'x')"
        << typeError("SimulationGraphicCurve_setText", 1, curve);
    QTest::addRow("setText: int text")
        << "c.setText(5)" << typeError("SimulationGraphicCurve_setText", 2, text);
    QTest::addRow("text: graph as object")
        << "raw.SimulationGraphicCurve_text(g)"
        << typeError("SimulationGraphicCurve_text", 1, curve);
    QTest::addRow("delete curve: graph")
        << "raw.delete_SimulationGraphicCurve(g)"
        << typeError("delete_SimulationGraphicCurve", 1, curve);

    QTest::addRow("setTitle: curve as object")
        << "raw.SimulationGraphic_setTitle(c, 'x')"
        << typeError("SimulationGraphic_setTitle", 1, graphic);
    QTest::addRow("setTitle: int title")
        << "g.setTitle(1)" << typeError("SimulationGraphic_setTitle", 2, text);
    // Const members declare their object as 'SimulationGraphic const *'.
    QTest::addRow("title: curve as object")
        << "raw.SimulationGraphic_title(c)" << typeError("SimulationGraphic_title", 1, constGraphic);
    QTest::addRow("createCurve: curve as object")
        << "raw.SimulationGraphic_createCurve(c)"
        << typeError("SimulationGraphic_createCurve", 1, graphic);
    QTest::addRow("curveCount: interface as object")
        << "raw.SimulationGraphic_curveCount(s)"
        << typeError("SimulationGraphic_curveCount", 1, constGraphic);
    QTest::addRow("curve: curve as object")
        << "raw.SimulationGraphic_curve(c, 0)" << typeError("SimulationGraphic_curve", 1, graphic);
    QTest::addRow("curve: float index")
        << "g.curve(0.5)" << typeError("SimulationGraphic_curve", 2, "int");
    QTest::addRow("curve: text index")
        << "g.curve('0')" << typeError("SimulationGraphic_curve", 2, "int");
    QTest::addRow("setXText: None text")
        << "g.setXText(None)" << typeError("SimulationGraphic_setXText", 2, text);
    QTest::addRow("setYText: curve as object")
        << "raw.SimulationGraphic_setYText(c, 'y')"
        << typeError("SimulationGraphic_setYText", 1, graphic);
    QTest::addRow("xText: interface as object")
        << "raw.SimulationGraphic_xText(s)" << typeError("SimulationGraphic_xText", 1, constGraphic);
    QTest::addRow("yText: None as object")
        << "raw.SimulationGraphic_yText(None)"
        << typeError("SimulationGraphic_yText", 1, constGraphic);
    QTest::addRow("setMaxX: text value")
        << "g.setMaxX('5')" << typeError("SimulationGraphic_setMaxX", 2, "double");
    QTest::addRow("setMaxY: curve as object")
        << "raw.SimulationGraphic_setMaxY(c, 5)" << typeError("SimulationGraphic_setMaxY", 1, graphic);
    QTest::addRow("setMinX: None value")
        << "g.setMinX(None)" << typeError("SimulationGraphic_setMinX", 2, "double");
    QTest::addRow("setMinY: list value")
        << "g.setMinY([1])" << typeError("SimulationGraphic_setMinY", 2, "double");
    QTest::addRow("maxX: curve as object")
        << "raw.SimulationGraphic_maxX(c)" << typeError("SimulationGraphic_maxX", 1, graphic);
    QTest::addRow("maxY: interface as object")
        << "raw.SimulationGraphic_maxY(s)" << typeError("SimulationGraphic_maxY", 1, graphic);
    QTest::addRow("minX: None as object")
        << "raw.SimulationGraphic_minX(None)" << typeError("SimulationGraphic_minX", 1, graphic);
    QTest::addRow("minY: int as object")
        << "raw.SimulationGraphic_minY(1)" << typeError("SimulationGraphic_minY", 1, graphic);
    QTest::addRow("maxXSet: curve as object")
        << "raw.SimulationGraphic_maxXSet(c)" << typeError("SimulationGraphic_maxXSet", 1, graphic);
    QTest::addRow("maxYSet: curve as object")
        << "raw.SimulationGraphic_maxYSet(c)" << typeError("SimulationGraphic_maxYSet", 1, graphic);
    QTest::addRow("minXSet: curve as object")
        << "raw.SimulationGraphic_minXSet(c)" << typeError("SimulationGraphic_minXSet", 1, graphic);
    QTest::addRow("minYSet: curve as object")
        << "raw.SimulationGraphic_minYSet(c)" << typeError("SimulationGraphic_minYSet", 1, graphic);
    // swigregister refuses a wrong count with a generic text that names no function.
    QTest::addRow("swigregister without a class")
        << "raw.SimulationGraphic_swigregister()"
        << "TypeError: function takes at least 1 argument (0 given)";
    QTest::addRow("swigregister with a second argument")
        << "raw.SimulationGraphic_swigregister(api.SimulationGraphic, 'x')"
        << "TypeError: function takes at most 1 argument (2 given)";
    QTest::addRow("delete interface without an argument")
        << "raw.delete_SimgridSimulationInterface()"
        << "TypeError: delete_SimgridSimulationInterface() takes exactly 1 argument (0 given)";
    QTest::addRow("text: an argument too many")
        << "raw.SimulationGraphicCurve_text(c, 1)"
        << "TypeError: SimulationGraphicCurve_text() takes exactly 1 argument (2 given)";
    // setColor with no arguments at all also gets the overload text.
    QTest::addRow("setColor: nothing at all") << "raw.SimulationGraphicCurve_setColor()" << overload;
}

void TstScriptApiModule::wrongArguments()
{
    QFETCH(QString, code);
    QFETCH(QString, raised);
    // These getters snapshot the graph and the curve, so the state can be compared before and
    // after a refused call.
    const QString state = QStringLiteral(
        "(g.title(), g.xText(), g.yText(), g.curveCount(), g.maxXSet(), g.maxYSet(), "
        "g.minXSet(), g.minYSet(), c.text())");
    const QString before = python->eval(state);
    const QStringList callsBefore = host.calls();
    // graph()->curve(0) is the C++ side of the fixture curve c.
    const QPen penBefore = graph()->curve(0)->pen();

    // The refused call must give exactly the expected text, and below, nothing may have changed:
    // the Python state, the recorded calls, the pen, and the curve still without points.
    QCOMPARE(python->run(code), raised);

    QCOMPARE(python->eval(state), before);
    QCOMPARE(host.calls(), callsBefore);
    QCOMPARE(graph()->curve(0)->pen(), penBefore);
    QVERIFY(graph()->curve(0)->points().isEmpty());
}

void TstScriptApiModule::setColorOverloads_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QColor>("color");

    // The three-number form gives an opaque color, with alpha 255.
    QTest::addRow("three numbers: opaque") << "10, 20, 30" << QColor(10, 20, 30, 255);
    QTest::addRow("opaque red") << "255, 0, 0" << QColor(255, 0, 0, 255);
    QTest::addRow("four numbers") << "1, 2, 3, 4" << QColor(1, 2, 3, 4);
    // A component outside 0 to 255 raises no Python error and leaves the pen gray.
    QTest::addRow("component above 255 keeps gray") << "300, 0, 0, 255" << QColor(Qt::gray);
    QTest::addRow("negative component keeps gray") << "0, -1, 0" << QColor(Qt::gray);
}

void TstScriptApiModule::setColorOverloads()
{
    QFETCH(QString, arguments);
    QFETCH(QColor, color);
    QCOMPARE(python->run(QStringLiteral("c.setColor(%1)").arg(arguments)), QString());
    QCOMPARE(graph()->curve(0)->pen().color(), color);
}

void TstScriptApiModule::setStyleUsesTheConstants_data()
{
    QTest::addColumn<QString>("constant");
    QTest::addColumn<int>("penStyle");

    // The constants map onto Qt pen styles: 2 is dash, 3 is dot, 5 is dash-dot-dot.
    QTest::addRow("dash") << "api.SimulationGraphicCurve.dash_line" << int(Qt::DashLine);
    QTest::addRow("dot, raw constant") << "raw.SimulationGraphicCurve__dot_line" << int(Qt::DotLine);
    QTest::addRow("dash-dot-dot, class attribute")
        << "api.SimulationGraphicCurve._dash_dot_dot_line" << int(Qt::DashDotDotLine);
    // 99 lies outside the constants 1 to 5, so the style stays solid.
    QTest::addRow("outside the styles keeps solid") << "99" << int(Qt::SolidLine);
    // 0 is Qt::NoPen's value, but it is not one of the constants, so the pen stays solid.
    QTest::addRow("no pen is not a line style") << "0" << int(Qt::SolidLine);
}

void TstScriptApiModule::setStyleUsesTheConstants()
{
    QFETCH(QString, constant);
    QFETCH(int, penStyle);
    // setWidth runs in every row, so the width is 3 even when the style was refused.
    QCOMPARE(python->run(QStringLiteral("c.setStyle(%1)\nc.setWidth(3)").arg(constant)), QString());
    QCOMPARE(int(graph()->curve(0)->pen().style()), penStyle);
    QCOMPARE(graph()->curve(0)->pen().width(), 3);
}

void TstScriptApiModule::instanceIsTheOneObject()
{
    QCOMPARE(python->run(QStringLiteral("a = raw.SimgridSimulationInterface_instance()\n"
                                        "b = api.SimgridSimulationInterface.instance()\n")),
             QString());
    // All three wrappers compare equal and hold the same pointer.
    QCOMPARE(python->eval(QStringLiteral("(a == b, a == s, int(a.this) == int(b.this))")),
             QStringLiteral("(True, True, True)"));
    // The pointer Python sees is, in decimal, the address of the C++ instance.
    const auto address = reinterpret_cast<quintptr>(SimgridSimulationInterface::instance());
    QCOMPARE(python->eval(QStringLiteral("int(a.this)")), QString::number(address));
}

void TstScriptApiModule::constants()
{
    // The raw module has the constants under flat names with a double underscore, and the proxy
    // class has them without the leading underscore, both as 1 to 5.
    QCOMPARE(python->eval(QStringLiteral(
                 "[raw.SimulationGraphicCurve__solid_line, raw.SimulationGraphicCurve__dash_line, "
                 "raw.SimulationGraphicCurve__dot_line, raw.SimulationGraphicCurve__dash_dot_line, "
                 "raw.SimulationGraphicCurve__dash_dot_dot_line]")),
             QStringLiteral("[1, 2, 3, 4, 5]"));
    QCOMPARE(python->eval(QStringLiteral(
                 "[api.SimulationGraphicCurve.solid_line, api.SimulationGraphicCurve.dash_line, "
                 "api.SimulationGraphicCurve.dot_line, api.SimulationGraphicCurve.dash_dot_line, "
                 "api.SimulationGraphicCurve.dash_dot_dot_line]")),
             QStringLiteral("[1, 2, 3, 4, 5]"));
    // The constants are plain Python ints.
    QCOMPARE(python->eval(QStringLiteral("type(raw.SimulationGraphicCurve__dot_line).__name__")),
             QStringLiteral("int"));
}

void TstScriptApiModule::pointsReachTheCurve()
{
    // Four adds, three of them at (1, 2), then one removePoint(1, 2): all three go, and only (3,
    // 4) is left.
    QCOMPARE(python->run(QStringLiteral("for p in [(1, 2), (1, 2), (3, 4), (1, 2)]:\n"
                                        "    c.addPoint(*p)\n"
                                        "removed = c.removePoint(1, 2)\n")),
             QString());
    QCOMPARE(python->eval(QStringLiteral("removed")), QStringLiteral("True"));
    QCOMPARE(graph()->curve(0)->points(), QList<QPointF>{QPointF(3, 4)});
}

void TstScriptApiModule::deleteFunctionsCannotDestroyApplicationObjects()
{
    SimgridSimulationInterface *apiObject = SimgridSimulationInterface::instance();
    // The delete functions run on the wrappers of the curve and of the interface.
    QCOMPARE(python->run(QStringLiteral("c.addPoint(1, 2)\n"
                                        "raw.delete_SimulationGraphicCurve(c)\n"
                                        "raw.delete_SimgridSimulationInterface(s)\n")),
             QString());

    // The wrappers let go of their objects...
    QCOMPARE(python->run(QStringLiteral("c.addPoint(3, 4)")),
             QStringLiteral("TypeError: in method 'SimulationGraphicCurve_addPoint', argument 1 "
                            "of type 'SimulationGraphicCurve *'"));
    // Each emptied wrapper is now refused as argument 1, and a second delete is refused too.
    QCOMPARE(python->run(QStringLiteral("s.incComponentRedLevel('x')")),
             QStringLiteral("TypeError: in method 'SimgridSimulationInterface_incComponentRedLevel', "
                            "argument 1 of type 'SimgridSimulationInterface *'"));
    QCOMPARE(python->run(QStringLiteral("raw.delete_SimulationGraphicCurve(c)")),
             QStringLiteral("TypeError: in method 'delete_SimulationGraphicCurve', argument 1 "
                            "of type 'SimulationGraphicCurve *'"));

    // ...but the objects live on and stay reachable through fresh wrappers.
    QCOMPARE(graph()->curveCount(), 1);
    // Fresh wrappers from g.curve(0) and instance() still reach the objects; the curve kept the
    // point (1, 2) added before the delete.
    QCOMPARE(python->run(QStringLiteral("g.curve(0).addPoint(5, 6)\n"
                                        "api.SimgridSimulationInterface.instance()"
                                        ".incComponentRedLevel('x')\n")),
             QString());
    QCOMPARE(graph()->curve(0)->points(), (QList<QPointF>{QPointF(1, 2), QPointF(5, 6)}));
    // The interface object is the same one as before.
    QCOMPARE(SimgridSimulationInterface::instance(), apiObject);
    QCOMPARE(host.calls().last(), QStringLiteral("incComponentRedLevel(x)"));
}

void TstScriptApiModule::droppingWrappersKeepsObjects()
{
    // The wrappers are dropped and collected, but the C++ graph and curve keep what was set
    // through them.
    QCOMPARE(python->run(QStringLiteral("c.setText('kept')\n"
                                        "g.setTitle('still here')\n"
                                        "del c, g\n"
                                        "import gc\n"
                                        "gc.collect()\n")),
             QString());
    QCOMPARE(graph()->title(), "still here");
    QCOMPARE(graph()->curve(0)->text(), "kept");
}

// The proxy module and the simulation child's stand-in are generated from one table of the
// members; the compiled-in module must define the same names and declare the same argument
// types (the types its TypeError texts name).
void TstScriptApiModule::moduleMatchesTheMemberTable()
{
    // Compares the raw module's names and line-style constants with the table. For each member
    // except setColor, it puts one wrong value in one argument position at a time and checks the
    // refusal text: the object position gets an object of another class (c for interface members,
    // s for the others), and each other position gets a bare object(). good gives an acceptable
    // value for each type code in the table, and const members expect ' const *' in the type.
    QCOMPARE(python->run(QStringLiteral(
                 "from gridsim import apitable as t\n"
                 "problems = []\n"
                 "names = {n for n in vars(raw) if not n.startswith('__')}\n"
                 "if names != t.module_names():\n"
                 "    problems.append(('only in the module', sorted(names - t.module_names())))\n"
                 "    problems.append(('only in the table', sorted(t.module_names() - names)))\n"
                 "for name, value in t.line_style_constants().items():\n"
                 "    if getattr(raw, name, None) != value:\n"
                 "        problems.append((name, getattr(raw, name, None)))\n"
                 "objects = {t.INTERFACE: s, t.GRAPHIC: g, t.CURVE: c}\n"
                 "good = {'s': 'x', 'i': 1, 'd': 1.0, 'l': 1}\n"
                 "def raised(call):\n"
                 "    try:\n"
                 "        call()\n"
                 "    except Exception as error:\n"
                 "        return str(error)\n"
                 "for cls, members in t.MEMBERS.items():\n"
                 "    wrong = s if cls != t.INTERFACE else c\n"
                 "    for m in members:\n"
                 "        f = getattr(raw, t.flat_name(cls, m.name), None)\n"
                 "        if f is None or m.name == 'setColor':\n"
                 "            continue\n"
                 "        args = [good[k] for k in m.args]\n"
                 "        expected = [(1, cls + (' const *' if m.const else ' *'))]\n"
                 "        expected += [(i + 2, t.DECLARED_TYPES[k]) for i, k in enumerate(m.args)]\n"
                 "        for position, declared in expected:\n"
                 "            call = [objects[cls]] + args\n"
                 "            call[position - 1] = wrong if position == 1 else object()\n"
                 "            text = raised(lambda: f(*call))\n"
                 "            want = f\"in method '{f.__name__}', argument {position} of type '{declared}'\"\n"
                 "            if text != want:\n"
                 "                problems.append((want, text))\n")),
             QString());
    // problems stays empty only if every name, constant and refusal text matches the table.
    QCOMPARE(python->eval(QStringLiteral("problems")), QStringLiteral("[]"));
    // Only refused calls were made.
    QCOMPARE(host.calls(), QStringList{QStringLiteral("createGraphic()")});
}

// An overloaded member refuses every call that fits none of its forms with the text the
// table words, and takes each form it lists.
void TstScriptApiModule::overloadsMatchTheMemberTable()
{
    // For each member whose table entry has optional arguments, it first calls every allowed form,
    // from the shortest to the full argument list. It then makes four calls that fit no form: an
    // object of another class, one argument too few, one argument too many, and a bare object() as
    // the first argument. Each of these must raise NotImplementedError with the text the table
    // words.
    QCOMPARE(python->run(QStringLiteral(
                 "from gridsim import apitable as t\n"
                 "problems, overloaded = [], []\n"
                 "objects = {t.INTERFACE: s, t.GRAPHIC: g, t.CURVE: c}\n"
                 "good = {'s': 'x', 'i': 1, 'd': 1.0, 'l': 1}\n"
                 "for cls, members in t.MEMBERS.items():\n"
                 "    for m in (m for m in members if m.optional):\n"
                 "        overloaded.append(m.name)\n"
                 "        f = getattr(raw, t.flat_name(cls, m.name))\n"
                 "        args = [good[k] for k in m.args]\n"
                 "        shortest = len(m.args) - len(m.optional)\n"
                 "        for count in range(shortest, len(m.args) + 1):\n"
                 "            f(objects[cls], *args[:count])\n"
                 "        wrong = [[s if cls != t.INTERFACE else c] + args,\n"
                 "                 [objects[cls]] + args[:shortest - 1],\n"
                 "                 [objects[cls]] + args + args[:1],\n"
                 "                 [objects[cls], object()] + args[1:]]\n"
                 "        for call in wrong:\n"
                 "            try:\n"
                 "                f(*call)\n"
                 "                problems.append(('taken', call))\n"
                 "            except NotImplementedError as error:\n"
                 "                if str(error) != t.overload_text(cls, m):\n"
                 "                    problems.append(str(error))\n")),
             QString());
    QCOMPARE(python->eval(QStringLiteral("problems")), QStringLiteral("[]"));
    // setColor is the only overloaded member in the table.
    QCOMPARE(python->eval(QStringLiteral("overloaded")), QStringLiteral("['setColor']"));
    // The accepted setColor calls are not host requests, so createGraphic() stays the only
    // recorded call.
    QCOMPARE(host.calls(), QStringList{QStringLiteral("createGraphic()")});
}

QTEST_GUILESS_MAIN(TstScriptApiModule)
#include "tst_scriptapimodule.moc"
