#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

#include "simulation/simgridsimulation.h"
#include "simulation/simgridsimulationinterface.h"
#include "support/simulationfixture.h"

namespace {

// A template of actors named master and worker, run on the example network.
QString simgridTemplate(const QString &body)
{
    return QStringLiteral("import ctypes, os, signal, subprocess, sys, time\n"
                          "import gridsim\n"
                          "from simgrid import Mailbox, this_actor\n")
        + body
        + QStringLiteral("\ndef main(platform, deployment):\n"
                         "    return gridsim.run(platform, deployment)\n");
}

QString quoted(const QString &text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

const char twoActors[] = "<?xml version='1.0'?>\n"
                         "<platform version=\"4.1\">\n"
                         "    <actor host=\"Alpha\" function=\"master\"/>\n"
                         "    <actor host=\"Beta\" function=\"worker\"/>\n"
                         "</platform>\n";

} // namespace

// The simulation child as the application sees it: failures reported as failures, Stop and
// closing that always end the run and every process it started, Pause that holds the
// simulation itself, output that arrives as it was written and is kept whole in a file.
class TstSimulationChild : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void failuresEndWithAnError_data();
    void failuresEndWithAnError();
    void stopEndsTheRunWhateverTheTemplateDoes_data();
    void stopEndsTheRunWhateverTheTemplateDoes();
    void closingDuringARunEndsItAtOnce();
    void pauseHoldsTheSimulation();
    void stopWhilePausedEndsTheRun();
    void outputArrivesAsWrittenAndIsKeptWhole();

private:
    // Starts `source` with the example platform and the two-actor deployment.
    void startTemplate(const QString &name, const QString &source);
    int outputLineCount();
    qint64 fileSize(const QString &path) const { return QFileInfo(path).size(); }
    QString folder() const { return QFileInfo(deployment).absolutePath(); }

    SimulationFixture fixture;
    QString deployment;
};

void TstSimulationChild::initTestCase()
{
    QVERIFY(fixture.prepare());
    deployment = fixture.writeScript(QStringLiteral("two_actors.xml"), QLatin1String(twoActors));
}

void TstSimulationChild::cleanup()
{
    // A test that failed half-way leaves its run going.
    QVERIFY(fixture.simulation()->stopAndWait(5000));
    fixture.host().clear();
    // Whatever the test did, no process of its runs is left.
    QTRY_COMPARE_WITH_TIMEOUT(SimulationFixture::processesMentioning(folder()), QStringList(),
                              5000);
}

void TstSimulationChild::startTemplate(const QString &name, const QString &source)
{
    fixture.start(fixture.writeScript(name + QStringLiteral(".py"), source),
                  SimulationFixture::examplePath(QStringLiteral("grid_platform.xml")), deployment);
}

int TstSimulationChild::outputLineCount()
{
    return int(fixture.host().output().count(QLatin1Char('\n')));
}

void TstSimulationChild::failuresEndWithAnError_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("platform"); // empty: the example network
    QTest::addColumn<QString>("deploy");   // empty: the two-actor deployment
    QTest::addColumn<QString>("pattern");  // of the error stream
    QTest::addColumn<int>("retCode");

    const QString actors = QStringLiteral("def master():\n    this_actor.execute(1e9)\n    %1\n"
                                          "def worker():\n    Mailbox.by_name('w').get()\n");
    QTest::addRow("top-level os.abort")
        << "import os\nos.abort()\ndef main(platform, deployment):\n    pass\n" << "" << ""
        << "^The simulation process ended abnormally while importing the template: "
           "signal 6 \\(SIGABRT\\)\\.\n$"
        << -1;
    QTest::addRow("null pointer through ctypes in main")
        << "import ctypes\ndef main(platform, deployment):\n    ctypes.string_at(0)\n" << ""
        << ""
        << "^The simulation process ended abnormally while running the template's main "
           "function: signal 11 \\(SIGSEGV\\)\\.\n$"
        << -1;
    QTest::addRow("exit in main")
        << "import os\ndef main(platform, deployment):\n    os._exit(3)\n" << "" << ""
        << "^The simulation process ended with exit code 3 while running the template's main "
           "function, before the run was over\\.\n$"
        << -1;
    QTest::addRow("exception in an actor")
        << simgridTemplate(actors.arg("1 / 0")) << "" << ""
        << "^Error in actor master on host Alpha at time 1:\n"
           "Traceback \\(most recent call last\\):\n"
           "  File \"[^\"]*/actor_raises\\.py\", line 6, in master\n.*"
           "ZeroDivisionError: division by zero\n$"
        << 1;
    QTest::addRow("actor aborts the engine")
        << simgridTemplate(actors.arg("os.abort()")) << "" << ""
        << "^The simulation process ended abnormally during the simulation: signal 6 "
           "\\(SIGABRT\\)\\.\n$"
        << -1;
    QTest::addRow("deployment names an unknown grid node")
        << simgridTemplate(actors.arg("pass")) << ""
        << QString::fromLatin1(twoActors).replace("Beta", "Omega")
        << "^[^\n]*/deploy\\.xml, line 4: the actor worker is placed on Omega, which is not a "
           "grid node of the network\\.\n$"
        << 2;
    QTest::addRow("deployment names an unknown function")
        << simgridTemplate(actors.arg("pass")) << ""
        << QString::fromLatin1(twoActors).replace("\"worker\"", "\"helper\"")
        << "^[^\n]*/deploy\\.xml, line 4: the actor function helper is not defined by the "
           "template [a-z_]+\\.\n$"
        << 2;
    QTest::addRow("network with two grid nodes of one name")
        << simgridTemplate(actors.arg("pass"))
        << "<platform_description version=\"1\"><cpu name=\"Alpha\" power=\"1e9\"/>"
           "<cpu name=\"Alpha\" power=\"2e9\"/></platform_description>"
        << "" << "^[^\n]*/platform\\.xml: two grid nodes are named Alpha; each grid node needs "
                 "a name of its own\\.\n$"
        << 2;
    QTest::addRow("grid node without a usable power")
        << simgridTemplate(actors.arg("pass"))
        << "<platform_description version=\"1\"><cpu name=\"Alpha\" power=\"nan\"/>"
           "</platform_description>"
        << "" << "^[^\n]*/platform\\.xml: the grid node Alpha has no usable power \\('nan'\\)\\.\n$"
        << 2;
}

// Whatever fails, the run ends with its error flag set, and the output says what failed in
// the terms of the user's work.
void TstSimulationChild::failuresEndWithAnError()
{
    QFETCH(QString, source);
    QFETCH(QString, platform);
    QFETCH(QString, deploy);
    QFETCH(QString, pattern);
    QFETCH(int, retCode);
    const QString name = QString::fromLatin1(QTest::currentDataTag())
                             .replace(QRegularExpression("[^a-z]+"), "_")
                             .replace("exception_in_an_actor", "actor_raises");
    const QString script = fixture.writeScript(name + ".py", source);
    const QString platformFile = platform.isEmpty()
        ? SimulationFixture::examplePath(QStringLiteral("grid_platform.xml"))
        : fixture.writeScript(QStringLiteral("platform.xml"), platform);
    const QString deployFile = deploy.isEmpty()
        ? deployment
        : fixture.writeScript(QStringLiteral("deploy.xml"), deploy);

    const SimulationFixture::Result result = fixture.run(script, platformFile, deployFile);
    QVERIFY(result.finished);
    QCOMPARE(result.stopped, false);
    QCOMPARE(result.error, true);
    QCOMPARE(result.retCode, retCode);
    const QRegularExpression expected(pattern, QRegularExpression::DotMatchesEverythingOption);
    QVERIFY2(expected.match(fixture.errorStream()).hasMatch(), qPrintable(fixture.errorStream()));
}

void TstSimulationChild::stopEndsTheRunWhateverTheTemplateDoes_data()
{
    QTest::addColumn<QString>("source");

    QTest::addRow("main loops")
        << "def main():\n    print('started', flush=True)\n    while True:\n        pass\n";
    QTest::addRow("template has its own stop")
        << "going = True\ndef stop():\n    global going\n    going = False\n"
           "def main():\n    print('started', flush=True)\n    while True:\n        pass\n";
    QTest::addRow("top-level code loops")
        << "print('started', flush=True)\nwhile True:\n    pass\ndef main():\n    return 0\n";
    QTest::addRow("ignores SIGTERM")
        << "import signal\ndef main():\n    signal.signal(signal.SIGTERM, signal.SIG_IGN)\n"
           "    print('started', flush=True)\n    while True:\n        pass\n";
    // Grandchildren that ignore SIGTERM and keep the output pipes open.
    QTest::addRow("starts processes that ignore SIGTERM")
        << "import os, signal, subprocess\n"
           "def main():\n"
           "    subprocess.Popen(['/bin/sh', '-c', \"trap '' TERM; sleep 600; : %FOLDER%\"])\n"
           "    signal.signal(signal.SIGTERM, signal.SIG_IGN)\n"
           "    if os.fork() == 0:\n        while True:\n            pass\n"
           "    print('started', flush=True)\n    while True:\n        pass\n";
}

// Stop ends every run, whatever the template does, as a stopped run: no error, and no
// "Main function returned" line.
void TstSimulationChild::stopEndsTheRunWhateverTheTemplateDoes()
{
    QFETCH(QString, source);
    static int number = 0;
    const QString script = fixture.writeScript(QStringLiteral("stop_%1.py").arg(++number),
                                               source.replace("%FOLDER%", folder()));
    fixture.start(script);
    QTRY_VERIFY_WITH_TIMEOUT(fixture.host().output().contains("started\n"), 20000);

    QElapsedTimer sinceStop;
    sinceStop.start();
    fixture.simulation()->stopSimulation();
    const SimulationFixture::Result result = fixture.finish();
    qInfo("Stopped in %lld ms", sinceStop.elapsed());
    QVERIFY(result.finished);
    QCOMPARE(result.stopped, true);
    QCOMPARE(result.error, false);
    QCOMPARE(result.retCode, -1);
    QCOMPARE(result.outputMessages, QStringList());
    QCOMPARE(result.errorMessages, QStringList());
    // SIGTERM, then SIGKILL half a second later.
    QVERIFY2(sinceStop.elapsed() < 2000, qPrintable(QString::number(sinceStop.elapsed())));
}

// Closing the window destroys the simulation object: it ends the run, and its processes,
// within the two seconds a user waits for a window to close.
void TstSimulationChild::closingDuringARunEndsItAtOnce()
{
    auto closing = std::make_unique<SimulationFixture>();
    QVERIFY(closing->prepare());
    const QString script = closing->writeScript(
        QStringLiteral("closing.py"),
        QStringLiteral("import signal, subprocess\n"
                       "signal.signal(signal.SIGTERM, signal.SIG_IGN)\n"
                       "subprocess.Popen(['/bin/sh', '-c', \"trap '' TERM; sleep 600; : %1\"])\n"
                       "print('started', flush=True)\n"
                       "while True:\n    pass\n")
            .arg(folder()));
    closing->start(script);
    QTRY_VERIFY_WITH_TIMEOUT(closing->host().output().contains("started\n"), 20000);
    QVERIFY(!SimulationFixture::processesMentioning(folder()).isEmpty());

    QElapsedTimer sinceClose;
    sinceClose.start();
    closing.reset();
    qInfo("Closed in %lld ms", sinceClose.elapsed());
    QVERIFY2(sinceClose.elapsed() < 2000, qPrintable(QString::number(sinceClose.elapsed())));
    QTRY_COMPARE_WITH_TIMEOUT(SimulationFixture::processesMentioning(folder()), QStringList(),
                              1000);
    // The other fixture pointed the script API object at its own host; point it back.
    SimgridSimulationInterface::instance()->setImplementation(&fixture.host());
}

// While paused, the child advances neither its clock nor its output nor its side effects;
// a step goes on to the next trace event only; resume goes on from there.
void TstSimulationChild::pauseHoldsTheSimulation()
{
    const QString steps = fixture.writeScript(QStringLiteral("steps.txt"), QString());
    startTemplate(QStringLiteral("stepping"),
                  simgridTemplate(QStringLiteral("def master():\n"
                                                 "    for i in range(1000000):\n"
                                                 "        this_actor.execute(1e8)\n"
                                                 "        print('step', i)\n"
                                                 "        with open(%1, 'a') as f:\n"
                                                 "            f.write('x')\n"
                                                 "def worker():\n    pass\n")
                                      .arg(quoted(steps))));
    SimgridSimulation *simulation = fixture.simulation();
    QTRY_VERIFY_WITH_TIMEOUT(outputLineCount() > 5, 20000);

    simulation->pause();
    QTRY_VERIFY_WITH_TIMEOUT(simulation->heldAt().has_value(), 10000);
    const double heldAt = *simulation->heldAt();
    const int lines = outputLineCount();
    const qint64 written = fileSize(steps);
    QVERIFY(heldAt > 0);
    QTest::qWait(500);
    QCOMPARE(outputLineCount(), lines);
    QCOMPARE(fileSize(steps), written);
    QCOMPARE(*simulation->heldAt(), heldAt);

    // Each step reaches the next execution's start or end: a tenth of a simulated second
    // apart on Alpha, and at most one step of output and of the file.
    simulation->step();
    QTRY_VERIFY_WITH_TIMEOUT(simulation->heldAt().has_value(), 10000);
    const double stepped = *simulation->heldAt();
    QVERIFY2(stepped >= heldAt && stepped <= heldAt + 0.1 + 1e-9,
             qPrintable(QString::number(stepped - heldAt)));
    QVERIFY(outputLineCount() <= lines + 1);
    QVERIFY(fileSize(steps) <= written + 1);

    simulation->resume();
    QVERIFY(!simulation->heldAt().has_value());
    QTRY_VERIFY_WITH_TIMEOUT(fileSize(steps) > written + 5, 10000);
    // The file is written ahead of the records that reach the application.
    QTRY_VERIFY_WITH_TIMEOUT(simulation->simulationTime() > stepped, 10000);

    simulation->stopSimulation();
    const SimulationFixture::Result result = fixture.finish();
    QCOMPARE(result.stopped, true);
    QCOMPARE(result.error, false);
}

void TstSimulationChild::stopWhilePausedEndsTheRun()
{
    startTemplate(QStringLiteral("paused"),
                  simgridTemplate(QStringLiteral("signal.signal(signal.SIGTERM, signal.SIG_IGN)\n"
                                                 "def master():\n"
                                                 "    while True:\n"
                                                 "        this_actor.execute(1e8)\n"
                                                 "def worker():\n    pass\n")));
    SimgridSimulation *simulation = fixture.simulation();
    QTRY_VERIFY_WITH_TIMEOUT(simulation->simulationTime() > 1, 20000);
    simulation->pause();
    QTRY_VERIFY_WITH_TIMEOUT(simulation->heldAt().has_value(), 10000);

    QElapsedTimer sinceStop;
    sinceStop.start();
    simulation->stopSimulation();
    const SimulationFixture::Result result = fixture.finish();
    qInfo("Stopped while paused in %lld ms", sinceStop.elapsed());
    QVERIFY2(sinceStop.elapsed() < 1000, qPrintable(QString::number(sinceStop.elapsed())));
    QCOMPARE(result.stopped, true);
    QCOMPARE(result.error, false);
}

// Text goes to the application as it was written, also the start of a line that is never
// finished; no line reaches it longer than 10,000 characters, but the run's log file, in
// the private folder, keeps everything.
void TstSimulationChild::outputArrivesAsWrittenAndIsKeptWhole()
{
    const QString script = fixture.writeScript(
        QStringLiteral("long_lines.py"),
        QStringLiteral("import os, sys\n"
                       "def main():\n"
                       "    print('x' * 50000)\n"
                       "    print('short')\n"
                       "    os.write(2, b'r' * 20000 + b'\\n')\n"
                       "    print('no line feed', end='')\n"));
    const SimulationFixture::Result result = fixture.run(script);
    QVERIFY2(result.finished && !result.error, qPrintable(fixture.errorStream()));

    QCOMPARE(fixture.host().output(),
             QString(10000, 'x') + QStringLiteral("… (40000 more characters)\nshort\nno line feed"));
    QVERIFY2(fixture.errorStream().contains(QString(10000, 'r') + "… (10000 more characters)\n"),
             qPrintable(fixture.errorStream().left(200)));

    const QString log = fixture.simulation()->outputLogPath();
    QFile file(log);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(log));
    const QString kept = QString::fromUtf8(file.readAll());
    // The raw text of file descriptor 2 comes over a pipe of its own: its place among the
    // printed text is not fixed.
    QVERIFY(kept.contains(QString(50000, 'x') + "\n"));
    QVERIFY(kept.contains("short\n"));
    QVERIFY(kept.contains(QString(20000, 'r') + "\n"));
    QVERIFY(kept.contains("no line feed"));
    QCOMPARE(QFileInfo(log).absolutePath(), QDir::tempPath() + "/Netsmith");
    QCOMPARE(QFileInfo(QFileInfo(log).absolutePath()).permissions()
                 & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
}

QTEST_GUILESS_MAIN(TstSimulationChild)
#include "tst_simulationchild.moc"
