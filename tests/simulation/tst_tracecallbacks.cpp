/*
 * Checks that interceptor calls made from Python reach SimgridSimulation as Qt signals, that error
 * codes turn into their texts, and that the GUI thread can run the interpreter while a script is
 * held inside an event callback. initTestCase runs one script and then binds ic, tools and cap in
 * the interpreter session shared by every later test. Some later tests rely on those names without
 * importing them again, so they depend on initTestCase having passed. cleanup resets the host
 * after each row, so output hooks and recorded output do not carry over.
 */
#include <QMetaMethod>
#include <QSemaphore>
#include <QtTest>

#include <memory>

#include "simulation/simgridsimulation.h"
#include "simulation/simgridsimulationinterface.h"
#include "support/pythonsnippet.h"
#include "support/simulationfixture.h"

// Trace events reported by the engine side through the interceptor capsule and the
// _sg_interceptor module, and the lock being given up while they (and the script's output and
// requests) are handled, so that the GUI thread can use the interpreter meanwhile.
class TstTraceCallbacks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void callbackArrivesAsSignal_data();
    void callbackArrivesAsSignal();
    void errorCodeText_data();
    void errorCodeText();
    void callbacksRunWithoutTheLock_data();
    void callbacksRunWithoutTheLock();
    void foreignCapsuleIsRefused();
    void capsuleOfDestroyedSimulationIsRefused();

private:
    // Owns the simulation and host that every test uses; it is prepared once in initTestCase.
    SimulationFixture fixture;
    // One interpreter session kept for the whole suite, so names set by one snippet, such as ic
    // and cap, stay visible to later snippets.
    std::unique_ptr<PythonSnippet> python;
};

void TstTraceCallbacks::initTestCase()
{
    // A failure here skips every test, since all of them need a prepared fixture.
    QVERIFY(fixture.prepare());
    python = std::make_unique<PythonSnippet>();
    // A run hands the interceptor capsule to the tools module.
    const QString script =
        fixture.writeScript(QStringLiteral("first.py"), QStringLiteral("def main():\n    pass\n"));
    QVERIFY(fixture.run(script).finished);
    // An empty string from run means the snippet raised nothing. The module name contains a dash,
    // so it cannot be named in an import statement and is loaded through importlib instead.
    QCOMPARE(python->run(QStringLiteral("import importlib\n"
                                        "import _sg_interceptor as ic\n"
                                        "tools = importlib.import_module('sgui-tools')\n"
                                        "cap = tools.interceptor()\n")),
             QString());
}

void TstTraceCallbacks::cleanup()
{
    // Runs after every test row, so output recorded by one row is not seen by the next.
    fixture.host().clear();
    // The hook set by callbacksRunWithoutTheLock captures that function's locals by reference, so
    // it must not outlive the row.
    fixture.host().onOutput = nullptr;
}

void TstTraceCallbacks::callbackArrivesAsSignal_data()
{
    // Each row pairs a Python interceptor call with the normalized signature of the signal it must
    // emit and that signal's arguments, in order.
    QTest::addColumn<QString>("call");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QVariantList>("arguments");

    // Non-ASCII names check that text passes through the interceptor unchanged in both directions.
    QTest::addRow("taskPut") << "ic.taskPut(cap, 'nœud-1', 'hôte', 'tâche', 3)"
                             << QByteArray("taskPut(QString,QString,QString,int)")
                             << QVariantList{"nœud-1", "hôte", "tâche", 3};
    QTest::addRow("taskExecuteStart")
        << "ic.taskExecuteStart(cap, 'h1', 'worker', 4, 'compute')"
        << QByteArray("taskExecuteStart(QString,QString,int,QString)")
        << QVariantList{"h1", "worker", 4, "compute"};
    // The code 2 passed here comes out as the text "Transfer Failure", the same mapping that
    // errorCodeText checks row by row.
    QTest::addRow("taskExecuteFinish")
        << "ic.taskExecuteFinish(cap, 'h1', 'worker', 4, 'compute', 2)"
        << QByteArray("taskExecuteFinish(QString,QString,int,QString,QString)")
        << QVariantList{"h1", "worker", 4, "compute", "Transfer Failure"};
    QTest::addRow("processCreate") << "ic.processCreate(cap, 'a', 'fn', 'b')"
                                   << QByteArray("processCreate(QString,QString,QString)")
                                   << QVariantList{"a", "fn", "b"};
    QTest::addRow("processStart") << "ic.processStart(cap, 'fn', 'h2', 'p', 5)"
                                  << QByteArray("processStart(QString,QString,QString,int)")
                                  << QVariantList{"fn", "h2", "p", 5};
    // A negative code, -1, must pass through unchanged as an int.
    QTest::addRow("processTerminate")
        << "ic.processTerminate(cap, 'fn', 'h2', 'p', 5, -1)"
        << QByteArray("processTerminate(QString,QString,QString,int,int)")
        << QVariantList{"fn", "h2", "p", 5, -1};
    QTest::addRow("processSuspend") << "ic.processSuspend(cap, 'h3', 'p', 6)"
                                    << QByteArray("processSuspend(QString,QString,int)")
                                    << QVariantList{"h3", "p", 6};
    QTest::addRow("processResume") << "ic.processResume(cap, 'h3', 'p', 7)"
                                   << QByteArray("processResume(QString,QString,int)")
                                   << QVariantList{"h3", "p", 7};
    QTest::addRow("functionEntry") << "ic.functionEntry(cap, 'fé')"
                                   << QByteArray("functionEntry(QString)") << QVariantList{"fé"};
    QTest::addRow("functionExit") << "ic.functionExit(cap, 'g')"
                                  << QByteArray("functionExit(QString)") << QVariantList{"g"};
}

void TstTraceCallbacks::callbackArrivesAsSignal()
{
    QFETCH(QString, call);
    QFETCH(QByteArray, signal);
    QFETCH(QVariantList, arguments);
    SimgridSimulation *simulation = fixture.simulation();
    const QMetaObject *meta = simulation->metaObject();
    // The signal is looked up by its signature, so a renamed or retyped signal gives -1 and fails
    // the next check rather than spying on nothing.
    const int index = meta->indexOfSignal(signal.constData());
    QVERIFY(index >= 0);
    // The spy is created before the call so that it records the emission.
    QSignalSpy spy(simulation, meta->method(index));
    QCOMPARE(python->run(call), QString());
    // Exactly one emission is required; a duplicated signal also fails.
    QCOMPARE(spy.size(), 1);
    // Comparing the whole list checks the values, their types after conversion and their order.
    QCOMPARE(spy.first(), arguments);
}

void TstTraceCallbacks::errorCodeText_data()
{
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<QString>("text");

    // Codes 0 to 5 each map to a fixed text. Codes 6 and -1 lie outside that range and must give
    // an empty string rather than an error.
    QTest::addRow("0") << 0 << "Ok";
    QTest::addRow("1") << 1 << "Almost Ok";
    QTest::addRow("2") << 2 << "Transfer Failure";
    QTest::addRow("3") << 3 << "Host Failure";
    QTest::addRow("4") << 4 << "Task Cancelled";
    QTest::addRow("5") << 5 << "Fatal Error";
    QTest::addRow("unknown above") << 6 << "";
    QTest::addRow("unknown below") << -1 << "";
}

void TstTraceCallbacks::errorCodeText()
{
    QFETCH(int, errorCode);
    QFETCH(QString, text);
    SimgridSimulation *simulation = fixture.simulation();
    // qOverload picks the overload whose last argument is the error text, which is the one the spy
    // must watch.
    QSignalSpy spy(simulation, qOverload<const QString &, const QString &, int, const QString &,
                                         const QString &>(&SimgridSimulation::taskExecuteFinish));
    // Calls the int-code overload through the MsgInterceptor base, with no Python involved, so
    // only the code-to-text conversion is tested.
    MsgInterceptor *interceptor = simulation;
    interceptor->taskExecuteFinish("h", "p", 1, "t", errorCode);
    QCOMPARE(spy.size(), 1);
    // Index 4 is the fifth argument, the error text; for example, code 3 must arrive as "Host
    // Failure".
    QCOMPARE(spy.first().at(4).toString(), text);
}

void TstTraceCallbacks::callbacksRunWithoutTheLock_data()
{
    QTest::addColumn<QString>("body");       // of the template
    QTest::addColumn<bool>("throughOutput"); // else through the taskExecuteStart signal

    // execute raises a taskExecuteStart event, so this row is held through the signal.
    QTest::addRow("trace event") << "def master():\n    this_actor.execute(1e6)\n" << false;
    QTest::addRow("printed text") << "def master():\n    print('waiting')\n" << true;
    // The doubled backslash puts \n into the Python source, so the script sends a newline inside
    // the string.
    QTest::addRow("script API request")
        << "def master():\n    SimgridSimulationInterface.instance().scriptStdoutMsg('asked\\n')\n"
        << true;
}

// A run's events reach the application on the simulation thread, which holds until the GUI
// has shown them; meanwhile the GUI thread uses the interpreter.
void TstTraceCallbacks::callbacksRunWithoutTheLock()
{
    QFETCH(QString, body);
    QFETCH(bool, throughOutput);
    // The simulation thread releases holding once an event reaches it; this thread releases
    // guiDone once it has used the interpreter. Both start at zero.
    QSemaphore holding;
    QSemaphore guiDone;
    // Written on the simulation thread and read here only after finish() has returned.
    bool guiInTime = false;
    // Holds the simulation thread as the main window does until the GUI has shown an event.
    const auto hold = [&] {
        holding.release();
        // The 10 s timeout ends the wait if the GUI thread never gets the interpreter. guiInTime
        // then stays false and the test fails instead of hanging.
        guiInTime = guiDone.tryAcquire(1, 10000);
    };
    // Stays default-constructed in the output rows; disconnecting it below then does nothing.
    QMetaObject::Connection connection;
    // The direct connection makes hold run on the emitting simulation thread, so that thread is
    // the one held. A queued connection would run hold on this thread, which is the one waiting on
    // holding.
    if (throughOutput)
        fixture.host().onOutput = [&](const QString &) { hold(); };
    else
        connection = connect(fixture.simulation(),
                             qOverload<const QString &, const QString &, int, const QString &>(
                                 &SimgridSimulation::taskExecuteStart),
                             this, hold, Qt::DirectConnection);

    // A counter kept across rows gives each row its own file name: held_1.py for the first row,
    // held_2.py for the next, and so on.
    static int number = 0;
    const QString script = fixture.writeScript(
        QStringLiteral("held_%1.py").arg(++number),
        QStringLiteral("import gridsim\n"
                       "from simgrid import this_actor\n"
                       "from sg_script_api import SimgridSimulationInterface\n")
            + body + QStringLiteral("def main(platform, deployment):\n"
                                    "    return gridsim.run(platform, deployment)\n"));
    // The deployment places a single master actor on host Alpha.
    const QString deployment = fixture.writeScript(
        QStringLiteral("master.xml"),
        QStringLiteral("<platform version=\"4.1\"><actor host=\"Alpha\" function=\"master\"/>"
                       "</platform>"));
    // Unlike run in initTestCase, start does not wait for the result; finish below collects it.
    fixture.start(script, SimulationFixture::examplePath(QStringLiteral("grid_platform.xml")),
                  deployment);
    // Waits up to 20 s for the first event, after which the script is paused inside its callback.
    QVERIFY(holding.tryAcquire(1, 20000));
    // The GUI thread uses the interpreter while the script is held.
    QCOMPARE(python->run(QStringLiteral("import builtins\nbuiltins._gui_was_here = True\n")),
             QString());
    // Queries the simulation while its thread is held; this call has to return before guiDone is
    // released.
    fixture.simulation()->simulationTime();
    // Lets the held callback return, so the script can run to its end.
    guiDone.release();
    const SimulationFixture::Result result = fixture.finish();
    // Done before the row ends, because hold captures this frame's locals by reference.
    disconnect(connection);

    // False means the callback used up its 10 s, so the GUI thread could not work while the script
    // was held.
    QVERIFY(guiInTime);
    QVERIFY2(result.finished && !result.error, qPrintable(fixture.errorStream()));
}

void TstTraceCallbacks::foreignCapsuleIsRefused()
{
    // None is not a capsule, so the pointer lookup raises ValueError, which run returns as its
    // error text.
    QCOMPARE(python->run(QStringLiteral("import _sg_interceptor as ic\n"
                                        "ic.functionEntry(None, 'x')\n")),
             QStringLiteral("ValueError: PyCapsule_GetPointer called with invalid PyCapsule object"));
    // The capsule is None here as well, but argument parsing rejects 1.5 for the integer first, so
    // the TypeError is what comes back.
    QCOMPARE(python->run(QStringLiteral("import _sg_interceptor as ic\n"
                                        "ic.taskPut(None, 'a', 'b', 'c', 1.5)\n")),
             QStringLiteral("TypeError: 'float' object cannot be interpreted as an integer"));
}

void TstTraceCallbacks::capsuleOfDestroyedSimulationIsRefused()
{
    {
        // A second fixture runs its own simulation, so tools.interceptor() then returns a
        // different capsule, as the identity check below confirms.
        SimulationFixture other;
        QVERIFY(other.prepare());
        const QString script = other.writeScript(QStringLiteral("other.py"),
                                                 QStringLiteral("def main():\n    pass\n"));
        QVERIFY(other.run(script).finished);
        // Storing the capsule in builtins keeps the name reachable from later snippets after this
        // block ends.
        QCOMPARE(python->run(QStringLiteral(
                     "import builtins\nbuiltins._kept_capsule = tools.interceptor()\n")),
                 QString());
        QCOMPARE(python->eval(QStringLiteral("_kept_capsule is not cap")), QStringLiteral("True"));
    }
    // By now the other fixture has been destroyed, and the lookup fails on the capsule's name.
    QCOMPARE(python->run(QStringLiteral("ic.functionEntry(_kept_capsule, 'late')\n")),
             QStringLiteral("ValueError: PyCapsule_GetPointer called with incorrect name"));
    // The other fixture pointed the script API object at its own host; point it back.
    SimgridSimulationInterface::instance()->setImplementation(&fixture.host());
}

// A QCoreApplication is enough here, since these tests create no widgets.
QTEST_GUILESS_MAIN(TstTraceCallbacks)
#include "tst_tracecallbacks.moc"
