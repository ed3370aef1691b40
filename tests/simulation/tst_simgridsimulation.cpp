/*
 * Runs small Python templates through SimgridSimulation with a SimulationFixture and checks what
 * comes back: the result of main, the messages and streams reported, which file is imported as the
 * module, the effect of faults in the sgui-tools module, the simulated time, and whether runs
 * leave objects behind. A PythonSnippet works on the application's interpreter, where several
 * tests break the tools module on purpose. initTestCase saves the module's namespace; cleanup puts
 * it back and clears the recording host after every test.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QtTest>

#include <memory>

#include "simulation/simgridsimulation.h"
#include "support/pythonsnippet.h"
#include "support/simulationfixture.h"

// Runs of small scripts: how main is called in the simulation child and its result
// reported, how the module is found, the tools module's part, the simulated time.
class TstSimgridSimulation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void mainResult_data();
    void mainResult();
    void emptyScriptPathFinishesAtOnce();
    void templateRunsOnlyInTheChild();
    void moduleName_data();
    void moduleName();
    void secondRunReadsTheTemplateAgain();
    void debugModeTracesTheTemplatesFunctions_data();
    void debugModeTracesTheTemplatesFunctions();
    void toolsModuleFaults_data();
    void toolsModuleFaults();
    void simulationTimeBeforePreparing();
    void simulationTimeDuringRun();
    void simulationTimeFaults_data();
    void simulationTimeFaults();
    void repeatedRunsKeepNothing();

private:
    SimulationFixture fixture;
    // Made in initTestCase once the fixture is prepared; tests use it to reach the application's
    // interpreter.
    std::unique_ptr<PythonSnippet> python;
};

void TstSimgridSimulation::initTestCase()
{
    QVERIFY(fixture.prepare());
    python = std::make_unique<PythonSnippet>();
    // importlib is used because the hyphen in sgui-tools cannot appear in an import statement;
    // saved is a shallow copy of the module's namespace, kept for cleanup.
    QCOMPARE(python->run(QStringLiteral("import importlib, sys\n"
                                        "tools = importlib.import_module('sgui-tools')\n"
                                        "saved = dict(vars(tools))\n")),
             QString());
}

void TstSimgridSimulation::cleanup()
{
    // Undo whatever a test did to the tools module.
    QCOMPARE(python->run(QStringLiteral("vars(tools).update(saved)")), QString());
    // Recorded output is dropped so the next test's comparisons start empty.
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

    // An int from main becomes the return code and an output message; the rows below show that
    // None, a float and an int beyond the int range give -1 with neither message nor error.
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
    // An exception from main sets error and puts its traceback, then a fixed line, on the error
    // stream; DotMatchesEverythingOption in mainResult lets .* cover the traceback's lines.
    QTest::addRow("raising")
        << "def main():\n    raise RuntimeError('boom')\n" << QString() << true << -1
        << QStringList{} << ""
        << "^Traceback \\(most recent call last\\):\n.*RuntimeError: boom\nError calling main function\n$";
    // SystemExit raised by sys.exit is reported like any other exception, and this test process
    // keeps running to check it.
    QTest::addRow("sys.exit does not end the application")
        << "import sys\ndef main():\n    sys.exit(3)\n" << QString() << true << -1 << QStringList{}
        << ""
        << "^Traceback \\(most recent call last\\):\n.*SystemExit: 3\nError calling main function\n$";
    // With no deployment file main gets no arguments; with one it gets the platform path and then
    // the deployment path, non-ASCII text passed through unchanged.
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
    // The module name in the message carries the row number taken in mainResult, hence the \d+.
    QTest::addRow("no deployment, but main needs one")
        << "def main(platform, deployment):\n    return 0\n" << QString() << true << -1
        << QStringList{} << ""
        << "^The template main_result_\\d+ needs a deployment file: its main function takes the "
           "platform file and the deployment file\\. Choose a deployment file for it in the Run "
           "dialog\\.\n$";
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
    // Example: the third row writes main_result_3.py and imports main_result_3.
    const QString module = QStringLiteral("main_result_%1").arg(++rowNumber);
    const QString script = fixture.writeScript(module + QStringLiteral(".py"), source);
    // The platform path is the same for every row; it only shows up in the output of the
    // deployment row.
    const SimulationFixture::Result result =
        fixture.run(script, QStringLiteral("/data/plateforme.xml"), deployFile);

    QVERIFY(result.finished);
    QCOMPARE(result.stopped, false);
    QCOMPARE(result.error, error);
    QCOMPARE(result.retCode, retCode);
    QCOMPARE(result.outputMessages, outputMessages);
    QCOMPARE(fixture.host().output(), output);
    // Every pattern is anchored with ^ and $, so the whole error stream must match, and ^$ demands
    // an empty one.
    const QRegularExpression pattern(errorStream, QRegularExpression::DotMatchesEverythingOption);
    QVERIFY2(pattern.match(fixture.errorStream()).hasMatch(), qPrintable(fixture.errorStream()));
}

void TstSimgridSimulation::emptyScriptPathFinishesAtOnce()
{
    // An empty path ends the run as an error with -1, yet produces no output or error message at
    // all.
    const SimulationFixture::Result result = fixture.run(QString());
    QVERIFY(result.finished);
    QCOMPARE(result.stopped, false);
    QCOMPARE(result.error, true);
    QCOMPARE(result.retCode, -1);
    QVERIFY(result.outputMessages.isEmpty());
    QVERIFY(result.errorMessages.isEmpty());
}

// Every line of the template runs in the child, none in the application's interpreter.
void TstSimgridSimulation::templateRunsOnlyInTheChild()
{
    // Created empty so the template has a file to append to; its path is written into the template
    // between single quotes.
    const QString marker = fixture.writeScript(QStringLiteral("pids.txt"), QString());
    const QString script = fixture.writeScript(
        QStringLiteral("where_mod.py"),
        QStringLiteral("import os\n"
                       "def note(what):\n"
                       "    with open(%1, 'a') as f:\n"
                       "        f.write(f'{what} {os.getpid()}\\n')\n"
                       "note('import')\n"
                       "def main():\n    note('main')\n    return 0\n")
            .arg(QLatin1Char('\'') + marker + QLatin1Char('\'')));
    const SimulationFixture::Result result = fixture.run(script);
    QVERIFY2(result.finished && !result.error, qPrintable(fixture.errorStream()));

    QFile file(marker);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Two lines are expected, one written at import and one in main, both naming the same process.
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    const QString childPid = lines.first().section(' ', 1);
    QCOMPARE(lines, (QStringList{"import " + childPid, "main " + childPid}));
    // That process is not this one, and its /proc entry is gone, so it had ended by the time the
    // run finished.
    QVERIFY(childPid.toLongLong() != QCoreApplication::applicationPid());
    QVERIFY(!QFileInfo::exists("/proc/" + childPid));
    // The application's interpreter never imported the template module either.
    QCOMPARE(python->eval(QStringLiteral("'where_mod' in sys.modules")), QStringLiteral("False"));
}

void TstSimgridSimulation::moduleName_data()
{
    QTest::addColumn<QString>("scriptFile");   // the path handed to the run
    QTest::addColumn<QString>("importedFile"); // the file that must be imported
    QTest::addColumn<bool>("fromCurrentDir");  // the path is relative to the temporary folder
    QTest::addColumn<int>("retCode");

    // Each row has its own return code, so the result tells which file's main ran.
    QTest::addRow("path with folders") << "sims/path_mod.py" << "sims/path_mod.py" << false << 11;
    // The name is cut at the first ".py": model.python.py stands for the module model.
    QTest::addRow("no '/': cut at the first .py")
        << "bare_mod.python.py" << "bare_mod.py" << true << 12;
    QTest::addRow("folder name holding .py")
        << "lib.pyfiles/deep_mod.py" << "lib.pyfiles/deep_mod.py" << false << 13;
    // A template called test or argparse must be taken from its own folder, not from the module of
    // that name the interpreter would otherwise find.
    QTest::addRow("named like a standard module") << "std/test.py" << "std/test.py" << false << 14;
    QTest::addRow("named like a module the engine uses")
        << "std/argparse.py" << "std/argparse.py" << false << 16;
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
    // When importedFile equals scriptFile this overwrites the file that returns 99. In the
    // bare_mod row it writes bare_mod.py next to bare_mod.python.py, so 12 rather than 99 shows
    // the name was cut at the first .py.
    fixture.writeScript(importedFile, QStringLiteral("def main():\n    return %1\n").arg(retCode));

    // For the relative row the current directory is switched to the script's folder and restored
    // straight after the run, before any check, so a failing row does not leave later tests in the
    // wrong folder.
    const QString previous = QDir::currentPath();
    if (fromCurrentDir)
        QDir::setCurrent(QFileInfo(script).absolutePath());
    const SimulationFixture::Result result = fixture.run(fromCurrentDir ? scriptFile : script);
    QDir::setCurrent(previous);

    QVERIFY2(result.finished && !result.error, qPrintable(fixture.errorStream()));
    QCOMPARE(result.retCode, retCode);
}

// Each run has a process of its own, which reads the template afresh.
void TstSimgridSimulation::secondRunReadsTheTemplateAgain()
{
    const QString script = fixture.writeScript(
        QStringLiteral("counting_mod.py"),
        QStringLiteral("runs = 0\ndef main():\n    global runs\n    runs += 1\n    return runs\n"));
    // Had the module stayed loaded between runs, runs would be 2 here.
    QCOMPARE(fixture.run(script).retCode, 1);
    QCOMPARE(fixture.run(script).retCode, 1);

    // Rewriting the same file must change the third run's result to 100.
    fixture.writeScript(QStringLiteral("counting_mod.py"),
                        QStringLiteral("def main():\n    return 100\n"));
    const SimulationFixture::Result third = fixture.run(script);
    QCOMPARE(third.retCode, 100);
    QCOMPARE(third.outputMessages, QStringList{QStringLiteral("Main function returned 100\n")});
}

void TstSimgridSimulation::debugModeTracesTheTemplatesFunctions_data()
{
    QTest::addColumn<bool>("debugMode");
    QTest::addRow("on") << true;
    QTest::addRow("off") << false;
}

// Debug mode reaches the child, which reports the entry and exit of the template's own
// functions (main itself, called by the engine, is not reported).
void TstSimgridSimulation::debugModeTracesTheTemplatesFunctions()
{
    QFETCH(bool, debugMode);
    const QString script = fixture.writeScript(
        QStringLiteral("debug_mod.py"),
        QStringLiteral("def helper():\n    return 4\n"
                       "def main():\n    return helper()\n"));
    SimgridSimulation *simulation = fixture.simulation();
    // Only the QString overloads of the signals are spied on.
    QSignalSpy entries(simulation, qOverload<const QString &>(&SimgridSimulation::functionEntry));
    QSignalSpy exits(simulation, qOverload<const QString &>(&SimgridSimulation::functionExit));
    simulation->setDebugMode(debugMode);
    const SimulationFixture::Result result = fixture.run(script);
    // Turned off again straight after the run so later tests run without tracing.
    simulation->setDebugMode(false);
    QCOMPARE(result.retCode, 4);
    // When on, helper's entry and exit are each reported once, with its name as the only argument;
    // main is absent from both.
    const QList<QList<QVariant>> expected =
        debugMode ? QList<QList<QVariant>>{{QStringLiteral("helper")}} : QList<QList<QVariant>>{};
    QCOMPARE(QList<QList<QVariant>>(entries), expected);
    QCOMPARE(QList<QList<QVariant>>(exits), expected);
}

void TstSimgridSimulation::toolsModuleFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("mainRuns");

    // Faults in setDebugMode are reported but main still runs and returns 5. A missing or failing
    // setInterceptor or runTemplate stops the run with error and -1, and runTemplate answering a
    // string counts as a failed call.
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
    QTest::addRow("no runTemplate")
        << "del tools.runTemplate" << "Cannot get runTemplate function\n" << false;
    QTest::addRow("runTemplate answers nonsense")
        << "tools.runTemplate = lambda *args: 'done'" << "Error calling runTemplate function\n"
        << false;
}

void TstSimgridSimulation::toolsModuleFaults()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QFETCH(bool, mainRuns);
    const QString script = fixture.writeScript(QStringLiteral("faults_mod.py"),
                                               QStringLiteral("def main():\n    return 5\n"));
    // The fault is made in the tools module of the application's interpreter before the run;
    // cleanup restores the module afterwards.
    QCOMPARE(python->run(fault), QString());
    const SimulationFixture::Result result = fixture.run(script);

    QVERIFY(result.finished);
    // value(0) yields an empty string when no error message came, so a missing message fails the
    // comparison instead of reading past the list.
    QCOMPARE(result.errorMessages.value(0), message);
    QCOMPARE(result.error, !mainRuns);
    QCOMPARE(result.retCode, mainRuns ? 5 : -1);
}

void TstSimgridSimulation::simulationTimeBeforePreparing()
{
    // The value set through the tools module is what the prepared simulation reports.
    QCOMPARE(python->run(QStringLiteral("tools.setSimulationTime(3.5)")), QString());
    QCOMPARE(fixture.simulation()->simulationTime(), 3.5);

    RecordingScriptHost otherHost;
    // A simulation on another host that was never prepared answers 0.0, although the tools module
    // still holds 3.5.
    SimgridSimulation unprepared(&otherHost);
    QCOMPARE(unprepared.simulationTime(), 0.0);
}

// The clock follows the simulation in the child while the run goes on, and keeps the time
// the run reached.
void TstSimgridSimulation::simulationTimeDuringRun()
{
    // Written and then removed: the template waits until this path exists, and the test creates it
    // again to let the sleeper go on.
    const QString release = fixture.writeScript(QStringLiteral("release_clock"), QString());
    QFile::remove(release);
    // The deployment starts a single sleeper actor on host Alpha.
    const QString deployment = fixture.writeScript(
        QStringLiteral("clock_deployment.xml"),
        QStringLiteral("<platform version=\"4.1\"><actor host=\"Alpha\" function=\"sleeper\"/>"
                       "</platform>"));
    // sleeper spends 12.5 simulated seconds, waits in real time for the release file, then spends
    // 7.5 more, so the clock must read 12.5 while it waits and 20 at the end.
    const QString script = fixture.writeScript(
        QStringLiteral("clock_mod.py"),
        QStringLiteral("import gridsim, os, time\n"
                       "from simgrid import this_actor\n"
                       "def sleeper():\n"
                       "    this_actor.sleep_for(12.5)\n"
                       "    print('slept')\n"
                       "    while not os.path.exists(%1):\n        time.sleep(0.005)\n"
                       "    this_actor.sleep_for(7.5)\n"
                       "def main(platform, deployment):\n"
                       "    return gridsim.run(platform, deployment)\n")
            .arg(QLatin1Char('\'') + release + QLatin1Char('\'')));
    // A stale 99 is set first, so reading 12.5 shows the clock follows the child and not a value
    // set earlier.
    QCOMPARE(python->run(QStringLiteral("tools.setSimulationTime(99)")), QString());
    // start does not wait for the end of the run; finish collects the result once the sleeper has
    // been released.
    fixture.start(script, SimulationFixture::examplePath(QStringLiteral("grid_platform.xml")),
                  deployment);
    // Polls for up to 20 seconds of real time until the first sleep has ended in the simulation.
    QTRY_COMPARE_WITH_TIMEOUT(fixture.simulation()->simulationTime(), 12.5, 20000);
    // Creating the file lets the sleeper take its second sleep and the run end.
    QVERIFY(QFile(release).open(QIODevice::WriteOnly));
    const SimulationFixture::Result result = fixture.finish();
    QVERIFY2(result.finished && !result.error, qPrintable(fixture.errorStream()));
    QCOMPARE(fixture.simulation()->simulationTime(), 20.0);
}

void TstSimgridSimulation::simulationTimeFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message"); // empty: none

    // An int or a string is not taken as a time: the clock answers 0.0 without any error. A
    // raising or missing function also gives 0.0, and scriptError is emitted once with the
    // message.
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
    // 7.0 is set before the fault, so reading 0.0 shows the broken function's answer was not used.
    QCOMPARE(python->run(QStringLiteral("tools.setSimulationTime(7.0)\n") + fault), QString());
    QSignalSpy errors(fixture.simulation(), &SimgridSimulation::scriptError);
    QCOMPARE(fixture.simulation()->simulationTime(), 0.0);
    QCOMPARE(errors.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(errors.first().first().toString(), message);
}

// What the application's interpreter does for a run (start the child, deliver, report)
// leaves nothing behind, whatever the template does.
void TstSimgridSimulation::repeatedRunsKeepNothing()
{
    // main returns 11, the length of /data/p.xml, when the deployment path is doubled to 22
    // characters, and raises when it is single, 11 characters, so runs alternate between success
    // and error; it also prints a full line and a partial one without newline.
    const QString script = fixture.writeScript(
        QStringLiteral("repeated_mod.py"),
        QStringLiteral("import sys\n"
                       "def main(platform, deployment):\n"
                       "    print('platform', platform)\n"
                       "    print('partial', end='')\n"
                       "    if len(deployment) % 2:\n"
                       "        raise ValueError(deployment)\n"
                       "    return len(platform)\n"));
    int count = 0;
    // count carries on across calls, so the parity keeps alternating: count 0 gives the single
    // path and an error, count 1 the doubled path and 11.
    const auto runs = [&](int number) {
        for (int i = 0; i < number; ++i, ++count) {
            fixture.run(script, QStringLiteral("/data/p.xml"),
                        QStringLiteral("/data/d.xml").repeated(1 + count % 2));
            // Reading the clock and stopping an ended run are repeated too, so whatever they leave
            // is counted as well.
            fixture.simulation()->simulationTime();
            fixture.simulation()->stopSimulation();
        }
        // Recorded output is dropped after each batch of runs.
        fixture.host().clear();
    };
    // The first runs fill the interpreter's caches.
    runs(5);
    // Python objects that the collector tracks: every container a run could keep (a run's
    // state, its lists and dicts) is one; the interpreter's own caches, which grow for a
    // while, are not.
    QCOMPARE(python->run(
                 QStringLiteral("import gc\ngc.collect()\nobjects = len(gc.get_objects())")),
             QString());
    // count goes from 5 to 34 here, so 15 runs succeed and 15 raise.
    runs(30);
    QCOMPARE(python->run(QStringLiteral("gc.collect()")), QString());
    // Keeping one container per run would add 30.
    const QString grown = python->eval(QStringLiteral("len(gc.get_objects()) - objects"));
    // Below 10 leaves room for caches that still grow, but not for one object kept per run.
    QVERIFY2(grown.toInt() < 10, qPrintable(grown));
}

QTEST_GUILESS_MAIN(TstSimgridSimulation)
#include "tst_simgridsimulation.moc"
