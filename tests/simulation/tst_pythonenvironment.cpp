/*
 * Tests PythonEnvironment, whose instance() holds the interpreter for the whole process, and the
 * guards PythonLock and PythonUnlock. The tests check that the interpreter is already set up when
 * tests start, that a lock on a new thread creates a thread state and drops it again, that nested
 * locks reuse the outer state, and that an unlock lets another thread run Python. They also check
 * that a second, non-owning PythonEnvironment leaves the interpreter running. cleanupTestCase
 * finalizes the interpreter, which is why it may only run after every other test, as QtTest
 * arranges.
 */
#include <Python.h>

#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include "simulation/pythonenvironment.h"
#include "simulation/pythonlock.h"
#include "simulation/pythonunlock.h"
#include "support/pythonsnippet.h"

// The interpreter that the core library initialises when it is loaded, and the lock guards
// through which threads enter and leave it.
class TstPythonEnvironment : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void interpreterIsReadyBeforeMain_data();
    void interpreterIsReadyBeforeMain();
    void lockOnNewThreadLeavesNoThreadState();
    void nestedLockPassesThrough();
    void unlockLetsAnotherThreadRunPython();
    void borrowedInterpreterIsNotFinalized();
    void writeToAGoneChildFailsWithoutEndingTheProcess();
    void cleanupTestCase();
};

// Each row is a Python expression and the text of its value as returned by PythonSnippet::eval.
void TstPythonEnvironment::interpreterIsReadyBeforeMain_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("value");

    QTest::addRow("children get Debian's interpreter")
        << "sys.executable" << QStringLiteral(TARVELLO_PYTHON_EXECUTABLE);
    QTest::addRow("Debian's prefix") << "sys.prefix" << "/usr";
    // The interpreter must not be left with Python's default SIGINT handler.
    QTest::addRow("SIGINT left to the application")
        << "signal.getsignal(signal.SIGINT) is signal.default_int_handler" << "False";
    QTest::addRow("script API module compiled in")
        << "'_sg_script_api' in sys.builtin_module_names" << "True";
    QTest::addRow("interceptor module compiled in")
        << "'_sg_interceptor' in sys.builtin_module_names" << "True";
    // The sorted public names of the interceptor module; adding or removing a function there
    // changes this row.
    QTest::addRow("interceptor functions")
        << "sorted(n for n in dir(__import__('_sg_interceptor')) if not n.startswith('_'))"
        << "['functionEntry', 'functionExit', 'processCreate', 'processResume', 'processStart', "
           "'processSuspend', 'processTerminate', 'setClock', 'taskExecuteFinish', 'taskExecuteStart', "
           "'taskPut', 'transferEnd', 'transferStart']";
}

void TstPythonEnvironment::interpreterIsReadyBeforeMain()
{
    QFETCH(QString, expression);
    QFETCH(QString, value);
    // The interpreter is up, and owned by the instance, before any test code has run.
    QVERIFY(Py_IsInitialized());
    QVERIFY(PythonEnvironment::instance()->ownsInterpreter());
    PythonSnippet python;
    // run returns an empty string on success and the error text otherwise, so this also makes sys
    // and signal visible to the expression.
    QCOMPARE(python.run(QStringLiteral("import sys, signal")), QString());
    QCOMPARE(python.eval(expression), value);
}

void TstPythonEnvironment::lockOnNewThreadLeavesNoThreadState()
{
    PythonEnvironment *environment = PythonEnvironment::instance();
    // The number of thread states before the thread starts, compared with the count inside and
    // after the lock.
    const int before = environment->threadStateCount();
    int inside = -1;
    QString answer;
    QScopedPointer<QThread> thread(QThread::create([&] {
        // On a thread that has never run Python, the lock adds one thread state, and that state is
        // gone again after the lock is destroyed.
        PythonLock lock;
        inside = environment->threadStateCount();
        // The builtins dictionary serves as both globals and locals for the small expression.
        PyObject *value = PyRun_String("6 * 7", Py_eval_input, PyEval_GetBuiltins(),
                                       PyEval_GetBuiltins());
        // A failed evaluation leaves the answer empty, which fails the compare with "42".
        answer = value ? QString::number(PyLong_AsLong(value)) : QString();
        Py_XDECREF(value);
    }));
    thread->start();
    QVERIFY(thread->wait(10000));
    QCOMPARE(answer, QStringLiteral("42"));
    QCOMPARE(inside, before + 1);
    QCOMPARE(environment->threadStateCount(), before);
}

void TstPythonEnvironment::nestedLockPassesThrough()
{
    PythonEnvironment *environment = PythonEnvironment::instance();
    const int before = environment->threadStateCount();
    bool sameState = false;
    QScopedPointer<QThread> thread(QThread::create([&] {
        // The inner lock on a thread that already holds one must reuse the same thread state, and
        // when it ends, the outer lock must still hold the interpreter lock.
        PythonLock outer;
        PyThreadState *state = PyThreadState_Get();
        {
            PythonLock inner;
            sameState = PyThreadState_Get() == state;
        }
        sameState = sameState && PyGILState_Check() && PyThreadState_Get() == state;
    }));
    thread->start();
    QVERIFY(thread->wait(10000));
    QVERIFY(sameState);
    // Nested locking leaves no extra thread state behind.
    QCOMPARE(environment->threadStateCount(), before);
}

void TstPythonEnvironment::unlockLetsAnotherThreadRunPython()
{
    // The two semaphores fix the order: the thread sets the counter to 1, unlocks and releases
    // unlocked; the visitor adds 1 and releases visited; the thread locks again and evaluates 2 *
    // 10 = 20.
    QSemaphore unlocked;
    QSemaphore visited;
    bool visitorInTime = false;
    bool stateKept = false;
    long outerResult = 0;
    QScopedPointer<QThread> thread(QThread::create([&] {
        PythonLock lock;
        PyThreadState *state = PyThreadState_Get();
        PyRun_SimpleString("import builtins\nbuiltins._tst_counter = 1\n");
        {
            PythonUnlock unlock;
            unlocked.release();
            // Without the unlock, the visitor could not get in and this times out.
            visitorInTime = visited.tryAcquire(1, 10000);
        }
        // After the unlock ends, the thread is back on its own thread state.
        stateKept = PyThreadState_Get() == state;
        PyObject *value = PyRun_String("_tst_counter * 10", Py_eval_input, PyEval_GetBuiltins(),
                                       PyEval_GetBuiltins());
        outerResult = value ? PyLong_AsLong(value) : -1;
        Py_XDECREF(value);
    }));
    thread->start();
    QVERIFY(unlocked.tryAcquire(1, 10000));
    {
        // The GUI thread enters as it does for the simulated time.
        PythonSnippet visitor;
        QCOMPARE(visitor.run(QStringLiteral("import builtins\nbuiltins._tst_counter += 1\n")),
                 QString());
    }
    visited.release();
    // The thread can itself wait up to 10 seconds for the visitor, so this wait is longer.
    QVERIFY(thread->wait(20000));
    QVERIFY(visitorInTime);
    QVERIFY(stateKept);
    QCOMPARE(outerResult, 20L);
}

void TstPythonEnvironment::borrowedInterpreterIsNotFinalized()
{
    {
        // A second environment made while the interpreter is running does not own it and shares
        // the main thread state; destroying it at the end of the block must leave Python running.
        PythonEnvironment borrowed;
        QVERIFY(!borrowed.ownsInterpreter());
        QCOMPARE(borrowed.mainThreadState(), PythonEnvironment::instance()->mainThreadState());
    }
    QVERIFY(Py_IsInitialized());
    PythonSnippet python;
    QCOMPARE(python.eval(QStringLiteral("1 + 1")), QStringLiteral("2"));
}

// Pausing a run whose child has just exited writes to a pipe nobody reads any more.
void TstPythonEnvironment::writeToAGoneChildFailsWithoutEndingTheProcess()
{
    // run turns the exception into text, and reaching the compare at all shows that the process
    // survived the write.
    PythonSnippet python;
    const QString error = python.run(QStringLiteral("import os\n"
                                                    "r, w = os.pipe()\n"
                                                    "os.close(r)\n"
                                                    "try:\n"
                                                    "    os.write(w, b'h')\n"
                                                    "finally:\n"
                                                    "    os.close(w)\n"));
    QVERIFY2(error.contains(QStringLiteral("BrokenPipeError")), qPrintable(error));
}

void TstPythonEnvironment::cleanupTestCase()
{
    // The same step runs at process exit; once done, exit must not finalise a second time.
    PythonEnvironment::instance()->finalize();
    // Finalize must have shut the interpreter down.
    QVERIFY(!Py_IsInitialized());
}

QTEST_GUILESS_MAIN(TstPythonEnvironment)
#include "tst_pythonenvironment.moc"
