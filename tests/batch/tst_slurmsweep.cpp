#include <QTemporaryDir>
#include <QtTest>

#include "batch/runprocess.h"
#include "graphs/csvtable.h"

// A sweep as a Slurm job array on the private cluster that the test fixture starts
// (localslurm.sh, SLURM_CONF in the environment): runs that succeed, fail and die, the same
// summary as a local sweep, and a job not waited for.
class TstSlurmSweep : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void jobArrayRunsTheSweep();
    void noWaitThenSummary();

private:
    QString path(const QString &name) const { return folder.filePath(name); }

    // The sweep's folder must be on a path the cluster's nodes share: here, this machine's.
    QTemporaryDir folder;
};

void TstSlurmSweep::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("SLURM_CONF"), "the test fixture starts the cluster and sets SLURM_CONF");
    QVERIFY(folder.isValid());
    QVERIFY(QFile::copy(RunProcess::examples() + "/grid.net", path("grid.net")));
    RunProcess::writeFile(path("alpha.xml"), RunProcess::computeDeployment("Alpha", "1e9"));
    // Fails on 4e9 flops/s; on 8e9 its worker dies outright, leaving no status.
    RunProcess::writeFile(path("moody.py"), R"(import os
import signal
import gridsim
from simgrid import this_actor


def compute(flops):
    speed = this_actor.get_host().speed
    if speed == 4e9:
        raise RuntimeError("no run on 4e9 flops/s")
    if speed == 8e9:
        os.kill(os.getppid(), signal.SIGKILL)
    this_actor.execute(float(flops))


def main(platform, deployment):
    return gridsim.run(platform, deployment)
)");
    RunProcess::writeFile(path("four.toml"), R"(network = "grid.net"
template = "moody.py"
deployment = "alpha.xml"

[parameters]
"Alpha.power" = [1e9, 2e9, 4e9, 8e9]
)");
}

void TstSlurmSweep::jobArrayRunsTheSweep()
{
    const QString out = path("four-results");
    const RunProcess::Result result = RunProcess::run({"--sweep", path("four.toml"), "--slurm", "--out", out});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.out.contains(QRegularExpression("Submitted Slurm job \\d+: 4 array tasks")), qPrintable(result.out));
    QVERIFY2(result.out.contains("4 runs: 2 succeeded, 2 failed; summary in " + out + "/summary.csv"),
             qPrintable(result.out + result.err));

    const QList<QStringList> rows = parseCsv(RunProcess::readFile(out + "/summary.csv"));
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows.at(1).mid(2, 4), (QStringList{"1e+09", "succeeded", "0", "1"}));
    QCOMPARE(rows.at(2).mid(2, 4), (QStringList{"2e+09", "succeeded", "0", "0.5"}));
    QCOMPARE(rows.at(3).mid(2, 3), (QStringList{"4e+09", "failed", "1"}));
    QCOMPARE(rows.at(4).value(3), QStringLiteral("lost"));
    // The controller tells how the task without a status ended: killed by signal 9.
    QVERIFY2(rows.at(4).value(7).contains("Slurm: FAILED, exit code 0:9"), qPrintable(rows.at(4).join(',')));
    QVERIFY(QFile::exists(out + "/run-002/output.txt"));
}

void TstSlurmSweep::noWaitThenSummary()
{
    const QString sweep = RunProcess::writeFile(path("two.toml"), R"(network = "grid.net"
template = "moody.py"
deployment = "alpha.xml"

[parameters]
"Alpha.power" = [1e9, 2e9]
)");
    const QString out = path("two-results");
    const RunProcess::Result submitted = RunProcess::run({"--sweep", sweep, "--slurm", "--no-wait", "--out", out});
    QCOMPARE(submitted.exitCode, 0);
    QVERIFY2(submitted.out.contains("--summary"), qPrintable(submitted.out));
    QVERIFY(!QFile::exists(out + "/summary.csv"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out + "/run-001/status.json") && QFile::exists(out + "/run-002/status.json"),
                             60000);

    const RunProcess::Result summary = RunProcess::run({"--sweep", sweep, "--out", out, "--summary"});
    QCOMPARE(summary.exitCode, 0);
    const QList<QStringList> rows = parseCsv(RunProcess::readFile(out + "/summary.csv"));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(1).value(5), QStringLiteral("1"));
    QCOMPARE(rows.at(2).value(5), QStringLiteral("0.5"));
}

QTEST_MAIN(TstSlurmSweep)
#include "tst_slurmsweep.moc"
