#include <QDir>
#include <QElapsedTimer>
#include <QtTest>

#include <memory>

#include "simulation/simgridsimulation.h"
#include "support/pythonsnippet.h"
#include "support/simulationfixture.h"

// Runs of small scripts on the simulation thread: how main is called and its result
// reported, how the module is found, stopping, the tools module's part, the simulated time.
class TstSimgridSimulation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void mainResult_data();
    void mainResult();
    void emptyScriptPathFinishesAtOnce();
    void moduleName_data();
    void moduleName();
    void secondRunReusesTheImportedModule();
    void stopCallsTheScriptsStop();
    void scriptWithoutStopRunsOn();
    void debugModeReachesTheTools_data();
    void debugModeReachesTheTools();
    void toolsModuleFaults_data();
    void toolsModuleFaults();
    void simulationTimeBeforePreparing();
    void simulationTimeDuringRun();
    void simulationTimeFaults_data();
    void simulationTimeFaults();
    void repeatedRunsKeepNothing_data();
    void repeatedRunsKeepNothing();

private:
    SimulationFixture fixture;
    std::unique_ptr<PythonSnippet> python;
};

void TstSimgridSimulation::initTestCase()
{
    QVERIFY(fixture.prepare());
    python = std::make_unique<PythonSnippet>();
    QCOMPARE(python->run(QStringLiteral("import importlib, sys\n"
                                        "tools = importlib.import_module('sgui-tools')\n"
                                        "saved = dict(vars(tools))\n")),
             QString());
}

void TstSimgridSimulation::cleanup()
{
    // Undo whatever a test did to the tools module.
    QCOMPARE(python->run(QStringLiteral("vars(tools).update(saved)")), QString());
    fixture.host().clear();
}

void TstSimgridSimulation::mainResult_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("deployFile");
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("retCode");
    QTest::addColumn<QStringList>("outputMessages");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("errorStream"); // pattern of the whole stream

    QTest::addRow("int") << "def main():\n    return 7\n" << QString() << false << 7
                         << QStringList{"Main function returned 7\n"} << "" << "^$";
    QTest::addRow("negative int") << "def main():\n    return -4\n" << QString() << false << -4
                                  << QStringList{"Main function returned -4\n"} << "" << "^$";
    QTest::addRow("None") << "def main():\n    print('ran')\n" << QString() << false << -1
                          << QStringList{} << "ran\n" << "^$";
    QTest::addRow("float") << "def main():\n    return 2.5\n" << QString() << false << -1
                           << QStringList{} << "" << "^$";
    QTest::addRow("int beyond int range") << "def main():\n    return 2**40\n" << QString() << false
                                          << -1 << QStringList{} << "" << "^$";
    QTest::addRow("raising")
        << "def main():\n    raise RuntimeError('boom')\n" << QString() << true << -1
        << QStringList{} << ""
        << "^Traceback \\(most recent call last\\):\n.*RuntimeError: boom\nError calling main function\n$";
    QTest::addRow("sys.exit does not end the application")
        << "import sys\ndef main():\n    sys.exit(3)\n" << QString() << true << -1 << QStringList{}
        << ""
        << "^Traceback \\(most recent call last\\):\n.*SystemExit: 3\nError calling main function\n$";
    QTest::addRow("no deployment: no arguments")
        << "def main(*args):\n    print(args)\n    return len(args)\n" << QString() << false << 0
        << QStringList{"Main function returned 0\n"} << "()\n" << "^$";
    QTest::addRow("deployment: both paths, UTF-8")
        << "def main(*args):\n    print(args)\n    return len(args)\n"
        << QStringLiteral("/data/déploiement.xml") << false << 2
        << QStringList{"Main function returned 2\n"}
        << QStringLiteral("('/data/plateforme.xml', '/data/déploiement.xml')\n") << "^$";
    QTest::addRow("no main") << "x = 1\n" << QString() << true << -1 << QStringList{} << ""
                             << "^Cannot get main function\n$";
    QTest::addRow("syntax error")
        << "def main(:\n    pass\n" << QString() << true << -1 << QStringList{} << ""
        << "^Error importing module\n.*SyntaxError: invalid syntax\n$";
}

void TstSimgridSimulation::mainResult()
{
    QFETCH(QString, source);
    QFETCH(QString, deployFile);
    QFETCH(bool, error);
    QFETCH(int, retCode);
    QFETCH(QStringList, outputMessages);
    QFETCH(QString, output);
    QFETCH(QString, errorStream);

    // Every row needs a module of its own: the interpreter keeps what it imported.
    static int rowNumber = 0;
    const QString module = QStringLiteral("main_result_%1").arg(++rowNumber);
    const QString script = fixture.writeScript(module + QStringLiteral(".py"), source);
    const SimulationFixture::Result result =
        fixture.run(script, QStringLiteral("/data/plateforme.xml"), deployFile);

    QVERIFY(result.finished);
    QCOMPARE(result.stopped, false);
    QCOMPARE(result.error, error);
    QCOMPARE(result.retCode, retCode);
    QCOMPARE(result.outputMessages, outputMessages);
    QCOMPARE(fixture.host().output(), output);
    const QRegularExpression pattern(errorStream, QRegularExpression::DotMatchesEverythingOption);
    QVERIFY2(pattern.match(fixture.errorStream()).hasMatch(), qPrintable(fixture.errorStream()));
}

void TstSimgridSimulation::emptyScriptPathFinishesAtOnce()
{
    const SimulationFixture::Result result = fixture.run(QString());
    QVERIFY(result.finished);
    QCOMPARE(result.stopped, false);
    QCOMPARE(result.error, true);
    QCOMPARE(result.retCode, -1);
    QVERIFY(result.outputMessages.isEmpty());
    QVERIFY(result.errorMessages.isEmpty());
}

void TstSimgridSimulation::moduleName_data()
{
    QTest::addColumn<QString>("scriptFile");   // the path handed to the run
    QTest::addColumn<QString>("importedFile"); // the file that must be imported
    QTest::addColumn<bool>("fromCurrentDir");  // the path is relative to the temporary folder
    QTest::addColumn<int>("retCode");

    QTest::addRow("path with folders") << "sims/path_mod.py" << "sims/path_mod.py" << false << 11;
    // The name is cut at the first ".py": model.python.py stands for the module model.
    QTest::addRow("no '/': cut at the first .py")
        << "bare_mod.python.py" << "bare_mod.py" << true << 12;
    QTest::addRow("folder name holding .py")
        << "lib.pyfiles/deep_mod.py" << "lib.pyfiles/deep_mod.py" << false << 13;
    QTest::addRow("named like a standard module") << "std/test.py" << "std/test.py" << false << 14;
    QTest::addRow("non-ASCII module name")
        << "sims/débit_mod.py" << "sims/débit_mod.py" << false << 15;
}

void TstSimgridSimulation::moduleName()
{
    QFETCH(QString, scriptFile);
    QFETCH(QString, importedFile);
    QFETCH(bool, fromCurrentDir);
    QFETCH(int, retCode);
    const QString script = fixture.writeScript(scriptFile,
                                               QStringLiteral("def main():\n    return 99\n"));
    const QString imported = fixture.writeScript(
        importedFile, QStringLiteral("def main():\n    return %1\n").arg(retCode));
    const QString folder = QFileInfo(imported).absolutePath();

    const QString previous = QDir::currentPath();
    if (fromCurrentDir)
        QDir::setCurrent(QFileInfo(script).absolutePath());
    const SimulationFixture::Result result = fixture.run(fromCurrentDir ? scriptFile : script);
    QDir::setCurrent(previous);

    QVERIFY2(result.finished && !result.error, qPrintable(fixture.errorStream()));
    QCOMPARE(result.retCode, retCode);
    QCOMPARE(python->eval(QStringLiteral("sys.path[0]")), folder);
}

void TstSimgridSimulation::secondRunReusesTheImportedModule()
{
    const QString script = fixture.writeScript(
        QStringLiteral("counting_mod.py"),
        QStringLiteral("runs = 0\ndef main():\n    global runs\n    runs += 1\n    return runs\n"));
    QCOMPARE(fixture.run(script).retCode, 1);

    // The file changes, but the module stays the one imported by the first run.
    fixture.writeScript(QStringLiteral("counting_mod.py"),
                        QStringLiteral("def main():\n    return 100\n"));
    const SimulationFixture::Result second = fixture.run(script);
    QCOMPARE(second.retCode, 2);
    QCOMPARE(second.outputMessages, QStringList{QStringLiteral("Main function returned 2\n")});
}

void TstSimgridSimulation::stopCallsTheScriptsStop()
{
    const QString script = fixture.writeScript(
        QStringLiteral("stoppable_mod.py"),
        QStringLiteral("import time\n"
                       "going = True\n"
                       "def stop():\n    global going\n    going = False\n"
                       "def main():\n    print('started')\n"
                       "    while going:\n        time.sleep(0.005)\n    return 0\n"));
    fixture.start(script);
    QTRY_VERIFY_WITH_TIMEOUT(fixture.host().output().contains(QLatin1String("started\n")), 10000);
    fixture.simulation()->stopSimulation();
    const SimulationFixture::Result result = fixture.finish();
    QVERIFY(result.finished);
    QCOMPARE(result.stopped, true);
    QCOMPARE(result.error, false);
    QCOMPARE(result.retCode, 0);
}

void TstSimgridSimulation::scriptWithoutStopRunsOn()
{
    const QString script = fixture.writeScript(
        QStringLiteral("unstoppable_mod.py"),
        QStringLiteral("import time\n"
                       "release = False\n"
                       "def main():\n    print('started')\n"
                       "    while not release:\n        time.sleep(0.005)\n    return 3\n"));
    fixture.start(script);
    QTRY_VERIFY_WITH_TIMEOUT(fixture.host().output().contains(QLatin1String("started\n")), 10000);

    QElapsedTimer timer;
    timer.start();
    fixture.simulation()->stopSimulation();
    QVERIFY(timer.elapsed() < 2000);
    QTest::qWait(50);
    QVERIFY(fixture.simulation()->isRunning());

    QCOMPARE(python->run(QStringLiteral("sys.modules['unstoppable_mod'].release = True")),
             QString());
    const SimulationFixture::Result result = fixture.finish();
    QVERIFY(result.finished);
    QCOMPARE(result.stopped, false);
    QCOMPARE(result.retCode, 3);
}

void TstSimgridSimulation::debugModeReachesTheTools_data()
{
    QTest::addColumn<bool>("debugMode");
    QTest::addRow("on") << true;
    QTest::addRow("off") << false;
}

void TstSimgridSimulation::debugModeReachesTheTools()
{
    QFETCH(bool, debugMode);
    const QString script = fixture.writeScript(
        QStringLiteral("debug_mod.py"),
        QStringLiteral("import importlib\n"
                       "def main():\n"
                       "    return int(importlib.import_module('sgui-tools').debugMode())\n"));
    fixture.simulation()->setDebugMode(debugMode);
    QCOMPARE(fixture.run(script).retCode, debugMode ? 1 : 0);
    fixture.simulation()->setDebugMode(false);
}

void TstSimgridSimulation::toolsModuleFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("mainRuns");

    QTest::addRow("no setDebugMode")
        << "del tools.setDebugMode" << "Cannot get setDebugMode function\n" << true;
    QTest::addRow("setDebugMode raises")
        << "def broken(on):\n    raise ValueError('no debug')\ntools.setDebugMode = broken\n"
        << "Error calling setDebugMode function\n" << true;
    QTest::addRow("no setInterceptor")
        << "del tools.setInterceptor" << "Cannot get setInterceptor function\n" << false;
    QTest::addRow("setInterceptor raises")
        << "def broken(capsule):\n    raise ValueError('no interceptor')\n"
           "tools.setInterceptor = broken\n"
        << "Error calling interception function\n" << false;
}

void TstSimgridSimulation::toolsModuleFaults()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QFETCH(bool, mainRuns);
    const QString script = fixture.writeScript(QStringLiteral("faults_mod.py"),
                                               QStringLiteral("def main():\n    return 5\n"));
    QCOMPARE(python->run(fault), QString());
    const SimulationFixture::Result result = fixture.run(script);

    QVERIFY(result.finished);
    QCOMPARE(result.errorMessages.value(0), message);
    QCOMPARE(result.error, !mainRuns);
    QCOMPARE(result.retCode, mainRuns ? 5 : -1);
}

void TstSimgridSimulation::simulationTimeBeforePreparing()
{
    QCOMPARE(python->run(QStringLiteral("tools.setSimulationTime(3.5)")), QString());
    QCOMPARE(fixture.simulation()->simulationTime(), 3.5);

    RecordingScriptHost otherHost;
    SimgridSimulation unprepared(&otherHost);
    QCOMPARE(unprepared.simulationTime(), 0.0);
}

void TstSimgridSimulation::simulationTimeDuringRun()
{
    const QString script = fixture.writeScript(
        QStringLiteral("clock_mod.py"),
        QStringLiteral("import importlib, time\n"
                       "release = False\n"
                       "def main():\n"
                       "    tools = importlib.import_module('sgui-tools')\n"
                       "    tools.setSimulationTime(12.5)\n"
                       "    while not release:\n        time.sleep(0.005)\n"
                       "    tools.setSimulationTime(20)\n"));
    QCOMPARE(python->run(QStringLiteral("tools.setSimulationTime(99)")), QString());
    fixture.start(script);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.simulation()->simulationTime(), 12.5, 10000);
    QCOMPARE(python->run(QStringLiteral("sys.modules['clock_mod'].release = True")), QString());
    QVERIFY(fixture.finish().finished);
    QCOMPARE(fixture.simulation()->simulationTime(), 20.0);
}

void TstSimgridSimulation::simulationTimeFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message"); // empty: none

    QTest::addRow("int result counts as nothing")
        << "tools.simulationTime = lambda: 12" << "";
    QTest::addRow("text result") << "tools.simulationTime = lambda: '12.5'" << "";
    QTest::addRow("raises")
        << "def broken():\n    raise ValueError('no clock')\ntools.simulationTime = broken\n"
        << "Error calling simulationTime function\n";
    QTest::addRow("missing") << "del tools.simulationTime" << "Cannot get simulationTime function\n";
}

void TstSimgridSimulation::simulationTimeFaults()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QCOMPARE(python->run(QStringLiteral("tools.setSimulationTime(7.0)\n") + fault), QString());
    QSignalSpy errors(fixture.simulation(), &SimgridSimulation::scriptError);
    QCOMPARE(fixture.simulation()->simulationTime(), 0.0);
    QCOMPARE(errors.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(errors.first().first().toString(), message);
}

void TstSimgridSimulation::repeatedRunsKeepNothing_data()
{
    QTest::addColumn<QString>("source");
    QTest::addRow("main returns") << "def main(platform, deployment):\n    return len(platform)\n";
    QTest::addRow("main raises") << "def main(platform, deployment):\n    raise ValueError(platform)\n";
    QTest::addRow("stop and clock")
        << "import importlib\n"
           "def stop():\n    pass\n"
           "def main(platform, deployment):\n"
           "    importlib.import_module('sgui-tools').setSimulationTime(len(deployment))\n";
}

void TstSimgridSimulation::repeatedRunsKeepNothing()
{
    QFETCH(QString, source);
    static int scriptNumber = 0;
    const QString script = fixture.writeScript(
        QStringLiteral("repeated_%1.py").arg(++scriptNumber), source);
    const auto runs = [&](int count) {
        for (int i = 0; i < count; ++i) {
            fixture.run(script, QStringLiteral("/data/p.xml"), QStringLiteral("/data/d.xml"));
            fixture.simulation()->simulationTime();
            fixture.simulation()->stopSimulation();
        }
        fixture.host().clear();
    };
    // The first runs fill the interpreter's caches (the traceback's source lines, ...).
    runs(100);
    QCOMPARE(python->run(QStringLiteral("blocks = sys.getallocatedblocks()")), QString());
    runs(300);
    // Losing one object per run would add 300 blocks.
    const QString grown = python->eval(QStringLiteral("sys.getallocatedblocks() - blocks"));
    QVERIFY2(grown.toInt() < 150, qPrintable(grown));
}

QTEST_GUILESS_MAIN(TstSimgridSimulation)
#include "tst_simgridsimulation.moc"
