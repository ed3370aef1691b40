// Times tarvello-run. A sweep of 40 short runs on the local pool with one worker and with
// two: on a two-core machine the pool should come close to twice as fast (goal: a speed-up of
// at least 1.7). One run of a template through tarvello-run against the simulation child alone
// on the same template and platform, the child being the least a run can cost (goal: at most
// 1.2), for the short example and for a longer run of it. The two are timed in turn and the
// ratio taken pair by pair, so that the machine's changing speed falls on both alike.
// Usage: bench_batch [runs in the sweep] (default 40)

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

#include "batch/networkfile.h"
#include "editor/editingcontext.h"
#include "platform/platformgenerator.h"
#include "privaterunhome.h"
#include "processmeasure.h"

namespace {

const double speedupGoal = 1.7;
const double overheadGoal = 1.2;
const int pairs = 9;

const char computeTemplate[] = R"(import gridsim
from simgrid import this_actor


def compute(flops):
    this_actor.execute(float(flops))


def main(platform, deployment):
    return gridsim.run(platform, deployment)
)";

// Seconds a command takes to its end; negative when it fails.
double timed(const QString &command, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(command, arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    const double seconds = clock.nsecsElapsed() / 1e9;
    return process.exitCode() <= 1 ? seconds : -1;
}

// Processor seconds of every process this one has waited for, their own descendants included.
double childProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

struct Pairs {
    double first = 0;  // median seconds of each command
    double second = 0;
    double ratio = 0;  // median of second / first over the pairs
};

// Times the two commands in turn; negative times when a run failed.
Pairs timedInPairs(const QString &first, const QStringList &firstArguments, const QString &second,
                   const QStringList &secondArguments)
{
    QList<double> firsts, seconds, ratios;
    for (int i = 0; i < pairs; ++i) {
        firsts << timed(first, firstArguments);
        seconds << timed(second, secondArguments);
        ratios << seconds.last() / firsts.last();
        if (firsts.last() < 0 || seconds.last() < 0)
            return {-1, -1, -1};
    }
    return {median(firsts), median(seconds), median(ratios)};
}

} // namespace

int main(int argc, char *argv[])
{
    const PrivateRunHome home;
    QApplication app(argc, argv);
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 40;
    QTemporaryDir folder;
    const QString examples = QStringLiteral(TARVELLO_BUILD_DIR "/../examples");
    if (!folder.isValid() || !QFile::copy(examples + "/grid.net", folder.filePath("grid.net")))
        return 1;

    // The sweep: every run one short computation on Alpha at its own power.
    QStringList powers;
    for (int i = 1; i <= runs; ++i)
        powers << QString::number(i) + QStringLiteral("e9");
    const bool written =
        writeFile(folder.filePath("compute.py"), computeTemplate)
        && writeFile(folder.filePath("alpha.xml"), "<?xml version='1.0'?>\n<platform version=\"4.1\">\n"
                                                   "  <actor host=\"Alpha\" function=\"compute\">"
                                                   "<argument value=\"1e9\"/></actor>\n</platform>\n")
        && writeFile(folder.filePath("sweep.toml"), QStringLiteral("network = \"grid.net\"\ntemplate = \"compute.py\"\n"
                                                                   "deployment = \"alpha.xml\"\n[parameters]\n"
                                                                   "\"Alpha.power\" = [%1]\n")
                                                        .arg(powers.join(QStringLiteral(", ")))
                                                        .toUtf8());
    if (!written) {
        std::printf("Cannot write the sweep's files in %s\n", qPrintable(folder.path()));
        return 1;
    }
    const auto sweep = [&](int jobs) {
        return timed(program(), {"--sweep", folder.filePath("sweep.toml"), "--jobs", QString::number(jobs), "--out",
                                 folder.filePath(QStringLiteral("jobs%1").arg(jobs))});
    };
    const double processorAtStart = childProcessorSeconds();
    const double one = sweep(1);
    const double processorOfOne = childProcessorSeconds() - processorAtStart;
    const double two = sweep(2);
    const double processorOfTwo = childProcessorSeconds() - processorAtStart - processorOfOne;
    std::printf("sweep of %d runs: --jobs 1 %.2f s, --jobs 2 %.2f s, speed-up %.2f (goal >= %.1f)\n", runs, one, two,
                one / two, speedupGoal);
    // What a pool cannot beat: the processor time of its runs shared out over the cores. A
    // worker's first run uses a second core by itself (its child starts while the program
    // does), and a run costs more processor time when every core is busy.
    const int cores = std::min(2, QThread::idealThreadCount());
    std::printf("processor time per run: --jobs 1 %.0f ms, --jobs 2 %.0f ms; --jobs 2 against its processor time "
                "over %d cores (%.2f s): %.2f\n",
                processorOfOne / runs * 1000, processorOfTwo / runs * 1000, cores, processorOfTwo / cores,
                two / (processorOfTwo / cores));

    // The platform file the child reads, as a run writes it.
    EditingContext context;
    QString error;
    if (!NetworkFile::read(folder.filePath("grid.net"), &context, &error)) {
        std::printf("%s\n", qPrintable(error));
        return 1;
    }
    const QString platform = PlatformGenerator(context.scene(), folder.filePath("grid.net")).createPlatformFile().path;
    // The example's master hands out 12 tasks; the longer run, 1200.
    QByteArray deployment;
    QFile exampleDeployment(examples + "/master_worker_deployment.xml");
    if (!exampleDeployment.open(QIODevice::ReadOnly))
        return 1;
    deployment = exampleDeployment.readAll();
    if (!writeFile(folder.filePath("short.xml"), deployment)
        || !writeFile(folder.filePath("long.xml"),
                      QByteArray(deployment).replace("<argument value=\"12\"/>", "<argument value=\"1200\"/>"))) {
        std::printf("Cannot write the deployments in %s\n", qPrintable(folder.path()));
        return 1;
    }
    const QString script = examples + "/master_worker.py";
    for (const QString &length : {QStringLiteral("short"), QStringLiteral("long")}) {
        const QString deploy = folder.filePath(length + ".xml");
        const Pairs times = timedInPairs(
            QStringLiteral("/usr/bin/python3"),
            {"-E", "-u", QStringLiteral(TARVELLO_BUILD_DIR "/gridsim_child.py"), "--records", "1", "--directory",
             QFileInfo(script).absolutePath(), "--module", "master_worker", "--platform", platform, "--deployment", deploy},
            program(), {folder.filePath("grid.net"), script, deploy, "--quiet"});
        std::printf("%s master and workers: child alone %.3f s, tarvello-run %.3f s, ratio %.2f (goal <= %.1f)\n",
                    qPrintable(length), times.first, times.second, times.ratio, overheadGoal);
    }
    return 0;
}
