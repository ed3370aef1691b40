/*
 * Tests SweepPlan in process (reading a TOML sweep file, building the cross product of its
 * parameters, forming per-run requests, saving and loading the plan), then runs tarvello-run
 * --sweep end to end and reads the exit code, stdout and summary.csv. initTestCase fills a shared
 * temporary folder with grid.net, compute.py and alpha.xml. Each test writes its own template and
 * sweep through writeAlphaSweep under distinct names, into its own results folder, so tests do not
 * clash. Python templates kill their parent, the worker, to simulate a dying worker. Summary rows
 * hold run, folder, parameters, state, exit code, simulated time, wall time and message, which is
 * why columns 3, 5 and 7 are read throughout.
 */
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

#include "batch/runprocess.h"
#include "batch/sweepplan.h"
#include "graphs/csvtable.h"

// Sweeps: reading the sweep file, the cross product of its parameters, and sweeps run end to
// end on the local pool (whose workers do one run after another), with a failing run, a
// worker that dies and an interruption.
class TstSweep : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readsTheCrossProduct();
    void refusedSweepFiles_data();
    void refusedSweepFiles();
    void failedRunDoesNotStopTheOthers();
    void runsOfOneWorkerShareNothing();
    void deadWorkerTakesOnlyItsRun();
    void interruptedSweepResumes();
    void redefinedRunsRunAgain_data();
    void redefinedRunsRunAgain();
    void lostRunRunsAgain();
    void jobsBeyondTheCoresAreRefused();

private:
    // Resolves a name inside the shared folder; sweep files name their inputs relative to it.
    QString path(const QString &name) const { return folder.filePath(name); }
    // Writes NAME.py, the template's code with the usual main after it, and NAME.toml, a
    // sweep of it over Alpha's powers on alpha.xml; the sweep file's path.
    QString writeAlphaSweep(const QString &name, const QByteArray &code, const QString &powers) const;

    // Removed with everything in it when the test object is destroyed; redefinedRunsRunAgain uses
    // its own folder because it edits its inputs.
    QTemporaryDir folder;
};

namespace {

// Row 0 is the header, so row i describes run i counting from 1.
QList<QStringList> summaryRows(const QString &outDir)
{
    return parseCsv(RunProcess::readFile(outDir + "/summary.csv"));
}

} // namespace

void TstSweep::initTestCase()
{
    QVERIFY(folder.isValid());
    // Sweep files name "grid.net" relatively, so it must sit beside them.
    QVERIFY(QFile::copy(RunProcess::examples() + "/grid.net", path("grid.net")));
    RunProcess::writeFile(path("compute.py"), RunProcess::computeTemplate);
    RunProcess::writeFile(path("alpha.xml"), RunProcess::computeDeployment("Alpha", "1e9"));
    RunProcess::writeFile(path("fails.xml"), RunProcess::computeDeployment("Alpha", "fail"));
}

// code must import gridsim and define compute, because the appended main calls gridsim.run. powers
// goes verbatim into a TOML array, so text values carry their own quotes, as in "\"1Gf\", 2e9".
QString TstSweep::writeAlphaSweep(const QString &name, const QByteArray &code, const QString &powers) const
{
    RunProcess::writeFile(path(name + ".py"), code + R"(

def main(platform, deployment):
    return gridsim.run(platform, deployment)
)");
    const QString sweep = QStringLiteral("network = \"grid.net\"\ntemplate = \"%1.py\"\ndeployment = \"alpha.xml\"\n\n"
                                         "[parameters]\n\"Alpha.power\" = [%2]\n")
                              .arg(name, powers);
    // The callers use the value writeFile returns as the sweep file's path.
    return RunProcess::writeFile(path(name + ".toml"), sweep.toUtf8());
}

void TstSweep::readsTheCrossProduct()
{
    // The file comment is there to show that TOML comments are accepted before the settings.
    const QString sweep = RunProcess::writeFile(path("plan.toml"), R"(# Three powers, two latencies.
network = "grid.net"
template = "compute.py"
deployment = "alpha.xml"
routing = "first-found"

[parameters]
"Alpha.power" = [1e9, 2e9, 4000000000]
"Backbone.latency" = ["100us", 1e-3]
)");
    SweepPlan plan;
    QString error;
    QVERIFY2(SweepPlan::readSweepFile(sweep, &plan, &error), qPrintable(error));
    // Three powers times two latencies gives 6 runs.
    QCOMPARE(plan.runCount(), 6);
    using Values = QList<QPair<QString, QString>>;
    // The last parameter varies fastest: run 0 is (1e9, 100us), run 1 is (1e9, 0.001), run 5 is
    // (4e9, 0.001). Numbers are normalised (4000000000 becomes "4e+09", 1e-3 becomes "0.001");
    // texts such as "100us" are kept as written.
    QCOMPARE(plan.parametersOf(0), (Values{{"Alpha.power", "1e+09"}, {"Backbone.latency", "100us"}}));
    QCOMPARE(plan.parametersOf(1), (Values{{"Alpha.power", "1e+09"}, {"Backbone.latency", "0.001"}}));
    QCOMPARE(plan.parametersOf(5), (Values{{"Alpha.power", "4e+09"}, {"Backbone.latency", "0.001"}}));

    // Run 3 is 3 = 1 × 2 + 1, so it takes the second power (2e9) and the second latency (0.001).
    const SingleRun::Request request = plan.requestOf(3, path("out/run-004"));
    // Relative names in the sweep file resolve against the sweep file's folder.
    QCOMPARE(request.network, path("grid.net"));
    QCOMPARE(request.script, path("compute.py"));
    QCOMPARE(request.deployment, path("alpha.xml"));
    QCOMPARE(request.routing, QStringLiteral("first-found"));
    // One override per parameter, in the file's order.
    QCOMPARE(request.overrides.size(), 2);
    QCOMPARE(request.overrides.at(0).text(), QStringLiteral("Alpha.power=2e+09"));
    QCOMPARE(request.overrides.at(1).text(), QStringLiteral("Backbone.latency=0.001"));

    // The plan the workers read says the same.
    QVERIFY(plan.save(path("plan.json"), &error));
    SweepPlan loaded;
    QVERIFY2(SweepPlan::load(path("plan.json"), &loaded, &error), qPrintable(error));
    QCOMPARE(loaded.runCount(), 6);
    for (int run = 0; run < 6; ++run)
        QCOMPARE(loaded.parametersOf(run), plan.parametersOf(run));
    // The run folder given to requestOf does not change the network or routing it reports.
    QCOMPARE(loaded.requestOf(3, path("x")).network, request.network);
    QCOMPARE(loaded.requestOf(3, path("x")).routing, request.routing);
}

void TstSweep::refusedSweepFiles_data()
{
    // Each row is a refused file's content and a substring of the expected error.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("errorWords");
    QTest::addRow("TOML syntax") << QByteArray("network = \"grid.net\"\ntemplate = compute.py\n")
                                 << "Invalid value (at line 2, column 12)";
    QTest::addRow("unknown setting") << QByteArray("network = \"a.net\"\ntemplate = \"b.py\"\njobs = 3\n")
                                     << "unknown setting 'jobs'";
    QTest::addRow("unknown routing rule")
        << QByteArray("network = \"a.net\"\ntemplate = \"b.py\"\nrouting = \"fastest\"\n")
        << "routing must be \"shortest\" or \"first-found\"";
    QTest::addRow("no template") << QByteArray("network = \"a.net\"\n") << "names no template";
    QTest::addRow("no network") << QByteArray("template = \"b.py\"\n") << "names no network";
    // An empty array would make the cross product empty, so it is refused.
    QTest::addRow("empty values") << QByteArray("network = \"a.net\"\ntemplate = \"b.py\"\n[parameters]\n\"A.power\" = []\n")
                                  << "the parameter A.power has no values";
    QTest::addRow("not a property") << QByteArray("network = \"a.net\"\ntemplate = \"b.py\"\n[parameters]\npower = [1]\n")
                                    << "power is neither network, deployment nor COMPONENT.PROPERTY";
    QTest::addRow("values of a table")
        << QByteArray("network = \"a.net\"\ntemplate = \"b.py\"\n[parameters]\n\"A.power\" = [{x = 1}]\n")
        << "the values of A.power must be numbers or texts that are not empty";
    // One empty text among valid values is enough to refuse the whole parameter.
    QTest::addRow("empty text") << QByteArray("network = \"a.net\"\ntemplate = \"b.py\"\n[parameters]\n\"A.power\" = [1, \"\"]\n")
                                << "the values of A.power must be numbers or texts that are not empty";
}

void TstSweep::refusedSweepFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, errorWords);
    const QString sweep = RunProcess::writeFile(path("refused.toml"), content);
    SweepPlan plan;
    QString error;
    QVERIFY(!SweepPlan::readSweepFile(sweep, &plan, &error));
    // The error must also name the sweep file, so the user knows which file is at fault.
    QVERIFY2(error.contains(errorWords) && error.contains(sweep), qPrintable(error));

    // tarvello-run says the same in one line, and runs nothing.
    const RunProcess::Result result = RunProcess::run({"--sweep", sweep, "--out", path("refused-results")});
    QCOMPARE(result.exitCode, 2);
    // The command line prints the exact error SweepPlan gave, as a single line with the program
    // prefix.
    QCOMPARE(result.errLines(), QStringList{"tarvello-run: " + error});
    // A refused sweep creates no summary.
    QVERIFY(!QFile::exists(path("refused-results/summary.csv")));
}

// Six runs on two workers, one of which fails: the others go on, and the summary has a row
// for each with its parameters, state, exit code, simulated time and wall time.
void TstSweep::failedRunDoesNotStopTheOthers()
{
    // The template raises only at 8e9, the fourth value, so run index 3 fails.
    const QString sweep = writeAlphaSweep("picky", R"(import gridsim
from simgrid import this_actor


def compute(flops):
    if this_actor.get_host().speed == 8e9:
        raise RuntimeError("no run on 8e9 flops/s")
    this_actor.execute(float(flops))
)", R"("1Gf", 2e9, 4e9, 8e9, 16e9, 32e9)");
    const QString out = path("six-results");
    // Two workers share the six runs.
    const RunProcess::Result result = RunProcess::run({"--sweep", sweep, "--jobs", "2", "--out", out});
    // Exit code 1 means the sweep finished but at least one run did not succeed.
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.out.contains("6 runs: 5 succeeded, 1 failed; summary in " + out + "/summary.csv"),
             qPrintable(result.out));
    // Not a terminal: one progress line per run.
    for (int done = 1; done <= 6; ++done)
        QVERIFY2(result.out.contains(QStringLiteral("[%1/6] run-").arg(done)), qPrintable(result.out));

    const QList<QStringList> rows = summaryRows(out);
    // One header row plus six runs.
    QCOMPARE(rows.size(), 7);
    QCOMPARE(rows.first(), (QStringList{"run", "folder", "Alpha.power", "state", "exit code", "simulated time",
                                        "wall time", "message"}));
    // The summary shows the text "1Gf" as written, while numbers come out normalised: 16e9 appears
    // as "1.6e+10".
    const QStringList powers{"1Gf", "2e+09", "4e+09", "8e+09", "1.6e+10", "3.2e+10"};
    for (int run = 0; run < 6; ++run) {
        const QStringList &row = rows.at(run + 1);
        QCOMPARE(row.value(0), QString::number(run + 1));
        // The "run-00%1" pattern holds only for runs 1 to 9, which is enough for these six.
        QCOMPARE(row.value(1), QStringLiteral("run-00%1").arg(run + 1));
        QCOMPARE(row.value(2), powers.at(run));
        // A wall time is recorded even for the failed run.
        QVERIFY(row.value(6).toDouble() > 0);
        if (run == 3) {
            QCOMPARE(row.value(3), QStringLiteral("failed"));
            QCOMPARE(row.value(4), QStringLiteral("1"));
            QVERIFY2(row.value(7).contains("the run failed"), qPrintable(row.value(7)));
            continue;
        }
        QCOMPARE(row.value(3), QStringLiteral("succeeded"));
        QCOMPARE(row.value(4), QStringLiteral("0"));
        // 1e9 flops on Alpha at its power of this run.
        QCOMPARE(row.value(5).toDouble(), 1e9 / (run == 0 ? 1e9 : powers.at(run).toDouble()));
        // Only succeeded runs are checked for output.txt and events.csv.
        QVERIFY(QFile::exists(out + "/" + row.value(1) + "/output.txt"));
        QVERIFY(QFile::exists(out + "/" + row.value(1) + "/events.csv"));
    }
}

// One worker does every run of a --jobs 1 sweep: each run's folder holds what that run did
// and nothing of the runs before it (lines, component messages, red levels, graphs).
void TstSweep::runsOfOneWorkerShareNothing()
{
    // Every run prints its power, sets a message, and raises Alpha's red level once; only the 1e9
    // run adds a graph point.
    const QString sweep = writeAlphaSweep("marks", R"(import gridsim
from simgrid import this_actor
from sg_script_api import SimgridSimulationInterface


def compute(flops):
    api = SimgridSimulationInterface.instance()
    power = this_actor.get_host().speed
    print("power %g" % power)
    api.setComponentMessage("Alpha", "at %g" % power)
    api.incComponentRedLevel("Alpha")
    if power == 1e9:
        api.createGraphic().createCurve().addPoint(1.0, 2.0)
    this_actor.execute(float(flops))
)", "1e9, 2e9, 4e9");
    const QString out = path("marks-results");
    // --jobs 1 makes one worker run all three in turn, so anything left over from a run would show
    // in the next one's folder.
    const RunProcess::Result result = RunProcess::run({"--sweep", sweep, "--jobs", "1", "--out", out});
    QCOMPARE(result.exitCode, 0);
    const QStringList powers{"1e+09", "2e+09", "4e+09"};
    for (int run = 0; run < 3; ++run) {
        const QString folder = out + QStringLiteral("/run-00%1/").arg(run + 1);
        const QString transcript = QString::fromUtf8(RunProcess::readFile(folder + "output.txt"));
        // Exactly one power line: the transcript holds none of the earlier runs' prints.
        QCOMPARE(transcript.count("power "), 1);
        QVERIFY2(transcript.contains("power " + powers.at(run)), qPrintable(transcript));
        QStringList messages, levels;
        // In events.csv, column 0 is the event kind and column 8 its value.
        for (const QStringList &row : parseCsv(RunProcess::readFile(folder + "events.csv"))) {
            if (row.value(0) == "message")
                messages << row.value(8);
            else if (row.value(0) == "red level")
                levels << row.value(8);
        }
        QCOMPARE(messages, QStringList{"at " + powers.at(run)});
        QCOMPARE(levels, QStringList{"5"}); // one step up from nothing, in every run
        // graphs.csv must appear only in run-001, where the graph was made.
        QCOMPARE(QFile::exists(folder + "graphs.csv"), run == 0);
    }
}

// A worker killed in the middle of a run: that run is lost, with the reason, and a new worker
// does the others.
void TstSweep::deadWorkerTakesOnlyItsRun()
{
    // At 2e9, run index 1, the script kills its parent process, the worker, in the middle of the
    // run.
    const QString sweep = writeAlphaSweep("deadly", R"(import os
import signal
import gridsim
from simgrid import this_actor


def compute(flops):
    if this_actor.get_host().speed == 2e9:
        os.kill(os.getppid(), signal.SIGKILL)  # the worker that runs this child
    this_actor.execute(float(flops))
)", "1e9, 2e9, 4e9, 8e9");
    const QString out = path("deadly-results");
    const RunProcess::Result result = RunProcess::run({"--sweep", sweep, "--jobs", "1", "--out", out});
    // A lost run counts among the failed ones in the tally.
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.out.contains("4 runs: 3 succeeded, 1 failed"), qPrintable(result.out));
    const QList<QStringList> rows = summaryRows(out);
    QCOMPARE(rows.size(), 5);
    for (int run = 0; run < 4; ++run)
        QCOMPARE(rows.at(run + 1).value(3), QLatin1String(run == 1 ? "lost" : "succeeded"));
    QCOMPARE(rows.at(2).value(7), QStringLiteral("the worker process crashed"));
    // The last run gives 1e9 / 8e9 = 0.125, so it ran with its own power after the crash.
    QCOMPARE(rows.at(4).value(5).toDouble(), 0.125);
}

// Ctrl+C ends a sweep with its finished runs kept; the same command then runs the others only.
void TstSweep::interruptedSweepResumes()
{
    // The 1.5 s sleep per run leaves time to interrupt after the first run has finished and before
    // the last has started.
    const QString sweep = writeAlphaSweep("sleepy", R"(import time
import gridsim
from simgrid import this_actor


def compute(flops):
    time.sleep(1.5)
    this_actor.execute(float(flops))


def stop():
    gridsim.stop()
)", "1e9, 2e9, 4e9");
    const QString out = path("three-results");
    QProcess first;
    // Started directly, not through RunProcess, so that a signal can be sent while it runs.
    first.start(RunProcess::program(), {"--sweep", sweep, "--jobs", "1", "--out", out});
    QVERIFY(first.waitForStarted());
    const QString firstStatus = out + "/run-001/status.json";
    // Waits up to 60 s for run-001's status, proof that at least one run has finished.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(firstStatus), 60000);
    ::kill(pid_t(first.processId()), SIGINT);
    QVERIFY(first.waitForFinished(15000));
    // 130 is the shell's convention of 128 plus SIGINT's number, 2.
    QCOMPARE(first.exitCode(), 130);
    QVERIFY(QString::fromUtf8(first.readAllStandardOutput()).contains("Interrupted: run the same command again"));
    // The summary is written even on interruption: run 1 succeeded and run 3 is "not finished".
    // Run 2's state is not checked, since it may have been running when the signal came.
    QList<QStringList> rows = summaryRows(out);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(1).value(3), QStringLiteral("succeeded"));
    QCOMPARE(rows.at(3).value(3), QStringLiteral("not finished"));
    QVERIFY(!QFile::exists(out + "/run-003/status.json"));
    // Content and time of change are saved, to prove the second command leaves the finished run's
    // status untouched.
    const QByteArray finished = RunProcess::readFile(firstStatus);
    const QDateTime finishedAt = QFileInfo(firstStatus).lastModified();

    const RunProcess::Result second = RunProcess::run({"--sweep", sweep, "--jobs", "1", "--out", out});
    QCOMPARE(second.exitCode, 0);
    QVERIFY2(second.out.contains("have finished already"), qPrintable(second.out));
    // No progress line may name run-001, since the second command does not run it again.
    QVERIFY2(!second.out.contains("run-001"), qPrintable(second.out));
    QCOMPARE(RunProcess::readFile(firstStatus), finished);
    QCOMPARE(QFileInfo(firstStatus).lastModified(), finishedAt);
    rows = summaryRows(out);
    QCOMPARE(rows.size(), 4);
    for (int run = 1; run <= 3; ++run)
        QCOMPARE(rows.at(run).value(3), QStringLiteral("succeeded"));
    // Run 3 gives 1e9 / 4e9 = 0.25.
    QCOMPARE(rows.at(3).value(5).toDouble(), 0.25);

    // Once all have finished, the summary alone is rewritten.
    const RunProcess::Result third = RunProcess::run({"--sweep", sweep, "--out", out});
    QCOMPARE(third.exitCode, 0);
    QVERIFY(third.out.startsWith("Every run of this sweep has finished already."));
}

// A sweep run again in the same folder reruns exactly the runs whose definition changed: a
// changed file (network, template, deployment) touches every run, a changed parameter value
// the runs that have it; --fresh reruns them all.
void TstSweep::redefinedRunsRunAgain_data()
{
    // change picks the edit made between the two sweeps; said is a substring expected on stdout.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<int>>("rerun"); // run numbers from 0
    QTest::addColumn<QString>("said");

    QTest::addRow("nothing changed") << "none" << QStringList() << QList<int>() << "Every run of this sweep has finished already.";
    QTest::addRow("deployment changed") << "deployment" << QStringList() << QList<int>{0, 1}
                                        << "2 of the runs ran under an earlier definition";
    QTest::addRow("template changed") << "template" << QStringList() << QList<int>{0, 1}
                                      << "2 of the runs ran under an earlier definition";
    QTest::addRow("network changed") << "network" << QStringList() << QList<int>{0, 1}
                                     << "2 of the runs ran under an earlier definition";
    QTest::addRow("one value changed") << "parameter" << QStringList() << QList<int>{1}
                                       << "1 of 2 runs have finished already; running the 1 others.";
    QTest::addRow("--fresh") << "none" << QStringList{"--fresh"} << QList<int>{0, 1} << QString();
}

void TstSweep::redefinedRunsRunAgain()
{
    QFETCH(QString, change);
    QFETCH(QStringList, options);
    QFETCH(QList<int>, rerun);
    QFETCH(QString, said);

    // A folder of its own, because this test rewrites grid.net, compute.py and alpha.xml.
    QTemporaryDir work;
    const auto file = [&work](const QString &name) { return work.filePath(name); };
    QVERIFY(QFile::copy(RunProcess::examples() + "/grid.net", file("grid.net")));
    RunProcess::writeFile(file("compute.py"), RunProcess::computeTemplate);
    RunProcess::writeFile(file("alpha.xml"), RunProcess::computeDeployment("Alpha", "1e9"));
    // Rewrites sweep.toml in place, so the second command can use the same path with new values.
    const auto writeSweep = [&](const QString &powers) {
        return RunProcess::writeFile(file("sweep.toml"),
                                     QStringLiteral("network = \"grid.net\"\ntemplate = \"compute.py\"\n"
                                                    "deployment = \"alpha.xml\"\n[parameters]\n\"Alpha.power\" = [%1]\n")
                                         .arg(powers)
                                         .toUtf8());
    };
    const QString sweep = writeSweep("1e9, 2e9");
    const QString out = file("results");
    QCOMPARE(RunProcess::run({"--sweep", sweep, "--jobs", "1", "--out", out}).exitCode, 0);
    // The status files from the first sweep, kept to tell which runs the second one redid.
    QByteArray before[2];
    for (int run = 0; run < 2; ++run)
        before[run] = RunProcess::readFile(out + QStringLiteral("/run-00%1/status.json").arg(run + 1));

    // Each change doubles what Alpha computes, or its power for the second run.
    if (change == QLatin1String("deployment")) {
        // The deployment now computes 2e9 flops, which doubles both simulated times.
        RunProcess::writeFile(file("alpha.xml"), RunProcess::computeDeployment("Alpha", "2e9"));
    } else if (change == QLatin1String("template")) {
        // The template executes twice the flops, with the same doubling effect.
        RunProcess::writeFile(file("compute.py"), QByteArray(RunProcess::computeTemplate)
                                                      .replace("this_actor.execute(float(flops))",
                                                               "this_actor.execute(2 * float(flops))"));
    } else if (change == QLatin1String("network")) {
        QByteArray network = RunProcess::readFile(file("grid.net"));
        // Only an XML comment is added: the bytes change but not the network, so both runs run
        // again with unchanged times.
        network.replace("<name value=\"Alpha\"/>", "<name value=\"Alpha\"/><!-- moved -->");
        RunProcess::writeFile(file("grid.net"), network);
    } else if (change == QLatin1String("parameter")) {
        // The second power goes from 2e9 to 4e9, so only run 1 runs again, now taking 1e9 / 4e9 =
        // 0.25.
        writeSweep("1e9, 4e9");
    }
    // Extra options such as --fresh are appended to the same command.
    const RunProcess::Result again = RunProcess::run(QStringList{"--sweep", sweep, "--jobs", "1", "--out", out} + options);
    QCOMPARE(again.exitCode, 0);
    QVERIFY2(again.out.contains(said), qPrintable(again.out));
    for (int run = 0; run < 2; ++run) {
        const QByteArray now = RunProcess::readFile(out + QStringLiteral("/run-00%1/status.json").arg(run + 1));
        // A run that ran again has a new status (its wall time differs), the others the same.
        QCOMPARE(now != before[run], rerun.contains(run));
    }
    const QList<QStringList> rows = summaryRows(out);
    QCOMPARE(rows.size(), 3);
    for (int run = 1; run <= 2; ++run)
        QCOMPARE(rows.at(run).value(3), QStringLiteral("succeeded"));
    // Example: after the deployment change, run 1 takes 2 × 1.0 = 2.0 and run 2 takes 2 × 0.5 =
    // 1.0.
    const double doubled = change == QLatin1String("deployment") || change == QLatin1String("template") ? 2 : 1;
    QCOMPARE(rows.at(1).value(5).toDouble(), doubled * 1.0);
    QCOMPARE(rows.at(2).value(5).toDouble(), change == QLatin1String("parameter") ? 0.25 : doubled * 0.5);
}

// A run lost with its worker runs again the next time, and only it.
void TstSweep::lostRunRunsAgain()
{
    // The marker file makes the kill happen only once: the first 2e9 run creates it, then kills
    // its worker.
    const QString marker = path("lost-once");
    // The marker path is inserted as a quoted Python string in both places %1 appears.
    const QString sweep = writeAlphaSweep("lostonce", QStringLiteral(R"(import os
import signal
import gridsim
from simgrid import this_actor


def compute(flops):
    if this_actor.get_host().speed == 2e9 and not os.path.exists(%1):
        open(%1, "w").close()
        os.kill(os.getppid(), signal.SIGKILL)  # the worker that runs this child
    this_actor.execute(float(flops))
)").arg("'" + marker + "'").toUtf8(), "1e9, 2e9, 4e9");
    const QString out = path("lostonce-results");
    const RunProcess::Result first = RunProcess::run({"--sweep", sweep, "--jobs", "1", "--out", out});
    QCOMPARE(first.exitCode, 1);
    // Row 2 is run 2, the 2e9 run, lost along with its worker.
    QCOMPARE(summaryRows(out).at(2).value(3), QStringLiteral("lost"));

    const RunProcess::Result second = RunProcess::run({"--sweep", sweep, "--jobs", "1", "--out", out});
    QCOMPARE(second.exitCode, 0);
    // Only the lost run runs again; the two that succeeded are counted as finished.
    QVERIFY2(second.out.contains("2 of 3 runs have finished already; running the 1 others."), qPrintable(second.out));
    const QList<QStringList> rows = summaryRows(out);
    for (int run = 1; run <= 3; ++run)
        QCOMPARE(rows.at(run).value(3), QStringLiteral("succeeded"));
}

void TstSweep::jobsBeyondTheCoresAreRefused()
{
    const QString sweep = writeAlphaSweep("many", "import gridsim\nfrom simgrid import this_actor\n\n\n"
                                                  "def compute(flops):\n    this_actor.execute(float(flops))\n",
                                          "1e9");
    // More jobs than idealThreadCount reports is refused unless --jobs-force is given.
    const int cores = QThread::idealThreadCount();
    const QString jobs = QString::number(cores + 1);
    const RunProcess::Result refused = RunProcess::run({"--sweep", sweep, "--jobs", jobs, "--out", path("many-results")});
    // Refused like a bad sweep file, with exit code 2 and nothing run.
    QCOMPARE(refused.exitCode, 2);
    QVERIFY2(refused.errLines().value(0).startsWith(
                 QStringLiteral("tarvello-run: --jobs %1 is more than the %2 cores of this machine; each worker "
                                "holds a simulation of its own (about 90 MB). Add --jobs-force to start that many.")
                     .arg(jobs)
                     .arg(cores)),
             qPrintable(refused.err));
    QVERIFY(!QFile::exists(path("many-results/summary.csv")));
    // With --jobs-force, the same count starts, and the single run succeeds.
    const RunProcess::Result forced =
        RunProcess::run({"--sweep", sweep, "--jobs", jobs, "--jobs-force", "--out", path("many-results")});
    QCOMPARE(forced.exitCode, 0);
    QCOMPARE(summaryRows(path("many-results")).at(1).value(3), QStringLiteral("succeeded"));
}

QTEST_MAIN(TstSweep)
#include "tst_sweep.moc"
