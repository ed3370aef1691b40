/*
 * Runs the tarvello-run program end to end and checks its exit code, its single error line, its
 * standard output and the files it writes. initTestCase writes the shared inputs into a temporary
 * folder, and every later test depends on them. Most tests call RunProcess with that folder as the
 * working directory, so plain names like compute.py resolve there; others pass the absolute paths
 * kept in compute and onAlpha. The helpers in the anonymous namespace read Linux /proc to find a
 * process's children, whether it still runs and its command line, which the process tests need.
 * simulationTime pulls the simulated clock from output lines.
 */
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

#include "batch/runprocess.h"
#include "graphs/csvtable.h"
#include "support/clockedrun.h"

// tarvello-run end to end, with the real engine: exit codes and the one line that explains
// them, --set, the CSV files, and Ctrl+C.
class TstTarvelloRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every other slot: it checks that the folder and program exist, and it writes the
    // templates, deployments and dash-named network that the other tests use.
    void initTestCase();
    void exitCodes_data();
    void exitCodes();
    void infiniteTimeIsAFailure();
    void leavesNoFilesBehind();
    void setChangesTheSimulatedTime_data();
    void setChangesTheSimulatedTime();
    void exampleRunWritesItsFiles();
    void eventsCarryTheirSimulatedTimes();
    void interruptStopsTheRunAndItsChild();
    void launcherWithoutItsProgram();

private:
    // Absolute path of name inside the temporary folder, which initTestCase has already checked is
    // valid.
    QString path(const QString &name) const { return folder.filePath(name); }

    // Lives as long as the test object, so files written in initTestCase stay available to every
    // test and are removed when the object goes.
    QTemporaryDir folder;
    // Path that writeFile returned for compute.py, used by tests that run without the folder as
    // working directory.
    QString compute;
    // Path of the deployment that puts the compute actor on Alpha with 1e9 flops.
    QString onAlpha;
};

namespace {

// The children of a process, from /proc.
QList<pid_t> childrenOf(pid_t parent)
{
    // A process is a child when the parent pid in its stat file equals parent; every /proc entry
    // is checked.
    QList<pid_t> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        // Entries whose stat file cannot be opened, including processes that ended after the
        // listing, are skipped.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The name in field two is in parentheses and may hold spaces or ')', so the text is cut
        // after the last ')'. Then fields[0] is the state and fields[1] the parent pid: "12 (a b)
        // S 45 …" gives "S", "45".
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 1).simplified().split(' ');
        if (fields.size() > 1 && fields[1].toInt() == parent)
            children << pid_t(entry.toInt());
    }
    return children;
}

// Whether the process exists and has not ended (an orphan zombie waits to be reaped).
bool running(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // A process that has gone has no stat file and counts as not running.
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // After the last ')', the first field is the state letter; Z, a zombie, counts as ended even
    // though its entry remains.
    return text.mid(text.lastIndexOf(')') + 1).simplified().split(' ').value(0) != "Z";
}

// The command line of a process, its arguments apart; empty when it has gone.
QStringList commandLine(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    QStringList arguments;
    // /proc cmdline separates arguments with NUL bytes, so splitting on '\0' restores them one by
    // one.
    for (const QByteArray &argument : file.readAll().split('\0'))
        arguments << QString::fromUtf8(argument);
    return arguments;
}

// The simulation children that the process `parent` started and that still run, whoever
// their parent is now: each names the process it serves on its command line.
QList<pid_t> simulationChildrenOf(qint64 parent)
{
    QList<pid_t> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        // Entries that are not numbers give pid 0, which the pid > 0 test below rejects.
        const pid_t pid = pid_t(entry.toInt());
        const QStringList arguments = commandLine(pid);
        const qsizetype at = arguments.indexOf(QStringLiteral("--parent"));
        // at > 0 excludes both a missing --parent (-1) and the program name itself. The value
        // after it must equal parent in decimal, which also finds children that were re-parented
        // after the program ended.
        if (pid > 0 && running(pid) && at > 0 && arguments.value(at + 1) == QString::number(parent))
            found << pid;
    }
    return found;
}

// Number after the first "SimulationTime: " line (16 characters of prefix), so "SimulationTime:
// 0.5" gives 0.5; -1 when no line has it.
double simulationTime(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("SimulationTime: ")))
            return line.mid(16).toDouble();
    }
    return -1;
}

} // namespace

void TstTarvelloRun::initTestCase()
{
    QVERIFY(folder.isValid());
    // Every test launches this program, so a missing build stops them all here.
    QVERIFY(QFileInfo(RunProcess::program()).isExecutable());
    compute = RunProcess::writeFile(path("compute.py"), RunProcess::computeTemplate);
    onAlpha = RunProcess::writeFile(path("alpha.xml"), RunProcess::computeDeployment("Alpha", "1e9"));
    // "fail" in place of a flop count makes the actor raise, which is the source of exit code 1 in
    // exitCodes.
    RunProcess::writeFile(path("fails.xml"), RunProcess::computeDeployment("Alpha", "fail"));
    // Omega is not a host of grid.net, so the program must refuse this deployment before running.
    RunProcess::writeFile(path("nowhere.xml"), RunProcess::computeDeployment("Omega", "1e9"));
    RunProcess::writeFile(path("notxml.xml"), "compute on Alpha: 1e9\n");
    // A copy of the network whose name begins with a dash, to show how such a name is parsed as an
    // option.
    RunProcess::writeFile(path("-grid.net"), RunProcess::readFile(RunProcess::examples() + "/grid.net"));
}

void TstTarvelloRun::exitCodes_data()
{
    QTest::addColumn<QStringList>("arguments");
    // In the rows, 0 means the run succeeded, 1 that the run itself failed, and 2 that the
    // arguments or inputs were refused.
    QTest::addColumn<int>("exitCode");
    // Words of the one line on the error stream; empty: nothing there.
    QTest::addColumn<QString>("errorWords");

    // The network is absolute; the other names are relative and resolve in the folder that
    // exitCodes passes as working directory.
    const QString grid = RunProcess::examples() + "/grid.net";
    QTest::addRow("success") << QStringList{grid, "compute.py", "alpha.xml"} << 0 << QString();
    QTest::addRow("actor raises") << QStringList{grid, "compute.py", "fails.xml"} << 1 << "the run failed";
    QTest::addRow("no arguments") << QStringList() << 2 << "Give a network and a template";
    QTest::addRow("unknown option") << QStringList{grid, "compute.py", "--fast"} << 2 << "Unknown option 'fast'";
    QTest::addRow("too many files") << QStringList{grid, "compute.py", "alpha.xml", "more.xml"} << 2
                                    << "at most a deployment file";
    QTest::addRow("missing network") << QStringList{"missing.net", "compute.py"} << 2 << "Cannot read the network";
    QTest::addRow("missing template") << QStringList{grid, "missing.py", "alpha.xml"} << 2
                                      << "The template " + path("missing.py") + " is not a file";
    QTest::addRow("network fails the check")
        << QStringList{grid, "compute.py", "alpha.xml", "--set", "Alpha.power=0"} << 2
        << "fails the network check (1 error): Grid node Alpha has a power of 0 flops";
    // A positive but tiny power is refused too, with its own message.
    QTest::addRow("power too small to compute with")
        << QStringList{grid, "compute.py", "alpha.xml", "--set", "Alpha.power=1e-300"} << 2
        << "Grid node Alpha has a power of 1e-300 flops, too small for SimGrid to compute with";
    // Not refused: the template gets it, and here fails to read it.
    QTest::addRow("deployment not XML") << QStringList{grid, "compute.py", "notxml.xml"} << 1 << "the run failed";
    QTest::addRow("deployment host missing") << QStringList{grid, "compute.py", "nowhere.xml"} << 2
                                             << "host Omega, which the network does not have";
    QTest::addRow("set without a value") << QStringList{grid, "compute.py", "--set", "Alpha.power"} << 2
                                         << "is not COMPONENT.PROPERTY=VALUE";
    QTest::addRow("set an unknown component") << QStringList{grid, "compute.py", "--set", "Omega.power=1"} << 2
                                              << "no component named Omega";
    QTest::addRow("set a property a link lacks") << QStringList{grid, "compute.py", "--set", "LA.power=1"} << 2
                                                 << "LA is a link; its properties are bandwidth and latency";
    QTest::addRow("set a unit of another kind") << QStringList{grid, "compute.py", "--set", "LA.latency=5Gf"} << 2
                                                << "Gf is not a unit of latency";
    QTest::addRow("jobs without sweep") << QStringList{grid, "compute.py", "--jobs", "2"} << 2
                                        << "--jobs goes with --sweep";
    // A leading dash makes the file read as an option, so the program says how to name it.
    QTest::addRow("a file named with a dash") << QStringList{"-grid.net", "compute.py", "alpha.xml"} << 2
                                              << "To name the file -grid.net, write ./-grid.net, or put -- before "
                                                 "the files.";
    // After --, the same dash-named file is taken as a file and the run succeeds.
    QTest::addRow("the file after --") << QStringList{"--", "-grid.net", "compute.py", "alpha.xml"} << 0 << QString();
    // A value that looks like an option is refused rather than taken as the file name.
    QTest::addRow("an option as a value")
        << QStringList{grid, "compute.py", "alpha.xml", "--events", "--graphs", "x.csv"} << 2
        << "--events takes a value, not the option --graphs; for a file of that name, write ./--graphs.";
}

void TstTarvelloRun::exitCodes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, errorWords);

    // The folder is the working directory, so the relative names of the data rows resolve there.
    const RunProcess::Result result = RunProcess::run(arguments, folder.path());
    QVERIFY(!result.crashed);
    QCOMPARE(result.exitCode, exitCode);
    // A simulation child started ahead of a run that never came goes with the program.
    QTRY_COMPARE_WITH_TIMEOUT(simulationChildrenOf(result.pid), QList<pid_t>(), 5000);
    if (errorWords.isEmpty()) {
        QCOMPARE(result.errLines(), QStringList());
        return;
    }
    // Exactly one line must explain the failure, and it carries the program's prefix.
    QCOMPARE(result.errLines().size(), 1);
    QVERIFY2(result.errLines().first().startsWith("tarvello-run: "), qPrintable(result.err));
    QVERIFY2(result.err.contains(errorWords), qPrintable(result.err));
}

// A run whose clock grew beyond any number has no result: it fails, and says why.
void TstTarvelloRun::infiniteTimeIsAFailure()
{
    // Each sleep is 1.7e308 s; together they come to 3.4e308, beyond the largest double (about
    // 1.8e308), so the clock becomes inf.
    RunProcess::writeFile(path("forever.py"), R"(import gridsim
from simgrid import this_actor


def compute(flops):
    this_actor.sleep_for(1.7e308)
    this_actor.sleep_for(1.7e308)


def main(platform, deployment):
    return gridsim.run(platform, deployment)
)");
    const RunProcess::Result result =
        RunProcess::run({RunProcess::examples() + "/grid.net", "forever.py", "alpha.xml"}, folder.path());
    // The time is still printed on standard output, but the exit code reports a failure.
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.out.contains("SimulationTime: inf"), qPrintable(result.out));
    QVERIFY2(result.errLines().last().startsWith("tarvello-run: the run failed: its simulated time grew beyond any "
                                                 "number (inf)"),
             qPrintable(result.err));
}

// The platform file, its zones and the run's log go with the process: a thousand runs leave
// nothing in the temporary folder.
void TstTarvelloRun::leavesNoFilesBehind()
{
    QTemporaryDir temporary;
    const bool hadTemporary = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray saved = qgetenv("TMPDIR");
    // TMPDIR points at an empty folder of this test, so any file the program leaves behind shows
    // up there.
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    const RunProcess::Result result =
        RunProcess::run({RunProcess::examples() + "/grid.net", "compute.py", "alpha.xml"}, folder.path());
    // Restored before any check, because a failing QCOMPARE returns at once and would leave TMPDIR
    // pointing at a folder that is about to be deleted.
    if (hadTemporary)
        qputenv("TMPDIR", saved);
    else
        qunsetenv("TMPDIR");
    QCOMPARE(result.exitCode, 0);
    const QDir netsmith(temporary.filePath("Netsmith"));
    QVERIFY(netsmith.exists());
    // The Netsmith subfolder must exist yet be empty, hidden files included.
    QCOMPARE(netsmith.entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The run lasts the flops over Alpha's power, with the power as --set gives it.
void TstTarvelloRun::setChangesTheSimulatedTime_data()
{
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<double>("time");
    // Alpha computes 1e9 flops at 1e9 flops/s, which takes 1 s; each row divides that by the power
    // it sets.
    QTest::addRow("as drawn, 1e9 flops/s") << QStringList() << 1.0;
    QTest::addRow("plain number") << QStringList{"--set", "Alpha.power=2e9"} << 0.5;
    // 4Gf is 4e9 flops/s, so 1e9 / 4e9 = 0.25 s.
    QTest::addRow("SimGrid unit") << QStringList{"--set", "Alpha.power=4Gf"} << 0.25;
    // Set twice, the later 8e9 wins: 1e9 / 8e9 = 0.125 s.
    QTest::addRow("the last one counts") << QStringList{"--set", "Alpha.power=4Gf", "--set", "Alpha.power=8e9"}
                                         << 0.125;
    // The work runs on Alpha alone, so slower links leave the time at 1 s.
    QTest::addRow("links do not matter") << QStringList{"--set", "LA.bandwidth=1kBps", "--set", "LA.latency=1h"}
                                         << 1.0;
}

void TstTarvelloRun::setChangesTheSimulatedTime()
{
    QFETCH(QStringList, sets);
    QFETCH(double, time);
    const RunProcess::Result result =
        RunProcess::run(QStringList{RunProcess::examples() + "/grid.net", compute, onAlpha} + sets);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(simulationTime(result.outLines()), time);
}

// The master and workers example: the lines of the run, its events and its graphs as CSV.
void TstTarvelloRun::exampleRunWritesItsFiles()
{
    const QString examples = RunProcess::examples();
    const QString out = path("graphs-run");
    const RunProcess::Result result =
        RunProcess::run({examples + "/grid.net", examples + "/graphs.py", examples + "/master_worker_deployment.xml",
                         "--out", out, "--events", path("events.csv"), "--quiet"});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QString());

    const QStringList transcript = QString::fromUtf8(RunProcess::readFile(out + "/output.txt")).split('\n');
    QVERIFY(simulationTime(transcript) > 0);
    QVERIFY(std::any_of(transcript.cbegin(), transcript.cend(), [](const QString &line) {
        return line.startsWith("Alpha: Put task") && line.endsWith("in host Beta");
    }));

    const QList<QStringList> events = parseCsv(RunProcess::readFile(path("events.csv")));
    QVERIFY(!events.isEmpty());
    QCOMPARE(events.first(), (QStringList{"kind", "host", "actor", "start", "end", "peer", "size", "flops", "text"}));
    int executions = 0;
    for (const QStringList &row : events) {
        if (row.value(0) == "execution") {
            ++executions;
            // Columns 3 and 4 are start and end, in the order of the header checked above; no
            // execution may end before it starts.
            QVERIFY(row.value(4).toDouble() >= row.value(3).toDouble());
        }
    }
    // The header row is not counted, because its first cell is "kind".
    QCOMPARE(executions, 12); // the example's twelve tasks
    // Asked for elsewhere, the events are not also written into the folder.
    QVERIFY(!QFile::exists(out + "/events.csv"));

    const QList<QStringList> points = parseCsv(RunProcess::readFile(out + "/graphs.csv"));
    // More than one row: the header and at least one point.
    QVERIFY(points.size() > 1);
    QCOMPARE(points.first(), (QStringList{"graph", "curve", "x", "y"}));
    for (const QStringList &row : points.mid(1)) {
        bool xNumber = false;
        bool yNumber = false;
        row.value(2).toDouble(&xNumber);
        row.value(3).toDouble(&yNumber);
        QVERIFY2(xNumber && yNumber && !row.value(0).isEmpty(), qPrintable(row.join(',')));
    }
}

// Ctrl+C ends the run within a second, as a user break, and leaves no simulation child.
// Each event is recorded with the simulated time it happened at, which the template prints.
void TstTarvelloRun::eventsCarryTheirSimulatedTimes()
{
    const QString script = RunProcess::writeFile(path("timed.py"), ClockedRun::timedTemplate);
    const QString deployment = RunProcess::writeFile(path("timed.xml"), ClockedRun::timedDeployment);
    const RunProcess::Result result = RunProcess::run(
        {RunProcess::examples() + "/grid.net", script, deployment, "--events", path("timed.csv")});
    QCOMPARE(result.exitCode, 0);
    const QStringList lines = result.outLines();
    const double computed = ClockedRun::printedClock(lines, "computed");
    const double received = ClockedRun::printedClock(lines, "received");
    const double done = ClockedRun::printedClock(lines, "done");
    // The first execution, on Alpha, ends at 1 s.
    QCOMPARE(computed, 1.0);
    QVERIFY2(received > computed && done > received, qPrintable(lines.join('\n')));

    // Keyed by host, column 1; a second execution on the same host would replace the first, so a
    // size of 2 means two hosts computed.
    QHash<QString, QStringList> executions;
    for (const QStringList &row : parseCsv(RunProcess::readFile(path("timed.csv")))) {
        if (row.value(0) == "execution")
            executions.insert(row.value(1), row);
    }
    QCOMPARE(executions.size(), 2);
    // Alpha's execution runs from 0 until the clock it printed at "computed"; Beta's runs from
    // "received" to "done".
    QCOMPARE(executions["Alpha"].value(3).toDouble(), 0.0);
    QCOMPARE(executions["Alpha"].value(4).toDouble(), computed);
    QCOMPARE(executions["Beta"].value(3).toDouble(), received);
    QCOMPARE(executions["Beta"].value(4).toDouble(), done);
}

void TstTarvelloRun::interruptStopsTheRunAndItsChild()
{
    // The actor sleeps 60 s of real time, so the run stays busy until interrupted. "started" is
    // flushed so the test knows the actor has begun.
    const QString slow = RunProcess::writeFile(path("slow.py"), R"(import time
import gridsim


def compute(flops):
    print("started", flush=True)
    time.sleep(60)


def main(platform, deployment):
    return gridsim.run(platform, deployment)


def stop():
    gridsim.stop()
)");
    QProcess process;
    // QProcess is used directly because the test must signal the program in the middle of its run.
    process.start(RunProcess::program(), {RunProcess::examples() + "/grid.net", slow, onAlpha});
    QVERIFY(process.waitForStarted());
    QByteArray output;
    // Reading drains the stream, so output accumulates across polls until "started" appears, for
    // up to 60 s.
    QTRY_VERIFY_WITH_TIMEOUT((output += process.readAllStandardOutput()).contains("started"), 60000);
    // The direct children are taken before the interrupt, so they can be checked for having ended
    // afterwards.
    const QList<pid_t> children = childrenOf(pid_t(process.processId()));
    QVERIFY(!children.isEmpty());
    // The run took the child started ahead of it, which got its arguments on a pipe, and
    // started no other (the child's own watchdog is the child's child).
    QList<pid_t> started;
    // Only simulation children that name this process and are also its direct children count.
    for (pid_t child : simulationChildrenOf(process.processId())) {
        if (children.contains(child))
            started << child;
    }
    QCOMPARE(started.size(), 1);
    QVERIFY2(commandLine(started.first()).contains(QStringLiteral("--arguments")),
             qPrintable(commandLine(started.first()).join(QLatin1Char(' '))));

    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(process.processId()), SIGINT);
    QVERIFY(process.waitForFinished(10000));
    // A second on an idle machine; a loaded one gets some slack for scheduling.
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // 130 is 128 plus SIGINT's number, 2, the usual exit code for a process ended by Ctrl+C.
    QCOMPARE(process.exitCode(), 130);
    QVERIFY(QString::fromUtf8(process.readAllStandardOutput()).contains("User Break."));
    // Each child gets up to five seconds to end.
    for (pid_t child : children)
        QTRY_VERIFY2_WITH_TIMEOUT(!running(child), qPrintable(QString::number(child)), 5000);
}

// tarvello-run's launcher apart from the program it loads (a broken installation): one line
// that names what is missing, and a failure.
void TstTarvelloRun::launcherWithoutItsProgram()
{
    QVERIFY(QDir().mkpath(path("lone")));
    const QString launcher = path("lone/tarvello-run");
    // Only the launcher is copied into the lone folder, without the library it loads.
    QVERIFY(QFile::copy(RunProcess::program(), launcher));
    QProcess process;
    process.start(launcher, {RunProcess::examples() + "/grid.net", compute, onAlpha});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    // Empty parts are skipped, so the trailing newline does not count as a second line.
    const QStringList errors = QString::fromUtf8(process.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().startsWith("tarvello-run: cannot load the program ") && errors.first().contains("libtarvello-run.so"),
             qPrintable(errors.first()));
}

// QTEST_MAIN builds main, which runs the private slots in declaration order, so initTestCase comes
// first.
QTEST_MAIN(TstTarvelloRun)
#include "tst_tarvellorun.moc"
